// The job-properties dialog of our driver.
#include "spooler/spooler.h"

namespace pm::spool {

// The dialog is built from the platform's dialog manager and controls, which this platform
// does not have yet: until then it cannot be shown, and the caller learns so.
LONG RunJobPropsDialog(HAB, const Queue&, JobProps*) { return DPDM_ERROR; }

}  // namespace pm::spool
