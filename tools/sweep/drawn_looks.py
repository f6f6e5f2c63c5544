#!/usr/bin/env python3
"""drawn_looks: what a package's markup draws, character by character and paragraph by paragraph.

Reads only the package (its parts and their markup): nothing of the program, its reader or its model. For every
slide, every shape with a text body (p:sp with p:txBody, inside groups too) and every table cell's text (a:tc; not
a cell a merge covers, hMerge or vMerge, which draws none), it gives each paragraph's level, margin, indent, alignment, direction (rtl), spacing and bullet, and each character's
size, typefaces, colour, transparency, flags, effects (the names of its a:effectLst) and outline (a:ln), along the
chain a paragraph draws from, nearest first:

- a run's own a:rPr (the paragraph's own a:pPr for paragraph properties: its a:defRPr draws nothing, as PowerPoint
  leaves it to new text and no run takes it);
- the shape's own a:lstStyle at the paragraph's level (lvl1pPr ... lvl9pPr, level = a:pPr@lvl + 1), then its
  p:style/a:fontRef (typeface slot and colour);
- a placeholder: the layout placeholder it binds to (by idx where the slide's p:ph states one, else by type; a
  placeholder without a type is a body), its list style and font reference; the master placeholder of that type
  (title for title and ctrTitle, body for body, subTitle, obj and the content kinds, dt, ftr and sldNum their own);
  the master's p:txStyles (titleStyle for titles, otherStyle for dt, ftr, sldNum and hdr, bodyStyle for the rest);
  then presentation.xml's p:defaultTextStyle, which the format gives as the style of text nothing else styles (the
  binary format PowerPoint keeps underneath says so outright: a master's text styles take what they leave unsaid
  from the document's);
- a shape's own list style above its style reference: PowerPoint lets what a text body states override its
  a:fontRef;
- a text bound to no placeholder (a text box, a shape): its own list style and font reference, then the
  presentation's p:defaultTextStyle (not the master's otherStyle: PowerPoint draws a text box from the default text
  style, which is the format's style for text that states none);
- a table cell: its own list style, the table style's text style for the cell's parts (wholeTbl, bands, first and
  last row and column, as the table's a:tblPr switches them), then the presentation's default text style;
- last, what nothing states: 18 pt, the theme's minor font (major for titles), tx1, upright, not bold, no underline.
  A Latin typeface naming a script's theme font that the font scheme leaves empty (+mn-ea where its a:ea is "") is
  that group's Latin font: an empty face is none to draw in.

Looks that draw alike read alike: no space before or after (0 % or 0 pt) is none, a line spacing of 100 % is none,
and an outline without fill (a:ln holding a:noFill, or no fill at all: a bare a:ln) is no outline. A gradient fill of
letters whose stops are all one colour draws that colour, as a solid fill of it does; one of two colours or more reads
"gradient".

Colours go through the colour map in force (the slide's p:clrMapOvr/a:overrideClrMapping, else its layout's, else
the master's p:clrMap) to the theme of the slide's master (its a:clrScheme), then through their transforms in order
(lumMod, lumOff, tint, shade, satMod, hue, ...); alpha is kept apart. Typefaces +mj-lt, +mn-lt, +mj-ea, +mn-ea, +mj-cs
and +mn-cs are the theme's a:fontScheme; each look also keeps the theme token or scheme colour it came through (its
theme link), which a later design follows.

A paragraph's own a:pPr/a:defRPr is left out: PowerPoint writes it nowhere on slides and keeps it for what new text
takes. Left out too: shapes inside mc:AlternateContent, text of charts and diagrams, a:defPPr of list styles, the
theme's object defaults (which style shapes a user inserts, not what is drawn), fonts per script of a font scheme,
the hyperlink colour and underline PowerPoint gives a linked run, the size autofit scales a text to, underline lines
and fills (a:uLn, a:uFill), highlight and character spacing; a table style a package does not carry (PowerPoint's
built-in ones named by id alone) leaves its cells marked "unresolved". Transforms: tint, shade, inv and the channel
ones in linear RGB, the hue, saturation and luminance ones in HSL, gray (0.22 red, 0.72 green, 0.06 blue) on the
gamma-encoded channels.

  tools/sweep/drawn_looks.py DECK.pptx [--slide N] [--json]
"""
import argparse
import colorsys
import io
import json
import posixpath
import re
import sys
import zipfile
import xml.etree.ElementTree as ET

A = "http://schemas.openxmlformats.org/drawingml/2006/main"
P = "http://schemas.openxmlformats.org/presentationml/2006/main"
R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PR = "http://schemas.openxmlformats.org/package/2006/relationships"
MC = "http://schemas.openxmlformats.org/markup-compatibility/2006"
STRICT = {"http://purl.oclc.org/ooxml/drawingml/main": A, "http://purl.oclc.org/ooxml/presentationml/main": P,
          "http://purl.oclc.org/ooxml/officeDocument/relationships": R}
a = lambda name: f"{{{A}}}{name}"
p = lambda name: f"{{{P}}}{name}"

