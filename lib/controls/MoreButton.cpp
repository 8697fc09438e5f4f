// MoreButton: a push button that enlarges its parent by the delta to show the windows added
// to it, and shrinks it again to hide them; the text carries the state's mark.
#include <new>
#include <utility>

#include "controls/ControlsImpl.h"

#include "resource/ResImpl.h"

namespace {

// Both marks are three characters long, and GetText relies on that length.
const char* Mark(BYTE bExpanded) { return bExpanded ? " <<" : " >>"; }

}  // namespace

MoreButton::MoreButton(Window* pParent, WindowStyle nStyle)
    : PushButton(RSC_MOREBUTTON, pParent, nStyle) {}

MoreButton::MoreButton(Window* pParent, const ResId& rResId)
    : PushButton(pParent, internal::Typed(rResId, RSC_MOREBUTTON), RES_KEEPOPEN) {
  // RES_KEEPOPEN leaves the resource open after the base constructor, so this class can read its
  // own words. A word is present only if its mask bit is set.
  USHORT nMask = 0;
  if (!ImplReadWords(&nMask, 1)) return;
  USHORT aWords[3] = {0, 0, 0};  // state, map unit, delta
  for (int i = 0; i < 3; ++i)
    if ((nMask & (1u << i)) && !ImplReadWords(&aWords[i], 1)) return;
  // The map unit is checked before any setting is applied, so a bad record changes nothing.
  if ((nMask & 0x0002) && (aWords[1] & 0xFF) > MAP_APPFONT) {
    ImplResFailed();
    return;
  }
  CloseRes();
  if (nMask & 0x0001) ChangeState((aWords[0] & 0xFF) != 0);
  if (nMask & 0x0002) ChangeMapUnit((MapUnit)(aWords[1] & 0xFF));
  if (nMask & 0x0004) ChangeDelta(aWords[2]);
  // GetText strips a mark if there is one and SetText adds it, so the text ends with exactly one.
  SetText(GetText());
}

MoreButton::~MoreButton() {
  // Only the list is deleted; the windows in it are not owned by the button.
  delete mpWinList;
  mpWinList = nullptr;
}

void MoreButton::SetText(const String& rText) {
  String aText = rText;
  aText += Mark(mbState);
  Window::SetText(aText);
}

String MoreButton::GetText() const {
  String aText = Window::GetText();
  USHORT nLen = aText.Len();
  if (nLen >= 3 && aText.Copy((USHORT)(nLen - 3)) == Mark(mbState)) aText.Erase((USHORT)(nLen - 3));
  return aText;
}

void MoreButton::Click() {
  Window* pParent = GetParent();
  Size aSize = pParent ? pParent->GetSizePixel() : Size();
  long nDelta = LogicToPixel(Size(0, (short)mnDelta), MapMode(meMapUnit)).Height();
  // Must be read before the state flips, because GetText strips only the mark of the current
  // state: "More >>" gives "More", which then becomes "More <<".
  String aText = GetText();
  mbState = mbState ? 0 : 1;
  SetText(aText);
  {
    internal::DestroyWatch aWatch(*this);
    Button::Click();
    // The handler may have destroyed the button, after which no member may be touched.
    if (aWatch.IsDead()) return;
  }
  // Fetched again, because the handler may have changed the parent.
  pParent = GetParent();
  ULONG nCount = mpWinList ? mpWinList->Count() : 0;
  if (mbState) {
    for (ULONG i = 0; i < nCount; ++i) static_cast<Window*>(mpWinList->GetObject(i))->Show();
    if (!pParent) return;
    // On a screen 768 high, a parent at 500 growing from 200 to 300 would end at 800, so it moves
    // up to 468.
    long nHeight = aSize.Height() + nDelta;
    Point aPos = pParent->GetPosPixel();
    long nScreen = System::GetScreenSizePixel().Height();
    // The bottom edge stays on the screen.
    if (aPos.Y() + nHeight > nScreen)
      pParent->SetPosSizePixel(Point(aPos.X(), (short)(nScreen - nHeight)),
                               Size(aSize.Width(), (short)nHeight));
    else
      pParent->ChangeSizePixel(Size(aSize.Width(), (short)nHeight));
  } else {
    if (pParent) pParent->ChangeSizePixel(Size(aSize.Width(), (short)(aSize.Height() - nDelta)));
    for (ULONG i = 0; i < nCount; ++i) static_cast<Window*>(mpWinList->GetObject(i))->Hide();
  }
}

// Goes through Click, so the handler runs and the parent is resized as for a user's click.
BOOL MoreButton::ChangeState(BOOL bExpanded) {
  BOOL bOld = mbState;
  if ((bExpanded ? 1 : 0) != mbState) Click();
  return bOld;
}

// Only the next Click reads the delta, so change it while collapsed if the parent is to return to
// its former height.
USHORT MoreButton::ChangeDelta(USHORT nDelta) { return std::exchange(mnDelta, nDelta); }

MapUnit MoreButton::ChangeMapUnit(MapUnit eUnit) { return std::exchange(meMapUnit, eUnit); }

void MoreButton::AddWindow(Window* pWindow) {
  if (!pWindow) return;
  if (!mpWinList) mpWinList = new (std::nothrow) Container(1024, 16, 16);
  if (!mpWinList || !mpWinList->Insert(pWindow)) return;
  // A window added later is brought into line with the current state at once.
  if (mbState)
    pWindow->Show();
  else
    pWindow->Hide();
}

void MoreButton::RemoveWindow(Window* pWindow) {
  if (mpWinList) mpWinList->Remove(static_cast<const void*>(pWindow));
}
