// DDE blocks and frames from other programs: what is accepted and what is dropped.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "wm/dde_wire.h"

namespace {

using namespace pm::dde;

// A block as the library writes one: item at 12, data after it, size counting the whole block.
std::vector<uint8_t> Block(const std::string& item, const std::string& data, uint16_t format = 1) {
  std::vector<uint8_t> b(12 + item.size() + 1 + data.size() + 1, 0);
  uint32_t size = static_cast<uint32_t>(b.size());
  uint16_t offData = static_cast<uint16_t>(item.size() + 13);
  uint8_t head[12] = {uint8_t(size), uint8_t(size >> 8), uint8_t(size >> 16), uint8_t(size >> 24),
                      DDE_FACKREQ, 0, uint8_t(format), 0, 12, 0, uint8_t(offData),
                      uint8_t(offData >> 8)};
  std::memcpy(b.data(), head, 12);
  std::memcpy(b.data() + 12, item.data(), item.size());
  std::memcpy(b.data() + offData, data.data(), data.size());
  return b;
}

TEST(DdeWire, BlockChecks) {
  struct Case {
    const char* what;
    size_t at;      // byte to change (SIZE_MAX: none)
    uint8_t value;
    size_t cut;     // bytes removed from the end
    bool ok;
  } cases[] = {
      {"as written", SIZE_MAX, 0, 0, true},
      {"header only", SIZE_MAX, 0, 100, false},
      {"item before the header", 8, 4, 0, false},
      {"item past the end", 8, 200, 0, false},
      {"data past the end", 10, 200, 0, false},
      {"size past the end", 1, 1, 0, false},
      {"item without its NUL", SIZE_MAX, 0, 0, true},  // replaced below
      {"text without its NUL", SIZE_MAX, 0, 1, false},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> b = Block("Open", "a.txt");
    if (c.at != SIZE_MAX) b[c.at] = c.value;
    if (c.cut) b.resize(c.cut >= b.size() ? 12 : b.size() - c.cut);
    if (std::string(c.what) == "text without its NUL") b[0] = static_cast<uint8_t>(b.size());
    if (std::string(c.what) == "item without its NUL") {
      // The item runs to the end: no terminator anywhere after it.
      b = Block("Open", "");
      b[10] = static_cast<uint8_t>(b.size());
      b.back() = 'x';
      b[16] = 'y';
      EXPECT_FALSE(CheckBlock(b.data(), b.size())) << c.what;
      continue;
    }
    EXPECT_EQ(CheckBlock(b.data(), b.size()), c.ok) << c.what;
  }
  // Binary data need not end with a NUL; the data offset may be the very end (no data).
  std::vector<uint8_t> bin = Block("Item", "xy", 7);
  bin.pop_back();
  bin[0] = static_cast<uint8_t>(bin.size());
  EXPECT_TRUE(CheckBlock(bin.data(), bin.size()));
  std::vector<uint8_t> none = Block("Item", "", 0);
  none.pop_back();
  none[0] = static_cast<uint8_t>(none.size());
  none[10] = static_cast<uint8_t>(none.size());
  EXPECT_TRUE(CheckBlock(none.data(), none.size()));
}

TEST(DdeWire, BlockExtentFindsTheBytesThatBelong) {
  std::vector<uint8_t> b = Block("Open", "a.txt");
  size_t size = b.size();
  b.resize(4096, 0);  // as it lies in a page of shared memory
  EXPECT_EQ(BlockExtent(b.data(), b.size()), size);
  b[0] = 0;  // a writer that left the size 0 still has its item and data counted
  EXPECT_EQ(BlockExtent(b.data(), b.size()), size);
  EXPECT_EQ(BlockExtent(b.data(), 20), 20u);  // never past what is readable
}

TEST(DdeWire, FramesRoundTripAndBrokenOnesAreRefused) {
  Frame post;
  post.type = FrameType::Post;
  post.pid = 77;
  post.hwndFrom = 5;
  post.hwndTo = 9;
  post.msg = WM_DDE_POKE;
  post.hasBlock = true;
  post.block = Block("Print", "x");
  std::vector<uint8_t> bytes = EncodeFrame(post);
  auto back = DecodeFrame(bytes.data(), bytes.size());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->block, post.block);
  EXPECT_EQ(back->msg, unsigned(WM_DDE_POKE));
  EXPECT_EQ(back->hwndTo, 9u);

  // Every truncation and one byte too many are refused.
  for (size_t n = 0; n < bytes.size(); ++n) EXPECT_FALSE(DecodeFrame(bytes.data(), n)) << n;
  bytes.push_back(0);
  EXPECT_FALSE(DecodeFrame(bytes.data(), bytes.size()));

  // The initiation pair does not travel as a post; a post's block must pass the check.
  post.msg = WM_DDE_INITIATEACK;
  bytes = EncodeFrame(post);
  EXPECT_FALSE(DecodeFrame(bytes.data(), bytes.size()));
  post.msg = WM_DDE_ACK;
  post.block[8] = 200;
  bytes = EncodeFrame(post);
  EXPECT_FALSE(DecodeFrame(bytes.data(), bytes.size()));

  Frame init;
  init.type = FrameType::Initiate;
  init.app = "EDITOR";
  init.topic = "QXAppEvent";
  init.context.present = true;
  init.context.fields[2] = 49;
  bytes = EncodeFrame(init);
  back = DecodeFrame(bytes.data(), bytes.size());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->topic, "QXAppEvent");
  EXPECT_EQ(back->context.fields[2], 49u);
  bytes[1 + 8 + 2 + 1] = 0;  // a NUL inside the application name
  EXPECT_FALSE(DecodeFrame(bytes.data(), bytes.size()));
}

}  // namespace
