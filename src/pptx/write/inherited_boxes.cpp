/*
 * Finds pictures whose position comes from a placeholder and makes them look changed to the
 * writer. The test runs from cheap to costly: whether the slide has pictures, whether the boxes
 * along the layout chain differ between the two decks, and only then which pictures the source
 * part leaves without a transform. The result is a copy of the base slide to compare against, in
 * which those pictures carry an impossible box; the deck being saved is not altered.
 */
#include "pptx/write/inherited_boxes.h"

#include <algorithm>
#include <set>
#include <tuple>
#include <vector>

#include "document/shared.h"
#include "model/deck_lookups.h"
#include "opc/xml_lookup.h"
#include "pptx/markup/markup_prefixes.h"
#include "pptx/read/node_helpers.h"
#include "pptx/write/source_shapes.h"

namespace slides::pptx {

namespace {

using ChainBox = std::tuple<uint32_t, std::optional<model::PlaceholderKind>, std::optional<model::Transform>>;

// Only index, kind and box are kept, so other differences in a placeholder do not count as a move.
void append_boxes(std::vector<ChainBox>& out, const std::vector<model::Placeholder>& placeholders) {
  for (const model::Placeholder& p : placeholders) out.emplace_back(p.idx, p.kind, p.transform);
}

// The placeholder boxes of the layout, then of its master; none without the layout.
std::optional<std::vector<ChainBox>> chain_boxes(const model::Deck& deck, std::string_view layout_id) {
  const model::Layout* layout = model::layout_by_id(deck, layout_id);
  if (layout == nullptr) return std::nullopt;
  std::vector<ChainBox> out;
  append_boxes(out, layout->placeholders);
  if (const model::Master* master = model::master_of_layout(deck, *layout)) append_boxes(out, master->placeholders);
  return out;
}

bool is_picture(const model::Element& element) { return std::holds_alternative<model::PictureElement>(element); }

// The ids of the pictures of the source part that take their placeholder's box.
SaveResult<std::set<std::string>> inheriting_pictures(const SaveContext& context, std::string_view part,
                                                      const model::Slide& base) {
  std::set<std::string> out;
  const std::string_view text = SLIDES_TRY(package_step(opc::part_text(context.source, part)));
  const opc::XmlDocument document = SLIDES_TRY(parse_part_xml(part, text));
  auto index = index_source_shapes(find_sp_tree(document));
  // A shape tree that cannot be indexed gives an empty set, so the pictures stay as they are;
  // unreadable text or XML is returned as an error.
  if (!index.ok()) return out;
  for (const auto& [key, node] : index.value()) {
    // Element ids of the model are the slide's id, a hyphen and the source key; the prefix is
    // needed to match them later.
    if (places_by_placeholder(node)) out.insert(base.id + "-" + key);
  }
  return out;
}

}  // namespace

bool places_by_placeholder(opc::XmlNode node) {
  if (!node.has_name(markup::uri::kPresentationML, "pic") || !find_placeholder_element(node)) return false;
  const opc::XmlNode sp_pr = opc::find_child(node, markup::uri::kPresentationML, "spPr");
  return !opc::find_child_by_name(sp_pr, "xfrm");
}

// With an extent of -1 the base box differs from any real box in the deck, so a comparison reports
// a change even for a picture that never moved.
void unpin_box(model::PictureElement& picture) { picture.transform = model::Transform{0, 0, -1, -1, 0.0}; }

bool inherited_boxes_moved(const model::Deck& base_deck, const model::Slide& base, const model::Deck& deck,
                           const model::Slide& slide) {
  const std::optional<std::vector<ChainBox>> before = chain_boxes(base_deck, base.layoutId);
  // A missing source layout counts as moved, as there is nothing to compare with. The lists are
  // compared in order, so reordered placeholders count too, as does a layout that exists only in
  // the source deck.
  return !before || before != chain_boxes(deck, slide.layoutId);
}

SaveResult<std::optional<model::Slide>> with_inherited_boxes_unpinned(const SaveContext& context,
                                                                      std::string_view part,
                                                                      const model::Deck& base_deck,
                                                                      const model::Slide& base,
                                                                      const model::Deck& deck,
                                                                      const model::Slide& slide) {
  if (std::none_of(base.elements.begin(), base.elements.end(), is_picture) ||
      !inherited_boxes_moved(base_deck, base, deck, slide)) {
    return std::optional<model::Slide>();
  }
  const std::set<std::string> inheriting = SLIDES_TRY(inheriting_pictures(context, part, base));
  // An empty optional tells the caller to go on with the base slide it has; the slide is copied
  // only when a picture needs it.
  if (inheriting.empty()) return std::optional<model::Slide>();
  model::Slide out = base;
  for (model::Element& element : out.elements) {
    auto* picture = std::get_if<model::PictureElement>(&element);
    if (picture != nullptr && inheriting.contains(picture->id)) unpin_box(*picture);
  }
  return std::optional<model::Slide>(std::move(out));
}

}  // namespace slides::pptx
