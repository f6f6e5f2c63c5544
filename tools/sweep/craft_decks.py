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
- theme-shapes: a rounded shape (fill, line, glow, shadow and fill overlay in theme colours, text in tx2) and a
  connector in a theme colour on every master, layout and slide.
- theme-table-styles: a table style of the package's own whose borders and fills are theme colours; a table of it,
  or of the built-in accent style, on every slide.
- theme-font-lists: theme fonts (+mj-lt, +mj-ea, +mj-cs) in the masters' body levels and the layout placeholders'
  list styles; a text in +mn-lt with Japanese and Arabic characters on every slide; East Asian and complex-script
  typefaces in the themes.
- backgrounds: theme fills, gradients of theme colours and pictures (one recoloured) behind masters, layouts and
  slides.
- duotone: a picture recoloured in two theme colours on every layout and slide.
- title-lt1: the masters' titles in lt1 on a dark background; every slide's title with a box of its own.
- two-bodies: a layout with a title and two body placeholders without idx, with autofit and insets; a slide on it.
- style-refs: shapes drawn through the theme's style matrix (p:style: line, fill, effect and font references with
  theme colours, text coloured by the font reference), one of them in a group with a connector, on every master,
  layout and slide.
- table-placeholder: a layout whose idx 1 is a table placeholder; a slide on it.
- slide-numbers: slide numbers on the masters, on every layout and on every slide.
- many-layouts: thirty layouts on the master, nine more masters with their own themes and copies of them (300
  layouts in all), and sixty more slides going round them: the deck whose reading cost the passed-on looks weigh on.
- explicit-looks: every look stated where it could be inherited, as other programs write decks: text colours by the
  theme's own names (dk1, lt1), every text level's flags (b="0", cap="none", ...) and typefaces, the master's levels
  in each layout placeholder's list style, a rectangle for every placeholder, each slide placeholder's insets with
  autofit off.
- styled-colours: master text styles in theme colours other than the text colour (tx2, an accent).
- styled-prompts: every layout placeholder's list style gives its prompt text a colour, size, typeface, bold and
  italic of its own, chart and table placeholders included.
- bare-masters: masters without text styles and no default text style, as minimal writers make them.
- deep-levels: the masters' body levels 2 to 5 each in a theme colour, size, weight and slant of their own with
  bullets in theme colours and fonts; each layout body's level 2 underlined in a theme font; paragraphs at levels 1
  to 5 in every slide body.
- text-effects: titles outlined and shadowed, body text underlined in a theme colour with bullets in a theme font,
  other text highlighted; on every slide a hyperlink, a gradient, an outline and a highlight in theme colours.
- placeholder-kinds: a layout with content, picture, clip art, diagram, media, vertical half-size and custom-prompt
  placeholders; slides binding them by kind and by idx alone.
- custom-geometry: layout placeholders drawn as custom paths with a theme fill and line; on every slide a scaled,
  rotated group holding a custom shape and a flipped, nested group.
- body-paragraphs: layout bodies in two autofit columns, rotated upright or unwrapped at the bottom; master body
  levels with line spacing, space before and after, margins, justified and right-aligned text, tab stops and numbered
  bullets; paragraphs at three levels in every slide body, one with spacing and alignment of its own.
- text-box-levels: the default text style's levels 2 and 3 bold, italic and underlined in theme colours; on every
  slide a text box whose own list style sizes and colours three levels, a paragraph at each.
- default-first-level: the default text style's first level at 24 points in a darkened accent2 (a colour with
  modifiers), its second in a colour by value and the theme's heading font; on every slide a text box and a filled
  shape with text at both levels that state nothing of their own.
- layout-colour-maps: the layouts in turn keep the master's colour map, map light text on dark, or map the second
  background and text the other way round; every layout and slide gets a text and a shape in mapped colours, and
  every third slide states the master's map.
- placeholder-looks: master and layout placeholders in turn with a picture fill, a pattern, a radial gradient on a
  snipped box, a dashed line, a shadow without fill and a bevelled 3-D box, all in theme colours.
- picture-placeholders: a layout with an oval picture placeholder (theme-coloured line, shadow), a rounded one
  with a dashed line, a content placeholder and a caption; slides with pictures in them, with and without boxes,
  crops and looks of their own, one placeholder left empty.
- right-to-left: titles and the first body levels right to left and right-aligned in the theme's complex-script
  font; Arabic and Hebrew paragraphs in every slide body and a right-to-left text box on every slide.
- table-texts: a table on every slide whose cells carry looks over its table style (runs in theme colours and
  fonts, bold and italic, a tinted fill, borders in theme colours, margins, vertical text, merged cells), and a
  formatted table in a scaled group.
- empty-shapes: shapes without text on every slide and layout, drawn through the theme's style matrix (light text
  from the font reference; without a text body, with an empty one, with one whose list style colours its text and
  names a theme font) and plain.
- links: on every slide runs linking the next slide, jumping to the first, linking an address on hover, mailing and
  opening another deck, and one underlined in a theme colour; a button going back to the previous slide (jumping to
  the last on hover), an action button to the next, a button that plays a sound and a picture linking an address.
- alternate-content: on every slide an equation as PowerPoint writes one, Office Math in alternate content with a
  picture of it as the fallback.
- tags: add-in data in tags parts on every slide and on a shape of every slide.
- shared-kinds: a second master body with an idx and a look of its own; a layout with bodies of idx 1 and 2 of their
  own looks; slide bodies of an idx the layout lacks, of none and of idx 2.
- held-looks, held-text-looks: chart and table placeholders that a layout's list leaves out, drawn as a filled
  rounded box or stating text looks (insets, anchor, a first level's alignment, size, weight, slant, theme colour
  and font); slide bodies bound to them by idx, and bodies of those idx on another layout to be put on it.
- dark-masters, modded-colours, script-fonts, picture-looks, table-style-parts, group-fills,
  filled-master-placeholders (together with multi-master: newer-kinds): masters mapping light text on dark, theme
  colours with modifiers, a typeface per script, theme-coloured picture looks, every part of a table style, groups
  whose shapes take the group's fill, master placeholders drawn as filled rounded boxes.
- slide-list-styles: slide placeholders with list styles of their own (the first level centred, bold, sized and in
  accent2 in the major font, the second italic in a darker tx2), a second-level paragraph in every slide body.
- placeholder-style-refs: title, body and subtitle placeholders of the layouts and slides drawn through the theme's
  style matrix (a line in accent1, text in accent2 in the minor font).
- stated-runs: every run of the slides' text (placeholders, text boxes, shapes, table cells) states a colour and a
  Latin typeface, the very ones a plain text inherits: on the first slide of each three by value (the theme's dk1,
  its heading font in titles and body font elsewhere), on the second by the theme's names (tx1, +mj-lt, +mn-lt), on
  the third by value in each paragraph's first run alone.
- stated-looks: every layout's placeholders (dates, footers and numbers aside) state a size, bold, italic, capitals, an
  underline of a kind, an alignment and an anchor, from layout to layout in turn; on every other slide each placeholder
  states in its runs, paragraph ends, paragraphs and body properties the very ones its layout's gives.
- capital-titles: the masters' titles and second body levels in capitals.
- zero-margins: the masters' second body level hangs its text; every slide body a second-level paragraph stating no
  margin and no indent.
- declared-by-name: the content types give every part an Override of its own and no Default at all (none for
  "rels" or "xml"), as some programs write packages.
- package-forms: the package as other producers write it: slides named by absolute targets, the master through
  "../ppt/", layouts in another letter case than their parts, the media in "ppt/Pictures" with upper-case extensions,
  the second slide in a folder and under a name of its own, pictures whose extensions have no Default (.JPG, .jpeg
  named with a space, .emf, .svg behind a PNG, .wdp in a picture's layer) and a movie (.mp4), the Defaults of jpeg,
  bin, xlsx, emf and vml given up for Overrides, content types with parameters.
- shared-masters: the notes master on the slide master's theme (its own theme gone), and a handout master on it too.
- cross-links: slides reached from every kind of part: notes, graphic frames, the texts of the diagram data and
  drawing and of the chart a slide shows, a button on the first layout and on the master.
- comments: legacy comments and their replies (comment-authors part) on odd slides, modern comments with a reply
  and resolved ones (authors part) on even slides.
- package-extras: an embedded font, a custom XML part with its properties, one picture part shared by every slide,
  the first layout and the master, and a presentation-level tags part.
- held-out: the five kinds above together, every part then declared by name.
- other-root: every part of the presentation under "deck/" in place of "ppt/", as a producer with folders of its own
  writes them: the parts a save adds go to the usual folders beside them.
- nine-levels: the masters' body levels 6 to 9 in theme colours; every layout body's list style colouring and sizing
  its levels 2 to 9 (theme colours with alpha, lumMod and lumOff, shade, tint), every layout title's first level in
  tx2 at a transparency; paragraphs at levels 1 to 9 in every slide body.
- modded-runs: every run of the slide placeholders, a text box's runs and a themed table's cell runs stating theme
  colours with the modifiers a colour picker writes (lumMod and lumOff, alpha, shade, tint, satMod).
- gradient-stops: on every master, layout and slide a shape filled with a six-stop gradient of modified theme
  colours, outlined with a four-stop one, its text in a gradient, a circle filled along a path and a connector whose
  line is a gradient; a path gradient of theme colours behind every layout.
- bgref-overrides: backgrounds by reference to the theme's background and fill styles, each with a colour of its own
  (theme colours with modifiers and alpha, one by value).
- dark-layout-maps: masters mapping light text on dark; the layouts in turn keeping that map, mapping dark text on
  light, swapping the second colours alone or stating the master's map; layout titles in tx1; every fourth slide
  mapping dark text on light itself; a text and a shape in mapped colours on every layout and slide.
- script-runs: slide placeholder runs naming +mj-ea and +mj-cs (titles) or +mn-ea and +mn-cs, Japanese and Arabic
  paragraphs in them, a text box crossing the slots; the themes' own East Asian and complex-script typefaces.
- master-placeholder-fonts: theme fonts stated by the master placeholders' list styles alone (titles in the minor
  font, bodies in the major and the major complex-script font), the layout placeholders stating nothing of their text.
- chart-theme-colours: every chart's series filled with a darkened accent and outlined in a lightened tx1, a point
  of each in another accent at a transparency, the chart's area a gradient of theme colours, its text in a lightened
  tx1 in the minor font.
- rare-modifiers: theme colours with the modifiers few writers use (hueMod, hueOff, satOff, lumOff alone, lum, comp,
  inv, gray, gamma and invGamma, redMod, blueOff) in a text box's runs and a shape's fill, line and text on every
  slide, and in the masters' and layouts' titles.
- held-out-looks: the nine kinds above together, then two more masters with their own themes.
- layout-map-backgrounds: layouts with a colour map and a background of their own over masters with another: the
  masters' background in bg2; the layouts in turn light text on dark over bg1 or over a gradient of bg2 and tx2, the
  second colours swapped over a background style in bg2, light text on dark over the master's background, the
  master's map stated over a lightened tx2; every third slide a background in tx2 over its layout's map, every fifth
  light text on dark itself; a text and a shape in mapped colours on every layout and slide.
- grouped-texts: on every master, layout and slide a scaled, turned group of text boxes in theme colours and fonts (a
  list style of the box's own, runs naming the major and minor fonts) and a nested group of a shape lettered through
  its font reference and a text box stating nothing.
- modded-refs: on every master, layout and slide shapes drawn through the theme's style matrix by references whose
  colours carry modifiers (tint, shade, lumMod and lumOff, alpha), one of the theme's background fill styles, and
  colours by value, preset and system colour; a connector whose line reference is a lightened tx1.
- shared-font-masters: two more masters whose themes keep the first theme's heading and body typefaces (the second
  the other way round); on every slide a text box naming the body typeface by value, the minor font and the major.
- pattern-fills: on every master, layout and slide a shape in a pattern of theme colours outlined by another with its
  text patterned, a shape filled with a tiled picture in two theme colours, one with a stretched picture at a
  transparency whose orange turns a clear accent6, and a table of patterned cells.
- vertical-text: the layouts' placeholders in turn in each way text stands (vert, vert270, eaVert, wordArtVert,
  mongolianVert, wordArtVertRtl), the masters' titles turned a quarter; on every slide a text box of upright Japanese
  in a theme colour and the minor East Asian font, and a shape whose text runs down in accent2 in the major font.
- run-lines: underlines and outlines of runs in theme colours, inherited and stated: the masters' titles double
  underlined by a line of their own (uLn) in accent2 filled in accent4, bodies by a wavy line following the text with a
  darkened accent1 fill, other text glowing in accent6, each layout title outlined by a dashed gradient; on every
  slide runs underlined by a line in tx2, outlined by a pattern, glowing and reflected, and one following the text.
- held-out-features: the seven kinds above together, the masters sharing font names last.
- link-colours: hyperlinks in the theme's link colours on every master, layout and slide: runs linking an address
  stating nothing, stating hlink, a darkened folHlink and tx2; a shape filled in a lightened hlink outlined in folHlink
  whose text jumps to the next slide; the masters' other text in folHlink.
- slide-bullets: bullets in theme colours and fonts at every level of the chain: the masters' first body level in
  accent1 from the major font, the layout bodies' first level following the text (buClrTx, buFontTx) and their second
  in a darkened tx2 from the minor East Asian font; on every slide body and in a text box on every slide paragraphs of
  their own bullets in accent4 from the major font at 120%, following the text, and numbered in hlink.
- field-runs: the layouts' date and number fields in accent2 in the major font; on every slide a text box of a slide
  number in tx2 in the minor font, a date in a lightened accent1 in the major Latin and East Asian fonts, and a slide
  number stating nothing.
- wordart-warps: on every master, layout and slide a text box warped along a preset path whose run is filled with a
  three-stop gradient of theme colours (a darkened stop, one at a transparency), outlined in a darkened tx2 and
  shadowed in tx1, in the major font; a shape whose warped text takes its colour and font through its font reference.
- notes-texts: the notes master's body style in a darkened accent1 in the major font, its second level bold in tx2;
  every notes page's body a paragraph in accent2 in the minor font and a second-level one, and a text box in accent6
  (decks without notes pages are left out).
- placeholderless-layouts: every second layout without any placeholder (its slides keep theirs, bound to nothing of
  the layout), a text and a shape in mapped colours on it instead.
- placeholderless-master: every master without any placeholder, its text styles kept.
- prompt-placeholders: every layout title and body with a custom prompt, its text a prompt in accent5 in the major
  font; every slide title, subtitle and body emptied to paragraphs without runs, one ending in accent2 at 20 points,
  one in the major font.
- held-out-texts: link-colours, slide-bullets, field-runs, wordart-warps, prompt-placeholders and
  placeholderless-layouts together.
- every-kind: every kind together (default-bold, many-layouts, explicit-looks, bare-masters, styled-colours, the
  newer kinds, the kinds above, capital-titles, zero-margins, declared-by-name, stated-runs, stated-looks,
  shared-font-masters, the package kinds, other-root and the kinds from link-colours on aside), then two more masters.

  tools/sweep/craft_decks.py --out DIR [BASE.pptx ...]
  tools/sweep/craft_decks.py --out DIR --designs build/slides

With --designs it makes, instead, the decks the program writes of each of its built-in designs and of each design's
second variant (a slide on every layout with text, a text box, a shape, a table, dates, footers and numbers, one bold
word): decks of this program's own making, whose themes the design edits (variants, background styles) know. They
are bases like any other for the kinds above.

Without bases it takes ph-populated-placeholders, ph-unpopulated-placeholders, txt-font-props and shp-shapes from
the shared corpus. The decks are written to DIR as BASE--VARIANT.pptx; they are made afresh and never committed.

  tools/sweep/craft_decks.py --out DIR --libreoffice soffice [BASE.pptx ...] [--templates]

With --libreoffice it makes, instead, the decks LibreOffice Impress (the soffice given, run headless) saves of each
base, as BASE--lo.pptx: decks of another program's writing, which states what a reference or an inheritance gives
(colours beside style references, every run's look) and binds its layouts otherwise. --templates adds what it saves of
each of its own presentation templates (its designs, on several masters). They are bases like any other for the kinds
above.
"""
import argparse
import base64
import json
import os
import posixpath
import re
import struct
import subprocess
import sys
import zipfile
import zlib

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


def multi_master(pkg, themes=None):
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
    slides = slides_of(pkg)
    layout_sets = [[t for _, t in layouts]]
    for name, accents, dark2, light2, major, minor in themes or THEMES:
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
            lr = retarget(lr, "slideMaster", f"../slideMasters/slideMaster{number}.xml")
            pkg.put(rels_name(copy), lr)
            pkg.add_override(copy, LAYOUT_CT)
            new_rels = re.sub(rf'(Id="{rid}"[^>]*Target=")[^"]*"|(Target=")[^"]*"([^>]*Id="{rid}")',
                              lambda m: (m.group(1) + f'../slideLayouts/slideLayout{n}.xml"') if m.group(1)
                              else (m.group(2) + f'../slideLayouts/slideLayout{n}.xml"' + m.group(3)), new_rels)
            new_layouts.append(copy)
        new_rels = retarget(new_rels, "theme", f"../theme/{os.path.basename(new_theme)}")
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

        def to_layout(match):
            target = os.path.normpath(os.path.join("ppt/slides", match.group(2)))
            if target in originals:
                return match.group(1) + "../slideLayouts/" + os.path.basename(chosen[originals.index(target)]) + '"'
            return match.group(0)
        sr = re.sub(r'(Target=")([^"]*slideLayouts/[^"]*\.xml)"', to_layout, sr)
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
    parts = slides_of(pkg)
    layouts = layouts_of(pkg)
    for name in parts + layouts[:1]:
        t = pkg.text(name)
        if "<p:clrMapOvr>" in t:
            t = re.sub(r"<p:clrMapOvr>.*?</p:clrMapOvr>", OVERRIDE, t, count=1, flags=re.S)
        else:
            t = t.replace("</p:cSld>", "</p:cSld>" + OVERRIDE, 1)
        pkg.put(name, t)


FILL = ('<a:prstGeom prst="roundRect"><a:avLst/></a:prstGeom><a:solidFill><a:schemeClr val="accent1">'
        '<a:lumMod val="20000"/><a:lumOff val="80000"/></a:schemeClr></a:solidFill>')


def after_box(sp_pr, markup):
    """The shape properties with the markup first after the box (first of all without one)."""
    if sp_pr.endswith("/>"):
        return "<p:spPr>" + markup + "</p:spPr>"
    if "</a:xfrm>" in sp_pr:
        return sp_pr.replace("</a:xfrm>", "</a:xfrm>" + markup, 1)
    return re.sub(r"(<p:spPr\b[^>]*>)", lambda m: m.group(1) + markup, sp_pr, count=1)


def filled_placeholders(pkg):
    for name in layouts_of(pkg):
        t = pkg.text(name)

        def fill(match):
            sp = match.group(0)
            if "<p:ph" not in sp or re.search(r'<p:ph\b[^>]*type="(dt|ftr|sldNum)"', sp):
                return sp
            spr = re.search(r"<p:spPr\s*/>|<p:spPr\b[^>]*>.*?</p:spPr>", sp, re.S)
            if not spr or re.search(r"<a:(prstGeom|custGeom|solidFill|gradFill|noFill|blipFill|pattFill)\b", spr.group(0)):
                return sp
            return sp.replace(spr.group(0), after_box(spr.group(0), FILL), 1)
        pkg.put(name, re.sub(r"<p:sp>.*?</p:sp>", fill, t, flags=re.S))


def filled_master_placeholders(pkg):
    """Every master placeholder (dates, footers and numbers aside) a rounded rectangle in a theme fill, a plain
    rectangle it stated given way; layouts and slides pass it through or state their own."""
    for name in masters_of(pkg):
        def fill(match):
            sp = match.group(0)
            if "<p:ph" not in sp or re.search(r'<p:ph\b[^>]*type="(dt|ftr|sldNum)"', sp):
                return sp
            spr = re.search(r"<p:spPr\s*/>|<p:spPr\b[^>]*>.*?</p:spPr>", sp, re.S)
            if not spr:
                return sp
            plain = re.sub(r'<a:prstGeom prst="rect">\s*<a:avLst\s*/>\s*</a:prstGeom>|<a:prstGeom prst="rect"\s*/>', "",
                           spr.group(0))
            if re.search(r"<a:(prstGeom|custGeom|solidFill|gradFill|noFill|blipFill|pattFill)\b", plain):
                return sp
            return sp.replace(spr.group(0), after_box(plain, FILL), 1)
        pkg.put(name, re.sub(r"<p:sp>.*?</p:sp>", fill, pkg.text(name), flags=re.S))


# ---------------------------------------------------------------------------
# Kinds of deck whose looks come through the theme and the placeholder chain.

SLIDE_CT = "application/vnd.openxmlformats-officedocument.presentationml.slide+xml"
TABLE_STYLES_CT = "application/vnd.openxmlformats-officedocument.presentationml.tableStyles+xml"
IMAGE_TYPE = REL_NS + "/image"
CRAFT_TABLE_STYLE = "{4F5A2C1E-55AA-4B7C-9D21-5C0FFEE55A01}"


def png_8x8():
    """An 8 x 8 opaque PNG, orange above and blue below."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    rows = b"".join(b"\0" + (b"\xf0\x80\x20" if y < 4 else b"\x20\x60\xd0") * 8 for y in range(8))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 8, 8, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def craft_sound(pkg):
    """The package's crafted sound part (a tenth of a second of silence, made once)."""
    name = "ppt/media/craft55.wav"
    if name not in pkg.parts:
        samples = bytes(800)
        pkg.put(name, b"RIFF" + struct.pack("<I", 36 + len(samples)) + b"WAVEfmt " +
                struct.pack("<IHHIIHH", 16, 1, 1, 8000, 8000, 1, 8) + b"data" + struct.pack("<I", len(samples)) + samples)
        ct = pkg.text("[Content_Types].xml")
        if 'Extension="wav"' not in ct:
            pkg.put("[Content_Types].xml", ct.replace("<Default ", '<Default Extension="wav" ContentType="audio/wav"/>'
                                                      "<Default ", 1))
    return "../media/craft55.wav"


SLIDE_CT = "application/vnd.openxmlformats-officedocument.presentationml.slide+xml"


def parts_of_type(pkg, content_type):
    """The parts the content types give the type, whatever their names: numbered ones in number order, then the
    others by name."""
    found = []
    for m in re.finditer(r"<Override\b[^>]*/>", pkg.text("[Content_Types].xml")):
        attrs = dict(re.findall(r'(\w+)="([^"]*)"', m.group(0)))
        name = attrs.get("PartName", "").lstrip("/")
        if attrs.get("ContentType") == content_type and name in pkg.parts:
            found.append(name)

    def order(name):
        number = re.search(r"(\d+)\.xml$", name)
        return (0, int(number.group(1)), name) if number else (1, 0, name)
    return sorted(found, key=order)


def slides_of(pkg):
    return parts_of_type(pkg, SLIDE_CT)


def layouts_of(pkg):
    return parts_of_type(pkg, LAYOUT_CT)


def masters_of(pkg):
    return parts_of_type(pkg, MASTER_CT)


def themes_of(pkg):
    return parts_of_type(pkg, THEME_CT)


def retarget(rels_text, type_suffix, target):
    """The relationships with those of the type (its last segment) pointing at the target."""
    def one(match):
        rel = match.group(0)
        if not re.search(rf'Type="[^"]*/{type_suffix}"', rel):
            return rel
        return re.sub(r'Target="[^"]*"', f'Target="{target}"', rel)
    return re.sub(r"<Relationship\b[^>]*/>", one, rels_text)


def free_id(text):
    return max([int(x) for x in re.findall(r'<p:cNvPr\b[^>]*\bid="(\d+)"', text)] or [1]) + 1


def add_to_tree(pkg, name, xml_of_id):
    """Appends shapes to a part's shape tree; xml_of_id(first free id) gives them."""
    t = pkg.text(name)
    at = t.rfind("</p:spTree>")
    if at < 0:
        return
    pkg.put(name, t[:at] + xml_of_id(free_id(t)) + t[at:])


def add_relationship(pkg, part, rel_type, target):
    name = rels_name(part)
    if name in pkg.parts:
        r = pkg.text(name)
    else:
        r = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<Relationships xmlns="http://schemas.'
             'openxmlformats.org/package/2006/relationships"></Relationships>')
    used = set(re.findall(r'\bId="([^"]*)"', r))
    n = 1
    while f"rIdC{n}" in used:
        n += 1
    rid = f"rIdC{n}"
    pkg.put(name, r.replace("</Relationships>", f'<Relationship Id="{rid}" Type="{rel_type}" Target="{target}"/>'
                            "</Relationships>"))
    return rid


def craft_image(pkg):
    """The package's crafted picture part (made once)."""
    name = "ppt/media/craft55.png"
    if name not in pkg.parts:
        pkg.put(name, png_8x8())
        ct = pkg.text("[Content_Types].xml")
        if 'Extension="png"' not in ct:
            pkg.put("[Content_Types].xml", ct.replace("<Default ", '<Default Extension="png" ContentType="image/png"/>'
                                                      "<Default ", 1))
    return "../media/craft55.png"


def theme_shape(first, label):
    """A rounded shape and a connector with theme colours in their fill, line, glow, shadow and fill overlay, and
    text in a theme colour."""
    return (f'<p:sp><p:nvSpPr><p:cNvPr id="{first}" name="Themed {label}"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr>'
            '<a:xfrm><a:off x="457200" y="5486400"/><a:ext cx="1828800" cy="685800"/></a:xfrm>'
            '<a:prstGeom prst="roundRect"><a:avLst/></a:prstGeom><a:solidFill><a:schemeClr val="accent2"><a:lumMod '
            'val="75000"/></a:schemeClr></a:solidFill><a:ln w="38100"><a:solidFill><a:schemeClr val="accent1"/>'
            '</a:solidFill></a:ln><a:effectLst><a:glow rad="63500"><a:schemeClr val="accent3"><a:alpha val="40000"/>'
            '</a:schemeClr></a:glow><a:outerShdw blurRad="50800" dist="38100" dir="2700000"><a:schemeClr val="accent4">'
            '<a:alpha val="60000"/></a:schemeClr></a:outerShdw><a:fillOverlay blend="mult"><a:solidFill><a:schemeClr '
            'val="accent5"/></a:solidFill></a:fillOverlay></a:effectLst></p:spPr><p:txBody><a:bodyPr/><a:lstStyle/>'
            f'<a:p><a:r><a:rPr lang="en-US"><a:solidFill><a:schemeClr val="tx2"/></a:solidFill></a:rPr><a:t>{label}'
            '</a:t></a:r></a:p></p:txBody></p:sp>'
            f'<p:cxnSp><p:nvCxnSpPr><p:cNvPr id="{first + 1}" name="Themed line {label}"/><p:cNvCxnSpPr/><p:nvPr/>'
            '</p:nvCxnSpPr><p:spPr><a:xfrm><a:off x="2514600" y="5829300"/><a:ext cx="1371600" cy="0"/></a:xfrm>'
            '<a:prstGeom prst="line"><a:avLst/></a:prstGeom><a:ln w="28575"><a:solidFill><a:schemeClr val="accent6">'
            '<a:shade val="50000"/></a:schemeClr></a:solidFill></a:ln></p:spPr></p:cxnSp>')


def theme_shapes(pkg):
    for name in masters_of(pkg) + layouts_of(pkg) + slides_of(pkg):
        add_to_tree(pkg, name, lambda first, n=name: theme_shape(first, os.path.basename(n)[:-4]))


def style_refs_shape(first, label):
    """A group of a shape and a connector, and a shape beside it, that take line, fill, effect and text colour from
    the theme's style matrix."""
    def styled(sid, name, x, fill_idx, colour, text=True):
        return (f'<p:sp><p:nvSpPr><p:cNvPr id="{sid}" name="{name}"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm>'
                f'<a:off x="{x}" y="4800600"/><a:ext cx="1371600" cy="609600"/></a:xfrm><a:prstGeom prst="ellipse">'
                f'<a:avLst/></a:prstGeom></p:spPr><p:style><a:lnRef idx="2"><a:schemeClr val="{colour}"><a:shade '
                f'val="50000"/></a:schemeClr></a:lnRef><a:fillRef idx="{fill_idx}"><a:schemeClr val="{colour}"/>'
                f'</a:fillRef><a:effectRef idx="2"><a:schemeClr val="{colour}"/></a:effectRef><a:fontRef idx="minor">'
                '<a:schemeClr val="lt1"/></a:fontRef></p:style>' +
                (f'<p:txBody><a:bodyPr rtlCol="0" anchor="ctr"/><a:lstStyle/><a:p><a:pPr algn="ctr"/><a:r><a:rPr '
                 f'lang="en-US"/><a:t>{label}</a:t></a:r></a:p></p:txBody>' if text else "") + '</p:sp>')
    return (f'<p:grpSp><p:nvGrpSpPr><p:cNvPr id="{first}" name="Styled group {label}"/><p:cNvGrpSpPr/><p:nvPr/>'
            '</p:nvGrpSpPr><p:grpSpPr><a:xfrm><a:off x="457200" y="4800600"/><a:ext cx="3200400" cy="609600"/>'
            '<a:chOff x="457200" y="4800600"/><a:chExt cx="3200400" cy="609600"/></a:xfrm></p:grpSpPr>' +
            styled(first + 1, f"Styled {label}", 457200, 3, "accent1") +
            f'<p:cxnSp><p:nvCxnSpPr><p:cNvPr id="{first + 2}" name="Styled line {label}"/><p:cNvCxnSpPr/><p:nvPr/>'
            '</p:nvCxnSpPr><p:spPr><a:xfrm><a:off x="1828800" y="5105400"/><a:ext cx="1828800" cy="0"/></a:xfrm>'
            '<a:prstGeom prst="line"><a:avLst/></a:prstGeom></p:spPr><p:style><a:lnRef idx="1"><a:schemeClr '
            'val="accent2"/></a:lnRef><a:fillRef idx="0"><a:schemeClr val="accent2"/></a:fillRef><a:effectRef idx="0">'
            '<a:schemeClr val="accent2"/></a:effectRef><a:fontRef idx="minor"><a:schemeClr val="tx1"/></a:fontRef>'
            '</p:style></p:cxnSp></p:grpSp>' + styled(first + 3, f"Styled beside {label}", 3886200, 2, "accent4"))


def style_refs(pkg):
    for name in masters_of(pkg) + layouts_of(pkg) + slides_of(pkg):
        add_to_tree(pkg, name, lambda first, n=name: style_refs_shape(first, os.path.basename(n)[:-4]))


TABLE_STYLE = (f'<a:tblStyle styleId="{CRAFT_TABLE_STYLE}" styleName="Crafted Theme Borders"><a:wholeTbl><a:tcTxStyle>'
               '<a:fontRef idx="minor"/><a:schemeClr val="dk2"/></a:tcTxStyle><a:tcStyle><a:tcBdr>' +
               "".join(f'<a:{side}><a:ln w="19050"><a:solidFill><a:schemeClr val="dk2"/></a:solidFill></a:ln></a:{side}>'
                       for side in ("left", "right", "top", "bottom", "insideH", "insideV")) +
               '</a:tcBdr><a:fill><a:solidFill><a:schemeClr val="accent2"><a:tint val="40000"/></a:schemeClr>'
               '</a:solidFill></a:fill></a:tcStyle></a:wholeTbl><a:firstRow><a:tcTxStyle b="on"><a:fontRef idx="minor"/>'
               '<a:schemeClr val="lt1"/></a:tcTxStyle><a:tcStyle><a:tcBdr><a:bottom><a:ln w="38100"><a:solidFill>'
               '<a:schemeClr val="accent1"/></a:solidFill></a:ln></a:bottom></a:tcBdr><a:fill><a:solidFill><a:schemeClr '
               'val="accent2"/></a:solidFill></a:fill></a:tcStyle></a:firstRow></a:tblStyle>')


def table_frame(first, style_id):
    cell = '<a:tc><a:txBody><a:bodyPr/><a:lstStyle/><a:p><a:r><a:rPr lang="en-US"/><a:t>{}</a:t></a:r></a:p></a:txBody><a:tcPr/></a:tc>'
    rows = "".join('<a:tr h="370840">' + cell.format(f"r{r}c1") + cell.format(f"r{r}c2") + "</a:tr>" for r in range(3))
    return (f'<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id="{first}" name="Themed table"/><p:cNvGraphicFramePr>'
            '<a:graphicFrameLocks noGrp="1"/></p:cNvGraphicFramePr><p:nvPr/></p:nvGraphicFramePr><p:xfrm><a:off '
            'x="4572000" y="4572000"/><a:ext cx="3657600" cy="1112520"/></p:xfrm><a:graphic><a:graphicData '
            'uri="http://schemas.openxmlformats.org/drawingml/2006/table"><a:tbl><a:tblPr firstRow="1" bandRow="1">'
            f'<a:tableStyleId>{style_id}</a:tableStyleId></a:tblPr><a:tblGrid><a:gridCol w="1828800"/><a:gridCol '
            f'w="1828800"/></a:tblGrid>{rows}</a:tbl></a:graphicData></a:graphic></p:graphicFrame>')


