// Making loaded bytes showable.
#include "model/showable.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#endif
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

// Which of 64 bytes are leads, bytes that may not be a trail (below 0x40, 0x7F, 0xFD to 0xFF),
// and bytes that may not start a character (0x80, 0xA0, 0xFD to 0xFF); and, for a file whose
// texts are to be known plain, CRs and LFs, with the control bytes no text shows (all but tab, CR
// and LF) and 0x7F among those that may not start one.
struct ByteMasks {
    std::uint64_t leads = 0, bad_trail = 0, bad_start = 0, cr = 0, lf = 0;
};

#ifndef __SSE2__
// What a byte can be, as bits: a lead of a two-byte character; a byte no character starts with;
// a byte that can follow a lead; a control byte or 0x7F that no text shows, CR and LF apart; CR;
// LF.
enum : unsigned char { kLead = 1, kNeverStarts = 2, kTrail = 4, kHidden = 8, kCr = 16, kLf = 32 };

constexpr std::array<unsigned char, 256> byte_classes() {
    std::array<unsigned char, 256> classes{};
    for (int b = 0; b < 256; ++b) {
        const auto c = static_cast<unsigned char>(b);
        const bool hidden = (b < 0x20 && b != '\t' && b != '\r' && b != '\n') || b == 0x7F;
        classes[b] = static_cast<unsigned char>((is_sjis_lead(c) ? kLead : 0) | (is_never_shown(c) ? kNeverStarts : 0) |
                                                (is_sjis_trail(c) ? kTrail : 0) | (hidden ? kHidden : 0) |
                                                (b == '\r' ? kCr : 0) | (b == '\n' ? kLf : 0));
    }
    return classes;
}

constexpr std::array<unsigned char, 256> kClasses = byte_classes();

template <bool plain>
ByteMasks byte_masks(const unsigned char* data) {
    ByteMasks m;
    for (int j = 0; j < 64; ++j) {
        const unsigned char c = kClasses[data[j]];
        m.leads |= static_cast<std::uint64_t>(c & kLead) << j;
        m.bad_start |= static_cast<std::uint64_t>((c & kNeverStarts) >> 1) << j;
        m.bad_trail |= static_cast<std::uint64_t>(((c & kTrail) >> 2) ^ 1) << j;
        if constexpr (plain) {
            m.bad_start |= static_cast<std::uint64_t>((c & kHidden) >> 3) << j;
            m.cr |= static_cast<std::uint64_t>((c & kCr) >> 4) << j;
            m.lf |= static_cast<std::uint64_t>((c & kLf) >> 5) << j;
        }
    }
    return m;
}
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

// Whether each byte of v is at most high, or at least low, unsigned.
inline __m128i at_most(__m128i v, char high) { return _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(high)), v); }
inline __m128i at_least(__m128i v, char low) { return _mm_cmpeq_epi8(_mm_max_epu8(v, _mm_set1_epi8(low)), v); }

// The masks of the 64 bytes at data, sixteen bytes compared at a time; the control bytes, CRs
// and LFs only when plain is asked for.
template <bool plain>
ByteMasks byte_masks(const unsigned char* data) {
    ByteMasks m;
    for (int j = 0; j < 64; j += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + j));
        const __m128i lead = _mm_or_si128(in_range(v, '\x81', '\x9f'), in_range(v, '\xe0', '\xfc'));
        const __m128i high = at_least(v, '\xfd');
        const __m128i del = _mm_cmpeq_epi8(v, _mm_set1_epi8('\x7f'));
        // 0x80 and 0xA0 are the bytes that are 0x80 once bit 5 is cleared.
        __m128i bad_start = _mm_or_si128(
            high, _mm_cmpeq_epi8(_mm_and_si128(v, _mm_set1_epi8('\xdf')), _mm_set1_epi8('\x80')));
        const __m128i bad_trail = _mm_or_si128(_mm_or_si128(at_most(v, '\x3f'), del), high);
        if constexpr (plain) {
            const __m128i cr = _mm_cmpeq_epi8(v, _mm_set1_epi8('\r'));
            const __m128i lf = _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'));
            const __m128i allowed = _mm_or_si128(_mm_or_si128(cr, lf), _mm_cmpeq_epi8(v, _mm_set1_epi8('\t')));
            bad_start = _mm_or_si128(_mm_or_si128(bad_start, del), _mm_andnot_si128(allowed, at_most(v, '\x1f')));
            m.cr |= bits(cr, j);
            m.lf |= bits(lf, j);
        }
        m.leads |= bits(lead, j);
        m.bad_start |= bits(bad_start, j);
        m.bad_trail |= bits(bad_trail, j);
    }
    return m;
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define BATTLENOTE_AVX2 1
// The same, 32 bytes at a time, for processors that can.
#define AVX2 __attribute__((target("avx2")))

