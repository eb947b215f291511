/*
 * Collects what a calculation did, namely its checks, size changes, tables and stop, and turns it
 * into JSON text. Stop and Pass filter what is added while the run is going on; RecordJson later
 * walks the finished record and builds the text through JsonLines, which handles line breaks and
 * indentation. The member writers leave out the enclosing braces, so a caller can add keys of its
 * own to the same object. ClassicSideOf looks up the latest result for an id.
 */
#include "engine/calculation_record.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "model/problem.h"

namespace fundo {

// The first stop wins and takes the step current at that moment. If writing the reports fails
// after the calculation has already stopped, the original notice therefore stays.
void CalculationRecord::Stop(std::string notice) {
    if (!stop) {
        stop = RecordStop{step, std::move(notice)};
    }
}

void CalculationRecord::Pass(std::string stepName, std::string reason, double bxm, double aym, double hzm) {
    if (!passes.empty()) {
        const RecordPass& last = passes.back();
        // Only the sizes are compared, exactly and with the last entry alone. When SizeByPu leaves
        // the base as SizeByRtc ended it, no second entry appears even though the reason differs.
        if (last.BXM == bxm && last.AYM == aym && last.HZM == hzm) {
            return;
        }
    }
    passes.push_back({std::move(stepName), std::move(reason), bxm, aym, hzm});
}

std::string LengthUnitText(const UnitSystem& units) { return units.lengthLabel(); }
std::string ForceUnitText(const UnitSystem& units) { return units.forceLabel(); }
std::string StressUnitText(const UnitSystem& units) {
    return std::string(units.forceLabel()) + "/" + units.lengthLabel() + "²";
}

std::string JsonQuoted(const std::string& s) {
    std::string out = "\"";
    for (const char ch : s) {
        // Without the cast, a platform with signed char would see the bytes of UTF-8 letters as
        // negative, and the test against 0x20 would escape them. As unsigned values they pass
        // through unchanged.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    // The escape takes six characters and a terminator, which fits the eight
                    // bytes.
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += ch;
                }
        }
    }
    return out + "\"";
}

std::string JsonNumberOrNull(double v) {
    // JSON has no notation for infinity or NaN, so such values become null.
    if (!std::isfinite(v)) {
        return "null";
    }
    char buf[32];
    // The shortest text that reads back as the same double.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminating zero, so the string is built from the two pointers.
    return ec == std::errc() ? std::string(buf, end) : "null";
}

namespace {

// null when no report prints the value: every value has the same keys.
std::string Decimals(const RecordValue& v) { return v.decimals >= 0 ? std::to_string(v.decimals) : "null"; }

}  // namespace

void JsonLines::Line(int depth, const std::string& s) {
    // The break goes in front of each line after the first, so the text has no trailing newline
    // and its opening line is not indented. With an indent of 4, a line at depth 2 starts after 8
    // spaces.
    if (!text.empty()) {
        text += "\n";
        text.append(static_cast<std::size_t>(indent_ + 2 * depth), ' ');
    }
    text += s;
}

std::optional<ClassicSide> ClassicSideOf(const std::string& id, const CalculationRecord& classic) {
    if (id.empty()) {
        return std::nullopt;
    }
    if (id == "reinforcement.x" || id == "reinforcement.y") {
        const std::size_t row = id == "reinforcement.x" ? 0 : 1;
        // The search runs from the end because a run can repeat its checks for new sizes, and the
        // latest entry describes the final ones. A table without the wanted row is passed over in
        // favour of an earlier one.
        for (auto t = classic.tables.rbegin(); t != classic.tables.rend(); ++t) {
            if (t->id == "reinforcement" && t->rows.size() > row && !t->rows[row].empty() && !t->columns.empty()) {
                // The last column supplies name, unit and decimals, and the last cell of the row
                // supplies the value. No check stands behind a table cell, hence the null pointer.
                ClassicSide side{t->columns.back(), nullptr};
                side.result.value = t->rows[row].back();
                return side;
            }
        }
        return std::nullopt;
    }
    for (auto c = classic.checks.rbegin(); c != classic.checks.rend(); ++c) {
        if (c->id == id) {
            // The pointer leads into `classic.checks`, so the record must outlive the result and
            // keep that vector unchanged.
            return ClassicSide{c->result, &*c};
        }
    }
    return std::nullopt;
}

std::string RecordValueJson(const RecordValue& v) {
    return "{\"name\": " + JsonQuoted(v.name) + ", \"value\": " + JsonNumberOrNull(v.value) +
           ", \"unit\": " + JsonQuoted(v.unit) + ", \"decimals\": " + Decimals(v) + "}";
}

