/*
 * Scrolls a two-walled section left and, past a limit, puts it back at a random height with newly
 * drawn wall variants. The start and each return follow the same order: DrawVariants sets _i and
 * _x, then ShowVariant applies one to each wall. AddDificullty moves nothing itself; its narrower
 * range is used by the next DrawHeight.
 */
#include "world/scenery/CaveScript.h"

#include <string>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "world/scenery/StoneSpritesScript.h"

namespace game {

// Whatever the scale was when the scene was loaded (a slowed game-over screen, a sped-up run),
// a cave run starts at normal speed.
void CaveScript::OnStart() {
    engine::Time::SetScale(1.0f);
    ReportMissingVariants(UpperStone, "UpperStone");
    ReportMissingVariants(LowerStone, "LowerStone");
    DrawVariants();
    ShowVariant(UpperStone, _i, false);
    ShowVariant(LowerStone, _x, false);
    const engine::Vec3 at = GetEntity().Position();
    GetEntity().SetPosition({at.x, DrawHeight(), at.z});
}

void CaveScript::OnFrame() {
    engine::Entity& self = GetEntity();
    self.Translate({-MovementSpeed * engine::Time::Delta(), 0.0f, 0.0f});
    const engine::Vec3 at = self.Position();
    if (at.x >= AfterX_Return) return;
    self.SetPosition({SpawnPositionX, DrawHeight(), at.z});
    DrawVariants();
    ShowVariant(UpperStone, _i, true);
    ShowVariant(LowerStone, _x, true);
}

// From a range of -2 to 2 and a time scale of 1, one call gives -1.75 to 1.75 and 1.007.
void CaveScript::AddDificullty() {
    newYmin += kNarrowing;
    newYmax -= kNarrowing;
    engine::Time::SetScale(engine::Time::Scale() + kSpeedUp);
}

float CaveScript::DrawHeight() const { return engine::Random::Range(newYmin, newYmax); }

// The walls draw independently, so they may differ, and a return may repeat the variant already
// shown.
void CaveScript::DrawVariants() {
    _i = engine::Random::Range(0, kVariants);
    _x = engine::Random::Range(0, kVariants);
}

bool CaveScript::HasBothVariants(const std::vector<engine::Ref<engine::Entity>>& variants) {
    // The size test comes first because the indexing after it needs two entries; entries past the
    // second are ignored.
    return static_cast<int>(variants.size()) >= kVariants && variants[0] && variants[1];
}

void CaveScript::ReportMissingVariants(const std::vector<engine::Ref<engine::Entity>>& variants,
                                       const char* wallName) const {
    if (!HasBothVariants(variants))
        engine::LogWarning(GetEntity().Path() + ": CaveScript needs two entities in " + wallName +
                           "; that wall keeps its look");
}

// The chosen variant is shown before the other is hidden, so a wall is never without one.
void CaveScript::ShowVariant(const std::vector<engine::Ref<engine::Entity>>& variants, int chosen, bool refreshPieces) {
    if (!HasBothVariants(variants)) return;
    engine::Entity& shown = *variants[chosen];
    shown.SetActive(true);
    if (refreshPieces)
        if (auto* stones = shown.GetComponent<StoneSpritesScript>()) stones->ChangeSprites();
    // 1 - chosen turns 0 into 1 and 1 into 0, which holds only while there are exactly two
    // variants.
    variants[1 - chosen]->SetActive(false);
}

}  // namespace game
