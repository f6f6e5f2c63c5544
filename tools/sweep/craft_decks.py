#!/usr/bin/env python3
"""craft_decks: decks of the kinds a user may bring that the shared corpus lacks, made from corpus decks.

Each variant rewrites a copy of a base deck's package:
- multi-master: two more masters, each a copy of the first with its own layouts and its own theme part (other
  colours, other fonts, another name); the slides go round the masters, keeping their layout's position; the
  presentation's theme stays the first one's.
- default-arial-italic, default-bold: the presentation's default text style names Arial (and centres the first
  level), italic; or is bold.
- color-map-override: every slide overrides the colour map (light text on dark), as does the first layout.
- filled-placeholders: every layout placeholder without a geometry or fill of its own gets a rounded rectangle
  and a theme fill.
- all: all of the above together.

  tools/sweep/craft_decks.py --out DIR [BASE.pptx ...]

Without bases it takes ph-populated-placeholders, ph-unpopulated-placeholders, txt-font-props and shp-shapes from
the shared corpus. The decks are written to DIR as BASE--VARIANT.pptx; they are made afresh and never committed.
"""
import argparse
import os
import re
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.normpath(os.path.join(HERE, "..", "..", "..", "shared", "corpus", "decks"))
DEFAULT_BASES = ["ph-populated-placeholders.pptx", "ph-unpopulated-placeholders.pptx", "txt-font-props.pptx",
                 "shp-shapes.pptx"]
REL_NS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
MASTER_TYPE = REL_NS + "/slideMaster"
MASTER_CT = "application/vnd.openxmlformats-officedocument.presentationml.slideMaster+xml"
LAYOUT_CT = "application/vnd.openxmlformats-officedocument.presentationml.slideLayout+xml"
THEME_CT = "application/vnd.openxmlformats-officedocument.theme+xml"
# The other masters' themes: name, accents and text colours, major and minor fonts.
THEMES = [
    ("Austin", ["72A376", "B0CCB0", "A8CDD7", "C0BEAF", "CEC597", "E8B7B7"], "3E3D2D", "CAF278",
     "Century Gothic", "Century Gothic"),
    ("Grove", ["C0504D", "F79646", "9BBB59", "8064A2", "4BACC6", "1F497D"], "1F1F3F", "FFF2CC",
     "Georgia", "Garamond"),
]


class Package:
    def __init__(self, path):
        with zipfile.ZipFile(path) as z:
            self.names = z.namelist()
            self.parts = {n: z.read(n) for n in self.names}

    def text(self, name):
        return self.parts[name].decode("utf-8")

    def put(self, name, text):
        if name not in self.parts:
            self.names.append(name)
        self.parts[name] = text.encode("utf-8") if isinstance(text, str) else text

    def save(self, path):
        with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
            for n in self.names:
                z.writestr(n, self.parts[n])

    def numbered(self, folder, stem):
        found = [int(m.group(1)) for n in self.names for m in [re.match(rf"{folder}/{stem}(\d+)\.xml$", n)] if m]
        return max(found or [0])

    def add_override(self, part, content_type):
        ct = self.text("[Content_Types].xml")
        ct = ct.replace("</Types>", f'<Override PartName="/{part}" ContentType="{content_type}"/></Types>')
        self.put("[Content_Types].xml", ct)


def rels_name(part):
    folder, name = part.rsplit("/", 1)
    return f"{folder}/_rels/{name}.rels"


def rel_targets(rels_text):
    return [(m.group(0), dict(re.findall(r'(\w+)="([^"]*)"', m.group(0))))
            for m in re.finditer(r"<Relationship\b[^>]*/>", rels_text)]


def master_of(pkg):
    pres_rels = pkg.text("ppt/_rels/presentation.xml.rels")
    for _, attrs in rel_targets(pres_rels):
        if attrs.get("Type") == MASTER_TYPE:
            target = attrs["Target"]
            return target.lstrip("/") if target.startswith("/") else os.path.normpath("ppt/" + target)
    raise ValueError("no master")


def highest_list_id(pkg):
    ids = [int(x) for n in pkg.names if n.endswith(".xml")
           for x in re.findall(r'<p:(?:sldMasterId|sldLayoutId)\b[^>]*\bid="(\d+)"', pkg.text(n))]
    return max(ids or [2147483648])


