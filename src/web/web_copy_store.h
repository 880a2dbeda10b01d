// The recovery copies in the browser's local storage, one per page, told apart from a living
// page's by the lock the page holds (Web Locks); the page's script keeps them
// (battlenote-page.js).
#pragma once

#include "program/copy_store.h"

class WebCopyStore final : public CopyStore {
public:
    // The store's operations.
#include "program/copy_store_overrides.inc"
};
