// The TCP host probe on Winsock: resolve, then a non-blocking connect to each address in turn
// within one overall time budget. It runs on a worker thread while the caller keeps pumping.
#include <winsock2.h>
#include <ws2tcpip.h>

#include "win/win32.h"

#include <process.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>

#include "win/http_client.h"
#include "win/pump_wait.h"

namespace win {
namespace {

// Winsock stays initialised until the process ends: a probe that overran its time may still be
// resolving a name on its own thread.
bool WinsockReady() {
  static const bool ready = [] {
    WSADATA data{};
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  return ready;
}

struct Event {
  HANDLE h = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ~Event() {
    if (h) CloseHandle(h);
  }
};

struct AddrInfoFree {
  void operator()(addrinfo* a) const { freeaddrinfo(a); }
};

class Socket {
public:
  explicit Socket(SOCKET s) : s_(s) {}
  ~Socket() {
    if (s_ != INVALID_SOCKET) closesocket(s_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  SOCKET Get() const { return s_; }

private:
  SOCKET s_;
};

// One address: true when the connection was made within the time left.
bool ConnectOne(const addrinfo* a, std::chrono::steady_clock::time_point deadline, std::string* error) {
  Socket s(socket(a->ai_family, a->ai_socktype, a->ai_protocol));
  if (s.Get() == INVALID_SOCKET) return false;
  u_long nonBlocking = 1;
  ioctlsocket(s.Get(), FIONBIO, &nonBlocking);
  if (connect(s.Get(), a->ai_addr, static_cast<int>(a->ai_addrlen)) == 0) return true;
  if (WSAGetLastError() != WSAEWOULDBLOCK) {
    *error = "Connection refused";
    return false;
  }
  auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - std::chrono::steady_clock::now());
  if (left.count() <= 0) {
    *error = "The probe timed out";
    return false;
  }
  fd_set writable, failed;
  FD_ZERO(&writable);
  FD_ZERO(&failed);
  FD_SET(s.Get(), &writable);
  FD_SET(s.Get(), &failed);
  timeval tv{static_cast<long>(left.count() / 1000000), static_cast<long>(left.count() % 1000000)};
  int n = select(0, nullptr, &writable, &failed, &tv);
  if (n == 0) {
    *error = "The probe timed out";
    return false;
  }
  int soError = 0;
  int len = sizeof soError;
  getsockopt(s.Get(), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&soError), &len);
  if (n < 0 || FD_ISSET(s.Get(), &failed) || soError != 0) {
    *error = "Connection refused";
    return false;
  }
  return true;
}

bool Probe(const std::string& host, int port, int timeoutMs, std::string* error) {
  if (!WinsockReady()) {
    *error = "Winsock is not available";
    return false;
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  addrinfo* raw = nullptr;
  std::string service = std::to_string(port);
  if (getaddrinfo(host.c_str(), service.c_str(), &hints, &raw) != 0 || !raw) {
    *error = "The host name could not be resolved";
    return false;
  }
  std::unique_ptr<addrinfo, AddrInfoFree> list(raw);
  for (const addrinfo* a = list.get(); a; a = a->ai_next)
    if (ConnectOne(a, deadline, error)) return true;
  return false;
}

// What a probe reports, shared by the caller and the worker: whichever finishes last frees it.
struct ProbeState {
  std::mutex lock;
  bool ok = false;
  std::string reason;
  Event done;
};

// The worker's own copy of the request, handed over with its thread.
struct ProbeJob {
  std::shared_ptr<ProbeState> state;
  std::string host;
  int port = 0;
  int timeoutMs = 0;
};

unsigned __stdcall RunProbe(void* Param) {
  const std::unique_ptr<ProbeJob> job(static_cast<ProbeJob*>(Param));
  try {
    std::string reason;
    const bool ok = Probe(job->host, job->port, job->timeoutMs, &reason);
    std::lock_guard guard(job->state->lock);
    job->state->ok = ok;
    job->state->reason = reason;
    SetEvent(job->state->done.h);
  } catch (...) {
    // Out of memory: nothing is reported, and the caller's wait ends as a time-out.
  }
  return 0;
}

// Starts the probe on a thread nobody waits for. Not a detached std::thread: the thread library
// of the toolchain (winpthreads) forgets a detached thread's record while the thread may still be
// ending, and the record goes on to another thread, so a later join of an unrelated std::thread
// fails and the program ends. A probe of a host that refuses at once ends that quickly. A plain
// system thread has no such record.
bool StartProbe(std::unique_ptr<ProbeJob> Job) {
  const uintptr_t thread = _beginthreadex(nullptr, 0, RunProbe, Job.get(), 0, nullptr);
  if (!thread) return false;
  Job.release();  // the worker's now
  CloseHandle(reinterpret_cast<HANDLE>(thread));
  return true;
}

}  // namespace

bool ProbeHost(std::string_view host, int port, int timeoutMs, std::string* error) {
  // Name resolution has no time-out of its own, so the worker owns its state and is left behind
  // when it overruns: the caller gets its answer on time.
  auto state = std::make_shared<ProbeState>();
  if (!state->done.h) {
    if (error) *error = "Cannot create an event";
    return false;
  }
  if (!StartProbe(std::make_unique<ProbeJob>(ProbeJob{state, std::string(host), port, timeoutMs}))) {
    if (error) *error = "Cannot start the probe";
    return false;
  }
  // A little grace beyond the connect deadline, which the worker keeps by itself.
  bool finished = WaitPumping(state->done.h, timeoutMs + 250);
  std::lock_guard guard(state->lock);
  bool ok = finished && state->ok;
  if (!ok && error)
    *error = !finished ? "The probe timed out" : state->reason.empty() ? "The host did not answer" : state->reason;
  return ok;
}

}  // namespace win
