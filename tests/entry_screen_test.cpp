// The team entry screen: its controls, Tab order, "player.txt", the picks and the opponent's lead.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "headless/encoded_logs.h"
#include "headless/scenario.h"
#include "model/read_limit.h"
#include "program/toolkit.h"

namespace {

// Shorthands for the control kinds in the expected layout; kLines is used only for the multi-line
// edit 124.
constexpr ControlKind kLine = ControlKind::single_line_edit;
constexpr ControlKind kLines = ControlKind::multi_line_edit;
constexpr ControlKind kButton = ControlKind::push_button;
// One row of the expected layout: id, kind, UTF-8 caption and pixel position and size. Rows are
// matched to live controls by index, so their order must be the creation order.
struct Expected {
    int id;
    ControlKind kind;
    std::string caption;  // UTF-8
    int x, y, width, height;
};

// Builds the layout in creation order. It starts with player name edit 1000. Then for each of six
// rows k come a name edit 100+k, an item edit 106+k, a pick button 1100+k captioned "控" and an
// opponent-lead button 1300+k. After these come the opponent name edit 1001, the opponent's edits
// 112–117, the two buttons and the multi-line edit 124. Rows step 30 pixels down from y=70, so row
// 5 sits at y=220.
std::vector<Expected> expected_entry_controls() {
    std::vector<Expected> rows;
    rows.push_back({1000, kLine, "", 55, 40, 120, 22});
    for (int k = 0; k < 6; ++k) {
        const int y = 70 + 30 * k;
        rows.push_back({100 + k, kLine, "", 30, y, 100, 22});
        rows.push_back({106 + k, kLine, "", 150, y, 160, 22});
        rows.push_back({1100 + k, kButton, "控", 5, y, 20, 20});
        // Only row 0's lead button starts with "先発", which matches the opponent_lead of 0 checked
        // below.
        rows.push_back({1300 + k, kButton, k == 0 ? "先発" : "", 485, y, 40, 20});
    }
    rows.push_back({1001, kLine, "", 385, 40, 120, 22});
    for (int k = 0; k < 6; ++k) rows.push_back({112 + k, kLine, "", 360, 70 + 30 * k, 120, 22});
    rows.push_back({200, kButton, "勝負開始", 20, 400, 100, 22});
    rows.push_back({207, kButton, "ファイルから読み込み", 200, 420, 300, 40});
    rows.push_back({124, kLines, "", 15, 280, 600, 100});
    return rows;
}

// Any change in creation order, id, kind, caption or geometry fails here, with the index and id in
// the trace. The test then checks the starting match state: no picks (-1 in all three slots),
// opponent lead 0, turn 0 and no committed turns.
TEST(EntryScreen, ControlsAreCreatedInLayoutOrder) {
    ScratchFolder folder;
    HeadlessApp app;
    app.create();
    const auto expected = expected_entry_controls();
    const auto live = app.live_controls();
    ASSERT_EQ(live.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Expected& e = expected[i];
        const HeadlessControl& c = *live[i];
        SCOPED_TRACE("control #" + std::to_string(i) + " id " + std::to_string(e.id));
        EXPECT_EQ(c.id, e.id);
        EXPECT_EQ(c.kind, e.kind);
        EXPECT_EQ(utf8(c.text), e.caption);
        EXPECT_EQ(c.x, e.x);
        EXPECT_EQ(c.y, e.y);
        EXPECT_EQ(c.width, e.width);
        EXPECT_EQ(c.height, e.height);
        EXPECT_EQ(c.flags, kControlVisible | kControlTabStop);  // every control is on the Tab round
    }
    const MatchState& s = app.state();
    EXPECT_EQ(s.chosen[0], -1);
    EXPECT_EQ(s.chosen[1], -1);
    EXPECT_EQ(s.chosen[2], -1);
    EXPECT_EQ(s.opponent_lead, 0);
    EXPECT_EQ(s.current_turn, 0);
    for (int t = 0; t < 50; ++t) EXPECT_EQ(s.turn_committed[t], 0);
}

// The expected round holds 36 ids: 1000, four per row for six rows, the eleven that follow, and
// 1000 again. The closing 1000 shows that Tab wraps from 124 back to the first control.
TEST(EntryScreen, TabVisitsEveryControlInCreationOrder) {
    ScratchFolder folder;
    HeadlessApp app;
    app.create();
    std::vector<int> expected = {1000};
    for (int k = 0; k < 6; ++k) expected.insert(expected.end(), {100 + k, 106 + k, 1100 + k, 1300 + k});
    expected.insert(expected.end(), {1001, 112, 113, 114, 115, 116, 117, 200, 207, 124, 1000});
    std::vector<int> visited;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Focus is read after each press, so the focus before the first Tab is never recorded.
        app.press_tab();
        visited.push_back(app.focused_id());
    }
    EXPECT_EQ(visited, expected);
    // Shift+Tab walks the same round backwards.
    app.press_tab(true);
    EXPECT_EQ(app.focused_id(), 124);
    app.press_tab(true);
    EXPECT_EQ(app.focused_id(), 207);
}

