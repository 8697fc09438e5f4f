// The spooler: queues and print devices from the profile, job properties, printer contexts and
// their caps, and jobs written as PDF files.
#include <sys/stat.h>

#include <cstring>
#include <thread>

#include "gpi/pels_io.h"
#include "spooler_fixture.h"

namespace spooltest {
namespace {

// A definition is: comment;print devices;driver.device;colour or mono;resolutions;forms;device
// fonts. The first resolution is the default (300 here), and the star marks the default form.
// Forms count from 0 in the order listed, which is the number the driver data holds.
const std::pair<std::string, std::string> kColour = {
    "Colour", "Colour printer;LPT1;TESTDRV.Colour 300;colour;300,150;*A4,Letter;"};
// Two print devices share this queue, the default form is the second one (index 1), and the last
// field gives the printer a font of its own, Roman.
const std::pair<std::string, std::string> kMono = {
    "Mono", "Mono printer;MONO1,MONO2;TESTDRV.Mono;mono;300;A4,*Letter;Roman=Tms Rmn"};
// Jobs are drawn on this one: small rasters keep the tests quick.
const std::pair<std::string, std::string> kSmall = {
    "Small", "Small printer;SMALL;TESTDRV.Small;colour;72,36;*A4,Letter;"};

class Spooler : public SpoolFixture {
 protected:
  // The queues SplEnumQueue answers, in order.
  static std::vector<std::string> QueueNames() {
    ULONG returned = 0, total = 0, needed = 0;
    // The first call has no buffer and only sets needed; the second fills one of that size. With
    // no queues needed is 0 and the loop adds nothing.
    SplEnumQueue(nullptr, 3, nullptr, 0, &returned, &total, &needed, nullptr);
    std::vector<char> buf(needed);
    SplEnumQueue(nullptr, 3, buf.data(), needed, &returned, &total, &needed, nullptr);
    std::vector<std::string> names;
    // Copied into std::string, as the names point into buf, which ends with this function.
    for (ULONG i = 0; i < returned; ++i) names.push_back(reinterpret_cast<PRQINFO3*>(buf.data())[i].pszName);
    return names;
  }
};

// ---- Queues ----------------------------------------------------------------------------------

TEST_F(Spooler, EnumQueueSizesThenFillsRecordsWithTheirStrings) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> queues;
  } cases[] = {{{}}, {{kColour}}, {{kColour, kMono, kSmall}}};
  for (const Case& c : cases) {
    Queues(c.queues);
    // Set to 9, a value no case expects, so that a count the call fails to write shows up.
    ULONG returned = 9, total = 9, needed = 9;
    SPLERR rc = SplEnumQueue(nullptr, 3, nullptr, 0, &returned, &total, &needed, nullptr);
    EXPECT_EQ(total, c.queues.size());
    EXPECT_EQ(returned, 0u);
    if (c.queues.empty()) {
      EXPECT_EQ(rc, static_cast<SPLERR>(NO_ERROR));
      EXPECT_EQ(needed, 0u);
      continue;
    }
    EXPECT_EQ(rc, static_cast<SPLERR>(NERR_BufTooSmall));
    ASSERT_GT(needed, c.queues.size() * sizeof(PRQINFO3));
    std::vector<char> buf(needed);
    ASSERT_EQ(SplEnumQueue(nullptr, 3, buf.data(), needed, &returned, &total, &needed, nullptr),
              static_cast<SPLERR>(NO_ERROR));
    ASSERT_EQ(returned, c.queues.size());
    auto* recs = reinterpret_cast<PRQINFO3*>(buf.data());
    // Strings and driver data must lie behind the array of records and before the end of the
    // buffer, so that the one block holds everything a record points to.
    auto inBuffer = [&](const void* p) {
      return p >= buf.data() + returned * sizeof(PRQINFO3) && p < buf.data() + buf.size();
    };
    for (size_t i = 0; i < returned; ++i) {
      const std::string& def = c.queues[i].second;
      EXPECT_STREQ(recs[i].pszName, c.queues[i].first.c_str());
      // The comment must be the whole first field: it is compared with its semicolon, so "Colour"
      // alone would not pass for "Colour printer". The next two checks put a semicolon on both
      // sides for the same reason.
      EXPECT_EQ(def.compare(0, std::strlen(recs[i].pszComment) + 1,
                            std::string(recs[i].pszComment) + ";"), 0);
      EXPECT_NE(def.find(std::string(";") + recs[i].pszPrinters + ";"), std::string::npos);
      EXPECT_NE(def.find(std::string(";") + recs[i].pszDriverName + ";"), std::string::npos);
      for (const void* p : {static_cast<const void*>(recs[i].pszName),
                            static_cast<const void*>(recs[i].pszComment),
                            static_cast<const void*>(recs[i].pszPrinters),
                            static_cast<const void*>(recs[i].pszDriverName),
                            static_cast<const void*>(recs[i].pDriverData)})
        EXPECT_TRUE(inBuffer(p));
      EXPECT_EQ(recs[i].pDriverData->cb, DRIVDATA_SIZE);
    }
    // A buffer that holds only the first record answers it and says there is more.
    if (c.queues.size() > 1) {
      // The size goes into part from here on, so needed keeps the full size for the short buffer
      // below.
      ULONG part = 0;
      SplEnumQueue(nullptr, 3, nullptr, 0, &returned, &total, &part, nullptr);
      // One byte too few for the complete answer: at least one record must still come back, but
      // not the last. recs still points to the start of the same buffer.
      EXPECT_EQ(SplEnumQueue(nullptr, 3, buf.data(), needed - 1, &returned, &total, &part, nullptr),
                static_cast<SPLERR>(ERROR_MORE_DATA));
      EXPECT_GE(returned, 1u);
      EXPECT_LT(returned, c.queues.size());
      EXPECT_STREQ(recs[0].pszName, c.queues[0].first.c_str());
    }
  }
}