# CSS names of the preset colours; DrawingML spells "dark" "dk", "light" "lt" and "medium" "med".
PRESETS = dict(x.split(":") for x in (
    "aliceblue:F0F8FF antiquewhite:FAEBD7 aqua:00FFFF aquamarine:7FFFD4 azure:F0FFFF beige:F5F5DC bisque:FFE4C4 "
    "black:000000 blanchedalmond:FFEBCD blue:0000FF blueviolet:8A2BE2 brown:A52A2A burlywood:DEB887 "
    "cadetblue:5F9EA0 chartreuse:7FFF00 chocolate:D2691E coral:FF7F50 cornflowerblue:6495ED cornsilk:FFF8DC "
    "crimson:DC143C cyan:00FFFF darkblue:00008B darkcyan:008B8B darkgoldenrod:B8860B darkgray:A9A9A9 "
    "darkgrey:A9A9A9 darkgreen:006400 darkkhaki:BDB76B darkmagenta:8B008B darkolivegreen:556B2F "
    "darkorange:FF8C00 darkorchid:9932CC darkred:8B0000 darksalmon:E9967A darkseagreen:8FBC8F "
    "darkslateblue:483D8B darkslategray:2F4F4F darkslategrey:2F4F4F darkturquoise:00CED1 darkviolet:9400D3 "
    "deeppink:FF1493 deepskyblue:00BFFF dimgray:696969 dimgrey:696969 dodgerblue:1E90FF firebrick:B22222 "
    "floralwhite:FFFAF0 forestgreen:228B22 fuchsia:FF00FF gainsboro:DCDCDC ghostwhite:F8F8FF gold:FFD700 "
    "goldenrod:DAA520 gray:808080 grey:808080 green:008000 greenyellow:ADFF2F honeydew:F0FFF0 hotpink:FF69B4 "
    "indianred:CD5C5C indigo:4B0082 ivory:FFFFF0 khaki:F0E68C lavender:E6E6FA lavenderblush:FFF0F5 "
    "lawngreen:7CFC00 lemonchiffon:FFFACD lightblue:ADD8E6 lightcoral:F08080 lightcyan:E0FFFF "
    "lightgoldenrodyellow:FAFAD2 lightgray:D3D3D3 lightgrey:D3D3D3 lightgreen:90EE90 lightpink:FFB6C1 "
    "lightsalmon:FFA07A lightseagreen:20B2AA lightskyblue:87CEFA lightslategray:778899 lightslategrey:778899 "
    "lightsteelblue:B0C4DE lightyellow:FFFFE0 lime:00FF00 limegreen:32CD32 linen:FAF0E6 magenta:FF00FF "
    "maroon:800000 mediumaquamarine:66CDAA mediumblue:0000CD mediumorchid:BA55D3 mediumpurple:9370DB "
    "mediumseagreen:3CB371 mediumslateblue:7B68EE mediumspringgreen:00FA9A mediumturquoise:48D1CC "
    "mediumvioletred:C71585 midnightblue:191970 mintcream:F5FFFA mistyrose:FFE4E1 moccasin:FFE4B5 "
    "navajowhite:FFDEAD navy:000080 oldlace:FDF5E6 olive:808000 olivedrab:6B8E23 orange:FFA500 orangered:FF4500 "
    "orchid:DA70D6 palegoldenrod:EEE8AA palegreen:98FB98 paleturquoise:AFEEEE palevioletred:DB7093 "
    "papayawhip:FFEFD5 peachpuff:FFDAB9 peru:CD853F pink:FFC0CB plum:DDA0DD powderblue:B0E0E6 purple:800080 "
    "red:FF0000 rosybrown:BC8F8F royalblue:4169E1 saddlebrown:8B4513 salmon:FA8072 sandybrown:F4A460 "
    "seagreen:2E8B57 seashell:FFF5EE sienna:A0522D silver:C0C0C0 skyblue:87CEEB slateblue:6A5ACD "
    "slategray:708090 slategrey:708090 snow:FFFAFA springgreen:00FF7F steelblue:4682B4 tan:D2B48C teal:008080 "
    "thistle:D8BFD8 tomato:FF6347 turquoise:40E0D0 violet:EE82EE wheat:F5DEB3 white:FFFFFF whitesmoke:F5F5F5 "
    "yellow:FFFF00 yellowgreen:9ACD32").split())

FLAG_ON = {"1", "true", "on"}
CHAR_DEFAULTS = {"sz": 1800, "b": False, "i": False, "u": "none", "strike": "noStrike", "cap": "none", "baseline": 0}
PARA_DEFAULTS = {"marL": 0, "indent": 0, "algn": "l", "rtl": False, "lnSpc": None, "spcBef": None, "spcAft": None}
LEVELS = 9


def flag(value):
    return None if value is None else value.lower() in FLAG_ON


def integer(value):
    try:
        return int(value)
    except (TypeError, ValueError):
        return None


# ---------------------------------------------------------------------------
# The package: parts by name (letter case aside), relationships, parsed markup.

# Parsed parts by their bytes, shared by the packages read here: a save holds most of its parts as the file it was
# opened from did, byte for byte, and a sweep reads the file and many saves of it. A shared tree is never changed;
# a package that changes its trees reads them unshared.
_PARSED = {}
_PARSED_LIMIT = 4000


def parsed(raw):
    tree = _PARSED.get(raw)
    if tree is None:
        if len(_PARSED) >= _PARSED_LIMIT:
            _PARSED.clear()
        tree = _PARSED[raw] = parse(raw)
    return tree


