// The driver's means of working the program from outside its process.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "folder_listing.h"

struct Paths {
    std::wstring program;   // battlenote.exe
    std::wstring fixtures;  // the expected logs
    std::wstring work;      // an empty folder for the program's working folders
};

// One running copy of the program.
struct App {
    PROCESS_INFORMATION process{};
    HWND main = nullptr;
    std::wstring folder;  // its working folder
    std::wstring state;   // its %LOCALAPPDATA%: the folder beside it, "-state" added
};

std::string utf8(const std::wstring& wide);
std::wstring from_cp932(const std::string& bytes);
std::string to_cp932(const std::wstring& wide);

// Polls until done() holds or the wait runs out (every wait of the driver is bounded).
bool wait_until(const std::function<bool()>& done, DWORD limit_ms = 20000);

bool read_file(const std::wstring& path, std::string& bytes);
bool write_file(const std::wstring& path, const std::string& bytes);
// A new folder under the work folder.
std::wstring folder_for(const Paths& paths, const std::wstring& name);
// Checks a saved file against the expected one byte for byte; a failure names the first
// differing line, decoded from code page 932.
bool same_file(const std::wstring& path, const std::wstring& expected_path);

// Starts the program in folder and finds its main window. Each folder has a %LOCALAPPDATA% of
// its own, so that no other scenario's recovery copy is offered.
bool start(App& app, const Paths& paths, const std::wstring& folder);
// start in two steps, for a start that asks a question first.
bool launch(App& app, const Paths& paths, const std::wstring& folder);
bool find_main_window(App& app);
// A visible dialog of the app's process (before its main window shows), or nullptr.
HWND wait_process_dialog(const App& app);
// Waits for the program to end and gives its exit code; ends it (a failure) when it does not.
bool finish(App& app, DWORD& exit_code);
void close_window(App& app);
// Ends a program a failed scenario left running.
void stop(App& app);

LRESULT send(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
HWND control(const App& app, int id);
// The n-th child with this identifier, in creation order.
HWND nth_control(const App& app, int id, int n);
// Position and size of a control in the main window's client area.
RECT control_box(const App& app, HWND window);
std::wstring text(HWND window);
std::wstring text(const App& app, int id);
bool type(const App& app, int id, const std::wstring& value);
void click(HWND button);
void click(const App& app, int id);
// A click that opens a modal dialog is posted: the program answers it only after the dialog.
void click_later(const App& app, int id);
void choose(const App& app, int id, int index);
int choice(const App& app, int id);
std::vector<std::wstring> items(const App& app, int id);

// Pixels as the screen shows them, rows top down, 0x00RRGGBB; empty when they cannot be read.
struct Capture {
    int width = 0, height = 0;
    std::vector<DWORD> pixels;
};
Capture capture_screen(int left, int top, int width, int height);
// The part of the main window's client area from its top-left corner.
Capture capture_client(const App& app, int width, int height);

HWND focused(const App& app);
// Puts the keyboard focus on a control the way a mouse click does.
bool focus(const App& app, HWND window);
// Presses Tab and gives the identifier of the control that took the focus (0 if none did).
int tab(const App& app);

// The dialog (message box or file dialog) the main window shows, or nullptr.
HWND wait_dialog(const App& app);
bool press_dialog_button(HWND dialog, int id);
// Types a path into the file dialog's name field and confirms it.
bool answer_file_dialog(const App& app, const std::wstring& path);
// Types a path into the file dialog's name field and presses its OK button, without waiting for
// the dialog to close (a question may come first).
bool confirm_file_name(HWND dialog, const std::wstring& path);
// A message box or dialog that owner shows, or nullptr.
HWND wait_dialog_of(HWND owner);
// What the file dialog's name field holds.
std::wstring file_dialog_name(HWND dialog);

// Sends command id as its button would, answers the dialog it opens with answer(dialog), and
// gives the command's result (the window procedure's result for that WM_COMMAND).
LRESULT command_through_dialog(const App& app, int id, const std::function<void(HWND)>& answer);
