// The local channel: a private folder, sockets only the user may use, frames answered, broken
// frames dropped, a post answered even by a program that ends meanwhile.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>

#include "test_support.h"
#include "wm/dde_channel.h"

namespace {

using namespace pm::dde;

std::atomic<int> sHandled{0};

// The other program below: where its post and its end have got to.
struct Ending {
  std::mutex m;
  std::condition_variable cv;
  int stage = 0;  // 1: a post handed over, 2: the program is ending
  void Reach(int s) {
    std::lock_guard<std::mutex> l(m);
    stage = s;
    cv.notify_all();
  }
  void Await(int s) {
    std::unique_lock<std::mutex> l(m);
    cv.wait(l, [&] { return stage >= s; });
  }
};
Ending* sEnding = nullptr;

// Runs first, while this program has no listener of its own to hand down to the other one.
TEST(DdeChannel, AProgramEndingRightAfterAPostStillAnswersIt) {
  std::string runtime = std::filesystem::absolute(qxtest::OutputDir()).string() + "/dde_runtime";
  mkdir(runtime.c_str(), 0700);
  chmod(runtime.c_str(), 0700);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  std::fflush(nullptr);  // nothing buffered here is written twice
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Handles the post and, before answering it, ends: the answer is due while it exits.
    close(ready[0]);
    // On one processor the ending thread runs on while the listener waits for its turn.
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu() < 0 ? 0 : sched_getcpu(), &one);
    sched_setaffinity(0, sizeof one, &one);
    sEnding = new Ending;
    bool ok = StartListener([](const Frame&, uint32_t) -> std::optional<Frame> {
      sEnding->Reach(1);
      sEnding->Await(2);
      sched_yield();  // the ending thread first, unless it waits for this answer
      Frame reply;
      reply.type = FrameType::PostReply;
      reply.ok = true;
      return reply;
    });
    std::atexit([] { sEnding->Reach(2); });  // runs before the listener's own clean-up
    char c = ok ? 1 : 0;
    if (write(ready[1], &c, 1) != 1) _exit(2);
    sEnding->Await(1);
    std::exit(0);
  }
  close(ready[1]);
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  close(ready[0]);
  Frame post;
  post.type = FrameType::Post;
  post.pid = static_cast<uint32_t>(getpid());
  post.msg = WM_DDE_TERMINATE;
  std::optional<Frame> reply;
  if (c == 1) reply = Exchange(static_cast<uint32_t>(child), post, 2000);
  if (!reply) kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_EQ(c, 1);
  ASSERT_TRUE(reply);
  EXPECT_TRUE(reply->ok);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(DdeChannel, FolderAndSocketArePrivateAndFramesAreAnswered) {
  // A runtime folder that others may enter is not used; the fallback is.
  std::string base = std::filesystem::absolute(qxtest::OutputDir()).string();
  std::string open = base + "/dde_open_runtime";
  mkdir(open.c_str(), 0777);
  chmod(open.c_str(), 0777);
  setenv("XDG_RUNTIME_DIR", open.c_str(), 1);
  EXPECT_EQ(SocketFolder(), "/tmp/pm-dde-" + std::to_string(getuid()));

  std::string runtime = base + "/dde_runtime";
  mkdir(runtime.c_str(), 0700);
  chmod(runtime.c_str(), 0700);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  std::string folder = SocketFolder();
  EXPECT_EQ(folder, runtime + "/pm-dde");
  chmod(folder.c_str(), 0755);  // opened up behind our back: closed again on the next use
  EXPECT_EQ(SocketFolder(), folder);
  struct stat st;
  ASSERT_EQ(stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  ASSERT_TRUE(StartListener([](const Frame& f, uint32_t peer) -> std::optional<Frame> {
    ++sHandled;
    EXPECT_EQ(peer, static_cast<uint32_t>(getpid()));
    Frame reply;
    reply.type = FrameType::PostReply;
    reply.ok = f.msg == WM_DDE_TERMINATE;
    return reply;
  }));
  std::string sock = folder + "/" + std::to_string(getpid());
  ASSERT_EQ(stat(sock.c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  Frame post;
  post.type = FrameType::Post;
  post.pid = static_cast<uint32_t>(getpid());
  post.msg = WM_DDE_TERMINATE;
  auto reply = Exchange(static_cast<uint32_t>(getpid()), post, 2000);
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->type, FrameType::PostReply);
  EXPECT_TRUE(reply->ok);
  EXPECT_EQ(sHandled.load(), 1);

  // A frame that claims another program, and bytes that are no frame, get no answer.
  post.pid = 1;
  EXPECT_FALSE(Exchange(static_cast<uint32_t>(getpid()), post, 2000));
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strcpy(addr.sun_path, sock.c_str());
  ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  const unsigned char junk[] = {5, 0, 0, 0, 3, 1, 2, 3, 4};
  ASSERT_EQ(send(fd, junk, sizeof junk, 0), ssize_t(sizeof junk));
  char c;
  EXPECT_EQ(recv(fd, &c, 1, 0), 0);  // closed without an answer
  close(fd);
  EXPECT_EQ(sHandled.load(), 1);

  // Nobody listens under a number that has no program.
  EXPECT_FALSE(Exchange(0x7FFFFFF0u, post, 100));
}

}  // namespace
