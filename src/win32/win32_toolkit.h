// The Windows backend of the toolkit seam (user32, gdi32, comdlg32 through their wide entry
// points), and the painter the main window paints the status panel with.
//
// Implements: every Toolkit operation. Texts are converted between code page 932 and UTF-16 at
// each call; edits refuse characters code page 932 cannot hold; paths are UTF-16 from the file
// dialog to CreateFileW and travel through the program as WTF-8 (lossless); files are replaced
// whole through a temporary file and MoveFileExW; controls and panel use a Japanese font.
// Lacks: high-DPI awareness (the layout is in fixed pixels and Windows scales the window), and
// any drawing beyond a rectangle and text.
#pragma once

#include <windows.h>

#include "program/toolkit.h"

class Win32Toolkit final : public Toolkit {
public:
    HINSTANCE instance = nullptr;
    HWND main_window = nullptr;  // parent of every control, owner of every dialog
    HFONT font = nullptr;        // given to every control and used for painting

    ControlHandle create_control(const ControlSpec& request) override;
    void destroy_control(ControlHandle control) override;
    void set_text(ControlHandle control, const char* text) override;
    void get_text(ControlHandle control, char* out, int capacity) override;
    void set_focus(ControlHandle control) override;
    void select_range(ControlHandle control, int start, int end) override;
    void add_item(ControlHandle combobox, const char* text) override;
    void choose_item(ControlHandle combobox, int index) override;
    int read_choice(ControlHandle combobox) override;
    void repaint() override;
    void show_message(const char* text, const char* caption) override;
    bool file_dialog(const FileDialogSpec& request, char* path, int path_capacity, char* title,
                     int title_capacity) override;
    bool read_file(const char* path, std::string& bytes) override;
    bool write_file(const char* path, const std::string& bytes) override;
};

class Win32Painter final : public Painter {
public:
    Win32Painter(HDC dc, HFONT font);
    ~Win32Painter();
    Win32Painter(const Win32Painter&) = delete;
    Win32Painter& operator=(const Win32Painter&) = delete;

    void rectangle(int left, int top, int right, int bottom) override;
    void text(int x, int y, const char* bytes, int length) override;

private:
    HDC dc_;
    HGDIOBJ previous_font_;
};
