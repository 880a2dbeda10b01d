// The rule that tells a text file's encoding.
#include "logs/text_encoding.h"

#include <string>

#include "logs/log_texts.h"
#include "model/sjis.h"

namespace {

// The turn heading mark 【 (U+3010) in UTF-8.
constexpr std::string_view utf8_heading = "\xE3\x80\x90";

bool starts_with(std::string_view bytes, std::string_view prefix) {
    return bytes.substr(0, prefix.size()) == prefix;
}

// What a lead byte asks of the bytes after it: how many bytes the sequence takes (0 for a byte
// that begins none) and the range of the second byte, which rules out overlong forms, surrogates
// and code points past U+10FFFF; every later byte is 80 to BF.
struct LeadRule {
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
};

LeadRule lead_rule(unsigned char lead) {
    LeadRule rule;
    if (lead >= 0xC2 && lead <= 0xDF) {
        rule.length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        rule.length = 3;
        if (lead == 0xE0) rule.low = 0xA0;
        if (lead == 0xED) rule.high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        rule.length = 4;
        if (lead == 0xF0) rule.low = 0x90;
        if (lead == 0xF4) rule.high = 0x8F;
    }
    return rule;
}

// How many bytes from the start of bytes (at most the sequence's length) follow the rule of
// their lead byte; 0 when the first byte begins no sequence.
std::size_t fitting_bytes(std::string_view bytes) {
    if (bytes.empty()) return 0;
    const LeadRule rule = lead_rule(static_cast<unsigned char>(bytes[0]));
    if (rule.length == 0) return 0;
    std::size_t n = 1;
    while (n < rule.length && n < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[n]);
        if (n == 1 ? (b < rule.low || b > rule.high) : (b < 0x80 || b > 0xBF)) break;
        ++n;
    }
    return n;
}

// The length of the bad sequence bytes start with, when they start with no well-formed one: the
// longest start of a well-formed sequence, or the one byte that can begin none.
std::size_t bad_sequence_length(std::string_view bytes) {
    const std::size_t n = fitting_bytes(bytes);
    return n == 0 ? 1 : n;
}

// What bytes hold when read as UTF-8.
struct Utf8Reading {
    std::size_t multibyte = 0;  // well-formed sequences of two bytes or more
    std::size_t bad = 0;        // bad sequences, the cut last character not counted
    bool cut_at_end = false;    // the bytes end inside a character
    char32_t highest = 0;
};

Utf8Reading read_as_utf8(std::string_view bytes) {
    Utf8Reading reading;
    for (std::size_t at = 0; at < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        if (lead < 0x80) {
            ++at;
            continue;
        }
        const std::string_view rest = bytes.substr(at);
        const std::size_t length = utf8_sequence_length(rest);
        if (length > 0) {
            ++reading.multibyte;
            const char32_t code = utf8_code_point(rest, length);
            if (code > reading.highest) reading.highest = code;
            at += length;
            continue;
        }
        const std::size_t bad = bad_sequence_length(rest);
        if (at + bad == bytes.size() && fitting_bytes(rest) == bad) {
            reading.cut_at_end = true;
        } else {
            ++reading.bad;
        }
        at += bad;
    }
    return reading;
}

bool is_cp932_single(unsigned char b) { return b < 0x80 || (b >= 0xA1 && b <= 0xDF); }

bool well_formed_cp932(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        const auto b = static_cast<unsigned char>(bytes[at]);
        if (is_cp932_single(b)) continue;
        if (!is_sjis_lead(b) || at + 1 == bytes.size() ||
            !is_sjis_trail(static_cast<unsigned char>(bytes[at + 1]))) {
            return false;
        }
        ++at;
    }
    return true;
}

}  // namespace

std::size_t utf8_sequence_length(std::string_view bytes) {
    if (bytes.empty()) return 0;
    if (static_cast<unsigned char>(bytes[0]) < 0x80) return 1;
    const std::size_t length = lead_rule(static_cast<unsigned char>(bytes[0])).length;
    return length > 0 && fitting_bytes(bytes) == length ? length : 0;
}

char32_t utf8_code_point(std::string_view bytes, std::size_t length) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (length == 1) return lead;
    char32_t code = lead & (0x7Fu >> length);
    for (std::size_t i = 1; i < length; ++i) code = (code << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3Fu);
    return code;
}

std::size_t mend_utf8(std::string_view bytes, std::string& out) {
    out.clear();
    out.reserve(bytes.size());
    std::size_t mended = 0;
    std::size_t run = 0;  // where the well-formed bytes not yet copied begin
    for (std::size_t at = 0; at < bytes.size();) {
        if (static_cast<unsigned char>(bytes[at]) < 0x80) {
            ++at;
            continue;
        }
        const std::string_view rest = bytes.substr(at);
        const std::size_t length = utf8_sequence_length(rest);
        if (length > 0) {
            at += length;
            continue;
        }
        out.append(bytes.substr(run, at - run));
        out += "\xEF\xBF\xBD";
        ++mended;
        at += bad_sequence_length(rest);
        run = at;
    }
    out.append(bytes.substr(run));
    return mended;
}

DetectedEncoding detect_text_encoding(std::string_view bytes, TextFileKind kind) {
    if (starts_with(bytes, "\xEF\xBB\xBF")) return {TextEncoding::utf8, 3};
    if (starts_with(bytes, "\xFF\xFE")) return {TextEncoding::utf16le, 2};
    if (starts_with(bytes, "\xFE\xFF")) return {TextEncoding::utf16be, 2};
    constexpr DetectedEncoding code_page_932{TextEncoding::code_page_932, 0};
    // The heading mark settles most text logs before the whole file is read as UTF-8.
    if (kind == TextFileKind::text_log &&
        (starts_with(bytes, reader_heading) || bytes.find(utf8_heading) == std::string_view::npos)) {
        return code_page_932;
    }
    const Utf8Reading utf8 = read_as_utf8(bytes);
    if (utf8.multibyte == 0 || utf8.bad * 16 >= utf8.multibyte) return code_page_932;
    if (kind == TextFileKind::player_file && utf8.highest <= 0x7FF && well_formed_cp932(bytes)) {
        return code_page_932;
    }
    return {TextEncoding::utf8, 0};
}

const char* encoding_name(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::utf8:
        return "UTF-8";
    case TextEncoding::utf16le:
        return "UTF-16LE";
    case TextEncoding::utf16be:
        return "UTF-16BE";
    case TextEncoding::code_page_932:
        break;
    }
    return "CP932";
}
