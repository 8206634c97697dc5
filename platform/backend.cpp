/*
 * Owns the installed backend in g_Backend and publishes it through an atomic pointer; GetBackend
 * installs the headless backend when none is set.
 */
#include "platform/backend.h"

#include <atomic>

namespace {
std::unique_ptr<CBackend> g_Backend;
std::atomic<CBackend*> g_Current{nullptr};
}  // namespace

void InstallBackend(std::unique_ptr<CBackend> backend) {
    g_Current.store(backend.get());
    g_Backend = std::move(backend);
}

CBackend& GetBackend() {
    CBackend* current = g_Current.load();
    if (!current) {
        InstallBackend(CreateHeadlessBackend());
        current = g_Current.load();
    }
    return *current;
}
