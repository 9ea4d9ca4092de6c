// Content files are confined by their real path: a symbolic link in the content folder that
// leads out of it is refused before anything outside is opened, by every loader.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/SceneSource.h"
#include "engine/anim/AnimationControllerLibrary.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/audio/SoundRecipeError.h"
#include "engine/render/RenderContent.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/JsonFile.h"
#include "engine/scene/JsonSceneSource.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/settings/ContentRoot.h"
#include "engine/ui/FallbackTextures.h"
#include "support/RenderScene.h"
#include "support/SceneFileSupport.h"
#include "support/ScratchFolder.h"
#include "support/TempContent.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using testing_support::ScratchFolder;
using testing_support::TempContent;

// A complete recipe, so the linked sound folder holds something that could load: its refusal can't
// be mistaken for a parse failure.
constexpr const char* kBeep = R"({"version": 1, "voices": [{"wave": "sine", "frequency": 880, "duration": 0.1}]})";
// Starts with the colon that follows a path or field name. The scene setting and the texture cache
// word their messages differently, so those expectations spell the text out.
constexpr const char* kLeadsOutside = ": leads outside the content folder through a symbolic link";
// What the outside files hold: a message that quoted any of it would show this.
constexpr const char* kSecret = "Qsecret outside the content folder";

// Tells whether anything in a folder was opened (a file read, the folder listed) while it
// lives; looking at a file's status opens nothing.
class OpenWatch {
public:
    // IN_NONBLOCK matters: without it, the read in SawOpen would wait forever in the good case,
    // where no event ever comes.
    explicit OpenWatch(const std::filesystem::path& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        // The watch covers the folder and its direct entries, not what lies deeper. Listing the
        // outside "sounds" folder still shows, because opening a subfolder is an event on an entry
        // of the watched one.
        if (fd_ >= 0) watch_ = inotify_add_watch(fd_, folder.c_str(), IN_OPEN | IN_ACCESS);
    }
    ~OpenWatch() {
        // Closing the descriptor also drops its watch, so watch_ needs no removal of its own.
        if (fd_ >= 0) close(fd_);
    }
    // A copy would close the same descriptor a second time.
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    // Has to be checked before SawOpen is believed: with a failed setup the read fails too, which
    // looks just like "nothing was opened".
    bool Watching() const { return fd_ >= 0 && watch_ >= 0; }
    // Reads the queued events without decoding them, since one is enough for the answer. An empty
    // queue makes read return -1, hence false. Reading uses the events up, so a second call tells
    // only of later ones.
    bool SawOpen() const {
        alignas(inotify_event) char events[4096];
        return read(fd_, events, sizeof events) > 0;
    }

private:
    int fd_;
    int watch_ = -1;
};

// A content folder with links out of it to a folder beside it holding files of every kind.
struct LinkedContent : ::testing::Test {
    TempContent content;
    ScratchFolder outside{"outside"};

    LinkedContent() {
        // The text is neither JSON nor a picture, so a loader that did read it would fail with
        // another message. Each temporary stream closes at the end of its statement, so these
        // writes are over before a watch starts.
        for (const char* name : {"secret.json", "secret.svg", "secret.png"}) std::ofstream(outside / name) << kSecret;
        std::filesystem::create_directories(outside / "sounds");
        std::ofstream(outside / "sounds" / "beep.json") << kBeep;
    }
    // `contentPath` in the content folder becomes a link to `target`.
    void Link(const std::string& contentPath, const std::filesystem::path& target) const {
        const auto link = content.Root() / contentPath;
        std::filesystem::create_directories(link.parent_path());
        // A relative target is looked up here from the working directory, while the finished link
        // resolves it from its own folder. Give folder targets by full path.
        if (std::filesystem::is_directory(target))
            std::filesystem::create_directory_symlink(target, link);
        else
            std::filesystem::create_symlink(target, link);
    }
    engine::ContentFolder Folder() const { return engine::ContentFolder(content.Root()); }
};

// Runs `load` with a watch on the outside folder; what it threw or logged, and whether
// anything outside was opened.
struct Attempt {
    std::string message;
    bool openedOutside = false;
};
// Loaders report in two ways, by throwing or by logging. Both end up in one string, the
// exception's text first and then the log lines with no separator, so an exact comparison also
// catches an extra report.
Attempt Try(const std::filesystem::path& outside, const std::function<void()>& load) {
    OpenWatch watch(outside);
    EXPECT_TRUE(watch.Watching());
    Attempt attempt;
    engine::LogCapture log;
    try {
        load();
    } catch (const std::exception& failure) {
        attempt.message = failure.what();
    }
    for (const std::string& line : log.Lines()) attempt.message += line;
    // Asked only after the load has ended, so opens made on the way to an exception count as well.
    attempt.openedOutside = watch.SawOpen();
    return attempt;
}

