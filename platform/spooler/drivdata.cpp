// Our driver's job properties: the driver data record, its checks, the forms it selects, and
// DevPostDeviceModes.
#include <algorithm>
#include <cstring>
#include <utility>

#include "spooler/spooler.h"

namespace pm::spool {
namespace {

// Turns a queue's job properties into a fixed-size little-endian record and back.
// DevPostDeviceModes picks a queue from the configuration, then writes its defaults into the
// caller's record, or reads the record, lets a dialog edit the properties and writes them back.
// Reading checks device name, form, orientation, colour and resolution against the queue, so a
// record that does not fit it is refused. FormInfo and SanitiseJobName supply form measurements
// and file-safe job names.
void PutU32(BYTE* p, uint32_t v) {
  p[0] = static_cast<BYTE>(v);
  p[1] = static_cast<BYTE>(v >> 8);
  p[2] = static_cast<BYTE>(v >> 16);
  p[3] = static_cast<BYTE>(v >> 24);
}

uint32_t GetU32(const BYTE* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// Record layout in bytes: size at 0, version at 4, device name at 8 to 39, then form, orientation,
// dpi and colour at 40, 44, 48 and 52.
constexpr size_t kNameOffset = 8;
constexpr size_t kNameSize = 32;
constexpr size_t kFormOffset = 40;

}  // namespace

JobProps DefaultProps(const Queue& q) {
  JobProps p;
  p.form = static_cast<uint32_t>(q.currentForm);
  p.dpi = static_cast<uint32_t>(q.resolutions.empty() ? 300 : q.resolutions[0]);
  p.color = q.color ? 1 : 0;
  return p;
}

// The form is an index into the queue's forms, so this check is what makes it usable as one;
// colour is 0 or 1, and 1 needs a colour queue.
bool PropsValid(const Queue& q, const JobProps& p) {
  if (p.form >= q.forms.size()) return false;
  if (p.orientation != DRIVDATA_PORTRAIT && p.orientation != DRIVDATA_LANDSCAPE) return false;
  if (p.color > 1 || (p.color && !q.color)) return false;
  for (LONG r : q.resolutions)
    if (static_cast<uint32_t>(r) == p.dpi) return true;
  return false;
}

void WriteDrivData(const Queue& q, const JobProps& p, BYTE* out) {
  // Zeroes the padding after the name too, which ReadDrivData insists on; the copy stops at 31
  // bytes so that a terminating zero remains.
  std::memset(out, 0, DRIVDATA_SIZE);
  PutU32(out, DRIVDATA_SIZE);
  PutU32(out + 4, DRIVDATA_VERSION);
  std::memcpy(out + kNameOffset, q.device.data(), std::min(q.device.size(), kNameSize - 1));
  PutU32(out + kFormOffset, p.form);
  PutU32(out + kFormOffset + 4, p.orientation);
  PutU32(out + kFormOffset + 8, p.dpi);
  PutU32(out + kFormOffset + 12, p.color);
}

bool ReadDrivData(const Queue& q, const BYTE* data, JobProps* out) {
  if (!data || GetU32(data) != DRIVDATA_SIZE) return false;  // nothing past cb is read
  if (GetU32(data + 4) != static_cast<uint32_t>(DRIVDATA_VERSION)) return false;
  const BYTE* name = data + kNameOffset;
  size_t len = 0;
  while (len < kNameSize && name[len]) ++len;
  if (len == kNameSize || q.device.compare(0, std::string::npos, reinterpret_cast<const char*>(name), len) != 0)
    return false;
  for (size_t i = len; i < kNameSize; ++i)
    if (name[i]) return false;  // every byte defined: equal properties compare equal
  JobProps p;
  p.form = GetU32(data + kFormOffset);
  p.orientation = GetU32(data + kFormOffset + 4);
  p.dpi = GetU32(data + kFormOffset + 8);
  p.color = GetU32(data + kFormOffset + 12);
  if (!PropsValid(q, p)) return false;
  *out = p;
  return true;
}

// Rounds to nearest: an inch is 0.0254 m, so 300 dpi gives (3000000 + 127) / 254 = 11811.
LONG PelsPerMetre(LONG dpi) { return static_cast<LONG>((int64_t{dpi} * 10000 + 127) / 254); }

HCINFO FormInfo(const Queue& q, const JobProps& p, size_t i) {
  HCINFO h{};
  if (i >= q.forms.size()) return h;
  const Form& f = q.forms[i];
  std::strncpy(h.szFormname, f.name.c_str(), sizeof h.szFormname - 1);
  h.cx = f.cx;
  h.cy = f.cy;
  h.xLeftClip = f.left;
  h.yBottomClip = f.bottom;
  // Clip edges are distances from the left and bottom of the sheet, so the right margin is taken
  // off the width.
  h.xRightClip = f.cx - f.right;
  h.yTopClip = f.cy - f.top;
  if (p.orientation == DRIVDATA_LANDSCAPE) {
    std::swap(h.cx, h.cy);
    std::swap(h.xLeftClip, h.yBottomClip);
    std::swap(h.xRightClip, h.yTopClip);
  }
  // Millimetres to pels, rounded: 210 mm at 300 dpi is (630000 + 127) / 254 = 2480.
  auto pels = [&](LONG mm) { return static_cast<LONG>((int64_t{mm} * p.dpi * 10 + 127) / 254); };
  h.xPels = pels(h.xRightClip - h.xLeftClip);
  h.yPels = pels(h.yTopClip - h.yBottomClip);
  h.flAttributes = HCAPS_SELECTABLE | (i == p.form ? HCAPS_CURRENT : 0);
  return h;
}

std::string SanitiseJobName(const std::string& name) {
  std::string out;
  for (unsigned char c : name) {
    if (out.size() >= kMaxJobName) break;
    bool bad = c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':' || c == '*' ||
               c == '?' || c == '"' || c == '<' || c == '>' || c == '|';
    out += bad ? '_' : static_cast<char>(c);
  }
  // Replacement keeps the length and removes dots, so the loop ends: "a...b" becomes "a__.b".
  for (size_t at; (at = out.find("..")) != std::string::npos;) out.replace(at, 2, "__");
  for (char& c : out) {
    if (c != '.') break;
    c = '_';
  }
  if (out.empty()) out = "job";
  return out;
}

}  // namespace pm::spool

using namespace pm::spool;

extern "C" LONG APIENTRY DevPostDeviceModes(HAB hab, PDRIVDATA pdriv, PCSZ pszDriverName,
                                            PCSZ pszDeviceName, PCSZ pszName, ULONG flOptions) {
  Config c = LoadConfig();
  const Queue* q = nullptr;
  if (pszName && *pszName) {
    q = c.QueueOfPrinter(pszName);
  } else {
    // Without a printer name the first queue that matches wins; a null driver or device name
    // matches any queue.
    for (const Queue& each : c.queues)
      if ((!pszDriverName || each.driver == pszDriverName) &&
          (!pszDeviceName || each.device == pszDeviceName)) {
        q = &each;
        break;
      }
  }
  if (!q) return DPDM_ERROR;
  if ((pszDriverName && *pszDriverName && q->driver != pszDriverName) ||
      (pszDeviceName && *pszDeviceName && q->device != pszDeviceName))
    return DPDM_ERROR;
  auto* bytes = reinterpret_cast<BYTE*>(pdriv);
  switch (flOptions) {
    case DPDM_QUERYJOBPROP:
      if (!pdriv) return DRIVDATA_SIZE;
      WriteDrivData(*q, DefaultProps(*q), bytes);
      return DEV_OK;
    case DPDM_POSTJOBPROP: {
      JobProps p;
      if (!ReadDrivData(*q, bytes, &p)) return DPDM_ERROR;
      // The dialog works on a copy, so the caller's record changes only on DEV_OK.
      LONG answer = RunJobPropsDialog(hab, *q, &p);
      if (answer == DEV_OK) WriteDrivData(*q, p, bytes);
      return answer;
    }
    default:
      return DPDM_ERROR;
  }
}
