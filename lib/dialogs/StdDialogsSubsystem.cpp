// The standard dialogs' record of the subsystem table: at start-up they lend the window part
// the hooks that keep a system dialog's control list, so that the controls of a dialog built
// from a record are listed too; at shutdown they take them back.
#include "dialogs/DialogsImpl.h"
#include "frame/Subsystems.h"

namespace {

BOOL StartUp(QXDATA&) {
  internal::InstallSysDialogHooks(TRUE);
  return TRUE;
}

void ShutDown(QXDATA&) { internal::InstallSysDialogHooks(FALSE); }

}  // namespace

namespace internal {

extern const Subsystem kStdDialogSubsystem = {
    .mpName = "standard dialogs",
    .mpStartUp = StartUp,
    .mpShutDown = ShutDown,
};

}  // namespace internal
