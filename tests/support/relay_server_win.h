#pragma once
// A server on 127.0.0.1 that passes every connection on to the fixture server, and that a test
// stops and starts again on the same port: an outage of the host as the program meets it
// (connections refused, then answered again), while the shared fixture server serves the other
// tests on.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/test_paths.h"

namespace testsupport {

class TRelayServer {
public:
  // Listening on a port of its own, passing connections on to the fixture server.
  TRelayServer() : target_(FixturePort()) {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    Start();
  }
  ~TRelayServer() {
    Stop();
    WSACleanup();
  }
  TRelayServer(const TRelayServer&) = delete;
  TRelayServer& operator=(const TRelayServer&) = delete;

  int Port() const { return port_; }
  // "http://127.0.0.1:<port>", as FixtureHost() names the fixture server.
  std::string Host() const { return "http://127.0.0.1:" + std::to_string(port_); }
  bool Running() const { return listener_ != INVALID_SOCKET; }

  // Listens again, on the same port after the first start; false when the port cannot be had.
  bool Start() {
    if (Running()) return true;
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) return false;
    BOOL reuse = TRUE;
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&reuse), sizeof reuse);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    at.sin_port = htons(static_cast<u_short>(port_));
    if (bind(s, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 || listen(s, 16) != 0) {
      closesocket(s);
      return false;
    }
    int size = sizeof at;
    getsockname(s, reinterpret_cast<sockaddr*>(&at), &size);
    port_ = ntohs(at.sin_port);
    listener_ = s;
    stopping_ = false;
    acceptor_ = std::thread([this, s] { Accept(s); });
    return true;
  }

  // Closes the port and every connection passed on: the host is gone.
  void Stop() {
    if (!Running()) return;
    // The threads look at the flag between waits of a tenth of a second: a socket closed under a
    // waiting thread does not wake it everywhere.
    stopping_ = true;
    if (acceptor_.joinable()) acceptor_.join();
    closesocket(listener_);
    listener_ = INVALID_SOCKET;
    std::vector<std::thread> pipes;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      pipes.swap(pipes_);
    }
    for (std::thread& t : pipes)
      if (t.joinable()) t.join();
    std::lock_guard<std::mutex> lock(mutex_);
    for (SOCKET c : open_) closesocket(c);
    open_.clear();
  }

private:
  void Accept(SOCKET Listener) {
    while (!stopping_) {
      if (!Readable(Listener)) continue;
      SOCKET client = accept(Listener, nullptr, nullptr);
      if (client == INVALID_SOCKET) return;
      SOCKET server = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
      sockaddr_in to{};
      to.sin_family = AF_INET;
      to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      to.sin_port = htons(static_cast<u_short>(target_));
      if (server == INVALID_SOCKET || connect(server, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        if (server != INVALID_SOCKET) closesocket(server);
        closesocket(client);
        continue;
      }
      std::lock_guard<std::mutex> lock(mutex_);
      open_.push_back(client);
      open_.push_back(server);
      pipes_.emplace_back([this, client, server] { Pipe(client, server); });
    }
  }

  // Whether a socket has something to read (a connection to accept) within a tenth of a second.
  static bool Readable(SOCKET S) {
    fd_set read;
    FD_ZERO(&read);
    FD_SET(S, &read);
    timeval wait{0, 100000};
    return select(0, &read, nullptr, nullptr, &wait) > 0;
  }

  // Passes bytes both ways until either side closes or the server stops.
  void Pipe(SOCKET A, SOCKET B) {
    char buffer[16384];
    while (!stopping_) {
      fd_set read;
      FD_ZERO(&read);
      FD_SET(A, &read);
      FD_SET(B, &read);
      timeval wait{0, 100000};
      const int ready = select(0, &read, nullptr, nullptr, &wait);
      if (ready < 0) return;
      if (ready == 0) continue;
      for (auto [from, to] : {std::pair{A, B}, std::pair{B, A}}) {
        if (!FD_ISSET(from, &read)) continue;
        const int n = recv(from, buffer, sizeof buffer, 0);
        if (n <= 0) {
          shutdown(to, SD_SEND);
          return;
        }
        for (int sent = 0; sent < n;) {
          const int k = send(to, buffer + sent, n - sent, 0);
          if (k <= 0) return;
          sent += k;
        }
      }
    }
  }

  int target_;
  int port_ = 0;
  SOCKET listener_ = INVALID_SOCKET;
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
  std::mutex mutex_;
  std::vector<SOCKET> open_;
  std::vector<std::thread> pipes_;
};

}  // namespace testsupport
