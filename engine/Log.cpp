/*
 * Sends each log line to one destination: the installed sink if there is one, else the standard
 * streams. Sink, threshold and prefix live in one shared state behind one mutex, which is held
 * while a line is delivered. A capture is a sink that chains to the one it displaced, so nested
 * captures must end in reverse order of creation.
 */
#include "engine/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

// The background scene loader may log from its worker thread, so the state is guarded.
struct LogState {
    std::mutex mutex;
    LogSink sink;
    LogLevel threshold = LogLevel::Warning;
    std::string prefix;
};

LogState& State() {
    // Built on first use, so logging also works from another file's static initialisers.
    static LogState state;
    return state;
}

void WriteToStreams(const LogState& state, LogLevel level, std::string_view line) {
    // Plain is the lowest enumerator, so it must leave before the threshold test, which would drop
    // it.
    if (level == LogLevel::Plain) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        return;
    }
    if (level < state.threshold) return;
    const std::string_view name = LogLevelName(level);
    // The precision bounds each view, which need not end in a null character.
    std::fprintf(stderr, "%s%.*s: %.*s\n", state.prefix.c_str(), static_cast<int>(name.size()), name.data(),
                 static_cast<int>(line.size()), line.data());
}

}  // namespace

void Log(std::string_view line) { Log(LogLevel::Plain, line); }

void Log(LogLevel level, std::string_view line) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // The sink runs under the non-recursive lock, so it must not log or change log settings
    // itself.
    if (state.sink)
        state.sink(level, line);
    else
        WriteToStreams(state, level, line);
}

void SetLogThreshold(LogLevel least) {
    std::lock_guard lock(State().mutex);
    State().threshold = least;
}

void SetLogPrefix(std::string prefix) {
    std::lock_guard lock(State().mutex);
    State().prefix = std::move(prefix);
}

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Plain:
            return "";
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "";
}

LogSink SetLogSink(LogSink sink) {
    std::lock_guard lock(State().mutex);
    LogSink previous = std::move(State().sink);
    State().sink = std::move(sink);
    return previous;
}

LogCapture::LogCapture(LogLevel least) {
    previous_ = SetLogSink([this, least](LogLevel level, std::string_view line) {
        // With `least` at Warning, Info is dropped but Plain is kept.
        if (level != LogLevel::Plain && level < least) return;
        lines_.emplace_back(line);
        levels_.push_back(level);
    });
}

LogCapture::~LogCapture() { SetLogSink(std::move(previous_)); }

int LogCapture::Count(std::string_view line) const {
    return static_cast<int>(std::count(lines_.begin(), lines_.end(), line));
}

bool LogCapture::Contains(std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    // Both vectors grow together, so one index serves both.
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (levels_[i] == level && lines_[i].find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace engine
