// The open document of a session: the deck, its history, its media and the
// counters from which new ids are made.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "base/json/value.h"
#include "base/result.h"
#include "base/undo_log.h"
#include "document/element_versions.h"
#include "document/slide_id_list.h"
#include "model/deck.h"

namespace slides::document {

// The refusal of an operation: a kebab-case code, an English reason, and the
// index of the failing step when the request was a history batch.
struct DocumentError {
  std::string_view code;
  std::string reason;
  std::optional<uint64_t> rev;
  std::optional<size_t> step;
  bool operator==(const DocumentError&) const = default;
};

DocumentError document_error(std::string_view code, std::string reason);
// A request refused for what its parameters say ("invalid-params"), or for
// the element they name ("invalid-element").
inline DocumentError invalid_params(std::string reason) { return document_error("invalid-params", std::move(reason)); }
inline DocumentError invalid_element(std::string reason) { return document_error("invalid-element", std::move(reason)); }

template <class T>
using DocResult = Result<T, DocumentError>;

// What the core document needs to know of one catalogue row.
struct OperationFlags {
  bool writes = false;
  bool batchable = false;
};
// Looks an operation name up in the catalogue (exact bytes); none for names outside it.
using OperationLookup = std::function<std::optional<OperationFlags>(std::string_view)>;

// Slides in the history are shared and never changed once recorded.
using SlidePtr = std::shared_ptr<const model::Slide>;
using ElementPtr = std::shared_ptr<const model::Element>;

// The look of a master that a theme edit changes.
struct MasterLook {
  std::optional<model::ColorMapping> colorMap;
  std::string name;
  std::string themeId;
  std::string background;
  std::optional<model::BackgroundGradient> backgroundGradient;
  std::optional<model::PictureFill> backgroundPicture;
  std::optional<uint8_t> backgroundStyle;
  std::optional<model::ThemeColorRef> backgroundTheme;
  std::optional<model::StyleReference> backgroundRef;
  bool operator==(const MasterLook&) const = default;
};

// The background of a layout, which a theme edit may change.
struct LayoutLook {
  std::optional<std::string> background;
  std::optional<model::BackgroundGradient> backgroundGradient;
  std::optional<model::PictureFill> backgroundPicture;
  std::optional<model::ThemeColorRef> backgroundTheme;
  std::optional<model::StyleReference> backgroundRef;
  bool operator==(const LayoutLook&) const = default;
};

// The theme-wide state that a theme edit changes: the theme, master themes and table styles,
// and, when the step holds them, the masters' and layouts' looks (by position)
// and the text styles of the slides' text elements. A step that also replaces
// the layouts, masters or slides whole leaves those parts to that change.
struct ThemeState {
  model::Theme theme;
  std::vector<model::Theme> masterThemes;
  // Their fills linked to theme colours follow the theme.
  std::vector<model::TableStyle> tableStyles;
  bool withLooks = true;
  std::vector<MasterLook> masters;
  std::vector<LayoutLook> layouts;
  // (slide position, element position, style) of every text element.
  struct TextStyleAt {
    size_t slide = 0;
    size_t element = 0;
    model::TextStyle style;
    bool operator==(const TextStyleAt&) const = default;
  };
  bool withStyles = true;
  std::vector<TextStyleAt> textStyles;
  // With the styles: the ids of the deck's slides, by position, as the
  // state was taken (which slides a step between two states restyles).
  std::vector<std::string> slideIds;
  // Two states are equal in what they restore: the slide ids aside.
  bool operator==(const ThemeState& other) const {
    return theme == other.theme && masterThemes == other.masterThemes && tableStyles == other.tableStyles &&
           withLooks == other.withLooks && masters == other.masters && layouts == other.layouts &&
           withStyles == other.withStyles && textStyles == other.textStyles;
  }
};

// The layouts, masters and slides of a deck as one step of the history holds
// them: each record shared, so that consecutive steps (and the two sides of
// one) hold a record they both have once.
struct LayoutsState {
  std::vector<std::shared_ptr<const model::Layout>> layouts;
  std::vector<std::shared_ptr<const model::Master>> masters;
  std::vector<SlidePtr> slides;
};

struct DeckChange;
class ElementIndex;
struct ElementThemeLook;
using ChangePtr = std::shared_ptr<const DeckChange>;

namespace change {
struct InsertSlide { size_t index = 0; SlidePtr slide; };
struct RemoveSlide { size_t index = 0; SlidePtr slide; };
struct MoveSlide { size_t from = 0; size_t to = 0; };
struct ReplaceSlide { size_t index = 0; SlidePtr before; SlidePtr after; };
struct SetPageSize { model::PageSize before, after; };
struct SetFirstSlideNumber { std::optional<uint32_t> before, after; };
struct SetReadOnlyRecommended { std::optional<bool> before, after; };
struct SetNotesSize { std::optional<model::PageSize> before, after; };
struct SetShow { std::optional<model::ShowSettings> before, after; };
struct SetCustomShows { std::vector<model::CustomShow> before, after; };
struct SetNotesHeaderFooter { std::optional<model::NotesHeaderFooter> before, after; };
struct SetMasterPlaceholders { bool handout = false; std::optional<model::NotesMaster> before, after; };
struct ApplyTransitionToAll { std::vector<model::Transition> before; model::Transition after; };
struct SetThemeState { std::shared_ptr<const ThemeState> before, after; };
struct ClearComments { std::vector<std::pair<size_t, std::vector<model::Comment>>> slides; };
struct ReplaceSlideList { std::vector<SlidePtr> before, after; };
struct InsertSlides { size_t index = 0; std::vector<SlidePtr> slides; };
// One run of slide ids that a change of the slide list replaced in one
// section's list: at `at` of the list before the change, which held
// `listSize` ids, `removed` gave way to `inserted`.
struct SectionSlidesEdit {
  size_t section = 0;
  size_t listSize = 0;
  size_t at = 0;
  std::vector<std::string> removed, inserted;
};
// A change of the slide list (`inner`) with what it did to the sections'
// slides: the edits, in the order of their sections and then of their places,
// none overlapping another. The sections themselves stay as they are.
struct SetSections {
  ChangePtr inner;
  size_t sectionCount = 0;
  std::vector<SectionSlidesEdit> edits;
};
struct ReorderSlides {
  std::optional<std::vector<std::string>> beforeOrder, afterOrder;
  std::vector<model::Section> before, after;
};
// An element as a step left or found it: states of one element that
// consecutive steps keep share what they have in common (element_versions.h).
struct ElementState { size_t index = 0; ElementVersion element; };
struct ElementChange {
  std::optional<ElementState> before, after;
  std::string elementId;
  // The look the deck showed the copy in that left the slide when the step was
  // last applied (the before copy after a commit or redo, the after copy after
  // an undo), so that bringing it back can follow a theme change made since.
  std::shared_ptr<const ElementThemeLook> leftIn;
};
// A comment that an undo or redo unpinned from an element it took away, with
// the anchor it had, so that bringing the element back pins it again.
struct UnpinnedComment {
  std::string commentId;
  std::string elementId;
  std::optional<model::SlidePoint> position;
};
struct EditElements {
  std::string slideId;
  std::vector<ElementChange> changes;
  std::vector<UnpinnedComment> unpinned;
};
struct Batch { std::vector<DeckChange> changes; };
// The element before and after the edit are kept as states that consecutive
// edits of one element share (see element_versions.h); without them
// (`hasCopies` false) the step splices the text alone.
struct TextSplice {
  bool hasCopies = false;
  uint64_t start = 0;
  ElementVersion before, after;
  std::string slideId, elementId, removed, inserted;
};
struct SetLayoutsState { std::shared_ptr<const LayoutsState> before, after; };
// The speaker notes of one slide, the only thing the step changed.
struct SetNotes { std::string slideId, before, after; };
}  // namespace change

struct DeckChange {
  using Kind = std::variant<change::InsertSlide, change::RemoveSlide, change::MoveSlide, change::ReplaceSlide,
                            change::SetPageSize, change::SetFirstSlideNumber, change::SetReadOnlyRecommended,
                            change::SetNotesSize, change::SetShow, change::SetCustomShows,
                            change::SetNotesHeaderFooter, change::SetMasterPlaceholders,
                            change::ApplyTransitionToAll, change::SetThemeState, change::ClearComments,
                            change::ReplaceSlideList, change::InsertSlides, change::SetSections,
                            change::ReorderSlides, change::EditElements, change::Batch, change::TextSplice,
                            change::SetLayoutsState, change::SetNotes>;
  Kind kind;

