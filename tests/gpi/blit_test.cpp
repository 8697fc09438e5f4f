// Blits: raster operations on a truth table, stretching and mirroring, clipping, overlap,
// monochrome expansion, the bitmap-to-PS forms, and region painting.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "bitmap_fixture.h"
#include "canvas.h"
#include "gpi/engine.h"
#include "gpi/region.h"

using gpitest::Header;
using gpitest::MemPS;

namespace {

constexpr uint32_t W = 0xFFFFFF, K = 0x000000, R = 0xFF0000, G = 0x00FF00, B = 0x0000FF;
using Rows = std::vector<std::vector<uint32_t>>;

LONG Blit(const MemPS& dst, const MemPS& src, std::vector<POINTL> pts, LONG rop,
          ULONG bbo = BBO_IGNORE) {
  return GpiBitBlt(dst.ps, src.ps, static_cast<LONG>(pts.size()), pts.data(), rop, bbo);
}

void SetArea(const MemPS& m, uint32_t colour) {
  m.PS()->attrs.area.color = static_cast<LONG>(colour);
  m.PS()->attrs.area.symbol = PATSYM_SOLID;
}

// Sixteen operations on every (P, S, D) combination: the code's bits come back exactly.
TEST(Blit, RepresentativeOperationsOnATruthTable) {
  const int rops[] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x5A, 0x66,
                      0x88, 0x99, 0xAA, 0xBB, 0xC0, 0xCC, 0xEE, 0xFF};
  MemPS src(2, 2), dst(2, 2);
  // S by column, D by row: the four (S, D) pairs; P by a solid area colour, twice.
  src.Set({{K, W}, {K, W}});
  for (int rop : rops) {
    int got = 0;
    for (int p = 0; p < 2; ++p) {
      SetArea(dst, p ? W : K);
      dst.Set({{W, W}, {K, K}});
      ASSERT_EQ(Blit(dst, src, {{0, 0}, {2, 2}, {0, 0}}, rop), GPI_OK);
      for (int s = 0; s < 2; ++s)
        for (int d = 0; d < 2; ++d) {
          uint32_t v = dst.At(s, d);
          ASSERT_TRUE(v == 0 || v == W) << std::hex << rop;
          if (v) got |= 1 << (p * 4 + s * 2 + d);
        }
    }
    EXPECT_EQ(got, rop) << std::hex << rop;
  }
}

// Random operations, patterns, stretches and mirrors: fast paths against the per-pel path.
TEST(Blit, FastPathsMatchTheReferencePath) {
  std::mt19937 rng(5);
  MemPS src(23, 17);
  for (uint32_t& v : src.Rec()->pels) v = rng() & 0xFFFFFF;
  for (int round = 0; round < 60; ++round) {
    int rop = static_cast<int>(rng() & 0xFF);
    MemPS a(31, 29), b(31, 29);
    for (size_t i = 0; i < a.Rec()->pels.size(); ++i)
      a.Rec()->pels[i] = b.Rec()->pels[i] = rng() & 0xFFFFFF;
    for (const MemPS* m : {&a, &b}) {
      m->PS()->attrs.area.color = 0x3366CC;
      m->PS()->attrs.area.backColor = 0xC0FFEE;
      m->PS()->attrs.area.symbol = static_cast<USHORT>(round % 20);
    }
    auto pick = [&](int lo, int hi) { return static_cast<LONG>(lo + rng() % (hi - lo + 1)); };
    std::vector<POINTL> pts = {{pick(-5, 30), pick(-5, 30)},
                               {pick(-5, 30), pick(-5, 30)},
                               {pick(-3, 20), pick(-3, 15)},
                               {pick(-3, 25), pick(-3, 20)}};
    if (round % 3 == 0) pts.pop_back();
    ULONG bbo = static_cast<ULONG>(round % 3);
    pm::gReferencePath = false;
    Blit(a, src, pts, rop, bbo);
    pm::gReferencePath = true;
    Blit(b, src, pts, rop, bbo);
    pm::gReferencePath = false;
    ASSERT_EQ(a.Rec()->pels, b.Rec()->pels) << "round " << round << " rop " << rop;
  }
}

