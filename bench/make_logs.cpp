// make_logs: writes text logs of generated matches of mixed length with the program's own text
// log writer, for timing the converter over an archive of logs; and a "player.txt".
//   make_logs DIR COUNT       writes DIR/log-0000.txt ... (the same files on every run)
//   make_logs --player FILE   writes a player file of short texts
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "logs/log_writers.h"
#include "match_data.h"
#include "platform/posix_files.h"

namespace {

bool write_player_file(const char* path) {
    auto state = std::make_unique<MatchState>();
    Random random{0x5eedULL};
    fill_random_match(*state, random);
    std::string bytes;
    auto line = [&](const char* text) {
        bytes.append(text, strnlen(text, kShortText > 16 ? 16 : kShortText));
        bytes += "\r\n";
    };
    line(state->self_player_name);
    for (int k = 0; k < kTeamSize; ++k) {
        line(state->self_team[k].name);
        line(state->self_team[k].item);
        for (int j = 0; j < kPresetMoves; ++j) line(state->preset_moves[k][j]);
    }
    return replace_file(path, bytes, false);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--player") == 0) {
        if (write_player_file(argv[2])) return 0;
        std::perror(argv[2]);
        return 1;
    }
    if (argc != 3 || std::atoi(argv[2]) <= 0) {
        std::fputs("usage: make_logs DIR COUNT | make_logs --player FILE\n", stderr);
        return 2;
    }
    const int count = std::atoi(argv[2]);
    auto state = std::make_unique<MatchState>();
    Random random{0x9e3779b97f4a7c15ULL};
    std::string bytes;
    std::string path;
    long long total = 0;
    for (int i = 0; i < count; ++i) {
        fill_random_match(*state, random);
        write_text_log(*state, bytes);
        char name[32];
        std::snprintf(name, sizeof name, "/log-%04d.txt", i);
        path = argv[1];
        path += name;
        if (!replace_file(path.c_str(), bytes, false)) {
            std::perror(path.c_str());
            return 1;
        }
        total += static_cast<long long>(bytes.size());
    }
    std::printf("%d logs, %lld bytes\n", count, total);
    return 0;
}
