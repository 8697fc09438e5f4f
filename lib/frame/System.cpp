// System: the machine and the platform: memory, processor, version, screen, mouse, system font,
// user name.
#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <qx.h>

#include "FrameImpl.h"

namespace {

// Answers queries about the machine and the desktop from fixed constants, from the global data
// record, or from the kernel, the C library and PM directly. Methods that use the record test it
// for null first, because it exists only between the two SetQXData calls in QXMain. GetSystemFont
// is the one method here that writes to the record, where it keeps the font it makes. Memory sizes
// are computed in 64 bits and capped at the end.
ULONG Saturate(unsigned long long n) { return n > 0xFFFFFFFFull ? 0xFFFFFFFFu : (ULONG)n; }

// MemAvailable of the kernel (what can be had without swapping), else the free pages.
unsigned long long AvailableBytes() {
  if (FILE* f = std::fopen("/proc/meminfo", "r")) {
    char aLine[128];
    unsigned long long nKb = 0;
    BOOL bFound = FALSE;
    while (!bFound && std::fgets(aLine, sizeof aLine, f))
      bFound = std::sscanf(aLine, "MemAvailable: %llu kB", &nKb) == 1;
    std::fclose(f);
    // The product can exceed 32 bits: 8388608 kB is 8 GiB, which GetFreeMemory then reports as
    // 0xFFFFFFFF.
    if (bFound) return nKb * 1024;
  }
  // sysconf answers -1 on failure, so both signs are tested before the unsigned casts.
  long nPages = sysconf(_SC_AVPHYS_PAGES), nSize = sysconf(_SC_PAGESIZE);
  return nPages > 0 && nSize > 0 ? (unsigned long long)nPages * (unsigned long long)nSize : 0;
}

}  // namespace

ULONG System::GetFreeMemory() { return Saturate(AvailableBytes()); }

SystemType System::GetSystemType() { return SYSTEM_OS2; }

CPUType System::GetCPUType() { return CPU_486; }

GUIType System::GetGUIType() { return GUI_PM; }

String System::GetGUIVersion() {
  QXDATA* d = GetQXData();
  ULONG v = WinQueryVersion(d ? d->mhAB : 0);
  // The lowest byte is the major number and the next the minor, both in tenths: bytes 20 and 30
  // give the parts 2 and 3.
  return String((USHORT)((v & 0xFF) / 10)) + "." + String((USHORT)(((v >> 8) & 0xFF) / 10));
}

USHORT System::GetMenuBarHeightPixel() {
  return (USHORT)WinQuerySysValue(HWND_DESKTOP, SV_CYMENU);
}

BOOL System::HasMouse() {
  QXDATA* d = GetQXData();
  return d && d->mbMousePresent ? TRUE : FALSE;
}

USHORT System::GetMouseButtonCount() {
  QXDATA* d = GetQXData();
  return d ? d->mnMouseButtons : 0;
}

String System::GetUserName() {
  struct passwd aPw;
  struct passwd* pResult = nullptr;
  char aBuf[1024];
  const char* pName = nullptr;
  // A user without an entry gives return code 0 and a null result, hence both tests. The name lies
  // in aBuf, which must live until the conversion below.
  if (getpwuid_r(geteuid(), &aPw, aBuf, sizeof aBuf, &pResult) == 0 && pResult)
    pName = pResult->pw_name;
  if (!pName || !*pName) pName = std::getenv("USER");
  if (!pName || !*pName) pName = std::getenv("LOGNAME");
  return pName ? HostTextToString(pName, std::strlen(pName)) : String();
}

Size System::GetScreenSizePixel() {
  QXDATA* d = GetQXData();
  // A width of 0 means the metrics have not been read yet, so PM is asked directly.
  if (d && d->mnScreenWidth)
    return Size(short(d->mnScreenWidth), short(d->mnScreenHeight));
  return Size(short(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN)),
              short(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN)));
}

namespace {
Font MakeSystemFont(const String& rName) {
  Font aFont(rName, Size(8, 16));
  aFont.ChangeFamily(FAMILY_SYSTEM);
  aFont.ChangePitch(PITCH_VARIABLE);
  aFont.ChangeCharSet(GetSystemCharSet());
  aFont.ChangeWeight(WEIGHT_NORMAL);
  return aFont;
}
}  // namespace

Font System::GetSystemFont() {
  QXDATA* d = GetQXData();
  if (!d) return MakeSystemFont(String("System Proportional"));
  if (!d->mpSystemFont) {
    String aName = d->mpDefPropFontName ? *d->mpDefPropFontName : String("System Proportional");
    d->mpSystemFont = new (std::nothrow) Font(MakeSystemFont(aName));
    // Without memory the font is returned unstored, and the next call tries again.
    if (!d->mpSystemFont) return MakeSystemFont(aName);
  }
  return *d->mpSystemFont;
}
