#!/usr/bin/env python3
"""Generates src/drawingml/preset_geometry_data.cpp, the table of the 187 DrawingML
preset shapes.

Source: the preset shape definitions published with ECMA-376 Part 1
(presetShapeDefinitions.xml). Debian's package libapache-poi-java ships the file
inside its jar; to fetch it without installing the package:

    cd $(mktemp -d) && apt-get download libapache-poi-java && dpkg-deb -x *.deb x \
      && unzip -p x/usr/share/java/poi*.jar \
         org/apache/poi/sl/draw/geom/presetShapeDefinitions.xml > presetShapeDefinitions.xml

(run apt-get update first when the download fails). Then regenerate with

    scripts/gen_preset_geometry.py presetShapeDefinitions.xml > src/drawingml/preset_geometry_data.cpp

Each preset row carries:
  * four markup texts: the gd elements of its adjust list, the gd elements of its
    guide list, its rect element (with its own xmlns declaration, or empty) and the
    path elements of its path list; compact, one element after the other;
  * the same definition broken down for the evaluator: guides, the text rectangle's
    four operands and the paths with their steps, as indexes into flat arrays;
  * the aspect flag: 1 when the outline at the default adjust values, scaled to the
    box, differs between a square box and a box twice as wide as tall. The script
    works it out by evaluating every preset the way the engine does.

Everything emitted is constexpr data of string_view literals (with their length,
so the compiler measures no string) and integers, so the file compiles quickly.
"""

import math
import sys
import xml.etree.ElementTree as ET

NS = "http://schemas.openxmlformats.org/drawingml/2006/main"
Q = "{" + NS + "}"


def local(tag):
    return tag.rsplit("}", 1)[-1]


def escape_attr(text):
    return (text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
            .replace('"', "&quot;"))


def markup(el, xmlns=False):
    """The element as compact markup in the default (DrawingML) namespace."""
    if el.tag.startswith("{") and not el.tag.startswith(Q):
        sys.exit("unexpected namespace: " + el.tag)
    out = "<" + local(el.tag)
    if xmlns:
        out += ' xmlns="' + NS + '"'
    for name, value in el.attrib.items():
        if name.startswith("{"):
            sys.exit("unexpected namespaced attribute: " + name)
        out += " " + name + '="' + escape_attr(value) + '"'
    children = list(el)
    if (el.text or "").strip():
        sys.exit("unexpected text in " + el.tag)
    if not children:
        return out + "/>"
    return out + ">" + "".join(markup(c) for c in children) + "</" + local(el.tag) + ">"


def gd_pairs(lst):
    if lst is None:
        return []
    return [(g.get("name"), g.get("fmla")) for g in lst
            if g.tag == Q + "gd" and g.get("name") is not None and g.get("fmla") is not None]


STEP_KINDS = {"moveTo": "move_to", "lnTo": "line_to", "cubicBezTo": "cubic_bezier_to",
              "quadBezTo": "quad_bezier_to", "arcTo": "arc_to", "close": "close"}


def read_steps(path):
    steps = []
    for c in path:
        name = local(c.tag)
        if name not in STEP_KINDS:
            continue
        if name == "arcTo":
            args = [c.get(a, "0") for a in ("wR", "hR", "stAng", "swAng")]
        else:
            args = []
            for pt in c:
                if pt.tag == Q + "pt":
                    args += [pt.get("x", "0"), pt.get("y", "0")]
        steps.append((name, args))
    return steps


# --- A small evaluator, the same arithmetic as the engine, for the aspect flag ---

def parse_number(word):
    try:
        if word.strip() != word or word == "" or "_" in word:
            return None
        return float(word)
    except ValueError:
        return None


def operand(table, word):
    if word in table:
        return table[word]
    v = parse_number(word)
    return 0.0 if v is None else v


def rad(v):
    return (v / 60000.0) * math.pi / 180.0


def formula(table, text):
    words = text.split()
    if not words:
        return 0.0
    vals = [operand(table, w) for w in words[1:]] + [0.0, 0.0, 0.0]
    x, y, z = vals[0], vals[1], vals[2]
    op = words[0]
    if op == "*/":
        return 0.0 if z == 0 else (x * y) / z
    if op == "+-":
        return (x + y) - z
    if op == "+/":
        return 0.0 if z == 0 else (x + y) / z
    if op == "?:":
        return y if x > 0 else z
    if op == "abs":
        return abs(x)
    if op == "at2":
        return math.atan2(y, x) * 180.0 / math.pi * 60000.0
    if op == "cos":
        return x * math.cos(rad(y))
    if op == "sin":
        return x * math.sin(rad(y))
    if op == "tan":
        return x * math.tan(rad(y))
    if op == "cat2":
        return x * math.cos(math.atan2(z, y))
    if op == "sat2":
        return x * math.sin(math.atan2(z, y))
    if op == "max":
        return y if (x < y or math.isnan(x)) else x
    if op == "min":
        return y if (y < x or math.isnan(x)) else x
    if op == "mod":
        return math.sqrt(z * z + (y * y + x * x))
    if op == "pin":
        return x if y < x else (z if z < y else y)
    if op == "sqrt":
        return math.sqrt(x) if x > 0 else 0.0
    if op == "val":
        return x
    return 0.0


