// A temporary folder for a test, removed with everything in it at the end.
#pragma once

#ifndef _WIN32
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "model/file_io.h"
#include "model/text.h"

namespace fundo::testing {

// A path from UTF-8 text, whatever the system's narrow encoding.
inline std::filesystem::path Utf8Path(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

class ScratchDir {
public:
    ScratchDir() {
#ifdef _WIN32
        // No mkdtemp: a random name in the temporary folder, made only if new.
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
        std::random_device random;
        for (int attempt = 0; attempt < 100 && !made_; ++attempt) {
            const std::filesystem::path p = base / ("fundo-test-" + std::to_string(random()));
            if (std::filesystem::create_directory(p, ec)) {
                const std::u8string utf8 = p.generic_u8string();
                path_.assign(utf8.begin(), utf8.end());
                made_ = true;
            }
        }
#else
        char tmpl[] = "/tmp/fundo-test-XXXXXX";
        if (const char* made = ::mkdtemp(tmpl)) {
            path_ = made;
            made_ = true;
        }
#endif
        if (!made_) {
            path_ = std::filesystem::temp_directory_path().generic_string();
        }
    }
    ~ScratchDir() {
        if (made_) {
            std::error_code ignored;
            std::filesystem::remove_all(Utf8Path(path_), ignored);
        }
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    std::vector<std::string> Lines(const std::string& name) const { return SplitLines(ReadWholeFile(File(name))); }
    // The names of the files in the folder, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(Utf8Path(path_))) {
            const std::u8string name = e.path().filename().u8string();
            names.emplace_back(name.begin(), name.end());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string path_;
    bool made_ = false;
};

}  // namespace fundo::testing
