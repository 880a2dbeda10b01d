// The largest file the program and the converter read: a text log or "player.txt".
#pragma once

#include <cstddef>

// Far above the largest text log the program writes (49 turns of full texts stay well under
// 1 MiB), so that no log is ever refused, and small enough that a file that is no log, or that
// never ends, is refused before it fills memory.
inline constexpr std::size_t kLargestFileRead = std::size_t{16} << 20;  // 16 MiB
