// What International::GetNum and GetCurr write reads back to the value written, in every
// built-in locale, for every digit count up to 4 and every currency format, through the
// formatters' parsers.
#include <gtest/gtest.h>

#include <climits>

#include <qx/controls.h>

#include "builtin_locales.h"

namespace {

using ctltest::kBuiltinLocales;

// 999 and 1000 lie on either side of the first thousands separator. INT32_MIN has no positive
// counterpart in 32 bits, so it catches a reader that builds the number first and negates it
// afterwards.
const long kValues[] = {0, 1, -1, 999, -999, 1000, -1000, 1234567, -1234567, INT32_MAX,
                        INT32_MIN};

// A formatter open to the whole 32-bit range.
template <class F>
struct Open : F {
  // The base class depends on F, so its members are found only through this->.
  Open() {
    this->ChangeMin(INT32_MIN);
    this->ChangeMax(INT32_MAX);
  }
};

TEST(IntlNumbers, GetNumReadsBackInEveryLocaleAndDigitCount) {
  for (auto [eLang, eCountry] : kBuiltinLocales)
    for (BOOL bTrailing : {TRUE, FALSE})
      for (BOOL bLeading : {TRUE, FALSE})
        for (USHORT nDigits = 0; nDigits <= 4; ++nDigits) {
          International aIntl(eLang, eCountry);
          aIntl.ChangeNumTrailingZeros(bTrailing);
          aIntl.ChangeNumLeadingZero(bLeading);
          Open<NumFmt> aFmt;
          aFmt.ChangeInternational(aIntl);
          // Set after the locale, so that the loop's digit count holds whatever the locale brings
          // with it.
          aFmt.ChangeDecimalDigits(nDigits);
          for (long v : kValues) {
            // The value counts units of the last decimal place: 1234567 with two digits stands for
            // 12345.67.
            String aText = aIntl.GetNum(v, nDigits);
            long nGot = 0;
            ASSERT_TRUE(aFmt.ImplParse(aText, nGot)) << eCountry << " " << aText.GetStr();
            EXPECT_EQ(nGot, v) << eCountry << " d" << nDigits << " " << aText.GetStr();
            // Checks the formatter's writing side as well: it must give the same text as GetNum,
            // character for character.
            EXPECT_EQ(aFmt.ImplFormat(v), aText);
          }
        }
}

TEST(IntlNumbers, GetCurrReadsBackInEveryCurrencyFormat) {
  for (auto [eLang, eCountry] : kBuiltinLocales)
    for (USHORT nPositive = 0; nPositive <= 3; ++nPositive)
      for (USHORT nNegative : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12})
        for (USHORT nDigits = 0; nDigits <= 4; ++nDigits) {
          International aIntl(eLang, eCountry);
          aIntl.ChangeCurrPositiveFormat(nPositive);
          aIntl.ChangeCurrNegativeFormat(nNegative);
          aIntl.ChangeCurrDigits(nDigits);
          Open<CurrFmt> aFmt;
          aFmt.ChangeInternational(aIntl);
          // No digit count is set on the formatter here, so it must have taken it over from aIntl.
          // GetCurr below likewise gets only the value, and both sides have to agree on the
          // decimal places for the text to read back.
          EXPECT_EQ(aFmt.GetDecimalDigits(), nDigits);
          for (long v : kValues) {
            String aText = aIntl.GetCurr(v);
            long nGot = 0;
            ASSERT_TRUE(aFmt.ImplParse(aText, nGot)) << eCountry << " " << aText.GetStr();
            EXPECT_EQ(nGot, v) << eCountry << " +" << nPositive << " -" << nNegative << " "
                               << aText.GetStr();
          }
        }
}

}  // namespace
