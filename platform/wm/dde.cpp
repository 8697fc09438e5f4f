// DDE conversations: within this program through the message queues, with other programs of
// the same user through the local channel (wm/dde_channel.h). Windows of other programs are
// stand-in handles here; messages to them become frames, frames from them become posts.
#include <time.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <future>
#include <system_error>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "internal/program.h"
#include "pm/dde.h"
#include "pm/dos.h"
#include "pm/win.h"
#include "wm/dde_channel.h"
#include "wm/dde_internal.h"

namespace pm {
namespace {

using dde::Answer;
using dde::Context;
using dde::Frame;
using dde::FrameType;

static_assert(sizeof(DDESTRUCT) == 12 && offsetof(DDESTRUCT, offabData) == 10,
              "the block header is 12 bytes, item name offset at 8, data offset at 10");
static_assert(sizeof(CONVCONTEXT) == 24, "the conversation context is 24 bytes");

constexpr int kAnswerWaitMs = 2000;  // for another program to answer an initiation or a post
constexpr ULONG kShared = PAG_COMMIT | PAG_READ | PAG_WRITE | OBJ_GIVEABLE | OBJ_GETTABLE;

bool IsRemote(HWND hwnd) { return hwnd >= DDE_REMOTE_HWND_BASE; }

struct State {
  std::mutex mutex;
  std::map<std::pair<uint32_t, HWND>, HWND> proxyOf;   // (program, its window) -> stand-in
  std::map<HWND, std::pair<uint32_t, HWND>> remoteOf;
  HWND nextProxy = DDE_REMOTE_HWND_BASE;
  // Initiations of other programs being answered here, by the stand-in of their client.
  std::map<HWND, std::vector<Answer>*> collecting;
};

State& S() {
  static State* s = new State;
  return *s;
}

HWND ProxyFor(uint32_t pid, HWND hwnd) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  auto key = std::make_pair(pid, hwnd);
  auto it = s.proxyOf.find(key);
  if (it != s.proxyOf.end()) return it->second;
  if (s.nextProxy == 0xFFFFFFFFu) return 0;
  HWND proxy = s.nextProxy++;
  s.proxyOf[key] = proxy;
  s.remoteOf[proxy] = key;
  return proxy;
}

bool RemoteOf(HWND proxy, uint32_t* pid, HWND* hwnd) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  auto it = s.remoteOf.find(proxy);
  if (it == s.remoteOf.end()) return false;
  *pid = it->second.first;
  *hwnd = it->second.second;
  return true;
}

Context ToContext(PCONVCONTEXT c) {
  Context out;
  if (!c) return out;
  out.present = true;
  out.fields[0] = sizeof(CONVCONTEXT);
  out.fields[1] = c->fsContext;
  out.fields[2] = c->idCountry;
  out.fields[3] = c->usCodepage;
  out.fields[4] = c->usLangID;
  out.fields[5] = c->usSubLangID;
  return out;
}

// A DDEINIT in shared memory with its strings and context inside the block.
PDDEINIT MakeInit(const char* app, const char* topic, const Context& ctx) {
  size_t appLen = std::strlen(app), topicLen = std::strlen(topic);
  size_t offCtx = (sizeof(DDEINIT) + appLen + 1 + topicLen + 1 + 7) & ~size_t(7);
  PVOID mem = nullptr;
  if (DosAllocSharedMem(&mem, nullptr, static_cast<ULONG>(offCtx + sizeof(CONVCONTEXT)), kShared))
    return nullptr;
  auto* base = static_cast<char*>(mem);
  auto* init = static_cast<PDDEINIT>(mem);
  char* appText = base + sizeof(DDEINIT);
  char* topicText = appText + appLen + 1;
  std::memcpy(appText, app, appLen + 1);
  std::memcpy(topicText, topic, topicLen + 1);
  init->cb = sizeof(DDEINIT);
  init->pszAppName = appText;
  init->pszTopic = topicText;
  init->offConvContext = 0;
  if (ctx.present) {
    auto* c = reinterpret_cast<PCONVCONTEXT>(base + offCtx);
    c->cb = sizeof(CONVCONTEXT);
    c->fsContext = ctx.fields[1];
    c->idCountry = ctx.fields[2];
    c->usCodepage = ctx.fields[3];
    c->usLangID = ctx.fields[4];
    c->usSubLangID = ctx.fields[5];
    init->offConvContext = static_cast<ULONG>(offCtx);
  }
  return init;
}

// The windows that hear an initiation: the client of each top-level window, or the window
// itself when it has none. Taken before sending, since receivers may change the tree.
// A window of a simulated program, which no other OS process may talk to.
bool OfSimulatedProgram(HWND hwnd) {
  PID pid = 0;
  return WinQueryWindowProcess(hwnd, &pid, nullptr) && IsSimulatedProgram(pid);
}

