// DDE conversations within this program and with another program started for the test.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <string>
#include <vector>

#include "pm/pm.h"
#include "test_support.h"
#include "wm/dde_wire.h"
#include "wm/dde_channel.h"

namespace {

// A block as applications write one: item at 12, data after it.
PDDESTRUCT MakeBlock(const char* item, const char* data, USHORT status) {
  size_t il = std::strlen(item), dl = std::strlen(data);
  ULONG size = static_cast<ULONG>(il + dl + 14);
  PVOID mem = nullptr;
  if (DosAllocSharedMem(&mem, nullptr, size,
                        PAG_COMMIT | PAG_READ | PAG_WRITE | OBJ_GIVEABLE | OBJ_GETTABLE))
    return nullptr;
  auto* dde = static_cast<PDDESTRUCT>(mem);
  dde->cbData = size;
  dde->fsStatus = status;
  dde->usFormat = DDEFMT_TEXT;
  dde->offszItemName = 12;
  dde->offabData = static_cast<USHORT>(il + 13);
  std::memcpy(DDES_PSZITEMNAME(dde), item, il + 1);
  std::memcpy(DDES_PABDATA(dde), data, dl + 1);
  return dde;
}

// The conversations of this test stay among its own programs: a socket folder of its own,
// chosen before the first message queue starts listening.
std::string sFolder;
const bool sPrivateFolder = [] {
  sFolder = "/tmp/pm-dde-test-" + std::to_string(getpid());
  mkdir(sFolder.c_str(), 0700);
  setenv("XDG_RUNTIME_DIR", sFolder.c_str(), 1);
  // Registered before the listener's own clean-up, so it runs after it.
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(sFolder, ec);
  });
  return true;
}();

bool IsFreed(PVOID p) {
  ULONG cb = 1, flags = 0;
  return DosQueryMem(p, &cb, &flags) == NO_ERROR && flags == PAG_FREE;
}

struct Seen {
  ULONG msg;
  HWND partner;
  std::string item, data, app, topic;
  USHORT status;
  ULONG country;
};

std::vector<Seen> sSeen;
const char* sServes = "SERVER";  // the application name a window answers to

MRESULT EXPENTRY DdeProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg < WM_DDE_FIRST || msg > WM_DDE_LAST) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  Seen s{msg, HWNDFROMMP(mp1), "", "", "", "", 0, 0};
  if (msg == WM_DDE_INITIATE || msg == WM_DDE_INITIATEACK) {
    auto* init = static_cast<PDDEINIT>(PVOIDFROMMP(mp2));
    s.app = init->pszAppName;
    s.topic = init->pszTopic;
    if (PCONVCONTEXT c = DDEI_PCONVCONTEXT(init)) s.country = c->idCountry;
    sSeen.push_back(s);
    if (msg == WM_DDE_INITIATE && s.app == sServes && HWNDFROMMP(mp1) != hwnd)
      WinDdeRespond(hwnd, HWNDFROMMP(mp1), sServes, "QXAppEvent", DDEI_PCONVCONTEXT(init));
    if (msg == WM_DDE_INITIATEACK) DosFreeMem(init);
    return 0;
  }
  if (auto* dde = static_cast<PDDESTRUCT>(PVOIDFROMMP(mp2))) {
    s.item = DDES_PSZITEMNAME(dde);
    s.data = reinterpret_cast<char*>(DDES_PABDATA(dde));
    s.status = dde->fsStatus;
    DosFreeMem(dde);
  }
  sSeen.push_back(s);
  return 0;
}

