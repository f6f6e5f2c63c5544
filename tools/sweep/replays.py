#!/usr/bin/env python3
"""replays: the shared replays of edits that changed what they did not touch, run again.

- untouched/ (DECKS.tsv: class, deck, request file): the requests made in one session on the deck and saved; the
  save drawn (by the packages' markup, as untouched.py draws them) against the original outside the edit: the
  characters a text_splice inserts left out, a paragraph_format drawn against the original with just that
  paragraph's markup changed as asked, a design against what the runs state themselves.
- paste/ (SOURCES.tsv: file, source deck, slide id; DECKS.tsv: file, target deck): that slide of the source, as the
  program's session of the source shows it, pasted into the target as untouched.py's paste-splice mode pastes, a
  splice at its first text; drawn against the source, what the paste declares it could not keep counted apart.

Prints one line per replay (holds, or what changed); exit status 1 when a replay changes something.

  tools/sweep/replays.py --program build/slides [--replays ../shared/replays] [--corpus ../shared/corpus/wide]
"""
import argparse
import csv
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import drawn_looks  # noqa: E402
import untouched as U  # noqa: E402
from sweep import Session  # noqa: E402


def rows(path):
    with open(path, newline="") as f:
        return [r for r in csv.reader(f, delimiter="\t") if r]


def changed(record):
    drawn = {k: v["count"] for k, v in record["classes"].items() if v["drawn"]}
    links = record["figures"].get("texts with links changed", 0)
    return drawn, bool(drawn or record["figures"].get("texts changed") or links)


def untouched_replay(program, corpus, folder, cls, deck, request):
    path = os.path.join(corpus, deck)
    data = open(path, "rb").read()
    original = drawn_looks.resolve(data)
    session = Session(program, 300)
    out = U.Findings(deck, cls)
    try:
        texts, _ = U.session_texts(U.open_deck(session, path)["deck"], original)
        by_element = {eid: (i, text) for i, _, eid, text in texts}
        edits, changes, design = {}, [], False
        for line in open(os.path.join(folder, request)):
            asked = json.loads(line)
            op, params = asked["op"], asked.get("params", {})
            reply = session.call(op, params)
            if not reply.get("ok"):
                return f"refused {op}: {reply.get('code')} {reply.get('reason')}", True
            if op == "text_splice":
                i, text = by_element[params["elementId"]]
                edits.setdefault((i, text["key"]), []).append(
                    (params["at"], params.get("remove", 0), params.get("insert", "")))
            elif op == "paragraph_format":
                i, text = by_element[params["elementId"]]
                start = params["range"]["start"]
                n = max(k for k, para in enumerate(text["paragraphs"]) if para["start"] <= start)
                if "lineSpacing" in params:
                    change = ("spacing", "lnSpc", ("spcPct", str(round(params["lineSpacing"] * 100000))))
                elif "level" in params and isinstance(params["level"], int):
                    change = ("attribute", "lvl", str(params["level"]) if params["level"] else None)
                else:
                    return f"no markup known for {json.dumps(params)[:80]}", True
                changes.append((original.slides[i]["part"], text["key"], n, change))
            elif op == "theme_apply":
                design = True
        saved = U.saved(session, out)
    finally:
        session.close()
    if saved is None:
        return "save refused", True
    now = drawn_looks.resolve(saved)
    if design:
        U.compare_stated(original, now, out)
    elif changes:
        U.compare_decks(drawn_looks.resolve(U.with_paragraph_markup(data, changes)), now, {}, out)
    else:
        U.compare_decks(original, now, edits, out)
    drawn, any_change = changed(out.record(""))
    return json.dumps(drawn) if any_change else "", any_change


def paste_replay(program, corpus, target, source, slide_id):
    session = Session(program, 300)
    call = session.call

    def only_this_slide(op, params=None):
        # the paste mode pastes every slide of the source: this replay's alone
        if op == "slide_paste" and params["slides"][0].get("id") != slide_id:
            return {"ok": False, "code": "not-this-replay", "reason": ""}
        return call(op, params) if params is not None else call(op)

    session.call = only_this_slide
    try:
        original = drawn_looks.resolve(open(os.path.join(corpus, target), "rb").read())
        records = U.run_paste_mode(session, os.path.join(corpus, target), original, [os.path.join(corpus, source)])
    finally:
        session.close()
    record = records[0]
    drawn, any_change = changed(record)
    pasted = record["figures"].get("slides pasted", 0)
    what = f"pasted {pasted}, texts warned {record['figures'].get('texts warned', 0)}"
    return what + (f", changed {json.dumps(drawn)}" if any_change else ""), any_change or pasted != 1


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--program", required=True)
    ap.add_argument("--replays", default=os.path.join(here, "..", "..", "..", "shared", "replays"))
    ap.add_argument("--corpus", default=os.path.join(here, "..", "..", "..", "shared", "corpus", "wide"))
    args = ap.parse_args()
    program = os.path.abspath(args.program)
    failures = total = 0
    folder = os.path.join(args.replays, "untouched")
    for cls, deck, request, *_ in rows(os.path.join(folder, "DECKS.tsv"))[1:]:
        what, bad = untouched_replay(program, args.corpus, folder, cls, deck, request)
        total += 1
        failures += bad
        print(f"{'CHANGES' if bad else 'holds':8} untouched/{request} {what}")
    folder = os.path.join(args.replays, "paste")
    targets = {r[0]: r[1] for r in rows(os.path.join(folder, "DECKS.tsv"))}
    for name, source, slide_id, *_ in rows(os.path.join(folder, "SOURCES.tsv")):
        what, bad = paste_replay(program, args.corpus, targets[name], source, slide_id)
        total += 1
        failures += bad
        print(f"{'CHANGES' if bad else 'holds':8} paste/{name} {what}")
    print(f"replays: {total - failures} of {total} hold")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
