// Declarations shared by the accelerators, their dispatcher and the menus: the item tables,
// the liveness guard of accelerators in handler calls, and the dispatcher's hook for the
// menu accelerator table.
#pragma once
#include <qx/window.h>

#include "frame/Subsystems.h"

// One item of an accelerator.
struct ImplAccelEntry {
  USHORT mnId;
  KeyCode maKeyCode;
  Accelerator* mpAccel = nullptr;       // the sub-accelerator: takes the next key
  Accelerator* mpOwnedAccel = nullptr;  // made by the library; deleted with the item
  BOOL mbEnabled = TRUE;
};

// The item tables of an accelerator. Every entry is in the id table and in exactly one of the
// code table (plain key codes, by code) and the function table (function key codes, by
// standard command).
struct ImplAccelTables {
  Table maCodeTable{16, 16};
  Table maFuncTable{16, 16};
  Table maIdTable{16, 16};
  Container maActivateHdl{0x3FF0, 2, 2};  // Link* each
  Container maDeactivateHdl{0x3FF0, 2, 2};
  Container maSelectHdl{0x3FF0, 2, 2};
};

// The dispatcher's way into the accelerators' private fields.
struct AccelAccess {
  static ImplAccelTables* Tables(const Accelerator& r) { return r.mpTables; }
  static Container*& Chain(Accelerator& r) { return r.mpChain; }
  static BOOL& Aborted(Accelerator& r) { return r.mbAborted; }
  static AccelType& Type(Accelerator& r) { return r.meAccelType; }
  static String& Text(Accelerator& r) { return r.maText; }
  static KeyCode& CurKeyCode(Accelerator& r) { return r.maCurKeyCode; }
  // The key, item and repeat count of a Select; all zero again with Reset.
  static void SetCurrent(Accelerator& r, const KeyCode& rKey, USHORT nId, USHORT nRepeat) {
    r.maCurKeyCode = rKey;
    r.mnCurItemId = nId;
    r.mnRepeatCount = nRepeat;
  }
  static void Reset(Accelerator& r) {
    SetCurrent(r, KeyCode(), 0, 0);
    r.mpChain = nullptr;
  }
};

namespace internal {

// Watches one accelerator across handler calls: an accelerator destroyed meanwhile marks
// every guard on it dead, and nothing may touch it after that.
class AccelGuard {
 public:
  explicit AccelGuard(Accelerator* pAccel);
  ~AccelGuard();
  AccelGuard(const AccelGuard&) = delete;
  AccelGuard& operator=(const AccelGuard&) = delete;

  Accelerator* Get() const { return mbDead ? nullptr : mpAccel; }
  BOOL IsAlive() const { return !mbDead; }
  // The destructor of an accelerator: its guards die.
  static void Destroyed(const Accelerator* pAccel);

 private:
  Accelerator* mpAccel;
  BOOL mbDead = FALSE;
  AccelGuard* mpNext;
};

// Calls one of the accelerator's handlers (Activate, Deactivate, Select); TRUE when the
// accelerator still exists afterwards.
BOOL CallAccelHandler(Accelerator& rAccel, void (Accelerator::*pfnHandler)());

// The entry of an item, or null; by id, or the item a key selects (GetItemId).
ImplAccelEntry* FindAccelEntry(const Accelerator& rAccel, USHORT nItemId);
ImplAccelEntry* FindAccelEntry(const Accelerator& rAccel, const KeyCode& rKeyCode);

// The key dispatcher: the accelerator list, mode 0 (the event loop) or 1 (the modal loops of
// dialogs and message boxes), the key and its repeat count - 1. TRUE when a key was taken.
BOOL DispatchAccelKey(QXAccelList& rList, USHORT nMode, const KeyCode& rKeyCode,
                      USHORT nRepeat);
// Breaks off the key sequence in progress (Application::FlushAccel).
void FlushAccelSequence(QXAccelList& rList);
// Takes the accelerator out of the active and the deferred accelerators.
void ForgetAccel(const Accelerator* pAccel);

// What other subsystems add to the dispatcher: the menus' accelerator table, offered a key
// no accelerator took in the event loop while the table exists and no plain dialog is active
// (TRUE when it took the key).
struct AccelHooks {
  BOOL (*mpMenuAccel)(const KeyCode& rKeyCode, USHORT nRepeat) = nullptr;
};
AccelHooks& GetAccelHooks();

// What the menus add to Application::InitAppRes: the menu bar item of an application
// resource, built from the record (a ResId at its address) and made the application menu.
struct AppResHooks {
  void (*mpMenuBar)(const ResId& rResId) = nullptr;
};
AppResHooks& GetAppResHooks();

// The hidden about window: every key press the dispatcher sees, before anything else. Opens
// the window when the code word was typed with Ctrl and Shift held; never takes the key.
void AboutKeyCheck(const KeyCode& rKeyCode);
// Shutdown: the about windows still open close.
void CloseAboutWindows();

}  // namespace internal
