// Unix-domain sockets for DDE between programs.
#include "wm/dde_channel.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace pm::dde {
namespace {

// A folder that exists, is no link, belongs to us and lets nobody else in. `ours`: made when
// missing, and closed to others when it is open.
bool PrivateFolder(const std::string& path, bool ours) {
  if (ours) mkdir(path.c_str(), 0700);
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) return false;
  if ((st.st_mode & 077) == 0) return true;
  return ours && chmod(path.c_str(), 0700) == 0;
}

bool SocketAddress(uint32_t pid, sockaddr_un* addr) {
  std::string folder = SocketFolder();
  if (folder.empty()) return false;
  std::string path = folder + "/" + std::to_string(pid);
  if (path.size() >= sizeof addr->sun_path) return false;
  std::memset(addr, 0, sizeof *addr);
  addr->sun_family = AF_UNIX;
  std::memcpy(addr->sun_path, path.c_str(), path.size() + 1);
  return true;
}

bool PeerIsUs(int fd, uint32_t* pid) {
  ucred cred;
  socklen_t len = sizeof cred;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred) return false;
  if (pid) *pid = static_cast<uint32_t>(cred.pid);
  return cred.uid == getuid();
}

// Waits for the socket to be ready until the deadline; FALSE on timeout or error.
bool WaitReady(int fd, short events, int timeoutMs) {
  pollfd p{fd, events, 0};
  for (;;) {
    int rc = poll(&p, 1, timeoutMs);
    if (rc > 0) return (p.revents & (events | POLLHUP)) != 0;
    if (rc == 0 || errno != EINTR) return false;
  }
}

