#include "server/ArrivalLoop.h"

#include <fcntl.h>
#include <openssl/ssl.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <stdexcept>

namespace touchline::server {
namespace {

constexpr int EventBatch = 256;
// A TLS session can hold decrypted bytes the socket no longer shows; they are read on before
// waiting again, a bounded number of rounds per event.
constexpr int PendingRounds = 8;

}  // namespace

ArrivalLoop::ArrivalLoop(Limits arrivalLimits, Ready whenReady, Expired whenExpired)
    : limits(arrivalLimits), ready(std::move(whenReady)), expired(std::move(whenExpired)) {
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
  auto connection = std::make_shared<ClientConnection>(
      socket, tls, ClientConnection::Clock::now() + limits.deadline, limits.writeTimeout);
  {
    std::lock_guard lock(addedMutex);
    if (stopping) return;
    added.push_back(std::move(connection));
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
  std::lock_guard lock(addedMutex);
  added.clear();
}

void ArrivalLoop::Run() {
  epoll_event events[EventBatch];
  for (;;) {
    int count = ::epoll_wait(poller, events, EventBatch, SweepExpired());
    if (count < 0 && errno != EINTR) break;
    for (int i = 0; i < count; ++i) {
      const int socket = events[i].data.fd;
      if (socket != wake) {
        OnEvent(socket);
        continue;
      }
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
  std::vector<std::shared_ptr<ClientConnection>> taken;
  {
    std::lock_guard lock(addedMutex);
    taken.swap(added);
  }
  for (std::shared_ptr<ClientConnection>& connection : taken) {
    const int socket = connection->Socket();
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = socket;
    if (::epoll_ctl(poller, EPOLL_CTL_ADD, socket, &event) != 0) continue;  // closes it
    deadlines.emplace(connection->Deadline(), socket);
    arrivals.emplace(socket, Arrival{std::move(connection),
                                     RequestFraming(limits.maxHeadBytes, limits.maxBodyBytes)});
  }
}

void ArrivalLoop::OnEvent(int socket) {
  auto found = arrivals.find(socket);
  if (found == arrivals.end()) return;
  Arrival& arrival = found->second;
  for (int round = 0; round < PendingRounds; ++round) {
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
  switch (arrival.framing.Scan(arrival.connection->Received())) {
    case RequestFraming::State::Incomplete:
      Watch(socket, false);
      return true;
    case RequestFraming::State::Complete:
    case RequestFraming::State::Refused:
      HandOver(socket, false);
      return false;
    case RequestFraming::State::AwaitsContinue:
      HandOver(socket, true);
      return false;
  }
  return false;
}

void ArrivalLoop::Watch(int socket, bool writes) {
  Arrival& arrival = arrivals.at(socket);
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
  deadlines.erase({found->second.connection->Deadline(), socket});
  arrivals.erase(found);
}

void ArrivalLoop::HandOver(int socket, bool readsBeyondReceived) {
  auto found = arrivals.find(socket);
  std::shared_ptr<ClientConnection> connection = found->second.connection;
  Close(socket);
  connection->SetReadsBeyondReceived(readsBeyondReceived);
  ready(std::move(connection));
}

int ArrivalLoop::SweepExpired() {
  const auto now = ClientConnection::Clock::now();
  std::vector<int> late;
  while (!deadlines.empty() && deadlines.begin()->first <= now) {
    late.push_back(deadlines.begin()->second);
    deadlines.erase(deadlines.begin());
  }
  // Told before the sockets close, so that whoever sees a close can find it logged.
  if (!late.empty()) expired(late.size());
  for (int socket : late) Close(socket);
  if (deadlines.empty()) return -1;
  auto wait = std::chrono::ceil<std::chrono::milliseconds>(deadlines.begin()->first - now);
  return static_cast<int>(std::clamp<long>(wait.count(), 1, 60'000));
}

}  // namespace touchline::server
