#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Receives one finished log line, without a trailing newline.
using LogSink = std::function<void(std::string_view line)>;

/// Writes one line of text to the current sink (stderr unless replaced). No level, no prefix:
/// the game's diagnostics are plain lines such as "ENEMY HIT".
void Log(std::string_view line);

/// Replaces the sink; an empty function restores stderr. Returns the previous sink.
LogSink SetLogSink(LogSink sink);

/// Collects log lines for as long as it lives, then restores the sink it replaced.
/// Tests use it to check what the game logged.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Every line logged since construction (or the last Clear), in order.
    const std::vector<std::string>& Lines() const { return lines_; }
    /// How many captured lines equal `line` exactly.
    int Count(std::string_view line) const;
    /// Whether some captured line contains `fragment`.
    bool Contains(std::string_view fragment) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    LogSink previous_;
};

}  // namespace engine
