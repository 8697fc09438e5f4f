// ToolBox: presses of the buttons and the scroll arrows, help per button, sizing, and the
// records of the box and its items. Every handler may destroy the box: after each one the box
// checks that it still lives.
#include <algorithm>

#include "controls/ControlsImpl.h"

#include "graphics/GraphicsImpl.h"
#include "resource/ResImpl.h"

// ==== mouse ====

void ToolBox::MouseButtonDown(const MouseEvent& rMEvt) {
  if (!rMEvt.IsLeft()) return;
  const Point& rPos = rMEvt.GetPosPixel();
  BOOL bDouble = rMEvt.GetClicks() == 2;
  // Set up before the first handler runs, because the members, including mbSelecting below, must
  // not be touched once a handler has destroyed the box.
  internal::DestroyWatch aAlive(*this);
  USHORT nPos = ImplHit(rPos);
  if (nPos != 0xFFFF && GetItemType(nPos) == TOOLBOXITEM_BUTTON && IsItemEnabled(GetItemId(nPos))) {
    mnCurPos = nPos;
    mnCurItemId = GetItemId(nPos);
    Activate();
    if (aAlive.IsDead()) return;
    // The Activate handler may have changed items or settings, so the metrics are refreshed before
    // the pressed button is drawn.
    ImplUpToDate();
    ImplDrawItem(mnCurPos, TRUE);
    Highlight();
    if (aAlive.IsDead()) return;
    // Set before the click handlers so that one of them can call EndSelection. That clears the
    // flag, and the mouse is then not captured below.
    mbSelecting = 1;
    if (bDouble)
      DoubleClick();
    else
      Click();
    if (aAlive.IsDead()) return;
    if (mbSelecting) CaptureMouse();
    return;
  }
  if (nPos == 0xFFFF && mpLineStarts) {
    BOOL bUp = maUpRect.IsInside(rPos) && !maUpRect.IsEmpty();
    // The two arrow rectangles share the pixels along their dividing line, and there the up arrow
    // wins.
    BOOL bDown = !bUp && maDownRect.IsInside(rPos) && !maDownRect.IsEmpty();
    if (bUp || bDown) {
      // A press on an arrow with nowhere to scroll is swallowed: it captures nothing and does not
      // count as a click on the box.
      if ((bUp && ImplCanScrollUp()) || (bDown && ImplCanScrollDown())) {
        CaptureMouse();
        mbUpHeld = bUp ? 1 : 0;
        mbDownHeld = bDown ? 1 : 0;
        mbArrowIn = 1;
        ImplDrawArrows(bUp, bDown);
      }
      return;
    }
  }
  // Presses on disabled buttons, separators and free space still reach the handlers, but start no
  // selection.
  if (bDouble)
    DoubleClick();
  else
    Click();
}

void ToolBox::MouseMove(const MouseEvent& rMEvt) {
  const Point& rPos = rMEvt.GetPosPixel();
  if (mbSelecting) {
    BOOL bInside = ImplItemRect(mnCurPos).IsInside(rPos);
    // During a press, a nonzero mnCurItemId means the pointer was last over the pressed button.
    // Redrawing and Highlight thus happen just when the pointer crosses its edge, not with each
    // move.
    if (bInside == (mnCurItemId != 0)) return;
    ImplDrawItem(mnCurPos, bInside);
    mnCurItemId = bInside ? GetItemId(mnCurPos) : 0;
    Highlight();
    return;
  }
  if (!mbUpHeld && !mbDownHeld) return;
  // Leaving the held arrow merely draws it released. Scrolling waits for the button to go up, and
  // happens if the pointer is then inside.
  BYTE bIn = (mbUpHeld ? maUpRect : maDownRect).IsInside(rPos) ? 1 : 0;
  if (bIn == mbArrowIn) return;
  mbArrowIn = bIn;
  ImplDrawArrows(mbUpHeld && bIn, mbDownHeld && bIn);
}

