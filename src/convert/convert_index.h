// The index page of an archive converted with --index: one row for every input, in the order of
// the inputs' file names, with a link to its page and what the match was, or why the input was
// refused.
#pragma once

#include <string>
#include <vector>

#include "model/match_state.h"

struct IndexRow {
    std::string file_name;  // the input's file name without its folder (native bytes)
    std::string path;       // the input as given, which orders inputs of the same file name
    std::string page;       // the file name of its page beside the index; empty when refused
    std::string reason;     // why it was refused (native bytes)
    // Code page 932 texts of the match: both players, the user's picks in order, the opponent's
    // lead, and the number of turns the page holds.
    std::string self_player, opponent_player, picks[kPicks], opponent_lead;
    int turns = 0;
};

// A row for the input at path, converted into the page page from the loaded match state.
IndexRow converted_row(const char* path, const std::string& page, const MatchState& state);
// A row for the input at path, refused for reason.
IndexRow refused_row(const char* path, const std::string& reason);

// Sorts rows by file name and writes the page in code page 932, declared as Shift_JIS; every
// text taken from a log, a file name or a reason is escaped, so none of it reads as markup.
void write_index_page(std::vector<IndexRow>& rows, std::string& out);
