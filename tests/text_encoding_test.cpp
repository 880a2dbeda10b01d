// Files in UTF-8 and UTF-16: the rule that recognises them, and their conversion to code page 932
// on the headless backend (iconv, as the Qt backend and the converter convert).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "headless/headless.h"
#include "logs/text_encoding.h"

namespace {

std::string hex(const std::string& bytes) {
    std::string out;
    char digits[4];
    for (unsigned char b : bytes) {
        std::snprintf(digits, sizeof digits, "%02x ", b);
        out += digits;
    }
    return out;
}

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
        {"UTF-8 log that also holds 81 79", heading + "\xE3\x80\x81y", log, cp932, 0},
        {"code page 932 log that is well-formed UTF-8", both, log, cp932, 0},
        {"the same bytes as player.txt", both, player, utf8, 0},
        {"UTF-8 cut in the middle of a character", heading + "\xE3\x81", log, cp932, 0},
        {"overlong form", heading + "\xC0\x80", log, cp932, 0},
        {"overlong three-byte form", heading + "\xE0\x9F\xBF", log, cp932, 0},
        {"surrogate", heading + "\xED\xA0\x80", log, cp932, 0},
        {"past U+10FFFF", heading + "\xF4\x90\x80\x80", log, cp932, 0},
        {"largest code point", heading + "\xF4\x8F\xBF\xBF", log, utf8, 0},
        {"lone continuation byte", "\x80", player, cp932, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DetectedEncoding found = detect_text_encoding(c.bytes, c.kind);
        EXPECT_EQ(found.encoding, c.encoding);
        EXPECT_EQ(found.mark_bytes, c.mark);
    }
}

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
    };
    HeadlessToolkit toolkit;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string out = "left over";
        EXPECT_EQ(toolkit.to_code_page_932(c.from, c.text, out), c.replaced);
        EXPECT_EQ(hex(out), hex(c.expected));
    }
}

}  // namespace
