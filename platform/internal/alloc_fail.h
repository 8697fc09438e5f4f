// The test switch behind every allocation the platform checks: once armed with n, the n-th
// checked allocation of the process fails (one failure per arming). Off it costs one load.
#pragma once

namespace pm {

// Counts one checked allocation; true when this one is to fail.
bool AllocationFails();

}  // namespace pm
