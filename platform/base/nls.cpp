// Country information, case mapping and the process code page.
#include <cstdlib>
#include <cstring>
#include <string>

#include "internal/codepage.h"
#include "pm/dos.h"

namespace {

// Formats of one country. The separators are single characters here; DosQueryCtryInfo turns each
// into a string.
struct Country {
  ULONG number;
  ULONG dateFmt;
  const char* currency;  // code page 850
  char thousands, decimal, dateSep, timeSep;
  UCHAR currencyFmt, decimals, timeFmt;
  char list;
};

// The first entry is the fallback for countries not listed.
constexpr Country kCountries[] = {
    {1, DATEFMT_MM_DD_YY, "$", ',', '.', '/', ':', 0, 2, 0, ','},
    {44, DATEFMT_DD_MM_YY, "\x9C", ',', '.', '/', ':', 0, 2, 1, ','},
    {61, DATEFMT_DD_MM_YY, "$", ',', '.', '/', ':', 0, 2, 0, ','},
    {49, DATEFMT_DD_MM_YY, "EUR", '.', ',', '.', ':', CURRENCY_FOLLOW | CURRENCY_SPACE, 2, 1, ';'},
    {43, DATEFMT_DD_MM_YY, "EUR", '.', ',', '.', ':', CURRENCY_SPACE, 2, 1, ';'},
    {41, DATEFMT_DD_MM_YY, "Fr.", '\'', '.', '.', ':', CURRENCY_SPACE, 2, 1, ';'},
    {33, DATEFMT_DD_MM_YY, "EUR", ' ', ',', '/', ':', CURRENCY_FOLLOW | CURRENCY_SPACE, 2, 1, ';'},
    {32, DATEFMT_DD_MM_YY, "EUR", '.', ',', '/', ':', CURRENCY_FOLLOW | CURRENCY_SPACE, 2, 1, ';'},
    {31, DATEFMT_DD_MM_YY, "EUR", '.', ',', '-', ':', CURRENCY_SPACE, 2, 1, ';'},
    {39, DATEFMT_DD_MM_YY, "EUR", '.', ',', '/', '.', CURRENCY_SPACE, 2, 1, ';'},
    {34, DATEFMT_DD_MM_YY, "EUR", '.', ',', '/', ':', CURRENCY_FOLLOW | CURRENCY_SPACE, 2, 1, ';'},
    {351, DATEFMT_DD_MM_YY, "EUR", '.', ',', '-', ':', CURRENCY_FOLLOW | CURRENCY_SPACE, 2, 1, ';'},
    {46, DATEFMT_YY_MM_DD, "kr", ' ', ',', '-', '.', CURRENCY_FOLLOW | CURRENCY_SPACE, 2, 1, ';'},
    {45, DATEFMT_DD_MM_YY, "kr", '.', ',', '-', '.', CURRENCY_SPACE, 2, 1, ';'},
    {47, DATEFMT_DD_MM_YY, "kr", '.', ',', '.', '.', CURRENCY_SPACE, 2, 1, ';'},
    {358, DATEFMT_DD_MM_YY, "EUR", ' ', ',', '.', '.', CURRENCY_FOLLOW | CURRENCY_SPACE, 2, 1, ';'},
};

// Maps the two letters of a locale's territory to a country number; several territories may share
// one, as US and CA do.
struct Territory {
  const char code[3];
  ULONG country;
};
constexpr Territory kTerritories[] = {
    {"US", 1},  {"CA", 1},  {"GB", 44}, {"IE", 44}, {"AU", 61},  {"NZ", 61},
    {"DE", 49}, {"AT", 43}, {"CH", 41}, {"LI", 41}, {"FR", 33},  {"BE", 32},
    {"NL", 31}, {"IT", 39}, {"ES", 34}, {"PT", 351}, {"SE", 46}, {"DK", 45},
    {"NO", 47}, {"FI", 358},
};

// Falls back to the first entry rather than failing, so the result is always usable.
const Country& FindCountry(ULONG number) {
  for (const Country& c : kCountries)
    if (c.number == number) return c;
  return kCountries[0];
}

// The country of this process: PM_COUNTRY, else the territory of the host locale.
ULONG CurrentCountry() {
  if (const char* v = std::getenv("PM_COUNTRY"); v && *v) {
    char* end = nullptr;
    unsigned long n = std::strtoul(v, &end, 10);
    // The whole value must be a number from 1 to 99999: "49" is taken, while "49x" and "0" are
    // passed over and the locale decides. The number need not be in the table.
    if (end && *end == 0 && n > 0 && n < 100000) return static_cast<ULONG>(n);
  }
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    // The first variable that is set and not empty decides alone. If it names no listed territory
    // the answer is 1, and the later ones are not read.
    if (!v || !*v) continue;
    const char* us = std::strchr(v, '_');
    // Needs the underscore and two letters after it. "de_AT.UTF-8" gives AT and so 43, while "C"
    // has no underscore and gives 1.
    if (!us || std::strlen(us) < 3) return 1;
    for (const Territory& t : kTerritories)
      if (std::strncmp(us + 1, t.code, 2) == 0) return t.country;
    return 1;
  }
  return 1;
}

