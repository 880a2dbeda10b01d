// Splitting "player.txt" into its values.
#include "program/player_file.h"

#include <cstring>

#include "model/showable.h"

void read_player_lines(const char* bytes, std::size_t size, PlayerFileValues& values) {
    // Zeroing first leaves every line the file does not reach as an empty value.
    std::memset(&values, 0, sizeof values);
    std::size_t pos = 0;
    for (int i = 0; i < kPlayerFileLines && pos < size; ++i) {
        const void* lf = std::memchr(bytes + pos, '\n', size - pos);
        const std::size_t end = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - bytes) : size;
        std::size_t length = end - pos;
        // A CR is dropped only before an LF, so a CR ending a last line with no LF stays in the
        // text.
        if (lf && length > 0 && bytes[end - 1] == '\r') --length;
        // A text ends at its first zero byte.
        if (const void* zero = std::memchr(bytes + pos, '\0', length))
            length = static_cast<std::size_t>(static_cast<const char*>(zero) - (bytes + pos));
        copy_held_text(values.line[i], kShortText, bytes + pos, length, false);
        // Without an LF the rest of the file was this line, so pos jumps to size and the loop
        // ends.
        pos = lf ? end + 1 : size;
    }
}
