// A temporary folder for a test, removed with everything in it at the end.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <string>
#include <vector>

#include "model/file_io.h"
#include "model/text.h"

namespace fundo::testing {

// Creates a uniquely named folder under /tmp on construction and deletes it on destruction, so
// files made in it last no longer than the object. File, Lines and Names all work on that one
// folder. Copying is disabled because a second owner would delete the folder while the first still
// uses it.
class ScratchDir {
public:
    ScratchDir() {
        char tmpl[] = "/tmp/fundo-test-XXXXXX";
        // mkdtemp writes the new name over the X characters, so tmpl must be a writable array.
        const char* made = ::mkdtemp(tmpl);
        path_ = made != nullptr ? made : "/tmp";
    }
    ~ScratchDir() {
        // When mkdtemp failed, path_ is the shared /tmp, which must not be deleted.
        if (path_ != "/tmp") {
            std::error_code ignored;
            std::filesystem::remove_all(path_, ignored);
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
        for (const auto& e : std::filesystem::directory_iterator(path_)) {
            names.push_back(e.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string path_;
};

}  // namespace fundo::testing