AVX2 inline __m256i in_range(__m256i v, char low, char high) {
    const __m256i shifted = _mm256_sub_epi8(v, _mm256_set1_epi8(low));
    return _mm256_cmpeq_epi8(_mm256_min_epu8(shifted, _mm256_set1_epi8(static_cast<char>(high - low))), shifted);
}

AVX2 inline std::uint64_t bits(__m256i v, int j) {
    return static_cast<std::uint64_t>(static_cast<unsigned>(_mm256_movemask_epi8(v))) << j;
}

AVX2 inline __m256i at_most(__m256i v, char high) {
    return _mm256_cmpeq_epi8(_mm256_min_epu8(v, _mm256_set1_epi8(high)), v);
}

template <bool plain>
AVX2 ByteMasks byte_masks_avx2(const unsigned char* data) {
    ByteMasks m;
    for (int j = 0; j < 64; j += 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + j));
        const __m256i lead = _mm256_or_si256(in_range(v, '\x81', '\x9f'), in_range(v, '\xe0', '\xfc'));
        const __m256i high = _mm256_cmpeq_epi8(_mm256_max_epu8(v, _mm256_set1_epi8('\xfd')), v);
        const __m256i del = _mm256_cmpeq_epi8(v, _mm256_set1_epi8('\x7f'));
        __m256i bad_start = _mm256_or_si256(
            high, _mm256_cmpeq_epi8(_mm256_and_si256(v, _mm256_set1_epi8('\xdf')), _mm256_set1_epi8('\x80')));
        const __m256i bad_trail = _mm256_or_si256(_mm256_or_si256(at_most(v, '\x3f'), del), high);
        if constexpr (plain) {
            const __m256i cr = _mm256_cmpeq_epi8(v, _mm256_set1_epi8('\r'));
            const __m256i lf = _mm256_cmpeq_epi8(v, _mm256_set1_epi8('\n'));
            const __m256i allowed =
                _mm256_or_si256(_mm256_or_si256(cr, lf), _mm256_cmpeq_epi8(v, _mm256_set1_epi8('\t')));
            bad_start =
                _mm256_or_si256(_mm256_or_si256(bad_start, del), _mm256_andnot_si256(allowed, at_most(v, '\x1f')));
            m.cr |= bits(cr, j);
            m.lf |= bits(lf, j);
        }
        m.leads |= bits(lead, j);
        m.bad_start |= bits(bad_start, j);
        m.bad_trail |= bits(bad_trail, j);
    }
    return m;
}
#endif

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

// Where a walk of whole blocks stands: whether the block before ended with a lead, whose trail
// opens the next, or with a CR.
struct BlockWalk {
    std::uint64_t carry = 0, cr_before = 0;
};

