// Sysdepen: the handles behind devices, bitmaps, icons and palettes.
#include "graphics/GraphicsImpl.h"
#include "frame/Subsystems.h"

// Passes platform handles between the graphics objects and code that needs them. A device without
// a presentation space is given one on first request, which is why its constness is cast away.
ULONG Sysdepen::GethPS(const OutputDevice& rDev) {
  OutputDevice& r = const_cast<OutputDevice&>(rDev);
  if (!r.GethPS()) internal::DeviceAccess::GetPS(r);
  return r.GethPS();
}

ULONG Sysdepen::GethBitmap(const Bitmap& rBitmap) { return rBitmap.GethBitmap(); }

ULONG Sysdepen::GethIcon(const Icon& rIcon) { return rIcon.GethIcon(); }

void Sysdepen::SethBitmap(Bitmap& rBitmap, ULONG hBitmap, int bOwns) {
  rBitmap.SethBitmap(hBitmap, bOwns ? TRUE : FALSE);
}

void Sysdepen::SethIcon(Icon& rIcon, ULONG hIcon, int bOwns) {
  rIcon.SethIcon(hIcon, bOwns ? TRUE : FALSE);
}

ULONG Sysdepen::GethPalette(const Palette& rPalette) {
  QXDATA* d = internal::Data();
  // Without library data the palette is asked with 0.
  return rPalette.GethPalette(d ? d->mhAB : 0);
}
