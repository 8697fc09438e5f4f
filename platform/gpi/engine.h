// The raster engine's internals shared by the drawing sources of gpi/: pel geometry of the
// primitives (as spans or ordered pels) before the span writer colours them.
#pragma once
#include <vector>

#include "gpi/ps.h"

namespace pm {

// Test hook: when set, the span writer paints one pel at a time through the plain mix
// function and a per-pel clip test, with every fast path off (the differential test).
extern bool gReferencePath;

}  // namespace pm
