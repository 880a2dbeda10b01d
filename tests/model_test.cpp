// The match state's helpers: cutting texts at character boundaries, bounded formatting and the
// name tables.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "headless/headless.h"
#include "model/format.h"
#include "model/names.h"
#include "model/showable.h"
#include "model/sjis.h"

namespace {

// A text's bytes in hexadecimal, for the message of a failed comparison.
std::string hex(const std::string& bytes) {
    std::string text;
    char digits[4];
    for (char c : bytes) {
        std::snprintf(digits, sizeof digits, "%02X ", static_cast<unsigned char>(c));
        text += digits;
    }
    return text;
}

TEST(SjisFit, NeverLeavesHalfACharacter) {
    const std::string a = "\x82\xa0";  // あ
    struct Case {
        std::string text;
        std::size_t limit;
        std::size_t expected;
    } cases[] = {
        {"abc", 5, 3},
        {"abc", 2, 2},
        {a + a, 3, 2},        // the second character would be cut in half
        {a + a, 4, 4},
        {"x" + a + a, 4, 3},
        {"x" + a + a, 2, 1},
        {a + "\x5c", 2, 2},   // 0x5C after a lead byte is a trail byte, not a backslash
        {"\xe0\x40xyz", 1, 0},
        {"\xa0\xa1\xa2", 2, 2},  // half-width katakana are one byte each
    };
    for (const Case& c : cases)
        EXPECT_EQ(sjis_fit(c.text.data(), c.text.size(), c.limit), c.expected) << utf8(c.text);
}

TEST(CopyText, CutsToTheBufferAndTerminates) {
    char small[4];
    EXPECT_EQ(copy_text(small, sizeof small, "\x82\xa0\x82\xa2"), 2u);
    EXPECT_STREQ(small, "\x82\xa0");
    char same[8] = "abcdef";
    copy_text(same, 4, same);
    EXPECT_STREQ(same, "abc");
}

TEST(MakeShowable, EveryByteNoWindowShowsBecomesAMiddleDot) {
    const std::string dot = "\x81\x45";  // ・
    const std::string a = "\x82\xa0";    // あ
    const struct {
        std::string bytes;
        std::string shown;
    } cases[] = {
        {"", ""},
        {"ab\r\n\t\x7f", "ab\r\n\t\x7f"},
        {a + "\xb1\xdf" + dot, a + "\xb1\xdf" + dot},  // half-width katakana are whole
        {"\x81\x40\x9f\x7e\xe0\x80\xfc\xfc", "\x81\x40\x9f\x7e\xe0\x80\xfc\xfc"},  // the trail ranges' ends
        {"a\x82", "a" + dot},                // cut after a lead byte
        {"\x82\r\nb", dot + "\r\nb"},      // the byte after it is read on its own
        {"\x82 \x9f?\xe0\x7f", dot + " " + dot + "?" + dot + "\x7f"},
        {std::string("\x82\0b", 3), dot + std::string("\0b", 2)},
        {"\x82\x82\xa0", "\x82\x82" + dot},  // a lead byte as a trail byte, then 0xA0 alone
        {"\xfc\xfd", dot + dot},            // 0xFD is no trail byte and not shown alone
        {"\x80\xa0\xfd\xfe\xff" "a", dot + dot + dot + dot + dot + "a"},
        {"\xa0" + a, dot + a},
    };
    for (const auto& c : cases) {
        std::string bytes = c.bytes;
        make_showable(bytes);
        EXPECT_EQ(bytes, c.shown) << utf8(c.bytes);
    }
}

// A text as the program holds it, whether a loaded file or a control gave it: the pieces of a
// line cut byte by byte may end in a lead byte, and a paste may bring control bytes.
TEST(HeldText, AByteNoWindowGivesBecomesAMiddleDotAndTheTextStaysInItsField) {
    const std::string dot = "\x81\x45";                     // ・
    const std::string name = "XI\x83\x5e\x81\x5b";          // XIター
    const std::string po = "\x83\x7c";                      // ポ, whose trail byte is "|"
    const struct {
        std::string bytes;
        bool lines;
        std::size_t capacity;
        std::string held;
    } cases[] = {
        {name + "\x83", false, 256, name + dot},            // a lead byte left by its separator
        {po + "|\t a~", false, 256, po + "|\t a~"},         // what a window gives stays as it is
        {"a\x01" "b\x1b\x7f", false, 256, "a" + dot + "b" + dot + dot},
        {std::string("a\0b", 3), false, 256, "a" + dot + "b"},
        {"a\r\nb\rc\nd", false, 256, "a" + dot + dot + "b" + dot + "c" + dot + "d"},
        {"a\r\nb\rc\nd\x0c", true, 256, "a\r\nb\rc\nd" + dot},
        {"\x80\xa0\xfd", false, 256, dot + dot + dot},
        {"ab\x01", false, 4, "ab"},                         // the dot does not fit: never half of it
        {"ab\r\ncd", true, 4, "ab"},                        // nor half a line break
        {"abc\r\nd", true, 6, "abc\r\n"},
    };
    for (const auto& c : cases) {
        std::string out(c.capacity, 'z');
        const std::size_t n = copy_held_text(out.data(), c.capacity, c.bytes.data(), c.bytes.size(), c.lines);
        EXPECT_EQ(std::string(out.data(), n), c.held) << utf8(c.bytes);
        EXPECT_EQ(out[n], '\0');
    }
    // In place, in a field: held again, a held text stays as it is.
    char field[8] = "A\x83";
    hold_text(field);
    EXPECT_STREQ(field, ("A" + dot).c_str());
    hold_text(field);
    EXPECT_STREQ(field, ("A" + dot).c_str());
}

TEST(MakeShowable, LongTextsAsTheRuleWalksThem) {
    // Texts long enough to be checked in blocks, of the bytes that matter most: leads, bytes
    // that are leads or trails, bytes no character starts with, and bytes no lead takes, in runs
    // that end anywhere within a block and across its end. Each is compared with the rule
    // walked byte by byte.
    const auto walked = [](const std::string& bytes) {
        std::string shown;
        for (std::size_t i = 0; i < bytes.size();) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
            if (lead && i + 1 < bytes.size()) {
                const auto t = static_cast<unsigned char>(bytes[i + 1]);
                if ((t >= 0x40 && t <= 0x7E) || (t >= 0x80 && t <= 0xFC)) {
                    shown.append(bytes, i, 2);
                    i += 2;
                    continue;
                }
            }
            shown += lead || b == 0x80 || b == 0xA0 || b >= 0xFD ? std::string("\x81\x45") : std::string(1, bytes[i]);
            ++i;
        }
        return shown;
    };
    const unsigned char alphabet[] = {'a', '\r', 0x30, 0x40, 0x7E, 0x7F, 0x80, 0x81, 0x82, 0x9F, 0xA0,
                                      0xB1, 0xDF, 0xE0, 0xFC, 0xFD, 0xFF, 0x00};
    // The walk 32 bytes at a time, where the processor has it, and sixteen.
    for (const bool wide : {true, false}) {
    allow_wide_showable_walk(wide);
    // A lead with a byte it does not take, and 0xA0 as a character's first byte, at each place
    // around the ends of the first and second blocks, after ASCII and after Japanese.
    for (const std::string& fill : {std::string("a"), std::string("\x82\xa0")}) {
        for (const std::string& fault : {std::string("\x82 "), std::string("\xa0"), std::string("\x82")}) {
            for (std::size_t at = 56; at < 136; ++at) {
                std::string bytes;
                while (bytes.size() < at) bytes += fill;
                bytes = bytes.substr(0, at) + fault;
                for (const std::size_t end : {bytes.size(), std::size_t{200}}) {
                    std::string text = bytes;
                    while (text.size() < end) text += 'b';
                    std::string shown = text;
                    make_showable(shown);
                    ASSERT_EQ(shown, walked(text)) << hex(text);
                }
            }
        }
    }
    std::mt19937 random(7);
    for (int n = 0; n < 3000; ++n) {
        std::string bytes;
        const int length = static_cast<int>(random() % 300);
        // Mostly well-formed Japanese with now and then one byte from the alphabet, so that a
        // block is often whole and a fault falls anywhere in it.
        const bool sparse = n % 2 == 0;
        while (static_cast<int>(bytes.size()) < length) {
            if (sparse && random() % 16 != 0) {
                bytes += "\x82\xa0";
            } else {
                bytes += static_cast<char>(alphabet[random() % sizeof alphabet]);
            }
        }
        std::string shown = bytes;
        make_showable(shown);
        ASSERT_EQ(shown, walked(bytes)) << hex(bytes) << (wide ? "" : " (sixteen bytes at a time)");
    }
    }
    allow_wide_showable_walk(true);
}

