// The three log writers on matches built directly: the worked example byte for byte, and the
// details of each format that the example does not show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "logs/log_output.h"
#include "logs/log_texts.h"
#include "logs/log_writers.h"
#include "logs_support.h"
#include "model/sjis.h"

namespace {

using logs_test::example_match;
using logs_test::file_of;
using logs_test::read_fixture;
using logs_test::readable;
using logs_test::same_log;
using logs_test::set_text;
using logs_test::sjis;

// The comments as each format writes them, byte by byte, for the writers to be compared with:
// the text log drops every CR; the wiki and HTML logs turn each CR and the byte after it (the LF
// of the edits' CR LF) into their own break and drop a CR that ends the text. Every LF is stored
// as CR LF.
void strip_cr(std::string& out, const char* text, std::size_t length) {
    // put given a single LF writes CR LF, as the "a\nb" case of LineBreaks.Conversions expects, so
    // a lone LF in the source comes out as a full line end.
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] != '\r') put(out, text + i, 1);
    }
}

// Between the breaks, a wiki cell writes a "|" of its own as "&#124;"; characters are walked
// from the start of each piece, so the trail byte 7C of a two-byte character ("ポ") stays.
void cr_to_wiki_break(std::string& out, const char* text, std::size_t length) {
    // A CR and the byte after it become one wiki_line_break, whatever that byte is; i += 2 steps
    // over both. For "a\rbc" this gives "a&br()c".
    for (std::size_t i = 0; i < length;) {
        if (text[i] == '\r') {
            // A CR as the last byte writes nothing, so a comment ending in CR leaves no trailing
            // break.
            if (i + 1 < length) put_literal<wiki_line_break>(out);
            i += 2;
        } else if (is_sjis_lead(static_cast<unsigned char>(text[i])) && i + 1 < length && text[i + 1] != '\r') {
            put(out, text + i, 2);
            i += 2;
        } else {
            if (text[i] == '|') {
                put_literal<wiki_bar>(out);
            } else {
                put(out, text + i, 1);
            }
            ++i;
        }
    }
}

// Between the breaks, HTML escapes "&", "<", ">" and '"'.
void cr_to_html_break(std::string& out, const char* text, std::size_t length) {
    // No character walk is needed here: every byte escaped lies below 0x40, where no Shift_JIS
    // trail byte falls.
    for (std::size_t i = 0; i < length; ++i) {
        switch (text[i]) {
        case '\r':
            if (i + 1 < length) put_literal<html_line_break>(out);
            // This ++i together with the loop's own skips the byte after the CR, as the wiki walk
            // does.
            ++i;
            break;
        case '&':
            put_literal<html_amp>(out);
            break;
        case '<':
            put_literal<html_lt>(out);
            break;
        case '>':
            put_literal<html_gt>(out);
            break;
        case '"':
            put_literal<html_quot>(out);
            break;
        default:
            put(out, text + i, 1);
        }
    }
}

std::string written(LogFormat format, const MatchState& state) {
    // out starts with unrelated text, so every byte-for-byte comparison also checks that write_log
    // replaces what out held.
    std::string out = "left over from an earlier log";
    write_log(format, state, out);
    return out;
}

// The lines of a log; every line must end in CR LF and no LF may stand alone.
std::vector<std::string> lines_of(const std::string& bytes) {
    std::vector<std::string> lines;
    // Each line is kept without its CR LF; a last line lacking a LF is reported and dropped.
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t lf = bytes.find('\n', start);
        EXPECT_NE(lf, std::string::npos) << "last line without line end";
        if (lf == std::string::npos) break;
        // lf > start fails a LF at the very start of a line, where no CR of that line can precede
        // it; an empty line "\r\n" has lf = start + 1 and passes.
        EXPECT_TRUE(lf > start && bytes[lf - 1] == '\r') << "LF without CR at byte " << lf;
        lines.push_back(bytes.substr(start, lf - 1 - start));
        start = lf + 1;
    }
    return lines;
}

TEST(LogWriters, WriteTheWorkedExampleByteForByte) {
    const auto state = example_match();
    // same_log compares each fixture file read from disk with the writer's output for the
    // unchanged example.
    EXPECT_TRUE(same_log(read_fixture("example.txt"), written(LogFormat::text, *state)));
    EXPECT_TRUE(same_log(read_fixture("example.wiki.txt"), written(LogFormat::wiki, *state)));
    EXPECT_TRUE(same_log(read_fixture("example.html"), written(LogFormat::html, *state)));
}