class Dde : public ::testing::Test {
 protected:
  // One queue for the whole program, as applications have it.
  static void SetUpTestSuite() {
    hab = WinInitialize(0);
    hmq = WinCreateMsgQueue(hab, 0);
    WinRegisterClass(hab, "DdeTestWindow", DdeProc, 0, 0);
  }
  void SetUp() override {
    ASSERT_NE(hmq, 0u);
    sSeen.clear();
  }
  HWND Top(const char* name) {
    return WinCreateWindow(HWND_DESKTOP, "DdeTestWindow", name, 0, 0, 0, 10, 10, 0, HWND_TOP, 1,
                           nullptr, nullptr);
  }
  // Runs the queue until a message of the given number has been seen (or nothing is left).
  bool RunUntil(ULONG msg) {
    QMSG q;
    for (;;) {
      for (const Seen& s : sSeen)
        if (s.msg == msg) return true;
      if (!WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE)) return false;
      WinDispatchMsg(hab, &q);
    }
  }
  static HAB hab;
  static HMQ hmq;
};
HAB Dde::hab = 0;
HMQ Dde::hmq = 0;

TEST_F(Dde, ConversationWithinTheProgram) {
  HWND client = Top("client"), server = Top("server");
  ASSERT_TRUE(client && server);
  CONVCONTEXT ctx{sizeof(CONVCONTEXT), 0, 49, 850, 0, 0};
  // The answer arrives before the initiation returns; every top-level window heard it.
  ASSERT_TRUE(WinDdeInitiate(client, "SERVER", "QXAppEvent", &ctx));
  int initiates = 0;
  HWND partner = 0;
  for (const Seen& s : sSeen) {
    if (s.msg == WM_DDE_INITIATE) {
      ++initiates;
      EXPECT_EQ(s.partner, client);
      EXPECT_EQ(s.topic, "QXAppEvent");
      EXPECT_EQ(s.country, 49u);
    }
    if (s.msg == WM_DDE_INITIATEACK) partner = s.partner;
  }
  EXPECT_GE(initiates, 2);
  EXPECT_EQ(partner, server);

  // A poke: the block goes to the receiver, which frees it.
  sSeen.clear();
  PDDESTRUCT poke = MakeBlock("Open", "a.txt\nb.txt", DDE_FACKREQ);
  ASSERT_TRUE(WinDdePostMsg(server, client, WM_DDE_POKE, poke, DDEPM_RETRY));
  ASSERT_TRUE(RunUntil(WM_DDE_POKE));
  EXPECT_EQ(sSeen[0].item, "Open");
  EXPECT_EQ(sSeen[0].data, "a.txt\nb.txt");
  EXPECT_EQ(sSeen[0].partner, client);
  EXPECT_TRUE(IsFreed(poke));

  // Keeping the block: the receiver's free leaves the sender's access.
  sSeen.clear();
  PDDESTRUCT kept = MakeBlock("Print", "", 0);
  ASSERT_TRUE(WinDdePostMsg(server, client, WM_DDE_POKE, kept, DDEPM_NOFREE));
  ASSERT_TRUE(RunUntil(WM_DDE_POKE));
  EXPECT_FALSE(IsFreed(kept));
  EXPECT_EQ(DosFreeMem(kept), NO_ERROR);
  EXPECT_TRUE(IsFreed(kept));

  // What is no DDE message, or goes nowhere, is refused and leaves the block with the sender.
  PDDESTRUCT stray = MakeBlock("x", "", 0);
  EXPECT_FALSE(WinDdePostMsg(server, client, WM_DDE_INITIATEACK, stray, 0));
  EXPECT_FALSE(WinDdePostMsg(server, client, 0x1000, stray, 0));
  WinDestroyWindow(server);
  EXPECT_FALSE(WinDdePostMsg(server, client, WM_DDE_POKE, stray, 0));
  EXPECT_FALSE(IsFreed(stray));
  DosFreeMem(stray);
  EXPECT_FALSE(WinDdeInitiate(server, "SERVER", "QXAppEvent", nullptr));  // gone
  WinDestroyWindow(client);
}

