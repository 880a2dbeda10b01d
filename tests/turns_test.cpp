// The start of the match, the turn screen, and moving between turns.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "headless/scenario.h"
#include "program/go_to_turn.h"
#include "program/toolkit.h"

namespace {

// Short names for the kinds and flags, so each row of the expected control table below fits on one
// line.
constexpr ControlKind kLine = ControlKind::single_line_edit;
constexpr ControlKind kLines = ControlKind::multi_line_edit;
constexpr ControlKind kButton = ControlKind::push_button;
constexpr ControlKind kList = ControlKind::drop_down_list;
constexpr std::uint32_t kTab = kControlVisible | kControlTabStop;
// The two HP edits carry the digits flag on top of the visible and tab-stop flags that every other
// control of the turn screen has.
constexpr std::uint32_t kDigits = kTab | kControlDigits;

// A started example match on turn 1 (no player.txt unless the test wrote one).
void start_example(HeadlessApp& app) {
    // After the example teams are entered, the click on 200 starts the match; the tests below
    // expect turn 1 with A4 leading and B3 chosen for the opponent.
    app.create();
    enter_example_teams(app);
    app.click(200);
}

// The headless controls hold the program's Shift JIS bytes; converting each list entry to UTF-8
// lets the tests compare against UTF-8 literals.
std::vector<std::string> items(const HeadlessControl& c) {
    std::vector<std::string> out;
    for (const std::string& item : c.items) out.push_back(utf8(item));
    return out;
}

TEST(StartOfMatch, RefusedWithFewerThanThreePicks) {
    ScratchFolder folder;
    HeadlessApp app;
    app.create();
    app.type(100, "A0");
    app.click(1100);
    app.click(1101);
    // Counting the live controls before the refused start shows afterwards that no control was
    // built or destroyed.
    const std::size_t controls = app.live_controls().size();
    EXPECT_EQ(app.click(200), 0);
    ASSERT_EQ(app.toolkit().messages.size(), 1u);
    EXPECT_EQ(utf8(app.toolkit().messages[0].text), "3匹選出されていません");
    EXPECT_EQ(app.toolkit().messages[0].caption, "");
    EXPECT_EQ(app.state().current_turn, 0);
    EXPECT_EQ(app.live_controls().size(), controls);
    EXPECT_EQ(app.text(100), "A0");
    EXPECT_EQ(app.toolkit().repaints, 1);  // the repaint follows also a refused start
    // With the third pick the same start succeeds, and the notice count stays at one, so no second
    // notice is shown.
    app.click(1102);
    app.click(200);
    EXPECT_EQ(app.toolkit().messages.size(), 1u);
    EXPECT_EQ(app.state().current_turn, 1);
}

TEST(StartOfMatch, BuildsTheTurnScreen) {
    ScratchFolder folder;
    HeadlessApp app;
    start_example(app);
    // Rows are id, kind, caption, x, y, width, height and flags, in creation order; id 201 appears
    // twice because the two first-mover buttons share it.
    const std::vector<std::tuple<int, ControlKind, std::string, int, int, int, int, std::uint32_t>> expected = {
        {304, kList, "", 80, 60, 60, 350, kTab},
        {201, kButton, "自分", 75, 160, 60, 22, kTab},
        {120, kLine, "", 145, 160, 500, 22, kTab},
        {201, kButton, "相手", 75, 185, 60, 22, kTab},
        {121, kLine, "", 145, 185, 500, 22, kTab},
        {300, kList, "", 70, 239, 200, 350, kTab},
        {302, kList, "", 335, 239, 60, 350, kTab},
        {122, kLine, "", 510, 240, 150, 22, kTab},
        {126, kLine, "100", 710, 240, 30, 22, kDigits},
        {301, kList, "", 70, 309, 200, 350, kTab},
        {303, kList, "", 335, 309, 60, 350, kTab},
        {123, kLine, "", 510, 310, 150, 22, kTab},
        {127, kLine, "100", 710, 310, 30, 22, kDigits},
        {124, kLines, "", 120, 350, 600, 80, kTab},
        {203, kButton, "ターンを進める", 20, 440, 120, 40, kTab},
        {205, kButton, "ターンを戻す", 160, 440, 120, 40, kTab},
        {204, kButton, "ファイルに出力", 200, 510, 200, 50, kTab},
        {206, kButton, "wiki形式で出力", 450, 510, 200, 50, kTab},
        {208, kButton, "html形式で出力", 200, 570, 200, 50, kTab},
        {1200, kButton, "", 420, 70, 160, 30, kTab},
        {1201, kButton, "", 600, 70, 160, 30, kTab},
        {1202, kButton, "", 420, 120, 160, 30, kTab},
        {1203, kButton, "", 600, 120, 160, 30, kTab},
        {1400, kButton, "交換→", 720, 160, 60, 22, kTab},
        {1401, kButton, "交換→", 720, 185, 60, 22, kTab},
        {1402, kButton, "→失敗", 650, 160, 60, 22, kTab},
        {1403, kButton, "→失敗", 650, 185, 60, 22, kTab},
    };
    const auto live = app.live_controls();
    // The assertion stops the test before the loop indexes past a shorter list.
    ASSERT_EQ(live.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& [id, kind, caption, x, y, w, h, flags] = expected[i];
        const HeadlessControl& c = *live[i];
        // The trace names the failing row's position and id, since a repeated id alone would not
        // say which row failed.
        SCOPED_TRACE("control #" + std::to_string(i) + " id " + std::to_string(id));
        EXPECT_EQ(c.id, id);
        EXPECT_EQ(c.kind, kind);
        EXPECT_EQ(utf8(c.text), caption);
        EXPECT_EQ(std::make_tuple(c.x, c.y, c.width, c.height), std::make_tuple(x, y, w, h));
        EXPECT_EQ(c.flags, flags);
    }
    EXPECT_EQ(items(app.get(304)), (std::vector<std::string>{"普通", "晴れ", "雨", "霰", "砂嵐"}));
    // The own list shows name＠item for the three picks in pick order, lead first: A4, then A0 and
    // A2.
    EXPECT_EQ(items(app.get(300)), (std::vector<std::string>{"A4＠I4", "A0＠I0", "A2＠I2"}));
    EXPECT_EQ(items(app.get(301)), (std::vector<std::string>{"B0", "B1", "B2", "B3", "B4", "B5"}));
    const std::vector<std::string> statuses = {"普通", "眠り", "毒", "麻痺", "火傷", "凍り", "毒々"};
    EXPECT_EQ(items(app.get(302)), statuses);
    EXPECT_EQ(items(app.get(303)), statuses);
    EXPECT_EQ(app.get(300).choice, 0);
    // The opponent's list holds all six, and choice 3 is B3, the opponent's lead.
    EXPECT_EQ(app.get(301).choice, 3);
    EXPECT_EQ(app.get(302).choice, 0);
    EXPECT_EQ(app.get(303).choice, 0);
    EXPECT_EQ(app.get(304).choice, 0);

    const MatchState& s = app.state();
    EXPECT_EQ(s.current_turn, 1);
    // self_active holds the team slot (4 for A4), not the position in the list, which is 0.
    EXPECT_EQ(s.turns[0].self_active, 4);
    EXPECT_EQ(s.turns[0].opponent_active, 3);
    // Index 0 of each per-creature array is the start state of turn 1.
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(s.self_team[k].hp_percent[0], 100);
        EXPECT_EQ(s.opponent_team[k].hp_percent[0], 100);
        EXPECT_EQ(s.self_team[k].status[0], 0);
        EXPECT_EQ(std::string(s.self_team[k].name), "A" + std::to_string(k));
        EXPECT_EQ(std::string(s.self_team[k].item), "I" + std::to_string(k));
        // Only the user's creatures have items, so every opponent item stays empty.
        EXPECT_EQ(std::string(s.opponent_team[k].item), "");
    }
    EXPECT_STREQ(s.self_player_name, "P");
    EXPECT_STREQ(s.opponent_player_name, "Q");
    EXPECT_STREQ(s.selection_comment, "X");
}

