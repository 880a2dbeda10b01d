// The two screens as tables: every control once, in creation order (which is also the Tab
// order), with what the program does with it. Building a screen, naming its controls for
// assistive technology, the recovery copy's screen values and the command dispatch all read
// these rows; no other place lists the controls.
#pragma once

#include <cstdint>
#include <span>

#include "model/match_state.h"
#include "program/command_ids.h"
#include "program/toolkit.h"

// Where the program keeps each control's handle: one slot per control of either screen, a group
// of six (or four, or two) taking consecutive slots.
enum class Slot : std::uint8_t {
    // Entry screen
    self_player,
    self_name,
    self_item = self_name + kTeamSize,
    pick = self_item + kTeamSize,
    lead = pick + kTeamSize,
    opponent_player = lead + kTeamSize,
    opponent_name,
    start = opponent_name + kTeamSize,
    load,
    selection_comment,
    // Turn screen
    weather,
    first_row_side,
    first_action,
    second_row_side,
    second_action,
    self_creature,
    self_status,
    self_other_status,
    self_hp,
    opponent_creature,
    opponent_status,
    opponent_other_status,
    opponent_hp,
    turn_comment,
    next_turn,
    previous_turn,
    save_text,
    save_wiki,
    save_html,
    preset_move,
    switch_mark = preset_move + kPresetMoves,
    failure_mark = switch_mark + 2,
    count = failure_mark + 2,
};

constexpr Slot operator+(Slot slot, int k) { return static_cast<Slot>(static_cast<int>(slot) + k); }
inline constexpr int kSlotCount = static_cast<int>(Slot::count);

// The state a control's caption or accessible name follows, as it changes.
enum class Tells : std::uint8_t {
    nothing,
    pick_mark,    // not picked, or the place in the pick order (name)
    lead_mark,    // the opponent's lead (caption and name)
    first_side,   // the side that acted first (name)
    second_side,  // the other side (name)
    preset_move,  // the preset move of the creature in play (caption and name)
};

// What pressing a button does.
enum class Act : std::uint8_t {
    none,
    start_match,
    load_text_log,
    pick,
    mark_lead,
    toggle_first_mover,
    next_turn,
    previous_turn,
    save_text_log,
    save_wiki_log,
    save_html_log,
    preset_move,
    mark_switch,
    mark_failure,
};

// The HP edits are read as their first six bytes.
inline constexpr int kHpText = 7;

// What the recovery copy keeps of a control: its text, of at most limit - 1 bytes, or its
// choice, from 0 to limit - 1 (a list without a choice is kept as its first item).
struct Keep {
    enum Kind : std::uint8_t { nothing, text, choice } kind;
    int limit;
};

// A control's part in the values that follow the creature chosen in play after the actions:
// the list that chooses it, or a value of that creature.
enum class Follow : std::uint8_t { none, chooser, value };

struct ControlRow {
    Slot slot;
    int id;
    ControlKind kind;
    std::uint32_t flags;     // kControlTabStop, kControlDigits
    const char* caption;     // code page 932; nullptr: as the state it tells gives it
    int x, y, width, height; // client pixels of the main window
    const char* name;        // the accessible name: a format whose %d is index + 1, whose %s
                             // is the state the control tells (a %d comes first)
    int index;               // the control's place in its group
    Tells tells;
    Act act;
    Keep keep;
    Follow follow;
};

enum class Screen : std::uint8_t { entry, turn };

std::span<const ControlRow> screen_rows(Screen screen);

// The screen on show for a current turn: entry for 0, turn for 1 to kTurns, none otherwise.
std::span<const ControlRow> screen_rows_for_turn(int current_turn);

// The first row of rows with identifier id, nullptr when none has it.
const ControlRow* find_row(std::span<const ControlRow> rows, int id);
