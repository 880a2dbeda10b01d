// The text log reader. Lines are taken whole; the pieces of a line are cut at the separators the
// writer puts between them, scanning byte by byte, and every piece is cut to its field at a
// character boundary.
#include "logs/text_log_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "logs/log_texts.h"
#include "model/format.h"
#include "model/names.h"
#include "model/showable.h"
#include "model/sjis.h"

namespace {

// One line of the file without its LF (and without the CR before it: CR LF and LF both end a
// line). has_lf is false only for a last line that lacks it.
struct Line {
    const char* begin;
    const char* end;
    bool has_lf;
};

struct Cursor {
    const char* next;
    const char* end;
};

// The first LF of [p, end), or null. A log's lines are short and the file goes on after them:
// sixteen bytes are compared at once inline, which costs less than a call for each line.
const char* find_line_feed(const char* p, const char* end) {
#ifdef __SSE2__
    const __m128i lf = _mm_set1_epi8('\n');
    for (; end - p >= 16; p += 16) {
        const int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), lf));
        if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
    }
#endif
    return static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
}

bool read_line(Cursor& cursor, Line& line) {
    if (cursor.next == cursor.end) return false;
    const char* start = cursor.next;
    const char* lf = find_line_feed(start, cursor.end);
    if (lf == nullptr) {
        line = {start, cursor.end, false};
        cursor.next = cursor.end;
        return true;
    }
    const char* content_end = lf > start && lf[-1] == '\r' ? lf - 1 : lf;
    line = {start, content_end, true};
    cursor.next = lf + 1;
    return true;
}

// The first occurrence of a two-byte character in [from, to), found byte by byte without regard
// to character boundaries; to when there is none.
const char* find_pair(const char* from, const char* to, const char (&pair)[3]) {
    while (to - from >= 2) {
        const auto* first = static_cast<const char*>(
            std::memchr(from, pair[0], static_cast<std::size_t>(to - from - 1)));
        if (first == nullptr) return to;
        if (first[1] == pair[1]) return first;
        from = first + 1;
    }
    return to;
}

const char* find_byte(const char* from, const char* to, char b) {
    const auto* found =
        static_cast<const char*>(std::memchr(from, b, static_cast<std::size_t>(to - from)));
    return found == nullptr ? to : found;
}

// Whether p starts a character of the line, in bytes whose every lead has its trail. A byte no
// lead can be ends a character (it is one alone, or a trail), and so does the line's start: the
// run of lead bytes just before p must pair up.
bool starts_character(const Line& line, const char* p) {
    const char* q = p;
    while (q > line.begin && is_sjis_lead(static_cast<unsigned char>(q[-1]))) --q;
    return (p - q) % 2 == 0;
}

// Position p of a line, or its end when the line is shorter.
const char* at(const Line& line, std::size_t p) {
    return static_cast<std::size_t>(line.end - line.begin) > p ? line.begin + p : line.end;
}

// A turn heading is the whole line "【", one or more ASCII digits, "ターン目", then nothing, "】"
// or "(" any text ")】". A comment line may begin much the same way ("【2ターン目の反省】"), so
// nothing less than the whole shape will do.
bool is_heading(const Line& line) {
    if (line.end - line.begin < 2 || line.begin[0] != reader_heading[0] ||
        line.begin[1] != reader_heading[1]) {
        return false;
    }
    const char* p = line.begin + 2;
    const char* digits = p;
    while (p < line.end && *p >= '0' && *p <= '9') ++p;
    const std::size_t word = sizeof reader_heading_word - 1;
    if (p == digits || static_cast<std::size_t>(line.end - p) < word ||
        std::memcmp(p, reader_heading_word, word) != 0) {
        return false;
    }
    p += word;
    const std::size_t rest = static_cast<std::size_t>(line.end - p);
    const std::size_t close = sizeof reader_heading_close - 1;
    const std::size_t weather_close = sizeof reader_heading_weather_close - 1;
    if (rest == 0) return true;
    if (rest == close) return std::memcmp(p, reader_heading_close, close) == 0;
    return rest >= 1 + weather_close && *p == '(' &&
           std::memcmp(line.end - weather_close, reader_heading_weather_close, weather_close) == 0;
}

template <std::size_t N>
void set_field(char (&field)[N], const char* begin, const char* end) {
    copy_text(field, N, begin, static_cast<std::size_t>(end - begin));
}

