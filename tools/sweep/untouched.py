#!/usr/bin/env python3
"""untouched: what an edit did not touch draws as before, by what the packages' markup draws.

For each deck, `slides session` (the program given) makes edits and saves; the ORIGINAL package and the SAVED one are
both resolved by drawn_looks.py, which reads only their markup, and compared character by character and paragraph by
paragraph outside what each edit touched. The characters an edit inserts are left out by mapping positions through
the edits (UTF-16 units, as text_splice counts them); so are the paragraphs it makes or joins. Everything else, on
every slide and in every text (table cells too), must draw identically: size, typefaces, colour and alpha, bold,
italic, underline, strike, capitals, baseline, effects and outline of each character; level, margin, indent,
alignment, spacing and bullet of each paragraph; a line break stays a line break. The theme link of a typeface or
colour (+mj-lt, a scheme colour) must stay too, which a later design follows; a change of it alone is counted apart
("links"). A paragraph end's look counts where it draws: in a paragraph without characters.

Modes (each a fresh open of the deck, every text of the deck edited in it, one save; a worker's session serves the
modes it runs, and each original is resolved once for all of them):
- splice-start, splice-end: one text_splice at the start / at the end of every text with characters;
- two-splices: in every text of two paragraphs or more, a splice at the start of its first paragraph with
  characters and one in the middle of its last (one request each): the paragraphs between are untouched;
- typing: the same texts typed into, a character per text_splice, in the middle of the first paragraph and at the
  end of the last;
- paste-splice: every slide of another deck pasted at the end, one slide_paste each, with its layouts and media as
  a client copying between two sessions sends them (each deck's slides go into --paste-sources others, drawn with a
  fixed seed, one session and one save per pair), then a splice at the start of each pasted slide's first text: the pasted texts in the target's save against the source's own, outside the splice (their drawn
  looks: the links follow another theme), and the target's own slides against the original. What changes of a look the
  paste declares it could not keep of a text (its warning "unsaved {slide}: level-looks {id} {looks}", the looks by
  the names of LOOKS and "breaks"; one naming none declares them all), or in a text the source's session does not show
  (its read declares it), is counted apart, as declared, and fails nothing ("texts warned" counts the pasted elements
  a warning names looks of, a table once); so is a pasted text without characters, which draws nothing (typing into it
  takes the target's look: a drawn shape's or a cell's snapshot shows none). An element the target holds under the
  snapshot's id, showing the same, is pasted as a copy of it and drawn against it;
- design-splice: a built-in design applied (--designs of them, drawn with a fixed seed) and saved, then every text
  spliced at its start and saved again: the second save against the first outside the splices; and the first save
  against the original for what runs state themselves (a size, flags, a typeface or colour by value, a theme font or
  colour by its link), which a design keeps;
- br-remove, join, empty-join: in every text where they stand, a line break beside a paragraph break removed; a
  paragraph break beside a line break removed (the paragraphs, of one list level, join; the line break stays); in a
  run of empty paragraphs, the end of one removed (two join);
- break-add, enter-start, enter-end: a paragraph break typed between two line feeds (one a line break where there is
  such a pair); at the start of a paragraph after a line break ending the one before (or beginning it, or of an
  empty one after another); at the end of a paragraph that a paragraph holding only a line break (else nothing)
  follows;
- twins: in every text whose paragraphs repeat the same words, a splice at the start of its first paragraph and one
  in the middle of its last, a paragraph of repeated words untouched between them (it keeps its own markup, not a
  twin's);
- format-align, format-anchor, format-level, format-bullet, format-lineSpacing, format-spaceBefore,
  format-spaceAfter: paragraph_format of that one property on one paragraph of every text element with characters (the
  first holding a line break, else the first with characters; its range the paragraph's first unit, so that a
  paragraph holding a line break is asked of on its first line), a value other than the one it draws; level: a
  demotion (a promotion from the last level) of the second paragraph with characters of every body text with two or
  more. The save is drawn against the ORIGINAL with just those paragraphs' markup changed as asked (the property's
  own markup in their a:pPr, or the body's anchor; a level alone, no margin): everything, the edited paragraphs and
  their characters too, must draw as that does. For level, also the session's snapshot of each edited text against a
  read of the save: what its runs show of size, typeface and colour, and its paragraphs' level, margin and indent. A
  text whose runs of differing gradients the read declares it shows in one colour is counted apart, as declared;
- design-fonts: a built-in design applied (--designs of them, drawn with a fixed seed), then a font set of two
  typefaces (theme_fonts, drawn with a fixed seed among those whose fonts differ from the design's), and saved: each
  character that followed a theme font in the original (+mj-lt, +mn-ea, ...) follows the same one in the save, and
  its Latin typeface is the font set's for that slot (a cut or moved link that draws the same is counted apart, as
  "links"); what runs state themselves stays stated, as in design-splice;
- read: the session's look of each character (a run's size, typeface and colour where it states one, else its
  element's style; bold, italic, underline, strike and capitals as the run shows them, which a read states against
  the paragraph's list level and the style wherever they part, else the style's) against the resolver's, on the
  unedited file. Paragraph formats are not compared here: a session shows only what a paragraph states. Table cells
  are left out of this mode; a shape's text (a drawn shape, no text style) is compared where its runs show a look.

Figures per mode go to OUT/summary.md (texts, characters and paragraphs compared, changed outside the edit, read
disagreements by kind) with the classes found and an example each (deck, slide, shape, paragraph, what changed);
every instance to OUT/results.jsonl. Exit status 1 when anything changed outside an edit or the read disagrees, but
for what the edit or the read declared.

  tools/sweep/untouched.py --program build/slides [--modes read,splice-start,...] [--jobs 4] [--out DIR] DECK...
  tools/sweep/untouched.py --self-test
"""
import argparse
import base64
import collections
import functools
import hashlib
import io
import json
import multiprocessing
import multiprocessing.util
import os
import pickle
import random
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True
import drawn_looks  # noqa: E402
from drawn_looks import CHAR_KEYS, LINK_KEYS, PARA_KEYS  # noqa: E402
from sweep import (Session, SessionDied, choose_paste_sources, open_source, is_east_asian,  # noqa: E402
                   is_complex_script)

# What a splice at the start of a text inserts.
SPLICED = "Swept "

MODES = ["read", "splice-start", "splice-end", "two-splices", "typing", "paste-splice", "design-splice",
         "design-fonts"]
DRAWN_UNITS = ("c", "f")


def utf16(text):
    return len(text.encode("utf-16-le")) // 2


# ---------------------------------------------------------------------------
# Comparison of two resolved texts through edits.

def origins(count, edits):
    """For each unit after the edits, the unit before them it is, or None where an edit put it in."""
    return through(count, edits)[0]


def through(count, edits):
    """origins(), and the characters the edits put in (None where a unit stays)."""
    out, chars = list(range(count)), [None] * count
    for at, remove, insert in edits:
        units = insert.encode("utf-16-le")
        put = []
        for k in range(0, len(units), 2):
            code = int.from_bytes(units[k:k + 2], "little")
            put.append("" if 0xDC00 <= code <= 0xDFFF else units[k:k + 4 if 0xD800 <= code <= 0xDBFF else k + 2]
                       .decode("utf-16-le"))
        out[at:at + remove] = [None] * len(put)
        chars[at:at + remove] = put
    return out, chars


def char_diffs(was, now):
    """The drawn keys and the link keys in which two units' looks differ (colours within the rounding of transforms
    agree, as in a read)."""
    ch = was["ch"]
    # looks equal in every key differ in none (a colour that is no colour, which agrees with nothing, aside)
    if was["look"] == now["look"] and same_look("color", was["look"].get("color"), now["look"].get("color")):
        return [], []
    drawn = []
    for key in CHAR_KEYS:
        if key == "ea" and not (ch and is_east_asian(ch)) or key == "cs" and not (ch and is_complex_script(ch)):
            continue
        if not same_look(key, was["look"].get(key), now["look"].get(key)):
            drawn.append(key)
    links = [k for k in LINK_KEYS if was["look"].get(k) != now["look"].get(k)
             and (k[:2] not in ("ea", "cs") or ch and (is_east_asian(ch) if k[:2] == "ea" else is_complex_script(ch)))]
    return drawn, links


def compare_text(was, now, edits, where, out, drawn_only=False):
    """Compares one text before and after its edits; adds findings to `out` (a Findings) under `where`."""
    units_was, units_now = was["units"], now["units"]
    origin, put = through(len(units_was), edits)
    figures = out.figures
    if was.get("unresolved") or now.get("unresolved"):
        figures["texts not resolved"] += 1
        return
    figures["texts"] += 1
    if len(origin) != len(units_now):
        out.add(where, "text", f"text {was['text'][:60]!r} -> {now['text'][:60]!r}", drawn=True)
        out.changed_text(where)
        return
    changed_chars = changed_links = 0
    # the paragraphs before the edits that hold no drawn unit: their ends' looks count where they draw
    drawing = {w["p"] for w in units_was if w["kind"] in DRAWN_UNITS}
    for j, o in enumerate(origin):
        u = units_now[j]
        if o is None:
            continue
        w = units_was[o]
        if w["kind"] != u["kind"] and {w["kind"], u["kind"]} != {"p", "e"}:
            names = {"br": "a:br", "p": "a paragraph", "e": "a paragraph", "c": "a run", "f": "a field"}
            out.add(dict(where, paragraph=w["p"]), "break" if "br" in (w["kind"], u["kind"]) else "kind",
                    f"{names[w['kind']]} became {names[u['kind']]}", drawn=True)
            changed_chars += 1
            continue
        if w["ch"] != u["ch"]:
            out.add(dict(where, paragraph=w["p"]), "text", f"{w['ch']!r} -> {u['ch']!r}", drawn=True)
            changed_chars += 1
            continue
        drawn, links = char_diffs(w, u)
        empty = w["p"] not in drawing
        if w["kind"] in DRAWN_UNITS:
            figures["characters"] += 1
        for key in drawn:
            cls = f"char {key}" if w["kind"] in DRAWN_UNITS else f"{'break' if w['kind'] == 'br' else 'end'} {key}"
            counted = w["kind"] in DRAWN_UNITS or empty
            out.add(dict(where, paragraph=w["p"]), cls if counted else cls + " (draws nothing)",
                    f"{key} {w['look'][key]} -> {u['look'][key]}", drawn=counted)
        if drawn and (w["kind"] in DRAWN_UNITS or empty):
            changed_chars += 1
        elif links and not drawn_only and (w["kind"] in DRAWN_UNITS or empty):
            for key in links:
                out.add(dict(where, paragraph=w["p"]), f"link {key}", f"{key} {w['look'][key]} -> {u['look'][key]}",
                        drawn=False)
            changed_links += 1
    # the inserted text is the text asked for
    for j, o in enumerate(origin):
        if o is None and units_now[j]["ch"] != put[j]:
            out.add(where, "text", f"inserted text {now['text'][:60]!r}", drawn=True)
            break
    figures["characters changed"] += changed_chars
    figures["characters with links changed"] += changed_links
    # paragraphs: one compared where every unit of it that stays is in one paragraph after, which holds no unit of
    # another and its first unit
    paragraph_of_now = [u["p"] for u in units_now]
    mapped = collections.defaultdict(set)
    after = {}  # each unit before the edits that stays: where it is after them (the first place)
    for j, o in enumerate(origin):
        if o is not None:
            mapped[paragraph_of_now[j]].add(units_was[o]["p"])
            after.setdefault(o, j)
    # each paragraph after the edits: its first drawn unit
    first_drawn = {}
    for j, u in enumerate(units_now):
        if u["kind"] in DRAWN_UNITS:
            first_drawn.setdefault(u["p"], j)
    changed_paragraphs = 0
    for k, para in enumerate(was["paragraphs"]):
        start = para["start"]
        target = paragraph_of_now[after[start]] if start in after else None
        if target is None or mapped[target] != {k}:
            continue
        figures["paragraphs"] += 1
        other = now["paragraphs"][target]
        keys = [key for key in PARA_KEYS if para.get(key) != other.get(key)]
        # a bullet that states no colour or typeface takes its first character's: where the edit put that character
        # there, the bullet shows what the edit typed
        first = first_drawn.get(target)
        if first is not None and origin[first] is None:
            follows = {"buClr": "color", "buFont": "latin"}
            keys = [key for key in keys if not (key in follows and other.get(key) == units_now[first]["look"].get(
                follows[key]))]
        for key in keys:
            out.add(dict(where, paragraph=k), f"para {key}", f"{key} {para.get(key)} -> {other.get(key)}", drawn=True)
        changed_paragraphs += bool(keys)
    figures["paragraphs changed"] += changed_paragraphs
    if changed_chars or changed_paragraphs:
        out.changed_text(where)
    elif changed_links:
        out.changed_text(where, links=True)


