// Making loaded bytes showable.
#include "model/showable.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "model/sjis.h"

namespace {

inline constexpr char kMiddleDot[] = "\x81\x45";  // ・

constexpr bool is_never_shown(unsigned char b) { return b == 0x80 || b == 0xA0 || b >= 0xFD; }

// The width of the character at i of bytes when it is showable, 0 when it becomes "・".
std::size_t showable_width(const std::string& bytes, std::size_t i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (is_sjis_lead(b)) {
        return i + 1 < bytes.size() && is_sjis_trail(static_cast<unsigned char>(bytes[i + 1])) ? 2 : 0;
    }
    return is_never_shown(b) ? 0 : 1;
}

// What each byte is where a character starts: 0 never shown, 1 shown alone, 2 the lead of a
// two-byte character; and which bytes may follow a lead. A file is read this way byte by byte, so
// the rules are looked up rather than worked out.
struct ByteRules {
    unsigned char start[256];
    bool trail[256];
};

constexpr ByteRules byte_rules() {
    ByteRules rules{};
    for (int b = 0; b < 256; ++b) {
        const auto c = static_cast<unsigned char>(b);
        rules.start[b] = is_sjis_lead(c) ? 2 : is_never_shown(c) ? 0 : 1;
        rules.trail[b] = is_sjis_trail(c);
    }
    return rules;
}

constexpr ByteRules kRules = byte_rules();

#ifndef __SSE2__
// What a byte can be, as bits: a lead of a two-byte character; a byte no character starts with
// (0x80, 0xA0, 0xFD-0xFF); a byte that can follow a lead.
enum : unsigned char { kLead = 1, kNeverStarts = 2, kTrail = 4 };

constexpr std::array<unsigned char, 256> byte_classes() {
    std::array<unsigned char, 256> classes{};
    for (int b = 0; b < 256; ++b) {
        const auto c = static_cast<unsigned char>(b);
        classes[b] = static_cast<unsigned char>((is_sjis_lead(c) ? kLead : 0) | (is_never_shown(c) ? kNeverStarts : 0) |
                                                (is_sjis_trail(c) ? kTrail : 0));
    }
    return classes;
}

constexpr std::array<unsigned char, 256> kClasses = byte_classes();
#endif

#ifdef __SSE2__
// Whether each byte of v is in [low, high], as a byte of all ones or zeros.
inline __m128i in_range(__m128i v, char low, char high) {
    const __m128i shifted = _mm_sub_epi8(v, _mm_set1_epi8(low));
    return _mm_cmpeq_epi8(_mm_subs_epu8(shifted, _mm_set1_epi8(static_cast<char>(high - low))), _mm_setzero_si128());
}

inline std::uint64_t bits(__m128i v, int j) {
    return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(v))) << j;
}

// Which of the 64 bytes at data are leads, bytes no character starts with, and bytes no lead
// takes. One bit a byte, sixteen bytes compared at a time.
struct ByteMasks {
    std::uint64_t leads = 0, never = 0, not_trail = 0;
};

ByteMasks byte_masks(const unsigned char* data) {
    ByteMasks m;
    for (int j = 0; j < 64; j += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + j));
        const __m128i lead = _mm_or_si128(in_range(v, '\x81', '\x9f'), in_range(v, '\xe0', '\xfc'));
        const __m128i no_start = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\x80')),
                                                            _mm_cmpeq_epi8(v, _mm_set1_epi8('\xa0'))),
                                              in_range(v, '\xfd', '\xff'));
        const __m128i trail = _mm_or_si128(in_range(v, '\x40', '\x7e'), in_range(v, '\x80', '\xfc'));
        m.leads |= bits(lead, j);
        m.never |= bits(no_start, j);
        m.not_trail |= bits(trail, j) ^ (std::uint64_t{0xFFFF} << j);
    }
    return m;
}

