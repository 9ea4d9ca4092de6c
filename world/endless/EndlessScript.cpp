#include "world/endless/EndlessScript.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/Entity.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "level/SavedProgress.h"
#include "level/SavedProgressKeys.h"

namespace game {

std::string EndlessScript::FormatScore(float score) {
    // std::round takes halves away from zero; done in double so large scores stay exact.
    const double whole = std::round(static_cast<double>(score));
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", std::fabs(whole));
    std::string digits = text;
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return whole < 0 ? "-" + digits : digits;
}

void EndlessScript::OnStart() {
    ReportMissingLabels();
    const float stored = SavedProgress::ReadFloat(SavedProgressKeys::kMaxScore);
    if (stored == 0.0f) return;  // no best yet: the label keeps the scene's own text
    maxScore = stored;
    Show(GameRunningScoreBest, kBestPrefix + FormatScore(maxScore));
}

// Physics steps come at a fixed rate of game time, so the growth follows game time exactly.
void EndlessScript::OnPhysicsStep() {
    if (dead) return;
    const float step = engine::Time::FixedStep();
    engine::Time::SetScale(engine::Time::Scale() + kSpeedUpPerSecond * step);
    score += kScorePerSecond * step;
    Show(GameRunningScore, FormatScore(score));
}

void EndlessScript::die() {
    Show(FinalScore, FormatScore(score));
    dead = true;
    // Judged against the file, not the best read at the start: another copy of the game may
    // have saved a higher best meanwhile. The best label keeps showing the start's best.
    const float seenBefore = SavedProgress::ReadFloat(SavedProgressKeys::kMaxScore);
    const float best = SavedProgress::KeepHigherFloat(SavedProgressKeys::kMaxScore, score);
    // A second call finds its own score stored, so the first call's ending is the one kept.
    if (!ending) ending = Ending{best, best == score && seenBefore < score};
}

void EndlessScript::ReportMissingLabels() const {
    const std::pair<const char*, const engine::Ref<engine::TextLabel>*> labels[] = {
        {"GameRunningScore", &GameRunningScore},
        {"GameRunningScoreBest", &GameRunningScoreBest},
        {"FinalScore", &FinalScore}};
    for (const auto& [name, label] : labels)
        if (!*label)
            engine::LogWarning(GetEntity().Path() + ": EndlessScript has no " + name + " label; it is not shown");
}

void EndlessScript::Show(const engine::Ref<engine::TextLabel>& label, std::string text) {
    if (label) label->SetText(std::move(text));
}

}  // namespace game
