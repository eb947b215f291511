#!/usr/bin/python3
"""Writes the reaction tables of tests/reactions/fixtures: one set of
reactions (three joints, two combinations and an envelope) as an analysis
program exports it in each layout and format. Run from anywhere; the files
are committed, so the tests need no Python. libreoffice_reactions.xlsx and
.ods are the XLSX fixture saved again by LibreOffice Calc (converted to CSV
and from it to XLSX and ODS with soffice --headless --convert-to)."""
import os
import zipfile
from xml.sax.saxutils import escape

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures")

# joint, case, case type, step type, FX FY FZ MX MY MZ (kN, kN·m; Z up)
ROWS = [
    ("1", "COMB1", "Combination", "", 12.5, -3.25, 850.75, 4.125, -20.5, 0.3),
    ("1", "COMB2", "Combination", "", -8.0, 6.5, 702.0, -10.25, 15.0, -0.125),
    ("1", "ENV", "Combination", "Max", 14.0, 7.0, 900.5, 11.0, 22.0, 0.5),
    ("1", "ENV", "Combination", "Min", -9.5, -4.0, 650.0, -12.0, -21.5, -0.5),
    ("2", "COMB1", "Combination", "", 0.0, 1.5, 1200.0, -2.5, 3.75, 0.0),
    ("2", "COMB2", "Combination", "", 2.25, -1.0, 980.5, 1.0, -4.5, 0.0),
    ("C12", "COMB1", "Combination", "", -0.75, 0.5, 415.25, 0.0, 1.25, 0.0625),
]


def num(v, comma=False):
    s = repr(float(v))
    if s.endswith(".0"):
        s = s[:-2]
    return s.replace(".", ",") if comma else s


def write(name, text, bom=False, crlf=False):
    if crlf:
        text = text.replace("\n", "\r\n")
    data = text.encode("utf-8")
    if bom:
        data = b"\xef\xbb\xbf" + data
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def sap_tab():
    lines = ["TABLE:  Joint Reactions",
             "Joint\tOutputCase\tCaseType\tStepType\tF1\tF2\tF3\tM1\tM2\tM3",
             "Text\tText\tText\tText\tKN\tKN\tKN\tKN-m\tKN-m\tKN-m"]
    for j, case, ctype, step, *f in ROWS:
        lines.append("\t".join([j, case, ctype, step] + [num(v, comma=True) for v in f]))
    write("sap2000_reactions.txt", "\n".join(lines) + "\n", bom=True, crlf=True)


def plain_csv():
    # ETABS's column names, semicolons, points, no units: the user says kN, m.
    lines = ["Story;Label;Unique Name;Output Case;Case Type;Step Type;FX;FY;FZ;MX;MY;MZ", ""]
    for k, (j, case, ctype, step, *f) in enumerate(ROWS):
        lines.append(";".join(["Base", j, str(100 + k), '"' + case + '"', ctype, step] + [num(v) for v in f]))
    write("plain_reactions.csv", "\n".join(lines) + "\n")


def bad_row_csv():
    lines = ["Story,Label,Unique Name,Output Case,Case Type,Step Type,FX,FY,FZ,MX,MY,MZ",
             "Base,1,101,COMB1,Combination,,12.5,-3.25,850.75,4.125,-20.5,0.3",
             "Base,2,102,COMB1,Combination,,0,1.5,abc,-2.5,3.75,0",
             "Base,3,103,COMB1,Combination,,0,1.5,\"1,5\",-2.5,3.75,0",
             "Base,4,104,COMB1,Combination,,0,1.5,,-2.5,3.75,0",
             "Base,5,105,,Combination,,0,1.5,10,-2.5,3.75,0",
             "Base,1,101,COMB1,Combination,,1,1,1,1,1,1",
             "Base,6,106,\"COMB \"\"A\"\"\",Combination,,1,2,300,4,5,6"]
    write("bad_rows.csv", "\n".join(lines) + "\n")


def staad_tab():
    # Y up: Fy_s = FZ, Fx_s = FX, Fz_s = -FY, Mx_s = MX, My_s = MZ, Mz_s = -MY.
    lines = ["Node\tL/C\tFx kN\tFy kN\tFz kN\tMx kNm\tMy kNm\tMz kNm"]
    last = None
    for j, case, ctype, step, fx, fy, fz, mx, my, mz in ROWS:
        if step:
            continue  # STAAD has no envelope rows
        node = "" if j == last else j
        last = j
        lines.append("\t".join([node, case] + [num(v) for v in (fx, fz, -fy, mx, mz, -my)]))
    write("staad_reactions.txt", "\n".join(lines) + "\n")


def col(c):
    s = ""
    c += 1
    while c:
        c, r = divmod(c - 1, 26)
        s = chr(65 + r) + s
    return s