def theme_table_styles(pkg):
    """A table style of the package's own whose borders and fills are theme colours, and a table of it (and one of
    the built-in accent style) on every slide."""
    theme_table_styles_part(pkg)
    for i, slide in enumerate(slides_of(pkg)):
        style = CRAFT_TABLE_STYLE if i % 2 == 0 else "{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}"
        add_to_tree(pkg, slide, lambda first, s=style: table_frame(first, s))


def theme_table_styles_part(pkg):
    """The package's table styles with the crafted themed style among them."""
    name = "ppt/tableStyles.xml"
    if name not in pkg.parts:
        pkg.put(name, '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<a:tblStyleLst xmlns:a="http://'
                'schemas.openxmlformats.org/drawingml/2006/main" def="{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}"/>')
        pkg.add_override(name, TABLE_STYLES_CT)
        pr = pkg.text("ppt/_rels/presentation.xml.rels")
        pkg.put("ppt/_rels/presentation.xml.rels", pr.replace("</Relationships>", '<Relationship Id="rIdCraftTs" '
                f'Type="{REL_NS}/tableStyles" Target="tableStyles.xml"/></Relationships>'))
    t = pkg.text(name)
    if CRAFT_TABLE_STYLE not in t:
        t = re.sub(r"<a:tblStyleLst\b([^>]*?)/>", r"<a:tblStyleLst\1></a:tblStyleLst>", t)
        pkg.put(name, t.replace("</a:tblStyleLst>", TABLE_STYLE + "</a:tblStyleLst>"))


def theme_font_lists(pkg):
    """Theme fonts named in list styles and runs: the master's body levels and each layout placeholder's list style
    name the major font (+mj-lt) and the East Asian and complex-script slots; each slide gets a text in +mn-lt with
    East Asian and Arabic characters; the themes name East Asian and complex-script typefaces."""
    for theme in themes_of(pkg):
        t = pkg.text(theme)
        for slot, ea, cs in (("majorFont", "MS Mincho", "Times New Roman"), ("minorFont", "MS Gothic", "Arial")):
            t = re.sub(rf'(<a:{slot}>.*?<a:ea typeface=")[^"]*"', rf'\g<1>{ea}"', t, count=1, flags=re.S)
            t = re.sub(rf'(<a:{slot}>.*?<a:cs typeface=")[^"]*"', rf'\g<1>{cs}"', t, count=1, flags=re.S)
        pkg.put(theme, t)
    for master in masters_of(pkg):
        m = pkg.text(master)
        body = re.search(r"<p:bodyStyle>.*?</p:bodyStyle>", m, re.S)
        if body:
            b = re.sub(r'<a:latin typeface="[^"]*"', '<a:latin typeface="+mj-lt"', body.group(0), count=2)
            m = m.replace(body.group(0), b, 1)
        pkg.put(master, m)
    for layout in layouts_of(pkg):
        t = pkg.text(layout)

        def lst(match):
            sp = match.group(0)
            if not re.search(r'<p:ph\b(?![^>]*type="(title|ctrTitle|dt|ftr|sldNum)")', sp):
                return sp
            style = ('<a:lstStyle><a:lvl1pPr><a:defRPr><a:latin typeface="+mj-lt"/><a:ea typeface="+mj-ea"/>'
                     '<a:cs typeface="+mj-cs"/></a:defRPr></a:lvl1pPr></a:lstStyle>')
            return re.sub(r"<a:lstStyle\s*/>|<a:lstStyle>.*?</a:lstStyle>", style, sp, count=1, flags=re.S)
        pkg.put(layout, re.sub(r"<p:sp>.*?</p:sp>", lst, t, flags=re.S))
    for slide in slides_of(pkg):
        add_to_tree(pkg, slide, lambda first: (
            f'<p:sp><p:nvSpPr><p:cNvPr id="{first}" name="Theme font text"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr>'
            '<p:spPr><a:xfrm><a:off x="457200" y="4572000"/><a:ext cx="3657600" cy="914400"/></a:xfrm><a:prstGeom '
            'prst="rect"><a:avLst/></a:prstGeom></p:spPr><p:txBody><a:bodyPr wrap="square"/><a:lstStyle/><a:p><a:r>'
            '<a:rPr lang="en-US"><a:latin typeface="+mn-lt"/><a:ea typeface="+mn-ea"/><a:cs typeface="+mn-cs"/>'
            '</a:rPr><a:t>Latin text </a:t></a:r><a:r><a:rPr lang="ja-JP" altLang="en-US"><a:latin typeface="+mj-lt"/>'
            '<a:ea typeface="+mj-ea"/></a:rPr><a:t>日本語の文</a:t></a:r><a:r><a:rPr lang="ar-SA"><a:cs '
            'typeface="+mn-cs"/></a:rPr><a:t> نص عربي</a:t></a:r></a:p></p:txBody></p:sp>'))


def backgrounds(pkg):
    """Backgrounds with theme fills and pictures: the master a theme fill reference, the layouts in turn a theme
    colour, a gradient of theme colours and a picture; the slides in turn a theme colour and a tinted picture."""
    def set_bg(name, bg):
        t = pkg.text(name)
        t = re.sub(r"<p:bg>.*?</p:bg>", "", t, count=1, flags=re.S)
        t = re.sub(r"(<p:cSld\b[^>]*>)", r"\g<1>" + bg, t, count=1)
        pkg.put(name, t)
    for master in masters_of(pkg):
        set_bg(master, '<p:bg><p:bgRef idx="1002"><a:schemeClr val="bg2"/></p:bgRef></p:bg>')
    for i, layout in enumerate(layouts_of(pkg)):
        if i % 3 == 0:
            set_bg(layout, '<p:bg><p:bgPr><a:solidFill><a:schemeClr val="accent3"><a:lumMod val="40000"/><a:lumOff '
                   'val="60000"/></a:schemeClr></a:solidFill><a:effectLst/></p:bgPr></p:bg>')
        elif i % 3 == 1:
            set_bg(layout, '<p:bg><p:bgPr><a:gradFill rotWithShape="1"><a:gsLst><a:gs pos="0"><a:schemeClr val="bg1"/>'
                   '</a:gs><a:gs pos="100000"><a:schemeClr val="accent1"><a:tint val="50000"/></a:schemeClr></a:gs>'
                   '</a:gsLst><a:lin ang="5400000" scaled="0"/></a:gradFill><a:effectLst/></p:bgPr></p:bg>')
        else:
            rid = add_relationship(pkg, layout, IMAGE_TYPE, craft_image(pkg))
            set_bg(layout, f'<p:bg><p:bgPr><a:blipFill dpi="0" rotWithShape="1"><a:blip r:embed="{rid}"/><a:srcRect/>'
                   '<a:stretch><a:fillRect/></a:stretch></a:blipFill><a:effectLst/></p:bgPr></p:bg>')
    for i, slide in enumerate(slides_of(pkg)):
        if i % 2 == 0:
            set_bg(slide, '<p:bg><p:bgPr><a:solidFill><a:schemeClr val="accent4"><a:lumMod val="20000"/><a:lumOff '
                   'val="80000"/></a:schemeClr></a:solidFill><a:effectLst/></p:bgPr></p:bg>')
        else:
            rid = add_relationship(pkg, slide, IMAGE_TYPE, craft_image(pkg))
            set_bg(slide, f'<p:bg><p:bgPr><a:blipFill dpi="0" rotWithShape="1"><a:blip r:embed="{rid}"><a:duotone>'
                   '<a:schemeClr val="accent2"><a:shade val="45000"/></a:schemeClr><a:schemeClr val="bg1"/></a:duotone>'
                   '</a:blip><a:stretch><a:fillRect/></a:stretch></a:blipFill><a:effectLst/></p:bgPr></p:bg>')


def duotone_pictures(pkg):
    """A picture recoloured in two theme colours on every slide and layout."""
    for name in layouts_of(pkg) + slides_of(pkg):
        rid = add_relationship(pkg, name, IMAGE_TYPE, craft_image(pkg))
        add_to_tree(pkg, name, lambda first, r=rid: (
            f'<p:pic><p:nvPicPr><p:cNvPr id="{first}" name="Duotone picture"/><p:cNvPicPr><a:picLocks noChangeAspect='
            f'"1"/></p:cNvPicPr><p:nvPr/></p:nvPicPr><p:blipFill><a:blip r:embed="{r}"><a:duotone><a:schemeClr '
            'val="accent1"><a:shade val="45000"/><a:satMod val="135000"/></a:schemeClr><a:schemeClr val="lt2"/>'
            '</a:duotone></a:blip><a:stretch><a:fillRect/></a:stretch></p:blipFill><p:spPr><a:xfrm><a:off x="6400800" '
            'y="457200"/><a:ext cx="914400" cy="914400"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom>'
            '</p:spPr></p:pic>'))


def title_light(pkg):
    """The masters' titles in lt1 on a dark master background; every slide's title has a box of its own."""
    for master in masters_of(pkg):
        m = pkg.text(master)
        title = re.search(r"<p:titleStyle>.*?</p:titleStyle>", m, re.S)
        if title:
            t = re.sub(r'(<a:lvl1pPr\b.*?<a:defRPr\b[^>]*>\s*<a:solidFill>\s*<a:schemeClr val=")[^"]*"',
                       r'\g<1>lt1"', title.group(0), count=1, flags=re.S)
            m = m.replace(title.group(0), t, 1)
        m = re.sub(r"<p:bg>.*?</p:bg>", "", m, count=1, flags=re.S)
        m = re.sub(r"(<p:cSld\b[^>]*>)", r'\g<1><p:bg><p:bgPr><a:solidFill><a:schemeClr val="tx2"/></a:solidFill>'
                   r'<a:effectLst/></p:bgPr></p:bg>', m, count=1)
        pkg.put(master, m)
    for slide in slides_of(pkg):
        t = pkg.text(slide)

        def own_box(match):
            sp = match.group(0)
            if not re.search(r'<p:ph\b[^>]*type="(title|ctrTitle)"', sp) or "<a:xfrm" in sp:
                return sp
            box = '<a:xfrm><a:off x="685800" y="304800"/><a:ext cx="7772400" cy="1143000"/></a:xfrm>'
            if re.search(r"<p:spPr\s*/>", sp):
                return re.sub(r"<p:spPr\s*/>", "<p:spPr>" + box + "</p:spPr>", sp, count=1)
            return re.sub(r"(<p:spPr\b[^>]*>)", r"\g<1>" + box, sp, count=1)
        pkg.put(slide, re.sub(r"<p:sp>.*?</p:sp>", own_box, t, flags=re.S))


def add_layout(pkg, master, body, name):
    """A new layout of the master holding body (the shapes after the group properties); returns its part name."""
    n = pkg.numbered("ppt/slideLayouts", "slideLayout") + 1
    part = f"ppt/slideLayouts/slideLayout{n}.xml"
    pkg.put(part, '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<p:sldLayout xmlns:a="http://schemas.'
            'openxmlformats.org/drawingml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/'
            f'relationships" xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main" preserve="1" '
            f'userDrawn="1"><p:cSld name="{name}"><p:spTree><p:nvGrpSpPr><p:cNvPr id="1" name=""/><p:cNvGrpSpPr/>'
            '<p:nvPr/></p:nvGrpSpPr><p:grpSpPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="0" cy="0"/><a:chOff x="0" y="0"/>'
            f'<a:chExt cx="0" cy="0"/></a:xfrm></p:grpSpPr>{body}</p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/>'
            '</p:clrMapOvr></p:sldLayout>')
    pkg.put(rels_name(part), '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<Relationships xmlns="http://'
            f'schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="{REL_NS}/slideMaster" '
            f'Target="../slideMasters/{os.path.basename(master)}"/></Relationships>')
    pkg.add_override(part, LAYOUT_CT)
    rid = add_relationship(pkg, master, REL_NS + "/slideLayout", f"../slideLayouts/slideLayout{n}.xml")
    m = pkg.text(master)
    entry = f'<p:sldLayoutId id="{highest_list_id(pkg) + 1}" r:id="{rid}"/>'
    if "</p:sldLayoutIdLst>" in m:
        m = m.replace("</p:sldLayoutIdLst>", entry + "</p:sldLayoutIdLst>", 1)
    else:
        m = re.sub(r"(</p:clrMap>|<p:clrMap\b[^>]*/>)", r"\g<1><p:sldLayoutIdLst>" + entry + "</p:sldLayoutIdLst>", m, count=1)
    pkg.put(master, m)
    return part


def add_slide(pkg, layout, body):
    """A new slide on the layout holding body; appended to the slide list."""
    n = pkg.numbered("ppt/slides", "slide") + 1
    part = f"ppt/slides/slide{n}.xml"
    pkg.put(part, '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<p:sld xmlns:a="http://schemas.'
            'openxmlformats.org/drawingml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/'
            'relationships" xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main"><p:cSld><p:spTree>'
            '<p:nvGrpSpPr><p:cNvPr id="1" name=""/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr/>'
            f'{body}</p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sld>')
    pkg.put(rels_name(part), '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<Relationships xmlns="http://'
            f'schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="{REL_NS}/slideLayout" '
            f'Target="../slideLayouts/{os.path.basename(layout)}"/></Relationships>')
    pkg.add_override(part, SLIDE_CT)
    rid = add_relationship(pkg, "ppt/presentation.xml", REL_NS + "/slide", f"slides/slide{n}.xml")
    p = pkg.text("ppt/presentation.xml")
    ids = [int(x) for x in re.findall(r'<p:sldId\b[^>]*\bid="(\d+)"', p)]
    entry = f'<p:sldId id="{max(ids or [255]) + 1}" r:id="{rid}"/>'
    if "</p:sldIdLst>" in p:
        p = p.replace("</p:sldIdLst>", entry + "</p:sldIdLst>", 1)
    else:
        p = re.sub(r"(</p:sldMasterIdLst>)", r"\g<1><p:sldIdLst>" + entry + "</p:sldIdLst>", p, count=1)
    pkg.put("ppt/presentation.xml", p)
    return part


def ph_shape(sid, name, ph, box=None, body_pr="<a:bodyPr/>", text=None, lst="<a:lstStyle/>", look=""):
    sp_pr = (f'<p:spPr><a:xfrm><a:off x="{box[0]}" y="{box[1]}"/><a:ext cx="{box[2]}" cy="{box[3]}"/></a:xfrm>{look}'
             '</p:spPr>' if box else f"<p:spPr>{look}</p:spPr>" if look else "<p:spPr/>")
    paragraph = f'<a:p><a:r><a:rPr lang="en-US"/><a:t>{text}</a:t></a:r></a:p>' if text else '<a:p><a:endParaRPr lang="en-US"/></a:p>'
    return (f'<p:sp><p:nvSpPr><p:cNvPr id="{sid}" name="{name}"/><p:cNvSpPr><a:spLocks noGrp="1"/></p:cNvSpPr><p:nvPr>'
            f'{ph}</p:nvPr></p:nvSpPr>{sp_pr}<p:txBody>{body_pr}{lst}{paragraph}</p:txBody></p:sp>')


def two_bodies(pkg):
    """A layout of the first master with a title and two body placeholders without idx, each with autofit and insets
    of its own; a slide on it."""
    master = masters_of(pkg)[0]
    fit = ('<a:bodyPr lIns="182880" tIns="137160" rIns="182880" bIns="137160" anchor="ctr"><a:normAutofit/></a:bodyPr>')
    layout = add_layout(pkg, master, ph_shape(2, "Title 1", '<p:ph type="title"/>') +
                        ph_shape(3, "Text Placeholder 2", '<p:ph type="body"/>', (457200, 1600200, 4038600, 4525963), fit,
                                 "Left body") +
                        ph_shape(4, "Text Placeholder 3", '<p:ph type="body"/>', (4648200, 1600200, 4038600, 4525963), fit,
                                 "Right body"), "Two Bodies")
    add_slide(pkg, layout, ph_shape(2, "Title 1", '<p:ph type="title"/>', text="Two bodies") +
              ph_shape(3, "Text 2", '<p:ph type="body"/>', text="First body text") +
              ph_shape(4, "Text 3", '<p:ph type="body"/>', text="Second body text"))


def shared_kinds(pkg):
    """Placeholders that share a kind: the first master gains a second body with an idx of its own and a look of its
    own (centred, large, bold, an accent colour, a filled rounded box); a layout holds bodies of idx 1 and 2 with
    looks of their own, and its slide bodies of an idx the layout lacks and of none (each with a box of its own: a read
    binds them to nothing) and of idx 2."""
    master = masters_of(pkg)[0]
    m = pkg.text(master)
    lst = ('<a:lstStyle><a:lvl1pPr algn="ctr"><a:defRPr sz="2800" b="1">' + solid("accent2") +
           '</a:defRPr></a:lvl1pPr></a:lstStyle>')
    look = '<a:prstGeom prst="roundRect"><a:avLst/></a:prstGeom>' + solid("accent6")
    second = ph_shape(free_id(m), "Second Body", '<p:ph type="body" idx="20"/>', (457200, 5029200, 8229600, 1143000),
                      '<a:bodyPr anchor="b"/>', "Master second body", lst, look)
    m = m.replace("</p:spTree>", second + "</p:spTree>", 1)
    pkg.put(master, m)
    own = lambda size, colour, align: (f'<a:lstStyle><a:lvl1pPr algn="{align}"><a:defRPr sz="{size}">' + solid(colour) +
                                      '</a:defRPr></a:lvl1pPr></a:lstStyle>')
    layout = add_layout(pkg, master, ph_shape(2, "Title 1", '<p:ph type="title"/>') +
                        ph_shape(3, "Text Placeholder 2", '<p:ph type="body" idx="1"/>', (457200, 1600200, 4038600, 3200400),
                                 text="Left body", lst=own(2400, "accent1", "r")) +
                        ph_shape(4, "Text Placeholder 3", '<p:ph type="body" idx="2"/>', (4648200, 1600200, 4038600, 3200400),
                                 '<a:bodyPr anchor="ctr"/>', "Right body", own(1600, "accent4", "ctr"),
                                 '<a:prstGeom prst="ellipse"><a:avLst/></a:prstGeom>' + solid("accent3")), "Shared Kinds")
    add_slide(pkg, layout, ph_shape(2, "Title 1", '<p:ph type="title"/>', (457200, 274638, 8229600, 1143000),
                                    text="Bodies sharing a kind") +
              ph_shape(3, "Text 2", '<p:ph type="body" idx="13"/>', (457200, 4953000, 4038600, 762000),
                       text="A body of an idx the layout lacks") +
              ph_shape(4, "Text 3", '<p:ph type="body"/>', (4648200, 4953000, 4038600, 762000), text="A body of no idx") +
              ph_shape(5, "Text 4", '<p:ph type="body" idx="2"/>', text="A body of idx 2"))


def add_held_slides(pkg, layout, title):
    """A slide on the layout with bodies of idx 10 and 11 (no boxes of their own), and one on the first master's first
    layout with bodies of idx 10 and 11 (boxes of their own) to be put on it."""
    add_slide(pkg, layout, ph_shape(2, "Title 1", '<p:ph type="title"/>', text=title) +
              ph_shape(3, "Text 2", '<p:ph type="body" idx="10"/>', text="On the chart placeholder") +
              ph_shape(4, "Text 3", '<p:ph type="body" idx="11"/>', text="On the table placeholder"))
    first = layouts_of(pkg)[0]
    add_slide(pkg, first, ph_shape(2, "Title 1", '<p:ph type="title"/>', (457200, 274638, 8229600, 1143000),
                                   text="Bodies to move") +
              ph_shape(3, "Text 2", '<p:ph type="body" idx="10"/>', (457200, 1600200, 3000000, 2000000),
                       text="Body of idx 10") +
              ph_shape(4, "Text 3", '<p:ph type="body" idx="11"/>', (4648200, 1600200, 3000000, 2000000),
                       text="Body of idx 11"))


def held_looks(pkg):
    """Placeholders a layout's list leaves out that state looks: a layout of the first master whose idx 10 is a chart
    placeholder drawn as a filled rounded box and whose idx 11 is a table placeholder stating nothing; a slide on it
    with bodies of idx 10 and 11 (no boxes of their own), and one on the first master's first layout with bodies of
    idx 10 and 11 (boxes of their own) to be put on it."""
    master = masters_of(pkg)[0]
    look = '<a:prstGeom prst="roundRect"><a:avLst/></a:prstGeom>' + solid("accent2")
    layout = add_layout(pkg, master, ph_shape(2, "Title 1", '<p:ph type="title"/>') +
                        ph_shape(3, "Chart Placeholder 2", '<p:ph type="chart" idx="10"/>',
                                 (457200, 1600200, 4038600, 3200400), look=look) +
                        ph_shape(4, "Table Placeholder 3", '<p:ph type="tbl" idx="11"/>',
                                 (4648200, 1600200, 4038600, 3200400)), "Held Looks")
    add_held_slides(pkg, layout, "Held looks")


def held_text_looks(pkg):
    """Placeholders a layout's list leaves out that state text looks: a layout of the first master whose idx 10 is a
    chart placeholder with a centred, inset body and a first level centred, 20 pt bold in accent4 and the theme's
    heading font, and whose idx 11 is a table placeholder with a first level of 14 pt italic in tx2; a slide on it with
    bodies of idx 10 and 11 (no boxes of their own), and one on the first master's first layout with bodies of idx 10
    and 11 (boxes of their own) to be put on it."""
    master = masters_of(pkg)[0]
    chart_lst = ('<a:lstStyle><a:lvl1pPr algn="ctr"><a:defRPr sz="2000" b="1">' + solid("accent4") +
                 '<a:latin typeface="+mj-lt"/></a:defRPr></a:lvl1pPr></a:lstStyle>')
    table_lst = '<a:lstStyle><a:lvl1pPr><a:defRPr sz="1400" i="1">' + solid("tx2") + '</a:defRPr></a:lvl1pPr></a:lstStyle>'
    layout = add_layout(pkg, master, ph_shape(2, "Title 1", '<p:ph type="title"/>') +
                        ph_shape(3, "Chart Placeholder 2", '<p:ph type="chart" idx="10"/>',
                                 (457200, 1600200, 4038600, 3200400),
                                 '<a:bodyPr lIns="182880" tIns="137160" rIns="182880" bIns="137160" anchor="ctr"/>',
                                 None, chart_lst) +
                        ph_shape(4, "Table Placeholder 3", '<p:ph type="tbl" idx="11"/>',
                                 (4648200, 1600200, 4038600, 3200400), lst=table_lst), "Held Text Looks")
    add_held_slides(pkg, layout, "Held text looks")


def table_placeholder(pkg):
    """A layout of the first master whose idx 1 is a table placeholder (and no body); a slide on it."""
    master = masters_of(pkg)[0]
    layout = add_layout(pkg, master, ph_shape(2, "Title 1", '<p:ph type="title"/>') +
                        ph_shape(3, "Table Placeholder 2", '<p:ph type="tbl" idx="1"/>', (457200, 1600200, 8229600, 2286000),
                                 text="Click icon to add table"), "Title and Table")
    add_slide(pkg, layout, ph_shape(2, "Title 1", '<p:ph type="title"/>', text="A table placeholder"))


def slide_numbers(pkg):
    """Slide numbers on the masters (a small right-aligned one where a master lacks it), on every layout and on
    every slide, as fields."""
    for master in masters_of(pkg):
        m = pkg.text(master)
        if 'type="sldNum"' not in m:
            at = m.rfind("</p:spTree>")
            lst = ('<a:lstStyle><a:lvl1pPr algn="r"><a:defRPr sz="1000"><a:solidFill><a:schemeClr val="accent1"/>'
                   '</a:solidFill></a:defRPr></a:lvl1pPr></a:lstStyle>')
            sp = ph_shape(free_id(m), "Slide Number Placeholder", '<p:ph type="sldNum" sz="quarter" idx="4"/>',
                          (6553200, 6356350, 2133600, 365125), '<a:bodyPr anchor="ctr"/>', None, lst)
            m = m[:at] + sp + m[at:]
            pkg.put(master, m)
    for layout in layouts_of(pkg):
        if 'type="sldNum"' in pkg.text(layout):
            continue
        add_to_tree(pkg, layout, lambda first: (
            f'<p:sp><p:nvSpPr><p:cNvPr id="{first}" name="Slide Number Placeholder"/><p:cNvSpPr><a:spLocks noGrp="1"/>'
            '</p:cNvSpPr><p:nvPr><p:ph type="sldNum" sz="quarter" idx="12"/></p:nvPr></p:nvSpPr><p:spPr/><p:txBody>'
            '<a:bodyPr/><a:lstStyle/><a:p><a:fld id="{B6F15528-21DE-4FAA-801E-634DDDAF4B2B}" type="slidenum"><a:rPr '
            'lang="en-US"/><a:t>‹#›</a:t></a:fld><a:endParaRPr lang="en-US"/></a:p></p:txBody></p:sp>'))
    for i, slide in enumerate(slides_of(pkg)):
        if 'type="sldNum"' in pkg.text(slide):
            continue
        add_to_tree(pkg, slide, lambda first, n=i + 1: (
            f'<p:sp><p:nvSpPr><p:cNvPr id="{first}" name="Slide Number Placeholder"/><p:cNvSpPr><a:spLocks noGrp="1"/>'
            '</p:cNvSpPr><p:nvPr><p:ph type="sldNum" sz="quarter" idx="12"/></p:nvPr></p:nvSpPr><p:spPr/><p:txBody>'
            '<a:bodyPr/><a:lstStyle/><a:p><a:fld id="{B6F15528-21DE-4FAA-801E-634DDDAF4B2B}" type="slidenum"><a:rPr '
            f'lang="en-US"/><a:t>{n}</a:t></a:fld><a:endParaRPr lang="en-US"/></a:p></p:txBody></p:sp>'))


SCHEME_NAMES = {"tx1": "dk1", "bg1": "lt1", "tx2": "dk2", "bg2": "lt2"}
STATED_FLAGS = [("b", "0"), ("i", "0"), ("u", "none"), ("strike", "noStrike"), ("cap", "none")]
STATED_BODY = ('<a:bodyPr spcFirstLastPara="1" wrap="square" lIns="91425" tIns="91425" rIns="91425" bIns="91425" '
               'anchorCtr="0"><a:noAutofit/></a:bodyPr>')


def explicit_looks(pkg):
    """Every look stated where it could be inherited, as decks written by other programs state it: text colours by
    the theme's own names (dk1, lt1) rather than through the colour map, every text level's flags (b="0", cap="none",
    ...) and Arial with its symbol font, every level of the master's text style in each layout placeholder's own list
    style, every placeholder's rectangle, and each slide placeholder's insets with autofit off."""
    def flags(match):
        tag = match.group(0)
        stated = "".join(f' {k}="{v}"' for k, v in STATED_FLAGS if not re.search(rf'\s{k}="', tag))
        return tag[:len("<a:defRPr")] + stated + tag[len("<a:defRPr"):]

    def fonts(match):
        body = match.group(2)
        if "<a:latin" in body or "<a:sym" in body:
            return match.group(0)
        fonts_xml = '<a:latin typeface="Arial"/><a:ea typeface="Arial"/><a:cs typeface="Arial"/><a:sym typeface="Arial"/>'
        at = re.search(r"<a:(hlinkClick|hlinkMouseOver|rtl|extLst)\b", body)
        body = body[:at.start()] + fonts_xml + body[at.start():] if at else body + fonts_xml
        return match.group(1) + body + "</a:defRPr>"

    def rectangle(match):
        sp = match.group(0)
        if "<p:ph" not in sp:
            return sp
        spr = re.search(r"<p:spPr\s*/>|<p:spPr\b[^>]*>.*?</p:spPr>", sp, re.S)
        if not spr or re.search(r"<a:(prstGeom|custGeom)\b", spr.group(0)):
            return sp
        return sp.replace(spr.group(0), after_box(spr.group(0), '<a:prstGeom prst="rect"><a:avLst/></a:prstGeom>'), 1)

    # Each layout placeholder states every level of its kind's master text style in its own list style.
    styles = {}
    for master in masters_of(pkg):
        m = pkg.text(master)
        for kind in ("titleStyle", "bodyStyle", "otherStyle"):
            found = re.search(rf"<p:{kind}>(.*?)</p:{kind}>", m, re.S)
            styles[(master, kind)] = re.sub(r"<a:extLst>.*?</a:extLst>", "", found.group(1), flags=re.S) if found else ""
    for layout in layouts_of(pkg):
        rels = pkg.text(rels_name(layout)) if rels_name(layout) in pkg.parts else ""
        target = [a["Target"] for _, a in rel_targets(rels) if a.get("Type") == MASTER_TYPE]
        if not target:
            continue
        master = os.path.normpath(os.path.join(os.path.dirname(layout), target[0]))

        def levels(match, master=master):
            sp = match.group(0)
            ph = re.search(r"<p:ph\b[^>]*>", sp)
            if not ph or not re.search(r"<a:lstStyle\s*/>", sp):
                return sp
            kind = re.search(r'type="(\w+)"', ph.group(0))
            kind = kind.group(1) if kind else "body"
            style = ("titleStyle" if kind in ("title", "ctrTitle") else
                     "otherStyle" if kind in ("dt", "ftr", "sldNum", "hdr") else "bodyStyle")
            return re.sub(r"<a:lstStyle\s*/>", "<a:lstStyle>" + styles.get((master, style), "") + "</a:lstStyle>", sp,
                          count=1)
        pkg.put(layout, re.sub(r"<p:sp>.*?</p:sp>", levels, pkg.text(layout), flags=re.S))
    for name in masters_of(pkg) + layouts_of(pkg) + slides_of(pkg):
        t = pkg.text(name)
        t = re.sub(r'(<a:schemeClr val=")(tx1|bg1|tx2|bg2)"', lambda m: m.group(1) + SCHEME_NAMES[m.group(2)] + '"', t)
        t = re.sub(r"<a:defRPr\b[^>]*?/?>", flags, t)
        t = re.sub(r"<a:defRPr\b([^>]*)/>", r"<a:defRPr\1></a:defRPr>", t)
        t = re.sub(r"(<a:defRPr\b[^>]*>)(.*?)</a:defRPr>", lambda m: fonts(m), t, flags=re.S)
        t = re.sub(r"<p:sp>.*?</p:sp>", rectangle, t, flags=re.S)
        if name in slides_of(pkg):
            t = re.sub(r"(<p:nvPr>\s*<p:ph\b.*?<p:txBody>)\s*<a:bodyPr\s*/>", r"\g<1>" + STATED_BODY, t, flags=re.S)
        pkg.put(name, t)


def styled_colours(pkg):
    """Master text styles in theme colours other than the text colour: titles in tx2, bodies in a darker accent1,
    other text in accent2; every level of each style."""
    colours = {"titleStyle": '<a:schemeClr val="tx2"/>',
               "bodyStyle": '<a:schemeClr val="accent1"><a:lumMod val="75000"/></a:schemeClr>',
               "otherStyle": '<a:schemeClr val="accent2"/>'}
    for master in masters_of(pkg):
        m = pkg.text(master)
        for kind, colour in colours.items():
            found = re.search(rf"<p:{kind}>.*?</p:{kind}>", m, re.S)
            if not found:
                continue
            style = re.sub(r"<a:defRPr\b([^>]*)/>", r"<a:defRPr\1></a:defRPr>", found.group(0))
            style = re.sub(r"(<a:defRPr\b[^>]*>)(?:<a:solidFill>.*?</a:solidFill>)?",
                           lambda d: d.group(1) + "<a:solidFill>" + colour + "</a:solidFill>", style, flags=re.S)
            m = m.replace(found.group(0), style, 1)
        pkg.put(master, m)


PROMPT_LOOKS = {"title": ("tx2", 3600, "Georgia"), "other": ("accent2", 1600, "Georgia"),
                "body": ("dk2", 2000, "Trebuchet MS")}


def styled_prompts(pkg):
    """Layout placeholders whose list styles give their prompt text a colour, size, typeface, bold and italic of their
    own, as designers style templates: titles, bodies and the placeholders the model does not list (chart, table,
    diagram, media) alike, three levels each."""
    def styled(match):
        sp = match.group(0)
        ph = re.search(r"<p:ph\b[^>]*>", sp)
        if not ph or "<a:lstStyle/>" not in sp:
            return sp
        kind = re.search(r'type="(\w+)"', ph.group(0))
        kind = kind.group(1) if kind else "body"
        colour, size, face = PROMPT_LOOKS["title" if kind in ("title", "ctrTitle") else
                                          "other" if kind in ("dt", "ftr", "sldNum", "hdr") else "body"]
        levels = "".join(f'<a:lvl{n}pPr><a:defRPr sz="{size - 200 * (n - 1)}" b="1" i="1"><a:solidFill>'
                         f'<a:schemeClr val="{colour}"/></a:solidFill><a:latin typeface="{face}"/></a:defRPr></a:lvl{n}pPr>' for n in (1, 2, 3))
        return sp.replace("<a:lstStyle/>", "<a:lstStyle>" + levels + "</a:lstStyle>", 1)
    for layout in layouts_of(pkg):
        pkg.put(layout, re.sub(r"<p:sp>.*?</p:sp>", styled, pkg.text(layout), flags=re.S))


