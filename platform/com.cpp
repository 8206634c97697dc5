/*
 * Counts CoInitialize calls atomically; the compare-exchange loop in CoUninitialize never lowers
 * the count below zero.
 */
#include "platform/com.h"

#include <atomic>

namespace {
std::atomic<int> g_ComInits{0};
}  // namespace

HRESULT CoInitialize(void*) {
    g_ComInits.fetch_add(1);
    return S_OK;
}

void CoUninitialize() {
    int n = g_ComInits.load();
    while (n > 0 && !g_ComInits.compare_exchange_weak(n, n - 1)) {
    }
}

int GetComInitializeCount() { return g_ComInits.load(); }
