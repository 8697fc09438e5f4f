// The presentation-parameter store's hooks into window creation and destruction.
#pragma once
#include "pm/win.h"

namespace pm {
// Takes the valid entries of a PRESPARAMS block given to WinCreateWindow (bad ones are skipped;
// a length running past the block ends the reading).
void TakePresParams(HWND hwnd, const void* block);
void DropPresParams(HWND hwnd);
}  // namespace pm