TEST(StartOfMatch, EmptyItemsAndPresetMovesOfTheLead) {
    ScratchFolder folder;
    std::string file = "P\n";
    // Each creature takes six lines in player.txt: name, item, then four moves; here the item and
    // the third move are blank.
    for (int k = 0; k < 6; ++k) file += "A" + std::to_string(k) + "\n\nW" + std::to_string(k) + "a\nW" +
                                         std::to_string(k) + "b\n\nW" + std::to_string(k) + "d\n";
    folder.write("player.txt", file);
    HeadlessApp app;
    app.create();
    // Clearing A2's name leaves its slot's moves from the file in place, so the lead below still
    // shows W2a and the others.
    app.type(102, "");
    app.click(1102);
    app.click(1100);
    app.click(1105);
    app.click(200);
    // The first pick (1102, whose name and item are now blank) becomes the lead, so the list
    // begins with a bare "＠".
    EXPECT_EQ(items(app.get(300)), (std::vector<std::string>{"＠", "A0＠", "A5＠"}));
    EXPECT_EQ(app.text(1200), "W2a");
    EXPECT_EQ(app.text(1201), "W2b");
    // A blank move in the file gives the preset button an empty caption.
    EXPECT_EQ(app.text(1202), "");
    EXPECT_EQ(app.text(1203), "W2d");
}

