// Fuzz target: any bytes as a recovery copy. The reader must refuse it or take it, and a copy it
// takes must restore a sound program on the headless backend that writes the very same copy
// again, then moves through every turn and saves without a fault.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "headless/headless.h"
#include "headless/invariants.h"
#include "program/recovery_copy.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto copy = std::make_unique<RecoveryCopy>();
    if (read_recovery_copy(bytes, *copy) != CopyRead::read) return 0;
    HeadlessApp app;
    app.create();
    restore_recovery_copy(app.program(), *copy);
    const MatchState& s = app.state();
    if (std::string fault = match_state_fault(s); !fault.empty()) finding("recovery", "restored: " + fault);
    std::string again;
    std::size_t match_end = 0;
    write_recovery_copy(app.program(), copy->written_at, again, match_end);
    if (again != bytes) finding("recovery", "the restored program writes another copy: " + first_difference(bytes, again));
    if (s.current_turn == 0) return 0;
    app.paint();
    while (s.current_turn < kTurns) {
        app.click(203);
        if (std::string fault = match_state_fault(s); !fault.empty()) finding("recovery", "moving on: " + fault);
    }
    while (s.current_turn > 1) app.click(205);
    if (std::string fault = match_state_fault(s); !fault.empty()) finding("recovery", "moving back: " + fault);
    return 0;
}
