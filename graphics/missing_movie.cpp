/*
 * Keeps one process-wide listener behind a mutex: SetListener replaces it, and Report calls it
 * with the name while still holding the lock. A listener therefore must not call SetListener or
 * Report itself.
 */
#include "graphics/missing_movie.h"

#include <mutex>
#include <utility>

namespace {

struct MovieListener {
    std::mutex lock;
    std::function<void(const std::string&)> listener;
};

// This is a function-local static, made on first use.
MovieListener& GetMovieListener() {
    static MovieListener state;
    return state;
}

}  // namespace

void CMissingMovie::SetListener(std::function<void(const std::string&)> listener) {
    MovieListener& m = GetMovieListener();
    std::lock_guard<std::mutex> lock(m.lock);
    m.listener = std::move(listener);
}

void CMissingMovie::Report(const std::string& name) {
    MovieListener& m = GetMovieListener();
    std::lock_guard<std::mutex> lock(m.lock);
    if (m.listener) m.listener(name);
}