def parse(raw):
    for strict, transitional in STRICT.items():
        raw = raw.replace(strict.encode(), transitional.encode())
    return ET.fromstring(raw)


class Package:
    """A package's parts; `parts` gives trees that stand for some of them (by name as asked), and `shared` whether
    its trees are the ones other packages of the same bytes read (never to be changed)."""

    def __init__(self, data, parts=None, shared=True):
        self.zip = zipfile.ZipFile(io.BytesIO(data) if isinstance(data, (bytes, bytearray)) else data)
        self.names = {n.lower(): n for n in self.zip.namelist()}
        self.cache = dict(parts or {})
        self.rels_cache = {}
        self.shared = shared

    def has(self, name):
        return name.lower() in self.names

    def xml(self, name):
        if name not in self.cache:
            raw = self.zip.read(self.names[name.lower()])
            self.cache[name] = parsed(raw) if self.shared else parse(raw)
        return self.cache[name]

    def rels(self, name):
        if name not in self.rels_cache:
            self.rels_cache[name] = self.read_rels(name)
        return self.rels_cache[name]

    def read_rels(self, name):
        folder, base = posixpath.split(name)
        rels_name = posixpath.join(folder, "_rels", base + ".rels")
        out = {}
        if not self.has(rels_name):
            return out
        for rel in self.xml(rels_name):
            if rel.get("TargetMode") == "External":
                continue
            target = rel.get("Target") or ""
            target = target[1:] if target.startswith("/") else posixpath.normpath(posixpath.join(folder, target))
            out[rel.get("Id")] = (rel.get("Type") or "", target)
        return out

    def related(self, name, kind):
        """The first part `name` relates to by a relationship whose type ends with /kind."""
        for rtype, target in self.rels(name).values():
            if rtype.endswith("/" + kind) and self.has(target):
                return target
        return None


# ---------------------------------------------------------------------------
# Colours: schemes, maps and transforms.

def to_linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def to_srgb(c):
    c = min(1.0, max(0.0, c))
    return c * 12.92 if c <= 0.0031308 else 1.055 * c ** (1 / 2.4) - 0.055


def hex_rgb(text):
    text = (text or "000000").strip()
    if not re.fullmatch(r"[0-9A-Fa-f]{6}", text):
        return (0, 0, 0)
    return tuple(int(text[i:i + 2], 16) / 255 for i in (0, 2, 4))


def base_colour(el, scheme, cmap):
    """The colour an a:srgbClr, a:schemeClr, ... element names before its transforms, as (r, g, b) in 0..1, and the
    scheme name it names (None for a colour by value)."""
    tag = el.tag.split("}")[1]
    if tag == "srgbClr":
        return hex_rgb(el.get("val")), None
    if tag == "schemeClr":
        name = el.get("val")
        slot = cmap.get(name, name)
        return (hex_rgb(scheme[slot]) if slot in scheme else None), name
    if tag == "sysClr":
        return hex_rgb(el.get("lastClr") or ("FFFFFF" if el.get("val") == "window" else "000000")), None
    if tag == "prstClr":
        name = (el.get("val") or "").lower()
        name = name.replace("dk", "dark", 1).replace("lt", "light", 1).replace("med", "medium", 1)
        return hex_rgb(PRESETS.get(name, PRESETS.get((el.get("val") or "").lower(), "000000"))), None
    if tag == "scrgbClr":
        return tuple(to_srgb((integer(el.get(k)) or 0) / 100000) for k in ("r", "g", "b")), None
    if tag == "hslClr":
        h = (integer(el.get("hue")) or 0) / 21600000
        lum, sat = ((integer(el.get(k)) or 0) / 100000 for k in ("lum", "sat"))
        return colorsys.hls_to_rgb(h % 1.0, lum, sat), None
    return None, None


def transformed(rgb, ops):
    """The colour after its transforms, in order, and its alpha (0..100000)."""
    r, g, b = rgb
    alpha = 100000
    for name, val in ops:
        v = val / 100000
        if name in ("alpha", "alphaMod", "alphaOff"):
            alpha = val if name == "alpha" else alpha * v if name == "alphaMod" else alpha + val
            alpha = min(100000, max(0, alpha))
        elif name in ("lumMod", "lumOff", "lum", "satMod", "satOff", "sat", "hueMod", "hueOff", "hue", "comp"):
            h, l, s = colorsys.rgb_to_hls(r, g, b)
            if name == "lumMod": l *= v
            elif name == "lumOff": l += v
            elif name == "lum": l = v
            elif name == "satMod": s *= v
            elif name == "satOff": s += v
            elif name == "sat": s = v
            elif name == "hueMod": h *= v
            elif name == "hueOff": h += val / 21600000
            elif name == "hue": h = val / 21600000
            elif name == "comp": h += 0.5
            r, g, b = colorsys.hls_to_rgb(h % 1.0, min(1, max(0, l)), min(1, max(0, s)))
        elif name in ("tint", "shade"):
            lin = [to_linear(c) for c in (r, g, b)]
            lin = [c * v + (1 - v) if name == "tint" else c * v for c in lin]
            r, g, b = (to_srgb(c) for c in lin)
        elif name == "inv":
            r, g, b = (to_srgb(1 - to_linear(c)) for c in (r, g, b))
        elif name == "gray":
            # The grey of the gamma-encoded channels, weighted 0.22, 0.72 and 0.06.
            r = g = b = 0.06 * b + (0.72 * g + 0.22 * r)
        elif name == "gamma":
            r, g, b = (to_srgb(c) for c in (r, g, b))
        elif name == "invGamma":
            r, g, b = (to_linear(c) for c in (r, g, b))
        elif name[:-3] in ("red", "green", "blue") or name in ("red", "green", "blue"):
            channel = next(c for c in ("red", "green", "blue") if name.startswith(c))
            index = ("red", "green", "blue").index(channel)
            lin = [to_linear(c) for c in (r, g, b)]
            op = name[len(channel):]
            lin[index] = v if op == "" else lin[index] * v if op == "Mod" else lin[index] + v
            r, g, b = (to_srgb(c) for c in lin)
    rgb = "#" + "".join(f"{round(min(1, max(0, c)) * 255):02X}" for c in (r, g, b))
    return rgb, alpha