bool equals(const char* begin, const char* end, const char* text) {
    const std::size_t length = std::strlen(text);
    return static_cast<std::size_t>(end - begin) == length && std::memcmp(begin, text, length) == 0;
}

// The team entry whose name equals the piece (cut as a name field is cut); -1 for none.
int find_name(const CreatureRecord (&team)[kTeamSize], const char* begin, const char* end) {
    const std::size_t length =
        sjis_fit(begin, static_cast<std::size_t>(end - begin), kShortText - 1);
    for (int k = 0; k < kTeamSize; ++k) {
        if (strnlen(team[k].name, kShortText) == length &&
            std::memcmp(team[k].name, begin, length) == 0) {
            return k;
        }
    }
    return -1;
}

// A player line "＜name＞": the name runs from byte 2 up to the first "＞". Returns whether the
// name was cut between characters; pieces cut at bytes below 0x40, which no lead takes, always
// are, and the others are found byte by byte.
template <std::size_t N>
bool read_player_name(const Line& line, char (&field)[N]) {
    const char* start = at(line, 2);
    const char* end = find_pair(start, line.end, reader_name_end);
    set_field(field, start, end);
    return starts_character(line, start) && starts_character(line, end);
}

// A line "name＠item" of the user's team; returns whether both were cut between characters.
bool read_own_creature(const Line& line, CreatureRecord& creature) {
    const char* mark = find_pair(line.begin, line.end, log_at);
    set_field(creature.name, line.begin, mark);
    set_field(creature.item, mark == line.end ? line.end : mark + 2, line.end);
    return starts_character(line, mark);
}

// The weather between the first "(" from byte 11 on and the ")" after it.
int read_weather(const Line& line) {
    const char* open = find_byte(at(line, 11), line.end, '(');
    if (open == line.end) return 0;
    const char* start = open + 1;
    const char* window_end = line.end - start > kShortText ? start + kShortText : line.end;
    const char* close = find_byte(start, window_end, ')');
    if (close == window_end) return 0;
    for (int w = 1; w < kWeatherCount; ++w) {
        if (equals(start, close, WeatherNames[w])) return w;
    }
    return 0;
}

// The tail "HP％ status other" of a state line, from the HP text on, into entry i of creature.
// A missing "％" leaves the status and other status of the line unread; so does a status name
// without a space within its first five bytes.
void read_creature_state(const char* p, const char* end, CreatureRecord& creature, int i) {
    const char* percent = find_pair(p, end, log_percent);
    creature.hp_percent[i] = decimal_value(p, percent);
    if (percent == end) return;
    // After the "％" comes the space the writer puts there, whatever it holds.
    const char* status = end - percent > 3 ? percent + 3 : end;
    const char* window_end = end - status > 5 ? status + 5 : end;
    const char* space = find_byte(status, window_end, ' ');
    if (space == window_end) return;
    int index = 0;
    for (int s = 1; s < kStatusCount; ++s) {
        if (equals(status, space, StatusNames[s])) {
            index = s;
            break;
        }
    }
    creature.status[i] = index;
    set_field(creature.other_status[i], space + 1, end);
}

// Whether [p, end) begins with text, returning the position after it.
bool begins_with(const char*& p, const char* end, const char* text, std::size_t length) {
    if (static_cast<std::size_t>(end - p) < length) return false;
    // Most names of a team differ in their first two bytes: only a likely match is compared whole,
    // and a text of one or two bytes (a space, "＠") without a call.
    if (length >= 2 ? p[0] != text[0] || p[1] != text[1] : length == 1 && p[0] != text[0]) return false;
    if (length > 2 && std::memcmp(p + 2, text + 2, length - 2) != 0) return false;
    p += length;
    return true;
}

// The lengths of a team's names and items, which stay as they are while the turns are read.
struct TeamLengths {
    std::size_t name[kTeamSize];
    std::size_t item[kTeamSize];
};

TeamLengths lengths_of(const CreatureRecord (&team)[kTeamSize]) {
    TeamLengths lengths{};
    for (int k = 0; k < kTeamSize; ++k) {
        lengths.name[k] = strnlen(team[k].name, kShortText);
        lengths.item[k] = strnlen(team[k].item, kShortText);
    }
    return lengths;
}

