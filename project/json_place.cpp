/*
 * Walks a JSON text character by character to find the byte where the value at a path begins, and
 * spells such a path out for messages. JsonValueOffset makes a new Walker for one search; Find
 * goes down one path part per call and lets Skip step over the values beside the path. Both move
 * the same cursor, pos_, so the order of the calls matters. Little of the syntax is checked on the
 * way: the text is expected to have passed the JSON parser already.
 */
#include "project/json_place.h"

namespace fundo {

namespace {

// Bounds the recursion, and so the stack: Find gives up on path parts beyond it, and Skip on
// values nested deeper, counted from the value being skipped.
constexpr int kMaxDepth = 64;

class Walker {
public:
    explicit Walker(const std::string& s) : s_(s) {}

    // The offset of the value at path[depth...] starting at pos_, or npos.
    std::size_t Find(const JsonPath& path, std::size_t depth) {
        Blanks();
        // The path is used up, so the value starts at the cursor. For {"a": [10, 20]} and the path
        // a, 1 this is reached at offset 11, the 2 of 20.
        if (depth == path.size()) {
            return pos_;
        }
        if (depth >= kMaxDepth || pos_ >= s_.size()) {
            return std::string::npos;
        }
        const std::string& want = path[depth];
        if (s_[pos_] == '{') {
            ++pos_;
            // A key written twice: the parser keeps the last, and so do we.
            std::size_t found = std::string::npos;
            for (std::size_t guard = 0; guard <= s_.size(); ++guard) {
                Blanks();
                if (pos_ >= s_.size() || s_[pos_] != '"') {
                    return found;
                }
                const std::string key = String();
                Blanks();
                ++pos_;  // ':'
                Blanks();
                const std::size_t value = pos_;
                if (key == want) {
                    // A later duplicate replaces the earlier result even when the rest of the path
                    // is missing in it, which gives npos.
                    found = Find(path, depth + 1);
                }
                // Find may have stopped anywhere inside the value, so the cursor goes back to its
                // start for Skip to pass it whole.
                pos_ = value;
                if (!Skip(0)) {
                    return found;
                }
                Blanks();
                if (pos_ >= s_.size() || s_[pos_] != ',') {
                    return found;
                }
                ++pos_;
            }
            return found;
        }
        if (s_[pos_] == '[') {
            ++pos_;
            std::size_t index = 0;
            for (std::size_t guard = 0; guard <= s_.size(); ++guard, ++index) {
                Blanks();
                if (pos_ >= s_.size() || s_[pos_] == ']') {
                    return std::string::npos;
                }
                // Indices are compared as text, so "3" matches the fourth element and "03" matches
                // none.
                if (std::to_string(index) == want) {
                    return Find(path, depth + 1);
                }
                if (!Skip(0)) {
                    return std::string::npos;
                }
                Blanks();
                if (pos_ >= s_.size() || s_[pos_] != ',') {
                    return std::string::npos;
                }
                ++pos_;
            }
        }
        return std::string::npos;
    }

private:
    void Blanks() {
        while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r')) {
            ++pos_;
        }
    }
    // A string starting at pos_, its escapes kept as written (keys of a
    // project file have none).
    std::string String() {
        std::string out;
        ++pos_;
        while (pos_ < s_.size() && s_[pos_] != '"') {
            if (s_[pos_] == '\\' && pos_ + 1 < s_.size()) {
                out += s_[pos_++];
            }
            out += s_[pos_++];
        }
        // After an unterminated string the cursor ends one past the size, which is why the end
        // checks use >= and not ==.
        ++pos_;
        return out;
    }
    // Skips the value at pos_; false when the text ends first or nests too deep.
    bool Skip(int depth) {
        Blanks();
        if (pos_ >= s_.size() || depth > kMaxDepth) {
            return false;
        }
        const char c = s_[pos_];
        if (c == '"') {
            String();
            return true;
        }
        if (c == '{' || c == '[') {
            const char close = c == '{' ? '}' : ']';
            ++pos_;
            // A wrong closing bracket, as in {], is not consumed by the inner Skip, so the cursor
            // would stand still; the guard ends the loop then.
            for (std::size_t guard = 0; guard <= s_.size(); ++guard) {
                Blanks();
                if (pos_ >= s_.size()) {
                    return false;
                }
                if (s_[pos_] == close) {
                    ++pos_;
                    return true;
                }
                // Separators are passed without checking their order, so the keys of an object are
                // skipped as strings just like its values.
                if (s_[pos_] == ',' || s_[pos_] == ':') {
                    ++pos_;
                    continue;
                }
                if (!Skip(depth + 1)) {
                    return false;
                }
            }
            return false;
        }
        while (pos_ < s_.size() && s_[pos_] != ',' && s_[pos_] != '}' && s_[pos_] != ']' && s_[pos_] != ' ' &&
               s_[pos_] != '\n' && s_[pos_] != '\r' && s_[pos_] != '\t') {
            ++pos_;
        }
        return true;
    }

    // A reference, not a copy: the text must outlive the walker.
    const std::string& s_;
    std::size_t pos_ = 0;
};

}  // namespace

std::size_t JsonValueOffset(const std::string& text, const JsonPath& path) {
    Walker w(text);
    return w.Find(path, 0);
}

std::string JsonPathText(const JsonPath& path) {
    // Without this case the root would come out as an empty text, and a message would show empty
    // brackets.
    if (path.empty()) {
        return "/";
    }
    std::string s;
    for (const auto& p : path) {
        s += "/" + p;
    }
    return s;
}

}  // namespace fundo