def bare_masters(pkg):
    """Masters without text styles and a presentation without a default text style, as minimal writers make them:
    every text look falls back to what a reader assumes."""
    for master in masters_of(pkg):
        pkg.put(master, re.sub(r"<p:txStyles>.*?</p:txStyles>", "", pkg.text(master), flags=re.S))
    for name in [n for n in pkg.names if re.match(r"ppt/presentation\.xml$", n)]:
        pkg.put(name, re.sub(r"<p:defaultTextStyle>.*?</p:defaultTextStyle>", "", pkg.text(name), flags=re.S))


def many_layouts(pkg, masters=10, layouts=30, slides=60):
    """Thirty layouts on the master (its own, then copies of their shapes under new names), nine more masters with
    their own themes and copies of those layouts, and sixty more slides, each with a title, going round the layouts
    of every master."""
    master = master_of(pkg)
    own = [n for n in layouts_of(pkg)]
    bodies = []
    for name in own:
        m = re.search(r"</p:grpSpPr>(.*)</p:spTree>", pkg.text(name), re.S)
        bodies.append(m.group(1) if m else "")
    for i in range(len(own), layouts):
        add_layout(pkg, master, bodies[i % len(bodies)] if bodies else "", f"Layout {i + 1}")
    themes = [(f"{t[0]} {k + 1}",) + tuple(t[1:]) for k in range(masters) for t in THEMES][: masters - 1]
    multi_master(pkg, themes)
    every = layouts_of(pkg)
    for i in range(slides):
        add_slide(pkg, every[(i * 7) % len(every)], ph_shape(2, "Title 1", '<p:ph type="title"/>', text=f"Slide {i + 1}"))


# ---------------------------------------------------------------------------
# Kinds of deck whose looks sit in deeper levels, in run properties beyond colour and size, in placeholder kinds
# other than title and body, and in geometry of their own.

# Child slots of run and paragraph properties, in schema order; the names of one slot replace each other.
RPR_SLOTS = [("ln",), ("noFill", "solidFill", "gradFill", "blipFill", "pattFill", "grpFill"), ("effectLst", "effectDag"),
             ("highlight",), ("uLnTx", "uLn"), ("uFillTx", "uFill"), ("latin",), ("ea",), ("cs",), ("sym",),
             ("hlinkClick",), ("hlinkMouseOver",), ("rtl",), ("extLst",)]
PPR_SLOTS = [("lnSpc",), ("spcBef",), ("spcAft",), ("buClrTx", "buClr"), ("buSzTx", "buSzPct", "buSzPts"),
             ("buFontTx", "buFont"), ("buNone", "buAutoNum", "buChar", "buBlip"), ("tabLst",), ("defRPr",), ("extLst",)]


def children(inner):
    """The top-level elements of an element's content, as (local name, markup)."""
    found, depth, start, name = [], 0, 0, None
    for m in re.finditer(r"<(/?)(\w+):(\w+)\b[^>]*?(/?)>", inner):
        closing, _, local, empty = m.groups()
        if closing:
            depth -= 1
            if depth == 0:
                found.append((name, inner[start:m.end()]))
        elif empty:
            if depth == 0:
                found.append((local, m.group(0)))
        else:
            if depth == 0:
                start, name = m.start(), local
            depth += 1
    return found


def with_children(element, slots, added, attrs=""):
    """The element (<a:x .../> or <a:x ...>...</a:x>) with the added children in their slots, replacing what holds
    those slots, and attributes added where the element lacks them."""
    head = re.match(r"<(\w+:\w+)\b([^>]*?)(/?)>", element)
    tag, own, empty = head.group(1), head.group(2), head.group(3)
    inner = "" if empty else element[head.end():element.rfind("</")]
    for k, v in re.findall(r'(\w+)="([^"]*)"', attrs):
        if not re.search(rf'\s{k}="', own):
            own += f' {k}="{v}"'

    def slot(name):
        return next((i for i, s in enumerate(slots) if name in s), len(slots))
    kept = [(n, x) for n, x in children(inner) if slot(n) not in {slot(a) for a, _ in added}]
    ordered = sorted(kept + list(added), key=lambda c: slot(c[0]))
    return f"<{tag}{own}>" + "".join(x for _, x in ordered) + f"</{tag}>"


def restyle_level(style, n, ppr_added=(), rpr_added=(), ppr_attrs="", rpr_attrs=""):
    """A list style (its markup) whose level n has the added paragraph and run properties; the level is made where the
    style lacks it."""
    level = re.search(rf"<a:lvl{n}pPr\b[^>]*/>|<a:lvl{n}pPr\b[^>]*>.*?</a:lvl{n}pPr>", style, re.S)
    old = level.group(0) if level else f"<a:lvl{n}pPr/>"
    inner = "" if old.endswith("/>") else old[old.index(">") + 1:old.rfind("</")]
    d = [x for name, x in children(inner) if name == "defRPr"]
    rpr = with_children(d[0] if d else "<a:defRPr/>", RPR_SLOTS, rpr_added, rpr_attrs)
    new_level = with_children(old, PPR_SLOTS, list(ppr_added) + [("defRPr", rpr)], ppr_attrs)
    if level:
        return style.replace(old, new_level, 1)
    # a new level goes after the levels before it
    at = max((m.end() for k in range(1, n) for m in re.finditer(rf"</a:lvl{k}pPr>|<a:lvl{k}pPr\b[^>]*/>", style)),
             default=None)
    if at is None:
        at = style.index(">") + 1
    return style[:at] + new_level + style[at:]


def solid(colour, mods=""):
    return f'<a:solidFill><a:schemeClr val="{colour}">{mods}</a:schemeClr></a:solidFill>'


def master_styles(pkg, kind, edit):
    """Applies edit to the master text style of the kind (titleStyle, bodyStyle, otherStyle) on every master."""
    for master in masters_of(pkg):
        m = pkg.text(master)
        found = re.search(rf"<p:{kind}>.*?</p:{kind}>|<p:{kind}\s*/>", m, re.S)
        if found:
            pkg.put(master, m.replace(found.group(0), edit(found.group(0)), 1))


def append_to_slide_bodies(pkg, paragraphs):
    """Appends the paragraphs to every body or content placeholder with a text body on every slide."""
    def appended(match):
        sp = match.group(0)
        if placeholder_kind(sp) not in ("body", "obj") or "</p:txBody>" not in sp:
            return sp
        return sp.replace("</p:txBody>", paragraphs + "</p:txBody>", 1)
    for slide in slides_of(pkg):
        pkg.put(slide, re.sub(r"<p:sp>.*?</p:sp>", appended, pkg.text(slide), flags=re.S))


def placeholder_kind(sp):
    ph = re.search(r"<p:ph\b[^>]*>", sp)
    if not ph:
        return None
    kind = re.search(r'type="(\w+)"', ph.group(0))
    return kind.group(1) if kind else "body"


DEEP_LEVELS = [  # level: colour, size, bold, italic, bullet colour, bullet font
    (2, ("accent2", ""), 2400, "0", "1", "accent1", "+mj-lt"),
    (3, ("accent3", '<a:lumMod val="75000"/>'), 2000, "1", "0", "tx2", "Wingdings"),
    (4, ("tx2", ""), 1800, "0", "0", "accent5", "+mn-lt"),
    (5, ("accent6", '<a:lumMod val="50000"/>'), 1600, "1", "1", "accent6", "Arial"),
]


def deep_levels(pkg):
    """Looks that change level by level: the masters' body levels 2 to 5 each in a theme colour, size, weight and
    slant of their own with bullets coloured by the theme and set in theme fonts, each layout body's list style a look
    of its own at level 2, and paragraphs at levels 1 to 5 in every slide body."""
    def body(style):
        for n, (colour, mods), size, b, i, bullet, font in DEEP_LEVELS:
            style = restyle_level(style, n, [("buClr", f'<a:buClr><a:schemeClr val="{bullet}"/></a:buClr>'),
                                             ("buFont", f'<a:buFont typeface="{font}"/>'),
                                             ("buChar", '<a:buChar char="&#8226;"/>')],
                                  [("solidFill", solid(colour, mods))], rpr_attrs=f'sz="{size}" b="{b}" i="{i}"')
        return style
    master_styles(pkg, "bodyStyle", body)
    for layout in layouts_of(pkg):
        def lst(match):
            sp = match.group(0)
            if placeholder_kind(sp) not in ("body", "obj"):
                return sp
            style = re.search(r"<a:lstStyle\s*/>|<a:lstStyle>.*?</a:lstStyle>", sp, re.S)
            if not style:
                return sp
            s = style.group(0) if not style.group(0).endswith("/>") else "<a:lstStyle></a:lstStyle>"
            s = restyle_level(s, 2, rpr_added=[("solidFill", solid("accent4")), ("latin", '<a:latin typeface="+mj-lt"/>')],
                              rpr_attrs='sz="2200" u="sng"')
            return sp.replace(style.group(0), s, 1)
        pkg.put(layout, re.sub(r"<p:sp>.*?</p:sp>", lst, pkg.text(layout), flags=re.S))
    append_to_slide_bodies(pkg, "".join(f'<a:p><a:pPr lvl="{n - 1}"/><a:r><a:rPr lang="en-US"/><a:t>Level {n} text'
                                        '</a:t></a:r></a:p>' for n in range(1, 6)))


def capital_titles(pkg):
    """Titles and second body levels in capitals, as designs set them: the masters' title style and the second level
    of their body style state cap="all"."""
    master_styles(pkg, "titleStyle", lambda s: restyle_level(s, 1, rpr_attrs='cap="all"'))
    master_styles(pkg, "bodyStyle", lambda s: restyle_level(s, 2, rpr_attrs='cap="all"'))


def zero_margins(pkg):
    """Paragraphs that state no margin and no indent where their level hangs its text: the masters' body level 2
    hangs by a bullet's width, and every slide body gains a second-level paragraph stating marL="0" indent="0"."""
    master_styles(pkg, "bodyStyle", lambda s: restyle_level(s, 2, ppr_attrs='marL="742950" indent="-285750"'))
    append_to_slide_bodies(pkg, '<a:p><a:pPr marL="0" lvl="1" indent="0"><a:buNone/></a:pPr><a:r><a:rPr lang="en-US"/>'
                                '<a:t>Flush second level</a:t></a:r></a:p>')


def text_effects(pkg):
    """Run properties beyond colour and size in theme colours: titles outlined and shadowed, body text with a
    coloured underline and bullets in a theme font, other text highlighted; and on every slide a text with a
    hyperlink (coloured through the map's hlink), a gradient fill, an outline and a highlight in theme colours."""
    master_styles(pkg, "titleStyle", lambda s: restyle_level(s, 1, rpr_added=[
        ("ln", '<a:ln w="9525">' + solid("accent2") + "</a:ln>"),
        ("effectLst", '<a:effectLst><a:outerShdw blurRad="38100" dist="38100" dir="2700000"><a:schemeClr val="accent3">'
                      '<a:alpha val="50000"/></a:schemeClr></a:outerShdw></a:effectLst>')]))
    master_styles(pkg, "bodyStyle", lambda s: restyle_level(s, 1, [
        ("buClr", '<a:buClr><a:schemeClr val="accent5"/></a:buClr>'), ("buFont", '<a:buFont typeface="+mj-lt"/>'),
        ("buChar", '<a:buChar char="&#8211;"/>')], [("uFill", '<a:uFill>' + solid("accent4") + "</a:uFill>")],
        rpr_attrs='u="sng"'))
    master_styles(pkg, "otherStyle", lambda s: restyle_level(s, 1, rpr_added=[
        ("highlight", '<a:highlight><a:schemeClr val="accent6"><a:lumMod val="40000"/><a:lumOff val="60000"/>'
                      '</a:schemeClr></a:highlight>')]))
    for slide in slides_of(pkg):
        rid = add_relationship(pkg, slide, REL_NS + "/hyperlink", "https://example.com/")
        t = pkg.text(slide)
        if 'TargetMode="External"' not in pkg.text(rels_name(slide)).split(rid)[1].split("/>")[0]:
            r = pkg.text(rels_name(slide))
            pkg.put(rels_name(slide), r.replace(f'Target="https://example.com/"/>',
                                                'Target="https://example.com/" TargetMode="External"/>'))
        add_to_tree(pkg, slide, lambda first, r=rid: (
            f'<p:sp><p:nvSpPr><p:cNvPr id="{first}" name="Effects text"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr>'
            '<p:spPr><a:xfrm><a:off x="4572000" y="5486400"/><a:ext cx="4114800" cy="914400"/></a:xfrm><a:prstGeom '
            'prst="rect"><a:avLst/></a:prstGeom></p:spPr><p:txBody><a:bodyPr wrap="square"/><a:lstStyle/><a:p>'
            f'<a:r><a:rPr lang="en-US"><a:hlinkClick r:id="{r}"/></a:rPr><a:t>a link </a:t></a:r>'
            '<a:r><a:rPr lang="en-US" b="1"><a:gradFill><a:gsLst><a:gs pos="0"><a:schemeClr val="accent1"/></a:gs>'
            '<a:gs pos="100000"><a:schemeClr val="accent2"/></a:gs></a:gsLst><a:lin ang="0" scaled="0"/></a:gradFill>'
            '</a:rPr><a:t>a gradient </a:t></a:r><a:r><a:rPr lang="en-US"><a:ln w="12700">' + solid("accent3") +
            '</a:ln>' + solid("bg1") + '</a:rPr><a:t>an outline </a:t></a:r><a:r><a:rPr lang="en-US"><a:highlight>'
            '<a:schemeClr val="accent4"/></a:highlight></a:rPr><a:t>a highlight</a:t></a:r></a:p></p:txBody></p:sp>'))


def placeholder_kinds(pkg):
    """A layout of the first master with placeholders of the kinds besides title and body: content (obj), picture,
    clip art, diagram, media, a vertical half-size body and a body with a custom prompt; two slides on it, one filling
    the content and the vertical body, one binding a body by idx alone to the custom-prompt body and one to the clip
    art placeholder."""
    master = masters_of(pkg)[0]
    prompt = ('<a:lstStyle><a:lvl1pPr marL="0" indent="0"><a:buNone/><a:defRPr sz="2000" i="1"><a:solidFill>'
              '<a:schemeClr val="accent2"/></a:solidFill></a:defRPr></a:lvl1pPr></a:lstStyle>')
    layout = add_layout(pkg, master, ph_shape(2, "Title 1", '<p:ph type="title"/>') +
                        ph_shape(3, "Content Placeholder 2", '<p:ph idx="1"/>', (457200, 1600200, 4038600, 2286000),
                                 text="Click to add content") +
                        ph_shape(4, "Picture Placeholder 3", '<p:ph type="pic" idx="2"/>', (4648200, 1600200, 2019300, 1143000),
                                 text="Picture") +
                        ph_shape(5, "Vertical Text 4", '<p:ph type="body" orient="vert" sz="half" idx="4"/>',
                                 (6705600, 1600200, 1981200, 4525963), '<a:bodyPr vert="eaVert"/>', "Vertical body") +
                        ph_shape(6, "Clip Art 5", '<p:ph type="clipArt" idx="5"/>', (4648200, 2819400, 2019300, 1066800),
                                 text="Clip art") +
                        ph_shape(7, "Diagram 6", '<p:ph type="dgm" idx="6"/>', (457200, 3962400, 2019300, 1143000),
                                 text="Diagram") +
                        ph_shape(8, "Media 7", '<p:ph type="media" idx="7"/>', (2590800, 3962400, 1905000, 1143000),
                                 text="Media") +
                        ph_shape(9, "Prompt 8", '<p:ph type="body" sz="quarter" idx="8" hasCustomPrompt="1"/>',
                                 (457200, 5181600, 6096000, 685800), '<a:bodyPr anchor="b"/>', "Type a caption here",
                                 prompt), "Placeholder Kinds")
    add_slide(pkg, layout, ph_shape(2, "Title 1", '<p:ph type="title"/>', text="Kinds of placeholder") +
              ph_shape(3, "Content 2", '<p:ph idx="1"/>', text="Content text") +
              ph_shape(5, "Vertical 4", '<p:ph type="body" orient="vert" sz="half" idx="4"/>', text="Vertical text"))
    add_slide(pkg, layout, ph_shape(2, "Title 1", '<p:ph type="title"/>', text="Bound by idx") +
              ph_shape(9, "Caption 8", '<p:ph type="body" sz="quarter" idx="8"/>', text="A caption") +
              ph_shape(6, "Clip 5", '<p:ph idx="5"/>', text="Text where clip art goes"))


CUSTOM_PATH = ('<a:custGeom><a:avLst/><a:gdLst/><a:ahLst/><a:cxnLst/><a:rect l="0" t="0" r="r" b="b"/><a:pathLst>'
               '<a:path w="100" h="100"><a:moveTo><a:pt x="10" y="0"/></a:moveTo><a:lnTo><a:pt x="100" y="0"/></a:lnTo>'
               '<a:lnTo><a:pt x="90" y="100"/></a:lnTo><a:lnTo><a:pt x="0" y="100"/></a:lnTo><a:close/></a:path>'
               '</a:pathLst></a:custGeom>')


def custom_geometry(pkg):
    """Geometry of a deck's own: every layout placeholder without geometry or fill of its own a slanted custom path
    with a theme fill and line; on every slide a group, scaled, holding a custom shape with text and a nested group."""
    markup = (CUSTOM_PATH + solid("accent3", '<a:lumMod val="20000"/><a:lumOff val="80000"/>') +
              '<a:ln w="12700">' + solid("accent3") + "</a:ln>")
    for name in layouts_of(pkg):
        def shaped(match):
            sp = match.group(0)
            kind = placeholder_kind(sp)
            if kind is None or kind in ("dt", "ftr", "sldNum"):
                return sp
            spr = re.search(r"<p:spPr\s*/>|<p:spPr\b[^>]*>.*?</p:spPr>", sp, re.S)
            if not spr or re.search(r"<a:(prstGeom|custGeom|solidFill|gradFill|noFill|blipFill|pattFill|ln)\b", spr.group(0)):
                return sp
            return sp.replace(spr.group(0), after_box(spr.group(0), markup), 1)
        pkg.put(name, re.sub(r"<p:sp>.*?</p:sp>", shaped, pkg.text(name), flags=re.S))

    def shape(sid, name, x, y, cx, cy, text):
        return (f'<p:sp><p:nvSpPr><p:cNvPr id="{sid}" name="{name}"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm>'
                f'<a:off x="{x}" y="{y}"/><a:ext cx="{cx}" cy="{cy}"/></a:xfrm>{CUSTOM_PATH}{solid("accent5")}'
                f'<a:ln w="19050">{solid("tx2")}</a:ln></p:spPr><p:txBody><a:bodyPr anchor="ctr"/><a:lstStyle/><a:p>'
                f'<a:r><a:rPr lang="en-US" sz="1400"><a:solidFill><a:schemeClr val="lt1"/></a:solidFill></a:rPr>'
                f'<a:t>{text}</a:t></a:r></a:p></p:txBody></p:sp>')
    for slide in slides_of(pkg):
        add_to_tree(pkg, slide, lambda first: (
            f'<p:grpSp><p:nvGrpSpPr><p:cNvPr id="{first}" name="Scaled group"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>'
            '<p:grpSpPr><a:xfrm rot="600000"><a:off x="5486400" y="4572000"/><a:ext cx="2743200" cy="1371600"/>'
            '<a:chOff x="0" y="0"/><a:chExt cx="5486400" cy="2743200"/></a:xfrm></p:grpSpPr>' +
            shape(first + 1, "Custom shape", 0, 0, 2743200, 2743200, "Custom") +
            f'<p:grpSp><p:nvGrpSpPr><p:cNvPr id="{first + 2}" name="Inner group"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>'
            '<p:grpSpPr><a:xfrm flipH="1"><a:off x="2743200" y="0"/><a:ext cx="2743200" cy="2743200"/>'
            '<a:chOff x="100" y="100"/><a:chExt cx="1371600" cy="1371600"/></a:xfrm></p:grpSpPr>' +
            shape(first + 3, "Inner shape", 100, 100, 1371600, 1371600, "Inner") + '</p:grpSp></p:grpSp>'))


BODY_LOOKS = [  # a layout body's text body: columns, rotation, upright text, autofit, wrap
    '<a:bodyPr numCol="2" spcCol="228600" anchor="ctr" anchorCtr="1"><a:normAutofit fontScale="85000" '
    'lnSpcReduction="10000"/></a:bodyPr>',
    '<a:bodyPr rot="5400000" upright="1" vert="vert" lIns="45720" rIns="45720"><a:spAutoFit/></a:bodyPr>',
    '<a:bodyPr wrap="none" anchor="b" tIns="0" bIns="0"><a:noAutofit/></a:bodyPr>',
]


def body_paragraphs(pkg):
    """Text bodies and paragraphs shaped in every way a level or a body can shape them: each layout body placeholder
    in turn two columns with autofit scaling, rotated upright text, or unwrapped text at the bottom; the masters' body
    levels 1 to 3 with line spacing, space before and after, margins, justified or right-aligned text, tab stops and
    numbered bullets; and in every slide body paragraphs at three levels, one with spacing and alignment of its own."""
    def body(style):
        style = restyle_level(style, 1, [("lnSpc", '<a:lnSpc><a:spcPct val="120000"/></a:lnSpc>'),
                                         ("spcAft", '<a:spcAft><a:spcPts val="600"/></a:spcAft>'),
                                         ("buAutoNum", '<a:buAutoNum type="arabicPeriod"/>')],
                              ppr_attrs='algn="just"')
        style = restyle_level(style, 2, [("spcBef", '<a:spcBef><a:spcPts val="1200"/></a:spcBef>'),
                                         ("tabLst", '<a:tabLst><a:tab pos="2743200" algn="ctr"/></a:tabLst>')],
                              ppr_attrs='algn="r"')
        return restyle_level(style, 3, [("lnSpc", '<a:lnSpc><a:spcPts val="2400"/></a:lnSpc>'),
                                        ("buAutoNum", '<a:buAutoNum type="romanLcParenR" startAt="3"/>')],
                             ppr_attrs='marL="1371600" indent="-457200"')
    master_styles(pkg, "bodyStyle", body)
    count = 0
    for layout in layouts_of(pkg):
        def shaped(match):
            nonlocal count
            sp = match.group(0)
            if placeholder_kind(sp) not in ("body", "obj") or not re.search(r"<a:bodyPr\b", sp):
                return sp
            look = BODY_LOOKS[count % len(BODY_LOOKS)]
            count += 1
            return re.sub(r"<a:bodyPr\b[^>]*/>|<a:bodyPr\b[^>]*>.*?</a:bodyPr>", look, sp, count=1, flags=re.S)
        pkg.put(layout, re.sub(r"<p:sp>.*?</p:sp>", shaped, pkg.text(layout), flags=re.S))
    append_to_slide_bodies(pkg, '<a:p><a:r><a:rPr lang="en-US"/><a:t>First level\tafter a tab</a:t></a:r></a:p>'
                           '<a:p><a:pPr lvl="1"/><a:r><a:rPr lang="en-US"/><a:t>Second level</a:t></a:r></a:p>'
                           '<a:p><a:pPr lvl="2" algn="ctr"><a:lnSpc><a:spcPct val="150000"/></a:lnSpc><a:spcBef>'
                           '<a:spcPts val="0"/></a:spcBef></a:pPr><a:r><a:rPr lang="en-US"/><a:t>Third level, centred'
                           '</a:t></a:r></a:p>')


def text_box_levels(pkg):
    """Text boxes whose looks change level by level: the presentation's default text style makes level 2 bold in
    accent2 and level 3 italic and underlined in tx2; every slide gets a text box whose own list style sizes its three
    levels and colours them in theme colours, with a paragraph at each level."""
    for name in [n for n in pkg.names if re.match(r"ppt/presentation\.xml$", n)]:
        p = pkg.text(name)
        found = re.search(r"<p:defaultTextStyle>.*?</p:defaultTextStyle>", p, re.S)
        if not found:
            continue
        style = restyle_level(found.group(0), 2, rpr_added=[("solidFill", solid("accent2"))], rpr_attrs='b="1"')
        style = restyle_level(style, 3, rpr_added=[("solidFill", solid("tx2"))], rpr_attrs='i="1" u="sng"')
        pkg.put(name, p.replace(found.group(0), style, 1))
    levels = ('<a:lstStyle><a:lvl1pPr><a:defRPr sz="2000"><a:solidFill><a:schemeClr val="accent1"/></a:solidFill>'
              '</a:defRPr></a:lvl1pPr><a:lvl2pPr marL="457200"><a:defRPr sz="1600" b="0"><a:latin typeface="+mj-lt"/>'
              '</a:defRPr></a:lvl2pPr><a:lvl3pPr marL="914400"><a:defRPr sz="1400"><a:solidFill><a:schemeClr val="accent6">'
              '<a:lumMod val="75000"/></a:schemeClr></a:solidFill></a:defRPr></a:lvl3pPr></a:lstStyle>')
    for slide in slides_of(pkg):
        add_to_tree(pkg, slide, lambda first: (
            f'<p:sp><p:nvSpPr><p:cNvPr id="{first}" name="Levelled text"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr>'
            '<p:spPr><a:xfrm><a:off x="457200" y="3657600"/><a:ext cx="4114800" cy="1371600"/></a:xfrm><a:prstGeom '
            f'prst="rect"><a:avLst/></a:prstGeom></p:spPr><p:txBody><a:bodyPr wrap="square"/>{levels}'
            '<a:p><a:r><a:rPr lang="en-US"/><a:t>Level one</a:t></a:r></a:p>'
            '<a:p><a:pPr lvl="1"/><a:r><a:rPr lang="en-US"/><a:t>Level two</a:t></a:r></a:p>'
            '<a:p><a:pPr lvl="2"/><a:r><a:rPr lang="en-US"/><a:t>Level three</a:t></a:r></a:p></p:txBody></p:sp>'))


def default_first_level(pkg):
    """The presentation's default text style sizes its first level at 24 points and colours it in a darkened accent2
    (a colour with modifiers); every slide gets a text box that states nothing of its own."""
    for name in [n for n in pkg.names if re.match(r"ppt/presentation\.xml$", n)]:
        p = pkg.text(name)
        found = re.search(r"<p:defaultTextStyle>.*?</p:defaultTextStyle>", p, re.S)
        if not found:
            continue
        style = restyle_level(found.group(0), 1, rpr_added=[("solidFill", solid("accent2", '<a:lumMod val="75000"/>'))])
        style = restyle_level(style, 2, rpr_added=[("solidFill", '<a:solidFill><a:srgbClr val="7030A0"/></a:solidFill>'),
                                                   ("latin", '<a:latin typeface="+mj-lt"/>')])
        first = re.search(r"<a:lvl1pPr\b.*?</a:lvl1pPr>", style, re.S)
        style = style.replace(first.group(0), re.sub(r'(<a:defRPr\b[^>]*?) sz="\d+"', r"\1", first.group(0)), 1)
        style = restyle_level(style, 1, rpr_attrs='sz="2400"')
        pkg.put(name, p.replace(found.group(0), style, 1))
    for slide in slides_of(pkg):
        add_to_tree(pkg, slide, lambda first: (
            f'<p:sp><p:nvSpPr><p:cNvPr id="{first}" name="Plain text"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr>'
            '<p:spPr><a:xfrm><a:off x="457200" y="457200"/><a:ext cx="4114800" cy="685800"/></a:xfrm><a:prstGeom '
            'prst="rect"><a:avLst/></a:prstGeom></p:spPr><p:txBody><a:bodyPr wrap="square"/><a:lstStyle/>'
            '<a:p><a:r><a:rPr lang="en-US"/><a:t>Plain words</a:t></a:r></a:p></p:txBody></p:sp>'
            f'<p:sp><p:nvSpPr><p:cNvPr id="{first + 1}" name="Plain shape"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr>'
            '<p:spPr><a:xfrm><a:off x="4800600" y="457200"/><a:ext cx="2743200" cy="914400"/></a:xfrm><a:prstGeom '
            'prst="roundRect"><a:avLst/></a:prstGeom><a:solidFill><a:schemeClr val="bg2"/></a:solidFill></p:spPr>'
            '<p:txBody><a:bodyPr/><a:lstStyle/><a:p><a:r><a:rPr lang="en-US"/><a:t>Shape words</a:t></a:r></a:p>'
            '<a:p><a:pPr lvl="1"/><a:r><a:rPr lang="en-US" sz="1400"/><a:t>Second level</a:t></a:r></a:p></p:txBody></p:sp>'))


COLOUR_MAPS = [None,
               'bg1="dk1" tx1="lt1" bg2="dk2" tx2="lt2" accent1="accent1" accent2="accent2" accent3="accent3" '
               'accent4="accent4" accent5="accent5" accent6="accent6" hlink="hlink" folHlink="folHlink"',
               'bg1="lt1" tx1="dk1" bg2="dk2" tx2="lt2" accent1="accent1" accent2="accent2" accent3="accent3" '
               'accent4="accent4" accent5="accent5" accent6="accent6" hlink="hlink" folHlink="folHlink"']


def mapped_colours_shape(first, label):
    """A text in the colours a colour map moves (tx1, tx2, bg1 on bg2, an accent) and a shape in mapped colours."""
    def run(colour, text):
        return f'<a:r><a:rPr lang="en-US">{solid(colour)}</a:rPr><a:t>{text}</a:t></a:r>'
    return (f'<p:sp><p:nvSpPr><p:cNvPr id="{first}" name="Mapped {label}"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr>'
            '<p:spPr><a:xfrm><a:off x="457200" y="4572000"/><a:ext cx="3657600" cy="685800"/></a:xfrm><a:prstGeom '
            'prst="rect"><a:avLst/></a:prstGeom>' + solid("bg2") + '</p:spPr><p:txBody><a:bodyPr wrap="square"/>'
            '<a:lstStyle/><a:p>' + run("tx1", "text ") + run("tx2", "second ") + run("bg1", "back ") +
            run("accent1", "accent") + '</a:p><a:p><a:r><a:rPr lang="en-US"/><a:t>plain</a:t></a:r></a:p></p:txBody>'
            '</p:sp>'
            f'<p:sp><p:nvSpPr><p:cNvPr id="{first + 1}" name="Mapped shape {label}"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr>'
            '<p:spPr><a:xfrm><a:off x="4572000" y="4572000"/><a:ext cx="1371600" cy="685800"/></a:xfrm><a:prstGeom '
            'prst="ellipse"><a:avLst/></a:prstGeom>' + solid("accent2") + '<a:ln w="19050">' + solid("tx2") +
            '</a:ln></p:spPr></p:sp>')


def set_colour_map(pkg, name, mapping):
    t = pkg.text(name)
    over = (f"<p:clrMapOvr><a:overrideClrMapping {mapping}/></p:clrMapOvr>" if mapping
            else "<p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr>")
    if "<p:clrMapOvr>" in t:
        t = re.sub(r"<p:clrMapOvr>.*?</p:clrMapOvr>", over, t, count=1, flags=re.S)
    else:
        t = t.replace("</p:cSld>", "</p:cSld>" + over, 1)
    pkg.put(name, t)


def layout_colour_maps(pkg):
    """Colour maps that change from layout to layout: in turn the master's, light text on dark, and the second
    background and text the other way round (accents keep their names: the model keeps the four text and background
    entries of a map); a text and a shape in mapped colours on every layout and slide; every third slide
    states the master's map."""
    maps_in_turn(pkg, lambda i: COLOUR_MAPS[i % 3] or False, lambda i: None if i % 3 == 2 else False)


def maps_in_turn(pkg, layout_map, slide_map, layout_edit=None):
    """The i-th layout and slide in the colour maps layout_map(i) and slide_map(i) give (None: the master's stated,
    False: left as they are), layout_edit (if any) applied to every layout shape, a text and a shape in mapped colours on
    every layout and slide."""
    for parts, map_of, edit in ((layouts_of(pkg), layout_map, layout_edit), (slides_of(pkg), slide_map, None)):
        for i, part in enumerate(parts):
            mapping = map_of(i)
            if mapping is not False:
                set_colour_map(pkg, part, mapping)
            if edit:
                edit_shapes(pkg, [part], edit)
            add_to_tree(pkg, part, lambda first, n=part: mapped_colours_shape(first, os.path.basename(n)[:-4]))


