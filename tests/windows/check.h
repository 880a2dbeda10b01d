// A small check counter for the Windows test programs, which run under Wine without a test
// framework: each failed check prints where and what, and the run ends with one summary line.
#pragma once

#include <cstdio>
#include <string>

struct CheckCounts {
    int passed = 0;
    int failed = 0;
};

inline CheckCounts& check_counts() {
    static CheckCounts counts;
    return counts;
}

inline bool check_result(bool ok, const char* file, int line, const char* what,
                         const std::string& detail = {}) {
    if (ok) {
        ++check_counts().passed;
    } else {
        ++check_counts().failed;
        std::printf("FAIL %s:%d: %s%s%s\n", file, line, what, detail.empty() ? "" : " -- ",
                    detail.c_str());
        std::fflush(stdout);
    }
    return ok;
}

#define CHECK(condition) check_result((condition), __FILE__, __LINE__, #condition)
#define CHECK_DETAIL(condition, detail) check_result((condition), __FILE__, __LINE__, #condition, (detail))

// The summary line the harness reads: "N passed, N failed".
inline int check_summary() {
    std::printf("%d passed, %d failed\n", check_counts().passed, check_counts().failed);
    std::fflush(stdout);
    return check_counts().failed == 0 && check_counts().passed > 0 ? 0 : 1;
}
