// The values that follow the creature the user chooses in play after the actions: its latest
// known HP, status and other status, or a fresh creature's, except where the user has typed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "headless/scenario.h"

namespace {

// What one side's value controls show: HP text, status choice, other status text.
struct Shown {
    std::string hp;
    int status;
    std::string other;
};

Shown shown(const HeadlessApp& app, bool opponent) {
    return {app.text(opponent ? 127 : 126), app.get(opponent ? 303 : 302).choice, app.text(opponent ? 123 : 122)};
}

// The example match on turn 2: turn 1 ended with A4 at 70 % poisoned with W, and B3 (the
// opponent's lead) at 40 % paralysed with Z.
void start_turn_two(HeadlessApp& app) {
    app.create();
    enter_example_teams(app);
    app.click(200);
    app.type(126, "70");
    app.choose(302, 2);
    app.type(122, "W");
    app.type(127, "40");
    app.choose(303, 1);
    app.type(123, "Z");
    app.click(203);
}

struct Case {
    const char* what;
    std::function<void(HeadlessApp&, ScratchFolder&)> steps;
    bool opponent;  // the side whose values are checked
    Shown expected;
    int turn;       // on screen at the end
};

TEST(FollowChosenCreature, ValuesFollowTheUsersChoice) {
    const std::vector<Case> cases = {
        {"a creature never in play shows a fresh creature's state",
         [](HeadlessApp& app, ScratchFolder&) { app.choose(301, 5); }, true, {"100", 0, ""}, 2},
        {"the user's own side alike (list position 1 is the second pick, A0)",
         [](HeadlessApp& app, ScratchFolder&) { app.choose(300, 1); }, false, {"100", 0, ""}, 2},
        {"back to the creature in play: its state at the start of the turn",
         [](HeadlessApp& app, ScratchFolder&) {
             app.choose(300, 2);
             app.choose(300, 0);
         },
         false, {"70", 2, "W"}, 2},
        {"a faint and a switch-in: the fainted creature's state stays with it",
         [](HeadlessApp& app, ScratchFolder&) {
             app.choose(301, 5);  // B3 fainted, B5 comes in
             app.type(127, "90");
             app.click(203);
             app.choose(301, 3);  // B3 again: as it began turn 2
         },
         true, {"40", 1, "Z"}, 3},
        {"HP typed before the switch is the user's and stays; the rest follows",
         [](HeadlessApp& app, ScratchFolder&) {
             app.type(127, "0");
             app.choose(301, 5);
         },
         true, {"0", 0, ""}, 2},
        {"a status chosen by the user stays too",
         [](HeadlessApp& app, ScratchFolder&) {
             app.choose(303, 4);
             app.choose(301, 5);
         },
         true, {"100", 4, ""}, 2},
        {"what the rule set follows again at the next switch",
         [](HeadlessApp& app, ScratchFolder&) {
             app.choose(301, 5);
             app.choose(301, 0);
             app.choose(301, 3);
         },
         true, {"40", 1, "Z"}, 2},
        {"choosing the creature already shown changes nothing",
         [](HeadlessApp& app, ScratchFolder&) {
             app.type(127, "");  // typed away, then typed back as the program showed it
             app.type(127, "40");
             app.choose(301, 3);
         },
         true, {"40", 1, "Z"}, 2},
        {"a list's change the program made is no choice of the user's",
         [](HeadlessApp& app, ScratchFolder&) {
             // The window system tells the list's identifier without a user's choice (a Win32
             // notification other than a selection change).
             app.toolkit().controls[app.get(301).order].choice = 5;
             app.command(301);
         },
         true, {"40", 1, "Z"}, 2},
        {"a turn on screen that was moved on from: the latest state is the next turn's start",
         [](HeadlessApp& app, ScratchFolder&) {
             app.choose(301, 5);
             app.type(127, "30");
             app.click(203);      // turn 3 begins with B5 at 30
             app.choose(301, 3);
             app.type(127, "20");
             app.click(203);      // turn 4 begins with B3 at 20
             app.click(205);      // turn 3 again, stored
             app.choose(301, 5);  // B5 began turn 3 at 30
         },
         true, {"30", 0, ""}, 3},
        {"looking back from the turn after the one on screen, never from later turns",
         [](HeadlessApp& app, ScratchFolder&) {
             app.choose(301, 5);
             app.click(203);      // turn 3: B5
             app.choose(301, 3);
             app.type(127, "20");
             app.click(203);      // turn 4: B3 at 20
             app.click(205);
             app.click(205);      // turn 2, whose end state is turn 3's start: B5
             app.choose(301, 3);  // B3 last began turn 2, at 40
         },
         true, {"40", 1, "Z"}, 2},
        {"a turn not moved on from looks back from itself",
         [](HeadlessApp& app, ScratchFolder&) {
             app.choose(301, 5);
             app.type(127, "30");
             app.click(203);      // turn 3: B5 at 30
             app.choose(301, 3);
             app.choose(301, 5);  // B5 began turn 3
         },
         true, {"30", 0, ""}, 3},
        {"after a save the turn on screen is stored: the saved end state is the latest",
         [](HeadlessApp& app, ScratchFolder& folder) {
             app.type(127, "10");
             app.answer_dialog(folder.file("saved"));
             app.click(204);      // turn 3 begins with B3 at 10
             app.type(127, "40"); // as the program showed it: the rule's again
             app.choose(301, 5);
             app.choose(301, 3);
         },
         true, {"10", 1, "Z"}, 2},
        {"without a save the same steps show the state the turn began with",
         [](HeadlessApp& app, ScratchFolder&) {
             app.type(127, "10");
             app.type(127, "40");
             app.choose(301, 5);
             app.choose(301, 3);
         },
         true, {"40", 1, "Z"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        HeadlessApp app;
        start_turn_two(app);
        c.steps(app, folder);
        EXPECT_EQ(app.state().current_turn, c.turn);
        const Shown got = shown(app, c.opponent);
        EXPECT_EQ(got.hp, c.expected.hp);
        EXPECT_EQ(got.status, c.expected.status);
        EXPECT_EQ(got.other, c.expected.other);
    }
}

// What follows is what a move stores: the switched-in creature's turn begins with the values
// shown, and the fainted one keeps its own.
TEST(FollowChosenCreature, TheNextTurnStoresTheFollowedValues) {
    ScratchFolder folder;
    HeadlessApp app;
    start_turn_two(app);
    app.type(127, "0");  // B3 faints
    app.choose(301, 4);
    app.click(203);
    const MatchState& s = app.state();
    EXPECT_EQ(s.turns[2].opponent_active, 4);
    EXPECT_EQ(s.opponent_team[4].hp_percent[2], 0);  // typed before the switch: the user's
    EXPECT_EQ(s.opponent_team[4].status[2], 0);
    EXPECT_STREQ(s.opponent_team[4].other_status[2], "");
    EXPECT_EQ(s.opponent_team[3].hp_percent[1], 40);

    // Chosen first, then typed: as a player records a faint.
    app.choose(301, 3);
    EXPECT_EQ(shown(app, true).hp, "40");
    app.choose(301, 5);
    app.type(127, "85");
    app.click(203);
    EXPECT_EQ(s.opponent_team[5].hp_percent[3], 85);
    EXPECT_EQ(s.opponent_team[5].status[3], 0);
}

// A load and a restored copy put the program's own values on the screen, which then follow.
TEST(FollowChosenCreature, ALoadAndARestoredCopyShowTheProgramsOwnValues) {
    ScratchFolder folder;
    {
        HeadlessApp saving;
        start_turn_two(saving);
        saving.answer_dialog(folder.file("match.txt"));
        saving.click(204);
    }
    HeadlessApp loaded;
    loaded.create();
    loaded.answer_dialog(folder.file("match.txt"));
    loaded.click(207);
    ASSERT_EQ(loaded.state().current_turn, 1);
    loaded.choose(301, 5);
    EXPECT_EQ(shown(loaded, true).hp, "100");
    loaded.choose(301, 0);  // the loaded lead is team entry 0, as it began turn 2
    EXPECT_EQ(shown(loaded, true).hp, "40");
    EXPECT_EQ(shown(loaded, true).other, "Z");

    MemoryCopyPlace place;
    {
        HeadlessApp ended;
        ended.keep_copies_in(place);
        start_turn_two(ended);
        ended.type(127, "10");
        ended.fire_copy_timer();
        ended.crash();
    }
    HeadlessApp restored;
    restored.keep_copies_in(place);
    restored.toolkit().question_answers = {true};
    restored.create();
    ASSERT_EQ(restored.text(127), "10");
    restored.choose(301, 5);
    EXPECT_EQ(shown(restored, true).hp, "100");
    EXPECT_EQ(shown(restored, true).other, "");
}

}  // namespace