void ToolBox::MouseButtonUp(const MouseEvent& rMEvt) {
  if (!rMEvt.IsLeft()) return;
  const Point& rPos = rMEvt.GetPosPixel();
  if (mbSelecting) {
    internal::DestroyWatch aAlive(*this);
    // Cleared before the handlers, so that an EndSelection called from one of them returns at once
    // and does not call Deactivate a second time.
    mbSelecting = 0;
    ReleaseMouse();
    Deactivate();
    if (aAlive.IsDead()) return;
    if (ImplItemRect(mnCurPos).IsInside(rPos)) {
      mnCurItemId = GetItemId(mnCurPos);
      Select();
      if (aAlive.IsDead()) return;
      // The id is 0 if the Select handler removed an item or cleared the list. The position may
      // then mean another item, so nothing is drawn.
      if (mnCurItemId) ImplDrawItem(mnCurPos, FALSE);
    }
    mnCurPos = 0xFFFF;
    mnCurItemId = 0;
    return;
  }
  if (!mbUpHeld && !mbDownHeld) return;
  if (mbArrowIn) {
    mbRepaintPending = 1;
    // No range test is needed here, because MouseButtonDown accepts an arrow just when there is a
    // line to scroll to.
    if (mbUpHeld)
      --mnFirstLine;
    else
      ++mnFirstLine;
    // Just the button area is invalidated. The arrows lie outside it and are redrawn directly
    // below, where one may now turn disabled.
    if (ImplIsRows())
      Invalidate(Rectangle(Point(1, maUpRect.Top()), Point(maUpRect.Left() - 1, maDownRect.Bottom())));
    else
      Invalidate(Rectangle(Point(maUpRect.Left(), 1), Point(maDownRect.Right(), maUpRect.Top() - 1)));
  }
  mbUpHeld = mbDownHeld = mbArrowIn = 0;
  ImplDrawArrows(FALSE, FALSE);
  ReleaseMouse();
}

// Ends a press without calling Select. The button is drawn released while mnCurPos still names it;
// the position is reset after the Deactivate handler, if the box still lives.
void ToolBox::EndSelection() {
  if (!mbSelecting) return;
  mbSelecting = 0;
  ImplDrawItem(mnCurPos, FALSE);
  ReleaseMouse();
  internal::DestroyWatch aAlive(*this);
  Deactivate();
  if (aAlive.IsDead()) return;
  mnCurPos = 0xFFFF;
  mnCurItemId = 0;
}

// ==== help ====

void ToolBox::RequestHelp(const HelpEvent& rHEvt) {
  USHORT nId = GetItemId(ScreenToOutputPixel(rHEvt.GetMousePosPixel()));
  if (nId) {
    if (rHEvt.GetMode() == HELPMODE_BALLOON) {
      Rectangle aRect = GetItemRect(nId);
      Point aTopLeft = OutputToScreenPixel(aRect.TopLeft());
      Point aBottomRight = OutputToScreenPixel(aRect.BottomRight());
      Rectangle aScreen(aTopLeft, aBottomRight);
      Help::ShowBalloon(aScreen.Center(), aScreen, GetHelpText(nId));
      return;
    }
    ULONG nHelpId = GetHelpId(nId);
    // A button without a help id falls through to the window's own help, like a point outside the
    // buttons.
    if (rHEvt.GetMode() == HELPMODE_EXTHELP && nHelpId) {
      Application* pApp = GetpApp();
      if (Help* pHelp = pApp ? pApp->GetHelp() : nullptr) pHelp->Start(nHelpId);
      return;
    }
  }
  Window::RequestHelp(rHEvt);
}

// ==== sizing ====