// Bytes showable as they are and plain: no control byte but tab and CR LF, and no 0x7F. The
// reader takes every text cut from such bytes between characters as it is, and a comment's lines
// whole, so a file said plain that is not would keep bytes no window shows, or a LF alone.
TEST(MakeShowable, SaysWhetherTheBytesWereShowableAndPlain) {
    const auto plain = [](const std::string& bytes) {
        std::string shown = bytes;
        make_showable(shown);
        if (shown != bytes) return false;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            if (b == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) return false;
            if (b == '\n' && (i == 0 || bytes[i - 1] != '\r')) return false;
            if ((b < 0x20 && b != '\t' && b != '\r' && b != '\n') || b == 0x7F) return false;
        }
        return true;
    };
    const std::string a = "\x82\xa0";  // あ
    const struct {
        std::string bytes;
        bool plain;
    } cases[] = {
        {"", true},
        {"a\tb\r\n" + a + "\r\n", true},
        {"a\rb", false},     // a CR alone
        {"ab\r", false},     // at the end
        {"a\r\rb\n", false},  // before another CR
        {"a\nb", false},     // a LF alone
        {"\n", false},
        {"\r\n\r\n", true},
        {"a\x7f", false},
        {"a\x1b", false},
        {std::string("a\0b", 3), false},
        {a + "\x82", false},  // not showable: made so
        {"\x83\x7c|\x81\x40", true},  // a trail byte that is also a separator
    };
    for (const bool wide : {true, false}) {
        allow_wide_showable_walk(wide);
        for (const auto& c : cases) {
            std::string bytes = c.bytes;
            EXPECT_EQ(make_showable(bytes), c.plain) << hex(c.bytes);
        }
        // Each control byte, and a CR with and without its LF, at each place around the ends of
        // the first and second blocks of 64 bytes, and at the very end.
        for (const std::string& fault : {std::string("\r"), std::string("\r\n"), std::string("\n"), std::string("\x01"),
                                         std::string("\x1f"), std::string("\x7f"), std::string("\t")}) {
            for (std::size_t at = 56; at < 136; ++at) {
                for (const std::string& fill : {std::string("a"), a}) {
                    std::string text;
                    while (text.size() < at) text += fill;
                    text = text.substr(0, at) + fault;
                    for (const std::size_t end : {text.size(), std::size_t{200}}) {
                        std::string bytes = text;
                        while (bytes.size() < end) bytes += "\r\n";
                        std::string made = bytes;
                        ASSERT_EQ(make_showable(made), plain(bytes)) << hex(bytes);
                    }
                }
            }
        }
        // Mostly plain Japanese lines, now and then a byte of the alphabet.
        const unsigned char alphabet[] = {'\r', '\n', '\t', 0x01, 0x1F, 0x7F, 0x00, 0x80, 0x82, 0xA0, 0xFD};
        std::mt19937 random(5);
        for (int n = 0; n < 3000; ++n) {
            std::string bytes;
            const std::size_t length = random() % 300;
            while (bytes.size() < length) {
                const auto r = random() % 40;
                bytes += r == 0 ? std::string(1, static_cast<char>(alphabet[random() % sizeof alphabet]))
                         : r < 4 ? std::string("\r\n")
                                 : a;
            }
            std::string made = bytes;
            ASSERT_EQ(make_showable(made), plain(bytes)) << hex(bytes) << (wide ? "" : " (sixteen bytes at a time)");
        }
    }
    allow_wide_showable_walk(true);
}

