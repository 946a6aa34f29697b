#include "server/ArrivalLoop.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/ssl.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <stdexcept>

namespace touchline::server {
namespace {

// Not a limit on connections: sockets beyond the batch are reported by the next wait.
constexpr int EventBatch = 256;
// A TLS session can hold decrypted bytes the socket no longer shows; they are read on before
// waiting again, a bounded number of rounds per event.
constexpr int PendingRounds = 8;
// Connections accepted per wake-up, so that the requests already arriving are read in between.
constexpr int AcceptBatch = 16;
// How long the listener rests when the process is out of descriptors or memory.
constexpr auto ListenerRest = std::chrono::milliseconds(100);

// The library writes an answer's head and body apart. On a connection kept open, Nagle's rule
// would hold the body back until the client acknowledges the head, which it delays in turn
// (40 ms on Linux): answers go out as they are written.
void SendAtOnce(int socket) {
  const int yes = 1;
  ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);  // not TCP: nothing to do
}

}  // namespace

ArrivalLoop::ArrivalLoop(Limits arrivalLimits, Ready whenReady, Expired whenExpired,
                         std::atomic<std::size_t>& openCount)
    : limits(arrivalLimits),
      ready(std::move(whenReady)),
      expired(std::move(whenExpired)),
      openConnections(openCount) {
  poller = ::epoll_create1(EPOLL_CLOEXEC);
  wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.fd = wake;
  if (poller < 0 || wake < 0 || ::epoll_ctl(poller, EPOLL_CTL_ADD, wake, &event) != 0) {
    if (poller >= 0) ::close(poller);
    if (wake >= 0) ::close(wake);
    throw std::runtime_error("cannot set up the request arrival loop");
  }
  thread = std::thread([this] { Run(); });
}

ArrivalLoop::~ArrivalLoop() {
  Stop();
  ::close(poller);
  ::close(wake);
}

void ArrivalLoop::Add(int socket, SSL* tls) {
  ::fcntl(socket, F_SETFL, ::fcntl(socket, F_GETFL) | O_NONBLOCK);
  SendAtOnce(socket);
  auto connection = std::make_shared<ClientConnection>(
      socket, tls, ClientConnection::Clock::now() + limits.deadline, limits.writeTimeout,
      &openConnections);
  {
    std::lock_guard lock(addedMutex);
    if (stopping) return;
    added.push_back({std::move(connection), false});
  }
  const std::uint64_t one = 1;
  [[maybe_unused]] ssize_t written = ::write(wake, &one, sizeof one);
}

void ArrivalLoop::Resume(std::shared_ptr<ClientConnection> connection) {
  connection->NextRequest();
  // Bytes of the next request already there: it is arriving. Otherwise the connection rests.
  const bool resting = connection->Received().empty();
  connection->SetDeadline(ClientConnection::Clock::now() +
                          (resting ? limits.idleTimeout : limits.deadline));
  {
    std::lock_guard lock(addedMutex);
    if (stopping) return;
    added.push_back({std::move(connection), resting});
  }
  const std::uint64_t one = 1;
  [[maybe_unused]] ssize_t written = ::write(wake, &one, sizeof one);
}

void ArrivalLoop::AcceptOn(int socket, OpenSession open) {
  {
    std::lock_guard lock(addedMutex);
    if (!stopping && addedListener < 0) {
      addedListener = socket;
      addedOpen = std::move(open);
      // Marks the socket as taken over; one still held after the lock is closed below, because the
      // loop is stopping or another listener is waiting to be picked up.
      socket = -1;
    }
  }
  if (socket >= 0) {
    ::close(socket);
    return;
  }
  const std::uint64_t one = 1;
  [[maybe_unused]] ssize_t written = ::write(wake, &one, sizeof one);
}

void ArrivalLoop::Stop() {
  {
    std::lock_guard lock(addedMutex);
    stopping = true;
  }
  const std::uint64_t one = 1;
  [[maybe_unused]] ssize_t written = ::write(wake, &one, sizeof one);
  if (thread.joinable()) thread.join();
  // `listener` belongs to the loop thread and may be read here only because that thread has been
  // joined.
  if (listener >= 0) ::close(listener);
  listener = -1;
  // Connections and a listener left after the loop's last TakeAdded are released here; with
  // `stopping` set, Add and AcceptOn leave no new ones.
  std::lock_guard lock(addedMutex);
  added.clear();
  if (addedListener >= 0) ::close(addedListener);
  addedListener = -1;
}