TEST_F(LinkedContent, EveryLoaderRefusesALinkLeadingOutsideBeforeOpeningAnything) {
    // Made before any link exists and shared by several cases, so the loaders given it must notice
    // links that appear later.
    const engine::ContentFolder folder = Folder();
    const engine::ComponentRegistry registry;
    struct Case {
        const char* what;
        std::string contentPath;  // made a link to the outside file or folder of the same kind
        std::filesystem::path target;
        std::function<void()> load;
        std::string message;
    };
    // The scene and the build list are ordinary files inside the content folder. Reading them
    // succeeds, and the refusal concerns the path they name, which is why the expected message
    // points at the entity or entry and its field.
    content.Write("scenes/looks.json", R"({"format": 1, "entities": [
        {"name": "A", "components": [{"type": "TestSwimmer", "Look": "sprites/look.svg"}]}]})");
    content.Write("scenes/build_list.json",
                  R"({"format": 1, "scenes": [{"index": 0, "name": "Level", "file": "scenes/level.json"}]})");
    const std::vector<Case> cases = {
        {"scene file", "scenes/a.json", outside / "secret.json", [&] { engine::ReadJsonFile(folder, "scenes/a.json"); },
         content.Display("scenes/a.json") + kLeadsOutside},
        {"scene named by the build list", "scenes/level.json", outside / "secret.json",
         [&] { engine::LoadBuildList(content.Root(), "scenes/build_list.json"); },
         content.Display("scenes/build_list.json") + ": scenes[0], field \"file\"" + kLeadsOutside},
        {"sprite named by a scene's setting", "sprites/look.svg", outside / "secret.svg",
         [&] {
             engine::JsonSceneSource(content.Root(), scene_test::TestRegistry())
                 .Read({0, "Looks", "scenes/looks.json"}, {});
         },
         content.Display("scenes/looks.json") +
             ": entity \"A\", component TestSwimmer, field \"Look\": \"sprites/look.svg\" leads outside the content "
             "folder through a symbolic link"},
        {"template", "templates/Crate.json", outside / "secret.json",
         [&] { engine::TemplateLibrary(content.Root(), registry).Find("Crate"); },
         content.Display("templates/Crate.json") + kLeadsOutside},
        {"sound recipe", "sounds/hit.json", outside / "secret.json",
         [&] { engine::SoundLibrary::LoadFolder(folder, "sounds"); },
         content.Display("sounds/hit.json") + kLeadsOutside},
        {"sound folder", "sounds", outside / "sounds", [&] { engine::SoundLibrary::LoadFolder(folder, "sounds"); },
         content.Display("sounds") + kLeadsOutside},
        {"material", "materials/m.json", outside / "secret.json",
         [&] { engine::RenderContent(content.Root()).GetMaterial("materials/m.json"); },
         std::string("materials/m.json") + kLeadsOutside},
        {"particle effect", "effects/e.json", outside / "secret.json",
         [&] { engine::RenderContent(content.Root()).GetEffect("effects/e.json"); },
         std::string("effects/e.json") + kLeadsOutside},
        {"animation controller", "animations/a.json", outside / "secret.json",
         [&] { engine::AnimationControllerLibrary(content.Root()).Get("animations/a.json"); },
         std::string("animations/a.json") + kLeadsOutside},
        {"UI picture without a renderer's cache", "sprites/ui.svg", outside / "secret.svg",
         [&] {
             // A software renderer drawing to a small surface in memory needs no window.
             SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
             SDL_Renderer* drawer = SDL_CreateSoftwareRenderer(target);
             {
                 // The inner block ends the cache's life before its renderer is destroyed, because
                 // SDL frees a renderer's textures along with it.
                 engine::FallbackTextures textures(content.Root());
                 textures.SetRenderer(drawer);
                 // A refused picture counts as square and has no texture. The exact message
                 // expected below means these two requests together log only one line.
                 EXPECT_FLOAT_EQ(textures.AspectRatio("sprites/ui.svg"), 1.0f);
                 EXPECT_EQ(textures.GetTexture("sprites/ui.svg", 64, 64), nullptr);
             }
             SDL_DestroyRenderer(drawer);
             SDL_FreeSurface(target);
         },
         "UI image: cannot load " + content.Display("sprites/ui.svg") + kLeadsOutside},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // After "sound recipe", "sounds" remains as an empty folder and would block the link that
        // "sound folder" puts there. For a path that doesn't exist this does nothing; a folder
        // with files in it would make it throw.
        std::filesystem::remove(content.Root() / c.contentPath);  // the empty folder a case before left
        Link(c.contentPath, c.target);
        const Attempt attempt = Try(outside.Path(), c.load);
        EXPECT_EQ(attempt.message, c.message);
        // Looks for the first word only, to catch a partial quote; its Q keeps it apart from file
        // names such as secret.json.
        EXPECT_THAT(attempt.message, Not(HasSubstr("Qsecret")));
        EXPECT_FALSE(attempt.openedOutside) << "a file outside the content folder was opened";
        // Removes the link itself and not its target, so the outside files remain for the next
        // case.
        std::filesystem::remove(content.Root() / c.contentPath);
    }
}