// The same for a text the program holds, sorted by where a byte may not stand: leads; bytes no
// character holds anywhere (control bytes no window shows, 0x7F, 0xFD to 0xFF); bytes only a lead
// may take (0x80, 0xA0); bytes below 0x40, which no lead takes; and zeros. Only up to the
// sixteen bytes that hold the first zero: a field's text ends there.
struct HeldMasks {
    std::uint64_t leads = 0, bad = 0, trail_only = 0, below_trails = 0, zero = 0;
};

template <bool lines>
HeldMasks held_masks(const unsigned char* data) {
    HeldMasks m;
    for (int j = 0; j < 64; j += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + j));
        __m128i allowed = _mm_cmpeq_epi8(v, _mm_set1_epi8('\t'));
        if constexpr (lines) {
            allowed = _mm_or_si128(allowed, _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')),
                                                         _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))));
        }
        const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8('\x1f')), v);
        const __m128i high = _mm_cmpeq_epi8(_mm_max_epu8(v, _mm_set1_epi8('\xfd')), v);
        const __m128i bad = _mm_or_si128(_mm_or_si128(_mm_andnot_si128(allowed, control), high),
                                         _mm_cmpeq_epi8(v, _mm_set1_epi8('\x7f')));
        const __m128i lead = _mm_or_si128(in_range(v, '\x81', '\x9f'), in_range(v, '\xe0', '\xfc'));
        const __m128i trail_only =
            _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\x80')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\xa0')));
        const __m128i from_40 = _mm_cmpeq_epi8(_mm_max_epu8(v, _mm_set1_epi8('\x40')), v);
        m.leads |= bits(lead, j);
        m.bad |= bits(bad, j);
        m.trail_only |= bits(trail_only, j);
        m.below_trails |= bits(from_40, j) ^ (std::uint64_t{0xFFFF} << j);
        const std::uint64_t zeros = bits(_mm_cmpeq_epi8(v, _mm_setzero_si128()), j);
        m.zero |= zeros;
        if (zeros != 0) break;
    }
    return m;
}
#endif

// Which of 64 bytes are the trails of two-byte characters, when a character starts at the first
// unless carry says the first is the trail of a lead before it; leads loses the bytes that are
// trails, and carry is set for the next block. Which bytes are trails follows from the runs of
// lead bytes alone: in a run that starts a character, every other byte is a lead and the one
// after an odd-length run is a trail (the same carry arithmetic as finding escaped characters
// after runs of backslashes). This looks at every byte at once instead of walking from character
// to character.
std::uint64_t trails_of(std::uint64_t& leads, std::uint64_t& carry) {
    constexpr std::uint64_t even = 0x5555555555555555u;
    leads &= ~carry;  // a trail is no lead, whatever its value
    const std::uint64_t follows_lead = (leads << 1) | carry;
    const std::uint64_t odd_starts = leads & ~even & ~follows_lead;
    const std::uint64_t even_run_ends = odd_starts + leads;
    carry = even_run_ends < odd_starts ? 1 : 0;
    return (even ^ (even_run_ends << 1)) & follows_lead;
}

// Whether the 64 bytes at data are showable as they are, when a character starts at the first
// unless carry says the first is the trail of a lead before it; carry is then set for the next
// block.
bool block_showable(const unsigned char* data, std::uint64_t& carry) {
#ifdef __SSE2__
    const ByteMasks m = byte_masks(data);
    std::uint64_t leads = m.leads;
    const std::uint64_t never = m.never, not_trail = m.not_trail;
#else
    std::uint64_t leads = 0, never = 0, not_trail = 0;
    for (int j = 0; j < 64; ++j) {
        const unsigned char c = kClasses[data[j]];
        leads |= static_cast<std::uint64_t>(c & kLead) << j;
        never |= static_cast<std::uint64_t>((c & kNeverStarts) >> 1) << j;
        not_trail |= static_cast<std::uint64_t>(((c & kTrail) >> 2) ^ 1) << j;
    }
#endif
    std::uint64_t next = carry;
    const std::uint64_t trails = trails_of(leads, next);
    const std::uint64_t starts = ~trails;
    // A trail must be a byte that can follow a lead; a character must not start with a byte no
    // character starts with.
    if ((trails & not_trail) != 0 || (starts & ~leads & never) != 0) return false;
    carry = next;
    return true;
}