def colour_of(el, ctx):
    """(hex, alpha, link) for a colour element; link is the scheme colour with its transforms (alpha aside), or None
    for a colour by value."""
    rgb, name = base_colour(el, ctx.scheme, ctx.cmap)
    if rgb is None:
        return None, None, None
    ops = [(c.tag.split("}")[1], integer(c.get("val")) or 0) for c in el]
    value, alpha = transformed(rgb, ops)
    link = None
    if name is not None:
        link = " ".join([name] + [f"{op}={val}" for op, val in ops if not op.startswith("alpha")])
    return value, alpha, link


def gradient_colour(grad, ctx):
    """(hex, alpha, link) of a gradient fill whose stops are all one colour and opacity, which it draws over every
    letter whatever its path and angle (a blend between equal colours is that colour); None for any other (a gradient
    of two colours or more, one without stops). The link is the stops' where they all name the same, else none."""
    stops = grad.findall(f"{a('gsLst')}/{a('gs')}") if grad is not None else []
    looks = [colour_of(c, ctx) for c in (first_colour_child(gs) for gs in stops) if c is not None]
    if not looks or len(looks) != len(stops) or any(look[0] is None for look in looks):
        return None
    if len({(colour, alpha) for colour, alpha, _ in looks}) != 1:
        return None
    links = {link for _, _, link in looks}
    return looks[0][0], looks[0][1], links.pop() if len(links) == 1 else None


def first_colour_child(el):
    for c in el if el is not None else []:
        if c.tag in (a("srgbClr"), a("schemeClr"), a("sysClr"), a("prstClr"), a("scrgbClr"), a("hslClr")):
            return c
    return None


# ---------------------------------------------------------------------------
# What one record of a chain states: a run's or level's character properties, a paragraph's or level's paragraph
# properties. Each is a dict of the keys it states.

def char_props(el):
    out = {}
    if el is None:
        return out
    for key in ("b", "i"):
        if el.get(key) is not None:
            out[key] = flag(el.get(key))
    for key in ("u", "strike", "cap"):
        if el.get(key) is not None:
            out[key] = el.get(key)
    for key in ("sz", "baseline"):
        if integer(el.get(key)) is not None:
            out[key] = integer(el.get(key))
    for key in ("latin", "ea", "cs"):
        face = el.find(a(key))
        if face is not None and face.get("typeface"):
            out[key] = face.get("typeface")
    for c in el:
        kind = c.tag.split("}")[1]
        if kind in ("solidFill", "noFill", "gradFill", "blipFill", "pattFill", "grpFill"):
            out["fill"] = (kind, first_colour_child(c) if kind == "solidFill" else c if kind == "gradFill" else None)
            break
    effects = el.find(a("effectLst"))
    if effects is None:
        effects = el.find(a("effectDag"))
    if effects is not None:
        out["effects"] = ",".join(c.tag.split("}")[1] for c in effects) or "none"
    line = el.find(a("ln"))
    if line is not None:
        out["ln"] = line
    return out


def font_ref_props(sp):
    """What a shape's style reference gives its text: the theme font slot and the colour."""
    ref = sp.find(f"{p('style')}/{a('fontRef')}") if sp is not None else None
    if ref is None:
        return {}
    out = {}
    slot = {"major": "mj", "minor": "mn"}.get(ref.get("idx"))
    if slot:
        out.update(latin=f"+{slot}-lt", ea=f"+{slot}-ea", cs=f"+{slot}-cs")
    colour = first_colour_child(ref)
    if colour is not None:
        out["fill"] = ("solidFill", colour)
    return out


def spacing(el):
    if el is None:
        return None
    for c in el:
        if c.tag in (a("spcPct"), a("spcPts")):
            return f"{c.tag.split('}')[1][3:].lower()} {integer(c.get('val'))}"
    return None


