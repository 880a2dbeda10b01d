// Writing, reading and restoring the recovery copy. One walk lists the fields in their order;
// the writer appends them and the reader takes them back, bounded and range-checked.
#include "program/recovery_copy.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <span>

#include "model/names.h"
#include "model/sjis.h"
#include "program/entry_screen.h"
#include "program/follow_creature.h"
#include "program/turn_marks.h"
#include "program/turn_screen.h"

namespace {

inline constexpr char kMark[] = "BNRC";

// Calls f with each row of the screen shown at current_turn whose control the copy keeps, in the
// copy's order.
template <typename F>
void for_each_kept_row(int current_turn, F f) {
    const std::span<const ControlRow> rows = screen_rows_for_turn(current_turn);
    const ControlRow* kept[kSlotCount];
    int count = 0;
    for (const ControlRow& row : rows)
        if (row.keep.kind != Keep::nothing) kept[count++] = &row;
    if (current_turn == 0) {
        std::stable_sort(kept, kept + count, [](const ControlRow* a, const ControlRow* b) {
            return a->y != b->y ? a->y < b->y : a->x < b->x;
        });
    }
    for (int i = 0; i < count; ++i) f(*kept[i]);
}

// Every field of the copy, in order. current_turn comes first, as it decides which screen's
// controls follow. Texts are of three kinds: one line of code page 932 (text), a multi-line
// comment (lines) and the dialogs' paths and file names in the system's own bytes (native).
template <typename Visitor>
void walk_copy(Visitor& v, MatchState& s, ScreenValues& screen) {
    v.number(s.current_turn, 0, kTurns);
    for (CreatureRecord* team : {s.self_team, s.opponent_team}) {
        for (int k = 0; k < kTeamSize; ++k) {
            CreatureRecord& c = team[k];
            v.text(c.name);
            v.text(c.item);
            for (int t = 0; t < kTurns; ++t) {
                v.number(c.hp_percent[t], INT32_MIN, INT32_MAX);
                v.number(c.status[t], 0, kStatusCount - 1);
                v.text(c.other_status[t]);
            }
        }
    }
    for (std::int32_t& pick : s.chosen) v.number(pick, kNoPick, kTeamSize - 1);
    v.number(s.opponent_lead, 0, kTeamSize - 1);
    for (int t = 0; t < kTurns; ++t) {
        TurnRecord& turn = s.turns[t];
        v.text(turn.first_action);
        v.text(turn.second_action);
        v.number(turn.opponent_first, 0, 1);
        v.number(turn.self_active, 0, kTeamSize - 1);
        v.number(turn.opponent_active, 0, kTeamSize - 1);
        v.number(turn.weather, 0, kWeatherCount - 1);
        v.lines(turn.comment);
        v.flag(s.turn_committed[t]);
    }
    v.number(s.opponent_first, 0, 1);
    v.text(s.self_player_name);
    v.text(s.opponent_player_name);
    v.lines(s.selection_comment);
    for (auto& moves : s.preset_moves)
        for (auto& move : moves) v.text(move);

    for_each_kept_row(s.current_turn, [&](const ControlRow& row) {
        v.kept(screen[row.slot], row.keep, row.kind == ControlKind::multi_line_edit);
    });
    v.dialog_texts_follow();
    v.native(screen.dialog_path);
    v.native(screen.dialog_title);
}

std::size_t bounded_length(const char* text, std::size_t limit) {
    const void* end = std::memchr(text, '\0', limit);
    return end != nullptr ? static_cast<std::size_t>(static_cast<const char*>(end) - text) : limit;
}

void put_bytes(std::string& out, std::uint64_t value, int count) {
    char bytes[8];
    for (int i = 0; i < count; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    out.append(bytes, static_cast<std::size_t>(count));
}

struct CopyWriter {
    std::string& out;
    std::size_t match_end = 0;

    void number(std::int32_t& value, std::int32_t, std::int32_t) {
        put_bytes(out, static_cast<std::uint32_t>(value), 4);
    }
    void flag(std::uint8_t& value) {
        std::int32_t n = value;
        number(n, 0, 1);
    }
    template <std::size_t N>
    void text(char (&text)[N]) {
        const std::size_t length = bounded_length(text, N - 1);
        put_bytes(out, length, 2);
        out.append(text, length);
    }
    template <std::size_t N>
    void lines(char (&field)[N]) { text(field); }
    template <std::size_t N>
    void native(char (&field)[N]) { text(field); }
    void kept(KeptValue& value, Keep keep, bool) {
        if (keep.kind == Keep::choice) {
            number(value.choice, 0, keep.limit - 1);
        } else {
            put_bytes(out, value.text.size(), 2);
            out += value.text;
        }
    }
    void dialog_texts_follow() { match_end = out.size(); }
};

// Counts the bytes the writer will append, so that the copy is made in one allocation.
struct CopySize {
    std::size_t bytes = 0;

    void number(std::int32_t&, std::int32_t, std::int32_t) { bytes += 4; }
    void flag(std::uint8_t&) { bytes += 4; }
    template <std::size_t N>
    void text(char (&text)[N]) {
        bytes += 2 + bounded_length(text, N - 1);
    }
    template <std::size_t N>
    void lines(char (&field)[N]) { text(field); }
    template <std::size_t N>
    void native(char (&field)[N]) { text(field); }
    void kept(KeptValue& value, Keep keep, bool) { bytes += keep.kind == Keep::choice ? 4 : 2 + value.text.size(); }
    void dialog_texts_follow() {}
};

enum class TextKind { line, lines, native };

// Whether bytes are code page 932 text as every window shows it (whole two-byte characters, no
// byte that stands for nothing) without control bytes, but for tab, and for CR and LF in a
// multi-line text.
bool held_text(const unsigned char* bytes, std::size_t length, bool multi_line) {
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char b = bytes[i];
        if (is_sjis_lead(b)) {
            if (i + 1 == length || !is_sjis_trail(bytes[i + 1])) return false;
            ++i;
        } else if (b == 0x80 || b == 0xA0 || b >= 0xFD || b == 0x7F) {
            return false;
        } else if (b < 0x20 && b != '\t' && !(multi_line && (b == '\r' || b == '\n'))) {
            return false;
        }
    }
    return true;
}

struct CopyReader {
    const unsigned char* p;
    const unsigned char* end;
    bool ok = true;

