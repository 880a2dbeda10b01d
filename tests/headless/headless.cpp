// The headless backend and the user's actions on it.
#include "headless/headless.h"

#include <iconv.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/read_limit.h"
#include "model/showable.h"
#include "model/sjis.h"
#include "platform/iconv_text.h"
#include "platform/posix_copy_store.h"
#include "platform/posix_files.h"
#include "program/write_failure.h"

// A handle is a 1-based index into controls cast to a pointer, so a null handle gives 0 and is
// refused. A destroyed control stays in the vector but is never handed out.
HeadlessControl* HeadlessToolkit::control(ControlHandle handle) {
    const auto index = reinterpret_cast<std::uintptr_t>(handle);
    if (index == 0 || index > controls.size()) return nullptr;
    HeadlessControl* c = &controls[index - 1];
    return c->live ? c : nullptr;
}

ControlHandle HeadlessToolkit::create_control(const ControlRequest& request) {
    HeadlessControl c;
    c.kind = request.kind;
    c.text = request.caption;
    c.flags = request.flags;
    c.x = request.x;
    c.y = request.y;
    c.width = request.width;
    c.height = request.height;
    c.id = request.id;
    // order equals the control's index in controls. focus, press_tab and HeadlessApp::type index
    // the vector with it directly.
    c.order = static_cast<int>(controls.size());
    controls.push_back(c);
    // The handle is the new size, which is index + 1: the first control gets handle 1, and 0 stays
    // free for no control.
    return reinterpret_cast<ControlHandle>(static_cast<std::uintptr_t>(controls.size()));
}

void HeadlessToolkit::destroy_control(ControlHandle handle) {
    if (HeadlessControl* c = control(handle)) {
        // Controls are never erased, so other handles and orders stay valid. Focus is dropped only
        // when it was on this control.
        c->live = false;
        if (focus == c->order) focus = -1;
    }
}

void HeadlessToolkit::set_text(ControlHandle handle, const char* text) {
    if (HeadlessControl* c = control(handle)) c->text = text;
}

void HeadlessToolkit::get_text(ControlHandle handle, char* out, int capacity) {
    // Nothing is written when capacity is zero or negative, since there is no room even for the
    // terminating zero.
    if (capacity <= 0) return;
    const HeadlessControl* c = control(handle);
    if (!c) {
        out[0] = '\0';
        return;
    }
    // As the windows give it: a text the program holds.
    copy_held_text(out, static_cast<std::size_t>(capacity), c->text.c_str(), c->text.size(),
                   c->kind == ControlKind::multi_line_edit);
}

void HeadlessToolkit::set_focus(ControlHandle handle) {
    // focus holds the control's order, not its handle.
    if (HeadlessControl* c = control(handle)) focus = c->order;
}

void HeadlessToolkit::select_range(ControlHandle handle, int start, int end) {
    if (HeadlessControl* c = control(handle)) {
        // The range is stored as given, without clamping to the text's length or ordering start
        // before end.
        c->selection_start = start;
        c->selection_end = end;
    }
}

void HeadlessToolkit::add_item(ControlHandle handle, const char* text) {
    if (HeadlessControl* c = control(handle)) c->items.push_back(text);
}

void HeadlessToolkit::choose_item(ControlHandle handle, int index) {
    // As a drop-down list does: a position outside the list clears the selection.
    if (HeadlessControl* c = control(handle))
        c->choice = index >= 0 && index < static_cast<int>(c->items.size()) ? index : -1;
}

int HeadlessToolkit::read_choice(ControlHandle handle) {
    const HeadlessControl* c = control(handle);
    return c ? c->choice : -1;
}

void HeadlessToolkit::repaint() { ++repaints; }

void HeadlessToolkit::show_message(const char* text, const char* caption) {
    messages.push_back({text, caption});
}

// Each dialog takes the next queued answer; with none left it acts as a cancel. Every call,
// answered or not, is recorded in dialogs together with the initial path passed in.
bool HeadlessToolkit::file_dialog(const FileDialogRequest& request, char* path, int path_capacity,
                                  char* title, int title_capacity) {
    ShownDialog shown{request.title, request.filter_description, request.filter_patterns,
                      request.default_extension, request.must_exist, path, false};
    std::string answer;
    if (!dialog_answers.empty()) {
        answer = dialog_answers.front();
        dialog_answers.pop_front();
    }
    // A loading dialog does not let a missing file be chosen: the user can only cancel.
    if (!answer.empty() && request.must_exist && memory_files.count(answer) == 0 &&
        access(answer.c_str(), F_OK) != 0)
        answer.clear();
    // A path that does not fit together with its terminating zero counts as a cancel rather than
    // being cut short. For example, capacity 10 and a 10-byte path give false.
    if (answer.empty() || static_cast<int>(answer.size()) >= path_capacity) {
        dialogs.push_back(shown);
        return false;
    }
    shown.answered = true;
    dialogs.push_back(shown);
    // The size + 1 bytes include the terminating zero, and the check above guarantees they fit in
    // path.
    std::memcpy(path, answer.c_str(), answer.size() + 1);
    // The title is the part after the last slash, so "logs/m.txt" gives "m.txt". snprintf cuts it
    // to title_capacity.
    const std::size_t slash = answer.rfind('/');
    const std::string name = slash == std::string::npos ? answer : answer.substr(slash + 1);
    std::snprintf(title, static_cast<std::size_t>(title_capacity), "%s", name.c_str());
    return true;
}