std::vector<HWND> InitiationTargets(bool fromOtherProcess) {
  std::vector<HWND> targets;
  for (HWND w = WinQueryWindow(HWND_DESKTOP, QW_TOP); w; w = WinQueryWindow(w, QW_NEXT)) {
    if (fromOtherProcess && OfSimulatedProgram(w)) continue;
    HWND client = WinWindowFromID(w, FID_CLIENT);
    targets.push_back(client ? client : w);
  }
  return targets;
}

void SendInitiate(HWND client, const char* app, const char* topic, const Context& ctx,
                  bool fromOtherProcess) {
  PDDEINIT init = MakeInit(app, topic, ctx);
  if (!init) return;
  for (HWND target : InitiationTargets(fromOtherProcess))
    if (WinIsWindow(0, target)) WinSendMsg(target, WM_DDE_INITIATE, MPFROMHWND(client), init);
  DosFreeMem(init);
}

// The listener sends to windows of other threads, which needs a queue of its own.
void EnsureListenerQueue() {
  thread_local bool ready = false;
  if (ready) return;
  ready = true;
  HAB hab = WinInitialize(0);
  if (hab) WinCreateMsgQueue(hab, 0);
}

std::optional<Frame> HandleFrame(const Frame& f, uint32_t peerPid) {
  EnsureListenerQueue();
  Frame reply;
  if (f.type == FrameType::Initiate) {
    reply.type = FrameType::InitiateReply;
    HWND client = ProxyFor(peerPid, f.hwndFrom);
    if (!client) return reply;
    {
      State& s = S();
      std::lock_guard<std::mutex> lock(s.mutex);
      s.collecting[client] = &reply.answers;
    }
    SendInitiate(client, f.app.c_str(), f.topic.c_str(), f.context, true);
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.collecting.erase(client);
    return reply;
  }
  if (f.type != FrameType::Post) return std::nullopt;
  reply.type = FrameType::PostReply;
  if (IsRemote(f.hwndTo) || !WinIsWindow(0, f.hwndTo) || OfSimulatedProgram(f.hwndTo))
    return reply;
  HWND from = ProxyFor(peerPid, f.hwndFrom);
  PVOID block = nullptr;
  if (f.hasBlock) {
    if (DosAllocSharedMem(&block, nullptr, static_cast<ULONG>(f.block.size()), kShared))
      return reply;
    std::memcpy(block, f.block.data(), f.block.size());
  }
  reply.ok = from && WinPostMsg(f.hwndTo, f.msg, MPFROMHWND(from), block);
  if (!reply.ok && block) DosFreeMem(block);
  return reply;
}

bool DdeMessage(ULONG wm) { return wm >= WM_DDE_FIRST && wm <= WM_DDE_LAST; }

void PauseForRetry() {
  timespec t{0, 50 * 1000000L};
  nanosleep(&t, nullptr);
}

}  // namespace

void StartDdeService() {
  static std::once_flag once;
  std::call_once(once, [] { dde::StartListener(HandleFrame); });
}

}  // namespace pm

using namespace pm;

extern "C" BOOL WinDdeInitiate(HWND hwndClient, PCSZ pszAppName, PCSZ pszTopicName,
                               PCONVCONTEXT pcctxt) {
  if (!pszAppName || !pszTopicName || IsRemote(hwndClient) || !WinIsWindow(0, hwndClient))
    return FALSE;
  StartDdeService();
  Context ctx = ToContext(pcctxt);
  SendInitiate(hwndClient, pszAppName, pszTopicName, ctx, false);
  // Simulated programs live in this process only: other OS processes are not theirs to ask.
  if (OfSimulatedProgram(hwndClient)) return TRUE;

  Frame f;
  f.type = FrameType::Initiate;
  f.pid = DosQueryCurrentProcess();
  f.hwndFrom = hwndClient;
  f.app = pszAppName;
  f.topic = pszTopicName;
  f.context = ctx;
  // All other programs are asked at once, so one that is slow to answer delays the rest by
  // no more than its own wait; the answers are delivered here, on the initiator's thread.
  std::vector<uint32_t> peers = dde::Peers();
  std::vector<std::future<std::optional<Frame>>> replies;
  for (uint32_t pid : peers) {
    try {
      replies.push_back(std::async(std::launch::async, [pid, &f] {
        return dde::Exchange(pid, f, kAnswerWaitMs);
      }));
    } catch (const std::system_error&) {  // no thread to be had: ask this one in turn
      std::promise<std::optional<Frame>> now;
      now.set_value(dde::Exchange(pid, f, kAnswerWaitMs));
      replies.push_back(now.get_future());
    }
  }
  for (size_t i = 0; i < peers.size(); ++i) {
    uint32_t pid = peers[i];
    std::optional<Frame> reply = replies[i].get();
    if (!reply || reply->type != FrameType::InitiateReply) continue;
    for (const Answer& a : reply->answers) {
      HWND server = ProxyFor(pid, a.hwndServer);
      if (!server || !WinIsWindow(0, hwndClient)) continue;
      PDDEINIT ack = MakeInit(a.app.c_str(), a.topic.c_str(), a.context);
      if (ack) WinSendMsg(hwndClient, WM_DDE_INITIATEACK, MPFROMHWND(server), ack);
    }
  }
  return TRUE;
}

