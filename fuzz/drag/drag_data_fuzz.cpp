// What a drag source in another program offers and answers: arbitrary type and RMF strings,
// item counts, names and 0x10A0 blocks. The library, as target, records the formats and
// pastes every one in its drop handler: nothing is read past a block, an entry holds its data
// or stays requested, nothing is freed twice, and the drag ends.
//
// Input: one byte (bits 0-1: items - 1; bit 2: Ctrl, a copy), then per item a u8 type length
// and type, a u16 RMF length and RMF, a u8 operations byte, a u8 source name length and name;
// the rest are the 0x10A0 answers in the order asked: each a u32 length and that many bytes
// (length 0: no answer). Missing parts are empty. With QX_DRAG_SEEDS set to a folder, the
// first run writes there inputs made of the library's own item strings and answer blocks.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "drag_peer.h"
#include "exchange/DragImpl.h"
#include "lib_desk.h"

namespace {

[[noreturn]] void Fail(const char* pWhat) {
  std::fprintf(stderr, "drag_data_fuzz: %s\n", pWhat);
  std::abort();
}

struct Input {
  std::vector<dragtest::PeerItem> maItems;
  BOOL mbCopy = FALSE;
  std::vector<std::string> maBlocks;
};

struct Reader {
  const uint8_t* p;
  size_t n;
  size_t Take(size_t nWant) { return nWant < n ? nWant : n; }
  std::string Bytes(size_t nLen) {
    nLen = Take(nLen);
    std::string a(reinterpret_cast<const char*>(p), nLen);
    p += nLen;
    n -= nLen;
    return a;
  }
  ULONG Num(int nBytes) {
    ULONG v = 0;
    std::string a = Bytes(size_t(nBytes));
    for (size_t i = 0; i < a.size(); ++i) v |= ULONG(uint8_t(a[i])) << (8 * i);
    return v;
  }
};

Input Parse(const uint8_t* data, size_t size) {
  Input in;
  Reader r{data, size};
  ULONG nHead = r.Num(1);
  in.mbCopy = (nHead & 4) != 0;
  for (ULONG i = 0; i <= (nHead & 3); ++i) {
    dragtest::PeerItem it;
    it.mType = r.Bytes(r.Num(1));
    it.mRMF = r.Bytes(r.Num(2));
    it.mOps = USHORT(r.Num(1));
    it.mSource = r.Bytes(r.Num(1));
    it.mContainer = it.mSource.empty() ? "" : "C:\\FUZZ\\";
    in.maItems.push_back(it);
  }
  while (r.n) in.maBlocks.push_back(r.Bytes(r.Num(4)));
  return in;
}

// The library's drop target: pastes everything it is given and checks the entries.
class Target : public Window {
 public:
  Target() : Window(nullptr) {}
  BOOL QueryDrop(const DropEvent&) override { return TRUE; }
  BOOL Drop(const DropEvent&) override {
    for (USHORT i = 0; i < DragServer::GetItemCount(); ++i) {
      for (USHORT j = 0; j < DragServer::GetFormatCount(i); ++j) {
        ULONG nFmt = DragServer::GetFormat(i, j);
        switch (nFmt) {
          case FORMAT_STRING: DragServer::PasteString(i); break;
          case FORMAT_BITMAP: DragServer::PasteBitmap(i).GetSizePixel(); break;
          case FORMAT_GDIMETAFILE: {
            GDIMetaFile aMtf;
            DragServer::PasteGDIMetaFile(i, aMtf);
            break;
          }
          case FORMAT_FILE: DragServer::PasteFile(i); break;
          default: {
            ULONG nLen = DragServer::GetDataLen(i, nFmt);
            std::vector<char> a(nLen + 1);
            DragServer::PasteData(i, a.data(), nLen, nFmt);
            break;
          }
        }
      }
    }
    Check();
    return TRUE;
  }

