// Plays at what several copies of the game started together do to one settings file: each
// copy reads its bests as a level starts, plays a while, then saves a better gem count at the
// level's finish and a better score at the end of an Endless run, through the store operations
// the game uses. tests/store_race.sh starts many at once over many rounds and checks the file.
//
//   settings_racer play STORE SEED START_MS
//       waits until START_MS (milliseconds of the real-time clock), so that the copies open the
//       store at the same moment, then plays; prints one line per value it offered or set:
//         offer int|float KEY VALUE    a best: the file must end at the highest offered
//         set int|string KEY VALUE     a key only this copy writes: it must keep this value
//         either int KEY VALUE         a key every copy writes: it must hold one of them
//   settings_racer offer STORE int|float KEY VALUE
//       keeps the higher of VALUE and the stored best, printing the best now stored
//   settings_racer read STORE float KEY
//       prints the float stored under KEY, or "absent"
//   settings_racer check STORE < LINES
//       checks the file against the lines the copies printed (a game's score may be given as
//       "offer float maxscore VALUE"); prints what is wrong, or how much it checked
//
// Any line the store logs while playing (a file it could not use, a failed write) is printed
// to standard error and the copy exits with 4; a store that fell back to memory exits with 3.

#include "engine/Log.h"
#include "engine/store/SettingsStore.h"

#include <time.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// As many levels as a stage holds: five gem keys the copies race on.
constexpr int kLevels = 5;
bool logged = false;

std::string FloatText(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string GemKey(int level) { return "Stage1Level" + std::to_string(level) + "Gems"; }

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

long long RealTimeMs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

std::unique_ptr<engine::SettingsStore> OpenOrExit(const char* file) {
    auto store = engine::SettingsStore::Open(file);
    if (!store->IsPersistent()) std::exit(3);
    return store;
}

int Play(const char* file, unsigned seed, long long startMs) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> gems(0, 30);
    std::uniform_int_distribution<int> pauseMs(0, 15);
    // Scores around what a real Endless run without input reaches, so a real game's best can win.
    std::uniform_int_distribution<int> hundredths(4000, 6000);
    if (const long long wait = startMs - RealTimeMs(); wait > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(wait));

    auto store = OpenOrExit(file);
    // As GameManager and EndlessScript read them before their first frame.
    int bestAtStart[kLevels + 1] = {};
    for (int level = 1; level <= kLevels; ++level) bestAtStart[level] = store->GetInt(GemKey(level));
    std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs(random)));

    const std::string own = "racer." + std::to_string(seed);
    for (int level = 1; level <= kLevels; ++level) {
        const int taken = gems(random);
        Say("offer int " + GemKey(level) + " " + std::to_string(taken));
        // GameManager.FinishHit's rule: only a count above the best read at the start is offered.
        if (taken > bestAtStart[level]) store->KeepHigherInt(GemKey(level), taken);
        store->SetInt("LastStage", static_cast<int>(seed % 5));
        Say("either int LastStage " + std::to_string(seed % 5));
        store->SetInt(own + ".levels", level);
        Say("set int " + own + ".levels " + std::to_string(level));
    }
    const float score = static_cast<float>(hundredths(random)) / 100.0f;
    Say("offer float maxscore " + FloatText(score));
    store->KeepHigherFloat("maxscore", score);
    const std::string scene = "Stage" + std::to_string(seed % 5 + 1) + "Outro \"" + std::to_string(seed) + "\"";
    store->SetString(own + ".scene", scene);
    Say("set string " + own + ".scene " + scene);
    return logged ? 4 : 0;
}

int Offer(const char* file, const std::string& type, const char* key, const char* value) {
    auto store = OpenOrExit(file);
    if (type == "int") {
        Say(std::to_string(store->KeepHigherInt(key, std::atoi(value))));
    } else {
        Say(FloatText(store->KeepHigherFloat(key, std::strtof(value, nullptr))));
    }
    return logged ? 4 : 0;
}

int Read(const char* file, const char* key) {
    auto store = OpenOrExit(file);
    Say(store->HasKey(key) ? FloatText(store->GetFloat(key)) : "absent");
    return logged ? 4 : 0;
}

struct Expected {
    std::string type;
    std::string kind;  // offer, set or either
    std::set<std::string> values;
    float highestFloat = 0;
    int highestInt = 0;
};

std::string StoredText(const engine::SettingsStore& store, const std::string& type, const std::string& key) {
    if (!store.HasKey(key)) return "absent";
    if (type == "int") return std::to_string(store.GetInt(key));
    if (type == "float") return FloatText(store.GetFloat(key));
    return store.GetString(key);
}

int Check(const char* file) {
    std::map<std::string, Expected> keys;
    for (std::string line; std::getline(std::cin, line);) {
        std::istringstream in(line);
        std::string kind, type, key, value;
        if (!(in >> kind >> type >> key)) continue;
        in.get();
        std::getline(in, value);
        if (kind != "offer" && kind != "set" && kind != "either") continue;
        Expected& expected = keys[key];
        expected.type = type;
        expected.kind = kind;
        // A copy's own key holds the last value it wrote; a shared one any value written.
        if (kind == "set") expected.values.clear();
        expected.values.insert(value);
        if (type == "int") expected.highestInt = std::max(expected.highestInt, std::atoi(value.c_str()));
        if (type == "float") expected.highestFloat = std::max(expected.highestFloat, std::strtof(value.c_str(), nullptr));
    }
    auto store = OpenOrExit(file);
    int wrong = 0;
    for (const auto& [key, expected] : keys) {
        const std::string stored = StoredText(*store, expected.type, key);
        std::string want;
        bool ok = false;
        if (expected.kind == "offer") {
            // An offer of 0 on a fresh file stores nothing: absent is the best of 0.
            const bool zero = expected.type == "int" ? expected.highestInt == 0 : expected.highestFloat == 0;
            want = expected.type == "int" ? std::to_string(expected.highestInt) : FloatText(expected.highestFloat);
            ok = stored == want || (zero && stored == "absent");
        } else {
            ok = expected.values.count(stored) > 0;
            want = expected.kind == "set" ? *expected.values.begin() : "one of those written";
        }
        if (!ok) {
            std::printf("WRONG %s: stored %s, expected %s\n", key.c_str(), stored.c_str(), want.c_str());
            ++wrong;
        }
    }
    std::printf("%zu keys checked, %d wrong\n", keys.size(), wrong);
    return wrong == 0 && !logged ? 0 : 1;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: settings_racer play STORE SEED START_MS | offer STORE int|float KEY VALUE |\n"
                 "       read STORE float KEY | check STORE < LINES\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    engine::SetLogSink([](engine::LogLevel, std::string_view line) {
        std::fprintf(stderr, "settings_racer: %.*s\n", static_cast<int>(line.size()), line.data());
        logged = true;
    });
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 4 && args[0] == "play")
        return Play(argv[2], static_cast<unsigned>(std::stoul(args[2])), std::stoll(args[3]));
    if (args.size() == 5 && args[0] == "offer" && (args[2] == "int" || args[2] == "float"))
        return Offer(argv[2], args[2], argv[4], argv[5]);
    if (args.size() == 4 && args[0] == "read" && args[2] == "float") return Read(argv[2], argv[4]);
    if (args.size() == 2 && args[0] == "check") return Check(argv[2]);
    return Usage();
}
