// The window table and the tree links, shared by the window files of wm/. The tree lock is held
// by the caller.
#pragma once
#include "wm/wm.h"

namespace pm {

// A new window of queue q with a fresh handle, entered in the table.
Window* NewWindow(Queue* q = nullptr);
// Takes a window out of the table and deletes it; its handle stays invalid for good.
void FreeWindow(Window* w);
// The windows alive, the desktop and object windows not counted (no lock needed).
ULONG LiveWindowCount();
// The class registered under a name or a number (0xFFFF00nn); null when unknown.
WindowClass* FindClass(PCSZ name);
// The live window's own handle for HWND_DESKTOP, HWND_OBJECT or a handle; 0 for a dead one.
HWND Norm(HWND h);

void Unlink(Window* w);
// Links w into p's children behind `behind` (HWND_TOP, HWND_BOTTOM or a sibling).
void LinkBehind(Window* w, Window* p, HWND behind);

}  // namespace pm
