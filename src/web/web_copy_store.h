// The recovery copies in the browser's local storage, one per page, told apart from a living
// page's by the lock the page holds (Web Locks); the page's script keeps them
// (battlenote-page.js).
#pragma once

#include "program/copy_store.h"

class WebCopyStore final : public CopyStore {
public:
    bool list_ended(std::vector<std::string>& names) override;
    bool read(const std::string& name, std::size_t limit, std::string& bytes) override;
    bool adopt(const std::string& name) override;
    bool discard(const std::string& name) override;
    void discard_own() override;
    bool write(const std::string& bytes) override;
    void remove() override;
    bool read_record(const char* name, std::size_t limit, std::string& bytes) override;
    bool write_record(const char* name, const std::string& bytes) override;
};