def para_props(el):
    out = {}
    if el is None:
        return out
    for key in ("marL", "indent"):
        if integer(el.get(key)) is not None:
            out[key] = integer(el.get(key))
    if el.get("algn"):
        out["algn"] = el.get("algn")
    if el.get("rtl") is not None:
        out["rtl"] = flag(el.get("rtl"))
    for key in ("lnSpc", "spcBef", "spcAft"):
        value = spacing(el.find(a(key)))
        if value is not None:
            out[key] = value
    for c in el:
        kind = c.tag.split("}")[1]
        if kind == "buNone":
            out.setdefault("bu", ("none",))
        elif kind == "buChar":
            out.setdefault("bu", ("char", c.get("char")))
        elif kind == "buAutoNum":
            out.setdefault("bu", ("autonum", c.get("type"), integer(c.get("startAt")) or 1))
        elif kind == "buBlip":
            out.setdefault("bu", ("picture",))
        elif kind == "buFontTx":
            out.setdefault("buFont", None)
        elif kind == "buFont":
            out.setdefault("buFont", c.get("typeface"))
        elif kind == "buClrTx":
            out.setdefault("buClr", None)
        elif kind == "buClr":
            out.setdefault("buClr", first_colour_child(c))
        elif kind == "buSzTx":
            out.setdefault("buSz", None)
        elif kind in ("buSzPct", "buSzPts"):
            out.setdefault("buSz", f"{integer(c.get('val'))}{'%' if kind == 'buSzPct' else 'pt'}")
    return out


def list_levels(el):
    """A list style (a:lstStyle, p:titleStyle, ...): per level, the paragraph and character properties it states."""
    levels = []
    for n in range(1, LEVELS + 1):
        lvl = el.find(a(f"lvl{n}pPr"))
        levels.append((para_props(lvl), char_props(lvl.find(a("defRPr")) if lvl is not None else None)))
    return levels


# ---------------------------------------------------------------------------
# Placeholders and the chain of a shape.

TITLES = {"title", "ctrTitle"}
OTHERS = {"dt", "ftr", "sldNum", "hdr"}


def ph_of(sp):
    return sp.find(f"{p('nvSpPr')}/{p('nvPr')}/{p('ph')}")


def ph_type(ph):
    return ph.get("type") or "body"


def master_type(kind):
    return "title" if kind in TITLES else kind if kind in OTHERS else "body"


def placeholders(tree):
    out = []
    for sp in tree.iter(p("sp")):
        ph = ph_of(sp)
        if ph is not None:
            out.append((sp, ph))
    return out


def bind(sp_ph, candidates):
    """The layout placeholder a slide placeholder binds to: by idx where the slide's states one, else by type (the
    same type first, then titles for titles and bodies for the body kinds)."""
    ph = sp_ph
    if ph.get("idx") is not None:
        same = [c for c in candidates if (c[1].get("idx") or "0") == ph.get("idx")]
        if same:
            return next((c for c in same if ph_type(c[1]) == ph_type(ph)), same[0])
    kind = ph_type(ph)
    exact = [c for c in candidates if ph_type(c[1]) == kind]
    if exact:
        return exact[0]
    alike = [c for c in candidates if master_type(ph_type(c[1])) == master_type(kind)]
    return alike[0] if alike else None


class Context:
    def __init__(self, scheme, cmap, fonts):
        self.scheme, self.cmap, self.fonts = scheme, cmap, fonts

    def typeface(self, face):
        m = re.fullmatch(r"\+(mj|mn)-(lt|ea|cs)", face or "")
        if m:
            return self.fonts.get((m.group(1), m.group(2)), "")
        return face

    def latin_of_group(self, face):
        """The Latin face letters draw in whose a:latin names a script's theme font (+mn-ea, +mj-cs, ...) that the font
        scheme leaves empty (typeface=""): the group the reference names (major or minor) gives none for that script,
        so its letters are the group's Latin face; an empty face is no face to draw in. Else the face as named."""
        m = re.fullmatch(r"\+(mj|mn)-(ea|cs)", face or "")
        return self.fonts.get((m.group(1), "lt"), "") if m else self.typeface(face)


def theme_of(pkg, master):
    name = pkg.related(master, "theme")
    scheme, fonts = {}, {}
    if name is None:
        return scheme, fonts
    theme = pkg.xml(name)
    clr = theme.find(f"{a('themeElements')}/{a('clrScheme')}")
    for c in clr if clr is not None else []:
        colour = first_colour_child(c)
        if colour is not None:
            rgb, _ = base_colour(colour, {}, {})
            if rgb is not None:
                scheme[c.tag.split("}")[1]] = transformed(rgb, [])[0][1:]
    fs = theme.find(f"{a('themeElements')}/{a('fontScheme')}")
    for slot, tag in (("mj", "majorFont"), ("mn", "minorFont")):
        group = fs.find(a(tag)) if fs is not None else None
        for script in ("latin", "ea", "cs"):
            el = group.find(a(script)) if group is not None else None
            fonts[(slot, script[:2] if script != "latin" else "lt")] = el.get("typeface", "") if el is not None else ""
    return scheme, fonts


def colour_map(el):
    return dict(el.attrib) if el is not None else None


