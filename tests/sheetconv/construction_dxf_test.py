#!/usr/bin/python3
"""Writes the construction DXF of the test footings and reads each back.

Usage: construction_dxf_test.py PATH/TO/construction_dxf_cases
ezdxf (Debian python3-ezdxf) reads every file: no audit error, the layers
and colours of docs/construction-drawing.md, each DIMENSION measuring what
its dimension in the drawing measures, the texts whole. When LibreOffice is
installed it opens one file too. Exits 0 when every check holds, 1
otherwise, 77 (skipped) without ezdxf.
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

try:
    from ezdxf import recover
except ImportError:
    print("SKIP: ezdxf is not installed (Debian python3-ezdxf)")
    sys.exit(77)

# docs/construction-drawing.md: layer, colour index, pen weight.
LAYERS = {
    "OUTLINE": 3, "CONCRETE_HATCH": 8, "BARS": 5, "DOWELS": 4, "DIMENSIONS": 1, "MARKS": 2,
    "TEXT": 7, "TABLE": 7, "FRAME": 6, "TITLE_BLOCK": 7,
}

failures = []


def check(case, condition, what):
    if not condition:
        failures.append(f"{case['name']}: {what}")


def closed_boxes(msp, layer):
    boxes = []
    for e in msp.query(f"POLYLINE[layer=='{layer}']"):
        if e.is_closed:
            xs = [p[0] for p in e.points()]
            ys = [p[1] for p in e.points()]
            boxes.append((min(xs), min(ys), max(xs), max(ys)))
    return boxes


def read_case(case):
    doc, auditor = recover.readfile(case["file"])
    check(case, not auditor.has_errors, f"ezdxf errors: {[str(e) for e in auditor.errors]}")
    check(case, doc.dxfversion == "AC1009", f"version {doc.dxfversion}")
    for name, colour in LAYERS.items():
        check(case, doc.layers.has_entry(name) and doc.layers.get(name).dxf.color == colour,
              f"layer {name} missing or not colour {colour}")
    msp = doc.modelspace()
    scale = case["plan_scale"]
    used = {e.dxf.layer for e in msp}
    check(case, used <= set(LAYERS), f"entities on layers {sorted(used - set(LAYERS))}")

    # Dimensions: one DIMENSION for each of the drawing's, in its order,
    # measuring its length; the text the millimetres; a block that shows it.
    dims = list(msp.query("DIMENSION"))
    expected = case["dimensions"]
    check(case, len(dims) == len(expected) and len(dims) > 0, f"{len(dims)} dimensions, expected {len(expected)}")
    for d, length in zip(dims, expected):
        measured = d.get_measurement()
        check(case, abs(measured - length) < 1e-6, f"dimension measures {measured}, expected {length}")
        check(case, d.dxf.text == str(round(length)), f"dimension text {d.dxf.text!r} for {length}")
        check(case, d.dxf.layer == "DIMENSIONS", f"dimension on {d.dxf.layer}")
        block = d.get_geometry_block()
        shown = [] if block is None else [t.dxf.text for t in block.query("TEXT")]
        lines = 0 if block is None else len(block.query("LINE"))
        check(case, shown == [d.dxf.text] and lines >= 3, f"block of {d.dxf.text}: texts {shown}, {lines} lines")
    measured = {round(d.get_measurement(), 6) for d in dims}
    bxm, aym, hzm = case["sides"]
    for side in (bxm, aym, hzm):
        check(case, side in measured, f"no dimension of {side} among {sorted(measured)}")
    style = doc.dimstyles.get(dims[0].dxf.dimstyle) if dims else None
    check(case, style is not None and style.dxf.dimtsz > 0 and style.dxf.dimscale == scale,
          "dimension style without ticks or not at the plan's scale")

    # True size: the plan's footing is BXM by AYM; the frame is the sheet's
    # at 1:S and everything lies on the paper at 1:S.
    sizes = {(round(b[2] - b[0], 6), round(b[3] - b[1], 6)) for b in closed_boxes(msp, "OUTLINE")}
    check(case, (bxm, aym) in sizes, f"no outline {bxm} x {aym} among {sorted(sizes)}")
    width, height = case["paper"]
    frames = closed_boxes(msp, "FRAME")
    check(case, len(frames) == 1, f"frames {frames}")
    if frames:
        x0, y0, x1, y1 = frames[0]
        check(case, 0 < x0 < x1 < width * scale and 0 < y0 < y1 < height * scale, f"frame {frames[0]}")
        extmin, extmax = doc.header["$EXTMIN"], doc.header["$EXTMAX"]
        check(case, extmin[0] <= x0 and extmin[1] <= y0 and x1 <= extmax[0] and y1 <= extmax[1],
              f"extents {extmin} {extmax} without the frame {frames[0]}")
        # Every line of the views and the title block inside the frame
        # (texts are placed by an estimate of their width: not measured).
        outside = []
        for e in msp.query("LINE POLYLINE CIRCLE"):
            if e.dxftype() == "LINE":
                pts = [e.dxf.start, e.dxf.end]
            elif e.dxftype() == "CIRCLE":
                c, r = e.dxf.center, e.dxf.radius
                pts = [(c[0] - r, c[1] - r), (c[0] + r, c[1] + r)]
            else:
                pts = list(e.points())
            if any(not (x0 - 1e-6 <= p[0] <= x1 + 1e-6 and y0 - 1e-6 <= p[1] <= y1 + 1e-6) for p in pts):
                outside.append(e.dxf.layer)
        check(case, not outside, f"{len(outside)} entities outside the frame, on {sorted(set(outside))}")

    # Texts whole, with the Ø sign and the plan's scale in every title.
    texts = [t.dxf.text for t in msp.query("TEXT")]
    block_texts = [t.dxf.text for t in msp.query("TEXT[layer=='TITLE_BLOCK']")]
    for title in case["title"] + [f"Tỷ lệ: 1:{scale}", "CHI TIẾT MÓNG " + case["mark"]]:
        check(case, title in block_texts, f"title block without {title!r}")
    titles = [t for t in texts if " — TL 1:" in t]
    check(case, len(titles) >= 3 and all(t.endswith(f" — TL 1:{scale}") for t in titles), f"view titles {titles}")
    for view in ("MẶT BẰNG MÓNG", "MẶT CẮT 1-1", "MẶT CẮT 2-2"):
        check(case, any(t.startswith(view) for t in titles), f"no title {view}")
    labels = [t for t in texts if re.fullmatch(r"\d+Ø\d+ a\d+", t)]
    check(case, len(labels) >= 2, f"bar labels {labels}")
    if case["dowels"]:
        check(case, any(t.startswith(f"{case['dowels']}Ø") for t in texts), "no dowel label")
    check(case, not any("\\U+" in t for t in texts), "a text left as \\U+ code")


def open_in_libreoffice(case, folder):
    soffice = shutil.which("soffice")
    if not soffice:
        print("LibreOffice is not installed: not tried")
        return
    profile = "file://" + os.path.join(folder, "lo-profile")
    result = subprocess.run([soffice, f"-env:UserInstallation={profile}", "--headless", "--convert-to", "png",
                             "--outdir", folder, case["file"]], capture_output=True, text=True, timeout=300)
    png = os.path.join(folder, case["name"] + ".png")
    check(case, result.returncode == 0 and os.path.exists(png) and os.path.getsize(png) > 5000,
          f"LibreOffice: exit {result.returncode}, {result.stderr.strip()}")
    if os.path.exists(png):
        print(f"LibreOffice opened {case['name']}.dxf: a PNG of {os.path.getsize(png)} bytes")


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    with tempfile.TemporaryDirectory() as folder:
        result = subprocess.run([sys.argv[1], folder], capture_output=True, text=True, timeout=300)
        if result.returncode != 0:
            print("FAIL: the cases were not written:", result.stderr)
            return 1
        with open(os.path.join(folder, "cases.json"), encoding="utf-8") as f:
            cases = json.load(f)
        if not any(c["plan_scale"] != c["section_scale"] for c in cases):
            failures.append("no case with the sections at another scale than the plan")
        for case in cases:
            read_case(case)
        open_in_libreoffice(cases[-1], folder)
    for f in failures:
        print("FAIL:", f)
    print(f"{len(cases)} construction sheets read back, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
