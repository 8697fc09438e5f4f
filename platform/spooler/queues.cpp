// Queues and print devices from the profile, and the spooler calls that answer them.
//
// [PM_SPOOLER]          PRINTER=<default print device>;
// [PM_SPOOLER_PRINTER]  <print device>=<port>;
// [PM_SPOOLER_QUEUE]    <queue>=<description>;<print devices>;<DRIVER.DEVICE>;<colour|mono>;
//                               <dpi,dpi...>;<forms>;<device fonts>
// docs/printing.md describes the fields.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "internal/codepage.h"
#include "pm/prf.h"
#include "spooler/spooler.h"

namespace pm::spool {
namespace {

// Room for a whole key list or one whole value; both readers below allocate this much on each
// call.
constexpr ULONG kProfileBuffer = 65536;

// Strips blanks and tabs only. A string of nothing else comes back empty.
std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return std::string();
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

// The result has at least one element: an empty string gives one empty part, and "a;" gives "a"
// and an empty part. The callers rely on this to catch empty list entries and a closing semicolon.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  size_t pos = 0;
  for (;;) {
    size_t end = s.find(sep, pos);
    out.push_back(Trim(s.substr(pos, end == std::string::npos ? std::string::npos : end - pos)));
    if (end == std::string::npos) break;
    pos = end + 1;
  }
  return out;
}

// A whole decimal number in [lo, hi].
bool ReadNumber(const std::string& s, LONG lo, LONG hi, LONG* out) {
  // Nine digits at most keep v inside a 32-bit LONG (999999999) before the range is checked. Signs
  // and blanks are refused, and *out is left alone on failure.
  if (s.empty() || s.size() > 9) return false;
  LONG v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v < lo || v > hi) return false;
  *out = v;
  return true;
}

// A null key asks the profile for the key names of the section, each ended by a zero, with an
// empty name closing the list. The loop steps over one name and its zero at a time.
std::vector<std::string> ProfileKeys(const char* app) {
  std::vector<char> buf(kProfileBuffer);
  ULONG n = PrfQueryProfileString(HINI_PROFILE, app, nullptr, nullptr, buf.data(), kProfileBuffer);
  std::vector<std::string> keys;
  for (ULONG pos = 0; pos < n && buf[pos];) {
    keys.emplace_back(&buf[pos]);
    pos += static_cast<ULONG>(keys.back().size()) + 1;
  }
  return keys;
}

std::string ProfileValue(const char* app, const std::string& key) {
  std::vector<char> buf(kProfileBuffer);
  ULONG n = PrfQueryProfileString(HINI_PROFILE, app, key.c_str(), "", buf.data(), kProfileBuffer);
  // The count includes the closing zero, so it is taken off here; a count of 0 gives an empty
  // value.
  return n ? std::string(buf.data(), n - 1) : std::string();
}

// Sizes and margins are in millimetres, the margins in the order left, bottom, right, top.
const Form kA4 = {"A4", 210, 297, 5, 5, 5, 5};
const Form kLetter = {"Letter", 216, 279, 6, 6, 6, 6};

