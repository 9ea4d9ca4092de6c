#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SceneSource.h"
#include "engine/Time.h"
#include "engine/anim/AnimationController.h"
#include "engine/ui/Button.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/TextLabel.h"
#include "level/SavedProgressKeys.h"
#include "menus/cutscenes/CutSceneManager.h"
#include "menus/cutscenes/StageScript.h"
#include "support/HeadlessGame.h"
#include "support/LevelFixture.h"

namespace {

using engine::Entity;
using game::CutSceneManager;
using game::StageScript;

// Scenes with nothing in them; remembers each one read, so a test sees every load carried out.
class BlankSceneSource : public engine::SceneSource {
public:
    struct Data : engine::SceneData {
        void Build(engine::Scene&) const override {}
    };
    std::unique_ptr<engine::SceneData> Read(const engine::BuildEntry& entry,
                                            const std::function<void(float)>&) const override {
        reads.push_back(entry.index);
        return std::make_unique<Data>();
    }
    mutable std::vector<int> reads;
};

struct CutSceneFixture : testing_support::GameFixture {
    std::shared_ptr<BlankSceneSource> source = std::make_shared<BlankSceneSource>();

    CutSceneFixture() {
        engine.Scenes().SetSource(source);
        engine.Scenes().SetBuildList({{0, "FirstScene", "first.json"},
                                      {1, "UnderWaterKingdomLevel1", "level.json"},
                                      {26, "CutScene", "cutscene.json"}});
    }
};

// --- CutSceneManager ------------------------------------------------------------------------

// The panels that are active after a manager's first frame with "StageScene" holding `stored`
// (nothing stored for null). Each call builds its own manager and panels in a scene of its own.
std::vector<bool> PanelsShownFor(CutSceneFixture& test, const char* stored) {
    if (stored) test.store->SetString(game::SavedProgressKeys::kStageScene, stored);
    engine::Scene& scene =
        test.engine.Scenes().CreateScene(std::string("CutScene for ") + (stored ? stored : "nothing"));
    auto& manager = scene.CreateEntity("CutSceneManager").AddComponent<CutSceneManager>();
    std::vector<Entity*> panels;
    for (int i = 0; i < 6; ++i) {
        panels.push_back(&scene.CreateEntity("Panel" + std::to_string(i)));
        panels.back()->SetActive(false);
        manager.Stages.emplace_back(panels.back());
    }
    test.Frames(1);
    std::vector<bool> shown;
    for (Entity* panel : panels) shown.push_back(panel->ActiveSelf());
    return shown;
}

using CutSceneManagerTest = CutSceneFixture;

TEST_F(CutSceneManagerTest, EachStoredNameShowsItsOwnPanelAndNoOther) {
    for (std::size_t i = 0; i < CutSceneManager::kCutSceneNames.size(); ++i) {
        std::vector<bool> expected(6, false);
        expected[i] = true;
        EXPECT_EQ(PanelsShownFor(*this, CutSceneManager::kCutSceneNames[i]), expected)
            << CutSceneManager::kCutSceneNames[i];
    }
}

TEST_F(CutSceneManagerTest, OnlyAnExactMatchShowsAPanel) {
    EXPECT_EQ(PanelsShownFor(*this, nullptr), std::vector<bool>(6, false)) << "nothing stored";
    for (const char* stored : {"", "stage3outro", "STAGE3OUTRO", "Stage3Outro ", " Stage3Outro", "Stage3",
                               "Stage6Outro", "Stage3OutroStage4Outro"})
        EXPECT_EQ(PanelsShownFor(*this, stored), std::vector<bool>(6, false)) << '"' << stored << '"';
}

TEST_F(CutSceneManagerTest, AMissingPanelIsReportedAndTheOthersStayHidden) {
    store->SetString(game::SavedProgressKeys::kStageScene, "Stage5Outro");
    auto& manager = scene.CreateEntity("CutSceneManager").AddComponent<CutSceneManager>();
    Entity& first = scene.CreateEntity("First");
    first.SetActive(false);
    manager.Stages.emplace_back(&first);  // five entries short
    engine::LogCapture log;
    Frames(1);
    EXPECT_FALSE(first.ActiveSelf());
    EXPECT_EQ(manager.RequestedCutScene(), "Stage5Outro");
    EXPECT_TRUE(log.Contains("no panel for Stage5Outro"));
}

// --- StageScript ----------------------------------------------------------------------------

// A panel as the cut scene builds it: three pages, a Next button, an animation controller.
struct StageScriptTest : CutSceneFixture {
    Entity& panel = scene.CreateEntity("Panel");
    Entity& one = Page("Page1");
    Entity& two = Page("Page2");
    Entity& three = Page("Page3");
    Entity& next = scene.CreateEntity("Next", &panel);
    Entity& otherPanel = scene.CreateEntity("OtherPanel");
    StageScript* script = nullptr;
    engine::AnimationController* controller = nullptr;