// A change to the example and the lines of the text log it gives from turn 1's heading on
// (line 21 of the example).
struct TextTurnCase {
    const char* what;
    // Applied to a fresh example match before writing.
    std::function<void(MatchState&)> change;
    std::vector<const char*> lines;
};

TEST(TextLogWriter, TurnBlocks) {
    const TextTurnCase cases[] = {
        {"an empty item leaves the mark alone before the space",
         [](MatchState& s) { s.self_team[4].item[0] = '\0'; },
         {"{[}1{turn}({normal}){]}", "{self}:A4{@} 100{%} {normal} "}},
        {"negative HP, status 6, weather 4",
         [](MatchState& s) {
             s.turns[0].weather = 4;
             s.self_team[4].hp_percent[0] = -5;
             s.opponent_team[3].status[0] = 6;
         },
         {"{[}1{turn}({sand}){]}", "{self}:A4{@}I4 -5{%} {normal} ", "{opp}:B3 100{%} {toxic} "}},
        {"indices outside the tables are written as normal",
         [](MatchState& s) {
             // 9 is past the weather table, -1 below and 7 past the status table; each is written
             // like the normal entry.
             s.turns[0].weather = 9;
             s.self_team[4].status[0] = -1;
             s.opponent_team[3].status[0] = 7;
         },
         {"{[}1{turn}({normal}){]}", "{self}:A4{@}I4 100{%} {normal} ",
          "{opp}:B3 100{%} {normal} "}},
        {"the opponent first: its line first, each action with its side",
         [](MatchState& s) { s.turns[0].opponent_first = 1; },
         {"{[}1{turn}({normal}){]}", "{self}:A4{@}I4 100{%} {normal} ",
          "{opp}:B3 100{%} {normal} ", "{opp}{>}M1", "{self}{>}M2", ""}},
        {"any nonzero first mover counts as the opponent",
         [](MatchState& s) { s.turns[0].opponent_first = 7; },
         {"{[}1{turn}({normal}){]}", "{self}:A4{@}I4 100{%} {normal} ",
          "{opp}:B3 100{%} {normal} ", "{opp}{>}M1", "{self}{>}M2", ""}},
        {"empty actions",
         [](MatchState& s) { s.turns[0].first_action[0] = s.turns[0].second_action[0] = '\0'; },
         {"{[}1{turn}({normal}){]}", "{self}:A4{@}I4 100{%} {normal} ",
          "{opp}:B3 100{%} {normal} ", "{self}{>}", "{opp}{>}", ""}},
        {"a comment of two lines, its CRs dropped",
         [](MatchState& s) { set_text(s.turns[0].comment, "c1\r\nc2"); },
         {"{[}1{turn}({normal}){]}", "{self}:A4{@}I4 100{%} {normal} ",
          "{opp}:B3 100{%} {normal} ", "{self}{>}M1", "{opp}{>}M2", "c1", "c2", ""}},
        {"other status with spaces",
         [](MatchState& s) { set_text(s.self_team[4].other_status[0], "a b"); },
         {"{[}1{turn}({normal}){]}", "{self}:A4{@}I4 100{%} {normal} a b"}},
        {"a turn's creatures are those it names, with their own entries of that turn",
         [](MatchState& s) {
             // Turn 2 names own creature 0 and opponent creature 5; its state lines use their
             // entries at index 1, that turn's own.
             s.turns[1].self_active = 0;
             s.turns[1].opponent_active = 5;
             s.self_team[0].hp_percent[1] = 30;
             s.opponent_team[5].hp_percent[1] = 1;
             s.opponent_team[5].status[1] = 1;
         },
         {"{[}1{turn}({normal}){]}", "{self}:A4{@}I4 100{%} {normal} ",
          "{opp}:B3 100{%} {normal} ", "{self}{>}M1", "{opp}{>}M2", "", "{[}2{turn}({rain}){]}",
          "{self}:A0{@}I0 30{%} {normal} ", "{opp}:B5 1{%} {sleep} ", "{opp}{>}M3", "{self}{>}M4",
          "Y"}},
    };
    // Each case starts from a fresh example match, so no change carries over into the next case.
    for (const TextTurnCase& c : cases) {
        auto state = example_match();
        c.change(*state);
        const auto lines = lines_of(written(LogFormat::text, *state));
        // Asserted so that lines[20 + n] below stays in range.
        ASSERT_GE(lines.size(), 20 + c.lines.size()) << c.what;
        for (std::size_t n = 0; n < c.lines.size(); ++n) {
            EXPECT_EQ(readable(lines[20 + n]), readable(sjis(c.lines[n])))
                << c.what << ", line " << 21 + n;
        }
    }
}

