// The status panel painted behind the controls of both screens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless/scenario.h"

namespace {

// Turns each painted text into "x,y text", converting its code page 932 bytes with utf8(), so a
// whole screen is compared as one ordered list in paint order and a failure prints every line.
std::vector<std::string> painted(HeadlessApp& app) {
    std::vector<std::string> lines;
    for (const PaintedText& t : app.paint())
        lines.push_back(std::to_string(t.x) + "," + std::to_string(t.y) + " " + utf8(t.text));
    return lines;
}

TEST(StatusPanel, EntryScreenLabels) {
    ScratchFolder folder;
    HeadlessApp app;
    app.create();
    EXPECT_EQ(painted(app), (std::vector<std::string>{
                                "10,10 0ターン目", "20,40 自分", "350,40 相手", "134,70 ＠", "134,100 ＠",
                                "134,130 ＠", "134,160 ＠", "134,190 ＠", "134,220 ＠", "10,250 選出コメント"}));
    // ASSERT rather than EXPECT, so that indexing [0] below never runs when no rectangle was
    // painted.
    ASSERT_EQ(app.last_rectangles.size(), 1u);
    const PaintedRectangle& r = app.last_rectangles[0];
    // The four edges are compared as one vector, so a mismatch prints all of them at once.
    EXPECT_EQ(std::vector<int>({r.left, r.top, r.right, r.bottom}), std::vector<int>({-1, -1, 801, 701}));
}

TEST(StatusPanel, TurnScreenShowsTheStartOfTheTurn) {
    ScratchFolder folder;
    HeadlessApp app;
    app.create();
    enter_example_teams(app);
    // 200 leaves the entry screen for turn 1; the own and opposing lines show the first entries of
    // the example teams, at 100％ and 普通.
    app.click(200);
    EXPECT_EQ(painted(app), (std::vector<std::string>{
                                "10,10 1ターン目", "20,40 行動前", "30,60 天気:",
                                "30,85 自分:A4＠I4 100％ 普通 ", "30,105 相手:B3 100％ 普通 ",
                                "20,140 行動", "30,160 先攻", "30,185 後攻", "20,220 行動後",
                                "30,240 自分:", "30,310 相手:", "50,350 コメント:", "280,240 状態:",
                                "280,310 状態:", "400,240 その他の状態:", "400,310 その他の状態:",
                                "680,240 HP:", "680,310 HP:"}));

    // What "行動後" shows appears only from the next turn on.
    app.choose(302, 6);
    app.type(126, "-5");
    app.type(122, "x y");
    // Values typed or chosen on a turn leave that turn's start line as it was.
    EXPECT_EQ(painted(app)[3], "30,85 自分:A4＠I4 100％ 普通 ");
    app.click(203);
    auto lines = painted(app);
    EXPECT_EQ(lines[0], "10,10 2ターン目");
    // On turn 2 the line shows what turn 1 received: the HP text "-5" as typed, choice 6 of the
    // status list as 毒々, and the other status "x y" after it.
    EXPECT_EQ(lines[3], "30,85 自分:A4＠I4 -5％ 毒々 x y");
    app.click(205);
    // After 205 the line shows the start values again.
    EXPECT_EQ(painted(app)[3], "30,85 自分:A4＠I4 100％ 普通 ");
}

TEST(StatusPanel, LongLinesAreCutAtACharacterBoundary) {
    ScratchFolder folder;
    HeadlessApp app;
    app.create();
    enter_example_teams(app);
    // Starting from one ASCII byte, the loop stops at 1 + 124 × 2 = 249 bytes.
    std::string name = "x";
    while (name.size() < 249) name += sjis("あ");
    app.type(104, name);  // "自分:" and 249 bytes: the "＠" would stand at bytes 254 and 255
    app.click(200);
    // The text is read raw rather than through painted(), so the expectation is built from code
    // page 932 bytes.
    const std::string line = app.paint()[3].text;
    // The line ends right after the name: the two-byte "＠" is dropped whole rather than split, and
    // nothing after it is painted.
    EXPECT_EQ(line, sjis("自分:") + name);
}

}  // namespace
