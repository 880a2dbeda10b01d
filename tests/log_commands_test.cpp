// The save and load commands on the headless backend, driven as a user drives the window: the
// worked example typed in and saved through the dialog in each format, the dialogs, failed
// saves and refused loads, and a loaded log saved again.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "headless/encoded_logs.h"
#include "headless/scenario.h"
#include "logs/log_writers.h"
#include "logs_support.h"
#include "model/read_limit.h"
#include "program/save_path.h"

namespace {

using logs_test::read_fixture;
using logs_test::same_log;

// The example match typed in, started, and turns 1 and 2 played; turn 2 is still on screen.
void play_example(HeadlessApp& app) {
    app.create();
    enter_example_teams(app);
    app.click(200);
    play_example_turns(app);
}

TEST(SaveCommands, TheWorkedExampleInEachFormat) {
    const struct {
        int command;
        const char* expected;
        const char* filter;
        const char* patterns;
        const char* extension;
        const char* written;  // a name typed without an extension gets the format's own
    } cases[] = {
        {204, "example.txt", "txt形式ログ(*.txt)", "*.txt", "txt", "saved.txt"},
        {206, "example.wiki.txt", "wiki形式ログ(*.txt)", "*.txt", "txt", "saved.txt"},
        {208, "example.html", "html形式ログ(*.htm)", "*.htm;*.html", "html", "saved.html"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        ScratchFolder folder;
        HeadlessApp app;
        play_example(app);
        const int repaints = app.toolkit().repaints;
        app.answer_dialog(folder.file("saved"));
        EXPECT_EQ(app.click(c.command), 0);
        EXPECT_TRUE(same_log(read_fixture(c.expected), folder.read(c.written)));
        EXPECT_FALSE(std::filesystem::exists(folder.file("saved")));
        // The next dialog opens on the name as the user wrote it.
        EXPECT_EQ(std::string(app.program().dialog_path), folder.file("saved"));

        ASSERT_EQ(app.toolkit().dialogs.size(), 1u);
        const ShownDialog& dialog = app.toolkit().dialogs[0];
        EXPECT_EQ(utf8(dialog.title), "保存");
        EXPECT_EQ(utf8(dialog.filter_description), c.filter);
        EXPECT_EQ(dialog.filter_patterns, c.patterns);
        EXPECT_EQ(dialog.default_extension, c.extension);
        EXPECT_FALSE(dialog.must_exist);
        EXPECT_EQ(dialog.initial_path, "");
        // The save stored turn 2, stayed on it and repainted.
        EXPECT_EQ(app.state().current_turn, 2);
        EXPECT_EQ(app.state().turn_committed[1], 1);
        EXPECT_EQ(app.state().turn_committed[2], 0);
        EXPECT_EQ(app.text(120), "M3");
        EXPECT_EQ(app.toolkit().repaints, repaints + 1);
        EXPECT_TRUE(app.toolkit().messages.empty());
    }
}

TEST(SavePath, AddsTheExtensionToANameWithoutOne) {
    const struct {
        const char* chosen;
        const char* extension;
        const char* written;
    } cases[] = {
        {"log", "txt", "log.txt"},
        {"/home/u/log", "html", "/home/u/log.html"},
        {"log.txt", "html", "log.txt"},  // an extension the user chose stays
        {"log.htm", "html", "log.htm"},
        {"a.b.c", "txt", "a.b.c"},
        {"log.", "txt", "log."},  // a trailing dot asks for no extension
        {"logs.old/match", "txt", "logs.old/match.txt"},  // a dot in a folder's name is no extension
        {"C:\\logs.old\\match", "txt", "C:\\logs.old\\match.txt"},
        {".hidden", "txt", ".hidden.txt"},  // a leading dot makes a name hidden, not an extension
        {"dir/..notes", "txt", "dir/..notes.txt"},
        {"dir/.notes.log", "txt", "dir/.notes.log"},
        {"\xe5\xaf\xbe\xe6\x88\xa6", "txt", "\xe5\xaf\xbe\xe6\x88\xa6.txt"},  // 対戦 in UTF-8
        {"dir/", "txt", "dir/"},  // no name, or dots alone: a folder
        {"dir/..", "txt", "dir/.."},
        {"", "txt", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(save_path(c.chosen, c.extension), c.written) << c.chosen;
}

// Every control's text and choice: what the user sees of the window.
std::vector<std::pair<std::string, int>> screen(const HeadlessApp& app) {
    std::vector<std::pair<std::string, int>> out;
    for (const HeadlessControl* c : app.live_controls()) out.emplace_back(c->text, c->choice);
    return out;
}

// A byte-for-byte copy of a match, to compare with memcmp.
std::unique_ptr<MatchState> copy_of(const MatchState& state) {
    auto copy = std::make_unique<MatchState>();
    std::memcpy(copy.get(), &state, sizeof(MatchState));
    return copy;
}

// One step of a flow: a user's action, or a save answered with a file name (or cancelled).
struct FlowStep {
    std::function<void(HeadlessApp&, const ScratchFolder&)> act;
    int command = 0;
    const char* file = nullptr;  // nullptr: the dialog is cancelled
    enum { written, cancelled, refused } outcome = written;
    const char* fixture = nullptr;  // the bytes the file must hold, when known
    const char* same_as = nullptr;  // an earlier save of the flow that must hold the same bytes
};

FlowStep act(std::function<void(HeadlessApp&, const ScratchFolder&)> f) { return {std::move(f)}; }
FlowStep save(int command, const char* file, const char* fixture = nullptr, const char* same_as = nullptr) {
    return {nullptr, command, file, FlowStep::written, fixture, same_as};
}
FlowStep cancelled_save(int command) { return {nullptr, command, nullptr, FlowStep::cancelled}; }
FlowStep refused_save(int command, const char* file) {
    return {nullptr, command, file, FlowStep::refused};
}

LogFormat format_of(int command) {
    return command == 204 ? LogFormat::text : command == 206 ? LogFormat::wiki : LogFormat::html;
}

// Runs the worked example to turn 2's screen, then the first `count` steps of a flow, in folder.
void replay(HeadlessApp& app, const std::vector<FlowStep>& steps, std::size_t count,
            const ScratchFolder& folder) {
    play_example(app);
    for (std::size_t i = 0; i < count; ++i) {
        const FlowStep& step = steps[i];
        if (step.act) {
            step.act(app, folder);
            continue;
        }
        if (step.file) {
            app.answer_dialog(folder.file(step.file));
        } else {
            app.cancel_dialog();
        }
        app.click(step.command);
    }
}

// A save stores the turn on screen exactly as "ターンを進める" stores it, then writes the log
// from that, and leaves every control as it was. Each save of a flow is held against a second
// program that went through the same steps and then pressed "ターンを進める" instead: the same
// match, and the same bytes as the log written from that match.
TEST(SaveCommands, ASaveStoresTheTurnOnScreenAndStaysOnIt) {
    const auto type = [](int id, const char* text) {
        return act([=](HeadlessApp& app, const ScratchFolder&) { app.type(id, text); });
    };
    const auto click = [](int id) {
        return act([=](HeadlessApp& app, const ScratchFolder&) { app.click(id); });
    };
    const auto choose = [](int id, int index) {
        return act([=](HeadlessApp& app, const ScratchFolder&) { app.choose(id, index); });
    };
    const struct {
        const char* name;
        std::vector<FlowStep> steps;
        int turn_after;  // current_turn at the end
    } flows[] = {
        {"three saves in a row",
         {save(204, "log.txt", "example.txt"), save(206, "log.wiki.txt", "example.wiki.txt"),
          save(208, "log.html", "example.html")},
         2},
        {"save, change the same turn, save, save again",
         {save(204, "first.txt", "example.txt"), type(120, "M3 again"), type(126, "55"),
          choose(300, 1), click(201), choose(303, 3), save(204, "second.txt"),
          save(204, "third.txt", nullptr, "second.txt"), save(208, "second.html")},
         2},
        {"save after going back two turns",
         {click(203), type(120, "M5"), type(127, "10"), click(203), type(120, "M7"), click(205),
          click(205), type(126, "40"), type(124, "Y2"), save(204, "back.txt"),
          save(206, "back.wiki.txt"), click(203)},
         3},
        {"save on a later turn after an earlier save",
         {save(204, "two.txt", "example.txt"), click(203), type(120, "M5"), choose(301, 2),
          save(204, "three.txt"), click(205), save(204, "two-again.txt", nullptr, "three.txt")},
         2},
        {"cancelled saves",
         {type(120, "typed"), cancelled_save(204), cancelled_save(206), cancelled_save(208),
          save(204, "after.txt")},
         2},
        {"failed saves",
         {act([](HeadlessApp&, const ScratchFolder& folder) {
              folder.write("kept.txt", "older log");
              chmod(folder.file("kept.txt").c_str(), 0444);
          }),
          refused_save(204, "kept.txt"), refused_save(208, "no-such-folder/log.html"),
          type(121, "M4 again"), refused_save(206, "kept.txt"), save(204, "written.txt")},
         2},
    };
    for (const auto& flow : flows) {
        SCOPED_TRACE(flow.name);
        ScratchFolder folder;
        HeadlessApp app;
        play_example(app);
        std::map<std::string, std::string> saved;
        for (std::size_t i = 0; i < flow.steps.size(); ++i) {
            const FlowStep& step = flow.steps[i];
            if (step.act) {
                step.act(app, folder);
                continue;
            }
            SCOPED_TRACE("step " + std::to_string(i));
            const auto shown = screen(app);
            const int turn = app.state().current_turn;
            const int repaints = app.toolkit().repaints;
            const std::size_t messages = app.toolkit().messages.size();
            const auto before = copy_of(app.state());
            std::set<std::filesystem::path> files;
            for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
                files.insert(entry.path());

            if (step.outcome == FlowStep::cancelled) {
                app.cancel_dialog();
                EXPECT_EQ(app.click(step.command), -1);
                EXPECT_EQ(std::memcmp(before.get(), &app.state(), sizeof(MatchState)), 0);
                EXPECT_EQ(screen(app), shown);
                EXPECT_EQ(app.toolkit().repaints, repaints);
                EXPECT_EQ(app.toolkit().messages.size(), messages);
                continue;
            }
            const std::string kept = step.outcome == FlowStep::refused ? folder.read(step.file) : "";
            app.answer_dialog(folder.file(step.file));
            EXPECT_EQ(app.click(step.command), 0);
            // The screen stays where it was, every control as it was.
            EXPECT_EQ(app.state().current_turn, turn);
            EXPECT_EQ(screen(app), shown);
            EXPECT_EQ(app.toolkit().repaints, repaints + 1);

            // The same steps, then "ターンを進める" in place of this save.
            ScratchFolder twin_folder;
            HeadlessApp twin;
            replay(twin, flow.steps, i, twin_folder);
            twin.click(203);
            auto stored = copy_of(twin.state());
            stored->current_turn = app.state().current_turn;
            stored->opponent_first = app.state().opponent_first;
            EXPECT_EQ(std::memcmp(stored.get(), &app.state(), sizeof(MatchState)), 0);
            std::string expected;
            write_log(format_of(step.command), twin.state(), expected);

            if (step.outcome == FlowStep::refused) {
                EXPECT_EQ(app.toolkit().messages.size(), messages + 1);
                if (!kept.empty()) {
                    EXPECT_EQ(folder.read(step.file), kept);
                }
            } else {
                EXPECT_EQ(app.toolkit().messages.size(), messages);
                const std::string written = folder.read(step.file);
                EXPECT_TRUE(same_log(expected, written));
                if (step.fixture) {
                    EXPECT_TRUE(same_log(read_fixture(step.fixture), written));
                }
                if (step.same_as) {
                    EXPECT_EQ(written, saved[step.same_as]);
                }
                saved[step.file] = written;
                files.insert(folder.file(step.file));
            }
            // Nothing but the saved file is left behind.
            std::set<std::filesystem::path> now;
            for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
                now.insert(entry.path());
            EXPECT_EQ(now, files);
        }
        EXPECT_EQ(app.state().current_turn, flow.turn_after);
    }
}

TEST(SaveCommands, TheFiftiethTurnIsWrittenAndTheScreenStaysOnIt) {
    ScratchFolder folder;
    HeadlessApp app;
    play_example(app);
    for (int turn = 2; turn < kTurns; ++turn) {
        app.type(120, "move " + std::to_string(turn));
        app.click(203);
    }
    ASSERT_EQ(app.state().current_turn, kTurns);
    app.type(120, "last");
    app.type(124, "end");
    app.type(126, "12");
    const auto shown = screen(app);
    const auto before = copy_of(app.state());
    app.answer_dialog(folder.file("fifty.txt"));
    app.click(204);
    EXPECT_EQ(app.state().current_turn, kTurns);
    EXPECT_EQ(screen(app), shown);
    // Only the turn's own record is stored: there is no turn after it to take its end state.
    auto expected = copy_of(*before);
    std::strcpy(expected->turns[kTurns - 1].first_action, "last");
    std::strcpy(expected->turns[kTurns - 1].comment, "end");
    expected->turns[kTurns - 1].weather = 2;
    expected->turns[kTurns - 1].opponent_first = 1;
    expected->turn_committed[kTurns - 1] = 1;
    EXPECT_EQ(std::memcmp(expected.get(), &app.state(), sizeof(MatchState)), 0);

    const std::string log = folder.read("fifty.txt");
    EXPECT_NE(log.find(sjis("\r\n【49ターン目(雨)】\r\n")), std::string::npos);
    const std::string tail = sjis("\r\n【50ターン目(雨)】\r\n自分:A4＠I4 60％ 毒 \r\n"
                                  "相手:B3 75％ 普通 Z\r\n相手＞last\r\n自分＞\r\nend\r\n");
    ASSERT_GE(log.size(), tail.size());
    EXPECT_TRUE(same_log(tail, log.substr(log.size() - tail.size())));
    app.answer_dialog(folder.file("again.txt"));
    app.click(204);
    EXPECT_EQ(folder.read("again.txt"), log);
}

TEST(LoadCommand, LoadsTheWorkedExampleAndShowsTurnOne) {
    ScratchFolder folder;
    folder.write("example.txt", read_fixture("example.txt"));
    HeadlessApp app;
    app.create();
    app.type(1000, "typed, then dropped");
    app.answer_dialog(folder.file("example.txt"));
    EXPECT_EQ(app.click(207), 0);

    ASSERT_EQ(app.toolkit().dialogs.size(), 1u);
    const ShownDialog& dialog = app.toolkit().dialogs[0];
    EXPECT_EQ(utf8(dialog.title), "読み込み");
    EXPECT_EQ(utf8(dialog.filter_description), "txt形式ログ(*.txt)");
    EXPECT_EQ(dialog.filter_patterns, "*.txt");
    EXPECT_EQ(dialog.default_extension, "txt");
    EXPECT_TRUE(dialog.must_exist);

    const MatchState& s = app.state();
    EXPECT_EQ(s.current_turn, 1);
    EXPECT_STREQ(s.self_player_name, "P");
    EXPECT_STREQ(s.self_team[0].name, "A4");
    EXPECT_STREQ(s.opponent_team[0].name, "B3");
    EXPECT_EQ(s.chosen[0], 0);
    EXPECT_EQ(s.chosen[1], 1);
    EXPECT_EQ(s.chosen[2], 2);
    EXPECT_EQ(s.opponent_lead, 0);
    EXPECT_EQ(s.turn_committed[1], 1);
    EXPECT_EQ(s.turn_committed[2], 0);
    EXPECT_EQ(app.find(1000), nullptr);
    // Turn 1 with its end state, which is turn 2's start state.
    EXPECT_EQ(app.text(120), "M1");
    EXPECT_EQ(app.text(121), "M2");
    EXPECT_EQ(app.text(126), "60");
    EXPECT_EQ(app.text(127), "75");
    EXPECT_EQ(app.text(123), "Z");
    EXPECT_EQ(app.get(302).choice, 2);
    EXPECT_EQ(app.get(300).choice, 0);
    EXPECT_GE(app.toolkit().repaints, 1);

    // Saved at once, the file comes out as it went in; the save dialog opens on its path.
    app.answer_dialog(folder.file("again.txt"));
    app.click(204);
    EXPECT_EQ(app.toolkit().dialogs[1].initial_path, folder.file("example.txt"));
    EXPECT_TRUE(same_log(read_fixture("example.txt"), folder.read("again.txt")));
    app.answer_dialog(folder.file("again.html"));
    app.click(208);
    EXPECT_TRUE(same_log(read_fixture("example.html"), folder.read("again.html")));
}

TEST(LoadCommand, ALogInUtf8OrUtf16LoadsAsInCodePage932) {
    const std::string example = read_fixture("example.txt");
    const auto encoded = [](const std::string& log, TextEncoding encoding, bool mark) {
        std::string file;
        EXPECT_TRUE(encoded_with_iconv(log, encoding, mark, file));
        return file;
    };
    // The selection comment X followed by é, which code page 932 lacks: it comes back as ？.
    std::string lossy = encoded(example, TextEncoding::utf8, false);
    lossy.insert(lossy.find("\r\nX\r\n") + 3, "\xC3\xA9");
    std::string replaced = example;
    replaced.replace(replaced.find("\r\nX\r\n") + 2, 1, sjis("X？"));
    const struct {
        const char* what;
        std::string file;
        std::string saved;   // what a save writes at once; empty for a refused file
        const char* notice;  // the one notice, or null
    } cases[] = {
        {"UTF-8", encoded(example, TextEncoding::utf8, false), example, nullptr},
        {"UTF-8 with a mark", encoded(example, TextEncoding::utf8, true), example, nullptr},
        {"UTF-16LE", encoded(example, TextEncoding::utf16le, true), example, nullptr},
        {"UTF-16BE", encoded(example, TextEncoding::utf16be, true), example, nullptr},
        {"a character code page 932 lacks", lossy, replaced, "一部の文字は変換できないため「？」に置き換えました"},
        {"no turn 1", encoded(read_fixture("no_turns.txt") + sjis("あ"), TextEncoding::utf8, true), "",
         "1ターン目がないため読み込めません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        folder.write("chosen.txt", c.file);
        HeadlessApp app;
        app.create();
        app.answer_dialog(folder.file("chosen.txt"));
        EXPECT_EQ(app.click(207), 0);
        const auto& messages = app.toolkit().messages;
        if (c.notice == nullptr) {
            EXPECT_TRUE(messages.empty());
        } else {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(utf8(messages[0].text), c.notice);
            EXPECT_EQ(messages[0].caption, "");
        }
        EXPECT_EQ(app.state().current_turn, c.saved.empty() ? 0 : 1);
        if (c.saved.empty()) continue;
        app.answer_dialog(folder.file("again.txt"));
        app.click(204);
        EXPECT_TRUE(same_log(c.saved, folder.read("again.txt")));
    }
}

// The example log whose last comment, Y, is followed by a line cut after the lead byte of み
// and then by the file cut after a lead byte: every window shows and saves a "・" for each.
TEST(LoadCommand, ALogCutAfterALeadByteLoadsWithMiddleDots) {
    ScratchFolder folder;
    std::string cut = read_fixture("example.txt");
    ASSERT_EQ(cut.substr(cut.size() - 3), "Y\r\n");
    cut.replace(cut.size() - 3, 3, sjis("読") + "\x82\r\nY\x82");
    folder.write("cut.txt", cut);
    HeadlessApp app;
    app.create();
    app.answer_dialog(folder.file("cut.txt"));
    app.click(207);
    ASSERT_EQ(app.state().current_turn, 1);
    app.click(203);
    EXPECT_EQ(utf8(app.text(124)), "読・\r\nY・");

    app.answer_dialog(folder.file("saved.txt"));
    app.click(204);
    std::string expected = read_fixture("example.txt");
    expected.replace(expected.size() - 3, 3, sjis("読・\r\nY・\r\n"));
    EXPECT_TRUE(same_log(expected, folder.read("saved.txt")));
}

TEST(LoadCommand, ARefusedLoadKeepsTheEntryScreenAsTyped) {
    const char* const cannot_read = "ファイルを読み込めませんでした";
    const struct {
        const char* what;
        std::function<std::string(const ScratchFolder&)> make;  // gives the path chosen
        const char* notice;
    } cases[] = {
        {"a file that ends before turn 1",
         [](const ScratchFolder& f) {
             f.write("chosen", read_fixture("no_turns.txt"));
             return f.file("chosen");
         },
         "1ターン目がないため読み込めません"},
        {"a folder",
         [](const ScratchFolder& f) {
             std::filesystem::create_directory(f.file("chosen"));
             return f.file("chosen");
         },
         cannot_read},
        // Neither may keep the program waiting.
        {"a named pipe that nothing writes to",
         [](const ScratchFolder& f) {
             EXPECT_EQ(mkfifo(f.file("chosen").c_str(), 0600), 0);
             return f.file("chosen");
         },
         cannot_read},
        {"a device that never ends", [](const ScratchFolder&) { return std::string("/dev/zero"); },
         cannot_read},
        // A whole log, followed by more than any log holds.
        {"a file larger than any log",
         [](const ScratchFolder& f) {
             f.write("chosen", read_fixture("example.txt"));
             std::filesystem::resize_file(f.file("chosen"), kLargestFileRead + 1);
             return f.file("chosen");
         },
         cannot_read},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        HeadlessApp app;
        app.create();
        enter_example_teams(app);
        auto before = logs_test::empty_match();
        std::memcpy(before.get(), &app.state(), sizeof(MatchState));
        app.answer_dialog(c.make(folder));
        EXPECT_EQ(app.click(207), 0);
        ASSERT_EQ(app.toolkit().messages.size(), 1u);
        EXPECT_EQ(utf8(app.toolkit().messages[0].text), c.notice);
        EXPECT_EQ(app.toolkit().messages[0].caption, "");
        EXPECT_EQ(std::memcmp(before.get(), &app.state(), sizeof(MatchState)), 0);
        EXPECT_EQ(app.text(1000), "P");
        EXPECT_EQ(app.text(124), "X");
        // The match still starts from what was typed and picked.
        app.click(200);
        EXPECT_EQ(app.state().current_turn, 1);
        EXPECT_STREQ(app.state().self_team[4].name, "A4");
        EXPECT_EQ(app.state().turns[0].self_active, 4);
        EXPECT_EQ(app.state().turns[0].opponent_active, 3);
    }
}

TEST(LoadCommand, CancellingTheDialogChangesNothing) {
    ScratchFolder folder;
    HeadlessApp app;
    app.create();
    app.cancel_dialog();
    EXPECT_EQ(app.click(207), -1);
    EXPECT_EQ(app.state().current_turn, 0);
    EXPECT_TRUE(app.toolkit().messages.empty());
    EXPECT_NE(app.find(207), nullptr);
}

}  // namespace
