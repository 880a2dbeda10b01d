// Counts the heap allocations of the benchmark program (operator new is replaced in it), so that
// a benchmark can report how many allocations one operation makes.
#pragma once

#include <cstdint>

std::uint64_t allocations_so_far();