 private:
  static void Check() {
    QXDragTransfer* t = internal::DragDataIfAny();
    if (!t || !t->mpItems) return;
    for (uint32_t i = 0; i < t->mpItems->Count(); ++i) {
      auto* pItem = static_cast<Container*>(t->mpItems->GetObject(i));
      for (uint32_t j = 0; j < pItem->Count(); ++j) {
        auto* e = static_cast<QXDragEntry*>(pItem->GetObject(j));
        if (e->mpData == DRAG_REQUESTED) continue;
        if (!e->mpData) Fail("an entry lost its data");
        if (e->mnFormat == FORMAT_BITMAP && !static_cast<Bitmap*>(e->mpData)->GethBitmap())
          Fail("a bitmap entry without a bitmap");
        if (e->mnFormat == FORMAT_GDIMETAFILE) Fail("a metafile crossed programs");
      }
    }
  }
};

// The modal script of the peer's drag loop: onto the target and release; should it still run,
// off to the peer's own window (which takes nothing) and release there.
int sStep = 0;
BOOL sbCopy = FALSE;
void Idle(PVOID) {
  switch (sStep++) {
    case 0:
      if (sbCopy) PmTestKeyDown(VK_CTRL, 0);
      PmTestMouseMove(250, 737);
      break;
    case 1: PmTestMouseUp(1); break;
    case 2: PmTestMouseMove(650, 350); break;
    default: PmTestMouseUp(1); break;
  }
}

struct Desk {
  Desk() {
    if (!desk.IsStarted()) Fail("start-up");
    Exchange::RegisterFormatName(String("Fuzz Format"));
    target = std::make_unique<Target>();
    target->SetPosSizePixel(Point(200, 0), Size(100, 100));
    target->Show();
    target->EnableDrop();
    peer = std::make_unique<dragtest::DragPeer>(600, 300);
    PmTestSetModalIdle(Idle, nullptr);
    PmTestRunQueues();
  }
  qxdesk::LibDesk desk{"drag_data_fuzz"};
  std::unique_ptr<Target> target;
  std::unique_ptr<dragtest::DragPeer> peer;
};

Desk& Get() {
  static Desk* d = new Desk;
  return *d;
}

void Put(std::string& r, ULONG v, int nBytes) {
  for (int i = 0; i < nBytes; ++i) r += char(v >> (8 * i));
}

void WriteSeed(const char* pDir, const char* pName, const std::string& rBytes) {
  std::string aPath = std::string(pDir) + "/" + pName;
  if (FILE* f = std::fopen(aPath.c_str(), "wb")) {
    std::fwrite(rBytes.data(), 1, rBytes.size(), f);
    std::fclose(f);
  }
}

// One item with the library's own strings for the formats, and the blocks the library
// answers for them.
std::string Seed(const std::vector<ULONG>& rFormats, USHORT nOptions, const char* pSource,
                 BOOL bCopy) {
  DragServer::Clear();
  std::vector<std::string> aBlocks;
  auto block = [&](void* p) {
    ULONG nSize = ~0u, nFlags = 0;
    std::string a;
    if (p && DosQueryMem(p, &nSize, &nFlags) == NO_ERROR) a.assign(static_cast<char*>(p), nSize);
    if (p) DosFreeMem(p);
    aBlocks.push_back(a);
  };
  for (ULONG f : rFormats) {
    if (f == FORMAT_STRING) {
      DragServer::CopyString(String("Zeile eins\r\nZeile zwei \x81\xE1"));
      block(internal::MakeTextBlock(DragServer::PasteString(0)));
    } else if (f == FORMAT_BITMAP) {
      VirtualDevice aDev;
      aDev.SetOutputSizePixel(Size(5, 3), TRUE);
      aDev.ChangeFillInBrush(Brush(Color(COL_LIGHTRED), BRUSH_SOLID));
      aDev.DrawRect(Rectangle(Point(1, 1), Size(3, 1)));
      Bitmap aBmp = aDev.GetBitmap(Point(0, 0), Size(5, 3));
      DragServer::CopyBitmap(aBmp);
      block(internal::MakeBitmapBlock(aBmp));
    } else if (f == FORMAT_FILE) {
      DragServer::CopyFile(String(pSource));
    } else if (f == FORMAT_GDIMETAFILE) {
      DragServer::CopyGDIMetaFile(GDIMetaFile());
      aBlocks.push_back(std::string());  // not answered
    } else {
      DragServer::CopyData("\x01\x02\x03\x04", 4, f);
      block(internal::MakeDataBlock("\x01\x02\x03\x04", 4));
    }
  }
  std::string aType, aRMF;
  internal::DragItemStrings(*static_cast<Container*>(internal::DragData()->mpItems->GetObject(0)),
                            nOptions, aType, aRMF);
  std::string a;
  Put(a, bCopy ? 4 : 0, 1);
  Put(a, ULONG(aType.size()), 1);
  a += aType;
  Put(a, ULONG(aRMF.size()), 2);
  a += aRMF;
  Put(a, DO_COPYABLE | DO_MOVEABLE, 1);
  Put(a, ULONG(std::strlen(pSource)), 1);
  a += pSource;
  for (const std::string& b : aBlocks) {
    Put(a, ULONG(b.size()), 4);
    a += b;
  }
  DragServer::Clear();
  return a;
}

void WriteSeeds(const char* pDir) {
  ULONG nReg = Exchange::RegisterFormatName(String("Fuzz Format"));
  WriteSeed(pDir, "text", Seed({FORMAT_STRING}, DRAGOPT_COPY, "", FALSE));
  WriteSeed(pDir, "bitmap", Seed({FORMAT_BITMAP}, DRAGOPT_COPY, "", TRUE));
  WriteSeed(pDir, "registered", Seed({nReg}, DRAGOPT_MOVE, "", FALSE));
  WriteSeed(pDir, "text_bitmap_data_print",
            Seed({FORMAT_STRING, FORMAT_BITMAP, nReg}, DRAGOPT_COPY | DRAGOPT_PRINT, "", FALSE));
  WriteSeed(pDir, "file", Seed({FORMAT_FILE}, DRAGOPT_COPY, "/DATA.TXT", TRUE));
  WriteSeed(pDir, "metafile", Seed({FORMAT_GDIMETAFILE}, DRAGOPT_COPY, "", FALSE));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Desk& d = Get();
  static bool sbSeeds = false;
  if (!sbSeeds) {
    sbSeeds = true;
    if (const char* pDir = std::getenv("QX_DRAG_SEEDS")) WriteSeeds(pDir);
  }
  Input in = Parse(data, size);
  size_t nNext = 0;
  d.peer->mOnExchange = [&](ULONG, ULONG) -> void* {
    if (nNext >= in.maBlocks.size()) return nullptr;
    const std::string& b = in.maBlocks[nNext++];
    return b.empty() ? nullptr : dragtest::MakeBlock(b.data(), b.size());
  };
  size_t nEndsBefore = d.peer->Count(DM_ENDCONVERSATION);
  sStep = 0;
  sbCopy = in.mbCopy;
  PmTestMouseMove(650, 350);
  HWND hTarget = d.peer->DragItems(in.maItems);
  if (in.mbCopy) PmTestKeyUp(VK_CTRL, 0);
  PmTestRunQueues();
  if (hTarget) {
    if (hTarget != d.target->GethWnd()) Fail("dropped elsewhere");
    if (!d.peer->Until([&] {
          return d.peer->Count(DM_ENDCONVERSATION) == nEndsBefore + in.maItems.size();
        }))
      Fail("the drop did not end its conversation");
    if (DragServer::GetItemCount()) Fail("drag data left after the drop");
  }
  if (DrgQueryDragActive()) Fail("the drag still runs");
  d.peer->mOnExchange = nullptr;
  return 0;
}
