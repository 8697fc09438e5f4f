// The resource constructors of the tools library's String, Time, Date and International.
// Each opens its record (with the object as owner), checks that every field it reads lies
// inside the record's local data, applies the fields and consumes what it read. A record
// that cannot be opened or read raises the resource error and leaves the object at its
// starting value, with no context left open.
#include <tools/datetime.h>
#include <tools/intl.h>
#include <tools/string.h>

#include "resource/ResImpl.h"

using internal::ReadU16;

namespace {

// The record at the read position of a newly opened context, or null.
const BYTE* Open(ResMgr*& rpMgr, USHORT nType, const ResId& rResId, const void* pOwner) {
  rpMgr = Resource::GetResManager();
  if (!rpMgr) return nullptr;
  const Resource* owner = static_cast<const Resource*>(pOwner);
  short depth = rpMgr->GetDepth();
  BOOL ok = rpMgr->GetResource(short(nType), rResId.GetId(), rResId.GetpResource(), owner);
  if (rpMgr->GetDepth() == depth) return nullptr;  // refused: nothing was opened
  if (!ok) {
    rpMgr->PopContext(owner);
    return nullptr;
  }
  return static_cast<const BYTE*>(rpMgr->GetPosition());
}

void Fail(ResMgr* pMgr, const void* pOwner) {
  internal::ResError();
  pMgr->PopContext(static_cast<const Resource*>(pOwner));
}

// A mask and up to four u16 fields, in bit order.
BOOL ReadMasked(ResMgr* pMgr, const BYTE* pRec, int nFields, USHORT aValues[4], USHORT& rMask,
                USHORT& rRead) {
  USHORT avail = pMgr->GetLocalAvail();
  if (avail < 10) return FALSE;
  rMask = ReadU16(pRec + 8);
  USHORT pos = 10;
  for (int i = 0; i < nFields; ++i) {
    if (!(rMask & (1u << i))) continue;
    if (pos + 2 > avail) return FALSE;
    aValues[i] = ReadU16(pRec + pos);
    pos = USHORT(pos + 2);
  }
  rRead = pos;
  return TRUE;
}

}  // namespace

String::String(const ResId& rResId) : String() {
  ResMgr* pMgr = nullptr;
  const BYTE* rec = Open(pMgr, RSC_STRING, rResId, this);
  if (!rec) return;
  long len = pMgr->GetStringLen(8);
  if (len < 0) {
    Fail(pMgr, this);
    return;
  }
  InitStringRes(reinterpret_cast<const char*>(rec + 8), USHORT(len));
  pMgr->Increment(ReadU16(rec + 6));
}

Time::Time(const ResId& rResId) : Time(0L) {
  ResMgr* pMgr = nullptr;
  const BYTE* rec = Open(pMgr, RSC_TIME, rResId, this);
  if (!rec) return;
  USHORT values[4] = {}, mask = 0, read = 0;
  if (!ReadMasked(pMgr, rec, 4, values, mask, read)) {
    Fail(pMgr, this);
    return;
  }
  if (mask & 0x01) ChangeHour(values[0]);
  if (mask & 0x02) ChangeMin(values[1]);
  if (mask & 0x04) ChangeSec(values[2]);
  if (mask & 0x08) Change100Sec(values[3]);
  // The whole local part, also bytes past the fields the mask names: the record is closed.
  pMgr->Increment(read > ReadU16(rec + 6) ? read : ReadU16(rec + 6));
}

Date::Date(const ResId& rResId) : Date(0ul) {
  ResMgr* pMgr = nullptr;
  const BYTE* rec = Open(pMgr, RSC_DATE, rResId, this);
  if (!rec) return;
  USHORT values[4] = {}, mask = 0, read = 0;
  if (!ReadMasked(pMgr, rec, 3, values, mask, read)) {
    Fail(pMgr, this);
    return;
  }
  if (mask & 0x01) ChangeYear(values[0]);
  if (mask & 0x02) ChangeMonth(values[1]);
  if (mask & 0x04) ChangeDay(values[2]);
  pMgr->Increment(read > ReadU16(rec + 6) ? read : ReadU16(rec + 6));
}


