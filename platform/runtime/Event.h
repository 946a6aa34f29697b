#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace touchline::platform {

namespace detail {
class EventStateBase {
 public:
  virtual ~EventStateBase() = default;
  virtual void Remove(std::uint64_t slotId) = 0;
};
}  // namespace detail

// A subscription to an event. Disconnects when destroyed (scoped); Detach() lets go of the
// handle and keeps the subscription for the event's lifetime. Safe to outlive the event.
class Connection {
 public:
  Connection() = default;
  Connection(std::weak_ptr<detail::EventStateBase> state, std::uint64_t slotId)
      : state(std::move(state)), slotId(slotId) {}
  Connection(Connection&& other) noexcept
      : state(std::move(other.state)), slotId(std::exchange(other.slotId, 0)) {}
  Connection& operator=(Connection&& other) noexcept {
    if (this != &other) {
      Disconnect();
      state = std::move(other.state);
      slotId = std::exchange(other.slotId, 0);
    }
    return *this;
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { Disconnect(); }

  void Disconnect() {
    if (auto live = state.lock(); live && slotId != 0) live->Remove(slotId);
    state.reset();
    slotId = 0;
  }
  void Detach() {
    state.reset();
    slotId = 0;
  }
  bool Connected() const { return slotId != 0 && !state.expired(); }

 private:
  std::weak_ptr<detail::EventStateBase> state;
  std::uint64_t slotId = 0;
};

// Base of everything that can own subscriptions (objects and components): when the owner goes,
// its subscriptions go with it, so a destroyed owner is never called.
class SubscriptionOwner {
 public:
  SubscriptionOwner() = default;
  SubscriptionOwner(const SubscriptionOwner&) = delete;
  SubscriptionOwner& operator=(const SubscriptionOwner&) = delete;
  virtual ~SubscriptionOwner() = default;

  void OwnSubscription(Connection connection) { subscriptions.push_back(std::move(connection)); }
  void DropSubscriptions() { subscriptions.clear(); }

 private:
  std::vector<Connection> subscriptions;
};

// Multicast callback list. Subscribers run in subscription order; a raise calls the list as it
// was when the raise began (subscriptions added during it wait for the next raise, ones removed
// during it are skipped). Raising allocates nothing.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() : state(std::make_shared<State>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // The caller keeps the returned connection; the subscription lasts as long as it does.
  [[nodiscard]] Connection Subscribe(Handler handler) {
    return Connection(state, state->Add(std::move(handler), nullptr));
  }
  // The subscription belongs to `owner` and ends with it (or with Unsubscribe(owner)).
  void Subscribe(SubscriptionOwner& owner, Handler handler) {
    owner.OwnSubscription(Connection(state, state->Add(std::move(handler), &owner)));
  }
  // Ends every subscription that `owner` made on this event.
  void Unsubscribe(const SubscriptionOwner& owner) { state->RemoveOwner(&owner); }
  void Clear() { state->RemoveAll(); }

  template <class... CallArgs>
  void Raise(CallArgs&&... args) const {
    std::shared_ptr<State> keep = state;  // survives an event destroyed by its own subscriber
    keep->Raise(args...);
  }
  template <class... CallArgs>
  void operator()(CallArgs&&... args) const {
    Raise(std::forward<CallArgs>(args)...);
  }

  std::size_t SubscriberCount() const { return state->LiveCount(); }

 private:
  struct Slot {
    Handler handler;
    const SubscriptionOwner* owner;
    std::uint64_t id;
    bool removed = false;
  };

  class State final : public detail::EventStateBase {
   public:
    std::uint64_t Add(Handler handler, const SubscriptionOwner* owner) {
      slots.push_back(std::make_unique<Slot>(Slot{std::move(handler), owner, ++lastId}));
      return lastId;
    }
    void Remove(std::uint64_t slotId) override {
      for (auto& slot : slots) {
        if (slot->id == slotId) slot->removed = true;
      }
      Compact();
    }
    void RemoveOwner(const SubscriptionOwner* owner) {
      for (auto& slot : slots) {
        if (slot->owner == owner) slot->removed = true;
      }
      Compact();
    }
    void RemoveAll() {
      for (auto& slot : slots) slot->removed = true;
      Compact();
    }
    template <class... CallArgs>
    void Raise(CallArgs&... args) {
      ++depth;
      const std::size_t count = slots.size();
      for (std::size_t i = 0; i < count; ++i) {
        Slot* slot = slots[i].get();
        if (!slot->removed) slot->handler(args...);
      }
      --depth;
      Compact();
    }
    std::size_t LiveCount() const {
      std::size_t live = 0;
      for (auto& slot : slots) live += slot->removed ? 0 : 1;
      return live;
    }

   private:
    // Slots are only erased outside every raise, so indices stay valid during one.
    void Compact() {
      if (depth == 0) std::erase_if(slots, [](const auto& slot) { return slot->removed; });
    }

    std::vector<std::unique_ptr<Slot>> slots;
    std::uint64_t lastId = 0;
    int depth = 0;
  };

  std::shared_ptr<State> state;
};

}  // namespace touchline::platform
