#pragma once

#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/settings/Settings.h"
#include "engine/ui/TextLabel.h"

namespace game {

/// The Endless mode run: a score that grows by 10 per second of game time, a time scale that
/// grows by 0.01 per second of game time while the run lasts, the score and best score shown
/// during the run, and at its end the final score, kept as the new best when it beats the
/// stored one ("maxscore").
class EndlessScript : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "EndlessScript";

    /// Score gained per second of game time.
    static constexpr float kScorePerSecond = 10.0f;
    /// Time scale gained per second of game time.
    static constexpr float kSpeedUpPerSecond = 0.01f;
    /// What the best label shows before the formatted best score.
    static constexpr const char* kBestPrefix = "Best: ";

    engine::Ref<engine::TextLabel> GameRunningScore;
    engine::Ref<engine::TextLabel> GameRunningScoreBest;
    engine::Ref<engine::TextLabel> FinalScore;

    static constexpr auto Settings() {
        using engine::Field;
        return engine::Fields(Field("GameRunningScore", &EndlessScript::GameRunningScore),
                              Field("GameRunningScoreBest", &EndlessScript::GameRunningScoreBest),
                              Field("FinalScore", &EndlessScript::FinalScore));
    }

    /// A score as every label shows it: rounded to a whole number, halves away from zero, with
    /// at least two digits and no separators ("00", "05", "10", "250", "12345").
    static std::string FormatScore(float score);

    /// Ends the run: shows the final score, freezes the score and the speed-up, and stores the
    /// score under "maxscore" when it is strictly higher than the stored best.
    void die();

    /// What the first die() of the run found: the best now stored (this run's score when it set
    /// one, else the higher best it met, perhaps saved by another copy of the game) and whether
    /// this run beat the stored best (and so was stored in its place).
    struct Ending {
        float best = 0.0f;
        bool newBest = false;
    };
    /// Empty until die().
    const std::optional<Ending>& LastEnding() const { return ending; }

    float Score() const { return score; }
    bool IsDead() const { return dead; }
    /// The best score read at the start (0 when none was stored).
    float BestAtStart() const { return maxScore; }

    void OnStart() override;
    void OnPhysicsStep() override;

private:
    void ReportMissingLabels() const;
    static void Show(const engine::Ref<engine::TextLabel>& label, std::string text);

    float score = 0.0f;
    bool dead = false;
    float maxScore = 0.0f;
    std::optional<Ending> ending;
};

}  // namespace game
