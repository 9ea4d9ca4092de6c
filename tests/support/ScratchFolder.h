#pragma once

// A folder of its own under the system's temporary folder, for settings stores, screenshots
// and content written on the fly. Shared by the tests, the benchmarks and the fuzz targets, so
// it uses no test framework.

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace testing_support {

/// Made empty, and removed with everything in it when it goes.
class ScratchFolder {
public:
    /// Named "tiderun-<name>-<process>-<count>": unique in the machine, and a folder left behind
    /// by a crash tells who made it.
    explicit ScratchFolder(std::string_view name = "scratch") {
        static std::atomic<int> made{0};
        path_ = std::filesystem::temp_directory_path() /
                ("tiderun-" + std::string(name) + "-" + std::to_string(::getpid()) + "-" + std::to_string(made++));
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& inside) const { return path_ / inside; }

private:
    std::filesystem::path path_;
};

}  // namespace testing_support
