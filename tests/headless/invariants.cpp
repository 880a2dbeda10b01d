// The checks of the match state and of text logs shared by the soak test and the fuzz targets.
#include "headless/invariants.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "logs/log_output.h"
#include "logs/log_texts.h"
#include "logs/log_writers.h"
#include "logs/text_log_reader.h"
#include "model/names.h"
#include "model/showable.h"

namespace {

// A fixed-size field counts as terminated when a zero byte lies anywhere within its N bytes. view
// uses strnlen, so it never reads past N either way.
template <std::size_t N>
bool terminated(const char (&field)[N]) {
    return std::memchr(field, '\0', N) != nullptr;
}

template <std::size_t N>
std::string_view view(const char (&field)[N]) {
    return std::string_view(field, strnlen(field, N));
}

// A half-open range: inside(0, 2) and inside(1, 2) hold, inside(2, 2) does not.
bool inside(int value, int count) { return value >= 0 && value < count; }

bool all_showable(std::string_view bytes);

// A text as a window gives it: showable, without a control byte but tab (and CR and LF in a text
// of lines). Only such texts are held, whatever a file or a paste brought.
template <std::size_t N>
bool held(const char (&field)[N], bool lines = false) {
    // An unterminated field is refused before view, so the byte checks below never run on a text
    // without its zero.
    if (!terminated(field)) return false;
    const std::string_view text = view(field);
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        // 0x7F and bytes below 0x20 are refused, except tab, and CR or LF only when lines is set.
        // So a comment "a\r\nb" passes with lines, while a name holding an LF fails.
        if (b == 0x7F || (b < 0x20 && b != '\t' && !(lines && (b == '\r' || b == '\n')))) return false;
    }
    return all_showable(text);
}

// Every text field is checked in a fixed order, and only the first failing one is named. Turn
// comments and the selection comment are the only fields allowed line breaks.
std::string texts_fault(const MatchState& s) {
    const auto creature_fault = [](const CreatureRecord& c) {
        if (!held(c.name) || !held(c.item)) return true;
        for (const auto& other : c.other_status)
            if (!held(other)) return true;
        return false;
    };
    for (int k = 0; k < kTeamSize; ++k) {
        if (creature_fault(s.self_team[k]))
            return "a text of own creature " + std::to_string(k) + " is not terminated or not one a window gives";
        if (creature_fault(s.opponent_team[k]))
            return "a text of opponent creature " + std::to_string(k) + " is not terminated or not one a window gives";
        for (const auto& move : s.preset_moves[k])
            if (!held(move))
                return "a preset move of creature " + std::to_string(k) + " is not terminated or not one a window gives";
    }
    for (int i = 0; i < kTurns; ++i) {
        const TurnRecord& t = s.turns[i];
        if (!held(t.first_action) || !held(t.second_action) || !held(t.comment, true))
            return "a text of turn " + std::to_string(i + 1) + " is not terminated or not one a window gives";
    }
    if (!held(s.self_player_name) || !held(s.opponent_player_name) || !held(s.selection_comment, true))
        return "a player name or the selection comment is not terminated or not one a window gives";
    return {};
}

// Whether the two bytes of pair occur anywhere in text, scanning byte by byte as the reader does.
bool has_pair(std::string_view text, const char* pair) {
    // Every offset is tried, including one on a trail byte, so a pair split across two characters
    // is also found. A text shorter than two bytes never holds it.
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == pair[0] && text[i + 1] == pair[1]) return true;
    return false;
}

// Only LF counts as a line break here; a lone CR keeps the text one line.
bool one_line(std::string_view text) { return text.find('\n') == std::string_view::npos; }

// A comment as the text log holds it: without CR bytes, each line a line of the file.
bool comment_carried(std::string_view comment, std::size_t field_size) {
    // CRs are dropped first, then each line start, including the first, must not be shaped like a
    // turn heading. For "ok\r\nX" with field_size 8, lines is "ok\nX": 4 bytes plus 1 line feed
    // gives 5 < 8, so it is carried. The strict < leaves room for the terminating zero.
    std::string lines;
    for (char b : comment)
        if (b != '\r') lines += b;
    std::size_t line_feeds = 0;
    for (std::size_t start = 0;;) {
        if (turn_heading_shaped(std::string_view(lines).substr(start))) return false;
        const std::size_t lf = lines.find('\n', start);
        if (lf == std::string::npos) break;
        ++line_feeds;
        start = lf + 1;
    }
    // Read back, each line feed becomes CR LF.
    return lines.size() + line_feeds < field_size;
}

