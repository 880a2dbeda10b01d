// The rule that tells a text file's encoding.
#include "logs/text_encoding.h"

#include "logs/log_texts.h"

namespace {

// The turn heading mark 【 (U+3010) in UTF-8.
constexpr std::string_view utf8_heading = "\xE3\x80\x90";

bool starts_with(std::string_view bytes, std::string_view prefix) {
    return bytes.substr(0, prefix.size()) == prefix;
}

// Whether bytes are well-formed UTF-8 holding at least one multi-byte sequence.
bool utf8_with_multibyte(std::string_view bytes) {
    bool multibyte = false;
    for (std::size_t at = 0; at < bytes.size();) {
        if (static_cast<unsigned char>(bytes[at]) < 0x80) {
            ++at;
            continue;
        }
        const std::size_t length = utf8_sequence_length(bytes.substr(at));
        if (length == 0) return false;
        multibyte = true;
        at += length;
    }
    return multibyte;
}

}  // namespace

std::size_t utf8_sequence_length(std::string_view bytes) {
    if (bytes.empty()) return 0;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    // The range of the second byte, which rules out overlong forms, surrogates and code points
    // past U+10FFFF; every later byte is 80 to BF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (bytes.size() < length) return 0;
    if (byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    }
    return length;
}

DetectedEncoding detect_text_encoding(std::string_view bytes, TextFileKind kind) {
    if (starts_with(bytes, "\xEF\xBB\xBF")) return {TextEncoding::utf8, 3};
    if (starts_with(bytes, "\xFF\xFE")) return {TextEncoding::utf16le, 2};
    if (starts_with(bytes, "\xFE\xFF")) return {TextEncoding::utf16be, 2};
    if (!utf8_with_multibyte(bytes)) return {TextEncoding::code_page_932, 0};
    if (kind == TextFileKind::text_log &&
        (bytes.find(utf8_heading) == std::string_view::npos ||
         bytes.find(std::string_view(reader_heading)) != std::string_view::npos)) {
        return {TextEncoding::code_page_932, 0};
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
