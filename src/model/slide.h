// Slides, layouts and masters, and the records they share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/animation.h"
#include "model/box.h"
#include "model/describe.h"
#include "model/element.h"
#include "model/fill.h"
#include "model/provenance.h"
#include "model/record_members.h"
#include "model/text.h"

namespace slides::model {

struct Theme;

// The theme slots that play background 1, text 1, background 2 and text 2.
struct ColorMapping {
  std::string bg1 = "lt1";
  std::string tx1 = "dk1";
  std::string bg2 = "lt2";
  std::string tx2 = "dk2";
  bool operator==(const ColorMapping&) const = default;
};
inline auto describe(Tag<ColorMapping>) {
  return record<ColorMapping>("ColorMapping", field("bg1", &ColorMapping::bg1), field("tx1", &ColorMapping::tx1),
                              field("bg2", &ColorMapping::bg2), field("tx2", &ColorMapping::tx2));
}

// The provenance of a list level of a text style (a layout's, a master's, a
// master's text styles'), set by the package reader.
struct LevelProvenance {
  // The theme font that `font` stands for when the level names one (+mj,
  // +mn): read by theme changes, so that the level follows the theme's fonts.
  std::optional<ThemeFontSlot> fontTheme;
  // Small capitals (`caps` is then false): what runs of the level show, read
  // where runs take the level's looks and by the layout writer.
  bool smallCaps = false;
  // The underline the level gives its runs (false for u="none"), which a read
  // pins on them, kept beside the level's other looks (a level that gives an
  // underline alone is no level of the list); read as smallCaps is.
  std::optional<bool> underline;
  // The kind of line that underline draws, where the level names one this
  // system knows ("dbl", "wavy", ...): what runs pinned with it show.
  std::optional<std::string> underlineStyle;
  bool operator==(const LevelProvenance&) const = default;
};

// The style of one list level (0 is the first level). Absent fields are not
// set by the level; a level that sets nothing is not stored.
struct LevelStyle {
  uint8_t level = 0;
  std::optional<ParagraphBullet> bullet;
  std::optional<int64_t> marginLeft;
  std::optional<int64_t> indent;
  std::optional<ParagraphAlign> align;
  std::optional<TextSpacing> lineSpacing;
  std::optional<TextSpacing> spaceBefore;
  std::optional<TextSpacing> spaceAfter;
  std::optional<std::string> bulletColor;
  std::optional<BulletSize> bulletSize;
  std::vector<TabStop> tabs;
  std::optional<double> size;
  std::optional<std::string> font;
  std::optional<std::string> color;
  std::optional<bool> bold;
  std::optional<bool> italic;
  std::optional<bool> caps;
  Provenance<LevelProvenance> provenance;
  bool operator==(const LevelStyle&) const = default;
};
inline auto describe(Tag<LevelStyle>) {
  using L = LevelStyle;
  return record<L>("LevelStyle", field("level", &L::level), field("bullet", &L::bullet).omit_none(),
                   field("marginLeft", &L::marginLeft).omit_none(), field("indent", &L::indent).omit_none(),
                   field("align", &L::align).omit_none(), field("lineSpacing", &L::lineSpacing).omit_none(),
                   field("spaceBefore", &L::spaceBefore).omit_none(),
                   field("spaceAfter", &L::spaceAfter).omit_none(),
                   field("bulletColor", &L::bulletColor).omit_none(),
                   field("bulletSize", &L::bulletSize).omit_none(), field("tabs", &L::tabs).omit_empty(),
                   field("size", &L::size).omit_none(), field("font", &L::font).omit_none(),
                   field("color", &L::color).omit_none(), field("bold", &L::bold).omit_none(),
                   field("italic", &L::italic).omit_none(), field("caps", &L::caps).omit_none());
}

// A master's title, body and other text styles (titleStyle, bodyStyle, otherStyle).
struct MasterTextStyles {
  std::vector<LevelStyle> title;
  std::vector<LevelStyle> body;
  std::vector<LevelStyle> other;
  bool operator==(const MasterTextStyles&) const = default;
};
inline auto describe(Tag<MasterTextStyles>) {
  using M = MasterTextStyles;
  return record<M>("MasterTextStyles", field("title", &M::title).omit_empty(),
                   field("body", &M::body).omit_empty(), field("other", &M::other).omit_empty());
}

// The outline shape and fill of a layout or master placeholder that a slide
// placeholder bound to it shows when it states neither of its own: its
// preset ("" for a rectangle) and paths, its fill colour, transparency,
// gradient or picture.
struct PlaceholderVisual {
  std::string preset;
  std::vector<ShapePath> paths;
  std::optional<std::string> fill;
  std::optional<int64_t> fillAlpha;
  std::optional<BackgroundGradient> gradient;
  Box<PictureFill> pictureFill;
  // That of the fill's colour.
  Provenance<ColorProvenance> provenance;
  bool operator==(const PlaceholderVisual&) const = default;
};

// A text element's own geometry and fill; none when it has neither (a
// rectangle counts as no geometry).
std::optional<PlaceholderVisual> visual_of(const TextElement& element);
// Gives the element that geometry and fill.
void show_visual(TextElement& element, PlaceholderVisual visual);

// What a slide placeholder bound to a layout or master placeholder shows when
// it states nothing of its own: the text look, alignment, anchor and body
// properties that the placeholder, the master's placeholder of its type and the
// master's text style of its type give it together, as the package reader works
// them out. The colour keeps its theme reference and the font the theme font it
// names, so that both follow a theme change.
struct PassedOnLook {
  TextStyle style;
  std::optional<ThemeFontSlot> fontTheme;
  // No level states the colour: it is the text colour tx1 through the colour
  // map in force, which the style's link follows, but a placeholder bound to
  // it states no link of its own.
  bool colorUnstated = false;
  ParagraphAlign align = ParagraphAlign::Left;
  TextAnchor anchor = TextAnchor::Top;
  std::optional<TextBody> body;
  // The geometry and fill of the first bound placeholder that has either;
  // none when none has.
  std::optional<PlaceholderVisual> drawn;
  // What the bound placeholders' and the text style's list levels state of
  // the letters' size, typeface and colour at each level (the first that
  // states each), beneath what a slide placeholder's own list style states.
  LevelLooks levels;
  bool operator==(const PassedOnLook&) const = default;
};

// The looks a placeholder passes on to slide placeholders of other kinds, each
// with its kind.
using KindLooks = std::vector<std::pair<PlaceholderKind, PassedOnLook>>;

// No looks, for what has no source to work them out.
inline const KindLooks& no_looks() {
  static const KindLooks none;
  return none;
}

// Works out, once and on first ask, the looks a read layout's placeholders
// pass on to slide placeholders of other kinds: few slides bind a placeholder
// of another kind, so a read does not pay for them. Immutable once made, and
// shared by the copies of the layout.
struct Placeholder;

class KindLooksSource {
 public:
  virtual ~KindLooksSource() = default;
  // The looks of the layout's placeholder at `index` (its position among the
  // layout's placeholders as read).
  virtual const KindLooks& looks(size_t index) const = 0;
  // What that placeholder passes on to slide placeholders of its own kind.
  virtual const PassedOnLook& own_look(size_t index) const = 0;
  // The same layout under another theme and colour map (those in force on
  // its slides), as a package read under them works its looks out.
  virtual std::shared_ptr<const KindLooksSource> under(const Theme& theme, const ColorMapping& mapping) const = 0;
  // For a master's placeholders: what a slide placeholder of each kind that
  // binds to no placeholder shows from the master's text style of its kind
  // alone. Empty for a layout's.
  virtual const KindLooks& text_style_looks() const = 0;
  // The same part with its placeholder at `index` edited from `before` to
  // `now`: a size, alignment, anchor or box that changed stated in its part,
  // as its saved part states it, and every look worked out again from there.
  // None where the index is no placeholder of the part's list.
  virtual std::shared_ptr<const KindLooksSource> restated(size_t index, const Placeholder& before,
                                                          const Placeholder& now) const = 0;
  // A layout's source whose master's source was `was`, bound instead to the
  // master as `now` gives it (its placeholders edited), its own placeholders
  // unchanged. None where this source is not a layout's of `was`.
  virtual std::shared_ptr<const KindLooksSource> over_master(const KindLooksSource& was,
                                                             const KindLooksSource& now) const = 0;
  // A layout's source whose master's source is `was`, for the same part on
  // the master `now` reads (a design moved the layout there): each of its
  // placeholders' first levels states the size, the typeface by name and the
  // colour it passed on over `was` where `now` would give another, as the
  // saved part states them; the rest comes from `now`. None where this source
  // is not a layout's of `was`.
  virtual std::shared_ptr<const KindLooksSource> moved_onto(const KindLooksSource& was,
                                                            const KindLooksSource& now) const = 0;
  // The same part with its placeholder at `index` as `markup` states it: one
  // placeholder shape (p:sp) as the saved part writes it, its prefixes a, p
  // and r those of DrawingML, PresentationML and relationships unless it
  // declares them, read as the reader reads a package's part, and every look
  // worked out again from there. None where the index is no placeholder of
  // the part's list or the markup is not one placeholder shape of a kind.
  virtual std::shared_ptr<const KindLooksSource> reread(size_t index, std::string_view markup) const = 0;
  // What a placeholder made here on a layout of this part's master passes on
  // to a slide placeholder of `kind` bound to it, its part stating what the
  // saved part states (its box, its first level's size, alignment, bold,
  // italic, capitals, underline and typeface, its anchor, and the colour
  // `ink` where its first level states one: a theme colour or "#RRGGBB"),
  // under the colour map in force on the layout's slides.
  virtual PassedOnLook made_look(const Placeholder& made, PlaceholderKind kind, const ColorMapping& layout_map,
                                 const std::optional<std::variant<ThemeColorRef, std::string>>& ink) const = 0;
  // For a master's source: what a slide placeholder of `kind` shows on a
  // slide of a layout that holds no placeholder it binds to, bound to the
  // master's placeholder at `index` (none: to no placeholder, the master's
  // text style of its kind alone), under the colour map in force on the
  // layout's slides. Empty for an index that is no placeholder of the list.
  virtual PassedOnLook on_layout_map(std::optional<size_t> index, PlaceholderKind kind,
                                     const ColorMapping& layout_map) const = 0;
};

// The looks of other kinds a placeholder passes on, worked out by the source
// of its part on first ask; none for a placeholder made in a session.
struct PassedOnAs {
  std::shared_ptr<const KindLooksSource> source;
  size_t index = 0;

