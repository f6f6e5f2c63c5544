/*
 * Turns the difference between two states of one element, base and next, into edits of an XML
 * patch over the element's existing markup. A copy of the base first takes over the colours that
 * only followed an unchanged theme reference, so that later comparisons see real edits alone.
 * Link, decorative mark, hidden flag, alternative text and selection lock are then handled for
 * whatever kind the element has, and the rest goes to the step of its kind. A link change on a
 * picture with media and a change of kind are not patched here but recorded as notes.
 */
#include "pptx/write/shape_patch.h"

#include "pptx/markup/markup_frame.h"
#include "pptx/markup/markup_patch.h"
#include "pptx/write/element_edits.h"
#include "pptx/write/new_elements.h"
#include "pptx/write/shape_kind_steps.h"
#include "pptx/write/shape_properties_patch.h"

namespace slides::pptx {

namespace {


// Runs are paired by position, so with differing counts no pairing can be relied on and the base
// keeps its colours. With equal counts, a run that refers to the same theme colour on both sides
// takes the next colour: base red and next blue under one reference end up both blue, and no
// colour change is seen.
void sync_run_theme_colors(std::vector<model::TextRun>& base, const std::vector<model::TextRun>& next) {
  if (base.size() != next.size()) return;
  for (size_t i = 0; i < base.size(); ++i) {
    if (theme_refs_match(base[i].colorTheme, next[i].colorTheme)) base[i].color = next[i].color;
  }
}

// Works as for runs, but the reference sits in the stop's provenance. Only the colour is copied,
// so a stop that differs in anything else still counts as changed.
void sync_stop_theme_colors(std::vector<model::GradientStop>& base, const std::vector<model::GradientStop>& next) {
  if (base.size() != next.size()) return;
  for (size_t i = 0; i < base.size(); ++i) {
    if (theme_refs_match(base[i].provenance->colorTheme, next[i].provenance->colorTheme)) base[i].color = next[i].color;
  }
}

// The colours of effects that followed the theme colours they were written as.
void sync_effect_theme_colors(std::optional<model::ShapeEffects>& base, const std::optional<model::ShapeEffects>& next) {
  // Effects present on one side only were added or removed, which has to stay visible as a
  // difference.
  if (!base || !next) return;
  const auto sync = [](auto& b, const auto& n) {
    if (b && n && theme_refs_match(b->provenance->colorTheme, n->provenance->colorTheme)) b->color = n->color;
  };
  sync(base->shadow, next->shadow);
  sync(base->glow, next->glow);
  sync(base->fillOverlay, next->fillOverlay);
  // An overlay can carry a gradient besides its own colour, and those stops have references of
  // their own, so they are matched separately from the overlay's colour above.
  if (base->fillOverlay && next->fillOverlay && base->fillOverlay->gradient && next->fillOverlay->gradient) {
    sync_stop_theme_colors(base->fillOverlay->gradient->stops, next->fillOverlay->gradient->stops);
  }
}

// The looks of a text's letters that followed the theme colours they were
// written as: the stops of their gradient, their outline and their effects.
void sync_letter_theme_colors(model::TextElement& base, const model::TextElement& next) {
  model::TextStyle& b = base.style;
  const model::TextStyle& n = next.style;
  if (b.gradient && n.gradient) sync_stop_theme_colors(b.gradient->gradient.stops, n.gradient->gradient.stops);
  if (b.outline && n.outline &&
      theme_refs_match(base.provenance->themeLooks.textOutline, next.provenance->themeLooks.textOutline)) {
    b.outline->color = n.outline->color;
  }
  sync_effect_theme_colors(b.effects, n.effects);
}

// Shared by pictures and by the elements that have both fill and line.
template <class E>
void sync_line_gradient(E& base, const E& next) {
  if (base.lineGradient && next.lineGradient) sync_stop_theme_colors(base.lineGradient->stops, next.lineGradient->stops);
}

// A picture's outline colour, linked by its own theme colour only.
void sync_picture_line(model::PictureElement& base, const model::PictureElement& next) {
  if (base.line && next.line &&
      theme_refs_match(base.provenance->themeLooks.ownLine, next.provenance->themeLooks.ownLine)) {
    base.line->color = next.line->color;
  }
  sync_line_gradient(base, next);
}

// The colour may be tied to the theme by either of two references, the element's own field or the
// one in its provenance; one match is enough. Both must be read from the same source on each side,
// since a reference that moved from one to the other does not match.
template <class E>
void sync_fill_and_line(E& base, const E& next) {
  const model::ThemeLookSources& own = base.provenance->themeLooks;
  const model::ThemeLookSources& next_own = next.provenance->themeLooks;
  // Only a colour that both sides have can have followed the theme: a fill
  // the element no longer has is a change of its own.
  if (base.fill && next.fill &&
      (theme_refs_match(base.fillTheme, next.fillTheme) || theme_refs_match(own.ownFill, next_own.ownFill))) {
    // The fill is taken over whole, while for the outline below only the colour is, so that any
    // other change to the outline still differs and gets written.
    base.fill = next.fill;
  }
  if (base.line && next.line &&
      (theme_refs_match(base.lineTheme, next.lineTheme) || theme_refs_match(own.ownLine, next_own.ownLine))) {
    base.line->color = next.line->color;
  }
  if (base.gradient && next.gradient) sync_stop_theme_colors(base.gradient->gradient.stops, next.gradient->gradient.stops);
  sync_line_gradient(base, next);
}

// Null means the kind has no link at all, while a pointer to an empty optional means it could have
// one but does not. The pointer refers into the element, which must outlive it.
const std::optional<model::Hyperlink>* link_of(const model::Element& element) {
  if (const auto* e = std::get_if<model::ShapeElement>(&element)) return &e->link;
  if (const auto* e = std::get_if<model::TextElement>(&element)) return &e->link;
  if (const auto* e = std::get_if<model::PictureElement>(&element)) return &e->link;
  return nullptr;
}

bool plays_media(const model::Element& element) {
  const auto* picture = std::get_if<model::PictureElement>(&element);
  return picture && picture->media;
}

// The click link and the decorative mark of p:cNvPr.
void write_cnvpr_children(const KindStep& step, opc::XmlNode cnvpr, const std::optional<model::Hyperlink>* link,
                          std::optional<bool> decorative) {
  opc::XmlPatch& patch = step.patch;
  // A null link leaves the markup's link alone; a pointer to an empty optional deletes it; a
  // filled one replaces it, as a deletion followed by an insertion.
  if (link) {
    if (opc::XmlNode old = opc::find_child(cnvpr, markup::uri::kDrawingML, "hlinkClick")) {
      opc::patch_delete(patch, old.start(), old.end());
    }
    if (*link) {
      const std::string link_text = markup::write_hyperlink(markup::nested_prefixes(step.prefixes), **link);
      // A self-closing tag has no inside to insert into, so it needs the helper. Otherwise the
      // link goes right behind the opening tag, ahead of the other children, because the schema
      // wants hlinkClick first.
      if (cnvpr.is_self_closing()) {
        append_content(patch, cnvpr, link_text);
      } else {
        opc::patch_insert(patch, cnvpr.open_end(), link_text);
      }
    }
  }
  if (decorative) patch_decorative_mark(patch, step.prefixes.a, cnvpr, *decorative);
}

// An unset flag is given as no value rather than as "0".
std::optional<std::string> flag_value(bool set) { return set ? std::optional<std::string>("1") : std::nullopt; }

// Both elements must hold the same kind: std::get throws if next holds another, so patch_shape
// compares the indexes before calling this.
SaveResult<void> dispatch(const KindStep& step, const model::Element& base, const model::Element& next) {
  return std::visit(
      [&](const auto& b) -> SaveResult<void> {
        using E = std::decay_t<decltype(b)>;
        const E& n = std::get<E>(next);
        if constexpr (std::is_same_v<E, model::ShapeElement>) {
          return patch_shape_element(step, b, n);
        } else if constexpr (std::is_same_v<E, model::TextElement>) {
          return patch_text_element(step, b, n);
        } else if constexpr (std::is_same_v<E, model::PictureElement>) {
          return patch_picture_element(step, b, n);
        } else if constexpr (std::is_same_v<E, model::TableElement>) {
          patch_table_element(step, b, n);
        } else if constexpr (std::is_same_v<E, model::InkElement>) {
          patch_ink_element(step, b, n);
        } else {
          // Every remaining kind ends here, so a kind added to the variant needs a branch of its
          // own above unless it converts to an opaque element.
          patch_opaque_element(step, b, n);
        }
        return {};
      },
      base);
}

}  // namespace

// Two absent references do not match: without a reference, a differing colour is a direct edit.
bool theme_refs_match(const std::optional<model::ThemeColorRef>& a, const std::optional<model::ThemeColorRef>& b) {
  return a && b && *a == *b;
}

// Works on a copy, so the caller's base stays as it was. With differing kinds there is nothing to
// pair, and the copy is returned unchanged.
model::Element normalized_base(const model::Element& base, const model::Element& next) {
  model::Element out = base;
  if (out.index() != next.index()) return out;
  if (auto* shape = std::get_if<model::ShapeElement>(&out)) {
    const auto& n = std::get<model::ShapeElement>(next);
    sync_run_theme_colors(shape->runs, n.runs);
    sync_fill_and_line(*shape, n);
  } else if (auto* text = std::get_if<model::TextElement>(&out)) {
    const auto& n = std::get<model::TextElement>(next);
    sync_run_theme_colors(text->runs, n.runs);
    if (theme_refs_match(text->style.colorTheme, n.style.colorTheme)) text->style.color = n.style.color;
    sync_fill_and_line(*text, n);
    sync_letter_theme_colors(*text, n);
  } else if (auto* picture = std::get_if<model::PictureElement>(&out)) {
    sync_picture_line(*picture, std::get<model::PictureElement>(next));
  } else if (auto* table = std::get_if<model::TableElement>(&out)) {
    const auto& n = std::get<model::TableElement>(next);
    // Only the rows and cells both sides have are paired, by position; with 3 base rows and 2 next
    // rows, the third keeps its colours.
    for (size_t r = 0; r < table->rows.size() && r < n.rows.size(); ++r) {
      auto& cells = table->rows[r].cells;
      for (size_t c = 0; c < cells.size() && c < n.rows[r].cells.size(); ++c) {
        sync_run_theme_colors(cells[c].runs, n.rows[r].cells[c].runs);
      }
    }
  }
  return out;
}

namespace {

// The elements whose non-visual properties describe the node's object: the
// node itself, or the element of every branch of an alternate-content block,
// each of which draws the one object for a program of its kind.
std::vector<opc::XmlNode> described_elements(opc::XmlNode node) {
  if (!node.has_name(markup::uri::kMarkupCompatibility, "AlternateContent")) return {node};
  std::vector<opc::XmlNode> out;
  for (opc::XmlNode branch : node.element_children()) {
    if (!branch.has_name(markup::uri::kMarkupCompatibility, "Choice") &&
        !branch.has_name(markup::uri::kMarkupCompatibility, "Fallback")) {
      continue;
    }
    // Only a branch's first element is taken, and an empty branch adds nothing, so the result may
    // be empty.
    if (opc::XmlNode element = branch.first_element_child()) out.push_back(element);
  }
  return out;
}

}  // namespace

SaveResult<void> patch_shape(SaveContext& context, opc::XmlPatch& patch, const markup::MarkupPrefixes& prefixes,
                             const ShapePatchInput& input, opc::XmlNode node, const model::Element& base_element,
                             const model::Element& next, const markup::TextBodyChange& change) {
  const model::Element base = normalized_base(base_element, next);
  const KindStep step{context, patch, prefixes, input, node, change};

  const std::optional<model::Hyperlink>* base_link = link_of(base);
  const std::optional<model::Hyperlink>* next_link = link_of(next);
  const std::optional<model::Hyperlink> none;
  const std::optional<model::Hyperlink>& was = base_link ? *base_link : none;
  const std::optional<model::Hyperlink>& now = next_link ? *next_link : none;
  // Stays null unless the link is to be written, and then points at the new value, which may
  // itself be empty to ask for removal.
  const std::optional<model::Hyperlink>* link_to_write = nullptr;
  if (!(was == now)) {
    if (plays_media(next)) {
      step.note("link");
    } else {
      link_to_write = &now;
    }
  }
  std::optional<bool> decorative;
  if (model::element_decorative(base) != model::element_decorative(next)) {
    // A mark that went from true to unset is written as false, since an unset optional here would
    // mean no change.
    decorative = model::element_decorative(next).value_or(false);
  }
  const std::optional<bool>& hidden = model::element_hidden(next);
  const std::optional<bool>& no_select = model::element_no_select(next);
  // Each branch gets the same edits, or programs reading different branches would see different
  // properties.
  for (opc::XmlNode element : described_elements(node)) {
    const opc::XmlNode cnvpr = cnvpr_of(element);
    if (model::element_hidden(base) != hidden && cnvpr) {
      markup::patch_attribute(patch, cnvpr, "hidden", flag_value(hidden.value_or(false)));
    }
    alt_text_step(patch, element, model::element_alt_text(base), model::element_alt_text(next));
    if (model::element_no_select(base) != no_select) {
      select_lock_patch(context, patch, prefixes, element, no_select.value_or(false), input.target);
    }
    if ((link_to_write || decorative) && cnvpr) write_cnvpr_children(step, cnvpr, link_to_write, decorative);
  }

  // Checked only now, so the shared properties above are patched even when the kind differs.
  if (base.index() != next.index()) {
    step.note("kind");
    return {};
  }
  return dispatch(step, base, next);
}

}  // namespace slides::pptx
