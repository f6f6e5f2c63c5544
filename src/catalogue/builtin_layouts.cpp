/*
 * Builds the built-in master and its layouts from constant tables that are joined by key.
 * builtin_layouts walks kLayouts and hands each row to builtin_layout, which makes the
 * placeholders and then adds box and look to each. The layout id finds the type, while the display
 * name with idx finds box and look, so a renamed layout or renumbered placeholder has to change in
 * every table that repeats the key. A missing layout box is normal and stays absent; a missing
 * type, look entry or master box ends in fatal. office_master fills its placeholders from the
 * master tables.
 */
#include "catalogue/builtin_layouts.h"

#include <array>
#include <cstddef>
#include <string>
#include <utility>

#include "base/fatal.h"
#include "base/format.h"

namespace slides::catalogue {

namespace {

using model::ParagraphAlign;
using model::PlaceholderKind;
using model::TextAnchor;
using sv = std::string_view;

constexpr PlaceholderKind kTitle = PlaceholderKind::Title;
constexpr PlaceholderKind kSubtitle = PlaceholderKind::Subtitle;
constexpr PlaceholderKind kBody = PlaceholderKind::Body;
constexpr PlaceholderKind kPicture = PlaceholderKind::Picture;

// ---------------------------------------------------------------------------
// The layouts with their placeholder rows.

constexpr PlaceholderRow kTitleSlideRows[] = {{0, kTitle, 60.0}, {1, kSubtitle, 24.0}};
// A row with nullopt leaves fontSize absent on the layout's placeholder, so the layout states no
// size of its own there.
constexpr PlaceholderRow kTitleAndContentRows[] = {{0, kTitle, std::nullopt},
                                                   {1, kBody, std::nullopt}};
constexpr PlaceholderRow kSectionHeaderRows[] = {{0, kTitle, 60.0}, {1, kBody, 24.0}};
constexpr PlaceholderRow kTwoContentRows[] = {
    {0, kTitle, std::nullopt}, {1, kBody, std::nullopt}, {2, kBody, std::nullopt}};
// Idx 1 and 3 are the sized texts that sit above the bodies 2 and 4. The same numbers key the rows
// in kBoxes and kComparisonLooks, so they have to be renumbered together.
constexpr PlaceholderRow kComparisonRows[] = {{0, kTitle, std::nullopt},
                                              {1, kBody, 24.0},
                                              {2, kBody, std::nullopt},
                                              {3, kBody, 24.0},
                                              {4, kBody, std::nullopt}};
constexpr PlaceholderRow kTitleOnlyRows[] = {{0, kTitle, std::nullopt}};
constexpr PlaceholderRow kContentWithCaptionRows[] = {
    {0, kTitle, 32.0}, {1, kBody, 32.0}, {2, kBody, 16.0}};
constexpr PlaceholderRow kPictureWithCaptionRows[] = {
    {0, kTitle, 32.0}, {1, kPicture, std::nullopt}, {2, kBody, 16.0}};

// Views and spans own nothing here; they point at string literals and the constexpr arrays above,
// which live as long as the program.
struct LayoutRow {
  sv id;
  sv name;
  std::span<const PlaceholderRow> placeholders;
};

// The array length is fixed at 9: with fewer rows the rest would be filled with empty ids, and
// builtin_layouts would then stop in layout_type. "Blank" has an empty span, so no placeholder is
// made for it and its box and look are never looked up.
constexpr std::array<LayoutRow, 9> kLayouts = {{
    {"title", "Title Slide", kTitleSlideRows},
    {"title-and-content", "Title and Content", kTitleAndContentRows},
    {"section-header", "Section Header", kSectionHeaderRows},
    {"two-content", "Two Content", kTwoContentRows},
    {"comparison", "Comparison", kComparisonRows},
    {"title-only", "Title Only", kTitleOnlyRows},
    {"blank", "Blank", {}},
    {"content-with-caption", "Content with Caption", kContentWithCaptionRows},
    {"picture-with-caption", "Picture with Caption", kPictureWithCaptionRows},
}};

struct LayoutTypeRow {
  sv id;
  sv type;
};

// Keyed by id, not by display name. Each id in kLayouts needs its row here, because layout_type
// has no fallback.
constexpr std::array<LayoutTypeRow, 9> kLayoutTypes = {{
    {"title", "title"},
    {"title-and-content", "obj"},
    {"section-header", "secHead"},
    {"two-content", "twoObj"},
    {"comparison", "twoTxTwoObj"},
    {"title-only", "titleOnly"},
    {"blank", "blank"},
    {"content-with-caption", "objTx"},
    {"picture-with-caption", "picTx"},
}};

// ---------------------------------------------------------------------------
// Placeholder boxes, by layout display name and idx.

struct BoxRow {
  sv layout;
  std::uint32_t idx;
  std::int64_t x, y, width, height;
};

// Placeholders without a row get no transform, for example idx 0 of "Two Content" and both of
// "Title and Content". Some boxes share an edge: on "Comparison", idx 1 ends at 1681163 + 823912 =
// 2505075, which is the y of idx 2, so changing one height means moving the box below it.
constexpr BoxRow kBoxes[] = {
    {"Title Slide", 0, 1524000, 1122363, 9144000, 2387600},
    {"Title Slide", 1, 1524000, 3602038, 9144000, 1655762},
    {"Section Header", 0, 831850, 1709738, 10515600, 2852737},
    {"Section Header", 1, 831850, 4589463, 10515600, 1500187},
    {"Two Content", 1, 838200, 1825625, 5181600, 4351338},
    {"Two Content", 2, 6172200, 1825625, 5181600, 4351338},
    {"Comparison", 0, 839788, 365125, 10515600, 1325563},
    {"Comparison", 1, 839788, 1681163, 5157787, 823912},
    {"Comparison", 2, 839788, 2505075, 5157787, 3684588},
    {"Comparison", 3, 6172200, 1681163, 5183188, 823912},
    {"Comparison", 4, 6172200, 2505075, 5183188, 3684588},
    {"Content with Caption", 0, 839788, 457200, 3932237, 1600200},
    {"Content with Caption", 1, 5183188, 987425, 6172200, 4873625},
    {"Content with Caption", 2, 839788, 2057400, 3932237, 3811588},
    {"Picture with Caption", 0, 839788, 457200, 3932237, 1600200},
    {"Picture with Caption", 1, 5183188, 987425, 6172200, 4873625},
    {"Picture with Caption", 2, 839788, 2057400, 3932237, 3811588},
};

// ---------------------------------------------------------------------------
// Placeholder looks, by layout display name and idx. Every layout has an
// entry, most of them without looks.

struct LookRow {
  std::uint32_t idx;
  PlaceholderLook look;
};

struct LayoutLooks {
  sv layout;
  std::span<const LookRow> looks;
};

constexpr LookRow kTitleSlideLooks[] = {
    {0, {ParagraphAlign::Center, TextAnchor::Bottom}},
    {1, {ParagraphAlign::Center, std::nullopt}},
};
constexpr LookRow kSectionHeaderLooks[] = {{0, {std::nullopt, TextAnchor::Bottom}}};
// Idx 0, 2 and 4 have no row, so on this layout they end up with neither alignment nor anchor.
constexpr LookRow kComparisonLooks[] = {
    {1, {std::nullopt, TextAnchor::Bottom}},
    {3, {std::nullopt, TextAnchor::Bottom}},
};
constexpr LookRow kCaptionLooks[] = {{0, {std::nullopt, TextAnchor::Bottom}}};
constexpr LookRow kPictureCaptionLooks[] = {
    {0, {std::nullopt, TextAnchor::Bottom}},
    {1, {std::nullopt, TextAnchor::Top}},
};

// A layout without looks still needs its entry: an empty span means "clear both fields", whereas
// an unknown name is fatal in builtin_layout_look.
constexpr std::array<LayoutLooks, 9> kLooks = {{
    {"Title Slide", kTitleSlideLooks},
    {"Title and Content", {}},
    {"Section Header", kSectionHeaderLooks},
    {"Two Content", {}},
    {"Comparison", kComparisonLooks},
    {"Title Only", {}},
    {"Blank", {}},
    {"Content with Caption", kCaptionLooks},
    {"Picture with Caption", kPictureCaptionLooks},
}};

// ---------------------------------------------------------------------------
// The master.

struct MasterBox {
  PlaceholderKind kind;
  std::int64_t x, y, width, height;
};

// The number box ends at 8610600 + 2743200 = 11353800, the same right edge as the title and body,
// 838200 + 10515600.
constexpr MasterBox kMasterBoxes[] = {
    {PlaceholderKind::Title, 838200, 365125, 10515600, 1325563},
    {PlaceholderKind::Body, 838200, 1825625, 10515600, 4351338},
    {PlaceholderKind::Date, 838200, 6356350, 2743200, 365125},
    {PlaceholderKind::Footer, 4038600, 6356350, 4114800, 365125},
    {PlaceholderKind::Number, 8610600, 6356350, 2743200, 365125},
};

struct MasterLook {
  PlaceholderKind kind;
  PlaceholderLook look;
};

constexpr MasterLook kMasterLooks[] = {
    {PlaceholderKind::Title, {ParagraphAlign::Left, TextAnchor::Middle}},
    {PlaceholderKind::Subtitle, {ParagraphAlign::Left, std::nullopt}},
    {PlaceholderKind::Body, {ParagraphAlign::Left, std::nullopt}},
};

struct FooterRow {
  std::uint32_t idx;
  PlaceholderKind kind;
  ParagraphAlign align;
};

// Idx 10 to 12 keep clear of 0 and 1, which office_master gives to title and body. The alignment
// is held here because kMasterLooks has no rows for these kinds.
constexpr FooterRow kFooterRow[] = {
    {10, PlaceholderKind::Date, ParagraphAlign::Left},
    {11, PlaceholderKind::Footer, ParagraphAlign::Center},
    {12, PlaceholderKind::Number, ParagraphAlign::Right},
};

sv placeholder_kind_name(PlaceholderKind kind) {
  // Indexed by the enumerator's numeric value, so the names have to stand in the order of
  // PlaceholderKind.
  static constexpr sv kNames[] = {"title", "subtitle", "body", "picture",
                                  "date",  "footer",   "number"};
  return kNames[static_cast<std::size_t>(kind)];
}

// Subtitle and Picture have no master box, so asking for either is fatal; office_master asks only
// for the five kinds in the table.
model::Transform master_box(PlaceholderKind kind) {
  for (const MasterBox& box : kMasterBoxes) {
    if (box.kind == kind) return model::Transform{box.x, box.y, box.width, box.height, 0.0};
  }
  fatal(fill("у образца нет коробки {}", placeholder_kind_name(kind)));
}

std::optional<PlaceholderLook> master_look(PlaceholderKind kind) {
  for (const MasterLook& entry : kMasterLooks) {
    if (entry.kind == kind) return entry.look;
  }
  return std::nullopt;
}

sv layout_type(sv id) {
  for (const LayoutTypeRow& row : kLayoutTypes) {
    if (row.id == id) return row.type;
  }
  fatal(fill("макет каталога без рода: {}", id));
}

// Makes the part that layouts and master share; the caller still has to set box and look.
model::Placeholder placeholder(std::uint32_t idx, PlaceholderKind kind,
                               std::optional<double> font_size) {
  model::Placeholder out;
  out.idx = idx;
  out.kind = kind;
  out.fontSize = font_size;
  out.provenance->madeByDesign = true;
  return out;
}

}  // namespace

// Both keys must match. Absent covers an unknown layout name as well as a placeholder without a
// box, so a misspelt name is not reported here.
std::optional<model::Transform> builtin_layout_box(std::string_view layout_name,
                                                   std::uint32_t idx) {
  for (const BoxRow& box : kBoxes) {
    if (box.layout == layout_name && box.idx == idx) {
      return model::Transform{box.x, box.y, box.width, box.height, 0.0};
    }
  }
  return std::nullopt;
}

// Replaces both fields rather than merging them: a left-aligned placeholder given {nullopt,
// Bottom} comes back with no alignment and a bottom anchor.
model::Placeholder set_placeholder_look(const model::Placeholder& placeholder,
                                        const std::optional<PlaceholderLook>& look) {
  model::Placeholder out = placeholder;
  out.align = look ? look->align : std::nullopt;
  out.anchor = look ? look->anchor : std::nullopt;
  return out;
}

model::Placeholder builtin_layout_look(std::string_view layout_name,
                                       const model::Placeholder& placeholder) {
  for (const LayoutLooks& layout : kLooks) {
    if (layout.layout != layout_name) continue;
    for (const LookRow& row : layout.looks) {
      if (row.idx == placeholder.idx) return set_placeholder_look(placeholder, row.look);
    }
    // The layout is known but has no look for this idx, so whatever alignment and anchor the
    // placeholder brought along are cleared.
    return set_placeholder_look(placeholder, std::nullopt);
  }
  fatal(fill("макета {} нет в ресурсах оракула", layout_name));
}

model::Layout builtin_layout(std::string_view id, std::string_view name,
                             std::span<const PlaceholderRow> rows) {
  model::Layout layout;
  layout.id = std::string(id);
  layout.name = std::string(name);
  layout.masterId = std::string(kBuiltinMasterId);
  for (const PlaceholderRow& row : rows) {
    model::Placeholder p = placeholder(row.idx, row.kind, row.font_size);
    // Set before the look is applied, since builtin_layout_look returns a copy of p and that copy
    // is what the layout keeps.
    p.transform = builtin_layout_box(name, row.idx);
    layout.placeholders.push_back(builtin_layout_look(name, p));
  }
  // Looked up by id, while box and look above go by name; an id outside kLayoutTypes stops the
  // program even if the name is known.
  layout.layoutType = std::string(layout_type(id));
  return layout;
}

std::vector<model::Layout> builtin_layouts() {
  std::vector<model::Layout> out;
  out.reserve(kLayouts.size());
  for (const LayoutRow& row : kLayouts) {
    out.push_back(builtin_layout(row.id, row.name, row.placeholders));
  }
  return out;
}

model::Master office_master() {
  model::Master master;
  master.id = std::string(kBuiltinMasterId);
  master.name = "Office 2013 - 2022 Theme";
  // The same id that office_theme gives its theme, written out separately in each place, so the
  // two have to be changed together.
  master.themeId = "office-2013-2022-theme";
  master.background = "lt1";

  const std::pair<PlaceholderKind, double> main_rows[] = {{PlaceholderKind::Title, 44.0},
                                                          {PlaceholderKind::Body, 28.0}};
  // The loop counter is also the placeholder's idx: title becomes 0 with size 44, body becomes 1
  // with size 28.
  for (std::uint32_t idx = 0; idx < 2; ++idx) {
    const auto [kind, size] = main_rows[idx];
    model::Placeholder p = placeholder(idx, kind, size);
    p.transform = master_box(kind);
    master.placeholders.push_back(set_placeholder_look(p, master_look(kind)));
  }
  for (const FooterRow& row : kFooterRow) {
    model::Placeholder p = placeholder(row.idx, row.kind, 12.0);
    p.transform = master_box(row.kind);
    // Set directly, because master_look returns nothing for these kinds and set_placeholder_look
    // would then clear both fields.
    p.align = row.align;
    p.anchor = TextAnchor::Middle;
    master.placeholders.push_back(std::move(p));
  }
  return master;
}

}  // namespace slides::catalogue