// The team entry whose written form, "name＠item " for the user's side and "name " for the
// opponent's, begins [p, end): the longest such form, the first entry among equal ones; -1 when
// none fits. after receives the position after the form. Names and items may hold spaces, so the
// team itself tells where the name ends.
int find_by_form(const CreatureRecord (&team)[kTeamSize], const TeamLengths& lengths, bool with_item,
                 const char* p, const char* end, const char*& after) {
    int found = -1;
    for (int k = 0; k < kTeamSize; ++k) {
        const char* q = p;
        if (!begins_with(q, end, team[k].name, lengths.name[k])) continue;
        if (with_item && !(begins_with(q, end, log_at, 2) && begins_with(q, end, team[k].item, lengths.item[k]))) {
            continue;
        }
        if (!begins_with(q, end, " ", 1)) continue;
        if (found < 0 || q > after) {
            found = k;
            after = q;
        }
    }
    return found;
}

// "自分:name＠item HP％ status other"
void read_self_state(const Line& line, MatchState& state, const TeamLengths& lengths, int i) {
    TurnRecord& turn = state.turns[i];
    const char* name = at(line, 5);
    const char* hp = nullptr;
    int k = find_by_form(state.self_team, lengths, true, name, line.end, hp);
    if (k < 0) {
        // No entry's form fits: the name ends at the first "＠", the item at the space after it.
        const char* mark = find_pair(name, line.end, log_at);
        k = find_name(state.self_team, name, mark);
        const char* item_end = mark == line.end ? line.end : find_byte(mark + 2, line.end, ' ');
        hp = item_end == line.end ? line.end : item_end + 1;
    }
    if (k >= 0) turn.self_active = k;
    CreatureRecord& creature = state.self_team[turn.self_active];
    if (hp == line.end) {
        creature.hp_percent[i] = 0;
        return;
    }
    read_creature_state(hp, line.end, creature, i);
}

// "相手:name HP％ status other"
void read_opponent_state(const Line& line, MatchState& state, const TeamLengths& lengths, int i) {
    TurnRecord& turn = state.turns[i];
    const char* name = at(line, 5);
    const char* hp = nullptr;
    int k = find_by_form(state.opponent_team, lengths, false, name, line.end, hp);
    if (k < 0) {
        // No entry's form fits: the name ends at the first space.
        const char* space = find_byte(name, line.end, ' ');
        k = find_name(state.opponent_team, name, space);
        hp = space == line.end ? line.end : space + 1;
    }
    if (k >= 0) turn.opponent_active = k;
    CreatureRecord& creature = state.opponent_team[turn.opponent_active];
    if (hp == line.end) {
        creature.hp_percent[i] = 0;
        return;
    }
    read_creature_state(hp, line.end, creature, i);
}

// The bytes of a comment as its lines were read: the raw span [begin, end) of the file with each
// CR LF taken as LF. Drops at most count line breaks from its end (a CR LF counting as one), and
// never any other byte: a hand-edited log may lack the empty line before a heading.
const char* drop_line_breaks(const char* begin, const char* end, int count) {
    for (; count > 0 && end > begin && end[-1] == '\n'; --count) {
        end -= end - 1 > begin && end[-2] == '\r' ? 2 : 1;
    }
    return end;
}

// Fills a comment field from the span of its lines with CR LF line ends, as the multi-line edits
// hold them: each LF becomes CR LF, a CR is kept together with the byte after it, and a CR with
// nothing after it is dropped. The result is cut to the field, never inside a character or
// between the CR and LF of one line break. In plain bytes, whose every line ends in CR LF and
// which hold no other CR or LF, that is the span as it is.
void set_comment(char* field, std::size_t capacity, const char* begin, const char* end, LogBytes kind) {
    std::size_t n = 0;
    if (kind == LogBytes::plain) {
        n = std::min(static_cast<std::size_t>(end - begin), capacity);
        std::memcpy(field, begin, n);
        n = sjis_fit(field, n, capacity - 1);
        if (n > 0 && field[n - 1] == '\r') --n;
        field[n] = '\0';
        return;
    }
    const char* p = begin;
    // The next byte of the comment as read, in which a CR before a LF does not exist.
    auto next = [&](char& b) {
        if (p == end) return false;
        if (*p == '\r' && p + 1 < end && p[1] == '\n') ++p;
        b = *p++;
        return true;
    };
    auto emit = [&](char b) {
        if (n == capacity) return false;
        field[n++] = b;
        return true;
    };
    char b;
    for (;;) {
        // The bytes up to the next CR or LF are copied as they are, in one go.
        const char* run_end = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        if (run_end == nullptr) run_end = end;
        if (const void* cr = std::memchr(p, '\r', static_cast<std::size_t>(run_end - p))) {
            run_end = static_cast<const char*>(cr);
        }
        const std::size_t run = std::min(static_cast<std::size_t>(run_end - p), capacity - n);
        std::memcpy(field + n, p, run);
        n += run;
        p += run;
        if (p != run_end) break;  // the field is full
        if (!next(b)) break;
        bool room = true;
        if (b == '\n') {
            room = emit('\r') && emit('\n');
        } else if (b == '\r') {
            char after;
            if (!next(after)) break;
            room = emit('\r') && emit(after);
        } else {
            room = emit(b);
        }
        if (!room) break;
    }
    n = sjis_fit(field, n, capacity - 1);
    if (n > 0 && field[n - 1] == '\r') --n;
    field[n] = '\0';
}