// A field of a loaded log is held in place, its text looked at many bytes at once; whatever
// its buffer holds after the text's end must not change the outcome.
TEST(HeldText, FieldsAsTheRuleWalksThemWhateverFollowsTheirEnd) {
    const std::string dot = "\x81\x45";
    const auto walked = [&dot](const std::string& bytes, bool lines) {
        std::string held;
        for (std::size_t i = 0; i < bytes.size();) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
            if (lead && i + 1 < bytes.size()) {
                const auto t = static_cast<unsigned char>(bytes[i + 1]);
                if ((t >= 0x40 && t <= 0x7E) || (t >= 0x80 && t <= 0xFC)) {
                    held.append(bytes, i, 2);
                    i += 2;
                    continue;
                }
            }
            const bool control = (b < 0x20 && b != '\t' && !(lines && (b == '\r' || b == '\n'))) || b == 0x7F;
            held += lead || control || b == 0x80 || b == 0xA0 || b >= 0xFD ? dot : std::string(1, bytes[i]);
            ++i;
        }
        return held;
    };
    const unsigned char alphabet[] = {'a', '\t', '\r', '\n', 0x01, 0x1F, 0x40, 0x7E, 0x7F, 0x80, 0x81,
                                      0x82, 0x9F, 0xA0, 0xB1, 0xE0, 0xFC, 0xFD, 0xFF};
    std::mt19937 random(11);
    for (int n = 0; n < 4000; ++n) {
        const bool lines = n % 2 == 0;
        // Mostly held texts ending anywhere in the first three blocks of 64 bytes, now and then
        // with a byte of the alphabet, a lead often just before the end.
        std::string text;
        const std::size_t length = random() % 120;
        while (text.size() < length) {
            if (random() % 12 != 0) {
                text += random() % 3 == 0 ? std::string("a") : std::string("\x82\xa0");
            } else {
                text += static_cast<char>(alphabet[random() % sizeof alphabet]);
            }
        }
        if (n % 5 == 0) text += '\x82';
        char field[256];
        for (char& c : field) c = static_cast<char>(alphabet[random() % sizeof alphabet]);
        std::memcpy(field, text.data(), text.size());
        field[text.size()] = '\0';
        hold_text(field, lines);
        ASSERT_EQ(std::string(field), walked(text, lines)) << hex(text) << (lines ? "(lines)" : "");
    }
}