TEST(StartOfMatch, TabVisitsEveryControlOfTheTurnScreen) {
    ScratchFolder folder;
    HeadlessApp app;
    start_example(app);
    // There are 28 presses for 27 controls, so the last Tab wraps back to the weather list; the
    // two 201 buttons each appear once in the round.
    const std::vector<int> expected = {304, 201, 120, 201, 121, 300, 302, 122, 126, 301, 303, 123, 127, 124,
                                       203, 205, 204, 206, 208, 1200, 1201, 1202, 1203, 1400, 1401, 1402, 1403, 304};
    std::vector<int> visited;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        app.press_tab();
        visited.push_back(app.focused_id());
    }
    EXPECT_EQ(visited, expected);
}

TEST(TurnMoves, ForwardStoresTheTurnAndItsEndState) {
    ScratchFolder folder;
    HeadlessApp app;
    start_example(app);
    app.type(120, "M1");
    app.type(121, "M2");
    app.type(124, "c1\r\nc2");
    app.choose(304, 3);
    // One click on 201 makes the opponent move first, which the stored turn records as
    // opponent_first 1.
    app.click(201);
    app.choose(300, 2);   // A2 comes in
    app.choose(302, 4);
    app.type(126, "85");
    app.type(122, "x");
    app.choose(301, 5);
    app.choose(303, 6);
    // A negative HP is kept as typed rather than clamped.
    app.type(127, "-5");
    app.type(123, "y");
    EXPECT_EQ(app.click(203), 0);
    // One repaint comes from the start and one from the move.
    EXPECT_EQ(app.toolkit().repaints, 2);

    const MatchState& s = app.state();
    EXPECT_EQ(s.current_turn, 2);
    // Moving on commits only the turn that was left; turn 2 is not committed until it is left in
    // turn.
    EXPECT_EQ(s.turn_committed[0], 1);
    EXPECT_EQ(s.turn_committed[1], 0);
    EXPECT_STREQ(s.turns[0].first_action, "M1");
    EXPECT_STREQ(s.turns[0].second_action, "M2");
    EXPECT_STREQ(s.turns[0].comment, "c1\r\nc2");
    EXPECT_EQ(s.turns[0].weather, 3);
    EXPECT_EQ(s.turns[0].opponent_first, 1);
    // turns[1] holds turn 2's start: the creatures now in play, A2 and B5.
    EXPECT_EQ(s.turns[1].self_active, 2);
    EXPECT_EQ(s.turns[1].opponent_active, 5);
    // The per-creature arrays are indexed by turn, so index 1 holds turn 1's end state, which is
    // also turn 2's start state.
    EXPECT_EQ(s.self_team[2].status[1], 4);
    EXPECT_EQ(s.self_team[2].hp_percent[1], 85);
    EXPECT_STREQ(s.self_team[2].other_status[1], "x");
    EXPECT_EQ(s.opponent_team[5].status[1], 6);
    EXPECT_EQ(s.opponent_team[5].hp_percent[1], -5);
    EXPECT_STREQ(s.opponent_team[5].other_status[1], "y");
    EXPECT_EQ(s.self_team[4].hp_percent[1], 0);  // the creature that left keeps its entries

    // A new turn: actions and comment blank, everything else carried over.
    EXPECT_EQ(app.text(120), "");
    EXPECT_EQ(app.text(121), "");
    EXPECT_EQ(app.text(124), "");
    // The weather, the first mover, the chosen creature and its values all carry into the new
    // turn.
    EXPECT_EQ(app.get(304).choice, 3);
    EXPECT_EQ(utf8(app.text(201, 0)), "相手");
    EXPECT_EQ(utf8(app.text(201, 1)), "自分");
    EXPECT_EQ(app.get(300).choice, 2);
    EXPECT_EQ(app.text(126), "85");
    EXPECT_EQ(app.text(123), "y");
}