class Findings:
    """Figures and classes of one instance."""

    def __init__(self, deck, mode):
        self.deck, self.mode = deck, mode
        self.figures = collections.Counter()
        self.classes = collections.OrderedDict()
        self.texts_changed = set()
        self.texts_links = set()
        self.texts_declared = set()
        self.texts_empty = set()

    def add(self, where, cls, what, drawn):
        c = self.classes.setdefault(cls, {"count": 0, "texts": set(), "example": None, "drawn": drawn})
        c["count"] += 1
        c["texts"].add((where.get("slide"), where.get("text")))
        if c["example"] is None:
            c["example"] = dict(where, what=what)

    def changed_text(self, where, links=False):
        (self.texts_links if links else self.texts_changed).add((where.get("slide"), where.get("text")))

    def record(self, label, extra=None):
        figures = dict(self.figures)
        figures["texts changed"] = len(self.texts_changed)
        figures["texts with links changed"] = len(self.texts_links - self.texts_changed)
        figures["texts declared"] = len(self.texts_declared - self.texts_changed)
        figures["empty texts pasted"] = len(self.texts_empty - self.texts_changed)
        return dict({"deck": self.deck, "mode": self.mode, "label": label, "figures": figures,
                     "classes": {k: dict(v, texts=len(v["texts"])) for k, v in self.classes.items()}}, **(extra or {}))


class RenamedFigures:
    """Figures of findings, some counted under other names."""

    def __init__(self, figures, names):
        self.figures, self.names = figures, names

    def __getitem__(self, key):
        return self.figures[self.names.get(key, key)]

    def __setitem__(self, key, value):
        self.figures[self.names.get(key, key)] = value


class Declared:
    """Findings of a text whose changes the edit declared itself (a paste's warning that the text cannot carry what
    its levels drew): its classes are marked declared and drawn by none of the figures of changes, which count it
    apart. With `empty`, those of a pasted text without characters, which draws nothing (typing into it takes the
    look of the deck it is in), counted apart the same way."""

    NAMES = {"characters changed": "characters declared", "paragraphs changed": "paragraphs declared"}

    def __init__(self, out, empty=False):
        self.out, self.empty = out, empty
        self.figures = RenamedFigures(out.figures, self.NAMES)

    def add(self, where, cls, what, drawn):
        self.out.add(where, cls + (" (a pasted text without characters)" if self.empty else " (declared)"), what,
                     drawn=False)

    def changed_text(self, where, links=False):
        (self.out.texts_empty if self.empty else self.out.texts_declared).add((where.get("slide"), where.get("text")))


# What a paste's "level-looks" warning names, each look with the keys of the drawn looks it covers (a bullet's keys
# under either name: a picture bullet the paste could not carry is named apart).
LOOKS = {"bullets": ("bullet", "buFont", "buClr", "buSz"), "picture-bullets": ("bullet", "buFont", "buClr", "buSz"),
         "margins": ("marL", "indent"), "spacing": ("lnSpc", "spcBef", "spcAft"), "alignment": ("algn",),
         "direction": ("rtl",), "letters": ("sz", "latin", "ea", "cs", "color", "alpha", "b", "i", "u", "strike",
                                            "cap", "baseline"),
         "effects": ("effects",), "outline": ("outline",), "levels": ("lvl",)}
# A warning that names no looks declares them all (what a paste said before it named them).
ALL_LOOKS = frozenset(LOOKS) | {"breaks"}


def looks_of_class(cls):
    """The looks whose warning declares a finding of the class: a drawn key's, or a line break's."""
    words = cls.split(" (")[0].split()
    if words == ["break"]:
        return {"breaks"}
    if len(words) == 2 and words[0] in ("para", "char", "end", "break"):
        return {look for look, keys in LOOKS.items() if words[1] in keys}
    return set()


class DeclaredLooks:
    """Findings of a text whose paste declared some looks it could not keep: a finding of a declared look goes to
    Declared, any other to `out`; the text counts as changed where any finding of an undeclared look is."""

    def __init__(self, out, looks):
        self.out, self.looks = out, looks
        self.declared = Declared(out)
        self.undeclared = False
        self.figures = RenamedFigures(out.figures, self)

    def get(self, key, default=None):
        return key if self.undeclared else Declared.NAMES.get(key, default)

    def add(self, where, cls, what, drawn):
        gradient = "gradients" in self.looks and cls.split(" (")[0] == "char color" and what.startswith("color gradient")
        if looks_of_class(cls) & self.looks or gradient:
            self.declared.add(where, cls, what, drawn)
        else:
            self.undeclared = self.undeclared or drawn
            self.out.add(where, cls, what, drawn)

    def changed_text(self, where, links=False):
        (self.out if self.undeclared or links else self.declared).changed_text(where, links)


def compare_decks(was, now, edits, out, slides=None, drawn_only=False, label=None, declared=frozenset()):
    """Every text of every slide (slides: [(index before, index after)], by default all by position) compared;
    edits: {(slide index before, text key): [(at, remove, insert)]}; label names a slide before by its index (its
    number, by default); declared: the keys of texts (a table's by the table's) whose changes the edit declared, or a
    dict of them to the looks it declared of each (LOOKS; ALL_LOOKS for all)."""
    pairs = slides if slides is not None else list(zip(range(len(was.slides)), range(len(now.slides))))
    if slides is None and len(was.slides) != len(now.slides):
        out.add({"slide": None}, "slides", f"{len(was.slides)} slides -> {len(now.slides)}", drawn=True)
    for i, j in pairs:
        before = {t["key"]: t for t in was.slides[i]["texts"]}
        after = {t["key"]: t for t in now.slides[j]["texts"]}
        for key, text in before.items():
            where = {"slide": label(i) if label else i + 1, "text": key, "name": text["name"]}
            looks = declared.get(key.split(":r")[0]) if isinstance(declared, dict) else (
                ALL_LOOKS if key.split(":r")[0] in declared else None)
            into = out if not looks else Declared(out) if looks >= ALL_LOOKS else DeclaredLooks(out, looks)
            # a text without characters draws nothing, whatever the edit or the read declared of some of its looks
            if drawn_only and not isinstance(into, Declared) and key in after and \
                    not any(u["kind"] in DRAWN_UNITS for u in text["units"]):
                into = Declared(out, empty=True)
            if key not in after:
                if text["text"]:
                    into.add(where, "text lost", f"{text['text'][:60]!r}", drawn=True)
                    into.changed_text(where)
                continue
            compare_text(text, after[key], edits.get((i, key), []), where, into, drawn_only)
        for key, text in after.items():
            if key not in before and text["text"]:
                where = {"slide": j + 1, "text": key, "name": text["name"]}
                out.add(where, "text added", f"{text['text'][:60]!r}", drawn=True)
                out.changed_text(where)


def compare_stated(was, now, out):
    """What runs state themselves, before and after an edit of the whole deck (a design): a size, flags and a
    typeface or colour by value stay as they are; a theme font or colour stays linked to the same slot."""
    for i in range(min(len(was.slides), len(now.slides))):
        after = {t["key"]: t for t in now.slides[i]["texts"]}
        for text in was.slides[i]["texts"]:
            other = after.get(text["key"])
            if other is None or other["text"] != text["text"]:
                continue
            for u, v in zip(text["units"], other["units"]):
                if u["kind"] not in DRAWN_UNITS:
                    continue
                out.figures["stated characters"] += bool(u["look"]["stated"])
                for key in u["look"]["stated"]:
                    if key in ("latin", "ea", "cs", "color"):
                        ref = key + "Ref"
                        pair = (u["look"][ref], v["look"][ref]) if u["look"][ref] else (u["look"][key], v["look"][key])
                    else:
                        pair = (u["look"].get(key), v["look"].get(key))
                    if pair[0] != pair[1]:
                        out.add({"slide": i + 1, "text": text["key"], "name": text["name"], "paragraph": u["p"]},
                                f"stated {key}", f"{key} {pair[0]} -> {pair[1]}", drawn=True)
                        out.changed_text({"slide": i + 1, "text": text["key"]})


# ---------------------------------------------------------------------------
# The session side.

def shown_keys(deck):
    """The keys of the texts a session shows, per slide index."""
    return [{("sp:" if e.get("kind") in ("text", "shape") else "gf:") + e["id"][len(s["id"]) + 1:]
             for e in s.get("elements") or [] if isinstance(e.get("id"), str)} for s in deck.get("slides") or []]


def session_texts(deck, resolved):
    """The slides' texts a splice can reach: [(slide index, slide id, element id, resolved text)], each with the same
    text in the session and the file; and the count of those whose texts part."""
    out, parted = [], 0
    for i, slide in enumerate(deck.get("slides") or []):
        if i >= len(resolved.slides):
            break
        by_key = {t["key"]: t for t in resolved.slides[i]["texts"]}
        for e in slide.get("elements") or []:
            if e.get("kind") not in ("text", "shape") or not e.get("text"):
                continue
            text = by_key.get("sp:" + e["id"][len(slide["id"]) + 1:])
            if text is None or text["text"] != e["text"]:
                parted += 1
                continue
            out.append((i, slide["id"], e["id"], text))
    return out, parted


def paragraph_spans(text):
    """(start, end) in UTF-16 units of each paragraph with characters."""
    spans, at = [], 0
    for line in text.split("\n"):
        n = utf16(line)
        if line.strip():
            spans.append((at, at + n))
        at += n + 1
    return spans


def middle(span, text):
    """A position near the middle of a span that splits no surrogate pair."""
    units = text.encode("utf-16-le")
    at = (span[0] + span[1]) // 2
    while at > span[0] and 0xDC00 <= int.from_bytes(units[2 * at:2 * at + 2], "little") <= 0xDFFF:
        at -= 1
    return at


def plan(mode, texts):
    """The splices of a mode: [(slide index, slide id, element id, key, [(at, remove, insert)])], in request order
    per text (positions as each request sees the text)."""
    if mode in BREAK_MODES:
        return plan_breaks(mode, texts)
    out = []
    for i, sid, eid, text in texts:
        spans = paragraph_spans(text["text"])
        n = utf16(text["text"])
        if mode in ("splice-start", "design-splice", "paste-splice"):
            edits = [(0, 0, SPLICED)]
        elif mode == "splice-end":
            edits = [(n, 0, " swept")]
        elif len(spans) < 2:
            continue
        elif mode == "two-splices":
            edits = [(spans[0][0], 0, "Swept "), (middle(spans[-1], text["text"]) + 6, 0, " swept ")]
        else:  # typing: a character a request, in the middle of the first paragraph, then at the end of the last
            at = middle(spans[0], text["text"])
            edits = [(at + k, 0, ch) for k, ch in enumerate("abc")]
            edits += [(spans[-1][1] + 3 + k, 0, ch) for k, ch in enumerate("xyz")]
        out.append((i, sid, eid, text["key"], edits))
    return out


# ---------------------------------------------------------------------------
# Breaks: splices that remove or add a line feed where line breaks and paragraph breaks stand side by side (the
# resolver's units tell an a:br from a paragraph end), and splices in texts whose paragraphs repeat the same words.
# The break a splice removes or adds is the one at its position: every other one stays what it was.

BREAK_MODES = ["br-remove", "join", "empty-join", "break-add", "enter-start", "enter-end", "twins"]
MODES.extend(BREAK_MODES)
# The modes run_edit_mode runs: splices of a plan, one save.
EDIT_MODES = ("splice-start", "splice-end", "two-splices", "typing") + tuple(BREAK_MODES)


def break_kinds(text):
    """Per line feed of a resolved text, (position in UTF-16 units, "br" or "p")."""
    return [(j, u["kind"]) for j, u in enumerate(text["units"]) if u["kind"] in ("br", "p")]


def paragraph_units(text):
    """Per paragraph of a resolved text, the positions of its units (its end's last)."""
    out = collections.defaultdict(list)
    for j, u in enumerate(text["units"]):
        out[u["p"]].append(j)
    return [out[k] for k in sorted(out)]