extern "C" MRESULT WinDdeRespond(HWND hwndServer, HWND hwndClient, PCSZ pszAppName,
                                 PCSZ pszTopicName, PCONVCONTEXT pcctxt) {
  if (!pszAppName || !pszTopicName || IsRemote(hwndServer)) return MRFROMLONG(FALSE);
  if (IsRemote(hwndClient)) {
    // Answering another program's initiation: the answer goes back with its reply frame.
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto it = s.collecting.find(hwndClient);
    if (it == s.collecting.end() || it->second->size() >= dde::kMaxAnswers)
      return MRFROMLONG(FALSE);
    Answer a;
    a.hwndServer = hwndServer;
    a.app.assign(pszAppName, strnlen(pszAppName, dde::kMaxName));
    a.topic.assign(pszTopicName, strnlen(pszTopicName, dde::kMaxName));
    a.context = ToContext(pcctxt);
    it->second->push_back(std::move(a));
    return MRFROMLONG(TRUE);
  }
  if (!WinIsWindow(0, hwndClient)) return MRFROMLONG(FALSE);
  PDDEINIT ack = MakeInit(pszAppName, pszTopicName, ToContext(pcctxt));
  if (!ack) return MRFROMLONG(FALSE);
  return WinSendMsg(hwndClient, WM_DDE_INITIATEACK, MPFROMHWND(hwndServer), ack);
}

extern "C" BOOL WinDdePostMsg(HWND hwndTo, HWND hwndFrom, ULONG wm, PDDESTRUCT pddest,
                              ULONG flOptions) {
  if (!DdeMessage(wm) || wm == WM_DDE_INITIATE || wm == WM_DDE_INITIATEACK) return FALSE;
  const int attempts = (flOptions & DDEPM_RETRY) ? 20 : 1;
  bool keep = (flOptions & DDEPM_NOFREE) != 0;

  if (IsRemote(hwndTo)) {
    uint32_t pid;
    HWND remote;
    if (!RemoteOf(hwndTo, &pid, &remote)) return FALSE;
    Frame f;
    f.type = FrameType::Post;
    f.pid = DosQueryCurrentProcess();
    f.hwndFrom = hwndFrom;
    f.hwndTo = remote;
    f.msg = wm;
    if (pddest) {
      // Only memory the base services handed out is read, and only as far as it goes.
      ULONG cb = ~0u, flags = 0;
      if (DosQueryMem(pddest, &cb, &flags) || !(flags & PAG_COMMIT) || !(flags & PAG_READ))
        return FALSE;
      const auto* bytes = reinterpret_cast<const uint8_t*>(pddest);
      // The run is counted from the start of the block's page.
      size_t intoPage = reinterpret_cast<uintptr_t>(pddest) % static_cast<size_t>(getpagesize());
      if (cb <= intoPage) return FALSE;
      size_t len = dde::BlockExtent(bytes, cb - intoPage);
      if (!dde::CheckBlock(bytes, len)) return FALSE;
      f.hasBlock = true;
      f.block.assign(bytes, bytes + len);
    }
    for (int i = 0; i < attempts; ++i) {
      if (i) PauseForRetry();
      std::optional<Frame> reply = dde::Exchange(pid, f, kAnswerWaitMs);
      if (reply && reply->type == FrameType::PostReply && reply->ok) {
        if (pddest && !keep) DosFreeMem(pddest);
        return TRUE;
      }
      if (!reply) break;  // gone, or not answering: retrying does not help
    }
    return FALSE;
  }

  // Within this program the block itself is handed over; keeping it means one more access.
  bool extra = pddest && keep && DosGiveSharedMem(pddest, DosQueryCurrentProcess(), PAG_READ) == 0;
  for (int i = 0; i < attempts; ++i) {
    if (i) PauseForRetry();
    if (WinPostMsg(hwndTo, wm, MPFROMHWND(hwndFrom), pddest)) return TRUE;
    if (!WinIsWindow(0, hwndTo)) break;
  }
  if (extra) DosFreeMem(pddest);
  return FALSE;
}
