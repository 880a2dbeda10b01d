// The three log writers: each turns the match into the bytes of its file (every line feed
// stored as CR LF), from the selection block through every committed turn from turn 1 up to
// the first one that is not committed.
#pragma once

#include <string>

#include "model/match_state.h"

enum class LogFormat { text, wiki, html };

// Each replaces the contents of out with the log's bytes; out keeps its capacity, so one string
// can serve many logs.
void write_text_log(const MatchState& state, std::string& out);
void write_wiki_log(const MatchState& state, std::string& out);
// Every text of the match is written with &, <, > and " as character references.
void write_html_log(const MatchState& state, std::string& out);

void write_log(LogFormat format, const MatchState& state, std::string& out);
