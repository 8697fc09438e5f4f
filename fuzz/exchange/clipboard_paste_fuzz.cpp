// Arbitrary bytes that another program puts on the clipboard: as CF_TEXT (no zero byte
// added), under a registered format, as a bitmap made from a header and bits, and as a
// metafile. The library pastes everything: nothing is read past a block, nonsense answers
// empty or FALSE, and the clipboard is closed again after the message.
//
// Input: one byte of flags, then the data. With QX_CLIPBOARD_SEEDS set to a folder, the first
// run writes there what the library's own copies put on the clipboard, as seeds.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "clip_peer.h"
#include "exchange/ExchangeImpl.h"
#include "lib_desk.h"

namespace {

[[noreturn]] void Fail(const char* pWhat) {
  std::fprintf(stderr, "clipboard_paste_fuzz: %s\n", pWhat);
  std::abort();
}

struct Desk {
  Desk() {
    if (!desk.IsStarted()) Fail("start-up");
    format = Exchange::RegisterFormatName(String("Fuzz Format"));
    peer = std::make_unique<cliptest::ClipPeer>();
  }
  qxdesk::LibDesk desk{"clipboard_paste_fuzz"};
  ULONG format;
  std::unique_ptr<cliptest::ClipPeer> peer;
};

Desk& Get() {
  static Desk* d = new Desk;
  return *d;
}

// The message after which the library's clipboard must be closed.
void AfterMessage() {
  QMSG aMsg{};
  aMsg.msg = WM_NULL;
  internal::ProcessMessage(aMsg);
}

void WriteSeed(const char* pDir, const char* pName, uint8_t nFlags, const std::string& rBytes) {
  std::string aPath = std::string(pDir) + "/" + pName;
  if (FILE* f = std::fopen(aPath.c_str(), "wb")) {
    std::fputc(nFlags, f);
    std::fwrite(rBytes.data(), 1, rBytes.size(), f);
    std::fclose(f);
  }
}

// The library copies; the peer reads back each format's bytes as the seed's data.
void WriteSeeds(Desk& d, const char* pDir) {
  auto Bytes = [&](ULONG nFmt) {
    std::string out;
    d.peer->Run([&] {
      HAB h = d.peer->Hab();
      if (!WinOpenClipbrd(h)) return;
      uintptr_t p = WinQueryClipbrdData(h, nFmt);
      ULONG cb = ~0u, fl = 0;
      if (p && DosQueryMem(reinterpret_cast<PVOID>(p), &cb, &fl) == NO_ERROR)
        out.assign(reinterpret_cast<const char*>(p), cb);
      WinCloseClipbrd(h);
    });
    return out;
  };
  Clipboard::Clear();
  Clipboard::CopyString(String("Zeile eins\r\nZeile zwei \x81\xE1"));
  AfterMessage();
  WriteSeed(pDir, "copy_string", 0x01, Bytes(CF_TEXT));
  // The same bytes also as the registered format, a bitmap and a metafile.
  WriteSeed(pDir, "copy_string_all_formats", 0x0F, Bytes(CF_TEXT));
  Clipboard::Clear();
  const char kRaw[] = "\x00\x01\x02\xFF raw bytes";
  Clipboard::CopyData(kRaw, sizeof kRaw - 1, d.format);
  AfterMessage();
  WriteSeed(pDir, "copy_data", 0x02, Bytes(d.format));
  Clipboard::Clear();
  int nPrivate = 0;
  Clipboard::CopyPrivateData(&nPrivate);
  AfterMessage();
  WriteSeed(pDir, "copy_private", 0x02, Bytes(internal::ToPMFormat(FORMAT_PRIVATE)));
  Clipboard::CopyString(String(""));
  AfterMessage();
  WriteSeed(pDir, "copy_empty_string", 0x05, Bytes(CF_TEXT));
}

// A bitmap from the bytes: width, height and bit count from the first three, bits from the
// rest (zero-filled where they run short, so the platform reads only a whole buffer).
HBITMAP MakeBitmap(const uint8_t* p, size_t n) {
  if (n < 3) return 0;
  static const USHORT kCounts[] = {1, 4, 8, 24};
  LONG cx = 1 + p[0] % 40, cy = 1 + p[1] % 40;
  USHORT bc = kCounts[p[2] % 4];
  size_t row = ((size_t(cx) * bc + 31) / 32) * 4;
  std::string bits(row * size_t(cy), '\0');
  std::memcpy(bits.data(), p + 3, std::min(bits.size(), n - 3));
  HDC dc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
  SIZEL size{0, 0};
  HPS ps = GpiCreatePS(0, dc, &size, PU_PELS | GPIA_ASSOC);
  BITMAPINFOHEADER2 h{};
  h.cbFix = sizeof h;
  h.cx = cx;
  h.cy = cy;
  h.cPlanes = 1;
  h.cBitCount = bc;
  // The header and a whole colour table (black), as the platform reads them.
  std::string info(sizeof h + 256 * 4, '\0');
  std::memcpy(info.data(), &h, sizeof h);
  HBITMAP hbm = GpiCreateBitmap(ps, &h, CBM_INIT, reinterpret_cast<const BYTE*>(bits.data()),
                                reinterpret_cast<const BITMAPINFO2*>(info.data()));
  GpiDestroyPS(ps);
  DevCloseDC(dc);
  return hbm;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Desk& d = Get();
  static bool sSeeded = false;
  if (!sSeeded) {
    sSeeded = true;
    if (const char* pDir = std::getenv("QX_CLIPBOARD_SEEDS")) WriteSeeds(d, pDir);
  }
  if (size < 1) return 0;
  uint8_t flags = data[0];
  ++data;
  --size;
  cliptest::ClipPeer& peer = *d.peer;
  if (!peer.OpenEmptyOwn()) Fail("peer cannot open");
  if (flags & 1) peer.PutBytes(CF_TEXT, data, size);
  if (flags & 2) peer.PutBytes(d.format, data, size);
  if (flags & 4) {
    HBITMAP hbm = MakeBitmap(data, size);
    if (hbm && !peer.PutHandle(CF_BITMAP, hbm)) GpiDeleteBitmap(hbm);
  }
  if (flags & 8) {
    HMF hmf = PmTestCreateMetaFile(data, static_cast<ULONG>(size));
    if (hmf && !peer.PutHandle(CF_METAFILE, hmf)) GpiDeleteMetaFile(hmf);
  }
  peer.Close();

  String aText = Clipboard::PasteString();
  size_t nText = 0;
  while (nText < size && data[nText]) ++nText;
  if (!(flags & 1)) nText = 0;
  if (aText.Len() != std::min<size_t>(nText, STRING_MAXLEN) ||
      std::memcmp(aText.GetStr(), data, aText.Len()) != 0)
    Fail("pasted text differs from the bytes up to their zero or end");
  ULONG nLen = Clipboard::GetDataLen(FORMAT_STRING);
  if (nLen != ((flags & 1) ? nText + 1 : 0)) Fail("text length");
  ULONG nRaw = Clipboard::GetDataLen(d.format);
  if (nRaw != ((flags & 2) ? (size ? size : 1) : 0)) Fail("raw length");
  for (ULONG nMax : {0ul, 1ul, 7ul, 4096ul}) {
    std::string aBuf(nMax + 8, '\x5A');
    BOOL bOk = Clipboard::PasteData(aBuf.data(), nMax, d.format);
    if (bOk != ((flags & 2) ? TRUE : FALSE)) Fail("raw paste answer");
    if (aBuf.compare(nMax, 8, std::string(8, '\x5A')) != 0) Fail("written past the maximum");
    if (bOk && std::memcmp(aBuf.data(), data, std::min<size_t>(nMax, size)) != 0)
      Fail("raw bytes differ");
    Clipboard::PasteData(aBuf.data(), nMax, FORMAT_STRING);
    if (aBuf.compare(nMax, 8, std::string(8, '\x5A')) != 0) Fail("text written past the maximum");
  }
  Bitmap aBmp = Clipboard::PasteBitmap();
  if (!(flags & 4) && aBmp.GethBitmap()) Fail("a bitmap from nowhere");
  GDIMetaFile aMtf;
  BOOL bMtf = Clipboard::PasteGDIMetaFile(aMtf);
  if (!(flags & 8) && bMtf) Fail("a metafile from nowhere");
  AfterMessage();
  if (d.desk.maData.mbClipboardOpen) Fail("the library still holds the clipboard open");
  if (!peer.Open()) Fail("the clipboard stayed open");
  peer.Close();
  return 0;
}