TEST_F(Dde, ConversationWithAnotherProgram) {
  std::string fifo = qxtest::OutputDir() + "/dde_peer_ready";
  unlink(fifo.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string args = fifo;
  STARTDATA sd{};
  sd.Length = 60;
  sd.Related = SSF_RELATED_CHILD;
  sd.PgmName = const_cast<PSZ>("dde_peer");
  sd.PgmInputs = reinterpret_cast<PBYTE>(args.data());
  ULONG session;
  PID pid;
  ASSERT_EQ(DosStartSession(&sd, &session, &pid), NO_ERROR);
  // The peer writes one byte once it listens.
  int fd = open(fifo.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  char ready = 0;
  ASSERT_EQ(read(fd, &ready, 1), 1);
  close(fd);

  HWND client = Top("client");
  CONVCONTEXT ctx{sizeof(CONVCONTEXT), 0, 1, 850, 0, 0};
  ASSERT_TRUE(WinDdeInitiate(client, "peer", "QXAppEvent", &ctx));
  HWND partner = 0;
  for (const Seen& s : sSeen)
    if (s.msg == WM_DDE_INITIATEACK) {
      partner = s.partner;
      EXPECT_EQ(s.app, "PEER");
    }
  ASSERT_GE(partner, DDE_REMOTE_HWND_BASE);

  // A block whose item runs past its end never reaches the peer's window.
  pm::dde::Frame broken;
  broken.type = pm::dde::FrameType::Post;
  broken.pid = DosQueryCurrentProcess();
  broken.hwndFrom = client;
  uint32_t peerPid = 0;
  for (uint32_t p : pm::dde::Peers())
    if (p == pid) peerPid = p;
  ASSERT_EQ(peerPid, pid);
  broken.msg = WM_DDE_POKE;
  broken.hasBlock = true;
  broken.block = {20, 0, 0, 0, DDE_FACKREQ, 0, 1, 0, 12, 0, 18, 0, 'O', 'p', 'e', 'n', 'X', 'Y', 'Z', 'W'};
  std::vector<uint8_t> bytes = pm::dde::EncodeFrame(broken);
  EXPECT_FALSE(pm::dde::DecodeFrame(bytes.data(), bytes.size()));
  // Sent anyway, field by field as a faulty program would: no answer, nothing delivered.
  EXPECT_FALSE(pm::dde::Exchange(pid, broken, 2000));

  // The peer answers a poke with an acknowledgement that names the item, then terminates.
  sSeen.clear();
  PDDESTRUCT poke = MakeBlock("Open", "letter.txt", DDE_FACKREQ);
  ASSERT_TRUE(WinDdePostMsg(partner, client, WM_DDE_POKE, poke, DDEPM_RETRY));
  QMSG q;
  while (WinGetMsg(hab, &q, 0, 0, 0)) {
    WinDispatchMsg(hab, &q);
    if (!sSeen.empty()) break;
  }
  ASSERT_EQ(sSeen.size(), 1u);
  EXPECT_EQ(sSeen[0].msg, ULONG(WM_DDE_ACK));
  EXPECT_EQ(sSeen[0].partner, partner);
  EXPECT_EQ(sSeen[0].item, "Open");
  EXPECT_EQ(sSeen[0].status, DDE_FACK);
  // The poke's block went with the post. Looked at only now: the acknowledgement may arrive
  // before the post returns, and its block, made by the listener, may take the address the
  // poke's block just gave up; by now that one is freed as well.
  EXPECT_TRUE(IsFreed(poke));

  sSeen.clear();
  ASSERT_TRUE(WinDdePostMsg(partner, client, WM_DDE_TERMINATE, nullptr, 0));
  while (WinGetMsg(hab, &q, 0, 0, 0)) {
    WinDispatchMsg(hab, &q);
    if (!sSeen.empty()) break;
  }
  ASSERT_EQ(sSeen.size(), 1u);
  EXPECT_EQ(sSeen[0].msg, ULONG(WM_DDE_TERMINATE));

  // The peer reports what it received: the poke's item and data, nothing else.
  RESULTCODES rc{};
  PID ended;
  ASSERT_EQ(DosWaitChild(DCWA_PROCESS, DCWW_WAIT, &rc, &ended, pid), NO_ERROR);
  EXPECT_EQ(rc.codeTerminate, ULONG(TC_EXIT));
  EXPECT_EQ(rc.codeResult, 0u);
  WinDestroyWindow(client);
}

}  // namespace
