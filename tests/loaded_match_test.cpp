// A loaded text log continued on the headless backend: the preset moves follow the loaded team's
// creatures by name, and the turn after the last one read starts as that turn started, or as it
// ended when this program saved the log and remembers its end state.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "headless/memory_copy_store.h"
#include "headless/scenario.h"
#include "logs_support.h"
#include "program/end_states.h"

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

// The example match played to turn 2 with picks 4, 0, 2 and the opponent's lead 3, and turn 2's
// end state typed: B1 (not in play before) came in at 30% asleep, A0 at 45% with "dizzy".
void play_to_an_end_state(HeadlessApp& app) {
    enter_example_teams(app);
    app.click(200);
    play_example_turns(app);
    app.choose(300, 1);
    app.type(126, "45");
    app.type(122, "dizzy");
    app.choose(301, 1);
    app.type(127, "30");
    app.choose(303, 1);
    app.type(123, "");
}

// Save, close, load and go on: on the same machine nothing typed after the last turn is lost.
TEST(LoadedMatch, ASavedLogComesBackWithItsEndState) {
    ScratchFolder folder;
    MemoryCopyPlace place;
    {
        HeadlessApp app;
        app.keep_copies_in(place);
        app.create();
        play_to_an_end_state(app);
        app.answer_dialog(folder.file("match.txt"));
        app.click(204);
        app.close();
    }
    ASSERT_EQ(place.records.count(kEndStatesRecord), 1u);
    const std::string log = folder.read("match.txt");

    // The file as saved: the turn after its last starts as turn 2 ended.
    const auto load = [&](const std::string& bytes) {
        folder.write("again.txt", bytes);
        auto app = std::make_unique<HeadlessApp>();
        app->keep_copies_in(place);
        app->create();
        app->answer_dialog(folder.file("again.txt"));
        app->click(207);
        app->click(203);
        EXPECT_EQ(app->state().current_turn, 2);
        return app;
    };
    {
        auto app = load(log);
        // Loaded, the team stands in the log's order: A4, A0, A2, then A1, A3, A5; B3 first.
        EXPECT_EQ(app->get(300).choice, 1);
        EXPECT_EQ(app->text(126), "45");
        EXPECT_EQ(app->text(122), "dizzy");
        EXPECT_EQ(app->get(301).choice, 2);  // B1
        EXPECT_EQ(app->text(127), "30");
        EXPECT_EQ(app->get(303).choice, 1);
        EXPECT_EQ(app->text(123), "");
        app->click(203);
        const MatchState& s = app->state();
        EXPECT_EQ(s.turns[2].self_active, 1);
        EXPECT_EQ(s.turns[2].opponent_active, 2);
        EXPECT_EQ(s.self_team[1].hp_percent[2], 45);
        EXPECT_EQ(s.opponent_team[2].hp_percent[2], 30);
        EXPECT_EQ(s.opponent_team[2].status[2], 1);
    }
    // A file of other bytes (one more line end) is not the log saved: its last turn ends as it
    // began.
    {
        auto app = load(log + "\r\n");
        EXPECT_EQ(app->get(300).choice, 0);
        EXPECT_EQ(app->text(126), "60");
        EXPECT_EQ(app->get(301).choice, 0);
        EXPECT_EQ(app->text(127), "75");
        EXPECT_EQ(app->text(123), "Z");
    }
    // A damaged or oversized record is refused whole, and the next save writes it afresh.
    for (const auto& damage : {std::function<void(std::string&)>([](std::string& r) { r[r.size() / 2] ^= 1; }),
                               std::function<void(std::string&)>([](std::string& r) { r.pop_back(); }),
                               std::function<void(std::string&)>([](std::string& r) { r.clear(); }),
                               std::function<void(std::string&)>([](std::string& r) { r.append(1 << 20, 'x'); })}) {
        std::string& record = place.records[kEndStatesRecord];
        const std::string sound = record;
        damage(record);
        {
            auto app = load(log);
            EXPECT_EQ(app->text(126), "60");
            EXPECT_EQ(app->text(127), "75");
            EXPECT_TRUE(app->toolkit().messages.empty());
            app->type(126, "50");
            app->answer_dialog(folder.file("saved-again.txt"));
            app->click(204);
            EXPECT_TRUE(app->toolkit().messages.empty());
        }
        EXPECT_EQ(load(folder.read("saved-again.txt"))->text(126), "50");
        record = sound;
    }
}

// The record keeps the newest logs, 64 of them: the oldest gives way, the others stay.
TEST(LoadedMatch, TheEndStatesOfTheNewestLogsAreKept) {
    ScratchFolder folder;
    MemoryCopyPlace place;
    HeadlessApp app;
    app.keep_copies_in(place);
    app.create();
    enter_example_teams(app);
    app.click(200);
    std::vector<std::string> logs;
    for (int n = 0; n <= kRememberedLogs; ++n) {
        // Each save is of another log (its comment differs), whose end state holds its number.
        app.type(124, "log " + std::to_string(n));
        app.type(126, std::to_string(n + 1));
        app.answer_dialog(folder.file("log" + std::to_string(n) + ".txt"));
        app.click(204);
        logs.push_back(folder.read("log" + std::to_string(n) + ".txt"));
    }
    EXPECT_LT(place.records[kEndStatesRecord].size(), 64u * 1024);
    for (int n : {0, 1, kRememberedLogs}) {
        HeadlessApp loaded;
        loaded.keep_copies_in(place);
        loaded.create();
        folder.write("loaded.txt", logs[n]);
        loaded.answer_dialog(folder.file("loaded.txt"));
        loaded.click(207);
        // Turn 2 starts as remembered; the oldest log's as turn 1 started.
        EXPECT_EQ(loaded.state().self_team[0].hp_percent[1], n == 0 ? 100 : n + 1) << "log " << n;
    }
}

}  // namespace
