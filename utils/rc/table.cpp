// The module's resource table: writing it, as bytes and as a C++ source, and dumping it.
#include <cstring>
#include <iomanip>
#include <sstream>

#include "rc.h"

namespace qxrc {
namespace {

constexpr size_t kHeader = 24;
constexpr size_t kEntry = 12;
constexpr const char kMagic[8] = {'Q', 'X', 'R', 'E', 'S', 'T', 'B', 'L'};

std::string Hex(uint32_t v, int width = 4) {
  std::ostringstream s;
  s << "0x" << std::uppercase << std::hex << std::setw(width) << std::setfill('0') << v;
  return s.str();
}

std::string Quoted(const uint8_t* p, size_t n) {
  std::string s = "\"";
  for (size_t i = 0; i < n; ++i) {
    uint8_t c = p[i];
    if (c == '"' || c == '\\') {
      s += '\\';
      s += char(c);
    } else if (c >= 0x20 && c < 0x7F) {
      s += char(c);
    } else {
      s += "\\x" + Hex(c, 2).substr(2);
    }
  }
  return s + "\"";
}

std::string Indent(int n) { return std::string(size_t(n) * 2, ' '); }

// Reads the fields of a record kind the compiler knows; FALSE when they do not fit.
class FieldReader {
 public:
  FieldReader(const uint8_t* p, size_t n) : mp(p), mn(n) {}
  bool U16(uint16_t& v) {
    if (mnPos + 2 > mn) return false;
    v = Get16(mp + mnPos);
    mnPos += 2;
    return true;
  }
  bool Text(std::string& s) {
    size_t end = mnPos;
    while (end < mn && mp[end]) ++end;
    if (end >= mn) return false;
    s = Quoted(mp + mnPos, end - mnPos);
    size_t room = end - mnPos + 1;
    mnPos += room + (room & 1);
    return mnPos <= mn;
  }
  size_t Pos() const { return mnPos; }