TEST(TextLogWriter, SelectionComment) {
    struct Case {
        const char* comment;
        std::vector<const char*> lines;  // lines 18 on, up to turn 1's heading
    } cases[] = {
        {"", {"", "", "", "{[}1{turn}({normal}){]}"}},
        {"x\r\ny", {"", "x", "y", "", "{[}1{turn}({normal}){]}"}},
        {"x\r\n", {"", "x", "", "", "{[}1{turn}({normal}){]}"}},
    };
    // For "" the comment still fills one empty line; for "x\r\n" the trailing break adds an empty
    // line after "x".
    for (const Case& c : cases) {
        auto state = example_match();
        set_text(state->selection_comment, c.comment);
        const auto lines = lines_of(written(LogFormat::text, *state));
        for (std::size_t n = 0; n < c.lines.size(); ++n) {
            // at() throws if the log is shorter than expected, which gtest reports as a failure.
            EXPECT_EQ(readable(lines.at(17 + n)), readable(sjis(c.lines[n])))
                << "comment [" << c.comment << "] line " << 18 + n;
        }
    }
}

TEST(LogWriters, WriteTheCommittedTurnsUpToTheFirstGap) {
    auto state = example_match();
    // turn_committed[2] stays unset, so turn 4 lies past the first gap; the logs must still equal
    // the fixtures unchanged.
    state->turn_committed[3] = 1;  // turn 4 stored, turn 3 not
    const std::string text = written(LogFormat::text, *state);
    EXPECT_NE(text.find(sjis("{[}2{turn}")), std::string::npos);
    EXPECT_EQ(text.find(sjis("{[}4{turn}")), std::string::npos);
    EXPECT_TRUE(same_log(read_fixture("example.txt"), text));
    EXPECT_TRUE(same_log(read_fixture("example.wiki.txt"), written(LogFormat::wiki, *state)));
    EXPECT_TRUE(same_log(read_fixture("example.html"), written(LogFormat::html, *state)));
}

TEST(LogWriters, WriteAllFiftyTurns) {
    auto state = example_match();
    // Every turn is committed with the same creatures and a first action naming its turn.
    for (int i = 0; i < kTurns; ++i) {
        state->turn_committed[i] = 1;
        state->turns[i].self_active = 4;
        state->turns[i].opponent_active = 3;
        set_text(state->turns[i].first_action, "turn " + std::to_string(i + 1));
    }
    const std::string text = written(LogFormat::text, *state);
    const std::string wiki = written(LogFormat::wiki, *state);
    const std::string html = written(LogFormat::html, *state);
    for (const std::string* log : {&text, &wiki, &html}) {
        // In each format the fiftieth heading appears, no fifty-first does, and the last turn's
        // action text is written.
        EXPECT_NE(log->find(sjis("50{turn}(")), std::string::npos);
        EXPECT_NE(log->find("turn 50"), std::string::npos);
        EXPECT_EQ(log->find(sjis("51{turn}(")), std::string::npos);
    }
    // The text log ends with the last action line of turn 50.
    const auto lines = lines_of(text);
    // The last line is the opponent's action line, empty here, and the one before it the own
    // side's "turn 50".
    EXPECT_EQ(readable(lines.back()), readable(sjis("{opp}{>}")));
    EXPECT_EQ(readable(lines[lines.size() - 2]), readable(sjis("{self}{>}turn 50")));
}