// One player.txt case: the raw bytes written, and the expected player name (1000), first row's
// name (100) and item (106), preset moves [0][0] and [5][3], and last row's name (105).
struct PlayerFileCase {
    const char* name;
    std::string bytes;
    std::string player, name0, item0, move00, move53, name5;
};

// Builds a well-formed file: "P", then for each row k the lines "Ak", "Ik" and four moves "Wkj",
// 37 lines in all. The condition k < 5 || j < 3 is false only for k=5, j=3. So with final_eol
// false, only W53 lacks its line end.
std::string player_file(const std::string& eol, bool final_eol) {
    std::string text = "P" + eol;
    for (int k = 0; k < 6; ++k) {
        text += "A" + std::to_string(k) + eol + "I" + std::to_string(k) + eol;
        for (int j = 0; j < 4; ++j) {
            text += "W" + std::to_string(k) + std::to_string(j);
            if (k < 5 || j < 3 || final_eol) text += eol;
        }
    }
    return text;
}

TEST(EntryScreen, PlayerFilePrefillsTheUsersSide) {
    // The 300 'L's replace "P". The name is expected cut to 255 bytes while A0 onward still
    // parses, so the rest of an over-long line is skipped rather than read as the next value.
    const std::string long_line(300, 'L');
    std::string shifted = player_file("\n", true);
    shifted.replace(0, 1, long_line);  // an over-long player name still ends at its own line
    const PlayerFileCase cases[] = {
        {"LF", player_file("\n", true), "P", "A0", "I0", "W00", "W53", "A5"},
        {"CR LF", player_file("\r\n", true), "P", "A0", "I0", "W00", "W53", "A5"},
        {"no final line feed", player_file("\n", false), "P", "A0", "I0", "W00", "W53", "A5"},
        {"over-long line", shifted, std::string(255, 'L'), "A0", "I0", "W00", "W53", "A5"},
        {"short file", "P\nA0\n\nW00\n", "P", "A0", "", "W00", "", ""},
        {"empty file", "", "", "", "", "", "", ""},
        {"lines after the last value", player_file("\n", true) + "extra\nmore\n", "P", "A0", "I0", "W00", "W53", "A5"},
        // A lead byte without its trail byte, and bytes no window shows, read as "・".
        {"bytes no window shows", "P\x82\r\nA0\x82\n\xfdI0\nW00\x82", sjis("P・"), sjis("A0・"), sjis("・I0"),
         sjis("W00・"), "", ""},
    };
    // Each case gets its own folder and app, so no file or state carries over between cases.
    for (const PlayerFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        folder.write("player.txt", c.bytes);
        HeadlessApp app;
        app.create();
        EXPECT_EQ(app.text(1000), c.player);
        EXPECT_EQ(app.text(100), c.name0);
        EXPECT_EQ(app.text(106), c.item0);
        EXPECT_EQ(app.text(105), c.name5);
        EXPECT_EQ(std::string(app.state().preset_moves[0][0]), c.move00);
        EXPECT_EQ(std::string(app.state().preset_moves[5][3]), c.move53);
    }
}

