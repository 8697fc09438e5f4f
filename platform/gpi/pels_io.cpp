// Reading a PS's pels and writing or reading them as PNG files (libpng).
#include "gpi/pels_io.h"

#include <png.h>

#include <cstdio>
#include <memory>

#include "gpi/ps.h"

namespace pm {

bool ReadPSPels(HPS hps, std::vector<uint32_t>* out, LONG* width, LONG* height) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || !ps->target.bits || !out) return false;
  LONG w = ps->devWidth, h = ps->devHeight;
  // Pels of the PS that lie outside the target keep this 0.
  out->assign(static_cast<size_t>(w) * h, 0);
  for (LONG r = 0; r < h; ++r) {
    // Rows of the PS count upwards while the output starts at the top: with h = 10, output row 0
    // reads y = 9.
    LONG y = h - 1 - r;
    LONG by = ps->originY + y;
    if (by < 0 || by >= ps->target.height) continue;
    for (LONG x = 0; x < w; ++x) {
      LONG bx = ps->originX + x;
      if (bx < 0 || bx >= ps->target.width) continue;
      (*out)[static_cast<size_t>(r) * w + x] = *PelAt(ps, x, y) & 0xFFFFFF;
    }
  }
  if (width) *width = w;
  if (height) *height = h;
  return true;
}

bool ReadDCPels(HDC hdc, std::vector<uint32_t>* out, LONG* width, LONG* height) {
  DeviceContext* dc = LookupDC(hdc);
  // Fails for a device context that has no PS attached.
  return dc && dc->ps && ReadPSPels(dc->ps, out, width, height);
}

bool ReadBitmapPels(HBITMAP hbm, std::vector<uint32_t>* out, LONG* width, LONG* height) {
  PelBuffer buf;
  LONG bits = 0;
  if (!out || !BitmapPelBuffer(hbm, &buf, &bits) || !buf.bits) return false;
  out->assign(static_cast<size_t>(buf.width) * buf.height, 0);
  for (int32_t r = 0; r < buf.height; ++r) {
    // Flipped as in ReadPSPels, so the top row comes first; the mask then drops the byte above the
    // colour.
    const uint32_t* src = buf.Row(buf.height - 1 - r);
    for (int32_t x = 0; x < buf.width; ++x) (*out)[static_cast<size_t>(r) * buf.width + x] = src[x] & 0xFFFFFF;
  }
  if (width) *width = buf.width;
  if (height) *height = buf.height;
  return true;
}

namespace {
// Lets unique_ptr close the file on every return, including those after a libpng error.
struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};
}  // namespace

bool WritePelsPng(const std::string& path, const uint32_t* pels, LONG width, LONG height) {
  if (width <= 0 || height <= 0 || !pels) return false;
  std::unique_ptr<FILE, FileCloser> f(std::fopen(path.c_str(), "wb"));
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // Created before the setjmp, so that an error jump out of a libpng call never skips its
  // destructor.
  std::vector<png_byte> row(static_cast<size_t>(width) * 3);
  // libpng reports errors in the calls below by jumping back here with a nonzero value; the write
  // structures are then freed and the call fails. A partly written file may remain.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  png_init_io(png, f.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (LONG y = 0; y < height; ++y) {
    for (LONG x = 0; x < width; ++x) {
      // Red is in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: 0x112233 is written as the
      // bytes 11, 22, 33 in hexadecimal.
      uint32_t v = pels[static_cast<size_t>(y) * width + x];
      row[x * 3] = static_cast<png_byte>(v >> 16);
      row[x * 3 + 1] = static_cast<png_byte>(v >> 8);
      row[x * 3 + 2] = static_cast<png_byte>(v);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

namespace {

// The decoding part of a read, kept out of the function that sets the error jump so that no
// object of its own lives across it.
__attribute__((noinline)) bool DecodeRows(png_structp png, png_infop info, std::vector<uint32_t>* pels,
                                          std::vector<png_byte>* row, LONG* width, LONG* height) {
  // Any libpng call here may jump to the setjmp in ReadPelsPng without returning. The buffers
  // belong to that caller, which frees them on either way out.
  png_read_info(png, info);
  png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  int type = png_get_color_type(png, info), depth = png_get_bit_depth(png, info);
  // Only 8-bit RGB or RGBA is taken, as the loop below reads whole bytes. The size limit is
  // checked before the buffers are sized from the header.
  if (depth != 8 || (type != PNG_COLOR_TYPE_RGB && type != PNG_COLOR_TYPE_RGBA) || w == 0 ||
      h == 0 || w > 16384 || h > 16384)
    return false;
  size_t channels = type == PNG_COLOR_TYPE_RGBA ? 4 : 3;
  row->resize(w * channels);
  pels->resize(static_cast<size_t>(w) * h);
  for (png_uint_32 y = 0; y < h; ++y) {
    png_read_row(png, row->data(), nullptr);
    for (png_uint_32 x = 0; x < w; ++x) {
      // With RGBA the step is four bytes and the fourth, alpha, is ignored.
      const png_byte* p = &(*row)[x * channels];
      (*pels)[static_cast<size_t>(y) * w + x] = (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    }
  }
  *width = static_cast<LONG>(w);
  *height = static_cast<LONG>(h);
  return true;
}

}  // namespace

bool ReadPelsPng(const std::string& path, std::vector<uint32_t>* out, LONG* width, LONG* height) {
  std::unique_ptr<FILE, FileCloser> f(std::fopen(path.c_str(), "rb"));
  if (!f || !out) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  std::vector<uint32_t> pels;
  std::vector<png_byte> row;
  LONG w = 0, h = 0;
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return false;
  }
  png_init_io(png, f.get());
  bool ok = DecodeRows(png, info, &pels, &row, &w, &h);
  // Freed before ok is looked at, so a refused image releases the read structures too.
  png_destroy_read_struct(&png, &info, nullptr);
  if (!ok) return false;
  // The caller's vector changes only after a complete read; on failure it keeps its old contents.
  out->swap(pels);
  if (width) *width = w;
  if (height) *height = h;
  return true;
}

}  // namespace pm
