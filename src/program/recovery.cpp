// The recovery copy's life. The program tells what is unsaved by fingerprints of the copy's
// fields: the match and screen as the last text log save (or the start) left them, and the
// copy last written; so a change undone removes the copy and an unchanged program writes nothing.
#include "program/recovery.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/format.h"
#include "program/recovery_copy.h"
#include "program/recovery_texts.h"
#include "program/window_title.h"

namespace {

// Two independent 64-bit hashes over bytes, eight at a time, that can go on where they stopped;
// never both zero, which stands for "nothing".
struct Fingerprint {
    std::uint64_t a = 0xcbf29ce484222325u;
    std::uint64_t b = 0x9e3779b97f4a7c15u;

    void add(std::string_view bytes) {
        std::size_t i = 0;
        for (; i + 8 <= bytes.size(); i += 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes.data() + i, 8);
            mix(word);
        }
        std::uint64_t tail = bytes.size() - i;
        for (std::size_t k = 0; i + k < bytes.size(); ++k)
            tail |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[i + k])) << (8 * (k + 1));
        mix(tail);
    }
    void mix(std::uint64_t word) {
        a = (a ^ word) * 0x100000001b3u;
        a ^= a >> 32;
        b = (b + word) * 0xff51afd7ed558ccdu;
        b = (b << 31) | (b >> 33);
    }
    void into(std::uint64_t out[2]) const {
        out[0] = a;
        out[1] = b | 1;
    }
};

bool same(const std::uint64_t x[2], const std::uint64_t y[2]) { return x[0] == y[0] && x[1] == y[1]; }

struct CurrentCopy {
    std::string bytes;
    std::uint64_t match[2];  // the match and the screen
    std::uint64_t whole[2];  // and the dialogs' texts
};

void make_current_copy(Program& program, CurrentCopy& copy) {
    std::size_t match_end = 0;
    write_recovery_copy(program, static_cast<std::int64_t>(std::time(nullptr)), copy.bytes, match_end);
    const std::string_view fields = std::string_view(copy.bytes).substr(kRecoveryHeaderBytes);
    Fingerprint fingerprint;
    fingerprint.add(fields.substr(0, match_end - kRecoveryHeaderBytes));
    fingerprint.into(copy.match);
    fingerprint.add(fields.substr(match_end - kRecoveryHeaderBytes));
    fingerprint.into(copy.whole);
}

void cannot_keep_copy(Program& program) {
    if (program.recovery.cannot_keep) return;
    program.recovery.cannot_keep = true;
    program.toolkit->show_message(text_recovery_unavailable, "");
}

// "12/12 23:40" in local time.
void format_written_at(std::int64_t written_at, char (&out)[256]) {
    const std::time_t t = static_cast<std::time_t>(written_at);
    const std::tm* local = std::localtime(&t);
    if (local == nullptr) {
        out[0] = '\0';
        return;
    }
    const char minute[3] = {static_cast<char>('0' + local->tm_min / 10), static_cast<char>('0' + local->tm_min % 10), '\0'};
    format_256(out, text_recovery_time, local->tm_mon + 1, local->tm_mday, local->tm_hour, minute);
}

bool ask_to_restore(Program& program, const RecoveryCopy& copy) {
    char time[256];
    format_written_at(copy.written_at, time);
    char question[1024];
    if (copy.state.current_turn == 0) {
        format_1024(question, text_recovery_question_entry, copy.screen[Slot::opponent_player].text.c_str(), time);
    } else {
        format_1024(question, text_recovery_question_turn, copy.state.opponent_player_name,
                    static_cast<int>(copy.state.current_turn), time);
    }
    return program.toolkit->ask_yes_no(question, text_recovery_caption);
}

}  // namespace

void offer_recovery_copy(Program& program) {
    Toolkit& tk = *program.toolkit;
    CopyStore& store = *program.copies;
    RecoveryMarks& marks = program.recovery;
    std::vector<std::string> names;
    const bool can_keep = store.list_ended(names);
    if (!names.empty()) {
        auto copy = std::make_unique<RecoveryCopy>();
        std::string bytes;
        // The readable copies, newest first; the damaged ones are set aside on the way.
        std::vector<std::pair<std::int64_t, std::string>> readable;
        bool damaged = false;
        for (const std::string& name : names) {
            if (store.read(name, kRecoveryCopyLimit, bytes) &&
                read_recovery_copy(bytes, *copy) == CopyRead::read) {
                readable.emplace_back(copy->written_at, name);
            } else if (store.discard(name)) {
                damaged = true;
            }
        }
        if (damaged) tk.show_message(text_recovery_damaged, "");
        std::stable_sort(readable.begin(), readable.end(),
                         [](const auto& x, const auto& y) { return x.first > y.first; });
        for (const auto& candidate : readable) {
            // Taken before the question, so that no other program starting now offers it too.
            if (!store.read(candidate.second, kRecoveryCopyLimit, bytes) ||
                read_recovery_copy(bytes, *copy) != CopyRead::read || !store.adopt(candidate.second))
                continue;
            if (ask_to_restore(program, *copy)) {
                restore_recovery_copy(program, *copy);
                // Nothing of it is saved; the copy stands as it was written until a change.
                CurrentCopy current;
                make_current_copy(program, current);
                marks.has_copy = true;
                marks.written[0] = current.whole[0];
                marks.written[1] = current.whole[1];
                marks.started = true;
                tk.repaint();
                return;
            }
            store.discard_own();
            break;
        }
    }
    CurrentCopy current;
    make_current_copy(program, current);
    marks.saved[0] = current.match[0];
    marks.saved[1] = current.match[1];
    marks.started = true;
    if (!can_keep) cannot_keep_copy(program);
}

void note_match_saved(Program& program) {
    RecoveryMarks& marks = program.recovery;
    CurrentCopy current;
    make_current_copy(program, current);
    marks.saved[0] = current.match[0];
    marks.saved[1] = current.match[1];
    // The program now stands as saved, so its copy goes, as program_keep_copy would find.
    if (marks.has_copy) program.copies->remove();
    marks.has_copy = false;
}

bool anything_unsaved(Program& program) {
    if (!program.recovery.started) return false;
    CurrentCopy current;
    make_current_copy(program, current);
    return !same(current.match, program.recovery.saved);
}

void title_follows_change(Program& program) {
    // Once the title shows the mark, the copy's timer tells when it goes again.
    if (program.title.file_name[0] == '\0' || program.title.unsaved) return;
    if (anything_unsaved(program)) title_shows_unsaved(program, true);
}

void program_changed(Program& program) {
    if (program.recovery.started) program.toolkit->start_copy_timer();
    title_follows_change(program);
}

void program_keep_copy(Program& program) {
    RecoveryMarks& marks = program.recovery;
    if (!marks.started) return;
    CurrentCopy current;
    make_current_copy(program, current);
    title_shows_unsaved(program, !same(current.match, marks.saved));
    if (same(current.match, marks.saved)) {
        if (marks.has_copy) program.copies->remove();
        marks.has_copy = false;
        return;
    }
    if (marks.has_copy && same(current.whole, marks.written)) return;
    if (program.copies->write(current.bytes)) {
        marks.has_copy = true;
        marks.written[0] = current.whole[0];
        marks.written[1] = current.whole[1];
    } else {
        cannot_keep_copy(program);
    }
}
