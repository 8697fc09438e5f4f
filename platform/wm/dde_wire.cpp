// Encoding and checking of DDE frames and blocks.
#include "wm/dde_wire.h"

#include <cstring>

namespace pm::dde {
namespace {

// Builds a frame body by appending. Numbers go out low byte first whatever the machine's own
// order, so 0x1234 becomes 34 12; Reader undoes each step in the same order.
class Writer {
 public:
  void U8(uint8_t v) { mBytes.push_back(v); }
  void U16(uint16_t v) {
    U8(static_cast<uint8_t>(v));
    U8(static_cast<uint8_t>(v >> 8));
  }
  void U32(uint32_t v) {
    U16(static_cast<uint16_t>(v));
    U16(static_cast<uint16_t>(v >> 16));
  }
  // The length goes first and no terminator follows. A string over kMaxName is cut rather than
  // refused, because Reader::Str rejects a longer one and the whole frame with it.
  void Str(const std::string& s) {
    size_t n = s.size() < kMaxName ? s.size() : kMaxName;
    U16(static_cast<uint16_t>(n));
    mBytes.insert(mBytes.end(), s.begin(), s.begin() + static_cast<ptrdiff_t>(n));
  }
  // An absent context costs one zero byte; its fields are left out, so the reader must test the
  // flag before going on.
  void Ctx(const Context& c) {
    U8(c.present ? 1 : 0);
    if (c.present)
      for (uint32_t f : c.fields) U32(f);
  }
  void Bytes(const std::vector<uint8_t>& b) { mBytes.insert(mBytes.end(), b.begin(), b.end()); }
  // Moves the buffer out, so it has to be the last call on a writer.
  std::vector<uint8_t> Take() { return std::move(mBytes); }

 private:
  std::vector<uint8_t> mBytes;
};

// Walks a received buffer without copying it, so the buffer must outlive the reader. mPos never
// passes mSize, which keeps mSize - mPos from wrapping; bounds are tested by that subtraction
// because mPos + n could overflow. After a failed read the position may already have moved, as
// when U32 gets only its low half, so callers give up on the first FALSE.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : mData(data), mSize(size) {}
  bool U8(uint8_t* v) {
    if (mSize - mPos < 1) return false;
    *v = mData[mPos++];
    return true;
  }
  bool U16(uint16_t* v) {
    if (mSize - mPos < 2) return false;
    *v = static_cast<uint16_t>(mData[mPos] | (mData[mPos + 1] << 8));
    mPos += 2;
    return true;
  }
  bool U32(uint32_t* v) {
    uint16_t lo, hi;
    if (!U16(&lo) || !U16(&hi)) return false;
    *v = lo | (static_cast<uint32_t>(hi) << 16);
    return true;
  }
  bool Str(std::string* s) {
    uint16_t n;
    if (!U16(&n) || n > kMaxName || mSize - mPos < n) return false;
    s->assign(reinterpret_cast<const char*>(mData + mPos), n);
    mPos += n;
    // A zero inside the text is refused: the names are later handed on as C strings, which would
    // end early there.
    return s->find('\0') == std::string::npos;
  }
  bool Ctx(Context* c) {
    uint8_t present;
    if (!U8(&present) || present > 1) return false;
    c->present = present == 1;
    if (c->present)
      for (uint32_t& f : c->fields)
        if (!U32(&f)) return false;
    return true;
  }
  bool Bytes(size_t n, std::vector<uint8_t>* out) {
    if (mSize - mPos < n) return false;
    out->assign(mData + mPos, mData + mPos + n);
    mPos += n;
    return true;
  }
  bool AtEnd() const { return mPos == mSize; }

 private:
  const uint8_t* mData;
  size_t mSize;
  size_t mPos = 0;
};

// Put together byte by byte, so the block needs no alignment and the byte order is fixed.
uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Get32(const uint8_t* p) { return Get16(p) | (static_cast<uint32_t>(Get16(p + 2)) << 16); }

// Equals sizeof(DDESTRUCT), which dde.cpp asserts; neither the item name nor the data may start
// before it.
constexpr size_t kHeader = 12;

// The two initiation messages travel as frames of their own and carry a DDEINIT instead of a
// block, so a post may not name them. WinDdePostMsg refuses the same two on the sending side.
bool PostableMessage(uint32_t msg) {
  return msg >= WM_DDE_FIRST && msg <= WM_DDE_LAST && msg != WM_DDE_INITIATE &&
         msg != WM_DDE_INITIATEACK;
}

}  // namespace

// The order of fields here is the format: any change must be made in DecodeFrame too.
std::vector<uint8_t> EncodeFrame(const Frame& f) {
  Writer w;
  w.U8(static_cast<uint8_t>(f.type));
  switch (f.type) {
    case FrameType::Initiate:
      w.U32(f.pid);
      w.U32(f.hwndFrom);
      w.Str(f.app);
      w.Str(f.topic);
      w.Ctx(f.context);
      break;
    case FrameType::InitiateReply: {
      // Capped to the count DecodeFrame accepts; one answer more would lose the whole reply.
      size_t n = f.answers.size() < kMaxAnswers ? f.answers.size() : kMaxAnswers;
      w.U16(static_cast<uint16_t>(n));
      for (size_t i = 0; i < n; ++i) {
        w.U32(f.answers[i].hwndServer);
        w.Str(f.answers[i].app);
        w.Str(f.answers[i].topic);
        w.Ctx(f.answers[i].context);
      }
      break;
    }
    case FrameType::Post:
      w.U32(f.pid);
      w.U32(f.hwndFrom);
      w.U32(f.hwndTo);
      w.U32(f.msg);
      w.U8(f.hasBlock ? 1 : 0);
      if (f.hasBlock) {
        w.U32(static_cast<uint32_t>(f.block.size()));
        w.Bytes(f.block);
      }
      break;
    case FrameType::PostReply:
      w.U8(f.ok ? 1 : 0);
      break;
  }
  return w.Take();
}

