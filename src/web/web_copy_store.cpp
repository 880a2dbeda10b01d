// The recovery copies through the page's script. A text coming back is asked for twice: its
// length, then its bytes into the program's own room, so no result waits anywhere between calls.
#include "web/web_copy_store.h"

#include <emscripten/emscripten.h>

#include <algorithm>

// The slots of ended pages' copies, one per line, into out (up to capacity bytes); returns the
// whole list's length, -1 when the browser keeps no storage for the page.
EM_ASYNC_JS(int, web_list_ended_copies, (char* out, int capacity), {
    const slots = await battlenotePage.listEndedCopies();
    if (slots === null) return -1;
    const bytes = new TextEncoder().encode(slots.join('\n'));
    HEAPU8.set(bytes.subarray(0, capacity), out);
    return bytes.length;
});

// A copy's bytes into out (up to capacity bytes); returns its length, -1 when there is none.
EM_JS(int, web_read_copy, (const char* slot, char* out, int capacity), {
    const bytes = battlenotePage.readCopy(UTF8ToString(slot));
    if (bytes === null) return -1;
    HEAPU8.set(bytes.subarray(0, capacity), out);
    return bytes.length;
});

EM_JS(int, web_adopt_copy, (const char* slot), { return battlenotePage.adoptCopy(UTF8ToString(slot)) ? 1 : 0; });

EM_JS(int, web_discard_copy, (const char* slot), { return battlenotePage.discardCopy(UTF8ToString(slot)) ? 1 : 0; });

EM_JS(void, web_discard_own_copy, (), { battlenotePage.discardOwnCopy(); });

EM_JS(int, web_write_own_copy, (const char* bytes, int length), {
    return battlenotePage.writeOwnCopy(HEAPU8.slice(bytes, bytes + length)) ? 1 : 0;
});

EM_JS(void, web_remove_own_copy, (), { battlenotePage.removeOwnCopy(); });

bool WebCopyStore::list_ended(std::vector<std::string>& names) {
    names.clear();
    std::string slots(4096, '\0');
    int length = web_list_ended_copies(slots.data(), static_cast<int>(slots.size()));
    if (length < 0) return false;
    if (static_cast<std::size_t>(length) > slots.size()) {
        slots.assign(static_cast<std::size_t>(length), '\0');
        length = web_list_ended_copies(slots.data(), static_cast<int>(slots.size()));
        if (length < 0) return false;
    }
    slots.resize(std::min(slots.size(), static_cast<std::size_t>(length)));
    std::size_t start = 0;
    while (start < slots.size()) {
        std::size_t end = slots.find('\n', start);
        if (end == std::string::npos) end = slots.size();
        names.push_back(slots.substr(start, end - start));
        start = end + 1;
    }
    return true;
}

bool WebCopyStore::read(const std::string& name, std::size_t limit, std::string& bytes) {
    const int length = web_read_copy(name.c_str(), nullptr, 0);
    if (length < 0 || static_cast<std::size_t>(length) > limit) return false;
    bytes.assign(static_cast<std::size_t>(length), '\0');
    return web_read_copy(name.c_str(), bytes.data(), length) == length;
}

bool WebCopyStore::adopt(const std::string& name) { return web_adopt_copy(name.c_str()) != 0; }

bool WebCopyStore::discard(const std::string& name) { return web_discard_copy(name.c_str()) != 0; }

void WebCopyStore::discard_own() { web_discard_own_copy(); }

bool WebCopyStore::write(const std::string& bytes) {
    return web_write_own_copy(bytes.data(), static_cast<int>(bytes.size())) != 0;
}

void WebCopyStore::remove() { web_remove_own_copy(); }