TEST(LogWriters, WriteLongCommentsWhole) {
    auto state = example_match();
    std::string long_comment;
    while (long_comment.size() < 10000) long_comment += "0123456789abcdef\r\n";
    set_text(state->selection_comment, long_comment);
    // A turn comment of 1023 bytes with no line break must be written whole and followed by CR LF.
    std::string turn_comment(1023, 'y');
    set_text(state->turns[1].comment, turn_comment);

    // Only the first kSelectionText - 1 bytes fit the field beside its terminator, so the
    // expectation is built from those.
    const std::string kept = long_comment.substr(0, kSelectionText - 1);
    std::string expected_text_comment;
    strip_cr(expected_text_comment, kept.data(), kept.size());
    std::string text = written(LogFormat::text, *state);
    // CR LF on both sides, so only the whole comment as one block matches.
    EXPECT_NE(text.find("\r\n" + expected_text_comment + "\r\n"), std::string::npos);
    EXPECT_NE(text.find(turn_comment + "\r\n"), std::string::npos);

    std::string html_comment;
    cr_to_html_break(html_comment, kept.data(), kept.size());
    // The HTML comment is followed by its own <br> and CR LF.
    EXPECT_NE(written(LogFormat::html, *state).find(html_comment + "<br>\r\n"), std::string::npos);
}

// A turn comment as the line-break functions write it, in each format, whatever its field holds
// after its end: line breaks, a CR at the end, a LF alone, a "|" alone and as the trail of "ポ",
// a break that takes a lead byte after its CR, and the bytes HTML escapes, around the places where a text is looked at sixteen bytes at once.
TEST(LogWriters, WriteCommentsAsTheLineBreakFunctionsWhateverFollowsTheirEnd) {
    const std::string po = "\x83\x7c";  // ポ
    // The lengths put the interesting bytes across 16-byte boundaries: 15 'z' place CR LF at bytes
    // 15 and 16, 14 'z' place ポ at bytes 14 and 15, 31 'q' place CR LF at bytes 31 and 32.
    const std::vector<std::string> comments = {
        "a\r\nb", "ab\r", "\r\n|" + po + "|", "x\ny", std::string(15, 'z') + "\r\n" + po + "&<>\"|",
        std::string(14, 'z') + po + "|\r", "\x83\r\x83|", std::string(31, 'q') + "\r\n" + std::string(16, '|') + "\r\n",
    };
    for (const std::string& comment : comments) {
        SCOPED_TRACE(readable(comment));
        auto state = example_match();
        // The whole buffer is filled with "|" before set_text, so a writer reading past the
        // comment's terminator would add "|" or "&#124;" to its output.
        std::memset(state->turns[1].comment, '|', sizeof state->turns[1].comment);
        set_text(state->turns[1].comment, comment);
        std::string text, wiki, html;
        // The expected outputs come from the reference walks above; "ab\r", for instance, gives
        // "ab" in all three.
        strip_cr(text, comment.data(), comment.size());
        cr_to_wiki_break(wiki, comment.data(), comment.size());
        cr_to_html_break(html, comment.data(), comment.size());
        const std::string text_log = written(LogFormat::text, *state);
        const std::string wiki_log = written(LogFormat::wiki, *state);
        const std::string html_log = written(LogFormat::html, *state);
        // The text log ends with the LF of the line before, the comment and CR LF, hence
        // text.size() + 3 bytes; min keeps substr in range for a short log.
        EXPECT_EQ(readable(text_log.substr(text_log.size() - std::min(text_log.size(), text.size() + 3))),
                  readable("\n" + text + "\r\n"));
        // The wiki comment row is "|>|>|", the cell and "|\r\n", eight bytes around the cell.
        EXPECT_EQ(readable(wiki_log.substr(wiki_log.size() - std::min(wiki_log.size(), wiki.size() + 8))),
                  readable("|>|>|" + wiki + "|\r\n"));
        EXPECT_NE(html_log.find(" <tr><td colspan=3>" + html + "</td></tr>\r\n"), std::string::npos);
    }
}

TEST(LogWriters, StoreEveryLineFeedOfAFieldAsCrLf) {
    auto state = example_match();
    set_text(state->turns[0].first_action, "a\nb");
    set_text(state->selection_comment, "x\ny");
    for (LogFormat format : {LogFormat::text, LogFormat::wiki, LogFormat::html}) {
        // Called for its checks only: lines_of fails on any LF without a CR.
        lines_of(written(format, *state));  // fails on a lone LF
    }
    // The LF inside the first action comes out as CR LF right after the action mark.
    EXPECT_NE(written(LogFormat::text, *state).find(sjis("{self}{>}a\r\nb\r\n")), std::string::npos);
}