TEST(Format, InsertsTextsAndNumbers) {
    char out[256];
    format_256(out, "%d|%d|%d|%s|%%", 0, -5, INT_MIN, "x");
    EXPECT_STREQ(out, "0|-5|-2147483648|x|%");
}

TEST(Format, TheDestinationMayBeAnInsertedText) {
    char out[256] = "M1";
    format_256(out, "%s\x81\xa8\x8e\xb8\x94s", out);  // %s→失敗
    EXPECT_STREQ(out, "M1\x81\xa8\x8e\xb8\x94s");
    char comment[1024] = "a\n";
    format_1024(comment, "%s%s", comment, comment);
    EXPECT_STREQ(comment, "a\na\n");
}

TEST(Format, CutsAtACharacterBoundaryWhenItDoesNotFit) {
    char out[256];
    const std::string long_text(254, 'x');
    format_256(out, "%s\x81\xa8", long_text.c_str());  // the arrow would need bytes 254 and 255
    EXPECT_EQ(std::strlen(out), 254u);
    char comment[1024];
    const std::string half(600, 'y');
    format_1024(comment, "%s%s", half.c_str(), half.c_str());
    EXPECT_EQ(std::strlen(comment), 1023u);
}

TEST(NameTables, LookupsGiveNormalOutsideTheTable) {
    EXPECT_EQ(utf8(status_name(6)), "毒々");
    EXPECT_EQ(utf8(status_name(7)), "普通");
    EXPECT_EQ(utf8(status_name(-1)), "普通");
    EXPECT_EQ(utf8(weather_name(0)), "普通");
    EXPECT_EQ(utf8(weather_name(4)), "砂嵐");
    EXPECT_EQ(utf8(weather_name(5)), "普通");
    EXPECT_EQ(utf8(weather_name(-3)), "普通");
}

TEST(Format, DecimalValueReadsAsAtoiDoes) {
    struct Case {
        const char* text;
        std::int32_t value;
    } cases[] = {
        {"100", 100}, {"  -5x", -5}, {"+7", 7}, {"\t\n12", 12}, {"", 0}, {"abc", 0}, {"-", 0},
        {"99999999999", INT32_MAX}, {"-99999999999", INT32_MIN}, {"-2147483648", INT32_MIN},
        // full-width digits as an input method types them, alone or among half-width ones
        {"\x82\x55\x82\x4f", 60}, {"1\x82\x4f" "0", 100}, {" -\x82\x58x", -9},
        {"\x82\x4f\x82\x50\x82\x51\x82\x52\x82\x53\x82\x54\x82\x55\x82\x56\x82\x57\x82\x58", 123456789},
        {"\x82\x55\x82", 6},            // a lead byte cut from its digit ends the number
        {"\x82\x59", 0}, {"\x82\x4e", 0},  // the characters either side of the digits
        {"\x81\x7c" "5", 0},               // a full-width minus is no sign
        {"\x82\x60", 0},                   // "Ａ"
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decimal_value(c.text, c.text + std::strlen(c.text)), c.value) << c.text;
    }
}

}  // namespace
