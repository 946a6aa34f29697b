// One fixed step of 2D trigger physics for the player wheel: twelve cards on a turning ring
// crossing a load zone and the highlight card. Goal: no allocation in a steady-state step.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "bench/support/AllocationCounter.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/TriggerHandler2D.h"
#include "platform/runtime/Runtime.h"

namespace touchline::platform {
namespace {

// Sits on the cards as well as the zones, so callbacks have a receiver on both sides of a contact.
// The figures reported at the end come from the zones' counters.
class ContactCounter final : public Component, public TriggerHandler2D {
 public:
  void OnTriggerEnter2D(Collider2D&) override { ++contacts; }
  void OnTriggerStay2D(Collider2D&) override { ++contacts; }
  void OnTriggerExit2D(Collider2D&) override { ++contacts; }
  long long contacts = 0;
};

void BM_TriggerStep(benchmark::State& state) {
  VirtualClock clock;
  Runtime runtime(clock);
  Object& wheel = runtime.CreateObject("wheel");
  for (int k = 0; k < 12; ++k) {
    // Twelve cards 30 degrees apart close the ring at radius 100, each turned by its own angle.
    // Card 3, at 90 degrees, starts at (0, 100), the centre of the load zone.
    const float angle = static_cast<float>(k) * 30.0f * DegToRad;
    Object& card = runtime.CreateObject("card" + std::to_string(k), &wheel);
    card.GetTransform().SetLocalPosition({100 * std::cos(angle), 100 * std::sin(angle), 0});
    card.GetTransform().SetLocalRotation(Quaternion::Euler(0, 0, static_cast<float>(k) * 30));
    card.AddComponent<BoxCollider2D>().SetSize({20, 30});
    card.AddComponent<ContactCounter>();
  }
  ContactCounter* counters[2];
  for (int z = 0; z < 2; ++z) {
    Object& zone = runtime.CreateObject(z == 0 ? "load zone" : "highlight card");
    // Both zones lie on the ring itself, at 90 and 0 degrees, so the turning cards pass through
    // them.
    zone.GetTransform().SetLocalPosition(z == 0 ? Vector3{0, 100, 0} : Vector3{100, 0, 0});
    auto& box = zone.AddComponent<BoxCollider2D>();
    box.SetSize({30, 40});
    box.SetTrigger(true);
    counters[z] = &zone.AddComponent<ContactCounter>();
  }
  Physics2D& physics = runtime.GetSystem<Physics2D>();
  // A full turn first, so every list has seen its largest size.
  for (int i = 0; i < 360; ++i) {
    wheel.GetTransform().Rotate({0, 0, -1});
    physics.FixedStep(static_cast<float>(Runtime::FixedStep));
  }

  // Contacts from the warm-up turn are subtracted later, so the average covers timed steps alone.
  const long long contactsBefore = counters[0]->contacts + counters[1]->contacts;
  const std::size_t before = touchline::bench::AllocationCount();
  for (auto _ : state) {
    // At 0.7 degrees a step, the 30 degrees between cards are not a whole number of steps, so
    // successive cards meet a zone at slightly different offsets.
    wheel.GetTransform().Rotate({0, 0, -0.7f});
    physics.FixedStep(static_cast<float>(Runtime::FixedStep));
  }
  // Read before the counters are filled in, since adding entries to that map allocates too.
  const std::size_t made = touchline::bench::AllocationCount() - before;
  state.counters["allocs_per_step"] =
      benchmark::Counter(static_cast<double>(made) / static_cast<double>(state.iterations()));
  // Divided by the iterations, this gives contacts per step. A figure above zero shows that the
  // steps measured did have overlaps to handle.
  state.counters["contacts"] = benchmark::Counter(
      static_cast<double>(counters[0]->contacts + counters[1]->contacts - contactsBefore),
      benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TriggerStep);

}  // namespace
}  // namespace touchline::platform

BENCHMARK_MAIN();