 private:
  const uint8_t* mp;
  size_t mn;
  size_t mnPos = 0;
};

void DumpRecord(const uint8_t* p, size_t nAvail, int nDepth, std::ostream& o);

void DumpLocal(uint16_t nType, const uint8_t* pLocal, size_t n, int nDepth, std::ostream& o) {
  FieldReader r(pLocal, n);
  std::string in = Indent(nDepth);
  if (nType == kTypeString) {
    std::string s;
    if (r.Text(s)) {
      o << in << "text " << s << "\n";
      return;
    }
  } else if (nType == kTypeTime || nType == kTypeDate) {
    static const char* const kTime[] = {"hour", "minute", "second", "hundredths"};
    static const char* const kDate[] = {"year", "month", "day"};
    uint16_t mask = 0;
    bool ok = r.U16(mask);
    std::ostringstream s;
    for (int b = 0; ok && b < (nType == kTypeTime ? 4 : 3); ++b)
      if (mask & (1u << b)) {
        uint16_t v = 0;
        ok = r.U16(v);
        s << in << (nType == kTypeTime ? kTime : kDate)[b] << " " << v << "\n";
      }
    if (ok) {
      o << in << "mask " << Hex(mask) << "\n" << s.str();
      if (r.Pos() == n) return;
    }
  } else if (nType == kTypeInternational) {
    static const char* const kNames[2][16] = {
        {"language", "country", "dateformat", "datedayleadingzero", "datemonthleadingzero",
         "datecentury", "longdateformat", "longdatedayofweekformat",
         "longdatedayofweekseparator", "longdatedayleadingzero", "longdatedayseparator",
         "longdatemonthformat", "longdatemonthseparator", "longdatecentury",
         "longdateyearseparator", "timeformat"},
        {"timeleadingzero", "timeam", "timepm", "numleadingzero", "numdigits",
         "currpositiveformat", "currnegativeformat", "currdigits", "numtrailingzeros"}};
    static const uint16_t kStrings[2] = {1u << 8 | 1u << 10 | 1u << 12 | 1u << 14,
                                         1u << 1 | 1u << 2};
    static const uint16_t kBytes[2] = {uint16_t(0xFFFC & ~kStrings[0]), 1u << 0 | 1u << 3 | 1u << 8};
    std::ostringstream s;
    bool ok = true;
    for (int m = 0; ok && m < 2; ++m) {
      uint16_t mask;
      ok = r.U16(mask);
      if (!ok) break;
      s << in << (m ? "second mask " : "first mask ") << Hex(mask) << "\n";
      for (int b = 0; ok && b < 16; ++b) {
        if (!(mask & (1u << b))) continue;
        if (!kNames[m][b]) {
          ok = false;
          break;
        }
        s << in << kNames[m][b] << " ";
        if (kStrings[m] & (1u << b)) {
          std::string t;
          ok = r.Text(t);
          s << t;
        } else {
          uint16_t v = 0;
          ok = r.U16(v);
          if (kBytes[m] & (1u << b))
            s << int(int8_t(v & 0xFF));
          else
            s << v;
        }
        s << "\n";
      }
    }
    if (ok) {
      o << s.str();
      return;
    }
  } else if (nType == kTypeApplication) {
    static const char* const kItems[] = {"skip", "font", "menubar", "accelerator",
                                         "international"};
    uint16_t mask;
    if (r.U16(mask)) {
      o << in << "mask " << Hex(mask) << "\n";
      size_t pos = 2;
      for (int b = 0; b < 5; ++b) {
        if (!(mask & (1u << b))) continue;
        if (pos + 8 > n) break;
        o << in << kItems[b] << ":\n";
        uint16_t g = Get16(pLocal + pos + 4);
        DumpRecord(pLocal + pos, n - pos, nDepth + 1, o);
        if (g < 8) return;
        pos += g;
      }
      if ((mask & 0x20) && pos + 2 <= n) {
        o << in << "qxlook " << int(pLocal[pos]) << "\n";
        pos += 2;
      }
      if (pos == n) return;
      o << in << "(" << (pos < n ? n - pos : 0) << " more bytes)\n";
      return;
    }
  }
  // Anything else: the local data as 16-bit words.
  if (n == 0) return;
  o << in << "data";
  for (size_t i = 0; i + 1 < n; i += 2) {
    if (i && i % 32 == 0) o << "\n" << in << "    ";
    o << " " << Hex(Get16(pLocal + i));
  }
  if (n % 2) o << " " << Hex(pLocal[n - 1], 2);
  o << "\n";
}

void DumpRecord(const uint8_t* p, size_t nAvail, int nDepth, std::ostream& o) {
  std::string in = Indent(nDepth);
  if (nAvail < 8) {
    o << in << "(" << nAvail << " bytes, too short for a record)\n";
    return;
  }
  uint16_t id = Get16(p), type = Get16(p + 2), global = Get16(p + 4), local = Get16(p + 6);
  const char* name = TypeName(type);
  o << in << "record " << Hex(type) << (name ? std::string(" (") + name + ")" : std::string())
    << " id " << id << ", global size " << global << ", local size " << local << "\n";
  if (local < 8 || global < local || global > nAvail) {
    o << in << "  (damaged: sizes do not fit)\n";
    return;
  }
  if (nDepth > 40) return;
  DumpLocal(type, p + 8, local - 8u, nDepth + 1, o);
  size_t pos = local;
  while (pos < global) {
    uint16_t g = global - pos >= 8 ? Get16(p + pos + 4) : 0;
    DumpRecord(p + pos, global - pos, nDepth + 1, o);
    if (g < 8 || pos + g > global) break;
    pos += g;
  }
}

void DumpImage(uint16_t nType, const uint8_t* p, size_t n, std::ostream& o) {
  auto header = [&](const uint8_t* h, size_t avail, const char* what) -> size_t {
    if (avail < 64 || Get32(h) != 64) {
      o << "    (damaged " << what << ")\n";
      return 0;
    }
    uint32_t cx = Get32(h + 4), cy = Get32(h + 8), colors = Get32(h + 32);
    uint16_t bits = Get16(h + 14);
    uint64_t size = 64 + uint64_t(colors) * 4 + Get32(h + 20);
    o << "    " << what << " " << cx << " x " << cy << ", " << bits << " bits per pel, "
      << colors << " colours, " << size << " bytes\n";
    return size <= avail ? size_t(size) : 0;
  };
  if (nType == kTypeBitmap) {
    header(p, n, "bitmap");
    return;
  }
  if (n < 16) {
    o << "    (damaged pointer)\n";
    return;
  }
  o << "    " << (Get16(p + 4) == 1 ? "icon" : "pointer") << ", hot spot "
    << int32_t(Get32(p + 8)) << ", " << int32_t(Get32(p + 12)) << " (from the bottom left)\n";
  size_t used = header(p + 16, n - 16, "mask");
  if (used) header(p + 16 + used, n - 16 - used, "colour image");
}

bool ParseTable(const uint8_t* p, size_t n, std::ostream& o) {
  std::vector<TableEntry> entries;
  if (!ReadTable(p, n, entries)) return false;
  o << "module resources: " << entries.size() << ", " << Get32(p + 12) << " bytes\n";
  for (const TableEntry& e : entries) {
    uint16_t type = e.type;
    uint32_t size = e.size;
    const char* name = TypeName(type);
    o << "resource " << Hex(type) << (name ? std::string(" (") + name + ")" : std::string())
      << " id " << e.id << ", " << size << " bytes\n";
    const uint8_t* data = p + e.offset;
    if (type == kTypeBitmap || type == kTypePointer) {
      DumpImage(type, data, size, o);
    } else if (size >= 8 && Get16(data + 2) == type) {
      DumpRecord(data, size, 1, o);
    } else {
      o << "    data";
      for (uint32_t k = 0; k < size && k < 32; ++k) o << " " << Hex(data[k], 2).substr(2);
      if (size > 32) o << " ...";
      o << "\n";
    }
  }
  return true;
}

}  // namespace

Bytes BuildTable(const Module& rModule) {
  std::vector<Resource> all = rModule.resources;
  Resource marker;
  marker.type = kTypeMarker;
  marker.id = kMarkerId;
  Put16(marker.bytes, kMarkerId);
  Put16(marker.bytes, kTypeMarker);
  Put16(marker.bytes, 8);
  Put16(marker.bytes, 8);
  all.push_back(marker);
  Bytes t(kHeader, 0);
  std::memcpy(t.data(), kMagic, 8);
  size_t offset = kHeader + all.size() * kEntry;
  for (const Resource& r : all) {
    Put16(t, r.type);
    Put16(t, r.id);
    Put32(t, uint32_t(offset));
    Put32(t, uint32_t(r.bytes.size()));
    offset += (r.bytes.size() + 3) & ~size_t(3);
  }
  for (const Resource& r : all) {
    t.insert(t.end(), r.bytes.begin(), r.bytes.end());
    while (t.size() % 4) t.push_back(0);
  }
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) t[at + size_t(i)] = uint8_t(v >> (8 * i));
  };
  put32(8, 1);
  put32(12, uint32_t(t.size()));
  put32(16, uint32_t(all.size()));
  return t;
}

