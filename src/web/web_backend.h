// The web backend of the toolkit seam: the program compiled to WebAssembly, its window an
// 800 x 700 area of a page (index.html, battlenote-page.js, battlenote.css beside this file).
//
// Implements every operation of Toolkit and Painter by calling into the page's script:
//   - single-line edit -> <input>; multi-line edit -> <textarea>, handing out and taking in
//     CR LF line ends; push button -> <button> reporting its identifier on click;
//     drop-down list -> <select>, 24 pixels high (the height given also covers the
//     dropped list, which the browser draws itself); each absolutely placed at its position;
//   - the entry screen's controls, the panel's texts and lines are in the page from its first
//     frame (written into index.html by make_entry_screen.cpp from this program's own start):
//     creating a control adopts the page's element of its kind and identifier, keeping what
//     the user typed before the program ran (the program sees its own texts until its start
//     is over or asks anything), and presses made before then are acted on once it has started;
//   - Tab and Shift+Tab move only through the controls created on the Tab round, in creation
//     order, wrapping around; other controls take the focus by click only, and Tab in the
//     multi-line edit leaves it;
//   - texts are code page 932 at the seam: the page decodes them with the browser's own
//     decoder and encodes with a table made from iconv when the page is built; edits refuse
//     characters code page 932 cannot hold, so what they show is what the program stores;
//   - painting: the rectangle and texts of the status panel on a canvas behind the controls,
//     in the canvas's colours of the style sheet (light, dark, or the system's forced colours),
//     each text on an opaque background (the same texts are the canvas's fallback
//     content, kept from screen readers, which get the names and the live region below);
//   - the notice and the file dialogs are the page's own modal dialogs, and the program waits
//     for them (Asyncify): saving offers the bytes as a download under the name typed in the
//     dialog, loading reads the file picked in it; "player.txt" is a file the user picks once
//     on the page, kept in the browser's local storage;
//   - accessible names as the controls' aria-label, and the status panel's lines in a
//     visually hidden live region (role status) that screen readers announce when it changes;
//   - a file in UTF-8 or UTF-16 is decoded by the browser's own decoder and encoded to code page
//     932 with the same table as the edits' texts.
//   - the recovery copy in the browser's local storage, one per page, told apart from a living
//     page's by the lock the page holds (Web Locks); a one-second timer after a change of any
//     edit or list, the copy kept at once when the page is being hidden; the start-up question
//     is the page's own Yes/No dialog.
// Paths are UTF-8 file names; nothing leaves the browser but the downloads the user asks for.
// Lacks: edits do not stop taking text once it fills their width.
#pragma once

#include <unordered_set>

#include "program/toolkit.h"

class WebToolkit final : public Toolkit {
public:
    // The seam's operations.
#include "program/toolkit_overrides.inc"

private:
    std::unordered_set<int> multi_line_;  // the multi-line edits, by their numbers
};

class WebPainter final : public Painter {
public:
    void rectangle(int left, int top, int right, int bottom) override;
    void text(int x, int y, const char* text, int length) override;
};