TEST(TurnMoves, HpTextsConvertLikeAtoiOnSixBytes) {
    // Only the first six bytes are read, so "1234567" gives 123456 and "999999999" gives 999999;
    // "--3" and "-" have no digits after a single sign, so both give 0.
    const std::pair<std::string, int> cases[] = {
        {"abc", 0}, {"1234567", 123456}, {"50%", 50}, {" 70", 70}, {"-5", -5},
        {"", 0}, {"+8", 8}, {"999999999", 999999}, {"--3", 0}, {"-", 0},
        // full-width digits, as typed with the input method on; six bytes hold three of them
        {"\x82\x55\x82\x4f", 60}, {"1\x82\x4f" "0", 100}, {"\x82\x50\x82\x4f\x82\x4f\x82\x58", 100},
        {"\x82\x55\x81\x93", 6},  // ６％
    };
    ScratchFolder folder;
    HeadlessApp app;
    start_example(app);
    // Each case is typed on a new turn and read back at index turn - 1, that turn's end state; for
    // example, the first case typed on turn 1 is read from hp_percent[1].
    int turn = 1;
    for (const auto& [text, value] : cases) {
        app.type(126, text);
        app.click(203);
        ++turn;
        EXPECT_EQ(app.state().self_team[4].hp_percent[turn - 1], value) << '"' << text << '"';
    }
}

