#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/Entity.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "level/GameManager.h"
#include "runner/NotAboveBoxCheck.h"
#include "runner/PowerUpScript.h"
#include "tests/support/HeadlessGame.h"

namespace {

using testing_support::HeadlessGame;

// The runner on the open stretch after the crates, kept there; a dozen coins are laid again
// around it whenever it has taken them. With the power-ups on, the magnet pulls every coin in
// reach each physics step and Bo runs beside the runner; off, the coins are run through.
constexpr float kStretchStart = 150.0f;
constexpr float kStretchEnd = 175.0f;
constexpr float kGroundTop = -6.0f;
constexpr int kCoins = 12;
constexpr int kWarmUpFrames = 2 * 60;

class PoweredForest {
public:
    explicit PoweredForest(bool powered) : game_(testing_support::HeadlessGameOptions().Seeded(9)), powered_(powered) {
        ok_ = game_.Open("SunnyForestLevel1");
        if (!ok_) return;
        manager_ = game_.Find("GameManager").GetComponent<game::GameManager>();
        powerUps_ = game_.Find("PowerUps").GetComponent<game::PowerUpScript>();
        runner_ = &game_.Find("Runner");
        game_.Find("Catcher").GetComponent<game::NotAboveBoxCheck>()->setFalse();
        for (engine::Entity* coin : game_.Find("Trinkets").Children())
            if (coins_.size() < kCoins) coins_.push_back(coin);
        runner_->SetPosition({kStretchStart, kGroundTop + 0.8f, 0.0f});
        for (int i = 0; i < kWarmUpFrames; ++i) Frame();
    }
    bool Ok() const { return ok_ && !manager_->getLifeState(); }
    void Frame() {
        game_.Frames(1);
        Tend();
    }
    int BosOut() { return static_cast<int>(game_.Engine().FindAllWithTag("DogBoy").size()); }

private:
    // Keeps the stretch as it was: the runner back at its start at the end, the power-ups on
    // again when they end (when powered), the coins laid again once all are taken.
    void Tend() {
        while (manager_->HeartCount() < 3) manager_->HealthPlusPlus();
        if (runner_->Position().x > kStretchEnd) runner_->SetPosition({kStretchStart, kGroundTop + 0.8f, 0.0f});
        if (powered_ && !powerUps_->IsMagnetOn()) powerUps_->ActivateMagnet();
        if (powered_ && !powerUps_->IsDestroyerOn()) powerUps_->ActivateDestroyer();
        for (engine::Entity* coin : coins_)
            if (engine::FirstCollider(*coin->FindChild("Pickup"))->IsAttached()) return;
        const engine::Vec3 at = runner_->Position();
        for (std::size_t i = 0; i < coins_.size(); ++i) {
            const float dx = 1.0f + 0.5f * static_cast<float>(i);
            coins_[i]->SetPosition({at.x + dx, kGroundTop + 1.5f + static_cast<float>(i % 3), 1.0f});
            engine::Entity& pickup = *coins_[i]->FindChild("Pickup");
            engine::FirstCollider(pickup)->SetEnabled(true);
            if (engine::Entity* look = pickup.FindChild("Look")) look->SetActive(true);
        }
    }

    engine::LogCapture quiet_;
    HeadlessGame game_;
    bool powered_;
    game::GameManager* manager_ = nullptr;
    game::PowerUpScript* powerUps_ = nullptr;
    engine::Entity* runner_ = nullptr;
    std::vector<engine::Entity*> coins_;
    bool ok_ = false;
};

// One frame of SunnyForestLevel1 without drawing, with the power-ups off (0) or on (1): what the
// magnet's pull and Bo add to a frame. Run both in one go to compare them side by side.
void BM_SunnyForestPowerUps(benchmark::State& state) {
    PoweredForest level(state.range(0) != 0);
    if (!level.Ok()) return state.SkipWithError("the level did not open, or the runner died while warming up");
    for (auto _ : state) level.Frame();
    state.counters["bo_out"] = level.BosOut();
}
BENCHMARK(BM_SunnyForestPowerUps)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
