// The deck records' JSON readers and writers are compiled once, in the model
// library (json_instances_*.cpp); every other translation unit sees only these
// declarations and calls them. A record of another layer (an operation's
// params, say) still goes through the engine, but instantiates only its own
// level: the deck records it holds are read and written by the calls below.
//
// A record type that gains a description is added to the list of its header.
#pragma once

#include <string>
#include <vector>

#include "model/deck.h"
#include "model/json_read.h"
#include "model/json_write.h"
#include "model/theme_layouts.h"

#define SLIDES_JSON_ANIMATION_TYPES(X) \
  X(Transition) X(ParagraphRange) X(SlideShare) X(MotionPath) X(Animation) X(CommentReply) X(Comment)

#define SLIDES_JSON_CHART_TYPES(X) \
  X(ChartKind) X(ChartLegend) X(ChartGrouping) X(ChartSeries) X(ChartAxis) X(ChartBox) X(ChartText) X(ChartLayer) X(ChartView)

#define SLIDES_JSON_DECK_TYPES(X)                                                                              \
  X(PageSize) X(Section) X(CustomShow) X(ShowRange) X(ShowSettings) X(FooterDate) X(NotesHeaderFooter)         \
  X(NotesPlaceholderKind) X(NotesPlaceholder) X(NotesMaster) X(Deck)

#define SLIDES_JSON_ELEMENT_TYPES(X)                                                                           \
  X(Transform) X(PathSpace) X(SlidePoint) X(ShapeAdjust) X(ShapePath) X(PathMove) X(PathLine) X(PathCurve)     \
  X(PathCommand) X(PlaceholderKind) X(OpaqueKind) X(OpaqueReason) X(ShapeElement) X(TextElement)               \
  X(PictureElement) X(TableElement) X(InkElement) X(OpaqueElement) X(Element)

#define SLIDES_JSON_FILL_TYPES(X)                                                                              \
  X(ColorOp) X(StyleColorOp) X(StyleColor) X(ThemeColorRef) X(ShapeLine) X(LineEnd) X(GradientStop)            \
  X(ShapeGradient) X(GradientPath) X(BackgroundGradient) X(PatternFill) X(Crop) X(PictureTile) X(PictureFill)  \
  X(ColorChange) X(PictureRecolor) X(ShadowKind) X(ShapeShadow) X(ShapeReflection) X(ShapeGlow)                \
  X(ShapeSoftEdges) X(FillOverlay) X(ShapeEffects)

#define SLIDES_JSON_SLIDE_TYPES(X) \
  X(ColorMapping) X(LevelStyle) X(MasterTextStyles) X(Placeholder) X(Slide) X(Layout) X(Master)

#define SLIDES_JSON_TABLE_TYPES(X)                                                                             \
  X(CellBorders) X(TableCell) X(TableRow) X(MediaBookmark) X(CaptionTrack) X(MediaLink) X(StyleFill)           \
  X(StyleBorders) X(TableStylePart) X(TableStyleParts) X(TableStyle)

#define SLIDES_JSON_TEXT_TYPES(X)                                                                              \
  X(ThemeFontSlot) X(TextCap) X(ParagraphAlign) X(TabAlign) X(TextVertical) X(TextAutofit) X(TextAnchor)       \
  X(UrlLink) X(SlideLink) X(JumpLink) X(MacroLink) X(Hyperlink) X(TextRun) X(BulletChar) X(BulletNumber)       \
  X(ParagraphBullet) X(SpacingPoints) X(TextSpacing) X(BulletPoints) X(BulletSize) X(TabStop)                  \
  X(ParagraphFormat) X(TextInsets) X(TextColumns) X(TextBody) X(TextStyle)

#define SLIDES_JSON_THEME_TYPES(X)                                                                             \
  X(ThemeColors) X(ScriptFont) X(ScriptFonts) X(ThemeFonts) X(ThemeStop) X(ThemeFillSolid)                     \
  X(ThemeFillGradient) X(ThemeFillStyle) X(ThemeLineStyle) X(ThemeShadow) X(ThemeGlow) X(ThemeEffectStyle)     \
  X(ThemeFormats) X(Theme) X(InkOwn) X(InkTheme) X(Ink) X(MasterPlace) X(Place) X(ThemeLayout)                 \
  X(ThemeLayoutSet)

#define SLIDES_JSON_TYPES(X)                                                                                   \
  SLIDES_JSON_ANIMATION_TYPES(X) SLIDES_JSON_CHART_TYPES(X) SLIDES_JSON_DECK_TYPES(X)                          \
  SLIDES_JSON_ELEMENT_TYPES(X) SLIDES_JSON_FILL_TYPES(X) SLIDES_JSON_SLIDE_TYPES(X) SLIDES_JSON_TABLE_TYPES(X) \
  SLIDES_JSON_TEXT_TYPES(X) SLIDES_JSON_THEME_TYPES(X)

// The entries of one type: declared here, defined by SLIDES_JSON_DEFINE_READ and
// SLIDES_JSON_DEFINE_WRITE in the model library (the two halves live in files of
// their own, which keeps each translation unit small).
#define SLIDES_JSON_WRITE_ENTRIES(PREFIX, T)                                  \
  PREFIX template json::Value write_detail::value_of<T>(const T&);            \
  PREFIX template void write_detail::stream<T>(json::Writer&, const T&);      \
  PREFIX template void write_detail::stream<T>(FormScan&, const T&);          \
  PREFIX template json::Value to_json<T>(const T&);                           \
  PREFIX template void write_json<T>(json::Writer&, const T&);                \
  PREFIX template void scan_json<T>(FormScan&, const T&);
#define SLIDES_JSON_READ_ENTRIES(PREFIX, T)                                   \
  PREFIX template bool read_detail::read<T>(T&, const json::Value&, read_detail::Reader&); \
  PREFIX template Result<T, ReadError> from_json<T>(const json::Value&, Road);

#define SLIDES_JSON_KEYS_ENTRIES(PREFIX, T) PREFIX template std::vector<std::string> described_keys<T>();

#define SLIDES_JSON_DECLARE(T) \
  SLIDES_JSON_WRITE_ENTRIES(extern, T) SLIDES_JSON_READ_ENTRIES(extern, T) SLIDES_JSON_KEYS_ENTRIES(extern, T)
#define SLIDES_JSON_DEFINE_WRITE(T) SLIDES_JSON_WRITE_ENTRIES(, T) SLIDES_JSON_KEYS_ENTRIES(, T)
#define SLIDES_JSON_DEFINE_READ(T) SLIDES_JSON_READ_ENTRIES(, T)

namespace slides::model {

// The keys a record's description gives its fields, in their order; none for
// a type that is not a record (an enumeration, a variant).
template <class T>
std::vector<std::string> described_keys() {
  std::vector<std::string> out;
  if constexpr (DescribedRecord<T>) {
    for_each_field(description<T>(), [&](const auto& field) { out.emplace_back(field.key); });
  }
  return out;
}

SLIDES_JSON_TYPES(SLIDES_JSON_DECLARE)
}  // namespace slides::model
