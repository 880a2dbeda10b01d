// UTF-8 and UTF-16 files to code page 932, through the system's conversions.
#include "win32/win32_convert.h"

#include <windows.h>

namespace {

constexpr UINT kCodePage = 932;

// The UTF-16 units of text; a last odd byte, half a unit, becomes U+FFFD.
std::wstring wide_from_utf16(std::string_view text, bool big_endian) {
    std::wstring wide;
    wide.reserve(text.size() / 2 + 1);
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        const auto first = static_cast<unsigned char>(text[i]);
        const auto second = static_cast<unsigned char>(text[i + 1]);
        wide += static_cast<wchar_t>(big_endian ? (first << 8) | second : (second << 8) | first);
    }
    if (text.size() % 2 != 0) wide += static_cast<wchar_t>(0xFFFD);
    return wide;
}

// UTF-8 as UTF-16; the system turns every ill-formed sequence into U+FFFD.
std::wstring wide_from_utf8(std::string_view text) {
    if (text.empty()) return {};
    const int length = static_cast<int>(text.size());
    const int units = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    if (units <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), length, wide.data(), units);
    return wide;
}

// Encodes units to code page 932 onto out; false when some character took the default.
bool encode(const wchar_t* units, int count, std::string& out) {
    if (count <= 0) return true;
    char bytes[8];
    std::string buffer;
    char* target = bytes;
    int room = sizeof bytes;
    if (count > 2) {
        buffer.resize(static_cast<std::size_t>(count) * 2);
        target = buffer.data();
        room = static_cast<int>(buffer.size());
    }
    BOOL used_default = FALSE;
    const int written =
        WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, units, count, target, room, nullptr, &used_default);
    if (written <= 0 || used_default) return false;
    out.append(target, static_cast<std::size_t>(written));
    return true;
}

bool is_high_surrogate(wchar_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(wchar_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

bool cp932_from_encoded(TextEncoding from, std::string_view text, std::string& out) {
    out.clear();
    std::wstring wide;
    switch (from) {
    case TextEncoding::utf8:
        wide = wide_from_utf8(text);
        break;
    case TextEncoding::utf16le:
    case TextEncoding::utf16be:
        wide = wide_from_utf16(text, from == TextEncoding::utf16be);
        break;
    case TextEncoding::code_page_932:
        out.assign(text);
        return false;
    }
    const int count = static_cast<int>(wide.size());
    if (encode(wide.data(), count, out)) return false;
    // Some character has no code page 932 form: character by character, so that only those
    // become the replacement.
    out.clear();
    bool replaced = false;
    for (int i = 0; i < count;) {
        const int units = is_high_surrogate(wide[i]) && i + 1 < count && is_low_surrogate(wide[i + 1]) ? 2 : 1;
        if (!encode(wide.data() + i, units, out)) {
            out += converted_replacement;
            replaced = true;
        }
        i += units;
    }
    return replaced;
}