def multi_master(pkg):
    master = master_of(pkg)
    master_rels = pkg.text(rels_name(master))
    layouts, theme = [], None
    for _, attrs in rel_targets(master_rels):
        target = os.path.normpath(os.path.join(os.path.dirname(master), attrs["Target"]))
        if attrs["Type"].endswith("/slideLayout"):
            layouts.append((attrs["Id"], target))
        elif attrs["Type"].endswith("/theme"):
            theme = target
    next_id = highest_list_id(pkg) + 1
    slides = sorted((n for n in pkg.names if re.match(r"ppt/slides/slide\d+\.xml$", n)),
                    key=lambda n: int(re.search(r"(\d+)\.xml$", n).group(1)))
    layout_sets = [[t for _, t in layouts]]
    for name, accents, dark2, light2, major, minor in THEMES:
        number = pkg.numbered("ppt/slideMasters", "slideMaster") + 1
        new_master = f"ppt/slideMasters/slideMaster{number}.xml"
        new_theme = f"ppt/theme/theme{pkg.numbered('ppt/theme', 'theme') + 1}.xml"
        # the theme: another name, colours and fonts
        t = pkg.text(theme)
        t = re.sub(r'(<a:theme\b[^>]*\bname=")[^"]*"', rf'\g<1>{name}"', t, count=1)
        for i, colour in enumerate(accents, 1):
            t = re.sub(rf"(<a:accent{i}>\s*<a:srgbClr val=\")[0-9A-Fa-f]{{6}}", rf"\g<1>{colour}", t, count=1)
        t = re.sub(r"(<a:dk2>\s*<a:srgbClr val=\")[0-9A-Fa-f]{6}", rf"\g<1>{dark2}", t, count=1)
        t = re.sub(r"(<a:lt2>\s*<a:srgbClr val=\")[0-9A-Fa-f]{6}", rf"\g<1>{light2}", t, count=1)
        t = re.sub(r'(<a:majorFont>\s*<a:latin typeface=")[^"]*"', rf'\g<1>{major}"', t, count=1)
        t = re.sub(r'(<a:minorFont>\s*<a:latin typeface=")[^"]*"', rf'\g<1>{minor}"', t, count=1)
        pkg.put(new_theme, t)
        pkg.add_override(new_theme, THEME_CT)
        # the layouts, each pointing at the new master
        new_rels = master_rels
        new_layouts = []
        for rid, layout in layouts:
            n = pkg.numbered("ppt/slideLayouts", "slideLayout") + 1
            copy = f"ppt/slideLayouts/slideLayout{n}.xml"
            pkg.put(copy, pkg.parts[layout])
            lr = pkg.text(rels_name(layout))
            lr = re.sub(r'(Target=")[^"]*slideMaster\d+\.xml"', rf'\g<1>../slideMasters/slideMaster{number}.xml"', lr)
            pkg.put(rels_name(copy), lr)
            pkg.add_override(copy, LAYOUT_CT)
            new_rels = re.sub(rf'(Id="{rid}"[^>]*Target=")[^"]*"|(Target=")[^"]*"([^>]*Id="{rid}")',
                              lambda m: (m.group(1) + f'../slideLayouts/slideLayout{n}.xml"') if m.group(1)
                              else (m.group(2) + f'../slideLayouts/slideLayout{n}.xml"' + m.group(3)), new_rels)
            new_layouts.append(copy)
        new_rels = re.sub(r'(Target=")[^"]*theme\d+\.xml"', rf'\g<1>../theme/{os.path.basename(new_theme)}"', new_rels)
        pkg.put(rels_name(new_master), new_rels)
        # the master, with layout list ids of its own
        m = pkg.text(master)

        def fresh(match):
            nonlocal next_id
            next_id += 1
            return f'{match.group(1)}{next_id}"'
        m = re.sub(r'(<p:sldLayoutId\b[^>]*\bid=")\d+"', fresh, m)
        pkg.put(new_master, m)
        pkg.add_override(new_master, MASTER_CT)
        # the presentation lists it
        pr = pkg.text("ppt/_rels/presentation.xml.rels")
        rid = f"rIdCraft{number}"
        pr = pr.replace("</Relationships>", f'<Relationship Id="{rid}" Type="{MASTER_TYPE}" '
                        f'Target="slideMasters/slideMaster{number}.xml"/></Relationships>')
        pkg.put("ppt/_rels/presentation.xml.rels", pr)
        p = pkg.text("ppt/presentation.xml")
        next_id += 1
        p = p.replace("</p:sldMasterIdLst>", f'<p:sldMasterId id="{next_id}" r:id="{rid}"/></p:sldMasterIdLst>')
        pkg.put("ppt/presentation.xml", p)
        layout_sets.append(new_layouts)
    # the slides go round the masters, each keeping its layout's position in the list
    originals = layout_sets[0]
    for i, slide in enumerate(slides):
        chosen = layout_sets[i % len(layout_sets)]
        sr = pkg.text(rels_name(slide))

        def retarget(match):
            target = os.path.normpath(os.path.join("ppt/slides", match.group(2)))
            if target in originals:
                return match.group(1) + "../slideLayouts/" + os.path.basename(chosen[originals.index(target)]) + '"'
            return match.group(0)
        sr = re.sub(r'(Target=")([^"]*slideLayout\d+\.xml)"', retarget, sr)
        pkg.put(rels_name(slide), sr)