TEST(WikiLogWriter, TurnRows) {
    struct Case {
        const char* what;
        std::function<void(MatchState&)> change;
        std::vector<const char*> lines;  // from line 19, turn 1's state row
    } cases[] = {
        {"the user first: the opponent's row joins the turn cell",
         [](MatchState&) {},
         {"|>|>|&color(blue){A4{@}I4} 100{%} {normal} &br()&color(red){B3} 100{%} {normal} |",
          "|1{turn}({normal})|BGCOLOR(#aaf):A4{@}I4|M1|", "|~|BGCOLOR(#faa):B3|M2|"}},
        {"the opponent first, an empty item, an empty other status",
         [](MatchState& s) {
             // With opponent_first set, the opponent's row comes first in its own colour and takes
             // the first action, M1.
             s.turns[0].opponent_first = 1;
             s.self_team[4].item[0] = '\0';
         },
         {"|>|>|&color(blue){A4{@}} 100{%} {normal} &br()&color(red){B3} 100{%} {normal} |",
          "|1{turn}({normal})|BGCOLOR(#faa):B3|M1|", "|~|BGCOLOR(#aaf):A4{@}|M2|"}},
        {"a comment row with its line breaks as &br(), \"|\" as &#124;, other markup as typed",
         [](MatchState& s) {
             // "|" becomes "&#124;" and each CR LF "&br()", while "<", ">" and "&" stay as typed.
             set_text(s.turns[0].comment, "a|b\r\nc<d>\r\n");
             set_text(s.turns[0].first_action, "x&y");
         },
         {"|>|>|&color(blue){A4{@}I4} 100{%} {normal} &br()&color(red){B3} 100{%} {normal} |",
          "|1{turn}({normal})|BGCOLOR(#aaf):A4{@}I4|x&y|", "|~|BGCOLOR(#faa):B3|M2|",
          "|>|>|a&#124;b&br()c<d>&br()|"}},
    };
    // Lines are checked from index 18: the state row, the first mover's row with the turn cell,
    // the other side's row begun with "~", then the comment row if there is one.
    for (const auto& c : cases) {
        auto state = example_match();
        c.change(*state);
        const auto lines = lines_of(written(LogFormat::wiki, *state));
        for (std::size_t n = 0; n < c.lines.size(); ++n) {
            EXPECT_EQ(readable(lines.at(18 + n)), readable(sjis(c.lines[n])))
                << c.what << ", line " << 19 + n;
        }
    }
}

// The cells of a wiki table row: the texts between its "|" characters, found walking Shift_JIS
// characters as a wiki reading the page does, with "&#124;" read back as "|".
std::vector<std::string> wiki_cells(const std::string& row) {
    std::vector<std::string> cells;
    // A row must start and end with "|"; the first is skipped by starting the walk at 1.
    EXPECT_TRUE(row.size() >= 2 && row.front() == '|' && row.back() == '|') << readable(row);
    std::string cell;
    for (std::size_t i = 1; i < row.size(); ++i) {
        // A lead byte and the byte after it are taken as one character, so a trail 7C never splits
        // a cell.
        if (is_sjis_lead(static_cast<unsigned char>(row[i])) && i + 1 < row.size()) {
            cell += row.substr(i++, 2);
        } else if (row[i] == '|') {
            std::size_t at;
            while ((at = cell.find("&#124;")) != std::string::npos) cell.replace(at, 6, "|");
            cells.push_back(cell);
            cell.clear();
        } else {
            cell += row[i];
        }
    }
    // Text after the last "|" means the row did not end on a cell boundary.
    EXPECT_EQ(cell, "") << "text after the last cell of " << readable(row);
    return cells;
}