// The order in which the log lists a team, which becomes the order of the team read back.
void own_log_order(const MatchState& s, std::vector<const CreatureRecord*>& order) {
    order.clear();
    // Picked creatures come first, in pick order, then the unpicked ones in team index order.
    for (int p = 0; p < kPicks; ++p) order.push_back(&team_entry(s.self_team, s.chosen[p]));
    for (int k = 0; k < kTeamSize; ++k)
        if (!is_picked(s, k)) order.push_back(&s.self_team[k]);
}

void opponent_log_order(const MatchState& s, std::vector<const CreatureRecord*>& order) {
    order.clear();
    // The opponent's lead comes first, then the rest in team index order.
    order.push_back(&team_entry(s.opponent_team, s.opponent_lead));
    for (int k = 0; k < kTeamSize; ++k)
        if (k != s.opponent_lead) order.push_back(&s.opponent_team[k]);
}

// The reader takes the creature of the team, in log order, whose written form ("name＠item " of
// the user's, "name " of the opponent's) is the longest to begin the rest of the state line, the
// first among equal forms.
bool found_by_form(const std::vector<const CreatureRecord*>& order, const CreatureRecord& active,
                   bool with_item, std::string_view line_rest) {
    const auto form = [&](const CreatureRecord* c) {
        std::string f(view(c->name));
        if (with_item) f.append(log_at).append(view(c->item));
        return f + " ";
    };
    const CreatureRecord* found = nullptr;
    std::size_t longest = 0;
    for (const CreatureRecord* c : order) {
        const std::string f = form(c);
        // Only a strictly longer form replaces the one found, so among equal forms the earlier in
        // log order wins. With names "A" and "AB" and rest "AB 50…", "A " does not begin the rest,
        // while "AB " does.
        if (line_rest.substr(0, f.size()) == f && (found == nullptr || f.size() > longest)) {
            found = c;
            longest = f.size();
        }
    }
    // Pointers are compared: the creature in play must be exactly the entry the reader would pick,
    // not merely one with the same name.
    return found == &active;
}

// A state line of turn index i after "自分:" or "相手:", as the text log writes it.
std::string state_rest(const CreatureRecord& c, bool with_item, int i) {
    std::string rest(view(c.name));
    if (with_item) rest.append(log_at).append(view(c.item));
    // The fields follow the written line's shape: HP with log_percent, the status name, then the
    // other status after a space.
    rest += " " + std::to_string(c.hp_percent[i]) + log_percent + " " + status_name(c.status[i]) + " ";
    return rest.append(view(c.other_status[i]));
}

std::string of_turn(const char* what, int i, int value) {
    return std::string(what) + " of turn " + std::to_string(i + 1) + " is " + std::to_string(value);
}

std::string hex(std::string_view bytes) {
    std::string out;
    // Two hex digits and the zero fit in four bytes; each byte becomes two lowercase digits.
    char digits[4];
    for (unsigned char b : bytes) {
        std::snprintf(digits, sizeof digits, "%02x", b);
        out += digits;
    }
    return out;
}

// Calls text(field, size) for every text field of the match.
template <typename Text>
void for_each_text(MatchState& s, Text text) {
    // Own team first, then the opponent's; each creature's fields come before the turns' fields.
    for (CreatureRecord* team : {s.self_team, s.opponent_team}) {
        for (int k = 0; k < kTeamSize; ++k) {
            text(team[k].name, sizeof team[k].name);
            text(team[k].item, sizeof team[k].item);
            for (auto& other : team[k].other_status) text(other, sizeof other);
        }
    }
    for (TurnRecord& t : s.turns) {
        text(t.first_action, sizeof t.first_action);
        text(t.second_action, sizeof t.second_action);
        text(t.comment, sizeof t.comment);
    }
    text(s.self_player_name, sizeof s.self_player_name);
    text(s.opponent_player_name, sizeof s.opponent_player_name);
    text(s.selection_comment, sizeof s.selection_comment);
}

