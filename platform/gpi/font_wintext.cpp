// WinDrawText: one line of text in a rectangle, aligned, with mnemonics and halftone.
#include <cstring>
#include <string>

#include "gpi/font.h"
#include "gpi/font_text.h"
#include "pm/win.h"

using namespace pm;

extern "C" {

// Takes the first line of the text, strips its mnemonic markers, measures it and places it in
// *prcl, then draws it clipped to that rectangle or, with DT_QUERYEXTENT, only stores its extent
// there. The result is the number of input characters used up, so a caller can go on from there
// with the next line; it is 0 on failure and for empty text.
LONG APIENTRY WinDrawText(HPS hps, LONG cchText, PCSZ lpchText, PRECTL prcl, LONG clrFore,
                          LONG clrBack, ULONG flCmd) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || !prcl || (cchText && !lpchText)) return 0;
  size_t len = cchText < 0 ? std::strlen(lpchText) : static_cast<size_t>(cchText);
  // One line: up to the first line break, which counts as consumed.
  size_t lineLen = 0;
  while (lineLen < len && lpchText[lineLen] != '\r' && lpchText[lineLen] != '\n') ++lineLen;
  // For "ab\r\ncd" lineLen is 2 and consumed becomes 4, since CR LF is one break.
  size_t consumed = lineLen;
  if (consumed < len) {
    ++consumed;
    if (lpchText[lineLen] == '\r' && consumed < len && lpchText[consumed] == '\n') ++consumed;
  }
  // Characters drawn (mnemonic markers taken out) and where each came from.
  std::string shown;
  std::vector<size_t> source;
  LONG mnemonic = -1;
  for (size_t i = 0; i < lineLen; ++i) {
    char c = lpchText[i];
    // The marker is dropped and the next character kept, so "~~" shows one "~"; a "~" ending the
    // line is shown itself. Only the first mark is underlined.
    if ((flCmd & DT_MNEMONIC) && c == '~' && i + 1 < lineLen) {
      if (mnemonic < 0) mnemonic = static_cast<LONG>(shown.size());
      c = lpchText[++i];
    }
    shown += c;
    source.push_back(i);
  }
  TextFont tf;
  if (!RealiseFont(ps, &tf)) return 0;
  std::vector<int64_t> pos;
  LayoutText(tf, reinterpret_cast<const UCHAR*>(shown.data()), static_cast<LONG>(shown.size()),
             nullptr, 1.0, &pos);
  // Rounds to the nearest pel: 98304 (1.5 pels) gives 2. The positions are running sums, so a
  // prefix needs no new layout.
  auto widthOf = [&](size_t n) { return static_cast<LONG>((pos[n] + 32768) >> 16); };
  const LONG boxW = prcl->xRight - prcl->xLeft;
  size_t n = shown.size();
  if (flCmd & DT_WORDBREAK) {
    // The whole words that fit; at least the first word.
    size_t fit = n;
    if (widthOf(n) > boxW) {
      fit = 0;
      for (size_t i = 0; i <= n; ++i) {
        bool breakHere = i == n || shown[i] == ' ';
        // The last break that fits wins. "ab cd" with room for four characters gives fit 2; the
        // space is then skipped and consumed is 3.
        if (breakHere && widthOf(i) <= boxW) fit = i;
        if (widthOf(i) > boxW) break;
      }
      if (fit == 0) {
        while (fit < n && shown[fit] != ' ') ++fit;
      }
      n = fit;
      size_t next = n;
      while (next < shown.size() && shown[next] == ' ') ++next;
      consumed = next < shown.size() ? source[next] : consumed;
    }
  }
  const LONG asc = tf.fm.lMaxAscender, desc = tf.fm.lMaxDescender;
  const LONG w = widthOf(n);
  // The leading only moves DT_VCENTER text; the queried extent leaves it out.
  const LONG h = asc + desc + ((flCmd & DT_EXTERNALLEADING) ? tf.fm.lExternalLeading : 0);
  LONG x = prcl->xLeft;
  if (flCmd & DT_CENTER)
    x = prcl->xLeft + (boxW - w) / 2;
  else if (flCmd & DT_RIGHT)
    x = prcl->xRight - w;
  LONG base;
  if (flCmd & DT_VCENTER)
    base = prcl->yBottom + (prcl->yTop - prcl->yBottom - h) / 2 + desc;
  else if (flCmd & DT_BOTTOM)
    base = prcl->yBottom + desc;
  else
    base = prcl->yTop - asc;
  if (flCmd & DT_QUERYEXTENT) {
    *prcl = {x, base - desc, x + w, base + asc};
    return static_cast<LONG>(consumed);
  }
  RECTL dev = RectToDevice(ps, *prcl);
  if (flCmd & DT_ERASERECT) {
    Brush fill;
    fill.fg = ResolveColor(ps, (flCmd & DT_TEXTATTRS) ? ps->attrs.chr.backColor : clrBack, true);
    fill.fgMix = FM_OVERPAINT;
    FillDeviceRect(ps, fill, dev);
  }
  // DrawText takes its colours from the presentation space, so they are swapped in and put back
  // afterwards.
  CharAttrs saved = ps->attrs.chr;
  if (!(flCmd & DT_TEXTATTRS)) {
    ps->attrs.chr.color = clrFore;
    ps->attrs.chr.backColor = clrBack;
  }
  // Keeps DrawText from painting character cells over the background.
  ps->attrs.chr.backMix = BM_LEAVEALONE;
  TextDraw opt;
  opt.clipRect = &dev;
  opt.underscore = (flCmd & DT_UNDERSCORE) != 0;
  opt.strikeout = (flCmd & DT_STRIKEOUT) != 0;
  opt.halftone = (flCmd & DT_HALFTONE) != 0;
  // A mnemonic cut off by the word break is not underlined.
  opt.underlineChar = mnemonic < static_cast<LONG>(n) ? mnemonic : -1;
  DrawText(ps, {x, base}, static_cast<LONG>(n), reinterpret_cast<const UCHAR*>(shown.data()),
           nullptr, opt, nullptr);
  ps->attrs.chr = saved;
  return static_cast<LONG>(consumed);
}

}  // extern "C"