def placeholder_looks(pkg):
    """Master and layout placeholders (dates, footers and slide numbers aside) without a geometry or fill of their
    own take in turn a picture fill, a pattern, a radial gradient on a snipped box, a dashed line, a shadow without
    fill and a bevelled, extruded 3-D box, all in theme colours."""
    def looks(name):
        rid = None

        def picture():
            nonlocal rid
            if rid is None:
                rid = add_relationship(pkg, name, IMAGE_TYPE, craft_image(pkg))
            return (f'<a:blipFill dpi="0" rotWithShape="1"><a:blip r:embed="{rid}"><a:alphaModFix amt="40000"/>'
                    '</a:blip><a:srcRect/><a:stretch><a:fillRect/></a:stretch></a:blipFill>')
        return [
            picture,
            lambda: ('<a:pattFill prst="wdDnDiag"><a:fgClr><a:schemeClr val="accent2"><a:lumMod val="60000"/>'
                     '<a:lumOff val="40000"/></a:schemeClr></a:fgClr><a:bgClr><a:schemeClr val="bg1"/></a:bgClr>'
                     '</a:pattFill>'),
            lambda: ('<a:prstGeom prst="snip2SameRect"><a:avLst/></a:prstGeom><a:gradFill rotWithShape="1"><a:gsLst>'
                     '<a:gs pos="0"><a:schemeClr val="accent1"><a:tint val="30000"/></a:schemeClr></a:gs><a:gs '
                     'pos="100000"><a:schemeClr val="accent5"><a:lumMod val="60000"/></a:schemeClr></a:gs></a:gsLst>'
                     '<a:path path="circle"><a:fillToRect l="50000" t="50000" r="50000" b="50000"/></a:path>'
                     '</a:gradFill>'),
            lambda: ('<a:ln w="25400" cap="rnd">' + solid("accent4") + '<a:prstDash val="dash"/><a:round/>'
                     '<a:tailEnd type="triangle"/></a:ln>'),
            lambda: ('<a:noFill/><a:effectLst><a:outerShdw blurRad="63500" dist="25400" dir="5400000" algn="t" '
                     'rotWithShape="0"><a:schemeClr val="tx1"><a:alpha val="35000"/></a:schemeClr></a:outerShdw>'
                     '</a:effectLst>'),
            lambda: ('<a:prstGeom prst="rect"><a:avLst/></a:prstGeom>' + solid("bg2") + '<a:scene3d><a:camera '
                     'prst="orthographicFront"/><a:lightRig rig="threePt" dir="t"/></a:scene3d><a:sp3d '
                     'extrusionH="25400" contourW="6350"><a:bevelT w="38100" h="25400"/><a:extrusionClr><a:schemeClr '
                     'val="accent6"/></a:extrusionClr><a:contourClr><a:schemeClr val="accent1"/></a:contourClr>'
                     '</a:sp3d>'),
        ]
    turn = 0
    for name in masters_of(pkg) + layouts_of(pkg):
        kinds = looks(name)
        t = pkg.text(name)

        def restyle(match):
            nonlocal turn
            sp = match.group(0)
            if "<p:ph" not in sp or re.search(r'<p:ph\b[^>]*type="(dt|ftr|sldNum)"', sp):
                return sp
            spr = re.search(r"<p:spPr\s*/>|<p:spPr\b[^>]*>.*?</p:spPr>", sp, re.S)
            if not spr or re.search(r"<a:(prstGeom|custGeom|solidFill|gradFill|noFill|blipFill|pattFill|ln|effectLst|"
                                    r"scene3d|sp3d)\b", spr.group(0)):
                return sp
            markup = kinds[turn % len(kinds)]()
            turn += 1
            return sp.replace(spr.group(0), after_box(spr.group(0), markup), 1)
        pkg.put(name, re.sub(r"<p:sp>.*?</p:sp>", restyle, t, flags=re.S))


DARK_MAP = COLOUR_MAPS[1]
LIGHT_MAP = DARK_MAP.replace('bg1="dk1" tx1="lt1" bg2="dk2" tx2="lt2"', 'bg1="lt1" tx1="dk1" bg2="lt2" tx2="dk2"')


def dark_masters(pkg):
    """Masters that put light text on dark themselves, as dark templates do: each master's own colour map maps the
    text onto the light slots and the backgrounds onto the dark ones, its background is the theme's first background
    style in bg1; every third layout maps light text on dark back the other way; a text and a shape in mapped
    colours on every master, layout and slide."""
    for master in masters_of(pkg):
        m = pkg.text(master)
        m = re.sub(r"<p:clrMap\b[^>]*/>", f"<p:clrMap {DARK_MAP}/>", m, count=1)
        m = re.sub(r"<p:bg>.*?</p:bg>", "", m, count=1, flags=re.S)
        m = re.sub(r"(<p:cSld\b[^>]*>)", r'\g<1><p:bg><p:bgRef idx="1001"><a:schemeClr val="bg1"/></p:bgRef></p:bg>',
                   m, count=1)
        pkg.put(master, m)
        add_to_tree(pkg, master, lambda first, n=master: mapped_colours_shape(first, os.path.basename(n)[:-4]))
    for i, layout in enumerate(layouts_of(pkg)):
        if i % 3 == 2:
            set_colour_map(pkg, layout, LIGHT_MAP)
        add_to_tree(pkg, layout, lambda first, n=layout: mapped_colours_shape(first, os.path.basename(n)[:-4]))
    for slide in slides_of(pkg):
        add_to_tree(pkg, slide, lambda first, n=slide: mapped_colours_shape(first, os.path.basename(n)[:-4]))


MODDED_STYLES = {  # master text style: (level, scheme colour, modifiers)
    "titleStyle": [(1, "tx1", '<a:lumMod val="75000"/><a:lumOff val="25000"/>')],
    "bodyStyle": [(1, "tx1", '<a:lumMod val="65000"/><a:lumOff val="35000"/>'), (2, "tx2", '<a:lumMod val="50000"/>'),
                  (3, "accent1", '<a:shade val="50000"/><a:satMod val="150000"/>')],
    "otherStyle": [(1, "bg1", '<a:lumMod val="50000"/>')],
}


def modded_colours(pkg):
    """Theme colours with the modifiers templates put on them: the master text styles in tx1 lightened (lumMod and
    lumOff), tx2 darkened, an accent shaded and saturated, bg1 darkened; the masters' dates, footers and numbers in
    tx1 tinted; layout subtitles and bodies in bg2 shaded with the hue turned, layout titles filled with accent1 at a
    transparency; on every slide a shape filled with bg1 darkened, lined in tx1 lightened, with a text in accent2
    lightened."""
    for kind, levels in MODDED_STYLES.items():
        def edit(style, levels=levels):
            if style.endswith("/>"):
                tag = re.match(r"<(\w+:\w+)", style).group(1)
                style = f"<{tag}></{tag}>"
            for n, colour, mods in levels:
                style = restyle_level(style, n, rpr_added=[("solidFill", solid(colour, mods))])
            return style
        master_styles(pkg, kind, edit)

    def lst_colour(sp, colour, mods):
        style = re.search(r"<a:lstStyle\s*/>|<a:lstStyle>.*?</a:lstStyle>", sp, re.S)
        if not style:
            return sp
        s = style.group(0) if not style.group(0).endswith("/>") else "<a:lstStyle></a:lstStyle>"
        return sp.replace(style.group(0), restyle_level(s, 1, rpr_added=[("solidFill", solid(colour, mods))]), 1)
    for master in masters_of(pkg):
        def footers(match):
            sp = match.group(0)
            if placeholder_kind(sp) not in ("dt", "ftr", "sldNum"):
                return sp
            return lst_colour(sp, "tx1", '<a:tint val="75000"/>')
        pkg.put(master, re.sub(r"<p:sp>.*?</p:sp>", footers, pkg.text(master), flags=re.S))
    for layout in layouts_of(pkg):
        def looks(match):
            sp = match.group(0)
            kind = placeholder_kind(sp)
            if kind in ("subTitle", "body", "obj"):
                return lst_colour(sp, "bg2", '<a:shade val="25000"/><a:hueOff val="600000"/>')
            if kind in ("title", "ctrTitle"):
                spr = re.search(r"<p:spPr\s*/>|<p:spPr\b[^>]*>.*?</p:spPr>", sp, re.S)
                if spr and not re.search(r"<a:(solidFill|gradFill|noFill|blipFill|pattFill)\b", spr.group(0)):
                    return sp.replace(spr.group(0), after_box(spr.group(0), solid("accent1", '<a:alpha val="30000"/>')),
                                      1)
            return sp
        pkg.put(layout, re.sub(r"<p:sp>.*?</p:sp>", looks, pkg.text(layout), flags=re.S))
    for slide in slides_of(pkg):
        add_to_tree(pkg, slide, lambda first: (
            f'<p:sp><p:nvSpPr><p:cNvPr id="{first}" name="Modded colours"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr>'
            '<a:xfrm><a:off x="457200" y="5029200"/><a:ext cx="2743200" cy="685800"/></a:xfrm><a:prstGeom '
            'prst="rect"><a:avLst/></a:prstGeom>' + solid("bg1", '<a:lumMod val="85000"/>') + '<a:ln w="12700">' +
            solid("tx1", '<a:lumMod val="50000"/><a:lumOff val="50000"/>') + '</a:ln></p:spPr><p:txBody><a:bodyPr/>'
            '<a:lstStyle/><a:p><a:r><a:rPr lang="en-US">' + solid("accent2", '<a:lumMod val="60000"/><a:lumOff '
            'val="40000"/>') + '</a:rPr><a:t>modded</a:t></a:r></a:p></p:txBody></p:sp>'))


SCRIPT_FONTS = {"majorFont": [("Jpan", "Yu Gothic Light"), ("Hang", "Malgun Gothic"), ("Hans", "DengXian Light"),
                              ("Arab", "Times New Roman"), ("Hebr", "Times New Roman"), ("Thai", "Angsana New")],
                "minorFont": [("Jpan", "Yu Gothic"), ("Hang", "Malgun Gothic"), ("Hans", "DengXian"),
                              ("Arab", "Arial"), ("Hebr", "Arial"), ("Thai", "Cordia New")]}


def script_fonts(pkg):
    """Font schemes as PowerPoint's themes write them: no East Asian or complex-script typeface of their own, a
    typeface per script instead; on every slide a text of Japanese, Korean, Chinese, Arabic, Hebrew and Thai runs in
    the minor and major slots, with their languages; the masters' and layouts' own text boxes in the major font."""
    for theme in themes_of(pkg):
        t = pkg.text(theme)
        for slot, fonts in SCRIPT_FONTS.items():
            found = re.search(rf"<a:{slot}>.*?</a:{slot}>", t, re.S)
            if not found:
                continue
            f = re.sub(r"<a:font\b[^>]*/>", "", found.group(0))
            f = re.sub(r'<a:ea typeface="[^"]*"', '<a:ea typeface=""', f, count=1)
            f = re.sub(r'<a:cs typeface="[^"]*"', '<a:cs typeface=""', f, count=1)
            f = f.replace(f"</a:{slot}>", "".join(f'<a:font script="{s}" typeface="{face}"/>' for s, face in fonts) +
                          f"</a:{slot}>")
            t = t.replace(found.group(0), f, 1)
        pkg.put(theme, t)

    def run(lang, text, faces):
        return f'<a:r><a:rPr lang="{lang}" altLang="en-US">{faces}</a:rPr><a:t>{text}</a:t></a:r>'
    runs = (run("ja-JP", "日本語 ", '<a:latin typeface="+mn-lt"/><a:ea typeface="+mn-ea"/>') +
            run("ko-KR", "한국어 ", '<a:ea typeface="+mj-ea"/>') +
            run("zh-CN", "中文 ", '<a:ea typeface="+mn-ea"/><a:cs typeface="+mn-cs"/>') +
            run("ar-SA", "عربي ", '<a:cs typeface="+mn-cs"/>') + run("he-IL", "עברית ", '<a:cs typeface="+mj-cs"/>') +
            run("th-TH", "ภาษาไทย", '<a:cs typeface="+mn-cs"/>'))
    for slide in slides_of(pkg):
        add_to_tree(pkg, slide, lambda first: (
            f'<p:sp><p:nvSpPr><p:cNvPr id="{first}" name="Scripts"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr>'
            '<p:spPr><a:xfrm><a:off x="457200" y="4572000"/><a:ext cx="5486400" cy="914400"/></a:xfrm><a:prstGeom '
            f'prst="rect"><a:avLst/></a:prstGeom></p:spPr><p:txBody><a:bodyPr wrap="square"/><a:lstStyle/><a:p>{runs}'
            '</a:p></p:txBody></p:sp>'))
    for name in masters_of(pkg) + layouts_of(pkg):
        add_to_tree(pkg, name, lambda first, n=name: (
            f'<p:sp><p:nvSpPr><p:cNvPr id="{first}" name="Major text {os.path.basename(n)[:-4]}"/><p:cNvSpPr '
            'txBox="1"/><p:nvPr userDrawn="1"/></p:nvSpPr><p:spPr><a:xfrm><a:off x="457200" y="6096000"/><a:ext '
            'cx="3657600" cy="457200"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr><p:txBody>'
            '<a:bodyPr wrap="square"/><a:lstStyle/><a:p><a:r><a:rPr lang="en-US"><a:latin typeface="+mj-lt"/>'
            '<a:ea typeface="+mj-ea"/><a:cs typeface="+mj-cs"/></a:rPr><a:t>Heading font</a:t></a:r><a:r><a:rPr '
            'lang="ja-JP" altLang="en-US"><a:ea typeface="+mj-ea"/></a:rPr><a:t>見出し</a:t></a:r></a:p></p:txBody>'
            '</p:sp>'))


def picture_looks(pkg):
    """Pictures with theme-coloured looks on every master, layout and slide: one outlined in accent1 with a glow in
    accent2 at a transparency, an outer shadow in tx1 and a reflection; one drawn through the theme's style matrix
    (line and effect references in accent3); one with a dashed outline in tx2 darkened on a rounded box."""
    def pic(sid, name, rid, x, sp_pr_tail, style=""):
        return (f'<p:pic><p:nvPicPr><p:cNvPr id="{sid}" name="{name}"/><p:cNvPicPr><a:picLocks noChangeAspect="1"/>'
                f'</p:cNvPicPr><p:nvPr/></p:nvPicPr><p:blipFill><a:blip r:embed="{rid}"/><a:stretch><a:fillRect/>'
                f'</a:stretch></p:blipFill><p:spPr><a:xfrm><a:off x="{x}" y="3657600"/><a:ext cx="914400" '
                f'cy="914400"/></a:xfrm>{sp_pr_tail}</p:spPr>{style}</p:pic>')
    for name in masters_of(pkg) + layouts_of(pkg) + slides_of(pkg):
        rid = add_relationship(pkg, name, IMAGE_TYPE, craft_image(pkg))
        label = os.path.basename(name)[:-4]
        add_to_tree(pkg, name, lambda first, r=rid, label=label: (
            pic(first, f"Looked picture {label}", r, 5486400,
                '<a:prstGeom prst="rect"><a:avLst/></a:prstGeom><a:ln w="38100">' + solid("accent1") + '</a:ln>'
                '<a:effectLst><a:glow rad="101600"><a:schemeClr val="accent2"><a:satMod val="175000"/><a:alpha '
                'val="40000"/></a:schemeClr></a:glow><a:outerShdw blurRad="50800" dist="38100" dir="2700000" '
                'algn="tl" rotWithShape="0"><a:schemeClr val="tx1"><a:alpha val="40000"/></a:schemeClr>'
                '</a:outerShdw><a:reflection blurRad="6350" stA="50000" endA="300" endPos="55500" dist="101600" '
                'dir="5400000" sy="-100000" algn="bl" rotWithShape="0"/></a:effectLst>') +
            pic(first + 1, f"Styled picture {label}", r, 6629400, '<a:prstGeom prst="ellipse"><a:avLst/></a:prstGeom>',
                '<p:style><a:lnRef idx="2"><a:schemeClr val="accent3"/></a:lnRef><a:fillRef idx="1"><a:schemeClr '
                'val="accent3"/></a:fillRef><a:effectRef idx="2"><a:schemeClr val="accent3"/></a:effectRef><a:fontRef '
                'idx="minor"><a:schemeClr val="lt1"/></a:fontRef></p:style>') +
            pic(first + 2, f"Dashed picture {label}", r, 7772400,
                '<a:prstGeom prst="roundRect"><a:avLst/></a:prstGeom><a:ln w="19050">' +
                solid("tx2", '<a:lumMod val="75000"/>') + '<a:prstDash val="sysDash"/></a:ln>')))


def group_fills(pkg):
    """Groups filled in a theme colour whose shapes take the group's fill (a:grpFill), one of them outlined in the
    group's colour too, beside a nested group of its own fill, on every master, layout and slide."""
    def child(sid, name, x, fill, line=""):
        return (f'<p:sp><p:nvSpPr><p:cNvPr id="{sid}" name="{name}"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm>'
                f'<a:off x="{x}" y="3200400"/><a:ext cx="914400" cy="457200"/></a:xfrm><a:prstGeom prst="rect">'
                f'<a:avLst/></a:prstGeom>{fill}{line}</p:spPr><p:txBody><a:bodyPr/><a:lstStyle/><a:p><a:r><a:rPr '
                f'lang="en-US"/><a:t>{name}</a:t></a:r></a:p></p:txBody></p:sp>')

    def group(sid, name, x, width, fill, inner):
        return (f'<p:grpSp><p:nvGrpSpPr><p:cNvPr id="{sid}" name="{name}"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>'
                f'<p:grpSpPr><a:xfrm><a:off x="{x}" y="3200400"/><a:ext cx="{width}" cy="457200"/><a:chOff '
                f'x="{x}" y="3200400"/><a:chExt cx="{width}" cy="457200"/></a:xfrm>{fill}</p:grpSpPr>{inner}</p:grpSp>')
    for name in masters_of(pkg) + layouts_of(pkg) + slides_of(pkg):
        label = os.path.basename(name)[:-4]
        add_to_tree(pkg, name, lambda first, label=label: group(
            first, f"Filled group {label}", 457200, 3657600, solid("accent3", '<a:lumMod val="75000"/>'),
            child(first + 1, "Group fill", 457200, "<a:grpFill/>") +
            child(first + 2, "Group fill outlined", 1371600, "<a:grpFill/>",
                  '<a:ln w="12700">' + solid("tx2") + '</a:ln>') +
            group(first + 3, f"Nested group {label}", 2286000, 1828800, solid("accent6"),
                  child(first + 4, "Nested fill", 2286000, "<a:grpFill/>") +
                  child(first + 5, "Own fill", 3200400, solid("accent1")))))


def style_part(tag, text_colour, fill, border, bold="", italic="", font="minor"):
    tx = f'<a:tcTxStyle{bold}{italic}><a:fontRef idx="{font}"/>{text_colour}</a:tcTxStyle>' if text_colour else ""
    return f'<a:{tag}>{tx}<a:tcStyle>{border}{fill}</a:tcStyle></a:{tag}>'


CRAFT_PARTS_STYLE = "{4F5A2C1E-55AA-4B7C-9D21-5C0FFEE55A02}"
EDGE = "".join(f'<a:{side}><a:lnRef idx="1"><a:schemeClr val="accent1"/></a:lnRef></a:{side}>'
               for side in ("left", "right", "top", "bottom", "insideH", "insideV"))
TABLE_STYLE_PARTS = (
    f'<a:tblStyle styleId="{CRAFT_PARTS_STYLE}" styleName="Crafted Every Part"><a:tblBg><a:fillRef idx="2">'
    '<a:schemeClr val="accent1"/></a:fillRef></a:tblBg>' +
    style_part("wholeTbl", '<a:schemeClr val="tx1"/>', '<a:fill>' + solid("accent1", '<a:tint val="20000"/>') +
               '</a:fill>', f"<a:tcBdr>{EDGE}</a:tcBdr>") +
    style_part("band1H", "", '<a:fill>' + solid("accent1", '<a:tint val="40000"/>') + '</a:fill>', "") +
    style_part("band2H", '<a:schemeClr val="dk2"/>', "", "") +
    style_part("band1V", "", '<a:fill>' + solid("accent4", '<a:tint val="40000"/>') + '</a:fill>', "") +
    style_part("band2V", "", '<a:fillRef idx="1"><a:schemeClr val="accent6"/></a:fillRef>', "") +
    style_part("lastCol", '<a:schemeClr val="lt1"/>', '<a:fill>' + solid("accent2") + '</a:fill>', "", bold=' b="on"') +
    style_part("firstCol", '<a:schemeClr val="lt1"/>', '<a:fill>' + solid("accent3") + '</a:fill>', "",
               italic=' i="on"', font="major") +
    style_part("lastRow", '<a:schemeClr val="tx2"/>', '<a:fill>' + solid("bg2") + '</a:fill>',
               '<a:tcBdr><a:top><a:ln w="50800"><a:solidFill><a:schemeClr val="accent5"/></a:solidFill></a:ln>'
               '</a:top></a:tcBdr>', bold=' b="on"') +
    style_part("seCell", '<a:schemeClr val="accent6"/>', "", "") +
    style_part("swCell", '<a:schemeClr val="accent5"/>', "", "", italic=' i="on"') +
    style_part("firstRow", '<a:schemeClr val="bg1"/>', '<a:fill>' + solid("tx2") + '</a:fill>',
               '<a:tcBdr><a:bottom><a:ln w="38100"><a:solidFill><a:schemeClr val="accent2"/></a:solidFill></a:ln>'
               '</a:bottom></a:tcBdr>', bold=' b="on"', font="major") +
    style_part("neCell", '<a:schemeClr val="accent4"/>', "", "") +
    style_part("nwCell", '<a:schemeClr val="accent3"><a:lumMod val="50000"/></a:schemeClr>', "", "") +
    '</a:tblStyle>')


def table_style_parts(pkg):
    """A table style of the package's own with every part (background, whole table, bands, first and last rows and
    columns, corner cells), in theme colours, fill and line references to the theme's style matrix and the theme's
    fonts; on every slide a four by four table of it with every flag on, and one of it banded by columns only."""
    theme_table_styles_part(pkg)
    t = pkg.text("ppt/tableStyles.xml")
    if CRAFT_PARTS_STYLE not in t:
        pkg.put("ppt/tableStyles.xml", t.replace("</a:tblStyleLst>", TABLE_STYLE_PARTS + "</a:tblStyleLst>"))

    def frame(first, name, flags, y):
        cell = ('<a:tc><a:txBody><a:bodyPr/><a:lstStyle/><a:p><a:r><a:rPr lang="en-US"/><a:t>{}</a:t></a:r></a:p>'
                '</a:txBody><a:tcPr/></a:tc>')
        rows = "".join('<a:tr h="304800">' + "".join(cell.format(f"r{r}c{c}") for c in range(4)) + "</a:tr>"
                       for r in range(4))
        return (f'<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id="{first}" name="{name}"/><p:cNvGraphicFramePr>'
                '<a:graphicFrameLocks noGrp="1"/></p:cNvGraphicFramePr><p:nvPr/></p:nvGraphicFramePr><p:xfrm><a:off '
                f'x="457200" y="{y}"/><a:ext cx="3657600" cy="1219200"/></p:xfrm><a:graphic><a:graphicData '
                f'uri="http://schemas.openxmlformats.org/drawingml/2006/table"><a:tbl><a:tblPr {flags}>'
                f'<a:tableStyleId>{CRAFT_PARTS_STYLE}</a:tableStyleId></a:tblPr><a:tblGrid>' +
                '<a:gridCol w="914400"/>' * 4 + f'</a:tblGrid>{rows}</a:tbl></a:graphicData></a:graphic>'
                '</p:graphicFrame>')
    for slide in slides_of(pkg):
        add_to_tree(pkg, slide, lambda first: (
            frame(first, "Every part table", 'firstRow="1" lastRow="1" firstCol="1" lastCol="1" bandRow="1" bandCol="1"',
                  3962400) + frame(first + 1, "Column bands table", 'bandCol="1"', 5334000)))


def pic_shape(sid, name, ph, rid, sp_pr="<p:spPr/>", crop=""):
    return (f'<p:pic><p:nvPicPr><p:cNvPr id="{sid}" name="{name}"/><p:cNvPicPr><a:picLocks noGrp="1" '
            f'noChangeAspect="1"/></p:cNvPicPr><p:nvPr>{ph}</p:nvPr></p:nvPicPr><p:blipFill><a:blip r:embed="{rid}"/>'
            f'{crop}<a:stretch><a:fillRect/></a:stretch></p:blipFill>{sp_pr}</p:pic>')


def picture_placeholders(pkg):
    """A layout of the first master with an oval picture placeholder (a theme-coloured line and a shadow), a rounded
    one with a dashed line, a content placeholder and a caption; two slides on it: pictures filling the oval without a
    box of their own, the rounded one with a box and a crop of their own and the content placeholder, then a picture in
    the oval with a plain look of its own beside the rounded placeholder left empty."""
    master = masters_of(pkg)[0]
    oval = ('<a:prstGeom prst="ellipse"><a:avLst/></a:prstGeom><a:ln w="38100">' + solid("accent2") + '</a:ln>'
            '<a:effectLst><a:outerShdw blurRad="50800" dist="38100" dir="2700000"><a:schemeClr val="tx1"><a:alpha '
            'val="40000"/></a:schemeClr></a:outerShdw></a:effectLst>')
    rounded = ('<a:prstGeom prst="roundRect"><a:avLst/></a:prstGeom><a:ln w="19050">' + solid("tx2") +
               '<a:prstDash val="sysDash"/></a:ln>')
    layout = add_layout(pkg, master, ph_shape(2, "Title 1", '<p:ph type="title"/>') +
                        ph_shape(3, "Picture Placeholder 2", '<p:ph type="pic" idx="13"/>',
                                 (457200, 1600200, 2743200, 2743200), '<a:bodyPr anchor="ctr"/>', "Picture", look=oval) +
                        ph_shape(4, "Picture Placeholder 3", '<p:ph type="pic" sz="quarter" idx="14"/>',
                                 (3429000, 1600200, 2743200, 2057400), text="Picture", look=rounded) +
                        ph_shape(5, "Content Placeholder 4", '<p:ph idx="1"/>', (6400800, 1600200, 2286000, 4525963),
                                 text="Content") +
                        ph_shape(6, "Text Placeholder 5", '<p:ph type="body" sz="quarter" idx="15"/>',
                                 (457200, 4572000, 5715000, 685800), text="Caption"), "Picture Placeholders")
    own_box = ('<p:spPr><a:xfrm><a:off x="3429000" y="1828800"/><a:ext cx="2743200" cy="1600200"/></a:xfrm></p:spPr>')
    in_content = ('<p:spPr><a:xfrm><a:off x="6400800" y="2286000"/><a:ext cx="2286000" cy="2286000"/></a:xfrm>'
                  '</p:spPr>')
    plain = ('<p:spPr><a:prstGeom prst="rect"><a:avLst/></a:prstGeom><a:ln><a:noFill/></a:ln></p:spPr>')
    slides = [
        add_slide(pkg, layout, ph_shape(2, "Title 1", '<p:ph type="title"/>', text="Pictures in placeholders") +
                  pic_shape(3, "Picture 2", '<p:ph type="pic" idx="13"/>', "RID") +
                  pic_shape(4, "Picture 3", '<p:ph type="pic" sz="quarter" idx="14"/>', "RID", own_box,
                            '<a:srcRect t="12000" b="12000"/>') +
                  pic_shape(5, "Picture 4", '<p:ph idx="1"/>', "RID", in_content) +
                  ph_shape(6, "Caption 5", '<p:ph type="body" sz="quarter" idx="15"/>', text="A caption")),
        add_slide(pkg, layout, ph_shape(2, "Title 1", '<p:ph type="title"/>', text="A plain picture") +
                  pic_shape(3, "Picture 2", '<p:ph type="pic" idx="13"/>', "RID", plain) +
                  ph_shape(4, "Picture Placeholder 3", '<p:ph type="pic" sz="quarter" idx="14"/>')),
    ]
    for slide in slides:
        rid = add_relationship(pkg, slide, IMAGE_TYPE, craft_image(pkg))
        pkg.put(slide, pkg.text(slide).replace('r:embed="RID"', f'r:embed="{rid}"'))


def right_to_left(pkg):
    """Right-to-left text: the masters' title and first two body levels right to left and right-aligned in the
    theme's complex-script font, the themes naming one; every slide body gets Arabic and Hebrew paragraphs at two
    levels, and every slide a right-to-left text box mixing Arabic with Latin digits."""
    for theme in themes_of(pkg):
        t = pkg.text(theme)
        t = re.sub(r'(<a:(major|minor)Font>.*?<a:cs typeface=")[^"]*"', r'\g<1>Arial"', t, flags=re.S)
        pkg.put(theme, t)
    def rtl_level(style, n, face):
        own = re.compile(rf'(<a:lvl{n}pPr\b[^>]*?)\s(?:rtl|algn)="[^"]*"')
        while own.search(style):
            style = own.sub(r"\g<1>", style, count=1)
        return restyle_level(style, n, rpr_added=[("cs", f'<a:cs typeface="{face}"/>')], ppr_attrs='rtl="1" algn="r"')
    master_styles(pkg, "titleStyle", lambda s: rtl_level(s, 1, "+mj-cs"))
    master_styles(pkg, "bodyStyle", lambda s: rtl_level(rtl_level(s, 1, "+mn-cs"), 2, "+mn-cs"))
    arabic = ('<a:p><a:pPr rtl="1"/><a:r><a:rPr lang="ar-SA"><a:cs typeface="+mn-cs"/></a:rPr><a:t>نص عربي من اليمين</a:t>'
              '</a:r></a:p><a:p><a:pPr lvl="1" rtl="1"/><a:r><a:rPr lang="he-IL"/><a:t>טקסט בעברית</a:t></a:r></a:p>')
    append_to_slide_bodies(pkg, arabic)
    for slide in slides_of(pkg):
        add_to_tree(pkg, slide, lambda first: (
            f'<p:sp><p:nvSpPr><p:cNvPr id="{first}" name="Right to left"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr>'
            '<p:spPr><a:xfrm><a:off x="4572000" y="4572000"/><a:ext cx="4114800" cy="685800"/></a:xfrm><a:prstGeom '
            'prst="rect"><a:avLst/></a:prstGeom></p:spPr><p:txBody><a:bodyPr wrap="square" rtlCol="1"/><a:lstStyle/>'
            '<a:p><a:pPr algn="r" rtl="1"/><a:r><a:rPr lang="ar-SA" b="1"><a:cs typeface="+mj-cs"/></a:rPr><a:t>العدد '
            '</a:t></a:r><a:r><a:rPr lang="en-US"/><a:t>2026</a:t></a:r></a:p></p:txBody></p:sp>'))


def table_texts_frame(first, style_id):
    """A 4 x 3 table whose cells carry looks of their own over the table style's: runs in theme colours and theme
    fonts, bold and italic, several paragraphs; fills and borders in theme colours, margins, an anchor, vertical
    text; a cell spanning two columns and one spanning two rows."""
    def cell(paragraphs, props="/>", attrs=""):
        return (f'<a:tc{attrs}><a:txBody><a:bodyPr/><a:lstStyle/>{paragraphs}</a:txBody><a:tcPr{props}</a:tc>')

    def para(*runs, ppr=""):
        return "<a:p>" + ppr + "".join(runs) + "</a:p>"

    def run(text, rpr="/>"):
        # rpr: the run properties' attributes after the language and their end ("/>" or ">...</a:rPr>")
        return f'<a:r><a:rPr lang="en-US"{rpr}<a:t>{text}</a:t></a:r>'

    plain = "/>"
    border = ('><a:lnL w="12700">' + solid("accent3") + '</a:lnL><a:lnB w="28575"><a:solidFill><a:schemeClr '
              'val="tx2"/></a:solidFill><a:prstDash val="dash"/></a:lnB>' + solid("accent1", '<a:lumMod val="40000"/>'
              '<a:lumOff val="60000"/>') + '</a:tcPr>')
    rows = [
        cell(para(run("Head", ' b="1">' + solid("accent1") + '<a:latin typeface="+mj-lt"/></a:rPr>')), " anchor=\"ctr\"/>",
             ' gridSpan="2"') + cell(para(run("x")), "/>", ' hMerge="1"') +
        cell(para(run("Third", ' i="1">' + solid("tx2") + '</a:rPr>')), border),
        cell(para(run("Two rows", '>' + solid("accent2") + '</a:rPr>')), ' vert="vert270"/>', ' rowSpan="2"') +
        cell(para(run("first ", '>' + solid("dk2") + '</a:rPr>'), run("second", ' b="0"' + plain)) +
             para(run("next line", ' sz="1000"><a:latin typeface="+mn-lt"/></a:rPr>'), ppr='<a:pPr algn="r"/>'),
             ' marL="182880" marR="0" marT="91440" marB="0"/>') +
        cell(para(run("filled")), '>' + solid("accent6") + '</a:tcPr>'),
        cell(para(run("merged")), "/>", ' vMerge="1"') + cell(para(run("plain", plain))) +
        cell(para(run("caps", ' cap="all" u="sng">' + solid("bg2") + '</a:rPr>')), '><a:noFill/></a:tcPr>'),
        cell(para(run("last", plain))) + cell(para(run("row", ' i="1"' + plain))) + cell("<a:p><a:endParaRPr lang="
                                                                                      '"en-US"/></a:p>'),
    ]
    body = "".join(f'<a:tr h="370840">{r}</a:tr>' for r in rows)
    return (f'<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id="{first}" name="Table with looks"/><p:cNvGraphicFramePr>'
            '<a:graphicFrameLocks noGrp="1"/></p:cNvGraphicFramePr><p:nvPr/></p:nvGraphicFramePr><p:xfrm><a:off '
            'x="457200" y="3657600"/><a:ext cx="5486400" cy="1483360"/></p:xfrm><a:graphic><a:graphicData '
            'uri="http://schemas.openxmlformats.org/drawingml/2006/table"><a:tbl><a:tblPr firstRow="1" bandRow="1" '
            f'lastCol="1"><a:tableStyleId>{style_id}</a:tableStyleId></a:tblPr><a:tblGrid><a:gridCol w="1828800"/>'
            f'<a:gridCol w="1828800"/><a:gridCol w="1828800"/></a:tblGrid>{body}</a:tbl></a:graphicData></a:graphic>'
            '</p:graphicFrame>')