class Deck:
    """A package resolved: `slides`, each {"part", "texts": [Text]}; a Text is {"key", "name", "placeholder",
    "text", "paragraphs", "units"}."""

    def __init__(self, data, tables=True, parts=None):
        self.pkg = Package(data, parts)
        self.tables = tables
        self.lists = {}
        self.themes = {}
        self.part_phs = {}
        main = next((t for ty, t in self.pkg.rels("").values() if ty.endswith("/officeDocument")),
                    "ppt/presentation.xml")
        self.presentation = main
        pres = self.pkg.xml(main)
        self.default_style = self.levels(pres.find(p("defaultTextStyle")))
        self.table_styles = self.read_table_styles()
        prels = self.pkg.rels(main)
        self.slides = []
        lst = pres.find(p("sldIdLst"))
        for sld in lst if lst is not None else []:
            rel = prels.get(sld.get(f"{{{R}}}id"))
            if rel and self.pkg.has(rel[1]):
                self.slides.append(self.slide(rel[1]))

    def levels(self, el):
        """list_levels() of a list style, worked out once per element."""
        if el is None:
            return None
        if id(el) not in self.lists:
            self.lists[id(el)] = (el, list_levels(el))
        return self.lists[id(el)][1]

    # the parts a slide sits on
    def slide(self, name):
        slide = self.pkg.xml(name)
        layout = self.pkg.related(name, "slideLayout")
        master = self.pkg.related(layout, "slideMaster") if layout else None
        lay = self.pkg.xml(layout) if layout else None
        mas = self.pkg.xml(master) if master else None
        if master and master not in self.themes:
            self.themes[master] = theme_of(self.pkg, master)
        scheme, fonts = self.themes[master] if master else ({}, {})
        cmap = None
        for part in (slide, lay):
            over = part.find(f"{p('clrMapOvr')}/{a('overrideClrMapping')}") if part is not None else None
            if over is not None:
                cmap = colour_map(over)
                break
        if cmap is None:
            cmap = colour_map(mas.find(p("clrMap")) if mas is not None else None) or {
                "bg1": "lt1", "tx1": "dk1", "bg2": "lt2", "tx2": "dk2"}
        ctx = Context(scheme, cmap, fonts)
        styles = mas.find(p("txStyles")) if mas is not None else None
        self.styles = {k: self.levels(styles.find(p(k)) if styles is not None else None)
                       for k in ("titleStyle", "bodyStyle", "otherStyle")}
        self.layout_phs = self.placeholders_of(layout, lay)
        self.master_phs = self.placeholders_of(master, mas)
        texts = []
        tree = slide.find(f"{p('cSld')}/{p('spTree')}")
        self.walk(tree, ctx, texts, seen={})
        return {"part": name, "layout": layout, "master": master, "texts": texts}

    def placeholders_of(self, name, tree):
        """placeholders() of a layout's or master's shape tree, worked out once per part."""
        if tree is None:
            return []
        if name not in self.part_phs:
            self.part_phs[name] = placeholders(tree.find(f"{p('cSld')}/{p('spTree')}"))
        return self.part_phs[name]

    def read_table_styles(self):
        name = self.pkg.related(self.presentation, "tableStyles")
        if name is None:
            return {}
        return {s.get("styleId"): s for s in self.pkg.xml(name).findall(a("tblStyle"))}

    def walk(self, tree, ctx, texts, seen):
        for el in tree if tree is not None else []:
            if el.tag == p("grpSp"):
                self.walk(el, ctx, texts, seen)
            elif el.tag == p("sp") and el.find(p("txBody")) is not None:
                texts.append(self.shape_text(el, ctx, seen))
            elif el.tag == p("graphicFrame") and self.tables:
                tbl = el.find(f"{a('graphic')}/{a('graphicData')}/{a('tbl')}")
                if tbl is not None:
                    texts.extend(self.table_texts(el, tbl, ctx, seen))

    def key(self, kind, el, seen):
        nv = el.find(f"{p('nvSpPr' if kind == 'sp' else 'nvGraphicFramePr')}/{p('cNvPr')}")
        ident = nv.get("id") if nv is not None else "?"
        n = seen.get((kind, ident), 0)
        seen[(kind, ident)] = n + 1
        return f"{kind}:{ident}" + (f"#{n}" if n else ""), (nv.get("name") if nv is not None else "")

    def shape_text(self, sp, ctx, seen):
        key, name = self.key("sp", sp, seen)
        body = sp.find(p("txBody"))
        steps = [(self.levels(body.find(a("lstStyle"))), font_ref_props(sp))]
        ph = ph_of(sp)
        title = False
        placeholder = None
        if ph is not None:
            kind = ph_type(ph)
            placeholder = {"type": ph.get("type"), "idx": ph.get("idx")}
            bound = bind(ph, self.layout_phs)
            if bound is not None:
                steps.append(self.placeholder_step(bound[0]))
                kind = ph_type(bound[1])
            placeholder["layout"] = self.key("sp", bound[0], {})[0] if bound is not None else None
            mtype = master_type(kind)
            on_master = next((c for c in self.master_phs if ph_type(c[1]) == mtype), None) or next(
                (c for c in self.master_phs if master_type(ph_type(c[1])) == mtype), None)
            if on_master is not None:
                steps.append(self.placeholder_step(on_master[0]))
            style = "titleStyle" if mtype == "title" else "otherStyle" if mtype in OTHERS else "bodyStyle"
            steps.append((self.styles[style], {}))
            title = mtype == "title"
        steps.append((self.default_style, {}))
        text = self.body_text(body, steps, ctx, title)
        text.update(key=key, name=name, placeholder=placeholder)
        return text

    def placeholder_step(self, sp):
        """What a layout or master placeholder gives the slide placeholders bound to it: its list style and its font
        reference."""
        return self.levels(sp.find(f"{p('txBody')}/{a('lstStyle')}")), font_ref_props(sp)

    def table_texts(self, frame, tbl, ctx, seen):
        key, name = self.key("gf", frame, seen)
        pr = tbl.find(a("tblPr"))
        on = lambda k: pr is not None and flag(pr.get(k))
        style_id = pr.findtext(a("tableStyleId")) if pr is not None else None
        style = self.table_styles.get(style_id)
        rows = tbl.findall(a("tr"))
        out = []
        for r, tr in enumerate(rows):
            cells = tr.findall(a("tc"))
            for c, tc in enumerate(cells):
                body = tc.find(a("txBody"))
                # a cell a merge covers (hMerge, vMerge: the cell spanning it from the left or above draws over it)
                # draws none of its text
                if body is None or flag(tc.get("hMerge")) or flag(tc.get("vMerge")):
                    continue
                parts = []
                if on("firstRow") and r == 0: parts.append("firstRow")
                if on("lastRow") and r == len(rows) - 1: parts.append("lastRow")
                if on("firstCol") and c == 0: parts.append("firstCol")
                if on("lastCol") and c == len(cells) - 1: parts.append("lastCol")
                if on("bandRow"):
                    parts.append("band1H" if (r - (1 if on("firstRow") else 0)) % 2 == 0 else "band2H")
                if on("bandCol"):
                    parts.append("band1V" if (c - (1 if on("firstCol") else 0)) % 2 == 0 else "band2V")
                parts.append("wholeTbl")
                steps = [(self.levels(body.find(a("lstStyle"))), {})]
                for part in parts:
                    steps.append((None, self.cell_text_style(style, part)))
                steps.append((self.default_style, {}))
                text = self.body_text(body, steps, ctx, False)
                text.update(key=f"{key}:r{r}c{c}", name=name, placeholder=None)
                if style_id and style is None:
                    # a table style named by id alone (one of PowerPoint's own): what it gives is not known here
                    text["unresolved"] = f"table style {style_id} not in the package"
                out.append(text)
        return out

    def cell_text_style(self, style, part):
        el = style.find(f"{a(part)}/{a('tcTxStyle')}") if style is not None else None
        if el is None:
            return {}
        out = {}
        for k in ("b", "i"):
            if el.get(k) in ("on", "off"):
                out[k] = el.get(k) == "on"
        ref = el.find(a("fontRef"))
        if ref is not None and ref.get("idx") in ("major", "minor"):
            slot = "mj" if ref.get("idx") == "major" else "mn"
            out.update(latin=f"+{slot}-lt", ea=f"+{slot}-ea", cs=f"+{slot}-cs")
        font = el.find(a("font"))
        if font is not None and font.find(a("latin")) is not None and font.find(a("latin")).get("typeface"):
            out["latin"] = font.find(a("latin")).get("typeface")
        colour = first_colour_child(el) or first_colour_child(ref)
        if colour is not None:
            out["fill"] = ("solidFill", colour)
        return out

    # ------------------------------------------------------------------
    def body_text(self, body, steps, ctx, title):
        paragraphs, units, text = [], [], []
        ps = body.findall(a("p"))
        for n, para in enumerate(ps):
            ppr = para.find(a("pPr"))
            stated = integer(ppr.get("lvl")) if ppr is not None else None
            lvl = min(LEVELS - 1, max(0, stated or 0))
            pchain = [para_props(ppr)] + [levels[lvl][0] for levels, _ in steps if levels]
            rchain = []
            for levels, ref in steps:
                if levels:
                    rchain.append(levels[lvl][1])
                if ref:
                    rchain.append(ref)
            start = len(units)
            for child in para:
                kind = child.tag.split("}")[1]
                if kind in ("r", "fld"):
                    rpr = child.find(a("rPr"))
                    look = self.char_look(char_props(rpr), rchain, ctx, title)
                    for ch in child.findtext(a("t")) or "":
                        for unit in (ch,) if ord(ch) < 0x10000 else (ch, ""):
                            units.append({"ch": unit, "kind": "c" if kind == "r" else "f", "look": look, "p": n})
                            text.append(ch if unit else "")
                elif kind == "br":
                    look = self.char_look(char_props(child.find(a("rPr"))), rchain, ctx, title)
                    units.append({"ch": "\n", "kind": "br", "look": look, "p": n})
                    text.append("\n")
            end_look = self.char_look(char_props(para.find(a("endParaRPr"))), rchain, ctx, title)
            last = n == len(ps) - 1
            units.append({"ch": "" if last else "\n", "kind": "e" if last else "p", "look": end_look, "p": n})
            if not last:
                text.append("\n")
            paragraphs.append(dict(self.para_look(pchain, lvl, ctx, units[start:]), start=start))
        return {"text": "".join(text), "paragraphs": paragraphs, "units": units}

    def char_look(self, own, chain, ctx, title):
        look, links, stated = dict(CHAR_DEFAULTS), {}, set(own)
        for props in reversed([own] + chain):
            look.update({k: v for k, v in props.items() if k != "fill"})
            if "fill" in props:
                look["fill"] = props["fill"]
        slot = "mj" if title else "mn"
        for key in ("latin", "ea", "cs"):
            face = look.get(key) or f"+{slot}-{'lt' if key == 'latin' else key}"
            look[key] = ctx.typeface(face)
            if key == "latin" and not look[key]:
                look[key] = ctx.latin_of_group(face)
            links[key + "Ref"] = face if face.startswith("+") else None
        fill = look.pop("fill", None) or ("solidFill", TEXT_COLOUR)
        if fill[0] == "solidFill" and fill[1] is not None:
            look["color"], alpha, links["colorRef"] = colour_of(fill[1], ctx)
            look["alpha"] = alpha
        elif fill[0] == "gradFill" and gradient_colour(fill[1], ctx) is not None:
            look["color"], look["alpha"], links["colorRef"] = gradient_colour(fill[1], ctx)
        else:
            look["color"], look["alpha"], links["colorRef"] = {"noFill": "none", "gradFill": "gradient"}.get(
                fill[0], fill[0]), 100000, None
        look.setdefault("effects", "none")
        line = look.pop("ln", None)
        look["outline"] = "none" if line is None else self.outline(line, ctx)
        look.update(links)
        look["stated"] = sorted(stated - {"fill"} | ({"color"} if "fill" in own else set()))
        return look

    def outline(self, line, ctx):
        """A text outline: its width and fill."""
        width = integer(line.get("w"))
        fill = next((c for c in line if c.tag in (a("solidFill"), a("noFill"), a("gradFill"), a("pattFill"))), None)
        if fill is None or fill.tag == a("noFill"):
            # An outline without fill draws nothing: a text outline is drawn in the fill its a:ln states, and a bare
            # a:ln (a width alone, or nothing) states none; letters take no line style from a shape's a:lnRef, so
            # nothing else fills it.
            return "none"
        if fill.tag == a("solidFill") and first_colour_child(fill) is not None:
            colour, alpha, _ = colour_of(first_colour_child(fill), ctx)
            drawn = colour + (f" alpha {alpha}" if alpha != 100000 else "")
        else:
            drawn = fill.tag.split("}")[1]
        return f"{width if width is not None else 'default'} {drawn}"

    def para_look(self, chain, lvl, ctx, units):
        look = dict(PARA_DEFAULTS, lvl=lvl)
        bullet = {}
        for props in reversed(chain):
            look.update({k: v for k, v in props.items() if k in PARA_DEFAULTS})
            bullet.update({k: v for k, v in props.items() if k.startswith("bu")})
        # spacing that draws as none does: no space before or after, a single line
        for key, none in (("spcBef", ("pct 0", "pts 0")), ("spcAft", ("pct 0", "pts 0")), ("lnSpc", ("pct 100000",))):
            if look[key] in none:
                look[key] = None
        kind = bullet.get("bu", ("none",))
        if kind[0] == "none":
            look["bullet"] = "none"
        else:
            first = next((u["look"] for u in units if u["kind"] in ("c", "f")), units[-1]["look"] if units else {})
            font = bullet.get("buFont")
            colour = bullet.get("buClr")
            look["bullet"] = " ".join(str(x) for x in kind)
            look["buFont"] = ctx.typeface(font) if font else first.get("latin")
            look["buClr"] = colour_of(colour, ctx)[0] if colour is not None else first.get("color")
            look["buSz"] = bullet.get("buSz") or "text"
        return look