TEST_F(Spooler, BadQueueEntriesAreSkipped) {
  // Refused in turn: a driver without a device after a dot, a colour word that is neither colour
  // nor mono, 3000 dpi, a form name without a size that is not known, two 30 mm margins on a 50 mm
  // card, and a 1000 mm form that at 1200 dpi would be 47244 pels a side. Custom shows that an
  // empty resolution list and a form with its own size and margins are accepted.
  Queues({{"NoDriver", "x;DEV;NODOT;colour;;"},
          {"BadColour", "x;DEV;D.E;purple;;"},
          {"BadDpi", "x;DEV;D.E;mono;3000;"},
          {"BadForm", "x;DEV;D.E;mono;300;A5"},
          {"Margins", "x;DEV;D.E;mono;300;Card 50x50 30 0 30 0"},
          {"Huge", "x;DEV;D.E;mono;150,1200;Poster 1000x1000 0 0 0 0"},
          {"Custom", "Custom;DEV;D.E;mono;;Card 100x150 5 5 5 5,*A4"},
          kSmall});
  // The two good entries keep their order although bad ones stand before them.
  EXPECT_EQ(QueueNames(), (std::vector<std::string>{"Custom", "Small"}));
}

TEST_F(Spooler, QueryDeviceAnswersThePortAndQueryQueueTheJobProperties) {
  Queues({kColour, kMono});
  ULONG needed = 0;
  EXPECT_EQ(SplQueryDevice(nullptr, "MONO2", 3, nullptr, 0, &needed), static_cast<SPLERR>(NERR_BufTooSmall));
  std::vector<char> buf(needed);
  ASSERT_EQ(SplQueryDevice(nullptr, "MONO2", 3, buf.data(), needed, &needed), static_cast<SPLERR>(NO_ERROR));
  auto* dev = reinterpret_cast<PRDINFO3*>(buf.data());
  EXPECT_STREQ(dev->pszPrinterName, "MONO2");
  // The profile holds the port with a semicolon after it; the answer comes without.
  EXPECT_EQ(std::string(dev->pszLogAddr), Port("MONO2"));
  EXPECT_STREQ(dev->pszDrivers, "TESTDRV.Mono");
  EXPECT_EQ(SplQueryDevice(nullptr, "LPT9", 3, buf.data(), needed, &needed), static_cast<SPLERR>(NERR_DestNotFound));

  ASSERT_EQ(SplQueryQueue(nullptr, "Mono", 3, nullptr, 0, &needed), static_cast<SPLERR>(NERR_BufTooSmall));
  std::vector<char> q(needed);
  ASSERT_EQ(SplQueryQueue(nullptr, "Mono", 3, q.data(), needed, &needed), static_cast<SPLERR>(NO_ERROR));
  auto* rec = reinterpret_cast<PRQINFO3*>(q.data());
  std::vector<BYTE> defaults(DRIVDATA_SIZE);
  ASSERT_EQ(DevPostDeviceModes(0, reinterpret_cast<PDRIVDATA>(defaults.data()), "TESTDRV", "Mono",
                               "MONO1", DPDM_QUERYJOBPROP), DEV_OK);
  // The queue's driver data is the same block, byte for byte, that a query of the job properties
  // gives for its device.
  EXPECT_EQ(std::memcmp(rec->pDriverData, defaults.data(), DRIVDATA_SIZE), 0);
  EXPECT_EQ(SplQueryQueue(nullptr, "Nope", 3, q.data(), needed, &needed), static_cast<SPLERR>(NERR_QNotFound));
}

TEST_F(Spooler, SpoolerKeysPresentAndAbsent) {
  Queues({kColour}, "LPT1");
  char buf[256];
  // The length counts the closing zero byte, so more than 1 means the value is not empty.
  ASSERT_GT(PrfQueryProfileString(HINI_PROFILE, "PM_SPOOLER", "PRINTER", nullptr, buf, 256), 1u);
  EXPECT_STREQ(buf, "LPT1;");
  PrfQueryProfileString(HINI_PROFILE, "PM_SPOOLER_PRINTER", "LPT1", nullptr, buf, 256);
  // Read straight from the profile the port keeps its semicolon, unlike the address SplQueryDevice
  // answers.
  EXPECT_EQ(std::string(buf), Port("LPT1") + ";");
  // No printers: no queues and no PM_SPOOLER key.
  Profile("");
  // The key is absent, so the default is copied: four letters and the zero byte make 5.
  EXPECT_EQ(PrfQueryProfileString(HINI_PROFILE, "PM_SPOOLER", "PRINTER", "none", buf, 256), 5u);
  EXPECT_STREQ(buf, "none");
  ULONG returned = 1, total = 1, needed = 1;
  EXPECT_EQ(SplEnumQueue(nullptr, 3, nullptr, 0, &returned, &total, &needed, nullptr),
            static_cast<SPLERR>(NO_ERROR));
  EXPECT_EQ(total, 0u);
}

TEST_F(Spooler, AFreshUserHasThePdfQueue) {
  unsetenv("PM_SYSPROFILE");  // the system profile installed beside libpm.so
  Profile("");
  EXPECT_EQ(QueueNames(), std::vector<std::string>{"PDF"});
  // Its job goes into the user's data folder.
  OpenData d;
  d.logAddress = "PDF";
  d.driver = "PDFPRINT";
  // Opened without driver data, so the job runs on the queue's defaults.
  HDC hdc = OpenPrinter(OD_QUEUED, d);
  ASSERT_NE(hdc, 0u);
  ASSERT_EQ(StartDoc(hdc, "fresh"), DEV_OK);
  ASSERT_EQ(EndDoc(hdc), DEV_OK);
  DevCloseDC(hdc);
  // The data folder is the one SetUp puts in XDG_DATA_HOME, so the job stays inside the test's own
  // folder.
  std::vector<std::string> files = Files(mDir + "/data/pm/spool/PDF");
  ASSERT_EQ(files.size(), 1u);
  // Only the start is compared, because the job id follows the dash.
  EXPECT_EQ(files[0].compare(0, 6, "fresh-"), 0);
}

// ---- Job properties --------------------------------------------------------------------------

