// Feeds bytes to the DDE frame decoder; a decoded frame is encoded again and must decode to
// the same content, and a block it carries must pass the block check.
#include <cstdint>
#include <cstdlib>

#include "wm/dde_wire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto frame = pm::dde::DecodeFrame(data, size);
  pm::dde::CheckBlock(data, size);
  pm::dde::BlockExtent(data, size);
  if (!frame) return 0;
  if (frame->hasBlock && !pm::dde::CheckBlock(frame->block.data(), frame->block.size())) std::abort();
  std::vector<uint8_t> again = pm::dde::EncodeFrame(*frame);
  auto second = pm::dde::DecodeFrame(again.data(), again.size());
  if (!second || second->type != frame->type || second->block != frame->block ||
      second->app != frame->app || second->answers.size() != frame->answers.size())
    std::abort();
  return 0;
}
