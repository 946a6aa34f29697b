/*
 * Turns lifecycle callbacks into "label:step" strings appended to a vector the caller owns, so
 * components given the same vector leave one trace in call order.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"

namespace touchline::testing {

// A component that writes every lifecycle step it receives into a shared journal.
class Recorder : public platform::Component {
 public:
  Recorder(std::vector<std::string>& journal, std::string label)
      : journal(journal), label(std::move(label)) {}

  // Counted apart from the journal, so fixed steps can be compared as a number.
  int fixedUpdates = 0;

 protected:
  void Awake() override { Note("awake"); }
  void OnEnable() override { Note("enable"); }
  void OnDisable() override { Note("disable"); }
  void Start() override { Note("start"); }
  void Update() override { Note("update"); }
  void FixedUpdate() override {
    ++fixedUpdates;
    Note("fixed");
  }
  void LateUpdate() override { Note("late"); }
  void OnDestroy() override { Note("destroy"); }

 private:
  void Note(const char* step) { journal.push_back(label + ":" + step); }

  // Held by reference: the vector must outlive the component, whose OnDestroy still writes to it.
  std::vector<std::string>& journal;
  std::string label;
};

}  // namespace touchline::testing