def grouped_table(first):
    """A group scaled to half its children's size holding a 2 x 2 table whose cells carry looks of their own (a
    tinted theme fill, a run in a theme colour and font) and a shape with text."""
    def cell(text, rpr="/>", props="/>"):
        return (f'<a:tc><a:txBody><a:bodyPr/><a:lstStyle/><a:p><a:r><a:rPr lang="en-US"{rpr}<a:t>{text}</a:t></a:r>'
                f'</a:p></a:txBody><a:tcPr{props}</a:tc>')
    rows = ('<a:tr h="741680">' + cell("Grouped", ' b="1">' + solid("accent2") + '<a:latin typeface="+mj-lt"/></a:rPr>',
                                       '>' + solid("accent5", '<a:lumMod val="20000"/><a:lumOff val="80000"/>') +
                                       '</a:tcPr>') + cell("cell") + '</a:tr>'
            '<a:tr h="741680">' + cell("lower", ' i="1">' + solid("tx2") + '</a:rPr>') + cell("") + '</a:tr>')
    return (f'<p:grpSp><p:nvGrpSpPr><p:cNvPr id="{first}" name="Group with a table"/><p:cNvGrpSpPr/><p:nvPr/>'
            '</p:nvGrpSpPr><p:grpSpPr><a:xfrm><a:off x="6400800" y="457200"/><a:ext cx="2286000" cy="1143000"/>'
            '<a:chOff x="0" y="0"/><a:chExt cx="4572000" cy="2286000"/></a:xfrm></p:grpSpPr>'
            f'<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id="{first + 1}" name="Grouped table"/><p:cNvGraphicFramePr>'
            '<a:graphicFrameLocks noGrp="1"/></p:cNvGraphicFramePr><p:nvPr/></p:nvGraphicFramePr><p:xfrm><a:off x="0" '
            'y="0"/><a:ext cx="4572000" cy="1483360"/></p:xfrm><a:graphic><a:graphicData uri="http://schemas.openxmlformats'
            '.org/drawingml/2006/table"><a:tbl><a:tblPr firstRow="1" bandRow="1"><a:tableStyleId>{5C22544A-7EE6-4342-'
            'B048-85BDC9FD1C3A}</a:tableStyleId></a:tblPr><a:tblGrid><a:gridCol w="2286000"/><a:gridCol w="2286000"/>'
            f'</a:tblGrid>{rows}</a:tbl></a:graphicData></a:graphic></p:graphicFrame>'
            f'<p:sp><p:nvSpPr><p:cNvPr id="{first + 2}" name="Grouped caption"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr>'
            '<a:xfrm><a:off x="0" y="1600200"/><a:ext cx="4572000" cy="685800"/></a:xfrm><a:prstGeom prst="rect">'
            '<a:avLst/></a:prstGeom>' + solid("accent1") + '</p:spPr><p:txBody><a:bodyPr/><a:lstStyle/><a:p><a:r>'
            '<a:rPr lang="en-US"/><a:t>Caption</a:t></a:r></a:p></p:txBody></p:sp></p:grpSp>')


def empty_shapes_tree(first):
    """Shapes without text drawn through the theme's style matrix (light text from the font reference): one without
    a text body, one with an empty body, one whose empty body's list style colours and sets the typeface of its text;
    and a plain rectangle without text."""
    def shape(i, name, preset, y, body=""):
        return (f'<p:sp><p:nvSpPr><p:cNvPr id="{first + i}" name="{name}"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr>'
                f'<a:xfrm><a:off x="6400800" y="{y}"/><a:ext cx="2286000" cy="548640"/></a:xfrm><a:prstGeom '
                f'prst="{preset}"><a:avLst/></a:prstGeom></p:spPr><p:style><a:lnRef idx="2"><a:schemeClr val="accent1">'
                '<a:shade val="50000"/></a:schemeClr></a:lnRef><a:fillRef idx="1"><a:schemeClr val="accent1"/></a:fillRef>'
                '<a:effectRef idx="0"><a:schemeClr val="accent1"/></a:effectRef><a:fontRef idx="minor"><a:schemeClr '
                f'val="lt1"/></a:fontRef></p:style>{body}</p:sp>')
    return (shape(0, "Empty arrow", "rightArrow", 1828800) +
            shape(1, "Empty body", "roundRect", 2468880, '<p:txBody><a:bodyPr rtlCol="0" anchor="ctr"/><a:lstStyle/><a:p>'
                  '<a:pPr algn="ctr"/><a:endParaRPr lang="en-US"/></a:p></p:txBody>') +
            shape(2, "Empty listed", "ellipse", 3108960, '<p:txBody><a:bodyPr anchor="ctr"/><a:lstStyle><a:lvl1pPr>'
                  '<a:defRPr>' + solid("accent6") + '<a:latin typeface="+mj-lt"/></a:defRPr></a:lvl1pPr></a:lstStyle>'
                  '<a:p><a:endParaRPr lang="en-US" dirty="0"/></a:p></p:txBody>') +
            f'<p:sp><p:nvSpPr><p:cNvPr id="{first + 3}" name="Empty plain"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr>'
            '<a:xfrm><a:off x="6400800" y="3749040"/><a:ext cx="2286000" cy="548640"/></a:xfrm><a:prstGeom prst="rect">'
            '<a:avLst/></a:prstGeom>' + solid("accent2") + '</p:spPr></p:sp>')


def empty_shapes(pkg):
    """Shapes without text, drawn through the style matrix and plain, on every slide and layout."""
    for part in slides_of(pkg) + layouts_of(pkg):
        add_to_tree(pkg, part, empty_shapes_tree)


def table_texts(pkg):
    """Tables whose cells carry looks of their own over a table style (the package's own themed style, then the
    built-in accent style, in turn) on every slide: runs in theme colours and fonts, fills and borders in theme
    colours, margins, anchors, vertical text and merged cells; and a table with such cells in a scaled group."""
    theme_table_styles_part(pkg)
    for i, slide in enumerate(slides_of(pkg)):
        style = CRAFT_TABLE_STYLE if i % 2 == 0 else "{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}"
        add_to_tree(pkg, slide, lambda first, s=style: table_texts_frame(first, s))
        add_to_tree(pkg, slide, grouped_table)


def external_link(pkg, part, target):
    """A hyperlink relationship of the part to an outside target."""
    rid = add_relationship(pkg, part, REL_NS + "/hyperlink", target)
    name = rels_name(part)
    pkg.put(name, pkg.text(name).replace(f'Id="{rid}" Type="{REL_NS}/hyperlink" Target="{target}"/>',
                                         f'Id="{rid}" Type="{REL_NS}/hyperlink" Target="{target}" '
                                         'TargetMode="External"/>'))
    return rid


def links(pkg):
    """Every way a slide links: on every slide a text whose runs go to the next slide, jump to the first, link an
    address on hover, mail and open another deck (and one underlined in a theme colour); a button going back to the
    previous slide with a hover jump; an action button to the next slide; a button that plays a sound; and a picture
    linking an address."""
    slides = slides_of(pkg)
    image = craft_image(pkg)
    for i, slide in enumerate(slides):
        following = posixpath.basename(slides[(i + 1) % len(slides)])
        previous = posixpath.basename(slides[i - 1])
        r_next = add_relationship(pkg, slide, REL_NS + "/slide", following)
        r_prev = add_relationship(pkg, slide, REL_NS + "/slide", previous)
        r_url = external_link(pkg, slide, "https://example.org/linked")
        r_mail = external_link(pkg, slide, "mailto:someone@example.com?subject=Slides")
        r_deck = external_link(pkg, slide, "Other%20deck.pptx")
        r_pic = add_relationship(pkg, slide, REL_NS + "/image", image)
        r_sound = add_relationship(pkg, slide, REL_NS + "/audio", craft_sound(pkg))
        jump = '<a:hlinkClick r:id="" action="ppaction://hlinkshowjump?jump={}"/>'
        next_jump = jump.format("nextslide").replace("/>", ' highlightClick="1"/>')
        add_to_tree(pkg, slide, lambda first: (
            f'<p:sp><p:nvSpPr><p:cNvPr id="{first}" name="Links text"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr>'
            '<p:spPr><a:xfrm><a:off x="457200" y="5943600"/><a:ext cx="5486400" cy="457200"/></a:xfrm><a:prstGeom '
            'prst="rect"><a:avLst/></a:prstGeom></p:spPr><p:txBody><a:bodyPr wrap="square"/><a:lstStyle/><a:p>'
            f'<a:r><a:rPr lang="en-US"><a:hlinkClick r:id="{r_next}" action="ppaction://hlinksldjump"/></a:rPr>'
            '<a:t>next slide</a:t></a:r>'
            f'<a:r><a:rPr lang="en-US" b="1">{jump.format("firstslide")}</a:rPr><a:t> first</a:t></a:r>'
            f'<a:r><a:rPr lang="en-US"><a:hlinkMouseOver r:id="{r_url}"/></a:rPr><a:t> hover</a:t></a:r>'
            f'<a:r><a:rPr lang="en-US"><a:hlinkClick r:id="{r_mail}"/></a:rPr><a:t> mail</a:t></a:r>'
            f'<a:r><a:rPr lang="en-US"><a:hlinkClick r:id="{r_deck}" action="ppaction://hlinkpres?slideindex=1&amp;'
            'slidetitle="/></a:rPr><a:t> other deck</a:t></a:r><a:r><a:rPr lang="en-US"/><a:t> plain</a:t></a:r>'
            '<a:r><a:rPr lang="en-US" u="sng"><a:uFill>' + solid("accent2") + '</a:uFill></a:rPr><a:t> underlined'
            '</a:t></a:r>'
            '</a:p></p:txBody></p:sp>'
            f'<p:sp><p:nvSpPr><p:cNvPr id="{first + 1}" name="Back button"><a:hlinkClick r:id="{r_prev}" '
            f'action="ppaction://hlinksldjump"/><a:hlinkHover r:id="" action="ppaction://hlinkshowjump?jump=lastslide"/>'
            '</p:cNvPr><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm><a:off x="6096000" y="5943600"/><a:ext '
            'cx="1143000" cy="457200"/></a:xfrm><a:prstGeom prst="roundRect"><a:avLst/></a:prstGeom>' +
            solid("accent3") + '</p:spPr><p:txBody><a:bodyPr anchor="ctr"/><a:lstStyle/><a:p><a:pPr algn="ctr"/><a:r>'
            '<a:rPr lang="en-US"/><a:t>Back</a:t></a:r></a:p></p:txBody></p:sp>'
            f'<p:sp><p:nvSpPr><p:cNvPr id="{first + 2}" name="Action Button: Forward or Next">'
            f'{next_jump}</p:cNvPr><p:cNvSpPr/><p:nvPr/>'
            '</p:nvSpPr><p:spPr><a:xfrm><a:off x="7315200" y="5943600"/><a:ext cx="457200" cy="457200"/></a:xfrm>'
            '<a:prstGeom prst="actionButtonForwardNext"><a:avLst/></a:prstGeom>' + solid("accent1") + '</p:spPr></p:sp>'
            f'<p:pic><p:nvPicPr><p:cNvPr id="{first + 3}" name="Linked picture"><a:hlinkClick r:id="{r_url}"/>'
            '</p:cNvPr><p:cNvPicPr><a:picLocks noChangeAspect="1"/></p:cNvPicPr><p:nvPr/></p:nvPicPr><p:blipFill>'
            f'<a:blip r:embed="{r_pic}"/><a:stretch><a:fillRect/></a:stretch></p:blipFill><p:spPr><a:xfrm><a:off '
            'x="8001000" y="5943600"/><a:ext cx="457200" cy="457200"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/>'
            '</a:prstGeom></p:spPr></p:pic>'
            f'<p:sp><p:nvSpPr><p:cNvPr id="{first + 4}" name="Sound button"><a:hlinkClick r:id="" '
            f'action="ppaction://noaction" highlightClick="1"><a:snd r:embed="{r_sound}" name="chime.wav"/>'
            '</a:hlinkClick></p:cNvPr><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm><a:off x="8001000" y="5334000"/>'
            '<a:ext cx="457200" cy="457200"/></a:xfrm><a:prstGeom prst="actionButtonSound"><a:avLst/></a:prstGeom>' +
            solid("accent5") + '</p:spPr></p:sp>'))


def alternate_content(pkg):
    """On every slide an equation as PowerPoint writes one: alternate content whose choice is a text box of Office
    Math and whose fallback is the same box drawn as a picture."""
    for slide in slides_of(pkg):
        rid = add_relationship(pkg, slide, REL_NS + "/image", craft_image(pkg))
        box = '<a:xfrm><a:off x="457200" y="457200"/><a:ext cx="2743200" cy="457200"/></a:xfrm>'
        add_to_tree(pkg, slide, lambda first: (
            '<mc:AlternateContent xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006">'
            '<mc:Choice xmlns:a14="http://schemas.microsoft.com/office/drawing/2010/main" Requires="a14">'
            f'<p:sp><p:nvSpPr><p:cNvPr id="{first}" name="Equation"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr>'
            f'<p:spPr>{box}<a:prstGeom prst="rect"><a:avLst/></a:prstGeom><a:noFill/></p:spPr><p:txBody><a:bodyPr '
            'wrap="none"><a:spAutoFit/></a:bodyPr><a:lstStyle/><a:p><a14:m><m:oMathPara xmlns:m="http://schemas.'
            'openxmlformats.org/officeDocument/2006/math"><m:oMathParaPr><m:jc m:val="centerGroup"/></m:oMathParaPr>'
            '<m:oMath><m:r><a:rPr lang="en-US" i="1"><a:latin typeface="Cambria Math"/></a:rPr><m:t>x=1</m:t></m:r>'
            '</m:oMath></m:oMathPara></a14:m><a:endParaRPr lang="en-US"/></a:p></p:txBody></p:sp></mc:Choice>'
            f'<mc:Fallback><p:sp><p:nvSpPr><p:cNvPr id="{first}" name="Equation"/><p:cNvSpPr txBox="1"><a:spLocks '
            'noRot="1" noChangeAspect="1" noMove="1" noResize="1" noEditPoints="1" noAdjustHandles="1" '
            'noChangeArrowheads="1" noChangeShapeType="1" noTextEdit="1"/></p:cNvSpPr><p:nvPr/></p:nvSpPr><p:spPr>'
            f'{box}<a:prstGeom prst="rect"><a:avLst/></a:prstGeom><a:blipFill><a:blip r:embed="{rid}"/><a:stretch>'
            '<a:fillRect/></a:stretch></a:blipFill></p:spPr><p:txBody><a:bodyPr/><a:lstStyle/><a:p><a:r><a:rPr '
            'lang="en-US"><a:noFill/></a:rPr><a:t> </a:t></a:r></a:p></p:txBody></p:sp></mc:Fallback>'
            '</mc:AlternateContent>'))


def tag_part(pkg, name, value):
    """A tags part of one tag; its part name."""
    n = 1
    while f"ppt/tags/tag{n}.xml" in pkg.parts:
        n += 1
    part = f"ppt/tags/tag{n}.xml"
    pkg.put(part, '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<p:tagLst xmlns:a="http://schemas.'
            'openxmlformats.org/drawingml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/'
            f'relationships" xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main"><p:tag name="{name}" '
            f'val="{value}"/></p:tagLst>')
    ct = pkg.text("[Content_Types].xml")
    pkg.put("[Content_Types].xml", ct.replace("</Types>", f'<Override PartName="/{part}" ContentType="application/'
                                              'vnd.openxmlformats-officedocument.presentationml.tags+xml"/></Types>'))
    return part


def tags(pkg):
    """Add-in data as add-ins store it: a tags part on every slide (p:custDataLst of its common slide data) and on a
    shape of every slide (in the shape's p:nvPr)."""
    tag_type = REL_NS + "/tags"
    for i, slide in enumerate(slides_of(pkg)):
        slide_tags = posixpath.relpath(tag_part(pkg, "SLIDE_ADDIN", f"slide {i + 1}"), "ppt/slides")
        shape_tags = posixpath.relpath(tag_part(pkg, "SHAPE_ADDIN", f"shape on slide {i + 1}"), "ppt/slides")
        r_slide = add_relationship(pkg, slide, tag_type, slide_tags)
        r_shape = add_relationship(pkg, slide, tag_type, shape_tags)
        t = pkg.text(slide)
        t = t.replace("</p:spTree>", f'</p:spTree><p:custDataLst><p:tags r:id="{r_slide}"/></p:custDataLst>', 1)
        pkg.put(slide, t)
        add_to_tree(pkg, slide, lambda first, r=r_shape: (
            f'<p:sp><p:nvSpPr><p:cNvPr id="{first}" name="Tagged shape"/><p:cNvSpPr/><p:nvPr><p:custDataLst>'
            f'<p:tags r:id="{r}"/></p:custDataLst></p:nvPr></p:nvSpPr><p:spPr><a:xfrm><a:off x="457200" y="1371600"/>'
            '<a:ext cx="1828800" cy="457200"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom>' +
            solid("accent2") + '</p:spPr><p:txBody><a:bodyPr/><a:lstStyle/><a:p><a:r><a:rPr lang="en-US"/><a:t>Tagged'
            '</a:t></a:r></a:p></p:txBody></p:sp>'))


SLIDE_LIST_STYLE = ('<a:lstStyle><a:lvl1pPr algn="ctr"><a:defRPr sz="2600" b="1"><a:solidFill><a:schemeClr val="accent2"/>'
                    '</a:solidFill><a:latin typeface="+mj-lt"/></a:defRPr></a:lvl1pPr><a:lvl2pPr><a:defRPr i="1">'
                    '<a:solidFill><a:schemeClr val="tx2"><a:lumMod val="75000"/></a:schemeClr></a:solidFill></a:defRPr>'
                    '</a:lvl2pPr></a:lstStyle>')


def slide_list_styles(pkg):
    """Slide placeholders with list styles of their own, as some writers make them: every slide placeholder's text
    body whose list style is empty gets one that centres its first level, makes it bold, sized and in accent2 in the
    theme's major font, and its second level italic in a darker tx2; the body gets a second-level paragraph."""
    def restyled(match):
        sp = match.group(0)
        if placeholder_kind(sp) is None or "<p:txBody>" not in sp:
            return sp
        body = re.search(r"<p:txBody>(<a:bodyPr\b[^>]*/>|<a:bodyPr\b.*?</a:bodyPr>)(<a:lstStyle\s*/>)?", sp, re.S)
        if not body:
            return sp
        if body.group(2) is None and "<a:lstStyle>" in sp:
            return sp
        sp = sp.replace(body.group(0), "<p:txBody>" + body.group(1) + SLIDE_LIST_STYLE, 1)
        if placeholder_kind(sp) in ("body", "obj"):
            sp = sp.replace("</p:txBody>", '<a:p><a:pPr lvl="1"/><a:r><a:rPr lang="en-US"/><a:t>Second level</a:t>'
                            '</a:r></a:p></p:txBody>', 1)
        return sp
    for slide in slides_of(pkg):
        pkg.put(slide, re.sub(r"<p:sp>.*?</p:sp>", restyled, pkg.text(slide), flags=re.S))


PLACEHOLDER_STYLE = ('<p:style><a:lnRef idx="1"><a:schemeClr val="accent1"/></a:lnRef><a:fillRef idx="0"><a:schemeClr '
                     'val="accent1"/></a:fillRef><a:effectRef idx="0"><a:schemeClr val="accent1"/></a:effectRef>'
                     '<a:fontRef idx="minor"><a:schemeClr val="accent2"/></a:fontRef></p:style>')


def placeholder_style_refs(pkg):
    """Placeholders drawn through the theme's style matrix, as decks converted from other programs have them: every
    title, body and subtitle placeholder of the layouts and slides gets a style reference (a line in accent1, no fill,
    text in accent2 in the minor font)."""
    def styled(match):
        sp = match.group(0)
        if placeholder_kind(sp) not in ("title", "ctrTitle", "body", "subTitle", "obj") or "<p:style>" in sp:
            return sp
        if "<p:spPr/>" in sp:
            return sp.replace("<p:spPr/>", "<p:spPr/>" + PLACEHOLDER_STYLE, 1)
        if "</p:spPr>" in sp:
            return sp.replace("</p:spPr>", "</p:spPr>" + PLACEHOLDER_STYLE, 1)
        return sp
    for name in layouts_of(pkg) + slides_of(pkg):
        pkg.put(name, re.sub(r"<p:sp>.*?</p:sp>", styled, pkg.text(name), flags=re.S))


def theme_text_look(pkg):
    """The first theme's dk1 colour (RRGGBB) and its heading and body Latin typefaces."""
    t = pkg.text(themes_of(pkg)[0])
    dk1 = re.search(r"<a:dk1>(.*?)</a:dk1>", t, re.S).group(1)
    colour = re.search(r'(?:lastClr|val)="([0-9A-Fa-f]{6})"', dk1)
    faces = [re.search(rf"<a:{kind}>\s*<a:latin typeface=\"([^\"]*)\"", t) for kind in ("majorFont", "minorFont")]
    return (colour.group(1).upper() if colour else "000000", *(f.group(1) if f else "Calibri" for f in faces))


def stated_runs(pkg):
    """Every run of the slides' text states a colour and a Latin typeface, the very ones a plain text inherits: by
    value, by the theme's names, or by value in each paragraph's first run alone, slide by slide in turn."""
    dk1, major, minor = theme_text_look(pkg)

    def state(properties, title, way):
        if way == 1:
            colour, face = '<a:schemeClr val="tx1"/>', "+mj-lt" if title else "+mn-lt"
        else:
            colour, face = f'<a:srgbClr val="{dk1}"/>', major if title else minor
        body = re.sub(r"<a:(solidFill|gradFill|noFill|latin)\b[^>]*?(?:/>|>.*?</a:\1>)", "", properties.group(2),
                      flags=re.S)
        # the fill goes before the typefaces and what follows them, the typeface before the other scripts' faces
        at = re.search(r"<a:(highlight|uLnTx|uLn|uFillTx|uFill|latin|ea|cs|sym|hlinkClick|hlinkMouseOver|rtl|extLst)\b",
                       body)
        fill = f"<a:solidFill>{colour}</a:solidFill>"
        body = body[:at.start()] + fill + body[at.start():] if at else body + fill
        at = re.search(r"<a:(ea|cs|sym|hlinkClick|hlinkMouseOver|rtl|extLst)\b", body)
        latin = f'<a:latin typeface="{face}"/>'
        body = body[:at.start()] + latin + body[at.start():] if at else body + latin
        return f"<a:rPr{properties.group(1)}>{body}</a:rPr>"

    for n, slide in enumerate(slides_of(pkg)):
        way = n % 3

        def shape(match):
            sp = match.group(0)
            title = re.search(r'<p:ph\b[^>]*type="(title|ctrTitle)"', sp) is not None

            def paragraph(p):
                first = [True]

                def run(r):
                    if way == 2 and not first[0]:
                        return r.group(0)
                    first[0] = False
                    inner = re.sub(r"<a:rPr\b([^>]*)/>", r"<a:rPr\1></a:rPr>", r.group(1), count=1)
                    if "<a:rPr" not in inner:
                        inner = '<a:rPr lang="en-US"></a:rPr>' + inner
                    inner = re.sub(r"<a:rPr\b([^>]*)>(.*?)</a:rPr>", lambda m: state(m, title, way), inner, count=1,
                                   flags=re.S)
                    return f"<a:r>{inner}</a:r>"
                return re.sub(r"<a:r>(.*?)</a:r>", run, p.group(0), flags=re.S)
            return re.sub(r"<a:p>.*?</a:p>", paragraph, sp, flags=re.S)
        t = re.sub(r"<p:sp>.*?</p:sp>|<a:tc\b.*?</a:tc>", shape, pkg.text(slide), flags=re.S)
        pkg.put(slide, t)


# layout n in turn (its title; its other placeholders take the next): size, bold, italic, capitals, underline,
# alignment, anchor
STATED_LOOKS = [
    ("4000", "1", "0", "all", "dbl", "ctr", "b"),
    ("2800", "0", "1", "none", "sng", "r", "ctr"),
    ("3600", "1", "1", "small", "wavy", "l", "t"),
]


def with_attrs(tag, attrs):
    """An element's start tag (<a:x ...> or <a:x .../>) with the attributes set, replacing those it has."""
    for k, v in attrs.items():
        if re.search(rf'\s{k}="[^"]*"', tag):
            tag = re.sub(rf'(\s{k}=")[^"]*"', lambda m: m.group(1) + v + '"', tag, count=1)
        else:
            tag = re.sub(r"\s*(/?)>$", lambda m: f' {k}="{v}"{m.group(1)}>', tag, count=1)
    return tag


def layout_of_slide(pkg, slide):
    for _, attrs in rel_targets(pkg.text(rels_name(slide))):
        if attrs.get("Type", "").endswith("/slideLayout"):
            return resolve(slide, attrs["Target"])
    return None


def stated_looks(pkg):
    """Every layout's placeholders (dates, footers and numbers aside) state a size, bold, italic, capitals, an
    underline, an alignment and an anchor, in turn from layout to layout; on every other slide each placeholder's runs,
    paragraph ends, paragraphs and body properties state the very ones its layout's gives."""
    looks_of = {}
    for n, layout in enumerate(layouts_of(pkg)):
        found = []

        def restate(match):
            sp = match.group(0)
            ph = re.search(r"<p:ph\b[^>]*>", sp)
            if not ph or "<p:txBody>" not in sp or placeholder_kind(sp) in ("dt", "ftr", "sldNum"):
                return sp
            title = placeholder_kind(sp) in ("title", "ctrTitle")
            size, b, i, cap, u, algn, anchor = STATED_LOOKS[(n + (0 if title else 1)) % len(STATED_LOOKS)]
            body_pr = re.search(r"<a:bodyPr\b[^>]*?/?>", sp)
            sp = sp.replace(body_pr.group(0), with_attrs(body_pr.group(0), {"anchor": anchor}), 1)
            lst = re.search(r"<a:lstStyle\s*/>|<a:lstStyle>.*?</a:lstStyle>", sp, re.S)
            style = lst.group(0) if lst else "<a:lstStyle/>"
            if style.endswith("/>"):
                style = "<a:lstStyle></a:lstStyle>"
            level = re.search(r"<a:lvl1pPr\b[^>]*/>|<a:lvl1pPr\b[^>]*>.*?</a:lvl1pPr>", style, re.S)
            old = level.group(0) if level else "<a:lvl1pPr/>"
            head = re.match(r"<a:lvl1pPr\b[^>]*?/?>", old).group(0)
            inner = "" if old.endswith("/>") else old[len(head):old.rfind("</")]
            defaults = re.search(r"<a:defRPr\b[^>]*?/?>", inner)
            run = with_attrs(defaults.group(0) if defaults else "<a:defRPr/>",
                             {"sz": size, "b": b, "i": i, "cap": cap, "u": u})
            inner = inner.replace(defaults.group(0), run, 1) if defaults else inner + run
            new_level = with_attrs(head.replace("/>", ">"), {"algn": algn}) + inner + "</a:lvl1pPr>"
            style = style.replace(old, new_level, 1) if level else style.replace("<a:lstStyle>", "<a:lstStyle>" + new_level, 1)
            sp = sp.replace(lst.group(0), style, 1) if lst else sp.replace(body_pr.group(0) if body_pr else "",
                                                                           (body_pr.group(0) if body_pr else "") + style, 1)
            kind = placeholder_kind(sp)
            idx = re.search(r'idx="(\d+)"', ph.group(0))
            found.append(("title" if title else kind, idx.group(1) if idx else None,
                          {"sz": size, "b": b, "i": i, "cap": cap, "u": u}, algn, anchor))
            return sp
        pkg.put(layout, re.sub(r"<p:sp>.*?</p:sp>", restate, pkg.text(layout), flags=re.S))
        looks_of[layout] = found

    for n, slide in enumerate(slides_of(pkg)):
        if n % 2:
            continue
        placed = looks_of.get(layout_of_slide(pkg, slide), [])

        def state(match):
            sp = match.group(0)
            ph = re.search(r"<p:ph\b[^>]*>", sp)
            if not ph or "<p:txBody>" not in sp:
                return sp
            kind = "title" if placeholder_kind(sp) in ("title", "ctrTitle") else placeholder_kind(sp)
            idx = re.search(r'idx="(\d+)"', ph.group(0))
            idx = idx.group(1) if idx else None
            look = next((x for x in placed if idx is not None and x[1] == idx), None) or \
                next((x for x in placed if x[0] == kind), None)
            if look is None:
                return sp
            _, _, run, algn, anchor = look
            body_pr = re.search(r"<a:bodyPr\b[^>]*?/?>", sp)
            sp = sp.replace(body_pr.group(0), with_attrs(body_pr.group(0), {"anchor": anchor}), 1)
            sp = re.sub(r"<a:(rPr|endParaRPr)\b[^>]*?/?>", lambda m: with_attrs(m.group(0), run), sp)
            sp = re.sub(r"<a:r>(?!<a:rPr)", f'<a:r>{with_attrs("<a:rPr/>", run)}', sp)
            sp = re.sub(r"<a:pPr\b[^>]*?/?>", lambda m: with_attrs(m.group(0), {"algn": algn}), sp)
            sp = re.sub(r"<a:p>(?!<a:pPr)", f'<a:p><a:pPr algn="{algn}"/>', sp)
            return sp
        pkg.put(slide, re.sub(r"<p:sp>.*?</p:sp>", state, pkg.text(slide), flags=re.S))


def declared_by_name(pkg):
    """The content types: an Override for every part, with the type its Override or its extension's Default gave it,
    and no Default. Parts added after this step must declare themselves."""
    ct = pkg.text("[Content_Types].xml")
    attrs = lambda tag: [dict(re.findall(r'(\w+)="([^"]*)"', m)) for m in re.findall(rf"<{tag}\b[^>]*>", ct)]
    overrides, defaults = {}, {}
    for a in attrs("Override"):
        overrides.setdefault(a.get("PartName", "").lower(), a.get("ContentType"))
    for a in attrs("Default"):
        defaults.setdefault(a.get("Extension", "").lower(), a.get("ContentType"))
    head = ct[:ct.index("<Types")]
    out = [head + '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">']
    for name in pkg.names:
        if name.endswith("/") or name == "[Content_Types].xml":
            continue
        part = "/" + name
        kind = overrides.get(part.lower()) or defaults.get(name.rsplit(".", 1)[-1].lower() if "." in name else "")
        if kind is None:
            raise ValueError(f"{part} has no content type")
        out.append(f'<Override PartName="{part}" ContentType="{kind}"/>')
    pkg.put("[Content_Types].xml", "".join(out) + "</Types>")


# ---------------------------------------------------------------------------
# Kinds of package as other producers write them.

def resolve(source, target):
    """The part name (without the leading "/") a relationship of the source part names."""
    if target.startswith("/"):
        return posixpath.normpath(target.lstrip("/"))
    return posixpath.normpath(posixpath.join(posixpath.dirname(source), target))


def source_of_rels(rels):
    """The part whose relationships part the name is ("" for the package's own)."""
    folder, name = posixpath.split(rels)
    return posixpath.join(posixpath.dirname(folder), name[:-len(".rels")])


def rewrite_targets(pkg, rewrite):
    """Every internal relationship's Target as rewrite(source part, resolved target, Target) gives it (None keeps
    it)."""
    for rels in [n for n in pkg.names if n.endswith(".rels")]:
        source = source_of_rels(rels)

        def one(match):
            rel = match.group(0)
            attrs = dict(re.findall(r'(\w+)="([^"]*)"', rel))
            if attrs.get("TargetMode") == "External" or "Target" not in attrs:
                return rel
            target = rewrite(source, resolve(source, attrs["Target"]), attrs["Target"])
            return rel if target is None else rel.replace(f'Target="{attrs["Target"]}"', f'Target="{target}"', 1)
        pkg.put(rels, re.sub(r"<Relationship\b[^>]*/>", one, pkg.text(rels)))


def move_part(pkg, old, new):
    """Renames a part and its relationships part: every relationship to it names the new name, its own relationships
    name their targets from its new folder, and an Override it had names the new name."""
    if rels_name(old) in pkg.parts:
        text = pkg.text(rels_name(old))
        pkg.names.remove(rels_name(old))
        del pkg.parts[rels_name(old)]
        for _, attrs in rel_targets(text):
            if attrs.get("TargetMode") == "External" or attrs.get("Target", "").startswith("/"):
                continue
            moved = posixpath.relpath(resolve(old, attrs["Target"]), posixpath.dirname(new))
            text = text.replace(f'Target="{attrs["Target"]}"', f'Target="{moved}"')
        pkg.put(rels_name(new), text)
    pkg.names[pkg.names.index(old)] = new
    pkg.parts[new] = pkg.parts.pop(old)
    rewrite_targets(pkg, lambda source, full, target: posixpath.relpath(new, posixpath.dirname(source) or ".")
                    if full == old else None)
    ct = pkg.text("[Content_Types].xml")
    pkg.put("[Content_Types].xml", re.sub(rf'PartName="/{re.escape(old)}"', f'PartName="/{new}"', ct, flags=re.I))


