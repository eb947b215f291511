// A temporary folder for a test, removed with everything in it at the end.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "file_io.h"
#include "text.h"

namespace fundo::testing {

class ScratchDir {
public:
    ScratchDir() {
        char tmpl[] = "/tmp/fundo-test-XXXXXX";
        const char* made = ::mkdtemp(tmpl);
        path_ = made != nullptr ? made : "/tmp";
    }
    ~ScratchDir() {
        if (path_ != "/tmp") {
            std::system(("rm -rf '" + path_ + "'").c_str());
        }
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    std::vector<std::string> Lines(const std::string& name) const { return SplitLines(ReadWholeFile(File(name))); }

private:
    std::string path_;
};

}  // namespace fundo::testing
