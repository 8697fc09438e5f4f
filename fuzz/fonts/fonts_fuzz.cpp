// First byte: 0 a bitmap resource, 1 a pointer resource, 2 a text call. Text calls draw on a
// surface with guard rows above and below that must stay untouched.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gpi/font.h"
#include "gpi/loadbmp.h"
#include "gpi/ps.h"
#include "internal/surface.h"
#include "pm/pm.h"

namespace {

// Turns the input into either one resource parse or a run of text calls. Reader hands out the
// fields and yields zeros once the bytes are used up, so even a short input goes through the whole
// call sequence in Text. The parsers get the raw pointer and length instead.
constexpr int kW = 96, kH = 64, kGuard = 4;
constexpr uint32_t kGuardPel = 0xA5A5A5;

struct Reader {
  const uint8_t* p;
  size_t n;
  uint8_t Byte() { return n ? (--n, *p++) : 0; }
  int32_t Word() {  // low byte first, in that order under any compiler
    uint8_t lo = Byte();
    return static_cast<int16_t>(lo | (Byte() << 8));
  }
};

void Text(Reader r) {
  // The buffer holds 96 * (64 + 8) = 6912 pels; the surface starts 384 pels in, which leaves four
  // whole rows at either end.
  std::vector<uint32_t> pels(static_cast<size_t>(kW) * (kH + 2 * kGuard), kGuardPel);
  pm::Surface s;
  s.bits = pels.data() + kW * kGuard;
  s.width = kW;
  s.height = kH;
  s.stride = kW * 4;
  HPS hps = pm::CreateSurfacePS(0, &s, 0, 0, kW, kH, nullptr, 0);
  const auto& cat = pm::FontCatalogue();
  FATTRS fat{};
  fat.usRecordLength = sizeof fat;
  if (!cat.empty()) {
    const pm::FontEntry& e = cat[r.Byte() % cat.size()];
    std::strncpy(fat.szFacename, e.face.c_str(), FACESIZE - 1);
  }
  fat.fsSelection = static_cast<USHORT>(r.Byte());
  fat.usCodePage = static_cast<USHORT>(r.Word());
  fat.lMaxBaselineExt = r.Word();
  fat.fsFontUse = static_cast<USHORT>(r.Byte());
  GpiCreateLogFont(hps, nullptr, 1, &fat);
  GpiSetCharSet(hps, 1);
  // In 16.16 fixed point 4096 is one sixteenth, so a word of 16 gives a box side of 1.0; the
  // largest product still fits 32 bits.
  SIZEF box = {r.Word() * 4096, r.Word() * 4096};
  GpiSetCharBox(hps, &box);
  GRADIENTL angle = {r.Word(), r.Word()};
  GpiSetCharAngle(hps, &angle);
  GpiSetMix(hps, r.Byte() % 18);
  GpiSetBackMix(hps, r.Byte() % 18);
  GpiSetLineType(hps, r.Byte() % 10);
  POINTL at = {r.Word(), r.Word()};
  ULONG options = r.Byte();
  options |= ULONG{r.Byte()} << 8;
  RECTL rect = {r.Word(), r.Word(), r.Word(), r.Word()};
  ULONG dt = r.Byte();
  dt |= ULONG{r.Byte()} << 8;
  std::vector<char> text(r.p, r.p + std::min<size_t>(r.n, 200));
  LONG n = static_cast<LONG>(text.size());
  std::vector<LONG> incs(text.size() + 1);
  for (size_t i = 0; i < text.size(); ++i) incs[i] = static_cast<int8_t>(text[i]);
  GpiCharStringPosAt(hps, &at, &rect, options, n, text.data(), incs.data());
  // One entry more than the characters, for the position after the last one.
  std::vector<POINTL> pos(text.size() + 1);
  GpiQueryCharStringPosAt(hps, &at, options, n, text.data(), incs.data(), pos.data());
  POINTL box5[TXTBOX_COUNT];
  GpiQueryTextBox(hps, n, text.data(), TXTBOX_COUNT, box5);
  // WinDrawText gets length -1 and needs the terminator; n was taken earlier, so the counted calls
  // leave it out.
  text.push_back(0);
  WinDrawText(hps, -1, text.data(), &rect, 0x123456, 0x654321, dt);
  pm::DestroySurfacePS(hps);
  // Walks both guards at once: i = 0 checks pels 0 and 6911.
  for (int i = 0; i < kW * kGuard; ++i)
    if (pels[static_cast<size_t>(i)] != kGuardPel || pels[pels.size() - 1 - static_cast<size_t>(i)] != kGuardPel)
      std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  Reader r{data + 1, size - 1};
  switch (data[0] % 3) {
    case 0: {
      pm::BitmapResource b;
      size_t used = 0;
      if (pm::ParseBitmapResource(r.p, r.n, &b, &used)) {
        uint32_t sum = 0;
        // Samples rows to bound the work: a height of 100 steps by 6, while heights below 16 need
        // the minimum of 1 for the loop to advance.
        for (LONG y = 0; y < b.cy; y += std::max<LONG>(1, b.cy / 16))
          for (LONG x = 0; x < b.cx; ++x) sum += b.Color(x, y);
        if (used > r.n) std::abort();
        (void)sum;
      }
      break;
    }
    case 1:
      if (HPOINTER h = pm::PointerFromResource(r.p, r.n)) WinDestroyPointer(h);
      break;
    default:
      Text(r);
  }
  return 0;
}