def drop_default(pkg, extension):
    """The extension's Default gone, each part it typed declared by name (with the parameters given, if any)."""
    ct = pkg.text("[Content_Types].xml")
    m = re.search(rf'<Default\b[^>]*Extension="{extension}"[^>]*/>', ct, re.I)
    if not m:
        return
    kind = re.search(r'ContentType="([^"]*)"', m.group(0)).group(1)
    ct = ct.replace(m.group(0), "")
    declared = {n.lower() for n in re.findall(r'PartName="/([^"]*)"', ct)}
    for name in pkg.names:
        if name.lower().endswith("." + extension) and name.lower() not in declared:
            ct = ct.replace("</Types>", f'<Override PartName="/{name}" ContentType="{kind}"/></Types>')
    pkg.put("[Content_Types].xml", ct)


def emf_picture():
    """An empty enhanced metafile: its header and its end record."""
    header = struct.pack("<II4i4iIIIIHHIIIiiii", 1, 88, 0, 0, 7, 7, 0, 0, 200, 200, 0x464D4520, 0x10000, 108, 2, 1, 0,
                         0, 0, 0, 1024, 768, 320, 240)
    return header + struct.pack("<IIIII", 14, 20, 0, 16, 20)


def mp4_clip():
    """The smallest movie file a reader takes for one: its file type box."""
    return struct.pack(">I4s4sI4s4s", 24, b"ftyp", b"isom", 0x200, b"isom", b"mp41")


def declare(pkg, part, content_type):
    pkg.add_override(part, content_type)


def package_forms(pkg):
    """The package written as other producers write it: the presentation's slides named by absolute targets and its
    master through "../ppt/"; each slide's layout named in another letter case than the part; the media in a folder
    of their own ("ppt/Pictures") with upper-case extensions; the second slide in a folder and under a name of its
    own; on the first slide pictures whose extensions have no Default (.JPG, .jpeg, .emf, .svg behind a PNG, .wdp
    in a picture's layer) and a movie (.mp4); the Defaults of jpeg, bin, xlsx, emf and vml given up for Overrides,
    and content types with parameters (the picture of the .svg, the document's extended properties)."""
    for name in [n for n in pkg.names if n.startswith("ppt/media/")]:
        stem, ext = posixpath.splitext(posixpath.basename(name))
        move_part(pkg, name, f"ppt/Pictures/{stem}{ext.upper()}")
    slides = slides_of(pkg)
    if len(slides) > 1:
        move_part(pkg, slides[1], "ppt/slides/extra/Slide-Two.xml")
    slides = slides_of(pkg)

    def forms(source, full, target):
        if source == "ppt/presentation.xml" and full in slides:
            return "/" + full
        if source == "ppt/presentation.xml" and "slideMasters/" in full:
            return "../" + full
        if source in slides and "slideLayouts/" in full:
            return posixpath.relpath(full, posixpath.dirname(source)).replace("slideLayouts/slideLayout",
                                                                              "SlideLayouts/SlideLayout")
        return None
    rewrite_targets(pkg, forms)
    if not slides:
        raise ValueError("no slides")
    first = slides[0]
    png = "ppt/Pictures/craft-fallback.png"
    pkg.put(png, png_8x8())
    declare(pkg, png, "image/png")
    pictures = []
    if "docProps/thumbnail.jpeg" in pkg.parts:
        for n, name in enumerate(["ppt/Pictures/photo.JPG", "ppt/Pictures/photo two.jpeg"]):
            pkg.put(name, pkg.parts["docProps/thumbnail.jpeg"])
            declare(pkg, name, "image/jpeg")
            pictures.append((add_relationship(pkg, first, IMAGE_TYPE, posixpath.relpath(name, posixpath.dirname(first))
                                              .replace(" ", "%20")), ""))
    emf = "ppt/Pictures/vector.emf"
    pkg.put(emf, emf_picture())
    declare(pkg, emf, "image/x-emf")
    pictures.append((add_relationship(pkg, first, IMAGE_TYPE, posixpath.relpath(emf, posixpath.dirname(first))), ""))
    svg = "ppt/Pictures/vector.svg"
    pkg.put(svg, '<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8" '
            'fill="#f08020"/></svg>')
    declare(pkg, svg, "image/svg+xml; charset=utf-8")
    r_png = add_relationship(pkg, first, IMAGE_TYPE, posixpath.relpath(png, posixpath.dirname(first)))
    r_svg = add_relationship(pkg, first, IMAGE_TYPE, posixpath.relpath(svg, posixpath.dirname(first)))
    pictures.append((r_png, '<a:extLst><a:ext uri="{96DAC541-7B7A-43D3-8B79-37D633B846F1}"><asvg:svgBlip xmlns:asvg='
                            f'"http://schemas.microsoft.com/office/drawing/2016/SVG/main" r:embed="{r_svg}"/></a:ext>'
                            '</a:extLst>'))
    wdp = "ppt/Pictures/layer.wdp"
    pkg.put(wdp, b"II\xbc\x01" + bytes(28))
    declare(pkg, wdp, "image/vnd.ms-photo")
    r_wdp = add_relationship(pkg, first, "http://schemas.microsoft.com/office/2007/relationships/hdphoto",
                             posixpath.relpath(wdp, posixpath.dirname(first)))
    pictures.append((r_png, '<a:extLst><a:ext uri="{BEBA8EAE-BF5A-486C-A8C5-ECC9F3942E4B}"><a14:imgProps xmlns:a14='
                            f'"http://schemas.microsoft.com/office/drawing/2010/main"><a14:imgLayer r:embed="{r_wdp}">'
                            '<a14:imgEffect><a14:saturation sat="0"/></a14:imgEffect></a14:imgLayer></a14:imgProps>'
                            '</a:ext></a:extLst>'))
    clip = "ppt/Pictures/clip.mp4"
    pkg.put(clip, mp4_clip())
    declare(pkg, clip, "video/mp4")
    r_video = add_relationship(pkg, first, REL_NS + "/video", posixpath.relpath(clip, posixpath.dirname(first)))
    r_media = add_relationship(pkg, first, "http://schemas.microsoft.com/office/2007/relationships/media",
                               posixpath.relpath(clip, posixpath.dirname(first)))

    def tree(sid):
        out = []
        for i, (rid, ext) in enumerate(pictures):
            out.append(f'<p:pic><p:nvPicPr><p:cNvPr id="{sid + i}" name="Picture {i + 1}"/><p:cNvPicPr><a:picLocks '
                       'noChangeAspect="1"/></p:cNvPicPr><p:nvPr/></p:nvPicPr><p:blipFill>'
                       f'<a:blip r:embed="{rid}">{ext}</a:blip><a:stretch><a:fillRect/></a:stretch></p:blipFill>'
                       f'<p:spPr><a:xfrm><a:off x="{457200 + 685800 * i}" y="4572000"/><a:ext cx="457200" '
                       'cy="457200"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr></p:pic>')
        out.append(f'<p:pic><p:nvPicPr><p:cNvPr id="{sid + len(pictures)}" name="clip.mp4"><a:hlinkClick r:id="" '
                   'action="ppaction://media"/></p:cNvPr><p:cNvPicPr><a:picLocks noChangeAspect="1"/></p:cNvPicPr>'
                   f'<p:nvPr><a:videoFile r:link="{r_video}"/><p:extLst><p:ext uri="{{DAA4B4D4-6D71-4841-9C94-3DE7FCFB9230}}">'
                   '<p14:media xmlns:p14="http://schemas.microsoft.com/office/powerpoint/2010/main" '
                   f'r:embed="{r_media}"/></p:ext></p:extLst></p:nvPr></p:nvPicPr><p:blipFill><a:blip r:embed="{r_png}"/>'
                   '<a:stretch><a:fillRect/></a:stretch></p:blipFill><p:spPr><a:xfrm><a:off x="457200" y="5257800"/>'
                   '<a:ext cx="914400" cy="685800"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr>'
                   '</p:pic>')
        return "".join(out)
    add_to_tree(pkg, first, tree)
    for extension in ("jpeg", "bin", "xlsx", "emf", "vml"):
        drop_default(pkg, extension)
    ct = pkg.text("[Content_Types].xml")
    pkg.put("[Content_Types].xml", ct.replace('extended-properties+xml"', 'extended-properties+xml; version=1"'))


HANDOUT_MASTER_CT = "application/vnd.openxmlformats-officedocument.presentationml.handoutMaster+xml"
CLR_MAP = ('<p:clrMap bg1="lt1" tx1="dk1" bg2="lt2" tx2="dk2" accent1="accent1" accent2="accent2" accent3="accent3" '
           'accent4="accent4" accent5="accent5" accent6="accent6" hlink="hlink" folHlink="folHlink"/>')


def shared_masters(pkg):
    """Masters that share one theme: the notes master (where there is one) gives up its own theme for the slide
    master's, and a handout master is added on that theme too."""
    master = master_of(pkg)
    theme = next(resolve(master, a["Target"]) for _, a in rel_targets(pkg.text(rels_name(master)))
                 if a["Type"].endswith("/theme"))
    pres_rels = pkg.text("ppt/_rels/presentation.xml.rels")
    for _, attrs in rel_targets(pres_rels):
        if attrs["Type"].endswith("/notesMaster"):
            notes = resolve("ppt/presentation.xml", attrs["Target"])
            own = [resolve(notes, a["Target"]) for _, a in rel_targets(pkg.text(rels_name(notes)))
                   if a["Type"].endswith("/theme")]
            pkg.put(rels_name(notes), retarget(pkg.text(rels_name(notes)), "theme",
                                               posixpath.relpath(theme, posixpath.dirname(notes))))
            for part in own:
                if part != theme and part in pkg.parts:
                    pkg.names.remove(part)
                    del pkg.parts[part]
                    ct = pkg.text("[Content_Types].xml")
                    pkg.put("[Content_Types].xml", re.sub(rf'<Override PartName="/{re.escape(part)}"[^>]*/>', "", ct))
    if any(a["Type"].endswith("/handoutMaster") for _, a in rel_targets(pres_rels)):
        return
    part = "ppt/handoutMasters/handoutMaster1.xml"
    pkg.put(part, '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<p:handoutMaster xmlns:a="http://schemas.'
            'openxmlformats.org/drawingml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/'
            'relationships" xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main"><p:cSld><p:bg>'
            '<p:bgRef idx="1001"><a:schemeClr val="bg1"/></p:bgRef></p:bg><p:spTree><p:nvGrpSpPr><p:cNvPr id="1" '
            'name=""/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr/>' +
            ph_shape(2, "Header Placeholder 1", '<p:ph type="hdr" sz="quarter"/>', (0, 0, 2971800, 458788),
                     text="Handout header") + f'</p:spTree></p:cSld>{CLR_MAP}</p:handoutMaster>')
    add_relationship(pkg, part, REL_NS + "/theme", posixpath.relpath(theme, posixpath.dirname(part)))
    pkg.add_override(part, HANDOUT_MASTER_CT)
    rid = add_relationship(pkg, "ppt/presentation.xml", REL_NS + "/handoutMaster", "handoutMasters/handoutMaster1.xml")
    p = pkg.text("ppt/presentation.xml")
    entry = f'<p:handoutMasterIdLst><p:handoutMasterId r:id="{rid}"/></p:handoutMasterIdLst>'
    at = p.find("</p:notesMasterIdLst>")
    at = at + len("</p:notesMasterIdLst>") if at >= 0 else p.find("</p:sldMasterIdLst>") + len("</p:sldMasterIdLst>")
    pkg.put("ppt/presentation.xml", p[:at] + entry + p[at:])


def jump_run(rid, text):
    return (f'<a:r><a:rPr lang="en-US"><a:hlinkClick r:id="{rid}" action="ppaction://hlinksldjump"/></a:rPr>'
            f'<a:t>{text}</a:t></a:r>')


def link_first_run(pkg, part, target):
    """The part's first run (a:r) jumps to the target slide; a relationship to it where there is no run."""
    rid = add_relationship(pkg, part, REL_NS + "/slide", posixpath.relpath(target, posixpath.dirname(part)))
    t = pkg.text(part)
    m = re.search(r"<a:r>\s*<a:rPr\b([^>]*?)(/>|>)", t)
    if not m:
        return
    link = f'<a:hlinkClick xmlns:r="{REL_NS}" r:id="{rid}" action="ppaction://hlinksldjump"/>'
    if m.group(2) == "/>":
        t = t[:m.start()] + f"<a:r><a:rPr{m.group(1)}>{link}</a:rPr>" + t[m.end():]
    else:
        t = t[:m.end()] + link + t[m.end():] if "<a:ln" not in t[m.end():m.end() + 8] else t
    pkg.put(part, t)


def cross_links(pkg):
    """Slides reached from every kind of part: each slide's notes jump to the next slide; each graphic frame (chart,
    diagram, table, object) jumps to the next slide, as do the first runs of the diagram data and drawing and of the
    chart it shows; the first layout and the master carry a button to the last slide."""
    slides = slides_of(pkg)
    if not slides:
        raise ValueError("no slides")
    for i, slide in enumerate(slides):
        following = slides[(i + 1) % len(slides)]
        reached = [(a["Type"], resolve(slide, a["Target"])) for _, a in rel_targets(pkg.text(rels_name(slide)))
                   if a.get("TargetMode") != "External"]
        for kind, part in reached:
            if part not in pkg.parts:
                continue
            if kind.endswith("/notesSlide"):
                rid = add_relationship(pkg, part, REL_NS + "/slide", posixpath.relpath(following, posixpath.dirname(part)))
                t = pkg.text(part)
                body = re.search(r'<p:sp>(?:(?!</p:sp>).)*?<p:ph type="body"(?:(?!</p:sp>).)*?(</p:txBody>)', t, re.S)
                if body:
                    t = t[:body.start(1)] + f'<a:p>{jump_run(rid, "Go on")}</a:p>' + t[body.start(1):]
                    pkg.put(part, t)
            elif kind.endswith(("/diagramData", "/diagramDrawing", "/chart")):
                link_first_run(pkg, part, following)
        rid = add_relationship(pkg, slide, REL_NS + "/slide", posixpath.relpath(following, posixpath.dirname(slide)))
        t = pkg.text(slide)
        t = re.sub(r'(<p:graphicFrame>\s*<p:nvGraphicFramePr>\s*<p:cNvPr\b[^>]*?)(/>|>)',
                   lambda m: m.group(1) + f'><a:hlinkClick r:id="{rid}" action="ppaction://hlinksldjump"/>' +
                   ("</p:cNvPr>" if m.group(2) == "/>" else ""), t)
        pkg.put(slide, t)
    last = slides[-1]
    for part in layouts_of(pkg)[:1] + masters_of(pkg)[:1]:
        rid = add_relationship(pkg, part, REL_NS + "/slide", posixpath.relpath(last, posixpath.dirname(part)))
        add_to_tree(pkg, part, lambda first, rid=rid: (
            f'<p:sp><p:nvSpPr><p:cNvPr id="{first}" name="To the end"><a:hlinkClick r:id="{rid}" '
            'action="ppaction://hlinksldjump"/></p:cNvPr><p:cNvSpPr/><p:nvPr userDrawn="1"/></p:nvSpPr><p:spPr><a:xfrm>'
            '<a:off x="8229600" y="6172200"/><a:ext cx="457200" cy="304800"/></a:xfrm><a:prstGeom '
            'prst="actionButtonEnd"><a:avLst/></a:prstGeom>' + solid("accent4") + '</p:spPr></p:sp>'))


COMMENTS_NS = "http://schemas.microsoft.com/office/powerpoint/2018/8/main"
NS_DECL = ('xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" xmlns:r="http://schemas.openxmlformats.org/'
           'officeDocument/2006/relationships" xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main"')
XML_HEAD = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'


def comments(pkg):
    """Comments of both kinds: on odd slides legacy comments (a comment and its reply) of the comment-authors part,
    on even slides modern comments (one with a reply, one resolved) of the authors part."""
    slides = slides_of(pkg)
    p = pkg.text("ppt/presentation.xml")
    ids = dict((rid, sid) for sid, rid in re.findall(r'<p:sldId\b[^>]*\bid="(\d+)"[^>]*r:id="([^"]+)"', p))
    by_part = {resolve("ppt/presentation.xml", a["Target"]): ids.get(a["Id"], "0")
               for _, a in rel_targets(pkg.text("ppt/_rels/presentation.xml.rels")) if a["Type"].endswith("/slide")}
    legacy, modern = [], []
    for i, slide in enumerate(slides):
        (legacy if i % 2 == 0 else modern).append(slide)
    if legacy:
        pkg.put("ppt/commentAuthors.xml", f'{XML_HEAD}<p:cmAuthorLst {NS_DECL}><p:cmAuthor id="0" name="Ann Lee" '
                'initials="AL" lastIdx="2" clrIdx="0"/><p:cmAuthor id="1" name="Bo Chen" initials="BC" lastIdx="1" '
                'clrIdx="1"/></p:cmAuthorLst>')
        pkg.add_override("ppt/commentAuthors.xml",
                         "application/vnd.openxmlformats-officedocument.presentationml.commentAuthors+xml")
        add_relationship(pkg, "ppt/presentation.xml", REL_NS + "/commentAuthors", "commentAuthors.xml")
    for n, slide in enumerate(legacy, 1):
        part = f"ppt/comments/comment{n}.xml"
        pkg.put(part, f'{XML_HEAD}<p:cmLst {NS_DECL}><p:cm authorId="0" dt="2024-03-01T10:00:00.000" idx="1">'
                '<p:pos x="10" y="10"/><p:text>A legacy comment</p:text></p:cm><p:cm authorId="1" '
                'dt="2024-03-02T11:30:00.000" idx="1"><p:pos x="10" y="10"/><p:text>Its reply</p:text><p:extLst>'
                '<p:ext uri="{C676402C-5697-4E1C-873F-D02D1690AC5C}"><p15:threadingInfo xmlns:p15="http://schemas.'
                'microsoft.com/office/powerpoint/2012/main" timeZoneBias="0"><p15:parentCm authorId="0" idx="1"/>'
                '</p15:threadingInfo></p:ext></p:extLst></p:cm></p:cmLst>')
        pkg.add_override(part, "application/vnd.openxmlformats-officedocument.presentationml.comments+xml")
        add_relationship(pkg, slide, REL_NS + "/comments", posixpath.relpath(part, posixpath.dirname(slide)))
    if modern:
        pkg.put("ppt/authors.xml", f'{XML_HEAD}<p188:authorLst {NS_DECL} xmlns:p188="{COMMENTS_NS}"><p188:author '
                'id="{1E6A9C3B-0F5D-4B8E-9A21-3C4D5E6F7A81}" name="Cy Moss" initials="CM" userId="Cy Moss" '
                'providerId="None"/><p188:author id="{2F7BAD4C-1A6E-4C9F-8B32-4D5E6F7A8B92}" name="Di Ruiz" '
                'initials="DR" userId="di@example.com" providerId="AD"/></p188:authorLst>')
        pkg.add_override("ppt/authors.xml", "application/vnd.ms-powerpoint.authors+xml")
        add_relationship(pkg, "ppt/presentation.xml", "http://schemas.microsoft.com/office/2018/10/relationships/authors",
                         "authors.xml")
    for n, slide in enumerate(modern, 1):
        part = f"ppt/comments/modernComment_{100 + n}_{0xA0B1C2D0 + n:X}.xml"
        mark = (f'<pc:sldMkLst xmlns:pc="http://schemas.microsoft.com/office/powerpoint/2013/main/command"><pc:docMk/>'
                f'<pc:sldMk cId="0" sldId="{by_part.get(slide, "0")}"/></pc:sldMkLst>')
        body = ('<p188:txBody><a:bodyPr/><a:lstStyle/><a:p><a:r><a:rPr lang="en-US"/><a:t>{}</a:t></a:r></a:p>'
                '</p188:txBody>')
        pkg.put(part, f'{XML_HEAD}<p188:cmLst {NS_DECL} xmlns:p188="{COMMENTS_NS}"><p188:cm '
                f'id="{{3A8C{n:04X}-2B7F-4DA0-9C43-5E6F7A8B9CA3}}" authorId="{{1E6A9C3B-0F5D-4B8E-9A21-3C4D5E6F7A81}}" '
                f'created="2024-04-01T09:00:00.000">{mark}<p188:pos x="914400" y="914400"/><p188:replyLst><p188:reply '
                f'id="{{4B9D{n:04X}-3C80-4EB1-AD54-6F7A8B9CADB4}}" authorId="{{2F7BAD4C-1A6E-4C9F-8B32-4D5E6F7A8B92}}" '
                f'created="2024-04-02T09:00:00.000">{body.format("A modern reply")}</p188:reply></p188:replyLst>'
                f'{body.format("A modern comment")}</p188:cm><p188:cm id="{{5CAE{n:04X}-4D91-4FC2-BE65-7A8B9CADBEC5}}" '
                'authorId="{2F7BAD4C-1A6E-4C9F-8B32-4D5E6F7A8B92}" created="2024-04-03T09:00:00.000" '
                f'status="resolved">{mark}{body.format("A resolved comment")}</p188:cm></p188:cmLst>')
        pkg.add_override(part, "application/vnd.ms-powerpoint.comments+xml")
        rid = add_relationship(pkg, slide, "http://schemas.microsoft.com/office/2018/10/relationships/comments",
                               posixpath.relpath(part, posixpath.dirname(slide)))
        t = pkg.text(slide)
        rel = (f'<p:ext uri="{{6950BFC3-D8DA-4A85-94F7-54DA5524770B}}"><p188:commentRel xmlns:p188="{COMMENTS_NS}" '
               f'r:id="{rid}"/></p:ext>')
        if re.search(r"</p:clrMapOvr>\s*<p:extLst>|</p:timing>\s*<p:extLst>|</p:transition>\s*<p:extLst>", t) or \
                t.rstrip().endswith("</p:extLst></p:sld>"):
            at = t.rfind("</p:extLst>")
            t = t[:at] + rel + t[at:]
        else:
            t = t.replace("</p:sld>", f"<p:extLst>{rel}</p:extLst></p:sld>")
        pkg.put(slide, t)


def other_root(pkg):
    """Every part of the presentation under "deck/" in place of "ppt/"."""
    for name in [n for n in pkg.names if n.startswith("ppt/") and "/_rels/" not in n]:
        move_part(pkg, name, "deck/" + name[len("ppt/"):])


def package_extras(pkg):
    """Parts beside the slides: an embedded font (regular and bold) the presentation lists, a custom XML part with its
    properties, one picture part shared by every slide, the first layout and the master, and a presentation-level
    tags part."""
    for n, (style, data) in enumerate([("regular", b"\0\1\0\0craft-font-regular"), ("bold", b"\0\1\0\0craft-font-bold")], 1):
        part = f"ppt/fonts/font{n}.fntdata"
        pkg.put(part, data + bytes(64))
    ct = pkg.text("[Content_Types].xml")
    if 'Extension="fntdata"' not in ct:
        pkg.put("[Content_Types].xml", ct.replace("</Types>", '<Default Extension="fntdata" '
                                                  'ContentType="application/x-fontdata"/></Types>'))
    r1 = add_relationship(pkg, "ppt/presentation.xml", REL_NS + "/font", "fonts/font1.fntdata")
    r2 = add_relationship(pkg, "ppt/presentation.xml", REL_NS + "/font", "fonts/font2.fntdata")
    p = pkg.text("ppt/presentation.xml")
    fonts = (f'<p:embeddedFontLst><p:embeddedFont><p:font typeface="Craft Sans" pitchFamily="34" charset="0"/>'
             f'<p:regular r:id="{r1}"/><p:bold r:id="{r2}"/></p:embeddedFont></p:embeddedFontLst>')
    m = re.search(r"<p:notesSz\b[^>]*/>", p)
    if m and "<p:embeddedFontLst>" not in p:
        p = p[:m.end()] + fonts + p[m.end():]
    pkg.put("ppt/presentation.xml", p)
    pkg.put("customXml/item1.xml", '<?xml version="1.0" encoding="UTF-8" standalone="no"?>\n<craft:data '
            'xmlns:craft="urn:example:craft"><craft:owner>Ann Lee</craft:owner></craft:data>')
    pkg.put("customXml/itemProps1.xml", '<?xml version="1.0" encoding="UTF-8" standalone="no"?>\n<ds:datastoreItem '
            'ds:itemID="{6A7B8C9D-0E1F-4A2B-8C3D-4E5F6A7B8C9D}" xmlns:ds="http://schemas.openxmlformats.org/officeDocument/'
            '2006/customXml"><ds:schemaRefs><ds:schemaRef ds:uri="urn:example:craft"/></ds:schemaRefs></ds:datastoreItem>')
    pkg.add_override("customXml/itemProps1.xml", "application/vnd.openxmlformats-officedocument.customXmlProperties+xml")
    add_relationship(pkg, "customXml/item1.xml", REL_NS + "/customXmlProps", "itemProps1.xml")
    add_relationship(pkg, "ppt/presentation.xml", REL_NS + "/customXml", "../customXml/item1.xml")
    image = craft_image(pkg)
    for part in slides_of(pkg) + layouts_of(pkg)[:1] + masters_of(pkg)[:1]:
        rid = add_relationship(pkg, part, IMAGE_TYPE, posixpath.relpath("ppt/media/craft55.png", posixpath.dirname(part)))
        add_to_tree(pkg, part, lambda first, rid=rid: (
            f'<p:pic><p:nvPicPr><p:cNvPr id="{first}" name="Shared picture" descr="one part for all"/><p:cNvPicPr>'
            '<a:picLocks noChangeAspect="1"/></p:cNvPicPr><p:nvPr/></p:nvPicPr><p:blipFill>'
            f'<a:blip r:embed="{rid}"/><a:stretch><a:fillRect/></a:stretch></p:blipFill><p:spPr><a:xfrm><a:off '
            'x="7772400" y="228600"/><a:ext cx="914400" cy="914400"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/>'
            '</a:prstGeom></p:spPr></p:pic>'))
    del image
    tags = posixpath.relpath(tag_part(pkg, "DECK_ADDIN", "whole deck"), "ppt")
    rid = add_relationship(pkg, "ppt/presentation.xml", REL_NS + "/tags", tags)
    p = pkg.text("ppt/presentation.xml")
    m = re.search(r"<p:defaultTextStyle>|<p:extLst>|</p:presentation>", p)
    pkg.put("ppt/presentation.xml", p[:m.start()] + f'<p:custDataLst><p:tags r:id="{rid}"/></p:custDataLst>' + p[m.start():])


def restyle_lst(sp, edit):
    """The shape with edit applied to its list style (an empty one made where it has none)."""
    style = re.search(r"<a:lstStyle\s*/>|<a:lstStyle>.*?</a:lstStyle>", sp, re.S)
    if not style:
        return sp
    s = style.group(0) if not style.group(0).endswith("/>") else "<a:lstStyle></a:lstStyle>"
    return sp.replace(style.group(0), edit(s), 1)


def edit_shapes(pkg, names, edit):
    """Applies edit to every shape (p:sp) of the parts."""
    for name in names:
        pkg.put(name, re.sub(r"<p:sp>.*?</p:sp>", lambda m: edit(m.group(0)), pkg.text(name), flags=re.S))


NINE_LEVELS = [  # level: scheme colour, modifiers, size
    (2, "accent1", '<a:alpha val="60000"/>', 2600), (3, "tx2", '<a:lumMod val="60000"/><a:lumOff val="40000"/>', 2400),
    (4, "accent2", '<a:shade val="75000"/>', 2200), (5, "bg2", '<a:lumMod val="25000"/>', 2000),
    (6, "accent3", "", 1900), (7, "accent4", '<a:lumMod val="50000"/>', 1800),
    (8, "accent5", '<a:tint val="66000"/><a:satMod val="160000"/>', 1700), (9, "accent6", '<a:alpha val="75000"/>', 1600),
]


def nine_levels(pkg):
    """Text coloured level by level through every list style: the masters' body levels 6 to 9 in theme colours of
    their own; each layout body's list style colours and sizes its levels 2 to 9 (theme colours with alpha, lumMod
    and lumOff, shade, tint); each layout title's first level in tx2 at a transparency; paragraphs at levels 1 to 9
    in every slide body."""
    def body(style):
        for n, colour, mods, size in NINE_LEVELS[4:]:
            style = restyle_level(style, n, rpr_added=[("solidFill", solid("tx1" if n % 2 else colour, mods))],
                                  rpr_attrs=f'sz="{size - 200}"', ppr_attrs=f'marL="{n * 342900}" indent="-228600"')
        return style
    master_styles(pkg, "bodyStyle", body)

    def levels(style):
        for n, colour, mods, size in NINE_LEVELS:
            style = restyle_level(style, n, rpr_added=[("solidFill", solid(colour, mods))], rpr_attrs=f'sz="{size}"')
        return style

    def layout_shape(sp):
        kind = placeholder_kind(sp)
        if kind in ("body", "obj"):
            return restyle_lst(sp, levels)
        if kind in ("title", "ctrTitle"):
            return restyle_lst(sp, lambda s: restyle_level(s, 1, rpr_added=[("solidFill", solid(
                "tx2", '<a:alpha val="80000"/>'))]))
        return sp
    edit_shapes(pkg, layouts_of(pkg), layout_shape)
    append_to_slide_bodies(pkg, "".join(f'<a:p><a:pPr lvl="{n - 1}"/><a:r><a:rPr lang="en-US"/><a:t>Level {n} text'
                                        '</a:t></a:r></a:p>' for n in range(1, 10)))


RUN_MODS = [("tx1", '<a:lumMod val="75000"/><a:lumOff val="25000"/>'), ("accent1", '<a:alpha val="50000"/>'),
            ("tx2", '<a:lumMod val="50000"/>'), ("accent2", '<a:lumMod val="60000"/><a:lumOff val="40000"/>'),
            ("bg1", '<a:lumMod val="65000"/>'), ("accent4", '<a:shade val="50000"/><a:alpha val="80000"/>'),
            ("accent6", '<a:tint val="75000"/><a:satMod val="200000"/>')]


def with_run_colour(rpr, k):
    """A run's properties (<a:rPr .../> or <a:rPr ...>...</a:rPr>) in the k-th modded theme colour of RUN_MODS."""
    colour, mods = RUN_MODS[k % len(RUN_MODS)]
    return with_children(rpr, RPR_SLOTS, [("solidFill", solid(colour, mods))])


def modded_runs(pkg):
    """Runs that state theme colours with the modifiers PowerPoint's colour picker writes (lumMod and lumOff, alpha,
    shade, tint, satMod): every run of every slide placeholder in turn, a text box of such runs and a table of the
    package's themed style whose cells' runs state them, on every slide."""
    counter = [0]

    def colour_runs(text):
        def one(match):
            counter[0] += 1
            return with_run_colour(match.group(0), counter[0])
        return re.sub(r"<a:rPr\b[^>]*/>|<a:rPr\b[^>]*>.*?</a:rPr>", one, text, flags=re.S)
    theme_table_styles_part(pkg)
    for slide in slides_of(pkg):
        pkg.put(slide, re.sub(r"<p:sp>.*?</p:sp>", lambda m: colour_runs(m.group(0)) if "<p:ph" in m.group(0)
                              else m.group(0), pkg.text(slide), flags=re.S))
        runs = "".join("<a:r>" + with_run_colour('<a:rPr lang="en-US"/>', k) + f"<a:t>run {k} </a:t></a:r>"
                       for k in range(len(RUN_MODS)))
        add_to_tree(pkg, slide, lambda first, r=runs: (
            f'<p:sp><p:nvSpPr><p:cNvPr id="{first}" name="Modded runs"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr>'
            '<p:spPr><a:xfrm><a:off x="457200" y="4114800"/><a:ext cx="3657600" cy="685800"/></a:xfrm><a:prstGeom '
            f'prst="rect"><a:avLst/></a:prstGeom></p:spPr><p:txBody><a:bodyPr wrap="square"/><a:lstStyle/><a:p>{r}'
            '</a:p></p:txBody></p:sp>' + colour_runs(table_frame(first + 1, CRAFT_TABLE_STYLE))))


def gradient(stops, path=None, angle=2700000):
    """A gradient fill of the (position, scheme colour, modifiers) stops, linear at the angle or along the path."""
    gs = "".join(f'<a:gs pos="{p}"><a:schemeClr val="{c}">{m}</a:schemeClr></a:gs>' for p, c, m in stops)
    shade = (f'<a:path path="{path}"><a:fillToRect l="50000" t="50000" r="50000" b="50000"/></a:path>' if path
             else f'<a:lin ang="{angle}" scaled="1"/>')
    return f'<a:gradFill rotWithShape="1"><a:gsLst>{gs}</a:gsLst>{shade}</a:gradFill>'


SIX_STOPS = [(0, "accent1", '<a:tint val="66000"/><a:satMod val="160000"/>'), (20000, "accent2", ""),
             (40000, "tx2", '<a:lumMod val="75000"/>'), (60000, "bg2", '<a:alpha val="50000"/>'),
             (80000, "accent5", '<a:shade val="30000"/><a:satMod val="115000"/>'), (100000, "dk1", "")]
FOUR_STOPS = [(0, "accent6", ""), (33000, "lt2", '<a:lumMod val="90000"/>'), (66000, "accent3", '<a:alpha val="40000"/>'),
              (100000, "tx1", '<a:lumMod val="50000"/><a:lumOff val="50000"/>')]


