// The class library: umbrella header.
#pragma once
#include <tools/tools.h>
#include <pm/pm.h>
#include <qx/frame.h>
#include <qx/resource.h>
#include <qx/graphics.h>
#include <qx/metafile.h>
#include <qx/window.h>
#include <qx/controls.h>
#include <qx/exchange.h>
#include <qx/dialogs.h>
#include <qx/print.h>