def etabs_xlsx():
    header = ["Story", "Label", "Unique Name", "Output Case", "Case Type", "Step Type",
              "FX", "FY", "FZ", "MX", "MY", "MZ"]
    units = ["", "", "", "", "", "", "kN", "kN", "kN", "kN-m", "kN-m", "kN-m"]
    sheet = [["TABLE:  Joint Reactions"], header, units]
    for k, (j, case, ctype, step, *f) in enumerate(ROWS):
        sheet.append(["Base", j, str(100 + k), case, ctype, step] + list(f))
    strings = []
    rows_xml = []
    for r, cells in enumerate(sheet, start=1):
        out = []
        for c, v in enumerate(cells):
            ref = col(c) + str(r)
            if isinstance(v, float):
                out.append('<c r="%s"><v>%s</v></c>' % (ref, num(v)))
            elif v == "":
                continue
            elif c == 1 and r > 3:
                # The labels as inline strings, the rest shared.
                out.append('<c r="%s" t="inlineStr"><is><t>%s</t></is></c>' % (ref, escape(v)))
            else:
                if v not in strings:
                    strings.append(v)
                out.append('<c r="%s" t="s"><v>%d</v></c>' % (ref, strings.index(v)))
        rows_xml.append('<row r="%d">%s</row>' % (r, "".join(out)))
    ns = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
    rns = 'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'
    files = {
        "[Content_Types].xml": '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/reactions.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/><Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/></Types>',
        "_rels/.rels": '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>',
        "xl/workbook.xml": '<?xml version="1.0" encoding="UTF-8"?><workbook %s %s><sheets><sheet name="Joint Reactions" sheetId="1" r:id="rId7"/><sheet name="Other" sheetId="2" r:id="rId8"/></sheets></workbook>' % (ns, rns),
        "xl/_rels/workbook.xml.rels": '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId8" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId7" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/reactions.xml"/><Relationship Id="rId9" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/></Relationships>',
        "xl/sharedStrings.xml": '<?xml version="1.0" encoding="UTF-8"?><sst %s count="%d" uniqueCount="%d">%s</sst>' % (
            ns, len(strings), len(strings), "".join("<si><t>%s</t></si>" % escape(s) for s in strings)),
        "xl/worksheets/reactions.xml": '<?xml version="1.0" encoding="UTF-8"?><worksheet %s><sheetData>%s</sheetData></worksheet>' % (ns, "".join(rows_xml)),
        # A second sheet that must not be read.
        "xl/worksheets/sheet1.xml": '<?xml version="1.0" encoding="UTF-8"?><worksheet %s><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>not this one</t></is></c></row></sheetData></worksheet>' % ns,
    }
    with zipfile.ZipFile(os.path.join(HERE, "etabs_reactions.xlsx"), "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in files.items():
            info = zipfile.ZipInfo(name, date_time=(2026, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, text.encode("utf-8"))


def etabs_ods():
    header = ["Story", "Label", "Unique Name", "Output Case", "Case Type", "Step Type",
              "FX", "FY", "FZ", "MX", "MY", "MZ"]
    units = ["", "", "", "", "", "", "kN", "kN", "kN", "kN-m", "kN-m", "kN-m"]

    def cell(v):
        if isinstance(v, float):
            return '<table:table-cell office:value-type="float" office:value="%s"><text:p>%s</text:p></table:table-cell>' % (num(v), num(v, comma=True))
        if v == "":
            return "<table:table-cell/>"
        return '<table:table-cell office:value-type="string"><text:p>%s</text:p></table:table-cell>' % escape(v)

    rows = ['<table:table-row><table:table-cell table:number-columns-repeated="3"/>'
            '<table:table-cell office:value-type="string"><text:p>TABLE:  Joint Reactions</text:p></table:table-cell></table:table-row>',
            '<table:table-row table:number-rows-repeated="2"><table:table-cell table:number-columns-repeated="1024"/></table:table-row>']
    rows.append("<table:table-row>%s</table:table-row>" % "".join(cell(v) for v in header))
    rows.append("<table:table-row>%s</table:table-row>" % "".join(cell(v) for v in units))
    for k, (j, case, ctype, step, *f) in enumerate(ROWS):
        rows.append("<table:table-row>%s<table:table-cell table:number-columns-repeated=\"16000\"/></table:table-row>" %
                    "".join(cell(v) for v in ["Base", j, str(100 + k), case, ctype, step] + list(f)))
    rows.append('<table:table-row table:number-rows-repeated="1048000"><table:table-cell table:number-columns-repeated="1024"/></table:table-row>')
    content = ('<?xml version="1.0" encoding="UTF-8"?><office:document-content '
               'xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
               'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
               'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.3">'
               '<office:body><office:spreadsheet><table:table table:name="Joint Reactions">%s</table:table>'
               '<table:table table:name="Other"><table:table-row><table:table-cell office:value-type="string"><text:p>not this one</text:p></table:table-cell></table:table-row></table:table>'
               '</office:spreadsheet></office:body></office:document-content>') % "".join(rows)
    with zipfile.ZipFile(os.path.join(HERE, "etabs_reactions.ods"), "w") as z:
        info = zipfile.ZipInfo("mimetype", date_time=(2026, 1, 1, 0, 0, 0))
        z.writestr(info, b"application/vnd.oasis.opendocument.spreadsheet")
        info = zipfile.ZipInfo("META-INF/manifest.xml", date_time=(2026, 1, 1, 0, 0, 0))
        z.writestr(info, ('<?xml version="1.0" encoding="UTF-8"?><manifest:manifest '
                          'xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.3">'
                          '<manifest:file-entry manifest:full-path="/" manifest:version="1.3" '
                          'manifest:media-type="application/vnd.oasis.opendocument.spreadsheet"/>'
                          '<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>'
                          '</manifest:manifest>').encode("utf-8"))
        info = zipfile.ZipInfo("content.xml", date_time=(2026, 1, 1, 0, 0, 0))
        info.compress_type = zipfile.ZIP_DEFLATED
        z.writestr(info, content.encode("utf-8"))


if __name__ == "__main__":
    os.makedirs(HERE, exist_ok=True)
    sap_tab()
    plain_csv()
    bad_row_csv()
    staad_tab()
    etabs_xlsx()
    etabs_ods()