def gradient_shapes(first, label):
    """A shape filled with a six-stop linear gradient of theme colours, outlined with a four-stop one, its text in a
    gradient; a circle filled along a path; a connector whose line is a gradient."""
    return (f'<p:sp><p:nvSpPr><p:cNvPr id="{first}" name="Gradient {label}"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr>'
            '<a:xfrm><a:off x="457200" y="5029200"/><a:ext cx="2286000" cy="914400"/></a:xfrm><a:prstGeom '
            f'prst="rect"><a:avLst/></a:prstGeom>{gradient(SIX_STOPS)}<a:ln w="38100">{gradient(FOUR_STOPS, angle=0)}'
            '</a:ln></p:spPr><p:txBody><a:bodyPr/><a:lstStyle/><a:p><a:r><a:rPr lang="en-US" sz="2800" b="1">'
            f'{gradient(FOUR_STOPS, angle=5400000)}</a:rPr><a:t>{label}</a:t></a:r></a:p></p:txBody></p:sp>'
            f'<p:sp><p:nvSpPr><p:cNvPr id="{first + 1}" name="Path gradient {label}"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr>'
            '<p:spPr><a:xfrm><a:off x="2971800" y="5029200"/><a:ext cx="914400" cy="914400"/></a:xfrm><a:prstGeom '
            f'prst="ellipse"><a:avLst/></a:prstGeom>{gradient(SIX_STOPS[::-1], path="circle")}</p:spPr></p:sp>'
            f'<p:cxnSp><p:nvCxnSpPr><p:cNvPr id="{first + 2}" name="Gradient line {label}"/><p:cNvCxnSpPr/><p:nvPr/>'
            '</p:nvCxnSpPr><p:spPr><a:xfrm><a:off x="4114800" y="5486400"/><a:ext cx="1828800" cy="0"/></a:xfrm>'
            f'<a:prstGeom prst="line"><a:avLst/></a:prstGeom><a:ln w="57150">{gradient(SIX_STOPS, angle=0)}</a:ln>'
            '</p:spPr></p:cxnSp>')


def gradient_stops(pkg):
    """Gradients of many theme-coloured stops (with tint, shade, satMod, lumMod, lumOff and alpha) in fills, lines and
    text on every master, layout and slide, and behind every layout."""
    for name in masters_of(pkg) + layouts_of(pkg) + slides_of(pkg):
        add_to_tree(pkg, name, lambda first, n=name: gradient_shapes(first, os.path.basename(n)[:-4]))
    for layout in layouts_of(pkg):
        t = re.sub(r"<p:bg>.*?</p:bg>", "", pkg.text(layout), count=1, flags=re.S)
        pkg.put(layout, re.sub(r"(<p:cSld\b[^>]*>)", r"\g<1><p:bg><p:bgPr>" + gradient(FOUR_STOPS, path="rect") +
                               "<a:effectLst/></p:bgPr></p:bg>", t, count=1))


BG_REFS = [('1003', '<a:schemeClr val="accent1"><a:lumMod val="50000"/></a:schemeClr>'),
           ('1001', '<a:schemeClr val="tx2"/>'), ('1002', '<a:schemeClr val="accent2"><a:shade val="60000"/></a:schemeClr>'),
           ('1003', '<a:srgbClr val="2E4A62"/>'), ('2', '<a:schemeClr val="accent5"/>'),
           ('1002', '<a:schemeClr val="bg2"><a:lumMod val="90000"/><a:alpha val="85000"/></a:schemeClr>')]


def bgref_overrides(pkg):
    """Backgrounds drawn from the theme's background styles by reference, each with a colour of its own in place of
    the style's placeholder colour: the masters the third style in accent1 darkened, the layouts and slides in turn
    the first, second and third styles in tx2, a shaded accent2, a colour by value, a fill style (idx 2) in accent5
    and bg2 darkened at a transparency."""
    def set_bg(name, ref):
        idx, colour = ref
        t = re.sub(r"<p:bg>.*?</p:bg>", "", pkg.text(name), count=1, flags=re.S)
        pkg.put(name, re.sub(r"(<p:cSld\b[^>]*>)", rf'\g<1><p:bg><p:bgRef idx="{idx}">{colour}</p:bgRef></p:bg>', t,
                             count=1))
    for master in masters_of(pkg):
        set_bg(master, BG_REFS[0])
    for i, name in enumerate(layouts_of(pkg) + slides_of(pkg)):
        set_bg(name, BG_REFS[1 + i % (len(BG_REFS) - 1)])


def dark_layout_maps(pkg):
    """Layouts that override the colour map of a dark master: the masters map light text on dark with a dark
    background, the layouts in turn keep that map, map dark text on light, map the second colours alone the other
    way, or state the master's map as their own; every layout's title states tx1 in its list style; every fourth
    slide maps dark text on light itself; a text and a shape in mapped colours on every layout and slide."""
    maps = [None, LIGHT_MAP, DARK_MAP.replace('bg2="dk2" tx2="lt2"', 'bg2="lt2" tx2="dk2"'), DARK_MAP]
    for master in masters_of(pkg):
        m = re.sub(r"<p:clrMap\b[^>]*/>", f"<p:clrMap {DARK_MAP}/>", pkg.text(master), count=1)
        m = re.sub(r"<p:bg>.*?</p:bg>", "", m, count=1, flags=re.S)
        pkg.put(master, re.sub(r"(<p:cSld\b[^>]*>)", r'\g<1><p:bg><p:bgRef idx="1001"><a:schemeClr val="bg1"/>'
                               r'</p:bgRef></p:bg>', m, count=1))
    maps_in_turn(pkg, lambda i: maps[i % 4] or False, lambda i: LIGHT_MAP if i % 4 == 3 else False,
                 lambda sp: restyle_lst(sp, lambda s: restyle_level(s, 1, rpr_added=[("solidFill", solid("tx1"))]))
                 if placeholder_kind(sp) in ("title", "ctrTitle") else sp)


def script_runs(pkg):
    """Runs naming the theme's East Asian and complex-script fonts, as PowerPoint writes text typed in those scripts:
    every run of the slide placeholders states +mj-ea and +mj-cs in titles, +mn-ea and +mn-cs elsewhere (the Latin
    slot left to the chain); a paragraph of Japanese and one of Arabic in every slide body and title; a text box whose
    runs cross the slots (+mj-ea beside +mn-lt, +mn-cs beside +mj-lt); the themes' fonts keep their own East Asian
    and complex-script typefaces (often none)."""
    def fonts(sp):
        kind = placeholder_kind(sp)
        if kind is None or kind in ("dt", "ftr", "sldNum"):
            return sp
        slot = "mj" if kind in ("title", "ctrTitle") else "mn"
        sp = re.sub(r"<a:rPr\b[^>]*/>|<a:rPr\b[^>]*>.*?</a:rPr>", lambda m: with_children(m.group(0), RPR_SLOTS, [
            ("ea", f'<a:ea typeface="+{slot}-ea"/>'), ("cs", f'<a:cs typeface="+{slot}-cs"/>')]), sp, flags=re.S)
        if "</p:txBody>" in sp:
            sp = sp.replace("</p:txBody>", f'<a:p><a:r><a:rPr lang="ja-JP" altLang="en-US"><a:ea typeface="+{slot}-ea"/>'
                            f'</a:rPr><a:t>日本語の文</a:t></a:r></a:p><a:p><a:r><a:rPr lang="ar-SA"><a:cs '
                            f'typeface="+{slot}-cs"/></a:rPr><a:t>نص عربي</a:t></a:r></a:p></p:txBody>', 1)
        return sp
    for slide in slides_of(pkg):
        edit_shapes(pkg, [slide], fonts)
        add_to_tree(pkg, slide, lambda first: (
            f'<p:sp><p:nvSpPr><p:cNvPr id="{first}" name="Script runs"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr>'
            '<p:spPr><a:xfrm><a:off x="4572000" y="4572000"/><a:ext cx="3657600" cy="914400"/></a:xfrm><a:prstGeom '
            'prst="rect"><a:avLst/></a:prstGeom></p:spPr><p:txBody><a:bodyPr wrap="square"/><a:lstStyle/><a:p><a:r>'
            '<a:rPr lang="ja-JP" altLang="en-US"><a:latin typeface="+mn-lt"/><a:ea typeface="+mj-ea"/></a:rPr><a:t>'
            'Latin 日本語</a:t></a:r><a:r><a:rPr lang="ar-SA"><a:latin typeface="+mj-lt"/><a:cs typeface="+mn-cs"/>'
            '</a:rPr><a:t> Latin عربي</a:t></a:r></a:p></p:txBody></p:sp>'))


def master_placeholder_fonts(pkg):
    """Theme fonts stated by the masters' placeholders alone: each master title's list style names the minor font
    (Latin, East Asian), each master body's its major font at the first level and the major complex-script font at
    the second, the other placeholders the major font; the layouts' placeholders state nothing of their text (empty
    list styles, their prompts' own looks dropped)."""
    def master_shape(sp):
        kind = placeholder_kind(sp)
        if kind in ("title", "ctrTitle"):
            added = [("latin", '<a:latin typeface="+mn-lt"/>'), ("ea", '<a:ea typeface="+mn-ea"/>')]
            return restyle_lst(sp, lambda s: restyle_level(s, 1, rpr_added=added))
        if kind in ("body", "obj"):
            return restyle_lst(sp, lambda s: restyle_level(restyle_level(
                s, 1, rpr_added=[("latin", '<a:latin typeface="+mj-lt"/>')]), 2,
                rpr_added=[("cs", '<a:cs typeface="+mj-cs"/>')]))
        if kind is not None:
            return restyle_lst(sp, lambda s: restyle_level(s, 1, rpr_added=[("latin", '<a:latin typeface="+mj-lt"/>')]))
        return sp
    edit_shapes(pkg, masters_of(pkg), master_shape)

    def bare(sp):
        if placeholder_kind(sp) is None:
            return sp
        sp = re.sub(r"<a:lstStyle>.*?</a:lstStyle>", "<a:lstStyle/>", sp, count=1, flags=re.S)
        return re.sub(r"<a:rPr\b[^>]*/>|<a:rPr\b[^>]*>.*?</a:rPr>", '<a:rPr lang="en-US"/>', sp, flags=re.S)
    edit_shapes(pkg, layouts_of(pkg), bare)


CHART_CT = "application/vnd.openxmlformats-officedocument.drawingml.chart+xml"


def chart_theme_colours(pkg):
    """Charts in theme colours, as PowerPoint's chart styles write them: every series filled with an accent darkened
    and outlined in tx1 lightened, its second point in another accent at a transparency; the chart's area a gradient
    of theme colours and its text in tx1 lightened (lumMod and lumOff)."""
    for chart in parts_of_type(pkg, CHART_CT):
        t = pkg.text(chart)
        counter = [0]

        def series(match):
            ser = match.group(0)
            k = counter[0]
            counter[0] += 1
            if "<c:spPr>" not in ser:
                sp_pr = ("<c:spPr>" + solid(f"accent{k % 6 + 1}", '<a:lumMod val="75000"/>') + '<a:ln w="12700">' +
                         solid("tx1", '<a:lumMod val="50000"/><a:lumOff val="50000"/>') + "</a:ln></c:spPr>")
                # after the series' idx, order and tx, which come first
                ser = re.sub(r"^<c:ser>\s*<c:idx\b[^>]*/>\s*<c:order\b[^>]*/>\s*(<c:tx>.*?</c:tx>)?",
                             lambda m: m.group(0) + sp_pr, ser, count=1, flags=re.S)
            if "<c:dPt>" not in ser:
                point = ('<c:dPt><c:idx val="1"/><c:spPr>' + solid(f"accent{(k + 3) % 6 + 1}", '<a:alpha val="70000"/>') +
                         "</c:spPr></c:dPt>")
                ser = re.sub(r"<c:(dLbls|trendline|errBars|cat|val|xVal|yVal)\b", lambda m: point + m.group(0), ser,
                             count=1)
            return ser
        t = re.sub(r"<c:ser>.*?</c:ser>", series, t, flags=re.S)
        at = t.find("</c:chart>")
        if at < 0:
            continue
        head, tail = t[:at + len("</c:chart>")], t[at + len("</c:chart>"):]
        tail = re.sub(r"^<c:spPr>.*?</c:spPr>", "", tail, count=1, flags=re.S)
        tail = re.sub(r"^<c:txPr>.*?</c:txPr>", "", tail, count=1, flags=re.S)
        area = ("<c:spPr>" + gradient(FOUR_STOPS) + "</c:spPr><c:txPr><a:bodyPr/><a:lstStyle/><a:p><a:pPr><a:defRPr "
                'sz="1400">' + solid("tx1", '<a:lumMod val="65000"/><a:lumOff val="35000"/>') + '<a:latin typeface="+mn-lt"/>'
                '</a:defRPr></a:pPr><a:endParaRPr lang="en-US"/></a:p></c:txPr>')
        pkg.put(chart, head + area + tail)


RARE_MODS = [("accent1", '<a:hueMod val="50000"/>'), ("accent2", '<a:satOff val="-30000"/>'),
             ("tx2", '<a:lumOff val="20000"/>'), ("accent3", '<a:comp/>'), ("accent4", '<a:inv/>'), ("accent5", '<a:gray/>'),
             ("accent6", '<a:gamma/><a:shade val="80000"/><a:invGamma/>'), ("tx1", '<a:redMod val="150000"/><a:blueOff val="10000"/>'),
             ("bg2", '<a:hueOff val="5400000"/><a:satMod val="200000"/>'), ("accent1", '<a:lum val="40000"/>')]


def rare_modifiers(pkg):
    """Theme colours with the modifiers few writers use (hueMod, hueOff, satOff, lumOff alone, lum, comp, inv, gray,
    gamma and invGamma, redMod, blueOff): on every slide a text box whose runs state each, and a shape filled, outlined
    and lettered in them; the masters' and layouts' titles in accent1 with its hue turned."""
    for slide in slides_of(pkg):
        runs = "".join("<a:r>" + with_children('<a:rPr lang="en-US"/>', RPR_SLOTS, [("solidFill", solid(c, m))]) +
                       f"<a:t>mod {k} </a:t></a:r>" for k, (c, m) in enumerate(RARE_MODS))
        add_to_tree(pkg, slide, lambda first, r=runs: (
            f'<p:sp><p:nvSpPr><p:cNvPr id="{first}" name="Rare modifiers"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr>'
            '<p:spPr><a:xfrm><a:off x="457200" y="4114800"/><a:ext cx="3657600" cy="685800"/></a:xfrm><a:prstGeom '
            f'prst="rect"><a:avLst/></a:prstGeom></p:spPr><p:txBody><a:bodyPr wrap="square"/><a:lstStyle/><a:p>{r}'
            '</a:p></p:txBody></p:sp>'
            f'<p:sp><p:nvSpPr><p:cNvPr id="{first + 1}" name="Rare modifiers shape"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr>'
            '<p:spPr><a:xfrm><a:off x="4572000" y="4114800"/><a:ext cx="1828800" cy="685800"/></a:xfrm><a:prstGeom '
            'prst="rect"><a:avLst/></a:prstGeom>' + solid(*RARE_MODS[3]) + '<a:ln w="25400">' + solid(*RARE_MODS[0]) +
            '</a:ln></p:spPr><p:txBody><a:bodyPr/><a:lstStyle/><a:p><a:r><a:rPr lang="en-US">' + solid(*RARE_MODS[4]) +
            '</a:rPr><a:t>shape</a:t></a:r></a:p></p:txBody></p:sp>'))

    def title(sp):
        if placeholder_kind(sp) not in ("title", "ctrTitle"):
            return sp
        return restyle_lst(sp, lambda st: restyle_level(st, 1, rpr_added=[("solidFill", solid(*RARE_MODS[8]))]))
    edit_shapes(pkg, masters_of(pkg) + layouts_of(pkg), title)


MAP_BACKGROUNDS = [  # a layout's colour map and background in turn (None: the master's map, "": no background)
    (COLOUR_MAPS[1], '<p:bg><p:bgPr>' + solid("bg1") + '<a:effectLst/></p:bgPr></p:bg>'),
    (COLOUR_MAPS[1], '<p:bg><p:bgPr>' + gradient([(0, "bg2", ""), (100000, "tx2", '<a:lumMod val="75000"/>')]) +
     '<a:effectLst/></p:bgPr></p:bg>'),
    (COLOUR_MAPS[2], '<p:bg><p:bgRef idx="1003"><a:schemeClr val="bg2"/></p:bgRef></p:bg>'),
    (COLOUR_MAPS[1], ""),
    (None, '<p:bg><p:bgPr>' + solid("tx2", '<a:lumMod val="40000"/><a:lumOff val="60000"/>') +
     '<a:effectLst/></p:bgPr></p:bg>'),
]


def set_background(pkg, name, bg):
    """The part's background replaced by bg (none at all where bg is empty)."""
    t = re.sub(r"<p:bg>.*?</p:bg>", "", pkg.text(name), count=1, flags=re.S)
    pkg.put(name, re.sub(r"(<p:cSld\b[^>]*>)", lambda m: m.group(1) + bg, t, count=1))


def layout_map_backgrounds(pkg):
    """Layouts with a colour map and a background of their own over masters with another: the masters' background in
    bg2 under their own map; the layouts in turn light text on dark over bg1, over a gradient of bg2 and a darkened
    tx2, the second colours swapped over the theme's third background style in bg2, light text on dark over the
    master's background, and the master's map stated over a lightened tx2; every third slide a background in tx2 of
    its own over its layout's map, every fifth light text on dark itself; a text and a shape in mapped colours on
    every layout and slide."""
    for master in masters_of(pkg):
        set_background(pkg, master, '<p:bg><p:bgPr>' + solid("bg2") + '<a:effectLst/></p:bgPr></p:bg>')
    for i, layout in enumerate(layouts_of(pkg)):
        mapping, bg = MAP_BACKGROUNDS[i % len(MAP_BACKGROUNDS)]
        set_colour_map(pkg, layout, mapping)
        set_background(pkg, layout, bg)
        add_to_tree(pkg, layout, lambda first, n=layout: mapped_colours_shape(first, os.path.basename(n)[:-4]))
    for i, slide in enumerate(slides_of(pkg)):
        if i % 3 == 2:
            set_background(pkg, slide, '<p:bg><p:bgPr>' + solid("tx2") + '<a:effectLst/></p:bgPr></p:bg>')
        if i % 5 == 4:
            set_colour_map(pkg, slide, COLOUR_MAPS[1])
        add_to_tree(pkg, slide, lambda first, n=slide: mapped_colours_shape(first, os.path.basename(n)[:-4]))


def text_box(sid, name, x, y, cx, cy, paragraphs, lst="<a:lstStyle/>", body='<a:bodyPr wrap="square"/>', style=""):
    return (f'<p:sp><p:nvSpPr><p:cNvPr id="{sid}" name="{name}"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr><p:spPr>'
            f'<a:xfrm><a:off x="{x}" y="{y}"/><a:ext cx="{cx}" cy="{cy}"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/>'
            f'</a:prstGeom></p:spPr>{style}<p:txBody>{body}{lst}{paragraphs}</p:txBody></p:sp>')


def group(sid, name, off, ext, ch_off, ch_ext, inner, rot=0):
    return (f'<p:grpSp><p:nvGrpSpPr><p:cNvPr id="{sid}" name="{name}"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>'
            f'<p:grpSpPr><a:xfrm{f" rot={chr(34)}{rot}{chr(34)}" if rot else ""}><a:off x="{off[0]}" y="{off[1]}"/>'
            f'<a:ext cx="{ext[0]}" cy="{ext[1]}"/><a:chOff x="{ch_off[0]}" y="{ch_off[1]}"/><a:chExt cx="{ch_ext[0]}" '
            f'cy="{ch_ext[1]}"/></a:xfrm></p:grpSpPr>{inner}</p:grpSp>')


def run(text, rpr='<a:rPr lang="en-US"/>'):
    return f"<a:r>{rpr}<a:t>{text}</a:t></a:r>"


def grouped_texts_tree(first, label):
    """A group (scaled to half its children, turned) of text boxes in theme colours and fonts, and a nested group of a
    shape lettered through its font reference and a text box stating nothing."""
    lst = ('<a:lstStyle><a:lvl1pPr><a:defRPr sz="1400">' + solid("accent3") + '<a:latin typeface="+mj-lt"/>'
           '<a:ea typeface="+mn-ea"/></a:defRPr></a:lvl1pPr><a:lvl2pPr marL="228600"><a:defRPr i="1">' +
           solid("tx2", '<a:lumMod val="75000"/>') + '<a:latin typeface="+mn-lt"/></a:defRPr></a:lvl2pPr></a:lstStyle>')
    themed = run(f"grouped {label} ", '<a:rPr lang="en-US">' + solid("tx2") + '<a:latin typeface="+mj-lt"/></a:rPr>') + \
        run("second", '<a:rPr lang="en-US" b="1">' + solid("accent1", '<a:lumMod val="50000"/>') +
            '<a:latin typeface="+mn-lt"/><a:cs typeface="+mn-cs"/></a:rPr>')
    inner_box = text_box(first + 3, f"Nested text {label}", 0, 1371600, 3657600, 685800,
                         "<a:p>" + run("nothing stated") + "</a:p>")
    styled = (f'<p:sp><p:nvSpPr><p:cNvPr id="{first + 4}" name="Nested styled {label}"/><p:cNvSpPr/><p:nvPr/>'
              '</p:nvSpPr><p:spPr><a:xfrm><a:off x="3657600" y="1371600"/><a:ext cx="1828800" cy="685800"/></a:xfrm>'
              '<a:prstGeom prst="roundRect"><a:avLst/></a:prstGeom></p:spPr><p:style><a:lnRef idx="1"><a:schemeClr '
              'val="accent2"/></a:lnRef><a:fillRef idx="1"><a:schemeClr val="accent2"><a:lumMod val="40000"/>'
              '<a:lumOff val="60000"/></a:schemeClr></a:fillRef><a:effectRef idx="0"><a:schemeClr val="accent2"/>'
              '</a:effectRef><a:fontRef idx="major"><a:schemeClr val="accent2"><a:lumMod val="50000"/></a:schemeClr>'
              '</a:fontRef></p:style><p:txBody><a:bodyPr anchor="ctr"/><a:lstStyle/><a:p>' + run("font ref") +
              '</a:p></p:txBody></p:sp>')
    nested = group(first + 2, f"Nested group {label}", (0, 1371600), (5486400, 685800), (0, 1371600),
                   (5486400, 685800), inner_box + styled)
    outer = (text_box(first + 1, f"Grouped text {label}", 0, 0, 5486400, 1371600,
                      "<a:p>" + themed + '</a:p><a:p><a:pPr lvl="1"/>' + run("second level") + "</a:p>", lst=lst)
             + nested)
    return group(first, f"Text group {label}", (457200, 4343400), (2743200, 1028700), (0, 0), (5486400, 2057400),
                 outer, rot=600000)


def grouped_texts(pkg):
    """Groups holding text boxes with theme colours and fonts (a list style of the box's own, runs naming the major
    and minor fonts) and a nested group of a shape lettered through its font reference and a plain text box, on every
    master, layout and slide."""
    for name in masters_of(pkg) + layouts_of(pkg) + slides_of(pkg):
        add_to_tree(pkg, name, lambda first, n=name: grouped_texts_tree(first, os.path.basename(n)[:-4]))


MODDED_REFS = [  # line, fill and effect style index and colour, font slot and colour, geometry
    (("3", '<a:schemeClr val="accent2"><a:lumMod val="75000"/></a:schemeClr>'),
     ("2", '<a:schemeClr val="accent5"><a:tint val="50000"/><a:satMod val="300000"/></a:schemeClr>'),
     ("3", '<a:schemeClr val="tx2"><a:shade val="60000"/></a:schemeClr>'),
     ("major", '<a:schemeClr val="bg1"><a:lumMod val="85000"/></a:schemeClr>'), "roundRect"),
    (("1", '<a:schemeClr val="tx1"><a:lumMod val="65000"/><a:lumOff val="35000"/></a:schemeClr>'),
     ("3", '<a:schemeClr val="accent1"><a:alpha val="60000"/></a:schemeClr>'),
     ("2", '<a:schemeClr val="accent1"><a:shade val="50000"/></a:schemeClr>'),
     ("minor", '<a:schemeClr val="lt1"/>'), "ellipse"),
    (("2", '<a:srgbClr val="336699"/>'),
     ("1002", '<a:schemeClr val="accent4"><a:lumMod val="60000"/><a:lumOff val="40000"/></a:schemeClr>'),
     ("1", '<a:schemeClr val="accent6"/>'),
     ("minor", '<a:schemeClr val="dk2"><a:tint val="75000"/></a:schemeClr>'), "hexagon"),
    (("2", '<a:schemeClr val="bg2"><a:lumMod val="50000"/></a:schemeClr>'),
     ("1", '<a:prstClr val="black"><a:lumMod val="65000"/><a:lumOff val="35000"/></a:prstClr>'),
     ("0", '<a:schemeClr val="accent3"/>'),
     ("major", '<a:sysClr val="windowText" lastClr="000000"><a:lumMod val="75000"/></a:sysClr>'), "rect"),
]


def modded_refs_tree(first, label):
    """Shapes drawn through the theme's style matrix by references whose colours carry modifiers (a line style three
    in a darkened accent, a gradient fill style in a tinted one, an effect style in a shaded tx2, text in a darkened
    bg1; a fill style of the theme's background list; colours by value, preset and system colours), and a connector
    whose line reference is a lightened tx1."""
    out = []
    for k, ((ln_idx, ln), (fill_idx, fill), (fx_idx, fx), (font, font_colour), geometry) in enumerate(MODDED_REFS):
        out.append(f'<p:sp><p:nvSpPr><p:cNvPr id="{first + k}" name="Modded ref {k} {label}"/><p:cNvSpPr/><p:nvPr/>'
                   f'</p:nvSpPr><p:spPr><a:xfrm><a:off x="{457200 + k * 2057400}" y="5029200"/><a:ext cx="1828800" '
                   f'cy="685800"/></a:xfrm><a:prstGeom prst="{geometry}"><a:avLst/></a:prstGeom></p:spPr><p:style>'
                   f'<a:lnRef idx="{ln_idx}">{ln}</a:lnRef><a:fillRef idx="{fill_idx}">{fill}</a:fillRef><a:effectRef '
                   f'idx="{fx_idx}">{fx}</a:effectRef><a:fontRef idx="{font}">{font_colour}</a:fontRef></p:style>'
                   '<p:txBody><a:bodyPr rtlCol="0" anchor="ctr"/><a:lstStyle/><a:p><a:pPr algn="ctr"/>' +
                   run(f"ref {k}") + "</a:p></p:txBody></p:sp>")
    out.append(f'<p:cxnSp><p:nvCxnSpPr><p:cNvPr id="{first + len(MODDED_REFS)}" name="Modded ref line {label}"/>'
               '<p:cNvCxnSpPr/><p:nvPr/></p:nvCxnSpPr><p:spPr><a:xfrm><a:off x="457200" y="5867400"/><a:ext '
               'cx="8229600" cy="0"/></a:xfrm><a:prstGeom prst="straightConnector1"><a:avLst/></a:prstGeom></p:spPr>'
               '<p:style><a:lnRef idx="2"><a:schemeClr val="tx1"><a:lumMod val="50000"/><a:lumOff val="50000"/>'
               '</a:schemeClr></a:lnRef><a:fillRef idx="0"><a:schemeClr val="accent1"/></a:fillRef><a:effectRef '
               'idx="1"><a:schemeClr val="accent1"><a:alpha val="50000"/></a:schemeClr></a:effectRef><a:fontRef '
               'idx="minor"><a:schemeClr val="tx1"/></a:fontRef></p:style></p:cxnSp>')
    return "".join(out)


def modded_refs(pkg):
    for name in masters_of(pkg) + layouts_of(pkg) + slides_of(pkg):
        add_to_tree(pkg, name, lambda first, n=name: modded_refs_tree(first, os.path.basename(n)[:-4]))


def shared_font_masters(pkg):
    """Several masters whose themes share font names: two more masters (as multi-master makes them) whose themes keep
    the first theme's heading and body typefaces, the second with the two the other way round; on every slide a text
    box naming the body typeface by value, one naming the minor font, and one the major."""
    _, heading, body = theme_text_look(pkg)
    multi_master(pkg, [(name, accents, dark2, light2, heading, body) for name, accents, dark2, light2, _, _ in THEMES[:1]]
                 + [(name, accents, dark2, light2, body, heading) for name, accents, dark2, light2, _, _ in THEMES[1:]])
    for slide in slides_of(pkg):
        add_to_tree(pkg, slide, lambda first: text_box(
            first, "Shared fonts", 457200, 5486400, 8229600, 457200, "<a:p>" +
            run("by value ", f'<a:rPr lang="en-US"><a:latin typeface="{body}"/></a:rPr>') +
            run("minor ", '<a:rPr lang="en-US"><a:latin typeface="+mn-lt"/></a:rPr>') +
            run("major", '<a:rPr lang="en-US" b="1">' + solid("accent2") + '<a:latin typeface="+mj-lt"/></a:rPr>') +
            "</a:p>"))


def pattern_tree(pkg, name, first, label):
    """A shape in a pattern of theme colours outlined by another, its text in a pattern; a shape filled with a tiled
    picture in two theme colours and one with a stretched one at a transparency; a table whose cells are patterned."""
    rid = add_relationship(pkg, name, IMAGE_TYPE, posixpath.relpath("ppt/media/craft55.png", posixpath.dirname(name)))
    craft_image(pkg)

    def patt(prst, fg, bg):
        return (f'<a:pattFill prst="{prst}"><a:fgClr><a:schemeClr val="{fg[0]}">{fg[1]}</a:schemeClr></a:fgClr>'
                f'<a:bgClr><a:schemeClr val="{bg[0]}">{bg[1]}</a:schemeClr></a:bgClr></a:pattFill>')

    def shape(k, x, fill, line="", text=""):
        return (f'<p:sp><p:nvSpPr><p:cNvPr id="{first + k}" name="Pattern {k} {label}"/><p:cNvSpPr/><p:nvPr/>'
                f'</p:nvSpPr><p:spPr><a:xfrm><a:off x="{x}" y="4572000"/><a:ext cx="1828800" cy="914400"/></a:xfrm>'
                f'<a:prstGeom prst="rect"><a:avLst/></a:prstGeom>{fill}{line}</p:spPr><p:txBody><a:bodyPr/>'
                f'<a:lstStyle/><a:p>{text or run("pattern")}</a:p></p:txBody></p:sp>')
    cell = ('<a:tc><a:txBody><a:bodyPr/><a:lstStyle/><a:p>' + run("{text}") + '</a:p></a:txBody><a:tcPr>{fill}'
            '</a:tcPr></a:tc>')
    cells = [patt("smCheck", ("accent1", ""), ("bg1", "")), patt("dkVert", ("tx2", '<a:lumMod val="75000"/>'),
                                                                ("accent4", '<a:tint val="40000"/>'))]
    row = "".join(cell.replace("{text}", f"c{k}").replace("{fill}", f) for k, f in enumerate(cells))
    table = (f'<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id="{first + 3}" name="Pattern table {label}"/>'
             '<p:cNvGraphicFramePr><a:graphicFrameLocks noGrp="1"/></p:cNvGraphicFramePr><p:nvPr/></p:nvGraphicFramePr>'
             '<p:xfrm><a:off x="457200" y="5638800"/><a:ext cx="3657600" cy="370840"/></p:xfrm><a:graphic>'
             '<a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/table"><a:tbl><a:tblPr/><a:tblGrid>'
             f'<a:gridCol w="1828800"/><a:gridCol w="1828800"/></a:tblGrid><a:tr h="370840">{row}</a:tr></a:tbl>'
             '</a:graphicData></a:graphic></p:graphicFrame>')
    return (shape(0, 457200, patt("ltUpDiag", ("accent1", '<a:lumMod val="60000"/><a:lumOff val="40000"/>'), ("bg1", "")),
                  '<a:ln w="38100">' + patt("dashHorz", ("tx2", ""), ("accent3", '<a:tint val="30000"/>')) + '</a:ln>',
                  run("patterned text", '<a:rPr lang="en-US" sz="2400" b="1">' +
                      patt("pct50", ("accent2", ""), ("bg2", '<a:lumMod val="90000"/>')) + '</a:rPr>'))
            + shape(1, 2514600, f'<a:blipFill dpi="0" rotWithShape="1"><a:blip r:embed="{rid}"><a:duotone><a:schemeClr '
                    'val="accent5"><a:shade val="45000"/><a:satMod val="135000"/></a:schemeClr><a:schemeClr val="bg2"/>'
                    '</a:duotone></a:blip><a:srcRect/><a:tile tx="0" ty="0" sx="50000" sy="50000" flip="xy" algn="tl"/>'
                    '</a:blipFill>', '<a:ln w="12700">' + solid("accent5") + "</a:ln>")
            + shape(2, 4572000, f'<a:blipFill dpi="0" rotWithShape="1"><a:blip r:embed="{rid}"><a:alphaModFix '
                    'amt="50000"/><a:clrChange><a:clrFrom><a:srgbClr val="F79646"/></a:clrFrom><a:clrTo><a:schemeClr '
                    'val="accent6"><a:alpha val="0"/></a:schemeClr></a:clrTo></a:clrChange></a:blip><a:srcRect/>'
                    '<a:stretch><a:fillRect/></a:stretch></a:blipFill>')
            + table)


