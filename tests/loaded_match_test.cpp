// A loaded text log continued on the headless backend: the preset moves follow the loaded team's
// creatures by name, and the turn after the last one read starts as that turn started.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "headless/scenario.h"
#include "logs_support.h"

namespace {

using logs_test::read_fixture;

// A "player.txt" of the given (name, item) rows; the moves of row r are "r<r>m0" to "r<r>m3".
std::string player_file(const std::vector<std::pair<std::string, std::string>>& rows) {
    std::string file = "P\r\n";
    for (std::size_t r = 0; r < 6; ++r) {
        const auto& [name, item] = r < rows.size() ? rows[r] : std::pair<std::string, std::string>();
        file += name + "\r\n" + item + "\r\n";
        for (int j = 0; j < 4; ++j) file += "r" + std::to_string(r) + "m" + std::to_string(j) + "\r\n";
    }
    return file;
}

std::string moves_of_row(int r) { return r < 0 ? "" : "r" + std::to_string(r) + "m0"; }

// The loaded example's team is A4@I4, A0@I0, A2@I2 (the picks), then A1@I1, A3@I3, A5@I5.
TEST(LoadedMatch, PresetMovesFollowTheCreatureByNameAndItem) {
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> rows;
        int row_of_entry[6];  // the row whose moves entry k takes, -1 for none
    } cases[] = {
        {"the rows in team order", {{"A0", "I0"}, {"A1", "I1"}, {"A2", "I2"}, {"A3", "I3"}, {"A4", "I4"}, {"A5", "I5"}},
         {4, 0, 2, 1, 3, 5}},
        {"another order", {{"A5", "I5"}, {"A4", "I4"}, {"A3", "I3"}, {"A2", "I2"}, {"A1", "I1"}, {"A0", "I0"}},
         {1, 5, 3, 4, 2, 0}},
        {"a name twice: the item decides", {{"A4", "X"}, {"A4", "I4"}, {"A0", "X"}, {"A0", "Y"}, {}, {}},
         {1, 2, -1, -1, -1, -1}},
        {"no player.txt", {}, {-1, -1, -1, -1, -1, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        if (!c.rows.empty()) folder.write("player.txt", player_file(c.rows));
        folder.write("example.txt", read_fixture("example.txt"));
        HeadlessApp app;
        app.create();
        app.answer_dialog(folder.file("example.txt"));
        app.click(207);
        ASSERT_EQ(app.state().current_turn, 1);
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(std::string(app.state().preset_moves[k][0]), moves_of_row(c.row_of_entry[k])) << "entry " << k;
            const std::string last = c.row_of_entry[k] < 0 ? "" : "r" + std::to_string(c.row_of_entry[k]) + "m3";
            EXPECT_EQ(std::string(app.state().preset_moves[k][3]), last) << "entry " << k;
        }
        // The buttons show the lead's moves, and those of a pick chosen for the next turn.
        EXPECT_EQ(app.text(1200), moves_of_row(c.row_of_entry[0]));
        app.choose(300, 1);
        app.click(203);
        EXPECT_EQ(app.text(1203), c.row_of_entry[1] < 0 ? "" : "r" + std::to_string(c.row_of_entry[1]) + "m3");
    }
}

// The example log, with turn 2's opponent B0 (entry 1 of the loaded team) paralysed.
std::string example_with_another_opponent() {
    std::string log = read_fixture("example.txt");
    const std::string from = sjis("相手:B3 75％ 普通 Z");
    log.replace(log.find(from), from.size(), sjis("相手:B0 75％ 麻痺 Z"));
    return log;
}

TEST(LoadedMatch, TheTurnAfterTheLastStartsAsTheLastStarted) {
    ScratchFolder folder;
    folder.write("example.txt", example_with_another_opponent());
    HeadlessApp app;
    app.create();
    app.answer_dialog(folder.file("example.txt"));
    app.click(207);
    app.click(203);
    ASSERT_EQ(app.state().current_turn, 2);
    // On the last turn read, "行動後" shows the creatures and state it began with.
    EXPECT_EQ(app.get(300).choice, 0);
    EXPECT_EQ(app.get(302).choice, 2);
    EXPECT_EQ(app.text(126), "60");
    EXPECT_EQ(app.text(122), "");
    EXPECT_EQ(app.get(301).choice, 1);
    EXPECT_EQ(app.get(303).choice, 3);
    EXPECT_EQ(app.text(127), "75");
    EXPECT_EQ(app.text(123), "Z");
    // Moving on stores it as turn 3's start.
    app.click(203);
    const MatchState& s = app.state();
    EXPECT_EQ(s.turns[2].self_active, 0);
    EXPECT_EQ(s.turns[2].opponent_active, 1);
    EXPECT_EQ(s.self_team[0].hp_percent[2], 60);
    EXPECT_EQ(s.self_team[0].status[2], 2);
    EXPECT_EQ(s.opponent_team[1].hp_percent[2], 75);
    EXPECT_EQ(s.opponent_team[1].status[2], 3);
    EXPECT_STREQ(s.opponent_team[1].other_status[2], "Z");
}

TEST(LoadedMatch, ALogOfOneTurnEndsAsItBegan) {
    ScratchFolder folder;
    std::string log = read_fixture("example.txt");
    log.resize(log.find(sjis("\r\n【2ターン目")) + 2);
    const std::string from = sjis("相手:B3 100％ 普通 ");
    log.replace(log.find(from), from.size(), sjis("相手:B3 40％ 火傷 やけど"));
    folder.write("one.txt", log);
    HeadlessApp app;
    app.create();
    app.answer_dialog(folder.file("one.txt"));
    app.click(207);
    ASSERT_EQ(app.state().turn_committed[0], 1);
    ASSERT_EQ(app.state().turn_committed[1], 0);
    EXPECT_EQ(app.text(126), "100");
    EXPECT_EQ(app.get(301).choice, 0);
    EXPECT_EQ(app.get(303).choice, 4);
    EXPECT_EQ(app.text(127), "40");
    EXPECT_EQ(utf8(app.text(123)), "やけど");
}

}  // namespace
