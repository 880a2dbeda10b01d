// Which encoding a text file brought to the program is in: the program's own code page 932, or the
// UTF-8 and UTF-16 that today's editors and wikis save. One rule serves text logs and
// "player.txt"; the file is then converted to code page 932 before anything reads it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

enum class TextEncoding { code_page_932, utf8, utf16le, utf16be };

enum class TextFileKind { text_log, player_file };

struct DetectedEncoding {
    TextEncoding encoding;
    std::size_t mark_bytes;  // the byte-order mark the file starts with; no part of its text
};

// The rule, in this order:
// - a UTF-8 byte-order mark (EF BB BF) gives UTF-8; FF FE gives UTF-16LE, FE FF UTF-16BE;
// - UTF-16 is never guessed without its mark;
// - a file read as UTF-8 must hold at least one multi-byte sequence, and every sequence must be
//   well-formed except a last character cut by the end of the file and a few bad sequences, fewer
//   than one for every sixteen well-formed multi-byte ones (an editor's slip, not another
//   encoding: code page 932 text is nearly all bad sequences when read as UTF-8);
// - a text log must in addition hold the turn heading mark 【 in its UTF-8 form (E3 80 90) and
//   not begin with its code page 932 form (81 79), as every log the program writes does;
// - "player.txt" stays code page 932 when it is well-formed code page 932 and its UTF-8 reading
//   holds no character above U+07FF: half-width katakana in code page 932 (C3 BD is ﾃｽ) make
//   such pairs, while Japanese in UTF-8 takes three bytes a character;
// - anything else is code page 932.
DetectedEncoding detect_text_encoding(std::string_view bytes, TextFileKind kind);

// Text recognised as UTF-8 made well-formed for conversion: each bad sequence (a byte that begins
// no character, or the longest start of a character cut short) becomes U+FFFD, which no code page
// 932 holds, so that every system's conversion gives one "？" for it. Returns how many did.
std::size_t mend_utf8(std::string_view bytes, std::string& out);

// What a character code page 932 cannot hold becomes when such a file is converted.
inline constexpr char converted_replacement[] = "\x81H";  // ？

// The name iconv and the web know an encoding by ("CP932" for code page 932).
const char* encoding_name(TextEncoding encoding);

// The length of the well-formed UTF-8 sequence that bytes start with (no overlong form, no
// surrogate, nothing past U+10FFFF), or 0 when they start with none.
std::size_t utf8_sequence_length(std::string_view bytes);

// The code point of the well-formed sequence of length bytes (as utf8_sequence_length gives it)
// that bytes begin with.
char32_t utf8_code_point(std::string_view bytes, std::size_t length);