def pattern_fills(pkg):
    """Patterns and picture fills in theme colours on every master, layout and slide: a shape in a pattern of theme
    colours outlined by another, its text patterned; a shape filled with a tiled picture in two theme colours, one
    with a stretched picture at a transparency whose orange turns clear accent6; a table of patterned cells."""
    for name in masters_of(pkg) + layouts_of(pkg) + slides_of(pkg):
        add_to_tree(pkg, name, lambda first, n=name: pattern_tree(pkg, n, first, os.path.basename(n)[:-4]))


VERTICALS = ["vert", "vert270", "eaVert", "wordArtVert", "mongolianVert", "wordArtVertRtl"]


def vertical_text(pkg):
    """Vertical text: the layouts' placeholders (dates, footers and numbers aside) in turn in each way text stands
    (vert, vert270, eaVert, wordArtVert, mongolianVert, wordArtVertRtl), the masters' titles rotated a quarter; on
    every slide a text box of upright East Asian text in a theme colour and the minor East Asian font, and a shape
    whose text runs down in accent2."""
    turn = 0

    def stand(sp, way):
        body = re.search(r"<a:bodyPr\b[^>]*?/?>", sp)
        if not body or "<p:ph" not in sp or placeholder_kind(sp) in ("dt", "ftr", "sldNum"):
            return sp
        tag = re.sub(r'\s(vert|upright)="[^"]*"', "", body.group(0))
        tag = re.sub(r"<a:bodyPr", f'<a:bodyPr vert="{way}"' + (' upright="1"' if way == "eaVert" else ""), tag, count=1)
        return sp.replace(body.group(0), tag, 1)
    for layout in layouts_of(pkg):
        def each(m):
            nonlocal turn
            sp = m.group(0)
            out = stand(sp, VERTICALS[turn % len(VERTICALS)])
            turn += out != sp
            return out
        pkg.put(layout, re.sub(r"<p:sp>.*?</p:sp>", each, pkg.text(layout), flags=re.S))
    edit_shapes(pkg, masters_of(pkg), lambda sp: stand(sp, "vert270") if placeholder_kind(sp) in ("title", "ctrTitle")
                else sp)
    for slide in slides_of(pkg):
        add_to_tree(pkg, slide, lambda first: text_box(
            first, "Upright text", 7315200, 1371600, 914400, 3657600,
            "<a:p>" + run("縦書きの文字", '<a:rPr lang="ja-JP" altLang="en-US">' + solid("accent1", '<a:lumMod val="75000"/>')
                          + '<a:ea typeface="+mn-ea"/></a:rPr>') + "</a:p>",
            body='<a:bodyPr vert="eaVert" upright="1" wrap="square" anchor="ctr"/>') +
            f'<p:sp><p:nvSpPr><p:cNvPr id="{first + 1}" name="Down text"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr>'
            '<a:xfrm><a:off x="6400800" y="1371600"/><a:ext cx="685800" cy="3657600"/></a:xfrm><a:prstGeom '
            'prst="rect"><a:avLst/></a:prstGeom>' + solid("bg2") + '</p:spPr><p:txBody><a:bodyPr vert="vert270" '
            'anchor="b"/><a:lstStyle/><a:p>' + run("runs down", '<a:rPr lang="en-US">' + solid("accent2") +
                                                   '<a:latin typeface="+mj-lt"/></a:rPr>') + '</a:p></p:txBody></p:sp>')


def run_lines(pkg):
    """Underlines and outlines of runs in theme colours, inherited and stated: the masters' titles underlined twice by
    a line of their own in accent2 (uLn) filled in accent4, bodies by a wavy line that follows the text (uLnTx) with a
    fill of accent1 darkened, other text glowing in accent6; each layout title's list style a dashed gradient outline
    of theme colours; on every slide a text of runs underlined by a line in tx2, outlined by a pattern, glowing in
    accent5, reflected, and one following the text's underline."""
    master_styles(pkg, "titleStyle", lambda s: restyle_level(s, 1, rpr_added=[
        ("uLnTx", '<a:uLn w="19050">' + solid("accent2") + '</a:uLn>'),
        ("uFillTx", '<a:uFill>' + solid("accent4") + '</a:uFill>')], rpr_attrs='u="dbl"'))
    master_styles(pkg, "bodyStyle", lambda s: restyle_level(s, 1, rpr_added=[
        ("uLnTx", "<a:uLnTx/>"), ("uFillTx", '<a:uFill>' + solid("accent1", '<a:lumMod val="50000"/>') + '</a:uFill>')],
        rpr_attrs='u="wavy"'))
    master_styles(pkg, "otherStyle", lambda s: restyle_level(s, 1, rpr_added=[
        ("effectLst", '<a:effectLst><a:glow rad="63500"><a:schemeClr val="accent6"><a:alpha val="40000"/></a:schemeClr>'
                      '</a:glow></a:effectLst>')]))
    outline = ('<a:ln w="12700">' + gradient([(0, "accent1", ""), (100000, "tx2", '<a:lumMod val="50000"/>')]) +
               '<a:prstDash val="sysDash"/></a:ln>')
    edit_shapes(pkg, layouts_of(pkg), lambda sp: restyle_lst(sp, lambda s: restyle_level(s, 1, rpr_added=[
        ("ln", outline)])) if placeholder_kind(sp) in ("title", "ctrTitle") else sp)
    for slide in slides_of(pkg):
        add_to_tree(pkg, slide, lambda first: text_box(
            first, "Lined runs", 457200, 5486400, 8229600, 685800, "<a:p>" +
            run("underlined ", '<a:rPr lang="en-US" u="heavy"><a:uLn w="28575">' + solid("tx2") + '</a:uLn></a:rPr>') +
            run("outlined ", '<a:rPr lang="en-US" sz="2800"><a:ln w="9525"><a:pattFill prst="pct20"><a:fgClr><a:schemeClr '
                'val="accent3"/></a:fgClr><a:bgClr><a:schemeClr val="bg1"/></a:bgClr></a:pattFill></a:ln><a:noFill/>'
                '</a:rPr>') +
            run("glowing ", '<a:rPr lang="en-US"><a:effectLst><a:glow rad="101600"><a:schemeClr val="accent5"><a:satMod '
                'val="175000"/><a:alpha val="40000"/></a:schemeClr></a:glow><a:reflection blurRad="6350" stA="50000" '
                'endA="300" endPos="55000" dir="5400000" sy="-100000" algn="bl" rotWithShape="0"/></a:effectLst>'
                '</a:rPr>') +
            run("following", '<a:rPr lang="en-US" u="dotted">' + solid("accent6") + '<a:uLnTx/><a:uFillTx/></a:rPr>') +
            "</a:p>"))


def link_colours(pkg):
    """Hyperlinks in the theme's link colours, stated and inherited: on every master, layout and slide a text whose
    runs link an address stating nothing (the link colour the map gives), one stating hlink, one a darkened folHlink
    and one tx2 over its link, and a shape filled in hlink outlined in folHlink whose text links the next slide; the
    masters' other text in folHlink."""
    master_styles(pkg, "otherStyle", lambda s: restyle_level(s, 1, rpr_added=[("solidFill", solid("folHlink"))]))
    slides = slides_of(pkg)
    for name in masters_of(pkg) + layouts_of(pkg) + slides:
        r_url = external_link(pkg, name, "https://example.org/coloured")
        jump = '<a:hlinkClick r:id="" action="ppaction://hlinkshowjump?jump=nextslide"/>'

        def linked(text, colour="", rid=r_url):
            return run(text, f'<a:rPr lang="en-US">{colour}<a:hlinkClick r:id="{rid}"/></a:rPr>')
        label = os.path.basename(name)[:-4]
        add_to_tree(pkg, name, lambda first, linked=linked, label=label: text_box(
            first, f"Link colours {label}", 457200, 5029200, 5486400, 457200,
            "<a:p>" + linked("inherited ") + linked("hlink ", solid("hlink")) +
            linked("followed ", solid("folHlink", '<a:lumMod val="75000"/>')) + linked("own", solid("tx2")) +
            "</a:p>") +
            f'<p:sp><p:nvSpPr><p:cNvPr id="{first + 1}" name="Link shape {label}"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr>'
            '<p:spPr><a:xfrm><a:off x="6172200" y="5029200"/><a:ext cx="1828800" cy="457200"/></a:xfrm><a:prstGeom '
            'prst="roundRect"><a:avLst/></a:prstGeom>' + solid("hlink", '<a:lumMod val="40000"/><a:lumOff val="60000"/>')
            + '<a:ln w="12700">' + solid("folHlink") + '</a:ln></p:spPr><p:txBody><a:bodyPr anchor="ctr"/><a:lstStyle/>'
            '<a:p>' + run("next", f'<a:rPr lang="en-US">{jump}</a:rPr>') + '</a:p></p:txBody></p:sp>')


def slide_bullets(pkg):
    """Bullets in theme colours and fonts at every level of the chain: the masters' first body level in accent1 from
    the major font, the layouts' bodies taking the text's colour and font (buClrTx, buFontTx) at level 1 and a darkened
    tx2 in the minor East Asian font at level 2; every slide body a paragraph of its own bullet in accent4 from the
    major font at 120%, one following its text, and a numbered one in a theme colour; a text box with bullets on
    every slide."""
    master_styles(pkg, "bodyStyle", lambda s: restyle_level(s, 1, [
        ("buClr", '<a:buClr><a:schemeClr val="accent1"/></a:buClr>'), ("buFont", '<a:buFont typeface="+mj-lt"/>'),
        ("buChar", '<a:buChar char="&#9632;"/>')]))

    def layout_shape(sp):
        if placeholder_kind(sp) not in ("body", "obj"):
            return sp
        return restyle_lst(sp, lambda s: restyle_level(restyle_level(s, 1, [
            ("buClrTx", "<a:buClrTx/>"), ("buFontTx", "<a:buFontTx/>"), ("buChar", '<a:buChar char="&#8226;"/>')]), 2, [
            ("buClr", '<a:buClr><a:schemeClr val="tx2"><a:lumMod val="50000"/></a:schemeClr></a:buClr>'),
            ("buFont", '<a:buFont typeface="+mn-ea"/>'), ("buChar", '<a:buChar char="&#8211;"/>')]))
    edit_shapes(pkg, layouts_of(pkg), layout_shape)
    own = ('<a:p><a:pPr marL="342900" indent="-342900"><a:buClr><a:schemeClr val="accent4"/></a:buClr><a:buSzPct '
           'val="120000"/><a:buFont typeface="+mj-lt"/><a:buChar char="&#10003;"/></a:pPr>' +
           run("own bullet", '<a:rPr lang="en-US">' + solid("accent2") + '<a:latin typeface="+mn-lt"/></a:rPr>') +
           '</a:p><a:p><a:pPr><a:buClrTx/><a:buSzTx/><a:buFontTx/><a:buChar char="&#187;"/></a:pPr>' +
           run("text bullet", '<a:rPr lang="en-US">' + solid("tx2") + '<a:latin typeface="+mj-lt"/></a:rPr>') +
           '</a:p><a:p><a:pPr marL="457200" indent="-457200"><a:buClr><a:schemeClr val="hlink"/></a:buClr><a:buFont '
           'typeface="+mj-lt"/><a:buAutoNum type="arabicPeriod"/></a:pPr>' + run("numbered") + '</a:p>')
    append_to_slide_bodies(pkg, own)
    for slide in slides_of(pkg):
        add_to_tree(pkg, slide, lambda first: text_box(
            first, "Bulleted text", 457200, 4572000, 4114800, 914400, own.replace(' marL="342900" indent="-342900"', "")))


def field_runs(pkg):
    """Fields in theme fonts and colours: on every layout the date and number placeholders' fields naming the major
    font in accent2; on every slide a text box of a slide number in the minor font and tx2, a date in the major East
    Asian and Latin fonts in a lightened accent1, and a slide number stating nothing."""
    def themed_field(sp):
        if placeholder_kind(sp) not in ("dt", "sldNum"):
            return sp
        return re.sub(r"(<a:fld\b[^>]*>)\s*<a:rPr\b([^>]*?)(/>|>.*?</a:rPr>)",
                      lambda m: m.group(1) + f'<a:rPr{m.group(2)}>' + solid("accent2") +
                      '<a:latin typeface="+mj-lt"/></a:rPr>', sp, flags=re.S)
    edit_shapes(pkg, layouts_of(pkg), themed_field)
    for i, slide in enumerate(slides_of(pkg)):
        add_to_tree(pkg, slide, lambda first, n=i + 1: text_box(
            first, "Field text", 5029200, 4572000, 3657600, 685800,
            '<a:p><a:fld id="{5C1F2E8B-0A3D-4C2E-9B7A-1D2E3F4A5B6C}" type="slidenum"><a:rPr lang="en-US">' +
            solid("tx2") + f'<a:latin typeface="+mn-lt"/></a:rPr><a:t>{n}</a:t></a:fld>' + run(" of ") +
            '<a:fld id="{6D2F3E9C-1B4E-4D3F-8C8B-2E3F4A5B6C7D}" type="datetime1"><a:rPr lang="en-US">' +
            solid("accent1", '<a:lumMod val="60000"/><a:lumOff val="40000"/>') + '<a:latin typeface="+mj-lt"/>'
            '<a:ea typeface="+mj-ea"/></a:rPr><a:t>1/2/2024</a:t></a:fld></a:p><a:p><a:fld '
            'id="{7E3A4F0D-2C5F-4E4A-9D9C-3F4A5B6C7D8E}" type="slidenum"><a:rPr '
            f'lang="en-US"/><a:t>{n}</a:t></a:fld></a:p>'))


def wordart_warps(pkg):
    """WordArt: on every master, layout and slide a text box warped along a preset path (an arch, a wave, a
    cascade) whose runs are filled with a gradient of theme colours, outlined in a theme colour and shadowed, in the
    major font; a shape whose warped text takes its fill through its font reference."""
    warps = ["textArchUp", "textWave1", "textCascadeUp"]
    for k, name in enumerate(masters_of(pkg) + layouts_of(pkg) + slides_of(pkg)):
        warp = warps[k % len(warps)]
        label = os.path.basename(name)[:-4]
        rpr = ('<a:rPr lang="en-US" sz="3600" b="1"><a:ln w="9525">' + solid("tx2", '<a:lumMod val="75000"/>') +
               '</a:ln>' + gradient([(0, "accent1", ""), (50000, "accent2", '<a:lumMod val="75000"/>'),
                                     (100000, "bg2", '<a:alpha val="80000"/>')]) +
               '<a:effectLst><a:outerShdw blurRad="38100" dist="19050" dir="2700000"><a:schemeClr val="tx1">'
               '<a:alpha val="40000"/></a:schemeClr></a:outerShdw></a:effectLst><a:latin typeface="+mj-lt"/></a:rPr>')
        add_to_tree(pkg, name, lambda first, warp=warp, rpr=rpr, label=label: text_box(
            first, f"WordArt {label}", 1371600, 2743200, 6400800, 1371600, "<a:p><a:pPr algn=\"ctr\"/>" +
            run("Warped words", rpr) + "</a:p>",
            body=f'<a:bodyPr wrap="none"><a:prstTxWarp prst="{warp}"><a:avLst/></a:prstTxWarp><a:spAutoFit/>'
                 '</a:bodyPr>') +
            f'<p:sp><p:nvSpPr><p:cNvPr id="{first + 1}" name="Warped shape {label}"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr>'
            '<p:spPr><a:xfrm><a:off x="457200" y="1371600"/><a:ext cx="2743200" cy="914400"/></a:xfrm><a:prstGeom '
            'prst="ellipse"><a:avLst/></a:prstGeom></p:spPr><p:style><a:lnRef idx="1"><a:schemeClr val="accent3"/>'
            '</a:lnRef><a:fillRef idx="2"><a:schemeClr val="accent3"/></a:fillRef><a:effectRef idx="0"><a:schemeClr '
            'val="accent3"/></a:effectRef><a:fontRef idx="major"><a:schemeClr val="lt1"/></a:fontRef></p:style>'
            '<p:txBody><a:bodyPr anchor="ctr"><a:prstTxWarp prst="textCirclePour"><a:avLst/></a:prstTxWarp>'
            '</a:bodyPr><a:lstStyle/><a:p><a:pPr algn="ctr"/>' + run("poured") + '</a:p></p:txBody></p:sp>')


def notes_texts(pkg):
    """Text in the notes: the notes master's body style in a darkened accent1 in the major font with its second level
    in tx2 and bold; every notes page's body a paragraph in accent2 in the minor font, a second-level one, and a run
    stating nothing; a text box in a theme colour on every notes page. A deck without notes pages is left out."""
    notes = [n for n in pkg.names if re.match(r"ppt/notesSlides/notesSlide\d+\.xml$", n)]
    masters = [n for n in pkg.names if re.match(r"ppt/notesMasters/notesMaster\d+\.xml$", n)]
    if not notes or not masters:
        raise ValueError("no notes pages")
    for master in masters:
        m = pkg.text(master)
        found = re.search(r"<p:notesStyle>.*?</p:notesStyle>", m, re.S)
        if found:
            style = restyle_level(found.group(0), 1, rpr_added=[
                ("solidFill", solid("accent1", '<a:lumMod val="50000"/>')), ("latin", '<a:latin typeface="+mj-lt"/>')])
            style = restyle_level(style, 2, rpr_added=[("solidFill", solid("tx2"))], rpr_attrs='b="1"')
            pkg.put(master, m.replace(found.group(0), style, 1))
    for name in notes:
        def body(sp):
            if placeholder_kind(sp) != "body" or "</p:txBody>" not in sp:
                return sp
            return sp.replace("</p:txBody>", "<a:p>" + run("themed note ", '<a:rPr lang="en-US">' + solid("accent2") +
                                                           '<a:latin typeface="+mn-lt"/></a:rPr>') + run("plain") +
                              '</a:p><a:p><a:pPr lvl="1"/>' + run("second level note") + "</a:p></p:txBody>", 1)
        pkg.put(name, re.sub(r"<p:sp>.*?</p:sp>", lambda m: body(m.group(0)), pkg.text(name), flags=re.S))
        add_to_tree(pkg, name, lambda first: text_box(
            first, "Notes text", 685800, 8686800, 5486400, 457200,
            "<a:p>" + run("boxed note", '<a:rPr lang="en-US">' + solid("accent6") + '</a:rPr>') + "</a:p>"))


def without_placeholders(pkg, name):
    """The part's placeholder shapes taken out of its tree."""
    pkg.put(name, re.sub(r"<p:sp>(?:(?!</p:sp>).)*?<p:ph\b.*?</p:sp>", "", pkg.text(name), flags=re.S))


def placeholderless_layouts(pkg):
    """Layouts that hold no placeholders at all: every second layout's placeholders taken out (the slides on it keep
    theirs, bound to nothing of the layout), and a shape in theme colours put on it instead."""
    for i, layout in enumerate(layouts_of(pkg)):
        if i % 2 == 1:
            without_placeholders(pkg, layout)
            add_to_tree(pkg, layout, lambda first, n=layout: mapped_colours_shape(first, os.path.basename(n)[:-4]))


def placeholderless_master(pkg):
    """Masters that hold no placeholders: every master's placeholders taken out, its text styles kept; the layouts
    and slides keep theirs, which bind to nothing of the master."""
    for master in masters_of(pkg):
        without_placeholders(pkg, master)


def prompt_placeholders(pkg):
    """Placeholders with prompts of their own and slides holding empty paragraphs only: every layout title and body
    says it has a custom prompt, its text a prompt paragraph in a theme colour and font; every slide title and body
    placeholder emptied to paragraphs without runs, one stating a colour and size at its end, one a theme font."""
    def prompted(sp):
        kind = placeholder_kind(sp)
        if kind not in ("title", "ctrTitle", "body", "obj", "subTitle") or "</p:txBody>" not in sp:
            return sp
        sp = re.sub(r"<p:ph\b(?![^>]*hasCustomPrompt)", '<p:ph hasCustomPrompt="1"', sp, count=1)
        return re.sub(r"(<p:txBody>.*?(?:<a:lstStyle/>|</a:lstStyle>)).*?</p:txBody>", lambda m: m.group(1) +
                      "<a:p>" + run(f"Type the {kind} here", '<a:rPr lang="en-US">' + solid("accent5") +
                                    '<a:latin typeface="+mj-lt"/></a:rPr>') + "</a:p></p:txBody>", sp, count=1,
                      flags=re.S)
    edit_shapes(pkg, layouts_of(pkg), prompted)

    def emptied(sp):
        if placeholder_kind(sp) not in ("title", "ctrTitle", "body", "obj", "subTitle") or "</p:txBody>" not in sp:
            return sp
        return re.sub(r"(<p:txBody>.*?(?:<a:lstStyle/>|</a:lstStyle>)).*?</p:txBody>", lambda m: m.group(1) +
                      '<a:p><a:endParaRPr lang="en-US" sz="2000">' + solid("accent2") + '</a:endParaRPr></a:p>'
                      '<a:p><a:endParaRPr lang="en-US"><a:latin typeface="+mj-lt"/></a:endParaRPr></a:p><a:p/>'
                      '</p:txBody>', sp, count=1, flags=re.S)
    edit_shapes(pkg, slides_of(pkg), emptied)


VARIANTS = {
    "multi-master": [multi_master],
    "default-arial-italic": [lambda p: default_style(p, italic=True, bold=False, arial=True)],
    "default-bold": [lambda p: default_style(p, italic=False, bold=True, arial=False)],
    "color-map-override": [color_map_override],
    "filled-placeholders": [filled_placeholders],
    "theme-shapes": [theme_shapes],
    "style-refs": [style_refs],
    "theme-table-styles": [theme_table_styles],
    "theme-font-lists": [theme_font_lists],
    "backgrounds": [backgrounds],
    "duotone": [duotone_pictures],
    "title-lt1": [title_light],
    "two-bodies": [two_bodies],
    "shared-kinds": [shared_kinds],
    "held-looks": [held_looks],
    "held-text-looks": [held_text_looks],
    "table-placeholder": [table_placeholder],
    "slide-numbers": [slide_numbers],
    "many-layouts": [many_layouts],
    "explicit-looks": [explicit_looks],
    "bare-masters": [bare_masters],
    "styled-colours": [styled_colours],
    "styled-prompts": [styled_prompts],
    "deep-levels": [deep_levels],
    "text-effects": [text_effects],
    "placeholder-kinds": [placeholder_kinds],
    "custom-geometry": [custom_geometry],
    "body-paragraphs": [body_paragraphs],
    "text-box-levels": [text_box_levels],
    "default-first-level": [default_first_level],
    "layout-colour-maps": [layout_colour_maps],
    "placeholder-looks": [placeholder_looks],
    "picture-placeholders": [picture_placeholders],
    "right-to-left": [right_to_left],
    "table-texts": [table_texts],
    "empty-shapes": [empty_shapes],
    "links": [links],
    "alternate-content": [alternate_content],
    "tags": [tags],
    "dark-masters": [dark_masters],
    "modded-colours": [modded_colours],
    "script-fonts": [script_fonts],
    "picture-looks": [picture_looks],
    "table-style-parts": [table_style_parts],
    "group-fills": [group_fills],
    "filled-master-placeholders": [filled_master_placeholders],
    "slide-list-styles": [slide_list_styles],
    "placeholder-style-refs": [placeholder_style_refs],
    "stated-runs": [stated_runs],
    "stated-looks": [stated_looks],
    "capital-titles": [capital_titles],
    "zero-margins": [zero_margins],
    "declared-by-name": [declared_by_name],
    "package-forms": [package_forms],
    "shared-masters": [shared_masters],
    "cross-links": [cross_links],
    "comments": [comments],
    "package-extras": [package_extras],
    "other-root": [other_root],
    "nine-levels": [nine_levels],
    "modded-runs": [modded_runs],
    "gradient-stops": [gradient_stops],
    "bgref-overrides": [bgref_overrides],
    "dark-layout-maps": [dark_layout_maps],
    "script-runs": [script_runs],
    "master-placeholder-fonts": [master_placeholder_fonts],
    "chart-theme-colours": [chart_theme_colours],
    "rare-modifiers": [rare_modifiers],
    "layout-map-backgrounds": [layout_map_backgrounds],
    "grouped-texts": [grouped_texts],
    "modded-refs": [modded_refs],
    "shared-font-masters": [shared_font_masters],
    "pattern-fills": [pattern_fills],
    "vertical-text": [vertical_text],
    "run-lines": [run_lines],
    "link-colours": [link_colours],
    "slide-bullets": [slide_bullets],
    "field-runs": [field_runs],
    "wordart-warps": [wordart_warps],
    "notes-texts": [notes_texts],
    "placeholderless-layouts": [placeholderless_layouts],
    "placeholderless-master": [placeholderless_master],
    "prompt-placeholders": [prompt_placeholders],
}
# "all": the first kinds together, as earlier rounds swept them; "every-kind": every kind together, on several masters
NEWER_KINDS = ("dark-masters", "modded-colours", "script-fonts", "picture-looks", "table-style-parts", "group-fills",
               "filled-master-placeholders")
# the looks that theme-wide edits re-derive, apart and together (on several masters: held-out-looks)
LOOK_KINDS = ("nine-levels", "modded-runs", "gradient-stops", "bgref-overrides", "dark-layout-maps", "script-runs",
              "master-placeholder-fonts", "chart-theme-colours", "rare-modifiers")
# the packages of other producers, apart and together (every part then declared by name)
PACKAGE_KINDS = ("package-forms", "shared-masters", "cross-links", "comments", "package-extras")
# the texts of the kinds after the features, together (the notes pages' texts aside, as a deck may have none, and
# masters without placeholders); every-kind leaves them out, as it was made before them
TEXT_KINDS = ("link-colours", "slide-bullets", "field-runs", "wordart-warps", "prompt-placeholders",
              "placeholderless-layouts")
FIRST_KINDS = ["multi-master", "default-arial-italic", "color-map-override", "filled-placeholders"]
VARIANTS["all"] = [f for k in FIRST_KINDS for f in VARIANTS[k]]
VARIANTS["every-kind"] = [f for k, v in list(VARIANTS.items())
                          if k not in ("default-bold", "all", "multi-master", "many-layouts", "explicit-looks", "bare-masters",
                                    "styled-colours", "capital-titles", "zero-margins", "declared-by-name",
                                    "other-root", "stated-runs", "stated-looks", "shared-font-masters")
                          + PACKAGE_KINDS
                          + NEWER_KINDS
                          + LOOK_KINDS
                          + TEXT_KINDS + ("notes-texts", "placeholderless-master")
                          for f in v] + [multi_master]
VARIANTS["held-out"] = [f for k in PACKAGE_KINDS[1:] + PACKAGE_KINDS[:1] for f in VARIANTS[k]] + [declared_by_name]
# the kinds of this round together, on several masters
VARIANTS["newer-kinds"] = [f for k in NEWER_KINDS for f in VARIANTS[k]] + [multi_master]
VARIANTS["held-out-looks"] = [f for k in LOOK_KINDS for f in VARIANTS[k]] + [multi_master]
# the features no kind before them held, apart and together
FEATURE_KINDS = ("layout-map-backgrounds", "grouped-texts", "modded-refs", "pattern-fills", "vertical-text", "run-lines",
                 "shared-font-masters")
VARIANTS["held-out-features"] = [f for k in FEATURE_KINDS for f in VARIANTS[k]]
VARIANTS["held-out-texts"] = [f for k in TEXT_KINDS for f in VARIANTS[k]]


class DesignSession:
    """One `slides session`, a request line in, a reply line out."""

    def __init__(self, program):
        self.proc = subprocess.Popen([program, "session"], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.proc.stdout.readline()

    def __call__(self, op, **params):
        self.proc.stdin.write(json.dumps({"op": op, "params": params}) + "\n")
        self.proc.stdin.flush()
        return json.loads(self.proc.stdout.readline())

    def close(self):
        self.proc.stdin.close()
        self.proc.wait()


def design_deck(program, theme_id, variant):
    """A deck the program makes of a built-in design (in its variant): a slide on every layout with text in its
    placeholders, a text box and a theme-coloured shape on each, a table on the first, dates, footers and numbers
    on all, a bold word in the first text; saved by the program, the package's bytes. None where the design has no
    such variant."""
    s = DesignSession(program)
    try:
        if not s("deck_new", title=f"Design {theme_id}", themeId=theme_id).get("ok"):
            return None
        if variant != 1 and not s("theme_variant_apply", variant=variant).get("ok"):
            return None
        for layout in s("deck_snapshot")["deck"]["layouts"]:
            s("slide_add", layoutId=layout["id"])
        deck = s("deck_snapshot")["deck"]
        for slide in deck["slides"]:
            for e in slide["elements"]:
                kind = e.get("placeholder")
                if e.get("kind") == "text" and kind not in ("number", "date", "footer"):
                    text = f"{kind} text\nsecond paragraph" if kind in ("body", "content") else f"{kind} text"
                    s("text_splice", slideId=slide["id"], elementId=e["id"], at=0, insert=text)
            box = {"x": 457200, "y": 5486400, "width": 2743200, "height": 457200, "rotation": 0}
            s("element_insert", slideId=slide["id"], element={"kind": "text", "text": "A text box", "transform": box})
            s("element_insert", slideId=slide["id"], element={
                "kind": "shape", "preset": "roundRect", "text": "A shape", "fill": "accent2",
                "line": {"color": "accent1", "width": 12700, "dash": "solid"},
                "transform": dict(box, x=3657600, width=1828800, height=685800)})
        first = deck["slides"][0]["id"]
        s("table_insert", slideId=first, rows=3, columns=3)
        s("header_footer_set", number=True, footer="Footer text", date={"text": "1 Jan 2026"})
        texts = [e for e in s("deck_snapshot")["deck"]["slides"][0]["elements"] if e.get("kind") == "text"]
        if texts:
            s("text_format", slideId=first, elementId=texts[0]["id"], format={"bold": True}, range={"start": 0, "end": 5})
        saved = s("deck_save")
        return base64.b64decode(saved["data"]) if saved.get("ok") else None
    finally:
        s.close()


def design_decks(program, out):
    """design-ID.pptx and design-ID-v2.pptx for every built-in design the program lists; how many it made."""
    s = DesignSession(program)
    s("deck_new")
    ids = list(dict.fromkeys(t["id"] for t in s("theme_list")["themes"]))
    s.close()
    made = 0
    for theme_id in ids:
        for variant in (1, 2):
            data = design_deck(program, theme_id, variant)
            if data is None:
                continue
            name = f"design-{theme_id}" + (f"-v{variant}" if variant != 1 else "") + ".pptx"
            with open(os.path.join(out, name), "wb") as f:
                f.write(data)
            made += 1
    return made


LIBREOFFICE_TEMPLATES = "/usr/lib/libreoffice/share/template"


def libreoffice_decks(soffice, bases, out, templates):
    """BASE--lo.pptx for every base (and LibreOffice's presentation templates): what Impress saves of it; how many."""
    import shutil
    import tempfile
    sources = list(bases)
    if templates:
        for root, _, files in os.walk(LIBREOFFICE_TEMPLATES):
            sources += [os.path.join(root, f) for f in sorted(files) if f.endswith(".otp") and "presnt" in root]
    made = 0
    with tempfile.TemporaryDirectory() as work:
        profile = "file://" + os.path.join(work, "profile")
        for source in sources:
            stem = os.path.splitext(os.path.basename(source))[0] + "--lo"
            staged = os.path.join(work, stem + os.path.splitext(source)[1])
            shutil.copyfile(source, staged)
            done = os.path.join(work, "out", stem + ".pptx")
            subprocess.run([soffice, "-env:UserInstallation=" + profile, "--headless", "--convert-to",
                            "pptx:Impress MS PowerPoint 2007 XML", "--outdir", os.path.join(work, "out"), staged],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300, check=False)
            os.remove(staged)
            if not os.path.exists(done):
                print(f"craft: LibreOffice saved nothing of {source}", file=sys.stderr)
                continue
            shutil.move(done, os.path.join(out, stem + ".pptx"))
            made += 1
    return made


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("bases", nargs="*")
    ap.add_argument("--out", required=True)
    ap.add_argument("--variants", default=",".join(VARIANTS))
    ap.add_argument("--designs", metavar="PROGRAM",
                    help="make the decks the program writes of its built-in designs instead (design-ID.pptx)")
    ap.add_argument("--libreoffice", metavar="SOFFICE",
                    help="make the decks LibreOffice Impress saves of the bases instead (BASE--lo.pptx)")
    ap.add_argument("--templates", action="store_true",
                    help="with --libreoffice: of LibreOffice's presentation templates too")
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    if args.designs:
        print(f"craft: {design_decks(args.designs, args.out)} design decks in {args.out}", file=sys.stderr)
        return 0
    bases = args.bases or [os.path.join(CORPUS, b) for b in DEFAULT_BASES]
    if args.libreoffice:
        made = libreoffice_decks(args.libreoffice, bases, args.out, args.templates)
        print(f"craft: {made} LibreOffice decks in {args.out}", file=sys.stderr)
        return 0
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
