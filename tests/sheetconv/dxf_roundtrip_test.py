#!/usr/bin/python3
"""Runs sheetconv on parameter files and reads each DXF back with ezdxf.

Usage: dxf_roundtrip_test.py PATH/TO/sheetconv
Exits 0 when every check holds, 1 otherwise, 77 (skipped) without ezdxf.
"""
import os
import subprocess
import sys
import tempfile

try:
    from ezdxf import recover
except ImportError:
    print("SKIP: ezdxf is not installed (Debian python3-ezdxf)")
    sys.exit(77)

LAYERS = ["OUTLINE", "CONCRETE_HATCH", "BARS", "DOWELS", "DIMENSIONS", "MARKS", "TEXT", "TABLE"]

# Each case: the file's lines 1 to 9 and what its drawing must show, worked
# out by hand: bars along BXM nint(BXM/spacing + 1), along AYM likewise.
CASES = [
    {
        "name": "default example, sloped top, no dowels",
        "lines": ["1=20", "2=2.5", "3=2 1.6 0.6 0.4 1.5", "4=0.3 0.4", "5=0 0", "6=0 0", "7=0 0",
                  "8=12 0.15", "9=14 0.2"],
        "size": (2000, 1600), "text": 50, "along_bxm": 11, "along_aym": 12,
        "circle": None, "dowels": 0,
    },
    {
        "name": "circular eccentric column with six dowels, LF line ends",
        "lines": ["1=25", "2=3", "3=2.4 2 0.8 0.8 1.8", "4=0.4 0.4 0.4", "5=0.3 -0.2", "6=18 6",
                  "7=8 0.2", "8=14 0.2", "9=16 0.25"],
        "eol": "\n",
        # 2400/250 + 1 = 10.6, 2000/200 + 1 = 11
        "size": (2400, 2000), "text": 75, "along_bxm": 11, "along_aym": 11,
        "circle": (300, -200, 200), "dowels": 6,
    },
    {
        "name": "dowel values given but switched off",
        "lines": ["1=50", "2=2", "3=3 2.5 0.7 0.7 2", "4=0.4 0.5", "5=0 0", "6=16 8 0", "7=8 0.2",
                  "8=12 0.15", "9=12 0.15"],
        # 2500/150 + 1 = 17.67, 3000/150 + 1 = 21
        "size": (3000, 2500), "text": 100, "along_bxm": 21, "along_aym": 18,
        "circle": None, "dowels": 0,
    },
    {
        "name": "rectangular column with eight dowels, flat top",
        "lines": ["1=20", "2=2.5", "3=1.8 1.8 0.5 0 1.2", "4=0.3 0.3", "5=0 0", "6=16 8", "7=8 0.15",
                  "8=12 0.2", "9=12 0.2"],
        # 1800/200 + 1 = 10
        "size": (1800, 1800), "text": 50, "along_bxm": 10, "along_aym": 10,
        "circle": None, "dowels": 8,
    },
]

failures = []


def check(case, condition, what):
    if not condition:
        failures.append(f"{case['name']}: {what}")


def points(polyline):
    return [(p[0], p[1]) for p in polyline.points()]


