#include "screenshots/ScreenshotController.h"

#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/render/Renderer.h"
#include "screenshots/ScreenshotFolder.h"

namespace game {

void ScreenshotController::OnStart() {
    if (_bgImage) _bgImage->GetEntity().SetActive(false);
}

void ScreenshotController::OnFrame() {
    const auto* input = GetEngine().Find<engine::Input>();
    if (!input || !input->KeyPressed(keyToCapture)) return;
    // The name stays one plain file name, so a prefix cannot point outside the folder.
    const std::string fileName =
        ScreenshotFolder::SafeFileName(nameOfImageStartsWith + "_" + std::to_string(counter) + ".png");
    counter += 1;
    Capture(fileName);
    if (_showToast) {
        StopRoutine(toast_);
        toast_ = StartRoutine(Toast(fileName));
    }
    engine::Log(Message(fileName));
}

// The platform writes the file after this frame is drawn and logs it when it cannot. Without a
// renderer (a headless run that draws nothing) or a screenshot folder there is nothing to write.
void ScreenshotController::Capture(const std::string& fileName) {
    auto* renderer = GetEngine().Find<engine::Renderer>();
    const auto* folders = GetEngine().Find<ScreenshotFolder>();
    if (!renderer || !folders) return;
    if (folder_.empty()) folder_ = folders->Claim(GetEntity().GetScene().Name());
    if (folder_.empty()) return;  // Claim has said why
    renderer->CaptureNextFrame(folder_ / fileName);
}

engine::Routine ScreenshotController::Toast(std::string fileName) {
    SetToastAlpha(0.0f);
    if (_bgImage) _bgImage->GetEntity().SetActive(true);
    if (_toastText) _toastText->SetText(Message(fileName));
    co_await engine::WaitFrame{};

    while (true) {
        toastAlpha_ += engine::Time::Delta() * _toastInTime;
        if (toastAlpha_ >= 1.0f) break;
        SetToastAlpha(toastAlpha_);
        co_await engine::WaitFrame{};
    }
    SetToastAlpha(1.0f);

    co_await engine::WaitSeconds{_toastOnScreenTime};
    co_await engine::WaitFrame{};

    while (true) {
        toastAlpha_ -= engine::Time::Delta() * _toastOutTime;
        if (toastAlpha_ <= 0.0f) break;
        SetToastAlpha(toastAlpha_);
        co_await engine::WaitFrame{};
    }
    SetToastAlpha(0.0f);
}

void ScreenshotController::SetToastAlpha(float alpha) {
    toastAlpha_ = alpha;
    if (_canvasGroup) _canvasGroup->Alpha = alpha;
}

}  // namespace game
