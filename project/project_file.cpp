/*
 * Turns a Project into its JSON text and back, and reads presets of combination rules. Reading
 * parses the whole text first, then checks each member through Reader, which turns a path into a
 * line number with JsonValueOffset when a message is needed. The result is built in a local
 * Project and handed over at the end, so a fault found on the way leaves the caller's data alone.
 * Most faults throw ProjectError; a bad combination row costs that row and a warning. Writer and
 * reader share the key tables below, which keeps the two directions in step.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "model/file_io.h"
#include "model/text.h"
#include "project/json_place.h"
#include "project/project.h"

namespace fundo {

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Ties a JSON key to the TitleInfo member it fills. Writer and reader both loop over the table, so
// one new row covers both; a file without that key still reads, with the field empty.
struct TitleKey {
    const char* key;
    std::string TitleInfo::*field;
};
constexpr TitleKey kTitleKeys[] = {
    {"project", &TitleInfo::project},
    {"item", &TitleInfo::item},
    {"place", &TitleInfo::place},
    {"investor", &TitleInfo::investor},
    {"firm", &TitleInfo::firm},
    {"footingMark", &TitleInfo::footingMark},
    {"designer", &TitleInfo::designer},
    {"checker", &TitleInfo::checker},
    {"chiefDesigner", &TitleInfo::chiefDesigner},
    {"projectManager", &TitleInfo::projectManager},
    {"approver", &TitleInfo::approver},
    {"date", &TitleInfo::date},
    {"revision", &TitleInfo::revision},
    {"drafter", &TitleInfo::drafter},
    {"drawingNumber", &TitleInfo::drawingNumber},
    {"designStage", &TitleInfo::designStage},
    {"sheetNumber", &TitleInfo::sheetNumber},
};

// The same pairing for the text fields of TypeChoices. manualBars is a bool and name stands
// outside "drawing", so both are handled apart from this table.
struct ChoiceKey {
    const char* key;
    std::string TypeChoices::*field;
};
constexpr ChoiceKey kChoiceKeys[] = {
    {"diameterBXM", &TypeChoices::diameterBXM}, {"spacingBXM", &TypeChoices::spacingBXM},
    {"diameterAYM", &TypeChoices::diameterAYM}, {"spacingAYM", &TypeChoices::spacingAYM},
    {"notes", &TypeChoices::notes},
};

// Goes in step with kLoadFields: entry i of one names the member at entry i of the other. Change
// both together, since the loops take their length from this one and index the other with it.
constexpr const char* kLoadKeys[] = {"Nz", "Qx", "Qy", "Mx", "My"};
double Loads::*const kLoadFields[] = {&Loads::Nz, &Loads::Qx, &Loads::Qy, &Loads::Mx, &Loads::My};

const char* KindKey(CombinationKind kind) { return kind == CombinationKind::Design ? "design" : "service"; }

// Takes j by value with the name (and kind) already in it and adds the loads behind them;
// ordered_json keeps insertion order, so the name comes first in the file.
OrderedJson LoadsJson(const Loads& l, OrderedJson j) {
    for (std::size_t i = 0; i < std::size(kLoadKeys); ++i) {
        j[kLoadKeys[i]] = l.*kLoadFields[i];
    }
    return j;
}

// Everything the reader needs to say where a fault is.
class Reader {
public:
    // Keeps references to the text and the name, so both must outlive the reader.
    Reader(const std::string& text, const std::string& name) : text_(text), name_(name) {}

    // Being [[noreturn]], it lets the checks go straight on to use the value: no code after a
    // failed check runs.
    [[noreturn]] void Fail(const JsonPath& path, const std::string& what) const {
        throw ProjectError(Where(path) + what);
    }
    std::string Where(const JsonPath& path) const {
        const std::size_t at = JsonValueOffset(text_, path);
        std::string s = "Tệp công trình " + name_;
        if (at != std::string::npos) {
            s += ", dòng " + std::to_string(LineOfOffset(text_, at));
        }
        return s + " (" + JsonPathText(path) + "): ";
    }

    // The member `key` of the object at `path`; nullptr when it is absent
    // and not `required`.
    const Json* Member(const Json& object, const JsonPath& path, const char* key, bool required) const {
        const auto it = object.find(key);
        if (it == object.end()) {
            if (required) {
                // An absent key has no place in the text, so the message points at the object that
                // should hold it.
                Fail(path, std::string("thiếu mục \"") + key + "\"");
            }
            return nullptr;
        }
        // Points into the parsed document and is valid only as long as that lives. With required
        // set the result is never null, which is why callers dereference it at once.
        return &*it;
    }
    // An absent optional key gives an empty text, so the caller cannot tell it from an empty
    // string in the file. A key that is present with another type, null included, fails even when
    // it is optional.
    std::string String(const Json& object, const JsonPath& path, const char* key, bool required) const {
        const Json* v = Member(object, path, key, required);
        if (!v) {
            return {};
        }
        if (!v->is_string()) {
            Fail(Child(path, key), "phải là một chuỗi");
        }
        return v->get<std::string>();
    }
    // A finite number, or nothing when absent and not required.
    std::optional<double> Number(const Json& object, const JsonPath& path, const char* key, bool required) const {
        const Json* v = Member(object, path, key, required);
        if (!v) {
            return std::nullopt;
        }
        // Whole numbers pass as well: 50 in the file comes back as 50.0. A number written as a
        // string is refused.
        if (!v->is_number() || !std::isfinite(v->get<double>())) {
            Fail(Child(path, key), "phải là một số");
        }
        return v->get<double>();
    }
    // Hands the checked value back so that the check can stand inside an initialisation; what is
    // returned still belongs to the document. Array does the same.
    const Json& Object(const Json& v, const JsonPath& path) const {
        if (!v.is_object()) {
            Fail(path, "phải là một đối tượng { }");
        }
        return v;
    }
    const Json& Array(const Json& v, const JsonPath& path) const {
        if (!v.is_array()) {
            Fail(path, "phải là một mảng [ ]");
        }
        return v;
    }

    // The path comes in by value, so the caller's own path stays as it is and can serve for the
    // next member.
    static JsonPath Child(JsonPath path, std::string key) {
        path.push_back(std::move(key));
        return path;
    }
    // Writes the index in decimal, the form the walker compares with: 3 added to /columns gives
    // /columns/3.
    static JsonPath Child(JsonPath path, std::size_t index) {
        path.push_back(std::to_string(index));
        return path;
    }

    const std::string& text() const { return text_; }

private:
    const std::string& text_;
    const std::string& name_;
};

// A combination row, or the reason it cannot be read.
std::optional<Combination> ReadCombination(const Reader& r, const Json& row, const JsonPath& path,
                                           std::vector<std::string>& warnings) {
    // Its nullopt becomes the empty result of ReadCombination, so the first fault in a row ends
    // that row with a single warning.
    auto skip = [&](const std::string& why) {
        warnings.push_back(r.Where(path) + why + ": bỏ qua tổ hợp này");
        return std::nullopt;
    };
    if (!row.is_object()) {
        return skip("tổ hợp phải là một đối tượng { }");
    }
    Combination c;
    const auto name = row.find("name");
    // The type is tested before get, because get<std::string> on another type throws an exception
    // of the JSON library instead of giving a warning.
    if (name == row.end() || !name->is_string() || name->get<std::string>().empty()) {
        return skip("tổ hợp không có tên (\"name\")");
    }
    c.name = name->get<std::string>();
    const auto kind = row.find("kind");
    if (kind == row.end() || !kind->is_string() ||
        (kind->get<std::string>() != "design" && kind->get<std::string>() != "service")) {
        return skip("loại tổ hợp (\"kind\") phải là \"design\" hoặc \"service\"");
    }
    c.kind = kind->get<std::string>() == "design" ? CombinationKind::Design : CombinationKind::Service;
    for (std::size_t i = 0; i < std::size(kLoadKeys); ++i) {
        const auto v = row.find(kLoadKeys[i]);
        // All five loads must be there. A missing one is not taken as 0, since that would quietly
        // change the combination.
        if (v == row.end() || !v->is_number() || !std::isfinite(v->get<double>())) {
            return skip(std::string("tải trọng ") + kLoadKeys[i] + " không phải là một số");
        }
        c.loads.*kLoadFields[i] = v->get<double>();
    }
    return c;
}

// The presence of DZC alone decides that the column is round. The dimensions of the other shape
// keep their default 0.
Section ReadSection(const Reader& r, const Json& column, const JsonPath& path) {
    const JsonPath sp = Reader::Child(path, "section");
    const Json& s = r.Object(*r.Member(column, path, "section", true), sp);
    Section section;
    auto positive = [&](const char* key) {
        const double v = *r.Number(s, sp, key, true);
        // Written as a negation so that anything not above 0 is refused: 0 and -300 fail, 300
        // passes.
        if (!(v > 0)) {
            r.Fail(Reader::Child(sp, key), "kích thước cột phải lớn hơn 0");
        }
        return v;
    };
    if (s.contains("DZC")) {
        if (s.contains("BXC") || s.contains("AYC")) {
            r.Fail(sp, "cột có DZC (cột tròn) hoặc BXC, AYC (cột chữ nhật), không có cả hai");
        }
        section.circular = true;
        section.DZC = positive("DZC");
    } else {
        section.BXC = positive("BXC");
        section.AYC = positive("AYC");
    }
    return section;
}

// Stricter than ReadCombination: a missing or wrong load throws and the whole file is refused,
// because a load case feeds any number of rules.
Loads ReadCaseLoads(const Reader& r, const Json& o, const JsonPath& path) {
    Loads l;
    for (std::size_t i = 0; i < std::size(kLoadKeys); ++i) {
        l.*kLoadFields[i] = *r.Number(o, path, kLoadKeys[i], true);
    }
    return l;
}

// Appends to rules in file order. Any fault throws, and an empty list of factors is accepted.
// Whether a column really has the named load cases is not looked at here; that comes up when the
// combinations are built.
void ReadRules(const Reader& r, const Json& list, const JsonPath& path, std::vector<CombinationRule>& rules) {
    r.Array(list, path);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const JsonPath rp = Reader::Child(path, i);
        const Json& o = r.Object(list[i], rp);
        CombinationRule rule;
        rule.name = r.String(o, rp, "name", true);
        const std::string kind = r.String(o, rp, "kind", true);
        if (kind != "design" && kind != "service") {
            r.Fail(Reader::Child(rp, "kind"), "phải là \"design\" hoặc \"service\"");
        }
        rule.kind = kind == "design" ? CombinationKind::Design : CombinationKind::Service;
        const JsonPath fp = Reader::Child(rp, "factors");
        const Json& factors = r.Array(*r.Member(o, rp, "factors", true), fp);
        for (std::size_t k = 0; k < factors.size(); ++k) {
            const JsonPath kp = Reader::Child(fp, k);
            const Json& f = r.Object(factors[k], kp);
            // A factor {"case": "TT", "factor": 1.1} becomes the pair ("TT", 1.1). A factor may be
            // negative or 0.
            rule.factors.emplace_back(r.String(f, kp, "case", true), *r.Number(f, kp, "factor", true));
        }
        rules.push_back(std::move(rule));
    }
}

// The parsed text, or ProjectError naming the line of the syntax fault.
Json Parse(const std::string& text, const std::string& name) {
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        // The parser's position counts bytes from 1, up to the byte it stopped at.
        const std::size_t at = e.byte > 0 ? e.byte - 1 : 0;
        throw ProjectError("Tệp " + name + ", dòng " + std::to_string(LineOfOffset(text, at)) +
                           ": không đúng cú pháp JSON, tệp không được đọc");
    }
}

}  // namespace

int LineOfOffset(const std::string& text, std::size_t offset) {
    const std::size_t end = std::min(offset, text.size());
    int line = 1;
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
        }
    }
    return line;
}

// Puts the members in by hand in a fixed order, which ordered_json keeps, so equal projects give
// equal text and a changed file compares well line by line.
std::string ProjectText(const Project& p) {
    OrderedJson j;
    j["format"] = kProjectFormat;
    j["version"] = kProjectVersion;
    OrderedJson title = OrderedJson::object();
    for (const auto& k : kTitleKeys) {
        title[k.key] = p.title.*k.field;
    }
    j["title"] = title;
    j["template"] = {{"name", p.templateName}, {"text", p.templateText}};
    j["roundingMm"] = p.roundingMm;
    j["grouping"] = {{"mode", p.grouping.mode == GroupingMode::Rule ? "rule" : "byHand"},
                     {"percent", p.grouping.percent}};
    // Made an array from the start: a default JSON value is null, and an empty list would then be
    // written as null, which the reader's Array refuses. The other lists below begin the same way.
    OrderedJson rules = OrderedJson::array();
    for (const auto& rule : p.combinationRules) {
        OrderedJson factors = OrderedJson::array();
        for (const auto& [name, factor] : rule.factors) {
            factors.push_back({{"case", name}, {"factor", factor}});
        }
        rules.push_back({{"name", rule.name}, {"kind", KindKey(rule.kind)}, {"factors", factors}});
    }
    j["combinationRules"] = rules;
    OrderedJson columns = OrderedJson::array();
    for (const auto& c : p.columns) {
        OrderedJson o;
        o["label"] = c.label;
        // Only the dimensions of the column's own shape are written, because ReadSection refuses
        // an object holding both DZC and BXC or AYC.
        o["section"] = c.section.circular ? OrderedJson{{"DZC", c.section.DZC}}
                                          : OrderedJson{{"BXC", c.section.BXC}, {"AYC", c.section.AYC}};
        // A column without a position gets no such key at all, and the reader then leaves the
        // optional empty.
        if (c.position) {
            o["position"] = {{"x", c.position->x}, {"y", c.position->y}};
        }
        o["type"] = c.type;
        OrderedJson combos = OrderedJson::array();
        for (const auto& k : c.combinations) {
            combos.push_back(LoadsJson(k.loads, {{"name", k.name}, {"kind", KindKey(k.kind)}}));
        }
        o["combinations"] = combos;
        OrderedJson cases = OrderedJson::array();
        for (const auto& k : c.loadCases) {
            cases.push_back(LoadsJson(k.loads, {{"name", k.name}}));
        }
        o["loadCases"] = cases;
        columns.push_back(std::move(o));
    }
    j["columns"] = columns;
    OrderedJson types = OrderedJson::array();
    for (const auto& t : p.types) {
        OrderedJson drawing;
        drawing["manualBars"] = t.manualBars;
        for (const auto& k : kChoiceKeys) {
            drawing[k.key] = t.*k.field;
        }
        types.push_back({{"name", t.name}, {"drawing", drawing}});
    }
    j["types"] = types;
    try {
        return j.dump(2) + "\n";
    } catch (const OrderedJson::type_error&) {
        // Only a text that is not UTF-8 stops the writer.
        throw ProjectError("Công trình có văn bản không phải UTF-8 (tệp mẫu hoặc một nhãn), không ghi được");
    }
}

// The text is complete before the file is touched, so a project that cannot be written as JSON
// throws here and leaves the file at path as it was.
void WriteProjectFile(const Project& project, const std::string& path) {
    WriteFileAtomically(path, ProjectText(project));
}

void ReadProjectText(const std::string& text, const std::string& name, Project& project,
                     std::vector<std::string>& warnings) {
    const Json j = Parse(text, name);
    const Reader r(text, name);
    const std::string foreign = "Tệp " + name + " không phải là tệp công trình của chương trình, tệp không được đọc";
    // Comes before the other checks so that some other JSON file is called foreign rather than
    // faulted for a missing member. The order within the condition counts too: on a const value,
    // [] may only be used with a key that exists.
    if (!j.is_object() || !j.contains("format") || j["format"] != kProjectFormat) {
        throw ProjectError(foreign);
    }
    const JsonPath root;
    // The version is settled before the rest of the structure is read, so a newer file is refused
    // for its version and not for a member that has changed its form.
    const Json* version = r.Member(j, root, "version", true);
    if (!version->is_number_integer()) {
        r.Fail({"version"}, "phiên bản phải là một số nguyên");
    }
    // With kProjectVersion at 1, both 0 and 2 are refused here.
    if (version->get<long long>() > kProjectVersion || version->get<long long>() < 1) {
        r.Fail({"version"}, "tệp có phiên bản " + version->dump() + ", chương trình này đọc phiên bản " +
                                std::to_string(kProjectVersion) + ", tệp không được đọc");
    }

    // Everything goes into these two locals until the last check has passed. Members absent from
    // the file keep the defaults of Project, such as 50 for roundingMm and 10 for the grouping
    // percent.
    Project p;
    std::vector<std::string> notes;
    if (const Json* title = r.Member(j, root, "title", false)) {
        r.Object(*title, {"title"});
        for (const auto& k : kTitleKeys) {
            p.title.*k.field = r.String(*title, {"title"}, k.key, false);
        }
    }
    const Json& tpl = r.Object(*r.Member(j, root, "template", true), {"template"});
    p.templateName = r.String(tpl, {"template"}, "name", false);
    // The text must be present as a string, but its content is not examined here; an empty one
    // passes.
    p.templateText = r.String(tpl, {"template"}, "text", true);
    if (auto v = r.Number(j, root, "roundingMm", false)) {
        if (!(*v > 0)) {
            r.Fail({"roundingMm"}, "bước làm tròn phải lớn hơn 0");
        }
        p.roundingMm = *v;
    }
    // The grouping may be left out as a whole, but once it is there it must name its mode, while
    // percent stays optional and may be 0.
    if (const Json* g = r.Member(j, root, "grouping", false)) {
        r.Object(*g, {"grouping"});
        const std::string mode = r.String(*g, {"grouping"}, "mode", true);
        if (mode != "rule" && mode != "byHand") {
            r.Fail({"grouping", "mode"}, "phải là \"rule\" hoặc \"byHand\"");
        }
        p.grouping.mode = mode == "rule" ? GroupingMode::Rule : GroupingMode::ByHand;
        if (auto v = r.Number(*g, {"grouping"}, "percent", false)) {
            if (*v < 0) {
                r.Fail({"grouping", "percent"}, "tỷ lệ phần trăm không được âm");
            }
            p.grouping.percent = *v;
        }
    }
    if (const Json* rules = r.Member(j, root, "combinationRules", false)) {
        ReadRules(r, *rules, {"combinationRules"}, p.combinationRules);
    }
    const Json& columns = r.Array(*r.Member(j, root, "columns", true), {"columns"});
    std::set<std::string> labels;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const JsonPath cp = Reader::Child({"columns"}, i);
        const Json& o = r.Object(columns[i], cp);
        ProjectColumn c;
        c.label = r.String(o, cp, "label", true);
        if (c.label.empty()) {
            r.Fail(Reader::Child(cp, "label"), "cột không có nhãn");
        }
        // insert reports false when the label is already in the set. Labels are compared byte by
        // byte, so "C1" and "c1" count as two columns.
        if (!labels.insert(c.label).second) {
            r.Fail(Reader::Child(cp, "label"), "nhãn cột \"" + c.label + "\" đã có ở một cột trước");
        }
        c.section = ReadSection(r, o, cp);
        // null counts as no position, just like an absent key; an object must have both x and y.
        if (const Json* pos = r.Member(o, cp, "position", false); pos && !pos->is_null()) {
            const JsonPath pp = Reader::Child(cp, "position");
            r.Object(*pos, pp);
            c.position = Position{*r.Number(*pos, pp, "x", true), *r.Number(*pos, pp, "y", true)};
        }
        // May be empty, and is not compared here with the names listed under "types".
        c.type = r.String(o, cp, "type", false);
        if (const Json* combos = r.Member(o, cp, "combinations", false)) {
            const JsonPath kp = Reader::Child(cp, "combinations");
            r.Array(*combos, kp);
            for (std::size_t k = 0; k < combos->size(); ++k) {
                // Paths in the warnings count the rows of the file, not the rows kept: if row 1 of
                // rows 0 to 2 is bad, the warning says /combinations/1 and the column gets rows 0
                // and 2, in that order.
                if (auto combo = ReadCombination(r, (*combos)[k], Reader::Child(kp, k), notes)) {
                    c.combinations.push_back(std::move(*combo));
                }
            }
        }
        if (const Json* cases = r.Member(o, cp, "loadCases", false)) {
            const JsonPath lp = Reader::Child(cp, "loadCases");
            r.Array(*cases, lp);
            for (std::size_t k = 0; k < cases->size(); ++k) {
                const JsonPath ep = Reader::Child(lp, k);
                const Json& e = r.Object((*cases)[k], ep);
                // Names of load cases are not checked for being empty or repeated. The braces
                // evaluate from left to right, so a fault in the name is reported before one in
                // the loads.
                c.loadCases.push_back({r.String(e, ep, "name", true), ReadCaseLoads(r, e, ep)});
            }
        }
        p.columns.push_back(std::move(c));
    }
    if (const Json* types = r.Member(j, root, "types", false)) {
        r.Array(*types, {"types"});
        std::set<std::string> names;
        for (std::size_t i = 0; i < types->size(); ++i) {
            const JsonPath tp = Reader::Child({"types"}, i);
            const Json& o = r.Object((*types)[i], tp);
            TypeChoices t;
            t.name = r.String(o, tp, "name", true);
            // The empty test comes first, so an empty name never enters the set; a repeated one is
            // caught by insert.
            if (t.name.empty() || !names.insert(t.name).second) {
                r.Fail(Reader::Child(tp, "name"), "tên kiểu móng trống hoặc trùng với một kiểu trước");
            }
            // Without "drawing" the type keeps the defaults of TypeChoices: manualBars false and
            // its texts empty.
            if (const Json* d = r.Member(o, tp, "drawing", false)) {
                const JsonPath dp = Reader::Child(tp, "drawing");
                r.Object(*d, dp);
                if (const Json* m = r.Member(*d, dp, "manualBars", false)) {
                    if (!m->is_boolean()) {
                        r.Fail(Reader::Child(dp, "manualBars"), "phải là true hoặc false");
                    }
                    t.manualBars = m->get<bool>();
                }
                for (const auto& k : kChoiceKeys) {
                    t.*k.field = r.String(*d, dp, k.key, false);
                }
            }
            p.types.push_back(std::move(t));
        }
    }
    // No check follows this point. The warnings are added behind those the caller already has, so
    // one list can collect from several reads.
    project = std::move(p);
    warnings.insert(warnings.end(), notes.begin(), notes.end());
}

// For callers that want just the rules; the preset's name and note are dropped.
std::vector<CombinationRule> ReadCombinationPreset(const std::string& text, const std::string& name) {
    return ReadCombinationPresetWithNote(text, name).rules;
}

CombinationPreset ReadCombinationPresetWithNote(const std::string& text, const std::string& name) {
    const Json j = Parse(text, name);
    const Reader r(text, name);
    // A preset carries a format of its own, so a project file is refused here even though it may
    // hold combinationRules too. A version is not looked at.
    if (!j.is_object() || !j.contains("format") || j["format"] != "fundo-combinations") {
        throw ProjectError("Tệp " + name + " không phải là tệp tổ hợp tải trọng của chương trình");
    }
    CombinationPreset preset;
    // The rules are required and any fault in them throws; the name and the note may be absent and
    // are then empty.
    ReadRules(r, *r.Member(j, {}, "combinationRules", true), {"combinationRules"}, preset.rules);
    preset.name = r.String(j, {}, "name", false);
    preset.note = r.String(j, {}, "note", false);
    return preset;
}

void ReadProjectFile(const std::string& path, Project& project, std::vector<std::string>& warnings) {
    // The path doubles as the name in the messages. The text read is a temporary that lives until
    // the call returns, long enough for the Reader inside that refers to it.
    ReadProjectText(ReadWholeFile(path), path, project, warnings);
}

}  // namespace fundo
