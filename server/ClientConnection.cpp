/*
 * Moves one client's bytes between a non-blocking socket, plain or TLS, and the HTTP library.
 * ReceiveAvailable gathers a request into `received`; read hands those bytes out from `served` on
 * and turns to the socket only if readsBeyondReceived allows it. write collects the answer in
 * `unsent`, and Flush or a full buffer passes it to Send. read and Send try the socket first and
 * poll through Wait only once it would block. Neither NextRequest nor the destructor sends
 * `unsent`, so Flush must come before either.
 */
#include "server/ClientConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace touchline::server {
namespace {

// ReadSocket's answers besides a byte count.
constexpr ssize_t PeerClosed = 0;
constexpr ssize_t Failed = -1;
constexpr ssize_t WouldBlock = -2;
// TLS can need to send before it can read on. read then polls for POLLOUT instead of POLLIN, and
// ReceiveAvailable reports WouldBlock with wantsWrite set.
constexpr ssize_t NeedsWritable = -3;

// Bytes read in one go while a request arrives, so that one fast client cannot keep the
// arrival loop from the others.
constexpr std::size_t ReceiveSlice = 64 * 1024;
// What a resting connection's buffer may keep.
constexpr std::size_t RestingBuffer = 4 * 1024;
// An answer's bytes gathered before they go out: the head and a compressed feed fit.
constexpr std::size_t SendBuffer = 32 * 1024;

void AddressText(const sockaddr_storage& address, std::string& ip, int& port) {
  char text[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
    inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
    port = ntohs(v4.sin_port);
  } else if (address.ss_family == AF_INET6) {
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
    inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
    port = ntohs(v6.sin6_port);
  }
  ip = text;
}

}  // namespace

ClientConnection::ClientConnection(int socket, SSL* session, Clock::time_point arrivalDeadline,
                                   std::chrono::milliseconds timeout,
                                   std::atomic<std::size_t>* openCount)
    : fd(socket),
      tls(session),
      openConnections(openCount),
      deadline(arrivalDeadline),
      writeTimeout(timeout) {
  if (openConnections != nullptr) openConnections->fetch_add(1);
}

ClientConnection::~ClientConnection() {
  // No longer counted by the time its peer can see it close.
  if (openConnections != nullptr) openConnections->fetch_sub(1);
  if (tls != nullptr) {
    // The single SSL_shutdown call sends close_notify without waiting for the peer's, and it is
    // valid only after a finished handshake.
    if (graceful && handshakeDone) SSL_shutdown(tls);
    SSL_free(tls);
  }
  // Closing with unread bytes would reset the connection and could destroy the answer on its
  // way, so the sending side closes first and whatever is left is read away.
  ::shutdown(fd, SHUT_WR);
  char discard[4096];
  // Takes at most 16 * 4096 = 65536 bytes and stops as soon as nothing is there, since recv on a
  // non-blocking socket then returns -1.
  for (int round = 0; round < 16 && ::recv(fd, discard, sizeof discard, 0) > 0; ++round) {
  }
  ::close(fd);
}

void ClientConnection::NextRequest() {
  // With 700 bytes gathered and 500 served, the remaining 200 move to the front as the start of
  // the next request.
  received.erase(0, served);
  // A connection may rest a long while; a large request's buffer need not rest with it.
  if (received.capacity() > RestingBuffer) received.shrink_to_fit();
  served = 0;
  requestEnd = 0;
  readsBeyondReceived = false;
  ++answered;
}

long ClientConnection::ReceiveAvailable(bool& wantsWrite) {
  wantsWrite = false;
  if (tls != nullptr && !handshakeDone) {
    // SSL_get_error also looks at the thread's error queue, so an entry left by an earlier call
    // could turn a plain wait into a failure.
    ERR_clear_error();
    int result = SSL_do_handshake(tls);
    if (result != 1) {
      int reason = SSL_get_error(tls, result);
      if (reason == SSL_ERROR_WANT_READ) return WouldBlock;
      if (reason == SSL_ERROR_WANT_WRITE) {
        wantsWrite = true;
        return WouldBlock;
      }
      return Failed;
    }
    handshakeDone = true;
  }
  long total = 0;
  char buffer[16 * 1024];
  // The limit is checked before each read, so one call may gather up to 65535 + 16384 = 81919
  // bytes.
  while (static_cast<std::size_t>(total) < ReceiveSlice) {
    ssize_t count = ReadSocket(buffer, sizeof buffer);
    if (count > 0) {
      received.append(buffer, static_cast<std::size_t>(count));
      total += count;
      continue;
    }
    if (total > 0) return total;
    if (count == NeedsWritable) {
      wantsWrite = true;
      return WouldBlock;
    }
    return count;
  }
  return total;
}