void ArrivalLoop::Run() {
  epoll_event events[EventBatch];
  for (;;) {
    // SweepExpired runs before the wait and supplies its timeout, so late connections are closed
    // even when no socket has news. An interrupted wait gives a count of -1, which skips the loop
    // below and sweeps again.
    int count = ::epoll_wait(poller, events, EventBatch, SweepExpired());
    if (count < 0 && errno != EINTR) break;
    for (int i = 0; i < count; ++i) {
      const int socket = events[i].data.fd;
      if (socket == listener) {
        Accept();
        continue;
      }
      if (socket != wake) {
        OnEvent(socket);
        continue;
      }
      // Reading resets the counter; otherwise the poller would report the eventfd again at once.
      // It comes before TakeAdded, so an Add that arrives after the list was taken wakes the loop
      // anew.
      std::uint64_t drained = 0;
      [[maybe_unused]] ssize_t read = ::read(wake, &drained, sizeof drained);
      {
        std::lock_guard lock(addedMutex);
        if (stopping) {
          arrivals.clear();
          deadlines.clear();
          return;
        }
      }
      TakeAdded();
    }
  }
}

void ArrivalLoop::TakeAdded() {
  std::vector<Added> taken;
  int newListener = -1;
  {
    std::lock_guard lock(addedMutex);
    taken.swap(added);
    if (listener < 0 && addedListener >= 0) {
      std::swap(newListener, addedListener);
      openSession = std::move(addedOpen);
    }
  }
  if (newListener >= 0) {
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = newListener;
    if (::epoll_ctl(poller, EPOLL_CTL_ADD, newListener, &event) == 0) {
      listener = newListener;
    } else {
      ::close(newListener);
    }
  }
  for (Added& next : taken) Register(std::move(next.connection), next.resting);
}

void ArrivalLoop::Accept() {
  for (int i = 0; i < AcceptBatch; ++i) {
    const int socket = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (socket < 0) {
      switch (errno) {
        case EAGAIN:
#if EWOULDBLOCK != EAGAIN
        case EWOULDBLOCK:
#endif
          return;
        case EMFILE:
        case ENFILE:
        case ENOBUFS:
        case ENOMEM: {
          // Out of descriptors or memory: the library's own accept loop carries on alone.
          epoll_event resting{};
          resting.data.fd = listener;
          ::epoll_ctl(poller, EPOLL_CTL_MOD, listener, &resting);
          listenerResting = true;
          listenerRestsUntil = ClientConnection::Clock::now() + ListenerRest;
          return;
        }
        case EBADF:
        case EINVAL:
        case ENOTSOCK:
          // The listener itself is gone.
          ::epoll_ctl(poller, EPOLL_CTL_DEL, listener, nullptr);
          ::close(listener);
          listener = -1;
          return;
        default:
          continue;  // an error of that one connection
      }
    }
    SendAtOnce(socket);
    SSL* tls = nullptr;
    if (openSession) {
      tls = openSession(socket);
      if (tls == nullptr) {
        ::close(socket);
        continue;
      }
    }
    Register(std::make_shared<ClientConnection>(socket, tls,
                                                ClientConnection::Clock::now() + limits.deadline,
                                                limits.writeTimeout, &openConnections),
             false);
  }
}

void ArrivalLoop::Register(std::shared_ptr<ClientConnection> connection, bool resting) {
  const int socket = connection->Socket();
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.fd = socket;
  if (::epoll_ctl(poller, EPOLL_CTL_ADD, socket, &event) != 0) return;  // closes it
  deadlines.emplace(connection->Deadline(), socket);
  Arrival& arrival =
      arrivals
          .emplace(socket, Arrival{std::move(connection),
                                   RequestFraming(limits.maxHeadBytes, limits.maxBodyBytes), false,
                                   resting})
          .first->second;
  // A client may send its next request before the answer to the one before: it came along.
  if (!resting && !arrival.connection->Received().empty() && !Frame(socket, arrival)) return;
  // A new connection's request has mostly come with it: no need to wait for the poller to say
  // so. A resting one's next request is for the poller to tell, unless TLS may hold some of it
  // decrypted already, where the poller does not see it.
  if (!resting || arrival.connection->Tls()) OnEvent(socket);
}