std::size_t count(std::string_view text, char b) {
    std::size_t n = 0;
    // Each match adds 1, since the bool comparison converts to 0 or 1.
    for (char c : text) n += c == b;
    return n;
}

// Every text reaches the HTML log escaped. The markup around the texts does not depend on which
// bytes they hold, so the log must hold as many "<", ">" and '"' as the log of the same match
// with those bytes and "&" replaced in every text; and every "&" must begin a character reference.
std::string html_escape_fault(const MatchState& s) {
    // The scratch state and texts are static, so each call reuses them. The plain copy is the
    // whole state copied bytewise, and then each text up to its zero has <, >, " and & turned into
    // x.
    static const auto plain = std::make_unique<MatchState>();
    static std::string html;
    static std::string plain_html;
    std::memcpy(plain.get(), &s, sizeof s);
    for_each_text(*plain, [](char* field, std::size_t size) {
        for (char* p = field; p < field + size && *p != '\0'; ++p)
            if (*p == '<' || *p == '>' || *p == '"' || *p == '&') *p = 'x';
    });
    write_html_log(s, html);
    write_html_log(*plain, plain_html);
    // Any unescaped <, > or " in a text would leave the real log with more of that byte than the
    // plain one.
    for (char b : {'<', '>', '"'})
        if (count(html, b) != count(plain_html, b))
            return std::string("HTML log: a text holds an unescaped ") + b;
    // Each & must begin one of the four references; any other & counts as unescaped.
    for (std::size_t amp = html.find('&'); amp != std::string::npos; amp = html.find('&', amp + 1)) {
        bool reference = false;
        for (std::string_view entity : {"&amp;", "&lt;", "&gt;", "&quot;"})
            reference = reference || html.compare(amp, entity.size(), entity) == 0;
        if (!reference) return "HTML log: a text holds an unescaped &";
    }
    return {};
}

// Every byte is part of a character a window shows: a lead byte has its trail byte, and no byte
// is 0x80, 0xA0 or 0xFD to 0xFF.
bool all_showable(std::string_view bytes) {
    // Lead bytes 0x81–0x9F and 0xE0–0xFC take the next byte as their trail, which must be
    // 0x40–0x7E or 0x80–0xFC. A lead byte at the very end meets trail 0 and fails. So 0x82 0xA0
    // passes and 0x82 0x7F fails, while 0xA1–0xDF stand alone.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == 0x80 || b == 0xA0 || b >= 0xFD) return false;
        if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) {
            const auto trail = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
            if (!((trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC))) return false;
            ++i;
        }
    }
    return true;
}

}  // namespace

