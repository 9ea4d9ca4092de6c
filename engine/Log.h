#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// How much a log line matters. `Plain` is one of the game's own lines, which players and tests
/// read letter for letter: it is written exactly as it stands, to standard output. The others are
/// diagnostics, written to standard error after the program's prefix and the level's name
/// ("game: warning: ..."); Debug and Info only once the threshold is lowered.
enum class LogLevel {
    Plain,
    Debug,    ///< detail for whoever chases a fault
    Info,     ///< what the engine did (a file moved aside, a scene read)
    Warning,  ///< something was wrong and was skipped; the game goes on
    Error,    ///< something the player will miss failed
};

/// Receives one finished line, without a trailing newline, with its level.
using LogSink = std::function<void(LogLevel level, std::string_view line)>;

/// Writes one of the game's own lines: no level, no prefix, always shown.
void Log(std::string_view line);
/// Writes one diagnostic at `level`.
void Log(LogLevel level, std::string_view line);
inline void LogDebug(std::string_view line) { Log(LogLevel::Debug, line); }
inline void LogInfo(std::string_view line) { Log(LogLevel::Info, line); }
inline void LogWarning(std::string_view line) { Log(LogLevel::Warning, line); }
inline void LogError(std::string_view line) { Log(LogLevel::Error, line); }

/// The least level of diagnostics the standard streams show (Warning unless set). A sink gets
/// every line whatever the threshold.
void SetLogThreshold(LogLevel least);
/// Written before each diagnostic on standard error: the program's name and ": " (empty unless
/// set).
void SetLogPrefix(std::string prefix);
/// "warning", "error", ...: how a diagnostic names its level.
std::string_view LogLevelName(LogLevel level);

/// Replaces the sink; an empty function restores the standard streams. Returns the previous sink.
LogSink SetLogSink(LogSink sink);

/// Collects log lines for as long as it lives, then restores the sink it replaced: the game's
/// own lines and the diagnostics of level `least` and above (by default what a player sees).
/// Tests use it to check what the game logged.
class LogCapture {
public:
    explicit LogCapture(LogLevel least = LogLevel::Warning);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Every line kept since construction (or the last Clear), in order.
    const std::vector<std::string>& Lines() const { return lines_; }
    /// The level of each line of Lines().
    const std::vector<LogLevel>& Levels() const { return levels_; }
    /// How many captured lines equal `line` exactly.
    int Count(std::string_view line) const;
    /// Whether some captured line contains `fragment`.
    bool Contains(std::string_view fragment) const;
    /// Whether some captured line of `level` contains `fragment`.
    bool Contains(LogLevel level, std::string_view fragment) const;
    void Clear() {
        lines_.clear();
        levels_.clear();
    }

private:
    std::vector<std::string> lines_;
    std::vector<LogLevel> levels_;
    LogSink previous_;
};

}  // namespace engine