void ToolBox::Resize() {
  Size aNew = GetOutputSizePixel();
  short nOldW = (short)mnBarWidth, nOldH = (short)mnBarHeight;
  // A negative size is stored as 0, since the fields are unsigned and would otherwise hold a huge
  // bar.
  mnBarWidth = (USHORT)std::max<short>(0, aNew.Width());
  mnBarHeight = (USHORT)std::max<short>(0, aNew.Height());
  mbRepaintPending = 1;
  if (mpLineStarts) {
    // A new length can move items to other lines, so the whole box has to be repainted.
    Invalidate();
  } else if (ImplIsRows()) {
    // Without scrolling the items keep their places along the bar, so just the old closing edge is
    // wiped, and the new one is drawn if the bar became shorter.
    Invalidate(Rectangle(Point(nOldW - 1, 0), Point(nOldW - 1, nOldH - 1)));
    if (mnBarWidth < nOldW)
      Invalidate(Rectangle(Point((short)mnBarWidth - 1, 0), Point((short)mnBarWidth - 1, (short)mnBarHeight - 1)));
  } else {
    Invalidate(Rectangle(Point(0, nOldH - 1), Point(nOldW - 1, nOldH - 1)));
    if (mnBarHeight < nOldH)
      Invalidate(Rectangle(Point(0, (short)mnBarHeight - 1), Point((short)mnBarWidth - 1, (short)mnBarHeight - 1)));
  }
  // Only the button metrics depend on the bar's size: a visible bar recomputes them at once.
  mbImagesOutdated = 1;
  if (mpLineStarts) mbLinesOutdated = 1;
  if (IsVisible()) ImplUpToDate();
}

// ==== records ====

namespace {

// Mask bits of the box and of an item record.
constexpr USHORT kBoxButtonType = 0x0001, kBoxAlign = 0x0002, kBoxLines = 0x0004,
                 kBoxItems = 0x0008;
// The bits rise in the order in which InsertItem reads the fields. A field whose bit is clear
// takes no space in the record and keeps its default.
constexpr USHORT kItemId = 0x0001, kItemType = 0x0002, kItemHelpId = 0x0004,
                 kItemText = 0x0008, kItemHelpText = 0x0010, kItemBitmap = 0x0020,
                 kItemDisBitmap = 0x0040, kItemChecked = 0x0080, kItemDisabled = 0x0100;

}  // namespace

ToolBox::ToolBox(Window* pParent, const ResId& rResId)
    : ToolBox(pParent, rResId, internal::ResErrorCount()) {}

ToolBox::ToolBox(Window* pParent, const ResId& rResId, ULONG)
    : Control(pParent, internal::Typed(rResId, RSC_TOOLBOX), RES_KEEPOPEN) {
  // Runs before the first possible return, so a box whose record cannot be read still has its
  // font, pens and offsets.
  ImplInitToolBox(rResId.GetStyle());
  if (ImplResRefused()) return;
  USHORT nMask = 0;
  if (!ImplReadWords(&nMask, 1)) return;
  USHORT nWord = 0;
  if ((nMask & kBoxButtonType) && !ImplReadWords(&nWord, 1)) return;
  ButtonType eType = (ButtonType)(nWord & 0xFF);
  if ((nMask & kBoxAlign) && !ImplReadWords(&nWord, 1)) return;
  ToolBoxAlign eAlign = (ToolBoxAlign)(nWord & 0xFF);
  USHORT nLines = 1;
  if ((nMask & kBoxLines) && !ImplReadWords(&nLines, 1)) return;
  // The settings are applied after all three have been read, so a record that breaks off among
  // them changes none.
  if (nMask & kBoxButtonType) ChangeButtonType(eType);
  if (nMask & kBoxAlign) ChangeAlign(eAlign);
  if (nMask & kBoxLines) ChangeLineCount(nLines);
  if (nMask & kBoxItems) {
    USHORT nCount = 0;
    if (!ImplReadWords(&nCount, 1)) return;
    ResMgr* pMgr = GetResManager();
    for (USHORT i = 0; i < nCount; ++i) {
      // InsertItem also returns FALSE for an id already in use, which just skips that item. A
      // raised error count is what marks a broken record and gives up the whole box.
      ULONG nErrors = internal::ResErrorCount();
      const BYTE* pRec = internal::EmbeddedRecord(*pMgr, RSC_TOOLBOXITEM);
      if (!pRec) {
        ImplResFailed();
        Clear();
        return;
      }
      InsertItem(ResId(const_cast<BYTE*>(pRec)), 0xFFFF);
      if (internal::ResErrorCount() != nErrors) {
        CloseRes();
        Clear();
        Hide();
        return;
      }
      // Moves on to the next item by the 16-bit value found at offset 4 of this record.
      pMgr->Increment(internal::ReadU16(pRec + 4));
    }
  }
  if (IsResOpen()) CloseRes();
  // Takes over the window's size as the bar's size, without which ImplCalcImages would do nothing
  // when Show asks for the metrics.
  Resize();
  if (!(rResId.GetStyle() & WINSTYLE_HIDE)) Show();
}