std::string match_state_fault(const MatchState& s) {
    if (std::string fault = texts_fault(s); !fault.empty()) return fault;
    // Picks must fill from the front: the first kNoPick ends the scan, and every later pick must
    // also be kNoPick. {2, kNoPick, 4} fails, and {2, 2, …} fails as a double pick.
    for (int p = 0; p < kPicks; ++p) {
        const int c = s.chosen[p];
        if (c == kNoPick) {
            for (int q = p + 1; q < kPicks; ++q)
                if (s.chosen[q] != kNoPick) return "the picks are not filled from the front";
            break;
        }
        if (!inside(c, kTeamSize)) return "pick " + std::to_string(p) + " is " + std::to_string(c);
        for (int q = 0; q < p; ++q)
            if (s.chosen[q] == c) return "a creature is picked twice";
    }
    if (!inside(s.opponent_lead, kTeamSize)) return "the opponent's lead is " + std::to_string(s.opponent_lead);
    // current_turn is 0 or a turn number from 1 to kTurns.
    if (s.current_turn != 0 && !(s.current_turn >= 1 && s.current_turn <= kTurns))
        return "the turn being edited is " + std::to_string(s.current_turn);
    // Editing turn 3 needs turn_committed[1] to be 1, since turn numbers are 1-based and the flags
    // 0-based.
    if (s.current_turn >= 2 && s.turn_committed[s.current_turn - 2] != 1)
        return "turn " + std::to_string(s.current_turn) + " is edited, but the turn before it is not stored";
    if (!inside(s.opponent_first, 2)) return "the first-mover toggle is " + std::to_string(s.opponent_first);
    // Stored flags must be 0 or 1 and form one run from turn 1: once a 0 is seen, any later 1
    // fails.
    bool gap = false;
    for (int i = 0; i < kTurns; ++i) {
        const std::uint8_t flag = s.turn_committed[i];
        if (flag > 1) return "the stored flag of turn " + std::to_string(i + 1) + " is " + std::to_string(flag);
        if (flag == 1 && gap) return "turn " + std::to_string(i + 1) + " is stored after a turn that is not";
        if (flag == 0) gap = true;
        const TurnRecord& t = s.turns[i];
        if (!inside(t.self_active, kTeamSize)) return of_turn("the own creature", i, t.self_active);
        if (!inside(t.opponent_active, kTeamSize)) return of_turn("the opponent's creature", i, t.opponent_active);
        if (!inside(t.weather, kWeatherCount)) return of_turn("the weather", i, t.weather);
        if (!inside(t.opponent_first, 2)) return of_turn("the first mover", i, t.opponent_first);
        for (int k = 0; k < kTeamSize; ++k) {
            if (!inside(s.self_team[k].status[i], kStatusCount))
                return of_turn("the status of an own creature", i, s.self_team[k].status[i]);
            if (!inside(s.opponent_team[k].status[i], kStatusCount))
                return of_turn("the status of an opponent's creature", i, s.opponent_team[k].status[i]);
        }
    }
    return {};
}

bool turn_heading_shaped(std::string_view text) {
    // The line as the reader takes it: up to its LF, without a CR right before that LF.
    std::string_view line = text.substr(0, text.find('\n'));
    // A CR is dropped only when an LF followed, that is when line is shorter than text. A CR at
    // the very end of text stays and makes the match fail at the tail.
    if (line.size() < text.size() && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.compare(0, 2, "\x81y") != 0) return false;  // 【
    std::size_t p = 2;
    while (p < line.size() && line[p] >= '0' && line[p] <= '9') ++p;
    if (p == 2 || line.compare(p, 8, "\x83^\x81[\x83\x93\x96\xda") != 0) return false;  // ターン目
    const std::string_view rest = line.substr(p + 8);
    // The parenthesised form needs at least 4 bytes, so "()" followed by the closing mark is
    // accepted with nothing inside.
    return rest.empty() || rest == "\x81z" ||  // 】
           (rest.size() >= 4 && rest[0] == '(' && rest.substr(rest.size() - 3) == ")\x81z");  // (...)】
}

// Decides whether the text log can carry this state faithfully. The names hold no pair the reader
// treats as a separator, the single-line fields hold no LF, and the comments are carried. For
// every written turn the creatures in play are the ones the reader would find by form, and the
// whole written log is showable.
bool text_log_carries(const MatchState& s) {
    if (has_pair(view(s.self_player_name), reader_name_end)) return false;
    if (has_pair(view(s.opponent_player_name), reader_name_end)) return false;
    if (!one_line(view(s.self_player_name)) || !one_line(view(s.opponent_player_name))) return false;
    for (int k = 0; k < kTeamSize; ++k) {
        const CreatureRecord& own = s.self_team[k];
        if (has_pair(view(own.name), log_at) || !one_line(view(own.name)) || !one_line(view(own.item)))
            return false;
        if (!one_line(view(s.opponent_team[k].name))) return false;
    }
    if (!comment_carried(view(s.selection_comment), kSelectionText)) return false;

    std::vector<const CreatureRecord*> own_order;
    std::vector<const CreatureRecord*> opponent_order;
    own_log_order(s, own_order);
    opponent_log_order(s, opponent_order);
    // Only the turns the log writes are checked; later turns do not matter to it.
    const int turns = turns_to_write(s);
    for (int i = 0; i < turns; ++i) {
        const TurnRecord& t = s.turns[i];
        const CreatureRecord& own = team_entry(s.self_team, t.self_active);
        const CreatureRecord& theirs = team_entry(s.opponent_team, t.opponent_active);
        if (!found_by_form(own_order, own, true, state_rest(own, true, i)) ||
            !found_by_form(opponent_order, theirs, false, state_rest(theirs, false, i))) {
            return false;
        }
        if (!one_line(view(own.other_status[i])) || !one_line(view(theirs.other_status[i]))) return false;
        if (!one_line(view(t.first_action)) || !one_line(view(t.second_action))) return false;
        // An empty comment is skipped; a non-empty one must fit kActionText once read back.
        if (t.comment[0] != '\0' && !comment_carried(view(t.comment), kActionText)) return false;
    }
    // Reused between calls; the writer fills it before all_showable reads it.
    static std::string log;
    write_text_log(s, log);
    return all_showable(log);
}