// Whether the file holds the eighteen lines of the selection block up to the selection comment
// and, after them, the heading of turn 1.
bool reaches_first_turn(Cursor cursor) {
    Line line;
    for (int n = 0; n < 18; ++n) {
        if (!read_line(cursor, line)) return false;
    }
    while (read_line(cursor, line)) {
        if (is_heading(line)) return true;
    }
    return false;
}

// Empties a creature's name and item and zeroes its HP and status of every turn.
void clear_creature(CreatureRecord& creature) {
    creature.name[0] = '\0';
    creature.item[0] = '\0';
    std::memset(creature.hp_percent, 0, sizeof creature.hp_percent);
    std::memset(creature.status, 0, sizeof creature.status);
}

// Empties a turn's texts and zeroes its numbers.
void clear_turn(TurnRecord& turn) {
    turn.first_action[0] = '\0';
    turn.second_action[0] = '\0';
    turn.comment[0] = '\0';
    turn.opponent_first = 0;
    turn.self_active = 0;
    turn.opponent_active = 0;
    turn.weather = 0;
}

// Marks no turn stored and empties the players' names and the selection's comment.
void clear_match_texts(MatchState& state) {
    std::memset(state.turn_committed, 0, sizeof state.turn_committed);
    state.self_player_name[0] = '\0';
    state.opponent_player_name[0] = '\0';
    state.selection_comment[0] = '\0';
}

// Empties every text (a text ends at its first zero byte, so that byte alone is written) and
// zeroes every number the reader fills or leaves for others to find zero.
void clear_match(MatchState& state) {
    for (CreatureRecord* team : {state.self_team, state.opponent_team}) {
        for (int k = 0; k < kTeamSize; ++k) {
            clear_creature(team[k]);
            for (auto& other : team[k].other_status) other[0] = '\0';
        }
    }
    for (TurnRecord& turn : state.turns) clear_turn(turn);
    clear_match_texts(state);
}

// Reads turn block i (turn i + 1), whose heading is line. Returns false when the file ends in it;
// otherwise heading holds the next turn's heading. teams holds the lengths of the names and
// items of the user's team, then of the opponent's. kind is what the caller knows of the bytes;
// between is cleared when an action was not cut between characters.
bool read_turn(Cursor& cursor, Line& heading, MatchState& state, const TeamLengths (&teams)[2], int i,
               LogBytes kind, bool& between) {
    TurnRecord& turn = state.turns[i];
    state.turn_committed[i] = 1;
    turn.weather = read_weather(heading);

    Line line;
    if (!read_line(cursor, line)) return false;
    read_self_state(line, state, teams[0], i);
    if (!read_line(cursor, line)) return false;
    read_opponent_state(line, state, teams[1], i);
    if (!read_line(cursor, line)) return false;
    const bool self_first = line.end - line.begin >= 4 && std::memcmp(line.begin, reader_self_side, 4) == 0;
    turn.opponent_first = self_first ? 0 : 1;
    set_field(turn.first_action, at(line, 6), line.end);
    between = between && starts_character(line, at(line, 6));
    if (!read_line(cursor, line)) return false;
    set_field(turn.second_action, at(line, 6), line.end);
    between = between && starts_character(line, at(line, 6));

    const char* comment_begin = cursor.next;
    while (read_line(cursor, line)) {
        if (is_heading(line)) {
            // The line ends before the heading are the comment's own and the empty line's.
            set_comment(turn.comment, kActionText, comment_begin,
                        drop_line_breaks(comment_begin, line.begin, 2), kind);
            heading = line;
            return true;
        }
    }
    // At the end of the file only the line end of the comment's last line is dropped.
    const char* end = cursor.end;
    end = drop_line_breaks(comment_begin, end, 1);
    set_comment(turn.comment, kActionText, comment_begin, end, kind);
    return false;
}

