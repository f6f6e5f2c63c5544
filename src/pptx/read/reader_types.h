// What every reader of a presentation package shares: the notes of a load, the
// reader's error with its texts, the per-part context that the shape-tree
// readers work in, and the shape-tree entry points that the presentation reader
// calls for every master, layout and slide.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/memory_budget.h"
#include "model/deck.h"
#include "model/element.h"
#include "model/table.h"
#include "model/text.h"
#include "model/theme.h"
#include "opc/package.h"
#include "opc/xml.h"

namespace slides::opc {
struct Relationship;
}  // namespace slides::opc

namespace slides::drawingml {
struct ParsedTheme;
struct CharacterProperties;
}  // namespace slides::drawingml

namespace slides::pptx {

// One note of a reader (and of the writers, whose notes become "unsaved").
//   location: the model id of the master, layout, theme or slide concerned,
//             "presentation", or a part name such as "/docProps/core.xml";
//   kind:     a lower-case kebab-case code ("page-size-default", …);
//   name:     a detail (a relationship id, a part name, an element name) or "".
struct LoadNote {
  std::string location;
  std::string kind;
  std::string name;
  bool operator==(const LoadNote&) const = default;
};

// The most table cells that one load makes beyond what the markup holds, and
// chart cache slots beyond their points, that one load reads (see LoadNotes).
// A cell takes some 750 bytes of the model and as much again in a session, so
// the cells a whole load makes out of nothing stay near 100 MB; a real deck
// makes few (its rows hold their cells). Real data leaves few slots empty
// beyond the ones that come free with its points.
inline constexpr uint64_t kMaxLoadTableCells = 100'000;
// The bytes of a table's markup that pay for one cell it holds: a real table
// writes many more for each (an empty cell written by the save takes 87), so
// its cells cost nothing of the allowance above, while a grid of
// bare cells pays for few.
inline constexpr uint64_t kMarkupBytesPerCell = 32;
inline constexpr uint64_t kMaxLoadChartSpareSlots = uint64_t{1} << 16;
// The most bytes of markup that one load reads again from parts it has read
// before: a chart, comments or diagram drawing part that several relationships
// name gives each of them a copy of what it holds, so a part named thousands
// of times would make thousands of copies. A real deck names such a part once,
// or a few times at most.
inline constexpr uint64_t kMaxLoadReadAgainBytes = uint64_t{32} << 20;

// The stroke an ink part holds (defined with the InkML reader).
struct InkReading;

// The note holder of one load: what was dropped (skipped) and what was kept
// only approximately (approximated), each in the order recorded. One exists per
// load, owned by the presentation reader and lent to every reader.
//
// The shape-tree readers keep two load-wide tables here as well (run templates
// and paragraph run defaults, keyed by element id); they travel with the notes
// into the load result for the save pipeline.
struct LoadNotes {
  std::vector<LoadNote> skipped;
  std::vector<LoadNote> approximated;
  // What the markup may still make the load hold, all parts together: the
  // table cells that the markup does not hold (rows padded to the grid, bare
  // cells beyond what the table's bytes pay for), and the chart cache slots
  // beyond the points the caches list.
  uint64_t table_cells_left = kMaxLoadTableCells;
  uint64_t chart_slots_left = kMaxLoadChartSpareSlots;
  // What the slide readers may still read again of the parts they reach through
  // relationships (see take_part_read), and the parts they have read so far.
  uint64_t read_again_left = kMaxLoadReadAgainBytes;
  std::set<std::string, std::less<>> parts_read;
  // Set once the program holds more than its memory budget while the load
  // runs (see within_budget): from then on the readers read nothing more, and
  // the load fails at the next part.
  bool over_budget = false;
  // What the program held when it first passed the budget, for the refusal.
  uint64_t held_past_budget = 0;
  // The times the budget stopped a piece of work when the load began
  // (memory_budget_stops): a part whose tree the XML reader did not build for
  // the budget fails the load, whichever reader asked for it.
  uint64_t budget_stops_at_start = memory_budget_stops();
  // The ink parts read so far, by name, as read: a part that several content
  // parts draw is read once (every drawing after the first takes its bytes
  // from the allowance above, as a chart part does).
  std::map<std::string, std::shared_ptr<const InkReading>, std::less<>> ink_readings;
  // The digests of the parts that graphic frames embed, by part name: the
  // frames that embed one part share its digest, worked out once if at all.
  std::map<std::string, model::PartDigest, std::less<>> part_digests;
  // Element id to the run defaults of its paragraphs (one per line of the
  // text, a line break starting one), kept when one of them is not blank.
  std::map<std::string, std::vector<model::TextRun>, std::less<>> paragraph_run_defaults;
  // Element id to the run template of a drawn shape, kept when not blank.
  std::map<std::string, model::TextRun, std::less<>> shape_run_templates;
};

// Appends a note to the skipped list. Never merges, never fails.
void record_fallback_note(LoadNotes& notes, std::string_view location, std::string_view kind,
                          std::string_view name);
// Appends a note to the approximated list.
void record_fidelity_note(LoadNotes& notes, std::string_view location, std::string_view kind,
                          std::string_view name);

// Whether a part that a slide reader reaches through a relationship may be read
// now: its first read in the load may, and every later read takes the part's
// bytes from the load's allowance (LoadNotes::read_again_left). A read beyond
// the allowance must not happen: the note "part-read-again" naming the part is
// recorded at `location` among the skipped notes, and false returned. A part
// the package lacks costs nothing (its reader notes that on its own).
bool take_part_read(LoadNotes& notes, const opc::Package& package, std::string_view part,
                    std::string_view location);

// Whether the load may read on: what the program holds is within its memory
// budget (base/memory_budget.h), and no part of the load was left unread for
// the budget (a tree the XML reader did not build, whichever reader asked for
// it, stops the load as well). Once it is not, the answer stays false for
// the rest of the load, which the presentation reader then refuses
// (ReadError::over_budget). Asked for every element and table cell read.
inline bool within_budget(LoadNotes& notes) {
  if (notes.over_budget) return false;
  if (memory_budget_stops() != notes.budget_stops_at_start) {
    notes.over_budget = true;
    notes.held_past_budget = memory_budget_stop_held();
  } else if (!within_memory_budget()) {
    notes.over_budget = true;
    notes.held_past_budget = heap_bytes_held();
  }
  return !notes.over_budget;
}

// Whether a reader that has no notes at hand may add one more piece to what
// it builds from one element (a run of a text, ...): what the program holds
// is within its memory budget. Past it the reader stops, and the stop is
// counted (memory_budget_stops), so that within_budget then fails the load.
inline bool room_to_read_on() noexcept {
  if (within_memory_budget()) return true;
  count_memory_budget_stop(heap_bytes_held());
  return false;
}

// Why a package could not be read at all. Everything short of these becomes a
// note and the read goes on.
struct ReadError {
  enum class Kind {
    PackageFailure,   // package: the package container's error, its text unchanged
    Xml,              // part, message: a part that is not XML we read
    ThemeFailure,     // message: the theme parser's own text
    NotPresentation,  // message: why the package is no presentation
    Corrupt,          // part, message: a part that parses but breaks a rule its reader needs
    OverBudget,       // message: the program held more than its memory budget while reading
  };

