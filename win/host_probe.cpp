// The TCP host probe on Winsock: resolve, then a non-blocking connect to each address in turn
// within one overall time budget. It runs on a worker thread so the caller keeps pumping.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <chrono>
#include <memory>
#include <string>

#include "win/http_client.h"
#include "win/pump_wait.h"

namespace win {
namespace {

class WinsockInit {
public:
  WinsockInit() { ok_ = WSAStartup(MAKEWORD(2, 2), &data_) == 0; }
  ~WinsockInit() {
    if (ok_) WSACleanup();
  }
  bool Ok() const { return ok_; }

private:
  WSADATA data_{};
  bool ok_ = false;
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
  static WinsockInit winsock;
  if (!winsock.Ok()) {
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

}  // namespace

bool ProbeHost(std::string_view host, int port, int timeoutMs, std::string* error) {
  std::string reason;
  bool ok = false;
  std::string name(host);
  RunWhilePumping([&](const PumpContext&) { ok = Probe(name, port, timeoutMs, &reason); }, [] {});
  if (!ok && error) *error = reason.empty() ? "The host did not answer" : reason;
  return ok;
}

}  // namespace win