def break_edit(mode, text):
    """The one splice a break mode makes in a text, or None where the text offers it no place."""
    units = text["units"]
    kinds = dict(break_kinds(text))
    beside = [j for j in kinds if kinds.get(j - 1) or kinds.get(j + 1)]
    if mode == "br-remove":
        # a line break beside a paragraph break (before or after it)
        at = next((j for j in beside if kinds[j] == "br" and "p" in (kinds.get(j - 1), kinds.get(j + 1))), None)
        return None if at is None else (at, 1, "")
    if mode == "join":
        # a paragraph break beside a line break: the paragraphs join, the line break stays; paragraphs of one list
        # level, as text joined to a paragraph of another level takes what that level draws
        level = [para["lvl"] for para in text["paragraphs"]]
        at = next((j for j in beside if kinds[j] == "p" and "br" in (kinds.get(j - 1), kinds.get(j + 1)) and
                   level[units[j]["p"]] == level[units[j]["p"] + 1]), None)
        return None if at is None else (at, 1, "")
    paragraphs = paragraph_units(text)
    empty = [len(p) == 1 for p in paragraphs]
    if mode == "empty-join":
        # in a run of empty paragraphs, the end of one that an empty one follows (not the run's first)
        at = next((paragraphs[k][0] for k in range(1, len(paragraphs) - 1) if empty[k - 1] and empty[k] and
                   empty[k + 1]), None)
        if at is None:
            at = next((paragraphs[k][0] for k in range(len(paragraphs) - 1) if empty[k] and empty[k + 1]), None)
        # not the one line feed of a text: an emptied text keeps its first paragraph, which what is typed into it
        # next takes, and no splice of it is a join
        return None if at is None or utf16(text["text"]) == 1 else (at, 1, "")
    if mode == "break-add":
        # a paragraph break typed between two line feeds, one of them a line break where there is such a pair
        pairs = [j for j in kinds if j - 1 in kinds]
        at = next((j for j in pairs if "br" in (kinds[j], kinds[j - 1])), pairs[0] if pairs else None)
        return None if at is None else (at, 0, "\n")
    if mode == "enter-start":
        # at the start of a paragraph after one that ends in a line break, or of one that begins with one, or of an
        # empty one after another
        starts = [p[0] for p in paragraphs[1:]]
        at = next((j for j in starts if kinds.get(j - 2) == "br" or kinds.get(j) == "br"), None)
        if at is None:
            at = next((j for j in starts if kinds.get(j) == "p" and kinds.get(j - 2) == "p"), None)
        return None if at is None else (at, 0, "\n")
    if mode == "enter-end":
        # at the end of a paragraph that a paragraph holding only a line break (or nothing) follows
        ends = [(k, p[-1]) for k, p in enumerate(paragraphs[:-1])]
        at = next((j for k, j in ends if len(paragraphs[k + 1]) == 2 and kinds.get(paragraphs[k + 1][0]) == "br"),
                  None)
        if at is None:
            at = next((j for k, j in ends if empty[k + 1] and not empty[k]), None)
        return None if at is None or units[at]["kind"] != "p" else (at, 0, "\n")
    return None


def twin_edits(text):
    """In a text whose paragraphs repeat the same words, a splice at the start of its first paragraph with characters
    and one in the middle of its last (as two-splices makes them, in request order), where a paragraph that repeats
    another's words stands between them untouched; None elsewhere."""
    lines = text["text"].split("\n")
    counts = collections.Counter(line for line in lines if line.strip())
    spans, at, repeated = [], 0, []
    for line in lines:
        n = utf16(line)
        if line.strip():
            spans.append((at, at + n))
            repeated.append(counts[line] > 1)
        at += n + 1
    if len(spans) < 3 or not any(repeated[1:-1]):
        return None
    return [(spans[0][0], 0, "Swept "), (middle(spans[-1], text["text"]) + utf16("Swept "), 0, " swept ")]


def plan_breaks(mode, texts):
    """The splices of a break mode, as plan() gives them."""
    out = []
    for i, sid, eid, text in texts:
        edits = twin_edits(text) if mode == "twins" else [e for e in [break_edit(mode, text)] if e]
        if edits:
            out.append((i, sid, eid, text["key"], edits))
    return out


def open_deck(session, path):
    data = base64.b64encode(open(path, "rb").read()).decode()
    return session.call("deck_open", {"name": os.path.basename(path), "data": data})


def splice_all(session, planned, out):
    edits = {}
    for i, sid, eid, key, splices in planned:
        done = []
        for at, remove, insert in splices:
            reply = session.call("text_splice", {"slideId": sid, "elementId": eid, "at": at, "remove": remove,
                                                 "insert": insert})
            if not reply.get("ok"):
                out.figures["refused"] += 1
                out.add({"slide": i + 1, "text": key}, "refused", f"{reply.get('code')}: {reply.get('reason')}",
                        drawn=False)
                break
            done.append((at, remove, insert))
        edits[(i, key)] = done
    return edits


def saved(session, out):
    reply = session.call("deck_save")
    if not reply.get("ok"):
        out.add({}, "save refused", f"{reply.get('code')}: {reply.get('reason')}", drawn=True)
        return None
    out.figures["unsaved notes"] += len(reply.get("unsaved") or [])
    return base64.b64decode(reply["data"])


def run_edit_mode(session, path, mode, original, opened=None):
    """One mode of splices; `opened`: the reply of the deck's open in this session, when a read just made it."""
    out = Findings(os.path.basename(path), mode)
    opened = opened or open_deck(session, path)
    if not opened.get("ok"):
        out.add({}, "open refused", str(opened.get("reason")), drawn=False)
        return [out.record("")]
    texts, parted = session_texts(opened["deck"], original)
    out.figures["texts parted at open"] = parted
    planned = plan(mode, texts)
    out.figures["texts edited"] = len(planned)
    edits = splice_all(session, planned, out)
    data = saved(session, out)
    if data is not None:
        compare_decks(original, drawn_looks.resolve(data), edits, out)
    return [out.record("")]


def run_design_mode(session, path, original, count):
    records = []
    # The designs a document offers: asked with the deck open, as theme_list needs one; a list changes nothing, and
    # the first design is applied to that open.
    opened = open_deck(session, path)
    themes = session.call("theme_list").get("themes") or []
    designs = [t["id"] for t in themes[1:]]
    random.Random(f"designs {os.path.basename(path)}").shuffle(designs)
    for k, design in enumerate(designs[:count]):
        out = Findings(os.path.basename(path), "design-splice")
        if k:
            opened = open_deck(session, path)
        reply = session.call("theme_apply", {"themeId": design}) if opened.get("ok") else opened
        if not reply.get("ok"):
            out.add({}, "design refused", f"{reply.get('code')}: {reply.get('reason')}", drawn=False)
            records.append(out.record(design))
            continue
        first = saved(session, out)
        if first is None:
            records.append(out.record(design))
            continue
        designed = drawn_looks.resolve(first)
        compare_stated(original, designed, out)
        snapshot = session.call("deck_snapshot").get("deck") or {}
        texts, parted = session_texts(snapshot, designed)
        out.figures["texts parted at open"] = parted
        planned = plan("design-splice", texts)
        out.figures["texts edited"] = len(planned)
        edits = splice_all(session, planned, out)
        second = saved(session, out)
        if second is not None:
            compare_decks(designed, drawn_looks.resolve(second), edits, out)
        records.append(out.record(design))
    return records


# Font sets of two typefaces (heading, body) that design-fonts draws from: a slot swapped or a link cut shows.
FONT_SETS = {"consolas-verdana": ("Consolas", "Verdana"), "twcenmt-rockwell": ("Tw Cen MT", "Rockwell"),
             "arialblack-arial": ("Arial Black", "Arial"), "timesnewroman-arial": ("Times New Roman", "Arial"),
             "calibrilight-constantia": ("Calibri Light", "Constantia")}
FONT_LINKS = ("latinRef", "eaRef", "csRef")


def font_link_applies(key, ch):
    """Whether a character draws with the typeface a link key names: Latin always, East Asian and complex script
    faces only for characters of those scripts."""
    if key == "eaRef":
        return bool(ch) and is_east_asian(ch)
    if key == "csRef":
        return bool(ch) and is_complex_script(ch)
    return True


def compare_theme_fonts(was, now, faces, out):
    """Each character of `was` that followed a theme font follows the same one in `now`, which draws `faces` (the
    font set's Latin typefaces, {"mj": heading, "mn": body}) for a Latin link. Texts are paired by slide and key;
    one whose text changed is a finding."""
    for i in range(min(len(was.slides), len(now.slides))):
        after = {t["key"]: t for t in now.slides[i]["texts"]}
        for text in was.slides[i]["texts"]:
            where = {"slide": i + 1, "text": text["key"], "name": text["name"]}
            other = after.get(text["key"])
            if other is None or other["text"] != text["text"]:
                if text["text"]:
                    out.add(where, "text", f"text {text['text'][:60]!r} -> {(other or {}).get('text', '')[:60]!r}",
                            drawn=True)
                    out.changed_text(where)
                continue
            if text.get("unresolved") or other.get("unresolved"):
                out.figures["texts not resolved"] += 1
                continue
            out.figures["texts"] += 1
            changed = links = 0
            for u, v in zip(text["units"], other["units"]):
                if u["kind"] not in DRAWN_UNITS:
                    continue
                out.figures["characters"] += 1
                keys = [k for k in FONT_LINKS if u["look"][k] and font_link_applies(k, u["ch"])]
                if not keys:
                    continue
                out.figures["characters following theme fonts"] += 1
                at = dict(where, paragraph=u["p"])
                cut = [k for k in keys if v["look"][k] != u["look"][k]]
                # a Latin link to the heading or body font (+mj-lt, +mn-lt) draws the font set's; one to another
                # script's slot of it (+mn-ea) draws what the theme keeps there
                latin = u["look"]["latinRef"] if "latinRef" in keys else None
                expected = faces.get(latin[1:3]) if latin and latin.endswith("-lt") else None
                if expected is not None and v["look"]["latin"] != expected:
                    out.add(at, "font set not followed", f"{latin} draws {v['look']['latin']!r}, not {expected!r} "
                            f"(link {v['look']['latinRef']})", drawn=True)
                    changed += 1
                elif cut:
                    for k in cut:
                        out.add(at, f"link {k}", f"{k} {u['look'][k]} -> {v['look'][k]}", drawn=False)
                    links += 1
            out.figures["characters changed"] += changed
            out.figures["characters with links changed"] += links
            if changed:
                out.changed_text(where)
            elif links:
                out.changed_text(where, links=True)


def font_set_for(design_fonts, rng):
    """A font set of FONT_SETS whose typefaces both differ from the design's ({"major", "minor"}), drawn by rng."""
    names = sorted(FONT_SETS)
    rng.shuffle(names)
    given = {design_fonts.get("major"), design_fonts.get("minor")}
    return next((n for n in names if not given & set(FONT_SETS[n])), names[0])


def run_design_fonts_mode(session, path, original, count):
    records = []
    name = os.path.basename(path)
    # the designs as design-splice asks them, the first applied to the open they are asked with
    reply = open_deck(session, path)
    themes = session.call("theme_list").get("themes") or []
    designs = [t["id"] for t in themes[1:]]
    rng = random.Random(f"design-fonts {name}")
    rng.shuffle(designs)
    for k, design in enumerate(designs[:count]):
        out, label = Findings(name, "design-fonts"), design
        # the deck afresh, the design, then a font set other than the design's
        if k:
            reply = open_deck(session, path)
        if reply.get("ok"):
            reply = session.call("theme_apply", {"themeId": design})
        if reply.get("ok"):
            fonts_id = font_set_for((reply.get("theme") or {}).get("fonts") or {}, rng)
            label = f"{design} + {fonts_id}"
            reply = session.call("theme_fonts", {"fontsId": fonts_id})
        if not reply.get("ok"):
            out.add({}, "refused", f"{label}: {reply.get('code')}: {reply.get('reason')}", drawn=False)
            records.append(out.record(label))
            continue
        fonts = (reply.get("theme") or {}).get("fonts") or {}
        data = saved(session, out)
        if data is not None:
            now = drawn_looks.resolve(data)
            compare_theme_fonts(original, now, {"mj": fonts.get("major"), "mn": fonts.get("minor")}, out)
            compare_stated(original, now, out)
        records.append(out.record(label))
    return records


