// The standard dialogs built from compiled records: the system dialog with its listed
// button, the font dialog's texts, the file dialog's path, filters and current filter, and
// broken records refused through the resource error.
#include "dialogs_fixture.h"

namespace dlgtest {
namespace {

class RcStdDlgTest : public DialogsTest {};

TEST_F(RcStdDlgTest, EachClassFromItsRecord) {
  {
    SystemDialog aSys(nullptr, ResId(1));
    EXPECT_EQ(std::string(aSys.GetText().GetStr()), "System");
    ASSERT_TRUE(aSys.GetControlList());
    EXPECT_EQ(aSys.GetControlList()->Count(), 1u);
  }
  FontDialog aFont(nullptr, ResId(2));
  EXPECT_EQ(std::string(aFont.GetText().GetStr()), "Pick a font");
  EXPECT_EQ(aFont.GetHelpId(), 77u);
  FileDialog aFile(nullptr, ResId(3));
  EXPECT_TRUE(aFile.IsOpenMode());
  EXPECT_EQ(std::string(aFile.GetPath().GetStr()), "/tmp/start");
  ASSERT_EQ(aFile.GetFilterCount(), 2);
  EXPECT_EQ(std::string(aFile.GetFilterName(0).GetStr()), "Texts");
  EXPECT_EQ(std::string(aFile.GetFilterType(0).GetStr()), "*.TXT;*.DOC");
  EXPECT_EQ(std::string(aFile.GetCurFilter().GetStr()), "Pictures");
  FileDialog aOnly(nullptr, ResId(4));
  EXPECT_FALSE(aOnly.IsOpenMode());
  EXPECT_EQ(aOnly.GetFilterCount(), 1);
  EXPECT_EQ(std::string(aOnly.GetCurFilter().GetStr()), "");
  EXPECT_TRUE(maApp.maErrors.empty());
}

TEST_F(RcStdDlgTest, BrokenRecordsRaiseTheResourceErrorAndKeepNothingOfThem) {
  for (USHORT nId : {10, 11}) {
    maApp.maErrors.clear();
    FileDialog aFile(nullptr, ResId(nId));
    EXPECT_EQ(maApp.maErrors, (std::vector<short>{0x100})) << nId;
    EXPECT_EQ(aFile.GetFilterCount(), 0) << nId;
    EXPECT_EQ(std::string(aFile.GetPath().GetStr()), "") << nId;
  }
}

}  // namespace
}  // namespace dlgtest

namespace dlgtest {
namespace {

TEST_F(RcStdDlgTest, ControlListKeepsTheListedKindsWhileTheyLive) {
  FileDialog aDlg(nullptr, 0);
  EXPECT_FALSE(aDlg.GetControlList());
  PushButton aPush(&aDlg);
  CheckBox aCheck(&aDlg);
  {
    Control aCtl(&aDlg);
    ASSERT_TRUE(aDlg.GetControlList());
    EXPECT_EQ(aDlg.GetControlList()->Count(), 2u);
  }
  EXPECT_EQ(aDlg.GetControlList()->Count(), 1u);
  EXPECT_EQ(aDlg.GetControlList()->GetObject(0), static_cast<void*>(&aPush));
}

}  // namespace
}  // namespace dlgtest
