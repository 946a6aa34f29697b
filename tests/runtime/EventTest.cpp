/*
 * Pins down how Event calls its subscribers: in which order, what happens when the list changes
 * during a raise, and how subscriptions end. One can end through its Connection, by unsubscribing
 * its owner component, or with that owner's destruction at the end of a frame. The EventOwnerTest
 * cases need a runtime because owners are components and their destruction waits for a Tick.
 */
#include <gtest/gtest.h>

#include "platform/runtime/Event.h"
#include "tests/support/RuntimeFixture.h"

namespace touchline::testing {
namespace {

using platform::Connection;
using platform::Event;

TEST(EventTest, SubscribersRunInOrderAndTwiceWhenSubscribedTwice) {
  Event<int> event;
  std::vector<std::string> calls;
  Connection a = event.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
  Connection b = event.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
  Connection a2 = event.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
  event.Raise(7);
  EXPECT_EQ(calls, (std::vector<std::string>{"a7", "b7", "a7"}));
}

TEST(EventTest, RaiseWithoutSubscribersDoesNothing) {
  Event<> event;
  event.Raise();
  EXPECT_EQ(event.SubscriberCount(), 0u);
}

TEST(EventTest, RaiseUsesTheListAsItWasWhenItBegan) {
  Event<> event;
  std::vector<std::string> calls;
  // Both are declared ahead of the handler that captures them by reference, and are assigned
  // later.
  Connection added;
  Connection second;
  Connection first = event.Subscribe([&] {
    calls.push_back("first");
    added = event.Subscribe([&] { calls.push_back("added"); });
    second.Disconnect();
  });
  second = event.Subscribe([&] { calls.push_back("second"); });
  // The handler's two changes take effect at different times: the new subscriber waits for the
  // next raise, while the disconnected one is skipped at once although it was listed when this
  // raise began.
  event.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
  calls.clear();
  // Otherwise the second raise would run this handler again and log "first" as well.
  first.Disconnect();
  event.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"added"}));
}

TEST(EventTest, NestedRaiseDoesNotCompactUnderTheOuterRaise) {
  Event<int> event;
  std::vector<int> seen;
  Connection victim;
  Connection outer = event.Subscribe([&](int depth) {
    seen.push_back(depth);
    if (depth == 0) {
      victim.Disconnect();
      event.Raise(1);
    }
  });
  victim = event.Subscribe([&](int depth) { seen.push_back(100 + depth); });
  Connection last = event.Subscribe([&](int depth) { seen.push_back(200 + depth); });
  // Raise(0) logs 0 and disconnects victim, the nested Raise(1) logs 1 and 201, then the outer
  // raise goes on to log 200. Removing victim's entry during the nested raise would shift last
  // while the outer raise is still walking the list.
  event.Raise(0);
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 201, 200}));
}

TEST(EventTest, ConnectionOutlivingItsEventIsHarmless) {
  Connection connection;
  {
    Event<> event;
    connection = event.Subscribe([] {});
  }
  EXPECT_FALSE(connection.Connected());
  connection.Disconnect();
}

class EventOwnerTest : public RuntimeFixture {};

TEST_F(EventOwnerTest, DestroyedSubscriberIsNeverCalled) {
  Event<> event;
  int calls = 0;
  auto& subscriber = Make("subscriber").AddComponent<platform::Component>();
  // No Connection is kept here: passing the component as owner ties the subscription to its
  // lifetime.
  event.Subscribe(subscriber, [&] { ++calls; });
  event.Raise();
  runtime.Destroy(subscriber.GetObject());
  event.Raise();  // destruction is deferred: still subscribed this frame
  Tick();
  event.Raise();
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(event.SubscriberCount(), 0u);
}

// Raises an event from its OnDestroy, as a screen announcing that it closes.
class Announcer : public platform::Component {
 public:
  explicit Announcer(Event<>& closing) : closing(closing) {}

 protected:
  void OnDestroy() override { closing.Raise(); }

 private:
  // Held by reference, so the event must outlive this component, including the Tick that destroys
  // it.
  Event<>& closing;
};

TEST_F(EventOwnerTest, EventRaisedInASiblingsOnDestroyDoesNotReachTheDestroyedSubscriber) {
  struct Case {
    const char* name;
    bool announcerFirst;  // on the same object, before the subscriber
    bool sameObject;
  };
  // In the third case the announcer sits on a child of the subscriber's object and goes down with
  // it. In whatever order the components end, the subscriber must be cut off before the announcer
  // raises.
  for (const Case& c : {Case{"announcer first", true, true}, Case{"subscriber first", false, true},
                        Case{"sibling objects", true, false}}) {
    SCOPED_TRACE(c.name);
    Event<> closing;
    int reached = 0;
    auto& root = Make("screen");
    auto& other = c.sameObject ? root : Make("other", &root);
    auto addSubscriber = [&] {
      auto& subscriber = root.AddComponent<platform::Component>();
      closing.Subscribe(subscriber, [&] { ++reached; });
    };
    if (!c.announcerFirst) addSubscriber();
    other.AddComponent<Announcer>(closing);
    if (c.announcerFirst) addSubscriber();
    Tick();

    runtime.Destroy(root);
    Tick();
    EXPECT_EQ(reached, 0);
    EXPECT_EQ(closing.SubscriberCount(), 0u);
  }
}

TEST_F(EventOwnerTest, UnsubscribeByOwnerRemovesOnlyThatOwner) {
  Event<> event;
  std::vector<std::string> calls;
  auto& one = Make("one").AddComponent<platform::Component>();
  auto& two = Make("two").AddComponent<platform::Component>();
  event.Subscribe(one, [&] { calls.push_back("one"); });
  event.Subscribe(two, [&] { calls.push_back("two"); });
  event.Unsubscribe(one);
  event.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"two"}));
}

}  // namespace
}  // namespace touchline::testing
