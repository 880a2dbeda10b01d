// The main window's title on the headless backend: the program's name alone until a text log is
// saved or loaded, then the file's name before it, with "*" while anything is unsaved.
#include <gtest/gtest.h>

#include <string>

#include "headless/scenario.h"
#include "logs_support.h"

namespace {

using logs_test::read_fixture;

const std::string program_name = sjis("たいせんき ver0.05");

// The title with a file name, which the headless backend keeps in the test's own bytes.
std::string title_of(const std::string& file_name, bool unsaved) {
    return (unsaved ? "*" : "") + file_name + sjis(" - ") + program_name;
}

TEST(WindowTitle, NamesTheTextLogSavedOrLoadedAndMarksWhatIsUnsaved) {
    ScratchFolder folder;
    HeadlessApp app;
    app.create();
    const std::string& title = app.toolkit().window_title;
    EXPECT_EQ(title, program_name);
    enter_example_teams(app);
    app.click(200);
    play_example_turns(app);
    // Nothing saved yet: no file to name, and no mark.
    EXPECT_EQ(title, program_name);

    // A wiki or HTML log does not load back, so it does not become the window's file.
    app.answer_dialog(folder.file("published"));
    app.click(206);
    EXPECT_EQ(title, program_name);

    // The name as written: typed without extension, the file gets ".txt" and the title with it.
    app.answer_dialog(folder.file("試合1"));
    app.click(204);
    EXPECT_EQ(title, title_of("試合1.txt", false));

    // A change marks it at once; the copy's timer, finding the change undone, clears the mark.
    app.type(124, "a new comment");
    EXPECT_EQ(title, title_of("試合1.txt", true));
    app.fire_copy_timer();
    EXPECT_EQ(title, title_of("試合1.txt", true));
    app.type(124, "Y");
    EXPECT_EQ(title, title_of("試合1.txt", true));
    app.fire_copy_timer();
    EXPECT_EQ(title, title_of("試合1.txt", false));

    // Moving on is a change too; a save that fails keeps the title as it was.
    app.click(203);
    EXPECT_EQ(title, title_of("試合1.txt", true));
    app.answer_dialog(folder.file("no such folder/b.txt"));
    app.click(204);
    ASSERT_EQ(app.toolkit().messages.size(), 1u);
    EXPECT_EQ(title, title_of("試合1.txt", true));
    app.answer_dialog(folder.file("second.log.txt"));
    app.click(204);
    EXPECT_EQ(title, title_of("second.log.txt", false));
}

TEST(WindowTitle, ALoadNamesTheFileAndARefusedOneChangesNothing) {
    ScratchFolder folder;
    folder.write("example.txt", read_fixture("example.txt"));
    folder.write("not a log.txt", "hello\r\n");
    HeadlessApp app;
    app.create();
    app.answer_dialog(folder.file("not a log.txt"));
    app.click(207);
    EXPECT_EQ(app.toolkit().window_title, program_name);
    app.answer_dialog(folder.file("example.txt"));
    app.click(207);
    EXPECT_EQ(app.toolkit().window_title, title_of("example.txt", false));
    // The turn on screen is kept by the recovery copy, and so unsaved while it differs.
    app.click(203);
    EXPECT_EQ(app.toolkit().window_title, title_of("example.txt", true));
    app.click(205);
    app.fire_copy_timer();
    EXPECT_EQ(app.toolkit().window_title, title_of("example.txt", false));
    app.type(120, "M1 and more");
    EXPECT_EQ(app.toolkit().window_title, title_of("example.txt", true));
}

}  // namespace