TEST(TurnMoves, BackShowsTheStoredTurnAndDropsWhatWasTyped) {
    ScratchFolder folder;
    HeadlessApp app;
    start_example(app);
    play_example_turns(app);          // turn 2 on screen, filled in
    app.type(126, "40");
    app.click(203);                   // turn 3
    app.type(120, "typed on 3");
    // Going back repaints once, and what was typed on turn 3 is dropped rather than stored.
    const int repaints = app.toolkit().repaints;
    EXPECT_EQ(app.click(205), 0);
    EXPECT_EQ(app.toolkit().repaints, repaints + 1);
    const MatchState& s = app.state();
    EXPECT_EQ(s.current_turn, 2);
    // Turn 3 stays uncommitted, because only moving forward stores a turn.
    EXPECT_EQ(s.turn_committed[2], 0);
    EXPECT_EQ(app.text(120), "M3");
    EXPECT_EQ(app.text(121), "M4");
    EXPECT_EQ(app.text(124), "Y");
    EXPECT_EQ(app.get(304).choice, 2);
    EXPECT_EQ(s.opponent_first, 1);
    EXPECT_EQ(utf8(app.text(201, 0)), "相手");
    EXPECT_EQ(app.text(126), "40");   // turn 2's end state is turn 3's start state

    app.click(205);                   // to turn 1: its end state is turn 2's start state
    EXPECT_EQ(app.text(120), "M1");
    // Turn 1 shows turn 2's start state: 60 and 75 HP, Z and status 2, as the example turns left
    // them.
    EXPECT_EQ(app.text(126), "60");
    EXPECT_EQ(app.text(127), "75");
    EXPECT_EQ(app.text(123), "Z");
    EXPECT_EQ(app.get(302).choice, 2);
    EXPECT_EQ(utf8(app.text(201, 0)), "自分");
    EXPECT_EQ(s.opponent_first, 0);

    const int at_turn_one = app.toolkit().repaints;
    // Going back on the first turn does nothing, and so does not even repaint.
    app.click(205);                   // nothing at all on turn 1
    EXPECT_EQ(s.current_turn, 1);
    EXPECT_EQ(app.toolkit().repaints, at_turn_one);

    // Changing turn 1's end state and moving on rewrites turn 2's start state only.
    app.type(126, "55");
    // Moving forward from a committed turn rewrites the next turn's start state (55 at index 1)
    // but shows the next turn's stored actions and end state.
    app.click(203);
    EXPECT_EQ(s.self_team[4].hp_percent[1], 55);
    EXPECT_EQ(app.text(120), "M3");   // a committed turn shows its stored contents
    EXPECT_EQ(app.text(126), "40");
    EXPECT_STREQ(s.turns[1].first_action, "M3");
}

TEST(TurnMoves, ChoosingAnotherPickMovesTheStateAndPresetMoves) {
    ScratchFolder folder;
    std::string file = "P\n";
    for (int k = 0; k < 6; ++k) file += "A" + std::to_string(k) + "\nI\nm" + std::to_string(k) + "\n\n\n\n";
    folder.write("player.txt", file);
    HeadlessApp app;
    start_example(app);
    // The preset buttons show the moves of the user's creature in play, A4.
    EXPECT_EQ(app.text(1200), "m4");
    app.choose(300, 1);               // A0
    app.type(126, "30");
    EXPECT_EQ(app.text(1200), "m4");  // nothing changes before the move
    app.click(203);
    EXPECT_EQ(app.state().turns[1].self_active, 0);
    EXPECT_EQ(app.state().self_team[0].hp_percent[1], 30);
    // Once turn 2 begins with A0 in play, the buttons switch to A0's moves; going back to turn 1
    // brings back A4's moves.
    EXPECT_EQ(app.text(1200), "m0");
    app.click(205);
    EXPECT_EQ(app.text(1200), "m4");
}

TEST(TurnMoves, TheLastTurnHasNoNextTurn) {
    ScratchFolder folder;
    HeadlessApp app;
    start_example(app);
    // Forty-nine moves reach turn 50, whose entries sit at index 49.
    for (int t = 1; t < 50; ++t) app.click(203);
    ASSERT_EQ(app.state().current_turn, 50);
    app.type(120, "last");
    const int repaints = app.toolkit().repaints;
    // On turn 50 a forward click stores nothing, keeps the typed text and does not repaint.
    EXPECT_EQ(app.click(203), 0);
    EXPECT_EQ(app.state().current_turn, 50);
    EXPECT_EQ(app.state().turn_committed[49], 0);
    EXPECT_EQ(app.text(120), "last");
    EXPECT_EQ(app.toolkit().repaints, repaints);

    // A save there stores the turn's own record and stays; the turn can then be shown again.
    app.choose(304, 4);
    app.type(126, "12");
    // The store made before a save commits turn 50 in place, without leaving it.
    store_turn_before_save(app.program());
    EXPECT_EQ(app.state().current_turn, 50);
    EXPECT_EQ(app.state().turn_committed[49], 1);
    EXPECT_STREQ(app.state().turns[49].first_action, "last");
    EXPECT_EQ(app.state().turns[49].weather, 4);
    EXPECT_EQ(app.text(120), "last");
    app.click(205);
    app.type(126, "34");
    app.click(203);
    // Going back and forward again shows the stored turn 50, with its weather 4.
    EXPECT_EQ(app.text(120), "last");
    EXPECT_EQ(app.get(304).choice, 4);
    EXPECT_EQ(app.text(126), "34");  // no turn after the last: the end state stays as it was
}

