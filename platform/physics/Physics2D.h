#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/Shape2D.h"
#include "platform/runtime/RuntimeSystem.h"

namespace touchline::platform {

class Collider2D;
class Object;
class Runtime;

// Trigger contacts between 2D colliders, recomputed from world geometry every fixed step.
// A pair counts when at least one of the two is a trigger and they sit on different objects.
// After all contacts of a step are known, handlers hear exits, then enters, then stays, each
// group in the order the colliders were enabled. A collider that is disabled, deactivated or
// destroyed leaves its contacts at once with an exit to the other side; one whose destruction
// is pending takes part in no new contact.
class Physics2D final : public RuntimeSystem {
 public:
  explicit Physics2D(Runtime& runtime);

  void FixedStep(float step) override;

  bool AreTouching(const Collider2D& a, const Collider2D& b) const;
  std::size_t ContactCount() const { return contacts.size(); }

 private:
  friend class Collider2D;

  enum class Phase { Enter, Stay, Exit };
  struct Contact {
    Collider2D* a;
    Collider2D* b;
    std::uint64_t keyA;
    std::uint64_t keyB;
    bool announcedToA = false;
    bool announcedToB = false;
  };
  struct Pending {
    Phase phase;
    Contact contact;
    bool toA = true;
    bool toB = true;
  };

  void Register(Collider2D& collider);
  void Unregister(Collider2D& collider);

  void FindContacts();
  void Deliver(Pending& event);
  void DeliverExit(Pending& event);
  Contact* FindContact(std::uint64_t keyA, std::uint64_t keyB);
  static void Send(Object& target, Phase phase, Collider2D& other);

  std::uint64_t nextSerial = 1;
  std::vector<Collider2D*> colliders;  // in serial order
  std::vector<Shape2D> shapes;
  std::vector<Contact> contacts;  // sorted by (keyA, keyB), keyA < keyB
  std::vector<Contact> found;
  std::vector<Pending> pending;
};

}  // namespace touchline::platform