// The length of the longest start of the size bytes at data that is showable as it is.
std::size_t showable_prefix(const unsigned char* data, std::size_t size) {
    std::size_t i = 0;
    // Whole blocks first; the first block that is not showable, and the rest, are walked.
    std::uint64_t carry = 0;
    while (i + 64 <= size) {
        std::uint64_t next = carry;
        if (!block_showable(data + i, next)) break;
        carry = next;
        i += 64;
    }
    if (carry != 0) --i;  // the last block ended with a lead: walk on from it, with its trail
    while (i + 1 < size) {
        const unsigned char rule = kRules.start[data[i]];
        if (data[i] < 0x80) {
            // A run of ASCII bytes, all shown alone, is skipped eight at a time.
            ++i;
            while (i + 8 <= size) {
                std::uint64_t word;
                std::memcpy(&word, data + i, 8);
                if ((word & 0x8080808080808080u) != 0) break;
                i += 8;
            }
            continue;
        }
        // One branch a character, which a text of mixed widths does not make hard to predict.
        const bool shown = (rule == 1) | ((rule == 2) & kRules.trail[data[i + 1]]);
        if (!shown) return i;
        i += rule;
    }
    // The last byte, alone: a lead without its trail is not shown.
    if (i + 1 == size && kRules.start[data[i]] == 1) ++i;
    return i;
}