    Entity& Page(const char* name) {
        Entity& page = scene.CreateEntity(name, &panel);
        page.AddComponent<engine::FadingGroup>();  // what the page animation fades
        return page;
    }

    void Build(int sceneIndex, bool loadOtherStage = false, bool cutScene = false, bool animated = false) {
        otherPanel.SetActive(false);
        two.SetActive(false);
        three.SetActive(false);
        engine.BeginBuild();
        auto& button = next.AddComponent<engine::Button>();
        if (animated) {
            controller = &panel.AddComponent<engine::AnimationController>();
            controller->Controller.path = "animations/cutscene_pages.json";
        }
        auto& s = panel.AddComponent<StageScript>();
        s.NextScene = &button;
        s.one = &one;
        s.two = &two;
        s.three = &three;
        s.SceneIndexToLoad = sceneIndex;
        s.LoadOtherStage = loadOtherStage;
        s.StageToLoad = &otherPanel;
        s.CutScene = cutScene;
        engine.EndBuild();
        script = &s;
        Frames(1);
    }
    // Shows the last page for a frame, then hides it: the frame in which the cut scene ends.
    void ShowAndHideTheLastPage() {
        three.SetActive(true);
        Frames(1);
        three.SetActive(false);
        Frames(1);
    }
};

TEST_F(StageScriptTest, NothingHappensUntilTheLastPageHasBeenShownAndHasGone) {
    Build(1);
    Frames(30);
    EXPECT_FALSE(script->SawLastPage()) << "the last page starts hidden";
    EXPECT_TRUE(source->reads.empty());
    three.SetActive(true);
    Frames(30);
    EXPECT_TRUE(script->SawLastPage());
    EXPECT_TRUE(source->reads.empty()) << "still showing the last page";
    three.SetActive(false);
    Frames(1);
    EXPECT_EQ(source->reads, std::vector<int>{1});
    EXPECT_EQ(engine.Scenes().ActiveSceneName(), "UnderWaterKingdomLevel1");
}

TEST_F(StageScriptTest, APanelActsExactlyOnceEvenWhenItsSceneCannotBeOpened) {
    Build(11);  // a stage whose first level is not in the build list
    engine::LogCapture log;
    ShowAndHideTheLastPage();
    Frames(10);
    EXPECT_EQ(source->reads, std::vector<int>{0}) << "falls back to the first scene, once";
    EXPECT_TRUE(log.Contains("no scene at build index 11"));
    EXPECT_EQ(engine.Scenes().ActiveSceneName(), "FirstScene");
}

TEST_F(StageScriptTest, APanelThatStaysOpenDoesNotActAgain) {
    Build(1, /*loadOtherStage=*/true);
    ShowAndHideTheLastPage();
    EXPECT_TRUE(script->HasFinished());
    panel.SetActive(true);  // someone shows the finished panel again
    Frames(10);
    EXPECT_TRUE(panel.ActiveSelf()) << "it does not hand over a second time";
    EXPECT_TRUE(source->reads.empty());
}

TEST_F(StageScriptTest, HandingOverShowsTheOtherPanelHidesThisOneAndLoadsNothing) {
    Build(1, /*loadOtherStage=*/true);
    three.SetActive(true);
    Frames(1);
    three.SetActive(false);
    Frames(1);
    EXPECT_TRUE(otherPanel.ActiveSelf());
    EXPECT_FALSE(panel.ActiveSelf());
    Frames(5);
    EXPECT_TRUE(source->reads.empty()) << "no scene load when handing over";
    EXPECT_EQ(engine.Scenes().ActiveSceneName(), "TestLevel1");
}

// Notes that its entity was shown, in a flag that outlives the scene.
struct ShownProbe : engine::Component {
    explicit ShownProbe(bool& shown) : shown_(shown) {}
    void OnEnable() override { shown_ = true; }
    bool& shown_;
};

TEST_F(StageScriptTest, HandingOverWithCutSceneSetAlsoGoesBackToTheFirstScene) {
    bool otherPanelShown = false;
    otherPanel.AddComponent<ShownProbe>(otherPanelShown);
    Build(1, /*loadOtherStage=*/true, /*cutScene=*/true);
    ShowAndHideTheLastPage();  // the test scene closes at the end of this frame
    EXPECT_TRUE(otherPanelShown);
    EXPECT_EQ(source->reads, std::vector<int>{0});
    EXPECT_EQ(engine.Scenes().ActiveSceneName(), "FirstScene");
}

TEST_F(StageScriptTest, CutSceneSetWithASceneIndexAsksForBothAndTheLastRequestWins) {
    Build(1, /*loadOtherStage=*/false, /*cutScene=*/true);
    ShowAndHideTheLastPage();
    EXPECT_EQ(source->reads, std::vector<int>{1});
    EXPECT_EQ(engine.Scenes().ActiveSceneName(), "UnderWaterKingdomLevel1");
}

TEST_F(StageScriptTest, TheNextButtonSetsTheNextTriggerOfThePanelsController) {
    Build(1, false, false, /*animated=*/true);
    ASSERT_TRUE(controller->HasController());
    Frames(30);  // the first page has faded in and shows the button
    EXPECT_FALSE(controller->GetBool("next"));
    EXPECT_TRUE(next.GetComponent<engine::Button>()->Click());
    EXPECT_TRUE(controller->GetBool("next"));
}

TEST_F(StageScriptTest, EnablingThePanelAgainAddsNoSecondListenerAndAHiddenPanelIgnoresClicks) {
    Build(1, false, false, /*animated=*/true);
    Frames(30);
    panel.SetActive(false);
    next.GetComponent<engine::Button>()->Click();
    EXPECT_FALSE(controller->GetBool("next")) << "a hidden panel ignores its button";
    panel.SetActive(true);
    EXPECT_TRUE(next.GetComponent<engine::Button>()->Click());
    Frames(1);
    EXPECT_EQ(controller->CurrentState(), "Page2") << "one click, one page";
    EXPECT_FALSE(controller->GetBool("next"));
}

// --- the shipped "CutScene" scene -------------------------------------------------------------

struct CutSceneSceneTest : ::testing::Test {
    engine::LogCapture log;
    std::unique_ptr<testing_support::HeadlessGame> game = std::make_unique<testing_support::HeadlessGame>();