def builtins(w, h):
    t = {"w": w, "h": h, "l": 0.0, "t": 0.0, "r": w, "b": h, "hc": w * 0.5, "vc": 0.5 * h}
    ss = h if (math.isnan(w) or h < w) else w
    ls = h if (math.isnan(w) or h > w) else w
    t["ss"], t["ls"] = ss, ls
    t.update({"cd2": 10800000.0, "cd4": 5400000.0, "cd8": 2700000.0, "3cd4": 16200000.0,
              "3cd8": 8100000.0, "5cd8": 13500000.0, "7cd8": 18900000.0})
    for n in (2, 3, 4, 5, 6, 8, 10, 12, 16, 32):
        t["wd%d" % n], t["hd%d" % n], t["ssd%d" % n] = w / n, h / n, ss / n
    return t


def rounded(v):
    """v to three decimals, halves away from zero, as the engine writes coordinates."""
    x = v * 1000
    if math.isnan(x) or math.isinf(x):
        return x
    r = float(math.trunc(x))
    if abs(x - r) >= 0.5:
        r += math.copysign(1.0, x)
    return r / 1000 + 0.0


def outline(shape, w, h):
    """The paths at a box size as lists of (letter, rounded coordinates)."""
    result = []
    for p in shape["paths"]:
        pw = parse_number(p["w"] or "")
        ph = parse_number(p["h"] or "")
        pw = pw if pw is not None and pw > 0 else w
        ph = ph if ph is not None and ph > 0 else h
        table = builtins(pw, ph)
        for name, fmla in shape["adjust"] + shape["guides"]:
            table[name] = formula(table, fmla)
        sx, sy = 100.0 / pw, 100.0 / ph
        cmds = []
        cur = (0.0, 0.0)

        def add(letter, pts):
            cmds.append((letter, tuple(rounded(c) for x, y in pts for c in (x * sx, y * sy))))

        for kind, args in p["steps"]:
            pts = [(operand(table, args[i]), operand(table, args[i + 1]))
                   for i in range(0, len(args) - 1, 2)] if kind != "arcTo" else []
            if kind in ("moveTo", "lnTo") and pts:
                add("M" if kind == "moveTo" else "L", pts[:1])
                cur = pts[0]
            elif kind == "cubicBezTo" and len(pts) == 3:
                add("C", pts)
                cur = pts[2]
            elif kind == "quadBezTo" and len(pts) == 2:
                add("Q", pts)
                cur = pts[1]
            elif kind == "close":
                cmds.append(("Z", ()))
            elif kind == "arcTo":
                wr, hr, st, sw = (operand(table, a) for a in args)
                if wr == 0 or hr == 0 or sw == 0:
                    continue
                a1, a2 = rad(st), rad(st + sw)
                t1 = math.atan2(math.sin(a1) * wr, math.cos(a1) * hr)
                t2 = (math.atan2(math.sin(a2) * wr, math.cos(a2) * hr)
                      + 2 * math.pi * math.trunc(rad(sw) / (2 * math.pi)))
                if sw > 0 and t1 > t2:
                    t2 += 2 * math.pi
                elif sw < 0 and t1 < t2:
                    t2 -= 2 * math.pi
                cx = cur[0] - math.cos(t1) * wr
                cy = cur[1] - math.sin(t1) * hr
                n = max(1, math.ceil(abs(t2 - t1) / (math.pi / 2)))
                step = (t2 - t1) / n
                k = math.tan(step * 0.25) * 4 / 3
                a = t1
                for _ in range(n):
                    b = a + step
                    p0 = (math.cos(a) * wr + cx, math.sin(a) * hr + cy)
                    p3 = (math.cos(b) * wr + cx, math.sin(b) * hr + cy)
                    c1 = (p0[0] - math.sin(a) * (k * wr), p0[1] + math.cos(a) * (k * hr))
                    c2 = (p3[0] + math.sin(b) * (k * wr), p3[1] - math.cos(b) * (k * hr))
                    add("C", [c1, c2, p3])
                    a = b
                cur = (cx + wr * math.cos(t2), cy + hr * math.sin(t2))
        if cmds:
            result.append(cmds)
    return result


# --- Output ---

def cpp_string(text, indent):
    """A string literal, cut at element boundaries into lines of moderate length."""
    if text == "":
        return '""sv'
    pieces, line = [], ""
    for part in text.replace("><", ">\x00<").split("\x00"):
        if line and len(line) + len(part) > 90:
            pieces.append(line)
            line = ""
        line += part
    pieces.append(line)
    escaped = ['"' + p.replace("\\", "\\\\").replace('"', '\\"') + '"' for p in pieces]
    return ("\n" + " " * indent).join(escaped) + "sv"