ssize_t ClientConnection::ReadSocket(char* ptr, size_t size) {
  if (tls == nullptr) {
    for (;;) {
      ssize_t count = ::recv(fd, ptr, size, 0);
      if (count >= 0) return count;
      if (errno == EINTR) continue;
      return errno == EAGAIN || errno == EWOULDBLOCK ? WouldBlock : Failed;
    }
  }
  ERR_clear_error();
  int count = SSL_read(tls, ptr, static_cast<int>(std::min<size_t>(size, 1 << 30)));
  if (count > 0) return count;
  switch (SSL_get_error(tls, count)) {
    case SSL_ERROR_WANT_READ:
      return WouldBlock;
    case SSL_ERROR_WANT_WRITE:
      return NeedsWritable;
    case SSL_ERROR_ZERO_RETURN:
      return PeerClosed;
    default:
      return Failed;
  }
}

bool ClientConnection::Wait(short events, Clock::time_point until) const {
  for (;;) {
    // Rounded up, so that a last 0.3 ms polls for 1 ms instead of counting as expired.
    auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
    if (left.count() <= 0) return false;
    pollfd entry{fd, events, 0};
    int ready = ::poll(&entry, 1, static_cast<int>(std::min<long>(left.count(), 1 << 30)));
    if (ready > 0) return true;
    // Only a signal leads to another round, and the time left is worked out again from `until`, so
    // signals cannot stretch the wait.
    if (ready == 0 || errno != EINTR) return false;
  }
}

bool ClientConnection::is_readable() const {
  if (served < received.size()) return true;
  if (!readsBeyondReceived) return false;
  // Bytes OpenSSL has already decrypted no longer show on the socket, so a poll alone could wait
  // for data that is in hand.
  return (tls != nullptr && SSL_pending(tls) > 0) || Wait(POLLIN, deadline);
}

bool ClientConnection::is_writable() const {
  return unsent.size() < SendBuffer || Wait(POLLOUT, Clock::now() + writeTimeout);
}

ssize_t ClientConnection::read(char* ptr, size_t size) {
  if (served < received.size()) {
    std::size_t count = std::min(size, received.size() - served);
    std::memcpy(ptr, received.data() + served, count);
    served += count;
    return static_cast<ssize_t>(count);
  }
  if (!readsBeyondReceived) return 0;
  for (;;) {
    ssize_t count = ReadSocket(ptr, size);
    if (count >= 0) return count;
    if (count == Failed) return -1;
    if (!Wait(count == NeedsWritable ? POLLOUT : POLLIN, deadline)) return -1;
  }
}

ssize_t ClientConnection::write(const char* ptr, size_t size) {
  // A request whose body is still to come may be waiting for "100 Continue": nothing is held.
  if (readsBeyondReceived) return Send(ptr, size);
  // Held bytes go first to keep the order: 30000 held and 5000 more pass 32768, so the 30000 are
  // sent and the 5000 held.
  if (unsent.size() + size > SendBuffer && !Flush()) return -1;
  if (size > SendBuffer) return Send(ptr, size);
  unsent.append(ptr, size);
  return static_cast<ssize_t>(size);
}

bool ClientConnection::Flush() {
  std::size_t sent = 0;
  // Send may take only part of the bytes. Each round starts a new write timeout, so a slow peer
  // that keeps taking some is not cut off.
  while (sent < unsent.size()) {
    const ssize_t count = Send(unsent.data() + sent, unsent.size() - sent);
    if (count <= 0) return false;
    sent += static_cast<std::size_t>(count);
  }
  unsent.clear();
  return true;
}

ssize_t ClientConnection::Send(const char* ptr, size_t size) {
  const Clock::time_point until = Clock::now() + writeTimeout;
  for (;;) {
    short waitFor = POLLOUT;
    if (tls == nullptr) {
      // Without MSG_NOSIGNAL, writing to a connection the peer has closed would raise SIGPIPE,
      // which by default ends the process.
      ssize_t count = ::send(fd, ptr, size, MSG_NOSIGNAL);
      if (count >= 0) return count;
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
    } else {
      ERR_clear_error();
      // OpenSSL wants an unfinished write repeated with the same bytes, so each round passes the
      // same `ptr` and `size`.
      int count = SSL_write(tls, ptr, static_cast<int>(std::min<size_t>(size, 1 << 30)));
      if (count > 0) return count;
      int reason = SSL_get_error(tls, count);
      if (reason == SSL_ERROR_WANT_READ) {
        waitFor = POLLIN;
      } else if (reason != SSL_ERROR_WANT_WRITE) {
        return -1;
      }
    }
    if (!Wait(waitFor, until)) return -1;
  }
}

void ClientConnection::get_remote_ip_and_port(std::string& ip, int& port) const {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  // On failure `ip` and `port` keep what the caller put in them.
  if (::getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    AddressText(address, ip, port);
  }
}

void ClientConnection::get_local_ip_and_port(std::string& ip, int& port) const {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    AddressText(address, ip, port);
  }
}

}  // namespace touchline::server
