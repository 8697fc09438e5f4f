// Time and Date records: a mask of the fields given, then those fields.
#include "script.h"

namespace qxrc {

// time <id> { hour; minute; second; hundredths }  or  date <id> { year; month; day }
void ParseTimeOrDate(Parser& p, const std::string& rKeyword, Record& r) {
  bool time = rKeyword == "time";
  r.type = time ? kTypeTime : kTypeDate;
  r.id = p.Id();
  static const char* const kTime[] = {"hour", "minute", "second", "hundredths"};
  static const char* const kDate[] = {"year", "month", "day"};
  const char* const* names = time ? kTime : kDate;
  int count = time ? 4 : 3;
  uint16_t values[4] = {};
  unsigned mask = 0;
  p.Expect("{");
  while (!p.IsPunct("}")) {
    Token f = p.Current();
    std::string name = p.Ident("a field name");
    int bit = -1;
    for (int i = 0; i < count; ++i)
      if (name == names[i]) bit = i;
    MarkField(p, f, bit, rKeyword, mask);
    values[bit] = uint16_t(p.Value(0, 0xFFFF, name.c_str()));
    p.EndStatement();
  }
  p.Expect("}");
  p.OptionalSemicolon();
  Put16(r.local, mask);
  for (int i = 0; i < count; ++i)
    if (mask & (1u << i)) Put16(r.local, values[i]);
}

}  // namespace qxrc
