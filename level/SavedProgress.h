#pragma once

#include <string>
#include <string_view>

namespace game {

/// The game's access to the settings store the engine provides. Without a store (a bare test
/// engine) reads give the absent defaults and writes are dropped with a log line.
class SavedProgress {
public:
    static int ReadInt(std::string_view key);
    static float ReadFloat(std::string_view key);
    static std::string ReadString(std::string_view key);
    static void WriteInt(std::string_view key, int value);
    static void WriteFloat(std::string_view key, float value);
    static void WriteString(std::string_view key, const std::string& value);
    /// Keeps the higher of `value` and the best stored under `key`, judged against the file, so
    /// a higher best another copy of the game saved meanwhile is never lowered; returns the
    /// best now stored. Without a store nothing is kept and it returns the higher of `value`
    /// and the absent 0.
    static int KeepHigherInt(std::string_view key, int value);
    static float KeepHigherFloat(std::string_view key, float value);
};

}  // namespace game
