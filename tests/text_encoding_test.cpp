// Files in UTF-8 and UTF-16: the rule that recognises them, and their conversion to code page 932
// on the headless backend (iconv, as the Qt backend and the converter convert).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "headless/headless.h"
#include "logs/text_encoding.h"
#include "program/text_file_encoding.h"

namespace {

// Writes each byte as two lowercase hex digits and a space; digits holds those three characters
// and the terminating NUL. Comparing hex strings makes a failure show the exact bytes.
std::string hex(const std::string& bytes) {
    std::string out;
    char digits[4];
    for (unsigned char b : bytes) {
        std::snprintf(digits, sizeof digits, "%02x ", b);
        out += digits;
    }
    return out;
}

// Repeats bytes the given number of times; zero or fewer gives an empty string.
std::string many(const std::string& bytes, int times) {
    std::string out;
    for (int n = 0; n < times; ++n) out += bytes;
    return out;
}

// A byte-order mark always wins and sets mark_bytes to its length, even when what follows is not
// UTF-8. Without one, UTF-16 is never chosen. A player file needs well-formed UTF-8 with at least
// one multibyte character; a text log needs the UTF-8 "【" of a heading as well, and a log whose
// first bytes are 81 79 stays code page 932 even when twenty UTF-8 headings follow.
TEST(TextEncoding, TheRuleAtItsEdges) {
    constexpr auto log = TextFileKind::text_log;
    constexpr auto player = TextFileKind::player_file;
    constexpr auto cp932 = TextEncoding::code_page_932;
    constexpr auto utf8 = TextEncoding::utf8;
    const std::string heading = "\xE3\x80\x90" "1";  // 【1 in UTF-8
    // Code page 932 bytes that are well-formed UTF-8 too: 【@、y in UTF-8, and in code page 932
    // three kanji followed by the two bytes of 【.
    const std::string both = std::string("\xE3\x80\x90\x40\xE3\x80\x81\x79", 8);
    const struct {
        const char* what;
        std::string bytes;
        TextFileKind kind;
        TextEncoding encoding;
        // Number of leading bytes taken as a byte-order mark: 3 for UTF-8, 2 for UTF-16, 0 without
        // a mark.
        std::size_t mark;
    } cases[] = {
        {"empty", "", log, cp932, 0},
        {"ASCII alone", "abc\r\n", player, cp932, 0},
        {"a log in code page 932", "\x81y1\x83^\x81[\x83\x93\x96\xda\r\n", log, cp932, 0},
        {"player.txt in code page 932", "\x82\xa0\r\n", player, cp932, 0},
        {"UTF-8 mark", "\xEF\xBB\xBF" "abc", log, utf8, 3},
        {"UTF-8 mark alone", "\xEF\xBB\xBF", player, utf8, 3},
        {"UTF-8 mark before bytes that are no UTF-8", "\xEF\xBB\xBF\x82\xa0", log, utf8, 3},
        {"UTF-16LE mark", std::string("\xFF\xFE\x10\x30", 4), log, TextEncoding::utf16le, 2},
        {"UTF-16BE mark", std::string("\xFE\xFF\x30\x10", 4), player, TextEncoding::utf16be, 2},
        {"UTF-16LE without a mark is never guessed", std::string("\x10\x30" "a\0", 4), log, cp932, 0},
        {"UTF-8 log with a heading", "x\r\n" + heading, log, utf8, 0},
        {"UTF-8 player.txt", "\xE3\x81\x82\r\n", player, utf8, 0},
        {"UTF-8 player.txt with a four-byte character", "\xF0\x9F\x98\x80", player, utf8, 0},
        {"UTF-8 log without a heading", "\xE3\x81\x82\r\n", log, cp932, 0},
        {"UTF-8 log that holds 81 79 (、y)", heading + "\xE3\x80\x81y", log, utf8, 0},
        {"code page 932 bytes that are well-formed UTF-8 with 【", both, log, utf8, 0},
        {"the same bytes as player.txt", both, player, utf8, 0},
        {"a log that begins with 【 in code page 932", "\x81y" + many(heading, 20), log, cp932, 0},
        {"UTF-8 cut in the middle of its last character", heading + "\xE3\x81", log, utf8, 0},
        {"UTF-8 cut after the first byte of its last character", heading + "\xF0", log, utf8, 0},
        {"a cut character alone is no UTF-8", "ab\xE3\x81", player, cp932, 0},
        {"a cut character inside the text is a bad sequence", heading + "\xE3\x81" "a", log, cp932, 0},
        {"one bad sequence among sixteen characters", heading + many("\xE3\x81\x82", 16) + "\xFF", log, utf8, 0},
        {"one bad sequence among fifteen characters", heading + many("\xE3\x81\x82", 14) + "\xFF", log, cp932, 0},
        {"bad sequences: a cut one and a stray continuation byte", many("\xE3\x81\x82", 40) + "\xE3\x81x\x80", player, utf8, 0},
        {"code page 932 text is mostly bad sequences", "\x82\xa0\x83\x41" + many("\xC3\xBD", 4), player, cp932, 0},
        {"half-width katakana in code page 932 (ﾃｽﾄｱ)", "\xC3\xBD\xC4\xB1\r\n", player, cp932, 0},
        {"the same in a text log with 【 in UTF-8", heading + "\xC3\xBD\xC4\xB1\r\n", log, utf8, 0},
        {"two-byte UTF-8 that is no code page 932", "\xC3\xA9\xC2\x80", player, utf8, 0},
        {"overlong form", heading + "\xC0\x80", log, cp932, 0},
        {"overlong three-byte form", heading + "\xE0\x9F\xBF", log, cp932, 0},
        {"surrogate", heading + "\xED\xA0\x80", log, cp932, 0},
        {"past U+10FFFF", heading + "\xF4\x90\x80\x80", log, cp932, 0},
        {"largest code point", heading + "\xF4\x8F\xBF\xBF", log, utf8, 0},
        {"lone continuation byte", "\x80", player, cp932, 0},
    };
    // SCOPED_TRACE puts the case's description on any failure inside the loop.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DetectedEncoding found = detect_text_encoding(c.bytes, c.kind);
        EXPECT_EQ(found.encoding, c.encoding);
        EXPECT_EQ(found.mark_bytes, c.mark);
    }
}