BOOL ToolBox::InsertItem(const ResId& rResId, USHORT nPos) {
  internal::RecordReader aRd(RSC_TOOLBOXITEM, rResId, this);
  USHORT nMask = 0;
  if (!aRd.IsOpen() || !aRd.Words(&nMask, 1)) return FALSE;
  USHORT nId = 1, nType = TOOLBOXITEM_BUTTON, aHelp[2] = {0, 0}, nChecked = 0, nDisabled = 0;
  String aText, aHelpText;
  Bitmap aBmp, aDisBmp;
  if ((nMask & kItemId) && !aRd.Words(&nId, 1)) return FALSE;
  if ((nMask & kItemType) && !aRd.Words(&nType, 1)) return FALSE;
  if ((nMask & kItemHelpId) && !aRd.Words(aHelp, 2)) return FALSE;
  if ((nMask & kItemText) && !aRd.Str(aText)) return FALSE;
  if ((nMask & kItemHelpText) && !aRd.Str(aHelpText)) return FALSE;
  if ((nMask & kItemBitmap) && !aRd.Embedded(aBmp)) return FALSE;
  if ((nMask & kItemDisBitmap) && !aRd.Embedded(aDisBmp)) return FALSE;
  if ((nMask & kItemChecked) && !aRd.Words(&nChecked, 1)) return FALSE;
  if ((nMask & kItemDisabled) && !aRd.Words(&nDisabled, 1)) return FALSE;
  // A record without a disabled bitmap shows the normal one in both states.
  if (!(nMask & kItemDisBitmap)) aDisBmp = aBmp;
  ToolBoxItemType eType = (ToolBoxItemType)(nType & 0xFF);
  // The other item types carry no content, so what was read for them is dropped and just the type
  // counts.
  switch (eType) {
    case TOOLBOXITEM_BUTTON: break;
    case TOOLBOXITEM_SPACE: InsertSpace(nPos); return TRUE;
    case TOOLBOXITEM_SEPARATOR: InsertSeparator(nPos); return TRUE;
    case TOOLBOXITEM_BREAK: InsertBreak(nPos); return TRUE;
    default: aRd.Fail(); return FALSE;
  }
  if (!InsertItem(nId, aBmp, aDisBmp, aText, nPos)) return FALSE;
  ImplToolItem* p = ImplItemById(nId);
  p->maHelpText = aHelpText;
  // The high word comes first in the record: the words 1 and 2 give 0x00010002, which is 65538.
  p->mnHelpId = (ULONG)aHelp[0] << 16 | aHelp[1];
  // Just the low byte counts, so a word of 0x0100 leaves the button unchecked. The fields are set
  // directly, as the insertion above has already requested the repaint.
  p->mbChecked = (nChecked & 0xFF) ? 1 : 0;
  p->mbEnabled = (nDisabled & 0xFF) ? 0 : 1;
  return TRUE;
}
