#pragma once

#include <atomic>
#include <cstddef>

namespace touchline::bench {

// Allocations made through the global operator new since the program started. A benchmark
// binary opts in by linking AllocationCounter.cpp, which replaces operator new.
std::size_t AllocationCount();

}  // namespace touchline::bench