TEST_F(Spooler, PostDeviceModesAnswersTheLengthAndTheDefaults) {
  Queues({kColour, kMono});
  // With no data block the answer is the length to allocate, not DEV_OK.
  EXPECT_EQ(DevPostDeviceModes(0, nullptr, "TESTDRV", "Mono", "MONO1", DPDM_QUERYJOBPROP), DRIVDATA_SIZE);
  // Filled with two different patterns: a byte the driver left unwritten would be 0xAA in one and
  // 0x55 in the other, and the comparison would fail. The devices differ too, but they belong to
  // the same queue.
  std::vector<BYTE> a(DRIVDATA_SIZE, 0xAA), b(DRIVDATA_SIZE, 0x55);
  ASSERT_EQ(DevPostDeviceModes(0, reinterpret_cast<PDRIVDATA>(a.data()), "TESTDRV", "Mono", "MONO1",
                               DPDM_QUERYJOBPROP), DEV_OK);
  ASSERT_EQ(DevPostDeviceModes(0, reinterpret_cast<PDRIVDATA>(b.data()), "TESTDRV", "Mono", "MONO2",
                               DPDM_QUERYJOBPROP), DEV_OK);
  EXPECT_EQ(a, b);  // every byte defined
  // The layout the other tests index into, numbers low byte first: length at 0, version at 4,
  // device name in 32 bytes at 8, then form at 40, orientation at 44, resolution at 48 and colour
  // at 52. The resolution is 44 + 1 * 256 = 300.
  const BYTE expect[DRIVDATA_SIZE] = {56, 0, 0, 0, 0, 0, 1, 0, 'M', 'o', 'n', 'o', 0, 0, 0, 0,
                                      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                      0, 0, 0, 0, 0, 0, 0, 0,
                                      1, 0, 0, 0,      // Letter
                                      0, 0, 0, 0,      // portrait
                                      44, 1, 0, 0,     // 300 dpi
                                      0, 0, 0, 0};     // mono
  EXPECT_EQ(std::memcmp(a.data(), expect, DRIVDATA_SIZE), 0);
  // Another driver or device than the print device's queue has, or an unknown one: an error.
  EXPECT_EQ(DevPostDeviceModes(0, nullptr, "TESTDRV", "Colour 300", "MONO1", DPDM_QUERYJOBPROP), DPDM_ERROR);
  EXPECT_EQ(DevPostDeviceModes(0, nullptr, "OTHER", "Mono", "MONO1", DPDM_QUERYJOBPROP), DPDM_ERROR);
  EXPECT_EQ(DevPostDeviceModes(0, nullptr, "TESTDRV", "Mono", "LPT9", DPDM_QUERYJOBPROP), DPDM_ERROR);
}

// Driver data with one field spoilt, as a table.
struct Spoil {
  // Shown by SCOPED_TRACE, so a failure says which field was spoilt.
  const char* what;
  // Byte offset into the driver data. One byte is replaced, so the result depends on the bytes
  // beside it as well.
  size_t offset;
  BYTE value;
};
// Each row spoils data that is otherwise the defaults of the Mono queue. Offset 20 lies behind
// "Mono" and its zero byte, so the rest of the name field must be zero too. Form 2 is one past the
// two forms. 45 at offset 48 makes 45 + 256 = 301 dpi, which the queue does not list.
const Spoil kSpoilt[] = {
    {"cb", 0, 55},           {"version", 6, 2},      {"device", 8, 'X'},
    {"name padding", 20, 1}, {"form", 40, 2},        {"orientation", 44, 2},
    {"resolution", 48, 45},  {"colour on mono", 52, 1},
};

TEST_F(Spooler, DriverDataIsCheckedBeforeUse) {
  Queues({kMono});
  for (const Spoil& s : kSpoilt) {
    SCOPED_TRACE(s.what);
    std::vector<BYTE> data(DRIVDATA_SIZE);
    DevPostDeviceModes(0, reinterpret_cast<PDRIVDATA>(data.data()), "TESTDRV", "Mono", "MONO1", DPDM_QUERYJOBPROP);
    data[s.offset] = s.value;
    // Kept to show that a refused call leaves the block untouched.
    std::vector<BYTE> before = data;
    // Accepted data would bring up the dialog, and nothing here would answer it: the check has to
    // come before the dialog.
    EXPECT_EQ(DevPostDeviceModes(0, reinterpret_cast<PDRIVDATA>(data.data()), "TESTDRV", "Mono", "MONO1",
                                 DPDM_POSTJOBPROP), DPDM_ERROR);
    EXPECT_EQ(data, before);
    OpenData d = ForQueue("Mono");
    d.drivData = reinterpret_cast<PDRIVDATA>(data.data());
    // Opening a context checks the same data, whichever of the three types is asked for, and
    // answers 0.
    for (LONG type : {OD_QUEUED, OD_DIRECT, OD_INFO}) EXPECT_EQ(OpenPrinter(type, d), 0u) << type;
  }
}

// ---- Contexts --------------------------------------------------------------------------------

TEST_F(Spooler, CapsOfAColourAndAMonoQueue) {
  Queues({kColour, kMono});
  struct Case {
    const char* queue;
    // 16777216 is 2 to the power of 24, for 24 bits a pel; a mono queue has 2 colours in 1 bit.
    LONG colors, bitCount;
  } cases[] = {{"Colour", 16777216, 24}, {"Mono", 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.queue);
    OpenData d = ForQueue(c.queue);
    for (LONG type : {OD_QUEUED, OD_INFO}) {
      HDC hdc = OpenPrinter(type, d);
      ASSERT_NE(hdc, 0u);
      LONG caps[CAPS_ITEM_COUNT] = {};
      ASSERT_TRUE(DevQueryCaps(hdc, 0, CAPS_ITEM_COUNT, caps));
      // The resolution is in pels per metre: 300 / 0.0254 = 11811.02, cut to 11811. The font
      // resolutions below are in dots per inch.
      EXPECT_EQ(caps[CAPS_HORIZONTAL_RESOLUTION], 11811);
      EXPECT_EQ(caps[CAPS_VERTICAL_RESOLUTION], 11811);
      // The way back to dpi in whole numbers, with 39.37 inches to the metre: 11811 * 100 =
      // 1181100, and that divided by 3937 is exactly 300. A value lower by one would give 299.
      EXPECT_EQ(caps[CAPS_HORIZONTAL_RESOLUTION] * 100 / 3937, 300);
      EXPECT_EQ(caps[CAPS_COLORS], c.colors);
      EXPECT_EQ(caps[CAPS_COLOR_PLANES], 1);
      EXPECT_EQ(caps[CAPS_COLOR_BITCOUNT], c.bitCount);
      EXPECT_EQ(caps[CAPS_HORIZONTAL_FONT_RES], 300);
      EXPECT_EQ(caps[CAPS_VERTICAL_FONT_RES], 300);
      DevCloseDC(hdc);
    }
  }
}