// One-to-one blits of the source operations under one clip rectangle and under a clip of
// two, between bitmaps of different sizes and onto a bitmap from itself: the direct rows
// against the per-pel path.
TEST(Blit, OneToOneBlitsMatchTheReferencePath) {
  std::mt19937 rng(11);
  const int rops[] = {0xCC, 0x66, 0x88, 0xEE, 0x44, 0x33, 0x11, 0xBB};
  MemPS src(23, 17);
  for (uint32_t& v : src.Rec()->pels) v = rng() & 0xFFFFFF;
  for (int round = 0; round < 48; ++round) {
    const int rop = rops[round % 8];
    const int clipKind = round / 8 % 3;  // none, one rectangle, two
    const bool self = round % 5 == 0;
    MemPS a(31, 29), b(31, 29);
    for (size_t i = 0; i < a.Rec()->pels.size(); ++i)
      a.Rec()->pels[i] = b.Rec()->pels[i] = rng() & 0xFFFFFF;
    auto pick = [&](int lo, int hi) { return static_cast<LONG>(lo + rng() % (hi - lo + 1)); };
    LONG x = pick(-6, 28), y = pick(-6, 26);
    std::vector<POINTL> pts = {{x, y}, {x + pick(1, 20), y + pick(1, 20)}, {pick(-4, 20), pick(-4, 15)}};
    RECTL one = {pick(0, 10), pick(0, 10), pick(15, 31), pick(15, 29)};
    for (const MemPS* m : {&a, &b}) {
      if (clipKind == 1) GpiIntersectClipRectangle(m->ps, &one);
      if (clipKind == 2) {
        RECTL two[2] = {{0, 0, 12, 29}, {18, 5, 31, 20}};
        HRGN rgn = GpiCreateRegion(m->ps, 2, two);
        HRGN old = 0;
        GpiSetClipRegion(m->ps, rgn, &old);
      }
    }
    pm::gReferencePath = false;
    Blit(a, self ? a : src, pts, rop);
    pm::gReferencePath = true;
    Blit(b, self ? b : src, pts, rop);
    pm::gReferencePath = false;
    ASSERT_EQ(a.Rec()->pels, b.Rec()->pels) << "round " << round << " rop " << rop;
  }
}

TEST(Blit, StretchWithEachCompressionMode) {
  MemPS src(4, 1), dst(4, 1);
  src.Set({{R, G, B, K}});
  struct Case {
    ULONG bbo;
    uint32_t want0, want1;
  } cases[] = {{BBO_IGNORE, G, K}, {BBO_OR, R | G, B}, {BBO_AND, 0, 0}};
  for (const Case& c : cases) {
    dst.Fill(0x777777);
    ASSERT_EQ(Blit(dst, src, {{0, 0}, {2, 1}, {0, 0}, {4, 1}}, ROP_SRCCOPY, c.bbo), GPI_OK);
    EXPECT_EQ(dst.At(0, 0), c.want0) << c.bbo;
    EXPECT_EQ(dst.At(1, 0), c.want1) << c.bbo;
    EXPECT_EQ(dst.At(2, 0), 0x777777u);
  }
  // Expansion repeats pels whatever the mode.
  MemPS two(2, 1);
  two.Set({{R, B}});
  Blit(dst, two, {{0, 0}, {4, 1}, {0, 0}, {2, 1}}, ROP_SRCCOPY, BBO_AND);
  EXPECT_EQ(dst.Rows(), (Rows{{R, R, B, B}}));
}

TEST(Blit, SwappedCornersMirrorOnlyInTheFourPointForm) {
  MemPS src(3, 2), dst(3, 2);
  src.Set({{R, G, B}, {K, W, R}});
  Blit(dst, src, {{3, 0}, {0, 2}, {0, 0}, {3, 2}}, ROP_SRCCOPY);
  EXPECT_EQ(dst.Rows(), (Rows{{B, G, R}, {R, W, K}}));
  Blit(dst, src, {{0, 2}, {3, 0}, {0, 0}, {3, 2}}, ROP_SRCCOPY);
  EXPECT_EQ(dst.Rows(), (Rows{{K, W, R}, {R, G, B}}));
  // Three points: the target is normalised, so the picture keeps its orientation.
  Blit(dst, src, {{0, 2}, {3, 0}, {0, 0}}, ROP_SRCCOPY);
  EXPECT_EQ(dst.Rows(), src.Rows());
}

