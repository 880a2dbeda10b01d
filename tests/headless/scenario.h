// Helpers shared by the tests: a scratch working folder, and the entry of the example match.
#pragma once

#include <string>

#include "headless/headless.h"

// A fresh folder that is the working directory while the object lives; removed afterwards. It is
// made in /tmp, or in base.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& base = "/tmp");
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;

private:
    std::string path_;
    std::string previous_;
};

// The example match: the user P with A0..A5 holding I0..I5, the opponent Q with B0..B5, the
// selection comment X, picks 4, 0, 2 and the opponent's lead 3. Leaves the entry screen ready
// for "勝負開始".
void enter_example_teams(HeadlessApp& app);

// Turns 1 and 2 of the example match on the turn screen, leaving turn 2 filled in on screen (a
// save then commits it): turn 1 in
// normal weather with M1 then M2, turn 2 in rain with the opponent first (M3, then M4), comment Y,
// A4 at 60% poisoned and B3 at 75% with the other status Z at its start.
void play_example_turns(HeadlessApp& app);

// Where the windows of two programs differ, or an empty text: the live controls in creation
// order (kind, identifier, flags, place, list, choice, caption, and an edit's text as far as
// the program reads it), the turn on screen and the dialogs' path text.
std::string window_difference(HeadlessApp& a, HeadlessApp& b);
