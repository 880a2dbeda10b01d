// Writing, reading and restoring the recovery copy. One walk lists the fields in their order;
// the writer appends them and the reader takes them back, bounded and range-checked.
#include "program/recovery_copy.h"

#include <climits>
#include <cstring>
#include <memory>

#include "model/names.h"
#include "program/screens.h"
#include "program/turn_screen.h"

namespace {

inline constexpr char kMark[] = "BNRC";

// Every field of the copy, in order. current_turn comes first, as it decides which screen's
// controls follow.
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
        v.text(turn.comment);
        v.flag(s.turn_committed[t]);
    }
    v.number(s.opponent_first, 0, 1);
    v.text(s.self_player_name);
    v.text(s.opponent_player_name);
    v.text(s.selection_comment);
    for (auto& moves : s.preset_moves)
        for (auto& move : moves) v.text(move);

    if (s.current_turn == 0) {
        v.text(screen.self_player);
        v.text(screen.opponent_player);
        for (int k = 0; k < kTeamSize; ++k) {
            v.text(screen.self_name[k]);
            v.text(screen.self_item[k]);
            v.text(screen.opponent_name[k]);
        }
        v.text(screen.selection_comment);
    } else {
        v.number(screen.weather, 0, kWeatherCount - 1);
        v.text(screen.first_action);
        v.text(screen.second_action);
        v.number(screen.self_creature, 0, kPicks - 1);
        v.number(screen.self_status, 0, kStatusCount - 1);
        v.text(screen.self_other_status);
        v.text(screen.self_hp);
        v.number(screen.opponent_creature, 0, kTeamSize - 1);
        v.number(screen.opponent_status, 0, kStatusCount - 1);
        v.text(screen.opponent_other_status);
        v.text(screen.opponent_hp);
        v.text(screen.turn_comment);
        for (auto& caption : screen.preset_move) v.text(caption);
    }
    v.dialog_texts_follow();
    v.text(screen.dialog_path);
    v.text(screen.dialog_title);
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
    void dialog_texts_follow() {}
};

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
    template <std::size_t N>
    void text(char (&text)[N]) {
        std::uint32_t length;
        if (!take(length, 2)) return;
        // A text the program could not hold, or one with a zero byte, which no control gives.
        if (length >= N || end - p < static_cast<std::ptrdiff_t>(length) ||
            std::memchr(p, 0, length) != nullptr) {
            ok = false;
            return;
        }
        std::memcpy(text, p, length);
        text[length] = '\0';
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
    if (program.state.current_turn == 0) {
        tk.get_text(c.self_player, screen.self_player, kShortText);
        tk.get_text(c.opponent_player, screen.opponent_player, kShortText);
        for (int k = 0; k < kTeamSize; ++k) {
            tk.get_text(c.self_name[k], screen.self_name[k], kShortText);
            tk.get_text(c.self_item[k], screen.self_item[k], kShortText);
            tk.get_text(c.opponent_name[k], screen.opponent_name[k], kShortText);
        }
        tk.get_text(c.comment, screen.selection_comment, kSelectionText);
    } else {
        screen.weather = choice_of(tk, c.weather);
        tk.get_text(c.first_action, screen.first_action, kActionText);
        tk.get_text(c.second_action, screen.second_action, kActionText);
        screen.self_creature = choice_of(tk, c.self_creature);
        screen.self_status = choice_of(tk, c.self_status);
        tk.get_text(c.self_other_status, screen.self_other_status, kShortText);
        tk.get_text(c.self_hp, screen.self_hp, kHpText);
        screen.opponent_creature = choice_of(tk, c.opponent_creature);
        screen.opponent_status = choice_of(tk, c.opponent_status);
        tk.get_text(c.opponent_other_status, screen.opponent_other_status, kShortText);
        tk.get_text(c.opponent_hp, screen.opponent_hp, kHpText);
        tk.get_text(c.comment, screen.turn_comment, kActionText);
        for (int j = 0; j < kPresetMoves; ++j) tk.get_text(c.preset_move[j], screen.preset_move[j], kShortText);
    }
    std::memcpy(screen.dialog_path, program.dialog_path, sizeof screen.dialog_path);
    std::memcpy(screen.dialog_title, program.dialog_title, sizeof screen.dialog_title);
    screen.dialog_path[kDialogTextBytes - 1] = '\0';
    screen.dialog_title[kDialogTextBytes - 1] = '\0';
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
    if (!reader.ok || reader.p != reader.end || !picks_sound(copy.state)) return CopyRead::damaged;
    return CopyRead::read;
}

void restore_recovery_copy(Program& program, const RecoveryCopy& copy) {
    MatchState& s = program.state;
    Controls& c = program.controls;
    Toolkit& tk = *program.toolkit;
    const ScreenValues& screen = copy.screen;
    if (copy.state.current_turn == 0) {
        // The pick and lead buttons show the picks and the lead: made again by picking.
        std::memcpy(&s, &copy.state, sizeof s);
        // As the entry screen was built: no picks, the lead on the first row.
        for (std::int32_t& pick : s.chosen) pick = kNoPick;
        s.opponent_lead = 0;
        for (const std::int32_t pick : copy.state.chosen)
            if (pick != kNoPick) pick_creature(program, pick);
        mark_opponent_lead(program, copy.state.opponent_lead);
        tk.set_text(c.self_player, screen.self_player);
        tk.set_text(c.opponent_player, screen.opponent_player);
        for (int k = 0; k < kTeamSize; ++k) {
            tk.set_text(c.self_name[k], screen.self_name[k]);
            tk.set_text(c.self_item[k], screen.self_item[k]);
            tk.set_text(c.opponent_name[k], screen.opponent_name[k]);
        }
        tk.set_text(c.comment, screen.selection_comment);
    } else {
        // The turn screen is built from the copy's picks and sets turn 1 as a first move does;
        // the copy's own turn and actives then stand again.
        std::memcpy(&s, &copy.state, sizeof s);
        build_turn_screen(program);
        std::memcpy(&s, &copy.state, sizeof s);
        tk.choose_item(c.weather, screen.weather);
        tk.set_text(c.first_action, screen.first_action);
        tk.set_text(c.second_action, screen.second_action);
        tk.choose_item(c.self_creature, screen.self_creature);
        tk.choose_item(c.self_status, screen.self_status);
        tk.set_text(c.self_other_status, screen.self_other_status);
        tk.set_text(c.self_hp, screen.self_hp);
        tk.choose_item(c.opponent_creature, screen.opponent_creature);
        tk.choose_item(c.opponent_status, screen.opponent_status);
        tk.set_text(c.opponent_other_status, screen.opponent_other_status);
        tk.set_text(c.opponent_hp, screen.opponent_hp);
        tk.set_text(c.comment, screen.turn_comment);
        for (int j = 0; j < kPresetMoves; ++j) tk.set_text(c.preset_move[j], screen.preset_move[j]);
        show_first_mover(program, s.opponent_first);
    }
    std::memcpy(program.dialog_path, screen.dialog_path, sizeof program.dialog_path);
    std::memcpy(program.dialog_title, screen.dialog_title, sizeof program.dialog_title);
}
