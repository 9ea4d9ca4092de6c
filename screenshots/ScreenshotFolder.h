#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace game {

/// Where the screenshot key writes its pictures: one folder for this run of the game, under
/// the "screenshots" folder of the game's preference folder, and inside it one folder for each
/// screenshot controller that takes a picture. A controller numbers its files from _0 again in
/// every scene, so giving each its own folder keeps every picture of the run:
///
///     <preferences>/screenshots/2025-03-14 09-26-53/UnderWaterKingdomLevel1/_0.png
///     <preferences>/screenshots/2025-03-14 09-26-53/UnderWaterKingdomLevel1 (2)/_0.png
///
/// The composition root provides one to the engine; without one no picture is written.
class ScreenshotFolder {
public:
    /// `screenshots` is the folder that holds one folder per run; `run` names this run's
    /// folder (the local start time by default). Nothing is made on disk until Claim.
    explicit ScreenshotFolder(std::filesystem::path screenshots, std::string run = StartTimeName());

    /// This run's folder (it may not exist yet).
    const std::filesystem::path& RunFolder() const { return run_; }

    /// Makes a new, empty folder for one controller in `scene` and returns it: the scene's name,
    /// or the name followed by " (2)", " (3)" ... when that folder is already taken. An empty
    /// path, with a log line, when no folder can be made.
    std::filesystem::path Claim(std::string_view scene) const;

    /// `name` as one plain file name: every path separator and other character that a file name
    /// cannot hold becomes "_", so whatever the name says, the file stays in its folder.
    static std::string SafeFileName(std::string_view name);

    /// The local time as "YYYY-MM-DD HH-MM-SS".
    static std::string StartTimeName();

private:
    std::filesystem::path run_;
};

}  // namespace game
