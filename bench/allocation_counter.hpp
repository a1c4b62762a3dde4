#pragma once
// Counts heap allocations made by the benchmark binary (global operator new is replaced in
// allocation_counter.cpp), so benchmarks can report allocations per iteration.
#include <atomic>
#include <cstdint>

namespace bench_support {
extern std::atomic<uint64_t> allocations;
}
