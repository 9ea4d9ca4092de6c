#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Subsystem.h"
#include "engine/render/Letterbox.h"
#include "engine/render/ScreenLayer.h"
#include "engine/ui/FallbackTextures.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/TextCache.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Button;
class Canvas;
class Engine;
class Entity;
class Image;
class Input;
class TextLabel;

/// Draws the user interface and turns pointer input into button clicks.
///
/// Drawing: every live top-level Canvas of the engine, in SortOrder and then creation order,
/// each depth first in child order; on one entity the Image comes before the TextLabel. Fading
/// groups multiply the alpha of their subtree. Sprites come from the engine's TextureSource,
/// or from the content folder when there is none.
///
/// Input: add it to the engine after the Input subsystem. A primary-button press over a button
/// and the release over the same button is one click. What the pointer hits is the topmost
/// element that takes pointer input (an Image or TextLabel with RaycastTarget, or a Button)
/// outside groups that let raycasts through; the hit goes to the nearest Button on that element
/// or above it, so an image laid over a button blocks it.
///
/// Keys and controllers: a FocusNavigator (Focus()) moves a focus over the buttons a pointer
/// could press now (live, interactable, shown and the topmost element at their middle) and
/// the UI draws its ring over everything else. Presses held off by a HoldOffPresses count for
/// neither a pointer nor the focus.
///
/// It installs its hit test in the Input and provides itself (Engine::Find<UiSystem>()) for as
/// long as it lives; it must go before the Input, the engine and the SDL renderer it drew with.
class UiSystem : public Subsystem, public ScreenLayer {
public:
    /// Installs the hit test in `input` and provides itself to `engine`; add it to the engine's
    /// subsystems after the Input.
    UiSystem(Engine& engine, Input& input);
    /// Withdraws the hit test and the service, and destroys the UI's textures.
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    /// The window's size in the pixels pointer positions use; 720 × 1200 until told.
    void SetWindowSize(int width, int height);
    /// Where the reference frame sits in the window.
    const Letterbox& WindowLetterbox() const { return letterbox_; }

    /// Whether a window point lies over an element that takes pointer input.
    bool IsOverUi(Vec2 windowPoint) const;
    /// The topmost entity taking pointer input at a point of the reference frame, or null.
    Entity* RaycastAt(Vec2 referencePoint) const;
    /// The live button a pointer at a window point would press (see the class), or null.
    Button* ButtonAt(Vec2 windowPoint) const;

    /// Where sprites are read from while the engine provides no TextureSource (none until set).
    void SetContentFolder(std::filesystem::path folder);
    /// Where fonts are searched for (nowhere until set); `missingHint` ends the warning given
    /// when none is found there.
    void SetFontFolders(std::vector<std::filesystem::path> folders, std::string missingHint = {});
    /// Destroys every texture the UI made; the next draw makes them again.
    void ReleaseTextures();
    /// How many label textures have been rendered so far (each text change costs one).
    std::uint64_t TextRenderCount() const { return text_.RenderCount(); }

    /// The keyboard and controller focus; the game binds its keys there.
    FocusNavigator& Focus() { return focus_; }
    const FocusNavigator& Focus() const { return focus_; }
    /// The buttons the focus can go to now, as FocusNavigator takes them (in no set order).
    std::vector<FocusTarget> FocusTargets() const;

    /// Turns this frame's presses and releases into clicks, then moves the focus.
    void OnFrameBegin() override;
    /// Draws every live canvas into the current target of `renderer`, where `frame` puts the
    /// reference frame; pictures and text are made at the size they are shown.
    void DrawScreen(SDL_Renderer* renderer, const FrameMapping& frame) override;

private:
    struct Node {
        UiRect rect;  // canvas units
        float alpha = 1.0f;
        bool blocksRaycasts = true;
    };

    std::vector<Canvas*> CanvasesInOrder() const;
    template <class Visit>
    void WalkCanvas(const Canvas& canvas, Visit& visit) const;
    template <class Visit>
    void Walk(Entity& entity, const Node& parent, bool isCanvasRoot, Visit& visit) const;

    void Press();
    void Release();
    void ClearPress();

    void DrawImage(SDL_Renderer* renderer, TextureSource& textures, const Image& image, const SDL_Rect& target,
                   float alpha);
    void DrawPicture(SDL_Renderer* renderer, TextureSource& textures, const std::string& sprite, const SDL_Rect& target,
                     Color color, float alpha);
    void DrawLabel(SDL_Renderer* renderer, const TextLabel& label, const SDL_Rect& target, float scale, float alpha);
    void DrawFocusRing(SDL_Renderer* renderer, const FrameMapping& frame) const;

    Engine& engine_;
    Input& input_;
    Letterbox letterbox_;
    Ref<Button> pressed_;
    bool warnedAboutOrder_ = false;
    FocusNavigator focus_;

    SDL_Renderer* renderer_ = nullptr;
    FallbackTextures fallback_;
    FontLibrary fonts_;
    TextCache text_{fonts_};
};

}  // namespace engine