// "[*]Name[ WxH left bottom right top]"; a built-in name alone takes its size and margins.
bool ParseForm(std::string formText, Form* out, bool* current) {
  *current = !formText.empty() && formText[0] == '*';
  // Trimmed again, so "* A4" reads the same as "*A4".
  if (*current) formText = Trim(formText.substr(1));
  std::vector<std::string> parts;
  for (const std::string& p : Split(formText, ' '))
    if (!p.empty()) parts.push_back(p);
  if (parts.empty() || parts[0].size() > 31) return false;
  // A lone name must match a built-in form exactly, case included. An unknown one fails, and
  // ParseQueue then refuses the whole queue.
  if (parts.size() == 1) {
    for (const Form* f : {&kA4, &kLetter}) {
      if (f->name == parts[0]) {
        *out = *f;
        return true;
      }
    }
    return false;
  }
  // Name, size and four margins make six parts, as in "Label 100x62 3 3 3 3"; repeated blanks were
  // dropped above and do not count.
  if (parts.size() != 6) return false;
  size_t x = parts[1].find('x');
  if (x == std::string::npos) return false;
  Form f;
  f.name = parts[0];
  if (!ReadNumber(parts[1].substr(0, x), 10, 2000, &f.cx) ||
      !ReadNumber(parts[1].substr(x + 1), 10, 2000, &f.cy) ||
      !ReadNumber(parts[2], 0, 2000, &f.left) || !ReadNumber(parts[3], 0, 2000, &f.bottom) ||
      !ReadNumber(parts[4], 0, 2000, &f.right) || !ReadNumber(parts[5], 0, 2000, &f.top))
    return false;
  // The margins must leave something to print on: a form 100 wide with 50 left and 50 right is
  // refused.
  if (f.left + f.right >= f.cx || f.bottom + f.top >= f.cy) return false;
  *out = f;
  return true;
}

}  // namespace

// Compares whole names, so a queue on "P10" does not answer for "P1".
bool Queue::HasPrinter(const std::string& dev) const {
  for (const std::string& p : Split(printers, ','))
    if (p == dev) return true;
  return false;
}

// The pointer leads into this Config's vector, so it lasts only as long as the Config lives and
// its queues are not changed.
const Queue* Config::FindQueue(const std::string& name) const {
  for (const Queue& q : queues)
    if (q.name == name) return &q;
  return nullptr;
}

const PrintDevice* Config::FindDevice(const std::string& name) const {
  for (const PrintDevice& d : devices)
    if (d.name == name) return &d;
  return nullptr;
}

// When several queues share a print device, the first in profile order wins; null when none uses
// it.
const Queue* Config::QueueOfPrinter(const std::string& device) const {
  for (const Queue& q : queues)
    if (q.HasPrinter(device)) return &q;
  return nullptr;
}