TEST_F(LinkedContent, LinksThatStayInsideAreFollowed) {
    content.Write("sounds/beep.json", kBeep);
    Link("sounds/boop.json", "beep.json");  // relative, beside itself
    content.Write("shared/scene.json", R"({"format": 1, "entities": []})");
    Link("scenes", content.Root() / "shared");  // a folder, by its full path
    const engine::ContentFolder folder = Folder();
    // A linked recipe is a sound of its own, named after the link and not after the file it leads
    // to.
    EXPECT_EQ(engine::SoundLibrary::LoadFolder(folder, "sounds").Names(), (std::vector<std::string>{"beep", "boop"}));
    EXPECT_TRUE(engine::ReadJsonFile(folder, "scenes/scene.json").contains("entities"));
    const engine::ContentLookup found = folder.Find("scenes/scene.json");
    ASSERT_TRUE(found.Ok()) << found.problem;
    // The path found is the real one, with the "scenes" link already replaced by "shared". The
    // expected side is made canonical too, as the temporary folder may itself lie behind a link.
    EXPECT_EQ(found.path, std::filesystem::canonical(content.Root() / "shared/scene.json"));
}

TEST_F(LinkedContent, AContentFolderThatIsItselfALinkIsReadAndNamedAsGiven) {
    content.Write("sounds/beep.json", kBeep);
    content.Write("scenes/a.json", R"({"format": 1, "entities": []})");
    const ScratchFolder beside("linked-root");
    const auto root = beside / "content";
    std::filesystem::create_directory_symlink(content.Root(), root);
    // Confinement has to compare with the real path of this root; measured against the link's own
    // path, every file would seem to lie outside.
    const engine::ContentFolder folder(root);
    EXPECT_EQ(engine::SoundLibrary::LoadFolder(folder, "sounds").Names(), std::vector<std::string>{"beep"});
    EXPECT_TRUE(engine::ReadJsonFile(folder, "scenes/a.json").contains("entities"));
    // A link out of it is still refused, and named through the folder as the game was given it.
    Link("scenes/b.json", outside / "secret.json");
    try {
        engine::ReadJsonFile(folder, "scenes/b.json");
        // Reached only if nothing was thrown; without it, a link that was followed would let the
        // test pass.
        ADD_FAILURE() << "a link out of the content folder was read";
    } catch (const engine::SceneLoadError& failure) {
        // "content" is the name of the link made above, so the message keeps the given name
        // although the check works on real paths.
        EXPECT_EQ(std::string(failure.what()), std::string("content/scenes/b.json") + kLeadsOutside);
    }
}

// The renderer's own picture cache, which reads every sprite of a drawn scene.
struct LinkedSprites : testing_support::RenderScene {};

TEST_F(LinkedSprites, ASpriteLinkedOutsideDrawsAsNothingAndIsNeverOpened) {
    const ScratchFolder outside("outside-sprites");
    std::ofstream(outside / "secret.svg") << kSecret;
    std::filesystem::create_symlink(outside / "secret.svg", content.Root() / "linked.svg");
    engine::TextureCache& textures = renderer->Textures();
    // This cache reports by logging and returns null instead of throwing, so one bad sprite
    // doesn't stop the drawing of a scene.
    const Attempt attempt = Try(outside.Path(), [&] { EXPECT_EQ(textures.GetTexture("linked.svg", 20, 20), nullptr); });
    EXPECT_EQ(attempt.message, std::string("sprite linked.svg cannot be loaded (leads outside the "
                                           "content folder through a symbolic link); it draws as nothing"));
    EXPECT_FALSE(attempt.openedOutside);
}

}  // namespace