std::size_t showable_prefix(const std::string& bytes) {
    return showable_prefix(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// What each byte is where a character starts in a text the program holds, as in ByteRules, for
// a text of one line and for a text of lines: control bytes but tab (and CR and LF in lines)
// and 0x7F are never shown either.
struct HeldRules {
    unsigned char start[2][256];
};

constexpr HeldRules held_rules() {
    HeldRules rules{};
    for (int lines = 0; lines < 2; ++lines) {
        for (int b = 0; b < 256; ++b) {
            const bool control = b < 0x20 && b != '\t' && !(lines == 1 && (b == '\r' || b == '\n'));
            rules.start[lines][b] = control || b == 0x7F ? 0 : kRules.start[b];
        }
    }
    return rules;
}

constexpr HeldRules kHeld = held_rules();

// The length of the longest start of the size bytes at data that is held as it is: one lookup
// a character, and eight printable ASCII bytes at a time.
std::size_t held_prefix(const unsigned char* data, std::size_t size, bool lines) {
    const unsigned char* start = kHeld.start[lines ? 1 : 0];
    constexpr std::uint64_t ones = 0x0101010101010101u, highs = 0x8080808080808080u;
    std::size_t i = 0;
    while (i + 1 < size) {
        if (data[i] < 0x80) {
            // No byte at or above 0x80, below 0x20 or 0x7F.
            std::uint64_t word;
            while (i + 8 <= size && (std::memcpy(&word, data + i, 8), ((word | (word - 0x20 * ones) | (word + ones)) & highs) == 0)) {
                i += 8;
            }
            if (i + 1 >= size) break;
        }
        const unsigned char rule = start[data[i]];
        const bool held = (rule == 1) | ((rule == 2) & kRules.trail[data[i + 1]]);
        if (!held) return i;
        i += rule;
    }
    if (i + 1 == size && start[data[i]] == 1) ++i;
    return i;
}

// Whether a control byte no window shows is among the size bytes at data: below 0x20 but tab
// (and CR and LF in a text of lines), or 0x7F. No such byte is part of a two-byte character.
bool has_hidden_control(const unsigned char* data, std::size_t size, bool lines) {
    std::size_t i = 0;
#ifdef __SSE2__
    const __m128i below_space = _mm_set1_epi8(static_cast<char>(0x20 ^ 0x80));
    const __m128i flip = _mm_set1_epi8(static_cast<char>(0x80));
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i cr = _mm_set1_epi8(lines ? '\r' : '\t');
    const __m128i lf = _mm_set1_epi8(lines ? '\n' : '\t');
    const __m128i del = _mm_set1_epi8('\x7f');
    for (; i + 16 <= size; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const __m128i control = _mm_cmplt_epi8(_mm_xor_si128(v, flip), below_space);
        const __m128i allowed =
            _mm_or_si128(_mm_cmpeq_epi8(v, tab), _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
        const __m128i hidden = _mm_or_si128(_mm_andnot_si128(allowed, control), _mm_cmpeq_epi8(v, del));
        if (_mm_movemask_epi8(hidden) != 0) return true;
    }
#endif
    for (; i < size; ++i) {
        const unsigned char b = data[i];
        if ((b < 0x20 && b != '\t' && !(lines && (b == '\r' || b == '\n'))) || b == 0x7F) return true;
    }
    return false;
}

}  // namespace

void make_showable(std::string& bytes) {
    // Most files need nothing: they are walked once and not copied.
    const std::size_t i = showable_prefix(bytes);
    if (i == bytes.size()) return;

    std::string shown(bytes, 0, i);
    std::size_t at = i;
    shown.reserve(bytes.size() + 16);
    while (at < bytes.size()) {
        const std::size_t width = showable_width(bytes, at);
        if (width == 0) {
            shown += kMiddleDot;
            ++at;
        } else {
            shown.append(bytes, at, width);
            at += width;
        }
    }
    bytes.swap(shown);
}

std::size_t copy_held_text(char* dest, std::size_t capacity, const char* source, std::size_t length, bool lines) {
    if (capacity == 0) return 0;
    // Most texts are held already: long ones are looked at many bytes at once, the others one
    // character at a time up to the first that is not held.
    const auto* data = reinterpret_cast<const unsigned char*>(source);
    std::size_t i = length >= 64 && showable_prefix(data, length) == length && !has_hidden_control(data, length, lines)
                        ? length
                        : held_prefix(data, length, lines);
    std::string held;
    if (i < length) {
        held.assign(source, i);
        while (i < length) {
            // At a character that is not held: it becomes "・", and what follows it is held up
            // to the next such.
            held += kMiddleDot;
            ++i;
            const std::size_t run = held_prefix(data + i, length - i, lines);
            held.append(source + i, run);
            i += run;
        }
        source = held.data();
        length = held.size();
    }
    std::size_t n = copy_text(dest, capacity, source, length);
    if (lines && n < length && n > 0 && dest[n - 1] == '\r') dest[--n] = '\0';
    return n;
}

#ifdef __SSE2__
namespace {

// Whether the zero-terminated text in a field of capacity bytes, a multiple of 64, is held as it
// is (what follows its end may be anything). A loaded log fills hundreds of fields, nearly all
// held already: each is looked at 64 bytes at a time, its length found on the way.
template <bool lines>
bool field_is_held(const unsigned char* field, std::size_t capacity) {
    std::uint64_t carry = 0;
    for (std::size_t at = 0; at < capacity; at += 64) {
        const HeldMasks m = held_masks<lines>(field + at);
        const std::uint64_t end = m.zero & (0 - m.zero);  // the terminator, when in this block
        const std::uint64_t text = end != 0 ? end - 1 : ~std::uint64_t{0};
        std::uint64_t leads = m.leads & text;
        const std::uint64_t trails = trails_of(leads, carry);
        // A lead just before the terminator has it, a zero, as its trail.
        if (((m.bad | (m.trail_only & ~trails)) & text) != 0 || (m.below_trails & trails & (text | end)) != 0) {
            return false;
        }
        if (end != 0) return true;
    }
    return false;  // no terminator: cut as a copy is
}

}  // namespace
#endif

void hold_text(char* field, std::size_t capacity, bool lines) {
#ifdef __SSE2__
    const auto* bytes = reinterpret_cast<const unsigned char*>(field);
    if (capacity % 64 == 0 && (lines ? field_is_held<true>(bytes, capacity) : field_is_held<false>(bytes, capacity))) {
        return;
    }
#endif
    copy_held_text(field, capacity, field, strnlen(field, capacity), lines);
}
