// Font and FontMetric: shared records with copy on write; the font's resource record.
#include <new>

#include "graphics/FontImpl.h"

namespace {
// Gives fonts value semantics over shared, counted records. Copies share an ImplFont until a
// Change method calls MakeUnique, which gives the font its own record; default fonts share one
// static record that is neither counted nor deleted. The resource constructor reads everything
// into locals, builds a font through the Change methods and assigns it at the end. FontMetric
// counts its records in the same way but has no static one, so each default-constructed metric
// allocates.
ImplFont* StaticFont() {
  static ImplFont* sFont = [] {
    static ImplFont a;
    a.mbStatic = TRUE;
    return &a;
  }();
  return sFont;
}
void Release(ImplFont* p) {
  if (!p->mbStatic && --p->mnRefCount == 0) delete p;
}
}  // namespace

Font::Font() : mpImpl(StaticFont()) {}

Font::Font(const Font& r) : Resource(), mpImpl(r.mpImpl) {
  if (!mpImpl->mbStatic) ++mpImpl->mnRefCount;
}

Font::Font(const String& rName, const Size& rSize) : mpImpl(new ImplFont) {
  mpImpl->maName = rName;
  mpImpl->maSize = rSize;
}

Font::Font(FontFamily eFamily, const Size& rSize) : mpImpl(new ImplFont) {
  mpImpl->meFamily = eFamily;
  mpImpl->maSize = rSize;
}

Font::~Font() { Release(mpImpl); }

Font& Font::operator=(const Font& r) {
  if (!r.mpImpl->mbStatic) ++r.mpImpl->mnRefCount;  // first, so self-assignment is safe
  Release(mpImpl);
  mpImpl = r.mpImpl;
  return *this;
}

void Font::MakeUnique() {
  if (!mpImpl->mbStatic && mpImpl->mnRefCount == 1) return;
  ImplFont* pNew = new ImplFont(*mpImpl);
  // The member-wise copy also took the source's count and static flag. A copy of the static record
  // left with mbStatic set would never be deleted, and a copy of a record counted 3 would wait for
  // three releases.
  pNew->mnRefCount = 1;
  pNew->mbStatic = FALSE;
  // Drops one share only: at this point the old record is static or has other owners, so
  // references into it stay valid.
  Release(mpImpl);
  mpImpl = pNew;
}

// Each generated setter splits the record first; writing before MakeUnique would change every font
// that shares it.
#define FONT_CHANGER(Type, Name, field)   \
  Type Font::Name(Type aValue) {          \
    MakeUnique();                         \
    Type aOld = mpImpl->field;            \
    mpImpl->field = aValue;               \
    return aOld;                          \
  }
// The argument may refer into this font's own record, as in f.ChangeColor(f.GetColor()).
// MakeUnique either keeps that record or leaves it to its other owners, so rValue is still
// readable at the assignment.
#define FONT_CHANGER_REF(Type, Name, field) \
  Type Font::Name(const Type& rValue) {     \
    MakeUnique();                           \
    Type aOld = mpImpl->field;              \
    mpImpl->field = rValue;                 \
    return aOld;                            \
  }
FONT_CHANGER_REF(Color, ChangeColor, maColor)
FONT_CHANGER_REF(Color, ChangeFillColor, maFillColor)
FONT_CHANGER_REF(String, ChangeName, maName)
FONT_CHANGER_REF(Size, ChangeSize, maSize)
FONT_CHANGER(FontFamily, ChangeFamily, meFamily)
FONT_CHANGER(CharSet, ChangeCharSet, meCharSet)
FONT_CHANGER(FontPitch, ChangePitch, mePitch)
FONT_CHANGER(FontAlign, ChangeAlign, meAlign)
FONT_CHANGER(short, ChangeLineOrientation, mnLineOrientation)
FONT_CHANGER(short, ChangeCharOrientation, mnCharOrientation)
FONT_CHANGER(FontWeight, ChangeWeight, meWeight)
FONT_CHANGER(FontUnderline, ChangeUnderline, meUnderline)
FONT_CHANGER(FontStrikeout, ChangeStrikeout, meStrikeout)
FONT_CHANGER(BOOL, ChangeItalic, mbItalic)
FONT_CHANGER(BOOL, ChangeOutline, mbOutline)
FONT_CHANGER(BOOL, ChangeShadow, mbShadow)
FONT_CHANGER(BOOL, ChangeTransparent, mbTransparent)
#undef FONT_CHANGER
#undef FONT_CHANGER_REF

