#!/usr/bin/env python3
"""sweep: one deck-wide operation, applied exhaustively, against what the saved file reads back.

For every deck given and every instance of each chosen operation (every design, every scheme, every slide, every
slide and layout, every element, ...) the sweep opens the deck afresh in one `slides session`, sends the request,
takes the session's snapshot, saves, opens the saved bytes and takes their snapshot, and compares the two in the
shared normal form (deck_forms.py). A difference at a place the save declared in `unsaved` is a declared loss; any
other is a finding. A save that keeps a layout or master under another id declares the move (a note on the session's
id, then one on the id a read gives it, and notes on what is on the part): that excuses the id alone. The reopened
part (the one the move names, else the one of the session's name, else the next the session lacks) takes the
session's id back, with what names it, and it and the slides on it are compared in full; only the places the other
notes name are left out. So "declared" counts an instance whose every difference lies in what the save says it could
not keep (--self-test checks that comparison on small decks). The saved bytes must also hold together as a package
(each relationship id a part uses is in its relationships, each internal target is a part, each part has a content
type, each slide is in the slide list), else the instance differs with
the fault under `(package)`; a fault the source package has already is the source's, not the save's. Findings are grouped by class: the operation and the place in the deck with list positions
left out (`slides[*].elements[*].style.italic`). A deck given as `new:DESIGN` (`new:badge`) is a new deck of that
design of the catalogue, as deck_new makes it in the session, whose masters and layouts no package held.

  tools/sweep/sweep.py --program build/slides [--ops theme_apply,slide_reset] [--jobs 4] [--out DIR] DECK...
  tools/sweep/sweep.py --program build/slides --list-ops
  tools/sweep/sweep.py --self-test

slide_paste and element_paste_other paste from other decks given: every slide of each deck (with the source's
layouts as descriptors and the bytes of the media it names, as a client copying between two sessions sends them) at
the end of a deck, and every element of each deck onto a new slide of another deck. Each deck goes into
--paste-sources others (6 by default; all others when fewer are given), drawn with a fixed seed, one of another page
size where there is one. Refusals are counted apart, by operation, code and reason.

--pair OP,... sweeps each chosen operation together with each pair operation given (a theme-wide edit, say): a few
instances of the one (--pair-limit, drawn with a fixed seed) before and after a few of the other, as
`theme_apply+slide_add` and so on, and each after another of its own (`theme_apply+theme_apply`: two designs in a
row); an edit can leave what a later one builds on in a state neither shows alone.

The figures per operation and the classes with an example each go to OUT/summary.md; every instance with its
differences to OUT/results.jsonl. Exit status 1 when an instance differs outside form (or crashed), else 0.
"""
import argparse
import base64
import collections
import io
import json
import multiprocessing
import os
import posixpath
import random
import re
import select
import subprocess
import sys
import time
import urllib.parse
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_FORMS = os.path.normpath(os.path.join(HERE, "..", "..", "..", "shared", "tools"))

# The built-in colour and font schemes (the catalogue's ids; designs come from theme_list).
COLOR_SCHEMES = ["office", "office-2013-2022", "office-2007-2010", "grayscale", "blue-warm", "blue", "blue-ii",
                 "blue-green", "green", "green-yellow", "yellow", "yellow-orange", "orange", "orange-red",
                 "red-orange", "red", "red-violet", "violet", "violet-ii", "median", "paper", "marquee",
                 "slipstream", "aspect"]
FONT_SCHEMES = ["office", "office-2013-2022", "office-2007-2010", "calibri", "arial", "corbel", "candara", "cambria",
                "garamond", "georgia", "calibri-cambria", "consolas-verdana", "arial-timesnewroman",
                "arialblack-arial", "calibrilight-constantia", "centurygothic", "centurygothic-palatinolinotype",
                "centuryschoolbook", "constantia-franklingothicbook", "franklingothic", "garamond-trebuchetms",
                "gillsansmt", "timesnewroman-arial", "trebuchetms", "twcenmt", "twcenmt-rockwell"]
IGNORED = {"rev", "slideRevisions"}
BOX = {"x": 914400, "y": 914400, "width": 3657600, "height": 914400, "rotation": 0}


class SessionDied(Exception):
    pass


