// Entry fields: the user's changes reported, the program's not; the text limits; selections
// of multi-line text converted both ways; the editing operations through the clipboard.
#include "controls_fixture.h"

namespace ctltest {
namespace {

using Names = std::vector<std::string>;

TEST_F(ControlTest, TypingModifiesSetTextDoesNot) {
  Edit aEdit(mpParent, WINSTYLE_BORDER);
  MultiLineEdit aMLE(mpParent, WINSTYLE_BORDER);
  for (Edit* p : {(Edit*)&aEdit, (Edit*)&aMLE}) {
    // Both passes share one recorder. Without this, the two calls logged for the single-line field
    // would still be there when the multi-line one is checked.
    maRec.maCalls.clear();
    p->ChangeModifyHdl(LINK(&maRec, Recorder, Modify));
    Put(*p, 10, p == &aEdit ? 10 : 50, 200, p == &aEdit ? 24 : 80);
    p->SetText("set");
    Run();
    EXPECT_TRUE(maRec.maCalls.empty());
    EXPECT_FALSE(p->IsModified());
    p->GrabFocus();
    Run();
    PmTestType("ab");
    Run();
    // Two characters typed give two calls, one for each character. Any call made by the SetText
    // before would show up here as a third.
    EXPECT_EQ(maRec.Names(), (Names{"modify", "modify"}));
    EXPECT_EQ(maRec.maCalls[0].mpControl, p);
    EXPECT_TRUE(p->IsModified());
    p->ClearModifyFlag();
    EXPECT_FALSE(p->IsModified());
  }
}

TEST_F(ControlTest, MaxTextLenIsStoredButAnEntryFieldHoldsAtMost257) {
  Edit aEdit(mpParent);
  MultiLineEdit aMLE(mpParent);
  String aLong;
  for (int i = 0; i < 300; ++i) aLong += char('a' + i % 26);
  EXPECT_EQ(aEdit.GetMaxTextLen(), 0xFFFF);  // as constructed
  // The limit of 1000 lies above the 300 characters set, so the cut to 257 must come from the
  // field and not from this limit.
  aEdit.ChangeMaxTextLen(1000);
  aEdit.SetText(aLong);
  EXPECT_EQ(aEdit.GetText().Len(), 257);  // PM's limit
  // The return value is the previous limit. Getting 1000 back shows that the limit was kept as
  // given, although the field holds only 257 characters.
  EXPECT_EQ(aEdit.ChangeMaxTextLen(0xFFFF), 1000);
  EXPECT_EQ(aEdit.GetMaxTextLen(), 0xFFFF);
  EXPECT_EQ(aEdit.GetText(), aLong.Copy(0, 257));
  // Lowering the limit shortens text that is already in the field, with no new SetText.
  aEdit.ChangeMaxTextLen(10);
  EXPECT_EQ(aEdit.GetText(), aLong.Copy(0, 10));
  // Multi-line: 0xFFFF cuts nothing; a smaller limit cuts.
  aMLE.SetText(aLong);
  aMLE.ChangeMaxTextLen(0xFFFF);
  EXPECT_EQ(aMLE.GetText(), aLong);
  aMLE.ChangeMaxTextLen(20);
  EXPECT_EQ(aMLE.GetText(), aLong.Copy(0, 20));
  EXPECT_EQ(aMLE.GetMaxTextLen(), 20);
}

TEST_F(ControlTest, MultiLineSelectionsRoundTripAtEveryPosition) {
  MultiLineEdit aMLE(mpParent, WINSTYLE_HSCROLL);
  Put(aMLE, 10, 10, 200, 100);
  const String aText("ab\r\ncd\r\n\r\nef");
  aMLE.SetText(aText);
  // The positions below are counted in aText, so they mean nothing if the control hands back other
  // line breaks. Hence the test stops here on a mismatch.
  ASSERT_EQ(aMLE.GetText(), aText);
  // The positions between characters, that is, not inside a CR LF.
  std::vector<short> aPos;
  // The text has 12 characters, with a CR at 2, 6 and 8. Positions 3, 7 and 9 are therefore
  // skipped, which leaves ten: 0, 1, 2, 4, 5, 6, 8, 10, 11 and 12. The test for 0 comes first to
  // keep the index from going below the start.
  for (short i = 0; i <= (short)aText.Len(); ++i)
    if (i == 0 || aText[(USHORT)(i - 1)] != '\r') aPos.push_back(i);
  for (short nMin : aPos)
    for (short nMax : aPos) {
      if (nMax < nMin) continue;
      aMLE.ChangeSelection(Selection(nMin, nMax));
      Selection aSel = aMLE.GetSelection();
      EXPECT_EQ(aSel.Min(), nMin) << nMin << "-" << nMax;
      EXPECT_EQ(aSel.Max(), nMax) << nMin << "-" << nMax;
      // Selected text keeps both characters of a line break: 2 to 4 gives CR LF. Equal ends give
      // an empty string.
      EXPECT_EQ(aMLE.GetSelected(), aText.Copy((USHORT)nMin, (USHORT)(nMax - nMin)));
    }
  // Past the text: clamped to its end.
  aMLE.ChangeSelection(Selection(5, 400));
  EXPECT_EQ(aMLE.GetSelection().Max(), (short)aText.Len());
}

TEST_F(ControlTest, EditingOperationsOnBothKinds) {
  Edit aEdit(mpParent);
  MultiLineEdit aMLE(mpParent);
  for (Edit* p : {(Edit*)&aEdit, (Edit*)&aMLE}) {
    p->ChangeModifyHdl(LINK(&maRec, Recorder, Modify));
    p->SetText("hello world");
    p->ChangeSelection(Selection(0, 5));
    EXPECT_EQ(p->GetSelected(), String("hello"));
    p->ReplaceSelected("bye");
    EXPECT_EQ(p->GetText(), String("bye world"));
    // Positions 3 to 9 of "bye world" are " world" with its leading space. Cut leaves "bye" and
    // puts those six characters on the clipboard for the Paste at 0.
    p->ChangeSelection(Selection(3, 9));
    p->Cut();
    EXPECT_EQ(p->GetText(), String("bye"));
    p->ChangeSelection(Selection(0, 0));
    p->Paste();
    EXPECT_EQ(p->GetText(), String(" worldbye"));
    p->ChangeSelection(Selection(0, 6));
    p->Copy();
    p->DeleteSelected();
    EXPECT_EQ(p->GetText(), String("bye"));
    p->ChangeSelection(Selection(3, 3));
    p->Paste();
    EXPECT_EQ(p->GetText(), String("bye world"));
    // Past the end: clamped.
    p->ChangeSelection(Selection(2, 300));
    EXPECT_EQ(p->GetSelected(), String("e world"));
  }
  // The recorder is not cleared between the passes, so this one check covers both fields.
  EXPECT_TRUE(maRec.maCalls.empty());  // the program's edits are no user changes
}

}  // namespace
}  // namespace ctltest
