// Writing a log straight into its output string: the writers copy each piece in place after one
// check of the room for it, and copy a field's text in runs found sixteen bytes at a time.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "logs/log_output.h"
#include "logs/log_texts.h"
#include "model/format.h"

// A cursor into out, which is grown ahead of it a few pages at a time (each growth fills the
// new room with zeros, about as many bytes as the log has), instead of an append that checks and
// copies through the string for every piece.
class LogCursor {
public:
    explicit LogCursor(std::string& out) : out_(out) {}

    // Over out from its start: the bytes it holds, an earlier log's, are room that needs no
    // filling before it is written.
    void start() {
        at_ = out_.data();
        end_ = at_ + out_.size();
    }

    // Room for n more bytes at the cursor; returns where they go.
    char* room(std::size_t n) {
        if (static_cast<std::size_t>(end_ - at_) < n) grow(n);
        return at_;
    }
    void advance(std::size_t n) { at_ += n; }

    void put(const char* bytes, std::size_t n) {
        std::memcpy(room(n), bytes, n);
        at_ += n;
    }
    void put(const char* text) { put(text, std::strlen(text)); }
    void put(char c) {
        *room(1) = c;
        ++at_;
    }
    void put_line_end() { put("\r\n", 2); }

    template <const auto& literal>
    void put_literal() {
        put(CrLfLiteral<literal>::bytes.data(), CrLfLiteral<literal>::length);
    }

    void put_number(std::int64_t number) { at_ += decimal_text(number, room(21)); }

    // Cuts out to what was written.
    void finish() { out_.resize(static_cast<std::size_t>(at_ - out_.data())); }

private:
    void grow(std::size_t n) {
        constexpr std::size_t kStep = 8192;
        const auto used = static_cast<std::size_t>(at_ - out_.data());
        out_.resize(std::max(out_.size() + kStep, used + n));
        at_ = out_.data() + used;
        end_ = out_.data() + out_.size();
    }

    std::string& out_;
    char* at_ = nullptr;
    char* end_ = nullptr;
};

// The bytes a writer does not copy as they are, besides the zero that ends a field's text.
template <char... bytes>
struct ByteSet {
    static bool has(char c) { return ((c == bytes) || ...); }
#ifdef __SSE2__
    static __m128i match(__m128i v) {
        return (_mm_cmpeq_epi8(v, _mm_setzero_si128()) | ... | _mm_cmpeq_epi8(v, _mm_set1_epi8(bytes)));
    }
#endif
};

// Copies the text of a field from p on into out up to its first byte of Set, its terminating zero
// or end, the end of the field's buffer; returns where it stopped. The whole buffer may be read:
// most texts end within sixteen bytes, and their end and the bytes of Set are found in one pass.
template <class Set>
const char* copy_plain(LogCursor& out, const char* p, const char* const end) {
#ifdef __SSE2__
    while (end - p >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // The sixteen bytes are copied whole; the cursor keeps those before the first stop.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out.room(16)), bytes);
        const int mask = _mm_movemask_epi8(Set::match(bytes));
        if (mask == 0) {
            out.advance(16);
            p += 16;
            continue;
        }
        const int at = __builtin_ctz(static_cast<unsigned>(mask));
        out.advance(static_cast<std::size_t>(at));
        return p + at;
    }
#endif
    while (p != end && *p != '\0' && !Set::has(*p)) out.put(*p++);
    return p;
}

// A text field of the match, up to its terminating zero (or its whole buffer, should it lack
// one), each LF stored as CR LF: what put_field writes.
template <std::size_t N>
void put_field(LogCursor& out, const char (&field)[N]) {
    const char* const end = field + N;
    for (const char* p = field;;) {
        p = copy_plain<ByteSet<'\n'>>(out, p, end);
        if (p == end || *p == '\0') return;
        out.put_line_end();
        ++p;
    }
}

// A comment field without its CR bytes, each LF stored as CR LF.
template <std::size_t N>
void put_comment_without_cr(LogCursor& out, const char (&field)[N]) {
    const char* const end = field + N;
    for (const char* p = field;;) {
        p = copy_plain<ByteSet<'\r', '\n'>>(out, p, end);
        if (p == end || *p == '\0') return;
        if (*p == '\n') out.put_line_end();
        ++p;
    }
}

// " HP％ status " of a creature's state, as put_hp_and_status writes it.
inline void put_hp_and_status(LogCursor& out, std::int32_t hp_percent, const char* status) {
    out.put(' ');
    out.put_number(hp_percent);
    out.put_literal<log_percent>();
    out.put(' ');
    out.put(status);
    out.put(' ');
}
