// The rows of both screens, in creation order, holding the layout's identifiers, kinds,
// positions and sizes as literals.
#include "program/screen_tables.h"

#include "model/names.h"
#include "program/accessible_texts.h"
#include "program/ui_texts.h"

namespace {

// Short names for the control kinds, so that each row of the two tables stays on one line. They
// only rename ControlKind values.
constexpr ControlKind kLine = ControlKind::single_line_edit;
// The multi-line edits are the selection comment and the turn comment. Both rows use the
// identifier kCommentEdit, one in each table, so a search by that identifier finds the comment of
// whichever screen's rows are searched.
constexpr ControlKind kLines = ControlKind::multi_line_edit;
// Every button row has an act other than none. Pick, lead, preset move, switch and failure buttons
// also have an index that tells the handler which member of their group was pressed.
constexpr ControlKind kButton = ControlKind::push_button;
// Drop-down lists appear only on the turn screen: weather, both creatures in play and both
// statuses. Each is kept by the recovery copy as a choice, never as a text.
constexpr ControlKind kList = ControlKind::drop_down_list;
// Every control is on the Tab round; the HP edits also ask the system for digits.
constexpr std::uint32_t kTab = kControlTabStop;
// kDigits is kTab plus the digits flag, so the two HP edits stay on the Tab round like every other
// control. They are the only rows that use it.
constexpr std::uint32_t kDigits = kControlTabStop | kControlDigits;

// Keep::nothing means the copy stores nothing for the control, so the limit of 0 is never read as
// a bound. Every button that only acts uses it.
constexpr Keep kNothing{Keep::nothing, 0};
// A text limit counts the terminating byte. kName keeps at most kShortText - 1 bytes, and the
// preset move buttons keep their text under the same bound as the name edits.
constexpr Keep kName{Keep::text, kShortText};
// The two action edits and the turn comment share this bound, kActionText, rather than kShortText.
constexpr Keep kAction{Keep::text, kActionText};
// With kHpText at 7, an HP edit is kept as at most 6 bytes, the same six bytes the HP edits are
// read as.
constexpr Keep kHp{Keep::text, kHpText};
// Only the selection comment of the entry screen keeps its text under kSelectionText.
constexpr Keep kSelection{Keep::text, kSelectionText};

// A list kept this way reads back only as 0 to count - 1, and a list with nothing chosen is kept
// as 0. The self creature list is bounded by kPicks and the opponent's by kTeamSize, so the self
// list can hold fewer choices than there are team rows.
constexpr Keep choice_of(int count) { return {Keep::choice, count}; }

using S = Slot;
using T = Tells;
using A = Act;
// A row's follow value tells whether the control takes part in showing the creature chosen in play
// after the actions. kNone rows do not.
constexpr Follow kNone = Follow::none;
// The two creature lists are the choosers. Each is created just before the controls that show its
// creature's values, so in each table a chooser directly precedes its three value rows.
constexpr Follow kChooser = Follow::chooser;
// The status list, other status edit and HP edit of each side are values. Self's sit at y 239 to
// 240 under its chooser's row, and the opponent's at y 309 to 310.
constexpr Follow kValue = Follow::value;

// The team entry screen: the user's name and team rows (name, item, pick, opponent's lead), the
// opponent's name and team, then "勝負開始", "ファイルから読み込み" and the selection comment.
constexpr ControlRow kEntryRows[] = {
    // slot, identifier, kind, flags, caption, x, y, width, height, accessible name, index, tells, act, kept, follows
    {S::self_player,       kSelfPlayerEdit,       kLine,   kTab,   "",                   55,  40, 120,  22, name_self_player,       0, T::nothing,   A::none,          kName,      kNone},
    {S::self_name + 0,     kSelfNameEdit + 0,     kLine,   kTab,   "",                   30,  70, 100,  22, name_self_creature,     0, T::nothing,   A::none,          kName,      kNone},
    {S::self_item + 0,     kSelfItemEdit + 0,     kLine,   kTab,   "",                  150,  70, 160,  22, name_self_item,         0, T::nothing,   A::none,          kName,      kNone},
    {S::pick + 0,          kPickButton + 0,       kButton, kTab,   text_reserve,          5,  70,  20,  20, name_pick,              0, T::pick_mark, A::pick,          kNothing,   kNone},
    {S::lead + 0,          kLeadButton + 0,       kButton, kTab,   nullptr,             485,  70,  40,  20, name_lead,              0, T::lead_mark, A::mark_lead,     kNothing,   kNone},
    {S::self_name + 1,     kSelfNameEdit + 1,     kLine,   kTab,   "",                   30, 100, 100,  22, name_self_creature,     1, T::nothing,   A::none,          kName,      kNone},
    {S::self_item + 1,     kSelfItemEdit + 1,     kLine,   kTab,   "",                  150, 100, 160,  22, name_self_item,         1, T::nothing,   A::none,          kName,      kNone},
    {S::pick + 1,          kPickButton + 1,       kButton, kTab,   text_reserve,          5, 100,  20,  20, name_pick,              1, T::pick_mark, A::pick,          kNothing,   kNone},
    {S::lead + 1,          kLeadButton + 1,       kButton, kTab,   nullptr,             485, 100,  40,  20, name_lead,              1, T::lead_mark, A::mark_lead,     kNothing,   kNone},
    {S::self_name + 2,     kSelfNameEdit + 2,     kLine,   kTab,   "",                   30, 130, 100,  22, name_self_creature,     2, T::nothing,   A::none,          kName,      kNone},
    {S::self_item + 2,     kSelfItemEdit + 2,     kLine,   kTab,   "",                  150, 130, 160,  22, name_self_item,         2, T::nothing,   A::none,          kName,      kNone},
    {S::pick + 2,          kPickButton + 2,       kButton, kTab,   text_reserve,          5, 130,  20,  20, name_pick,              2, T::pick_mark, A::pick,          kNothing,   kNone},
    {S::lead + 2,          kLeadButton + 2,       kButton, kTab,   nullptr,             485, 130,  40,  20, name_lead,              2, T::lead_mark, A::mark_lead,     kNothing,   kNone},
    {S::self_name + 3,     kSelfNameEdit + 3,     kLine,   kTab,   "",                   30, 160, 100,  22, name_self_creature,     3, T::nothing,   A::none,          kName,      kNone},
    {S::self_item + 3,     kSelfItemEdit + 3,     kLine,   kTab,   "",                  150, 160, 160,  22, name_self_item,         3, T::nothing,   A::none,          kName,      kNone},
    {S::pick + 3,          kPickButton + 3,       kButton, kTab,   text_reserve,          5, 160,  20,  20, name_pick,              3, T::pick_mark, A::pick,          kNothing,   kNone},
    {S::lead + 3,          kLeadButton + 3,       kButton, kTab,   nullptr,             485, 160,  40,  20, name_lead,              3, T::lead_mark, A::mark_lead,     kNothing,   kNone},
    {S::self_name + 4,     kSelfNameEdit + 4,     kLine,   kTab,   "",                   30, 190, 100,  22, name_self_creature,     4, T::nothing,   A::none,          kName,      kNone},
    {S::self_item + 4,     kSelfItemEdit + 4,     kLine,   kTab,   "",                  150, 190, 160,  22, name_self_item,         4, T::nothing,   A::none,          kName,      kNone},
    {S::pick + 4,          kPickButton + 4,       kButton, kTab,   text_reserve,          5, 190,  20,  20, name_pick,              4, T::pick_mark, A::pick,          kNothing,   kNone},
    {S::lead + 4,          kLeadButton + 4,       kButton, kTab,   nullptr,             485, 190,  40,  20, name_lead,              4, T::lead_mark, A::mark_lead,     kNothing,   kNone},
    {S::self_name + 5,     kSelfNameEdit + 5,     kLine,   kTab,   "",                   30, 220, 100,  22, name_self_creature,     5, T::nothing,   A::none,          kName,      kNone},
    {S::self_item + 5,     kSelfItemEdit + 5,     kLine,   kTab,   "",                  150, 220, 160,  22, name_self_item,         5, T::nothing,   A::none,          kName,      kNone},
    {S::pick + 5,          kPickButton + 5,       kButton, kTab,   text_reserve,          5, 220,  20,  20, name_pick,              5, T::pick_mark, A::pick,          kNothing,   kNone},
    {S::lead + 5,          kLeadButton + 5,       kButton, kTab,   nullptr,             485, 220,  40,  20, name_lead,              5, T::lead_mark, A::mark_lead,     kNothing,   kNone},
    {S::opponent_player,   kOpponentPlayerEdit,   kLine,   kTab,   "",                  385,  40, 120,  22, name_opponent_player,   0, T::nothing,   A::none,          kName,      kNone},
    {S::opponent_name + 0, kOpponentNameEdit + 0, kLine,   kTab,   "",                  360,  70, 120,  22, name_opponent_creature, 0, T::nothing,   A::none,          kName,      kNone},
    {S::opponent_name + 1, kOpponentNameEdit + 1, kLine,   kTab,   "",                  360, 100, 120,  22, name_opponent_creature, 1, T::nothing,   A::none,          kName,      kNone},
    {S::opponent_name + 2, kOpponentNameEdit + 2, kLine,   kTab,   "",                  360, 130, 120,  22, name_opponent_creature, 2, T::nothing,   A::none,          kName,      kNone},
    {S::opponent_name + 3, kOpponentNameEdit + 3, kLine,   kTab,   "",                  360, 160, 120,  22, name_opponent_creature, 3, T::nothing,   A::none,          kName,      kNone},
    {S::opponent_name + 4, kOpponentNameEdit + 4, kLine,   kTab,   "",                  360, 190, 120,  22, name_opponent_creature, 4, T::nothing,   A::none,          kName,      kNone},
    {S::opponent_name + 5, kOpponentNameEdit + 5, kLine,   kTab,   "",                  360, 220, 120,  22, name_opponent_creature, 5, T::nothing,   A::none,          kName,      kNone},
    {S::start,             kStartButton,          kButton, kTab,   text_start_match,     20, 400, 100,  22, text_start_match,       0, T::nothing,   A::start_match,   kNothing,   kNone},
    {S::load,              kLoadButton,           kButton, kTab,   text_load_from_file, 200, 420, 300,  40, text_load_from_file,    0, T::nothing,   A::load_text_log, kNothing,   kNone},
    {S::selection_comment, kCommentEdit,          kLines,  kTab,   "",                   15, 280, 600, 100, name_selection_comment, 0, T::nothing,   A::none,          kSelection, kNone},
};

// The turn screen: weather, the two action rows, the state after the actions of both sides, the
// turn comment, the moving and saving buttons, then the preset moves and the action rows' marks.
constexpr ControlRow kTurnRows[] = {
    // slot, identifier, kind, flags, caption, x, y, width, height, accessible name, index, tells, act, kept, follows
    {S::weather,               kWeatherList,             kList,   kTab,   "",                  80,  60,  60, 350, name_weather,               0, T::nothing,     A::none,               choice_of(kWeatherCount), kNone},
    {S::first_row_side,        kFirstMoverButton,        kButton, kTab,   text_self,           75, 160,  60,  22, name_first_row_side,        0, T::first_side,  A::toggle_first_mover, kNothing,                 kNone},
    {S::first_action,          kFirstActionEdit,         kLine,   kTab,   "",                 145, 160, 500,  22, name_first_action,          0, T::first_side,  A::none,               kAction,                  kNone},
    {S::second_row_side,       kFirstMoverButton,        kButton, kTab,   text_opponent,       75, 185,  60,  22, name_second_row_side,       0, T::second_side, A::toggle_first_mover, kNothing,                 kNone},
    {S::second_action,         kSecondActionEdit,        kLine,   kTab,   "",                 145, 185, 500,  22, name_second_action,         0, T::second_side, A::none,               kAction,                  kNone},
    {S::self_creature,         kSelfCreatureList,        kList,   kTab,   "",                  70, 239, 200, 350, name_self_active,           0, T::nothing,     A::none,               choice_of(kPicks),        kChooser},
    {S::self_status,           kSelfStatusList,          kList,   kTab,   "",                 335, 239,  60, 350, name_self_status,           0, T::nothing,     A::none,               choice_of(kStatusCount),  kValue},
    {S::self_other_status,     kSelfOtherStatusEdit,     kLine,   kTab,   "",                 510, 240, 150,  22, name_self_other_status,     0, T::nothing,     A::none,               kName,                    kValue},
    {S::self_hp,               kSelfHpEdit,              kLine,   kDigits, text_full_hp,       710, 240,  30,  22, name_self_hp,               0, T::nothing,     A::none,               kHp,                      kValue},
    {S::opponent_creature,     kOpponentCreatureList,    kList,   kTab,   "",                  70, 309, 200, 350, name_opponent_active,       0, T::nothing,     A::none,               choice_of(kTeamSize),     kChooser},
    {S::opponent_status,       kOpponentStatusList,      kList,   kTab,   "",                 335, 309,  60, 350, name_opponent_status,       0, T::nothing,     A::none,               choice_of(kStatusCount),  kValue},
    {S::opponent_other_status, kOpponentOtherStatusEdit, kLine,   kTab,   "",                 510, 310, 150,  22, name_opponent_other_status, 0, T::nothing,     A::none,               kName,                    kValue},
    {S::opponent_hp,           kOpponentHpEdit,          kLine,   kDigits, text_full_hp,       710, 310,  30,  22, name_opponent_hp,           0, T::nothing,     A::none,               kHp,                      kValue},
    {S::turn_comment,          kCommentEdit,             kLines,  kTab,   "",                 120, 350, 600,  80, name_turn_comment,          0, T::nothing,     A::none,               kAction,                  kNone},
    {S::next_turn,             kNextTurnButton,          kButton, kTab,   text_next_turn,      20, 440, 120,  40, text_next_turn,             0, T::nothing,     A::next_turn,          kNothing,                 kNone},
    {S::previous_turn,         kPreviousTurnButton,      kButton, kTab,   text_previous_turn, 160, 440, 120,  40, text_previous_turn,         0, T::nothing,     A::previous_turn,      kNothing,                 kNone},
    {S::save_text,             kSaveTextButton,          kButton, kTab,   text_save_text_log, 200, 510, 200,  50, text_save_text_log,         0, T::nothing,     A::save_text_log,      kNothing,                 kNone},
    {S::save_wiki,             kSaveWikiButton,          kButton, kTab,   text_save_wiki_log, 450, 510, 200,  50, text_save_wiki_log,         0, T::nothing,     A::save_wiki_log,      kNothing,                 kNone},
    {S::save_html,             kSaveHtmlButton,          kButton, kTab,   text_save_html_log, 200, 570, 200,  50, text_save_html_log,         0, T::nothing,     A::save_html_log,      kNothing,                 kNone},
    {S::preset_move + 0,       kPresetMoveButton + 0,    kButton, kTab,   nullptr,            420,  70, 160,  30, name_preset_move,           0, T::preset_move, A::preset_move,        kName,                    kNone},
    {S::preset_move + 1,       kPresetMoveButton + 1,    kButton, kTab,   nullptr,            600,  70, 160,  30, name_preset_move,           1, T::preset_move, A::preset_move,        kName,                    kNone},
    {S::preset_move + 2,       kPresetMoveButton + 2,    kButton, kTab,   nullptr,            420, 120, 160,  30, name_preset_move,           2, T::preset_move, A::preset_move,        kName,                    kNone},
    {S::preset_move + 3,       kPresetMoveButton + 3,    kButton, kTab,   nullptr,            600, 120, 160,  30, name_preset_move,           3, T::preset_move, A::preset_move,        kName,                    kNone},
    {S::switch_mark + 0,       kSwitchMarkButton + 0,    kButton, kTab,   text_switch_mark,   720, 160,  60,  22, name_first_switch,          0, T::nothing,     A::mark_switch,        kNothing,                 kNone},
    {S::switch_mark + 1,       kSwitchMarkButton + 1,    kButton, kTab,   text_switch_mark,   720, 185,  60,  22, name_second_switch,         1, T::nothing,     A::mark_switch,        kNothing,                 kNone},
    {S::failure_mark + 0,      kFailureMarkButton + 0,   kButton, kTab,   text_failure_mark,  650, 160,  60,  22, name_first_failure,         0, T::nothing,     A::mark_failure,       kNothing,                 kNone},
    {S::failure_mark + 1,      kFailureMarkButton + 1,   kButton, kTab,   text_failure_mark,  650, 185,  60,  22, name_second_failure,        1, T::nothing,     A::mark_failure,       kNothing,                 kNone},
};

}  // namespace