// All or nothing: the queue is built in a local and moved to *out at the very end, so a refused
// value leaves *out as it was.
bool ParseQueue(const std::string& name, const std::string& value, Queue* out) {
  if (name.empty() || name.size() > 63) return false;
  for (const std::string* s : {&name, &value})
    for (unsigned char c : *s)
      if (c < 0x20 || c == 0x7F) return false;  // names travel as C strings and file names
  // The first three fields are required. An eighth is accepted only when empty, which is what a
  // semicolon after the seventh produces.
  std::vector<std::string> f = Split(value, ';');
  if (f.size() < 3 || f.size() > 8 || (f.size() == 8 && !f[7].empty())) return false;
  // Fields left out become empty strings, so f[3] to f[6] can be read below and take their
  // defaults.
  f.resize(7);
  Queue q;
  q.name = name;
  q.description = f[0].empty() ? name : f[0];
  // Print devices: at least one, none empty.
  std::vector<std::string> devs = Split(f[1], ',');
  // An empty field arrives here as one empty name, so this also enforces the minimum of one
  // device.
  for (const std::string& d : devs)
    if (d.empty() || d.size() > 63) return false;
  q.printers.clear();
  // Joined again from the trimmed names: "P1 , P2" is stored as "P1,P2".
  for (size_t i = 0; i < devs.size(); ++i) q.printers += (i ? "," : "") + devs[i];
  // "DRIVER.DEVICE", the device name fitting the driver data's field.
  size_t dot = f[2].find('.');
  // The first dot divides, so "DRV.DEV.X" is driver "DRV" and device "DEV.X". Each side needs 1 to
  // 31 characters.
  if (dot == std::string::npos || dot == 0 || dot + 1 == f[2].size() || dot > 31 ||
      f[2].size() - dot - 1 > 31)
    return false;
  q.driverName = f[2];
  q.driver = f[2].substr(0, dot);
  q.device = f[2].substr(dot + 1);
  if (f[3].empty() || f[3] == "colour" || f[3] == "color") q.color = true;
  else if (f[3] == "mono") q.color = false;
  else return false;
  if (f[4].empty()) {
    q.resolutions = {300};
  } else {
    for (const std::string& r : Split(f[4], ',')) {
      LONG dpi = 0;
      if (!ReadNumber(r, 30, 1200, &dpi)) return false;
      q.resolutions.push_back(dpi);
    }
  }
  if (f[5].empty()) {
    q.forms = {kA4, kLetter};
  } else {
    // The first form marked with a star becomes the current one; later stars are accepted but
    // change nothing.
    bool anyCurrent = false;
    for (const std::string& formText : Split(f[5], ',')) {
      Form form;
      bool current = false;
      if (!ParseForm(formText, &form, &current)) return false;
      if (current && !anyCurrent) {
        q.currentForm = q.forms.size();
        anyCurrent = true;
      }
      q.forms.push_back(form);
    }
    if (q.forms.size() > 64) return false;
  }
  // A page raster must stay within what an image can hold, at every resolution offered.
  LONG maxDpi = *std::max_element(q.resolutions.begin(), q.resolutions.end());
  // The longer side is measured, so the limit holds whichever way the form is turned. A4 at 300
  // dpi gives 297 * 300 * 10 / 254 = 3507 pels.
  for (const Form& form : q.forms)
    if (int64_t{std::max(form.cx, form.cy)} * maxDpi * 10 / 254 > kMaxPagePels) return false;
  if (!f[6].empty()) {
    for (const std::string& font : Split(f[6], ',')) {
      size_t eq = font.find('=');
      if (eq == std::string::npos) return false;
      std::string face = Trim(font.substr(0, eq)), base = Trim(font.substr(eq + 1));
      if (face.empty() || face.size() > 31 || base.empty() || base.size() > 31) return false;
      q.deviceFonts.emplace_back(face, base);
    }
  }
  *out = std::move(q);
  return true;
}

// Reads the profile afresh on each call, so nothing is cached between calls. A queue that does not
// parse is left out without an error, while each print device key is kept.
Config LoadConfig() {
  Config c;
  for (const std::string& key : ProfileKeys("PM_SPOOLER_QUEUE")) {
    Queue q;
    if (ParseQueue(key, ProfileValue("PM_SPOOLER_QUEUE", key), &q)) c.queues.push_back(std::move(q));
  }
  for (const std::string& key : ProfileKeys("PM_SPOOLER_PRINTER")) {
    std::string v = ProfileValue("PM_SPOOLER_PRINTER", key);
    // The port ends at the first semicolon; without one, the whole value is taken.
    c.devices.push_back({key, Trim(v.substr(0, v.find(';')))});
  }
  return c;
}

// An empty variable counts as unset. With neither set, the path is relative to the current
// directory.
std::string SpoolDataDirectory() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/pm/spool";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/pm/spool";
  return "pm-spool";
}

// An absolute port is used as it stands; another becomes a subdirectory of the spool directory,
// and an empty one means that directory itself. Only the spool directory is converted from UTF-8,
// the port being joined as the profile gave it.
std::string PortDirectory(const std::string& port) {
  if (!port.empty() && port[0] == '/') return port;
  return Utf8ToCp(SpoolDataDirectory()) + (port.empty() ? "" : "/" + port);
}

}  // namespace pm::spool

using namespace pm::spool;

