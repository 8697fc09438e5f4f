// The showcase application. For now it shows the tools library at work: dates, times,
// numbers and amounts of money as several locales write them, and locale-aware ordering.
#include <qx.h>
#include <cstdio>

namespace {

// The system's text is code page 850; the terminal wants UTF-8.
const unsigned short aCp850High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557,
    0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB,
    0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, 0x00DE, 0x00DA, 0x00DB, 0x00D9,
    0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

void Print(const String& rText) {
  for (USHORT i = 0; i < rText.Len(); ++i) {
    unsigned char c = static_cast<unsigned char>(rText[i]);
    unsigned u = c < 0x80 ? c : aCp850High[c - 0x80];
    if (u < 0x80) {
      std::putchar(static_cast<int>(u));
    } else if (u < 0x800) {
      std::putchar(static_cast<int>(0xC0 | (u >> 6)));
      std::putchar(static_cast<int>(0x80 | (u & 0x3F)));
    } else {
      std::putchar(static_cast<int>(0xE0 | (u >> 12)));
      std::putchar(static_cast<int>(0x80 | ((u >> 6) & 0x3F)));
      std::putchar(static_cast<int>(0x80 | (u & 0x3F)));
    }
  }
}

void PrintRow(const char* pLabel, const String& rText) {
  std::printf("  %-14s ", pLabel);
  Print(rText);
  std::putchar('\n');
}

}  // namespace

// --out DIR (where the GUI showcase writes its screens) and --display (show it on a
// display) have nothing to act on yet; every argument is accepted and ignored.
int main(int, char**) {
  std::printf("%s\n\n", PmQueryVersion());

  const Date aDate(12, 3, 1994);
  const Time aTime(14, 30, 15, 25);
  const long nNumber = 123456789;  // 1234567.89 with two digits
  struct Locale {
    const char* mpName;
    LanguageType meLanguage;
  };
  const Locale aLocales[] = {
      {"English (US)", LANGUAGE_ENGLISH_US},
      {"English (UK)", LANGUAGE_ENGLISH_UK},
      {"German", LANGUAGE_GERMAN},
      {"German (CH)", LANGUAGE_GERMAN_SWISS},
      {"German (AT)", LANGUAGE_GERMAN_AUSTRIAN},
      {"French", LANGUAGE_FRENCH},
      {"Italian", LANGUAGE_ITALIAN},
      {"Spanish", LANGUAGE_SPANISH},
      {"Dutch", LANGUAGE_DUTCH},
  };
  for (const Locale& r : aLocales) {
    International aIntl(r.meLanguage);
    std::printf("%s\n", r.mpName);
    PrintRow("date", aIntl.GetDate(aDate));
    PrintRow("long date", aIntl.GetLongDate(aDate));
    PrintRow("time", aIntl.GetTime(aTime, FALSE) + "  /  " + aIntl.GetTime(aTime, TRUE, TRUE));
    PrintRow("duration", aIntl.GetDuration(-Time(25, 3), FALSE));
    PrintRow("number", aIntl.GetNum(nNumber, 2));
    PrintRow("amount", aIntl.GetCurr(nNumber) + "  /  " + aIntl.GetCurr(-nNumber));
    PrintRow("buttons", aIntl.GetOKButtonText() + " | " + aIntl.GetCancelButtonText() + " | " +
                            aIntl.GetHelpButtonText());
    std::putchar('\n');
  }

  // Ordering for a language: accented letters sort with their base letters.
  const International aGerman(LANGUAGE_GERMAN);
  String aWords[] = {"Zebra",
                     "\x8E"
                     "pfel",
                     "Apfel",
                     "Masse",
                     "Ma\xE1"
                     "e",
                     "\x94l",
                     "Ofen"};
  const int nWords = sizeof(aWords) / sizeof(aWords[0]);
  for (int i = 1; i < nWords; ++i)  // insertion sort, to show Compare alone
    for (int j = i; j > 0 && aGerman.Compare(aWords[j], aWords[j - 1]) == COMPARE_LESS; --j) {
      String aTmp = aWords[j];
      aWords[j] = aWords[j - 1];
      aWords[j - 1] = aTmp;
    }
  String aSorted;
  for (int i = 0; i < nWords; ++i) aSorted += (i ? ", " : "") + aWords[i];
  std::printf("German order\n");
  PrintRow("words", aSorted);
  PrintRow("upper case", aGerman.ToUpper(String("Stra\xE1"
                                                "e, \x84pfel, \x94l"),
                                         CHARSET_CP850));

  Date aNext = aDate;
  aNext += 30;
  std::printf("\nDate steps\n");
  PrintRow("+30 days", aGerman.GetLongDate(aNext));
  PrintRow("days to 2000", String(Date(1, 1, 2000) - aDate));
  WildCard aFilter("*.TXT;*.DOC");
  std::printf("\nFile filter *.TXT;*.DOC: README.TXT %s, MAIN.C %s\n",
              aFilter.Matches("README.TXT") ? "shown" : "hidden",
              aFilter.Matches("MAIN.C") ? "shown" : "hidden");
  return 0;
}
