// The settings store opened on a file of arbitrary bytes: it must start (moving a bad file
// aside, or falling back to memory), and a value written must be there when it opens again.

#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/store/SettingsStore.h"

namespace {

// A few keys the game stores, of each type, read as every type.
constexpr const char* kKeys[] = {"best.gems.1", "swim.speed", "stage.last", "settings.version", ""};

void ReadEverything(const engine::SettingsStore& store) {
    for (const char* key : kKeys) {
        store.GetInt(key);
        store.GetFloat(key);
        store.GetString(key);
        store.HasKey(key);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const auto folder = fuzz_support::ScratchFolder() / "store";
    std::filesystem::remove_all(folder);  // with the files moved aside and the side files of the last run
    const auto file = folder / "settings.sqlite";
    fuzz_support::WriteFile(file, bytes, size);
    bool persistent = false;
    {
        const auto store = engine::SettingsStore::Open(file);
        ReadEverything(*store);
        store->SetInt("best.gems.1", 7);
        store->SetString("stage.last", "UnderWaterKingdomLevel1");
        if (store->GetInt("best.gems.1") != 7) fuzz_support::Finding("a value read back differs from the one set");
        // Whatever the file held under the key before, the best kept is at least the one offered.
        if (store->KeepHigherFloat("maxscore", 12.5f) < 12.5f || store->GetFloat("maxscore") < 12.5f)
            fuzz_support::Finding("keeping the higher best lowered the one offered");
        store->Refresh();
        persistent = store->IsPersistent();
    }
    const auto reopened = engine::SettingsStore::Open(file);
    ReadEverything(*reopened);
    if (persistent &&
        (reopened->GetInt("best.gems.1") != 7 || reopened->GetString("stage.last") != "UnderWaterKingdomLevel1" ||
         reopened->GetFloat("maxscore") < 12.5f))
        fuzz_support::Finding("a value written to the file was lost when it opened again");
    return 0;
}