TEST_F(Spooler, HardcopyCapsOfTheCurrentFormFollowTheDriverData) {
  Queues({kColour});
  OpenData d = ForQueue("Colour");
  std::vector<BYTE> data(DRIVDATA_SIZE);
  DevPostDeviceModes(0, reinterpret_cast<PDRIVDATA>(data.data()), "TESTDRV", "Colour 300", "LPT1", DPDM_QUERYJOBPROP);
  struct Case {
    // Written over the low bytes of the driver data; the form is also the index of the record to
    // look at.
    BYTE form, orientation, dpi;  // dpi low byte: 300 = 0x12C, 150 = 0x96
    BYTE dpiHigh;
    // Sizes and clip edges are in mm, pels cover the area inside the margins, rounded to the
    // nearest. A4 at 300 dpi: 205 - 5 = 200 mm gives 2362, 292 - 5 = 287 mm gives 3390. Landscape
    // swaps the sides before the margins are taken off.
    HCINFO want;
    LONG capsWidth;
  } cases[] = {
      {0, 0, 0x2C, 1, {"A4", 210, 297, 5, 5, 205, 292, 2362, 3390, HCAPS_CURRENT | HCAPS_SELECTABLE}, 2362},
      {1, 0, 0x2C, 1, {"Letter", 216, 279, 6, 6, 210, 273, 2409, 3154, HCAPS_CURRENT | HCAPS_SELECTABLE}, 2409},
      {1, 1, 0x96, 0, {"Letter", 279, 216, 6, 6, 273, 210, 1577, 1205, HCAPS_CURRENT | HCAPS_SELECTABLE}, 1577},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want.szFormname);
    // The block is reused from case to case, so every field that varies is set again here; the
    // rest stays as the defaults query filled it.
    data[40] = c.form;
    data[44] = c.orientation;
    data[48] = c.dpi;
    data[49] = c.dpiHigh;
    d.drivData = reinterpret_cast<PDRIVDATA>(data.data());
    HDC hdc = OpenPrinter(OD_INFO, d);
    ASSERT_NE(hdc, 0u);
    // A count of 0 with no array asks for the number of forms.
    ASSERT_EQ(DevQueryHardcopyCaps(hdc, 0, 0, nullptr), 2);
    HCINFO all[2];
    ASSERT_EQ(DevQueryHardcopyCaps(hdc, 0, 2, all), 2);
    // Records come in the order of the queue's form list, not with the current form first.
    const HCINFO& h = all[c.form];
    EXPECT_STREQ(h.szFormname, c.want.szFormname);
    EXPECT_EQ(h.cx, c.want.cx);
    EXPECT_EQ(h.cy, c.want.cy);
    EXPECT_EQ(h.xLeftClip, c.want.xLeftClip);
    EXPECT_EQ(h.yBottomClip, c.want.yBottomClip);
    EXPECT_EQ(h.xRightClip, c.want.xRightClip);
    EXPECT_EQ(h.yTopClip, c.want.yTopClip);
    EXPECT_EQ(h.xPels, c.want.xPels);
    EXPECT_EQ(h.yPels, c.want.yPels);
    EXPECT_EQ(h.flAttributes, c.want.flAttributes);
    // The form that was not chosen must not be marked current as well.
    EXPECT_EQ(all[1 - c.form].flAttributes & HCAPS_CURRENT, 0);
    LONG width = 0;
    // The width of the context is the printable width of the current form, the same number as its
    // xPels.
    DevQueryCaps(hdc, CAPS_WIDTH, 1, &width);
    EXPECT_EQ(width, c.capsWidth);
    DevCloseDC(hdc);
  }
}

TEST_F(Spooler, PrinterFontsAreTheScreensPlusTheDeviceFonts) {
  Queues({kColour, kMono});
  auto faces = [&](const char* queue) {
    OpenData d = ForQueue(queue);
    HDC hdc = OpenPrinter(OD_INFO, d);
    SIZEL size = {0, 0};
    HPS hps = GpiCreatePS(0, hdc, &size, PU_PELS | GPIA_ASSOC);
    LONG want = 0;
    // With want at 0 no metrics are copied and the return value is the number of fonts left over,
    // that is, how many there are. The second call passes that number in.
    LONG count = GpiQueryFonts(hps, QF_PUBLIC, nullptr, &want, sizeof(FONTMETRICS), nullptr);
    std::vector<FONTMETRICS> fm(static_cast<size_t>(count));
    GpiQueryFonts(hps, QF_PUBLIC, nullptr, &count, sizeof(FONTMETRICS), fm.data());
    std::vector<std::string> names;
    for (auto& m : fm) names.push_back(m.szFacename);
    // A device font is made and measured like any other.
    FATTRS fat = {};
    fat.usRecordLength = sizeof fat;
    std::strcpy(fat.szFacename, "Roman");
    LONG match = GpiCreateLogFont(hps, nullptr, 1, &fat);
    // Only the Mono queue defines Roman. On the other one the name may be matched in some other
    // way, so nothing is expected of it.
    if (std::string(queue) == "Mono") {
      EXPECT_EQ(match, FONT_MATCH);
    }
    // The PS lets go of the context first: a context should not be closed while a PS is still
    // associated with it.
    GpiAssociate(hps, 0);
    GpiDestroyPS(hps);
    DevCloseDC(hdc);
    return names;
  };
  std::vector<std::string> colour = faces("Colour"), mono = faces("Mono");
  // Device fonts come behind the public ones, so the lists are equal but for the last name of the
  // mono queue.
  ASSERT_EQ(mono.size(), colour.size() + 1);
  EXPECT_EQ(mono.back(), "Roman");
  EXPECT_EQ(std::vector<std::string>(mono.begin(), mono.end() - 1), colour);
}

// ---- Jobs ------------------------------------------------------------------------------------