# What a run stating no fill is drawn in (never changed: colour_of only reads it).
TEXT_COLOUR = ET.fromstring(f'<a:schemeClr xmlns:a="{A}" val="tx1"/>')

CHAR_KEYS = ("sz", "latin", "ea", "cs", "color", "alpha", "b", "i", "u", "strike", "cap", "baseline", "effects",
             "outline")
LINK_KEYS = ("latinRef", "eaRef", "csRef", "colorRef")
PARA_KEYS = ("lvl", "marL", "indent", "algn", "rtl", "lnSpc", "spcBef", "spcAft", "bullet", "buFont", "buClr", "buSz")


def resolve(data, tables=True, parts=None):
    """The package `data` resolved; `parts`: trees that stand for some of its parts, by name."""
    return Deck(data, tables, parts)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("deck")
    ap.add_argument("--slide", type=int, help="only this slide (1 = the first)")
    ap.add_argument("--json", action="store_true", help="every text with its paragraphs and units as JSON")
    args = ap.parse_args()
    deck = resolve(open(args.deck, "rb").read())
    for n, slide in enumerate(deck.slides, 1):
        if args.slide and n != args.slide:
            continue
        if args.json:
            print(json.dumps({"slide": n, "part": slide["part"], "texts": slide["texts"]}, default=str))
            continue
        print(f"slide {n} ({slide['part']})")
        for text in slide["texts"]:
            print(f"  {text['key']} {text['name']!r} placeholder={text['placeholder']}")
            for i, para in enumerate(text["paragraphs"]):
                print(f"    p{i}: " + " ".join(f"{k}={para.get(k)}" for k in PARA_KEYS if k in para))
                units = [u for u in text["units"] if u["p"] == i]
                runs = []
                for u in units:
                    look = " ".join(f"{k}={u['look'][k]}" for k in CHAR_KEYS)
                    if runs and runs[-1][1] == look and u["kind"] == runs[-1][2]:
                        runs[-1][0] += u["ch"]
                    else:
                        runs.append([u["ch"], look, u["kind"]])
                for chars, look, kind in runs:
                    print(f"      {kind} {chars!r}: {look}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
