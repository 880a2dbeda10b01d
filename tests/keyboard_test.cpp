// The keyboard's shortcuts: each stands for the button of the screen showing that does the same,
// and does nothing on a screen without that button.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "headless/scenario.h"
#include "program/program.h"

namespace {

// The example match started, on turn 1.
void start_example(HeadlessApp& app) {
    app.create();
    enter_example_teams(app);
    app.click(200);
}

TEST(Shortcuts, StandForTheButtonOfTheScreenShowing) {
    const struct {
        bool turn_screen;
        Shortcut shortcut;
        int command;
    } cases[] = {
        {false, Shortcut::save_text_log, 0},   {false, Shortcut::load_text_log, 207},
        {false, Shortcut::next_turn, 0},       {true, Shortcut::save_text_log, 204},
        {true, Shortcut::load_text_log, 0},    {true, Shortcut::next_turn, 203},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.turn_screen) + " " + std::to_string(static_cast<int>(c.shortcut)));
        ScratchFolder folder;
        HeadlessApp app;
        if (c.turn_screen) start_example(app);
        else app.create();
        EXPECT_EQ(shortcut_command(app.program(), c.shortcut), c.command);
    }
}

TEST(Shortcuts, DoWhatTheirButtonDoes) {
    ScratchFolder folder;
    HeadlessApp by_button, by_key;
    start_example(by_button);
    start_example(by_key);
    by_button.type(120, "M1");
    by_key.type(120, "M1");

    // Ctrl+Enter moves on one turn, as "ターンを進める" does.
    EXPECT_EQ(program_shortcut(by_key.program(), Shortcut::next_turn), 0);
    by_button.click(203);
    EXPECT_EQ(by_key.state().current_turn, 2);
    EXPECT_EQ(window_difference(by_button, by_key), "");

    // Ctrl+S saves the text log through the same dialog, with the same bytes.
    by_button.answer_dialog(folder.file("saved"));
    by_key.answer_dialog(folder.file("saved"));
    by_button.click(204);
    const std::string by_button_bytes = folder.read("saved.txt");
    std::filesystem::remove(folder.file("saved.txt"));
    EXPECT_EQ(program_shortcut(by_key.program(), Shortcut::save_text_log), 0);
    ASSERT_EQ(by_key.toolkit().dialogs.size(), 1u);
    EXPECT_EQ(by_key.toolkit().dialogs[0].title, by_button.toolkit().dialogs[0].title);
    EXPECT_EQ(by_key.toolkit().dialogs[0].filter_patterns, "*.txt");
    EXPECT_EQ(folder.read("saved.txt"), by_button_bytes);
    EXPECT_EQ(window_difference(by_button, by_key), "");

    // Ctrl+O has no button on the turn screen: no dialog opens and nothing changes.
    EXPECT_EQ(program_shortcut(by_key.program(), Shortcut::load_text_log), 0);
    EXPECT_EQ(by_key.toolkit().dialogs.size(), 1u);
    EXPECT_EQ(window_difference(by_button, by_key), "");

    // On the entry screen Ctrl+O loads the log, and Ctrl+S and Ctrl+Enter do nothing.
    HeadlessApp loader;
    loader.create();
    EXPECT_EQ(program_shortcut(loader.program(), Shortcut::save_text_log), 0);
    EXPECT_EQ(program_shortcut(loader.program(), Shortcut::next_turn), 0);
    EXPECT_TRUE(loader.toolkit().dialogs.empty());
    EXPECT_EQ(loader.state().current_turn, 0);
    loader.answer_dialog(folder.file("saved.txt"));
    EXPECT_EQ(program_shortcut(loader.program(), Shortcut::load_text_log), 0);
    ASSERT_EQ(loader.toolkit().dialogs.size(), 1u);
    EXPECT_TRUE(loader.toolkit().dialogs[0].must_exist);
    EXPECT_EQ(loader.state().current_turn, 1);
    EXPECT_STREQ(loader.state().turns[0].first_action, "M1");
}

}  // namespace