  Kind kind = Kind::NotPresentation;
  opc::PackageError package;
  std::string part;
  std::string message;

  static ReadError package_failure(opc::PackageError error);
  static ReadError xml(std::string part, std::string message);
  static ReadError theme_failure(std::string text);
  static ReadError not_presentation(std::string message);
  static ReadError corrupt(std::string part, std::string detail);
  // What the program holds (by default what it holds now) and its budget, in the message.
  static ReadError over_budget(uint64_t held = heap_bytes_held());

  bool operator==(const ReadError&) const = default;
};

// The user-visible text: the package error's own text, "часть {} не XML: {}",
// the theme error's own text, "пакет не презентация: {}",
// "часть {} повреждена: {}" or the budget's text (texts::kReadOverBudget).
std::string display_read_error(const ReadError& error);

template <class T>
using ReadResult = Result<T, ReadError>;

// What reading a package gives: the deck, the notes in the order recorded, and
// the kinds of parts read, each once in the order first read ("presentation"
// first, then among "theme", "master", "layout", "comments", "slide").
struct LoadResult {
  model::Deck deck;
  std::vector<LoadNote> skipped;
  std::vector<LoadNote> approximated;
  std::vector<std::string> parts;
  // The load-wide tables of the shape-tree readers (see LoadNotes), handed to
  // the slide writers of a save.
  std::map<std::string, std::vector<model::TextRun>, std::less<>> paragraph_run_defaults;
  std::map<std::string, model::TextRun, std::less<>> shape_run_templates;
  // The part each slide of the deck was read from, in deck order.
  std::vector<std::string> slide_parts;
};

// A text style as the readers use it: the default run properties (a:defRPr)
// of its nine levels, level 1 first, the level-1 paragraph alignment and the
// direction each level states; read from p:defaultTextStyle, p:titleStyle, p:bodyStyle, p:otherStyle or a
// placeholder's a:lstStyle.
struct TextStyleLevels {
  std::vector<drawingml::CharacterProperties> levels;
  std::optional<model::ParagraphAlign> align;
  model::LevelDirections directions;
  model::LevelAligns aligns;
};
// What the read keeps per master and per layout beside their model records, and
// one master or layout placeholder shape as read (defined with the master and
// layout readers).
struct MasterEntry;
struct LayoutEntry;
struct PlaceholderShape;
// The notes that the table-style reader leaves for the tables that use a style
// (defined with the table-style reader).
struct TableStyleNoteMap;

// The context that one part's shape tree is read in: built by the presentation
// reader for each master, layout and slide (and for the table styles), lent
// read-only to every shape-tree reader. Everything it refers to outlives it.
class LevelLooksMemo;  // see level_looks.h

// A read's level looks memo, with its number for the context that holds this
// (LevelLooksMemo::context_of): worked out once for a part's read, where the
// context's theme, colour map and default text style are set, and handed to
// every text of the part rather than worked out again at each ask. A context
// copied from it that sets another theme, colour map or default text style
// works its own number out.
struct LevelLooksIn {
  LevelLooksMemo* memo = nullptr;
  size_t context = 0;
};

struct ReadContext {
  // The id of the slide, layout or master whose tree is read ("tableStyles" for
  // the table styles): the location of every note and the prefix of every element id.
  std::string owner_id;
  const drawingml::ParsedTheme* theme = nullptr;
  // The presentation's default text style: the last fallback of run and
  // paragraph formats.
  const TextStyleLevels* default_text_style = nullptr;
  // The part's relationships, internal targets as absolute part names.
  const std::vector<opc::Relationship>* relationships = nullptr;
  const opc::Package* package = nullptr;
  // The twelve colours of the part's theme, and of the deck's main theme.
  const model::ThemeColors* theme_colors = nullptr;
  const model::ThemeColors* main_theme_colors = nullptr;
  // Slide part name to slide id, for links to slides.
  const std::map<std::string, std::string, std::less<>>* slide_index = nullptr;
  // The deck's table styles as read, with the notes they leave for tables.
  const std::vector<model::TableStyle>* table_styles = nullptr;
  const TableStyleNoteMap* table_style_notes = nullptr;
  // The a:effectStyle elements of the theme's a:effectStyleLst, in order.
  std::vector<opc::XmlNode> theme_effect_styles;
  // Where the theme is a model theme rather than a part read: its effect
  // styles, in place of the elements above.
  const std::vector<model::ThemeEffectStyle>* theme_effect_records = nullptr;
  // The colour map in force for the part (a drawingml::ColorMap: scheme colour
  // name to theme slot).
  const std::map<std::string, std::string, std::less<>>* color_map = nullptr;
  // For a slide its layout and master, for a layout its master; none otherwise.
  const LayoutEntry* layout = nullptr;
  const MasterEntry* master = nullptr;
  // Keep a plain scheme colour as its slot name instead of resolving it.
  bool keep_slots = false;
  // The level-1 alignment of the default text style.
  std::optional<model::ParagraphAlign> default_align;
  // The part's theme is the deck's main theme.
  bool uses_main_theme = true;
  // The level looks the read works out once for every text that asks them
  // alike (see level_looks.h); no memo where each text works its own out.
  LevelLooksIn level_looks;
};

// How a tree's placeholder shapes are treated: slides keep them as elements;
// layouts and masters skip them (they are read as placeholders instead).
enum class PlaceholderMode { Keep, Skip };

// The elements of one shape tree (p:spTree), in document order. Never fails:
// what cannot be read is dropped or approximated with a note.
std::vector<model::Element> read_shape_tree(const ReadContext& context, opc::XmlNode sp_tree,
                                            PlaceholderMode mode, LoadNotes& notes);

// The elements of a layout's or master's shape tree that are not placeholders;
// empty when the part has no p:cSld/p:spTree.
std::vector<model::Element> read_non_placeholder_elements(const ReadContext& context,
                                                          const opc::XmlDocument& document,
                                                          LoadNotes& notes);

}  // namespace slides::pptx
