// Control tables: each screen lists its controls as literal rows in creation order, so the table
// reads like the layout it builds; creation order is also the Tab order.
#pragma once

#include <cstdint>

#include "program/program.h"

inline constexpr std::uint32_t kSingleLineEdit = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_LEFT;
inline constexpr std::uint32_t kMultiLineEdit =
    WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
inline constexpr std::uint32_t kPushButton = WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON;
inline constexpr std::uint32_t kTabStopButton = WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | WS_TABSTOP;
inline constexpr std::uint32_t kDropDownList = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | CBS_DROPDOWNLIST;
inline constexpr std::uint32_t kTabStopDropDownList =
    WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST;

struct ControlRow {
    ControlHandle* slot;  // where the program keeps the control's handle
    int id;
    const char* class_name;
    const char* caption;
    int x, y, width, height;
    std::uint32_t style;
};

// Creates rows [first, last) in order and keeps each handle in its slot.
void create_rows(Program& program, const ControlRow* rows, int first, int last);

// Destroys a control and forgets its handle.
void destroy_control(Program& program, ControlHandle& slot);