void ArrivalLoop::OnEvent(int socket) {
  auto found = arrivals.find(socket);
  if (found == arrivals.end()) return;
  Arrival& arrival = found->second;
  for (int round = 0; round < PendingRounds; ++round) {
    // False may mean that the arrival has been erased, so `arrival` must not be touched after it.
    if (!Receive(socket, arrival)) return;
    SSL* tls = arrival.connection->TlsSession();
    if (tls == nullptr || SSL_pending(tls) == 0) return;
  }
}

bool ArrivalLoop::Receive(int socket, Arrival& arrival) {
  bool wantsWrite = false;
  const long count = arrival.connection->ReceiveAvailable(wantsWrite);
  if (count == 0 || count == -1) {
    Close(socket);  // gone, or broken, before the request was whole
    return false;
  }
  if (count < 0) {
    Watch(socket, wantsWrite);
    return false;
  }
  // The next request on a kept connection has its deadline from its first byte.
  if (arrival.resting) {
    arrival.resting = false;
    Rearm(socket, arrival, ClientConnection::Clock::now() + limits.deadline);
  }
  return Frame(socket, arrival);
}

bool ArrivalLoop::Frame(int socket, Arrival& arrival) {
  const RequestFraming::State state = arrival.framing.Scan(arrival.connection->Received());
  switch (state) {
    case RequestFraming::State::Incomplete:
      Watch(socket, false);
      return true;
    case RequestFraming::State::Complete:
    case RequestFraming::State::Refused:
    case RequestFraming::State::AwaitsContinue:
      HandOver(socket, state);
      return false;
  }
  return false;
}

void ArrivalLoop::Watch(int socket, bool writes) {
  Arrival& arrival = arrivals.at(socket);
  // Saves a system call in the usual case of an unchanged direction.
  if (arrival.watchingWrites == writes) return;
  epoll_event event{};
  event.events = writes ? EPOLLOUT : EPOLLIN;
  event.data.fd = socket;
  ::epoll_ctl(poller, EPOLL_CTL_MOD, socket, &event);
  arrival.watchingWrites = writes;
}

void ArrivalLoop::Close(int socket) {
  auto found = arrivals.find(socket);
  if (found == arrivals.end()) return;
  ::epoll_ctl(poller, EPOLL_CTL_DEL, socket, nullptr);
  // Needs the connection's deadline, so it precedes the erase of the arrival. After a sweep the
  // entry is already gone and this does nothing.
  deadlines.erase({found->second.connection->Deadline(), socket});
  arrivals.erase(found);
}

void ArrivalLoop::Rearm(int socket, Arrival& arrival,
                        ClientConnection::Clock::time_point deadline) {
  deadlines.erase({arrival.connection->Deadline(), socket});
  arrival.connection->SetDeadline(deadline);
  deadlines.emplace(deadline, socket);
}

void ArrivalLoop::HandOver(int socket, RequestFraming::State state) {
  auto found = arrivals.find(socket);
  std::shared_ptr<ClientConnection> connection = found->second.connection;
  // Only a request whose every byte is gathered has a known end; the library reads the body
  // of one that waits for "100 Continue" itself.
  const bool complete = state == RequestFraming::State::Complete;
  connection->SetRequestEnd(complete ? found->second.framing.End() : 0);
  connection->SetReadsBeyondReceived(state == RequestFraming::State::AwaitsContinue);
  Close(socket);
  ready(std::move(connection));
}

int ArrivalLoop::SweepExpired() {
  const auto now = ClientConnection::Clock::now();
  if (listenerResting && listenerRestsUntil <= now) {
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = listener;
    ::epoll_ctl(poller, EPOLL_CTL_MOD, listener, &event);
    listenerResting = false;
  }
  std::vector<int> late;
  std::size_t lateRequests = 0;
  while (!deadlines.empty() && deadlines.begin()->first <= now) {
    const int socket = deadlines.begin()->second;
    late.push_back(socket);
    deadlines.erase(deadlines.begin());
    // A kept connection at the end of its rest is no request that came late.
    if (auto found = arrivals.find(socket); found != arrivals.end() && !found->second.resting) {
      ++lateRequests;
    }
  }
  // Told before the sockets close, so that whoever sees a close can find it logged.
  if (lateRequests > 0) expired(lateRequests);
  for (int socket : late) Close(socket);
  if (deadlines.empty() && !listenerResting) return -1;
  auto next = listenerResting ? listenerRestsUntil : deadlines.begin()->first;
  if (listenerResting && !deadlines.empty()) next = std::min(next, deadlines.begin()->first);
  auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - now);
  return static_cast<int>(std::clamp<long>(wait.count(), 1, 60'000));
}

}  // namespace touchline::server