  const KindLooks& looks() const { return source ? source->looks(index) : no_looks(); }
  // Two still to be worked out by one source for one placeholder are alike
  // without working them out. Compared strictly, two of other sources differ
  // however alike their looks: an edit works a part's looks out again from
  // the source it holds (over its master's renewed source, found by the
  // source that one was renewed from), so the history gives back the source.
  bool operator==(const PassedOnAs& other) const {
    if (source && source == other.source && index == other.index) return true;
    if (StrictEquality::on() && (source != other.source || index != other.index)) return false;
    return looks() == other.looks();
  }
};

// What a master's text style of each kind passes on to a slide placeholder
// bound to no placeholder: worked out on first ask by the source of a read
// master (which a theme-wide edit replaces by the same under the new theme);
// none for a master whose part was not read.
struct TextStyleLooks {
  std::shared_ptr<const KindLooksSource> source;

  const KindLooks& looks() const { return source ? source->text_style_looks() : no_looks(); }
  // Compared strictly, as PassedOnAs's.
  bool operator==(const TextStyleLooks& other) const {
    if (source && source == other.source) return true;
    if (StrictEquality::on() && source != other.source) return false;
    return looks() == other.looks();
  }
};

// The provenance of a layout or master placeholder: what the package reader
// found in its shape and worked out it passes on. A placeholder made in the
// session holds none of it (it then passes on its master's).
struct PlaceholderProvenance {
  // What a slide placeholder bound to it shows: set by the package reader
  // and worked out again from passedOnAs's source by theme changes and
  // placeholder edits; read where slide placeholders take what they inherit
  // and by the layout writer.
  std::optional<PassedOnLook> passedOn;
  // What a slide placeholder of another kind bound to a read layout's
  // placeholder by its idx shows, where that is not `passedOn`: a package
  // read binds it with the master's placeholder and text style of its own
  // kind. Worked out on first ask; edited where the placeholder is.
  PassedOnAs passedOnAs;
  // Whether the placeholder's markup is what a package's part held: set by
  // the package reader, kept by copies. The writer writes such a placeholder
  // as read, whatever its looks come from.
  bool markupFromPackage = false;
  // Whether a design made the placeholder from the catalogue (one of the
  // layouts a design or a new deck brings, a new deck's master placeholder):
  // set by the catalogue, kept by copies. Its part states the look the design
  // gives it, so the writer writes that look whatever looks it is given to
  // pass on, and asks what a binding passes on with such placeholders passing
  // on nothing of their own.
  bool madeByDesign = false;
  // Whether the placeholder's part states its size, alignment and anchor of
  // its own (its record may show what it inherits where it states none): set
  // by the package reader and by placeholder_update, kept by copies. An edit
  // of its master reaches only what it does not state.
  bool sizeStated = false;
  bool alignStated = false;
  bool anchorStated = false;
  // The direction its own list style's levels state: set by the package
  // reader, kept by copies; read where a paragraph's direction follows its
  // level and by the writer, which states a direction only where the levels
  // give another.
  LevelDirections directions;
  // The alignment its own list style's levels state, as the directions.
  LevelAligns aligns;
  bool operator==(const PlaceholderProvenance&) const = default;
};

// A placeholder of a layout or master: what slide placeholders with the same
// idx inherit.
struct Placeholder {
  uint32_t idx = 0;
  std::optional<PlaceholderKind> kind;
  std::optional<Transform> transform;
  std::optional<double> fontSize;
  std::optional<ParagraphAlign> align;
  std::optional<TextAnchor> anchor;
  std::vector<LevelStyle> levels;
  Provenance<PlaceholderProvenance> provenance;
  bool operator==(const Placeholder&) const = default;
};
inline auto describe(Tag<Placeholder>) {
  using P = Placeholder;
  return record<P>("Placeholder", field("idx", &P::idx), field("kind", &P::kind).require(), field("transform", &P::transform),
                   field("fontSize", &P::fontSize), field("align", &P::align).omit_none(),
                   field("anchor", &P::anchor).omit_none(), field("levels", &P::levels).omit_empty());
}

// The provenance of a slide, set by the package reader.
struct SlideProvenance {
  // The theme colour a plain background colour was read from: read by theme
  // changes and by the writer.
  std::optional<ThemeColorRef> backgroundTheme;
  // The reference to the theme's fills (p:bgRef) the background was read
  // from: read by theme changes, which take the background afresh from the
  // fill it names in the new theme. Dropped by an edit of the background.
  std::optional<StyleReference> backgroundRef;
  // The colour map the slide's part states where it equals the one the slide
  // inherits (colorMap then leaves it out): read by the writer, so that the
  // part keeps stating it when what the slide inherits changes.
  std::optional<ColorMapping> statedColorMap;
  bool operator==(const SlideProvenance&) const = default;
};

// A slide's gradient and picture backgrounds are rare: they are held on the
// heap, so that a slide in the deck's list (moved along it by every insertion
// before it) is small.
struct Slide {
  std::optional<ColorMapping> colorMap;
  std::string id;
  std::string layoutId;
  std::vector<Element> elements;
  std::string notes;
  bool hidden = false;
  Transition transition;
  std::optional<std::string> background;
  Box<BackgroundGradient> backgroundGradient;
  std::optional<int64_t> backgroundAlpha;
  Box<PictureFill> backgroundPicture;
  std::vector<Animation> animations;
  std::vector<Comment> comments;
  bool hidesMasterShapes = false;
  Provenance<SlideProvenance> provenance;
  SLIDES_RECORD_MEMBERS(Slide)
};
inline auto describe(Tag<Slide>) {
  using S = Slide;
  return record<S>("Slide", field("colorMap", &S::colorMap).omit_none(), field("id", &S::id),
                   field("layoutId", &S::layoutId), field("elements", &S::elements), field("notes", &S::notes),
                   field("hidden", &S::hidden), field("transition", &S::transition),
                   field("background", &S::background).omit_none(),
                   field("backgroundGradient", &S::backgroundGradient).omit_none(),
                   field("backgroundAlpha", &S::backgroundAlpha).omit_none(),
                   field("backgroundPicture", &S::backgroundPicture).omit_none(),
                   field("animations", &S::animations).omit_empty(), field("comments", &S::comments).omit_empty(),
                   field("hidesMasterShapes", &S::hidesMasterShapes).omit_false());
}

// The slides of a deck, each held apart: a slide put in or taken out moves
// none of the others.
using SlideList = PointerVector<Slide>;

// A placeholder shape of a layout's part that the layout's list leaves out:
// its idx, its box, its list levels (as a layout placeholder's) and what it
// passes on to a slide placeholder of each kind bound to it by idx (as a
// layout placeholder passes on to other kinds).
struct HeldPlaceholder {
  uint32_t idx = 0;
  std::optional<Transform> transform;
  std::vector<LevelStyle> levels;
  PassedOnAs passedOnAs;
  // The direction its list style's levels state, as a layout placeholder's.
  LevelDirections directions;
  // The alignment its list style's levels state.
  LevelAligns aligns;
  bool operator==(const HeldPlaceholder&) const = default;
};

// The provenance of a layout, set by the package reader.
struct LayoutProvenance {
  // The theme colour a plain background colour was read from: read by theme
  // changes and by the writer.
  std::optional<ThemeColorRef> backgroundTheme;
  // The reference to the theme's fills (p:bgRef) the background was read
  // from: read by theme changes, which take the background afresh from the
  // fill it names in the new theme. Dropped by an edit of the background.
  std::optional<StyleReference> backgroundRef;
  // The layout's placeholder shapes that are no placeholder of the list (a
  // table or chart placeholder, say): a new placeholder takes none of their
  // idx, as its part holds them, and a read binds a placeholder of that idx
  // to them (where slide placeholders take what they inherit).
  std::vector<HeldPlaceholder> held;
  // The colour map the layout's part states where it equals the one the
  // layout inherits (colorMap then leaves it out): the layout shows it again
  // when what it inherits changes.
  std::optional<ColorMapping> statedColorMap;
  bool operator==(const LayoutProvenance&) const = default;
};

struct Layout {
  std::optional<ColorMapping> colorMap;
  std::string id;
  std::string name;
  std::string masterId;
  std::optional<std::string> layoutType;
  std::vector<Placeholder> placeholders;
  std::optional<std::string> background;
  std::optional<BackgroundGradient> backgroundGradient;
  std::optional<PictureFill> backgroundPicture;
  std::vector<Element> elements;
  bool hidesMasterShapes = false;
  Provenance<LayoutProvenance> provenance;
  SLIDES_RECORD_MEMBERS(Layout)
};
inline auto describe(Tag<Layout>) {
  using L = Layout;
  return record<L>("Layout", field("colorMap", &L::colorMap).omit_none(), field("id", &L::id),
                   field("name", &L::name), field("masterId", &L::masterId),
                   field("layoutType", &L::layoutType).omit_none(), field("placeholders", &L::placeholders),
                   field("background", &L::background).omit_none(),
                   field("backgroundGradient", &L::backgroundGradient).omit_none(),
                   field("backgroundPicture", &L::backgroundPicture).omit_none(),
                   field("elements", &L::elements).omit_empty(),
                   field("hidesMasterShapes", &L::hidesMasterShapes).omit_false());
}

// The provenance of a master, set by the package reader.
struct MasterProvenance {
  // The theme colour a plain background colour was read from: read by theme
  // changes and by the writer.
  std::optional<ThemeColorRef> backgroundTheme;
  // The reference to the theme's fills (p:bgRef) the background was read
  // from: read by theme changes, which take the background afresh from the
  // fill it names in the new theme. Dropped by an edit of the background.
  std::optional<StyleReference> backgroundRef;
  // What a slide placeholder of each kind that binds to no placeholder shows
  // from the master's text style of its kind alone, as the package reader
  // works it out; empty for a master that was not read. Read where slide
  // placeholders take what they inherit; replaced by theme changes.
  TextStyleLooks textStyleLooks;
  // The direction the levels of its title, body and other text styles state,
  // as read: as a placeholder's.
  LevelDirections titleDirections;
  LevelDirections bodyDirections;
  LevelDirections otherDirections;
  // The alignment the levels of those styles state, as read.
  LevelAligns titleAligns;
  LevelAligns bodyAligns;
  LevelAligns otherAligns;
  bool operator==(const MasterProvenance&) const = default;
};

struct Master {
  std::optional<ColorMapping> colorMap;
  std::string id;
  std::string name;
  std::string themeId;
  std::string background;
  std::optional<BackgroundGradient> backgroundGradient;
  std::optional<PictureFill> backgroundPicture;
  std::optional<uint8_t> backgroundStyle;
  std::vector<Placeholder> placeholders;
  MasterTextStyles textStyles;
  std::vector<Element> elements;
  bool preserve = false;
  Provenance<MasterProvenance> provenance;
  SLIDES_RECORD_MEMBERS(Master)
};
inline auto describe(Tag<Master>) {
  using M = Master;
  return record<M>("Master", field("colorMap", &M::colorMap).omit_none(), field("id", &M::id),
                   field("name", &M::name), field("themeId", &M::themeId), field("background", &M::background),
                   field("backgroundGradient", &M::backgroundGradient).omit_none(),
                   field("backgroundPicture", &M::backgroundPicture).omit_none(),
                   field("backgroundStyle", &M::backgroundStyle).omit_none(),
                   field("placeholders", &M::placeholders), field("textStyles", &M::textStyles).omit_default(),
                   field("elements", &M::elements).omit_empty(), field("preserve", &M::preserve).omit_false());
}

}  // namespace slides::model