bool HeadlessToolkit::read_file(const char* path, std::string& bytes) {
    // Files given in memory shadow the file system, so a test's file is found even where a real
    // file of that path exists.
    if (const auto file = memory_files.find(path); file != memory_files.end()) {
        bytes = file->second;
        return true;
    }
    // Any read result other than read, including a file larger than kLargestFileRead, gives false.
    return read_regular_file(path, kLargestFileRead, bytes) == FileRead::read;
}

WriteFailure HeadlessToolkit::write_file(const char* path, const std::string& bytes) {
    // errno is read right after replace_file fails, before any other call can change it.
    return replace_file(path, bytes) ? WriteFailure::none : write_failure_of_errno(errno);
}

void HeadlessToolkit::set_accessible_name(ControlHandle handle, const char* name) {
    if (HeadlessControl* c = control(handle)) c->accessible_name = name;
}

void HeadlessToolkit::set_window_title(const char* before, const char* file_name, const char* after) {
    window_title = std::string(before) + file_name + after;
}

void HeadlessToolkit::set_window_description(const char* text) {
    window_description = text;
    ++description_changes;
}

void HeadlessToolkit::start_copy_timer() { copy_timer_pending = true; }

// The question is recorded first, then while_asking runs, so a test can act while the question is
// open. Only after that is the next queued answer taken; an empty queue answers No.
bool HeadlessToolkit::ask_yes_no(const char* text, const char* caption) {
    questions.push_back({text, caption});
    if (while_asking) while_asking();
    if (question_answers.empty()) return false;
    const bool yes = question_answers.front();
    question_answers.pop_front();
    return yes;
}

bool HeadlessToolkit::to_code_page_932(TextEncoding from, std::string_view text, std::string& out) {
    // The conversion succeeds when iconv_convert returns non-zero.
    return iconv_convert(encoding_name(from), "CP932", text, out, converted_replacement) != 0;
}

// The program is initialised with the private memory copy store; create() must still be called to
// build the window.
HeadlessApp::HeadlessApp() : program_(std::make_unique<Program>()) {
    program_init(*program_, toolkit_, memory_copies_);
}

void HeadlessApp::keep_copies_in(MemoryCopyPlace& place) {
    // The program's store pointer is set back to the memory store, so a later call overrides an
    // earlier choice of folder.
    memory_copies_.use(place);
    program_->copies = &memory_copies_;
}

void HeadlessApp::keep_copies_in_folder(const std::string& folder) {
    // Only the folder is set here; the lock and slot are taken by the program through the store.
    folder_copies_.folder = folder;
    program_->copies = &folder_copies_;
}

void HeadlessApp::create() { program_create(*program_); }

// nth counts down over matching live controls only. nth 0 is therefore the first live control with
// that id in creation order, and destroyed ones are skipped.
const HeadlessControl* HeadlessApp::find(int id, int nth) const {
    for (const HeadlessControl& c : toolkit_.controls) {
        if (c.live && c.id == id && nth-- == 0) return &c;
    }
    return nullptr;
}

const HeadlessControl& HeadlessApp::get(int id, int nth) const {
    const HeadlessControl* c = find(id, nth);
    if (!c) {
        std::fprintf(stderr, "no live control %d (#%d)\n", id, nth);
        std::abort();
    }
    return *c;
}

std::vector<const HeadlessControl*> HeadlessApp::live_controls() const {
    std::vector<const HeadlessControl*> live;
    for (const HeadlessControl& c : toolkit_.controls)
        if (c.live) live.push_back(&c);
    return live;
}

void HeadlessApp::type(int id, const std::string& text) {
    // get(id).order is the control's index in controls. The text is therefore set on the stored
    // control, not through the const reference get returns.
    toolkit_.controls[get(id).order].text = text;
    program_command(*program_, id);
}

void HeadlessApp::choose(int id, int index) {
    // Unlike choose_item, an index outside the list leaves the earlier choice as it was instead of
    // clearing it. The program is told of the choice either way.
    HeadlessControl& c = toolkit_.controls[get(id).order];
    if (index >= 0 && index < static_cast<int>(c.items.size())) c.choice = index;
    program_choice(*program_, id);
}

