// What the frame, its controls and the menu share inside platform/wm/controls.
#pragma once
#include <unordered_map>

#include "pm/pm.h"

namespace pm {

// What a built-in control keeps for each of its windows, beside the window table; used under
// the tree lock. One table for each kind of state (TableOf<T>).
template <typename T>
class PerWindow {
 public:
  T* Find(HWND hwnd) {
    auto it = mMap.find(hwnd);
    return it == mMap.end() ? nullptr : &it->second;
  }
  T& operator[](HWND hwnd) { return mMap[hwnd]; }
  void Erase(HWND hwnd) { mMap.erase(hwnd); }

 private:
  std::unordered_map<HWND, T> mMap;
};

template <typename T>
PerWindow<T>& TableOf() {
  static auto* t = new PerWindow<T>;
  return *t;
}

// The built-in classes of the frame: WC_FRAME, WC_TITLEBAR, WC_MINMAX and WC_MENU. Registered
// once with the desktop; every window of a class shares its one class procedure.
void RegisterFrameClasses();
void RegisterTitleBarClasses();
void RegisterMenuClass();

// The system menu of a frame: a WC_MENU title button with id FID_SYSMENU and its drop-down.
HWND CreateSystemMenu(HWND hwndFrame);
// Enables and disables Restore, Move, Size, Minimize and Maximize from the frame's state and
// buttons; Close is left as it is.
void RefreshSystemMenu(HWND hwndFrame, HWND hwndSysMenu);
// The height a menu bar needs at the width cx: SV_CYMENU for each row its items take.
LONG MenuBarHeight(HWND hwndBar, LONG cx);
// Alt with a character at a frame: opens or chooses the bar item of that mnemonic.
bool MenuMnemonicKey(HWND hwndBar, USHORT ch);
// The icon a frame shows: its WM_SETICON icon, else the system's application icon.
HPOINTER FrameIcon(HWND hwndFrame);
// TRUE while the frame draws itself as active (title highlight).
bool FrameHilited(HWND hwndFrame);
// The frame's creation flags; 0 for a window that is not a frame.
ULONG FrameFlags(HWND hwndFrame);

// Mouse and keyboard tracking of a frame's position and size (frame_track.cpp).
bool StartTracking(HWND hwndFrame, ULONG fs, bool keyboard);
bool Tracking(HWND hwndFrame);
// Feeds a mouse or key message to a running tracking; TRUE when it took it.
bool TrackMessage(HWND hwndFrame, ULONG msg, MPARAM mp1, MPARAM mp2);
void EndTracking(HWND hwndFrame, bool keep);

// The signed position of a mouse message (a captured mouse may be left of or below the window).
inline LONG MouseX(MPARAM mp1) { return static_cast<SHORT>(SHORT1FROMMP(mp1)); }
inline LONG MouseY(MPARAM mp1) { return static_cast<SHORT>(SHORT2FROMMP(mp1)); }

// Drawing in the system colours.
void FillSys(HPS hps, LONG x1, LONG y1, LONG x2, LONG y2, LONG sysclr);
// A 3-D edge one pel wide around the rectangle: light top-left and dark bottom-right when
// raised, the other way round when sunk.
void Edge3D(HPS hps, const RECTL& r, bool raised);
// An icon or pointer scaled into the square of side n with its bottom-left pel at (x, y).
void DrawIconScaled(HPS hps, HPOINTER hptr, LONG x, LONG y, LONG n);

}  // namespace pm
