// String, Time, Date and International built from compiled records.
#include <gtest/gtest.h>
#include <qx.h>
#include <tools/datetime.h>
#include <tools/intl.h>
#include <tools/string.h>

#include "res_error_test.h"

namespace {

class ToolsResourceTest : public qxtest::ResErrorTest {};

TEST_F(ToolsResourceTest, Strings) {
  EXPECT_EQ(String(ResId(USHORT(1))), "Hello");
  EXPECT_EQ(String(ResId(USHORT(2))).Len(), 0);
  EXPECT_EQ(String(ResId(USHORT(3))), "Gr\x81\xE1" "e");  // code page 850
  EXPECT_EQ(Errors(), 0);
  // Missing, and a text without its zero byte inside the record: empty, with the error.
  EXPECT_EQ(String(ResId(USHORT(99))).Len(), 0);
  EXPECT_EQ(String(ResId(USHORT(204))).Len(), 0);
  EXPECT_EQ(Errors(), 2);

  // A sub-record of an open record, and a record given by address.
  struct Owner : Resource {} o;
  ASSERT_TRUE(mpMgr->GetResource(RSC_WINDOW, 100, nullptr, &o));
  EXPECT_EQ(String(ResId(USHORT(5))), "string five");
  EXPECT_EQ(mpMgr->GetDepth(), 1);
  mpMgr->PopContext(&o);
  BYTE rec[12] = {0, 0, 0x11, 0x01, 12, 0, 12, 0, 'a', 'b', 'c', 0};
  EXPECT_EQ(String(ResId(reinterpret_cast<RSHEADER_TYPE*>(rec))), "abc");
  rec[2] = 0x20;  // a record of another type by address: not read
  EXPECT_EQ(String(ResId(reinterpret_cast<RSHEADER_TYPE*>(rec))).Len(), 0);
  EXPECT_EQ(Errors(), 3);

  // Another module through its own manager.
  ResMgr module("QXRESTEST");
  Resource::SetResManager(&module);
  EXPECT_EQ(String(ResId(USHORT(1))), "from the module");
  Resource::SetResManager(nullptr);
  EXPECT_EQ(String(ResId(USHORT(1))), "Hello");
}

TEST_F(ToolsResourceTest, TimesAndDatesWithPartialMasks) {
  EXPECT_EQ(Time(ResId(USHORT(10))).GetTime(), 13453012);
  EXPECT_EQ(Time(ResId(USHORT(11))).GetTime(), 50000);  // absent fields stay 0
  EXPECT_EQ(Date(ResId(USHORT(20))).GetDate(), 20261222ul);
  EXPECT_EQ(Date(ResId(USHORT(21))).GetDate(), 229ul);
  EXPECT_EQ(Errors(), 0);
  EXPECT_EQ(Date(ResId(USHORT(205))).GetDate(), 0ul);  // mask claims fields not there
  EXPECT_EQ(Time(ResId(USHORT(20))).GetTime(), 0);     // a date's id as a time: missing
  EXPECT_EQ(Errors(), 2);
  // Bytes after the fields the mask names (an embedded record with room to spare): read and
  // closed all the same, no record left open.
  BYTE aTime[16] = {0, 0, 0x20, 0x01, 16, 0, 16, 0, 1, 0, 5, 0, 0xAA, 0xBB, 0xCC, 0xDD};
  EXPECT_EQ(Time(ResId(reinterpret_cast<RSHEADER_TYPE*>(aTime))).GetTime(), 5000000);
  EXPECT_EQ(mpMgr->GetDepth(), 0);
  BYTE aDate[14] = {0, 0, 0x21, 0x01, 14, 0, 14, 0, 4, 0, 9, 0, 0xAA, 0xBB};
  EXPECT_EQ(Date(ResId(reinterpret_cast<RSHEADER_TYPE*>(aDate))).GetDate(), 9ul);
  EXPECT_EQ(mpMgr->GetDepth(), 0);
  EXPECT_EQ(Errors(), 2);
}

TEST_F(ToolsResourceTest, International) {
  International intl{ResId(USHORT(30))};
  EXPECT_EQ(Errors(), 0);
  EXPECT_EQ(intl.GetLanguage(), 1031);
  EXPECT_EQ(intl.GetCountry(), 49);
  EXPECT_EQ(intl.GetDateFormat(), DMY);
  EXPECT_TRUE(intl.IsDateCentury());
  EXPECT_EQ(intl.GetLongDateDayOfWeekSep(), ", ");
  EXPECT_EQ(intl.GetLongDateMonthFormat(), MONTH_LONG);
  EXPECT_EQ(intl.GetTimeFormat(), HOUR_24);
  EXPECT_EQ(intl.GetTimeAM(), "vorm.");
  EXPECT_EQ(intl.GetNumDigits(), 3);
  EXPECT_EQ(intl.GetCurrNegativeFormat(), 8);
  EXPECT_FALSE(intl.IsNumTrailingZeros());

  // Only the country and one field: the rest as Init gives them.
  International partial{ResId(USHORT(31))};
  International ref(LANGUAGE_SYSTEM, 1);
  EXPECT_EQ(partial.GetCountry(), 1);
  EXPECT_EQ(partial.GetCurrDigits(), 4);
  EXPECT_EQ(partial.GetDateFormat(), ref.GetDateFormat());
  EXPECT_EQ(partial.GetTimeAM(), ref.GetTimeAM());

  // Truncated copies of record 30 by address: every cut is refused, never read past.
  PVOID p = nullptr;
  ULONG size = 0;
  ASSERT_EQ(DosGetResource(0, RSC_INTERNATIONAL, 30, &p), NO_ERROR);
  ASSERT_EQ(DosQueryResourceSize(0, RSC_INTERNATIONAL, 30, &size), NO_ERROR);
  std::vector<BYTE> full(static_cast<BYTE*>(p), static_cast<BYTE*>(p) + size);
  DosFreeResource(p);
  for (USHORT cut = 8; cut < size; cut += 2) {
    std::vector<BYTE> rec(full.begin(), full.begin() + cut);
    rec[4] = rec[6] = BYTE(cut);
    Errors() = 0;
    International t{ResId(reinterpret_cast<RSHEADER_TYPE*>(rec.data()))};
    EXPECT_EQ(Errors(), 1) << cut;
  }
}

// An application record read as the application does: items inline at the read position.
TEST_F(ToolsResourceTest, EmbeddedRecordsOfTheApplicationResource) {
  struct Owner : Resource {} app;
  ASSERT_TRUE(mpMgr->GetResource(RSC_APPLICATION, 40, nullptr, &app));
  mpMgr->Increment(8);
  const BYTE* p = static_cast<const BYTE*>(mpMgr->GetPosition());
  EXPECT_EQ(internal::ReadU16(p), 0x30);  // international and the look flag
  mpMgr->Increment(2);
  RSHEADER_TYPE* rec = static_cast<RSHEADER_TYPE*>(mpMgr->GetPosition());
  International intl{ResId(rec)};
  EXPECT_EQ(intl.GetCountry(), 41);
  EXPECT_EQ(intl.GetCurrDigits(), 3);
  EXPECT_EQ(mpMgr->GetDepth(), 1);
  mpMgr->Increment(rec->GetGlobOff());
  EXPECT_EQ(*static_cast<const BYTE*>(mpMgr->GetPosition()), 1);
  mpMgr->Increment(2);  // the last local byte closes the record
  EXPECT_EQ(Errors(), 0);
}

}  // namespace