// Three cases must fill nothing. A directory; a FIFO, which must not block start-up waiting for a
// writer; and a file one byte over kLargestFileRead. Every field stays empty and no message is
// shown, so such a player.txt is passed over silently.
TEST(EntryScreen, APlayerFileThatIsNoFileOrTooLargeFillsNothing) {
    const struct {
        const char* what;
        void (*make)(const ScratchFolder& folder);
    } cases[] = {
        {"a folder",
         [](const ScratchFolder& f) { std::filesystem::create_directory(f.file("player.txt")); }},
        // The program must start at once, not wait for a writer.
        {"a named pipe",
         [](const ScratchFolder& f) { EXPECT_EQ(mkfifo(f.file("player.txt").c_str(), 0600), 0); }},
        // Good values, followed by more than any such file holds.
        {"a file larger than any player file",
         [](const ScratchFolder& f) {
             f.write("player.txt", player_file("\n", true));
             // resize_file pads with zero bytes after valid content. Since the start still parses,
             // empty fields prove the size check rejects the whole file instead of reading a
             // prefix.
             std::filesystem::resize_file(f.file("player.txt"), kLargestFileRead + 1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        c.make(folder);
        HeadlessApp app;
        app.create();
        EXPECT_EQ(app.text(1000), "");
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(app.text(100 + k), "");
            EXPECT_EQ(app.text(106 + k), "");
            EXPECT_EQ(std::string(app.state().preset_moves[k][0]), "");
        }
        EXPECT_TRUE(app.toolkit().messages.empty());
    }
}

// The leading "x" puts every character boundary at an odd byte count. The name grows to 301 bytes,
// and a 255-byte cut ends exactly after the 127th two-byte character.
TEST(EntryScreen, PlayerFileCutsALongJapaneseLineAtACharacterBoundary) {
    ScratchFolder folder;
    std::string name = "x";
    while (name.size() < 300) name += sjis("あ");
    folder.write("player.txt", name + "\r\nA0\r\n");
    HeadlessApp app;
    app.create();
    EXPECT_EQ(app.text(1000), name.substr(0, 255));  // "x" and 127 whole characters
    EXPECT_EQ(app.text(100), "A0");
}

TEST(EntryScreen, PlayerFileInUtf8OrUtf16) {
    // A player name, a creature and an item in Japanese; the preset move W53 last.
    const std::string cp932 = sjis("たろう\r\nピカ\r\nでんき玉\r\n") + std::string(33, '\n') + "W53\r\n";
    const auto encoded = [&](TextEncoding encoding, bool mark) {
        std::string file;
        EXPECT_TRUE(encoded_with_iconv(cp932, encoding, mark, file));
        return file;
    };
    std::string lossy = encoded(TextEncoding::utf8, false);
    // é goes before the first CR LF, at the end of the player name. Code page 932 lacks it, so it
    // becomes "？" and exactly one notice is shown.
    lossy.insert(lossy.find("\r\n"), "\xC3\xA9");  // é after the player name
    const struct {
        const char* what;
        std::string file;
        const char* player;  // UTF-8
        bool notice;
    } cases[] = {
        {"UTF-8", encoded(TextEncoding::utf8, false), "たろう", false},
        {"UTF-8 with a mark", encoded(TextEncoding::utf8, true), "たろう", false},
        {"UTF-16LE", encoded(TextEncoding::utf16le, true), "たろう", false},
        {"UTF-16BE", encoded(TextEncoding::utf16be, true), "たろう", false},
        {"a character code page 932 lacks", lossy, "たろう？", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        folder.write("player.txt", c.file);
        HeadlessApp app;
        app.create();
        EXPECT_EQ(utf8(app.text(1000)), c.player);
        EXPECT_EQ(utf8(app.text(100)), "ピカ");
        EXPECT_EQ(utf8(app.text(106)), "でんき玉");
        EXPECT_STREQ(app.state().preset_moves[5][3], "W53");
        // Asserted rather than expected, so messages[0] is read only when exactly one message
        // exists.
        ASSERT_EQ(app.toolkit().messages.size(), c.notice ? 1u : 0u);
        if (c.notice) {
            EXPECT_EQ(utf8(app.toolkit().messages[0].text), "一部の文字は変換できないため「？」に置き換えました");
        }
    }
}

// With no player.txt, every name is empty, every pick button reads "控", only row 0 shows "先発" and
// the first preset move is an empty C string.
TEST(EntryScreen, WithoutPlayerFileEverythingStartsEmpty) {
    ScratchFolder folder;
    HeadlessApp app;
    app.create();
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(app.text(100 + k), "");
        EXPECT_EQ(utf8(app.text(1100 + k)), "控");
        EXPECT_EQ(utf8(app.text(1300 + k)), k == 0 ? "先発" : "");
    }
    EXPECT_EQ(app.state().preset_moves[0][0][0], '\0');
}

// Clicks pick buttons in order and checks chosen and the six captions afterwards.
struct PickCase {
    // clicks are pick-button rows 0–5. chosen holds the three slots, with -1 for an empty slot.
    // Each row's caption is "控" when unpicked, or the full-width number of its slot.
    const char* name;
    std::vector<int> clicks;
    int chosen[3];
    const char* captions[6];
};

// Clicks 4, 1, 5 fill the slots in order: row 4 "１", row 1 "２", row 5 "３". Clicking row 4 again
// removes it, moves 1 and 5 up to slots 0 and 1, and empties slot 2. A fourth pick while all three
// slots are full is ignored.
TEST(Picks, FollowThePickTable) {
    const PickCase cases[] = {
        {"three picks", {4, 1, 5}, {4, 1, 5}, {"控", "２", "控", "控", "１", "３"}},
        {"lead taken out", {4, 1, 5, 4}, {1, 5, -1}, {"控", "１", "控", "控", "控", "２"}},
        {"then a new third", {4, 1, 5, 4, 2}, {1, 5, 2}, {"控", "１", "３", "控", "控", "２"}},
        {"second of three taken out", {4, 1, 5, 1}, {4, 5, -1}, {"控", "控", "控", "控", "１", "２"}},
        {"third taken out", {4, 1, 5, 5}, {4, 1, -1}, {"控", "２", "控", "控", "１", "控"}},
        {"a fourth is ignored", {4, 1, 5, 0}, {4, 1, 5}, {"控", "２", "控", "控", "１", "３"}},
        {"one pick undone", {3, 3}, {-1, -1, -1}, {"控", "控", "控", "控", "控", "控"}},
        {"lead of two taken out", {3, 0, 3}, {0, -1, -1}, {"１", "控", "控", "控", "控", "控"}},
        {"second of two taken out", {3, 0, 0}, {3, -1, -1}, {"控", "控", "控", "１", "控", "控"}},
    };
    for (const PickCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        HeadlessApp app;
        app.create();
        for (int row : c.clicks) EXPECT_EQ(app.click(1100 + row), 0);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(app.state().chosen[i], c.chosen[i]);
        for (int k = 0; k < 6; ++k) EXPECT_EQ(utf8(app.text(1100 + k)), c.captions[k]) << "row " << k;
        // Captions change by setting text alone; no click asks the toolkit for a repaint.
        EXPECT_EQ(app.toolkit().repaints, 0);
    }
}

// Clicking row 3 moves "先発" from row 0 to row 3. A second click on the same row keeps it there, so
// the mark does not toggle.
TEST(Picks, OpponentLeadMovesItsMark) {
    ScratchFolder folder;
    HeadlessApp app;
    app.create();
    app.click(1303);
    EXPECT_EQ(app.state().opponent_lead, 3);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(utf8(app.text(1300 + k)), k == 3 ? "先発" : "");
    app.click(1303);
    EXPECT_EQ(app.state().opponent_lead, 3);
    EXPECT_EQ(utf8(app.text(1303)), "先発");
}

TEST(EntryScreen, CommandsOfTheTurnScreenAndUnknownOnesDoNothing) {
    ScratchFolder folder;
    HeadlessApp app;
    app.create();
    // An unchanged control count shows that no command switched screens or created controls while
    // the entry screen was up.
    const std::size_t before = app.toolkit().controls.size();
    for (int id : {201, 202, 203, 204, 205, 206, 208, 1200, 1203, 1400, 1403, 0, 65535, -1})
        EXPECT_EQ(app.command(id), 0) << id;
    EXPECT_EQ(app.toolkit().controls.size(), before);
    EXPECT_EQ(app.state().current_turn, 0);
    EXPECT_EQ(app.toolkit().repaints, 0);
}

}  // namespace