std::string line_end_fault(std::string_view bytes) {
    // Every LF must follow a CR; an LF at byte 0 fails at once.
    for (std::size_t lf = bytes.find('\n'); lf != std::string_view::npos; lf = bytes.find('\n', lf + 1))
        if (lf == 0 || bytes[lf - 1] != '\r') return "a line feed without CR at byte " + std::to_string(lf);
    return {};
}

std::string first_difference(std::string_view expected, std::string_view actual) {
    // i ends at the first differing byte, or at the shorter length. The hex window starts up to 16
    // bytes before it and spans 48 bytes, so i = 40 shows bytes 24 to 71 of each.
    std::size_t i = 0;
    while (i < expected.size() && i < actual.size() && expected[i] == actual[i]) ++i;
    const std::size_t from = i > 16 ? i - 16 : 0;
    return "they differ at byte " + std::to_string(i) + " of " + std::to_string(expected.size()) +
           " and " + std::to_string(actual.size()) + ":\n  expected " + hex(expected.substr(from, 48)) +
           "\n  actual   " + hex(actual.substr(from, 48));
}

std::string text_log_fault(std::string_view bytes, const MatchState* written_from) {
    // Two matches at a time; large, so they live outside the stack, and the reader clears them.
    static const auto first = std::make_unique<MatchState>();
    static const auto second = std::make_unique<MatchState>();
    static std::string text;
    static std::string again;
    static std::string other;
    static std::string shown;

    // The bytes are made showable before reading, so the reader sees what a window could hold.
    shown.assign(bytes);
    make_showable(shown);
    if (read_text_log(shown, *first) != LogReadResult::loaded) {
        if (written_from != nullptr) return "a saved text log does not load";
        // Refused only when no turn heading follows the selection block's eighteen lines.
        std::size_t lines = 0;
        std::size_t at = 0;
        for (; lines < 18 && at < shown.size(); ++lines) {
            const std::size_t lf = shown.find('\n', at);
            at = lf == std::string::npos ? shown.size() : lf + 1;
        }
        // A text with fewer than eighteen lines can always be refused.
        if (lines < 18) return {};
        for (; at < shown.size();) {
            const std::size_t lf = shown.find('\n', at);
            const std::string_view line =
                std::string_view(shown).substr(at, lf == std::string::npos ? std::string::npos : lf - at);
            if (turn_heading_shaped(line)) return "a log with a turn heading is refused";
            at = lf == std::string::npos ? shown.size() : lf + 1;
        }
        return {};
    }
    // As the program shows a loaded log: the start of the match, on turn 1.
    start_loaded_match(*first);
    // Setting turn 1 lets match_state_fault check the state as it would be on screen.
    first->current_turn = 1;
    if (std::string fault = match_state_fault(*first); !fault.empty()) return "read: " + fault;
    if (first->turn_committed[0] != 1) return "a loaded log has no turn 1";

    // Both other formats are written and checked for CR LF endings before the HTML escaping and
    // the text log are checked.
    for (LogFormat format : {LogFormat::wiki, LogFormat::html}) {
        write_log(format, *first, other);
        if (std::string fault = line_end_fault(other); !fault.empty())
            return (format == LogFormat::wiki ? "wiki log: " : "HTML log: ") + fault;
    }
    if (std::string fault = html_escape_fault(*first); !fault.empty()) return fault;
    write_text_log(*first, text);
    if (std::string fault = line_end_fault(text); !fault.empty()) return "text log: " + fault;

    // Exact bytes are required only when the state written from is itself one the text log
    // carries.
    if (written_from != nullptr && text_log_carries(*written_from) && text != bytes)
        return "a saved text log reads back to a match that writes other bytes: " + first_difference(bytes, text);

    // A state the text log cannot carry ends the checks here, without a round trip.
    if (!text_log_carries(*first)) return {};
    // The round trip reads the written log into the second state and writes it again; both writes
    // must match byte for byte.
    if (read_text_log(text, *second) != LogReadResult::loaded) return "a written text log does not load";
    start_loaded_match(*second);
    write_text_log(*second, again);
    if (again != text)
        return "the text log written from a log read back writes other bytes: " + first_difference(text, again);
    return {};
}