// Callers may pass 0 to mean the process code page; no other page is supported.
bool KnownCodePage(ULONG cp) { return cp == 0 || cp == pm::kProcessCodePage; }

}  // namespace

extern "C" APIRET DosQueryCtryInfo(ULONG cb, PCOUNTRYCODE pcc, PCOUNTRYINFO pci, PULONG pcbActual) {
  if (!pcc || !pci || !pcbActual || !KnownCodePage(pcc->codepage)) return ERROR_INVALID_PARAMETER;
  ULONG number = pcc->country ? pcc->country : CurrentCountry();
  const Country& c = FindCountry(number);
  COUNTRYINFO info;
  // The zeros end the one-character separator strings below, and also the currency text, since
  // strncpy leaves the last byte alone.
  std::memset(&info, 0, sizeof info);
  // Reports the number asked for, even when the formats come from the fallback: an unlisted 7
  // returns as 7 with the formats of country 1.
  info.country = number;
  info.codepage = pm::kProcessCodePage;
  info.fsDateFmt = c.dateFmt;
  std::strncpy(info.szCurrency, c.currency, sizeof info.szCurrency - 1);
  info.szThousandsSeparator[0] = c.thousands;
  info.szDecimal[0] = c.decimal;
  info.szDateSeparator[0] = c.dateSep;
  info.szTimeSeparator[0] = c.timeSep;
  info.fsCurrencyFmt = c.currencyFmt;
  info.cDecimalPlace = c.decimals;
  info.fsTimeFmt = c.timeFmt;
  info.szDataSeparator[0] = c.list;
  // A short buffer is no error: the caller gets the first cb bytes and learns from pcbActual how
  // many were written.
  ULONG n = cb < sizeof info ? cb : static_cast<ULONG>(sizeof info);
  std::memcpy(pci, &info, n);
  *pcbActual = n;
  return NO_ERROR;
}

extern "C" APIRET DosMapCase(ULONG cb, PCOUNTRYCODE pcc, PCH pch) {
  // A null pch is accepted when cb is 0, as there is nothing to map.
  if (!pcc || (cb && !pch) || !KnownCodePage(pcc->codepage)) return ERROR_INVALID_PARAMETER;
  // Maps exactly cb bytes in place; a zero byte does not end the run. The cast to UCHAR keeps
  // characters from 0x80 up from turning negative.
  for (ULONG i = 0; i < cb; ++i)
    pch[i] = static_cast<char>(pm::CpToUpper(static_cast<UCHAR>(pch[i])));
  return NO_ERROR;
}

extern "C" APIRET DosQueryCp(ULONG cb, PULONG arCP, PULONG pcCP) {
  if (!arCP || !pcCP) return ERROR_INVALID_PARAMETER;
  // Sizes here are in bytes, not entries: cb must hold one ULONG, and pcCP receives its size.
  if (cb < sizeof(ULONG)) return ERROR_BUFFER_OVERFLOW;
  arCP[0] = pm::kProcessCodePage;
  *pcCP = sizeof(ULONG);
  return NO_ERROR;
}
