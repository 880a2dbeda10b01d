// The recovery copy on the headless backend, with its copies in a folder as on Linux: kept about
// a second after a change and when the window closes, gone once nothing is unsaved, offered back
// at the next start of a program whose copy was left by one that ended, and refused with a
// notice when damaged.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "headless/invariants.h"
#include "headless/scenario.h"
#include "logs/log_writers.h"
#include "logs_support.h"
#include "platform/posix_copy_store.h"
#include "program/recovery_copy.h"

namespace {

namespace fs = std::filesystem;
using logs_test::read_fixture;

// 12 December 2026, 23:40 UTC.
constexpr std::int64_t kDecember12 = 1797118800;

class Recovery : public ::testing::Test {
protected:
    void SetUp() override {
        // The question names the time in local time: here UTC.
        setenv("TZ", "UTC", 1);
        tzset();
        state_ = folder_.file("state");
    }

    // A program starting with the copies' folder; answers for its start-up question.
    std::unique_ptr<HeadlessApp> start(std::deque<bool> answers = {}) {
        auto app = std::make_unique<HeadlessApp>();
        app->keep_copies_in_folder(state_);
        app->toolkit().question_answers = std::move(answers);
        app->create();
        return app;
    }

    // The names in the copies' folder, sorted, with the slot names made "SLOT".
    std::vector<std::string> copies() const {
        std::vector<std::string> names;
        if (!fs::exists(state_)) return names;
        for (const auto& entry : fs::directory_iterator(state_)) {
            std::string name = entry.path().filename().string();
            // The program's other records beside the copies are no copies.
            if (name.size() > 7 && name.compare(name.size() - 7, 7, ".record") == 0) continue;
            if (name != "discarded.copy") name = "SLOT" + name.substr(name.rfind('.'));
            names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string read_state_file(const std::string& name) const { return folder_.read("state/" + name); }

    // Places a copy as a program that has ended leaves it.
    void place_copy(const std::string& slot, const std::string& bytes) const {
        fs::create_directories(state_);
        folder_.write("state/" + slot + ".copy", bytes);
    }

    ScratchFolder folder_;
    std::string state_;
};

// The example typed in, started, and turn 2 filled in on screen.
void play_example(HeadlessApp& app) {
    enter_example_teams(app);
    app.click(200);
    play_example_turns(app);
}

std::string copy_of(HeadlessApp& app, std::int64_t written_at) {
    std::string bytes;
    std::size_t match_end = 0;
    write_recovery_copy(app.program(), written_at, bytes, match_end);
    return bytes;
}

TEST_F(Recovery, ACrashedMatchComesBackAsItStoodAndSavesTheSameBytes) {
    auto before = start();
    play_example(*before);
    EXPECT_TRUE(before->toolkit().copy_timer_pending);
    EXPECT_TRUE(copies().empty());  // never on the typing path: only when the timer fires
    before->fire_copy_timer();
    EXPECT_EQ(copies(), (std::vector<std::string>{"SLOT.copy", "SLOT.lock"}));
    before->crash();

    auto after = start({true});
    ASSERT_EQ(after->toolkit().questions.size(), 1u);
    const ShownMessage& question = after->toolkit().questions[0];
    EXPECT_NE(utf8(question.text).find("保存されていない記録があります（相手: Q さん、2ターン目、"), std::string::npos);
    EXPECT_EQ(utf8(question.caption), "復元");
    EXPECT_TRUE(after->toolkit().messages.empty());
    EXPECT_EQ(state_difference(before->state(), after->state()), "");
    EXPECT_EQ(window_difference(*before, *after), "");
    // Adopted: the restored program's own copy, and no other.
    EXPECT_EQ(copies(), (std::vector<std::string>{"SLOT.copy", "SLOT.lock"}));

    for (const int command : {206, 208, 204}) {
        SCOPED_TRACE(command);
        before->answer_dialog(folder_.file("before-" + std::to_string(command) + ".txt"));
        after->answer_dialog(folder_.file("after-" + std::to_string(command) + ".txt"));
        before->click(command);
        after->click(command);
        EXPECT_EQ(folder_.read("before-" + std::to_string(command) + ".txt"),
                  folder_.read("after-" + std::to_string(command) + ".txt"));
    }
    // The text log holds everything now: no copy is left, and a close asks nothing.
    EXPECT_EQ(copies(), (std::vector<std::string>{"SLOT.lock"}));
    after->close();
    EXPECT_TRUE(copies().empty());
}

TEST_F(Recovery, TheQuestionNamesOpponentTurnAndTime) {
    auto source = start();
    play_example(*source);
    place_copy("1-1-0", copy_of(*source, kDecember12));
    source->crash();
    auto app = start({false});
    ASSERT_EQ(app->toolkit().questions.size(), 1u);
    EXPECT_EQ(utf8(app->toolkit().questions[0].text),
              "保存されていない記録があります（相手: Q さん、2ターン目、12/12 23:40）。復元しますか？");

    auto entry = start();
    entry->type(1001, "Q");
    place_copy("2-1-0", copy_of(*entry, kDecember12 + 60));
    entry->crash();
    auto app2 = start({false});
    ASSERT_EQ(app2->toolkit().questions.size(), 1u);
    EXPECT_EQ(utf8(app2->toolkit().questions[0].text),
              "保存されていない記録があります（相手: Q さん、対戦開始前、12/12 23:41）。復元しますか？");
}

TEST_F(Recovery, NoSetsTheCopyAsideAndStartsAfresh) {
    auto before = start();
    play_example(*before);
    before->close();  // unsaved work: the copy stays, and nothing was asked
    EXPECT_TRUE(before->toolkit().messages.empty());
    EXPECT_EQ(copies(), (std::vector<std::string>{"SLOT.copy"}));
    const std::string written = read_state_file(fs::directory_iterator(state_)->path().filename().string());

    auto after = start({false});
    EXPECT_EQ(after->toolkit().questions.size(), 1u);
    EXPECT_EQ(after->state().current_turn, 0);
    EXPECT_EQ(after->text(1001), "");
    EXPECT_EQ(copies(), (std::vector<std::string>{"discarded.copy"}));
    EXPECT_EQ(read_state_file("discarded.copy"), written);
    after->close();

    auto again = start({true});
    EXPECT_TRUE(again->toolkit().questions.empty());
    EXPECT_EQ(again->state().current_turn, 0);
}

TEST_F(Recovery, TheCopyFollowsWhatIsUnsaved) {
    MemoryCopyPlace place;
    const auto in_memory = [&] {
        auto app = std::make_unique<HeadlessApp>();
        app->keep_copies_in(place);
        app->create();
        return app;
    };
    auto app = in_memory();
    app->fire_copy_timer();
    EXPECT_TRUE(place.copies.empty());  // a fresh entry screen holds nothing unsaved

    app->type(1001, "Q");
    app->fire_copy_timer();
    EXPECT_EQ(place.writes, 1);
    ASSERT_NE(app->own_copy(), nullptr);

    // Nothing changed: the copy is not written again.
    app->command(999);
    app->fire_copy_timer();
    EXPECT_EQ(place.writes, 1);

    app->type(1001, "");
    app->fire_copy_timer();
    EXPECT_EQ(app->own_copy(), nullptr);  // the change undone

    play_example(*app);
    app->fire_copy_timer();
    ASSERT_NE(app->own_copy(), nullptr);
    // A wiki or HTML log does not load back: the match is still unsaved.
    app->answer_dialog(folder_.file("log.html"));
    app->click(208);
    app->fire_copy_timer();
    EXPECT_NE(app->own_copy(), nullptr);
    app->answer_dialog(folder_.file("log.txt"));
    app->click(204);
    EXPECT_EQ(app->own_copy(), nullptr);
    // Loading a text log leaves nothing unsaved either.
    auto loader = in_memory();
    loader->type(1000, "someone");
    loader->answer_dialog(folder_.file("log.txt"));
    loader->click(207);
    loader->fire_copy_timer();
    EXPECT_EQ(loader->state().current_turn, 1);
    EXPECT_EQ(loader->own_copy(), nullptr);
    EXPECT_TRUE(place.copies.empty());
}

TEST_F(Recovery, ARunningProgramsCopyIsNotOfferedAndTheNewestComesFirst) {
    auto running = start();
    play_example(*running);
    running->fire_copy_timer();
    auto second = start({true});
    EXPECT_TRUE(second->toolkit().questions.empty());
    second->type(1001, "second");
    second->fire_copy_timer();
    EXPECT_EQ(copies(), (std::vector<std::string>{"SLOT.copy", "SLOT.copy", "SLOT.lock", "SLOT.lock"}));

    // An older and a newer copy of ended programs: the newer is offered, the older waits.
    auto older = start();
    older->type(1001, "older");
    auto newer = start();
    newer->type(1001, "newer");
    place_copy("7-1-0", copy_of(*older, kDecember12));
    place_copy("8-1-0", copy_of(*newer, kDecember12 + 3600));
    auto third = start({true});
    ASSERT_EQ(third->toolkit().questions.size(), 1u);
    EXPECT_EQ(third->text(1001), "newer");
    auto fourth = start({true});
    ASSERT_EQ(fourth->toolkit().questions.size(), 1u);
    EXPECT_EQ(fourth->text(1001), "older");
}

TEST_F(Recovery, DamagedCopiesAreRefusedWithOneNoticeAndSetAside) {
    auto source = start();
    play_example(*source);
    const std::string good = copy_of(*source, kDecember12);
    source->crash();
    const auto with = [&](std::size_t at, char byte) {
        std::string bytes = good;
        bytes[at] = byte;
        return bytes;
    };
    // The turn on screen sits right after the header; the first text (own creature 0's name,
    // "A0") after it.
    const std::size_t turn = kRecoveryHeaderBytes;
    const std::size_t name_length = kRecoveryHeaderBytes + 4;
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"only the mark", "BNRC"},
        {"not a copy", "hello, world: a text file of the user's"},
        {"another version", with(4, 2)},
        {"cut short", good.substr(0, good.size() / 2)},
        {"cut by one byte", good.substr(0, good.size() - 1)},
        {"one byte too many", good + "x"},
        {"turn 51 on screen", with(turn, 51)},
        {"a negative turn", with(turn + 3, '\xff')},
        {"a text longer than its field", with(name_length + 1, 1)},
        {"a zero byte in a text", with(name_length + 2, 0)},
        {"larger than any copy", std::string(kRecoveryCopyLimit + 1, 'B')},
        // Texts no edit and no loaded file gives: line breaks and control bytes in a one-line
        // field, a lead byte without its trail, a byte no window shows.
        {"CR LF in a name", with(name_length + 2, '\r').replace(name_length + 3, 1, "\n")},
        {"an escape in a name", with(name_length + 3, '\x1b')},
        {"a lone lead byte ending a name", with(name_length + 3, '\x82')},
        {"a byte no window shows", with(name_length + 2, '\xff')},
        // Found by fuzzing: turn 20 stored after turns that are not.
        {"a stored turn after one that is not", read_fixture("recovery-turn-gap.copy")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        place_copy("9-9-9", c.bytes);
        auto app = start({true});
        EXPECT_TRUE(app->toolkit().questions.empty());
        ASSERT_EQ(app->toolkit().messages.size(), 1u);
        EXPECT_EQ(utf8(app->toolkit().messages[0].text),
                  "保存されていない記録が壊れていたため、復元できません。記録は別の名前で残しました。");
        EXPECT_EQ(app->state().current_turn, 0);
        EXPECT_EQ(copies(), (std::vector<std::string>{"discarded.copy"}));
        EXPECT_EQ(read_state_file("discarded.copy"), c.bytes);
        app->close();
    }
    // The unchanged copy is read: the table's faults are the changes alone.
    place_copy("9-9-9", good);
    auto app = start({true});
    EXPECT_EQ(app->toolkit().questions.size(), 1u);
    EXPECT_TRUE(app->toolkit().messages.empty());
    EXPECT_EQ(app->state().current_turn, 2);
}

// A text no window gives, brought by a loaded log, "player.txt" or a paste, is held as the windows
// show such bytes: "・". The unsaved match's copy then reads back, and comes back as it stood.
TEST_F(Recovery, TextsFromFilesAndPastesComeBackInTheCopy) {
    const std::string dot = "\x81\x45";              // ・
    const std::string name = sjis("XIター");
    // The example log with its lead A4 named "XIター" and the lead byte 0x83: the next two bytes
    // are "＠", so the file is whole characters throughout, and the name ends where "＠" begins.
    std::string log = read_fixture("example.txt");
    for (std::size_t at; (at = log.find("A4")) != std::string::npos;) log.replace(at, 2, name + "\x83");
    folder_.write("lead.txt", log);
    // "player.txt" with control bytes in the player's name, a creature's name and a move.
    std::string player = "P\x01\r\n";
    for (int k = 0; k < kTeamSize; ++k)
        player += "A" + std::to_string(k) + (k == 0 ? "\x1b" : "") + "\r\nI\r\nM1\x7f\r\nM2\r\nM3\r\nM4\r\n";

    const struct {
        const char* what;
        bool player_file;
        std::function<void(HeadlessApp&)> act;
        std::function<void(HeadlessApp&)> check;
    } cases[] = {
        {"a log whose name ends in a lead byte", false,
         [&](HeadlessApp& app) {
             app.answer_dialog(folder_.file("lead.txt"));
             app.click(207);
             app.click(203);
             app.type(126, "50");
         },
         [&](HeadlessApp& app) { EXPECT_EQ(std::string(app.state().self_team[0].name), name + dot); }},
        {"player.txt with control bytes", true, [](HeadlessApp& app) { app.type(1001, "Q"); },
         [&](HeadlessApp& app) {
             EXPECT_EQ(app.text(1000), "P" + dot);
             EXPECT_EQ(app.text(100), "A0" + dot);
             EXPECT_EQ(std::string(app.state().preset_moves[0][0]), "M1" + dot);
         }},
        {"a paste with control bytes and line breaks", false, [](HeadlessApp& app) { app.type(100, "A\x01" "B\r\n"); },
         [&](HeadlessApp& app) { EXPECT_EQ(app.text(100), "A" + dot + "B" + dot + dot); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(state_);
        const auto run = [&](std::deque<bool> answers) {
            auto app = std::make_unique<HeadlessApp>();
            app->keep_copies_in_folder(state_);
            if (c.player_file) app->toolkit().memory_files["player.txt"] = player;
            app->toolkit().question_answers = std::move(answers);
            app->create();
            return app;
        };
        auto before = run({});
        c.act(*before);
        before->fire_copy_timer();
        before->crash();
        auto after = run({true});
        EXPECT_EQ(after->toolkit().questions.size(), 1u);
        EXPECT_TRUE(after->toolkit().messages.empty());
        EXPECT_EQ(state_difference(before->state(), after->state()), "");
        EXPECT_EQ(window_difference(*before, *after), "");
        c.check(*after);
        after->close();
    }
}

TEST_F(Recovery, NoPlaceForCopiesIsToldOnceAndChangesNothingElse) {
    auto app = std::make_unique<HeadlessApp>();
    app->copy_place().usable = false;
    app->create();
    ASSERT_EQ(app->toolkit().messages.size(), 1u);
    EXPECT_EQ(utf8(app->toolkit().messages[0].text),
              "復元用の記録を残せません。保存されていない記録は、終了すると失われます。");
    play_example(*app);
    app->fire_copy_timer();
    app->answer_dialog(folder_.file("log.txt"));
    app->click(204);
    app->close();
    EXPECT_EQ(app->toolkit().messages.size(), 1u);
    EXPECT_EQ(folder_.read("log.txt").empty(), false);

    // A folder that cannot be made: told once, at the first copy.
    folder_.write("file", "x");
    auto blocked = std::make_unique<HeadlessApp>();
    blocked->keep_copies_in_folder(folder_.file("file/state"));
    blocked->create();
    EXPECT_TRUE(blocked->toolkit().messages.empty());
    blocked->type(1001, "Q");
    blocked->fire_copy_timer();
    blocked->type(1001, "R");
    blocked->fire_copy_timer();
    EXPECT_EQ(blocked->toolkit().messages.size(), 1u);
}

// What else the copies' folder may hold: links, folders and files named like copies, the new
// files of programs killed while making them.
TEST_F(Recovery, ALinkNamedLikeACopyIsSetAsideAndNeverWrittenThrough) {
    auto source = start();
    play_example(*source);
    const std::string good = copy_of(*source, kDecember12);
    source->crash();
    // The link leads to a file of the user's that holds a sound copy.
    folder_.write("users-file", good);
    fs::create_directories(state_);
    fs::create_symlink(folder_.file("users-file"), state_ + "/5-5-5.copy");
    auto app = start({true});
    EXPECT_TRUE(app->toolkit().questions.empty());
    ASSERT_EQ(app->toolkit().messages.size(), 1u);
    EXPECT_TRUE(fs::is_symlink(state_ + "/discarded.copy"));
    app->type(1001, "new");
    app->fire_copy_timer();
    app->close();
    EXPECT_EQ(folder_.read("users-file"), good);

    // The link in the program's own place is replaced, not written through.
    auto writer = start();
    writer->type(1001, "one");
    writer->fire_copy_timer();
    std::string own;
    for (const auto& entry : fs::directory_iterator(state_))
        if (entry.path().extension() == ".copy" && entry.path().filename() != "discarded.copy") own = entry.path();
    ASSERT_FALSE(own.empty());
    fs::remove(own);
    fs::create_symlink(folder_.file("users-file"), own);
    writer->type(1001, "two");
    writer->fire_copy_timer();
    EXPECT_EQ(folder_.read("users-file"), good);
    EXPECT_FALSE(fs::is_symlink(own));
}

TEST_F(Recovery, AFolderNamedLikeACopyIsLeftAloneWithoutANotice) {
    fs::create_directories(state_ + "/6-6-6.copy");
    for (int run = 0; run < 2; ++run) {
        auto app = start({true});
        EXPECT_TRUE(app->toolkit().messages.empty());
        EXPECT_TRUE(app->toolkit().questions.empty());
        app->close();
    }
    EXPECT_TRUE(fs::is_directory(state_ + "/6-6-6.copy"));
}

TEST_F(Recovery, NewFilesOfKilledProgramsGoOnceAMinuteOld) {
    fs::create_directories(state_);
    const char* const stale[] = {"copy-Ab3dE6", "lock-Q1w2E3", "4-4-4.copy.GIsuxo"};
    for (const char* name : stale) {
        folder_.write("state/" + std::string(name), "newer text");
        fs::last_write_time(state_ + "/" + name, fs::file_time_type::clock::now() - std::chrono::minutes(2));
    }
    folder_.write("state/copy-Fresh1", "being written");
    folder_.write("state/notes.txt", "the user's");
    auto app = start();
    for (const char* name : stale) EXPECT_FALSE(fs::exists(state_ + "/" + name)) << name;
    EXPECT_TRUE(fs::exists(state_ + "/copy-Fresh1"));
    EXPECT_TRUE(fs::exists(state_ + "/notes.txt"));
    EXPECT_TRUE(app->toolkit().messages.empty());
}

// Two programs starting at once are never offered the same copy: the one asking has taken it.
TEST_F(Recovery, TheOfferedCopyIsTakenBeforeTheQuestion) {
    auto source = start();
    play_example(*source);
    source->fire_copy_timer();
    source->crash();

    std::unique_ptr<HeadlessApp> other;
    auto asking = std::make_unique<HeadlessApp>();
    asking->keep_copies_in_folder(state_);
    asking->toolkit().question_answers = {true};
    asking->toolkit().while_asking = [&] { other = start({false}); };
    asking->create();
    ASSERT_TRUE(other);
    EXPECT_TRUE(other->toolkit().questions.empty());
    EXPECT_EQ(asking->state().current_turn, 2);
    // Killed before any change: the copy stands for the next start.
    asking->crash();
    other->close();
    auto next = start({true});
    EXPECT_EQ(next->toolkit().questions.size(), 1u);
    EXPECT_EQ(next->state().current_turn, 2);
}

// The copies' folder is never relative: a relative XDG_STATE_HOME counts as unset, a relative
// HOME as no home.
TEST(StateFolder, OnlyAbsoluteFoldersAreTaken) {
    const char* const saved_state = std::getenv("XDG_STATE_HOME");
    const char* const saved_home = std::getenv("HOME");
    const std::string kept_state = saved_state ? saved_state : "";
    const std::string kept_home = saved_home ? saved_home : "";
    const struct {
        const char* state;  // nullptr: unset
        const char* home;
        const char* folder;
    } cases[] = {
        {"/s", "/h", "/s/battlenote"},
        {"s", "/h", "/h/.local/state/battlenote"},
        {nullptr, "/h", "/h/.local/state/battlenote"},
        {nullptr, "h", ""},
        {"s", "h", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.state ? c.state : "(unset)") + " " + c.home);
        if (c.state) setenv("XDG_STATE_HOME", c.state, 1); else unsetenv("XDG_STATE_HOME");
        setenv("HOME", c.home, 1);
        EXPECT_EQ(posix_state_folder(), c.folder);
    }
    if (saved_state) setenv("XDG_STATE_HOME", kept_state.c_str(), 1); else unsetenv("XDG_STATE_HOME");
    if (saved_home) setenv("HOME", kept_home.c_str(), 1); else unsetenv("HOME");
}

}  // namespace