    bool take(std::uint32_t& value, int count) {
        if (!ok || end - p < count) return ok = false;
        value = 0;
        for (int i = 0; i < count; ++i) value |= static_cast<std::uint32_t>(p[i]) << (8 * i);
        p += count;
        return true;
    }
    void number(std::int32_t& value, std::int32_t low, std::int32_t high) {
        std::uint32_t raw;
        if (!take(raw, 4)) return;
        const auto n = static_cast<std::int32_t>(raw);
        if (n < low || n > high) {
            ok = false;
            return;
        }
        value = n;
    }
    void flag(std::uint8_t& value) {
        std::int32_t n = 0;
        number(n, 0, 1);
        value = static_cast<std::uint8_t>(n);
    }
    // Whether length bytes at p can be a text of at most limit - 1 bytes: one the program could
    // not hold, one with a zero byte, which no control gives, and a code page 932 text other
    // than the program's edits and loaded files give are refused.
    bool takes_text(std::uint32_t length, std::size_t limit, TextKind kind) {
        if (!ok) return false;
        if (length >= limit || end - p < static_cast<std::ptrdiff_t>(length) ||
            std::memchr(p, 0, length) != nullptr ||
            (kind != TextKind::native && !held_text(p, length, kind == TextKind::lines)))
            ok = false;
        return ok;
    }
    template <std::size_t N>
    void field(char (&text)[N], TextKind kind) {
        std::uint32_t length;
        if (!take(length, 2) || !takes_text(length, N, kind)) return;
        std::memcpy(text, p, length);
        text[length] = '\0';
        p += length;
    }
    template <std::size_t N>
    void text(char (&text)[N]) { field(text, TextKind::line); }
    template <std::size_t N>
    void lines(char (&text)[N]) { field(text, TextKind::lines); }
    template <std::size_t N>
    void native(char (&text)[N]) { field(text, TextKind::native); }
    void kept(KeptValue& value, Keep keep, bool multi_line) {
        if (keep.kind == Keep::choice) {
            number(value.choice, 0, keep.limit - 1);
            return;
        }
        std::uint32_t length;
        if (!take(length, 2) ||
            !takes_text(length, static_cast<std::size_t>(keep.limit), multi_line ? TextKind::lines : TextKind::line))
            return;
        value.text.assign(reinterpret_cast<const char*>(p), length);
        p += length;
    }
    void dialog_texts_follow() {}
};

// A drop-down list without a selection counts as its first item, as the program reads it.
std::int32_t choice_of(Toolkit& tk, ControlHandle combobox) {
    const int choice = tk.read_choice(combobox);
    return choice < 0 ? 0 : choice;
}

void read_screen(Program& program, ScreenValues& screen) {
    Toolkit& tk = *program.toolkit;
    const Controls& c = program.controls;
    for_each_kept_row(program.state.current_turn, [&](const ControlRow& row) {
        KeptValue& value = screen[row.slot];
        if (row.keep.kind == Keep::choice) {
            value.choice = choice_of(tk, c[row.slot]);
            return;
        }
        value.text.assign(static_cast<std::size_t>(row.keep.limit), '\0');
        tk.get_text(c[row.slot], value.text.data(), row.keep.limit);
        value.text.resize(std::strlen(value.text.c_str()));
    });
    std::memcpy(screen.dialog_path, program.dialog_path, sizeof screen.dialog_path);
    std::memcpy(screen.dialog_title, program.dialog_title, sizeof screen.dialog_title);
    screen.dialog_path[kDialogTextBytes - 1] = '\0';
    screen.dialog_title[kDialogTextBytes - 1] = '\0';
}

// The stored turns are one unbroken run from turn 1, and the turn on screen follows a stored
// one (or is turn 1).
bool turns_sound(const MatchState& s) {
    int stored = 0;
    while (stored < kTurns && s.turn_committed[stored] == 1) ++stored;
    for (int t = stored; t < kTurns; ++t)
        if (s.turn_committed[t] != 0) return false;
    return s.current_turn <= stored + 1;
}

// The picks are kept in order and without a repeat, and a turn is shown only with three.
bool picks_sound(const MatchState& s) {
    bool seen[kTeamSize] = {};
    bool gap = false;
    for (const std::int32_t pick : s.chosen) {
        if (pick == kNoPick) {
            gap = true;
            continue;
        }
        if (gap || seen[pick]) return false;
        seen[pick] = true;
    }
    return s.current_turn == 0 || !gap;
}

}  // namespace

