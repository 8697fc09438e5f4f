// DDE between programs: the frames on the local socket and the checks on the blocks they carry.
// Everything is read field by field, little-endian, with every length checked.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pm/dde.h"

namespace pm::dde {

constexpr size_t kMaxBlock = 1u << 20;       // a DDE block between programs
constexpr size_t kMaxFrame = kMaxBlock + 64;  // a frame: a block and its addressing
constexpr size_t kMaxName = 255;              // application and topic names
constexpr size_t kMaxAnswers = 64;            // servers answering one initiation

enum class FrameType : uint8_t { Initiate = 1, InitiateReply = 2, Post = 3, PostReply = 4 };

struct Context {
  bool present = false;
  uint32_t fields[6] = {};  // CONVCONTEXT, field by field
};

struct Answer {
  uint32_t hwndServer = 0;
  std::string app, topic;
  Context context;
};

struct Frame {
  FrameType type = FrameType::PostReply;
  uint32_t pid = 0;         // the sending program (Initiate, Post)
  uint32_t hwndFrom = 0;    // Initiate: the client; Post: the sender
  uint32_t hwndTo = 0;      // Post
  uint32_t msg = 0;         // Post: a WM_DDE_* message other than the initiation pair
  std::string app, topic;   // Initiate
  Context context;          // Initiate
  std::vector<Answer> answers;   // InitiateReply
  bool hasBlock = false;         // Post
  std::vector<uint8_t> block;    // Post: a checked DDESTRUCT block
  bool ok = false;               // PostReply
};

// The body of a frame (the part after its 4-byte length). The length prefix is added by the
// transport.
std::vector<uint8_t> EncodeFrame(const Frame& frame);
// A frame from its body; nothing when anything is out of place (unknown type, a length past
// the end, bytes left over, a name with a NUL or too long, a block that fails CheckBlock).
std::optional<Frame> DecodeFrame(const uint8_t* data, size_t size);

// TRUE when the len bytes hold a sound DDESTRUCT: the header, an item name that starts inside
// and ends with its NUL inside, a data offset inside (or at the end), cbData not past the end,
// and text data ending with a NUL inside.
bool CheckBlock(const uint8_t* block, size_t len);
// How many bytes of a block in memory (readable for avail bytes) belong to it: up to the end
// of its item name, of its data and of cbData, whichever is last, but at most avail.
size_t BlockExtent(const uint8_t* block, size_t avail);

}  // namespace pm::dde