namespace {

// Lays records and their strings into one caller buffer: records first, then the strings and
// driver data, each block aligned for pointers.
class Packer {
 public:
  // With a null buffer the packer only measures. The measuring and the filling pass must make the
  // same calls with the same data, or the size reported will not match the size used.
  Packer(void* buf, ULONG cb, size_t recordBytes) : mBuf(static_cast<char*>(buf)), mCb(cb) {
    mTail = Align(recordBytes);
  }
  // Answers where the text goes, or null while only measuring (or when it does not fit).
  PSZ Text(const std::string& s) { return static_cast<PSZ>(Block(s.c_str(), s.size() + 1)); }
  // The tail moves on even when the block does not fit, so Needed() ends up as the full size. With
  // 8-byte pointers, 5 bytes placed at 72 move the tail to 80.
  void* Block(const void* data, size_t n) {
    size_t at = mTail;
    mTail = Align(mTail + n);
    if (!mBuf || mTail > mCb) return nullptr;
    std::memcpy(mBuf + at, data, n);
    return mBuf + at;
  }
  size_t Needed() const { return mTail; }

 private:
  // Rounds up to a multiple of the pointer size, which the mask needs to be a power of two.
  // Offsets are aligned, not addresses, so the caller's buffer must itself start aligned.
  static size_t Align(size_t n) { return (n + alignof(void*) - 1) & ~(alignof(void*) - 1); }
  char* mBuf;
  size_t mCb;
  size_t mTail;
};

// Fills one PRQINFO3 at rec (null while measuring).
void PackQueue(const Queue& q, PRQINFO3* rec, Packer* p) {
  // A local is enough, as Block copies it into the caller's buffer.
  BYTE data[DRIVDATA_SIZE];
  WriteDrivData(q, DefaultProps(q), data);
  PRQINFO3 r{};
  r.pszName = p->Text(q.name);
  // Even an empty string takes a block, so the caller finds a pointer to a zero byte instead of
  // null.
  r.pszSepFile = p->Text("");
  r.pszPrProc = p->Text("PMPRINT");
  r.pszParms = p->Text("");
  r.pszComment = p->Text(q.description);
  r.pszPrinters = p->Text(q.printers);
  r.pszDriverName = p->Text(q.driverName);
  r.pDriverData = static_cast<PDRIVDATA>(p->Block(data, sizeof data));
  r.uPriority = 5;
  if (rec) *rec = r;
}

// A query of one record: its size first, then, with room for it, the record.
template <typename Rec, typename Pack>
SPLERR AnswerOne(Pack pack, PVOID pBuf, ULONG cbBuf, PULONG pcbNeeded) {
  Packer measure(nullptr, 0, sizeof(Rec));
  pack(nullptr, &measure);
  *pcbNeeded = static_cast<ULONG>(measure.Needed());
  // The size is already stored, so a caller may ask with a null buffer first and come back with
  // enough room.
  if (!pBuf || cbBuf < measure.Needed()) return NERR_BufTooSmall;
  Packer p(pBuf, cbBuf, sizeof(Rec));
  pack(static_cast<Rec*>(pBuf), &p);
  return NO_ERROR;
}

// The order of the tests decides which error is answered when several apply. Callers store through
// needed without testing it again.
SPLERR CheckQuery(PCSZ computer, ULONG level, PCSZ name, PULONG needed) {
  if (computer && *computer) return NERR_DestNotFound;  // only the local spooler
  if (level != 3) return ERROR_INVALID_LEVEL;
  if (!name || !needed) return ERROR_INVALID_PARAMETER;
  return NO_ERROR;
}

}  // namespace