def default_style(pkg, italic, bold, arial):
    p = pkg.text("ppt/presentation.xml")
    m = re.search(r"<p:defaultTextStyle>.*?</p:defaultTextStyle>", p, re.S)
    if not m:
        return
    style = m.group(0)
    level = re.search(r"<a:lvl1pPr\b[^>]*?(/?)>", style)
    if level and arial and "algn=" not in level.group(0):
        style = style.replace(level.group(0), level.group(0).replace("<a:lvl1pPr", '<a:lvl1pPr algn="ctr"', 1), 1)
    d = re.search(r"(<a:lvl1pPr\b.*?<a:defRPr\b)([^>]*?)(/?>)", style, re.S)
    if d:
        attrs = d.group(2)
        if italic and " i=" not in attrs:
            attrs += ' i="1"'
        if bold and " b=" not in attrs:
            attrs += ' b="1"'
        style = style[:d.start()] + d.group(1) + attrs + d.group(3) + style[d.end():]
    if arial:
        first = re.search(r"<a:lvl1pPr\b.*?</a:lvl1pPr>", style, re.S)
        if first:
            body = re.sub(r'<a:latin typeface="[^"]*"', '<a:latin typeface="Arial"', first.group(0))
            style = style.replace(first.group(0), body, 1)
    pkg.put("ppt/presentation.xml", p[:m.start()] + style + p[m.end():])


OVERRIDE = ('<p:clrMapOvr><a:overrideClrMapping bg1="dk1" tx1="lt1" bg2="dk2" tx2="lt2" accent1="accent1" '
            'accent2="accent2" accent3="accent3" accent4="accent4" accent5="accent5" accent6="accent6" '
            'hlink="hlink" folHlink="folHlink"/></p:clrMapOvr>')


def color_map_override(pkg):
    parts = [n for n in pkg.names if re.match(r"ppt/slides/slide\d+\.xml$", n)]
    layouts = sorted(n for n in pkg.names if re.match(r"ppt/slideLayouts/slideLayout\d+\.xml$", n))
    for name in parts + layouts[:1]:
        t = pkg.text(name)
        if "<p:clrMapOvr>" in t:
            t = re.sub(r"<p:clrMapOvr>.*?</p:clrMapOvr>", OVERRIDE, t, count=1, flags=re.S)
        else:
            t = t.replace("</p:cSld>", "</p:cSld>" + OVERRIDE, 1)
        pkg.put(name, t)


FILL = ('<a:prstGeom prst="roundRect"><a:avLst/></a:prstGeom><a:solidFill><a:schemeClr val="accent1">'
        '<a:lumMod val="20000"/><a:lumOff val="80000"/></a:schemeClr></a:solidFill>')


def filled_placeholders(pkg):
    for name in [n for n in pkg.names if re.match(r"ppt/slideLayouts/slideLayout\d+\.xml$", n)]:
        t = pkg.text(name)

        def fill(match):
            sp = match.group(0)
            if "<p:ph" not in sp or re.search(r'<p:ph\b[^>]*type="(dt|ftr|sldNum)"', sp):
                return sp
            spr = re.search(r"<p:spPr\s*/>|<p:spPr\b[^>]*>.*?</p:spPr>", sp, re.S)
            if not spr or re.search(r"<a:(prstGeom|custGeom|solidFill|gradFill|noFill|blipFill|pattFill)\b", spr.group(0)):
                return sp
            s = spr.group(0)
            if s.endswith("/>"):
                new = "<p:spPr>" + FILL + "</p:spPr>"
            elif "</a:xfrm>" in s:
                new = s.replace("</a:xfrm>", "</a:xfrm>" + FILL, 1)
            else:
                new = re.sub(r"(<p:spPr\b[^>]*>)", r"\g<1>" + FILL, s, count=1)
            return sp.replace(s, new, 1)
        pkg.put(name, re.sub(r"<p:sp>.*?</p:sp>", fill, t, flags=re.S))


VARIANTS = {
    "multi-master": [multi_master],
    "default-arial-italic": [lambda p: default_style(p, italic=True, bold=False, arial=True)],
    "default-bold": [lambda p: default_style(p, italic=False, bold=True, arial=False)],
    "color-map-override": [color_map_override],
    "filled-placeholders": [filled_placeholders],
}
VARIANTS["all"] = [f for v in list(VARIANTS.values()) for f in v if f is not VARIANTS["default-bold"][0]]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("bases", nargs="*")
    ap.add_argument("--out", required=True)
    ap.add_argument("--variants", default=",".join(VARIANTS))
    args = ap.parse_args()
    bases = args.bases or [os.path.join(CORPUS, b) for b in DEFAULT_BASES]
    os.makedirs(args.out, exist_ok=True)
    made = 0
    for base in bases:
        for variant in args.variants.split(","):
            pkg = Package(base)
            try:
                for step in VARIANTS[variant]:
                    step(pkg)
            except (KeyError, ValueError) as failed:
                print(f"craft: {os.path.basename(base)} {variant}: {failed}", file=sys.stderr)
                continue
            stem, ext = os.path.splitext(os.path.basename(base))
            pkg.save(os.path.join(args.out, f"{stem}--{variant}{ext}"))
            made += 1
    print(f"craft: {made} decks in {args.out}", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