  // A change of any one kind: DeckChange{change::MoveSlide{1, 3}}.
  template <class C>
    requires(!std::is_same_v<std::remove_cvref_t<C>, DeckChange> && std::is_constructible_v<Kind, C &&>)
  DeckChange(C&& change) : kind(std::forward<C>(change)) {}
  // Copying, moving and destruction are compiled once (core_document.cpp):
  // the history copies and drops changes in most files of the layer.
  DeckChange();
  DeckChange(const DeckChange& other);
  DeckChange(DeckChange&& other) noexcept;
  DeckChange& operator=(const DeckChange& other);
  DeckChange& operator=(DeckChange&& other) noexcept;
  ~DeckChange();
};

struct HistoryEntry {
  std::optional<std::string> author;
  DeckChange change;
  uint64_t rev = 0;
  // The table cells that the step's duplicates and pastes copied: the entry
  // holds them (in the copies it brings back or takes away) while the history
  // holds it.
  uint64_t copiedCells = 0;
  // What the program held more once the request that made the step was done,
  // as the session measured it: about what letting the entry go gives back.
  uint64_t heldBytes = 0;
};

struct MediaItem {
  std::string id;
  std::shared_ptr<const std::string> data;  // shared between copies of the document
  std::string contentType;
};

struct SharedRevisionInputs;  // see changes.cpp

// The revision inputs as of the last update, as compact JSON texts.
struct RevisionSnapshot {
  std::string deck;
  std::map<std::string, std::string> layouts;
  std::map<std::string, std::string> masters;
  std::map<std::string, std::string> slides;
  // The deck's parts that the three texts above were made from: while they
  // are equal to the deck's, so are the texts, without making them again.
  std::shared_ptr<const SharedRevisionInputs> sharedInputs;
};

struct RevisionState {
  RevisionSnapshot snapshot;
  std::map<std::string, uint64_t> slideRevisions;
  // The copy of the deck's fields (CoreDocument::deckFields) that the
  // snapshot's shared inputs were last known to be made from, and those
  // inputs: while both are still the ones held, a deck whose fields equal
  // that copy gives those inputs, which then need no comparison of their own.
  std::weak_ptr<const model::Deck> inputsKnownFor;
  std::weak_ptr<const SharedRevisionInputs> inputsKnown;
};

// Slide values by slide id.
using SlideValueMap = std::unordered_map<std::string, json::Value>;

class OpenedSlides;

// The most table cells that the copies made by duplicates and pastes may hold
// in a document and its history, all together: a copy an undo took away and
// the redo stack let go no longer counts. A cell with a word of text and four
// borders takes some 3.7 KB of a session once copied (in the deck, in the
// history and in the slide's value), so the copies stay within 2 GB however
// large the tables copied; a copy past it is refused, and the session goes on.
// Far above what a session copies of a real deck: a slide with a table of
// 75 x 75, the largest one made here, duplicated 88 times.
inline constexpr uint64_t kMaxCopiedTableCells = 500'000;

struct CoreDocument {
  std::optional<model::Deck> deck;
  std::vector<HistoryEntry> undo;
  std::vector<HistoryEntry> redo;
  std::optional<std::string> author;
  uint64_t next_id = 1;
  std::map<std::string, uint64_t> element_counters;
  std::vector<MediaItem> media;
  uint64_t next_media_number = 1;
  std::set<std::string> package_parts;
  // While the session serves a picture_compress: the bytes of the pictures of
  // the package the deck was opened from, by media id (none for any other
  // id), in place of the request's own "media" list. Unset otherwise.
  std::function<std::optional<std::string_view>(std::string_view media_id)> source_pictures;
  // While the session serves a paste: the bytes of a part of the package the
  // deck was opened from, by part name (none where it holds no such part).
  // Unset otherwise.
  std::function<std::optional<std::string_view>(std::string_view part)> source_part;
  // A copied element, by id, to the id of the element it was first copied
  // from: a pasted element this document holds, and every element of a
  // duplicated slide; a duplicated slide, by id, to the slide first copied.
  // A save carries the origin's markup over to the copy.
  std::map<std::string, std::string> element_origins;
  // A slide that a duplicate or a paste made, by id, to the id of the slide it
  // was first copied from: what the read of that slide left out of the deck
  // is declared unsaved for the copy.
  std::map<std::string, std::string> slide_origins;
  std::optional<RevisionState> revisions;
  std::map<std::string, uint32_t> media_durations;
  std::optional<uint64_t> undoneTextStep;
  // Each slide's value as of the last writing request, by slide id; built whole
  // when absent, so that a request serialises only the slides it touched. Each
  // is a shared tree (json::Value::shared): an answer that holds a slide's
  // value, a whole deck's included, shares it instead of copying it. Looked up
  // by hash: a whole deck's answer looks up every slide. A null value stands
  // for a slide equal to its namesake in openedSlides, whose value (and
  // revision text) is made from there when a request first needs it.
  std::optional<SlideValueMap> slideValues;
  // The slides as the document was opened, for the saves and the values
  // above: the history copies each before its first change (opened_slides.h).
  std::shared_ptr<OpenedSlides> openedSlides;
  // The slide ids in deck order as of the last writing request, kept with
  // slideValues so that a request need not list them again.
  SlideIdList slideIds;
  // Of that list, as of the deck's revision slideIdPlacesRev, every place of
  // each slide id the last writing request found it at: the next request
  // knows where its slides stand without searching the list for them.
  std::vector<std::pair<std::string, std::vector<size_t>>> slideIdPlaces;
  uint64_t slideIdPlacesRev = 0;
  // The same ids as a text list (json::TextList), which a reply writes in one
  // append and weighs as one number, as of the deck's revision
  // slideIdListRev; null where not known. A request that adds one slide puts
  // it in step in place, and its answer and its report share it.
  json::Value slideIdList;
  uint64_t slideIdListRev = 0;
  // The deck's fields (its slides left out) as of the last writing request,
  // kept with slideValues: a request compares the fields with them afterwards
  // rather than copying them before it runs.
  std::shared_ptr<const model::Deck> deckFields;
  // Whether a step holding a text splice was ever committed; until then no step
  // of the history has offsets that an edit must move.
  bool textSplicesRecorded = false;
  // While a history batch runs, the height the undo stack had when it began:
  // typing in the batch joins no step from before it, so that the batch's one
  // step holds all that its steps changed.
  std::optional<size_t> batchFloor;
  // The texts that the history's splices name, as the requests left them, by
  // slide and element id (see splice_offsets.h): a request finds what such a
  // text was before it from here rather than copying every one of them. Kept
  // for one deck at one revision; anything else drops it.
  struct SpliceTexts {
    bool held = false;
    const model::Deck* deck = nullptr;
    uint64_t rev = 0;
    // Each text by its slide's id and its own; none where the deck holds no
    // such text.
    std::unordered_map<std::string, std::unordered_map<std::string, std::optional<std::string>>> slides;
  };
  SpliceTexts spliceTexts;
  // The look the last committed element step noted for a copy it took off a
  // slide; the next steps share it where they note an equal one, so that a long
  // run of edits under one theme keeps a single copy.
  std::shared_ptr<const ElementThemeLook> lastShownLook;
  // Reports every change from the whole deck, serialised before and after.
  bool wholeDeckReports = false;
  // The value that the request being served made of a slide it added, for
  // its answer, with the slide as it made it: the request's report takes the
  // value from here rather than serialising the slide again, when the deck
  // holds that slide so. Cleared when the request is done.
  struct MadeSlideValue {
    std::shared_ptr<const model::Slide> slide;
    json::Value value;
  };
  std::optional<MadeSlideValue> madeSlideValue;
  // Set by the request entry around the dispatch of a request whose slide values
  // it keeps: an undo or redo then leaves its answer's "deck" null, and the
  // entry puts the deck's value there from those slide values once it has
  // brought them up to date, instead of serialising every slide again.
  bool deckAnswerDeferred = false;
  // The heldBytes of the redo entries that the request being served let go
  // (a new step clears the redo stack): its log holds them until it is done.
  uint64_t redoLetGo = 0;
  // The operation catalogue the document checks names against.
  OperationLookup operations;
  // The log of the request being served, when its caller wants a request that
  // fails for want of memory taken back: every change of the document's state
  // adds to it first. Copies of the document log nothing.
  UndoLogHandle undo_log;
  // Where the open deck's elements stand by id, while an owner that makes every
  // change through the document keeps one (see element_index.h): the requests
  // keep one from one to the next. Copies of the
  // document hold none.
  std::shared_ptr<ElementIndex> element_index;
  // The table cells that requests have made (new tables, inserted rows and
  // columns, split cells, pasted and copied tables), only rising: a history
  // batch charges each step for the cells it made.
  uint64_t table_cells_made = 0;
  // The table cells that the duplicates and pastes of the request being served
  // have copied so far: its commit hands them to the entry it pushes
  // (HistoryEntry::copiedCells). The copies the document and its history hold
  // take at most table_cells_copy_limit cells (kMaxCopiedTableCells unless a
  // test sets less), see charge_copied_cells.
  uint64_t table_cells_copying = 0;
  uint64_t table_cells_copy_limit = kMaxCopiedTableCells;
};


// The cells of a table element (none for other kinds), and of the tables among the elements.
uint64_t table_cells(const model::Element& element);
uint64_t table_cells(const std::vector<model::Element>& elements);
// Counts the cells of the tables among the elements as made by the request.
void note_table_cells_made(CoreDocument& document, const std::vector<model::Element>& elements);
// The table cells of the copies that the document and its history hold: those
// the entries of both stacks copied, and those the request being served has.
uint64_t copied_table_cells_held(const CoreDocument& document);
// Counts `cells` as copied by the request's duplicate or paste; a refusal
// naming the limit, with nothing counted, when the copies held would pass it
// (the redo stack left out: the commit that follows the copy empties it).
std::optional<DocumentError> charge_copied_cells(CoreDocument& document, uint64_t cells);

// Before an entry of one of the document's maps is set: the log of the request,
// if there is one, learns how to put the entry back.
template <class Map>
void note_map_entry(CoreDocument& document, Map& map, const typename Map::key_type& key) {
  UndoLog* log = document.undo_log.get();
  if (log == nullptr) return;
  std::optional<typename Map::mapped_type> old;
  if (auto found = map.find(key); found != map.end()) old = found->second;
  log->add([&map, key, old = std::move(old)] {
    if (old) map.insert_or_assign(key, *old);
    else map.erase(key);
  });
}

// A copy of the document; requests applied to it never reach the original.
// History records and media bytes are immutable and shared between the two.
// The copy shares the slides kept as opened: its history keeps into them as
// the original's does, a slide as it stands, which is as opened until a change
// reaches it. A slide changed by other ways is put in by put_slide_past_history.
CoreDocument clone_document(const CoreDocument& document);

// Puts the slide in place of the document's slides of its id by hand, past the
// history (as a working copy takes back slides it edited apart): the slide as
// opened is kept first, and the slide's value is made afresh.
void put_slide_past_history(CoreDocument& document, const model::Slide& slide);

CoreDocument empty_document(OperationLookup operations);
CoreDocument open_document(model::Deck deck, OperationLookup operations);

// The ids of the slides, in order.
std::vector<std::string> slide_ids_of(const model::SlideList& slides);
SlideIdList slide_id_list_of(const model::SlideList& slides);

// The deck's slide ids as a text list, once the request being served has
// committed a step that put a slide at `index`: the document's list,
// where it lists the deck as the step found it, with the id put in (in place
// while no answer holds it), else made from the deck. The document keeps it.
json::Value slide_id_list_after_insert(CoreDocument& document, size_t index);
// Forgets the document's text list of slide ids, and the places of ids in its list.
inline void forget_slide_id_list(CoreDocument& document) {
  document.slideIdList = json::Value();
  document.slideIdPlaces.clear();
}

// Whether two slide ids are one, compared from their last byte, where the
// ids of one deck mostly differ ("slide12", "slide13"): a request searches
// the lists of a long deck's ids several times over.
inline bool same_slide_id(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = a.size(); i-- > 0;) {
    if (a[i] != b[i]) return false;
  }
  return true;
}
// How many ids two lists of slide ids share at their start and, after those,
// at their end.
std::pair<size_t, size_t> common_slide_id_ends(const SlideIdList& a, const SlideIdList& b);
std::vector<std::string> document_slide_ids(const CoreDocument& document);

