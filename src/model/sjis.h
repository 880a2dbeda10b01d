// Shift_JIS-aware cutting of texts: a cut never leaves the lead byte of a two-byte character
// without its trail byte.
#pragma once

#include <cstddef>

inline constexpr bool is_sjis_lead(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

inline constexpr bool is_sjis_trail(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// The longest prefix of text[0..length) that is at most limit bytes and ends on a character
// boundary. Characters are found by scanning from the start.
std::size_t sjis_fit(const char* text, std::size_t length, std::size_t limit);

// Copies at most capacity - 1 bytes of source (cut with sjis_fit) into dest and terminates it.
// Returns the number of bytes copied. dest and source may be the same buffer.
std::size_t copy_text(char* dest, std::size_t capacity, const char* source, std::size_t length);
std::size_t copy_text(char* dest, std::size_t capacity, const char* source);

template <std::size_t N>
std::size_t copy_text(char (&dest)[N], const char* source) {
    return copy_text(dest, N, source);
}