TEST(TurnMarks, FirstMoverTogglesFromEitherButton) {
    ScratchFolder folder;
    HeadlessApp app;
    start_example(app);
    app.type(120, "a");
    // The second argument picks which of the two buttons sharing id 201 is clicked; either one
    // toggles the mark.
    app.click(201, 0);
    EXPECT_EQ(app.state().opponent_first, 1);
    EXPECT_EQ(utf8(app.text(201, 0)), "相手");
    EXPECT_EQ(utf8(app.text(201, 1)), "自分");
    app.click(201, 1);
    EXPECT_EQ(app.state().opponent_first, 0);
    EXPECT_EQ(utf8(app.text(201, 0)), "自分");
    EXPECT_EQ(utf8(app.text(201, 1)), "相手");
    EXPECT_EQ(app.text(120), "a");
    EXPECT_EQ(app.toolkit().repaints, 1);  // only the start repainted
}

TEST(TurnMarks, PresetMoveFillsTheUsersRow) {
    ScratchFolder folder;
    std::string file = "P\n";
    for (int k = 0; k < 6; ++k) file += "A\nI\nm" + std::to_string(k) + "1\nm" + std::to_string(k) + "2\n\n\n";
    folder.write("player.txt", file);
    HeadlessApp app;
    start_example(app);
    app.type(120, "old");
    // The user moves first, so the user's move goes into row 120, replacing "old", and the focus
    // moves on to the opponent's row 121.
    app.click(1201);
    EXPECT_EQ(app.text(120), "m42");
    EXPECT_EQ(app.focused_id(), 121);
    // After the toggle the opponent moves first and the user's row is 121, so the preset move
    // fills 121 and focuses 120.
    app.click(201);
    app.click(1200);
    EXPECT_EQ(app.text(121), "m41");
    EXPECT_EQ(app.text(120), "m42");
    EXPECT_EQ(app.focused_id(), 120);
}

TEST(TurnMarks, SwitchAndFailureMarks) {
    ScratchFolder folder;
    HeadlessApp app;
    start_example(app);
    app.type(121, "something");
    // The switch mark replaces the row's text and leaves the caret after its six bytes, with the
    // focus on the same row.
    app.click(1401);
    EXPECT_EQ(utf8(app.text(121)), "交換→");
    EXPECT_EQ(app.focused_id(), 121);
    EXPECT_EQ(app.get(121).selection_start, 6);
    EXPECT_EQ(app.get(121).selection_end, 6);

    // The failure mark is appended to row 120 while the focus goes to the other row, 121.
    app.click(1402);
    EXPECT_EQ(utf8(app.text(120)), "→失敗");
    EXPECT_EQ(app.focused_id(), 121);
    app.click(1402);
    EXPECT_EQ(utf8(app.text(120)), "→失敗→失敗");
    app.click(1403);
    // Marks append, so a failure mark follows an earlier switch mark in the same row.
    EXPECT_EQ(utf8(app.text(121)), "交換→→失敗");
    EXPECT_EQ(app.focused_id(), 120);

    // A long action keeps its text; the mark follows it.
    const std::string long_action(600, 'a');
    // A 600-byte action is not cut when the mark is appended after it.
    app.type(120, long_action);
    app.click(1402);
    EXPECT_EQ(app.text(120), long_action + sjis("→失敗"));
}

TEST(Window, ClosingEndsWithoutWritingAnything) {
    ScratchFolder folder;
    HeadlessApp app;
    start_example(app);
    app.close();
    EXPECT_TRUE(app.closed());
    EXPECT_TRUE(app.live_controls().empty());
    // No player.txt and no log is written, so the scratch folder stays empty.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

}  // namespace