def run_case(sheetconv, folder, case):
    kqv = os.path.join(folder, "mong.kqv")
    eol = case.get("eol", "\r\n")
    with open(kqv, "w", encoding="utf-8", newline="") as f:
        f.write(eol.join(case["lines"] + ["", "KET THUC"]) + eol)
    result = subprocess.run([sheetconv, kqv], capture_output=True, text=True, timeout=120)
    dxf = os.path.join(folder, "mong.dxf")
    check(case, result.returncode == 0, f"exit code {result.returncode}: {result.stderr}")
    check(case, result.stdout == dxf + "\n", f"printed {result.stdout!r}")
    if result.returncode != 0:
        return

    doc, auditor = recover.readfile(dxf)
    check(case, not auditor.has_errors, f"ezdxf errors: {[str(e) for e in auditor.errors]}")
    check(case, doc.dxfversion == "AC1009", f"version {doc.dxfversion}")
    colours = [doc.layers.get(name).dxf.color for name in LAYERS if doc.layers.has_entry(name)]
    check(case, len(colours) == len(LAYERS) and len(set(colours)) == len(LAYERS), f"layer colours {colours}")
    msp = doc.modelspace()

    # The plan's footing: the largest closed outline centred on the origin.
    width, height = case["size"]
    outlines = []
    for e in msp.query("POLYLINE[layer=='OUTLINE']"):
        if e.is_closed:
            xs = [p[0] for p in points(e)]
            ys = [p[1] for p in points(e)]
            if abs(min(xs) + max(xs)) < 1e-6 and abs(min(ys) + max(ys)) < 1e-6:
                outlines.append((max(xs) - min(xs), max(ys) - min(ys)))
    check(case, outlines and max(outlines, key=lambda s: s[0] * s[1]) == (width, height),
          f"plan outline {outlines}, expected {case['size']}")

    # Bars in plan: open polylines inside the footing; bars seen end-on are
    # the closed ones (filled dots), one per bar in each section.
    horizontal = vertical = lengthwise = dots = 0
    for e in msp.query("POLYLINE[layer=='BARS']"):
        pts = points(e)
        if e.is_closed:
            dots += 1
        elif all(abs(x) <= width / 2 and abs(y) <= height / 2 for x, y in pts):
            if pts[0][1] == pts[-1][1]:
                horizontal += 1
            else:
                vertical += 1
        else:
            lengthwise += 1
    check(case, horizontal == case["along_bxm"], f"{horizontal} bars along BXM, expected {case['along_bxm']}")
    check(case, vertical == case["along_aym"], f"{vertical} bars along AYM, expected {case['along_aym']}")
    check(case, lengthwise == 2, f"{lengthwise} bars drawn lengthwise in the sections, expected 2")
    expected_dots = case["along_bxm"] + case["along_aym"]
    check(case, dots == expected_dots, f"{dots} bars seen end-on, expected {expected_dots}")

    heights = {round(t.dxf.height, 9) for t in msp.query("TEXT")}
    check(case, heights == {case["text"]}, f"text heights {heights}, expected {case['text']}")
    texts = {t.dxf.text for t in msp.query("TEXT")}
    for title in ("MẶT BẰNG MÓNG", "MẶT CẮT 1-1", "MẶT CẮT 2-2", "Bảng thống kê cốt thép"):
        check(case, title in texts, f"no text {title!r}")

    columns = [(c.dxf.center[0], c.dxf.center[1], c.dxf.radius) for c in msp.query("CIRCLE[layer=='OUTLINE']")]
    if case["circle"]:
        check(case, columns == [case["circle"]], f"column circles {columns}, expected {case['circle']}")
    else:
        check(case, columns == [], f"column circles {columns} on a rectangular column")

    on_dowels = msp.query("*[layer=='DOWELS']")
    if case["dowels"] == 0:
        check(case, len(on_dowels) == 0, f"{len(on_dowels)} entities on DOWELS without dowels")
    else:
        in_plan = [c for c in msp.query("CIRCLE[layer=='DOWELS']")
                   if abs(c.dxf.center[0]) < width / 2 and abs(c.dxf.center[1]) < height / 2
                   and c.dxf.radius < 50]
        check(case, len(in_plan) == case["dowels"], f"{len(in_plan)} dowels in plan, expected {case['dowels']}")

    extmin, extmax = doc.header["$EXTMIN"], doc.header["$EXTMAX"]
    check(case, extmin[0] < -width / 2 and extmax[0] > width / 2, f"extents {extmin} {extmax}")


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    with tempfile.TemporaryDirectory() as folder:
        for case in CASES:
            run_case(sys.argv[1], folder, case)
    for f in failures:
        print("FAIL:", f)
    print(f"{len(CASES)} parameter files converted and read back, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