void write_recovery_copy(Program& program, std::int64_t written_at, std::string& out,
                         std::size_t& match_end) {
    // The screen's values are read into a scratch record of their own (some 45 KB), not kept.
    auto screen = std::make_unique<ScreenValues>();
    read_screen(program, *screen);
    CopySize size;
    walk_copy(size, program.state, *screen);
    out.clear();
    out.reserve(kRecoveryHeaderBytes + size.bytes);
    out.append(kMark, 4);
    put_bytes(out, kRecoveryCopyVersion, 2);
    put_bytes(out, static_cast<std::uint64_t>(written_at), 8);
    CopyWriter writer{out};
    walk_copy(writer, program.state, *screen);
    match_end = writer.match_end;
}

CopyRead read_recovery_copy(std::string_view bytes, RecoveryCopy& copy) {
    if (bytes.empty()) return CopyRead::empty;
    if (bytes.size() > kRecoveryCopyLimit) return CopyRead::too_large;
    if (bytes.size() < kRecoveryHeaderBytes || bytes.substr(0, 4) != std::string_view(kMark, 4))
        return CopyRead::not_a_copy;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    if ((p[4] | p[5] << 8) != kRecoveryCopyVersion) return CopyRead::other_version;
    std::uint64_t time = 0;
    for (int i = 0; i < 8; ++i) time |= static_cast<std::uint64_t>(p[6 + i]) << (8 * i);
    copy.written_at = static_cast<std::int64_t>(time);
    CopyReader reader{p + kRecoveryHeaderBytes, p + bytes.size()};
    walk_copy(reader, copy.state, copy.screen);
    if (!reader.ok || reader.p != reader.end || !picks_sound(copy.state) || !turns_sound(copy.state))
        return CopyRead::damaged;
    return CopyRead::read;
}

// Puts the kept values back into the controls of the screen on show.
void restore_screen(Program& program, const ScreenValues& screen) {
    Toolkit& tk = *program.toolkit;
    const Controls& c = program.controls;
    for_each_kept_row(program.state.current_turn, [&](const ControlRow& row) {
        const KeptValue& value = screen[row.slot];
        if (row.keep.kind == Keep::choice) {
            tk.choose_item(c[row.slot], value.choice);
        } else {
            tk.set_text(c[row.slot], value.text.c_str());
        }
    });
}

void restore_recovery_copy(Program& program, const RecoveryCopy& copy) {
    MatchState& s = program.state;
    if (copy.state.current_turn == 0) {
        // The pick and lead buttons show the picks and the lead: made again by picking.
        std::memcpy(&s, &copy.state, sizeof s);
        // As the entry screen was built: no picks, the lead on the first row.
        for (std::int32_t& pick : s.chosen) pick = kNoPick;
        s.opponent_lead = 0;
        for (const std::int32_t pick : copy.state.chosen)
            if (pick != kNoPick) pick_creature(program, pick);
        mark_opponent_lead(program, copy.state.opponent_lead);
        restore_screen(program, copy.screen);
    } else {
        // The turn screen is built from the copy's picks and sets turn 1 as a first move does;
        // the copy's own turn and actives then stand again.
        std::memcpy(&s, &copy.state, sizeof s);
        build_turn_screen(program);
        std::memcpy(&s, &copy.state, sizeof s);
        restore_screen(program, copy.screen);
        show_first_mover(program, s.opponent_first);
    }
    std::memcpy(program.dialog_path, copy.screen.dialog_path, sizeof program.dialog_path);
    std::memcpy(program.dialog_title, copy.screen.dialog_title, sizeof program.dialog_title);
    note_shown_values(program);
}
