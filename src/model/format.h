// Bounded formatting of texts: "%s" inserts a zero-terminated text, "%d" a signed decimal
// integer, "%%" a percent sign. The result is cut to the destination (never half a character),
// and an inserted text may be the destination itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

struct FormatArg {
    const char* text;
    std::int64_t number;
    bool is_text;
    FormatArg(const char* t) : text(t), number(0), is_text(true) {}
    FormatArg(int n) : text(nullptr), number(n), is_text(false) {}
    FormatArg(long n) : text(nullptr), number(n), is_text(false) {}
    FormatArg(long long n) : text(nullptr), number(n), is_text(false) {}
};

// Returns the length of the formatted text as stored.
std::size_t format_bounded(char* dest, std::size_t capacity, const char* format,
                           std::initializer_list<FormatArg> args);

template <typename... Args>
std::size_t format_256(char (&dest)[256], const char* format, Args... args) {
    return format_bounded(dest, 256, format, {FormatArg(args)...});
}

template <typename... Args>
std::size_t format_1024(char (&dest)[1024], const char* format, Args... args) {
    return format_bounded(dest, 1024, format, {FormatArg(args)...});
}

// Writes n in decimal (minus sign when negative, no leading zeros); returns its length.
// out must hold 21 bytes.
std::size_t decimal_text(std::int64_t n, char* out);

// The number at the start of [p, end), read as atoi reads it: leading blanks, an optional sign,
// then decimal digits up to the first other character; no digits give 0. A full-width digit
// "０" to "９" (82 4F to 82 58) counts as its digit. Held at the limits of a 32-bit number.
std::int32_t decimal_value(const char* p, const char* end);
