// Fuzz target: any bytes as a text log, recognised as the program recognises a file (UTF-8 and
// UTF-16 brought to code page 932 first). The reader must refuse them only when they hold no turn
// 1 and otherwise give a sound match; all three writers must write it with CR LF line ends; the
// text log written from it must read back to a match that writes the same bytes again; and that
// log, re-saved in UTF-8 or UTF-16, must come back to the program byte for byte.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz_support.h"
#include "headless/encoded_logs.h"
#include "headless/headless.h"
#include "headless/invariants.h"
#include "logs/log_writers.h"
#include "logs/text_log_reader.h"
#include "program/text_file_encoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static HeadlessToolkit toolkit;
    static const auto state = std::make_unique<MatchState>();
    static std::string written;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    text_file_to_code_page_932(toolkit, bytes, TextFileKind::text_log);
    if (const std::string fault = text_log_fault(bytes); !fault.empty()) finding("text log", fault);
    if (read_text_log(bytes, *state) != LogReadResult::loaded) return 0;
    start_loaded_match(*state);
    write_text_log(*state, written);
    if (const std::string fault = encoded_log_fault(written); !fault.empty()) finding("text log", fault);
    return 0;
}