// The return value tells whether anything had to be replaced; each replacement is the two bytes 81
// 48. A four-byte character, a surrogate pair, a lone surrogate and a trailing half unit each give
// exactly one. The last two cases put 63 single-byte characters, or 31 UTF-16 units, first, so the
// next character spans bytes 63 to 65 of the input and crosses the 64-byte boundary.
TEST(TextEncoding, ConversionToCodePage932ReplacesWhatItCannotHold) {
    const struct {
        const char* what;
        TextEncoding from;
        std::string text;
        std::string expected;  // code page 932
        bool replaced;
    } cases[] = {
        {"UTF-8", TextEncoding::utf8, "a\xE3\x81\x82\xE3\x80\x90\r\n", "a\x82\xa0\x81y\r\n", false},
        {"empty", TextEncoding::utf8, "", "", false},
        {"a character code page 932 lacks", TextEncoding::utf8, "a\xC3\xA9" "b", "a\x81H" "b", true},
        {"a four-byte character is one", TextEncoding::utf8, "\xF0\x9F\x98\x80", "\x81H", true},
        {"a byte that is no UTF-8", TextEncoding::utf8, "a\xFF" "b", "a\x81H" "b", true},
        {"a mark inside the text", TextEncoding::utf8, "a\xEF\xBB\xBF", "a\x81H", true},
        {"UTF-16LE", TextEncoding::utf16le, std::string("a\0\x42\x30", 4), "a\x82\xa0", false},
        {"UTF-16BE", TextEncoding::utf16be, std::string("\0a\x30\x42", 4), "a\x82\xa0", false},
        {"a surrogate pair is one", TextEncoding::utf16le, std::string("\x3D\xD8\x00\xDE" "a\0", 6), "\x81H" "a", true},
        {"a lone surrogate", TextEncoding::utf16be, std::string("\xD8\x3D\0a", 4), "\x81H" "a", true},
        {"half a unit at the end", TextEncoding::utf16le, std::string("a\0b", 3), "a\x81H", true},
        {"characters across the pieces iconv is handed", TextEncoding::utf8,
         many("a", 63) + "\xE3\x81\x82" + many("\xC3\xA9\xE3\x81\x84", 300),
         many("a", 63) + "\x82\xa0" + many("\x81H\x82\xa2", 300), true},
        {"a surrogate pair across them", TextEncoding::utf16le,
         many(std::string("a\0", 2), 31) + "\x3D\xD8\x00\xDE" + many(std::string("\x3D\xD8" "a\0", 4), 100),
         many("a", 31) + "\x81H" + many("\x81H" "a", 100), true},
    };
    HeadlessToolkit toolkit;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The output starts non-empty, so the hex comparison also shows that it is overwritten
        // rather than appended to.
        std::string out = "left over";
        EXPECT_EQ(toolkit.to_code_page_932(c.from, c.text, out), c.replaced);
        EXPECT_EQ(hex(out), hex(c.expected));
    }
}

// A file read as UTF-8 in spite of a few bad sequences: each becomes one "？", the longest start
// of a character cut short as much as a stray byte, and the notice is due.
TEST(TextEncoding, EachBadSequenceOfAUtf8FileBecomesOneReplacement) {
    // Sixty three-byte characters give far more good characters than the bad sequences in any
    // tail, so detection still says UTF-8.
    const std::string a60 = many("\xE3\x81\x82", 60);  // あ sixty times
    const std::string sjis_a60 = many("\x82\xa0", 60);
    const struct {
        const char* what;
        std::string tail;      // after a60
        std::string expected;  // after sjis_a60
    } cases[] = {
        {"a last character cut after two bytes", "\xE3\x81", "\x81H"},
        {"a last four-byte character cut after three", "\xF0\x9F\x98", "\x81H"},
        {"a character cut inside the text", "\xE3\x81" "a", "\x81H" "a"},
        {"two stray continuation bytes", "\x80\xBF", "\x81H\x81H"},
        {"a byte that begins nothing, then a character", "\xFF\xE3\x81\x84", "\x81H\x82\xa2"},
        {"a surrogate is three bad sequences", "\xED\xA0\x80", "\x81H\x81H\x81H"},
        {"a mark: a character code page 932 lacks", "\xEF\xBB\xBF", "\x81H"},
    };
    HeadlessToolkit toolkit;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string file = a60 + c.tail;
        // ASSERT so that the conversion is only judged on files the rule really reads as UTF-8.
        ASSERT_EQ(detect_text_encoding(file, TextFileKind::player_file).encoding, TextEncoding::utf8);
        // The file is converted in place, and a true result means a replacement was made, because
        // every tail holds at least one.
        EXPECT_TRUE(text_file_to_code_page_932(toolkit, file, TextFileKind::player_file));
        // The sixty characters become sixty two-byte code page 932 characters, and the tail
        // becomes the expected replacements.
        EXPECT_EQ(hex(file), hex(sjis_a60 + c.expected));
    }
}

}  // namespace
