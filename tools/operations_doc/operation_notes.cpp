// The hand-written part of docs/operations.md: for every family a title and a
// word on what it holds; for every operation what it does, each parameter's
// meaning (and, for a parameter its record keeps as given, its type and
// whether it must be given), what it answers and one example request. The
// parameter names themselves come from the params records: a note of a key the
// record lacks, or a key without a note, fails the operations document's test.
//
// The examples act on the example deck that the preface makes, so that each
// of them runs as written right after those requests.
#include "tools/operations_doc/operations_doc.h"

namespace slides::tools {

namespace {

using enum Need;

// Being a raw string, this reaches the reader character for character: the \n in a request stays a
// JSON escape, and a closing parenthesis followed by a double quote would end the literal. The
// setup requests at its end fix the ids that the examples below rely on. On slide3 the rectangle,
// table, picture and video become slide3-4 to slide3-7 in the order they are inserted, followed by
// anim4, cm5, sec6 and sec7. Adding, dropping or moving one of them means checking those ids
// everywhere. The recipe links depend on the heading texts in kRecipes.
constexpr std::string_view kPreface = R"(Every operation that `slides session` (and the conversation file of `slides save … --ops`)
accepts, with its parameters, what it answers and one example request. The README's
"A first session" shows the request envelope and the replies at work; this page is the
reference.

**Requests.** One JSON object per line:
`{"requestId": 7, "op": "slide_add", "params": {…}, "author": "ana", "expectedRevision": 3}`.
Only `op` is required; `params` defaults to `{}`. A `requestId` (number or string) comes back
in the reply; `author` names who made the change (undo and redo then take that author's
steps); `expectedRevision`, allowed only on operations that write, refuses or rebases a
request made against an older revision.

**Replies.** A success carries `"ok": true`, `"rev"` (the document's revision after the
request), the keys listed under **Answers** below, `"warnings"` (a list, usually empty),
`"backendUsed"`, `"documentKey"` while a document is open, the `requestId` when one was sent,
and, when the request changed the document, `"changed"`: what changed (`deck`, `unset`,
`order`, `removed`, `slides`, `elements`, `revisions`, `from`), so that a client can patch its
copy instead of asking for a new snapshot. A refusal is
`{"ok": false, "code": …, "reason": …}` (plus `requestId`, and `rev` or `step` where they
apply) and leaves the document exactly as it was. `slides protocol` lists every operation
with its flags and all the refusal codes; [Refusal codes](#refusal-codes) says what each means.
A request that changes the document can be refused with `wasm-memory-envelope-exceeded`: it
took the program past its memory budget (`VELLUMARK_MEMORY_BUDGET`, in bytes or with K, M or G;
4G when unset), or a save of what it made would no longer fit in the budget, and it was undone.
Send the work in smaller requests, or start the program with a larger budget. The requests that
change nothing (deck_snapshot, history_state, deck_save, notes_get, layout_list, master_list,
theme_list, animation_list, media_get, media_size, macro_list) and history_undo and
history_redo, which move the document between states its history holds, are never refused for
the budget: in a program past it they still have room to work beside what it holds, and they
are the ways back within it.

**Values.**
- Lengths and positions are whole EMU: 914400 per inch, 360000 per centimetre, 12700 per
  point. A 16:9 slide is 12192000 × 6858000. A `transform` is
  `{"x", "y", "width", "height", "rotation"}`: the box's top left corner, its size (all EMU)
  and its rotation in degrees.
- Font sizes and spacing in points; times in whole milliseconds; transparency and alpha in
  whole percents 0 to 100; crops and text rectangles as fractions 0 to 1.
- Text positions (`at`, `range`) count UTF-16 code units: a character beyond U+FFFF counts
  two, and no position may fall between them.
- A colour is `"#RRGGBB"` (or `"#RGB"`), one of the theme slots `dk1`, `lt1`, `dk2`, `lt2`,
  `accent1` … `accent6`, `hlink`, `folHlink`, or null for none.
- Ids are strings. Slides are `slide` and a number, elements the slide's id, `-` and a number
  (`slide3-4`; a group id has a `g`: `slide3-g8`), sections `sec…`, comments `cm…`,
  animations `anim…`, new layouts `layout…`. A new id comes back in the reply of the request
  that made it (`slide`, `element`, `section`, …). An id is not a place: a read slide's number
  comes from the package's slide list (the second slide may be `slide45`); a slide's place is
  its position in the snapshot's `slides` or in the `slideIds` of the replies. The layouts of
  a read package are named after their parts (`slideLayout2`), those of a new deck by name
  (`title`, `title-and-content`, `section-header`, `two-content`, `comparison`, `title-only`,
  `blank`, …); `layout_list` shows them.
- Media travel as base64 text (`data`); a package's media are named by their part
  (`/ppt/media/image1.png`).

**Types.** A parameter's type is the JSON type the operation accepts; another type is
refused, as a rule with `invalid-params`. Parameters marked required are refused when
missing; an id that names nothing is refused with the matching not-found code.

**Recipes.** [Filling a table](#filling-a-table) and [Replacing text](#replacing-text) show
tasks that take several operations.

**The example deck.** Every example below runs as written right after these requests (but for
history_redo, which needs an undo before it; element_ungroup, which needs element_group's
example; and macro_run, which needs a macro-enabled package). They make a deck of two slides:
`slide2`, the title slide (title `slide2-2`, subtitle `slide2-3`), and `slide3` (title
`slide3-2`, body `slide3-3`, a rectangle `slide3-4` that flies in (`anim4`), a table
`slide3-5`, a picture `slide3-6`, a video `slide3-7` with a bookmark, a comment `cm5`, a push
transition), in two sections `sec6` and `sec7`. Base64 is shortened here:

```
{"op":"deck_new","params":{"title":"Demo"}}
{"op":"slide_add","params":{"after":"slide2","layoutId":"title-and-content"}}
{"op":"element_update","params":{"slideId":"slide3","elementId":"slide3-2","text":"Highlights"}}
{"op":"element_update","params":{"slideId":"slide3","elementId":"slide3-3","text":"Revenue up 12%\nCosts flat"}}
{"op":"element_insert","params":{"slideId":"slide3","element":{"kind":"shape","preset":"rect","fill":"accent1","text":"Box","transform":{"x":914400,"y":4572000,"width":1828800,"height":914400,"rotation":0}}}}
{"op":"table_insert","params":{"slideId":"slide3","rows":2,"columns":3}}
{"op":"picture_insert","params":{"slideId":"slide3","name":"photo.png","data":"iVBORw0KGgo…","box":{"x":7315200,"y":1828800,"width":2743200,"height":1828800,"rotation":0}}}
{"op":"media_insert","params":{"slideId":"slide3","name":"clip.mp4","data":"AAAAIGZ0eXBpc29t…","poster":"iVBORw0KGgo…","kind":"video","box":{"x":7315200,"y":4114800,"width":2743200,"height":1543050,"rotation":0}}}
{"op":"animation_add","params":{"slideId":"slide3","elementId":"slide3-4","effect":"fly-in"}}
{"op":"comment_add","params":{"slideId":"slide3","text":"Check the numbers","author":"Ana","created":"2024-05-02T10:00:00Z","elementId":"slide3-3"}}
{"op":"section_add","params":{"slideId":"slide3","name":"Results"}}
{"op":"transition_set","params":{"slideId":"slide3","kind":"push"}}
{"op":"media_bookmark_add","params":{"slideId":"slide3","elementId":"slide3-7","time":2500}}
```)";

// Notes shared by many operations.
constexpr std::string_view kSlide = "the slide";
// For operations that take an element of whatever kind, such as element_remove, element_arrange or
// element_lock. An operation limited to one kind writes its own words instead (the shape, the
// picture, the table), because this text would promise the reader too much there.
constexpr std::string_view kElement = "the element on that slide";
// For operations that change one element and answer with it. Those that take a list of ids answer
// with elements or elementIds and have their own text, and the table operations say that the
// element is the table.
constexpr std::string_view kElementAnswer = "`element`: the element as it is after the request.";
// slide_advance uses this as well, since its click and time settings are answered as part of the
// slide's transition. transition_apply_all does not: it answers with the copied transition and the
// ids of all slides.
constexpr std::string_view kTransitionAnswer = "`transition`: the slide's transition after the request.";
// Shared by the options, trim, captions and bookmark operations. media_insert answers with the
// whole new element and media_start with the slide's animations, so they have their own texts. The
// two literals are joined with nothing between them, so the space before the break has to stay.
constexpr std::string_view kMediaAnswer = "`media`: the element's media link (kind, media id, trim, "
                                          "bookmarks, captions, playback options) after the request.";
// For operations after which the animation still exists. animation_remove has no animation left to
// show and describes the list alone. The list comes along because one change can matter for the
// whole play order: moving an animation to index 0, for instance, shifts those that stood before
// it.
constexpr std::string_view kAnimationAnswer = "`animation`: the animation after the request; `animations`: the "
                                              "slide's whole animation list in order.";
// Shared by the operations that change the theme or its fonts, fonts_replace among them. The whole
// deck is part of the answer because such a change reaches past the theme, into the masters and
// the texts of slides. background_apply answers with the style number instead of the theme and so
// has its own text.
constexpr std::string_view kThemeAnswer = "`theme`: the deck's theme after the request; `deck`: the whole deck.";
// The meaning of the gradient parameter for shape fills, outlines, letters and slide backgrounds.
// It starts with null, so the parameters that use it have the type object or null. They are also
// required: removing a gradient takes an explicit null, and leaving the key out is no way to ask
// for it. The smallest list it describes has two stops, as in the examples, with positions 0 and
// 100. This is an ordinary literal, not a raw one, so its inner quotes need backslashes.
constexpr std::string_view kGradient =
    "null to remove, or `{\"angle\", \"scaled\", \"stops\": [{\"position\", \"color\"}, …]}` with at least two "
    "stops, positions in percent 0 to 100 in order";


// Tasks that take several operations.
constexpr std::string_view kRecipes = R"(## Filling a table

A table's cells are filled one at a time: element_update with `cell` and `text` sets the whole
text of one cell. elements_update changes each element once, so it cannot fill two cells of one
table; a history_batch of element_update requests fills them all as one undoable step with one
revision, or, when one of them is refused, none of them. The example deck's table `slide3-5`
(2 rows of 3 cells), filled:

```jsonl
{"op":"history_batch","params":{"steps":[{"op":"element_update","params":{"slideId":"slide3","elementId":"slide3-5","cell":{"row":0,"column":0},"text":"Region"}},{"op":"element_update","params":{"slideId":"slide3","elementId":"slide3-5","cell":{"row":0,"column":1},"text":"Q2"}},{"op":"element_update","params":{"slideId":"slide3","elementId":"slide3-5","cell":{"row":0,"column":2},"text":"Q3"}},{"op":"element_update","params":{"slideId":"slide3","elementId":"slide3-5","cell":{"row":1,"column":0},"text":"North"}},{"op":"element_update","params":{"slideId":"slide3","elementId":"slide3-5","cell":{"row":1,"column":1},"text":"12"}},{"op":"element_update","params":{"slideId":"slide3","elementId":"slide3-5","cell":{"row":1,"column":2},"text":"15"}}]}}
```

A new table (table_insert) names the built-in style Medium Style 2 - Accent 1 (`style`
`{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}`) with a header row (`firstRow`) and banded rows
(`bandRow`), which table_style_options turns on and off. A save writes the definition of that
style, and of the other built-in Medium Style 2 styles its tables name, into the package's
table styles part where the package does not define them, so that every program draws the
table's grid, header and bands. The session's deck (`tableStyles`) shows those definitions
from the first answer that names the style, under the deck's theme, as a read of the saved
package gives them; they go again when no table names them.

## Replacing text

No one operation replaces a word everywhere: read the snapshot (deck_snapshot), find each place
the word stands, and send the edit that reaches that kind of text.

| text | where the snapshot shows it | the edit |
|---|---|---|
| a shape's text (`kind` `shape`), a text box or a placeholder (`kind` `text`) | the element's `text` | text_splice at the word's UTF-16 position (`at`, `remove`, `insert`): the letters around keep their looks; element_update `text` replaces the whole text |
| a shape or text box in a group | one of the slide's `elements` like the others, with its `groupId` | the same, by its own id |
| a table cell | `rows[r].cells[c].text` of the table | element_update with `cell` and `text`: the cell's whole text |
| speaker notes | the slide's `notes` | notes_set: the whole notes |
| a comment or reply | the slide's `comments` | comment_edit |
| the text of charts, diagrams, equations and OLE objects (`kind` `opaque`) | not shown as text | none: the session keeps them as they were read |

Positions count UTF-16 code units of the text as the previous edit left it: replace from the
last place of a text to its first, so that each position still stands. A history_batch makes
the whole replacement one step. "Revenue" replaced by "Turnover" in the example deck's body
text, a table cell and the speaker notes of `slide3`:

```jsonl
{"op":"element_update","params":{"slideId":"slide3","elementId":"slide3-5","cell":{"row":0,"column":0},"text":"Revenue"}}
{"op":"notes_set","params":{"slideId":"slide3","notes":"Revenue grew."}}
{"op":"history_batch","params":{"steps":[{"op":"text_splice","params":{"slideId":"slide3","elementId":"slide3-3","at":0,"remove":7,"insert":"Turnover"}},{"op":"element_update","params":{"slideId":"slide3","elementId":"slide3-5","cell":{"row":0,"column":0},"text":"Turnover"}},{"op":"notes_set","params":{"slideId":"slide3","notes":"Turnover grew."}}]}}
```

(The first two lines put the word in the cell and the notes; the third replaces it in all three
places at once.))";

// What each refusal code means, in the protocol's order.
std::vector<RefusalNote> refusal_notes() {
  // The program that writes the document hands these notes and the protocol's list of codes to
  // check_refusal_notes, and a problem reported there keeps the document from being written. A
  // code added to or taken from the protocol therefore needs the same change here. The sizes are
  // typed in by hand, not taken from the constants that enforce them: 67108864 is 64 × 1024 ×
  // 1024, and 1073741824 is 1024 × 1024 × 1024. The first also stands in the note on deck_open's
  // data, so a changed limit has to be corrected in both places.
  return {
      {"unknown-operation",
       "the `op` is no operation of the program: check its spelling against `slides protocol`"},
      {"no-deck",
       "no document is open: send deck_open or deck_new first"},
      {"invalid-params",
       "a parameter is missing, of the wrong type or out of its range, or the request asks for something the "
       "element cannot take; the reason names which"},
      {"invalid-element",
       "an element given whole (element_insert, the pastes, an element of a snapshot) or the element an "
       "operation works on is not one the operation can take: an unknown `kind`, a missing box, a table that "
       "is no rectangular grid, an element id of another slide"},
      {"slide-not-found",
       "no slide has the `slideId`: take ids from the snapshot, not from positions"},
      {"element-not-found",
       "the slide has no element of the `elementId`"},
      {"layout-not-found",
       "no layout has the `layoutId`: layout_list names them"},
      {"last-slide",
       "a deck keeps at least one slide: add another before removing this one"},
      {"index-out-of-range",
       "a position, row, column or cell is outside what the slide list, table or list has"},
      {"fill-not-applicable",
       "the element takes no fill of that kind (a picture, a table, a text box for some fills)"},
      {"line-not-applicable",
       "the element takes no outline of that kind"},
      {"text-not-applicable",
       "the element holds no text that operation edits (a picture, a table: use element_update with `cell` "
       "for a cell)"},
      {"link-not-applicable",
       "the element takes no click action of that kind"},
      {"effects-not-applicable",
       "the element takes no effects"},
      {"picture-not-applicable",
       "the operation works on pictures and the element is none"},
      {"paragraph-not-modelled",
       "the text's paragraphs do not carry that setting in the model: set it on the whole element instead"},
      {"preset-not-found",
       "no shape geometry has the `preset`'s name (`rect`, `ellipse`, `rightArrow`, …)"},
      {"preset-not-implemented",
       "the geometry is known but cannot be drawn yet: choose another preset"},
      {"nothing-to-undo",
       "the author has no step to take back"},
      {"nothing-to-redo",
       "the author has no undone step to make again (a new change clears the redo steps)"},
      {"hidden-not-a-boolean",
       "`hidden` must be true or false"},
      {"size-not-positive",
       "a page width and height must be above 0"},
      {"font-size-out-of-range",
       "a font size must lie between 1 and 4000 points"},
      {"unknown-theme",
       "no built-in design has the `themeId`: theme_list names them"},
      {"unknown-color-scheme",
       "no built-in colour scheme has that id: theme_list shows the ids"},
      {"unknown-font-scheme",
       "no built-in font scheme has that id: theme_list shows the ids"},
      {"unknown-theme-variant",
       "the deck's design has no variant of that number"},
      {"unknown-background-style",
       "background styles are numbered 1 to 12"},
      {"no-background-styles",
       "the deck's theme is none of the built-in designs, so its background styles are not known: apply a "
       "built-in design first, or set the background with slide_set_background"},
      {"unknown-shape-style",
       "no shape style of the gallery has that id"},
      {"no-shape-styles",
       "the deck's theme is none of the built-in designs, so the shape style gallery does not apply to it"},
      {"unknown-transition",
       "no transition has the `kind`'s name"},
      {"unknown-transition-option",
       "the transition does not take that option (a direction it does not have, say)"},
      {"unknown-sound",
       "no built-in transition sound has that name"},
      {"unknown-animation-effect",
       "no animation effect has the `effect`'s name"},
      {"unknown-animation-trigger",
       "the trigger is none of `on-click`, `with-previous`, `after-previous` or an element's click"},
      {"unknown-animation-direction",
       "the effect does not move in that direction"},
      {"animation-not-applicable",
       "the effect or setting works on video and audio only, or not on that element"},
      {"animation-not-found",
       "the slide has no animation of the `animationId`: animation_list names them"},
      {"comment-not-found",
       "the slide has no comment (or reply) of that id"},
      {"section-not-found",
       "no section has the `sectionId`"},
      {"master-not-found",
       "no slide master has the `masterId`: master_list names them"},
      {"placeholder-not-found",
       "the layout or master has no placeholder of that kind or index"},
      {"placeholder-exists",
       "the layout already has a placeholder of that kind and index"},
      {"layout-in-use",
       "slides use the layout: move them to another (slide_apply_layout) before removing it"},
      {"last-layout",
       "a master keeps at least one layout"},
      {"time-out-of-range",
       "a time lies outside the media's length, or a trim would leave none of it"},
      {"media-not-found",
       "neither the document nor the opened package holds the `mediaId`"},
      {"media-too-large",
       "the media (or the work of recompressing the pictures) is larger than one request may hand over: send "
       "fewer or smaller items"},
      {"picture-format-unknown",
       "the bytes are no PNG, JPEG or GIF picture"},
      {"media-format-unknown",
       "the bytes are no MP3, M4A, WAV, MP4 or MOV media"},
      {"open-unreadable",
       "the bytes are no ZIP package, or a damaged one (an encrypted or old binary presentation is no ZIP "
       "package either)"},
      {"open-not-pptx",
       "the package is no presentation: it has no presentation part the reader can read"},
      {"open-too-large",
       "the package is larger than the session opens (67108864 bytes), or reading it would pass the memory "
       "budget (`VELLUMARK_MEMORY_BUDGET`)"},
      {"save-no-source",
       "the document has no package to be written over"},
      {"save-too-large",
       "the saved package would be larger than the session hands out (67108864 bytes), or its parts would "
       "hold more than a session opens (1073741824 bytes)"},
      {"save-failed",
       "the deck could not be written into a package that the reader takes back; the reason says why. A "
       "request that would change a part of the package the reader could not read is refused with it too, "
       "and so is an edit after which a save tried for it fails (\"a save of the document would fail after "
       "the request: …\"); either changes nothing"},
      {"stale-revision",
       "the request's `expectedRevision` is one the document has not reached, or what the request changes "
       "was changed since: take a new snapshot and send the request again"},
      {"undo-conflict",
       "another author changed what the step changed: undoing it would overwrite their work"},
      {"wasm-memory-envelope-exceeded",
       "the request ran out of memory, took the program past its memory budget (`VELLUMARK_MEMORY_BUDGET`, "
       "4G when unset) or would leave no room in it to save the document, and was undone; the document is as "
       "it was. Send smaller requests (fewer steps in a batch, smaller media), or start the program with a "
       "larger budget. The requests that change nothing, history_undo and history_redo are never refused for "
       "the budget"},
      {"no-macros",
       "the document has no VBA project, or its project cannot be read (the reason says why)"},
      {"macro-not-found",
       "the project has no macro of that name: macro_list names them"},
      {"macro-not-granted",
       "macros are off (start the program with `VELLUMARK_MACROS=on`), or the `grant` is not the project's "
       "`sha256` as macro_list shows it"},
      {"macro-failed",
       "the macro did not complete (an error it did not trap, or a stop); the reason carries the outcome and "
       "the document is unchanged. A preview of it answers that outcome with `ok: true`"},
      {"invalid-request",
       "the line is no JSON object of a request: not UTF-8, not JSON, too long, or with an envelope key of "
       "the wrong type (`op` not a string, `author` empty, `expectedRevision` not a whole number)"},
      {"operation-not-implemented",
       "the operation is in the protocol but this program does not carry it out"},
  };
}
}  // namespace

// Gives the one set of notes that the document's checks and its rendering both read. The set is
// built on the first call and kept until the program ends, so the reference stays valid for a
// caller that holds on to it, and later calls cost nothing. Initialisation of a local static is
// also guarded by the language when several threads call at once. The result is const: a check can
// report what is wrong with a note but cannot repair it on the way to the document.
const Notes& operation_notes() {
  // Filled by position: preface, families, operations, recipes, refusal codes. An operation gives
  // its name, summary, parameters, answer and example. Unread marks a key that the params record
  // has but this operation does not use, with type and meaning left empty. The animation edits
  // share trigger, duration, direction, elementId and index, so animation_start describes trigger
  // and marks the other four. A new key in such a shared record needs an entry in all of its
  // operations. Examples start from the fresh example deck, not from one another: text_splice at
  // 10 appends because Highlights has ten letters.
  static const Notes kNotes{
      kPreface,
      {
          {"session", "Session: open, save, media and macros",
           "The operations the session answers itself: it holds the package a document was opened from, "
           "the media that came with it and its VBA project."},
          {"document", "Document: new deck, snapshot, history and notes",
           "Making a deck, reading it, undo and redo, batches, speaker notes and the read-only lists."},
          {"slide", "Slides: hide, reset, remove", ""},
          {"section", "Sections: add and move", "Sections split the slide list into named, consecutive runs."},
          {"grouping", "Groups", ""},
          {"text", "Text: splice, runs, paragraphs and fields",
           "Text positions count UTF-16 code units from the start of the element's text; paragraphs are "
           "separated by `\\n`."},
          {"element", "Elements: insert, update, remove, order, alt text", ""},
          {"paste", "Paste", "Slides and elements copied from a snapshot, with fresh ids."},
          {"property", "Element properties: fills, lines, styles, geometry, text look, flags, text body", ""},
          {"slide_order", "Slide order, duplicates, advance and show settings", ""},
          {"theme", "Themes, colours, fonts and backgrounds",
           "`theme_list` shows the built-in designs with their colour and font scheme ids."},
          {"layout", "Layouts, masters and placeholders", ""},
          {"transition", "Transitions", ""},
          {"animation", "Animations",
           "A slide's animations form one list in play order; each names its element and starts `on-click`, "
           "`with-previous` or `after-previous`."},
          {"deck_setting", "Deck settings: page, protection, numbering, sections, shows, backgrounds", ""},
          {"slide_look", "Slide look: layout, backgrounds, master shapes", ""},
          {"header_footer", "Headers, footers, notes and handout masters", ""},
          {"comment", "Comments", ""},
          {"media", "Video and audio", "A video or audio is a picture element (its poster) with a media link."},
          {"picture", "Pictures", ""},
          {"table", "Tables: insert and grid",
           "Rows and columns count from 0; a cell is `{\"row\", \"column\"}`. A cell's text is set with "
           "element_update (`cell` and `text`; [Filling a table](#filling-a-table)); the snapshot shows it as "
           "`rows[r].cells[c].text`."},
          {"table_format", "Table cell formats", ""},
          {"graphic_frame", "Charts, SmartArt and equations", ""},
          {"picture_compress", "Picture compression", ""},
      },
      {
          // ---- session ----------------------------------------------------------------------
          {"deck_open",
           "Opens a presentation package sent as base64 and makes it the session's document, replacing the open "
           "one with its history. The package stays with the session: deck_save writes the edited deck back "
           "into it.",
           {
               {"name", "string", Required, "the file name, used in refusals and, without its extension, as the "
                                            "deck's title when the package has none"},
               {"data", "string", Required, "the package's bytes in base64 (at most 67108864 bytes)"},
               {"now", "string", Optional, "local time `YYYY-MM-DDTHH:MM:SS` that the slides' date fields show"},
           },
           "`deck`: the deck's snapshot; `rev` its revision; `warnings`: what the reader skipped or approximated.",
           R"({"op":"deck_open","params":{"name":"deck.pptx","data":"UEsDBBQAAgAIAAAAIQ…"}})"},
          {"deck_save",
           "Saves the document as a package: into the package it was opened from, changing only the parts that "
           "changed, or as a new package for a deck made with deck_new. The session does not change.",
           {},
           "`data`: the saved package in base64; `contentType` and `extension` (pptx, pptm, …) of its kind; "
           "`unsaved`: what the writer left out, each `{location, kind, name}` ([unsaved.md](unsaved.md) says what "
           "each kind leaves out and what the saved deck shows instead).",
           R"({"op":"deck_save"})"},
          {"media_get",
           "Hands out the bytes of a picture, video or audio: one the session added, or a part of the opened "
           "package.",
           {
               {"mediaId", "string", Required, "the media id: a part name such as `/ppt/media/image1.png`"},
           },
           "`contentType` and `data` (the bytes in base64).",
           R"({"op":"media_get","params":{"mediaId":"/ppt/media/image1.png"}})"},
          {"media_size",
           "The natural size of a picture.",
           {
               {"mediaId", "string", Required, "the media id"},
           },
           "`size`: `{pixelWidth, pixelHeight, width, height}` (width and height in EMU), or null for media that "
           "are no picture.",
           R"({"op":"media_size","params":{"mediaId":"/ppt/media/image1.png"}})"},
          {"macro_list",
           "Lists the VBA project of a macro-enabled package (.pptm, .ppsm, .potm) and its runnable macros. "
           "Needs no consent and works with macros off. It shows names only, not the code: to read a module "
           "before granting it, convert a copy of the package with LibreOffice (`soffice --headless "
           "--convert-to odp deck.pptm`) and read `Basic/VBAProject/Module1.xml` (one file per module) of the "
           "result, where each line of the code stands behind `Rem`.",
           {},
           "`project`: null without a project, else `{sha256, modules: [{name, role}], macros: [\"Module.Name\", "
           "…]}`: `sha256` is the project's identity, the `grant` macro_run asks for; `role` is `standard`, "
           "`document`, `class` or `form`; `macros` the procedures macro_run can run. A package whose project "
           "cannot be read is refused `no-macros`.",
           R"({"op":"macro_list"})"},
          {"macro_run",
           "Runs one macro of the open package's VBA project against a copy of the document and commits what a "
           "completed run changed as one undoable step (one history_undo takes it back). Runs only when the "
           "program was started with `VELLUMARK_MACROS=on` in its environment (otherwise `macro-not-granted`). "
           "A preview always answers `ok: true`, whatever the run did: read its `outcome`. A run that is no "
           "preview and does not complete (an error the macro did not trap, or a stop) is refused "
           "`macro-failed`, its outcome in the reason, and changes nothing; so preview first and grant the "
           "real run once the preview's `outcome` is `completed` and its `steps` are what you want.",
           {
               {"macro", "string", Required, "the macro, `Module.Procedure` as macro_list names it (letter case "
                                             "does not matter)"},
               {"grant", "string", Required, "the project's `sha256` from macro_list: consent to run this project"},
               {"preview", "boolean", Optional, "true runs the macro and answers without changing the document"},
           },
           "`outcome` (`{kind: completed}`, `error` with number and description, or `stopped` with tag and "
           "reason), `steps` (the deck operations the macro made, each `{op, params}`, as a history_batch would "
           "send them), `messages` (what it showed with MsgBox and Debug.Print), `preview`.",
           R"({"op":"macro_run","params":{"macro":"Module1.Retitle","grant":"3f5a…","preview":true}})"},

          // ---- document ---------------------------------------------------------------------
          {"deck_new",
           "Makes a new deck of one title slide on the built-in Office master and layouts (16:9) and makes it the "
           "document, replacing an open one. The session then has no package: deck_save writes a new one.",
           {
               {"title", "string", Optional, "the deck's title; `Presentation1` when absent"},
               {"themeId", "string", Optional, "a built-in design to start from (`theme_list` names them), such as "
                                               "`facet` or `ion`"},
               {"preview", "boolean", Optional, "true answers the new deck without making it"},
           },
           "`deck`: the new deck's snapshot (its revision is 0).",
           R"({"op":"deck_new","params":{"title":"Quarterly review"}})"},
          {"deck_snapshot",
           "The whole deck in its JSON form: slides with their elements, layouts, masters, theme, sections and "
           "settings.",
           {},
           "`deck`, with `slideRevisions` (the revision at which each slide last changed). A frame the session "
           "keeps as it was read (`kind` `opaque`: a chart, diagram, equation or OLE object, its `part` saying "
           "which) is shown by its box and title; an OLE object's (`part` `ole`) also carries `digest`, the "
           "SHA-256 of the embedded object's part as the package holds it: two frames of one digest embed the "
           "same bytes. The session does not change the object; a frame pasted into another deck keeps its "
           "`digest` as given, and the object is not saved there (the save's `unsaved` says `opaque-origin`).",
           R"({"op":"deck_snapshot"})"},
          {"slide_add",
           "Adds a slide built on a layout, with empty placeholders of that layout.",
           {
               {"after", "string", Optional, "the slide the new one follows; at the end when absent"},
               {"layoutId", "string", Optional, "its layout; when absent the layout of the slide it follows, or "
                                                "the title-and-content layout after a title slide"},
           },
           "`slide`: the new slide with its id and elements; `slideIds`: all slides in order.",
           R"({"op":"slide_add","params":{"after":"slide3","layoutId":"title-only"}})"},
          {"history_undo",
           "Takes back the newest step of the request's author (of anyone when the request has no author).",
           {},
           "`deck`: the deck after the undo; `history`: `{mark, undoDepth, redoDepth}`.",
           R"({"op":"history_undo"})"},
          {"history_redo",
           "Makes the newest undone step of the request's author again.",
           {},
           "`deck` and `history`, as history_undo.",
           R"({"op":"history_redo"})"},
          {"history_batch",
           "Runs several operations as one: all succeed and become one undoable step with one revision, or the "
           "first refused step is reported (with its index in `step`) and nothing changes. A step may use a "
           "value from an earlier step's answer: `{\"$ref\": \"0.element.id\"}` stands for the `element.id` of "
           "step 0's answer.",
           {
               {"steps", "array", Required, "the steps, each `{\"op\", \"params\"}`; reading operations, history "
                                            "operations, deck_new, deck_open and macros cannot be steps"},
               {"preview", "boolean", Optional, "true runs the steps on a copy and answers what would change "
                                                "(`proposed`) without changing the document"},
               {"check", "boolean", Optional, "true adds `quality`: warnings on the slides the batch changed: "
                                              "elements past the slide's edge, and shapes with a fill colour whose "
                                              "runs state a colour hard to read on it (text is not tested against "
                                              "the slide's background, nor in text boxes and placeholders)"},
           },
           "`answers`: each step's answer; `history`.",
           R"({"op":"history_batch","params":{"steps":[{"op":"slide_add","params":{"after":"slide3"}},{"op":"notes_set","params":{"slideId":{"$ref":"0.slide.id"},"notes":"New slide"}}]}})"},
          {"history_state",
           "The depth of the undo and redo stacks.",
           {},
           "`history`: `{mark, undoDepth, redoDepth}`; `mark` is the revision of the newest undoable step, the "
           "depths count the request author's steps (all steps without an author).",
           R"({"op":"history_state"})"},
          {"notes_get",
           "A slide's speaker notes.",
           {
               {"slideId", "string", Required, kSlide},
           },
           "`notes`: the text.",
           R"({"op":"notes_get","params":{"slideId":"slide3"}})"},
          {"notes_set",
           "Replaces a slide's speaker notes.",
           {
               {"slideId", "string", Required, kSlide},
               {"notes", "string", Required, "the new notes; an empty string clears them"},
           },
           "`notes`: the text as stored.",
           R"({"op":"notes_set","params":{"slideId":"slide3","notes":"Mention the two new customers."}})"},
          {"layout_list",
           "The deck's layouts.",
           {},
           "`layouts`: each with its id, name, master, type and placeholders.",
           R"({"op":"layout_list"})"},
          {"master_list",
           "The deck's slide masters.",
           {},
           "`masters`: each with its id, name, theme, background and placeholder styles.",
           R"({"op":"master_list"})"},
          {"theme_list",
           "The deck's theme followed by every built-in design.",
           {},
           "`themes`: each with its id, name, variant, colours and fonts and their scheme ids.",
           R"({"op":"theme_list"})"},
          {"animation_list",
           "A slide's animations in play order.",
           {
               {"slideId", "string", Required, kSlide},
           },
           "`animations`.",
           R"({"op":"animation_list","params":{"slideId":"slide3"}})"},

          // ---- slide ------------------------------------------------------------------------
          {"slide_remove",
           "Removes a slide with its notes, comments and animations; a deck keeps at least one slide.",
           {
               {"slideId", "string", Required, kSlide},
           },
           "`slideIds`: the remaining slides in order.",
           R"({"op":"slide_remove","params":{"slideId":"slide2"}})"},
          {"slide_reset",
           "Resets the placeholders of slides to their layout: boxes and looks come from the layout again, "
           "texts stay, missing placeholders come back empty.",
           {
               {"slideIds", "array of strings", Required, "the slides, at least one"},
           },
           "`slideIds`: the slides that changed.",
           R"({"op":"slide_reset","params":{"slideIds":["slide3"]}})"},
          {"slide_hide",
           "Hides a slide from the slide show, or shows it again.",
           {
               {"slideId", "string", Required, kSlide},
               {"hidden", "boolean", Required, "true hides the slide"},
           },
           "`slide`: the slide after the request.",
           R"({"op":"slide_hide","params":{"slideId":"slide3","hidden":true}})"},

          // ---- section ----------------------------------------------------------------------
          {"section_add",
           "Starts a new section at a slide (splitting the section that held it) or an empty one at the end. "
           "The first section of a deck also makes one for the slides before it.",
           {
               {"slideId", "string", Optional, "the first slide of the new section; an empty section at the end "
                                               "when absent"},
               {"name", "string", Optional, "the new section's name; `Untitled Section` when absent"},
               {"firstName", "string", Optional, "the name of the section made for the slides before it when the "
                                                 "deck has no sections yet; `Default Section` when absent"},
           },
           "`section`: the new section; `sections`: all sections.",
           R"({"op":"section_add","params":{"name":"Appendix"}})"},
          {"section_move",
           "Moves a section, with its slides, to another place in the section list.",
           {
               {"sectionId", "string", Required, "the section"},
               {"index", "integer", Required, "its new place, from 0"},
           },
           "`sections` and `slideIds` in their new order.",
           R"({"op":"section_move","params":{"sectionId":"sec7","index":0}})"},

          // ---- grouping ---------------------------------------------------------------------
          {"element_group",
           "Groups elements of a slide under a new group id.",
           {
               {"slideId", "string", Required, kSlide},
               {"elementIds", "array of strings", Required, "at least two different elements, none of them "
                                                            "grouped yet"},
           },
           "`groupId`: the new group id; `elementIds`: the grouped elements.",
           R"({"op":"element_group","params":{"slideId":"slide3","elementIds":["slide3-4","slide3-6"]}})"},
          {"element_ungroup",
           "Dissolves a group: its elements stay and lose the group id.",
           {
               {"slideId", "string", Required, kSlide},
               {"groupId", "string", Required, "the group id"},
           },
           "`elementIds`: the elements that were in the group.",
           R"({"op":"element_ungroup","params":{"slideId":"slide3","groupId":"slide3-g8"}})"},

          // ---- text -------------------------------------------------------------------------
          {"text_format",
           "Formats the characters of a range of a shape's or text element's text.",
           {
               {"slideId", "string", Required, kSlide},
               {"elementId", "string", Required, "the shape or text element"},
               {"format", "object", Required,
                "the properties to set, null clearing one: `bold`, `italic`, `underline`, `strike` (booleans), "
                "`size` (points, or `grow`/`shrink`), `font`, `color` (`#RRGGBB`), `highlight`, `spacing`, "
                "`baseline`, `colorAlpha`, `lang`, `cap` (`none`/`all`/`small`), `underlineStyle`, `strikeStyle`, "
                "`fillNone`, `link` (a hyperlink), `case` (`sentence`, `lower`, `upper`, `title`, `toggle`)"},
               {"range", "object", Optional, "`{\"start\", \"end\"}` in UTF-16 units, end excluded; the whole text "
                                             "when absent"},
           },
           kElementAnswer,
           R"({"op":"text_format","params":{"slideId":"slide3","elementId":"slide3-3","format":{"bold":true,"color":"#C00000"},"range":{"start":0,"end":7}}})"},
          {"paragraph_format",
           "Formats the paragraphs of a text element that a range touches, each whole (a line break within a "
           "paragraph, a `\\n` of its text, is no paragraph boundary): alignment, list level, bullets, spacing; and "
           "the text's vertical anchor. A new list level is the paragraph's level alone: it takes the margin and "
           "indent the level gives, unless it states its own, which it keeps.",
           {
               {"slideId", "string", Required, kSlide},
               {"elementId", "string", Required, "the text element"},
               {"align", "string or null", Optional, "`left`, `center`, `right` or `justify`"},
               {"anchor", "string or null", Optional, "vertical anchor of the whole text: `top`, `middle` or "
                                                      "`bottom`"},
               {"range", "object", Optional, "`{\"start\", \"end\"}` in UTF-16 units; every paragraph when absent"},
               {"level", "integer or string", Optional, "list level 0 to 8, or `promote` / `demote`"},
               {"bullet", "object or null", Optional, "`{\"kind\": \"none\"}`, `{\"kind\": \"char\", \"char\", "
                                                      "\"font\"}` or `{\"kind\": \"number\", \"scheme\", \"startAt\"}` "
                                                      "(schemes such as `arabicPeriod`, `alphaLcParenR`)"},
               {"lineSpacing", "number, object or null", Optional, "a multiple of single spacing such as 1.5, or "
                                                                   "`{\"points\": 18}`; null clears it"},
               {"spaceBefore", "number, object or null", Optional, "space above the paragraph, in lines or "
                                                                   "`{\"points\"}`"},
               {"spaceAfter", "number, object or null", Optional, "space below the paragraph, in lines or "
                                                                  "`{\"points\"}`"},
           },
           kElementAnswer,
           R"({"op":"paragraph_format","params":{"slideId":"slide3","elementId":"slide3-3","align":"center","lineSpacing":1.5,"bullet":{"kind":"char","char":"•"}}})"},
          {"field_insert",
           "Inserts a field (the slide number) into a text.",
           {
               {"slideId", "string", Required, kSlide},
               {"elementId", "string", Required, "the shape or text element"},
               {"field", "string", Required, "the field kind: `slidenum`"},
               {"at", "integer", Required, "UTF-16 position in the text"},
           },
           kElementAnswer,
           R"({"op":"field_insert","params":{"slideId":"slide3","elementId":"slide3-2","field":"slidenum","at":0}})"},
          {"text_splice",
           "Replaces part of a shape's or text element's text: removes some UTF-16 units at a position and "
           "inserts a text there; a `\\n` and a text inserted at the end (the text's length in UTF-16 units) add "
           "a paragraph. Typing in one place continues one undoable step. A splice sent with an older "
           "`expectedRevision` is moved over the text changes made since.",
           {
               {"slideId", "string", Required, kSlide},
               {"elementId", "string", Required, "the shape or text element"},
               {"at", "integer", Required, "UTF-16 position where the splice starts"},
               {"remove", "integer", Optional, "UTF-16 units to take out from `at`; 0 when absent"},
               {"insert", "string", Optional, "the text to put in at `at`; empty when absent"},
               {"fresh", "boolean", Optional, "true starts a new undoable step even when the splice continues the "
                                              "last one"},
           },
           "`element`; `splice`: `{at, remove, insert}` as applied.",
           R"({"op":"text_splice","params":{"slideId":"slide3","elementId":"slide3-2","at":10,"insert":" 2024"}})"},

          // ---- element ----------------------------------------------------------------------
          {"element_insert",
           "Adds an element to a slide, drawn on top of the others.",
           {
               {"slideId", "string", Required, kSlide},
               {"element", "object", Required,
                "the element in the snapshot's form, tagged by `kind`: `shape` (needs `preset` such as `rect`, "
                "`ellipse`, `rightArrow`, `fill` and `text`), `text` (a text box: needs `text`), `picture` (needs a "
                "`mediaId` the document holds), `table`, `ink` or `opaque`; every kind needs a whole `transform` "
                "`{x, y, width, height, rotation}`"},
           },
           "`element`: the new element with its new id.",
           R"({"op":"element_insert","params":{"slideId":"slide3","element":{"kind":"text","text":"Thank you","transform":{"x":914400,"y":5486400,"width":4572000,"height":457200,"rotation":0}}}})"},
          {"element_update",
           "Changes properties of one element; the keys given are the changes.",
           {
               {"slideId", "string", Required, kSlide},
               {"elementId", "string", Required, kElement},
               {"fill", "string or null", Optional, "fill colour of a shape or text element; null removes the fill"},
               {"patternFill", "object or null", Optional, "pattern fill of a shape: `{preset, foreground, "
                                                           "background}`"},
               {"text", "string", Optional, "the new text of a shape or text element (runs and paragraph formats "
                                            "follow), or of a table cell named by `cell`"},
               {"cell", "object", Optional, "`{\"row\", \"column\"}` of the table cell whose `text` is given: "
                                            "one cell a request ([Filling a table](#filling-a-table))"},
               {"transform", "object", Optional, "any of `x`, `y`, `width`, `height` (EMU) and `rotation` "
                                                 "(degrees) to change"},
               {"line", "object", Optional, "outline: any of `color`, `width` (EMU), `dash` (`solid`, `dash`, "
                                            "`sysDot`, …), and on shapes `head` and `tail` line ends"},
               {"link", "object or null", Optional, "click action: `{\"kind\": \"url\", \"url\"}`, `{\"kind\": "
                                                    "\"slide\", \"slideId\"}`, `{\"kind\": \"jump\", \"jump\": "
                                                    "\"next\"}` or `{\"kind\": \"macro\", \"name\"}`; null removes it"},
               {"effects", "object", Optional, "shape effects to lay over the element's: `shadow`, `reflection`, "
                                               "`glow`, `softEdges`, …; null in a key removes that effect"},
               {"flipH", "boolean", Optional, "mirrored left to right (shapes, pictures)"},
               {"flipV", "boolean", Optional, "mirrored top to bottom (shapes, pictures)"},
               {"lockAspect", "boolean", Optional, "keep the proportions when resized"},
           },
           kElementAnswer,
           R"({"op":"element_update","params":{"slideId":"slide3","elementId":"slide3-4","fill":"#2E75B6","transform":{"x":1371600},"text":"Next steps"}})"},
          {"elements_update",
           "Changes several elements of one slide as one step. Each element may be named once in `updates`: a "
           "second change of one element, such as a second cell of one table, is refused `invalid-params` "
           "(\"each element is changed once\"). To fill several cells, send element_update requests in a "
           "history_batch ([Filling a table](#filling-a-table)).",
           {
               {"slideId", "string", Required, kSlide},
               {"updates", "array", Required, "the changes, each an object as element_update's params without "
                                              "`slideId` (`elementId` and the keys to change)"},
           },
           "`elements`: the changed elements in the order of `updates`.",
           R"({"op":"elements_update","params":{"slideId":"slide3","updates":[{"elementId":"slide3-4","fill":"accent2"},{"elementId":"slide3-6","transform":{"y":1371600}}]}})"},
          {"element_remove",
           "Removes an element and the animations that play it.",
           {
               {"slideId", "string", Required, kSlide},
               {"elementId", "string", Required, kElement},
           },
           "`elementIds`: the slide's remaining elements.",
           R"({"op":"element_remove","params":{"slideId":"slide3","elementId":"slide3-4"}})"},
          {"elements_remove",
           "Removes several elements of one slide as one step.",
           {
               {"slideId", "string", Required, kSlide},
               {"elementIds", "array of strings", Required, "the elements"},
           },
           "`elementIds`: the slide's remaining elements.",
           R"({"op":"elements_remove","params":{"slideId":"slide3","elementIds":["slide3-4","slide3-6"]}})"},
          {"element_alt_text",
           "Sets the alternative text that screen readers read for an element.",
           {
               {"slideId", "string", Required, kSlide},
               {"elementId", "string", Required, kElement},
               {"altText", "string or null", Required, "the text; null or empty removes it"},
           },
           kElementAnswer,
           R"({"op":"element_alt_text","params":{"slideId":"slide3","elementId":"slide3-6","altText":"Team photo"}})"},
          {"element_arrange",
           "Moves an element in the slide's drawing order.",
           {
               {"slideId", "string", Required, kSlide},
               {"elementId", "string", Required, kElement},
               {"to", "string", Required, "`front`, `back`, `forward` (one up) or `backward` (one down)"},
           },
           "`elementIds`: the slide's elements in their new order, back to front.",
           R"({"op":"element_arrange","params":{"slideId":"slide3","elementId":"slide3-4","to":"front"}})"},

          // ---- paste ------------------------------------------------------------------------
          {"slide_paste",
           "Inserts slides from snapshots (as deck_snapshot shows them), giving them fresh ids; their layouts are "
           "matched to the deck's. A snapshot of a slide of this deck, pasted as it shows there, keeps the slide's "
           "name and tags in a save, and each of its elements shown as in this deck, on a slide of the same master "
           "and colour mapping, keeps its links to the theme and its markup (shape names, tags, hover links and "
           "sounds), as a duplicate does.",
           {
               {"after", "string", Optional, "the slide the pasted ones follow; at the end when absent"},
               {"slides", "array", Required, "slide snapshots as deck_snapshot shows them: each with `id`, "
                                             "`layoutId`, `elements`, `notes`, `hidden` and a whole `transition`"},
               {"media", "array", Optional, "`[{\"mediaId\", \"data\"}]`: the base64 bytes of each media the "
                                            "snapshots name, under the id they name it by; from another deck send "
                                            "them all (its media_get hands them out), since a media id is a part "
                                            "name such as `/ppt/media/image1.png` that this document may hold with "
                                            "other bytes"},
               {"layouts", "array", Optional, "`[{\"id\", \"name\", \"layoutType\"}]`: the layouts the snapshots "
                                              "name, as the source deck's layout_list gives them; a slide goes on "
                                              "the layout of this deck of that type (unless `cust`), else of that "
                                              "name, else the one whose placeholders match best, of the master of "
                                              "the slide it follows; "
                                              "without them a snapshot's `layoutId` must be a layout of this deck"},
           },
           "`slides`: the pasted slides with their new ids; `slideIds`: all slides; `warnings`, where there are "
           "any: what a save will not write of the pasted elements, and of each text of another deck (or pasted "
           "onto another layout) the looks it draws otherwise here, or may, by name (`unsaved {slide}: "
           "level-looks {element} bullets,margins`: docs/unsaved.md).",
           R"({"op":"slide_paste","params":{"after":"slide3","slides":[{"id":"slide3","layoutId":"title-only","hidden":false,"notes":"","elements":[],"transition":{"kind":"fade","option":"smoothly","duration":700,"advanceOnClick":true,"advanceAfter":null,"sound":null,"soundLoop":false}}]}})"},
          {"element_paste",
           "Adds elements from snapshots to a slide, with fresh ids; a shape or text keeps its text body (autofit, "
           "wrap, insets), and a text box the size, typeface and colour its style shows. A snapshot of an element of "
           "this deck (not a placeholder), pasted as it shows there onto a slide of the same master and colour "
           "mapping, is that element: it keeps its links to the theme, and a save writes it from the element's "
           "markup (shape name, tags, hover links and sounds included).",
           {
               {"slideId", "string", Required, kSlide},
               {"elements", "array", Required,
                "element snapshots, as deck_snapshot shows them or element_insert takes them"},
               {"media", "array", Optional, "`[{\"mediaId\", \"data\"}]`: the base64 bytes of each media the "
                                            "snapshots name, under the id they name it by; from another deck send "
                                            "them all, as for slide_paste"},
           },
           "`elements`: the pasted elements with their new ids; `warnings`, where there are any, as for "
           "slide_paste.",
           R"({"op":"element_paste","params":{"slideId":"slide2","elements":[{"kind":"shape","preset":"ellipse","fill":"accent2","text":"","transform":{"x":457200,"y":457200,"width":914400,"height":914400,"rotation":0}}]}})"},

          // ---- property ---------------------------------------------------------------------
          {"text_body_set",
           "Sets the text body of shapes and text elements: margins, columns, direction, autofit, wrapping.",
           {
               {"slideId", "string", Required, kSlide},
               {"elementIds", "array of strings", Required, "the elements, each named once"},
               {"body", "object", Required, "any of `insets` `{left, top, right, bottom}` (EMU), `columns` "
                                            "`{count, spacing}`, `vertical` (`horz`, `vert`, `vert270`, …), "
                                            "`autofit` (`none`, `shrink`, `resize`), `wrap` (boolean)"},
           },
           "`elements`: the elements after the request.",
           R"({"op":"text_body_set","params":{"slideId":"slide3","elementIds":["slide3-3"],"body":{"columns":{"count":2,"spacing":457200},"autofit":"shrink"}}})"},
          {"element_visibility",
           "Hides an element on the slide, or shows it again.",
           {
               {"slideId", "string", Required, kSlide},
               {"elementId", "string", Required, kElement},
               {"hidden", "boolean or null", Optional, "true hides the element; false, null or absent shows it"},
           },
           kElementAnswer,
           R"({"op":"element_visibility","params":{"slideId":"slide3","elementId":"slide3-4","hidden":true}})"},
          {"element_lock",
           "Locks an element against selection in the editor, or unlocks it.",
           {
               {"slideId", "string", Required, kSlide},
               {"elementId", "string", Required, kElement},
               {"noSelect", "boolean or null", Optional, "true locks the element; false, null or absent unlocks it"},
           },
           kElementAnswer,
           R"({"op":"element_lock","params":{"slideId":"slide3","elementId":"slide3-4","noSelect":true}})"},
          {"shape_fill_alpha",
           "Sets the transparency of a shape's or text element's fill.",
           {
               {"slideId", "string", Required, kSlide},
               {"elementId", "string", Required, "the shape or text element"},
               {"transparency", "integer", Required, "whole percent 0 (opaque) to 100"},
           },
           kElementAnswer,
           R"({"op":"shape_fill_alpha","params":{"slideId":"slide3","elementId":"slide3-4","transparency":40}})"},
          {"shape_line_alpha",
           "Sets the transparency of a shape's outline.",
           {
               {"slideId", "string", Required, kSlide},
               {"elementId", "string", Required, "the shape"},
               {"transparency", "integer", Required, "whole percent 0 (opaque) to 100"},
           },
           kElementAnswer,
           R"({"op":"shape_line_alpha","params":{"slideId":"slide3","elementId":"slide3-4","transparency":50}})"},
          {"shape_gradient_fill",
           "Fills a shape or text element with a gradient, or removes it.",
           {
               {"slideId", "string", Required, kSlide},
               {"elementId", "string", Required, "the shape or text element"},
               {"gradient", "object or null", Required, kGradient},
           },
           kElementAnswer,
           R"({"op":"shape_gradient_fill","params":{"slideId":"slide3","elementId":"slide3-4","gradient":{"angle":90,"scaled":false,"stops":[{"position":0,"color":"accent1"},{"position":100,"color":"#FFFFFF"}]}}})"},
          {"shape_style",
           "Gives shapes a style of the theme's shape style gallery (fill, line and text colours).",
           {
               {"slideId", "string", Required, kSlide},
               {"elementIds", "array of strings", Required, "the shapes and text boxes"},
               {"style", "integer", Required, "the gallery's style number, 1 to 77"},
           },
           "`elements`: the styled elements.",
           R"({"op":"shape_style","params":{"slideId":"slide3","elementIds":["slide3-4"],"style":12}})"},
          {"shape_gradient_line",
           "Gives a shape's outline a gradient, or removes it.",
           {
               {"slideId", "string", Required, kSlide},
               {"elementId", "string", Required, "the shape"},
               {"gradient", "object or null", Required, kGradient},
           },
           kElementAnswer,
           R"({"op":"shape_gradient_line","params":{"slideId":"slide3","elementId":"slide3-4","gradient":{"angle":0,"scaled":false,"stops":[{"position":0,"color":"accent2"},{"position":100,"color":"accent4"}]}}})"},
          {"shape_geometry",
           "Gives a shape another preset geometry.",
           {
               {"slideId", "string", Required, kSlide},
               {"elementId", "string", Required, "the shape"},
               {"preset", "string", Required, "the preset, such as `roundRect`, `ellipse`, `triangle`, "
                                              "`rightArrow`, `star5`"},
           },
           kElementAnswer,
           R"({"op":"shape_geometry","params":{"slideId":"slide3","elementId":"slide3-4","preset":"roundRect"}})"},
          {"text_outline",
           "Outlines the letters of a text element.",
           {
               {"slideId", "string", Required, kSlide},
               {"elementId", "string", Required, "the text element"},
               {"line", "object or null", Required, "any of `color`, `width` (EMU), `dash`; null removes the "
                                                    "outline"},
           },
           kElementAnswer,
           R"({"op":"text_outline","params":{"slideId":"slide3","elementId":"slide3-2","line":{"color":"accent1","width":12700}}})"},
          {"text_effects",
           "Sets effects on the letters of a text element.",
           {
               {"slideId", "string", Required, kSlide},
               {"elementId", "string", Required, "the text element"},
               {"effects", "object or null", Required, "any of `shadow`, `reflection`, `glow`, `softEdges`, "
                                                       "`fillOverlay` (null in a key removes that effect); null "
                                                       "removes all"},
           },
           kElementAnswer,
           R"({"op":"text_effects","params":{"slideId":"slide3","elementId":"slide3-2","effects":{"glow":{"radius":63500,"color":"accent1","alpha":40}}}})"},
          {"text_gradient_fill",
           "Fills the letters of a text element with a gradient, or removes it.",
           {
               {"slideId", "string", Required, kSlide},
               {"elementId", "string", Required, "the text element"},
               {"gradient", "object or null", Required, kGradient},
           },
           kElementAnswer,
           R"({"op":"text_gradient_fill","params":{"slideId":"slide3","elementId":"slide3-2","gradient":{"angle":0,"scaled":false,"stops":[{"position":0,"color":"accent1"},{"position":100,"color":"accent5"}]}}})"},

          // ---- slide_order ------------------------------------------------------------------
          {"slide_duplicate",
           "Inserts a copy of a slide right after it, with fresh ids. A save writes the copy from the markup of the "
           "slide it copies (shape names, tags, hover links and sounds included), with the edits made since.",
           {
               {"slideId", "string", Required, kSlide},
           },
           "`slide`: the copy; `slideIds`: all slides.",
           R"({"op":"slide_duplicate","params":{"slideId":"slide3"}})"},
          {"slide_reorder",
           "Moves a slide to another place.",
           {
               {"slideId", "string", Required, kSlide},
               {"index", "integer", Required, "its new place, from 0"},
           },
           "`slideIds`: all slides in their new order.",
           R"({"op":"slide_reorder","params":{"slideId":"slide3","index":0}})"},
          {"show_settings",
           "Sets how the deck plays as a slide show.",
           {
               {"useTimings", "boolean", Optional, "advance slides by their timings"},
               {"loop", "boolean", Optional, "start again after the last slide"},
               {"showNarration", "boolean", Optional, "play recorded narration"},
               {"showAnimation", "boolean", Optional, "play animations"},
               {"showMediaControls", "boolean", Optional, "show media controls"},
               {"customShow", "integer or null", Optional, "play this custom show (its id); null plays the deck"},
               {"range", "object or null", Optional, "`{\"from\", \"to\"}`: play only these slides, counted from 1"},
           },
           "`show`: the complete show settings.",
           R"({"op":"show_settings","params":{"loop":true,"range":{"from":1,"to":2}}})"},
          {"slide_advance",
           "Sets when the slide show moves on from a slide.",
           {
               {"slideId", "string", Required, kSlide},
               {"onClick", "boolean", Optional, "moves on at a click"},
               {"after", "integer or null", Optional, "moves on after this many milliseconds (0 to 86399000); null "
                                                      "never by time"},
           },
           kTransitionAnswer,
           R"({"op":"slide_advance","params":{"slideId":"slide2","onClick":true,"after":5000}})"},

          // ---- theme ------------------------------------------------------------------------
          {"theme_apply",
           "Applies a built-in design: its theme and the masters' background; slides keep their content and "
           "follow their layouts. `office-theme` and `office-2013-2022-theme` bring their layouts too; any other "
           "design keeps the deck's layouts with the colours they state, which may not read well on its background "
           "(the README's \"Designs on a read deck\").",
           {
               {"themeId", "string", Required, "the design, as theme_list names it (`facet`, `ion`, `wisp`, …)"},
           },
           kThemeAnswer,
           R"({"op":"theme_apply","params":{"themeId":"facet"}})"},
          {"theme_colors",
           "Replaces the theme's colour scheme with a built-in one.",
           {
               {"colorsId", "string", Required, "the colour scheme: `office`, `grayscale`, `blue`, `green`, "
                                                "`marquee`, `slipstream`, `aspect`, …, or a design's id"},
           },
           kThemeAnswer,
           R"({"op":"theme_colors","params":{"colorsId":"green"}})"},
          {"theme_fonts",
           "Replaces the theme's font scheme with a built-in one.",
           {
               {"fontsId", "string", Required, "the font scheme: `office`, `calibri`, `arial`, `corbel`, "
                                               "`garamond`, `georgia`, …, or a design's id"},
           },
           kThemeAnswer,
           R"({"op":"theme_fonts","params":{"fontsId":"georgia"}})"},
          {"fonts_replace",
           "Replaces one font by another everywhere: theme and every text.",
           {
               {"from", "string", Required, "the font to replace"},
               {"to", "string", Required, "the font that takes its place"},
           },
           kThemeAnswer,
           R"({"op":"fonts_replace","params":{"from":"Calibri","to":"Arial"}})"},
          {"theme_variant_apply",
           "Applies another variant (colour set) of the deck's built-in design.",
           {
               {"variant", "integer", Required, "the variant's number, from 1"},
           },
           kThemeAnswer,
           R"({"op":"theme_variant_apply","params":{"variant":2}})"},
          {"background_apply",
           "Gives the masters one of the theme's background styles.",
           {
               {"style", "integer", Required, "the background style, 1 to 12"},
           },
           "`style`; `deck`: the whole deck.",
           R"({"op":"background_apply","params":{"style":3}})"},

          // ---- layout -----------------------------------------------------------------------
          {"placeholder_update",
           "Changes one placeholder of a layout or master: its box, font size, alignment or anchor. The slides "
           "that inherit it follow.",
           {
               {"target", "object", Required, "`{\"kind\": \"layout\" or \"master\", \"id\"}`"},
               {"kind", "string", Required, "the placeholder's kind: `title`, `subtitle`, `body`, `picture`, "
                                            "`date`, `footer` or `number`"},
               {"idx", "integer", Optional, "its index, when the layout has several of that kind"},
               {"transform", "object or null", Optional, "the new box (on a layout); null inherits the master's"},
               {"fontSize", "number or null", Optional, "font size in points, 1 to 4000; null inherits"},
               {"align", "string or null", Optional, "`left`, `center`, `right` or `justify`; null inherits"},
               {"anchor", "string or null", Optional, "`top`, `middle` or `bottom`; null inherits"},
           },
           "`placeholder`: the placeholder after the request.",
           R"({"op":"placeholder_update","params":{"target":{"kind":"layout","id":"title-only"},"kind":"title","fontSize":40,"align":"center"}})"},
          {"placeholder_insert",
           "Adds a placeholder to a layout; its slides get it.",
           {
               {"layoutId", "string", Required, "the layout"},
               {"kind", "string", Required, "`title`, `subtitle`, `body`, `picture`, `date`, `footer` or "
                                            "`number`, one the layout lacks"},
               {"transform", "object", Optional, "its box; the master's placeholder box when absent"},
           },
           "`placeholder`: the new one; `placeholders`: the layout's placeholders.",
           R"({"op":"placeholder_insert","params":{"layoutId":"title-only","kind":"body","transform":{"x":838200,"y":1825625,"width":10515600,"height":4351338,"rotation":0}}})"},
          {"placeholder_remove",
           "Removes a placeholder from a layout.",
           {
               {"layoutId", "string", Required, "the layout"},
               {"kind", "string", Required, "the placeholder's kind"},
           },
           "`placeholders`: the layout's placeholders.",
           R"({"op":"placeholder_remove","params":{"layoutId":"title-and-content","kind":"body"}})"},
          {"layout_insert",
           "Adds a layout with a title, date, footer and slide number placeholder.",
           {
               {"after", "string", Optional, "the layout the new one follows; at the end when absent"},
               {"name", "string", Optional, "its name; `Custom Layout` when absent"},
           },
           "`layout`: the new layout with its id; `layoutIds`: all layouts.",
           R"({"op":"layout_insert","params":{"after":"blank","name":"Quote"}})"},
          {"layout_remove",
           "Removes a layout that no slide uses; a master keeps at least one.",
           {
               {"layoutId", "string", Required, "the layout"},
           },
           "`layoutIds`: the remaining layouts.",
           R"({"op":"layout_remove","params":{"layoutId":"comparison"}})"},
          {"layout_rename",
           "Renames a layout.",
           {
               {"layoutId", "string", Required, "the layout"},
               {"name", "string", Required, "the new name"},
           },
           "`layout`: the layout after the request.",
           R"({"op":"layout_rename","params":{"layoutId":"blank","name":"Empty"}})"},
          {"layout_duplicate",
           "Inserts a copy of a layout right after it.",
           {
               {"layoutId", "string", Required, "the layout"},
           },
           "`layout`: the copy with its new id; `layoutIds`: all layouts.",
           R"({"op":"layout_duplicate","params":{"layoutId":"title-only"}})"},
          {"master_preserve",
           "Sets whether a master stays in the deck when no slide uses it.",
           {
               {"masterId", "string", Required, "the master"},
               {"preserve", "boolean", Required, "true keeps the master"},
           },
           "`master`: the master after the request.",
           R"({"op":"master_preserve","params":{"masterId":"master1","preserve":true}})"},

          // ---- transition -------------------------------------------------------------------
          {"transition_set",
           "Sets a slide's transition, with that kind's default option and duration.",
           {
               {"slideId", "string", Required, kSlide},
               {"kind", "string", Required,
                "`none`, `morph`, `fade`, `push`, `wipe`, `split`, `reveal`, `cut`, `random-bars`, `shape`, "
                "`uncover`, `cover`, `flash`, `fall-over`, `drape`, `curtains`, `wind`, `prestige`, `fracture`, "
                "`crush`, `peel-off`, `page-curl`, `airplane`, `origami`, `dissolve`, `checkerboard`, `blinds`, "
                "`clock`, `ripple`, `honeycomb`, `glitter`, `vortex`, `shred`, `switch`, `flip`, `gallery`, `cube`, "
                "`doors`, `box`, `comb`, `zoom`, `random`, `pan`, `ferris-wheel`, `conveyor`, `rotate`, `window`, "
                "`orbit` or `fly-through`"},
           },
           kTransitionAnswer,
           R"({"op":"transition_set","params":{"slideId":"slide2","kind":"fade"}})"},
          {"transition_options",
           "Chooses an option (direction, variant) of the slide's transition kind.",
           {
               {"slideId", "string", Required, kSlide},
               {"option", "string", Required, "an option of the kind: `smoothly` or `through-black` for fade; "
                                              "`from-left`, `from-right`, `from-top`, `from-bottom` for push; "
                                              "`in` or `out` for zoom; …"},
           },
           kTransitionAnswer,
           R"({"op":"transition_options","params":{"slideId":"slide3","option":"from-left"}})"},
          {"transition_duration",
           "Sets how long a slide's transition takes.",
           {
               {"slideId", "string", Required, kSlide},
               {"duration", "integer", Required, "milliseconds"},
           },
           kTransitionAnswer,
           R"({"op":"transition_duration","params":{"slideId":"slide3","duration":1500}})"},
          {"transition_sound",
           "Sets the sound a slide's transition plays.",
           {
               {"slideId", "string", Required, kSlide},
               {"sound", "string or null", Optional,
                "`applause`, `arrow`, `bomb`, `breeze`, `camera`, `cash-register`, `chime`, `click`, `coin`, "
                "`drum-roll`, `explosion`, `hammer`, `laser`, `push`, `suction`, `typewriter`, `voltage`, "
                "`whoosh`, `wind` or `stop-previous-sound`; null for none"},
               {"loop", "boolean", Optional, "repeat the sound until the next sound"},
           },
           kTransitionAnswer,
           R"({"op":"transition_sound","params":{"slideId":"slide3","sound":"chime"}})"},
          {"transition_apply_all",
           "Gives every slide the transition of one slide.",
           {
               {"slideId", "string", Required, "the slide whose transition is copied"},
           },
           "`transition`: the copied transition; `slideIds`: all slides.",
           R"({"op":"transition_apply_all","params":{"slideId":"slide3"}})"},

          // ---- animation --------------------------------------------------------------------
          {"animation_add",
           "Adds an animation of an element at the end of the slide's list.",
           {
               {"slideId", "string", Required, kSlide},
               {"elementId", "string", Required, "the animated element"},
               {"effect", "string", Required,
                "the effect: entrances such as `appear`, `fade`, `fly-in`, `wipe`, `split`, `bounce`; emphasis such "
                "as `pulse`, `spin`, `grow-shrink`, `teeter`; exits such as `exit-fade`, `exit-fly-out`; for "
                "video and audio `play`, `pause`, `stop`"},
               {"trigger", "string or null", Optional, "`on-click` (when absent), `with-previous` or "
                                                       "`after-previous`"},
               {"duration", "integer or null", Optional, "milliseconds; the effect's usual duration when absent"},
           },
           kAnimationAnswer,
           R"({"op":"animation_add","params":{"slideId":"slide3","elementId":"slide3-6","effect":"fade","trigger":"after-previous"}})"},
          {"animation_remove",
           "Removes an animation.",
           {
               {"slideId", "string", Required, kSlide},
               {"animationId", "string", Required, "the animation"},
               {"trigger", {}, Unread, {}},
               {"duration", {}, Unread, {}},
               {"direction", {}, Unread, {}},
               {"elementId", {}, Unread, {}},
               {"index", {}, Unread, {}},
           },
           "`animations`: the slide's animations.",
           R"({"op":"animation_remove","params":{"slideId":"slide3","animationId":"anim4"}})"},
          {"animation_start",
           "Sets when an animation starts.",
           {
               {"slideId", "string", Required, kSlide},
               {"animationId", "string", Required, "the animation"},
               {"trigger", "string", Required, "`on-click`, `with-previous` or `after-previous`"},
               {"duration", {}, Unread, {}},
               {"direction", {}, Unread, {}},
               {"elementId", {}, Unread, {}},
               {"index", {}, Unread, {}},
           },
           kAnimationAnswer,
           R"({"op":"animation_start","params":{"slideId":"slide3","animationId":"anim4","trigger":"with-previous"}})"},
          {"animation_duration",
           "Sets how long an animation plays.",
           {
               {"slideId", "string", Required, kSlide},
               {"animationId", "string", Required, "the animation"},
               {"duration", "integer", Required, "milliseconds"},
               {"trigger", {}, Unread, {}},
               {"direction", {}, Unread, {}},
               {"elementId", {}, Unread, {}},
               {"index", {}, Unread, {}},
           },
           kAnimationAnswer,
           R"({"op":"animation_duration","params":{"slideId":"slide3","animationId":"anim4","duration":1200}})"},
          {"animation_reorder",
           "Moves an animation to another place in the slide's play order.",
           {
               {"slideId", "string", Required, kSlide},
               {"animationId", "string", Required, "the animation"},
               {"index", "integer", Required, "its new place, from 0"},
               {"trigger", {}, Unread, {}},
               {"duration", {}, Unread, {}},
               {"direction", {}, Unread, {}},
               {"elementId", {}, Unread, {}},
           },
           kAnimationAnswer,
           R"({"op":"animation_reorder","params":{"slideId":"slide3","animationId":"anim4","index":0}})"},
          {"animation_options",
           "Sets the direction of an animation's effect.",
           {
               {"slideId", "string", Required, kSlide},
               {"animationId", "string", Required, "the animation"},
               {"direction", "string or null", Optional, "a direction of its effect, such as `from-left`, "
                                                         "`from-top-right` for fly-in or `to-right` for exit-fly-out; "
                                                         "null for the effect's default"},
               {"trigger", {}, Unread, {}},
               {"duration", {}, Unread, {}},
               {"elementId", {}, Unread, {}},
               {"index", {}, Unread, {}},
           },
           kAnimationAnswer,
           R"({"op":"animation_options","params":{"slideId":"slide3","animationId":"anim4","direction":"from-left"}})"},
          {"animation_trigger",
           "Makes an animation start when an element is clicked, or removes that trigger.",
           {
               {"slideId", "string", Required, kSlide},
               {"animationId", "string", Required, "the animation"},
               {"elementId", "string or null", Required, "the element whose click starts it; null removes the "
                                                         "trigger"},
               {"trigger", {}, Unread, {}},
               {"duration", {}, Unread, {}},
               {"direction", {}, Unread, {}},
               {"index", {}, Unread, {}},
           },
           kAnimationAnswer,
           R"({"op":"animation_trigger","params":{"slideId":"slide3","animationId":"anim4","elementId":"slide3-6"}})"},

          // ---- deck_setting -----------------------------------------------------------------
          {"section_rename",
           "Renames a section.",
           {
               {"sectionId", "string", Required, "the section"},
               {"name", "string", Required, "the new name"},
           },
           "`section`: the section after the request.",
           R"({"op":"section_rename","params":{"sectionId":"sec6","name":"Intro"}})"},
          {"section_remove",
           "Removes a section (its slides join the section before it, or the next one) or all sections; the "
           "slides stay.",
           {
               {"sectionId", "string", Optional, "the section; required unless `all` is true"},
               {"all", "boolean", Optional, "true removes every section"},
           },
           "`sections`: the remaining sections.",
           R"({"op":"section_remove","params":{"sectionId":"sec7"}})"},
          {"element_decorative",
           "Marks an element as decorative (screen readers pass it over), or not.",
           {
               {"slideId", "string", Required, kSlide},
               {"elementId", "string", Required, kElement},
               {"decorative", "boolean", Required, "true marks the element decorative"},
           },
           kElementAnswer,
           R"({"op":"element_decorative","params":{"slideId":"slide3","elementId":"slide3-4","decorative":true}})"},
          {"custom_shows_set",
           "Replaces the deck's custom shows: named selections of slides to present.",
           {
               {"shows", "array", Required, "the shows, each `{\"id\", \"name\", \"slideIds\"}`; an id left out is "
                                            "assigned"},
           },
           "`customShows`: the shows with their ids.",
           R"({"op":"custom_shows_set","params":{"shows":[{"name":"Short","slideIds":["slide3"]}]}})"},
          {"slide_set_background",
           "Gives slides a plain background colour in place of their own background (colour, gradient or "
           "picture), or removes their own background.",
           {
               {"slideIds", "array of strings", Required, "the slides"},
               {"background", "string or null", Required, "the colour; null removes the slides' own background"},
           },
           "`slideIds`: the slides that changed.",
           R"({"op":"slide_set_background","params":{"slideIds":["slide2","slide3"],"background":"#F2F2F2"}})"},
          {"page_size_set",
           "Sets the slide size; masters, layouts and placeholders are rescaled to it.",
           {
               {"width", "integer", Required, "EMU; 12192000 for 16:9, 9144000 for 4:3"},
               {"height", "integer", Required, "EMU; 6858000"},
           },
           "`pageSize`: `{width, height}`.",
           R"({"op":"page_size_set","params":{"width":9144000,"height":6858000}})"},
          {"document_protect",
           "Sets whether the deck asks to be opened read-only.",
           {
               {"readOnlyRecommended", "boolean", Required, "true recommends read-only"},
           },
           "`readOnlyRecommended`.",
           R"({"op":"document_protect","params":{"readOnlyRecommended":true}})"},
          {"slide_number_start",
           "Sets the number of the first slide.",
           {
               {"from", "integer", Required, "the first slide's number"},
           },
           "`firstSlideNumber`.",
           R"({"op":"slide_number_start","params":{"from":0}})"},
          {"page_orientation_set",
           "Turns slides or notes pages to portrait or landscape.",
           {
               {"slides", "string", Optional, "`portrait` or `landscape`"},
               {"notes", "string", Optional, "`portrait` or `landscape`"},
           },
           "`pageSize` and `notesSize`.",
           R"({"op":"page_orientation_set","params":{"slides":"portrait"}})"},

          // ---- slide_look -------------------------------------------------------------------
          {"slide_apply_layout",
           "Puts a slide on another layout; its placeholders move to the new layout's.",
           {
               {"slideId", "string", Required, kSlide},
               {"layoutId", "string", Required, "the layout"},
           },
           "`slide`: the slide after the request.",
           R"({"op":"slide_apply_layout","params":{"slideId":"slide3","layoutId":"two-content"}})"},
          {"slide_background_gradient",
           "Gives slides a gradient background, or removes it.",
           {
               {"slideIds", "array of strings", Required, "the slides"},
               {"gradient", "object or null", Required, kGradient},
               {"transparency", {}, Unread, {}},
               {"hidden", {}, Unread, {}},
               {"name", {}, Unread, {}},
               {"data", {}, Unread, {}},
               {"tile", {}, Unread, {}},
           },
           "`slideIds`: the slides that changed.",
           R"({"op":"slide_background_gradient","params":{"slideIds":["slide2"],"gradient":{"angle":45,"scaled":false,"stops":[{"position":0,"color":"lt1"},{"position":100,"color":"accent1"}]}}})"},
          {"slide_background_alpha",
           "Sets the transparency of slides' backgrounds.",
           {
               {"slideIds", "array of strings", Required, "the slides"},
               {"transparency", "integer", Required, "whole percent 0 (opaque) to 100"},
               {"hidden", {}, Unread, {}},
               {"gradient", {}, Unread, {}},
               {"name", {}, Unread, {}},
               {"data", {}, Unread, {}},
               {"tile", {}, Unread, {}},
           },
           "`slideIds`: the slides that changed.",
           R"({"op":"slide_background_alpha","params":{"slideIds":["slide2"],"transparency":30}})"},
          {"slide_background_picture",
           "Gives slides a picture background.",
           {
               {"slideIds", "array of strings", Required, "the slides"},
               {"name", "string", Required, "the picture's file name, for refusals"},
               {"data", "string", Required, "the picture's bytes in base64 (PNG, JPEG or GIF)"},
               {"tile", "object", Optional, "tile the picture: `{x, y, scaleX, scaleY, flip, align}`; stretched "
                                            "when absent"},
               {"transparency", {}, Unread, {}},
               {"hidden", {}, Unread, {}},
               {"gradient", {}, Unread, {}},
           },
           "`slideIds`: the slides that changed.",
           R"({"op":"slide_background_picture","params":{"slideIds":["slide2"],"name":"paper.png","data":"iVBORw0KGgo…"}})"},
          {"slide_hide_master_shapes",
           "Hides the master's and layout's graphics on slides, or shows them again.",
           {
               {"slideIds", "array of strings", Required, "the slides"},
               {"hidden", "boolean", Required, "true hides them"},
               {"transparency", {}, Unread, {}},
               {"gradient", {}, Unread, {}},
               {"name", {}, Unread, {}},
               {"data", {}, Unread, {}},
               {"tile", {}, Unread, {}},
           },
           "`slideIds`: the slides that changed.",
           R"({"op":"slide_hide_master_shapes","params":{"slideIds":["slide3"],"hidden":true}})"},

          // ---- header_footer ----------------------------------------------------------------
          {"header_footer_set",
           "Shows, changes or removes the date, footer and slide number of slides.",
           {
               {"slideIds", "array of strings", Optional, "the slides; all slides when absent"},
               {"date", "object or null", Optional, "`{\"text\", \"field\"}` (field `datetime`, `datetime1` … "
                                                    "`datetime13` keeps the date current); null removes it"},
               {"footer", "string or null", Optional, "the footer text; null removes it"},
               {"number", "boolean", Optional, "show the slide number"},
               {"skipTitle", "boolean", Optional, "true leaves title slides without them"},
           },
           "`slideIds`: the slides that changed.",
           R"({"op":"header_footer_set","params":{"footer":"Quarterly review","number":true,"skipTitle":true}})"},
          {"header_footer_notes",
           "Sets the header, footer, date and page number of the notes and handout pages.",
           {
               {"header", "string or null", Optional, "the header text; null removes it"},
               {"footer", "string or null", Optional, "the footer text; null removes it"},
               {"date", "object or null", Optional, "`{\"text\", \"field\"}`; null removes it"},
               {"pageNumber", "boolean", Optional, "show the page number"},
           },
           "`notes`: the notes header and footer settings.",
           R"({"op":"header_footer_notes","params":{"header":"Internal","pageNumber":true}})"},
          {"notes_master_edit",
           "Switches placeholders of the notes master on or off.",
           {
               {"placeholders", "object", Required, "kind → boolean, kinds `header`, `date`, `slideImage`, `body`, "
                                                    "`footer`, `pageNumber`"},
           },
           "`notesMaster`: `{placeholders}`.",
           R"({"op":"notes_master_edit","params":{"placeholders":{"header":false,"date":false}}})"},
          {"handout_master_edit",
           "Switches placeholders of the handout master on or off.",
           {
               {"placeholders", "object", Required, "kind → boolean, kinds `header`, `date`, `footer`, "
                                                    "`pageNumber`"},
           },
           "`handoutMaster`: `{placeholders}`.",
           R"({"op":"handout_master_edit","params":{"placeholders":{"pageNumber":false}}})"},

          // ---- comment ----------------------------------------------------------------------
          {"comment_add",
           "Adds a comment to a slide, pinned to an element or a point.",
           {
               {"slideId", "string", Required, kSlide},
               {"text", "string", Required, "the comment"},
               {"author", "string", Required, "who wrote it"},
               {"created", "string", Required, "when, ISO 8601: `2024-05-02T10:00:00Z`"},
               {"elementId", "string", Optional, "the element it is pinned to"},
               {"position", "object", Optional, "`{\"x\", \"y\"}` in EMU: the point it is pinned to, not with "
                                                "`elementId`; the slide's top left corner when both are absent"},
           },
           "`comment`: the new comment with its id.",
           R"({"op":"comment_add","params":{"slideId":"slide2","text":"Nice title","author":"Ben","created":"2024-05-03T09:30:00Z","position":{"x":914400,"y":914400}}})"},
          {"comment_reply",
           "Replies to a comment.",
           {
               {"slideId", "string", Required, kSlide},
               {"commentId", "string", Required, "the comment"},
               {"text", "string", Required, "the reply"},
               {"author", "string", Required, "who wrote it"},
               {"created", "string", Required, "when, ISO 8601"},
           },
           "`comment`: the comment with its replies.",
           R"({"op":"comment_reply","params":{"slideId":"slide3","commentId":"cm5","text":"Done","author":"Ben","created":"2024-05-03T09:31:00Z"}})"},
          {"comment_delete",
           "Deletes a comment, or one of its replies.",
           {
               {"slideId", "string", Required, kSlide},
               {"commentId", "string", Required, "the comment"},
               {"replyId", "string", Optional, "the reply to delete instead"},
           },
           "`comments`: the slide's comments.",
           R"({"op":"comment_delete","params":{"slideId":"slide3","commentId":"cm5"}})"},
          {"comment_edit",
           "Changes the text of a comment or of one of its replies.",
           {
               {"slideId", "string", Required, kSlide},
               {"commentId", "string", Required, "the comment"},
               {"text", "string", Required, "the new text"},
               {"replyId", "string", Optional, "the reply whose text changes instead"},
           },
           "`comment`: the comment with its replies.",
           R"({"op":"comment_edit","params":{"slideId":"slide3","commentId":"cm5","text":"Check the Q2 numbers"}})"},
          {"comment_resolve",
           "Marks a comment resolved, or open again.",
           {
               {"slideId", "string", Required, kSlide},
               {"commentId", "string", Required, "the comment"},
               {"resolved", "boolean", Required, "true resolves it"},
           },
           "`comment`: the comment after the request.",
           R"({"op":"comment_resolve","params":{"slideId":"slide3","commentId":"cm5","resolved":true}})"},
          {"comments_clear",
           "Deletes all comments of one slide, or of every slide.",
           {
               {"slideId", "string", Optional, "the slide; every slide when absent"},
           },
           "`slideIds`: the slides whose comments were deleted.",
           R"({"op":"comments_clear","params":{}})"},

          // ---- media ------------------------------------------------------------------------
          {"media_insert",
           "Adds a video or audio to a slide, shown by a poster picture.",
           {
               {"slideId", "string", Required, kSlide},
               {"name", "string", Required, "the file name, for refusals"},
               {"data", "string", Required, "the media's bytes in base64 (MP4, MOV, MP3, M4A or WAV)"},
               {"poster", "string", Required, "the poster picture's bytes in base64 (PNG, JPEG or GIF)"},
               {"kind", "string", Required, "`video` or `audio`"},
               {"placeholderId", "string", Optional, "an empty content placeholder the media takes the place of"},
               {"box", "object", Optional, "its transform; not with `placeholderId`"},
           },
           "`element`: the new picture element with its media link.",
           R"({"op":"media_insert","params":{"slideId":"slide2","name":"intro.mp4","data":"AAAAIGZ0eXBpc29t…","poster":"iVBORw0KGgo…","kind":"video","box":{"x":914400,"y":914400,"width":3657600,"height":2057400,"rotation":0}}})"},
          {"media_start",
           "Sets how a video or audio starts playing in the slide show.",
           {
               {"slideId", "string", Required, kSlide},
               {"elementId", "string", Required, "the video or audio"},
               {"start", "string", Required, "`in-click-sequence`, `automatically` or `when-clicked-on`"},
           },
           "`animations`: the slide's animations (the play animation is one of them).",
           R"({"op":"media_start","params":{"slideId":"slide3","elementId":"slide3-7","start":"automatically"}})"},
          {"media_options",
           "Sets playback options of a video or audio.",
           {
               {"slideId", "string", Required, kSlide},
               {"elementId", "string", Required, "the video or audio"},
               {"fullScreen", "boolean", Optional, "play full screen"},
               {"hideDuringShow", "boolean", Optional, "hide while not playing"},
               {"loop", "boolean", Optional, "play until stopped"},
               {"rewind", "boolean", Optional, "rewind after playing"},
               {"mute", "boolean", Optional, "no sound"},
               {"volume", "integer or null", Optional, "0 to 100000 (thousandths of a percent)"},
               {"fadeIn", "integer", Optional, "fade in, milliseconds"},
               {"fadeOut", "integer", Optional, "fade out, milliseconds"},
           },
           kMediaAnswer,
           R"({"op":"media_options","params":{"slideId":"slide3","elementId":"slide3-7","loop":true,"volume":50000}})"},
          {"media_trim",
           "Trims the start or end of a video or audio.",
           {
               {"slideId", "string", Required, kSlide},
               {"elementId", "string", Required, "the video or audio"},
               {"trimStart", "integer", Optional, "milliseconds cut from the start"},
               {"trimEnd", "integer", Optional, "milliseconds cut from the end"},
           },
           kMediaAnswer,
           R"({"op":"media_trim","params":{"slideId":"slide3","elementId":"slide3-7","trimStart":1000}})"},
          {"media_captions",
           "Sets the caption tracks of a video.",
           {
               {"slideId", "string", Required, kSlide},
               {"elementId", "string", Required, "the video"},
               {"tracks", "array", Required, "the tracks, each `{\"label\", \"lang\", \"vtt\"}` with the WebVTT text "
                                             "(starting `WEBVTT`); an empty list removes them"},
           },
           kMediaAnswer,
           R"({"op":"media_captions","params":{"slideId":"slide3","elementId":"slide3-7","tracks":[{"label":"English","lang":"en","vtt":"WEBVTT\n\n00:00.000 --> 00:02.000\nHello\n"}]}})"},
          {"media_bookmark_add",
           "Adds a bookmark at a time of a video or audio, named `Bookmark` and the next number.",
           {
               {"slideId", "string", Required, kSlide},
               {"elementId", "string", Required, "the video or audio"},
               {"time", "number", Required, "milliseconds from the start; one bookmark per time"},
               {"name", {}, Unread, {}},
           },
           kMediaAnswer,
           R"({"op":"media_bookmark_add","params":{"slideId":"slide3","elementId":"slide3-7","time":5000}})"},
          {"media_bookmark_remove",
           "Removes a bookmark of a video or audio.",
           {
               {"slideId", "string", Required, kSlide},
               {"elementId", "string", Required, "the video or audio"},
               {"name", "string", Required, "the bookmark's name"},
               {"time", {}, Unread, {}},
           },
           kMediaAnswer,
           R"({"op":"media_bookmark_remove","params":{"slideId":"slide3","elementId":"slide3-7","name":"Bookmark 1"}})"},

          // ---- picture ----------------------------------------------------------------------
          {"picture_insert",
           "Adds a picture to a slide, into an empty picture or content placeholder or into a box.",
           {
               {"slideId", "string", Required, kSlide},
               {"name", "string", Required, "the file name, for refusals"},
               {"data", "string", Required, "the picture's bytes in base64 (PNG, JPEG or GIF)"},
               {"placeholderId", "string", Optional, "an empty placeholder the picture fills"},
               {"box", "object", Optional, "its transform; not with `placeholderId`; the picture's natural size "
                                           "in the middle of the slide when both are absent"},
           },
           "`element`: the new picture with its id and `mediaId`.",
           R"({"op":"picture_insert","params":{"slideId":"slide2","name":"logo.png","data":"iVBORw0KGgo…"}})"},
          {"picture_crop",
           "Crops a picture.",
           {
               {"slideId", "string", Required, kSlide},
               {"elementId", "string", Required, "the picture"},
               {"crop", "object or null", Required, "`{\"left\", \"top\", \"right\", \"bottom\"}`: fractions of the "
                                                    "picture cut off each side; null removes the crop"},
               {"transform", "object", Optional, "any of x, y, width, height, rotation to change with it"},
           },
           kElementAnswer,
           R"({"op":"picture_crop","params":{"slideId":"slide3","elementId":"slide3-6","crop":{"left":0.1,"top":0,"right":0.1,"bottom":0}}})"},
          {"picture_transparency",
           "Sets a picture's transparency.",
           {
               {"slideId", "string", Required, kSlide},
               {"elementId", "string", Required, "the picture"},
               {"transparency", "integer", Required, "whole percent 0 (opaque) to 100"},
           },
           kElementAnswer,
           R"({"op":"picture_transparency","params":{"slideId":"slide3","elementId":"slide3-6","transparency":25}})"},
          {"shape_picture_fill",
           "Fills shapes with a picture.",
           {
               {"slideId", "string", Required, kSlide},
               {"elementIds", "array of strings", Required, "the shapes and text boxes"},
               {"name", "string", Required, "the picture's file name, for refusals"},
               {"data", "string", Required, "the picture's bytes in base64 (PNG, JPEG or GIF)"},
               {"tile", "object", Optional, "tile the picture: `{x, y, scaleX, scaleY, flip, align}`; stretched "
                                            "when absent"},
           },
           "`elementIds`: the elements that changed.",
           R"({"op":"shape_picture_fill","params":{"slideId":"slide3","elementIds":["slide3-4"],"name":"texture.png","data":"iVBORw0KGgo…"}})"},

          // ---- table ------------------------------------------------------------------------
          {"table_insert",
           "Adds an empty table, as wide as the slide's content area.",
           {
               {"slideId", "string", Required, kSlide},
               {"rows", "integer", Required, "1 to 75"},
               {"columns", "integer", Required, "1 to 75"},
           },
           "`element`: the new table with its id.",
           R"({"op":"table_insert","params":{"slideId":"slide2","rows":3,"columns":2}})"},
          {"table_row_insert",
           "Inserts an empty row into a table.",
           {
               {"slideId", "string", Required, kSlide},
               {"elementId", "string", Required, "the table"},
               {"index", "integer", Required, "where the row goes, 0 to the row count (at the end)"},
           },
           "`element`: the table.",
           R"({"op":"table_row_insert","params":{"slideId":"slide3","elementId":"slide3-5","index":2}})"},
          {"table_column_insert",
           "Inserts an empty column into a table.",
           {
               {"slideId", "string", Required, kSlide},
               {"elementId", "string", Required, "the table"},
               {"index", "integer", Required, "where the column goes, 0 to the column count (at the end)"},
           },
           "`element`: the table.",
           R"({"op":"table_column_insert","params":{"slideId":"slide3","elementId":"slide3-5","index":1}})"},
          {"table_style_options",
           "Switches the table style's special rows and columns on or off.",
           {
               {"slideId", "string", Required, kSlide},
               {"elementId", "string", Required, "the table"},
               {"firstRow", "boolean", Optional, "header row"},
               {"lastRow", "boolean", Optional, "total row"},
               {"bandRow", "boolean", Optional, "banded rows"},
               {"firstCol", "boolean", Optional, "first column"},
               {"lastCol", "boolean", Optional, "last column"},
               {"bandCol", "boolean", Optional, "banded columns"},
           },
           "`element`: the table.",
           R"({"op":"table_style_options","params":{"slideId":"slide3","elementId":"slide3-5","bandRow":false,"firstCol":true}})"},
          {"table_cell_size",
           "Sets row heights and column widths; the table's frame takes the new totals.",
           {
               {"slideId", "string", Required, kSlide},
               {"elementId", "string", Required, "the table"},
               {"rowHeights", "array", Optional, "`[{\"index\", \"size\"}]`, size in EMU"},
               {"columnWidths", "array", Optional, "`[{\"index\", \"size\"}]`, size in EMU"},
           },
           "`element`: the table.",
           R"({"op":"table_cell_size","params":{"slideId":"slide3","elementId":"slide3-5","columnWidths":[{"index":0,"size":3657600}]}})"},
          {"table_distribute",
           "Makes all rows, or all columns, of a table the same size.",
           {
               {"slideId", "string", Required, kSlide},
               {"elementId", "string", Required, "the table"},
               {"axis", "string", Required, "`rows` or `columns`"},
           },
           "`element`: the table.",
           R"({"op":"table_distribute","params":{"slideId":"slide3","elementId":"slide3-5","axis":"columns"}})"},
          {"table_cells_merge",
           "Merges a rectangle of cells into one; their texts are joined.",
           {
               {"slideId", "string", Required, kSlide},
               {"elementId", "string", Required, "the table"},
               {"from", "object", Required, "`{\"row\", \"column\"}`: one corner"},
               {"to", "object", Required, "`{\"row\", \"column\"}`: the opposite corner"},
           },
           "`element`: the table.",
           R"({"op":"table_cells_merge","params":{"slideId":"slide3","elementId":"slide3-5","from":{"row":0,"column":0},"to":{"row":0,"column":1}}})"},
          {"table_cell_split",
           "Splits a cell into a block of rows × columns.",
           {
               {"slideId", "string", Required, kSlide},
               {"elementId", "string", Required, "the table"},
               {"cell", "object", Required, "`{\"row\", \"column\"}`"},
               {"rows", "integer", Required, "rows it becomes, from 1"},
               {"columns", "integer", Required, "columns it becomes, from 1"},
           },
           "`element`: the table.",
           R"({"op":"table_cell_split","params":{"slideId":"slide3","elementId":"slide3-5","cell":{"row":1,"column":2},"rows":1,"columns":2}})"},

          // ---- table_format -----------------------------------------------------------------
          {"table_cell_format",
           "Sets the fill, borders and vertical anchor of table cells.",
           {
               {"slideId", "string", Required, kSlide},
               {"elementId", "string", Required, "the table"},
               {"anchor", "string", Optional, "`top`, `middle` or `bottom`"},
               {"fill", "string or null", Optional, "cell fill colour; null removes it"},
               {"borders", "object", Optional, "sides (`left`, `right`, `top`, `bottom`, `diagonalDown`, "
                                               "`diagonalUp`), each `{color, width, dash}` (width in EMU)"},
               {"cells", "array", Optional, "`[{\"row\", \"column\"}]`; every cell when absent"},
           },
           "`element`: the table.",
           R"({"op":"table_cell_format","params":{"slideId":"slide3","elementId":"slide3-5","fill":"accent1","cells":[{"row":0,"column":0},{"row":0,"column":1}]}})"},
          {"table_text_format",
           "Sets the alignment, margins and text direction of table cells.",
           {
               {"slideId", "string", Required, kSlide},
               {"elementId", "string", Required, "the table"},
               {"align", "string", Optional, "`left`, `center`, `right` or `justify`"},
               {"insets", "object", Optional, "`{left, top, right, bottom}` margins in EMU"},
               {"vertical", "string", Optional, "`horz`, `vert`, `vert270`, …"},
               {"cells", "array", Optional, "`[{\"row\", \"column\"}]`; every cell when absent"},
               {"range", "object", Optional, "`{\"start\", \"end\"}`: only the paragraphs of this range of one cell"},
           },
           "`element`: the table.",
           R"({"op":"table_text_format","params":{"slideId":"slide3","elementId":"slide3-5","align":"center","cells":[{"row":0,"column":2}]}})"},

          // ---- graphic_frame ----------------------------------------------------------------
          {"chart_insert",
           "Adds a sample column chart in the theme's colours.",
           {
               {"slideId", "string", Required, kSlide},
           },
           "`element`: the new chart with its id.",
           R"({"op":"chart_insert","params":{"slideId":"slide2"}})"},
          {"smartart_insert",
           "Adds a sample SmartArt diagram of five boxes.",
           {
               {"slideId", "string", Required, kSlide},
           },
           "`element`: the new diagram with its id.",
           R"({"op":"smartart_insert","params":{"slideId":"slide2"}})"},
          {"smartart_convert",
           "Turns the paragraphs of a shape or text element into a row of SmartArt boxes in its place.",
           {
               {"slideId", "string", Required, kSlide},
               {"elementId", "string", Required, "the shape or text element"},
           },
           "`element`: the diagram.",
           R"({"op":"smartart_convert","params":{"slideId":"slide3","elementId":"slide3-3"}})"},
          {"equation_insert",
           "Adds an equation.",
           {
               {"slideId", "string", Required, kSlide},
               {"text", "string", Optional, "the equation's text"},
           },
           "`element`: the new equation with its id.",
           R"({"op":"equation_insert","params":{"slideId":"slide2","text":"E = mc^2"}})"},

          // ---- picture_compress -------------------------------------------------------------
          {"picture_compress",
           "Recompresses PNG pictures to a resolution, keeping new bytes only where they are smaller. On a "
           "document opened from a package the session supplies the package's pictures.",
           {
               {"ppi", "integer", Required, "pixels per inch: 96, 150 or 220"},
               {"discardCropped", "boolean or null", Optional, "cut off the cropped-away parts of pictures"},
               {"slideId", "string or null", Optional, "only this slide's pictures"},
               {"elementIds", "array of strings or null", Optional, "only these pictures of that slide"},
               {"media", "array or null", Optional, "`[{\"mediaId\", \"data\"}]`: bytes of pictures the document "
                                                    "does not hold; set by the session for an opened package"},
           },
           "`parts`: `[{mediaId, was, now}]` byte sizes per picture; `was` and `now`: their sums.",
           R"({"op":"picture_compress","params":{"ppi":150}})"},
      },
      kRecipes,
      refusal_notes(),
  };
  // Hands out the stored object by reference, so the large lists are not copied per call.
  return kNotes;
}

}  // namespace slides::tools