def design_fonts_self_test():
    """compare_theme_fonts on small packages: a link kept and followed passes, one cut or not followed is named."""
    failures = []
    deck = drawn_looks.resolve(package(BODY))
    faces = {"mj": "Major Face", "mn": "Minor Face"}
    cases = [
        ("the links kept", BODY, faces, None),
        ("a run's theme font written by name", BODY.replace(
            '<a:rPr lang="en-US"/><a:t>Last', '<a:rPr lang="en-US"><a:latin typeface="Minor Face"/></a:rPr><a:t>Last'),
         faces, "link latinRef"),
        ("a font set the runs do not follow", BODY, {"mj": "Major Face", "mn": "Other Face"}, "font set not followed"),
    ]
    for label, body, expected_faces, expected in cases:
        out = Findings("self-test", "design-fonts")
        compare_theme_fonts(deck, drawn_looks.resolve(package(body)), expected_faces, out)
        found = set(out.classes)
        if expected is None and (found or not out.figures["characters following theme fonts"]):
            failures.append(f"design-fonts: {label}: found {sorted(found)}, {dict(out.figures)}")
        elif expected is not None and expected not in found:
            failures.append(f"design-fonts: {label}: {expected!r} not among {sorted(found)}")
    return failures


def unplaced(element):
    """An element's snapshot without the id, group and place a paste gives afresh."""
    return {k: v for k, v in element.items() if k not in ("id", "groupId", "transform")}


class Slides:
    def __init__(self, slides):
        self.slides = slides


def rekeyed(key, mapping):
    """A text's key with its shape's id as the mapping names it ("gf:7:r0c1" keeps its cell)."""
    kind, ident, *cell = key.split(":")
    return ":".join([mapping.get(f"{kind}:{ident}", f"{kind}:{ident}")] + cell)


def said_looks(warnings, slide_id):
    """Per element of the pasted slide, the looks its "level-looks" warning names (all, where it names none)."""
    out = {}
    for w in warnings:
        head, sep, rest = w.partition(f"{slide_id}: level-looks ")
        if not sep or head != "unsaved ":
            continue
        element, _, looks = rest.partition(" ")
        out[element] = frozenset(looks.split(",")) if looks else ALL_LOOKS
    return out


# The notes of a read that a text's snapshot leaves out looks its runs part on, and the looks a paste of it then
# cannot carry: "gradients" declares only the colour of letters the file fills with a gradient. A placeholder the
# read binds to none of several it could bind to ("placeholder-style-ambiguous") shows none of what its levels drew
# there: the read takes its look from no level list, and readers part on which one it draws from.
LEVEL_GIVEN_LOOKS = frozenset({"bullets", "margins", "spacing", "alignment", "direction", "letters", "effects",
                               "outline"})
READ_UNSHOWN_LOOKS = {"text-effects-run": frozenset({"effects"}), "text-outline-run": frozenset({"outline"}),
                      "text-gradient-run": frozenset({"gradients"}), "placeholder-style-ambiguous": LEVEL_GIVEN_LOOKS}


def read_unshown_looks(warnings, slide_id, name):
    """The looks the source's read says the snapshot of the slide's text of that name does not show."""
    out = set()
    for note, looks in READ_UNSHOWN_LOOKS.items():
        if f"approximated {slide_id}: {note} {name}" in warnings:
            out |= looks
    return frozenset(out)


def patched_slides(slides, changed):
    """A deck's slides after a request, from those before and what its reply says it changed: the slides it gives
    (by id, new ones at their place in its order), those it removed gone."""
    by_id = {s.get("id"): s for s in slides}
    removed = set(changed.get("removed") or [])
    for s in changed.get("slides") or []:
        by_id[s.get("id")] = s
    order = changed.get("order") or [s.get("id") for s in slides]
    return [by_id[i] for i in order if i in by_id and i not in removed]


def run_paste_mode(session, path, original, sources, folder=None):
    records = []
    for source_path in sources:
        out = Findings(os.path.basename(path), "paste-splice")
        label = os.path.basename(source_path)
        source, uploads, source_warnings = open_source(session, source_path, with_warnings=True)
        if source is None:
            out.add({}, "open refused", label, drawn=False)
            records.append(out.record(label))
            continue
        source_resolved = resolved_original(source_path, folder)
        layouts = [{k: l[k] for k in ("id", "name", "layoutType") if k in l} for l in source.get("layouts", [])]
        # the media each slide names, handed out by the source's session before the target opens
        chosen = [(n, s, uploads(s)) for n, s in enumerate(source.get("slides") or [])]
        opened = open_deck(session, path)
        if not opened.get("ok"):
            out.add({}, "open refused", os.path.basename(path), drawn=False)
            records.append(out.record(label))
            continue
        # The target's slides as each paste finds them: the open's, patched with what each paste says it changed (as
        # a client keeps its copy); the last against the snapshot after all of them.
        held = list((opened.get("deck") or {}).get("slides") or [])
        pasted = []  # (source slide index, snapshot, reply slide, warnings, the target's elements by id before)
        for n, slide, media in chosen:
            params = {"slides": [slide], "layouts": layouts}
            if media:
                params["media"] = media
            before = {e["id"]: (s["id"], e) for s in held for e in s.get("elements") or []
                      if isinstance(e.get("id"), str)}
            reply = session.call("slide_paste", params)
            if not reply.get("ok"):
                out.figures["refused"] += 1
                out.add({"slide": n + 1}, "paste refused", f"{reply.get('code')}: {reply.get('reason')}", drawn=False)
                continue
            changed = reply.get("changed") or {}
            # a change told element by element is asked of the session whole
            held = patched_slides(held, changed) if not changed.get("elements") else \
                (session.call("deck_snapshot").get("deck") or {}).get("slides") or []
            pasted.append((n, slide, (reply.get("slides") or [None])[0], reply.get("warnings") or [], before))
        snapshot = session.call("deck_snapshot").get("deck") or {}
        if held != (snapshot.get("slides") or []):
            out.add({}, "paste told", "the slides the pastes told differ from the snapshot after them", drawn=True)
        order = [s["id"] for s in snapshot.get("slides") or []]
        edits, pairs, keys, declared, copies = {}, [], {}, {}, {}
        for n, slide, new, warnings, before in pasted:
            if not new or new.get("id") not in order:
                continue
            j = order.index(new["id"])
            pairs.append((n, j))
            # the pasted elements are the source's, in order, under new ids
            mapping = {}
            for e_was, e_now in zip(slide.get("elements") or [], new.get("elements") or []):
                for kind in ("sp", "gf"):
                    now_id, was_id = e_now["id"][len(new["id"]) + 1:], e_was["id"][len(slide["id"]) + 1:]
                    mapping[f"{kind}:{now_id}"] = f"{kind}:{was_id}"
            keys[j] = mapping
            # the looks the paste says each text could not keep: "unsaved {slide}: level-looks {id} {look,look}"
            declared[j] = {}
            said = said_looks(warnings, new["id"])
            out.figures["texts warned"] += len(said)
            for e, looks in said.items():
                for kind in ("sp", "gf"):
                    if f"{kind}:{e[len(new['id']) + 1:]}" in mapping:
                        declared[j][mapping[f"{kind}:{e[len(new['id']) + 1:]}"]] = looks
            # a text the source's session does not show (a read declares what it leaves out) cannot be pasted
            shown = {("sp:" if e.get("kind") in ("text", "shape") else "gf:") + e["id"][len(slide["id"]) + 1:]
                     for e in slide.get("elements") or [] if isinstance(e.get("id"), str)}
            if n < len(source_resolved.slides):
                declared[j].update({t["key"].split(":r")[0]: ALL_LOOKS for t in source_resolved.slides[n]["texts"]
                                    if t["key"].split(":r")[0] not in shown})
                # what the source's read says a text's snapshot does not show of its runs (effects, outlines or
                # gradient fills that part between them) a paste of that snapshot cannot carry either
                for t in source_resolved.slides[n]["texts"]:
                    said = read_unshown_looks(source_warnings, slide.get("id"), t["name"])
                    if said:
                        key = t["key"].split(":r")[0]
                        declared[j][key] = frozenset(declared[j].get(key, frozenset())) | said
            # an element the target already holds under the snapshot's id, showing the same but for its place, is
            # pasted as a copy of it: it draws as that element draws in the target (its source key -> the target's
            # slide id and key)
            copies[j] = {}
            for e_was in slide.get("elements") or []:
                held = before.get(e_was.get("id"))
                if held is None or not (unplaced(held[1]) == unplaced(e_was)):
                    continue
                suffix = e_was["id"][len(slide["id"]) + 1:]
                for kind in ("sp", "gf"):
                    copies[j][f"{kind}:{suffix}"] = (held[0], f"{kind}:{held[1]['id'][len(held[0]) + 1:]}")
            first = next((e for e in new.get("elements") or [] if e.get("kind") in ("text", "shape")
                          and e.get("text")), None)
            if first is not None:
                reply = session.call("text_splice", {"slideId": new["id"], "elementId": first["id"], "at": 0,
                                                     "insert": SPLICED})
                if reply.get("ok"):
                    out.figures["texts edited"] += 1
                    edits[(n, keys[j].get("sp:" + first["id"][len(new["id"]) + 1:]))] = [(0, 0, SPLICED)]
        out.figures["slides pasted"] = len(pairs)
        data = saved(session, out)
        if data is None:
            records.append(out.record(label))
            continue
        now = drawn_looks.resolve(data)
        # the target's own slides as they were
        kept = len(original.slides)
        compare_decks(original, now, {}, out, slides=[(i, i) for i in range(min(kept, len(now.slides)))])
        # the pasted slides as their source drew them, under the source's keys
        for n, j in pairs:
            if j >= len(now.slides):
                continue
            renamed = dict(now.slides[j], texts=[dict(t, key=rekeyed(t["key"], keys[j]))
                                                 for t in now.slides[j]["texts"]])
            local = {(0, key): e for (m, key), e in edits.items() if m == n}
            was = source_resolved.slides[n]
            if copies.get(j):
                # copies drawn against the target's elements they copy, in the same save
                texts = []
                for t in was["texts"]:
                    origin = copies[j].get(t["key"].split(":r")[0])
                    at = order.index(origin[0]) if origin and origin[0] in order else None
                    held = {u["key"]: u for u in now.slides[at]["texts"]} if at is not None and at < len(now.slides) else {}
                    cell = t["key"][len(t["key"].split(":r")[0]):]
                    if not origin or origin[1] + cell not in held:
                        texts.append(t)
                        continue
                    texts.append(dict(held[origin[1] + cell], key=t["key"]))
                    # an origin spliced as the copy is (an earlier paste's first text) is compared whole
                    pasted_text = next((u for u in renamed["texts"] if u["key"] == t["key"]), None)
                    if pasted_text is not None and pasted_text["text"] == texts[-1]["text"]:
                        local.pop((0, t["key"]), None)
                    elif pasted_text is not None and texts[-1]["text"] == SPLICED + pasted_text["text"]:
                        local[(0, t["key"])] = [(0, utf16(SPLICED), "")]
                was = dict(was, texts=texts)
            compare_decks(Slides([was]), Slides([renamed]), local, out, slides=[(0, 0)],
                          drawn_only=True, label=lambda _, n=n: f"{n + 1} pasted as {j + 1}",
                          declared=declared.get(j, {}))
        records.append(out.record(label))
    return records


def session_look(run, style, kind):
    """The look the session shows a run's characters: what the run states, else the style's."""
    look = {}
    size = run.get("size", style.get("fontSize"))
    look["sz"] = round(size * 100) if isinstance(size, (int, float)) else None
    look["latin"] = run.get("font", style.get("fontFamily"))
    if run.get("fillNone"):
        look["color"] = "none"
    else:
        gradient = run.get("gradient") or ("color" not in run and style.get("gradient"))
        look["color"] = "gradient" if gradient else run.get("color", style.get("color"))
        alpha = run.get("colorAlpha", style.get("colorAlpha") if "color" not in run else None)
        look["alpha"] = round(alpha * 1000) if isinstance(alpha, (int, float)) else 100000
    for key, name in (("b", "bold"), ("i", "italic")):
        look[key] = run[name] if name in run else bool(style.get(name))
    look["u"] = (run.get("underlineStyle") or "sng") if run.get("underline") else "none"
    look["strike"] = (run.get("strikeStyle") or "sngStrike") if run.get("strike") else "noStrike"
    cap = run.get("cap")
    look["cap"] = cap if cap in ("all", "small", "none") else "all" if style.get("caps") else "none"
    return look


@functools.lru_cache(maxsize=4096)
def is_hex_colour(text):
    """Whether "#RRGGBB" names its channels in hexadecimal digits (as int() reads them)."""
    try:
        for k in (1, 3, 5):
            int(text[k:k + 2], 16)
    except ValueError:
        return False
    return True


