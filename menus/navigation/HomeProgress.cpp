/*
 * Fills two labels once at start from saved values, keeping what it reads within bounds before
 * showing it.
 */
#include "menus/navigation/HomeProgress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "level/SavedProgress.h"
#include "level/SavedProgressKeys.h"

namespace game {

int HomeProgress::GemsTaken() const {
    // std::clamp needs an upper bound no lower than 0, so a negative setting becomes 0.
    const int most = std::max(GemsPerLevel, 0);
    int taken = 0;
    // With GemsPerLevel 3, stored values of 2, 5 and -1 add 2, 3 and 0, giving 5.
    for (const std::string& key : GemKeys) taken += std::clamp(SavedProgress::ReadInt(key), 0, most);
    return taken;
}

int HomeProgress::GemsInAll() const { return static_cast<int>(GemKeys.size()) * std::max(GemsPerLevel, 0); }

std::string HomeProgress::BestText(float best) {
    // A store's value is not trusted: nothing shown for no best, a negative one or one past a number.
    if (!(best > 0.0f) || !std::isfinite(best)) return "Best --";
    // The largest float has 39 digits, so the text fits; 7 shows as "Best 07".
    char text[64];
    std::snprintf(text, sizeof text, "Best %02.0f", std::round(static_cast<double>(best)));
    return text;
}

void HomeProgress::OnStart() {
    if (engine::TextLabel* gems = Gems.Get())
        gems->SetText(std::to_string(GemsTaken()) + " / " + std::to_string(GemsInAll()));
    if (engine::TextLabel* best = Best.Get())
        best->SetText(BestText(SavedProgress::ReadFloat(SavedProgressKeys::kMaxScore)));
}

}  // namespace game