// A page with a few shapes and a line of text, drawn the same on any PS.
void DrawScene(HPS hps, int page) {
  // Colours are RGB values from here on, not indexes. The scene sets what it relies on, colour and
  // mix included, and puts the mix back to overpaint before the text, so that it can be drawn
  // repeatedly on one PS.
  GpiCreateLogColorTable(hps, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr);
  // Red on page 1 and blue on other pages, so that swapped or repeated pages are told apart.
  GpiSetColor(hps, page == 1 ? 0xFF0000 : 0x0000FF);
  POINTL a = {20, 20}, b = {300, 200};
  GpiMove(hps, &a);
  GpiBox(hps, DRO_FILL, &b, 0, 0);
  GpiSetColor(hps, 0x00C000);
  POINTL c = {10, 500}, e = {500, 700};
  GpiMove(hps, &c);
  GpiLine(hps, &e);
  // XOR depends on the pels already there: it comes out right only if the page starts white and
  // keeps what was drawn before.
  GpiSetMix(hps, FM_XOR);
  GpiSetColor(hps, 0xFFFF00);
  POINTL f = {100, 100}, g = {400, 400};
  GpiMove(hps, &f);
  GpiBox(hps, DRO_FILL, &g, 0, 0);
  GpiSetMix(hps, FM_OVERPAINT);
  GpiSetColor(hps, 0x000000);
  POINTL t = {40, 600};
  GpiCharStringAt(hps, &t, 11, const_cast<PCH>("Hello, page"));
}

struct PrinterJob {
  HDC hdc = 0;
  HPS hps = 0;
  // hps stays 0 if the context is refused, so a test that checks hps has checked both.
  PrinterJob(LONG type, OpenData& d) {
    hdc = OpenPrinter(type, d);
    SIZEL size = {0, 0};
    if (hdc) hps = GpiCreatePS(0, hdc, &size, PU_PELS | GPIA_ASSOC);
  }
  // Takes down in reverse order: PS off the context, PS destroyed, context closed. A test that
  // closes the context itself must set hdc to 0, or it would be closed a second time here.
  ~PrinterJob() {
    if (hps) {
      GpiAssociate(hps, 0);
      GpiDestroyPS(hps);
    }
    if (hdc) DevCloseDC(hdc);
  }
};

// The pels of a PNG file, top row first.
std::vector<uint32_t> ReadPng(const std::string& path, int* w, int* h) {
  std::vector<uint32_t> out;
  LONG cx = 0, cy = 0;
  // On failure the sizes are left alone and the vector is answered as it is; callers start their
  // sizes at 0, so their size check fails first.
  if (pm::ReadPelsPng(path, &out, &cx, &cy)) {
    *w = cx;
    *h = cy;
  }
  return out;
}

// The same scene on a memory PS of the page's size, white first.
std::vector<uint32_t> MemoryScene(int page, LONG w, LONG h) {
  HDC dc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
  SIZEL size = {0, 0};
  HPS ps = GpiCreatePS(0, dc, &size, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
  BITMAPINFOHEADER2 bh = {};
  bh.cbFix = sizeof bh;
  bh.cx = static_cast<ULONG>(w);
  bh.cy = static_cast<ULONG>(h);
  bh.cPlanes = 1;
  bh.cBitCount = 24;
  HBITMAP bm = GpiCreateBitmap(ps, &bh, 0, nullptr, nullptr);
  GpiSetBitmap(ps, bm);
  // Needed before the white fill: without RGB mode 0xFFFFFF would be taken as a colour index.
  GpiCreateLogColorTable(ps, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr);
  GpiSetColor(ps, 0xFFFFFF);
  // The corner of a box belongs to it, hence one less than the width and height.
  POINTL o = {0, 0}, corner = {w - 1, h - 1};
  GpiMove(ps, &o);
  GpiBox(ps, DRO_FILL, &corner, 0, 0);
  DrawScene(ps, page);
  std::vector<uint32_t> pels;
  LONG cx = 0, cy = 0;
  EXPECT_TRUE(pm::ReadPSPels(ps, &pels, &cx, &cy));
  // The bitmap is taken out of the PS before it is deleted, as one still selected cannot be.
  GpiSetBitmap(ps, 0);
  GpiDeleteBitmap(bm);
  GpiDestroyPS(ps);
  DevCloseDC(dc);
  return pels;
}

TEST_F(Spooler, ATwoPageJobIsOnePdfOfTwoFormSizedPagesWrittenAtTheEnd) {
  Queues({kSmall});
  std::string pngs = PagePngs();
  OpenData d = ForQueue("Small");
  PrinterJob job(OD_QUEUED, d);
  ASSERT_NE(job.hps, 0u);
  // Jobs are numbered from 0 in the order they start, so the count before StartDoc is the index of
  // the job about to begin.
  ULONG index = PmTestSpoolJobCount();
  ASSERT_EQ(StartDoc(job.hdc, "Report"), DEV_OK);
  DrawScene(job.hps, 1);
  ASSERT_EQ(Escape(job.hdc, DEVESC_NEWFRAME), DEV_OK);
  DrawScene(job.hps, 2);
  // Before the end only the temporary file is there.
  std::vector<std::string> before = Files(Port("SMALL"));
  ASSERT_EQ(before.size(), 1u);
  EXPECT_EQ(before[0][0], '.');
  EXPECT_NE(before[0].find(".tmp"), std::string::npos);
  USHORT id = 0;
  // EndDoc hands back the job id, and the final file name is built from it: with id 7 the file
  // would be Report-7.pdf.
  ASSERT_EQ(EndDoc(job.hdc, &id), DEV_OK);
  EXPECT_NE(id, 0);
  std::vector<std::string> after = Files(Port("SMALL"));
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0], "Report-" + std::to_string(id) + ".pdf");

  std::vector<PdfPage> pages;
  ASSERT_TRUE(ReadPdf(Port("SMALL") + "/" + after[0], &pages));
  ASSERT_EQ(pages.size(), 2u);
  for (const PdfPage& p : pages) {
    // The media box is the whole form, not the area inside the margins, in points of 1/72 inch:
    // 210 mm are 595.28 points, 297 mm are 841.89.
    EXPECT_NEAR(p.width, 210 * 72 / 25.4, 0.01);
    EXPECT_NEAR(p.height, 297 * 72 / 25.4, 0.01);
  }
  PMSPOOLJOB rec;
  ASSERT_TRUE(PmTestSpoolJobQuery(index, &rec));
  EXPECT_STREQ(rec.szQueue, "Small");
  EXPECT_STREQ(rec.szJobName, "Report");
  EXPECT_EQ(rec.cPages, 2u);
  EXPECT_EQ(rec.cCopies, 1u);
  EXPECT_EQ(rec.idJob, id);
  EXPECT_EQ(rec.usState, PMSJ_PRINTED);
  EXPECT_EQ(std::string(rec.szFile), Port("SMALL") + "/" + after[0]);
  // Each page as the screen's engine draws it on a memory PS.
  for (int page = 1; page <= 2; ++page) {
    int w = 0, h = 0;
    std::vector<uint32_t> png = ReadPng(pngs + "/job" + std::to_string(index) + "-page" +
                                            std::to_string(page) + ".png", &w, &h);
    ASSERT_EQ(w, 567);  // 200 mm at 72 dpi
    // 287 mm at 72 dpi: 813.5, rounded up.
    ASSERT_EQ(h, 814);
    // Compared inside EXPECT_TRUE so that a difference does not print two vectors of 567 * 814
    // pels.
    EXPECT_TRUE(png == MemoryScene(page, w, h)) << "page " << page;
  }
}

