// The index page of converted logs.
#include "convert/convert_index.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "convert/index_texts.h"
#include "logs/log_output.h"
#include "logs/text_encoding.h"

namespace {

std::string_view file_name_of(const char* path) {
    std::string_view name = path;
    const std::size_t slash = name.find_last_of('/');
    if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
    return name;
}

template <std::size_t N>
std::string text_of(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

// An ASCII byte as the page holds it: the four bytes that would read as markup become character
// references. A byte that is no ASCII is never one of them, nor part of one in code page 932.
void put_escaped_byte(std::string& out, char b) {
    switch (b) {
    case '&':
        out += "&amp;";
        break;
    case '<':
        out += "&lt;";
        break;
    case '>':
        out += "&gt;";
        break;
    case '"':
        out += "&quot;";
        break;
    default:
        put_char(out, b);
    }
}

// A code page 932 text of a log.
void put_log_text(std::string& out, std::string_view text) {
    for (char b : text) put_escaped_byte(out, b);
}

// A file name or reason in the file system's bytes, which are UTF-8 and need not be code page
// 932: every character beyond ASCII goes in as a numeric character reference, which any page
// encoding shows alike; a byte that starts no UTF-8 character shows as U+FFFD.
void put_native_text(std::string& out, std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        if (lead < 0x80) {
            put_escaped_byte(out, text[at++]);
            continue;
        }
        const std::size_t length = utf8_sequence_length(text.substr(at));
        unsigned long code = 0xFFFD;
        if (length > 0) {
            code = lead & (0x7Fu >> length);
            for (std::size_t i = 1; i < length; ++i) code = (code << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3Fu);
        }
        char reference[16];
        std::snprintf(reference, sizeof reference, "&#x%lX;", code);
        out += reference;
        at += length > 0 ? length : 1;
    }
}

// A file name as a relative link: every byte but the unreserved ones percent-encoded.
void put_link(std::string& out, std::string_view name) {
    static const char hex[] = "0123456789ABCDEF";
    for (char c : name) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' ||
            b == '.' || b == '_' || b == '~') {
            out += c;
        } else {
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 0xF];
        }
    }
}

}  // namespace

IndexRow converted_row(const char* path, const std::string& page, const MatchState& state) {
    IndexRow row;
    row.file_name = file_name_of(path);
    row.path = path;
    row.page = page;
    row.self_player = text_of(state.self_player_name);
    row.opponent_player = text_of(state.opponent_player_name);
    for (int p = 0; p < kPicks; ++p) row.picks[p] = text_of(team_entry(state.self_team, state.chosen[p]).name);
    row.opponent_lead = text_of(team_entry(state.opponent_team, state.opponent_lead).name);
    row.turns = turns_to_write(state);
    return row;
}

IndexRow refused_row(const char* path, const std::string& reason) {
    IndexRow row;
    row.file_name = file_name_of(path);
    row.path = path;
    row.reason = reason;
    return row;
}

void write_index_page(std::vector<IndexRow>& rows, std::string& out) {
    std::stable_sort(rows.begin(), rows.end(), [](const IndexRow& a, const IndexRow& b) {
        return a.file_name != b.file_name ? a.file_name < b.file_name : a.path < b.path;
    });
    out.clear();
    put_literal(out, index_head);
    put_literal(out, index_table_head);
    for (const IndexRow& row : rows) {
        put_literal(out, index_row_open);
        if (row.page.empty()) {
            put_native_text(out, row.file_name);
            put_literal(out, index_reason_cell);
            put_native_text(out, row.reason);
            put_literal(out, index_row_close);
            continue;
        }
        put_literal(out, index_link_open);
        put_link(out, row.page);
        put_literal(out, index_link_middle);
        put_native_text(out, row.file_name);
        put_literal(out, index_link_close);
        for (const std::string* text : {&row.self_player, &row.opponent_player, &row.picks[0], &row.picks[1],
                                        &row.picks[2], &row.opponent_lead}) {
            put_literal(out, index_cell);
            put_log_text(out, *text);
        }
        put_literal(out, index_cell);
        put_number(out, row.turns);
        put_literal(out, index_row_close);
    }
    put_literal(out, index_end);
}
