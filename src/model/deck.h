// The deck and the small presentation-level records that hang off it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/describe.h"
#include "model/element.h"
#include "model/provenance.h"
#include "model/record_members.h"
#include "model/slide.h"
#include "model/table.h"
#include "model/theme.h"

namespace slides::model {

// A page size in EMU.
struct PageSize {
  int64_t width = 0;
  int64_t height = 0;
  bool operator==(const PageSize&) const = default;
};
inline auto describe(Tag<PageSize>) {
  return record<PageSize>("PageSize", field("width", &PageSize::width), field("height", &PageSize::height));
}

struct Section {
  std::string id;
  std::string name;
  std::vector<std::string> slideIds;
  bool operator==(const Section&) const = default;
};
inline auto describe(Tag<Section>) {
  return record<Section>("Section", field("id", &Section::id), field("name", &Section::name),
                         field("slideIds", &Section::slideIds));
}

// A custom show: its number, its name and the slides it plays in order.
struct CustomShow {
  uint64_t id = 0;
  std::string name;
  std::vector<std::string> slideIds;
  bool operator==(const CustomShow&) const = default;
};
inline auto describe(Tag<CustomShow>) {
  return record<CustomShow>("CustomShow", field("id", &CustomShow::id), field("name", &CustomShow::name),
                            field("slideIds", &CustomShow::slideIds));
}

// 1-based numbers of the first and last slide shown.
struct ShowRange {
  uint64_t from = 0;
  uint64_t to = 0;
  bool operator==(const ShowRange&) const = default;
};
inline auto describe(Tag<ShowRange>) {
  return record<ShowRange>("ShowRange", field("from", &ShowRange::from).as_usize(),
                           field("to", &ShowRange::to).as_usize());
}

struct ShowSettings {
  bool useTimings = false;
  bool loop = false;
  bool showNarration = false;
  bool showAnimation = false;
  bool showMediaControls = true;
  std::optional<ShowRange> range;
  std::optional<uint64_t> customShow;
  bool operator==(const ShowSettings&) const = default;
};
inline auto describe(Tag<ShowSettings>) {
  return record<ShowSettings>("ShowSettings", field("useTimings", &ShowSettings::useTimings),
                              field("loop", &ShowSettings::loop),
                              field("showNarration", &ShowSettings::showNarration),
                              field("showAnimation", &ShowSettings::showAnimation),
                              field("showMediaControls", &ShowSettings::showMediaControls).or_default(true),
                              field("range", &ShowSettings::range).omit_none(),
                              field("customShow", &ShowSettings::customShow).omit_none());
}

// The date of notes and handout pages: its text and, for an automatic date,
// the date field type ("datetime", "datetime1" … "datetime13").
struct FooterDate {
  std::string text;
  std::optional<std::string> field;
  bool operator==(const FooterDate&) const = default;
};
inline auto describe(Tag<FooterDate>) {
  return record<FooterDate>("FooterDate", model::field("text", &FooterDate::text),
                            model::field("field", &FooterDate::field).omit_none());
}

struct NotesHeaderFooter {
  std::optional<std::string> header;
  std::optional<std::string> footer;
  std::optional<FooterDate> date;
  bool pageNumber = false;
  bool operator==(const NotesHeaderFooter&) const = default;
};
inline auto describe(Tag<NotesHeaderFooter>) {
  return record<NotesHeaderFooter>("NotesHeaderFooter", field("header", &NotesHeaderFooter::header).omit_none(),
                                   field("footer", &NotesHeaderFooter::footer).omit_none(),
                                   field("date", &NotesHeaderFooter::date).omit_none(),
                                   field("pageNumber", &NotesHeaderFooter::pageNumber));
}

enum class NotesPlaceholderKind { Header, Date, SlideImage, Body, Footer, PageNumber };
inline auto describe(Tag<NotesPlaceholderKind>) {
  return enumeration<NotesPlaceholderKind>("NotesPlaceholderKind",
                                           {"header", "date", "slideImage", "body", "footer", "pageNumber"});
}

// A placeholder of the notes or handout master: its kind and box in EMU.
struct NotesPlaceholder {
  NotesPlaceholderKind kind = NotesPlaceholderKind::Header;
  Transform transform;
  bool operator==(const NotesPlaceholder&) const = default;
};
inline auto describe(Tag<NotesPlaceholder>) {
  return record<NotesPlaceholder>("NotesPlaceholder", field("kind", &NotesPlaceholder::kind),
                                  field("transform", &NotesPlaceholder::transform));
}

// The placeholders of the notes master or of the handout master.
struct NotesMaster {
  std::vector<NotesPlaceholder> placeholders;
  bool operator==(const NotesMaster&) const = default;
};
inline auto describe(Tag<NotesMaster>) {
  return record<NotesMaster>("NotesMaster", field("placeholders", &NotesMaster::placeholders));
}

// The typed presentation.
// Works out the look the presentation's default text style gives the text of
// a text box (or of a shape) that states nothing of its own, as a package
// read gives it: the typeface, size, colour, bold, italic, capitals and
// outline of its first level, the theme's body font, the default size and
// the text colour tx1 where it states none. Set by the package reader over
// the presentation's markup; immutable, and shared by the deck's copies.
class TextBoxLooksSource {
 public:
  virtual ~TextBoxLooksSource() = default;
  // That look under a theme and the colour map in force.
  virtual TextStyle look(const Theme& theme, const ColorMapping& mapping) const = 0;
  // What each of its nine list levels states of the letters' size, typeface
  // and colour under them (empty where none states any): what a text's runs
  // that state none draw beneath their own list style and their binding.
  virtual LevelLooks level_looks(const Theme& theme, const ColorMapping& mapping) const = 0;
  // The bold, italic, underline and capitals each of its nine list levels
  // gives (one run per level, the first level first; empty where none gives
  // any): what a bound placeholder's runs that state none take beneath its
  // binding's level styles.
  virtual const std::vector<TextRun>& level_flags() const = 0;
};

// The provenance of the presentation, set by the package reader.
struct DeckProvenance {
  // What the presentation's default text style gives the text of a text box:
  // read where text boxes take what they inherit. None for a deck that no
  // read made, which then gives what a presentation without a default text
  // style gives.
  std::shared_ptr<const TextBoxLooksSource> textBoxLooks;
  // The text of the package's table styles part that tableStyles were read
  // from: read by theme changes, which read them again under the new theme
  // as a package holding it reads them. Shared by copies.
  std::shared_ptr<const std::string> tableStylesSource;
  // The list levels (bit i for level i) of the presentation's default text
  // style that draw right to left: the direction of text boxes', shapes' and
  // table cells' paragraphs that state none.
  uint16_t textDefaultsRightToLeft = 0;
  // The alignment the levels of the presentation's default text style state:
  // beneath every text's chain of list levels.
  LevelAligns textDefaultsAligns;
  bool operator==(const DeckProvenance&) const = default;
};

struct Deck {
  std::string id;
  std::string title;
  PageSize pageSize;
  std::optional<uint32_t> firstSlideNumber;
  std::optional<PageSize> notesSize;
  SlideList slides;
  Theme theme;
  std::vector<Theme> masterThemes;
  std::vector<Master> masters;
  std::vector<Layout> layouts;
  std::optional<ShowSettings> show;
  std::optional<NotesHeaderFooter> notesHeaderFooter;
  std::optional<NotesMaster> notesMaster;
  std::optional<NotesMaster> handoutMaster;
  std::vector<Section> sections;
  std::vector<CustomShow> customShows;
  std::vector<TableStyle> tableStyles;
  std::optional<bool> readOnlyRecommended;
  uint64_t rev = 0;
  Provenance<DeckProvenance> provenance;
  SLIDES_RECORD_MEMBERS(Deck)
};
inline auto describe(Tag<Deck>) {
  using D = Deck;
  return record<D>("Deck", field("id", &D::id), field("title", &D::title), field("pageSize", &D::pageSize),
                   field("firstSlideNumber", &D::firstSlideNumber).omit_none(),
                   field("notesSize", &D::notesSize).omit_none(), field("slides", &D::slides),
                   field("theme", &D::theme), field("masterThemes", &D::masterThemes).omit_empty(),
                   field("masters", &D::masters), field("layouts", &D::layouts), field("show", &D::show).omit_none(),
                   field("notesHeaderFooter", &D::notesHeaderFooter).omit_none(),
                   field("notesMaster", &D::notesMaster).omit_none(),
                   field("handoutMaster", &D::handoutMaster).omit_none(),
                   field("sections", &D::sections).omit_empty(), field("customShows", &D::customShows).omit_empty(),
                   field("tableStyles", &D::tableStyles).omit_empty(),
                   field("readOnlyRecommended", &D::readOnlyRecommended).omit_none(), field("rev", &D::rev));
}

// Whether the table names a style that the deck does not define and that is
// none of the built-in styles a save defines where the package does not: a
// table that draws without its style.
bool names_undefined_table_style(const Deck& deck, const TableElement& table);

struct BuiltinTableStyle;
// Where a table stands: on a slide, a layout or a master, named by its id.
enum class TableOwner : uint8_t { Slide, Layout, Master };
// Whether the table, on the part of that kind and id, is one the deck's
// package held there under its id, naming the style it names now.
using TableAsRead = std::function<bool(TableOwner owner, std::string_view owner_id, const TableElement& table)>;
// The built-in styles (in their catalogue order) that a table of the deck's
// slides, layouts or masters names, leaving out the tables `as_read` takes for
// ones the package held as they are (none left out without it): the styles a
// save defines are those of the tables an edit made or restyled, so that a
// table the package held draws as it drew.
std::vector<const BuiltinTableStyle*> builtin_table_styles_named(const Deck& deck, const TableAsRead& as_read = {});
// What TableAsRead asks, of a deck's parts as read: whether the part of that
// kind and id held a table of the table's id naming the style it names. The
// layouts and masters are those of `read`; the slide of the id as read is
// `read_slide` (none where there is none), since a reader may hold the
// slides as read apart from the rest of the deck.
bool holds_table_as_read(const Deck& read, const Slide* read_slide, TableOwner owner, std::string_view id,
                         const TableElement& table);

}  // namespace slides::model
