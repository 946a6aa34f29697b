/*
 * Finds which 2D collider pairs overlap on each fixed step, compares them with the previous step's
 * pairs and tells handlers on both objects what began, continued or ended. Register() hands out
 * rising serials, so the pair lists come out sorted and one merge pass can compare them. The new
 * list becomes the live one before the first handler runs, because handlers may disable colliders
 * and so re-enter Unregister(). The announced flags of a contact record which side has heard of
 * it, and only that side is owed an exit.
 */
#include "platform/physics/Physics2D.h"

#include <algorithm>
#include <utility>

#include "platform/physics/Collider2D.h"
#include "platform/physics/TriggerHandler2D.h"
#include "platform/runtime/Object.h"

namespace touchline::platform {

namespace {

// Orders pairs by first key, then second: (1, 4) comes before (2, 3). The merge in FixedStep() and
// the search in FindContact() both depend on this order.
bool KeyLess(std::uint64_t a1, std::uint64_t b1, std::uint64_t a2, std::uint64_t b2) {
  return a1 != a2 ? a1 < a2 : b1 < b2;
}

bool Leaving(const Collider2D& collider) {
  return collider.IsDestroyed() || collider.GetObject().IsDestroyed();
}

}  // namespace

Physics2D::Physics2D(Runtime& /*runtime*/) {}

void Physics2D::Register(Collider2D& collider) {
  // A collider that is registered again gets a new serial and goes to the end, so keys held in
  // older events no longer match it.
  collider.serial = nextSerial++;
  colliders.push_back(&collider);
}

void Physics2D::Unregister(Collider2D& collider) {
  auto at = std::find(colliders.begin(), colliders.end(), &collider);
  if (at == colliders.end()) return;
  colliders.erase(at);

  // Exits of this step still on their way are delivered now, while both sides live.
  for (Pending& event : pending) {
    if (event.phase == Phase::Exit &&
        (event.contact.a == &collider || event.contact.b == &collider)) {
      DeliverExit(event);
    }
  }
  // Handlers may remove more contacts meanwhile, so look the next one up afresh each time.
  for (;;) {
    auto contact = std::find_if(contacts.begin(), contacts.end(), [&](const Contact& c) {
      return c.a == &collider || c.b == &collider;
    });
    if (contact == contacts.end()) break;
    // The contact is copied and erased before any handler runs, so a nested Unregister() does not
    // find it again. A side that never heard the enter gets no exit: if a's handler for the enter
    // disables b, only a hears the exit.
    Pending exit{Phase::Exit, *contact, contact->announcedToA, contact->announcedToB};
    contacts.erase(contact);
    DeliverExit(exit);
  }
}

bool Physics2D::AreTouching(const Collider2D& a, const Collider2D& b) const {
  const std::uint64_t low = std::min(a.serial, b.serial), high = std::max(a.serial, b.serial);
  return std::any_of(contacts.begin(), contacts.end(),
                     [&](const Contact& c) { return c.keyA == low && c.keyB == high; });
}

void Physics2D::FixedStep(float /*step*/) {
  FindContacts();

  // Merge the sorted lists of last step's and this step's contacts.
  pending.clear();
  std::size_t oldIndex = 0;
  // With old pairs (1, 2), (1, 4) and new pairs (1, 3), (1, 4), the pass queues an exit for (1,
  // 2), copies the flags of (1, 4) and leaves (1, 3) unannounced, which makes it an enter below.
  for (Contact& now : found) {
    while (oldIndex < contacts.size() &&
           KeyLess(contacts[oldIndex].keyA, contacts[oldIndex].keyB, now.keyA, now.keyB)) {
      const Contact& gone = contacts[oldIndex++];
      pending.push_back({Phase::Exit, gone, gone.announcedToA, gone.announcedToB});
    }
    if (oldIndex < contacts.size() && contacts[oldIndex].keyA == now.keyA &&
        contacts[oldIndex].keyB == now.keyB) {
      now.announcedToA = contacts[oldIndex].announcedToA;
      now.announcedToB = contacts[oldIndex].announcedToB;
      ++oldIndex;
    }
  }
  for (; oldIndex < contacts.size(); ++oldIndex) {
    const Contact& gone = contacts[oldIndex];
    pending.push_back({Phase::Exit, gone, gone.announcedToA, gone.announcedToB});
  }
  for (const Contact& now : found) {
    if (!now.announcedToA && !now.announcedToB) pending.push_back({Phase::Enter, now});
  }
  for (const Contact& now : found) {
    if (now.announcedToA || now.announcedToB) pending.push_back({Phase::Stay, now});
  }
  contacts.swap(found);

  // Unregister() only marks events as delivered, never adds any, so indices stay valid.
  for (std::size_t i = 0; i < pending.size(); ++i) Deliver(pending[i]);
  pending.clear();
}

void Physics2D::FindContacts() {
  shapes.clear();
  // Shapes are taken for leaving colliders too, so that shapes[i] belongs to colliders[i].
  for (const Collider2D* collider : colliders) shapes.push_back(collider->WorldShape());
  found.clear();
  for (std::size_t i = 0; i < colliders.size(); ++i) {
    Collider2D& a = *colliders[i];
    // Skipping a leaving collider keeps its old contacts out of the new list, so the merge queues
    // their exits in this step.
    if (Leaving(a)) continue;
    for (std::size_t j = i + 1; j < colliders.size(); ++j) {
      Collider2D& b = *colliders[j];
      if (!a.IsTrigger() && !b.IsTrigger()) continue;
      if (&a.GetObject() == &b.GetObject() || Leaving(b)) continue;
      // With i < j and colliders in serial order, pairs are appended already sorted and with keyA
      // < keyB.
      if (Shape2D::Overlap(shapes[i], shapes[j])) found.push_back({&a, &b, a.serial, b.serial});
    }
  }
}

// The pointer holds only until contacts changes, which is why Deliver() looks again for the second
// side.
Physics2D::Contact* Physics2D::FindContact(std::uint64_t keyA, std::uint64_t keyB) {
  auto at =
      std::lower_bound(contacts.begin(), contacts.end(), std::pair{keyA, keyB},
                       [](const Contact& c, const std::pair<std::uint64_t, std::uint64_t>& key) {
                         return KeyLess(c.keyA, c.keyB, key.first, key.second);
                       });
  if (at == contacts.end() || at->keyA != keyA || at->keyB != keyB) return nullptr;
  return &*at;
}

void Physics2D::Deliver(Pending& event) {
  if (event.phase == Phase::Exit) {
    DeliverExit(event);
    return;
  }
  const std::uint64_t keyA = event.contact.keyA, keyB = event.contact.keyB;
  Collider2D& a = *event.contact.a;
  Collider2D& b = *event.contact.b;
  // A handler may end the contact before the second side hears of it; each side checks anew.
  if (Contact* contact = FindContact(keyA, keyB)) {
    if (event.phase == Phase::Enter || contact->announcedToA) {
      // Set before sending: if the handler ends the contact, Unregister() reads this flag to
      // decide whether this side is owed an exit.
      contact->announcedToA = true;
      Send(a.GetObject(), event.phase, b);
    }
  }
  if (Contact* contact = FindContact(keyA, keyB)) {
    if (event.phase == Phase::Enter || contact->announcedToB) {
      contact->announcedToB = true;
      Send(b.GetObject(), event.phase, a);
    }
  }
}

void Physics2D::DeliverExit(Pending& event) {
  // Cleared before sending: a handler that disables a collider re-enters Unregister().
  if (event.toA) {
    event.toA = false;
    Send(event.contact.a->GetObject(), Phase::Exit, *event.contact.b);
  }
  if (event.toB) {
    event.toB = false;
    Send(event.contact.b->GetObject(), Phase::Exit, *event.contact.a);
  }
}

void Physics2D::Send(Object& target, Phase phase, Collider2D& other) {
  if (target.IsDestroyed()) return;
  // A handler that loads a scene at once frees both objects; stop before touching them again.
  const std::weak_ptr<const void> targetLife = target.Life();
  const std::weak_ptr<const void> otherLife = other.Life();
  // Components added by a handler wait for the next event; the second bound covers a list that
  // shrinks under the loop.
  const std::size_t count = target.Components().size();
  for (std::size_t i = 0; i < count && i < target.Components().size(); ++i) {
    Component& component = *target.Components()[i];
    if (component.IsDestroyed() || !component.IsActiveAndEnabled()) continue;
    auto* handler = dynamic_cast<TriggerHandler2D*>(&component);
    if (handler == nullptr) continue;
    switch (phase) {
      case Phase::Enter:
        handler->OnTriggerEnter2D(other);
        break;
      case Phase::Stay:
        handler->OnTriggerStay2D(other);
        break;
      case Phase::Exit:
        handler->OnTriggerExit2D(other);
        break;
    }
    if (targetLife.expired() || otherLife.expired()) return;
  }
}

}  // namespace touchline::platform
