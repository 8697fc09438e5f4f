// The library's clipboard against another program on the same desktop: the format registry,
// copying and pasting, delayed rendering, the owner messages and when the clipboard closes.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "clip_peer.h"
#include "mtf_fixture.h"
#include "reference_image.h"
#include "exchange/ExchangeImpl.h"
#include "lib_desk.h"

namespace {

using cliptest::ClipPeer;

// Holds nothing but a window handle. SetUp casts its address to WorkWindow*, so the pointer in
// mpAppWin is no real window object: the functions of kFakeAppWindow can handle it, but using it
// as a genuine WorkWindow would read memory that is not there.
struct FakeAppWindow {
  HWND mhWnd = 0;
};
// Undoes the cast made in SetUp, so the argument has to be the address of a FakeAppWindow. A
// pointer to a real WorkWindow would give a meaningless handle.
HWND FakeWnd(WorkWindow* p) {
  return reinterpret_cast<FakeAppWindow*>(p)->mhWnd;
}
BOOL FakeClose(WorkWindow*) {
  return TRUE;
}
// The entries are filled by position. FakeWnd stands in the first two, so both questions about the
// application window's handle get the same answer.
const internal::AppWindowEntries kFakeAppWindow = {FakeWnd, FakeWnd, FakeClose, nullptr};
// Has static storage because SetUp hands its address to the library and TearDown takes it back.
// Members not named here keep their default or zero value.
const internal::Subsystem kFakeFrameWindows = {.mpName = "fake frame windows",
                                               .mpAppWindow = &kFakeAppWindow};

// Records its requests and cleared notifications into one shared log, and renders text.
class TestClipboard : public Clipboard {
 public:
  // Keeps a reference to the log and the bare name pointer, so both must outlive the object.
  // Constructing the object is enough for the library to call it; no test registers it by hand.
  TestClipboard(std::vector<std::string>& rLog, const char* pName) : mrLog(rLog), mpName(pName) {}
  // Logs before it renders, so a request shows up in the log even when neither format below
  // matches.
  void Request() override {
    mrLog.push_back(std::string(mpName) + " request " + std::to_string(GetRequestFormat()));
    if (GetRequestFormat() == FORMAT_STRING) CopyString(String("rendered"));
    // The test for zero comes first because GetRequestFormat() is 0 outside a request and would
    // otherwise equal an unset mnRendered. The length 3 leaves out the zero byte.
    if (mnRendered && GetRequestFormat() == mnRendered) CopyData("raw", 3, mnRendered);
  }
  void Cleared() override {
    mrLog.push_back(std::string(mpName) + " cleared");
    Clipboard::Cleared();
  }
  // A second format to answer besides the text; 0 means there is none.
  ULONG mnRendered = 0;

 private:
  std::vector<std::string>& mrLog;
  const char* mpName;
};

// Each test gets a freshly started library, a plain window playing the application window, and a
// peer acting as the other program. Tests copy or paste through the library, call Dispatch to let
// go of the clipboard, and look at the result through the peer.
class ClipboardTest : public ::testing::Test {
 protected:
  // The order matters: the library must run before a Window can be made, and the window must exist
  // before its handle can go into maAppWin. A failed ASSERT here skips the test body, but TearDown
  // still runs.
  void SetUp() override {
    mpDesk = std::make_unique<qxdesk::LibDesk>("/opt/cliptest/bin/cliptest");
    ASSERT_TRUE(mpDesk->IsStarted());
    internal::AddSubsystem(&kFakeFrameWindows);
    mpWin = std::make_unique<Window>(nullptr);
    maAppWin.mhWnd = mpWin->GethWnd();
    Data().mpAppWin = reinterpret_cast<WorkWindow*>(&maAppWin);
    mpPeer = std::make_unique<ClipPeer>();
    // Leaves the clipboard empty and closed, so whatever a test finds there was put there by the
    // test itself.
    ASSERT_TRUE(mpPeer->OpenEmptyOwn());
    ASSERT_TRUE(mpPeer->Close());
  }
  // Goes backwards through SetUp. mpAppWin is cleared before its window is destroyed, and mpDesk
  // goes last because Data() refers into it.
  void TearDown() override {
    mpPeer.reset();
    Data().mpAppWin = nullptr;
    mpWin.reset();
    internal::RemoveSubsystem(&kFakeFrameWindows);
    mpDesk.reset();
  }
  // A message dispatched to the application window, as the event loop would.
  void Dispatch() {
    // The message number has no meaning to the test. What counts is that some message passes
    // through the window procedure, which closes the clipboard on its way out.
    WinPostMsg(maAppWin.mhWnd, WM_USER + 1, MPVOID, MPVOID);
    PmTestRunQueues();
  }