std::string state_difference(const MatchState& a, const MatchState& b) {
    // Only the first difference is kept, in the order checked: teams, preset moves, picks, the
    // lead, turns, then the screen and names.
    std::string out;
    const auto text = [&](std::string_view x, std::string_view y, const std::string& what) {
        if (out.empty() && x != y) out = what + " differs";
    };
    // Numbers are widened to long so every numeric field, signed or not, prints through one
    // to_string.
    const auto number = [&](long x, long y, const std::string& what) {
        if (out.empty() && x != y) out = what + " differs: " + std::to_string(x) + " / " + std::to_string(y);
    };
    for (int side = 0; side < 2; ++side) {
        for (int k = 0; k < kTeamSize; ++k) {
            const CreatureRecord& x = side == 0 ? a.self_team[k] : a.opponent_team[k];
            const CreatureRecord& y = side == 0 ? b.self_team[k] : b.opponent_team[k];
            const std::string who = (side == 0 ? "own creature " : "opponent creature ") + std::to_string(k);
            text(view(x.name), view(y.name), who + " name");
            text(view(x.item), view(y.item), who + " item");
            for (int t = 0; t < kTurns; ++t) {
                const std::string when = who + " at turn " + std::to_string(t + 1);
                number(x.hp_percent[t], y.hp_percent[t], when + " HP");
                number(x.status[t], y.status[t], when + " status");
                text(view(x.other_status[t]), view(y.other_status[t]), when + " other status");
            }
        }
        for (int k = 0; k < kTeamSize; ++k)
            for (int j = 0; j < kPresetMoves; ++j)
                text(view(a.preset_moves[k][j]), view(b.preset_moves[k][j]), "a preset move");
    }
    for (int p = 0; p < kPicks; ++p) number(a.chosen[p], b.chosen[p], "pick " + std::to_string(p));
    number(a.opponent_lead, b.opponent_lead, "the opponent's lead");
    for (int t = 0; t < kTurns; ++t) {
        const TurnRecord& x = a.turns[t];
        const TurnRecord& y = b.turns[t];
        const std::string when = "turn " + std::to_string(t + 1);
        text(view(x.first_action), view(y.first_action), when + " first action");
        text(view(x.second_action), view(y.second_action), when + " second action");
        text(view(x.comment), view(y.comment), when + " comment");
        number(x.opponent_first, y.opponent_first, when + " first mover");
        number(x.self_active, y.self_active, when + " own creature in play");
        number(x.opponent_active, y.opponent_active, when + " opponent creature in play");
        number(x.weather, y.weather, when + " weather");
        number(a.turn_committed[t], b.turn_committed[t], when + " stored mark");
    }
    number(a.current_turn, b.current_turn, "the turn on screen");
    number(a.opponent_first, b.opponent_first, "the first-mover toggle");
    text(view(a.self_player_name), view(b.self_player_name), "own player name");
    text(view(a.opponent_player_name), view(b.opponent_player_name), "opponent player name");
    text(view(a.selection_comment), view(b.selection_comment), "the selection comment");
    return out;
}
