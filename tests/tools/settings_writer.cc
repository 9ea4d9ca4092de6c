// Writes ever-increasing values to a few settings of every type until it is killed. The
// kill-safety test SIGKILLs it at random moments and then checks what the file kept.
//
// Protocol on stdout, one flushed line each:
//   ready                         the store is open
//   writing TYPE KEY VALUE        a write is about to start
//   wrote TYPE KEY VALUE          that write has returned
// TYPE is int, float or string; VALUE runs to the end of the line.

#include "engine/Log.h"
#include "engine/store/SettingsStore.h"

#include <unistd.h>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

enum class Type { Int, Float, String };

struct Key {
    const char* name;
    Type type;
};

constexpr Key kKeys[] = {
    {"best.gems.1", Type::Int}, {"swim.speed", Type::Float},   {"stage.last", Type::String},
    {"best.gems.2", Type::Int}, {"music.volume", Type::Float}, {"scene.next", Type::String},
};
constexpr long kKeyCount = sizeof kKeys / sizeof kKeys[0];

// Quotes and a semicolon would break SQL spliced as text; bound parameters must not care.
constexpr const char* kStringPrefix = "lap \"";
constexpr const char* kStringSuffix = "\"; DROP TABLE settings; -- it's ü🌊";

const char* TypeName(Type type) {
    switch (type) {
        case Type::Int:
            return "int";
        case Type::Float:
            return "float";
        case Type::String:
            return "string";
    }
    return "?";
}

// Float values stay exact up to 2^23, far beyond what the test ever reaches.
float FloatFor(long sequence) { return static_cast<float>(sequence) + 0.5f; }

std::string StringFor(long sequence) { return kStringPrefix + std::to_string(sequence) + kStringSuffix; }

std::string FloatText(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// The highest sequence number any key holds, so a restarted writer keeps values increasing.
long LastSequence(const engine::SettingsStore& store) {
    long last = -1;
    for (const Key& key : kKeys) {
        if (!store.HasKey(key.name)) continue;
        switch (key.type) {
            case Type::Int:
                last = std::max<long>(last, store.GetInt(key.name));
                break;
            case Type::Float:
                last = std::max(last, static_cast<long>(store.GetFloat(key.name)));
                break;
            case Type::String: {
                const std::string text = store.GetString(key.name);
                last = std::max(last,
                                std::strtol(text.c_str() + std::char_traits<char>::length(kStringPrefix), nullptr, 10));
                break;
            }
        }
    }
    return last;
}

void Say(const char* what, const Key& key, const std::string& value) {
    std::printf("%s %s %s %s\n", what, TypeName(key.type), key.name, value.c_str());
    std::fflush(stdout);
}

void Write(engine::SettingsStore& store, const Key& key, long sequence) {
    switch (key.type) {
        case Type::Int: {
            const std::string text = std::to_string(sequence);
            Say("writing", key, text);
            store.SetInt(key.name, static_cast<int>(sequence));
            Say("wrote", key, text);
            break;
        }
        case Type::Float: {
            const float value = FloatFor(sequence);
            Say("writing", key, FloatText(value));
            store.SetFloat(key.name, value);
            Say("wrote", key, FloatText(value));
            break;
        }
        case Type::String: {
            const std::string value = StringFor(sequence);
            Say("writing", key, value);
            store.SetString(key.name, value);
            Say("wrote", key, value);
            break;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: settings_writer STORE_PATH\n");
        return 2;
    }
    // Any line from the store means a write failed or a value looked wrong; acknowledging
    // writes after that would mislead the test, so stop at once.
    engine::SetLogSink([](engine::LogLevel, std::string_view line) {
        std::fprintf(stderr, "settings_writer: %.*s\n", static_cast<int>(line.size()), line.data());
        _exit(4);
    });
    auto store = engine::SettingsStore::Open(argv[1]);
    if (!store->IsPersistent()) return 3;
    std::printf("ready\n");
    std::fflush(stdout);
    for (long sequence = LastSequence(*store) + 1;; ++sequence) {
        Write(*store, kKeys[sequence % kKeyCount], sequence);
    }
}