TEST_F(Spooler, MonoQueuesDrawEveryColourAsBlackOrWhite) {
  Queues({{"MonoSmall", "Mono;MS;TESTDRV.MonoSmall;mono;72;A4;"}});
  std::string pngs = PagePngs();
  OpenData d = ForQueue("MonoSmall");
  PrinterJob job(OD_QUEUED, d);
  ULONG index = PmTestSpoolJobCount();
  ASSERT_EQ(StartDoc(job.hdc, "mono"), DEV_OK);
  DrawScene(job.hps, 1);
  // Red is darker than half: black on a mono device; yellow is lighter: white, so its XOR
  // turns the black box white and the white page black.
  POINTL p = {200, 150};
  // The point lies in both boxes: the red one made it black, and XOR with white turned it white.
  // It is read while the page is still open.
  EXPECT_EQ(GpiQueryPel(job.hps, &p), 0xFFFFFF);
  ASSERT_EQ(EndDoc(job.hdc), DEV_OK);
  int w = 0, h = 0;
  std::vector<uint32_t> png = ReadPng(pngs + "/job" + std::to_string(index) + "-page1.png", &w, &h);
  ASSERT_EQ(w, 567);
  for (uint32_t v : png) ASSERT_TRUE(v == 0 || v == 0xFFFFFF);
  // Rows of the PNG run from the top, while the scene counts y from the bottom, hence h - 1 - y.
  // (50, 50) is in the first box only: black.
  EXPECT_EQ(png[static_cast<size_t>((h - 1 - 50) * w + 50)], 0u);
  // (150, 150) is in both boxes: black turned white.
  EXPECT_EQ(png[static_cast<size_t>((h - 1 - 150) * w + 150)], 0xFFFFFFu);
  // (350, 350) is in the XOR box only: the white page turned black.
  EXPECT_EQ(png[static_cast<size_t>((h - 1 - 350) * w + 350)], 0u);
  std::vector<PdfPage> pages;
  ASSERT_TRUE(ReadPdf(Port("MS") + "/" + Files(Port("MS"))[0], &pages));
  EXPECT_EQ(pages.size(), 1u);
}

TEST_F(Spooler, ThePageViewportMovesDrawingOnAPrinterPage) {
  Queues({kSmall});
  OpenData d = ForQueue("Small");
  PrinterJob job(OD_QUEUED, d);
  ASSERT_EQ(StartDoc(job.hdc, "viewport"), DEV_OK);
  RECTL v;
  // The viewport starts as the printable area of the page, 567 by 814 pels.
  ASSERT_TRUE(GpiQueryPageViewport(job.hps, &v));
  EXPECT_EQ(v.xRight - v.xLeft, 567);
  EXPECT_EQ(v.yTop - v.yBottom, 814);
  // Both edges move by the same amount, 100 to the right and 50 up, so the drawing is shifted but
  // not scaled.
  RECTL moved = {v.xLeft + 100, v.yBottom + 50, v.xRight + 100, v.yTop + 50};
  ASSERT_TRUE(GpiSetPageViewport(job.hps, &moved));
  GpiCreateLogColorTable(job.hps, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr);
  GpiSetColor(job.hps, 0x0000FF);
  POINTL a = {0, 0}, b = {9, 9};
  GpiMove(job.hps, &a);
  GpiBox(job.hps, DRO_FILL, &b, 0, 0);
  // Put back before reading, because GpiQueryPel takes its point through the same viewport.
  GpiSetPageViewport(job.hps, &v);
  // The box from 0 to 9 lands on 100 to 109 across and 50 to 59 up: (105, 55) is inside it, and
  // (5, 5), where it would be without the shift, stays white.
  POINTL at = {105, 55}, origin = {5, 5};
  EXPECT_EQ(GpiQueryPel(job.hps, &at), 0x0000FF);
  EXPECT_EQ(GpiQueryPel(job.hps, &origin), 0xFFFFFF);
  EXPECT_EQ(Escape(job.hdc, DEVESC_ABORTDOC), DEV_OK);
}

TEST_F(Spooler, CopiesWriteThePagesOnceEach) {
  Queues({kSmall});
  OpenData d = ForQueue("Small");
  d.params = "COP=3";
  PrinterJob job(OD_QUEUED, d);
  ASSERT_EQ(StartDoc(job.hdc, "copies"), DEV_OK);
  // Ends the first page, though nothing was drawn; EndDoc ends the second. Blank pages count like
  // others.
  ASSERT_EQ(Escape(job.hdc, DEVESC_NEWFRAME), DEV_OK);
  ASSERT_EQ(EndDoc(job.hdc), DEV_OK);
  std::vector<std::string> files = Files(Port("SMALL"));
  ASSERT_EQ(files.size(), 1u);
  std::vector<PdfPage> pages;
  ASSERT_TRUE(ReadPdf(Port("SMALL") + "/" + files[0], &pages));
  // Two pages, three times over. The job record keeps the two numbers apart: 2 pages, 3 copies.
  EXPECT_EQ(pages.size(), 6u);
  PMSPOOLJOB rec;
  ASSERT_TRUE(PmTestSpoolJobQuery(PmTestSpoolJobCount() - 1, &rec));
  EXPECT_EQ(rec.cCopies, 3u);
  EXPECT_EQ(rec.cPages, 2u);
}

