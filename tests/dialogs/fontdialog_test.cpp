// FontDialog through the platform's font dialog: the initial choice from the font, the result,
// a font given back unchanged in every map mode, fixed fonts only, and a printer's fonts.
#include <cstdlib>

#include <qx/print.h>

#include "dialogs_fixture.h"

namespace dlgtest {
namespace {

class FontDialogTest : public DialogsTest {
 protected:
  static LONG Selected(HWND hList) {
    return LONGFROMMR(WinSendMsg(hList, LM_QUERYSELECTION, MPFROMLONG(LIT_FIRST), MPVOID));
  }
  // No selection (-1) and an index beyond the list both give an empty string, so a missing choice
  // shows up as a failed comparison and not as an access outside the vector.
  static std::string SelectedText(HWND hList) {
    LONG i = Selected(hList);
    std::vector<std::string> v = ListItems(hList);
    return i >= 0 && size_t(i) < v.size() ? v[size_t(i)] : std::string();
  }
  static LONG IndexOf(HWND hList, const char* pText) {
    std::vector<std::string> v = ListItems(hList);
    for (size_t i = 0; i < v.size(); ++i)
      if (v[i] == pText) return LONG(i);
    return -1;
  }
  static void Ok() { qxtest::ClickControl(Active(), WC_BUTTON, "OK"); }
};

TEST_F(FontDialogTest, InitialChoiceComesFromTheFontAndTheChoiceBecomesTheFont) {
  FontDialog aDlg(nullptr);
  // The map mode gives the font's height its unit. Under MAP_POINT the 12 means twelve points,
  // which the size field then shows as "12"; the 14 typed below comes back as a height of 14.
  aDlg.ChangeMapMode(MapMode(MAP_POINT));
  Font aFont(String("Helv"), Size(0, 12));
  aFont.ChangeItalic(TRUE);
  aDlg.ChangeFont(aFont);
  std::string aFamily, aSize, aStyle;
  ModalScript aScript;
  aScript.Then([&] {
    HWND hDlg = Active();
    aFamily = SelectedText(WinWindowFromID(hDlg, DID_NAME_LB));
    aSize = Item(hDlg, DID_SIZE_CB);
    aStyle = SelectedText(WinWindowFromID(hDlg, DID_STYLE_LB));
    HWND hNames = WinWindowFromID(hDlg, DID_NAME_LB);
    WinSendMsg(hNames, LM_SELECTITEM, MPFROMLONG(IndexOf(hNames, "Tms Rmn")), MPFROMSHORT(TRUE));
    // The style's index is looked up after the family has been changed, in the list as it stands
    // then. An index taken earlier could point at another entry if the list is filled anew.
    HWND hStyles = WinWindowFromID(hDlg, DID_STYLE_LB);
    WinSendMsg(hStyles, LM_SELECTITEM, MPFROMLONG(IndexOf(hStyles, "Bold Italic")), MPFROMSHORT(TRUE));
    qxtest::ClickControl(WinWindowFromID(hDlg, DID_STRIKEOUT_CB));
    WinSetWindowText(WinWindowFromID(hDlg, DID_SIZE_CB), "14");
    Ok();
  });
  EXPECT_EQ(aDlg.Execute(), 1);
  EXPECT_EQ(aFamily, "Helv");
  EXPECT_EQ(aSize, "12");
  EXPECT_EQ(aStyle, "Italic");
  const Font& r = aDlg.GetFont();
  EXPECT_EQ(std::string(r.GetName().GetStr()), "Tms Rmn");
  EXPECT_EQ(r.GetSize().Height(), 14);
  // The single list entry "Bold Italic" comes back as two attributes, a weight and the italic
  // flag, while strikeout has its own check box. Family and pitch are expected as DONTKNOW, so
  // code that uses the result can't rely on them.
  EXPECT_EQ(r.GetWeight(), WEIGHT_BOLD);
  EXPECT_TRUE(r.IsItalic());
  EXPECT_EQ(r.GetStrikeout(), STRIKEOUT_SINGLE);
  EXPECT_EQ(r.GetUnderline(), UNDERLINE_NONE);
  EXPECT_EQ(r.GetFamily(), FAMILY_DONTKNOW);
  EXPECT_EQ(r.GetPitch(), PITCH_DONTKNOW);
}

// OK without a change gives the font back as it went in, in the dialog's own units (once the
// size came back as tenths of a point taken as logical units).
TEST_F(FontDialogTest, UnchangedFontComesBackTheSameInEveryMapMode) {
  struct Case {
    MapUnit eUnit;
    short nHeight;
  };
  // The units differ in how well they fit points: 240 twips are exactly 12 points at 20 twips
  // each, but 35 tenths of a millimetre are about 9.92 points. A height worked back from a rounded
  // point size could miss the one that went in.
  const Case aCases[] = {{MAP_PIXEL, 13}, {MAP_PIXEL, 16}, {MAP_POINT, 10}, {MAP_POINT, 36},
                         {MAP_10TH_MM, 35}, {MAP_10TH_MM, 42}, {MAP_TWIP, 240}};
  for (const Case& c : aCases) {
    FontDialog aDlg(nullptr);
    aDlg.ChangeMapMode(MapMode(c.eUnit));
    aDlg.ChangeFont(Font(String("Helvetica"), Size(0, c.nHeight)));
    std::string aShown;
    ModalScript aScript;
    aScript.Then([&] {
      aShown = Item(Active(), DID_SIZE_CB);
      Ok();
    });
    EXPECT_EQ(aDlg.Execute(), 1);
    EXPECT_EQ(aDlg.GetFont().GetSize().Height(), c.nHeight) << c.eUnit << " shown " << aShown;
  }
  // Under MAP_POINT the size shown is the font's own.
  FontDialog aDlg(nullptr);
  aDlg.ChangeMapMode(MapMode(MAP_POINT));
  aDlg.ChangeFont(Font(String("Helvetica"), Size(0, 36)));
  std::string aShown;
  ModalScript aScript;
  aScript.Then([&] {
    aShown = Item(Active(), DID_SIZE_CB);
    Key(VK_ESC);
  });
  EXPECT_EQ(aDlg.Execute(), 0);
  EXPECT_EQ(aShown, "36");
  EXPECT_EQ(aDlg.GetFont().GetSize().Height(), 36);
}

TEST_F(FontDialogTest, FixedFontsOnlyAndAPrintersDeviceFonts) {
  // A test queue whose printer has the device font "Roman".
  std::ofstream(mDir + "/user.ini") << "[PM_SPOOLER_PRINTER]\nMONO1=" << mDir << "/port\n[PM_SPOOLER_QUEUE]\n"
                                    << "Mono=Mono printer;MONO1;TESTDRV.Mono;mono;300;A4,*Letter;Roman=Tms Rmn\n";
  std::ofstream(mDir + "/system.ini") << "";
  // The variables belong to the whole process, so they are set before the Printer is made and
  // removed at the end of the test. The inner block makes sure that the printer is destroyed
  // before they go.
  setenv("PM_PROFILE", (mDir + "/user.ini").c_str(), 1);
  setenv("PM_SYSPROFILE", (mDir + "/system.ini").c_str(), 1);
  {
    Printer aPrinter(String("Mono printer"));
    // The first round has the printer and lists all fonts, the second has no printer and lists
    // fixed fonts only. "Roman" comes from the printer and "Tms Rmn" is proportional, so both are
    // missing in the second round, while the two monospaced fonts appear in both.
    for (BOOL bFixed : {FALSE, TRUE}) {
      FontDialog aDlg(nullptr);
      // Both calls give back the earlier setting: FALSE and nullptr on a new dialog, even in the
      // round that sets something else.
      EXPECT_FALSE(aDlg.ChangeFixedFontsOnly(bFixed));
      EXPECT_EQ(aDlg.ChangePrinter(bFixed ? nullptr : &aPrinter), nullptr);
      std::vector<std::string> aNames;
      ModalScript aScript;
      aScript.Then([&] {
        aNames = ListItems(WinWindowFromID(Active(), DID_NAME_LB));
        Key(VK_ESC);
      });
      EXPECT_EQ(aDlg.Execute(), 0);
      auto has = [&](const char* p) { return std::find(aNames.begin(), aNames.end(), p) != aNames.end(); };
      EXPECT_EQ(has("Roman"), !bFixed);
      EXPECT_EQ(has("Tms Rmn"), !bFixed);
      EXPECT_TRUE(has("Courier"));
      EXPECT_TRUE(has("System Monospaced"));
    }
  }
  unsetenv("PM_PROFILE");
  unsetenv("PM_SYSPROFILE");
}

TEST_F(FontDialogTest, EndDialogFromAButtonCancelsThePlatformDialogWithItsResult) {
  FontDialog aDlg(nullptr);
  aDlg.ChangeFont(Font(String("Courier"), Size(0, 12)));
  PushButton aMine(&aDlg, 0);
  aMine.SetText(String("Reset"));
  aMine.ChangeSizePixel(Size(70, 26));
  aMine.Show();
  struct Target : LinkHdl {
    FontDialog* pDlg;
    long Click(Button*) {
      // Called from inside the running dialog. The 5 becomes the result of Execute, the font set
      // beforehand stays as it was, and the dialog no longer counts as executing afterwards.
      pDlg->EndDialog(5);
      return 0;
    }
  } aTarget;
  aTarget.pDlg = &aDlg;
  aMine.ChangeClickHdl(Link::Create<&Target::Click>(&aTarget));
  ModalScript aScript;
  aScript.Then([&] { qxtest::ClickControl(aMine.GethWnd()); });
  EXPECT_EQ(aDlg.Execute(), 5);
  EXPECT_EQ(std::string(aDlg.GetFont().GetName().GetStr()), "Courier");
  EXPECT_FALSE(aDlg.IsInExecute());
}

}  // namespace
}  // namespace dlgtest
