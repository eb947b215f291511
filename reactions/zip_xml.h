// Just enough zip and XML for the sheets of XLSX and ODS: members stored or
// deflated (zlib), and a tokenizer of elements, attributes and text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fundo::reactions {

class ZipArchive {
public:
    // False, with the reason, when `bytes` is not a zip file this reader
    // can take (no central directory, zip64, encryption).
    bool Open(const std::string& bytes, std::string& reason);
    bool Has(const std::string& name) const;
    // The member's content, inflated; nullopt, with the reason, when it is
    // missing, damaged or larger than kMaxUnzippedBytes.
    std::optional<std::string> Read(const std::string& name, std::string& reason) const;

private:
    struct Entry {
        std::string name;
        unsigned method = 0;
        std::size_t compressedSize = 0, size = 0, localOffset = 0;
    };
    const std::string* bytes_ = nullptr;
    std::vector<Entry> entries_;
};

// One XML event: a start tag (with its attributes; `selfClosing` for
// <a/>), an end tag, or text (entities decoded). Names keep their prefix.
struct XmlEvent {
    enum Kind { Start, End, Text } kind = Text;
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    bool selfClosing = false;
    std::string text;
    const std::string* Attribute(std::string_view attrName) const;
};

class XmlReader {
public:
    explicit XmlReader(std::string_view xml) : xml_(xml) {}
    // The next event; false at the end or on malformed XML (then `error`).
    bool Next(XmlEvent& event);
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

private:
    std::string_view xml_;
    std::size_t pos_ = 0;
    std::size_t depth_ = 0;  // elements open: a file cut short leaves some
    std::string error_;
};

// "table:table-cell" → "table-cell".
std::string_view LocalName(std::string_view name);

}  // namespace fundo::reactions