extern "C" {

SPLERR APIENTRY SplEnumQueue(PCSZ pszComputerName, ULONG ulLevel, PVOID pBuf, ULONG cbBuf,
                             PULONG pcReturned, PULONG pcTotal, PULONG pcbNeeded, PVOID) {
  // There is no queue name here; the empty string merely satisfies the name test.
  if (SPLERR rc = CheckQuery(pszComputerName, ulLevel, "", pcbNeeded)) return rc;
  if (!pcReturned || !pcTotal) return ERROR_INVALID_PARAMETER;
  Config c = LoadConfig();
  size_t n = c.queues.size();
  Packer measure(nullptr, 0, n * sizeof(PRQINFO3));
  for (const Queue& q : c.queues) PackQueue(q, nullptr, &measure);
  *pcTotal = static_cast<ULONG>(n);
  *pcbNeeded = static_cast<ULONG>(measure.Needed());
  *pcReturned = 0;
  // No queues is a success with zero counts, even without a buffer.
  if (n == 0) return NO_ERROR;
  if (!pBuf || cbBuf < measure.Needed()) {
    // As many whole records as fit, each with its strings.
    if (!pBuf) return NERR_BufTooSmall;
    size_t fit = 0;
    // Tries the largest count first and stops at the first that fits. Each trial measures anew
    // because the strings start after the k records. With three queues and room for two, k = 3
    // fails and k = 2 sets fit.
    for (size_t k = n; k > 0 && !fit; --k) {
      Packer m(nullptr, 0, k * sizeof(PRQINFO3));
      for (size_t i = 0; i < k; ++i) PackQueue(c.queues[i], nullptr, &m);
      if (m.Needed() <= cbBuf) fit = k;
    }
    if (!fit) return NERR_BufTooSmall;
    Packer p(pBuf, cbBuf, fit * sizeof(PRQINFO3));
    for (size_t i = 0; i < fit; ++i) PackQueue(c.queues[i], static_cast<PRQINFO3*>(pBuf) + i, &p);
    *pcReturned = static_cast<ULONG>(fit);
    // The total and the size needed still describe all queues, so the caller can retry with a
    // larger buffer.
    return ERROR_MORE_DATA;
  }
  Packer p(pBuf, cbBuf, n * sizeof(PRQINFO3));
  for (size_t i = 0; i < n; ++i) PackQueue(c.queues[i], static_cast<PRQINFO3*>(pBuf) + i, &p);
  *pcReturned = static_cast<ULONG>(n);
  return NO_ERROR;
}

SPLERR APIENTRY SplQueryQueue(PCSZ pszComputerName, PCSZ pszQueueName, ULONG ulLevel, PVOID pBuf,
                              ULONG cbBuf, PULONG pcbNeeded) {
  if (SPLERR rc = CheckQuery(pszComputerName, ulLevel, pszQueueName, pcbNeeded)) return rc;
  Config c = LoadConfig();
  const Queue* q = c.FindQueue(pszQueueName);
  if (!q) return NERR_QNotFound;
  // The lambda runs twice inside this call, while c, which q points into, is still alive.
  return AnswerOne<PRQINFO3>([&](PRQINFO3* rec, Packer* p) { PackQueue(*q, rec, p); }, pBuf,
                             cbBuf, pcbNeeded);
}

SPLERR APIENTRY SplQueryDevice(PCSZ pszComputerName, PCSZ pszPrintDeviceName, ULONG ulLevel,
                               PVOID pBuf, ULONG cbBuf, PULONG pcbNeeded) {
  if (SPLERR rc = CheckQuery(pszComputerName, ulLevel, pszPrintDeviceName, pcbNeeded)) return rc;
  Config c = LoadConfig();
  const PrintDevice* d = c.FindDevice(pszPrintDeviceName);
  if (!d) return NERR_DestNotFound;
  // May be null when no queue uses the device; the comment and driver strings are then empty.
  const Queue* q = c.QueueOfPrinter(d->name);
  return AnswerOne<PRDINFO3>(
      [&](PRDINFO3* rec, Packer* p) {
        PRDINFO3 r{};
        r.pszPrinterName = p->Text(d->name);
        r.pszUserName = p->Text("");
        r.pszLogAddr = p->Text(d->port);
        r.pszStatus = p->Text("");
        r.pszComment = p->Text(q ? q->description : std::string());
        r.pszDrivers = p->Text(q ? q->driverName : std::string());
        if (rec) *rec = r;
      },
      pBuf, cbBuf, pcbNeeded);
}

}  // extern "C"