const Color& Font::GetColor() const { return mpImpl->maColor; }
const Color& Font::GetFillColor() const { return mpImpl->maFillColor; }
const String& Font::GetName() const { return mpImpl->maName; }
const Size& Font::GetSize() const { return mpImpl->maSize; }
short Font::GetLineOrientation() const { return mpImpl->mnLineOrientation; }
short Font::GetCharOrientation() const { return mpImpl->mnCharOrientation; }
CharSet Font::GetCharSet() const { return mpImpl->meCharSet; }
FontFamily Font::GetFamily() const { return mpImpl->meFamily; }
FontPitch Font::GetPitch() const { return mpImpl->mePitch; }
FontAlign Font::GetAlign() const { return mpImpl->meAlign; }
FontWeight Font::GetWeight() const { return mpImpl->meWeight; }
FontUnderline Font::GetUnderline() const { return mpImpl->meUnderline; }
FontStrikeout Font::GetStrikeout() const { return mpImpl->meStrikeout; }
BOOL Font::IsItalic() const { return mpImpl->mbItalic; }
BOOL Font::IsOutline() const { return mpImpl->mbOutline; }
BOOL Font::IsShadow() const { return mpImpl->mbShadow; }
BOOL Font::IsTransparent() const { return mpImpl->mbTransparent; }

BOOL Font::operator==(const Font& r) const {
  if (mpImpl == r.mpImpl) return TRUE;
  const ImplFont& a = *mpImpl;
  const ImplFont& b = *r.mpImpl;
  // Colours compare by name first, so a named colour differs from a COL_RGB one with the same
  // components. mnRefCount and mbStatic take no part.
  return a.meWeight == b.meWeight && a.mbItalic == b.mbItalic &&
         a.meUnderline == b.meUnderline && a.meFamily == b.meFamily &&
         a.mePitch == b.mePitch && a.meCharSet == b.meCharSet && a.meAlign == b.meAlign &&
         a.maName == b.maName && a.maColor == b.maColor && a.maFillColor == b.maFillColor &&
         a.maSize == b.maSize && a.mnLineOrientation == b.mnLineOrientation &&
         a.mnCharOrientation == b.mnCharOrientation && a.meStrikeout == b.meStrikeout &&
         a.mbShadow == b.mbShadow && a.mbOutline == b.mbOutline &&
         a.mbTransparent == b.mbTransparent;
}