    // Stores `cutScene` under "StageScene" the way the menu or a level does, then opens the scene.
    void Show(const char* cutScene) {
        game->Store().SetString(game::SavedProgressKeys::kStageScene, cutScene);
        ASSERT_TRUE(game->Open("CutScene"));
        game->Frames(1);  // the scene's first frame, in which the manager picks the panel
    }
    Entity& Panel(const std::string& name) { return game->Find("CutSceneCanvas/" + name); }
    StageScript& Script(const std::string& name) { return *Panel(name).GetComponent<StageScript>(); }
    std::string PageShown(const std::string& name) {
        std::string shown;
        for (const char* page : {"Page1", "Page2", "Page3"})
            if (Panel(name).FindChild(page)->ActiveSelf()) shown += page;
        return shown;
    }
    // Whether the tap reached the Next button: it hides while a page fades in.
    bool TryTap(const std::string& name) {
        return Panel(name).FindChild("Next")->GetComponent<engine::Button>()->Click();
    }
    void Tap(const std::string& name) { EXPECT_TRUE(TryTap(name)) << name; }
    // Reads through a page: a tap once it has faded in, then the frames for the next fade.
    void ReadPage(const std::string& name) {
        game->Frames(30);
        Tap(name);
        game->Frames(1);
    }
};

TEST_F(CutSceneSceneTest, EveryPanelStartsHiddenAndTheStoredNameShowsOnlyItsOwn) {
    for (const char* name : CutSceneManager::kCutSceneNames) {
        Show(name);
        for (const char* other : CutSceneManager::kCutSceneNames)
            EXPECT_EQ(Panel(other).ActiveSelf(), std::string(other) == name) << other << " while showing " << name;
        EXPECT_EQ(PageShown(name), "Page1");
    }
    Show("Stage9Outro");
    for (const char* other : CutSceneManager::kCutSceneNames) EXPECT_FALSE(Panel(other).ActiveSelf()) << other;
}

TEST_F(CutSceneSceneTest, OpeningCutScenesLeadToTheirStagesFirstLevelAndTheLastOneHome) {
    // The first level of each stage sits at these build indices; the story's end goes back to
    // the first scene.
    const std::pair<const char*, int> leadsTo[] = {{"Stage1Intro", 1},  {"Stage1Outro", 6},  {"Stage2Outro", 11},
                                                   {"Stage3Outro", 16}, {"Stage4Outro", 21}, {"Stage5Outro", 0}};
    for (const auto& [name, index] : leadsTo) {
        Show(name);
        EXPECT_EQ(Script(name).SceneIndexToLoad, index) << name;
        EXPECT_FALSE(Script(name).LoadOtherStage) << name;
        EXPECT_EQ(Script(name).CutScene, index == 0) << name;
    }
}

TEST_F(CutSceneSceneTest, ThreeTapsReadTheStoryIntoTheFirstLevel) {
    Show("Stage1Intro");
    for (const char* page : {"Page1", "Page2", "Page3"}) {
        EXPECT_EQ(PageShown("Stage1Intro"), page);
        ReadPage("Stage1Intro");
    }
    game->Frames(30);  // the last page fades out
    EXPECT_EQ(game->Engine().Scenes().ActiveSceneName(), "UnderWaterKingdomLevel1");
    EXPECT_EQ(game->TimesPlayed("click"), 3) << "every tap on Next clicks";
}

TEST_F(CutSceneSceneTest, TheEndOfTheStoryGoesBackToTheFirstSceneEvenFromAFrozenLevel) {
    engine::Time::SetScale(0.0f);  // a finished level holds the game still
    Show("Stage5Outro");
    for (int page = 0; page < 3; ++page) ReadPage("Stage5Outro");
    game->Frames(30);
    EXPECT_EQ(game->Engine().Scenes().ActiveSceneBuildIndex(), 0);
    EXPECT_EQ(game->Engine().Scenes().ActiveSceneName(), "Menu");
    engine::Time::SetScale(1.0f);
}

TEST_F(CutSceneSceneTest, QuickTapsTurnOnePageAtATime) {
    Show("Stage2Outro");
    EXPECT_FALSE(TryTap("Stage2Outro")) << "no Next while the first page fades in";
    game->Frames(30);
    std::vector<bool> reached;
    for (int tap = 0; tap < 4; ++tap) {
        reached.push_back(TryTap("Stage2Outro"));
        game->Frames(2);
    }
    EXPECT_EQ(reached, (std::vector<bool>{true, false, false, false}));
    game->Frames(30);
    EXPECT_EQ(PageShown("Stage2Outro"), "Page2") << "taps while a page fades in do not pile up";
    EXPECT_EQ(game->Engine().Scenes().ActiveSceneName(), "CutScene");
}

TEST_F(CutSceneSceneTest, EveryPageIsDrawnWithAllItsPicturesAndText) {
    game.reset();
    game = std::make_unique<testing_support::HeadlessGame>(testing_support::HeadlessGameOptions().Drawing());
    log.Clear();
    std::vector<std::uint64_t> looks;
    for (const char* name : CutSceneManager::kCutSceneNames) {
        Show(name);
        for (int page = 0; page < 3; ++page) {
            for (int i = 0; i < 5; ++i) game->Engine().RunFrame(0.1f);  // past the fade
            const engine::SurfacePtr frame = game->Renderer()->ReadFrame();
            ASSERT_NE(frame, nullptr);
            std::uint64_t hash = 1469598103934665603ull;
            const auto* pixels = static_cast<const std::uint8_t*>(frame->pixels);
            for (int i = 0; i < frame->pitch * frame->h; i += 97) hash = (hash ^ pixels[i]) * 1099511628211ull;
            looks.push_back(hash);
            Tap(name);
        }
    }
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    std::sort(looks.begin(), looks.end());
    EXPECT_EQ(std::unique(looks.begin(), looks.end()), looks.end()) << "every page shows its own picture";
}

// A cut scene asked for by no one, or by a name the scene does not know, is no dead end: after a
// moment the player is back at the first scene. A cut scene that shows is left alone.
TEST_F(CutSceneSceneTest, NothingToShowLeadsBackToTheFirstSceneAfterAMoment) {
    const struct {
        const char* stored;
        const char* backAfterASecond;
    } cases[] = {{nullptr, "Menu"}, {"Stage9Outro", "Menu"}, {"stage1intro", "Menu"}, {"Stage3Outro", "CutScene"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(nothing stored)");
        if (c.stored) {
            Show(c.stored);
        } else {
            ASSERT_FALSE(game->Store().HasKey(game::SavedProgressKeys::kStageScene)) << "a fresh game";
            ASSERT_TRUE(game->Open("CutScene"));
            game->Frames(1);
        }
        game->Frames(30);
        EXPECT_EQ(game->Engine().Scenes().ActiveSceneName(), "CutScene") << "not at once";
        game->Frames(60);
        EXPECT_EQ(game->Engine().Scenes().ActiveSceneName(), c.backAfterASecond);
    }
}

// The last page of the story says "The End" on its button; every other page says "Next".
TEST_F(CutSceneSceneTest, TheLastPageOfTheStorySaysTheEnd) {
    for (const char* name : CutSceneManager::kCutSceneNames) {
        SCOPED_TRACE(name);
        Show(name);
        Entity& next = *Panel(name).FindChild("Next");
        for (int page = 1; page <= 3; ++page) {
            game->Frames(30);
            const bool theEnd = page == 3 && std::string(name) == "Stage5Outro";
            EXPECT_TRUE(next.FindChild("Label")->ActiveSelf() != theEnd) << "page " << page;
            const Entity* end = next.FindChild("EndLabel");
            EXPECT_EQ(end && end->ActiveSelf(), theEnd) << "page " << page;
            if (end) {
                EXPECT_EQ(end->GetComponent<engine::TextLabel>()->Text, "The End");
            }
            Tap(name);
            game->Frames(1);
        }
    }
}

}  // namespace