TEST(Blit, HugeAndFarRectanglesMapOnlyWhatShows) {
  MemPS src(2, 1), dst(4, 2);
  src.Set({{R, B}});
  dst.Fill(K);
  // Half of a huge target lies on the device: the left source pel covers all of it.
  const LONG big = 1 << 30;
  ASSERT_EQ(Blit(dst, src, {{-big, -big}, {big, big}, {0, 0}, {2, 1}}, ROP_SRCCOPY), GPI_OK);
  EXPECT_EQ(dst.Rows(), (Rows{{B, B, B, B}, {B, B, B, B}}));
  // Sources far outside the bitmap read nothing.
  dst.Fill(K);
  GpiSetBitmap(src.ps, 0);
  POINTL far[] = {{0, 0}, {4, 2}, {-big, -big}, {-big + 4, -big + 2}};
  ASSERT_EQ(GpiWCBitBlt(dst.ps, src.bm, 4, far, ROP_SRCCOPY, BBO_OR), GPI_OK);
  EXPECT_EQ(dst.Rows(), (Rows{{K, K, K, K}, {K, K, K, K}}));
  POINTL extreme[] = {{LONG(0x80000000), 0}, {0x7FFFFFFF, 1}, {0, 0}, {2, 1}};
  EXPECT_EQ(GpiWCBitBlt(dst.ps, src.bm, 4, extreme, ROP_SRCINVERT, BBO_AND), GPI_OK);
  // Target and source both spanning nearly the whole coordinate range: the mapping's
  // products pass 64 bits, yet the pels near the origin still map one to one.
  GpiSetBitmap(src.ps, src.bm);
  const LONG lo = LONG(0x80000000), hi = 0x7FFFFFFF;
  dst.Fill(K);
  ASSERT_EQ(Blit(dst, src, {{lo, lo}, {hi, hi}, {lo + 4, 0}, {hi - 3, 1}}, ROP_SRCCOPY), GPI_OK);
  EXPECT_EQ(dst.Rows(), (Rows{{R, B, K, K}, {R, B, K, K}}));
  // Compressed by a hair, OR-ing the source pels each target pel covers.
  dst.Fill(K);
  ASSERT_EQ(Blit(dst, src, {{lo + 4, lo}, {hi - 3, hi}, {lo, 0}, {hi, 1}}, ROP_SRCCOPY, BBO_OR),
            GPI_OK);
  EXPECT_EQ(dst.Rows(), (Rows{{K, R, K, K}, {K, R, K, K}}));
}

TEST(Blit, ClippedToARegionWithAHole) {
  MemPS src(8, 8), dst(8, 8);
  src.Fill(R);
  dst.Fill(K);
  RECTL outer{1, 1, 7, 7}, inner{3, 3, 5, 5};
  HRGN h = GpiCreateRegion(dst.ps, 1, &outer);
  HRGN hole = GpiCreateRegion(dst.ps, 1, &inner);
  GpiCombineRegion(dst.ps, h, h, hole, CRGN_DIFF);
  HRGN old = 0;
  ASSERT_EQ(GpiSetClipRegion(dst.ps, h, &old), RGN_COMPLEX);
  // A stretched blit goes through the same clip.
  Blit(dst, src, {{0, 0}, {8, 8}, {0, 0}, {2, 2}}, ROP_SRCCOPY);
  GpiSetClipRegion(dst.ps, 0, &old);
  for (LONG y = 0; y < 8; ++y)
    for (LONG x = 0; x < 8; ++x) {
      bool in = x >= 1 && x < 7 && y >= 1 && y < 7 && !(x >= 3 && x < 5 && y >= 3 && y < 5);
      ASSERT_EQ(dst.At(x, y), in ? R : K) << x << "," << y;
    }
  GpiDestroyRegion(0, h);
  GpiDestroyRegion(0, hole);
}

// Window PSes over a top-down surface: origins, and a window partly off the surface.
TEST(Blit, BetweenWindowAndMemoryPresentationSpaces) {
  gpitest::Canvas screen(8, 6, K);
  pixman_region32_t clip;
  pixman_region32_init(&clip);
  pm::Surface* surf = nullptr;
  LONG ox = 0, oy = 0;
  ASSERT_TRUE(pm::SurfacePSTarget(screen.hps, &surf, &ox, &oy, &clip));
  HPS a = pm::CreateSurfacePS(0, surf, 2, 1, 4, 3, nullptr, 0);
  MemPS src(2, 2);
  src.Set({{R, G}, {B, W}});
  ASSERT_EQ(GpiBitBlt(a, src.ps, 3, std::vector<POINTL>{{0, 0}, {2, 2}, {0, 0}}.data(), ROP_SRCCOPY,
                      BBO_IGNORE),
            GPI_OK);
  EXPECT_EQ(screen.At(2, 1), B);
  EXPECT_EQ(screen.At(3, 2), G);
  EXPECT_EQ(screen.At(1, 1), K);
  // Read back through a window that hangs off the left edge: only pels on the surface count.
  HPS off = pm::CreateSurfacePS(0, surf, -1, 1, 4, 3, nullptr, 0);
  MemPS back(4, 2);
  back.Fill(0x123456);
  ASSERT_EQ(GpiBitBlt(back.ps, off, 3, std::vector<POINTL>{{0, 0}, {4, 2}, {0, 0}}.data(),
                      ROP_SRCCOPY, BBO_IGNORE),
            GPI_OK);
  EXPECT_EQ(back.Rows(), (Rows{{0x123456, K, K, R}, {0x123456, K, K, B}}));
  pm::DestroySurfacePS(a);
  pm::DestroySurfacePS(off);
  pixman_region32_fini(&clip);
}