bool WriteAll(int fd, const uint8_t* data, size_t size, int timeoutMs) {
  while (size) {
    if (!WaitReady(fd, POLLOUT, timeoutMs)) return false;
    ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool ReadAll(int fd, uint8_t* data, size_t size, int timeoutMs) {
  while (size) {
    if (!WaitReady(fd, POLLIN, timeoutMs)) return false;
    ssize_t n = recv(fd, data, size, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool SendFrame(int fd, const Frame& frame, int timeoutMs) {
  std::vector<uint8_t> body = EncodeFrame(frame);
  uint32_t n = static_cast<uint32_t>(body.size());
  uint8_t head[4] = {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
  return WriteAll(fd, head, 4, timeoutMs) && WriteAll(fd, body.data(), body.size(), timeoutMs);
}

std::optional<Frame> ReceiveFrame(int fd, int timeoutMs) {
  uint8_t head[4];
  if (!ReadAll(fd, head, 4, timeoutMs)) return std::nullopt;
  uint32_t n = head[0] | (head[1] << 8) | (head[2] << 16) | (static_cast<uint32_t>(head[3]) << 24);
  if (n == 0 || n > kMaxFrame) return std::nullopt;
  std::vector<uint8_t> body(n);
  if (!ReadAll(fd, body.data(), n, timeoutMs)) return std::nullopt;
  return DecodeFrame(body.data(), body.size());
}

constexpr int kListenerReadMs = 2000;
constexpr int kConnectRetryMs = 20;

struct Listener {
  std::mutex mutex;
  bool started = false;
  int fd = -1;
  std::string path;
  FrameHandler handler;
  std::thread::id thread;
  bool closing = false;    // the program is ending: nothing more is taken on
  bool answering = false;  // a post is being handed over and answered
  std::condition_variable answered;
};

Listener& TheListener() {
  static Listener* l = new Listener;
  return *l;
}

// At exit. A post the listener has handed to a window may be handled, and the program end,
// before its answer is out; the sender would then take a delivered message for a lost one.
// So the answer under way is let out first (within the usual wait).
void RemoveSocket() {
  Listener& l = TheListener();
  std::unique_lock<std::mutex> lock(l.mutex);
  l.closing = true;
  if (!l.path.empty()) unlink(l.path.c_str());
  if (std::this_thread::get_id() != l.thread)
    l.answered.wait_for(lock, std::chrono::milliseconds(kListenerReadMs),
                        [&] { return !l.answering; });
}

// FALSE once the program is ending.
bool BeginAnswer(Listener& l) {
  std::lock_guard<std::mutex> lock(l.mutex);
  if (l.closing) return false;
  l.answering = true;
  return true;
}

void EndAnswer(Listener& l) {
  {
    std::lock_guard<std::mutex> lock(l.mutex);
    l.answering = false;
  }
  l.answered.notify_all();
}

void Serve(int listenFd) {
  Listener& l = TheListener();
  for (;;) {
    int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
        poll(nullptr, 0, 100);  // out of resources: let others finish first
        continue;
      }
      return;
    }
    uint32_t peerPid = 0;
    if (PeerIsUs(fd, &peerPid)) {
      std::optional<Frame> frame = ReceiveFrame(fd, kListenerReadMs);
      // A frame that names a program must come from that program.
      bool honest = frame && (frame->type == FrameType::Initiate || frame->type == FrameType::Post
                                  ? frame->pid == peerPid
                                  : false);
      // Posts are waited for at exit (RemoveSocket); initiations are not, since answering one
      // needs the windows' own thread, which an ending program no longer runs.
      bool post = honest && frame->type == FrameType::Post;
      if (honest && (!post || BeginAnswer(l))) {
        std::optional<Frame> reply = l.handler(*frame, peerPid);
        if (reply) SendFrame(fd, *reply, kListenerReadMs);
        if (post) EndAnswer(l);
      }
    }
    close(fd);
  }
}

}  // namespace

std::string SocketFolder() {
  // Checked on every use: a folder opened up or replaced meanwhile is not trusted blindly.
  std::string folder;
  const char* xdg = std::getenv("XDG_RUNTIME_DIR");
  if (xdg && xdg[0] == '/' && PrivateFolder(xdg, false)) {
    std::string path = std::string(xdg) + "/pm-dde";
    if (PrivateFolder(path, true)) folder = path;
  }
  if (folder.empty()) {
    std::string path = "/tmp/pm-dde-" + std::to_string(getuid());
    if (PrivateFolder(path, true)) folder = path;
  }
  return folder;
}

bool StartListener(FrameHandler handler) {
  Listener& l = TheListener();
  std::lock_guard<std::mutex> lock(l.mutex);
  if (l.started) return l.fd >= 0;
  l.started = true;
  sockaddr_un addr;
  uint32_t self = static_cast<uint32_t>(getpid());
  if (!SocketAddress(self, &addr)) return false;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  unlink(addr.sun_path);  // left by an earlier program with our number
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      chmod(addr.sun_path, 0600) != 0 || listen(fd, 16) != 0) {
    close(fd);
    unlink(addr.sun_path);
    return false;
  }
  l.fd = fd;
  l.path = addr.sun_path;
  l.handler = std::move(handler);
  std::atexit(RemoveSocket);
  std::thread serve(Serve, fd);
  l.thread = serve.get_id();
  serve.detach();
  return true;
}

std::vector<uint32_t> Peers() {
  std::vector<uint32_t> pids;
  std::string folder = SocketFolder();
  if (folder.empty()) return pids;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return pids;
  uint32_t self = static_cast<uint32_t>(getpid());
  while (dirent* e = readdir(dir)) {
    char* end = nullptr;
    unsigned long pid = std::strtoul(e->d_name, &end, 10);
    if (e->d_name[0] < '1' || e->d_name[0] > '9' || *end || pid == self || pid > 0x7FFFFFFF)
      continue;
    pids.push_back(static_cast<uint32_t>(pid));
  }
  closedir(dir);
  return pids;
}

std::optional<Frame> Exchange(uint32_t pid, const Frame& frame, int timeoutMs) {
  sockaddr_un addr;
  if (!SocketAddress(pid, &addr)) return std::nullopt;
  // Non-blocking, so a program whose listener is busy (its backlog full while it waits on
  // us in turn) cannot hold the caller past the timeout.
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return std::nullopt;
  int rc;
  for (int waited = 0;; waited += kConnectRetryMs) {
    rc = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    if (rc == 0 || (errno != EAGAIN && errno != EINTR) || waited >= timeoutMs) break;
    poll(nullptr, 0, kConnectRetryMs);
  }
  if (rc != 0) {
    int err = errno;
    close(fd);
    // The socket of a program that has ended: tidy it away.
    if ((err == ECONNREFUSED || err == ENOENT) && kill(static_cast<pid_t>(pid), 0) != 0 &&
        errno == ESRCH)
      unlink(addr.sun_path);
    return std::nullopt;
  }
  std::optional<Frame> reply;
  uint32_t serverPid = 0;
  if (PeerIsUs(fd, &serverPid) && serverPid == pid && SendFrame(fd, frame, timeoutMs))
    reply = ReceiveFrame(fd, timeoutMs);
  close(fd);
  return reply;
}

}  // namespace pm::dde