// Both spans cover a whole table, so rows arrive in creation order, which is also the Tab order.
// On the entry screen each team row is created as name, item, pick, then lead, although pick sits
// leftmost at x 5 and lead rightmost at x 485. Team row i sits at y 70 + 30·i, so row 3 is at y
// 160. The selection comment, at y 280, is created after start and load, so Tab reaches it last
// even though it sits above them.
std::span<const ControlRow> screen_rows(Screen screen) {
    // Only Screen::entry gives the entry rows; turn gives the turn rows. On the turn screen the
    // preset moves and the switch and failure marks are created after the save buttons, so Tab
    // reaches them last although they sit higher, at y 70 to 185.
    if (screen == Screen::entry) return kEntryRows;
    return kTurnRows;
}

// This chooses by the match's current turn rather than by a Screen value.
std::span<const ControlRow> screen_rows_for_turn(int current_turn) {
    // Turn 0 is the entry screen.
    if (current_turn == 0) return kEntryRows;
    // Every turn from 1 to kTurns shares the one turn table; the rows carry no turn, and the
    // handlers read the turn from the state.
    if (current_turn >= 1 && current_turn <= kTurns) return kTurnRows;
    // A negative turn, or one past kTurns, gives an empty span. A loop over it does nothing, and
    // find_row on it returns nullptr, so callers must handle that result.
    return {};
}

// A linear scan in table order that stops at the first match. The first and second row side
// buttons share kFirstMoverButton, so a search of the turn rows for that identifier always returns
// the first row side. Both of those rows act as toggle_first_mover.
const ControlRow* find_row(std::span<const ControlRow> rows, int id) {
    for (const ControlRow& row : rows)
        if (row.id == id) return &row;
    // The returned pointer points into the constant tables, so it stays valid for the whole run
    // and must not be freed.
    return nullptr;
}
