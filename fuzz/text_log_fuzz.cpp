// Fuzz target: any bytes as a text log. The reader must refuse them only when they hold no turn 1
// and otherwise give a sound match; all three writers must write it with CR LF line ends; and the
// text log written from it must read back to a match that writes the same bytes again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "headless/invariants.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string fault = text_log_fault(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!fault.empty()) finding("text log", fault);
    return 0;
}
