#pragma once

#include <httplib.h>

#include <chrono>
#include <string>

namespace touchline::server {

// One accepted connection (plain or TLS) as the library's stream: reads come first from the
// bytes gathered while the request arrived, and never wait past the arrival deadline; writes
// wait at most the write timeout for the peer to take more. The socket is non-blocking
// throughout, so a TLS record that arrives a byte at a time cannot stall a read either.
class ClientConnection final : public httplib::Stream {
 public:
  using Clock = std::chrono::steady_clock;

  // Takes the socket and the TLS session (nullptr for plain HTTP); closes both at the end.
  ClientConnection(int socket, SSL* tls, Clock::time_point deadline,
                   std::chrono::milliseconds writeTimeout);
  ~ClientConnection() override;
  ClientConnection(const ClientConnection&) = delete;
  ClientConnection& operator=(const ClientConnection&) = delete;

  // The bytes of the request gathered so far, served to the library before the socket's.
  std::string& Received() { return received; }
  // Whether reads may go on to the socket once the gathered bytes are used up.
  void SetReadsBeyondReceived(bool allowed) { readsBeyondReceived = allowed; }
  // Reads from the socket until it would block: a positive count, 0 when the peer has closed,
  // -1 on an error, -2 when nothing more is there yet. TLS handshakes happen here as well.
  // Also says, through wantsWrite, whether TLS needs the socket writable to go on.
  long ReceiveAvailable(bool& wantsWrite);
  bool Tls() const { return tls != nullptr; }
  SSL* TlsSession() const { return tls; }
  Clock::time_point Deadline() const { return deadline; }
  int Socket() const { return fd; }
  // A clean TLS close after a complete exchange; otherwise the socket is just closed.
  void SetGraceful() { graceful = true; }

  bool is_readable() const override;
  bool is_writable() const override;
  ssize_t read(char* ptr, size_t size) override;
  ssize_t write(const char* ptr, size_t size) override;
  void get_remote_ip_and_port(std::string& ip, int& port) const override;
  void get_local_ip_and_port(std::string& ip, int& port) const override;
  socket_t socket() const override { return fd; }

 private:
  // Waits for `events` until `until`; false on timeout or error.
  bool Wait(short events, Clock::time_point until) const;
  ssize_t ReadSocket(char* ptr, size_t size);

  int fd;
  SSL* tls;
  Clock::time_point deadline;
  std::chrono::milliseconds writeTimeout;
  std::string received;
  std::size_t served = 0;
  bool readsBeyondReceived = false;
  bool handshakeDone = false;
  bool graceful = false;
};

}  // namespace touchline::server