// A "|" in any text of the match stays inside its cell: every row of the table keeps its three
// cells and shows the text as typed; the two-byte characters whose second byte is that of "|"
// stay whole. Outside the table, the lists and the selection comment keep "|" as typed.
TEST(WikiLogWriter, BarsInTextsStayInsideTheirCells) {
    const std::string po = "\x83\x7c";            // ポ
    const std::string ke = "\x83\x50";            // ケ
    const std::string so = "\x83\x5c";            // ソ, whose second byte is "\\"
    // Each variant puts a "|" beside two-byte characters, one of whose trail bytes equals "|" and
    // another's the backslash, so a walk over bytes instead of characters would cut cells
    // differently from a wiki reading the page.
    for (const std::string& bar : {std::string("|"), po + "|" + ke, "||" + po, po + so + "|"}) {
        SCOPED_TRACE(readable(bar));
        auto state = example_match();
        MatchState& s = *state;
        // Each field gets a letter of its own before the variant, so every expected line shows
        // which field it holds.
        auto text = [&](const char* what) { return what + bar; };
        set_text(s.self_player_name, text("P").c_str());
        set_text(s.opponent_player_name, text("Q").c_str());
        set_text(s.self_team[4].name, text("A").c_str());
        set_text(s.self_team[4].item, text("I").c_str());
        set_text(s.self_team[1].name, text("R").c_str());
        set_text(s.opponent_team[3].name, text("B").c_str());
        set_text(s.opponent_team[0].name, text("C").c_str());
        set_text(s.selection_comment, (text("X") + "\r\n" + bar).c_str());
        for (int i : {0, 1}) {
            set_text(s.self_team[4].other_status[i], text("S").c_str());
            set_text(s.opponent_team[3].other_status[i], text("O").c_str());
            set_text(s.turns[i].first_action, text("F").c_str());
            set_text(s.turns[i].second_action, text("G").c_str());
            set_text(s.turns[i].comment, (text("Y") + "\r\n" + bar).c_str());
        }
        const auto lines = lines_of(written(LogFormat::wiki, s));
        // 19 lines before the table and 4 rows for each of the example's two turns: state, first
        // mover, second mover and comment.
        ASSERT_EQ(lines.size(), 27u);

        const std::string self = "A" + bar + sjis("{@}") + "I" + bar;
        const std::string opponent = "B" + bar;
        // Outside the table the variant appears as typed, with no "&#124;".
        EXPECT_EQ(lines[0], sjis("&color(blue){{<}") + "P" + bar + sjis("{>}}"));
        EXPECT_EQ(lines[2], "-" + self);
        EXPECT_EQ(lines[6], "-R" + bar + sjis("{@}I1"));
        EXPECT_EQ(lines[9], sjis("&color(red){{<}") + "Q" + bar + sjis("{>}}"));
        EXPECT_EQ(lines[10], "-" + opponent);
        EXPECT_EQ(lines[11], "-C" + bar);
        EXPECT_EQ(lines[17], "X" + bar);
        EXPECT_EQ(lines[18], bar);

        // The expected cells of the eight rows, with "&#124;" already read back as "|"; turn 2 has
        // the opponent first, so its rows swap sides and colours.
        const std::vector<std::vector<std::string>> rows = {
            {">", ">", "&color(blue){" + self + "} 100" + sjis("{%} {normal} S") + bar +
                           "&br()&color(red){" + opponent + "} 100" + sjis("{%} {normal} O") + bar},
            {sjis("1{turn}({normal})"), "BGCOLOR(#aaf):" + self, "F" + bar},
            {"~", "BGCOLOR(#faa):" + opponent, "G" + bar},
            {">", ">", "Y" + bar + "&br()" + bar},
            {">", ">", "&color(blue){" + self + "} 60" + sjis("{%} {poison} S") + bar +
                           "&br()&color(red){" + opponent + "} 75" + sjis("{%} {normal} O") + bar},
            {sjis("2{turn}({rain})"), "BGCOLOR(#faa):" + opponent, "F" + bar},
            {"~", "BGCOLOR(#aaf):" + self, "G" + bar},
            {">", ">", "Y" + bar + "&br()" + bar},
        };
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const auto cells = wiki_cells(lines[19 + r]);
            // Exactly three cells per row: a "|" left unescaped would add a cell, and an escaped
            // trail byte would change the text.
            ASSERT_EQ(cells.size(), 3u) << "row " << r + 1 << ": " << readable(lines[19 + r]);
            for (std::size_t c = 0; c < 3; ++c) {
                EXPECT_EQ(readable(cells[c]), readable(rows[r][c])) << "row " << r + 1;
            }
        }
    }
}

TEST(WikiLogWriter, SelectionCommentKeepsPlainLineBreaks) {
    auto state = example_match();
    set_text(state->selection_comment, "x\r\ny");
    const auto lines = lines_of(written(LogFormat::wiki, *state));
    // Index 16 is the empty line before the comment; its CR LF stays a plain line break, not
    // "&br()".
    EXPECT_EQ(lines.at(16), "");
    EXPECT_EQ(lines.at(17), "x");
    EXPECT_EQ(lines.at(18), "y");
    set_text(state->selection_comment, "");
    const auto empty = lines_of(written(LogFormat::wiki, *state));
    // An empty comment still takes one empty line, and the table begins right after it.
    EXPECT_EQ(empty.at(16), "");
    EXPECT_EQ(empty.at(17), "");
    EXPECT_EQ(empty.at(18).substr(0, 5), "|>|>|");
}