// All or nothing: a short field, a flag other than 0 or 1, or a count over its limit rejects the
// frame. The pid read here is only the sender's claim; the listener compares it with the socket's
// peer.
std::optional<Frame> DecodeFrame(const uint8_t* data, size_t size) {
  if (!data || size == 0 || size > kMaxFrame) return std::nullopt;
  Reader r(data, size);
  Frame f;
  uint8_t type;
  if (!r.U8(&type)) return std::nullopt;
  // Switches on the raw byte, so an unknown value is refused before it can become a FrameType.
  switch (type) {
    case static_cast<uint8_t>(FrameType::Initiate):
      f.type = FrameType::Initiate;
      if (!r.U32(&f.pid) || !r.U32(&f.hwndFrom) || !r.Str(&f.app) || !r.Str(&f.topic) ||
          !r.Ctx(&f.context))
        return std::nullopt;
      break;
    case static_cast<uint8_t>(FrameType::InitiateReply): {
      f.type = FrameType::InitiateReply;
      uint16_t n;
      if (!r.U16(&n) || n > kMaxAnswers) return std::nullopt;
      for (uint16_t i = 0; i < n; ++i) {
        Answer a;
        if (!r.U32(&a.hwndServer) || !r.Str(&a.app) || !r.Str(&a.topic) || !r.Ctx(&a.context))
          return std::nullopt;
        f.answers.push_back(std::move(a));
      }
      break;
    }
    case static_cast<uint8_t>(FrameType::Post): {
      f.type = FrameType::Post;
      uint8_t has;
      if (!r.U32(&f.pid) || !r.U32(&f.hwndFrom) || !r.U32(&f.hwndTo) || !r.U32(&f.msg) ||
          !r.U8(&has) || has > 1 || !PostableMessage(f.msg))
        return std::nullopt;
      f.hasBlock = has == 1;
      if (f.hasBlock) {
        uint32_t len;
        // The length is held to kMaxBlock and to the bytes really present before anything is
        // copied.
        if (!r.U32(&len) || len > kMaxBlock || !r.Bytes(len, &f.block)) return std::nullopt;
        if (!CheckBlock(f.block.data(), f.block.size())) return std::nullopt;
      }
      break;
    }
    case static_cast<uint8_t>(FrameType::PostReply): {
      f.type = FrameType::PostReply;
      uint8_t ok;
      if (!r.U8(&ok) || ok > 1) return std::nullopt;
      f.ok = ok == 1;
      break;
    }
    default:
      return std::nullopt;
  }
  // Bytes left over mean the two sides disagree on the layout, so the frame is refused.
  if (!r.AtEnd()) return std::nullopt;
  return f;
}

// Run by the sender before a post and by the receiver on decoding. The header length is tested
// first, since the reads below need all 12 bytes.
bool CheckBlock(const uint8_t* block, size_t len) {
  if (!block || len < kHeader || len > kMaxBlock) return false;
  uint32_t cbData = Get32(block);
  uint16_t format = Get16(block + 6);
  uint16_t offItem = Get16(block + 8);
  uint16_t offData = Get16(block + 10);
  if (cbData > len) return false;
  if (offItem < kHeader || offItem >= len) return false;
  // The item name must end inside the block; the line above ensures there is at least one byte to
  // search.
  if (!std::memchr(block + offItem, 0, len - offItem)) return false;
  // Data may start exactly at the end, meaning none: item "A" at 12 with its zero at 13 and
  // offData 14 passes with len 14.
  if (offData < kHeader || offData > len) return false;
  if (format == DDEFMT_TEXT && offData < len && !std::memchr(block + offData, 0, len - offData))
    return false;
  return true;
}

// Finds how many bytes to send when only the readable run is known. It takes the furthest end
// among header, cbData, item and data: item "AB" at 12 ends at 15, and binary data at 15 with
// cbData 5 ends at 20, so 20. Offsets out of range are skipped here and left for CheckBlock to
// refuse.
size_t BlockExtent(const uint8_t* block, size_t avail) {
  if (!block || avail < kHeader) return avail < kHeader ? avail : kHeader;
  size_t end = kHeader;
  uint32_t cbData = Get32(block);
  uint16_t format = Get16(block + 6);
  size_t offItem = Get16(block + 8);
  size_t offData = Get16(block + 10);
  if (cbData > end) end = cbData;
  if (offItem >= kHeader && offItem < avail) {
    const void* nul = std::memchr(block + offItem, 0, avail - offItem);
    // Without a terminator the extent runs to avail, and CheckBlock then finds none either and
    // refuses the block.
    size_t itemEnd = nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - block) + 1 : avail;
    if (itemEnd > end) end = itemEnd;
  }
  if (offData >= kHeader && offData < avail) {
    size_t dataEnd;
    // Text is measured by its terminator, not by cbData.
    if (format == DDEFMT_TEXT) {
      const void* nul = std::memchr(block + offData, 0, avail - offData);
      dataEnd = nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - block) + 1 : avail;
    } else {
      dataEnd = offData + cbData;
    }
    if (dataEnd > end) end = dataEnd;
  }
  // Clipped, since cbData comes from the block and may claim more than is readable.
  return end < avail ? end : avail;
}

}  // namespace pm::dde
