// The first sheet of an XLSX or ODS workbook as rows of text cells.
#include <algorithm>
#include <string>

#include "model/file_io.h"
#include "reactions/reactions.h"
#include "reactions/table_limits.h"
#include "reactions/zip_xml.h"

namespace fundo::reactions {

namespace {

// Adds a cell at `column` (0-based) to `row`; false when the bounds are passed.
bool PutCell(RawRow& row, std::size_t column, std::string value, std::string& reason) {
    // The index is checked before the resize below, so a far-off cell reference cannot make the
    // row grow past kMaxColumns. Both refusals leave the row as it was and put the text for the
    // user in `reason`.
    if (column >= kMaxColumns) {
        reason = "nhiều hơn " + std::to_string(kMaxColumns) + " cột";
        return false;
    }
    if (value.size() > kMaxCellBytes) {
        reason = "một ô dài quá " + std::to_string(kMaxCellBytes) + " byte";
        return false;
    }
    // Columns the sheet skipped become empty strings: a first cell at column 3 gives four cells,
    // three of them empty. A second cell at the same column replaces the first.
    if (row.cells.size() <= column) {
        row.cells.resize(column + 1);
    }
    row.cells[column] = std::move(value);
    return true;
}

bool BlankRow(const RawRow& row) {
    // A row without cells is blank too, since all_of is true for an empty range. Both sheet
    // readers drop such rows without listing them as unread.
    return std::all_of(row.cells.begin(), row.cells.end(), [](const std::string& c) {
        return c.find_first_not_of(" \t") == std::string::npos;
    });
}

// "AB12" → column 27 (0-based), row 12; false when it is no cell reference.
bool CellRef(const std::string& ref, std::size_t& column, std::size_t& row) {
    std::size_t i = 0;
    std::size_t c = 0;
    while (i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z' && i < 4) {
        // The letters are base-26 digits from 1 to 26, with no zero: "AB" gives 1, then 1 * 26 + 2
        // = 28, and the `- 1` below makes that column 27. At most four letters are taken; a fifth
        // fails the digit test.
        c = c * 26 + static_cast<std::size_t>(ref[i] - 'A' + 1);
        ++i;
    }
    if (i == 0 || i >= ref.size()) {
        return false;
    }
    std::size_t r = 0;
    for (std::size_t k = i; k < ref.size(); ++k) {
        // Nine digits at most, so the row number stays below 1,000,000,000 and fits in 32 bits. A
        // sign such as the "$" in "A$1" is refused here as well.
        if (ref[k] < '0' || ref[k] > '9' || k - i > 8) {
            return false;
        }
        r = r * 10 + static_cast<std::size_t>(ref[k] - '0');
    }
    column = c - 1;
    row = r;
    // Rows count from 1, so "A0" is no reference. Both outputs are already written by then, so a
    // caller must go by the return value.
    return r > 0;
}

// "xl/" + "worksheets/sheet1.xml", or an absolute "/xl/worksheets/…".
std::string Resolve(const std::string& base, const std::string& target) {
    if (!target.empty() && target[0] == '/') {
        return target.substr(1);
    }
    std::string path = base + target;
    // "../" steps, bounded by the path's length.
    for (std::size_t up = path.find("/../"); up != std::string::npos; up = path.find("/../")) {
        // The step removes the folder before it: in "xl/worksheets/../a.xml" `up` is 13 and `prev`
        // is 2, so 14 characters from index 3 go and "xl/a.xml" remains. With no earlier slash, as
        // in "xl/../a.xml", the cut starts at 0 and leaves "a.xml".
        const std::size_t prev = path.rfind('/', up == 0 ? 0 : up - 1);
        path.erase(prev == std::string::npos ? 0 : prev + 1, up + 4 - (prev == std::string::npos ? 0 : prev + 1));
    }
    return path;
}

// The path of the workbook's first sheet: workbook.xml names it, its
// relations file gives the path; "xl/worksheets/sheet1.xml" when either is
// missing.
std::string FirstSheetPath(const ZipArchive& zip) {
    // The reasons from these two reads are dropped on purpose of the fallback: when the default
    // path is missing too, ParseXlsx gets its own reason from reading the sheet.
    std::string reason;
    const auto workbook = zip.Read("xl/workbook.xml", reason);
    const auto rels = zip.Read("xl/_rels/workbook.xml.rels", reason);
    if (workbook && rels) {
        std::string id;
        XmlReader wr(*workbook);
        XmlEvent ev;
        while (id.empty() && wr.Next(ev)) {
            if (ev.kind == XmlEvent::Start && LocalName(ev.name) == "sheet") {
                for (const auto& [key, value] : ev.attributes) {
                    // The link is usually written "r:id", but the prefix is up to the document, so
                    // the local name is compared. The outer loop stops at the first sheet that
                    // yields an id.
                    if (LocalName(key) == "id" && key != "sheetId") {
                        id = value;
                    }
                }
            }
        }
        XmlReader rr(*rels);
        while (!id.empty() && rr.Next(ev)) {
            if (ev.kind == XmlEvent::Start && LocalName(ev.name) == "Relationship") {
                const std::string* rid = ev.Attribute("Id");
                const std::string* target = ev.Attribute("Target");
                if (rid && target && *rid == id) {
                    return Resolve("xl/", *target);
                }
            }
        }
    }
    // Also reached when no relation carries the id, or when either XML breaks off before the
    // match.
    return "xl/worksheets/sheet1.xml";
}

// The text of every <si> of the shared strings, rich runs joined.
bool SharedStrings(const ZipArchive& zip, std::vector<std::string>& strings, std::string& reason) {
    // A workbook may do without shared strings. The list then stays empty, and a cell of type "s"
    // makes its row unread in ParseXlsx.
    if (!zip.Has("xl/sharedStrings.xml")) {
        return true;
    }
    const auto xml = zip.Read("xl/sharedStrings.xml", reason);
    if (!xml) {
        return false;
    }
    XmlReader r(*xml);
    XmlEvent ev;
    bool inSi = false, inT = false;
    int phonetic = 0;  // <rPh> runs carry a reading aid, not the text
    std::string current;
    while (r.Next(ev)) {
        const std::string_view name = LocalName(ev.name);
        if (ev.kind == XmlEvent::Start && !ev.selfClosing) {
            if (name == "si") {
                inSi = true;
                current.clear();
            } else if (name == "rPh") {
                ++phonetic;
            } else if (name == "t") {
                inT = true;
            }
        } else if (ev.kind == XmlEvent::Start && ev.selfClosing && name == "si") {
            // Cells point at strings by position, so an empty <si/> must still take a place;
            // without it each later index would fetch the wrong text. The reader sends no End
            // event for a self-closing tag, hence the separate branch.
            strings.emplace_back();
        } else if (ev.kind == XmlEvent::End) {
            if (name == "si") {
                inSi = false;
                // Passing the bound refuses the whole workbook: with a shortened list, cells
                // pointing past its end would lose their text.
                if (strings.size() >= kMaxRows * 8) {
                    reason = "bảng chuỗi dùng chung lớn quá";
                    return false;
                }
                strings.push_back(current);
            } else if (name == "rPh") {
                --phonetic;
            } else if (name == "t") {
                inT = false;
            }
        } else if (ev.kind == XmlEvent::Text && inSi && inT && phonetic == 0) {
            if (current.size() + ev.text.size() <= kMaxCellBytes + 1) {
                current += ev.text;
            }
        }
    }
    if (r.failed()) {
        reason = "xl/sharedStrings.xml hỏng: " + r.error();
        return false;
    }
    return true;
}

// The zip of a workbook, within the tables' size bound; false with the
// refusal in `result` when it is not one.
bool OpenWorkbook(const std::string& bytes, ZipArchive& zip, TableRead& result) {
    if (bytes.size() > kMaxTableBytes) {
        result.refusal = TooLargeReason();
        return false;
    }
    std::string reason;
    // `zip` goes on pointing at `bytes` after this call, so the caller's string must outlive the
    // archive.
    if (!zip.Open(bytes, reason)) {
        result.refusal = reason;
        return false;
    }
    return true;
}

}  // namespace

// Walks the sheet's XML as a stream, with flags telling where it stands: text is gathered inside a
// cell, the cell is placed at </c>, and the row is kept, dropped or listed as unread at </row>. A
// bad cell costs its row, while broken XML or too many rows refuse the table. `result.table` is
// set at the very end, so a refusal comes without a partial table.
TableRead ParseXlsx(const std::string& bytes) {
    TableRead result;
    ZipArchive zip;
    std::string reason;
    if (!OpenWorkbook(bytes, zip, result)) {
        return result;
    }
    std::vector<std::string> strings;
    // Read before the sheet, because cells of type "s" hold indexes into this list.
    if (!SharedStrings(zip, strings, reason)) {
        result.refusal = reason;
        return result;
    }
    const std::string sheetPath = FirstSheetPath(zip);
    const auto sheet = zip.Read(sheetPath, reason);
    if (!sheet) {
        result.refusal = reason;
        return result;
    }
    RawTable table;
    table.format = TableFormat::Xlsx;
    XmlReader r(*sheet);
    XmlEvent ev;
    RawRow row;
    bool inRow = false, inCell = false, inValue = false, inInline = false, rowBad = false;
    std::string cellType, cellValue, rowReason;
    std::size_t cellColumn = 0, nextColumn = 0, rowNumber = 0;
    while (r.Next(ev)) {
        const std::string_view name = LocalName(ev.name);
        if (ev.kind == XmlEvent::Start) {
            if (name == "row") {
                inRow = true;
                rowBad = false;
                row = RawRow{};
                ++rowNumber;
                // A row without a usable "r" follows the one before it: after r="5" the next
                // unnumbered row is 6. Eight digits at most keep stoul within range.
                if (const std::string* n = ev.Attribute("r")) {
                    if (!n->empty() && n->size() < 9 && n->find_first_not_of("0123456789") == std::string::npos) {
                        rowNumber = std::stoul(*n);
                    }
                }
                row.line = rowNumber;
                nextColumn = 0;
                // No End event will follow, so the row is closed at once and nothing is stored for
                // it.
                if (ev.selfClosing) {
                    inRow = false;
                }
            } else if (name == "c" && inRow) {
                cellType = ev.Attribute("t") ? *ev.Attribute("t") : std::string("n");
                cellValue.clear();
                // A cell without a usable reference sits right after the previous one: after "D1"
                // (column 3) it lands in column 4.
                cellColumn = nextColumn;
                if (const std::string* ref = ev.Attribute("r")) {
                    std::size_t c = 0, rr = 0;
                    if (CellRef(*ref, c, rr)) {
                        cellColumn = c;
                    }
                }
                nextColumn = cellColumn + 1;
                // A self-closing cell holds no value and is not placed, but it has already moved
                // `nextColumn`.
                inCell = !ev.selfClosing;
            } else if (name == "v" && inCell) {
                inValue = !ev.selfClosing;
            } else if (name == "is" && inCell) {
                inInline = !ev.selfClosing;
            } else if (name == "t" && inInline) {
                // <t> counts inside <is> only. Text of other elements, such as a formula in <f>,
                // finds `inValue` false and stays out of the cell.
                inValue = !ev.selfClosing;
            }
        } else if (ev.kind == XmlEvent::End) {
            if (name == "v" || name == "t") {
                inValue = false;
            } else if (name == "is") {
                inInline = false;
            } else if (name == "c" && inCell) {
                inCell = false;
                std::string value;
                if (cellType == "s") {
                    // With three strings, "2" is the last index accepted and "3" makes the row
                    // unread. An empty value gives no number and is refused the same way, so the
                    // lookup below stays inside the list.
                    const auto index = ParseCellNumber(cellValue, false);
                    if (!index || *index < 0 || *index >= static_cast<double>(strings.size())) {
                        rowBad = true;
                        rowReason = "ô chỉ tới một chuỗi dùng chung không có";
                    } else {
                        value = strings[static_cast<std::size_t>(*index)];
                    }
                } else if (cellType == "e") {
                    value = cellValue;  // "#DIV/0!": not a number, reported by the row reader
                } else {
                    value = cellValue;  // numbers, "str", "inlineStr", "b"
                }
                // Once the row is bad, its further cells are not placed.
                if (!rowBad && !PutCell(row, cellColumn, std::move(value), rowReason)) {
                    rowBad = true;
                }
            } else if (name == "row" && inRow) {
                inRow = false;
                if (rowBad) {
                    result.unread.push_back({row.line, rowReason});
                } else if (!BlankRow(row)) {
                    // Blank and unread rows do not count towards the bound.
                    if (table.rows.size() >= kMaxRows) {
                        result.refusal = TooManyRowsReason();
                        return result;
                    }
                    table.rows.push_back(std::move(row));
                }
            }
        } else if (ev.kind == XmlEvent::Text && inValue) {
            if (cellValue.size() + ev.text.size() <= kMaxCellBytes + 1) {
                cellValue += ev.text;
            }
        }
    }
    // Next() returns false both at the end and on an error, so the loop alone cannot tell a
    // complete sheet from a broken one.
    if (r.failed()) {
        result.refusal = sheetPath + " hỏng: " + r.error();
        return result;
    }
    result.table = std::move(table);
    return result;
}

// Works like ParseXlsx, but the format gives no cell references: positions come from counting rows
// and cells, including the repeat counts, so each element has to move `column` or `rowNumber` even
// when it is empty.
TableRead ParseOds(const std::string& bytes) {
    TableRead result;
    ZipArchive zip;
    std::string reason;
    if (!OpenWorkbook(bytes, zip, result)) {
        return result;
    }
    const auto content = zip.Read("content.xml", reason);
    if (!content) {
        result.refusal = reason;
        return result;
    }
    RawTable table;
    table.format = TableFormat::Ods;
    XmlReader r(*content);
    XmlEvent ev;
    RawRow row;
    int tableDepth = 0;  // inside the first <table:table>
    bool done = false, inRow = false, inCell = false, rowBad = false;
    std::size_t rowNumber = 0, column = 0, rowRepeat = 1, cellRepeat = 1;
    int paragraphs = 0;
    std::string cellText, cellNumber, rowReason;
    auto count = [](const XmlEvent& e, const char* attr) -> std::size_t {
        const std::string* v = e.Attribute(attr);
        // A missing, malformed or longer count reads as 1, and so does "0". Seven digits allow up
        // to 9,999,999, so loops driven by the result need a bound of their own.
        if (!v || v->empty() || v->size() > 7 || v->find_first_not_of("0123456789") != std::string::npos) {
            return 1;
        }
        return std::max<std::size_t>(1, std::stoul(*v));
    };
    while (!done && r.Next(ev)) {
        const std::string_view name = LocalName(ev.name);
        if (ev.kind == XmlEvent::Start) {
            if (name == "table" && ev.name.rfind("table:", 0) == 0) {
                ++tableDepth;
                if (ev.selfClosing) {
                    done = true;
                }
            } else if (tableDepth == 1 && name == "table-row") {
                inRow = !ev.selfClosing;
                rowBad = false;
                row = RawRow{};
                row.line = rowNumber + 1;
                rowRepeat = count(ev, "table:number-rows-repeated");
                column = 0;
                if (ev.selfClosing) {
                    // A self-closing row gets no End event, so the rows it stands for are counted
                    // here.
                    rowNumber += rowRepeat;
                }
            } else if (inRow && (name == "table-cell" || name == "covered-table-cell")) {
                cellRepeat = count(ev, "table:number-columns-repeated");
                cellText.clear();
                cellNumber.clear();
                paragraphs = 0;
                const std::string* type = ev.Attribute("office:value-type");
                const std::string* value = ev.Attribute("office:value");
                // The stored value is preferred to the displayed text, which may be rounded or
                // written with a decimal comma. Other types, such as dates, keep their text.
                if (type && value && (*type == "float" || *type == "percentage" || *type == "currency")) {
                    cellNumber = *value;
                }
                inCell = true;
                if (ev.selfClosing) {
                    ev.kind = XmlEvent::End;  // handled below as an empty cell
                }
            } else if (inCell && name == "p") {
                // Paragraphs of one cell are joined by a blank: "a" and "b" give "a b". Text
                // before the first paragraph is ignored, as the Text branch asks for `paragraphs >
                // 0`.
                if (paragraphs++ > 0) {
                    cellText += ' ';
                }
            } else if (inCell && name == "s") {
                // Runs of blanks, bounded like any cell text.
                const std::size_t room = kMaxCellBytes + 1 - std::min(cellText.size(), kMaxCellBytes + 1);
                // The file picks the count, so it is cut to the room left; otherwise a few bytes
                // of XML could ask for millions of blanks.
                cellText.append(std::min(count(ev, "text:c"), room), ' ');
            } else if (inCell && name == "tab") {
                cellText += '\t';
            }
        }
        // Not an `else if`: a self-closing cell has just been turned into an End event and must
        // pass through here in the same turn.
        if (ev.kind == XmlEvent::End) {
            if (name == "table" && ev.name.rfind("table:", 0) == 0) {
                // The end of the first table stops the reading, so later sheets are not parsed at
                // all.
                if (--tableDepth <= 0) {
                    done = true;
                }
            } else if (inCell && (name == "table-cell" || name == "covered-table-cell")) {
                inCell = false;
                const std::string value = cellNumber.empty() ? cellText : cellNumber;
                if (value.find_first_not_of(" \t") == std::string::npos) {
                    // Empty cells repeated to the sheet's edge only move the column.
                    column += cellRepeat;
                } else {
                    // A repeated value fills several columns. PutCell refuses the first one past
                    // kMaxColumns, which also ends the loop for a huge count.
                    for (std::size_t k = 0; k < cellRepeat && !rowBad; ++k) {
                        if (!PutCell(row, column++, value, rowReason)) {
                            rowBad = true;
                        }
                    }
                }
            } else if (inRow && name == "table-row") {
                inRow = false;
                if (rowBad) {
                    result.unread.push_back({row.line, rowReason});
                } else if (!BlankRow(row)) {
                    for (std::size_t k = 0; k < rowRepeat; ++k) {
                        if (table.rows.size() >= kMaxRows) {
                            result.refusal = TooManyRowsReason();
                            return result;
                        }
                        row.line = rowNumber + 1 + k;
                        table.rows.push_back(row);
                    }
                }
                // Runs for kept, blank and unread rows alike, otherwise later line numbers would
                // be too low.
                rowNumber += rowRepeat;
            }
        } else if (ev.kind == XmlEvent::Text && inCell && paragraphs > 0) {
            if (cellText.size() + ev.text.size() <= kMaxCellBytes + 1) {
                cellText += ev.text;
            }
        }
    }
    if (r.failed()) {
        result.refusal = "content.xml hỏng: " + r.error();
        return result;
    }
    result.table = std::move(table);
    return result;
}

// Chooses the reader by the first bytes, not by a file name. The zip is opened here just to look
// at its members; the chosen reader opens it again from the same bytes.
TableRead ParseTable(const std::string& bytes) {
    // The second signature is an archive that starts with its end record, which means it has no
    // members; it ends in the refusal below.
    if (bytes.rfind("PK\x03\x04", 0) == 0 || bytes.rfind("PK\x05\x06", 0) == 0) {
        ZipArchive zip;
        std::string reason;
        if (!zip.Open(bytes, reason)) {
            TableRead result;
            result.refusal = reason;
            return result;
        }
        if (zip.Has("content.xml") && !zip.Has("xl/workbook.xml")) {
            return ParseOds(bytes);
        }
        // A sheet at the default path is enough, which matches the fallback of FirstSheetPath.
        if (zip.Has("xl/workbook.xml") || zip.Has("xl/worksheets/sheet1.xml")) {
            return ParseXlsx(bytes);
        }
        TableRead result;
        result.refusal = "tệp zip này không phải là bảng tính XLSX hay ODS";
        return result;
    }
    if (bytes.rfind("\xD0\xCF\x11\xE0", 0) == 0) {
        TableRead result;
        result.refusal = "bảng tính XLS cũ không được hỗ trợ: hãy lưu thành XLSX, ODS hoặc CSV";
        return result;
    }
    return ParseTextTable(bytes);
}

// File errors become refusals in the result, so a caller handles them like a bad table. Exceptions
// of other types pass through.
TableRead ReadTableFile(const std::string& path) {
    try {
        return ParseTable(ReadWholeFile(path, kMaxTableBytes));
    } catch (const FileTooLargeError&) {
        TableRead result;
        result.refusal = TooLargeReason();
        return result;
    } catch (const FileError& e) {
        TableRead result;
        result.refusal = "không đọc được tệp: " + e.reason();
        return result;
    }
}

}  // namespace fundo::reactions