// Makes every text read one the program holds. The pieces are cut at their separators byte by
// byte, so a piece may end in a lead byte whose trail began the separator, and a file may hold
// control bytes; the team's names are matched as the file holds them before this.
// Turns from turns on were not read, and are empty.
void hold_texts(MatchState& state, int turns) {
    for (CreatureRecord* team : {state.self_team, state.opponent_team}) {
        for (int k = 0; k < kTeamSize; ++k) {
            hold_text(team[k].name);
            hold_text(team[k].item);
        }
    }
    for (int t = 0; t < turns; ++t) {
        TurnRecord& turn = state.turns[t];
        // A turn's state lines fill the other status of the two creatures in play alone (the
        // others stay empty), so the other ten are not looked at.
        hold_text(state.self_team[turn.self_active].other_status[t]);
        hold_text(state.opponent_team[turn.opponent_active].other_status[t]);
        hold_text(turn.first_action);
        hold_text(turn.second_action);
        hold_text(turn.comment, true);
    }
    hold_text(state.self_player_name);
    hold_text(state.opponent_player_name);
    hold_text(state.selection_comment, true);
}

}  // namespace

void clear_read_match(MatchState& state) {
    for (CreatureRecord* team : {state.self_team, state.opponent_team}) {
        for (int k = 0; k < kTeamSize; ++k) {
            clear_creature(team[k]);
            // The start of a match makes turn 1's creatures the leads, whichever the read found.
            team[k].other_status[0][0] = '\0';
        }
    }
    // A read fills the turns it marks stored, and in each the other status of the two creatures
    // in play alone.
    for (int t = 0; t < kTurns; ++t) {
        if (state.turn_committed[t] == 0) continue;
        TurnRecord& turn = state.turns[t];
        state.self_team[team_index(turn.self_active)].other_status[t][0] = '\0';
        state.opponent_team[team_index(turn.opponent_active)].other_status[t][0] = '\0';
        clear_turn(turn);
    }
    clear_match_texts(state);
}

LogReadResult read_text_log(std::string_view bytes, MatchState& state, bool state_is_clear, LogBytes kind) {
    Cursor cursor{bytes.data(), bytes.data() + bytes.size()};
    if (!reaches_first_turn(cursor)) return LogReadResult::ends_before_first_turn;
    if (!state_is_clear) clear_match(state);

    Line line;
    read_line(cursor, line);  // 【0ターン目】
    // Whether every text so far was cut from plain bytes between characters, and so is held as it
    // is. The other texts are cut at a line's start or end or after a space, which no lead takes,
    // so always between characters; a comment is whole lines.
    bool between = kind == LogBytes::plain;
    read_line(cursor, line);
    between = read_player_name(line, state.self_player_name) && between;
    read_line(cursor, line);  // 選出
    for (int k = 0; k < 3; ++k) {
        read_line(cursor, line);
        between = read_own_creature(line, state.self_team[k]) && between;
    }
    read_line(cursor, line);  // 控え
    for (int k = 3; k < kTeamSize; ++k) {
        read_line(cursor, line);
        between = read_own_creature(line, state.self_team[k]) && between;
    }
    read_line(cursor, line);
    between = read_player_name(line, state.opponent_player_name) && between;
    for (int k = 0; k < kTeamSize; ++k) {
        read_line(cursor, line);
        set_field(state.opponent_team[k].name, line.begin, line.end);
    }
    read_line(cursor, line);  // the empty line before the selection comment

    const char* comment_begin = cursor.next;
    while (read_line(cursor, line) && !is_heading(line)) {
    }
    set_comment(state.selection_comment, kSelectionText, comment_begin,
                drop_line_breaks(comment_begin, line.begin, 2), kind);

    const TeamLengths teams[2] = {lengths_of(state.self_team), lengths_of(state.opponent_team)};
    int turns = 0;
    while (turns < kTurns && read_turn(cursor, line, state, teams, turns++, kind, between)) {
    }
    if (!between) hold_texts(state, turns);
    return LogReadResult::loaded;
}

void start_loaded_match(MatchState& state) {
    state.chosen[0] = 0;
    state.chosen[1] = 1;
    state.chosen[2] = 2;
    state.opponent_lead = 0;
    state.turns[0].self_active = 0;
    state.turns[0].opponent_active = 0;
}
