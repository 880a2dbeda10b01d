// Fuzz target: any bytes as "player.txt". The program reads it when its window is created, on
// the headless backend, and brings a file in UTF-8 or UTF-16 to code page 932 first; each value
// must be the start of its line in those bytes, with each control byte but tab made "・", cut
// only past 255 bytes and then at a character boundary; a notice must come exactly when a character was replaced; and the match must then
// start and be written as usual.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "headless/headless.h"
#include "headless/invariants.h"
#include "logs/log_writers.h"
#include "model/sjis.h"
#include "program/player_file.h"
#include "program/text_file_encoding.h"

namespace {

// Line n (from 0) of the file as a value: up to its LF, without a CR right before the LF.
std::string_view file_line(std::string_view bytes, int n) {
    std::size_t start = 0;
    for (int i = 0; i < n; ++i) {
        const std::size_t lf = bytes.find('\n', start);
        if (lf == std::string_view::npos) return {};
        start = lf + 1;
    }
    if (start >= bytes.size()) return {};
    std::size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) return bytes.substr(start);
    if (end > start && bytes[end - 1] == '\r') --end;
    return bytes.substr(start, end - start);
}

// The longest start of line within 255 bytes that does not end inside a two-byte character.
std::size_t expected_length(std::string_view line) {
    if (line.size() <= kShortText - 1) return line.size();
    std::size_t i = 0;
    for (;;) {
        const std::size_t width = is_sjis_lead(static_cast<unsigned char>(line[i])) ? 2 : 1;
        if (i + width > kShortText - 1) return i;
        i += width;
    }
}

void check_value(std::string_view bytes, int n, std::string_view value, const char* where) {
    const std::string_view line = file_line(bytes, n);
    // A text ends at its first zero byte; a control byte but tab is "・", as no window shows it.
    std::string expected;
    for (const char c : line.substr(0, line.find('\0'))) {
        const auto b = static_cast<unsigned char>(c);
        if ((b < 0x20 && b != '\t') || b == 0x7F) {
            expected += "\x81\x45";
        } else {
            expected += c;
        }
    }
    expected.resize(expected_length(expected));
    if (value != expected)
        finding("player file", std::string(where) + " is not line " + std::to_string(n + 1) +
                                   " as read: " + first_difference(line, value));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    HeadlessApp app;
    app.toolkit().memory_files["player.txt"] = bytes;
    app.create();
    // The values are read from the file as every window shows it: bytes no window shows are "・".
    const bool replaced = prepare_loaded_text(app.toolkit(), bytes, TextFileKind::player_file);
    if (app.toolkit().messages.size() != (replaced ? 1u : 0u))
        finding("player file", replaced ? "no notice of replaced characters" : "a notice without a replaced character");

    const MatchState& s = app.state();
    if (std::string fault = match_state_fault(s); !fault.empty()) finding("player file", fault);
    check_value(bytes, 0, app.text(1000), "the player name");
    for (int k = 0; k < kTeamSize; ++k) {
        check_value(bytes, player_line_name(k), app.text(100 + k), "a creature name");
        check_value(bytes, player_line_item(k), app.text(106 + k), "an item");
        for (int j = 0; j < kPresetMoves; ++j) {
            const char* move = s.preset_moves[k][j];
            check_value(bytes, player_line_move(k, j), std::string_view(move, strnlen(move, kShortText)),
                        "a preset move");
        }
        if (!app.text(112 + k).empty()) finding("player file", "an opponent's creature is filled in");
    }
    if (!app.text(1001).empty() || !app.text(124).empty())
        finding("player file", "the opponent's name or the selection comment is filled in");

    // Three picks chosen by the input, the match started: the lead's preset moves on the buttons.
    const int lead = size > 0 ? data[0] % kTeamSize : 0;
    for (int p = 0; p < kPicks; ++p) app.click(1100 + (lead + p) % kTeamSize);
    app.click(200);
    if (s.current_turn != 1) finding("player file", "the match did not start");
    for (int j = 0; j < kPresetMoves; ++j) {
        if (app.text(1200 + j) != s.preset_moves[lead][j])
            finding("player file", "preset move button " + std::to_string(j) + " does not show the lead's move");
    }
    app.click(1200);
    app.click(203);
    app.paint();
    if (std::string fault = match_state_fault(s); !fault.empty()) finding("player file", fault);
    std::string log;
    for (LogFormat format : {LogFormat::text, LogFormat::wiki, LogFormat::html}) {
        write_log(format, s, log);
        if (std::string fault = line_end_fault(log); !fault.empty()) finding("player file", fault);
    }
    return 0;
}