TEST(HtmlLogWriter, EscapesEveryTextOfTheMatch) {
    auto state = example_match();
    set_text(state->self_player_name, "P&<\"");
    set_text(state->opponent_player_name, "Q>");
    set_text(state->self_team[4].name, "<b>");
    set_text(state->self_team[4].item, "a&b");
    set_text(state->self_team[1].item, "\"q\"");
    set_text(state->opponent_team[3].name, "B&3");
    set_text(state->opponent_team[0].name, "<i>");
    set_text(state->opponent_team[3].other_status[1], "<z>");
    set_text(state->self_team[4].other_status[0], "&");
    set_text(state->turns[0].first_action, "<script>");
    set_text(state->turns[1].second_action, "a\"b");
    set_text(state->turns[1].comment, "<1>\r\n&2");
    set_text(state->selection_comment, "x<y\r\nz&");

    const auto lines = lines_of(written(LogFormat::html, *state));
    // The whole page in the sjis() notation; the lone "<br>" line precedes the selection comment,
    // whose CR LF becomes <br> within one line.
    const std::vector<const char*> expected = {
        "<html>", "<head>", "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">",
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">", "<title>\x91\xce\x90\xed\x83\x8d\x83O</title>", "</head>", "<body>",
        "<font color=blue>{<}P&amp;&lt;&quot;{>}</font><br>", "{sel}", "<ul>",
        "<li>&lt;b&gt;{@}a&amp;b</li>", "<li>A0{@}I0</li>", "<li>A2{@}I2</li>", "</ul>", "{res}",
        "<ul>", "<li>A1{@}&quot;q&quot;</li>", "<li>A3{@}I3</li>", "<li>A5{@}I5</li>", "</ul>",
        "<font color=red>{<}Q&gt;{>}</font>", "<ul>", "<li>B&amp;3</li>", "<li>&lt;i&gt;</li>",
        "<li>B1</li>", "<li>B2</li>", "<li>B4</li>", "<li>B5</li>", "</ul>", "<br>",
        "x&lt;y<br>z&amp;<br>", "<table border=1>",
        " <tr><td colspan=3><font color=blue>&lt;b&gt;{@}a&amp;b</font> 100{%} {normal} &amp;<br>"
        "<font color=red>B&amp;3</font> 100{%} {normal} </td></tr>",
        "<tr><td rowspan=2>1{turn}({normal})</td><td bgcolor=\"#a0a0f0\">&lt;b&gt;{@}a&amp;b</td>"
        "<td>&lt;script&gt;</td></tr>",
        "<td bgcolor=\"#f0a0a0\">B&amp;3</td><td>M2</td></tr>",
        " <tr><td colspan=3><font color=blue>&lt;b&gt;{@}a&amp;b</font> 60{%} {poison} <br>"
        "<font color=red>B&amp;3</font> 75{%} {normal} &lt;z&gt;</td></tr>",
        "<tr><td rowspan=2>2{turn}({rain})</td><td bgcolor=\"#f0a0a0\">B&amp;3</td><td>M3</td></tr>",
        "<td bgcolor=\"#a0a0f0\">&lt;b&gt;{@}a&amp;b</td><td>a&quot;b</td></tr>",
        " <tr><td colspan=3>&lt;1&gt;<br>&amp;2</td></tr>",
    };
    // Asserted first, so no expected line goes unchecked and lines[n] stays in range.
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t n = 0; n < expected.size(); ++n) {
        EXPECT_EQ(readable(lines[n]), readable(sjis(expected[n]))) << "line " << n + 1;
    }
}

