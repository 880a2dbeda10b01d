// The recovery copy's bytes: all that brings the program back as it stood (the match record,
// the screen, what every control shows, the dialogs' path text), with the time it was written.
// The writer and the reader share one walk of the fields, so that each is the other's inverse;
// the reader takes the copy as untrusted bytes and refuses anything the writer cannot write.
//
// Layout: "BNRC", the version (2 bytes), the time (8 bytes, seconds since 1970), then the
// fields: numbers as 4 bytes, texts as a 2-byte length and their code page 932 bytes, all little
// endian. The fields of the screen that is not shown are left out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/match_state.h"
#include "program/program.h"

inline constexpr int kRecoveryCopyVersion = 1;
// Far above the largest copy the writer can make (about 0.4 MiB).
inline constexpr std::size_t kRecoveryCopyLimit = 1u << 20;
inline constexpr int kHpText = 7;  // the HP edit is read as its first six bytes

// What the controls of the screen on show hold, by the program's names for them.
struct ScreenValues {
    // Entry screen
    char self_player[kShortText];
    char opponent_player[kShortText];
    char self_name[kTeamSize][kShortText];
    char self_item[kTeamSize][kShortText];
    char opponent_name[kTeamSize][kShortText];
    char selection_comment[kSelectionText];
    // Turn screen
    std::int32_t weather;
    char first_action[kActionText];
    char second_action[kActionText];
    std::int32_t self_creature, self_status, opponent_creature, opponent_status;
    char self_other_status[kShortText];
    char opponent_other_status[kShortText];
    char self_hp[kHpText];
    char opponent_hp[kHpText];
    char turn_comment[kActionText];
    char preset_move[kPresetMoves][kShortText];
    // Both
    char dialog_path[kDialogTextBytes];
    char dialog_title[kDialogTextBytes];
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