TEST(Blit, OverlappingSourceAndTargetInOneBitmap) {
  MemPS m(4, 3);
  m.Set({{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}});
  // Move the lower-left 3x2 block one up and one right, as a scroll does.
  ASSERT_EQ(GpiBitBlt(m.ps, m.ps, 3, std::vector<POINTL>{{1, 1}, {4, 3}, {0, 0}}.data(),
                      ROP_SRCCOPY, BBO_IGNORE),
            GPI_OK);
  EXPECT_EQ(m.Rows(), (Rows{{1, 5, 6, 7}, {5, 9, 10, 11}, {9, 10, 11, 12}}));
  // A source without pels is refused; operations without a source need none.
  MemPS empty(1, 1);
  GpiSetBitmap(empty.ps, 0);
  std::vector<POINTL> pts = {{0, 0}, {2, 2}, {0, 0}};
  EXPECT_EQ(GpiBitBlt(m.ps, empty.ps, 3, pts.data(), ROP_SRCCOPY, BBO_IGNORE), GPI_ERROR);
  EXPECT_EQ(GpiBitBlt(m.ps, empty.ps, 2, pts.data(), ROP_DSTINVERT, BBO_IGNORE), GPI_OK);
  EXPECT_EQ(m.At(0, 0), ~9u & 0xFFFFFF);
  GpiSetBitmap(empty.ps, empty.bm);
}

TEST(Blit, MonochromeSourcesTakeTheImageColours) {
  MemPS mono(3, 1, 1), dst(3, 1), mono2(3, 1, 1);
  mono.Set({{W, K, W}});
  dst.PS()->attrs.image.color = static_cast<LONG>(R);
  dst.PS()->attrs.image.backColor = static_cast<LONG>(B);
  Blit(dst, mono, {{0, 0}, {3, 1}, {0, 0}}, ROP_SRCCOPY);
  EXPECT_EQ(dst.Rows(), (Rows{{R, B, R}}));
  // 1 bpp onto 1 bpp copies the bits.
  Blit(mono2, mono, {{0, 0}, {3, 1}, {0, 0}}, ROP_SRCCOPY);
  EXPECT_EQ(mono2.Rows(), mono.Rows());
  // Colour into 1 bpp: each source pel is black or white by its nearest before the operation.
  MemPS colour(3, 1);
  colour.Set({{R, 0xC0C0C0, K}});
  Blit(mono2, colour, {{0, 0}, {3, 1}, {0, 0}}, ROP_SRCCOPY);
  EXPECT_EQ(mono2.Rows(), (Rows{{K, W, K}}));
  mono2.Fill(W);
  Blit(mono2, colour, {{0, 0}, {3, 1}, {0, 0}}, ROP_SRCINVERT);
  EXPECT_EQ(mono2.Rows(), (Rows{{W, K, W}}));
}