// Whether the 64 bytes of masks m are showable as they are (and plain, when asked), after the
// blocks walk went through; walk then stands after them.
template <bool plain>
inline bool take_block(const ByteMasks& m, BlockWalk& walk) {
    std::uint64_t leads = m.leads;
    std::uint64_t carry = walk.carry;
    const std::uint64_t trails = trails_of(leads, carry);
    // A trail must be a byte that can follow a lead; a character must not start with a byte no
    // character starts with.
    std::uint64_t bad = (trails & m.bad_trail) | (~trails & m.bad_start);
    if constexpr (plain) {
        // A CR is plain right before a LF only, which may open the next block, and a LF right
        // after a CR only.
        constexpr std::uint64_t last = std::uint64_t{1} << 63;
        bad |= (m.cr & ~(m.lf >> 1) & ~last) | (walk.cr_before & ~m.lf) | (m.lf & ~((m.cr << 1) | walk.cr_before));
        walk.cr_before = m.cr >> 63;
    }
    if (bad != 0) return false;
    walk.carry = carry;
    return true;
}

// How far whole blocks of the size bytes at data are showable (and plain), and where the walk
// stands there.
struct BlocksTaken {
    std::size_t end = 0;
    BlockWalk walk;
};

template <bool plain>
BlocksTaken take_blocks(const unsigned char* data, std::size_t size) {
    BlocksTaken taken;
    while (taken.end + 64 <= size && take_block<plain>(byte_masks<plain>(data + taken.end), taken.walk)) taken.end += 64;
    return taken;
}

#ifdef BATTLENOTE_AVX2
template <bool plain>
AVX2 BlocksTaken take_blocks_avx2(const unsigned char* data, std::size_t size) {
    BlocksTaken taken;
    while (taken.end + 64 <= size && take_block<plain>(byte_masks_avx2<plain>(data + taken.end), taken.walk)) {
        taken.end += 64;
    }
    return taken;
}

std::atomic<bool> wide_walk_allowed{true};

bool has_avx2() {
    static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
    return has && wide_walk_allowed.load(std::memory_order_relaxed);
}
#endif

// Whether the size bytes at data hold no control byte but tab and CR LF, and no 0x7F; cr_before
// says the byte before them was a CR.
bool plain_bytes(const unsigned char* data, std::size_t size, bool cr_before) {
    if (cr_before && (size == 0 || data[0] != '\n')) return false;
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char b = data[i];
        const bool bad = b == '\r'   ? i + 1 == size || data[i + 1] != '\n'
                         : b == '\n' ? (i == 0 ? !cr_before : data[i - 1] != '\r')
                                     : (b < 0x20 && b != '\t') || b == 0x7F;
        if (bad) return false;
    }
    return true;
}

// The length of the longest start of the size bytes at data that is showable as it is; with
// want_plain, plain tells whether they are all showable and plain, as make_showable tells.
template <bool want_plain>
std::size_t showable_prefix(const unsigned char* data, std::size_t size, bool* plain) {
    // Whole blocks first; the first block that is not showable (or not plain), and the rest, are
    // walked.
#ifdef BATTLENOTE_AVX2
    const BlocksTaken taken = has_avx2() ? take_blocks_avx2<want_plain>(data, size) : take_blocks<want_plain>(data, size);
#else
    const BlocksTaken taken = take_blocks<want_plain>(data, size);
#endif
    std::size_t i = taken.end;
    if constexpr (want_plain) {
        *plain = size - i < 64 && plain_bytes(data + i, size - i, taken.walk.cr_before != 0);
    }
    const std::uint64_t carry = taken.walk.carry;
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

std::size_t showable_prefix(const unsigned char* data, std::size_t size) {
    return showable_prefix<false>(data, size, nullptr);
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

void allow_wide_showable_walk(bool allowed) {
#ifdef BATTLENOTE_AVX2
    wide_walk_allowed.store(allowed, std::memory_order_relaxed);
#else
    (void)allowed;
#endif
}

bool make_showable(std::string& bytes) {
    // Most files need nothing: they are walked once and not copied.
    bool plain = false;
    const std::size_t i = showable_prefix<true>(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &plain);
    if (i == bytes.size()) return plain;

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
    return false;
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