// Texts are scanned for the bytes to escape many at a time: each of them, and LF, at every
// place of a longer text, among bytes that differ from one of them in a single bit; what the
// field holds after the text's end is never written.
TEST(HtmlLogWriter, EscapesEverySpecialByteWhereverItStands) {
    const std::string near_misses = "#'.!$%=?:;,*-@6\x0b\x0e\x02\x82\x9f";
    // The escapes the writer must produce, with each LF written as CR LF.
    auto reference = [](const std::string& text) {
        std::string out;
        for (char b : text) {
            switch (b) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\n': out += "\r\n"; break;
            default: out += b;
            }
        }
        return out;
    };
    auto state = example_match();
    for (char special : {'&', '<', '>', '"', '\n'}) {
        // at runs from 0 to 36 and the text is 16 + at bytes long, so the special byte lands at
        // each position of texts from 16 to 52 bytes, e.g. byte 20 of a 36-byte text.
        for (std::size_t at = 0; at < 37; ++at) {
            std::string text;
            // The filling is rotated by at, so the neighbours of the special byte change from one
            // position to the next.
            for (std::size_t i = 0; i < 16 + at; ++i) text += near_misses[(i + at) % near_misses.size()];
            text[at] = special;
            // The buffer is filled with "&" first, so any byte read past the terminator would add
            // an "&amp;" the expected line lacks.
            std::memset(state->self_player_name, '&', sizeof state->self_player_name);
            set_text(state->self_player_name, text.c_str());
            // The whole player-name line, from its colour tag to its closing tag, must appear.
            const std::string line = "<font color=blue>\x81\x83" + reference(text) + "\x81\x84</font>";
            EXPECT_NE(written(LogFormat::html, *state).find(line), std::string::npos)
                << "byte " << int(special) << " at " << at;
        }
    }
}

TEST(HtmlLogWriter, EmptySelectionCommentAndTurnComment) {
    auto state = example_match();
    set_text(state->selection_comment, "");
    set_text(state->turns[1].comment, "");
    const auto lines = lines_of(written(LogFormat::html, *state));
    // An empty selection comment leaves the "<br>" line before it and one further "<br>" of its
    // own.
    EXPECT_EQ(lines.at(29), "<br>");
    EXPECT_EQ(lines.at(30), "<br>");
    EXPECT_EQ(lines.at(31), "<table border=1>");
    // An empty turn comment writes no comment row, so turn 2's second creature row ends the log.
    EXPECT_EQ(readable(lines.back()), readable(sjis("<td bgcolor=\"#a0a0f0\">A4{@}I4</td><td>M4</td></tr>")));
}

// The comments' line breaks as each log writes them; every LF left is stored as CR LF.
TEST(LineBreaks, Conversions) {
    struct Case {
        const char* source;
        const char* without_cr;
        const char* wiki;
        const char* html;
    } cases[] = {
        {"", "", "", ""},
        {"a\r\nb", "a\r\nb", "a&br()b", "a<br>b"},
        {"a\r\n\r\n", "a\r\n\r\n", "a&br()&br()", "a<br><br>"},
        {"\r\na", "\r\na", "&br()a", "<br>a"},
        {"a\r", "a", "a", "a"},           // a CR at the very end has no LF to take along
        {"a\rbc", "abc", "a&br()c", "a<br>c"},  // a CR takes the byte after it, whatever it is
        {"a\nb", "a\r\nb", "a\r\nb", "a\r\nb"},
        {"<&>\r\n\"", "<&>\r\n\"", "<&>&br()\"", "&lt;&amp;&gt;<br>&quot;"},
        // a "|" of its own ends a wiki cell; the second byte of ポ (83 7C) is no "|"
        {"|\x83\x7c|\r\n|", "|\x83\x7c|\r\n|", "&#124;\x83\x7c&#124;&br()&#124;",
         "|\x83\x7c|<br>|"},
    };
    // For "|\x83\x7c|\r\n|" the wiki walk escapes the three lone bars, keeps 83 7C whole and turns
    // CR LF into &br(); HTML leaves every bar as it is.
    for (const Case& c : cases) {
        const std::size_t length = std::strlen(c.source);
        // out starts with "<", so each function must append after it, and a byte already in out is
        // never escaped.
        std::string out = "<";
        strip_cr(out, c.source, length);
        EXPECT_EQ(out, std::string("<") + c.without_cr) << c.source;
        out = "<";
        cr_to_wiki_break(out, c.source, length);
        EXPECT_EQ(out, std::string("<") + c.wiki) << c.source;
        out = "<";
        cr_to_html_break(out, c.source, length);
        EXPECT_EQ(out, std::string("<") + c.html) << c.source;
    }
}

}  // namespace