class Session:
    """One `slides session`: a request line in, a reply line out."""

    def __init__(self, program, timeout):
        self.timeout = timeout
        self.proc = subprocess.Popen([program, "session"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL)
        self.buffer = b""
        self.greeting = self._line()

    def _line(self):
        deadline = time.time() + self.timeout
        while b"\n" not in self.buffer:
            left = deadline - time.time()
            if left <= 0:
                self.close()
                raise SessionDied(f"no reply within {self.timeout} s")
            ready, _, _ = select.select([self.proc.stdout], [], [], left)
            if ready:
                chunk = os.read(self.proc.stdout.fileno(), 1 << 20)
                if not chunk:
                    raise SessionDied(f"the session ended (status {self.proc.wait()})")
                self.buffer += chunk
        line, self.buffer = self.buffer.split(b"\n", 1)
        return json.loads(line)

    def call(self, op, params=None):
        request = {"op": op}
        if params is not None:
            request["params"] = params
        try:
            self.proc.stdin.write(json.dumps(request).encode() + b"\n")
            self.proc.stdin.flush()
        except BrokenPipeError:
            raise SessionDied(f"the session ended (status {self.proc.wait()})")
        return self._line()

    def close(self):
        try:
            self.proc.kill()
            self.proc.wait()
        except OSError:
            pass


def strip(v):
    if isinstance(v, dict):
        return {k: strip(x) for k, x in v.items() if k not in IGNORED}
    if isinstance(v, list):
        return [strip(x) for x in v]
    return v


def diffs(a, b, path="", out=None, limit=40):
    """Every difference between two JSON values, as (path, class path, first, second); lists by position."""
    out = [] if out is None else out
    if len(out) >= limit:
        return out
    if type(a) is not type(b) and not (isinstance(a, (int, float)) and isinstance(b, (int, float))):
        out.append((path, a, b))
    elif isinstance(a, dict):
        for k in sorted(set(a) | set(b)):
            if k not in a or k not in b:
                out.append((f"{path}.{k}", a.get(k, "<absent>"), b.get(k, "<absent>")))
            else:
                diffs(a[k], b[k], f"{path}.{k}", out, limit)
    elif isinstance(a, list):
        if len(a) != len(b):
            ida = [x.get("id") for x in a if isinstance(x, dict)]
            idb = [x.get("id") for x in b if isinstance(x, dict)]
            out.append((f"{path}.length", f"{len(a)} {ida[:12]}", f"{len(b)} {idb[:12]}"))
        else:
            for i, (x, y) in enumerate(zip(a, b)):
                label = x.get("id") if isinstance(x, dict) and isinstance(x.get("id"), str) else i
                diffs(x, y, f"{path}[{label}]", out, limit)
    elif a != b:
        out.append((path, a, b))
    return out


def class_of(path):
    """The place without list positions or ids."""
    out, depth = [], 0
    for ch in path:
        if ch == "[":
            depth += 1
            if depth == 1:
                out.append("[*]")
        elif ch == "]":
            depth -= 1
        elif depth == 0:
            out.append(ch)
    return "".join(out).lstrip(".")


def without_places(deck, places):
    """The deck without the slides, layouts and masters a declared loss names ("presentation": deck-level keys)."""
    def named(record):
        rid = str(record.get("id", ""))
        return any(rid == p or rid == "slide" + p[:1].upper() + p[1:] for p in places)
    out = {k: ([r for r in v if not named(r)] if k in ("slides", "layouts", "masters") and isinstance(v, list) else v)
           for k, v in deck.items()}
    if "presentation" in places:
        out = {k: v for k, v in out.items() if k in ("slides", "layouts", "masters")}
    return out


def layouts_saved_apart(full, a, b, places):
    """Layouts a save declares it kept under other ids: as many of the reopened deck's layouts that the session does
    not have are those, and a slide on a declared layout may read back on another id. `full` is the session's deck
    before the declared places went."""
    renamed = {str(l.get("id")) for l in full.get("layouts") or [] if isinstance(l, dict)} & set(places)
    if not renamed:
        return a, b
    kept = {str(l.get("id")) for l in a.get("layouts") or [] if isinstance(l, dict)}
    extra = [l for l in b.get("layouts") or [] if isinstance(l, dict) and str(l.get("id")) not in kept]
    b = dict(b)
    if len(extra) <= len(renamed):
        b["layouts"] = [l for l in b.get("layouts") or [] if not any(l is e for e in extra)]
    moved = {str(s.get("id")) for s in full.get("slides") or [] if isinstance(s, dict) and s.get("layoutId") in renamed}

    def without_layout(slides):
        return [{k: v for k, v in s.items() if k != "layoutId"} if isinstance(s, dict) and str(s.get("id")) in moved
                else s for s in slides or []]

    return dict(a, slides=without_layout(a.get("slides"))), dict(b, slides=without_layout(b.get("slides")))


# A save that keeps a layout (or master) under another id declares it with a note on the session's id followed by
# one on the id a read gives it, of the same kind and name (and notes on the slides on that layout): the session's
# record and the reopened one are one part, whose id alone the save could not keep.
MOVED_KINDS = {"layouts": "layouts", "masters": "masters"}


def renamed(value, old, new, key=None):
    """The value with the id `old` (and the ids of what it owns, "old-2") named `new`, where a key names an id ("id",
    "layoutId", "groupId", ...): a kind or a name may spell the same word."""
    if isinstance(value, dict):
        return {k: renamed(v, old, new, k) for k, v in value.items()}
    if isinstance(value, list):
        return [renamed(v, old, new, key) for v in value]
    if not isinstance(value, str) or not (key == "id" or str(key).endswith(("Id", "Ids"))):
        return value
    if value == old:
        return new
    if value.startswith(old + "-"):
        return new + value[len(old):]
    return value


def declared_moves(a, b, notes):
    """The parts the save declares it kept under other ids: [(list, session id, reopened id, the indexes of the notes
    that declare the move)]. A session part whose declared id no reopened part has is matched to one the reopened
    deck has and the session lacks, by name, else by order. A moved part that another note names (a loss of its
    own) stays excused by that note; what is on it does not."""
    moves = []
    for key, kind in MOVED_KINDS.items():
        ours = [r for r in a.get(key) or [] if isinstance(r, dict)]
        theirs = [r for r in b.get(key) or [] if isinstance(r, dict)]
        our_ids = [str(r.get("id")) for r in ours]
        their_ids = [str(r.get("id")) for r in theirs]
        extra = [i for i in their_ids if i not in our_ids]
        names = {str(r.get("id")): r.get("name") for r in ours + theirs}
        # what the session names otherwise: a note on one of these is no part's new id
        named = {"presentation"} | {str(r.get("id")) for k in ("slides", "layouts", "masters") for r in a.get(k) or []
                                    if isinstance(r, dict)}
        found = []
        for n, (location, note_kind, name) in enumerate(notes[:-1]):
            follow = notes[n + 1]
            if (note_kind == kind and location in our_ids and location not in their_ids and
                    follow[1:] == (kind, name) and follow[0] not in named):
                found.append([location, follow[0], {n, n + 1}])
        for move in found:
            if move[1] in extra:
                continue
            left = [e for e in extra if e not in {m[1] for m in found}]
            match = [e for e in left if names.get(e) == names.get(move[0])] or left
            move[1] = match[0] if match else None
        for old, new, at in found:
            if new is None:
                continue
            # the notes on what is on the moved part (its slides, or a master's layouts), of the move's kind and name
            owner = "layoutId" if key == "layouts" else "masterId"
            on = {str(r.get("id")) for k in ("slides", "layouts") for r in a.get(k) or []
                  if isinstance(r, dict) and r.get(owner) == old}
            kind_name = notes[min(at)][1:]
            moves.append((key, old, new, at | {n for n, note in enumerate(notes) if note[1:] == kind_name and
                                                note[0] in on}))
    return moves


def moves_compared(a, b, unsaved):
    """The session's deck and the reopened one with each declared move undone in the reopened deck (the part and
    what names it take the session's id, at the session's place in its list), and the places still excused: the
    locations of every other note. The moved part (unless a loss of its own is noted) and what is on it are
    compared in full."""
    notes = [(str(u.get("location")), u.get("kind"), u.get("name")) for u in unsaved if isinstance(u, dict)]
    undone = set()
    for key, old, new, at in declared_moves(a, b, notes):
        b = renamed(b, new, old)
        ours = [str(r.get("id")) for r in a.get(key) or [] if isinstance(r, dict)]
        # a part without a name reads back named by its id
        theirs = [dict(r, name=old) if isinstance(r, dict) and str(r.get("id")) == old and r.get("name") == new else r
                  for r in b.get(key) or []]
        b = dict(b, **{key: theirs})
        here = next((i for i, r in enumerate(theirs) if isinstance(r, dict) and str(r.get("id")) == old), None)
        if here is not None and len(ours) == len(theirs) and ours.index(old) != here:
            theirs.insert(ours.index(old), theirs.pop(here))
        undone |= at
    places = {note[0] for n, note in enumerate(notes) if n not in undone}
    return a, b, places


def verdict(a, b, unsaved):
    """The comparison of the session's deck with the reopened one, both in the normal form: ("same" | "declared" |
    "differs", the differences). A declared move of a part is undone first; the places the other notes name go, and
    an instance whose every difference lay in them is "declared"."""
    found = diffs(a, b)
    if not found:
        return "same", []
    if unsaved:
        a, b, places = moves_compared(a, b, unsaved)
        rest = diffs(*layouts_saved_apart(a, without_places(a, places), without_places(b, places), places))
        if not rest:
            return "declared", found[:5]
        found = rest
    return "differs", found


# ---------------------------------------------------------------------------
# Text compared per drawn character: each character's look (its run's, else its element's), as ranges of one value
# per look key. Run boundaries and the look of a line break are form; an East Asian or complex-script typeface
# counts only for the characters of that script.

STYLE_FALLBACK = {"size": "fontSize", "font": "fontFamily", "bold": "bold", "italic": "italic"}
NOT_DRAWN = set("\n\r\v\u2028\u2029")
FLAGS_OFF = ("bold", "italic", "underline", "strike", "fillNone")


def is_east_asian(ch):
    c = ord(ch)
    return (0x1100 <= c <= 0x11FF or 0x2E80 <= c <= 0x9FFF or 0xA960 <= c <= 0xA97F or 0xAC00 <= c <= 0xD7FF
            or 0xF900 <= c <= 0xFAFF or 0xFE30 <= c <= 0xFE4F or 0xFF00 <= c <= 0xFFEF or c >= 0x20000)


def is_complex_script(ch):
    c = ord(ch)
    return (0x0590 <= c <= 0x08FF or 0x0900 <= c <= 0x0DFF or 0x0E00 <= c <= 0x0FFF or 0x1000 <= c <= 0x109F
            or 0x1780 <= c <= 0x17FF or 0xFB1D <= c <= 0xFDFF or 0xFE70 <= c <= 0xFEFF)


def run_look(run, style):
    """A run's look with what it does not state taken from the text's style."""
    look = {k: v for k, v in run.items() if k != "text" and v is not None}
    # A run in its text's own colour linked to the text colour tx1 is that colour as the style shows it: a read
    # leaves the usual text colour to the style, which states no link for it.
    link = look.get("colorTheme")
    if (isinstance(link, dict) and link.get("scheme") == "tx1" and not link.get("ops") and
            look.get("color") == style.get("color") and style.get("colorTheme") is None):
        look.pop("colorTheme")
    for key, style_key in STYLE_FALLBACK.items():
        if key not in look and style.get(style_key) is not None:
            look[key] = style[style_key]
    if "color" not in look and style.get("color") is not None:
        look["color"] = style["color"]
        if style.get("colorTheme") is not None:
            look["colorTheme"] = style["colorTheme"]
    if "cap" not in look and style.get("caps"):
        look["cap"] = "all"
    if look.get("cap") == "none":
        look.pop("cap")
    # A character without fill is drawn by its outline alone: the colour of its fill is drawn nowhere, whatever the
    # run or the style it would take one from says.
    if look.get("fillNone"):
        for key in ("color", "colorTheme", "colorAlpha"):
            look.pop(key, None)
    for key in FLAGS_OFF:  # a flag nothing sets is off
        if look.get(key) is False:
            look.pop(key)
    # The theme font a run names is drawn as the typeface beside it: the same
    # typeface is the same look whether the run names the theme font, the
    # read keeps that name apart (a run showing its text's typeface states
    # none) or the style holds it. A theme change that parts the two shows as
    # another typeface.
    if "fontTheme" in look and look.get("font") is not None:
        look.pop("fontTheme")
    return look


def without_undrawn_runs(element):
    """A text that draws no character: runs that show only what its style shows say nothing. A shape's (it has no
    style) give only the look of its end of paragraph, which draws nothing: text typed into it takes the colour and
    typeface its style's font reference gives, as the session shows it, with or without such a run."""
    runs = element.get("runs")
    if not isinstance(runs, list):
        return
    if not isinstance(element.get("style"), dict):
        element.pop("runs")
        return
    style = element["style"]
    blank = run_look({"text": ""}, style)
    kept = [r for r in runs if not (isinstance(r, dict) and not (r.get("text") or "").strip("".join(NOT_DRAWN))
                                    and run_look(r, style) == blank)]
    if kept:
        element["runs"] = kept
    else:
        element.pop("runs")


def character_looks(element):
    """The drawn characters of a text element or shape with each one's look: [(char, {key: value})]."""
    style = element.get("style") if isinstance(element.get("style"), dict) else {}
    runs = [r for r in element.get("runs") or [] if isinstance(r, dict)]
    if not runs:
        runs = [{"text": element.get("text") or ""}]
    out = []
    for run in runs:
        look = run_look(run, style)
        for ch in run.get("text") or "":
            if ch in NOT_DRAWN:
                continue
            mine = dict(look)
            if not is_east_asian(ch):
                mine.pop("eastAsianFont", None)
            if not is_complex_script(ch):
                mine.pop("complexFont", None)
            out.append((ch, mine))
    return out


def per_character(deck):
    """The deck with each text's runs and the text looks of its style replaced by `looks`: per look key, the ranges
    of drawn characters ([start, end, value]) that share one value. A text without drawn characters keeps its style."""
    def walk(elements):
        for e in elements or []:
            if not isinstance(e, dict):
                continue
            walk(e.get("elements"))
            if "runs" not in e and not isinstance(e.get("style"), dict):
                continue
            # Capitals stated off are none: a read shows capitals only where a level turns them on.
            if isinstance(e.get("style"), dict) and e["style"].get("caps") is False:
                e["style"].pop("caps")
            # A text box's colour linked to the text colour tx1 is the colour it inherits: a read states the
            # link only where the presentation's default text style names it.
            # So is a run's that states it: a read gives the look the runs share to the style, the link with it.
            def plain_text_colour(link):
                return isinstance(link, dict) and link.get("scheme") == "tx1" and not link.get("ops")
            if e.get("placeholder") is None and isinstance(e.get("style"), dict):
                if plain_text_colour(e["style"].get("colorTheme")):
                    e["style"].pop("colorTheme")
                for run in e.get("runs") or []:
                    if isinstance(run, dict) and plain_text_colour(run.get("colorTheme")):
                        run.pop("colorTheme")
            chars = character_looks(e)
            if not chars:
                without_undrawn_runs(e)
                # A flag nothing sets is off, in the style of a text without characters as in a run.
                if isinstance(e.get("style"), dict):
                    for key in ("bold", "italic"):
                        if e["style"].get(key) is False:
                            e["style"].pop(key)
                continue
            keys = sorted({k for _, look in chars for k in look})
            looks = {}
            for key in keys:
                ranges = []
                for i, (_, look) in enumerate(chars):
                    value = look.get(key)
                    if ranges and ranges[-1][2] == value:
                        ranges[-1][1] = i + 1
                    else:
                        ranges.append([i, i + 1, value])
                looks[key] = ranges
            e.pop("runs", None)
            if isinstance(e.get("style"), dict):
                for k in set(STYLE_FALLBACK.values()) | {"color", "colorTheme", "caps"}:
                    e["style"].pop(k, None)
            e["looks"] = looks
    for owner in (deck.get("slides") or []) + (deck.get("layouts") or []) + (deck.get("masters") or []):
        if isinstance(owner, dict):
            walk(owner.get("elements"))
    return deck


def inherited_maps_form(deck):
    """A slide's colour map that equals the one its layout puts in force (the layout's own, else its master's) is
    the same look as none: the slide states nothing the layout does not."""
    masters = {m.get("id"): m for m in deck.get("masters") or [] if isinstance(m, dict)}
    layouts = {l.get("id"): l for l in deck.get("layouts") or [] if isinstance(l, dict)}
    for slide in deck.get("slides") or []:
        layout = layouts.get(slide.get("layoutId")) or {}
        in_force = layout.get("colorMap") or (masters.get(layout.get("masterId")) or {}).get("colorMap")
        if slide.get("colorMap") is not None and slide.get("colorMap") == in_force:
            slide.pop("colorMap")
    return deck


def variant_form(session_deck, reopened_deck):
    """A variant of a built-in design is the session's own record: a theme read from a file is variant 1, and a
    master whose colour map the session derives from the variant reads back with that map stated. What the map gives
    is compared where it is drawn (every colour is resolved), so the number and the stated map are form."""
    theme = session_deck.get("theme") or {}
    if not isinstance(theme, dict) or theme.get("variant") in (None, 1):
        return
    for deck in (session_deck, reopened_deck):
        if isinstance(deck.get("theme"), dict):
            deck["theme"].pop("variant", None)
    derived = {m.get("id") for m in session_deck.get("masters") or [] if isinstance(m, dict) and m.get("colorMap") is None}
    for master in reopened_deck.get("masters") or []:
        if isinstance(master, dict) and master.get("id") in derived:
            master.pop("colorMap", None)


# (design id, variant) -> the format scheme a file the program writes for that design reads back with
DESIGN_FORMATS = {}


def design_formats(session, theme):
    """The format scheme that a deck the program makes of the built-in design reads back with, once saved: none
    where the file gives back the design's own."""
    key = (theme.get("id"), theme.get("variant") or 1)
    if key not in DESIGN_FORMATS:
        found = None
        made = session.call("deck_new", {"themeId": key[0]})
        if made.get("ok") and (key[1] == 1 or session.call("theme_variant_apply", {"variant": key[1]}).get("ok")):
            saved = session.call("deck_save")
            if saved.get("ok"):
                opened = session.call("deck_open", {"name": "design.pptx", "data": saved["data"]})
                if opened.get("ok"):
                    found = ((session.call("deck_snapshot").get("deck") or {}).get("theme") or {}).get("formats")
        DESIGN_FORMATS[key] = found
    return DESIGN_FORMATS[key]


def design_formats_form(session, session_deck, reopened_deck):
    """A built-in design's format scheme is the session's own record, which the design gives; a file written for
    the design states it, and where the design holds a fill the model keeps as another kind (written as the
    placeholder colour, as the reader draws it) the scheme reads back stated. The scheme that a file written for
    the design reads back with is the design's."""
    a, b = session_deck.get("theme"), reopened_deck.get("theme")
    if not isinstance(a, dict) or not isinstance(b, dict) or "formats" in a or "formats" not in b:
        return
    if b["formats"] == design_formats(session, a):
        b.pop("formats")


def first_latin_font(deck):
    fonts = (deck.get("theme") or {}).get("fonts") or {}
    for key in ("minor", "major"):
        if isinstance(fonts.get(key), str) and fonts[key]:
            return fonts[key]
    for slide in deck.get("slides", []):
        for element in slide.get("elements", []):
            font = (element.get("style") or {}).get("fontFamily")
            if font:
                return font
    return "Calibri"


def blank_layout(deck):
    for layout in deck.get("layouts", []):
        if layout.get("layoutType") == "blank":
            return layout["id"]
    return None


# ---------------------------------------------------------------------------
# Instances of each operation: (label, [(op, params), ...]) on the deck as opened.

def inst_theme_apply(deck, session):
    themes = session.call("theme_list").get("themes", [])
    return [(t["id"], [("theme_apply", {"themeId": t["id"]})]) for t in themes]


def inst_theme_colors(deck, session):
    return [(c, [("theme_colors", {"colorsId": c})]) for c in COLOR_SCHEMES]


def inst_theme_fonts(deck, session):
    return [(f, [("theme_fonts", {"fontsId": f})]) for f in FONT_SCHEMES]


def inst_fonts_replace(deck, session):
    """The deck's first theme font, then every other typeface its slides name (a default text style's among them)."""
    # every typeface a slide's texts name (styles and runs, in groups and tables too), in order of appearance
    sources = strings_named(deck.get("slides", []), ("fontFamily", "font"), [first_latin_font(deck)])
    out = []
    for source in sources:
        target = "Courier New" if source == "Verdana" else "Verdana"
        out.append((f"{source}->{target}", [("fonts_replace", {"from": source, "to": target})]))
    return out


def inst_slide_reset(deck, session):
    slides = [s["id"] for s in deck.get("slides", [])]
    out = [(s, [("slide_reset", {"slideIds": [s]})]) for s in slides]
    if len(slides) > 1:
        out.append(("all", [("slide_reset", {"slideIds": slides})]))
    return out


def inst_slide_duplicate(deck, session):
    return [(s["id"], [("slide_duplicate", {"slideId": s["id"]})]) for s in deck.get("slides", [])]


def inst_slide_remove(deck, session):
    """Each slide removed (what links to it, the sections and custom shows holding it follow)."""
    slides = deck.get("slides", [])
    return [(s["id"], [("slide_remove", {"slideId": s["id"]})]) for s in slides] if len(slides) > 1 else []


def inst_slide_reorder(deck, session):
    """Each slide moved to the front, or to the end when it is first."""
    slides = deck.get("slides", [])
    return [(s["id"], [("slide_reorder", {"slideId": s["id"], "index": 0 if i else len(slides) - 1})])
            for i, s in enumerate(slides)] if len(slides) > 1 else []


def inst_slide_apply_layout(deck, session):
    return [(f"{s['id']}:{l['id']}", [("slide_apply_layout", {"slideId": s["id"], "layoutId": l["id"]})])
            for s in deck.get("slides", []) for l in deck.get("layouts", [])]


def inst_slide_add(deck, session):
    return [(l["id"], [("slide_add", {"layoutId": l["id"]})]) for l in deck.get("layouts", [])]


def inst_element_paste(deck, session):
    """Each element onto its own slide, onto a new slide of the deck's first layout, and onto a new blank slide
    where there is one."""
    out = []
    targets = [("new", deck["layouts"][0]["id"])] if deck.get("layouts") else []
    blank = blank_layout(deck)
    if blank and targets and blank != targets[0][1]:
        targets.append(("blank", blank))
    for slide in deck.get("slides", []):
        for element in slide.get("elements", []):
            out.append((f"{element.get('id')}->own",
                        [("element_paste", {"slideId": slide["id"], "elements": [element]})]))
            for name, layout in targets:
                out.append((f"{element.get('id')}->{name}",
                            [("slide_add", {"layoutId": layout}),
                             ("element_paste", {"slideId": "@new", "elements": [element]})]))
    return out


def inst_element_insert_text(deck, session):
    element = {"kind": "text", "text": "Swept text", "transform": BOX}
    return [(s["id"], [("element_insert", {"slideId": s["id"], "element": element})]) for s in deck.get("slides", [])]


def inst_element_insert_shape(deck, session):
    element = {"kind": "shape", "preset": "roundRect", "fill": "accent2", "text": "Swept shape", "transform": BOX}
    return [(s["id"], [("element_insert", {"slideId": s["id"], "element": element})]) for s in deck.get("slides", [])]


# Page sizes of other shapes: 4:3, 16:9, portrait 4:3 and A4 landscape.
PAGE_SIZES = [(9144000, 6858000), (12192000, 6858000), (6858000, 9144000), (10692000, 7560000)]
# Gallery styles from across the gallery's rows.
SHAPE_STYLES = [1, 10, 30, 50, 77]


def inst_page_size_set(deck, session):
    page = deck.get("pageSize") or {}
    return [(f"{w}x{h}", [("page_size_set", {"width": w, "height": h})]) for w, h in PAGE_SIZES
            if (w, h) != (page.get("width"), page.get("height"))]


def inst_shape_style(deck, session):
    """Each shape and text of each slide (placeholders among them) given a few gallery styles."""
    out = []
    for slide in deck.get("slides", []):
        for element in slide.get("elements", []):
            if element.get("kind") not in ("shape", "text"):
                continue
            for style in SHAPE_STYLES:
                out.append((f"{element.get('id')}:{style}",
                            [("shape_style", {"slideId": slide["id"], "elementIds": [element["id"]], "style": style})]))
    return out


# ---------------------------------------------------------------------------
# Pastes from other decks, as a client copying between two sessions sends them: the snapshots as deck_open gives
# them, the source deck's layouts as descriptors and the bytes of every media the snapshots name. main sets which
# decks each deck takes slides and elements from (PASTE_SOURCES, by path); the deck being swept is CURRENT_DECK.

PASTE_SOURCES = {}
CURRENT_DECK = None


def page_size(path):
    """The deck's page size from its presentation part, or None."""
    import re
    import zipfile
    try:
        with zipfile.ZipFile(path) as z:
            text = z.read("ppt/presentation.xml").decode("utf-8", "replace")
    except (OSError, KeyError, zipfile.BadZipFile):
        return None
    m = re.search(r"<p:sldSz\b[^>]*>", text)
    if not m:
        return None
    size = dict(re.findall(r'(cx|cy)="(\d+)"', m.group(0)))
    return (size.get("cx"), size.get("cy"))


def choose_paste_sources(decks, count, seed=56):
    """For every deck the decks it takes pastes from: each deck goes into `count` others (all others when fewer),
    drawn at random with a fixed seed, one of them of another page size where the given decks have one."""
    import random
    sources = {d: [] for d in decks}
    sizes = {d: page_size(d) for d in decks}
    for d in decks:
        others = sorted(o for o in decks if o != d)
        rng = random.Random(f"{seed}:{os.path.basename(d)}")
        if len(others) <= count:
            targets = others
        else:
            other_size = [o for o in others if sizes[o] != sizes[d]]
            first = [rng.choice(other_size)] if other_size else []
            rest = [o for o in others if o not in first]
            targets = first + rng.sample(rest, count - len(first))
        for t in targets:
            sources[t].append(d)
    return sources


def strings_named(value, keys, out=None):
    """Every non-empty string a snapshot holds under one of the keys, in order, each once (after those in `out`)."""
    out = [] if out is None else out
    if isinstance(value, dict):
        for k, v in value.items():
            if k in keys and isinstance(v, str):
                if v and v not in out:
                    out.append(v)
            else:
                strings_named(v, keys, out)
    elif isinstance(value, list):
        for v in value:
            strings_named(v, keys, out)
    return out


def media_ids_in(value, out=None):
    """Every media id a snapshot names, in order, each once: its pictures, sounds and videos, and the pictures that
    show its graphic frames."""
    return strings_named(value, ("mediaId", "preview"), out)


def open_source(session, path, with_warnings=False):
    """The source deck's snapshot as deck_open gives it and a function handing out its media as uploads (and, with
    `with_warnings`, the warnings of its read third)."""
    data = base64.b64encode(open(path, "rb").read()).decode()
    opened = session.call("deck_open", {"name": os.path.basename(path), "data": data})
    if not opened.get("ok"):
        return (None, None, []) if with_warnings else (None, None)
    cache = {}

    def uploads(snapshot):
        out = []
        for media_id in media_ids_in(snapshot):
            if media_id not in cache:
                got = session.call("media_get", {"mediaId": media_id})
                cache[media_id] = got.get("data") if got.get("ok") else None
            if cache[media_id] is not None:
                out.append({"mediaId": media_id, "data": cache[media_id]})
        return out
    if with_warnings:
        return opened["deck"], uploads, [str(w) for w in opened.get("warnings") or []]
    return opened["deck"], uploads


def inst_slide_paste(deck, session):
    """Every slide of each source deck pasted at the end of this one, with the source's layouts and media."""
    out = []
    for path in PASTE_SOURCES.get(CURRENT_DECK, []):
        source, uploads = open_source(session, path)
        if source is None:
            continue
        layouts = [{k: l[k] for k in ("id", "name", "layoutType") if k in l} for l in source.get("layouts", [])]
        for slide in source.get("slides", []):
            params = {"slides": [slide], "layouts": layouts}
            media = uploads(slide)
            if media:
                params["media"] = media
            out.append((f"{os.path.basename(path)}:{slide.get('id')}", [("slide_paste", params)]))
    return out


def inst_slide_paste_own(deck, session):
    """Every slide of the deck pasted at its end, as a client copying within one session sends it."""
    return [(f"{s['id']}", [("slide_paste", {"slides": [s]})]) for s in deck.get("slides", [])]


def inst_element_paste_other(deck, session):
    """Each element of each source deck's slides onto a new slide of this deck's first layout, with its media."""
    out = []
    if not deck.get("layouts"):
        return out
    layout = deck["layouts"][0]["id"]
    for path in PASTE_SOURCES.get(CURRENT_DECK, []):
        source, uploads = open_source(session, path)
        if source is None:
            continue
        for slide in source.get("slides", []):
            for element in slide.get("elements", []):
                params = {"slideId": "@new", "elements": [element]}
                media = uploads(element)
                if media:
                    params["media"] = media
                out.append((f"{os.path.basename(path)}:{element.get('id')}",
                            [("slide_add", {"layoutId": layout}), ("element_paste", params)]))
    return out


OPERATIONS = collections.OrderedDict([
    ("theme_apply", inst_theme_apply),
    ("theme_colors", inst_theme_colors),
    ("theme_fonts", inst_theme_fonts),
    ("fonts_replace", inst_fonts_replace),
    ("slide_reset", inst_slide_reset),
    ("slide_duplicate", inst_slide_duplicate),
    ("slide_remove", inst_slide_remove),
    ("slide_reorder", inst_slide_reorder),
    ("slide_apply_layout", inst_slide_apply_layout),
    ("slide_add", inst_slide_add),
    ("element_paste", inst_element_paste),
    ("element_insert_text", inst_element_insert_text),
    ("element_insert_shape", inst_element_insert_shape),
    ("slide_paste", inst_slide_paste),
    ("slide_paste_own", inst_slide_paste_own),
    ("element_paste_other", inst_element_paste_other),
    ("page_size_set", inst_page_size_set),
    ("shape_style", inst_shape_style),
])



# ---------------------------------------------------------------------------
# Placeholder edits on layouts and masters, and a user's format followed by a relayout.

PLACEHOLDER_KINDS = ["title", "subtitle", "body", "picture", "date", "footer", "number"]


def placeholder_target(owner, kind, ph, same_kind):
    params = {"kind": kind}
    if same_kind > 1 and ph.get("idx") is not None:
        params["idx"] = ph["idx"]
    return params


def inst_placeholder_update(deck, session):
    """Each placeholder of each layout and master: a new size and alignment; then, apart, an anchor."""
    out = []
    for owner_kind, owners in (("layout", deck.get("layouts", [])), ("master", deck.get("masters", []))):
        for owner in owners:
            phs = [p for p in owner.get("placeholders", []) if p.get("kind")]
            for ph in phs:
                kind = ph["kind"]
                base = dict(placeholder_target(owner, kind, ph, sum(p["kind"] == kind for p in phs)),
                            target={"kind": owner_kind, "id": owner["id"]})
                size = 13 if (ph.get("fontSize") or 0) != 13 else 27
                out.append((f"{owner['id']}:{kind}:{ph.get('idx')}:size-align",
                            [("placeholder_update", dict(base, fontSize=size, align="center"))]))
                out.append((f"{owner['id']}:{kind}:{ph.get('idx')}:anchor",
                            [("placeholder_update", dict(base, anchor="bottom"))]))
    return out


def inst_placeholder_insert(deck, session):
    """Each kind a layout lacks, inserted on it."""
    out = []
    for layout in deck.get("layouts", []):
        have = {p.get("kind") for p in layout.get("placeholders", [])}
        for kind in PLACEHOLDER_KINDS:
            if kind not in have:
                out.append((f"{layout['id']}:{kind}", [("placeholder_insert", {"layoutId": layout["id"], "kind": kind})]))
    return out


def inst_placeholder_edit_slide_add(deck, session):
    """The placeholder inserts, updates and removals the sweeps of those operations make on layouts, each followed by a
    slide added on the layout, which shows what the layout now passes on; layout by layout."""
    order = {layout["id"]: i for i, layout in enumerate(deck.get("layouts", []))}
    out = []
    for make in (inst_placeholder_insert, inst_placeholder_update, inst_placeholder_remove):
        for label, requests in make(deck, session):
            params = requests[-1][1]
            target = params.get("target") or {"kind": "layout", "id": params["layoutId"]}
            if target["kind"] == "layout" and target["id"] in order:
                out.append((label, requests + [("slide_add", {"layoutId": target["id"]})]))
    out.sort(key=lambda instance: order[instance[1][-1][1]["layoutId"]])
    return out


def inst_layout_new_slide_add(deck, session):
    """Each layout duplicated, and a new layout inserted after it bare and with each kind of placeholder it lacks;
    then a slide added on the new layout."""
    out = []
    add = ("slide_add", {"layoutId": "@new"})
    for layout in deck.get("layouts", []):
        out.append((f"{layout['id']}:duplicate", [("layout_duplicate", {"layoutId": layout["id"]}), add]))
        insert = ("layout_insert", {"after": layout["id"]})
        out.append((f"{layout['id']}:insert", [insert, add]))
        for kind in ("subtitle", "body", "picture"):
            out.append((f"{layout['id']}:insert:{kind}",
                        [insert, ("placeholder_insert", {"layoutId": "@new", "kind": kind}), add]))
    return out


def inst_theme_apply_unused_layout(deck, session):
    """Each design applied to the deck once it holds a layout no slide uses: a copy of the first slide's layout, or a
    new bare layout (a design drops such a layout and gives the others back, equal or made anew)."""
    slides = deck.get("slides", [])
    layouts = deck.get("layouts", [])
    if not layouts:
        return []
    layout = slides[0]["layoutId"] if slides else layouts[0]["id"]
    themes = session.call("theme_list").get("themes", [])
    out = []
    for t in themes:
        apply = ("theme_apply", {"themeId": t["id"]})
        out.append((f"copy:{t['id']}", [("layout_duplicate", {"layoutId": layout}), apply]))
        out.append((f"new:{t['id']}", [("layout_insert", {"after": layout}), apply]))
    return out


def inst_placeholder_replace(deck, session):
    """Each kind a layout has, removed, then each kind it then lacks inserted in its place (the new placeholder may
    take the removed one's idx, which the slides' placeholders of the removed kind still name)."""
    out = []
    for layout in deck.get("layouts", []):
        have = [p["kind"] for p in layout.get("placeholders", []) if p.get("kind")]
        for kind in dict.fromkeys(have):
            left = {k for k in have if k != kind}
            for other in PLACEHOLDER_KINDS:
                if other == kind or other in left:
                    continue
                out.append((f"{layout['id']}:{kind}->{other}",
                            [("placeholder_remove", {"layoutId": layout["id"], "kind": kind}),
                             ("placeholder_insert", {"layoutId": layout["id"], "kind": other})]))
    return mixed(out, "placeholder_replace")


def inst_page_then_edits(deck, session):
    """The page turned to portrait (which rescales every layout and master), then each placeholder update of the
    layouts and masters, each design, and a slide added on each layout: what the rescaled parts pass on after a
    further edit."""
    turn = ("page_orientation_set", {"slides": "portrait"})
    out = [(f"update:{label}", [turn] + requests) for label, requests in inst_placeholder_update(deck, session)]
    out += [(f"design:{label}", [turn] + requests) for label, requests in inst_theme_apply(deck, session)]
    out += [(f"add:{layout['id']}", [turn, ("slide_add", {"layoutId": layout["id"]})])
            for layout in deck.get("layouts", [])]
    return out


def inst_placeholder_remove(deck, session):
    """Each kind a layout has, removed from it."""
    out = []
    for layout in deck.get("layouts", []):
        kinds = []
        for p in layout.get("placeholders", []):
            if p.get("kind") and p["kind"] not in kinds:
                kinds.append(p["kind"])
        for kind in kinds:
            out.append((f"{layout['id']}:{kind}", [("placeholder_remove", {"layoutId": layout["id"], "kind": kind})]))
    return out


def inst_text_format_apply_layout(deck, session):
    """The first text of each slide made bold over its first half (a bold of the user's), then the slide put on each
    layout."""
    out = []
    for slide in deck.get("slides", []):
        text = next((e for e in slide.get("elements", []) if e.get("kind") in ("text", "shape")
                     and len(e.get("text") or "") > 1), None)
        if text is None:
            continue
        half = max(1, len(text["text"].encode("utf-16-le")) // 4)
        for layout in deck.get("layouts", []):
            out.append((f"{slide['id']}:{text['id']}:{layout['id']}",
                        [("text_format", {"slideId": slide["id"], "elementId": text["id"], "format": {"bold": True},
                                          "range": {"start": 0, "end": half}}),
                         ("slide_apply_layout", {"slideId": slide["id"], "layoutId": layout["id"]})]))
    return out


OPERATIONS.update([
    ("placeholder_update", inst_placeholder_update),
    ("placeholder_insert", inst_placeholder_insert),
    ("placeholder_remove", inst_placeholder_remove),
    ("placeholder_edit_slide_add", inst_placeholder_edit_slide_add),
    ("page_then_edits", inst_page_then_edits),
    ("placeholder_replace", inst_placeholder_replace),
    ("layout_new_slide_add", inst_layout_new_slide_add),
    ("theme_apply_unused_layout", inst_theme_apply_unused_layout),
    ("text_format_apply_layout", inst_text_format_apply_layout),
])


# ---------------------------------------------------------------------------
# Other edits that change what a master, layout or placeholder passes on, or what a text takes from it.

def inst_theme_variant_apply(deck, session):
    """Each variant of the deck's built-in design (decks without one refuse)."""
    return [(f"variant{v}", [("theme_variant_apply", {"variant": v})]) for v in (1, 2, 3, 4)]


def inst_background_apply(deck, session):
    """A light and a dark background style of each column of the theme's background fills."""
    return [(f"style{n}", [("background_apply", {"style": n})]) for n in (1, 3, 6, 8, 11, 12)]


def inst_header_footer_set(deck, session):
    """Date, footer and slide number shown on every slide (title slides skipped, then not), then removed."""
    shown = {"date": {"text": "1 May", "field": "datetime1"}, "footer": "A footer", "number": True}
    return [("show", [("header_footer_set", shown)]),
            ("show-skip-title", [("header_footer_set", dict(shown, skipTitle=True))]),
            ("show-then-hide", [("header_footer_set", shown),
                                ("header_footer_set", {"date": None, "footer": None, "number": False})])]


def inst_page_orientation_set(deck, session):
    return [(o, [("page_orientation_set", {"slides": o})]) for o in ("portrait", "landscape")]


def inst_paragraph_level(deck, session):
    """Each text of each slide with its paragraphs a level down and two levels down, then the first promoted."""
    out = []
    for slide in deck.get("slides", []):
        for element in slide.get("elements", []):
            if element.get("kind") not in ("text", "shape") or not element.get("text"):
                continue
            base = {"slideId": slide["id"], "elementId": element["id"]}
            out.append((f"{element['id']}:1", [("paragraph_format", dict(base, level=1))]))
            out.append((f"{element['id']}:2", [("paragraph_format", dict(base, level=2))]))
            out.append((f"{element['id']}:2-promote", [("paragraph_format", dict(base, level=2)),
                                                      ("paragraph_format", dict(base, level="promote",
                                                                                range={"start": 0, "end": 1}))]))
    return out


OPERATIONS.update([
    ("theme_variant_apply", inst_theme_variant_apply),
    ("background_apply", inst_background_apply),
    ("header_footer_set", inst_header_footer_set),
    ("page_orientation_set", inst_page_orientation_set),
    ("paragraph_level", inst_paragraph_level),
])


# ---------------------------------------------------------------------------
# Edits of one element, table or slide: what a user types and formats over what the element inherits.

def mixed(out, op):
    """The instances in an order drawn with a fixed seed per operation and deck, so that --limit takes a mix of the
    kinds of edit rather than the first elements' all."""
    random.Random(f"{op} {os.path.basename(CURRENT_DECK or '')}").shuffle(out)
    return out


def text_elements(deck, with_empty=False):
    for slide in deck.get("slides", []):
        for element in slide.get("elements", []):
            if element.get("kind") in ("text", "shape") and (element.get("text") or with_empty):
                yield slide, element


def utf16_units(text):
    return len(text.encode("utf-16-le")) // 2


def inst_text_edit(deck, session):
    """Each text typed into at its start and end, a paragraph added, replaced whole, its first paragraph removed, a
    slide number put in, and its text set anew; empty texts (placeholders a slide shows as prompts) typed into."""
    out = []
    for slide, element in text_elements(deck, with_empty=True):
        base = {"slideId": slide["id"], "elementId": element["id"]}
        text = element.get("text") or ""
        n = utf16_units(text)
        tag = element["id"]
        if not text:
            out.append((f"{tag}:type", [("text_splice", dict(base, at=0, insert="Typed text"))]))
            out.append((f"{tag}:type-two", [("text_splice", dict(base, at=0, insert="Typed\nSecond typed"))]))
            continue
        out.append((f"{tag}:start", [("text_splice", dict(base, at=0, insert="Swept "))]))
        out.append((f"{tag}:end", [("text_splice", dict(base, at=n, insert=" swept"))]))
        out.append((f"{tag}:paragraph", [("text_splice", dict(base, at=n, insert="\nA swept paragraph"))]))
        out.append((f"{tag}:replace", [("text_splice", dict(base, at=0, remove=n, insert="Swept"))]))
        out.append((f"{tag}:clear", [("text_splice", dict(base, at=0, remove=n))]))
        if "\n" in text:
            first = utf16_units(text.split("\n", 1)[0]) + 1
            out.append((f"{tag}:drop-first", [("text_splice", dict(base, at=0, remove=first))]))
        out.append((f"{tag}:field", [("field_insert", dict(base, field="slidenum", at=0))]))
        out.append((f"{tag}:update", [("element_update", dict(base, text="Swept title\nSecond swept line"))]))
    return mixed(out, "text_edit")


FORMATS = [{"bold": True}, {"italic": True}, {"underline": True}, {"size": 31}, {"font": "Georgia"},
           {"color": "#C00000"}, {"cap": "all"}, {"bold": None, "italic": None},
           {"size": "grow"}, {"highlight": "#FFFF00"}, {"link": {"kind": "url", "url": "https://example.com/"}}]


def inst_text_look(deck, session):
    """Each text formatted whole and over its first half, in each of a few ways."""
    out = []
    for slide, element in text_elements(deck):
        base = {"slideId": slide["id"], "elementId": element["id"]}
        half = max(1, utf16_units(element["text"]) // 2)
        for i, fmt in enumerate(FORMATS):
            out.append((f"{element['id']}:{i}", [("text_format", dict(base, format=fmt))]))
            out.append((f"{element['id']}:{i}-half", [("text_format", dict(base, format=fmt,
                                                                               range={"start": 0, "end": half}))]))
    return mixed(out, "text_look")


PARAGRAPH_FORMATS = [{"align": "center"}, {"align": None}, {"align": "justify"}, {"anchor": "bottom"},
                     {"bullet": {"kind": "none"}}, {"bullet": {"kind": "char", "char": "\u2013", "font": "Arial"}},
                     {"bullet": {"kind": "number", "scheme": "alphaLcParenR", "startAt": 3}}, {"bullet": None},
                     {"lineSpacing": 1.5}, {"lineSpacing": {"points": 30}}, {"spaceBefore": {"points": 12}},
                     {"spaceAfter": 0.5}]


def inst_paragraph_look(deck, session):
    """Each text's paragraphs aligned, bulleted, numbered and spaced, and its anchor set."""
    out = []
    for slide, element in text_elements(deck):
        base = {"slideId": slide["id"], "elementId": element["id"]}
        for i, fmt in enumerate(PARAGRAPH_FORMATS):
            out.append((f"{element['id']}:{i}", [("paragraph_format", dict(base, **fmt))]))
    return mixed(out, "paragraph_look")


BODIES = [{"autofit": "shrink"}, {"autofit": "none"}, {"autofit": "resize"}, {"wrap": False},
          {"insets": {"left": 0, "top": 45720, "right": 182880, "bottom": 0}}, {"vertical": "vert"},
          {"columns": {"count": 2, "spacing": 457200}}]


def inst_text_body(deck, session):
    """Each text's body given another autofit, wrapping, insets, direction and columns."""
    out = []
    for slide, element in text_elements(deck, with_empty=True):
        for i, body in enumerate(BODIES):
            out.append((f"{element['id']}:{i}", [("text_body_set", {"slideId": slide["id"],
                                                                     "elementIds": [element["id"]], "body": body})]))
    return mixed(out, "text_body")


GRADIENT = {"angle": 45, "scaled": False, "stops": [{"position": 0, "color": "lt1"}, {"position": 100,
                                                                                        "color": "accent1"}]}


def inst_element_look(deck, session):
    """Each shape and text given a fill, no fill, a line, a gradient, a text outline, a text gradient and a text glow;
    each shape another geometry."""
    out = []
    for slide, element in text_elements(deck, with_empty=True):
        base = {"slideId": slide["id"], "elementId": element["id"]}
        tag = element["id"]
        out.append((f"{tag}:fill", [("element_update", dict(base, fill="accent4"))]))
        out.append((f"{tag}:no-fill", [("element_update", dict(base, fill=None))]))
        out.append((f"{tag}:line", [("element_update", dict(base, line={"color": "accent1", "width": 38100,
                                                                         "dash": "dash"}))]))
        out.append((f"{tag}:gradient", [("shape_gradient_fill", dict(base, gradient=GRADIENT))]))
        out.append((f"{tag}:fill-alpha", [("shape_fill_alpha", dict(base, transparency=40))]))
        if element.get("kind") == "text" and element.get("text"):
            out.append((f"{tag}:outline", [("text_outline", dict(base, line={"color": "dk2", "width": 12700}))]))
            out.append((f"{tag}:text-gradient", [("text_gradient_fill", dict(base, gradient=GRADIENT))]))
            out.append((f"{tag}:text-glow", [("text_effects", dict(base, effects={"glow": {"color": "accent6", "alpha": 60,
                                                                                          "radius": 63500}}))]))
        if element.get("kind") == "shape":
            out.append((f"{tag}:geometry", [("shape_geometry", dict(base, preset="roundRect"))]))
    return mixed(out, "element_look")


def inst_table_edit(deck, session):
    """Each table with a row and a column put in, its style's special rows and columns switched, a cell filled and
    bordered, its text aligned, two cells merged, a cell split, merged cells split back, its columns made even and a
    cell's text set."""
    out = []
    for slide in deck.get("slides", []):
        for table in slide.get("elements", []):
            if table.get("kind") != "table":
                continue
            base = {"slideId": slide["id"], "elementId": table["id"]}
            rows = len(table.get("rows") or [])
            columns = len(table.get("columns") or [])
            tag = table["id"]
            corner = [{"row": 0, "column": 0}]
            out += [
                (f"{tag}:row-first", [("table_row_insert", dict(base, index=0))]),
                (f"{tag}:row-last", [("table_row_insert", dict(base, index=rows))]),
                (f"{tag}:column", [("table_column_insert", dict(base, index=min(1, columns)))]),
                (f"{tag}:header-off", [("table_style_options", dict(base, firstRow=not table.get("firstRow"),
                                                                     bandRow=not table.get("bandRow")))]),
                (f"{tag}:columns-on", [("table_style_options", dict(base, firstCol=True, lastCol=True, lastRow=True,
                                                                     bandCol=True))]),
                (f"{tag}:cell-fill", [("table_cell_format", dict(base, fill="accent2", cells=corner))]),
                (f"{tag}:no-fill", [("table_cell_format", dict(base, fill=None))]),
                (f"{tag}:borders", [("table_cell_format", dict(base, borders={
                    "bottom": {"color": "dk2", "width": 25400, "dash": "solid"},
                    "left": {"color": "#00B050", "width": 12700, "dash": "dash"}}))]),
                (f"{tag}:align", [("table_text_format", dict(base, align="center", vertical="vert270",
                                                              cells=corner))]),
                (f"{tag}:cell-text", [("element_update", dict(base, text="Swept cell\nline", cell=corner[0]))]),
            ]
            if columns > 1:
                out.append((f"{tag}:merge", [("table_cells_merge", dict(base, **{"from": corner[0], "to": {
                    "row": 0, "column": 1}}))]))
            out.append((f"{tag}:split", [("table_cell_split", dict(base, cell=corner[0], rows=2, columns=2))]))
            out.append((f"{tag}:distribute", [("table_distribute", dict(base, axis="columns"))]))
            # merged cells split back into their spans
            for r, row in enumerate(table.get("rows") or []):
                for c, cell in enumerate(row.get("cells") or []):
                    if cell.get("gridSpan") or cell.get("rowSpan"):
                        out.append((f"{tag}:unmerge-{r}-{c}", [("table_cell_split", dict(
                            base, cell={"row": r, "column": c}, rows=cell.get("rowSpan") or 1,
                            columns=cell.get("gridSpan") or 1))]))
    return mixed(out, "table_edit")


# a 4 x 4 PNG, orange above and blue below
PICTURE = ("iVBORw0KGgoAAAANSUhEUgAAAAQAAAAECAIAAAAmkwkpAAAAF0lEQVR4nGP4"
           "38AARwwoHAaHAwiEzAEAPRIT+WtoILwAAAAASUVORK5CYII=")


def inst_slide_background(deck, session):
    """Each slide given a colour, a theme colour, a gradient, a picture and a transparency behind it, its own
    background removed, and its master's graphics hidden."""
    out = []
    for slide in deck.get("slides", []):
        ids = {"slideIds": [slide["id"]]}
        tag = slide["id"]
        out += [
            (f"{tag}:colour", [("slide_set_background", dict(ids, background="#F2F2F2"))]),
            (f"{tag}:theme-colour", [("slide_set_background", dict(ids, background="accent1"))]),
            (f"{tag}:none", [("slide_set_background", dict(ids, background=None))]),
            (f"{tag}:gradient", [("slide_background_gradient", dict(ids, gradient=GRADIENT))]),
            (f"{tag}:picture", [("slide_background_picture", dict(ids, name="swept.png", data=PICTURE))]),
            (f"{tag}:alpha", [("slide_background_alpha", dict(ids, transparency=30))]),
            (f"{tag}:hide-master", [("slide_hide_master_shapes", dict(ids, hidden=True))]),
        ]
    return mixed(out, "slide_background")


def inst_grouping(deck, session):
    """The first two elements of each slide grouped, grouped and ungrouped; each group of the deck ungrouped."""
    out = []
    for slide in deck.get("slides", []):
        free = [e["id"] for e in slide.get("elements", []) if not e.get("groupId")]
        if len(free) >= 2:
            group = ("element_group", {"slideId": slide["id"], "elementIds": free[:2]})
            out.append((f"{slide['id']}:group", [group]))
            out.append((f"{slide['id']}:group-ungroup", [group, ("element_ungroup", {"slideId": slide["id"],
                                                                                      "groupId": "@group"})]))
        for group_id in dict.fromkeys(e["groupId"] for e in slide.get("elements", []) if e.get("groupId")):
            out.append((f"{slide['id']}:{group_id}", [("element_ungroup", {"slideId": slide["id"],
                                                                            "groupId": group_id})]))
    return mixed(out, "grouping")


def inst_notes(deck, session):
    """Each slide's notes set, in two paragraphs, and cleared."""
    out = []
    for slide in deck.get("slides", []):
        out.append((f"{slide['id']}:set", [("notes_set", {"slideId": slide["id"], "notes": "Swept notes\nline two"})]))
        out.append((f"{slide['id']}:clear", [("notes_set", {"slideId": slide["id"], "notes": ""})]))
    return mixed(out, "notes")


def inst_comments(deck, session):
    """A comment added to each slide; each commented slide's first comment edited, answered, resolved and deleted,
    and its comments cleared."""
    out = []
    when = "2024-05-02T10:00:00Z"
    for slide in deck.get("slides", []):
        ids = {"slideId": slide["id"]}
        out.append((f"{slide['id']}:add", [("comment_add", dict(ids, text="Swept comment", author="Swept Author",
                                                                created=when))]))
        comments = slide.get("comments") or []
        if not comments:
            continue
        first = dict(ids, commentId=comments[0]["id"])
        out += [
            (f"{slide['id']}:edit", [("comment_edit", dict(first, text="Swept edit"))]),
            (f"{slide['id']}:reply", [("comment_reply", dict(first, text="Swept reply", author="Swept Author",
                                                            created=when))]),
            (f"{slide['id']}:resolve", [("comment_resolve", dict(first, resolved=True))]),
            (f"{slide['id']}:delete", [("comment_delete", first)]),
            (f"{slide['id']}:clear", [("comments_clear", ids)]),
        ]
    return mixed(out, "comments")


def inst_show(deck, session):
    """The slide show's edits: sections started at the second slide and at the end, a custom show, the deck marked
    read-only recommended, the show looped; each slide hidden, its transition set, given a sound, applied to all and
    advanced after a time; its first element animated, and each animation it holds removed."""
    slides = deck.get("slides", [])
    out = [
        ("sections", [("section_add", {"slideId": slides[1]["id"], "name": "Swept section"} if len(slides) > 1
                       else {"name": "Swept section"}), ("section_add", {"name": "Swept end"})]),
        ("custom-show", [("custom_shows_set", {"shows": [{"name": "Swept", "slideIds": [x["id"] for x in slides][:2]}]})]),
        ("protect", [("document_protect", {"readOnlyRecommended": True})]),
        ("loop", [("show_settings", {"loop": True})]),
    ]
    for slide in slides:
        ids = {"slideId": slide["id"]}
        tag = slide["id"]
        out += [
            (f"{tag}:hide", [("slide_hide", dict(ids, hidden=True))]),
            (f"{tag}:transition", [("transition_set", dict(ids, kind="push")),
                                   ("transition_options", dict(ids, option="from-left")),
                                   ("transition_duration", dict(ids, duration=1500))]),
            (f"{tag}:sound", [("transition_set", dict(ids, kind="fade")), ("transition_sound", dict(ids, sound="chime"))]),
            (f"{tag}:sound-all", [("transition_set", dict(ids, kind="fade")),
                                  ("transition_sound", dict(ids, sound="chime", loop=True)),
                                  ("transition_apply_all", ids)]),
            (f"{tag}:advance", [("slide_advance", dict(ids, onClick=False, after=2000))]),
        ]
        elements = [e for e in slide.get("elements", []) if not e.get("groupId")]
        if elements:
            out.append((f"{tag}:animate", [("animation_add", dict(ids, elementId=elements[0]["id"], effect="fade",
                                                                    trigger="after-previous"))]))
        for animation in slide.get("animations") or []:
            if animation.get("id"):
                out.append((f"{tag}:{animation['id']}:remove", [("animation_remove",
                                                                  dict(ids, animationId=animation["id"]))]))
    return mixed(out, "show")


OPERATIONS.update([
    ("text_edit", inst_text_edit),
    ("text_look", inst_text_look),
    ("paragraph_look", inst_paragraph_look),
    ("text_body", inst_text_body),
    ("element_look", inst_element_look),
    ("table_edit", inst_table_edit),
    ("slide_background", inst_slide_background),
    ("grouping", inst_grouping),
    ("notes", inst_notes),
    ("comments", inst_comments),
    ("show", inst_show),
])


# ---------------------------------------------------------------------------
# What a user adds to a slide, does to its pictures and arranges, and the deck's own settings.

# a tiny file the media operations take as a video; its poster is the picture above
VIDEO = base64.b64encode(b"\x00\x00\x00\x18ftypmp42\x00\x00\x00\x00mp42isom" + bytes(16)).decode()


def inst_inserts(deck, session):
    """Each slide given a table, a chart, a diagram, an equation, a picture and a video; each empty placeholder filled
    with a picture; each text turned into a diagram."""
    out = []
    for slide in deck.get("slides", []):
        sid = {"slideId": slide["id"]}
        tag = slide["id"]
        out += [
            (f"{tag}:table", [("table_insert", dict(sid, rows=3, columns=2))]),
            (f"{tag}:chart", [("chart_insert", dict(sid))]),
            (f"{tag}:smartart", [("smartart_insert", dict(sid))]),
            (f"{tag}:equation", [("equation_insert", dict(sid, text="x^2+y^2=z^2"))]),
            (f"{tag}:picture", [("picture_insert", dict(sid, name="swept.png", data=PICTURE))]),
            (f"{tag}:video", [("media_insert", dict(sid, name="swept.mp4", data=VIDEO, poster=PICTURE,
                                                      kind="video"))]),
        ]
        for element in slide.get("elements", []):
            if element.get("kind") == "text" and element.get("placeholder") and not element.get("text"):
                out.append((f"{element['id']}:into-placeholder", [("picture_insert", dict(
                    sid, name="swept.png", data=PICTURE, placeholderId=element["id"]))]))
            if element.get("kind") in ("text", "shape") and element.get("text"):
                out.append((f"{element['id']}:smartart-convert", [("smartart_convert", dict(
                    sid, elementId=element["id"]))]))
    return mixed(out, "inserts")


LINE_GRADIENT = {"angle": 90, "scaled": False, "stops": [{"position": 0, "color": "accent2"},
                                                         {"position": 100, "color": "dk2"}]}


def inst_pictures(deck, session):
    """Each picture cropped, cropped and moved, made transparent and compressed (its cropped parts dropped); each shape
    filled with a picture, stretched and tiled, and given a gradient line and a transparent line."""
    out = []
    for slide in deck.get("slides", []):
        for element in slide.get("elements", []):
            base = {"slideId": slide["id"], "elementId": element["id"]}
            tag = element["id"]
            if element.get("kind") == "picture":
                out += [
                    (f"{tag}:crop", [("picture_crop", dict(base, crop={"left": 0.1, "top": 0.05, "right": 0.2,
                                                                       "bottom": 0}))]),
                    (f"{tag}:crop-move", [("picture_crop", dict(base, crop={"left": 0, "top": 0.25, "right": 0,
                                                                            "bottom": 0.25},
                                                                 transform={"x": 457200, "y": 457200}))]),
                    (f"{tag}:uncrop", [("picture_crop", dict(base, crop=None))]),
                    (f"{tag}:transparency", [("picture_transparency", dict(base, transparency=45))]),
                    (f"{tag}:compress", [("picture_crop", dict(base, crop={"left": 0.3, "top": 0, "right": 0,
                                                                           "bottom": 0.3})),
                                         ("picture_compress", {"ppi": 96, "discardCropped": True,
                                                               "slideId": slide["id"],
                                                               "elementIds": [element["id"]]})]),
                ]
            if element.get("kind") == "shape":
                ids = {"slideId": slide["id"], "elementIds": [element["id"]]}
                out += [
                    (f"{tag}:picture-fill", [("shape_picture_fill", dict(ids, name="swept.png", data=PICTURE))]),
                    (f"{tag}:picture-tile", [("shape_picture_fill", dict(ids, name="swept.png", data=PICTURE,
                                                                         tile={"x": 0, "y": 0, "scaleX": 50, "scaleY": 50,
                                                                               "flip": "none", "align": "tl"}))]),
                    (f"{tag}:gradient-line", [("shape_gradient_line", dict(base, gradient=LINE_GRADIENT))]),
                    (f"{tag}:line-alpha", [("shape_line_alpha", dict(base, transparency=50))]),
                ]
    out.append(("deck:compress", [("picture_compress", {"ppi": 96})]))
    return mixed(out, "pictures")


def inst_arrange(deck, session):
    """Each element sent to the front, back, forward and backward, described, marked decorative, locked and hidden; two
    elements of each slide moved and turned at once; each table's first row and column resized."""
    out = []
    for slide in deck.get("slides", []):
        elements = slide.get("elements", [])
        for element in elements:
            base = {"slideId": slide["id"], "elementId": element["id"]}
            tag = element["id"]
            for to in ("front", "back", "forward", "backward"):
                out.append((f"{tag}:{to}", [("element_arrange", dict(base, to=to))]))
            out += [
                (f"{tag}:alt-text", [("element_alt_text", dict(base, altText="Swept description"))]),
                (f"{tag}:decorative", [("element_decorative", dict(base, decorative=True))]),
                (f"{tag}:lock", [("element_lock", dict(base, noSelect=True))]),
                (f"{tag}:hidden", [("element_visibility", dict(base, hidden=True))]),
            ]
            if element.get("kind") == "table":
                out.append((f"{tag}:cell-size", [("table_cell_size", dict(base, rowHeights=[{"index": 0,
                                                                                             "size": 914400}],
                                                                         columnWidths=[{"index": 0,
                                                                                        "size": 1828800}]))]))
        free = [e["id"] for e in elements if not e.get("groupId")]
        if len(free) >= 2:
            out.append((f"{slide['id']}:move-two", [("elements_update", {"slideId": slide["id"], "updates": [
                {"elementId": free[0], "x": 228600, "y": 228600}, {"elementId": free[1], "rotation": 30}]})]))
    return mixed(out, "arrange")


def inst_deck_settings(deck, session):
    """The notes and handout masters' placeholders switched off, the notes' header and footer set, the slides numbered
    from 5, each layout renamed, each layout no slide uses removed, and each master kept."""
    used = {s.get("layoutId") for s in deck.get("slides", [])}
    out = [
        ("notes-master", [("notes_master_edit", {"placeholders": {"header": False, "date": False}})]),
        ("handout-master", [("handout_master_edit", {"placeholders": {"header": False, "footer": False}})]),
        ("notes-header-footer", [("header_footer_notes", {"header": "Swept header", "footer": "Swept footer",
                                                          "pageNumber": True})]),
        ("number-from", [("slide_number_start", {"from": 5})]),
    ]
    for layout in deck.get("layouts", []):
        out.append((f"{layout['id']}:rename", [("layout_rename", {"layoutId": layout["id"], "name": "Swept layout"})]))
        if layout["id"] not in used:
            out.append((f"{layout['id']}:remove", [("layout_remove", {"layoutId": layout["id"]})]))
    for master in deck.get("masters", []):
        out.append((f"{master['id']}:preserve", [("master_preserve", {"masterId": master["id"], "preserve": True})]))
    return mixed(out, "deck_settings")


OPERATIONS.update([
    ("inserts", inst_inserts),
    ("pictures", inst_pictures),
    ("arrange", inst_arrange),
    ("deck_settings", inst_deck_settings),
])


COPY_EDITED = ("text_edit", "text_look", "text_body", "element_look", "shape_style", "table_edit", "pictures",
               "arrange", "grouping", "slide_background", "slide_apply_layout", "slide_reset", "notes")


def on_copy(value, slide_id, positions):
    """The value with the slide's id named as the copy's ("@copyslide") and each of its element or group ids as the one at
    the same place on the copy ("@copy#i"; a group by the place of its first member, "@copygroup#i")."""
    if isinstance(value, dict):
        return {k: on_copy(v, slide_id, positions) for k, v in value.items()}
    if isinstance(value, list):
        return [on_copy(v, slide_id, positions) for v in value]
    if value == slide_id:
        return "@copyslide"
    if isinstance(value, str) and value in positions:
        return positions[value]
    return value


def inst_copy_edits(deck, session):
    """The edits of the text, look, table, picture, order, grouping, background, layout and notes sweeps made on a
    duplicate of their slide instead of the slide itself: a duplicate keeps the markup of its origin's shapes, which
    the edit changes."""
    out = []
    slides = {slide["id"]: slide for slide in deck.get("slides", [])}
    for op in COPY_EDITED:
        for label, requests in OPERATIONS[op](deck, session):
            targets = {params.get("slideId") or tuple(params.get("slideIds") or ()) for _, params in requests}
            targets = {t[0] if isinstance(t, tuple) and len(t) == 1 else t for t in targets}
            if len(targets) != 1 or next(iter(targets)) not in slides:
                continue
            slide = slides[next(iter(targets))]
            positions = {e["id"]: f"@copy#{i}" for i, e in enumerate(slide.get("elements", []))}
            for i, e in enumerate(slide.get("elements", [])):
                if e.get("groupId"):
                    positions.setdefault(e["groupId"], f"@copygroup#{i}")
            edits = [(o, on_copy(params, slide["id"], positions)) for o, params in requests]
            out.append((f"{op}:{label}", [("slide_duplicate", {"slideId": slide["id"]})] + edits))
    return mixed(out, "copy_edits")


OPERATIONS["copy_edits"] = inst_copy_edits


def paired(first, second, limit):
    """Instances of two operations, each of a few of the one's before and after each of a few of the other's."""
    def instances(deck, session):
        def few(op, side):
            found = OPERATIONS[op](deck, session)
            # drawn afresh for each deck and side, the same on every run
            draw = random.Random(f"{op} {side} {os.path.basename(CURRENT_DECK or '')}")
            return draw.sample(found, limit) if len(found) > limit else found
        out = []
        for label_a, requests_a in few(first, "first"):
            for label_b, requests_b in few(second, "second"):
                if first == second and label_a == label_b:
                    continue
                out.append((f"{label_a} then {label_b}", requests_a + requests_b))
                if first != second:
                    out.append((f"{label_b} then {label_a}", requests_b + requests_a))
        return out
    return instances


# ---------------------------------------------------------------------------

RELATIONSHIPS_NS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"


def package_faults(data):
    """What a presentation program would refuse or repair in saved bytes: a relationship id used in a part that its
    relationships do not hold, an internal target that is no part, a part with no content type. Part names match in
    any letter case and a target's percent escapes are read, as a package reader takes them."""
    faults = []
    with zipfile.ZipFile(io.BytesIO(base64.b64decode(data))) as z:
        names = set(z.namelist())
        folded = {n.lower(): n for n in names}

        def part_named(folder, target):
            target = urllib.parse.unquote(target.split("#")[0], errors="surrogateescape")
            full = target.lstrip("/") if target.startswith("/") else posixpath.normpath(posixpath.join(folder, target))
            return folded.get(full.lower(), full)
        types = z.read("[Content_Types].xml").decode("utf-8", "replace") if "[Content_Types].xml" in names else ""
        defaults = {d.lower() for d in re.findall(r'<Default\b[^>]*Extension="([^"]*)"', types)}
        overrides = {o.lower() for o in re.findall(r'<Override\b[^>]*PartName="/([^"]*)"', types)}
        for n in sorted(names):
            if n.endswith("/") or n == "[Content_Types].xml":
                continue
            if n.lower() not in overrides and (n.rsplit(".", 1)[-1].lower() if "." in n else "") not in defaults:
                faults.append(f"{n}: no content type")
            if not n.endswith(".xml") or "/_rels/" in n:
                continue
            text = z.read(n).decode("utf-8", "replace")
            used = set()
            for prefix in set(re.findall(rf'xmlns:(\w+)="{RELATIONSHIPS_NS}"', text)):
                used |= set(re.findall(rf'\b{prefix}:(?:id|embed|link|pict|dm|lo|qs|cs)="([^"]+)"', text))
            folder, base = posixpath.split(n)
            rels = posixpath.join(folder, "_rels", base + ".rels")
            held = set()
            if rels in names:
                for m in re.finditer(r"<Relationship\b[^>]*>", z.read(rels).decode("utf-8", "replace")):
                    attrs = dict(re.findall(r'(\w+)="([^"]*)"', m.group(0)))
                    held.add(attrs.get("Id"))
                    target = attrs.get("Target", "")
                    # a target that is only a fragment (a hyperlink's "#_ftn1") names a place in the part itself
                    if attrs.get("TargetMode") == "External" or not target.split("#")[0]:
                        continue
                    full = part_named(folder, target)
                    if full not in names:
                        faults.append(f"{rels}: {attrs.get('Id')} names no part ({full})")
            faults += [f"{n}: {rid} is in no relationship" for rid in sorted(used - held)]
        # A slide part that the presentation's slide list leaves out: a presentation program repairs the file.
        listed = set()
        for main in [folded[m] for m in overrides if m.endswith("presentation.xml") and "/" in m and m in folded]:
            folder, base = posixpath.split(main)
            rels = posixpath.join(folder, "_rels", base + ".rels")
            if rels in names:
                for m in re.finditer(r"<Relationship\b[^>]*>", z.read(rels).decode("utf-8", "replace")):
                    attrs = dict(re.findall(r'(\w+)="([^"]*)"', m.group(0)))
                    if attrs.get("Type", "").endswith("/slide"):
                        listed.add(part_named(folder, attrs.get("Target", "")))
        slide_type = "application/vnd.openxmlformats-officedocument.presentationml.slide+xml"
        for m in re.finditer(r'<Override\b[^>]*>', types):
            attrs = dict(re.findall(r'(\w+)="([^"]*)"', m.group(0)))
            part = folded.get(attrs.get("PartName", "").lstrip("/").lower())
            if attrs.get("ContentType") == slide_type and part and part not in listed:
                faults.append(f"{part}: a slide outside the slide list")
    return faults


# A deck named "new:DESIGN" is a new deck of that design of the catalogue, as deck_new makes it in the session: its
# masters and layouts no package held.
NEW_DECK = "new:"


def deck_path(given):
    return given if given.startswith(NEW_DECK) else os.path.abspath(given)


def open_deck(session, name, data):
    """Opens a file's bytes, or without them makes the new deck the name gives."""
    if data is None:
        return session.call("deck_new", {"themeId": name[len(NEW_DECK):]})
    return session.call("deck_open", {"name": name, "data": data})


SOURCE_FAULTS = {}


def source_faults(name, data):
    """package_faults of a source package (none for a new deck), worked out once per deck."""
    if data is None:
        return set()
    if name not in SOURCE_FAULTS:
        try:
            SOURCE_FAULTS[name] = set(package_faults(data))
        except (zipfile.BadZipFile, KeyError, ValueError):
            SOURCE_FAULTS[name] = set()
    return SOURCE_FAULTS[name]


def run_instance(session, name, data, requests, normal_form, by_character=True):
    """Opens the deck, sends the requests, saves, reopens and compares. Returns a result record."""
    opened = open_deck(session, name, data)
    if not opened.get("ok"):
        return {"status": "open-refused", "reason": opened.get("reason")}
    new_slide = None
    new_layout = None
    new_group = None
    copy_elements = []
    copy_groups = []

    def resolved(value):
        if isinstance(value, dict):
            return {k: resolved(v) for k, v in value.items()}
        if isinstance(value, list):
            return [resolved(v) for v in value]
        if value == "@copyslide" and new_slide:
            return new_slide
        if isinstance(value, str) and value.startswith("@copy#"):
            index = int(value[len("@copy#"):])
            return copy_elements[index] if index < len(copy_elements) else value
        if isinstance(value, str) and value.startswith("@copygroup#"):
            index = int(value[len("@copygroup#"):])
            return copy_groups[index] if index < len(copy_groups) and copy_groups[index] else value
        return value

    for op, params in requests:
        params = resolved(params)
        if params.get("slideId") == "@new":
            params = dict(params, slideId=new_slide)
        if params.get("layoutId") == "@new":
            params = dict(params, layoutId=new_layout)
        if params.get("groupId") == "@group":
            params = dict(params, groupId=new_group)
        reply = session.call(op, params)
        if not reply.get("ok"):
            return {"status": "refused", "op": op, "code": reply.get("code"), "reason": reply.get("reason")}
        if op == "slide_add":
            new_slide = (reply.get("slide") or {}).get("id")
        if op == "slide_duplicate":
            copy = reply.get("slide") or {}
            new_slide = copy.get("id")
            copy_elements = [e.get("id") for e in copy.get("elements", [])]
            copy_groups = [e.get("groupId") for e in copy.get("elements", [])]
        if op == "element_group":
            new_group = reply.get("groupId")
        if op in ("layout_insert", "layout_duplicate"):
            new_layout = (reply.get("layout") or {}).get("id")
    before = session.call("deck_snapshot")
    saved = session.call("deck_save")
    if not saved.get("ok"):
        return {"status": "save-refused", "code": saved.get("code"), "reason": saved.get("reason")}
    # what the source package already had is not the save's fault
    broken = [f for f in package_faults(saved["data"]) if f not in source_faults(name, data)]
    if broken:
        return {"status": "differs", "diffs": [("(package)", fault, "") for fault in broken[:20]],
                "unsaved": saved.get("unsaved") or []}
    reopened = session.call("deck_open", {"name": name, "data": saved["data"]})
    if not reopened.get("ok"):
        return {"status": "reopen-refused", "code": reopened.get("code"), "reason": reopened.get("reason")}
    looks = per_character if by_character else (lambda deck: deck)
    a = inherited_maps_form(looks(normal_form(strip(before.get("deck")))))
    b = inherited_maps_form(looks(normal_form(strip(reopened.get("deck")))))
    design_formats_form(session, a, b)
    variant_form(a, b)
    unsaved = saved.get("unsaved") or []
    status, found = verdict(a, b, unsaved)
    return dict({"status": status, "unsaved": unsaved}, **({"diffs": found} if found else {}))


def sweep_deck(job):
    global CURRENT_DECK
    path, ops, program, forms_dir, timeout, limit, by_character = job
    CURRENT_DECK = path
    sys.path.insert(0, forms_dir)
    from deck_forms import normal_form  # the one form both sides are compared in
    new = path.startswith(NEW_DECK)
    name = path if new else os.path.basename(path)
    data = None if new else base64.b64encode(open(path, "rb").read()).decode()
    records = []
    session = Session(program, timeout)
    try:
        opened = open_deck(session, name, data)
        if not opened.get("ok"):
            return [{"deck": name, "op": "deck_open", "label": "", "status": "open-refused",
                     "reason": opened.get("reason")}]
        deck = strip(opened["deck"])
        for op in ops:
            instances = OPERATIONS[op](deck, session)
            if limit:
                instances = instances[:limit]
            for label, requests in instances:
                started = time.time()
                if new:
                    # a new deck's ids come from the session's counter: each instance starts where the first did
                    session.close()
                    session = Session(program, timeout)
                try:
                    result = run_instance(session, name, data, json.loads(json.dumps(requests)), normal_form,
                                          by_character)
                except SessionDied as died:
                    result = {"status": "crashed", "reason": str(died)}
                    session.close()
                    session = Session(program, timeout)
                result.update({"deck": name, "op": op, "label": label, "seconds": round(time.time() - started, 3)})
                records.append(result)
    finally:
        session.close()
    return records


def summarise(records, out_dir):
    by_op = collections.OrderedDict()
    classes = collections.defaultdict(lambda: {"count": 0, "decks": set(), "example": None})
    for r in records:
        figures = by_op.setdefault(r["op"], collections.Counter())
        figures[r["status"]] += 1
        figures["decks:" + r["deck"]] += 0
        if r["status"] in ("differs", "crashed"):
            figures["decks differing:" + r["deck"]] += 1
            seen = set()
            for path, a, b in r.get("diffs") or [("(crash)", r.get("reason"), "")]:
                key = (r["op"], class_of(path))
                if key in seen:
                    continue
                seen.add(key)
                c = classes[key]
                c["count"] += 1
                c["decks"].add(r["deck"])
                if c["example"] is None:
                    c["example"] = f"{r['deck']} {r['label']}: {path}: {json.dumps(a)[:160]} != {json.dumps(b)[:160]}"
    lines = ["# Sweep", "", "| operation | decks | instances | same | declared | refused | differs | crashed | decks differing |",
             "|---|---|---|---|---|---|---|---|---|"]
    for op, f in by_op.items():
        decks = len([k for k in f if k.startswith("decks:")])
        differing = len([k for k in f if k.startswith("decks differing:")])
        total = sum(v for k, v in f.items() if not k.startswith("decks"))
        refused = f["refused"] + f["save-refused"] + f["reopen-refused"] + f["open-refused"]
        lines.append(f"| {op} | {decks} | {total} | {f['same']} | {f['declared']} | {refused} | {f['differs']} | "
                     f"{f['crashed']} | {differing} |")
    lines += ["", "## Classes (instances, decks, an example)", ""]
    for (op, cls), c in sorted(classes.items(), key=lambda kv: (kv[0][0], -kv[1]["count"])):
        lines.append(f"- `{op}` `{cls}`: {c['count']} instances, {len(c['decks'])} decks; e.g. {c['example']}")
    refusals = collections.Counter((r["op"], r.get("code"), str(r.get("reason"))[:100]) for r in records
                                   if r["status"].endswith("refused"))
    if refusals:
        lines += ["", "## Refusals (operation, code, reason)", ""]
        for (op, code, reason), n in sorted(refusals.items(), key=lambda kv: -kv[1]):
            lines.append(f"- `{op}` {code} \"{reason}\": {n}")
    text = "\n".join(lines) + "\n"
    with open(os.path.join(out_dir, "summary.md"), "w") as f:
        f.write(text)
    return text


def self_test():
    """The comparison of a saved deck with the session's where the save declares a layout kept under another id: a
    table of cases over a small deck. Returns the failures."""
    def deck(layout_id, anchor="top", align="center", name="Title"):
        return {"layouts": [{"id": layout_id, "name": name, "masterId": "slideMaster1", "layoutType": "blank",
                             "placeholders": [{"kind": "title", "anchor": anchor}],
                             "elements": [{"id": f"{layout_id}-2", "kind": "shape", "text": "x"}]}],
                "slides": [{"id": "slide1", "layoutId": layout_id, "elements": [
                    {"id": "slide1-2", "kind": "text", "text": "ab", "placeholder": "title",
                     "style": {"align": align}}]}]}

    def move(read_id, *more):
        return [{"location": "layout9", "kind": "layouts", "name": ""},
                {"location": read_id, "kind": "layouts", "name": ""},
                {"location": "slide1", "kind": "layouts", "name": ""}] + list(more)
    cases = [
        ("a move whose looks agree", deck("layout9"), deck("slideLayout3"), move("slideLayout3"), "declared"),
        ("a move to an id that a kind spells", deck("layout9"), deck("blank"), move("blank"), "declared"),
        ("a move of a layout without a name", deck("layout9", name="layout9"), deck("slideLayout3", name="slideLayout3"),
         move("slideLayout3"), "declared"),
        ("a slide on the moved layout drawn otherwise", deck("layout9"), deck("slideLayout3", align="left"),
         move("slideLayout3"), "differs"),
        ("the moved layout drawn otherwise", deck("layout9"), deck("slideLayout3", anchor="bottom"),
         move("slideLayout3"), "differs"),
        ("a moved layout found by its name", deck("layout9"), deck("slideLayout3", anchor="bottom"),
         move("slideLayout7"), "differs"),
        ("a moved layout with a loss of its own", deck("layout9"), deck("slideLayout3", anchor="bottom"),
         move("slideLayout3", {"location": "layout9", "kind": "layouts", "name": "elements"}), "declared"),
        ("a slide on a moved layout with a loss of its own", deck("layout9"), deck("slideLayout3", align="left"),
         move("slideLayout3", {"location": "layout9", "kind": "layouts", "name": "elements"}), "differs"),
        ("an id noted alone, not moved", deck("layout9"), deck("slideLayout3", align="left"),
         [{"location": "layout9", "kind": "layouts", "name": ""}, {"location": "slide1", "kind": "layout",
                                                                     "name": "layout9"}], "declared"),
    ]
    failures = []
    for label, shown, read, unsaved, expected in cases:
        got, found = verdict(shown, read, unsaved)
        if got != expected:
            failures.append(f"{label}: {got}, not {expected} {found[:3]}")
    return failures


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("decks", nargs="*")
    ap.add_argument("--program", help="the slides program")
    ap.add_argument("--ops", default=",".join(OPERATIONS), help="comma-separated operations to sweep")
    ap.add_argument("--out", default="sweep-out")
    ap.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 2) // 2))
    ap.add_argument("--timeout", type=float, default=120.0, help="seconds a reply may take")
    ap.add_argument("--limit", type=int, default=0, help="at most this many instances per operation and deck")
    ap.add_argument("--forms", default=DEFAULT_FORMS, help="the folder of deck_forms.py")
    ap.add_argument("--paste-sources", type=int, default=6,
                    help="slide_paste, element_paste_other: each deck is pasted into this many others")
    ap.add_argument("--styles", action="store_true",
                    help="compare each text's style and runs as the normal form leaves them (as session-fuzz does), "
                         "not the looks of its drawn characters alone")
    ap.add_argument("--pair", default="",
                    help="comma-separated operations to sweep each chosen one with, before and after it")
    ap.add_argument("--pair-limit", type=int, default=2,
                    help="instances of each of the two operations in a pair")
    ap.add_argument("--list-ops", action="store_true")
    ap.add_argument("--self-test", action="store_true", help="check the comparison of declared moves, then end")
    args = ap.parse_args()
    if args.self_test:
        failures = self_test()
        print("\n".join(failures) or "sweep: self-test passed", file=sys.stderr if failures else sys.stdout)
        return 1 if failures else 0
    if not args.program:
        ap.error("the following arguments are required: --program")
    if args.list_ops:
        print("\n".join(OPERATIONS))
        return 0
    ops = [o for o in args.ops.split(",") if o]
    pairs = [o for o in args.pair.split(",") if o]
    unknown = [o for o in ops + pairs if o not in OPERATIONS]
    if pairs and not unknown:
        # each chosen operation with each pair operation (with itself, two
        # instances of it in a row: two designs, say)
        ops = [f"{p}+{o}" for p in pairs for o in ops]
        for name in ops:
            OPERATIONS[name] = paired(*name.split("+"), args.pair_limit)
    if unknown or not args.decks:
        ap.error(f"unknown operations {unknown}" if unknown else "no decks given")
    if not os.path.exists(os.path.join(args.forms, "deck_forms.py")):
        ap.error(f"no deck_forms.py in {args.forms} (--forms)")
    os.makedirs(args.out, exist_ok=True)
    # a new deck takes pastes from the files given; none takes pastes from it
    files = [deck_path(d) for d in args.decks if not d.startswith(NEW_DECK)]
    PASTE_SOURCES.update(choose_paste_sources(files, args.paste_sources))
    for d in args.decks:
        if d.startswith(NEW_DECK):
            PASTE_SOURCES[d] = files[:args.paste_sources]
    jobs = [(deck_path(d), ops, os.path.abspath(args.program), args.forms, args.timeout, args.limit,
             not args.styles) for d in args.decks]
    records = []
    with multiprocessing.Pool(args.jobs) as pool, open(os.path.join(args.out, "results.jsonl"), "w") as log:
        for deck_records in pool.imap_unordered(sweep_deck, jobs):
            for r in deck_records:
                log.write(json.dumps(r, default=str) + "\n")
            records.extend(deck_records)
            done = {r["deck"] for r in records}
            print(f"sweep: {len(done)}/{len(jobs)} decks", file=sys.stderr)
    print(summarise(records, args.out))
    return 1 if any(r["status"] in ("differs", "crashed") for r in records) else 0


if __name__ == "__main__":
    sys.exit(main())
