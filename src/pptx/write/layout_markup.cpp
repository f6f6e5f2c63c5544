#include "pptx/write/layout_markup.h"

#include <utility>

#include "catalogue/theme_layouts.h"
#include "document/designed_parts.h"
#include "document/binding.h"
#include "document/designed_looks.h"
#include "model/deck_lookups.h"
#include "pptx/read/text_style.h"

namespace slides::pptx {

using PlaceholderKind = model::PlaceholderKind;

markup::PlaceholderLook layout_placeholder_look(const model::Deck& deck, const model::Layout& layout,
                                                const model::Placeholder& placeholder) {
  const PlaceholderKind kind = placeholder.kind.value_or(PlaceholderKind::Body);
  // A placeholder of the model's own that binds to a master placeholder
  // passing a look on shows that look; stating nothing keeps that binding.
  // Whatever a design's placeholder is given to pass on, its part states the
  // design's look: only a binding beneath it to parts no design made keeps
  // it from stating that.
  const model::PassedOnLook* read = look_as_read(placeholder);
  if (read == nullptr) return document::made_layout_placeholder_ink(deck, layout, placeholder);
  // A placeholder a package gave the layout that passes on its master
  // placeholder's colour leaves the colour to it, as its slides draw it.
  const model::Master* master = model::master_of_layout(deck, layout);
  const model::Placeholder* parent = master != nullptr ? document::master_placeholder_of_kind(*master, kind) : nullptr;
  const model::PassedOnLook* parent_read = parent != nullptr ? look_as_read(*parent) : nullptr;
  if (read != nullptr && parent_read != nullptr) {
    const model::TextStyle& own = read->style;
    const model::TextStyle& passed = parent_read->style;
    if (own.color == passed.color && own.colorTheme == passed.colorTheme) return std::nullopt;
  }
  // One that passes on a colour of its own (read from a package, or from a
  // design's layout) states that colour, which its slides show.
  if (read != nullptr && !read->colorUnstated) {
    const model::TextStyle& own = read->style;
    if (own.colorTheme) return catalogue::DesignInk(*own.colorTheme);
    return catalogue::DesignInk(own.color);
  }
  return document::designed_placeholder_ink(deck, layout, placeholder.idx, kind);
}

namespace {

// A placeholder a package gave the layout, written into a part of its own,
// states no first-level size or alignment where its part stated none, its
// answer took them from its master's text style (a read of the written part
// gives them again) and what it passes on to slides is what its master's
// placeholder passes on (the slides draw that without it). Stating them would
// make the slides draw the text style's values in place of the master
// placeholder's. One its part stated it keeps stating.
void leave_inherited_to_master(const model::Deck& deck, const model::Layout& layout, model::Placeholder& placeholder) {
  const model::PassedOnLook* passed = look_as_read(placeholder);
  const model::Master* master = model::master_of_layout(deck, layout);
  if (passed == nullptr || !placeholder.kind || master == nullptr) return;
  // What a read of the written part gives it where it states neither.
  const model::PassedOnLook* inherited = document::master_passes_on(deck, layout, *placeholder.kind);
  if (inherited == nullptr) return;
  const std::optional<model::LevelStyle> style =
      document::first_level_style(document::master_text_style_of(*master, *placeholder.kind));
  if (!style) return;
  const model::PlaceholderProvenance& stated = *std::as_const(placeholder.provenance);
  if (!stated.sizeStated && placeholder.fontSize && placeholder.fontSize == style->size &&
      passed->style.fontSize == inherited->style.fontSize) {
    placeholder.fontSize.reset();
  }
  if (!stated.alignStated && placeholder.align && placeholder.align == style->align &&
      passed->align == inherited->align) {
    placeholder.align.reset();
  }
}

}  // namespace

std::string write_layout_placeholder_shapes(const markup::MarkupPrefixes& prefixes, const model::Deck& deck,
                                            const model::Layout& layout, const PlaceholderDrawings& drawings) {
  static const markup::PlaceholderDrawing kNone;
  std::string out;
  uint32_t id = 2;
  const model::Master* master = model::master_of_layout(deck, layout);
  std::vector<model::Placeholder> placeholders = document::placeholders_as_saved(deck, layout);
  for (size_t n = 0; n < placeholders.size(); ++n) {
    model::Placeholder& placeholder = placeholders[n];
    leave_inherited_to_master(deck, layout, placeholder);
    // A placeholder read from a package states the body properties it passes
    // on (text direction, insets, autofit) where its master's does not give them.
    std::optional<model::TextBody> body;
    std::optional<model::TextBody> inherited;
    const model::PassedOnLook* read = look_as_read(placeholder);
    if (read != nullptr && placeholder.kind) {
      body = read->body;
      const model::Placeholder* parent =
          master != nullptr ? document::master_placeholder_of_kind(*master, *placeholder.kind) : nullptr;
      if (const model::PassedOnLook* parent_read = parent != nullptr ? look_as_read(*parent) : nullptr) {
        inherited = parent_read->body;
      }
    }
    out += markup::write_placeholder_shape(prefixes, id++, placeholder, std::nullopt,
                                           layout_placeholder_look(deck, layout, placeholder), body, inherited,
                                           n < drawings.size() ? drawings[n] : kNone);
  }
  return out;
}

std::string write_layout_part(const model::Layout& layout, std::string_view background,
                              const std::optional<model::ColorMapping>& override_map, const model::Deck& deck,
                              const PlaceholderDrawings& drawings) {
  return markup::write_layout_part(layout, background,
                                   write_layout_placeholder_shapes(markup::default_prefixes(), deck, layout, drawings),
                                   override_map);
}

}  // namespace slides::pptx
