// What a screen reader is told: every control's accessible name on both screens, following the
// picks, the opponent's lead, the side that acted first and the preset moves on show, and the
// status panel's lines as the window's description.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "headless/scenario.h"

namespace {

struct Named {
    int id;
    std::string name;  // UTF-8
};

// The names of the live controls in creation order.
std::vector<Named> names(const HeadlessApp& app) {
    std::vector<Named> out;
    for (const HeadlessControl* c : app.live_controls()) out.push_back({c->id, utf8(c->accessible_name)});
    return out;
}

void expect_names(const HeadlessApp& app, const std::vector<Named>& expected) {
    const std::vector<Named> got = names(app);
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE("control #" + std::to_string(i));
        EXPECT_EQ(got[i].id, expected[i].id);
        EXPECT_EQ(got[i].name, expected[i].name);
    }
}

std::string name_of(const HeadlessApp& app, int id, int nth = 0) { return utf8(app.get(id, nth).accessible_name); }

std::vector<Named> entry_names(const std::vector<std::string>& pick, int lead) {
    std::vector<Named> rows{{1000, "自分の名前"}};
    for (int k = 0; k < 6; ++k) {
        const std::string n = std::to_string(k + 1);
        rows.push_back({100 + k, "自分の" + n + "匹目"});
        rows.push_back({106 + k, "自分の" + n + "匹目の持ち物"});
        rows.push_back({1100 + k, "自分の" + n + "匹目を選出: " + pick[static_cast<std::size_t>(k)]});
        rows.push_back({1300 + k, "相手の" + n + "匹目を先発に" + (k == lead ? ": 先発" : "")});
    }
    rows.push_back({1001, "相手の名前"});
    for (int k = 0; k < 6; ++k) rows.push_back({112 + k, "相手の" + std::to_string(k + 1) + "匹目"});
    rows.push_back({200, "勝負開始"});
    rows.push_back({207, "ファイルから読み込み"});
    rows.push_back({124, "選出コメント"});
    return rows;
}

std::vector<Named> turn_names(bool opponent_first, const std::vector<std::string>& moves) {
    const std::string first = opponent_first ? "相手" : "自分";
    const std::string second = opponent_first ? "自分" : "相手";
    return {
        {304, "天気"},
        {201, "先攻: " + first},
        {120, "先攻の行動 (" + first + ")"},
        {201, "後攻: " + second},
        {121, "後攻の行動 (" + second + ")"},
        {300, "行動後の自分の手持ち"},
        {302, "行動後の自分の状態"},
        {122, "行動後の自分のその他の状態"},
        {126, "行動後の自分のHP"},
        {301, "行動後の相手の手持ち"},
        {303, "行動後の相手の状態"},
        {123, "行動後の相手のその他の状態"},
        {127, "行動後の相手のHP"},
        {124, "コメント"},
        {203, "ターンを進める"},
        {205, "ターンを戻す"},
        {204, "ファイルに出力"},
        {206, "wiki形式で出力"},
        {208, "html形式で出力"},
        {1200, moves[0]},
        {1201, moves[1]},
        {1202, moves[2]},
        {1203, moves[3]},
        {1400, "先攻の行動に交換"},
        {1401, "後攻の行動に交換"},
        {1402, "先攻の行動を失敗に"},
        {1403, "後攻の行動を失敗に"},
    };
}

TEST(AccessibleNames, EntryScreenFollowsPicksAndLead) {
    ScratchFolder folder;
    HeadlessApp app;
    app.create();
    expect_names(app, entry_names({"控え", "控え", "控え", "控え", "控え", "控え"}, 0));

    app.click(1104);
    app.click(1101);
    app.click(1105);
    app.click(1303);
    expect_names(app, entry_names({"控え", "2番目", "控え", "控え", "1番目", "3番目"}, 3));
    // Taking the lead out moves the later picks up, in their names as on their buttons.
    app.click(1104);
    expect_names(app, entry_names({"控え", "1番目", "控え", "控え", "控え", "2番目"}, 3));
    // No two controls of the screen share a name.
    std::set<std::string> distinct;
    for (const Named& n : names(app)) distinct.insert(n.name);
    EXPECT_EQ(distinct.size(), names(app).size());
}

