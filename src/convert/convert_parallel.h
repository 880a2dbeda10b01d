// Work spread over the processors: the converter's logs and the looks at their names are
// independent of each other.
#pragma once

#include <sched.h>

#include <algorithm>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

// How many threads this process can run at once to good effect: one for each processor it may
// run on, up to four.
inline unsigned usable_processors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return static_cast<unsigned>(std::clamp(CPU_COUNT(&set), 1, 4));
}

// Calls part(begin, end) for consecutive parts of [0, count), as many at once as threads, the
// first on the calling thread; returns once every part is done.
template <class Part>
void in_parts(std::size_t count, unsigned threads, const Part& part) {
    const std::size_t parts = std::max<std::size_t>(1, std::min<std::size_t>(threads, count));
    std::vector<std::thread> others;
    others.reserve(parts - 1);
    for (std::size_t n = 1; n < parts; ++n) {
        // A part no thread can be started for is done here, before the first.
        try {
            others.emplace_back([&part, n, parts, count] { part(count * n / parts, count * (n + 1) / parts); });
        } catch (const std::system_error&) {
            part(count * n / parts, count * (n + 1) / parts);
        }
    }
    part(0, count / parts);
    for (std::thread& other : others) other.join();
}