def same_look(key, shown, drawn):
    """A session's look and the file's agree; colours within one step in each channel, which the rounding of
    transforms parts (an outline's too: its width and the rest alike)."""
    if shown == drawn and key != "outline":
        # a colour agrees with itself where it is one
        return key != "color" or not (isinstance(shown, str) and len(shown) == 7 and shown.startswith("#")) \
            or is_hex_colour(shown)
    if key == "outline" and isinstance(shown, str) and isinstance(drawn, str):
        were, are = shown.split(), drawn.split()
        return len(were) == len(are) and all(w == n or same_look("color", w, n) for w, n in zip(were, are))
    if key == "color" and isinstance(shown, str) and isinstance(drawn, str) and len(shown) == len(drawn) == 7 \
            and shown.startswith("#") and drawn.startswith("#"):
        try:
            return all(abs(int(shown[k:k + 2], 16) - int(drawn[k:k + 2], 16)) <= 1 for k in (1, 3, 5))
        except ValueError:
            return False
    if key == "alpha" and isinstance(shown, (int, float)) and isinstance(drawn, (int, float)):
        return abs(shown - drawn) < 1000
    return shown == drawn


READ_KINDS = {"size": ("sz",), "typeface": ("latin",), "colour": ("color", "alpha"),
              "flags": ("b", "i", "u", "strike", "cap")}


def run_read_mode(session, path, original, opened=None):
    """The read mode, on `opened` (the reply of the deck's open in this session) when given."""
    out = Findings(os.path.basename(path), "read")
    opened = opened or open_deck(session, path)
    if not opened.get("ok"):
        out.add({}, "open refused", str(opened.get("reason")), drawn=False)
        return [out.record("")]
    texts, parted = session_texts(opened["deck"], original)
    out.figures["texts parted at open"] = parted
    elements = {e["id"]: e for s in opened["deck"].get("slides") or [] for e in s.get("elements") or []}
    shown = shown_keys(opened["deck"])
    slide_ids = [s.get("id") for s in opened["deck"].get("slides") or []]
    warnings = [str(w) for w in opened.get("warnings") or []]
    for i, slide in enumerate(original.slides):
        for text in slide["texts"]:
            if text["key"].startswith("sp:") and text["text"] and (i >= len(shown) or text["key"] not in shown[i]):
                where = {"slide": i + 1, "text": text["key"], "name": text["name"]}
                # a read that declares what it leaves out says so in a warning naming the slide and the shape
                declared = i < len(slide_ids) and any(f"{slide_ids[i]}:" in w and w.endswith(" " + text["name"])
                                                      for w in warnings)
                out.add(where, "read text not shown" + (" (declared)" if declared else ""),
                        f"{text['text'][:60]!r}", drawn=not declared)
                if not declared:
                    out.changed_text(where)
                    out.figures["texts not shown"] += 1
    for i, sid, eid, text in texts:
        e = elements[eid]
        style = e.get("style") if isinstance(e.get("style"), dict) else {}
        runs = e.get("runs") or [{"text": e["text"]}]
        looks = []
        for run in runs:
            look = session_look(run, style, e["kind"])
            looks.extend([look] * utf16(run.get("text") or ""))
        out.figures["texts"] += 1
        where = {"slide": i + 1, "text": text["key"], "name": text["name"], "element": eid}
        ph = text["placeholder"]
        place = ("placeholder " + (ph.get("type") or "body") if ph else
                 "shape" if e["kind"] == "shape" else "text box")
        # a placeholder the read binds to several equal ones, none more than the others, takes what it inherits
        # from none of them, and says so (a drawing program binds it to one): its looks are counted apart
        ambiguous = any(w == f"approximated {sid}: placeholder-style-ambiguous {text['name']}" for w in warnings)
        if ambiguous:
            place += ", bound ambiguously (declared)"
        # runs of differing gradient fills: the text shows one colour, and the read says so
        gradients_declared = any(w == f"approximated {sid}: text-gradient-run {text['name']}" for w in warnings)
        differs = False
        for unit, shown in zip(text["units"], looks):
            if unit["kind"] not in DRAWN_UNITS:
                continue
            out.figures["characters"] += 1
            level = text["paragraphs"][unit["p"]]["lvl"]
            bad = []
            for kind, keys in READ_KINDS.items():
                for key in keys:
                    if shown.get(key) is None and key in ("sz", "latin", "color"):
                        out.figures[f"characters showing no {kind}"] += key == keys[0]
                        continue
                    if key in shown and not same_look(key, shown[key], unit["look"][key]):
                        bad.append((kind, key))
            counted = set()
            for kind, key in bad:
                declared = ambiguous or (gradients_declared and key == "color" and unit["look"][key] == "gradient")
                if not declared and kind not in counted:
                    counted.add(kind)
                    out.figures[f"{kind} disagreements"] += 1
                label = place + (", runs of gradients (declared)" if declared and not ambiguous else "")
                out.add(dict(where, paragraph=unit["p"]), f"read {key}: {label}, level {'1' if level == 0 else '2+'}",
                        f"{key}: file {unit['look'][key]}, session {shown[key]}", drawn=not declared)
                differs = differs or not declared
        if differs:
            out.changed_text(where)
    return [out.record("")]


DECK_EXTENSIONS = (".pptx", ".pptm", ".potx", ".potm", ".ppsx", ".ppsm")


def is_package(path):
    """Whether the file is a ZIP archive at all (a deck the resolver can read)."""
    try:
        with zipfile.ZipFile(path):
            return True
    except (zipfile.BadZipFile, OSError):
        return False


