// The job-properties dialog, driven as a person would: the dialog runs its own modal loop, so
// the clicks come from a message posted before the call, which that loop dispatches.
#include <functional>

#include "pm_controls.h"
#include "reference_image.h"
#include "spooler_fixture.h"

namespace spooltest {
namespace {

// The script for the next dialog. Post stores it here, posts WM_USER to the driver window and then
// blocks in DevPostDeviceModes; the dialog's message loop dispatches that message to DriverProc,
// which runs the script while the dialog is up.
std::function<void()> gScript;

MRESULT EXPENTRY DriverProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_USER && gScript) {
    // Taken out and cleared before it runs, because the script pumps messages itself: a second
    // WM_USER would then find nothing and go to the default procedure. A moved-from std::function
    // need not be empty, hence the explicit nullptr.
    std::function<void()> script = std::move(gScript);
    gScript = nullptr;
    script();
    return nullptr;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class JobPropsDialog : public SpoolFixture {
 protected:
  static void SetUpTestSuite() {
    sHab = WinInitialize(0);
    sHmq = WinCreateMsgQueue(sHab, 0);
    WinRegisterClass(sHab, "SpoolTestDriver", DriverProc, 0, 0);
  }
  static void TearDownTestSuite() {
    WinDestroyMsgQueue(sHmq);
    WinTerminate(sHab);
  }
  void SetUp() override {
    // The base goes first: it sets mDir and the profile variables, which Queues needs to write the
    // profile.
    SpoolFixture::SetUp();
    Queues({{"Colour", "Colour printer;LPT1;TESTDRV.Colour;colour;300,150;*A4,Letter;"},
            {"Mono", "Mono printer;MONO1;TESTDRV.Mono;mono;300;*A4,Letter;"}});
    mDriver = WinCreateWindow(HWND_DESKTOP, "SpoolTestDriver", "", 0, 0, 0, 1, 1, 0, HWND_BOTTOM,
                              0, nullptr, nullptr);
  }
  void TearDown() override {
    WinDestroyWindow(mDriver);
    SpoolFixture::TearDown();
  }
  // The defaults of a print device's queue.
  std::vector<BYTE> Defaults(const char* device, const char* printer) {
    std::vector<BYTE> data(DRIVDATA_SIZE);
    EXPECT_EQ(DevPostDeviceModes(sHab, reinterpret_cast<PDRIVDATA>(data.data()), "TESTDRV", device,
                                 printer, DPDM_QUERYJOBPROP), DEV_OK);
    return data;
  }
  // Shows the dialog on data and clicks the buttons named, in order, once it is up, then
  // presses the key (0: none); a button that is not there closes the dialog instead.
  LONG Post(std::vector<BYTE>* data, const char* device, const char* printer,
            std::vector<const char*> clicks, std::function<void()> look = nullptr,
            USHORT key = 0) {
    gScript = [clicks, look, key] {
      PmTestRunQueues();
      if (look) look();
      for (const char* text : clicks) {
        // The texts are looked up from the desktop down, so they must be button texts of the
        // dialog on show.
        if (!qxtest::ClickControl(HWND_DESKTOP, WC_BUTTON, text)) {
          ADD_FAILURE() << "no button " << text;
          HWND frame = WinQueryActiveWindow(HWND_DESKTOP);
          // Without a close the modal loop would go on waiting and DevPostDeviceModes would not
          // return.
          WinPostMsg(WinWindowFromID(frame, FID_CLIENT), WM_CLOSE, nullptr, nullptr);
          return;
        }
      }
      if (key) {
        PmTestKeyPress(key, 0);
        PmTestRunQueues();
      }
    };
    // Posted, not sent: a sent message would run the script at once, before there is a dialog to
    // click.
    WinPostMsg(mDriver, WM_USER, nullptr, nullptr);
    return DevPostDeviceModes(sHab, reinterpret_cast<PDRIVDATA>(data->data()), "TESTDRV", device,
                              printer, DPDM_POSTJOBPROP);
  }
  // The current form's caps of a context opened with the data.
  HCINFO Current(std::vector<BYTE>& data, const char* queue) {
    OpenData d = ForQueue(queue);
    d.drivData = reinterpret_cast<PDRIVDATA>(data.data());
    HDC hdc = OpenPrinter(OD_INFO, d);
    HCINFO all[2] = {};
    EXPECT_EQ(DevQueryHardcopyCaps(hdc, 0, 2, all), 2);
    DevCloseDC(hdc);
    // Works for queues of two forms, one of them current: if the first record lacks the flag, the
    // second is answered without a look at its own.
    return all[0].flAttributes & HCAPS_CURRENT ? all[0] : all[1];
  }
  static HAB sHab;
  static HMQ sHmq;
  HWND mDriver = 0;
};
HAB JobPropsDialog::sHab = 0;
HMQ JobPropsDialog::sHmq = 0;

TEST_F(JobPropsDialog, OkTakesTheChoicesIntoTheData) {
  std::vector<BYTE> defaults = Defaults("Colour", "LPT1"), data = defaults;
  auto look = [] {
    HWND frame = WinQueryActiveWindow(HWND_DESKTOP);
    RECTL r;
    WinQueryWindowRect(frame, &r);
    std::vector<uint32_t> pels(static_cast<size_t>(r.xRight * r.yTop));
    // A failed ASSERT here leaves only this lambda; the script goes on to its clicks, so the
    // dialog still closes.
    ASSERT_EQ(PmTestCapture(frame, nullptr, reinterpret_cast<ULONG*>(pels.data()),
                            static_cast<ULONG>(pels.size())), pels.size());
    qxtest::CheckReferenceImage(pels, r.xRight, r.yTop, "spooler/reference/jobprops.png", "jobprops");
  };
  ASSERT_EQ(Post(&data, "Colour", "LPT1", {"Letter", "Landscape", "150 dpi", "OK"}, look), DEV_OK);
  EXPECT_NE(data, defaults);
  HCINFO h = Current(data, "Colour");
  EXPECT_STREQ(h.szFormname, "Letter");
  EXPECT_EQ(h.cx, 279);  // landscape
  // Letter is 279 mm wide in landscape; less 6 mm at either side that is 267 mm, and 267 / 25.4 *
  // 150 = 1576.8, rounded to 1577.
  EXPECT_EQ(h.xPels, 1577);  // 267 mm at 150 dpi
  // The dialog is gone.
  EXPECT_EQ(qxtest::FindControl(HWND_DESKTOP, WC_BUTTON, "Landscape"), 0u);
}

TEST_F(JobPropsDialog, CancelLeavesTheDataAsItWas) {
  std::vector<BYTE> defaults = Defaults("Colour", "LPT1"), data = defaults;
  LONG answer = Post(&data, "Colour", "LPT1", {"Letter", "Black and white", "Cancel"});
  EXPECT_NE(answer, DEV_OK);
  EXPECT_EQ(data, defaults);
}

TEST_F(JobPropsDialog, EnterIsOkAndEscIsCancel) {
  std::vector<BYTE> defaults = Defaults("Colour", "LPT1"), data = defaults;
  // Landscape is clicked first so that Esc has a change to throw away; the data is still the
  // defaults when the Enter case begins.
  EXPECT_EQ(Post(&data, "Colour", "LPT1", {"Landscape"}, nullptr, VK_ESC), DPDM_NONE);
  EXPECT_EQ(data, defaults);
  EXPECT_EQ(Post(&data, "Colour", "LPT1", {"Landscape"}, nullptr, VK_NEWLINE), DEV_OK);
  // Byte 44 is the low byte of the orientation: 0 portrait, 1 landscape.
  EXPECT_EQ(data[44], 1);
}

TEST_F(JobPropsDialog, AMonoPrinterOffersNoColour) {
  std::vector<BYTE> data = Defaults("Mono", "MONO1");
  HWND colour = 0;
  // Post returns only after the dialog has ended, so the lambda may write to the local by
  // reference. The click on Colour must find the button, yet change nothing.
  ASSERT_EQ(Post(&data, "Mono", "MONO1", {"Colour", "Letter", "OK"},
                 [&] { colour = qxtest::FindControl(HWND_DESKTOP, WC_BUTTON, "Colour"); }),
            DEV_OK);
  EXPECT_NE(colour, 0u);
  EXPECT_EQ(data[52], 0);  // still mono: the button was disabled
  EXPECT_EQ(data[40], 1);  // Letter
}

}  // namespace
}  // namespace spooltest
