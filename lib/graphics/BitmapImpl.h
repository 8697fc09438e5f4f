// Bitmap and icon records and the bitmap helpers shared inside the graphics subsystem.
#pragma once
#include "graphics/GraphicsImpl.h"

struct ImplBitmap {
  HBITMAP mhBitmap = 0;
  BmpData* mpData = nullptr;  // the device-independent image; null when absent
  internal::ShareCount mnRefCount;
  BOOL mbOwnHandle = FALSE;
};

struct ImplIcon {
  HPOINTER mhPointer = 0;
  internal::ShareCount mnRefCount;
  BOOL mbOwnHandle = FALSE;
  BOOL mbStatic = FALSE;
  BOOL mbFetched = FALSE;  // static records fetch their system pointer on first use
  LONG mnSysPointer = 0;   // 0: none
};

namespace internal {

// A memory device context with a micro PS on it; both closed by the destructor.
class MemoryPS {
 public:
  // Driver "DISPLAY" when null; nCount 0 passes no data block.
  MemoryPS(const char* pDriver, HDC hCompatible, LONG nCount = 8);
  ~MemoryPS();
  MemoryPS(const MemoryPS&) = delete;
  MemoryPS& operator=(const MemoryPS&) = delete;
  BOOL IsOk() const { return mhPS != 0; }
  HDC GethDC() const { return mhDC; }
  HPS GethPS() const { return mhPS; }

 private:
  HDC mhDC = 0;
  HPS mhPS = 0;
};

// A copy of the bitmap in its own format, mirrored left to right and/or top to bottom; a
// new 0 x 0 one-bit bitmap for a null handle. 0 on failure.
HBITMAP CopyBitmap(HBITMAP hBitmap, BOOL bMirrorX, BOOL bMirrorY, const char* pDriver = nullptr);

// Frees a device-independent image.
void FreeBmpData(BmpData& rData);

// Upper bounds of images the library makes from outside data.
constexpr ULONG kMaxBitmapSide = 32767;
constexpr uint64_t kMaxBitmapPels = uint64_t(1) << 26;

}  // namespace internal