  std::unique_ptr<qxdesk::LibDesk> mpDesk;
  // The reference is good only until mpDesk is reset.
  QXDATA& Data() { return mpDesk->maData; }
  FakeAppWindow maAppWin;
  std::unique_ptr<Window> mpWin;
  std::unique_ptr<ClipPeer> mpPeer;
  std::vector<std::string> maLog;
};

TEST_F(ClipboardTest, CopiesBeforeTheLoopMakeOneContentOwnedByTheApplicationWindow) {
  Clipboard::Clear();
  ASSERT_TRUE(Clipboard::CopyString(String("hello")));
  VirtualDevice aDev;
  aDev.SetOutputSizePixel(Size(8, 6));
  Bitmap aBmp = aDev.GetBitmap(Point(0, 0), Size(8, 6));
  ASSERT_TRUE(Clipboard::CopyBitmap(aBmp));
  EXPECT_FALSE(mpPeer->Open());  // held open by the library until the message is done
  Dispatch();
  // The formats come in the order of the copies. The second copy joined the first because no Clear
  // came between them.
  EXPECT_EQ(mpPeer->Formats(), (std::vector<ULONG>{CF_TEXT, CF_BITMAP}));
  EXPECT_EQ(WinQueryClipbrdOwner(mpDesk->mhAB), maAppWin.mhWnd);
  EXPECT_EQ(mpPeer->Text(), "hello");
  Bitmap aPasted = Clipboard::PasteBitmap();
  EXPECT_EQ(aPasted.GetSizePixel(), Size(8, 6));
  EXPECT_NE(aPasted.GethBitmap(), 0u);
  EXPECT_TRUE(mpPeer->Open());  // the successful paste closed it
  EXPECT_TRUE(mpPeer->Close());
}

TEST_F(ClipboardTest, FormatRegistry) {
  ULONG nNew = Exchange::RegisterFormatName(String("ClipTest Format"));
  // Registered names get numbers from 0xC000 up, far from the fixed numbers 1 to 9 in the table
  // below, so the two kinds cannot meet.
  EXPECT_GE(nNew, 0xC000u);
  EXPECT_EQ(Exchange::RegisterFormatName(String("ClipTest Format")), nNew);
  ULONG nMeta = Exchange::RegisterFormatName(String("MetaFile"));  // only names are compared
  EXPECT_GE(nMeta, 0xC000u);
  EXPECT_NE(nMeta, nNew);
  // Two names may share a number, as Text and DSPText share 1. The way back gives one name for
  // each: 1 reads as "Text" and 3 as "GDIMetaFile".
  const struct {
    const char* mpName;
    ULONG mnFormat;
  } kKnown[] = {{"Text", 1},        {"DSPText", 1}, {"Bitmap", 2}, {"GDIMetaFile", 3},
                {"DSPMetafile", 3}, {"Private", 4}, {"File", 5},   {"Palette", 9}};
  for (const auto& k : kKnown)
    EXPECT_EQ(Exchange::RegisterFormatName(String(k.mpName)), k.mnFormat) << k.mpName;
  EXPECT_STREQ(Exchange::GetFormatName(1).GetStr(), "Text");
  EXPECT_STREQ(Exchange::GetFormatName(3).GetStr(), "GDIMetaFile");
  EXPECT_STREQ(Exchange::GetFormatName(nNew).GetStr(), "ClipTest Format");
  EXPECT_STREQ(Exchange::GetFormatName(0xBEEF).GetStr(), "");
  // The conversions: display formats read back as the library's; unknown numbers pass.
  EXPECT_EQ(internal::ToQXFormat(CF_DSPTEXT), 1u);
  EXPECT_EQ(internal::ToQXFormat(CF_DSPMETAFILE), 3u);
  // The way back is not symmetric: CF_METAFILE and CF_DSPMETAFILE may both be read as 3, but 3 is
  // written as the plain format.
  EXPECT_EQ(internal::ToPMFormat(3), ULONG(CF_METAFILE));
  // The private format is the system atom of the program path given to LibDesk in SetUp, so this
  // string must stay the same as that one.
  EXPECT_EQ(internal::ToPMFormat(4),
            WinFindAtom(WinQuerySystemAtomTable(), "/opt/cliptest/bin/cliptest"));
  EXPECT_EQ(internal::ToPMFormat(0x1234), 0x1234u);
}

TEST_F(ClipboardTest, FormatsOfAnotherProgram) {
  ULONG nFmt = Exchange::RegisterFormatName(String("ClipTest Raw"));
  ASSERT_TRUE(mpPeer->OpenEmptyOwn());
  // The length 2 counts the zero byte after "d".
  ASSERT_TRUE(mpPeer->PutBytes(CF_DSPTEXT, "d", 2));
  ASSERT_TRUE(mpPeer->PutBytes(nFmt, "\x01\x02\x03\x04\x05", 5));
  ASSERT_TRUE(mpPeer->PutBytes(CF_TEXT, "abc", 3));  // no zero byte
  ASSERT_TRUE(mpPeer->Close());

  EXPECT_EQ(Clipboard::GetFormatCount(), 3u);
  // The first block was stored as CF_DSPTEXT and is listed as 1, the library's number for text.
  // Index 3 is one past the three formats and gives 0.
  EXPECT_EQ(Clipboard::GetFormat(0), 1u);
  EXPECT_EQ(Clipboard::GetFormat(1), nFmt);
  EXPECT_EQ(Clipboard::GetFormat(3), 0u);
  EXPECT_TRUE(Clipboard::HasFormat(nFmt));
  EXPECT_FALSE(Clipboard::HasFormat(FORMAT_BITMAP));

  EXPECT_STREQ(Clipboard::PasteString().GetStr(), "abc");  // ends with the block
  EXPECT_EQ(Clipboard::GetDataLen(FORMAT_STRING), 4u);     // with the zero a copy ends in
  EXPECT_EQ(Clipboard::GetDataLen(nFmt), 5u);
  EXPECT_EQ(Clipboard::GetDataLen(FORMAT_BITMAP), 0u);
  // The CF_DSPTEXT block is there, but it is announced under number 1. Asking with the platform's
  // own number finds nothing, here and in PasteData below.
  EXPECT_EQ(Clipboard::GetDataLen(CF_DSPTEXT), 0u);
  char aBuf[8];
  // The filler shows where writing stops: with a maximum of 3, bytes 0 to 2 are data and byte 3
  // must still be 'x'.
  std::memset(aBuf, 'x', sizeof aBuf);
  ASSERT_TRUE(Clipboard::PasteData(aBuf, 3, nFmt));  // min(size, maximum)
  EXPECT_EQ(std::string(aBuf, 4), std::string("\x01\x02\x03x"));
  ASSERT_TRUE(Clipboard::PasteData(aBuf, sizeof aBuf, nFmt));
  EXPECT_EQ(std::string(aBuf, 6), std::string("\x01\x02\x03\x04\x05x"));
  // Filled again so that the comparison with "abc" holds only if the paste itself wrote the zero
  // byte at index 3.
  std::memset(aBuf, 'x', sizeof aBuf);
  ASSERT_TRUE(Clipboard::PasteData(aBuf, sizeof aBuf, FORMAT_STRING));
  EXPECT_STREQ(aBuf, "abc");
  EXPECT_FALSE(Clipboard::PasteData(aBuf, sizeof aBuf, CF_DSPTEXT));
  EXPECT_FALSE(Clipboard::PasteData(aBuf, sizeof aBuf, FORMAT_BITMAP));
  // Closes the clipboard in case the calls above left it open, because the peer's Open needs it
  // free.
  Dispatch();

  // The peer holds the clipboard open: every copy and paste fails.
  ASSERT_TRUE(mpPeer->Open());
  VirtualDevice aDev;
  aDev.SetOutputSizePixel(Size(2, 2));
  EXPECT_FALSE(Clipboard::CopyString(String("x")));
  EXPECT_FALSE(Clipboard::CopyBitmap(aDev.GetBitmap(Point(0, 0), Size(2, 2))));
  EXPECT_FALSE(Clipboard::CopyData("x", 1, nFmt));
  EXPECT_FALSE(Clipboard::CopyPrivateData(this));
  EXPECT_FALSE(Clipboard::CopyRequest(FORMAT_STRING));
  EXPECT_FALSE(Clipboard::CopyGDIMetaFile(GDIMetaFile()));
  EXPECT_STREQ(Clipboard::PasteString().GetStr(), "");
  // The three formats are still on the clipboard, but the count reads 0 while another program
  // holds it.
  EXPECT_EQ(Clipboard::GetFormatCount(), 0u);
  ASSERT_TRUE(mpPeer->Close());
}

TEST_F(ClipboardTest, PrivateDataUntilAnotherProgramEmptiesTheClipboard) {
  TestClipboard aFirst(maLog, "first"), aSecond(maLog, "second");
  int nData = 7;
  EXPECT_FALSE(Clipboard::HasFormat(FORMAT_PRIVATE));
  Clipboard::Clear();
  // Only the address travels. The paste must give back &nData itself, so the object has to live as
  // long as the clipboard may be asked for it.
  ASSERT_TRUE(Clipboard::CopyPrivateData(&nData));
  Dispatch();
  EXPECT_TRUE(Clipboard::HasFormat(FORMAT_PRIVATE));
  EXPECT_EQ(Clipboard::PastePrivateData(), &nData);
  EXPECT_EQ(mpPeer->Formats(), std::vector<ULONG>{internal::ToPMFormat(FORMAT_PRIVATE)});
  // Drops whatever the library's own Clear may have logged, so the check below sees just the
  // peer's emptying.
  maLog.clear();
  ASSERT_TRUE(mpPeer->OpenEmptyOwn());
  ASSERT_TRUE(mpPeer->Close());
  // Both objects are told, in the order they were constructed, and before the peer's calls return:
  // no Dispatch is needed.
  EXPECT_EQ(maLog, (std::vector<std::string>{"first cleared", "second cleared"}));
  EXPECT_FALSE(Clipboard::HasFormat(FORMAT_PRIVATE));
  EXPECT_EQ(Clipboard::PastePrivateData(), nullptr);
}

TEST_F(ClipboardTest, DispatchedMessagesCloseTheClipboard) {
  ASSERT_TRUE(Clipboard::CopyString(String("a")));
  EXPECT_TRUE(Data().mbClipboardOpen);
  Dispatch();  // the window procedure's epilogue
  EXPECT_FALSE(Data().mbClipboardOpen);
  ASSERT_TRUE(Clipboard::CopyString(String("b")));
  // The message is handed straight to ProcessMessage and never dispatched, so the window procedure
  // does not run. That keeps this way of closing apart from the one tested above.
  QMSG aMsg{};
  aMsg.hwnd = maAppWin.mhWnd;
  aMsg.msg = WM_USER + 2;
  internal::ProcessMessage(aMsg);  // the event loop's step after each message
  EXPECT_FALSE(Data().mbClipboardOpen);
  EXPECT_EQ(mpPeer->Text(), "b");
}

TEST_F(ClipboardTest, DelayedFormatsAreRenderedWhenAnotherProgramAsks) {
  TestClipboard aClip(maLog, "clip");
  ULONG nFmt = Exchange::RegisterFormatName(String("ClipTest Delayed"));
  aClip.mnRendered = nFmt;
  Clipboard::Clear();
  // Announces the format without data. The empty log after Dispatch shows that neither announcing
  // nor closing renders anything.
  ASSERT_TRUE(Clipboard::CopyRequest(FORMAT_STRING));
  ASSERT_TRUE(Clipboard::CopyRequest(nFmt));
  Dispatch();
  EXPECT_TRUE(maLog.empty());
  ULONG nInfo = 0;
  // The platform already lists the format as a memory block, although no data has been made for it
  // yet.
  ASSERT_TRUE(WinQueryClipbrdFmtInfo(mpDesk->mhAB, nFmt, &nInfo));
  EXPECT_EQ(nInfo, ULONG(CFI_POINTER));
  // The peer asks while this thread waits in Run: the request is answered here meanwhile.
  EXPECT_EQ(mpPeer->Text(), "rendered");
  EXPECT_EQ(mpPeer->Text(nFmt), "raw");
  EXPECT_EQ(maLog,
            (std::vector<std::string>{"clip request 1", "clip request " + std::to_string(nFmt)}));
  EXPECT_EQ(Clipboard::GetRequestFormat(), 0u);
  EXPECT_EQ(WinQueryClipbrdOwner(mpDesk->mhAB), maAppWin.mhWnd);  // requests set no owner
}

TEST_F(ClipboardTest, DestroyingTheApplicationWindowRendersWhatIsPending) {
  TestClipboard aClip(maLog, "clip");
  Clipboard::Clear();
  ASSERT_TRUE(Clipboard::CopyRequest(FORMAT_STRING));
  Dispatch();
  // Cleared first, as in TearDown, so the library no longer refers to the window while it is being
  // destroyed. The later reset of mpWin in TearDown then has nothing to do.
  Data().mpAppWin = nullptr;
  mpWin.reset();
  EXPECT_EQ(maLog, std::vector<std::string>{"clip request 1"});
  // The window is gone, yet the peer gets the text: it was put on the clipboard while the window
  // was being destroyed.
  EXPECT_EQ(mpPeer->Text(), "rendered");
}

// A picture of boxes, lines and an ellipse on white, 80 x 60.
void DrawPicture(OutputDevice& rDev) {
  rDev.ChangePen(Pen(Color(COL_BLUE)));
  rDev.ChangeFillInBrush(Brush(Color(COL_YELLOW), BRUSH_SOLID));
  rDev.DrawRect(Rectangle(4, 4, 50, 36));
  rDev.ChangeFillInBrush(Brush(Color(COL_LIGHTRED), BRUSH_SOLID));
  rDev.DrawEllipse(Rectangle(30, 20, 76, 56));
  rDev.ChangePen(Pen(Color(COL_GREEN)));
  // Runs from corner to corner: columns 0 to 79 and rows 0 to 59 are the full 80 x 60. The size
  // measured for the pasted metafile depends on this line.
  rDev.DrawLine(Point(0, 59), Point(79, 0));
}

TEST_F(ClipboardTest, PictureRoundTripThroughThePMMetaFile) {
  const Size kSize(80, 60);
  VirtualDevice aRec;
  mtftest::White(aRec, kSize.Width(), kSize.Height());
  GDIMetaFile aMtf;
  aMtf.Record(&aRec);
  DrawPicture(aRec);
  aMtf.Stop();
  aMtf.ChangePrefSize(kSize);
  // Taken before the copy, so that a metafile left behind by the conversion would show as a
  // difference of more than one.
  ULONG nMetaFiles = PmTestQueryMetaFileCount();

  Clipboard::Clear();
  ASSERT_TRUE(Clipboard::CopyGDIMetaFile(aMtf));
  Dispatch();
  EXPECT_EQ(mpPeer->Formats(), std::vector<ULONG>{CF_METAFILE});
  EXPECT_FALSE(Sysdepen::IsSysMetaFile(aMtf));  // the original keeps its actions
  EXPECT_EQ(PmTestQueryMetaFileCount(), nMetaFiles + 1);  // only the clipboard's copy lives
  EXPECT_EQ(Clipboard::GetDataLen(FORMAT_GDIMETAFILE), 0u);  // a handle, no memory block

  GDIMetaFile aPasted;
  ASSERT_TRUE(Clipboard::PasteGDIMetaFile(aPasted));
  EXPECT_FALSE(Data().mbClipboardOpen);
  ASSERT_TRUE(Sysdepen::IsSysMetaFile(aPasted));
  // Measured in pels (the picture's boundary reaches from corner to corner), given in 1/10 mm.
  EXPECT_EQ(aPasted.GetPrefMapMode().GetMapUnit(), MAP_10TH_MM);
  EXPECT_EQ(aPasted.GetPrefSize(), VirtualDevice().PixelToLogic(kSize, MapMode(MAP_10TH_MM)));
  // The paste delivers a metafile of the platform. It must be turned into the library's own
  // actions before they can be counted.
  Sysdepen::ConvertToQXMetaFile(aPasted);
  ASSERT_GT(aPasted.GetActionCount(), 0u);

  VirtualDevice aOriginal, aCopy;
  mtftest::White(aOriginal, kSize.Width(), kSize.Height());
  mtftest::White(aCopy, kSize.Width(), kSize.Height());
  DrawPicture(aOriginal);
  // Puts the metafile back at its first action, so that Play draws the whole picture.
  aPasted.WindStart();
  aPasted.Play(&aCopy, Point(0, 0), kSize);
  mtftest::Pels aWant = mtftest::PelsOf(aOriginal), aGot = mtftest::PelsOf(aCopy);
  EXPECT_EQ(aGot, aWant);
  std::vector<uint32_t> aPels(aGot.begin(), aGot.end());
  // The comparison above would also hold if both pictures were wrong in the same way; the stored
  // picture rules that out.
  qxtest::CheckReferenceImage(aPels, kSize.Width(), kSize.Height(),
                              "exchange/reference/picture_round_trip.png", "picture_round_trip");
}

TEST(MetaFileMeasure, HalvedUntilBothFitThenTheUnit) {
  const struct {
    // Sizes are halved until neither side is above 16000: 40000 x 10000 becomes 20000 x 5000, then
    // 10000 x 2500. The sign is dropped and halves are rounded down, so -16001 x 2 gives 8000 x 1,
    // while 16000 passes unchanged.
    LONG mnW, mnH;
    // The rows vary bits 0x04 and 0x08: neither set gives MAP_100TH_MM, one or both give
    // MAP_10TH_MM. The last row works out to 0x4000 and gives the same unit as 0x00, so that other
    // bit does not count.
    ULONG mnOptions;
    Size maSize;
    MapUnit meUnit;
    // TRUE in the two rows where exactly one of the bits 0x04 and 0x08 is set.
    BOOL mbFromPixels;
  } kCases[] = {
      {40000, 10000, 0x0C, Size(10000, 2500), MAP_10TH_MM, FALSE},
      {-16001, 2, 0x00, Size(8000, 1), MAP_100TH_MM, FALSE},
      {16000, 16000, 0x08, Size(16000, 16000), MAP_10TH_MM, TRUE},
      {300, 200, 0x04, Size(300, 200), MAP_10TH_MM, TRUE},
      {300, 200, 0x4008 & ~0x08, Size(300, 200), MAP_100TH_MM, FALSE},
  };
  for (const auto& c : kCases) {
    internal::MetaFileMeasure a = internal::MeasureMetaFile(c.mnW, c.mnH, c.mnOptions);
    EXPECT_EQ(a.maSize, c.maSize) << c.mnW;
    EXPECT_EQ(a.meUnit, c.meUnit) << c.mnW;
    EXPECT_EQ(a.mbFromPixels, c.mbFromPixels) << c.mnW;
  }
}

}  // namespace