namespace {

std::string Value(const RecordValue& v) { return RecordValueJson(v); }

// A column carries no value; the numbers are in the rows, matched to columns by position.
std::string Column(const RecordValue& v) {
    return "{\"name\": " + JsonQuoted(v.name) + ", \"unit\": " + JsonQuoted(v.unit) + ", \"decimals\": " + Decimals(v) +
           "}";
}

}  // namespace

// `more` puts a comma after the last member, for a caller that goes on with further keys in the
// same object; RecordJson passes false and closes it.
void RecordCheckMembers(JsonLines& j, int depth, const RecordCheck& c, bool more) {
    j.Line(depth, "\"id\": " + JsonQuoted(c.id) + ",");
    j.Line(depth, "\"step\": " + JsonQuoted(c.step) + ",");
    j.Line(depth, "\"name\": " + JsonQuoted(c.name) + ",");
    j.Line(depth, "\"formula\": " + JsonQuoted(c.formula) + ",");
    j.Line(depth, "\"values\": [");
    for (std::size_t k = 0; k < c.values.size(); ++k) {
        j.Line(depth + 1, Value(c.values[k]) + JsonComma(k, c.values.size()));
    }
    j.Line(depth, "],");
    j.Line(depth, "\"result\": " + Value(c.result) + ",");
    j.Line(depth, "\"limit\": " + Value(c.limit) + ",");
    j.Line(depth, "\"comparison\": " + JsonQuoted(c.comparison) + ",");
    j.Line(depth, "\"ratio\": " + JsonNumberOrNull(c.ratio) + ",");
    j.Line(depth, std::string("\"holds\": ") + (c.holds ? "true" : "false") + (more ? "," : ""));
}

void RecordTableMembers(JsonLines& j, int depth, const RecordTable& t, bool more) {
    j.Line(depth, "\"id\": " + JsonQuoted(t.id) + ",");
    j.Line(depth, "\"name\": " + JsonQuoted(t.name) + ",");
    j.Line(depth, "\"columns\": [");
    for (std::size_t k = 0; k < t.columns.size(); ++k) {
        j.Line(depth + 1, Column(t.columns[k]) + JsonComma(k, t.columns.size()));
    }
    j.Line(depth, "],");
    j.Line(depth, "\"rows\": [");
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
        std::string row = "[";
        for (std::size_t k = 0; k < t.rows[r].size(); ++k) {
            // Each row becomes one line of text, and a cell that is not finite shows as null, so
            // the later cells keep their columns.
            row += (k ? ", " : "") + JsonNumberOrNull(t.rows[r][k]);
        }
        j.Line(depth + 1, row + "]" + JsonComma(r, t.rows.size()));
    }
    j.Line(depth, std::string("]") + (more ? "," : ""));
}

// Every section is written even when empty, and a run without a stop gets an explicit null, so
// readers find the same top-level keys each time. `indent` shifts the lines after the first, for
// embedding the object in a larger text.
std::string RecordJson(const CalculationRecord& record, int indent) {
    JsonLines j(indent);
    j.Line(0, "{");
    j.Line(1, "\"schema\": " + std::to_string(kCalculationRecordSchema) + ",");
    j.Line(1, "\"checks\": [");
    for (std::size_t i = 0; i < record.checks.size(); ++i) {
        const RecordCheck& c = record.checks[i];
        j.Line(2, "{");
        RecordCheckMembers(j, 3, c, false);
        j.Line(2, "}" + JsonComma(i, record.checks.size()));
    }
    j.Line(1, "],");
    j.Line(1, "\"passes\": [");
    for (std::size_t i = 0; i < record.passes.size(); ++i) {
        const RecordPass& p = record.passes[i];
        j.Line(2, "{\"step\": " + JsonQuoted(p.step) + ", \"reason\": " + JsonQuoted(p.reason) +
                      ", \"BXM\": " + JsonNumberOrNull(p.BXM) + ", \"AYM\": " + JsonNumberOrNull(p.AYM) +
                      ", \"HZM\": " + JsonNumberOrNull(p.HZM) + "}" + JsonComma(i, record.passes.size()));
    }
    j.Line(1, "],");
    j.Line(1, "\"tables\": [");
    for (std::size_t i = 0; i < record.tables.size(); ++i) {
        const RecordTable& t = record.tables[i];
        j.Line(2, "{");
        RecordTableMembers(j, 3, t, false);
        j.Line(2, "}" + JsonComma(i, record.tables.size()));
    }
    j.Line(1, "],");
    if (record.stop) {
        j.Line(1, "\"stop\": {\"step\": " + JsonQuoted(record.stop->step) +
                      ", \"notice\": " + JsonQuoted(record.stop->notice) + "}");
    } else {
        j.Line(1, "\"stop\": null");
    }
    j.Line(0, "}");
    return j.text;
}

}  // namespace fundo
