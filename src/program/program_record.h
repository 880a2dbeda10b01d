// The program's own record: the match, the handles of the live controls and the texts the
// dialogs share. Handlers take it by reference; nothing else holds the program's state.
#pragma once

#include <cstdint>

#include "model/match_state.h"
#include "program/copy_store.h"
#include "program/screen_tables.h"
#include "program/toolkit.h"

// Handles of the live controls, by their slots in the screens' tables.
struct Controls {
    ControlHandle handle[kSlotCount];

    ControlHandle& operator[](Slot slot) { return handle[static_cast<int>(slot)]; }
    ControlHandle operator[](Slot slot) const { return handle[static_cast<int>(slot)]; }
};

// What the program knows of its recovery copy: fingerprints of what the last text log save (or
// the start) holds and of the copy last written, so that an unchanged program writes nothing.
struct RecoveryMarks {
    std::uint64_t saved[2];    // the match and screen as nothing unsaved leaves them
    std::uint64_t written[2];  // the whole copy this program last wrote, but for its time
    bool has_copy;             // this program's own copy stands
    bool cannot_keep;          // the notice that no copy can be kept has been shown
    bool started;              // start-up is over: changes from now on are the user's
};

// What the values that follow a side's chosen creature showed when the program last set them, in
// the order of the turn screen's rows, and the choice of each side's list then.
inline constexpr int kFollowingValues = 6;
struct FollowMarks {
    int chooser[2];  // the user's side, the opponent's
    char value[kFollowingValues][kShortText];
};

// Room for the status panel's lines as one text.
inline constexpr int kPanelText = 1024;

struct Program {
    Toolkit* toolkit;
    CopyStore* copies;  // the recovery copies
    MatchState state;
    Controls controls;
    // Shared by all four file dialogs and never cleared: each opens on what the last one left.
    char dialog_path[kDialogTextBytes];
    char dialog_title[kDialogTextBytes];
    // The panel's text as the window system was last given it.
    char panel_description[kPanelText];
    RecoveryMarks recovery;
    // The user's own creatures as "player.txt" gave them, row by row: a loaded log's team, in
    // its own order, takes the preset moves of these rows by name.
    struct PlayerRow {
        char name[kShortText];
        char item[kShortText];
        char moves[kPresetMoves][kShortText];
    } player_rows[kTeamSize];
    // What the window's title shows beside the program's name.
    struct Title {
        char file_name[kDialogTextBytes];  // native bytes; empty before any save or load
        bool unsaved;
    } title;
    FollowMarks follow;
};