TEST_F(Spooler, AbortAndFailedWritesLeaveNothingBehind) {
  Queues({kSmall, {"Blocked", "Blocked;BLOCKED;TESTDRV.Small;colour;72;A4;"}});
  OpenData d;
  d.driver = "TESTDRV";
  // The state of the job started last. It must be called before the next StartDoc, which would add
  // a newer record.
  auto lastState = [] {
    PMSPOOLJOB rec;
    PmTestSpoolJobQuery(PmTestSpoolJobCount() - 1, &rec);
    return rec.usState;
  };
  {  // Aborted after a page went out: the temporary file goes too.
    d.logAddress = "Small";
    PrinterJob job(OD_QUEUED, d);
    ASSERT_EQ(StartDoc(job.hdc, "aborted"), DEV_OK);
    ASSERT_EQ(Escape(job.hdc, DEVESC_NEWFRAME), DEV_OK);
    // The page that went out has made the temporary file, so the abort has something to remove.
    ASSERT_EQ(Files(Port("SMALL")).size(), 1u);
    EXPECT_EQ(Escape(job.hdc, DEVESC_ABORTDOC), DEV_OK);
    EXPECT_TRUE(Files(Port("SMALL")).empty());
    EXPECT_EQ(lastState(), PMSJ_ABORTED);
    // After the abort the job is gone: its escapes are out of order.
    EXPECT_EQ(Escape(job.hdc, DEVESC_NEWFRAME), DEVESC_ERROR);
  }
  {  // The disk fills up in the middle of the job.
    PrinterJob job(OD_QUEUED, d);
    ASSERT_EQ(StartDoc(job.hdc, "full"), DEV_OK);
    // Set after StartDoc, so the job begins normally and runs into the limit while its pages are
    // written. The printer address is still Small from the block above.
    PmTestFailWritesAfter(2000);
    DrawScene(job.hps, 1);
    // The answer is not checked, since the limit may be reached here or only at the end; what
    // counts is that EndDoc reports the failure.
    Escape(job.hdc, DEVESC_NEWFRAME);
    EXPECT_EQ(EndDoc(job.hdc), DEVESC_ERROR);
    // The largest ULONG lifts the limit again. It holds beyond this job, so it must go before the
    // next block writes.
    PmTestFailWritesAfter(static_cast<ULONG>(-1));
    EXPECT_TRUE(Files(Port("SMALL")).empty());
    EXPECT_EQ(lastState(), PMSJ_FAILED);
  }
  {  // A port that cannot be written: a file stands where its folder should be.
    // The port path is now a plain file. StartDoc still succeeds; the trouble is reported by
    // EndDoc.
    std::ofstream(Port("BLOCKED")) << "in the way";
    d.logAddress = "Blocked";
    PrinterJob job(OD_QUEUED, d);
    ASSERT_EQ(StartDoc(job.hdc, "blocked"), DEV_OK);
    EXPECT_EQ(EndDoc(job.hdc), DEVESC_ERROR);
    EXPECT_EQ(lastState(), PMSJ_FAILED);
  }
  if (geteuid() != 0) {  // a read-only port folder (root writes anyway)
    // The folder may be there already from the jobs above; create_directories accepts that.
    fs::create_directories(Port("SMALL"));
    // Read and execute remain so that Files can list the folder. TearDown adds the owner's rights
    // back, so that it can be removed.
    fs::permissions(Port("SMALL"), fs::perms::owner_read | fs::perms::owner_exec);
    d.logAddress = "Small";
    PrinterJob job(OD_QUEUED, d);
    ASSERT_EQ(StartDoc(job.hdc, "readonly"), DEV_OK);
    EXPECT_EQ(EndDoc(job.hdc), DEVESC_ERROR);
    EXPECT_TRUE(Files(Port("SMALL")).empty());
    EXPECT_EQ(lastState(), PMSJ_FAILED);
  }
}

TEST_F(Spooler, JobNamesStayInThePortFolderAndNeverReplaceAnotherJob) {
  Queues({kSmall});
  OpenData d = ForQueue("Small");
  // Names that climb out of the folder, hold a separator or a control character, are empty or
  // begin with a dot. The last repeats the first, to show that two jobs of one name get two files.
  const char* names[] = {"../x", "a/b", "", "..", ".hidden", "tab\there", "../x"};
  for (const char* name : names) {
    PrinterJob job(OD_QUEUED, d);
    ASSERT_EQ(StartDoc(job.hdc, name), DEV_OK);
    ASSERT_EQ(EndDoc(job.hdc), DEV_OK) << name;
  }
  std::vector<std::string> files = Files(Port("SMALL"));
  // One file for each of the seven jobs: a job that replaced another would make the count fall
  // short.
  EXPECT_EQ(files.size(), std::size(names));
  for (const std::string& f : files) {
    // A leading dot also marks the temporary files, so this shows that none was left over.
    EXPECT_NE(f[0], '.') << f;
    EXPECT_EQ(f.find('/'), std::string::npos);
    EXPECT_EQ(f.find('\t'), std::string::npos);
  }
  // The port folder sits directly in mDir, so "../x" taken literally would appear here as one more
  // entry.
  EXPECT_EQ(Files(mDir).size(), 3u);  // user.ini, system.ini, the port folder
}

TEST_F(Spooler, DirectJobsGoToTheirFileAndInfoContextsWriteNothing) {
  Queues({kSmall});
  OpenData d;
  d.driver = "TESTDRV";
  std::vector<BYTE> data(DRIVDATA_SIZE);
  DevPostDeviceModes(0, reinterpret_cast<PDRIVDATA>(data.data()), "TESTDRV", "Small", "SMALL", DPDM_QUERYJOBPROP);
  // The data carries the device name and settings, as the address of a direct job is a file and
  // not a queue.
  d.drivData = reinterpret_cast<PDRIVDATA>(data.data());
  // For OD_DIRECT this is the file itself, used as given: no job id and no ending are added.
  d.logAddress = mDir + "/out.pdf";
  {
    PrinterJob job(OD_DIRECT, d);
    ASSERT_NE(job.hps, 0u);
    ASSERT_EQ(StartDoc(job.hdc, "to a file"), DEV_OK);
    DrawScene(job.hps, 1);
    ASSERT_EQ(EndDoc(job.hdc), DEV_OK);
  }
  std::vector<PdfPage> pages;
  ASSERT_TRUE(ReadPdf(mDir + "/out.pdf", &pages));
  EXPECT_EQ(pages.size(), 1u);
  // An information context measures and draws nothing; its jobs are not implemented.
  d.logAddress = "Small";
  // Counted after the direct job, so that only the information context could change it.
  ULONG jobs = PmTestSpoolJobCount();
  {
    PrinterJob info(OD_INFO, d);
    ASSERT_NE(info.hps, 0u);
    EXPECT_EQ(StartDoc(info.hdc, "info"), DEVESC_NOTIMPLEMENTED);
    DrawScene(info.hps, 1);
    POINTL p = {50, 50};
    EXPECT_LT(GpiQueryPel(info.hps, &p), 0);  // no pels to read
    LONG width = 0;
    DevQueryCaps(info.hdc, CAPS_WIDTH, 1, &width);
    // The measures are still those of the printer: 200 mm at 72 dpi.
    EXPECT_EQ(width, 567);
  }
  EXPECT_EQ(PmTestSpoolJobCount(), jobs);
  // The port folder was not even created: the direct job went to its own file, and the information
  // context has none.
  EXPECT_FALSE(fs::exists(Port("SMALL")));
}