TEST(AccessibleNames, TurnScreenFollowsTheFirstMoverAndThePresetMoves) {
    ScratchFolder folder;
    std::string file = "P\n";
    for (int k = 0; k < 6; ++k) {
        const std::string n = std::to_string(k);
        file += "A" + n + "\nI" + n + "\nW" + n + "a\nW" + n + "b\n\nW" + n + "d\n";
    }
    folder.write("player.txt", file);
    HeadlessApp app;
    app.create();
    app.click(1104);
    app.click(1100);
    app.click(1102);
    app.click(200);
    const std::vector<std::string> lead_moves{"技: W4a", "技: W4b", "技3: 未設定", "技: W4d"};
    expect_names(app, turn_names(false, lead_moves));

    // Either row's button turns both rows: the names of the buttons and the edits follow.
    app.click(201, 1);
    expect_names(app, turn_names(true, lead_moves));
    app.click(201);
    expect_names(app, turn_names(false, lead_moves));

    // The next turn starts with the second pick in play: its moves, in the names too.
    app.choose(300, 1);
    app.click(201);
    app.click(203);
    expect_names(app, turn_names(true, {"技: W0a", "技: W0b", "技3: 未設定", "技: W0d"}));
    // Back on turn 1, stored with the opponent first.
    app.click(205);
    expect_names(app, turn_names(true, lead_moves));
}

TEST(AccessibleNames, LoadedMatchIsNamedBeforeItsNotice) {
    ScratchFolder folder;
    HeadlessApp app;
    app.create();
    enter_example_teams(app);
    app.click(200);
    play_example_turns(app);
    app.answer_dialog(folder.file("log.txt"));
    app.click(204);

    // A log in UTF-8 with a character code page 932 lacks: the load ends with a notice, and
    // the turn screen is named by then.
    HeadlessApp loaded;
    loaded.create();
    std::string log = utf8(folder.read("log.txt"));
    log.replace(log.find("A0"), 2, "A\xF0\x9F\x98\x80");
    folder.write("utf8.txt", log);
    loaded.answer_dialog(folder.file("utf8.txt"));
    loaded.click(207);
    ASSERT_EQ(loaded.toolkit().messages.size(), 1u);
    EXPECT_EQ(name_of(loaded, 304), "天気");
    EXPECT_EQ(name_of(loaded, 120), "先攻の行動 (自分)");
    EXPECT_EQ(name_of(loaded, 1200), "技1: 未設定");
}

TEST(PanelDescription, TellsTheTurnAndBothCreaturesAsTheyChange) {
    ScratchFolder folder;
    HeadlessApp app;
    app.create();
    HeadlessToolkit& tk = app.toolkit();
    EXPECT_EQ(utf8(tk.window_description), "0ターン目");
    enter_example_teams(app);
    app.click(200);
    EXPECT_EQ(utf8(tk.window_description),
              "1ターン目\n行動前\n自分:A4＠I4 100％ 普通 \n相手:B3 100％ 普通 ");

    // The lines change with the turn at once, without waiting for a paint; a paint that changes
    // nothing hands nothing again.
    play_example_turns(app);
    const std::string turn2 = "2ターン目\n行動前\n自分:A4＠I4 60％ 毒 \n相手:B3 75％ 普通 Z";
    EXPECT_EQ(utf8(tk.window_description), turn2);
    const int changes = tk.description_changes;
    app.paint();
    EXPECT_EQ(tk.description_changes, changes);
    app.click(205);
    EXPECT_EQ(utf8(tk.window_description), "1ターン目\n行動前\n自分:A4＠I4 100％ 普通 \n相手:B3 100％ 普通 ");
    // The painted lines are the described ones.
    std::string painted;
    for (const PaintedText& t : app.paint())
        if (t.y <= 105) painted += (painted.empty() ? "" : "\n") + utf8(t.text);
    EXPECT_EQ(painted, "1ターン目\n行動前\n天気:\n自分:A4＠I4 100％ 普通 \n相手:B3 100％ 普通 ");
}

}  // namespace