def refused_at_open(path, program, timeout):
    """A file that is no package: the program must refuse it at open, with a reason; a record of what it said."""
    out = Findings(os.path.basename(path), "open")
    try:
        done = subprocess.run([program, "snapshot", path], capture_output=True, text=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        out.add({}, "no package", "the program did not answer", drawn=True)
        return [out.record("")]
    reason = done.stderr.strip()
    if done.returncode == 0 or not reason:
        out.add({}, "no package", "opened, or refused without a reason: " + (reason or "exit 0"), drawn=True)
    record = out.record("")
    record["refused"] = reason
    return [record]


# The originals resolved once each, before any mode runs, and kept as pickles in a folder the jobs name: every mode
# of a deck, and each paste that takes a deck's slides, draws against the same resolve. A worker keeps the last it
# loaded, as the jobs of one deck's modes mostly follow one another.
_resolved_original = {}


def original_file(folder, path):
    digest = hashlib.sha1(os.path.abspath(path).encode()).hexdigest()[:12]
    return os.path.join(folder, f"{digest}-{os.path.basename(path)}.pickle")


def resolve_original(job):
    """Resolves one original into the folder; the count of its texts and units (what its sweep costs, roughly)."""
    path, folder = job
    if not is_package(path):
        return path, 0
    resolved = Slides(drawn_looks.resolve(open(path, "rb").read()).slides)
    name = original_file(folder, path)
    with open(name + ".part", "wb") as f:
        pickle.dump(resolved, f, protocol=pickle.HIGHEST_PROTOCOL)
    os.replace(name + ".part", name)
    return path, sum(len(t["units"]) + 50 for s in resolved.slides for t in s["texts"])


def resolved_original(path, folder=None):
    if path not in _resolved_original:
        if len(_resolved_original) >= 4:
            _resolved_original.clear()
        name = original_file(folder, path) if folder else None
        if name and os.path.exists(name):
            with open(name, "rb") as f:
                _resolved_original[path] = pickle.load(f)
        else:
            _resolved_original[path] = Slides(drawn_looks.resolve(open(path, "rb").read()).slides)
    return _resolved_original[path]


# The session of this worker: one program serves every job the worker runs (each mode opens its deck afresh,
# which replaces the document and its history), and a new one follows a session that died.
_session = {}


def worker_session(program, timeout):
    session = _session.get((program, timeout))
    if session is None or session.proc.poll() is not None:
        session = _session[(program, timeout)] = Session(program, timeout)
        # ended with the worker (a pool's worker that is closed, not terminated, runs its finalizers)
        multiprocessing.util.Finalize(session, session.close, exitpriority=10)
    return session


def sweep_deck(job):
    path, modes, program, timeout, paste_sources, designs = job[:6]
    folder = job[6] if len(job) > 6 else None
    records = []
    if not is_package(path):
        return refused_at_open(path, program, timeout)
    original = resolved_original(path, folder)
    session = worker_session(program, timeout)
    # The open a read looks at serves the splices that follow it in the job: the document is as opened.
    opened = None
    for mode in modes:
        started = time.time()
        try:
            if mode == "read":
                opened = open_deck(session, path)
                got = run_read_mode(session, path, original, opened)
            elif mode in EDIT_MODES and opened is not None:
                got, opened = run_edit_mode(session, path, mode, original, opened), None
            elif mode == "paste-splice":
                got = run_paste_mode(session, path, original, paste_sources, folder)
            elif mode == "design-splice":
                got = run_design_mode(session, path, original, designs)
            elif mode in PARAGRAPH_MODES:
                got = run_paragraph_mode(session, path, mode, original)
            elif mode == "design-fonts":
                got = run_design_fonts_mode(session, path, original, designs)
            else:
                got = run_edit_mode(session, path, mode, original)
            if mode != "read":
                opened = None
        except SessionDied as died:
            opened = None
            out = Findings(os.path.basename(path), mode)
            out.add({}, "crashed", str(died), drawn=True)
            got = [out.record("")]
            session.close()
            session = _session[(program, timeout)] = Session(program, timeout)
        for r in got:
            r["seconds"] = round(time.time() - started, 2)
        records.extend(got)
    return records



# ---------------------------------------------------------------------------
# Paragraph formats: paragraph_format of one property on one paragraph of each text, drawn against the original
# package with just that paragraph's markup changed as the request says (the property's own markup in its a:pPr, or
# the body's anchor): what the save draws must be what that markup draws, the edited paragraph's other properties and
# every character included.

PARAGRAPH_PROPERTIES = ("align", "anchor", "level", "bullet", "lineSpacing", "spaceBefore", "spaceAfter")
PARAGRAPH_MODES = [f"format-{name}" for name in PARAGRAPH_PROPERTIES] + ["level"]
MODES.extend(PARAGRAPH_MODES)
# The pPr children that state a bullet, which a request naming a bullet replaces whole.
BULLET_CHILDREN = ("buFontTx", "buFont", "buNone", "buAutoNum", "buChar", "buBlip")
# The order of a pPr's children.
PPR_ORDER = ("lnSpc", "spcBef", "spcAft", "buClrTx", "buClr", "buSzTx", "buSzPct", "buSzPts", "buFontTx", "buFont",
             "buNone", "buAutoNum", "buChar", "buBlip", "tabLst", "defRPr", "extLst")


def asked_format(prop, para, anchor):
    """What a mode asks of a paragraph drawn as `para` (the resolver's) in a body anchored `anchor`: (the request's
    parameters, the markup change as (what, name, value)), a value other than the one drawn."""
    A = drawn_looks.A
    if prop == "align":
        token = "r" if para.get("algn") == "ctr" else "ctr"
        return {"align": {"ctr": "center", "r": "right"}[token]}, ("attribute", "algn", token)
    if prop == "anchor":
        token = "t" if anchor == "b" else "b"
        return {"anchor": {"t": "top", "b": "bottom"}[token]}, ("anchor", "anchor", token)
    if prop == "level":
        level = para["lvl"] + 1 if para["lvl"] < 8 else para["lvl"] - 1
        return {"level": level}, ("attribute", "lvl", str(level) if level else None)
    if prop == "bullet":
        if para.get("bullet") == "none":
            return {"bullet": {"kind": "char", "char": "\u2022"}}, ("bullet", "buChar", {"char": "\u2022"})
        return {"bullet": {"kind": "none"}}, ("bullet", "buNone", {})
    name = {"lineSpacing": "lnSpc", "spaceBefore": "spcBef", "spaceAfter": "spcAft"}[prop]
    if prop == "lineSpacing":
        value = 2.0 if para.get(name) == "pct 150000" else 1.5
        return {prop: value}, ("spacing", name, ("spcPct", str(round(value * 100000))))
    points = 18 if para.get(name) == "pts 1200" else 12
    return {prop: {"points": points}}, ("spacing", name, ("spcPts", str(points * 100)))


def shape_of_key(tree, key):
    """The p:sp of a slide's tree that the resolver keys so (its walk: groups in order, shapes with a text body)."""
    seen = collections.Counter()
    P = drawn_looks.P

    def walk(parent):
        for el in parent:
            if el.tag == f"{{{P}}}grpSp":
                found = walk(el)
                if found is not None:
                    return found
            elif el.tag == f"{{{P}}}sp" and el.find(f"{{{P}}}txBody") is not None:
                nv = el.find(f"{{{P}}}nvSpPr/{{{P}}}cNvPr")
                ident = nv.get("id") if nv is not None else "?"
                n = seen[ident]
                seen[ident] += 1
                if f"sp:{ident}" + (f"#{n}" if n else "") == key:
                    return el
        return None
    return walk(tree)


def paragraph_markup_trees(data, changes):
    """The trees of the parts of package `data` that changes [(part, text key, paragraph, (what, name, value))],
    each as asked_format gives it, change, by part name, so changed."""
    A, P = drawn_looks.A, drawn_looks.P
    pkg = drawn_looks.Package(data, shared=False)
    for part, key, paragraph, (what, name, value) in changes:
        shape = shape_of_key(pkg.xml(part).find(f"{{{P}}}cSld/{{{P}}}spTree"), key)
        body = shape.find(f"{{{P}}}txBody")
        if what == "anchor":
            body_pr = body.find(f"{{{A}}}bodyPr")
            if body_pr is None:
                body_pr = ET.Element(f"{{{A}}}bodyPr")
                body.insert(0, body_pr)
            body_pr.set(name, value)
            continue
        para = body.findall(f"{{{A}}}p")[paragraph]
        ppr = para.find(f"{{{A}}}pPr")
        if ppr is None:
            ppr = ET.Element(f"{{{A}}}pPr")
            para.insert(0, ppr)
        if what == "attribute":
            if value is None:
                ppr.attrib.pop(name, None)
            else:
                ppr.set(name, value)
            continue
        drop = BULLET_CHILDREN if what == "bullet" else (name,)
        for child in [c for c in ppr if c.tag.split("}")[1] in drop]:
            ppr.remove(child)
        new = ET.Element(f"{{{A}}}{name}", value if what == "bullet" else {})
        if what == "spacing":
            ET.SubElement(new, f"{{{A}}}{value[0]}", {"val": value[1]})
        rank = PPR_ORDER.index(name)
        at = next((k for k, c in enumerate(ppr) if c.tag.split("}")[1] in PPR_ORDER
                   and PPR_ORDER.index(c.tag.split("}")[1]) > rank), len(ppr))
        ppr.insert(at, new)
    return {part: pkg.xml(part) for part in {c[0] for c in changes}}


def with_paragraph_markup(data, changes):
    """The package `data` with paragraphs' markup changed as paragraph_markup_trees changes it."""
    names = {n.lower(): n for n in zipfile.ZipFile(io.BytesIO(data)).namelist()}
    edited = {names[part.lower()]: ET.tostring(tree) for part, tree in paragraph_markup_trees(data, changes).items()}
    out = io.BytesIO()
    with zipfile.ZipFile(io.BytesIO(data)) as source, zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as target:
        for info in source.infolist():
            target.writestr(info, edited.get(info.filename) or source.read(info.filename))
    return out.getvalue()


def paragraph_choice(text, mode):
    """The paragraph a mode formats in a text, or None: for format-*, the first holding a line break, else the
    first with characters; for level, in a body text of several paragraphs with characters, the second of those."""
    units = text["units"]
    drawing = {u["p"] for u in units if u["kind"] in DRAWN_UNITS}
    with_chars = [n for n in range(len(text["paragraphs"])) if n in drawing]
    if mode == "level":
        ph = text["placeholder"]
        if ph is None or (ph.get("type") or "body") not in ("body", "obj") or len(with_chars) < 2:
            return None
        return with_chars[1]
    breaking = {u["p"] for u in units if u["kind"] == "br"}
    broken = [n for n in with_chars if n in breaking]
    return (broken or with_chars or [None])[0]


def body_anchor(pkg, part, key):
    """The anchor the text body of a slide's shape states (its key the resolver's), or None."""
    A, P = drawn_looks.A, drawn_looks.P
    shape = shape_of_key(pkg.xml(part).find(f"{{{P}}}cSld/{{{P}}}spTree"), key)
    body_pr = shape.find(f"{{{P}}}txBody/{{{A}}}bodyPr")
    return body_pr.get("anchor") if body_pr is not None else None


def unit_looks(element):
    """Per UTF-16 unit of a session element's text, the size, typeface and colour it shows."""
    style = element.get("style") if isinstance(element.get("style"), dict) else {}
    out = []
    for run in element.get("runs") or [{"text": element.get("text") or ""}]:
        look = session_look(run, style, element.get("kind"))
        out.extend([(look["sz"], look["latin"], look["color"])] * utf16(run.get("text") or ""))
    return out


def piece_margins(element):
    """Per "\n"-separated piece of a session element's text, the level, margin and indent its format shows."""
    formats = element.get("paragraphs") or []
    pieces = (element.get("text") or "").count("\n") + 1
    return [(f.get("level", 0), f.get("marginLeft"), f.get("indent")) for f in
            (formats + [{}] * pieces)[:pieces]]


def compare_sessions(shown, reopened, edited, out):
    """The session's snapshot of each edited element against a session's read of the save: what its runs show of
    size, typeface and colour, and the level, margin and indent of its paragraphs."""
    elements = {e["id"]: e for s in reopened.get("slides") or [] for e in s.get("elements") or []}
    for s in shown.get("slides") or []:
        for e in s.get("elements") or []:
            if e.get("id") not in edited:
                continue
            i, key = edited[e["id"]]
            where = {"slide": i + 1, "text": key, "element": e["id"]}
            other = elements.get(e["id"])
            if other is None:
                out.add(where, "session element lost", e["id"], drawn=True)
                out.changed_text(where)
                continue
            for cls, got in (("session runs", (unit_looks(e), unit_looks(other))),
                             ("session paragraphs", (piece_margins(e), piece_margins(other)))):
                if got[0] != got[1]:
                    at = next((k for k, (x, y) in enumerate(zip(*got)) if x != y), min(map(len, got)))
                    was = got[0][at] if at < len(got[0]) else None
                    now = got[1][at] if at < len(got[1]) else None
                    out.add(where, cls, f"at {at}: session {was}, reopened {now}", drawn=True)
                    out.changed_text(where)


def run_paragraph_mode(session, path, mode, original):
    """One of PARAGRAPH_MODES: each text's chosen paragraph formatted in one request, one save, drawn against the
    original with the changes the requests ask made to its markup; for `level`, also the session's snapshot of the
    edited texts against a read of the save."""
    out = Findings(os.path.basename(path), mode)
    data = open(path, "rb").read()
    opened = open_deck(session, path)
    if not opened.get("ok"):
        out.add({}, "open refused", str(opened.get("reason")), drawn=False)
        return [out.record("")]
    texts, parted = session_texts(opened["deck"], original)
    out.figures["texts parted at open"] = parted
    kinds = {e["id"]: e.get("kind") for s in opened["deck"].get("slides") or [] for e in s.get("elements") or []}
    prop = mode[len("format-"):] if mode.startswith("format-") else "level"
    changes, edited, source = [], {}, drawn_looks.Package(data)
    # texts whose runs of differing gradients the read declares it shows in one colour: what a change of their
    # runs' looks writes of them is counted apart, as declared
    warnings = [str(w) for w in opened.get("warnings") or []]
    declared = collections.defaultdict(set)
    for i, sid, eid, text in texts:
        n = paragraph_choice(text, mode)
        # paragraph_format takes a text element's paragraphs; a drawn shape's are not modelled
        if n is None or kinds.get(eid) != "text" or "#" in text["key"]:
            continue
        para = text["paragraphs"][n]
        part = original.slides[i]["part"]
        params, change = asked_format(prop, para, body_anchor(source, part, text["key"]) if prop == "anchor" else None)
        if mode == "level":
            # the level one deeper (one up from the last), as paragraph_format names a step
            params = {"level": "demote" if para["lvl"] < 8 else "promote"}
        start = para["start"]
        request = dict({"slideId": sid, "elementId": eid, "range": {"start": start, "end": start + 1}}, **params)
        reply = session.call("paragraph_format", request)
        if not reply.get("ok"):
            out.figures["refused"] += 1
            out.add({"slide": i + 1, "text": text["key"]}, "refused", f"{reply.get('code')}: {reply.get('reason')}",
                    drawn=False)
            continue
        out.figures["texts edited"] += 1
        changes.append((part, text["key"], n, change))
        edited[eid] = (i, text["key"])
        if f"approximated {sid}: text-gradient-run {text['name']}" in warnings:
            declared[i].add(text["key"])
    # the session's snapshot of the edited texts, which level compares with a read of the save
    shown = (session.call("deck_snapshot").get("deck") or {}) if mode == "level" else {}
    saved_data = saved(session, out)
    if saved_data is not None:
        was = drawn_looks.resolve(data, parts=paragraph_markup_trees(data, changes) if changes else None)
        now = drawn_looks.resolve(saved_data)
        if len(was.slides) != len(now.slides):
            out.add({"slide": None}, "slides", f"{len(was.slides)} slides -> {len(now.slides)}", drawn=True)
        for i in range(min(len(was.slides), len(now.slides))):
            compare_decks(was, now, {}, out, slides=[(i, i)], declared=frozenset(declared[i]))
        if mode == "level" and edited:
            reopened = session.call("deck_open", {"name": os.path.basename(path),
                                                  "data": base64.b64encode(saved_data).decode()})
            if reopened.get("ok"):
                compare_sessions(shown, reopened["deck"], edited, out)
            else:
                out.add({}, "save refused at reopen", str(reopened.get("reason")), drawn=True)
    return [out.record("")]


# ---------------------------------------------------------------------------
# Figures and classes.

FIGURES = {
    "read": ["texts", "characters", "texts not shown", "size disagreements", "typeface disagreements",
             "colour disagreements", "flags disagreements", "texts changed", "texts parted at open",
             "characters showing no size"],
    "edit": ["texts edited", "texts", "characters", "paragraphs", "texts changed", "characters changed",
             "paragraphs changed", "texts with links changed", "characters with links changed", "texts declared",
             "characters declared", "paragraphs declared", "empty texts pasted", "texts warned", "refused",
             "texts parted at open", "texts not resolved"],
}


def summarise(records, out_dir):
    by_mode = collections.OrderedDict()
    classes = collections.OrderedDict()
    for r in records:
        mode = r["mode"]
        f = by_mode.setdefault(mode, collections.Counter())
        f.update(r["figures"])
        f["instances"] += 1
        f["decks"] += 0
        f.setdefault("_decks", set())
        changed = r["figures"].get("texts changed", 0) or any(c["drawn"] for c in r["classes"].values())
        if changed or r["figures"].get("texts with links changed"):
            f.setdefault("_differing", set()).add(r["deck"])
        for name, c in r["classes"].items():
            key = (mode, name)
            into = classes.setdefault(key, {"count": 0, "texts": 0, "decks": set(), "example": None,
                                            "drawn": c["drawn"]})
            into["count"] += c["count"]
            into["texts"] += c["texts"]
            into["decks"].add(r["deck"])
            if into["example"] is None:
                into["example"] = dict(c["example"], deck=r["deck"], instance=r["label"])
        by_mode[mode]["_deckset"] = by_mode[mode].get("_deckset", set()) | {r["deck"]}
    lines = ["# Untouched", ""]
    for kind, columns in FIGURES.items():
        modes = [m for m in by_mode if (m == "read") == (kind == "read")]
        if not modes:
            continue
        lines += ["| mode | decks | instances | " + " | ".join(columns) + " | decks differing |",
                  "|---" * (len(columns) + 4) + "|"]
        for m in modes:
            f = by_mode[m]
            lines.append(f"| {m} | {len(f.get('_deckset', ()))} | {f['instances']} | " +
                         " | ".join(str(f.get(c, 0)) for c in columns) + f" | {len(f.get('_differing', ()))} |")
        lines.append("")
    lines += ["## Classes (mode, class: occurrences, texts, decks; an example)", ""]
    for (mode, name), c in sorted(classes.items(), key=lambda kv: (MODES.index(kv[0][0]) if kv[0][0] in MODES else 99,
                                                                   not kv[1]["drawn"], -kv[1]["count"])):
        ex = c["example"]
        place = ", ".join(f"{k} {ex[k]}" for k in ("deck", "instance", "slide", "text", "name", "paragraph")
                          if ex.get(k) not in (None, ""))
        lines.append(f"- `{mode}` {name}{'' if c['drawn'] else ' (not drawn)'}: {c['count']}, {c['texts']} texts, "
                     f"{len(c['decks'])} decks; e.g. {place}: `{ex.get('what')}`")
    text = "\n".join(lines) + "\n"
    with open(os.path.join(out_dir, "summary.md"), "w") as f:
        f.write(text)
    return text


def failed(records):
    for r in records:
        if r["figures"].get("texts changed") or r["figures"].get("texts with links changed"):
            return True
        if any(c["drawn"] for c in r["classes"].values()):
            return True
    return False


# ---------------------------------------------------------------------------
# Self-test: small packages made here, whose looks the resolver must give and whose faults the comparison must name.

NS = ('xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" '
      'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" '
      'xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main"')
RELS = '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">{}</Relationships>'
RT = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"


def rel(rid, kind, target):
    return f'<Relationship Id="{rid}" Type="{RT}{kind}" Target="{target}"/>'


def sp(ident, body, ph=""):
    return (f'<p:sp><p:nvSpPr><p:cNvPr id="{ident}" name="Shape {ident}"/><p:cNvSpPr/><p:nvPr>{ph}</p:nvPr></p:nvSpPr>'
            f'<p:spPr/><p:txBody><a:bodyPr/>{body}</p:txBody></p:sp>')


def tree(*shapes):
    return ('<p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id="1" name=""/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>'
            '<p:grpSpPr/>' + "".join(shapes) + '</p:spTree></p:cSld>')


MASTER_STYLES = (
    '<p:txStyles><p:titleStyle><a:lvl1pPr><a:defRPr sz="4400"><a:solidFill><a:schemeClr val="tx1"/></a:solidFill>'
    '<a:latin typeface="+mj-lt"/></a:defRPr></a:lvl1pPr></p:titleStyle>'
    '<p:bodyStyle><a:lvl1pPr marL="342900" indent="-342900"><a:buFont typeface="Arial"/><a:buChar char="&#8226;"/>'
    '<a:defRPr sz="3200"><a:solidFill><a:schemeClr val="tx1"/></a:solidFill><a:latin typeface="+mn-lt"/></a:defRPr>'
    '</a:lvl1pPr><a:lvl2pPr marL="742950" indent="-285750"><a:buChar char="&#8211;"/><a:defRPr sz="1800">'
    '<a:solidFill><a:schemeClr val="accent2"/></a:solidFill></a:defRPr></a:lvl2pPr></p:bodyStyle>'
    '<p:otherStyle/></p:txStyles>')
THEME = (f'<a:theme {NS} name="T"><a:themeElements><a:clrScheme name="c">'
         '<a:dk1><a:srgbClr val="000000"/></a:dk1><a:lt1><a:srgbClr val="FFFFFF"/></a:lt1>'
         '<a:dk2><a:srgbClr val="1F497D"/></a:dk2><a:lt2><a:srgbClr val="EEECE1"/></a:lt2>'
         '<a:accent1><a:srgbClr val="4F81BD"/></a:accent1><a:accent2><a:srgbClr val="E77D23"/></a:accent2>'
         '<a:accent3><a:srgbClr val="9BBB59"/></a:accent3><a:accent4><a:srgbClr val="8064A2"/></a:accent4>'
         '<a:accent5><a:srgbClr val="4BACC6"/></a:accent5><a:accent6><a:srgbClr val="F79646"/></a:accent6>'
         '<a:hlink><a:srgbClr val="0000FF"/></a:hlink><a:folHlink><a:srgbClr val="800080"/></a:folHlink>'
         '</a:clrScheme><a:fontScheme name="f"><a:majorFont><a:latin typeface="Major Face"/><a:ea typeface=""/>'
         '<a:cs typeface=""/></a:majorFont><a:minorFont><a:latin typeface="Minor Face"/><a:ea typeface=""/>'
         '<a:cs typeface=""/></a:minorFont></a:fontScheme><a:fmtScheme name="m"/></a:themeElements></a:theme>')
DEFAULT_STYLE = ('<p:defaultTextStyle><a:lvl1pPr><a:defRPr sz="1800"/></a:lvl1pPr><a:lvl2pPr><a:defRPr i="1"/>'
                 '</a:lvl2pPr></p:defaultTextStyle>')
BODY_PH = '<p:ph type="body" idx="1"/>'


def package(slide_body, layout_body=""):
    """A deck of one slide with a title and a body placeholder, whose body is `slide_body` (paragraphs)."""
    master = (f'<p:sldMaster {NS}>' + tree(sp(2, '<a:p/>', '<p:ph type="title"/>'), sp(3, '<a:p/>', BODY_PH)) +
              '<p:clrMap bg1="lt1" tx1="dk1" bg2="lt2" tx2="dk2" accent1="accent1" accent2="accent2" accent3="accent3" '
              'accent4="accent4" accent5="accent5" accent6="accent6" hlink="hlink" folHlink="folHlink"/>'
              + MASTER_STYLES + '</p:sldMaster>')
    layout = (f'<p:sldLayout {NS}>' + tree(sp(2, '<a:p/>', '<p:ph type="title"/>'),
                                           sp(3, layout_body + '<a:p/>', BODY_PH)) + '</p:sldLayout>')
    slide = f'<p:sld {NS}>' + tree(sp(2, '<a:p><a:r><a:t>Title</a:t></a:r></a:p>', '<p:ph type="title"/>'),
                                   sp(3, slide_body, '<p:ph idx="1"/>'),
                                   sp(4, '<a:p><a:pPr lvl="1"/><a:r><a:t>box</a:t></a:r></a:p>')) + '</p:sld>'
    pres = (f'<p:presentation {NS}><p:sldMasterIdLst><p:sldMasterId id="2147483648" r:id="rId1"/></p:sldMasterIdLst>'
            '<p:sldIdLst><p:sldId id="256" r:id="rId2"/></p:sldIdLst>' + DEFAULT_STYLE + '</p:presentation>')
    parts = {
        "_rels/.rels": RELS.format(rel("rId1", "officeDocument", "ppt/presentation.xml")),
        "ppt/presentation.xml": pres,
        "ppt/_rels/presentation.xml.rels": RELS.format(rel("rId1", "slideMaster", "slideMasters/slideMaster1.xml") +
                                                       rel("rId2", "slide", "slides/slide1.xml")),
        "ppt/slideMasters/slideMaster1.xml": master,
        "ppt/slideMasters/_rels/slideMaster1.xml.rels": RELS.format(rel("rId1", "theme", "../theme/theme1.xml")),
        "ppt/theme/theme1.xml": THEME,
        "ppt/slideLayouts/slideLayout1.xml": layout,
        "ppt/slideLayouts/_rels/slideLayout1.xml.rels": RELS.format(rel("rId1", "slideMaster",
                                                                        "../slideMasters/slideMaster1.xml")),
        "ppt/slides/slide1.xml": slide,
        "ppt/slides/_rels/slide1.xml.rels": RELS.format(rel("rId1", "slideLayout", "../slideLayouts/slideLayout1.xml")),
    }
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w") as z:
        for name, text in parts.items():
            z.writestr(name, text)
    return buffer.getvalue()


BODY = ('<a:p><a:r><a:rPr lang="en-US"/><a:t>First</a:t></a:r><a:br><a:rPr lang="en-US"/></a:br>'
        '<a:r><a:rPr lang="en-US"/><a:t>line</a:t></a:r></a:p>'
        '<a:p><a:pPr lvl="1"/><a:r><a:rPr lang="en-US"/><a:t>Deeper</a:t></a:r></a:p>'
        '<a:p><a:r><a:rPr lang="en-US"/><a:t>Last</a:t></a:r></a:p>')


def self_test():
    failures = []
    deck = drawn_looks.resolve(package(BODY))
    texts = {t["key"]: t for t in deck.slides[0]["texts"]}
    body, title, box = texts["sp:3"], texts["sp:2"], texts["sp:4"]
    units = [u for u in body["units"] if u["kind"] == "c"]
    first, deeper = units[0]["look"], next(u["look"] for u in units if u["p"] == 1)
    checks = [
        ("the body's text", body["text"], "First\nline\nDeeper\nLast"),
        ("a line break kept in its paragraph", [u["kind"] for u in body["units"]].count("br"), 1),
        ("the first level's size", first["sz"], 3200),
        ("a deeper level's size from the master", deeper["sz"], 1800),
        ("a deeper level's colour from the master", (deeper["color"], deeper["colorRef"]), ("#E77D23", "accent2")),
        ("a deeper level italic from the default text style", deeper["i"], True),
        ("the first level upright", first["i"], False),
        ("the minor font through the theme", (first["latin"], first["latinRef"]), ("Minor Face", "+mn-lt")),
        ("the title in the major font", title["units"][0]["look"]["latin"], "Major Face"),
        ("a deeper level's margin and indent", (body["paragraphs"][1]["marL"], body["paragraphs"][1]["indent"]),
         (742950, -285750)),
        ("a deeper level's bullet", body["paragraphs"][1]["bullet"], "char \u2013"),
        ("the first level's bullet font", body["paragraphs"][0]["buFont"], "Arial"),
        ("a text box's level from the default text style", (box["units"][0]["look"]["i"], box["units"][0]["look"]["sz"],
                                                            box["paragraphs"][0]["bullet"]), (True, 1800, "none")),
        ("nothing stated by a bare run", first["stated"], []),
    ]
    # what a source's read says a pasted text's snapshot does not show, by its notes on that text alone
    notes = ["approximated slide3: placeholder-style-ambiguous Text 2", "approximated slide3: text-outline-run Text 3"]
    checks += [
        ("an ambiguously bound placeholder shows none of its levels' looks",
         read_unshown_looks(notes, "slide3", "Text 2"), LEVEL_GIVEN_LOOKS),
        ("a text of parting outlines shows not its runs' outlines", read_unshown_looks(notes, "slide3", "Text 3"),
         frozenset({"outline"})),
        ("a text no note names shows all", read_unshown_looks(notes, "slide3", "Text 4"), frozenset()),
        ("the direction of an ambiguously bound placeholder declared",
         bool(looks_of_class("para rtl") & read_unshown_looks(notes, "slide3", "Text 2")), True),
    ]
    for label, got, expected in checks:
        if got != expected:
            failures.append(f"resolver: {label}: {got!r}, not {expected!r}")
    # each fault of a save, against a splice at the start of the body: (label, saved body, the class it must give)
    edits = {(0, "sp:3"): [(0, 0, "Swept ")]}
    swept = BODY.replace("<a:t>First", "<a:t>Swept First", 1)
    faults = [
        ("a clean splice", swept, None),
        ("a deeper level's size written", swept.replace(
            '<a:rPr lang="en-US"/><a:t>Deeper', '<a:rPr lang="en-US" sz="3200"/><a:t>Deeper'), "char sz"),
        ("a deeper level's colour written", swept.replace(
            '<a:rPr lang="en-US"/><a:t>Deeper', '<a:rPr lang="en-US"><a:solidFill><a:srgbClr val="276288"/>'
            '</a:solidFill></a:rPr><a:t>Deeper'), "char color"),
        ("italic written off", swept.replace('<a:rPr lang="en-US"/><a:t>Deeper',
                                             '<a:rPr lang="en-US" i="0"/><a:t>Deeper'), "char i"),
        ("a deeper level's margin and indent written", swept.replace('<a:pPr lvl="1"/>',
                                                                     '<a:pPr lvl="1" marL="457200" indent="0"/>'),
         "para marL"),
        ("an inherited bullet gone", swept.replace('<a:pPr lvl="1"/>', '<a:pPr lvl="1"><a:buNone/></a:pPr>'),
         "para bullet"),
        ("a line break become a paragraph", swept.replace('<a:br><a:rPr lang="en-US"/></a:br>', '</a:p><a:p>'),
         "break"),
        ("the theme font cut", swept.replace('<a:rPr lang="en-US"/><a:t>Last',
                                             '<a:rPr lang="en-US"><a:latin typeface="Minor Face"/></a:rPr><a:t>Last'),
         "link latinRef"),
    ]
    for label, saved_body, expected in faults:
        out = Findings("self-test", "splice-start")
        compare_decks(deck, drawn_looks.resolve(package(saved_body)), edits, out)
        found = set(out.classes)
        if expected is None and found:
            failures.append(f"comparison: {label}: found {sorted(found)}")
        elif expected is not None and expected not in found:
            failures.append(f"comparison: {label}: {expected!r} not among {sorted(found)}")
        example = (out.classes.get(expected) or {}).get("example") or {}
        if expected == "char sz" and example.get("what") != "sz 1800 -> 3200":
            failures.append(f"comparison: {label}: the example is {example}")
    # a layout's list style reaches the slide's deeper level; a run that states a size keeps it through a design
    layout_levels = '<a:lstStyle><a:lvl2pPr marL="100000"><a:defRPr sz="1400"/></a:lvl2pPr></a:lstStyle>'
    on_layout = drawn_looks.resolve(package(BODY, layout_body=layout_levels))
    body_l = {t["key"]: t for t in on_layout.slides[0]["texts"]}["sp:3"]
    deeper_l = next(u["look"] for u in body_l["units"] if u["p"] == 1)
    if (deeper_l["sz"], body_l["paragraphs"][1]["marL"], deeper_l["color"]) != (1400, 100000, "#E77D23"):
        failures.append(f"resolver: the layout's level: {(deeper_l['sz'], body_l['paragraphs'][1]['marL'])}")
    stated = BODY.replace('<a:rPr lang="en-US"/><a:t>Last', '<a:rPr lang="en-US" sz="2000"/><a:t>Last')
    out = Findings("self-test", "design-splice")
    compare_stated(drawn_looks.resolve(package(stated)),
                   drawn_looks.resolve(package(stated.replace('sz="2000"', 'sz="2800"'))), out)
    if "stated sz" not in out.classes:
        failures.append(f"comparison: a stated size rewritten by a design: {sorted(out.classes)}")
    # what letters' markup draws: a gradient of stops of one colour is that colour (one of two is a gradient), a
    # bare a:ln no outline (a filled one is), a Latin face naming a script's theme font the scheme leaves empty the
    # group's Latin font
    one_colour = ('<a:gradFill><a:gsLst><a:gs pos="0"><a:schemeClr val="accent2"/></a:gs><a:gs pos="86000">'
                  '<a:schemeClr val="accent2"/></a:gs></a:gsLst><a:lin ang="5400000" scaled="0"/></a:gradFill>')
    two_colours = one_colour.replace('pos="86000"><a:schemeClr val="accent2"/>', 'pos="86000"><a:schemeClr val="tx1"/>')
    letters = "".join(f'<a:r><a:rPr lang="en-US">{props}</a:rPr><a:t>{word}</a:t></a:r>' for word, props in (
        ("one", one_colour), ("two", two_colours), ("bare", '<a:ln w="9525"/>'), ("empty", "<a:ln/>"),
        ("filled", '<a:ln w="12700"><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill></a:ln>'),
        ("east", '<a:latin typeface="+mn-ea"/>'), ("heading", '<a:latin typeface="+mj-cs"/>')))
    drawn = {t["key"]: t for t in drawn_looks.resolve(package(f"<a:p>{letters}</a:p>")).slides[0]["texts"]}["sp:3"]
    starts = {"one": 0, "two": 3, "bare": 6, "empty": 10, "filled": 15, "east": 21, "heading": 25}
    look = {word: drawn["units"][at]["look"] for word, at in starts.items()}
    checks = [
        ("a gradient of one colour draws it", (look["one"]["color"], look["one"]["colorRef"]), ("#E77D23", "accent2")),
        ("a gradient of two colours", look["two"]["color"], "gradient"),
        ("a bare outline of a width draws none", look["bare"]["outline"], "none"),
        ("an empty outline draws none", look["empty"]["outline"], "none"),
        ("a filled outline", look["filled"]["outline"], "12700 #FF0000"),
        ("outline colours a half step apart, which a transform's rounding parts, agree",
         same_look("outline", "9525 #3B2C24", "9525 #3A2C24"), True),
        ("outlines of other widths or colours differ",
         (same_look("outline", "9525 #3B2C24", "12700 #3B2C24"), same_look("outline", "9525 #3B2C24", "9525 #3D2C24"),
          same_look("outline", "9525 #3B2C24", "none")), (False, False, False)),
        ("an empty East Asian theme font as Latin", (look["east"]["latin"], look["east"]["latinRef"]),
         ("Minor Face", "+mn-ea")),
        ("an empty complex-script heading font as Latin", look["heading"]["latin"], "Major Face"),
    ]
    for label, got, expected in checks:
        if got != expected:
            failures.append(f"resolver: {label}: {got!r}, not {expected!r}")
    # a cell a merge covers draws none of its text: the spanning cell alone is a text
    frame = ('<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id="9" name="Table 9"/><p:cNvGraphicFramePr/><p:nvPr/>'
             '</p:nvGraphicFramePr><p:xfrm/><a:graphic><a:graphicData uri="x"><a:tbl><a:tblGrid><a:gridCol w="1"/>'
             '<a:gridCol w="1"/></a:tblGrid><a:tr h="1"><a:tc gridSpan="2"><a:txBody><a:bodyPr/><a:p><a:r>'
             '<a:t>Spans</a:t></a:r></a:p></a:txBody></a:tc><a:tc hMerge="1"><a:txBody><a:bodyPr/><a:p>'
             '<a:endParaRPr lang="en-US"/></a:p></a:txBody></a:tc></a:tr></a:tbl></a:graphicData></a:graphic>'
             '</p:graphicFrame>')
    with zipfile.ZipFile(io.BytesIO(package(BODY))) as z:
        parts = {n: z.read(n) for n in z.namelist()}
    slide = "ppt/slides/slide1.xml"
    parts[slide] = parts[slide].replace(b"</p:spTree>", frame.encode() + b"</p:spTree>")
    merged = io.BytesIO()
    with zipfile.ZipFile(merged, "w") as z:
        for name, data in parts.items():
            z.writestr(name, data)
    cells = [t["key"] for t in drawn_looks.resolve(merged.getvalue()).slides[0]["texts"] if t["key"].startswith("gf:")]
    if cells != ["gf:9:r0c0"]:
        failures.append(f"resolver: a merged table's texts: {cells}")
    # the session's look of a run: what it states, else the style's; flags as the run shows them
    style = {"fontSize": 32.0, "fontFamily": "Minor Face", "color": "#000000", "bold": True}
    shown = session_look({"text": "x", "size": 18.0, "italic": True, "bold": False}, style, "text")
    if (shown["sz"], shown["latin"], shown["i"], shown["b"]) != (1800, "Minor Face", True, False):
        failures.append(f"session look: {shown}")
    if session_look({"text": "x"}, style, "text")["b"] is not True:
        failures.append("session look: a run stating no flag shows the style's")
    # positions through edits: typing in two places
    got = origins(10, [(2, 0, "a"), (3, 0, "b"), (9, 1, "")])
    if got != [0, 1, None, None, 2, 3, 4, 5, 6, 8, 9]:
        failures.append(f"positions: {got}")
    return failures + design_fonts_self_test()


def paragraph_self_test():
    """The markup the paragraph modes draw a save against, on the self-test's package."""
    failures = []
    slide = "ppt/slides/slide1.xml"
    changes = [(slide, "sp:3", 0, ("attribute", "lvl", "1")),
               (slide, "sp:3", 2, ("spacing", "lnSpc", ("spcPct", "150000"))),
               (slide, "sp:3", 1, ("bullet", "buNone", {})),
               (slide, "sp:3", 0, ("anchor", "anchor", "b"))]
    changed = drawn_looks.resolve(with_paragraph_markup(package(BODY), changes))
    # the changed trees read in place of their parts draw as the package written with them; the file's own trees,
    # shared with other reads of it, stay as they were
    in_place = drawn_looks.resolve(package(BODY), parts=paragraph_markup_trees(package(BODY), changes))
    if in_place.slides != changed.slides:
        failures.append("paragraph markup: the changed trees read in place draw otherwise than the package written")
    if drawn_looks.resolve(package(BODY)).slides != drawn_looks.resolve(package(BODY)).slides or \
            drawn_looks.resolve(package(BODY)).slides == changed.slides:
        failures.append("paragraph markup: the file's own trees were changed")
    body = {t["key"]: t for t in changed.slides[0]["texts"]}["sp:3"]
    paragraphs = body["paragraphs"]
    checks = [
        ("a level alone takes its level's margin and indent",
         (paragraphs[0]["lvl"], paragraphs[0]["marL"], paragraphs[0]["indent"]), (1, 742950, -285750)),
        ("the line break stays", [u["kind"] for u in body["units"]].count("br"), 1),
        ("a line spacing", paragraphs[2]["lnSpc"], "pct 150000"),
        ("a bullet replaced", paragraphs[1]["bullet"], "none"),
        ("the rest as it was", (len(paragraphs), paragraphs[2]["lvl"]), (3, 0)),
    ]
    for label, got, expected in checks:
        if got != expected:
            failures.append(f"paragraph markup: {label}: {got!r}, not {expected!r}")
    return failures


# The modes that take the longest on a deck (several sessions or saves each).
HEAVY_MODES = ("paste-splice", "design-splice", "design-fonts")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("decks", nargs="*")
    ap.add_argument("--program", help="the slides program")
    ap.add_argument("--modes", default=",".join(MODES))
    ap.add_argument("--out", default="untouched-out")
    ap.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 2) // 2),
                    help="workers; 0 for one per processor this process may run on")
    ap.add_argument("--min-processors", type=int, default=0,
                    help="end with status 77 (a skipped test) on fewer processors than this")
    ap.add_argument("--timeout", type=float, default=120.0, help="seconds a reply may take")
    ap.add_argument("--paste-sources", type=int, default=2,
                    help="paste-splice: each deck's slides are pasted into this many others (all others when fewer)")
    ap.add_argument("--designs", type=int, default=2, help="design-splice: the designs applied to each deck")
    ap.add_argument("--skip-missing", action="store_true",
                    help="end with status 77 (a skipped test) when no deck given exists")
    ap.add_argument("--self-test", action="store_true")
    args = ap.parse_args()
    if args.self_test:
        failures = self_test() + paragraph_self_test()
        print("\n".join(failures) or "untouched: self-test passed", file=sys.stderr if failures else sys.stdout)
        return 1 if failures else 0
    decks = []
    for d in args.decks:
        if os.path.isdir(d):
            decks += sorted(os.path.join(d, f) for f in os.listdir(d) if f.lower().endswith(DECK_EXTENSIONS))
        elif os.path.exists(d):
            decks.append(d)
    if not decks and args.skip_missing:
        print("untouched: no decks", file=sys.stderr)
        return 77
    if not args.program or not decks:
        ap.error("--program and decks are required")
    processors = len(os.sched_getaffinity(0)) if hasattr(os, "sched_getaffinity") else (os.cpu_count() or 1)
    if processors < args.min_processors:
        print(f"untouched: {processors} processors, fewer than the {args.min_processors} this run asks",
              file=sys.stderr)
        return 77
    if args.jobs == 0:
        args.jobs = processors
    modes = [m for m in args.modes.split(",") if m]
    unknown = [m for m in modes if m not in MODES]
    if unknown:
        ap.error(f"unknown modes {unknown}")
    os.makedirs(args.out, exist_ok=True)
    decks = [os.path.abspath(d) for d in decks]
    sources = choose_paste_sources([d for d in decks if is_package(d)], args.paste_sources)
    program = os.path.abspath(args.program)
    records = []
    with multiprocessing.Pool(args.jobs) as pool, open(os.path.join(args.out, "results.jsonl"), "w") as log, \
            tempfile.TemporaryDirectory(prefix="originals-", dir=args.out) as folder:
        # Each original resolved once, for all its modes and the pastes of its slides.
        weights = dict(pool.imap_unordered(resolve_original, [(d, folder) for d in decks]))
        # One job per deck and mode, the costliest decks first and the costliest
        # modes of each first, so that many workers finish together rather than
        # one running a large deck's every mode at the end; a file that is no
        # package is refused once.
        weight = {m: (0 if m in HEAVY_MODES else 1) for m in modes}
        jobs = []
        for d in sorted(decks, key=lambda d: (-weights[d], -os.path.getsize(d), d)):
            if not is_package(d):
                jobs.append((d, modes, program, args.timeout, [], args.designs, folder))
                continue
            ordered = sorted(modes, key=lambda m: weight[m])
            # the read and the first splices share one open of the deck
            if "read" in ordered and "splice-start" in ordered:
                ordered.remove("splice-start")
                ordered[ordered.index("read")] = ["read", "splice-start"]
            for m in ordered:
                jobs.append((d, m if isinstance(m, list) else [m], program, args.timeout, sources.get(d, []),
                             args.designs, folder))
        for deck_records in pool.imap_unordered(sweep_deck, jobs):
            for r in deck_records:
                log.write(json.dumps(r, default=sorted) + "\n")
            records.extend(deck_records)
        # the workers end their sessions as they exit
        pool.close()
        pool.join()
    # The summary's rows and examples in the order of the modes and decks,
    # however the jobs finished.
    order = {m: i for i, m in enumerate(MODES)}
    records.sort(key=lambda r: (order.get(r["mode"], len(order)), r["deck"]))
    print(summarise(records, args.out))
    return 1 if failed(records) else 0


if __name__ == "__main__":
    sys.exit(main())
