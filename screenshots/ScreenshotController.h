#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/input/Input.h"
#include "engine/settings/Settings.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace game {

/// The screenshot key: each press saves the screen as a numbered PNG, logs
/// "File <name> saved!" and, when wanted, shows the same words in a toast that fades in, stays
/// and fades out. Files are named prefix + "_" + number + ".png", numbered from 0 for as long as
/// the component lives, and go to a folder of this component's own (see ScreenshotFolder).
class ScreenshotController : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "ScreenshotController";

    /// What every file name starts with.
    std::string nameOfImageStartsWith;
    engine::Key keyToCapture = engine::Key::F;
    /// Show the toast after each capture.
    bool _showToast = false;
    /// Alpha gained per second while the toast fades in.
    float _toastInTime = 1.0f;
    /// Seconds the toast stays fully shown.
    float _toastOnScreenTime = 1.0f;
    /// Alpha lost per second while the toast fades out.
    float _toastOutTime = 1.0f;
    /// The toast's group: its alpha fades the whole toast.
    engine::Ref<engine::FadingGroup> _canvasGroup;
    /// The toast's background; its entity stays hidden until the first toast.
    engine::Ref<engine::Image> _bgImage;
    engine::Ref<engine::TextLabel> _toastText;

    static constexpr auto Settings() {
        using engine::Field;
        return engine::Fields(Field("nameOfImageStartsWith", &ScreenshotController::nameOfImageStartsWith),
                              Field("keyToCapture", &ScreenshotController::keyToCapture),
                              Field("_showToast", &ScreenshotController::_showToast),
                              Field("_toastInTime", &ScreenshotController::_toastInTime),
                              Field("_toastOnScreenTime", &ScreenshotController::_toastOnScreenTime),
                              Field("_toastOutTime", &ScreenshotController::_toastOutTime),
                              Field("_canvasGroup", &ScreenshotController::_canvasGroup),
                              Field("_bgImage", &ScreenshotController::_bgImage),
                              Field("_toastText", &ScreenshotController::_toastText));
    }

    /// The words logged and shown for a file.
    static std::string Message(const std::string& fileName) { return "File " + fileName + " saved!"; }

    /// The number the next file gets.
    int Counter() const { return counter; }
    /// The folder this component writes to; empty until its first capture.
    const std::filesystem::path& Folder() const { return folder_; }

    /// Hides the toast's background.
    void OnStart() override;
    /// Takes a screenshot when the key went down in this frame.
    void OnFrame() override;

private:
    void Capture(const std::string& fileName);
    engine::Routine Toast(std::string fileName);
    void SetToastAlpha(float alpha);

    int counter = 0;
    engine::RoutineId toast_ = 0;
    float toastAlpha_ = 0.0f;
    std::filesystem::path folder_;
};

}  // namespace game