int HeadlessApp::click(int id, int nth) {
    const HeadlessControl& c = get(id, nth);
    // Focus moves before the command runs, so the program sees the clicked control as focused.
    toolkit_.focus = c.order;
    return program_command(*program_, id);
}

int HeadlessApp::command(int id) { return program_command(*program_, id); }

void HeadlessApp::press_tab(bool backwards) {
    // Tab visits the live controls that have a tab stop, in creation order, and wraps around.
    std::vector<int> stops;
    for (const HeadlessControl& c : toolkit_.controls)
        if (c.live && (c.flags & kControlTabStop)) stops.push_back(c.order);
    if (stops.empty()) return;
    // The default is the wrap-around: the last stop backwards, the first forwards. With stops 2,
    // 5, 7 and focus 7, forwards finds none above 7 and goes to 2, while backwards goes to 5. With
    // focus -1, forwards lands on the first stop.
    int next = backwards ? stops.back() : stops.front();
    if (backwards) {
        for (auto it = stops.rbegin(); it != stops.rend(); ++it)
            if (*it < toolkit_.focus) { next = *it; break; }
    } else {
        for (int order : stops)
            if (order > toolkit_.focus) { next = order; break; }
    }
    toolkit_.focus = next;
}

int HeadlessApp::focused_id() const {
    if (toolkit_.focus < 0) return 0;
    // focus is an order, which is also an index into controls; a destroyed control there gives 0.
    const HeadlessControl& c = toolkit_.controls[static_cast<std::size_t>(toolkit_.focus)];
    return c.live ? c.id : 0;
}

// A program the test leaves ends as a killed one does.
HeadlessApp::~HeadlessApp() { crash(); }

// The lock descriptor is closed and the slot forgotten without going through the folder store's
// close. The memory store is ended, so the copy stays as last written. The pending timer is
// dropped, so fire_copy_timer does nothing afterwards.
void HeadlessApp::crash() {
    if (folder_copies_.lock >= 0) ::close(folder_copies_.lock);
    folder_copies_.lock = -1;
    folder_copies_.slot.clear();
    memory_copies_.end();
    toolkit_.copy_timer_pending = false;
}

void HeadlessApp::fire_copy_timer() {
    // After close no copy is kept by the timer, even if one was pending.
    if (!toolkit_.copy_timer_pending || closed_) return;
    toolkit_.copy_timer_pending = false;
    program_keep_copy(*program_);
}

void HeadlessApp::close() {
    // Closing destroys the window and its children at once; nothing is asked or saved, but the
    // recovery copy is brought up to date.
    if (!closed_) program_keep_copy(*program_);
    folder_copies_.close();
    memory_copies_.end();
    // Controls are marked dead, not removed, so a test can still read them through
    // toolkit().controls.
    for (HeadlessControl& c : toolkit_.controls) c.live = false;
    toolkit_.focus = -1;
    closed_ = true;
}

namespace {

class RecordingPainter final : public Painter {
public:
    std::vector<PaintedText> texts;
    // Every painted rectangle, in the order painted, kept by paint() as last_rectangles.
    std::vector<PaintedRectangle> rectangles;
    void rectangle(int left, int top, int right, int bottom) override {
        rectangles.push_back({left, top, right, bottom});
    }
    void text(int x, int y, const char* text, int length) override {
        texts.push_back({x, y, std::string(text, static_cast<std::size_t>(length))});
    }
};

// The whole text goes through one iconv call into a buffer of four times the input plus 8 bytes.
// Any failure, including a full buffer, aborts the test process.
std::string convert(const std::string& in, const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) std::abort();
    std::string source = in;
    std::string out(in.size() * 4 + 8, '\0');
    char* src = source.data();
    char* dst = out.data();
    std::size_t src_left = source.size();
    std::size_t dst_left = out.size();
    const std::size_t rc = iconv(cd, &src, &src_left, &dst, &dst_left);
    iconv_close(cd);
    if (rc == static_cast<std::size_t>(-1)) {
        std::fprintf(stderr, "cannot convert a test text from %s to %s\n", from, to);
        std::abort();
    }
    // The buffer is trimmed to the bytes iconv actually wrote.
    out.resize(out.size() - dst_left);
    return out;
}

}  // namespace

std::vector<PaintedText> HeadlessApp::paint() {
    RecordingPainter painter;
    // After close nothing is painted, so the result is empty and last_rectangles is cleared.
    if (!closed_) program_paint(*program_, painter);
    last_rectangles = painter.rectangles;
    return painter.texts;
}

std::string sjis(const std::string& utf8_text) { return convert(utf8_text, "CP932", "UTF-8"); }

std::string utf8(const std::string& cp932) { return convert(cp932, "UTF-8", "CP932"); }
