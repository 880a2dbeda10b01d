// Conversions between the program's code page 932 texts, UTF-16 and WTF-8 paths.
#include "win32/win32_text.h"

#include <windows.h>

#include <cstring>

namespace {

constexpr UINT kCodePage = 932;

}  // namespace

// Counts the UTF-16 units with a first call that has no buffer, then converts into a string of
// exactly that size; a zero or negative length, or a failed count, gives an empty string.
std::wstring wide_from_cp932(const char* text, int length) {
    if (length <= 0) return {};
    const int units = MultiByteToWideChar(kCodePage, 0, text, length, nullptr, 0);
    if (units <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(kCodePage, 0, text, length, wide.data(), units);
    return wide;
}

// Takes the length from the terminating zero, so text must be non-null and terminated.
std::wstring wide_from_cp932(const char* text) {
    return wide_from_cp932(text, static_cast<int>(std::strlen(text)));
}

// Uses the same count-then-convert order as wide_from_cp932, in the other direction.
std::string cp932_from_wide(const wchar_t* text, int length) {
    if (length <= 0) return {};
    const int bytes = WideCharToMultiByte(kCodePage, 0, text, length, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return {};
    std::string out(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(kCodePage, 0, text, length, out.data(), bytes, nullptr, nullptr);
    return out;
}

bool cp932_holds(const wchar_t* text, int length) {
    if (length <= 0) return true;
    // Converting into a buffer of the largest size needed keeps the check independent of how a
    // system counts with no buffer given.
    std::string out(static_cast<std::size_t>(length) * 2, '\0');
    // Set when any character had no mapping, and WC_NO_BEST_FIT_CHARS keeps a look-alike
    // substitution from passing as exact.
    BOOL used_default = FALSE;
    const int bytes = WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, text, length, out.data(),
                                          static_cast<int>(out.size()), nullptr, &used_default);
    return bytes > 0 && !used_default;
}

int cp932_width(wchar_t unit) {
    char out[4];
    const int bytes = WideCharToMultiByte(kCodePage, 0, &unit, 1, out, sizeof out, nullptr, nullptr);
    // A failed conversion, which returns 0 bytes, counts as width 1, the same as a single-byte
    // character.
    return bytes == 2 ? 2 : 1;
}

std::string path_bytes_from_wide(const wchar_t* path) {
    std::string out;
    for (std::size_t i = 0; path[i] != L'\0'; ++i) {
        unsigned long code = static_cast<unsigned short>(path[i]);
        // At the last character this reads the terminating zero, which never pairs.
        const unsigned long next = static_cast<unsigned short>(path[i + 1]);
        if (code >= 0xD800 && code <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF) {
            // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. An unpaired
            // surrogate such as D800 keeps its value and becomes the three bytes ED A0 80.
            code = 0x10000 + ((code - 0xD800) << 10) + (next - 0xDC00);
            ++i;
        }
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

std::wstring wide_from_path_bytes(const char* path) {
    std::wstring out;
    const auto* p = reinterpret_cast<const unsigned char*>(path);
    while (*p != 0) {
        const unsigned char lead = *p;
        // A continuation byte (0x80 to 0xBF) met as a lead gives -1 and becomes U+FFFD.
        int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
        unsigned long code = extra == 0 ? lead : extra == 1 ? (lead & 0x1Fu) : extra == 2 ? (lead & 0x0Fu) : (lead & 0x07u);
        int used = 1;
        for (int k = 1; extra > 0 && k <= extra; ++k) {
            // A sequence cut short by the terminator fails here on the zero byte. Only the bytes
            // checked so far are skipped, so the breaking byte is read again as a new lead: E3 41
            // gives U+FFFD, then 'A'.
            if ((p[k] & 0xC0) != 0x80) {
                extra = -1;  // a broken sequence
                break;
            }
            code = (code << 6) | (p[k] & 0x3Fu);
            used = k + 1;
        }
        if (extra < 0) {
            out += static_cast<wchar_t>(0xFFFD);
            p += used;
            continue;
        }
        p += used;
        // For example, 0x1F600 becomes D83D DE00. ED A0 80 decodes to a lone D800, which keeps
        // path_bytes_from_wide's lone surrogates intact on the way back.
        if (code >= 0x10000) {
            code -= 0x10000;
            out += static_cast<wchar_t>(0xD800 + (code >> 10));
            out += static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
        } else {
            out += static_cast<wchar_t>(code);
        }
    }
    return out;
}
