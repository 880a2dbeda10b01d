// The end states of the text logs this program saved: the state each log's last turn ended in,
// which no log holds, kept beside the recovery copies and found again by the exact bytes of the
// file, so that a log saved, closed and loaded again on the same machine goes on where it stopped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "program/program_record.h"

// The record's name in the copies' place, and how many logs it remembers at most.
inline constexpr char kEndStatesRecord[] = "end-states";
inline constexpr int kRememberedLogs = 64;

// What tells a log's bytes from any other's: two independent 64-bit hashes and the length.
struct LogKey {
    std::uint64_t a, b, length;
};
LogKey log_key(std::string_view bytes);

// A text log of these bytes has just been written from the match: the record remembers the
// state its last turn ended in, the oldest log giving way beyond kRememberedLogs.
void remember_end_state(Program& program, std::string_view log);

// A text log whose file bytes have this key has just been read into the match: when the record
// remembers it, the turn after the last one read starts in the state remembered. Returns
// whether it did. A damaged record is refused whole.
bool recall_end_state(Program& program, const LogKey& key);