// The open deck; a missing one is a broken invariant.
model::Deck& open_deck(CoreDocument& document);
const model::Deck& open_deck(const CoreDocument& document);

// "{prefix}{n}" from the shared counter, which then rises; refuses when the counter is spent.
DocResult<std::string> take_next_id(CoreDocument& document, std::string_view prefix);
// Whether a slide id is one the shared counter gave at or after the count
// `since`: the counter stands above the number of every slide id of the
// deck that it did not give, so no slide but the one it was taken for holds it.
bool slide_id_taken_since(std::string_view id, uint64_t since);
// "{slideId}-{g}{n}" from the slide's element counter. A slide without a
// counter takes it from the deck's slide of its id; `fresh`: the id was just
// taken from the shared counter, so no slide of the deck holds it yet.
DocResult<std::string> new_element_id(CoreDocument& document, const std::string& slide_id, bool group,
                                      bool fresh = false);

ThemeState capture_theme_state(const model::Deck& deck, bool looks = true, bool styles = true);
void restore_theme_state(const ThemeState& state, model::Deck& deck);
// The deck's layouts, masters and slides; each record equal to the one of its
// id in `held` (a state the history holds) is shared with it, not copied.
LayoutsState capture_layouts_state(const model::Deck& deck, const LayoutsState* held = nullptr);
// The same of a deck to be let go: the records not shared are moved, not
// copied, and the deck keeps its other fields.
LayoutsState capture_layouts_state(model::Deck&& deck, const LayoutsState* held = nullptr);
// Puts the state in the deck. `from`, when given, is the state the deck holds
// now: a slide both states share (one record) stays as the deck holds it.
void restore_layouts_state(const LayoutsState& state, model::Deck& deck, const LayoutsState* from = nullptr);
// The slides of `to` put in the deck, which holds those of `from`: a slide both
// lists share (one record) stays as the deck holds it; lists of another
// length than the deck's are copied whole. What is put in place is copied
// first, so that a failed copy leaves the deck as it was.
void replace_slides(model::Deck& deck, const std::vector<SlidePtr>& from, const std::vector<SlidePtr>& to);

}  // namespace slides::document
