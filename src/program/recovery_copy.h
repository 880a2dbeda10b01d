// The recovery copy's bytes: all that brings the program back as it stood (the match record,
// the screen, what every control shows, the dialogs' path text), with the time it was written.
// The writer and the reader share one walk of the fields, so that each is the other's inverse;
// the reader takes the copy as untrusted bytes and refuses anything the writer cannot write.
//
// Layout: "BNRC", the version (2 bytes), the time (8 bytes, seconds since 1970), then the
// fields: numbers as 4 bytes, texts as a 2-byte length and their code page 932 bytes, all little
// endian. Then what the controls of the screen on show hold, as its table says it is kept: the
// turn screen's in creation order, the entry screen's in reading order (top to bottom, left to
// right).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/match_state.h"
#include "program/program_record.h"

inline constexpr int kRecoveryCopyVersion = 1;
// Far above the largest copy the writer can make (about 0.4 MiB).
inline constexpr std::size_t kRecoveryCopyLimit = 1u << 20;
// What a control of the screen on show holds, as the copy keeps it (the screen's table says
// which controls it keeps, and whether as a text or a choice).
struct KeptValue {
    std::int32_t choice;
    std::string text;  // code page 932
};

struct ScreenValues {
    KeptValue value[kSlotCount];  // by the controls' slots
    char dialog_path[kDialogTextBytes];
    char dialog_title[kDialogTextBytes];

    KeptValue& operator[](Slot slot) { return value[static_cast<int>(slot)]; }
    const KeptValue& operator[](Slot slot) const { return value[static_cast<int>(slot)]; }
};

struct RecoveryCopy {
    std::int64_t written_at;  // seconds since 1970
    MatchState state;
    ScreenValues screen;
};

enum class CopyRead { read, empty, not_a_copy, other_version, damaged, too_large };

// Writes the copy of the program as it stands into out. match_end receives where the dialogs'
// texts begin: the bytes from 14 to there are the match and the screen.
void write_recovery_copy(Program& program, std::int64_t written_at, std::string& out,
                         std::size_t& match_end);

// Reads bytes into copy; anything but read leaves copy in no defined state.
CopyRead read_recovery_copy(std::string_view bytes, RecoveryCopy& copy);

// Brings a program that has just built its entry screen to where copy stood.
void restore_recovery_copy(Program& program, const RecoveryCopy& copy);

// Where the fields begin: after the mark, the version and the time.
inline constexpr std::size_t kRecoveryHeaderBytes = 14;
