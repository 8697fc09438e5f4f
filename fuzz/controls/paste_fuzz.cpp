// Arbitrary bytes as CF_TEXT, with or without a zero byte, pasted into an entry field and a
// multi-line edit under small and default limits: no read past the block, the limits kept,
// the entry field one line, the MLE's window text well formed with CR LF.
#include <cstring>

#include "controls_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzctl::Desk& d = fuzzctl::Get();
  if (size < 3) return 0;
  uint8_t flags = data[0];
  ULONG limit = data[1];
  limit |= ULONG(data[2]) << 8;
  data += 3;
  size -= 3;
  bool terminate = flags & 1;
  // A block of exactly the bytes (plus the zero when asked); the clipboard owns it.
  PVOID block = nullptr;
  ULONG cb = static_cast<ULONG>(size + (terminate ? 1 : 0));
  if (cb == 0) return 0;
  if (DosAllocSharedMem(&block, nullptr, cb, PAG_COMMIT | PAG_READ | PAG_WRITE | OBJ_GIVEABLE)) return 0;
  // Fill the whole committed block, so that a reader running past the bytes finds no zero.
  ULONG pages = ~0u, fl = 0;
  DosQueryMem(block, &pages, &fl);
  std::memset(block, 'Z', pages);
  std::memcpy(block, data, size);
  if (terminate) static_cast<char*>(block)[size] = 0;
  if (!WinOpenClipbrd(d.hab)) fuzzctl::Fail("clipboard busy");
  WinEmptyClipbrd(d.hab);
  if (!WinSetClipbrdData(d.hab, reinterpret_cast<uintptr_t>(block), CF_TEXT, CFI_POINTER)) fuzzctl::Fail("set");
  WinCloseClipbrd(d.hab);
  // The text is the block's bytes up to the first zero; the block is its whole pages.
  size_t textLen = strnlen(static_cast<const char*>(block), pages);

  ULONG entryLimit = (flags & 2) ? (limit % 300) + 1 : 257;
  ULONG mleLimit = (flags & 4) ? (limit % 70000) + 1 : 65535;
  WinSetWindowText(d.entry, "");
  WinSetWindowText(d.mle, "");
  WinSendMsg(d.entry, EM_SETTEXTLIMIT, MPFROMSHORT(entryLimit), MPVOID);
  WinSendMsg(d.mle, MLM_SETTEXTLIMIT, MPFROMLONG(mleLimit), MPVOID);
  for (int round = 0; round < 1 + (flags >> 6); ++round) {
    WinSendMsg(d.entry, EM_PASTE, MPVOID, MPVOID);
    WinSendMsg(d.mle, MLM_PASTE, MPVOID, MPVOID);
  }
  std::string e = fuzzctl::Text(d.entry);
  if (e.size() > entryLimit) fuzzctl::Fail("entry field past its limit");
  if (e.find_first_of("\r\n") != std::string::npos) fuzzctl::Fail("line end in the entry field");
  if (e.size() > textLen * (1 + (flags >> 6))) fuzzctl::Fail("entry field holds more than was pasted");
  std::string m = fuzzctl::MleModelText(d.mle);
  if (m.size() > mleLimit) fuzzctl::Fail("MLE past its limit");
  if (m.find('\0') != std::string::npos || e.find('\0') != std::string::npos) fuzzctl::Fail("zero byte taken");
  if (LONGFROMMR(WinSendMsg(d.mle, MLM_QUERYTEXTLENGTH, MPVOID, MPVOID)) != m.size()) fuzzctl::Fail("MLE length");
  PmTestRunQueues();
  return 0;
}