def cpp_view(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"sv'


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: gen_preset_geometry.py presetShapeDefinitions.xml")
    root = ET.parse(sys.argv[1]).getroot()

    shapes = []
    for el in root:
        av, gd, rect, paths = (el.find(Q + "avLst"), el.find(Q + "gdLst"), el.find(Q + "rect"),
                               el.find(Q + "pathLst"))
        shape = {
            "name": local(el.tag),
            "av_list": "".join(markup(g) for g in av) if av is not None else "",
            "gd_list": "".join(markup(g) for g in gd) if gd is not None else "",
            "rect": markup(rect, xmlns=True) if rect is not None else "",
            "path_list": "".join(markup(p) for p in paths) if paths is not None else "",
            "adjust": gd_pairs(av),
            "guides": gd_pairs(gd),
            "rect_args": ([rect.get(a) for a in "ltrb"]
                          if rect is not None and all(rect.get(a) is not None for a in "ltrb")
                          else None),
            "paths": [],
        }
        for p in (paths if paths is not None else []):
            if p.tag != Q + "path":
                continue
            shape["paths"].append({
                "w": p.get("w"), "h": p.get("h"),
                "fill": p.get("fill") != "none",
                "stroke": p.get("stroke") not in ("false", "0"),
                "steps": read_steps(p),
            })
        shape["aspect"] = 1 if outline(shape, 100.0, 100.0) != outline(shape, 200.0, 100.0) else 0
        shapes.append(shape)

    guides, args, steps, paths, rows = [], [], [], [], []
    for s in shapes:
        first_adjust = len(guides)
        guides.extend(s["adjust"])
        first_guide = len(guides)
        guides.extend(s["guides"])
        rect_arg = "kNoRect"
        if s["rect_args"] is not None:
            rect_arg = str(len(args))
            args.extend(s["rect_args"])
        first_path = len(paths)
        for p in s["paths"]:
            first_step = len(steps)
            for kind, a in p["steps"]:
                steps.append((STEP_KINDS[kind], len(args), len(a)))
                args.extend(a)
            paths.append((p, first_step, len(steps) - first_step))
        rows.append((s, first_adjust, len(s["adjust"]), first_guide, len(s["guides"]), rect_arg,
                     first_path, len(s["paths"])))

    out = []
    w = out.append
    w("// Generated by scripts/gen_preset_geometry.py from the preset shape definitions")
    w("// published with ECMA-376 Part 1 (presetShapeDefinitions.xml). Do not edit by hand:")
    w("// change the script and regenerate.")
    w("")
    w('#include "drawingml/preset_geometry_data.h"')
    w("")
    w("namespace slides::drawingml::preset_data {")
    w("namespace {")
    w("")
    w("// Literals with their length, so the compiler measures no string.")
    w("using namespace std::string_view_literals;")
    w("")
    w("constexpr std::string_view kArgs[] = {")
    for i in range(0, len(args), 8):
        w("    " + " ".join(cpp_view(a) + "," for a in args[i:i + 8]))
    w("};")
    w("")
    w("constexpr Guide kGuides[] = {")
    for name, fmla in guides:
        w("    {%s, %s}," % (cpp_view(name), cpp_view(fmla)))
    w("};")
    w("")
    w("constexpr Step kSteps[] = {")
    for kind, first, count in steps:
        w("    {PathStepKind::%s, %d, %d}," % (kind, first, count))
    w("};")
    w("")
    w("constexpr Path kPaths[] = {")
    for p, first, count in paths:
        w("    {%s, %s, %s, %s, %d, %d}," % (
            cpp_view(p["w"] or ""), cpp_view(p["h"] or ""), "true" if p["fill"] else "false",
            "true" if p["stroke"] else "false", first, count))
    w("};")
    w("")
    w("constexpr PresetGeometry kPresets[] = {")
    for s, fa, na, fg, ng, ra, fp, np in rows:
        w("    {")
        w("        %s," % cpp_view(s["name"]))
        for key in ("av_list", "gd_list", "rect", "path_list"):
            w("        %s," % cpp_string(s[key], 8))
        w("        %d, %d, %d, %d, %d, %s, %d, %d," % (s["aspect"], fa, na, fg, ng, ra, fp, np))
        w("    },")
    w("};")
    w("")
    w("}  // namespace")
    w("")
    w("std::span<const std::string_view> args() { return kArgs; }")
    w("std::span<const Guide> guides() { return kGuides; }")
    w("std::span<const Step> steps() { return kSteps; }")
    w("std::span<const Path> paths() { return kPaths; }")
    w("std::span<const PresetGeometry> presets() { return kPresets; }")
    w("")
    w("}  // namespace slides::drawingml::preset_data")
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