TEST(Blit, BitmapFormsAndTheirCorners) {
  MemPS holder(1, 1), dst(6, 4);
  BITMAPINFOHEADER2 h = Header(2, 2, 24);
  HBITMAP bm = GpiCreateBitmap(holder.ps, &h, 0, nullptr, nullptr);
  pm::LookupBitmap(bm)->pels = {R, G, B, W};  // top row first
  MemPS tmp(1, 1);
  // Target corners inclusive: (1,1)..(2,2) covers 2x2 pels, unstretched.
  dst.Fill(K);
  POINTL wc[] = {{1, 1}, {2, 2}, {0, 0}, {2, 2}};
  ASSERT_EQ(GpiWCBitBlt(dst.ps, bm, 4, wc, ROP_SRCCOPY, BBO_IGNORE), GPI_OK);
  EXPECT_EQ(dst.Rows(),
            (Rows{{K, K, K, K, K, K}, {K, R, G, K, K, K}, {K, B, W, K, K, K}, {K, K, K, K, K, K}}));
  // WinDrawBitmap at a point: the whole image with its bottom-left pel there.
  dst.Fill(K);
  POINTL at{4, 0};
  ASSERT_TRUE(WinDrawBitmap(dst.ps, bm, nullptr, &at, 0, 0, DBM_NORMAL));
  EXPECT_EQ(dst.At(4, 0), B);
  EXPECT_EQ(dst.At(5, 1), G);
  ASSERT_TRUE(WinDrawBitmap(dst.ps, bm, nullptr, &at, 0, 0, DBM_INVERT));
  EXPECT_EQ(dst.At(4, 0), B ^ W);
  // Stretched into a RECTL (exclusive corners).
  dst.Fill(K);
  RECTL into{0, 0, 4, 4};
  ASSERT_TRUE(
      WinDrawBitmap(dst.ps, bm, nullptr, reinterpret_cast<POINTL*>(&into), 0, 0, DBM_STRETCH));
  EXPECT_EQ(dst.At(0, 0), B);
  EXPECT_EQ(dst.At(1, 1), B);
  EXPECT_EQ(dst.At(3, 3), G);
  EXPECT_EQ(dst.At(4, 3), K);
  // A bitmap selected elsewhere is refused.
  GpiSetBitmap(tmp.ps, bm);
  EXPECT_EQ(GpiWCBitBlt(dst.ps, bm, 4, wc, ROP_SRCCOPY, BBO_IGNORE), GPI_ERROR);
  GpiSetBitmap(tmp.ps, 0);
  GpiDeleteBitmap(bm);
}

TEST(Blit, DrawBitmapColoursMonochromeAndHalftones) {
  MemPS holder(1, 1), dst(4, 2);
  BITMAPINFOHEADER2 h = Header(4, 2, 1);
  BYTE bits[8] = {0x90, 0, 0, 0, 0x60, 0, 0, 0};  // bottom row 1001, top row 0110
  alignas(4) BYTE info[64 + 8] = {};
  std::memcpy(info, &h, sizeof h);
  info[64 + 4] = info[64 + 5] = info[64 + 6] = 0xFF;  // 0 black, 1 white
  HBITMAP bm = GpiCreateBitmap(holder.ps, &h, CBM_INIT, bits, reinterpret_cast<BITMAPINFO2*>(info));
  ASSERT_NE(bm, 0u);
  POINTL at{0, 0};
  ASSERT_TRUE(WinDrawBitmap(dst.ps, bm, nullptr, &at, static_cast<LONG>(G), static_cast<LONG>(R),
                            DBM_NORMAL));
  EXPECT_EQ(dst.Rows(), (Rows{{R, G, G, R}, {G, R, R, G}}));
  dst.Fill(B);
  ASSERT_TRUE(WinDrawBitmap(dst.ps, bm, nullptr, &at, static_cast<LONG>(G), static_cast<LONG>(R),
                            DBM_HALFTONE));
  // Only pels with x + y even are drawn.
  EXPECT_EQ(dst.Rows(), (Rows{{B, G, B, R}, {G, B, R, B}}));
  GpiDeleteBitmap(bm);
}

TEST(Blit, PaintAndFrameRegion) {
  MemPS dst(10, 10);
  dst.Fill(K);
  SetArea(dst, R);
  RECTL rects[] = {{0, 0, 10, 10}};
  HRGN h = GpiCreateRegion(dst.ps, 1, rects);
  SIZEL thick{2, 1};
  ASSERT_EQ(GpiFrameRegion(dst.ps, h, &thick), GPI_OK);
  int n = 0;
  for (uint32_t v : dst.Rec()->pels) n += v == R;
  EXPECT_EQ(n, 100 - 6 * 8);
  EXPECT_EQ(dst.At(1, 5), R);
  EXPECT_EQ(dst.At(2, 5), K);
  EXPECT_EQ(dst.At(5, 0), R);
  EXPECT_EQ(dst.At(5, 1), K);
  SetArea(dst, G);
  ASSERT_EQ(GpiPaintRegion(dst.ps, h), GPI_OK);
  for (uint32_t v : dst.Rec()->pels) ASSERT_EQ(v, G);
  GpiDestroyRegion(dst.ps, h);
}

}  // namespace
