#include "wm_fixture.h"
