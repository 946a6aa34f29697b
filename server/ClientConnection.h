#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <string>

namespace touchline::server {

// One accepted connection (plain or TLS) as the library's stream: reads come first from the
// bytes gathered while the request arrived, and never wait past the arrival deadline; writes
// wait at most the write timeout for the peer to take more. The socket is non-blocking
// throughout, so a TLS record that arrives a byte at a time cannot stall a read either. A
// connection kept open serves its requests one after another: once one is answered, the bytes
// it took are let go and the next request's are gathered. An answer is gathered too (the
// library writes its head a line at a time) and goes out in one piece on Flush, or as soon as
// it outgrows the buffer.
class ClientConnection final : public httplib::Stream {
 public:
  using Clock = std::chrono::steady_clock;

  // Takes the socket and the TLS session (nullptr for plain HTTP); closes both at the end.
  // Counted in `openCount` (if given) while it lives.
  ClientConnection(int socket, SSL* tls, Clock::time_point deadline,
                   std::chrono::milliseconds writeTimeout,
                   std::atomic<std::size_t>* openCount = nullptr);
  ~ClientConnection() override;
  ClientConnection(const ClientConnection&) = delete;
  ClientConnection& operator=(const ClientConnection&) = delete;

  // The bytes of the request gathered so far, served to the library before the socket's.
  std::string& Received() { return received; }
  // Whether reads may go on to the socket once the gathered bytes are used up.
  void SetReadsBeyondReceived(bool allowed) { readsBeyondReceived = allowed; }
  // How many gathered bytes the whole request takes (0 when its end is not known, as for a
  // body read past the gathered bytes): a connection may serve another request only if the
  // library read exactly these.
  void SetRequestEnd(std::size_t end) { requestEnd = end; }
  std::size_t RequestEnd() const { return requestEnd; }
  // Whether the library read exactly the request's bytes, so the next one starts where it
  // stopped.
  bool ReadExactlyTheRequest() const { return requestEnd > 0 && served == requestEnd; }
  // Lets go of the answered request's bytes, keeping any of the next one's that came with it,
  // and counts the answered one.
  void NextRequest();
  // Requests answered on this connection so far.
  std::size_t Answered() const { return answered; }
  // Moves the deadline reads may wait until.
  void SetDeadline(Clock::time_point next) { deadline = next; }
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
  // Sends what is written and not sent yet; false when the peer does not take it in time.
  bool Flush();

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
  // Writes on the socket at once, waiting at most the write timeout for the peer.
  ssize_t Send(const char* ptr, size_t size);

  int fd;
  SSL* tls;
  std::atomic<std::size_t>* openConnections;
  Clock::time_point deadline;
  std::chrono::milliseconds writeTimeout;
  std::string received;
  std::string unsent;
  std::size_t served = 0;
  std::size_t requestEnd = 0;
  std::size_t answered = 0;
  bool readsBeyondReceived = false;
  bool handshakeDone = false;
  bool graceful = false;
};

}  // namespace touchline::server