// Record: flags (bit 0 colour, bit 1 fill colour follow), family, weight, character set,
// pitch, align, underline, strikeout, height, width, character and line orientation, style
// bits (italic, transparent, shadow, outline); the name; the colours as the flags say.
Font::Font(const ResId& rResId) : Font() {
  internal::RecordReader aRd(RSC_FONT, rResId, this);
  USHORT w[13];
  // A failed read leaves the font on the default record chosen by the delegated constructor,
  // because *this is assigned only at the end.
  if (!aRd.IsOpen() || !aRd.Words(w, 13)) return;
  String aName;
  if (!aRd.Str(aName)) return;
  Color aColor(COL_BLACK), aFill(COL_WHITE);
  if ((w[0] & 1) && !aRd.Embedded(aColor)) return;
  if ((w[0] & 2) && !aRd.Embedded(aFill)) return;
  // The record holds the height in w[8] before the width in w[9], while Size takes the width
  // first. The casts to short let a word such as 0xFFF6 come through as -10.
  Font aFont(aName, Size(short(w[9]), short(w[8])));
  // Only the low byte of each enum word is used, so 0x0102 selects value 2.
  aFont.ChangeFamily(FontFamily(BYTE(w[1])));
  aFont.ChangeWeight(FontWeight(BYTE(w[2])));
  aFont.ChangeCharSet(CharSet(BYTE(w[3])));
  aFont.ChangePitch(FontPitch(BYTE(w[4])));
  aFont.ChangeAlign(FontAlign(BYTE(w[5])));
  aFont.ChangeUnderline(FontUnderline(BYTE(w[6])));
  aFont.ChangeStrikeout(FontStrikeout(BYTE(w[7])));
  aFont.ChangeCharOrientation(short(w[10]));
  aFont.ChangeLineOrientation(short(w[11]));
  // Style word 5, binary 0101, gives an italic font with shadow, neither transparent nor outlined.
  aFont.ChangeItalic((w[12] & 1) != 0);
  aFont.ChangeTransparent((w[12] & 2) != 0);
  aFont.ChangeShadow((w[12] & 4) != 0);
  aFont.ChangeOutline((w[12] & 8) != 0);
  aFont.ChangeColor(aColor);
  aFont.ChangeFillColor(aFill);
  *this = aFont;
}

// ---- FontMetric ----

FontMetric::FontMetric() : mpImpl(new ImplFontMetric) {}
FontMetric::FontMetric(const FontMetric& r) : mpImpl(r.mpImpl) { ++mpImpl->mnRefCount; }
FontMetric::~FontMetric() {
  if (--mpImpl->mnRefCount == 0) delete mpImpl;
}
FontMetric& FontMetric::operator=(const FontMetric& r) {
  // Raised before the old share is dropped, so assigning a metric to itself does not delete its
  // record.
  ++r.mpImpl->mnRefCount;
  if (--mpImpl->mnRefCount == 0) delete mpImpl;
  mpImpl = r.mpImpl;
  return *this;
}

const Font& FontMetric::GetFont() const { return mpImpl->maFont; }
BYTE FontMetric::GetType() const { return mpImpl->mnType; }
BOOL FontMetric::IsDeviceFont() const { return mpImpl->mbDevice; }
short FontMetric::GetAscent() const { return mpImpl->mnAscent; }
short FontMetric::GetDescent() const { return mpImpl->mnDescent; }
short FontMetric::GetLeading() const { return mpImpl->mnLeading; }
short FontMetric::GetItalicBoxHeight() const { return mpImpl->mnItalicBoxHeight; }
char FontMetric::GetFirstChar() const { return char(mpImpl->mnFirstChar); }
char FontMetric::GetLastChar() const { return char(mpImpl->mnLastChar); }
BOOL FontMetric::ExistChar(char c) const {
  // Comparing as BYTE keeps codes above 127 in order where char is signed: -28 becomes 228 and
  // lies inside a range of 32 to 255. Both limits are inclusive, so a default metric holds just
  // code 0.
  BYTE b = BYTE(c);
  return b >= mpImpl->mnFirstChar && b <= mpImpl->mnLastChar;
}

BOOL FontMetric::operator==(const FontMetric& r) const {
  if (mpImpl == r.mpImpl) return TRUE;
  const ImplFontMetric& a = *mpImpl;
  const ImplFontMetric& b = *r.mpImpl;
  return a.maFont == b.maFont && a.mnType == b.mnType && a.mbDevice == b.mbDevice &&
         a.mnAscent == b.mnAscent && a.mnDescent == b.mnDescent && a.mnLeading == b.mnLeading &&
         a.mnItalicBoxHeight == b.mnItalicBoxHeight && a.mnFirstChar == b.mnFirstChar &&
         a.mnLastChar == b.mnLastChar;
}
