#include "world/endless/EndlessBestNotice.h"

#include <string>

namespace game {

std::string EndlessBestNotice::BestText(float score, const EndlessScript::Ending& ending) {
    if (ending.newBest) return EndlessScript::kBestPrefix + EndlessScript::FormatScore(score);
    // No best stored and none set (a run that scored nothing): as the running label says it.
    if (ending.best == 0.0f) return std::string(EndlessScript::kBestPrefix) + "--";
    return EndlessScript::kBestPrefix + EndlessScript::FormatScore(ending.best);
}

void EndlessBestNotice::OnEnable() {
    shown_ = false;
    if (engine::Entity* badge = NewBest.Get()) badge->SetActive(false);
    Refresh();
}

// The run may end after this panel hears it is shown (another component's order): the late
// frame looks again until the end has been reported.
void EndlessBestNotice::OnLateFrame() {
    if (!shown_) Refresh();
}

void EndlessBestNotice::Refresh() {
    const EndlessScript* run = endless.Get();
    if (!run || !run->LastEnding()) return;
    const EndlessScript::Ending& ending = *run->LastEnding();
    if (engine::Entity* badge = NewBest.Get()) badge->SetActive(ending.newBest);
    if (engine::TextLabel* best = Best.Get()) best->SetText(BestText(run->Score(), ending));
    shown_ = true;
}

}  // namespace game