TEST_F(Spooler, EscapesOutOfOrderAreErrorsAndUnknownOnesNotImplemented) {
  Queues({kSmall});
  OpenData d = ForQueue("Small");
  PrinterJob job(OD_QUEUED, d);
  // No job has been started yet, so the three escapes that need one fail; an unknown code gets a
  // different answer from a known one at the wrong time.
  EXPECT_EQ(Escape(job.hdc, DEVESC_NEWFRAME), DEVESC_ERROR);
  EXPECT_EQ(EndDoc(job.hdc), DEVESC_ERROR);
  EXPECT_EQ(Escape(job.hdc, DEVESC_ABORTDOC), DEVESC_ERROR);
  EXPECT_EQ(Escape(job.hdc, 12345), DEVESC_NOTIMPLEMENTED);
  ASSERT_EQ(StartDoc(job.hdc, "twice"), DEV_OK);
  // A second start is refused but leaves the first job open: the abort that follows still
  // succeeds.
  EXPECT_EQ(StartDoc(job.hdc, "twice"), DEVESC_ERROR);
  EXPECT_EQ(Escape(job.hdc, DEVESC_ABORTDOC), DEV_OK);
  // Closing a context with an open job discards it.
  ASSERT_EQ(StartDoc(job.hdc, "closed"), DEV_OK);
  Escape(job.hdc, DEVESC_NEWFRAME);
  // Done by hand in the order the destructor uses. hdc is then set to 0 so that the destructor
  // does not close it again; the PS is left for it to destroy.
  GpiAssociate(job.hps, 0);
  DevCloseDC(job.hdc);
  job.hdc = 0;
  EXPECT_TRUE(Files(Port("SMALL")).empty());
  // Queued to a queue that does not exist: refused.
  d.logAddress = "Nope";
  // An unknown queue is noticed when the context is opened, before any job could start.
  EXPECT_EQ(OpenPrinter(OD_QUEUED, d), 0u);
}

// Two jobs on two print threads at once, while this thread paints too.
struct ThreadJob {
  // queue and page are set by the starting thread, result and file by the print thread; the
  // starter may read those two only after waiting for the thread.
  std::string queue;
  int page;
  // Stays 0 if the context or the job could not be started, which the test then sees as not
  // DEV_OK.
  LONG result = 0;
  std::string file;
};

void APIENTRY PrintThread(ULONGPTR param) {
  auto* t = reinterpret_cast<ThreadJob*>(param);
  OpenData d = ForQueue(t->queue);
  PrinterJob job(OD_QUEUED, d);
  USHORT id = 0;
  if (job.hps && StartDoc(job.hdc, t->queue) == DEV_OK) {
    for (int i = 0; i < 3; ++i) {
      DrawScene(job.hps, t->page);
      // Two breaks for three pages, because EndDoc ends the last one; a third break would add a
      // blank page.
      if (i < 2) Escape(job.hdc, DEVESC_NEWFRAME);
    }
    t->result = EndDoc(job.hdc, &id);
  }
  // The job was named after its queue, so the file is the queue name, a dash and the id.
  t->file = t->queue + "-" + std::to_string(id) + ".pdf";
  DosExit(EXIT_THREAD, 0);
}

TEST_F(Spooler, JobsOnTwoThreadsAtOnceEachWriteTheirOwnFile) {
  Queues({kSmall, {"Other", "Other;OTHER;TESTDRV.Other;mono;36;Letter;"}});
  // The queues differ in device, colour, resolution and form, and the pages in colour, so anything
  // the two jobs shared by mistake would show.
  ThreadJob a{"Small", 1, 0, {}}, b{"Other", 2, 0, {}};
  TID ta = 0, tb = 0;
  // The threads get the addresses of the locals a and b, so this function must not return before
  // both have ended.
  ASSERT_EQ(DosCreateThread(&ta, PrintThread, reinterpret_cast<ULONGPTR>(&a), 0, 16000), static_cast<APIRET>(NO_ERROR));
  ASSERT_EQ(DosCreateThread(&tb, PrintThread, reinterpret_cast<ULONGPTR>(&b), 0, 16000), static_cast<APIRET>(NO_ERROR));
  std::vector<uint32_t> here = MemoryScene(1, 200, 200);  // meanwhile, on this thread
  EXPECT_EQ(DosWaitThread(&ta, DCWW_WAIT), static_cast<APIRET>(NO_ERROR));
  EXPECT_EQ(DosWaitThread(&tb, DCWW_WAIT), static_cast<APIRET>(NO_ERROR));
  // Drawn once more with the print threads gone: the picture made alongside them must be the same.
  EXPECT_EQ(here, MemoryScene(1, 200, 200));
  ASSERT_EQ(a.result, DEV_OK);
  ASSERT_EQ(b.result, DEV_OK);
  std::vector<PdfPage> pa, pb;
  ASSERT_TRUE(ReadPdf(Port("SMALL") + "/" + a.file, &pa));
  ASSERT_TRUE(ReadPdf(Port("OTHER") + "/" + b.file, &pb));
  EXPECT_EQ(pa.size(), 3u);
  EXPECT_EQ(pb.size(), 3u);
  // A4 is 210 mm wide and Letter 216, so the widths tell whose pages are in which file.
  EXPECT_NEAR(pa[0].width, 210 * 72 / 25.4, 0.01);
  EXPECT_NEAR(pb[0].width, 216 * 72 / 25.4, 0.01);
}

}  // namespace
}  // namespace spooltest
