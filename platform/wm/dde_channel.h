// The local channel that carries DDE between programs of one user: one Unix-domain socket per
// program, named by its process number, in a folder only the user can enter. Each exchange is
// one connection: a frame there, a frame back. Both ends check that the other runs as the
// same user.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "wm/dde_wire.h"

namespace pm::dde {

// The folder of the sockets: $XDG_RUNTIME_DIR/pm-dde, or /tmp/pm-dde-<uid> without one; made
// with mode 0700 and refused when it belongs to someone else or others may enter it. Empty
// when there is none to be had.
std::string SocketFolder();

// Answers a frame that arrived from program peerPid (its claimed process number already
// checked against the socket's peer); nothing = no answer is sent.
using FrameHandler = std::function<std::optional<Frame>(const Frame& frame, uint32_t peerPid)>;

// Starts listening (once per process) with the handler; FALSE when the socket cannot be made.
// When the program ends, a post being answered is answered before it goes (within the usual
// wait); nothing more is taken on.
bool StartListener(FrameHandler handler);
// The process numbers of the other programs that listen.
std::vector<uint32_t> Peers();
// Sends a frame to program pid and waits up to timeoutMs (real time) for its answer.
std::optional<Frame> Exchange(uint32_t pid, const Frame& frame, int timeoutMs);

}  // namespace pm::dde
