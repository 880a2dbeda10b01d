// The program's own record and the three entry points every backend calls: create (build the
// entry screen), paint (draw the status panel) and command (dispatch an identifier).
#pragma once

#include "model/match_state.h"
#include "program/copy_store.h"
#include "program/toolkit.h"

// Handles of the live controls, by the identifiers of their screens.
struct Controls {
    // Entry screen
    ControlHandle self_player;                    // 1000
    ControlHandle opponent_player;                // 1001
    ControlHandle self_name[kTeamSize];           // 100 + k
    ControlHandle self_item[kTeamSize];           // 106 + k
    ControlHandle opponent_name[kTeamSize];       // 112 + k
    ControlHandle pick[kTeamSize];                // 1100 + k
    ControlHandle lead[kTeamSize];                // 1300 + k
    ControlHandle start;                          // 200
    ControlHandle load;                           // 207
    // Both screens: the selection comment, then the turn comment
    ControlHandle comment;                        // 124
    // Turn screen
    ControlHandle weather;                        // 304
    ControlHandle first_row_side;                 // 201, first row
    ControlHandle second_row_side;                // 201, second row
    ControlHandle first_action;                   // 120
    ControlHandle second_action;                  // 121
    ControlHandle self_creature;                  // 300
    ControlHandle self_status;                    // 302
    ControlHandle self_other_status;              // 122
    ControlHandle self_hp;                        // 126
    ControlHandle opponent_creature;              // 301
    ControlHandle opponent_status;                // 303
    ControlHandle opponent_other_status;          // 123
    ControlHandle opponent_hp;                    // 127
    ControlHandle next_turn;                      // 203
    ControlHandle previous_turn;                  // 205
    ControlHandle save_text;                      // 204
    ControlHandle save_wiki;                      // 206
    ControlHandle save_html;                      // 208
    ControlHandle preset_move[kPresetMoves];      // 1200 + j
    ControlHandle switch_mark[2];                 // 1400, 1401
    ControlHandle failure_mark[2];                // 1402, 1403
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
};

// Sets up a zero-filled program on a backend and its recovery copies' store; call before
// program_create.
void program_init(Program& program, Toolkit& toolkit, CopyStore& copies);

// The main window has been created: build the entry screen, pre-fill it from "player.txt", and
// offer the recovery copy of an ended program back, before the entry screen takes input.
void program_create(Program& program);

// The main window needs painting: draw the status panel.
void program_paint(Program& program, Painter& painter);

// A control reported command id; returns the message result (-1 for a cancelled dialog).
int program_command(Program& program, int id);

// A control's contents changed (typing, a choice): the recovery copy follows about a second later.
void program_changed(Program& program);

// The copy timer fired, the window closes or the page is being hidden: writes the recovery copy
// now when anything is unsaved, removes it when nothing is, and does nothing when it is current.
void program_keep_copy(Program& program);