namespace {

enum class Kind { U16, Enum, Bool, Text };

// The fields after language and country, in record order: first mask bits 2 to 15, then
// (after the second mask) its bits 0 to 8.
const Kind kFirst[16] = {Kind::U16,  Kind::U16,  Kind::Enum, Kind::Bool, Kind::Bool, Kind::Bool,
                         Kind::Enum, Kind::Enum, Kind::Text, Kind::Bool, Kind::Text, Kind::Enum,
                         Kind::Text, Kind::Bool, Kind::Text, Kind::Enum};
const Kind kSecond[9] = {Kind::Bool, Kind::Text, Kind::Text, Kind::Bool, Kind::U16,
                         Kind::U16,  Kind::U16,  Kind::U16,  Kind::Bool};

struct Field {
  USHORT mnValue = 0;
  const char* mpText = nullptr;
  USHORT mnLen = 0;
};

// Reads one field at rPos; FALSE when it does not lie inside the local data.
BOOL ReadField(const ResMgr* pMgr, const BYTE* pRec, USHORT nAvail, Kind eKind, USHORT& rPos,
               Field& rField) {
  if (eKind == Kind::Text) {
    long len = pMgr->GetStringLen(rPos);
    if (len < 0) return FALSE;
    rField.mpText = reinterpret_cast<const char*>(pRec + rPos);
    rField.mnLen = USHORT(len);
    rPos = USHORT(rPos + ResMgr::GetStringSize(rField.mpText));
    return rPos <= nAvail;
  }
  if (rPos + 2 > nAvail) return FALSE;
  rField.mnValue = eKind == Kind::U16 ? ReadU16(pRec + rPos) : pRec[rPos];
  rPos = USHORT(rPos + 2);
  return TRUE;
}

String Text(const Field& rField) { return String(rField.mpText, rField.mnLen); }

}  // namespace

International::International(const ResId& rResId) : International() {
  ResMgr* pMgr = nullptr;
  const BYTE* rec = Open(pMgr, RSC_INTERNATIONAL, rResId, this);
  if (!rec) return;
  USHORT avail = pMgr->GetLocalAvail();
  Field first[16], second[9];
  USHORT mask1 = 0, mask2 = 0, pos = 10;
  BOOL ok = avail >= 10;
  if (ok) mask1 = ReadU16(rec + 8);
  for (int b = 0; ok && b < 16; ++b)
    if (mask1 & (1u << b)) ok = ReadField(pMgr, rec, avail, kFirst[b], pos, first[b]);
  if (ok && pos + 2 <= avail) {
    mask2 = ReadU16(rec + pos);
    pos = USHORT(pos + 2);
  } else {
    ok = FALSE;
  }
  for (int b = 0; ok && b < 9; ++b)
    if (mask2 & (1u << b)) ok = ReadField(pMgr, rec, avail, kSecond[b], pos, second[b]);
  if (!ok) {
    Fail(pMgr, this);
    return;
  }

  Init(LanguageType(first[0].mnValue), CountryType(first[1].mnValue));
  auto on = [](USHORT m, int b) { return (m & (1u << b)) != 0; };
  // Enumeration bytes are signed, booleans unsigned.
  auto en = [](const Field& f) { return int(static_cast<signed char>(f.mnValue)); };
  auto bo = [](const Field& f) { return BOOL(f.mnValue); };
  if (on(mask1, 2)) ChangeDateFormat(DateFormat(en(first[2])));
  if (on(mask1, 3)) ChangeDateDayLeadingZero(bo(first[3]));
  if (on(mask1, 4)) ChangeDateMonthLeadingZero(bo(first[4]));
  if (on(mask1, 5)) ChangeDateCentury(bo(first[5]));
  if (on(mask1, 6)) ChangeLongDateFormat(DateFormat(en(first[6])));
  if (on(mask1, 7)) ChangeLongDateDayOfWeekFormat(DayOfWeekFormat(en(first[7])));
  if (on(mask1, 8)) ChangeLongDateDayOfWeekSep(Text(first[8]));
  if (on(mask1, 9)) ChangeLongDateDayLeadingZero(bo(first[9]));
  if (on(mask1, 10)) ChangeLongDateDaySep(Text(first[10]));
  if (on(mask1, 11)) ChangeLongDateMonthFormat(MonthFormat(en(first[11])));
  if (on(mask1, 12)) ChangeLongDateMonthSep(Text(first[12]));
  if (on(mask1, 13)) ChangeLongDateCentury(bo(first[13]));
  if (on(mask1, 14)) ChangeLongDateYearSep(Text(first[14]));
  if (on(mask1, 15)) ChangeTimeFormat(TimeFormat(en(first[15])));
  if (on(mask2, 0)) ChangeTimeLeadingZero(bo(second[0]));
  if (on(mask2, 1)) ChangeTimeAM(Text(second[1]));
  if (on(mask2, 2)) ChangeTimePM(Text(second[2]));
  if (on(mask2, 3)) ChangeNumLeadingZero(bo(second[3]));
  if (on(mask2, 4)) ChangeNumDigits(second[4].mnValue);
  if (on(mask2, 5)) ChangeCurrPositiveFormat(second[5].mnValue);
  if (on(mask2, 6)) ChangeCurrNegativeFormat(second[6].mnValue);
  if (on(mask2, 7)) ChangeCurrDigits(second[7].mnValue);
  if (on(mask2, 8)) ChangeNumTrailingZeros(bo(second[8]));
  pMgr->Increment(pos);
}