std::string TableSource(const Bytes& rTable, const std::vector<std::string>& rScripts) {
  std::ostringstream s;
  s << "// Resource table generated by qxrc from";
  for (const std::string& f : rScripts) s << " " << f;
  s << "; do not edit.\n";
  s << "extern \"C\" {\n";
  s << "__attribute__((visibility(\"default\")))\n";
  s << "extern const unsigned char PmModuleResources[" << rTable.size() << "];\n";
  s << "__attribute__((used, aligned(16)))\n";
  s << "const unsigned char PmModuleResources[" << rTable.size() << "] = {";
  for (size_t i = 0; i < rTable.size(); ++i) {
    if (i % 16 == 0) s << "\n   ";
    s << " " << unsigned(rTable[i]) << ",";
  }
  s << "\n};\n}\n";
  return s.str();
}

bool ReadTable(const uint8_t* p, size_t n, std::vector<TableEntry>& rEntries) {
  rEntries.clear();
  if (n < kHeader || std::memcmp(p, kMagic, 8) != 0 || Get32(p + 8) != 1) return false;
  uint64_t total = Get32(p + 12), count = Get32(p + 16);
  if (total < kHeader || total > n || kHeader + count * kEntry > total) return false;
  for (uint64_t i = 0; i < count; ++i) {
    const uint8_t* e = p + kHeader + i * kEntry;
    uint64_t off = Get32(e + 4), size = Get32(e + 8);
    if (off + size > total) return false;
  }
  for (uint64_t i = 0; i < count; ++i) {
    const uint8_t* e = p + kHeader + i * kEntry;
    rEntries.push_back({Get16(e), Get16(e + 2), Get32(e + 4), Get32(e + 8)});
  }
  return true;
}

bool FindTable(const Bytes& rFile, size_t& rOffset, size_t& rSize) {
  // A .res file is the table itself; in a module it lies somewhere in the file.
  std::vector<TableEntry> entries;
  for (size_t pos = 0; pos + kHeader <= rFile.size(); ++pos) {
    const void* hit = std::memchr(rFile.data() + pos, 'Q', rFile.size() - pos);
    if (!hit) break;
    pos = size_t(static_cast<const uint8_t*>(hit) - rFile.data());
    if (pos + kHeader > rFile.size()) break;
    if (ReadTable(rFile.data() + pos, rFile.size() - pos, entries)) {
      rOffset = pos;
      rSize = Get32(rFile.data() + pos + 12);
      return true;
    }
  }
  return false;
}

bool Dump(const Bytes& rFile, std::ostream& rOut, std::string& rError) {
  size_t offset = 0, size = 0;
  if (!FindTable(rFile, offset, size)) {
    rError = "no resource table found";
    return false;
  }
  return ParseTable(rFile.data() + offset, size, rOut);
}

}  // namespace qxrc
