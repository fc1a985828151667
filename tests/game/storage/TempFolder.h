#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"

namespace game::testing {

// A fresh folder for one test, removed afterwards.
class TempFolder {
  public:
    TempFolder() {
        // mkdtemp replaces the six X in place, so it needs a writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "jsfmtXXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        // With an error code, remove_all reports a failed removal without throwing from the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// Makes `path` the data folder while it lives, then puts the one before back, so a test
// leaves the next one the folder it found.
class DataFolderInUse {
  public:
    explicit DataFolderInUse(const std::string& path) : previous_(engine::DataFolder::path()) {
        engine::DataFolder::setPath(path);
    }
    ~DataFolderInUse() { engine::DataFolder::setPath(previous_); }
    DataFolderInUse(const DataFolderInUse&) = delete;
    DataFolderInUse& operator=(const DataFolderInUse&) = delete;

  private:
    std::string previous_;
};

// Collects error lines while it lives.
class LogCapture {
  public:
    LogCapture() {
        engine::log::setSink(
            [](engine::LogLevel level, std::string_view m, void* self) {
                auto* capture = static_cast<LogCapture*>(self);
                if (level == engine::LogLevel::Error) capture->errors.emplace_back(m);
                if (level == engine::LogLevel::Info) capture->infos.emplace_back(m);
            },
            this);
    }
    ~LogCapture() { engine::log::setSink(nullptr, nullptr); }
    std::vector<std::string> errors;
    std::vector<std::string> infos;
};

}  // namespace game::testing
