// The HTML log as a real browser reads it: headless Chromium loads a written log and prints the
// document it built. Japanese must decode as Japanese whatever the user typed, and no text of the
// match may turn into an element or attribute.
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "browser_document.h"
#include "headless/scenario.h"
#include "logs/log_writers.h"
#include "logs_support.h"

namespace {

using logs_test::example_match;
using logs_test::set_text;

// A marker that stands for every user text in the reference log.
constexpr char kMarker[] = "qqqq";

std::string cp932_from_utf8(const std::string& utf8) {
    iconv_t cd = iconv_open("CP932", "UTF-8");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    std::string in = utf8;
    std::string out(in.size() * 2, '\0');
    char* src = in.data();
    char* dst = out.data();
    size_t left = in.size();
    size_t room = out.size();
    EXPECT_NE(iconv(cd, &src, &left, &dst, &room), static_cast<size_t>(-1)) << utf8;
    iconv_close(cd);
    out.resize(out.size() - room);
    return out;
}

// A text as the browser writes it out in a document: as characters, never as markup.
std::string as_dom_text(const std::string& utf8) {
    std::string out;
    for (char c : utf8) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c; break;
        }
    }
    return out;
}

// The worked example with every text the user types replaced by text (code page 932), and a
// comment on turn 1 as well, so that every kind of field reaches the page.
void fill_every_field(MatchState& s, const std::string& text) {
    set_text(s.self_player_name, text);
    set_text(s.opponent_player_name, text);
    set_text(s.selection_comment, text);
    for (int k = 0; k < kTeamSize; ++k) {
        for (CreatureRecord* c : {&s.self_team[k], &s.opponent_team[k]}) {
            set_text(c->name, text);
            for (int t = 0; t < kTurns; ++t) set_text(c->other_status[t], text);
        }
        set_text(s.self_team[k].item, text);
    }
    for (int t = 0; t < 2; ++t) {
        set_text(s.turns[t].first_action, text);
        set_text(s.turns[t].second_action, text);
        set_text(s.turns[t].comment, text);
    }
}

// The browser, where the build found one.
constexpr char kChromium[] = BATTLENOTE_CHROMIUM;

std::string browser_document(const ScratchFolder& folder, const std::string& file) {
    return browser_test::browser_document(kChromium, folder.path(), file);
}

// Where two documents first differ, with some of each around it.
::testing::AssertionResult same_document(const std::string& expected, const std::string& actual) {
    if (expected == actual) return ::testing::AssertionSuccess();
    std::size_t i = 0;
    while (i < expected.size() && i < actual.size() && expected[i] == actual[i]) ++i;
    const std::size_t from = i > 80 ? i - 80 : 0;
    return ::testing::AssertionFailure() << "documents differ at byte " << i << "\n  expected: ..."
                                         << expected.substr(from, 240) << "\n  actual:   ..."
                                         << actual.substr(from, 240);
}

TEST(HtmlLogInABrowser, ShowsEveryTextAsTypedAndNothingAsMarkup) {
    if (kChromium[0] == '\0') {
        GTEST_SKIP() << "no chromium in this build (scripts/packages/browser lists it; the "
                        "sanitizer build leaves it out)";
    }
    ScratchFolder folder;
    std::string bytes;
    auto state = example_match();
    fill_every_field(*state, kMarker);
    write_log(LogFormat::html, *state, bytes);
    folder.write("reference.html", bytes);
    const std::string reference = browser_document(folder, "reference.html");
    ASSERT_NE(reference.find("<title>対戦ログ</title>"), std::string::npos) << reference;
    ASSERT_NE(reference.find(kMarker), std::string::npos) << reference;

    const struct {
        const char* name;
        const char* text;  // UTF-8; the log holds it in code page 932
    } cases[] = {
        // Nothing but half-width katakana, which a browser left to guess takes for Chinese.
        {"katakana", "ｱｲｳｴｵ ﾊﾞﾄﾙﾉｰﾄ ｶﾞｰﾃﾞｨ"},
        {"markup", "<script>alert(1)</script>\"><img src=x onerror=alert(2)></td></table><!--&lt;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        state = example_match();
        fill_every_field(*state, cp932_from_utf8(c.text));
        write_log(LogFormat::html, *state, bytes);
        folder.write(std::string(c.name) + ".html", bytes);
        // The same document as the reference, with the text in place of every marker: the same
        // elements and attributes, the title and every text decoded.
        std::string expected = reference;
        const std::string shown = as_dom_text(c.text);
        for (std::size_t at = expected.find(kMarker); at != std::string::npos;
             at = expected.find(kMarker, at + shown.size())) {
            expected.replace(at, sizeof kMarker - 1, shown);
        }
        EXPECT_TRUE(same_document(expected, browser_document(folder, std::string(c.name) + ".html")));
    }
}

}  // namespace
