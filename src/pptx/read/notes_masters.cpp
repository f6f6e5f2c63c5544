/*
 * Reads the notes and handout masters into the model, keeping only what differs from the defaults.
 * Both public readers exist in two forms: one loads the presentation's relationships and passes
 * them to the other, which finds the master part, parses it and looks up its placeholders. Failing
 * to load the relationships is an error for the caller, whereas an unreadable master only adds a
 * note and gives no result. Boxes are scaled from a fixed design page, and the same scaling fills
 * in missing boxes and decides whether a master is all defaults.
 */
#include "pptx/read/notes_masters.h"

#include <array>
#include <limits>

#include "model/wide_math.h"
#include "opc/relationships.h"
#include "opc/xml_lookup.h"
#include "pptx/read/node_helpers.h"
#include "pptx/read/part_access.h"

namespace slides::pptx {

namespace {

using Kind = model::NotesPlaceholderKind;
namespace ns = opc::ns;

struct DefaultBox {
  Kind kind;
  int64_t x, y, width, height;
};

// Positions and sizes are in EMU on the design page and are meaningful only after scaling to the
// real page.
constexpr std::array<DefaultBox, 6> kDefaultBoxes{{
    {Kind::Header, 0, 0, 2971800, 457200},
    {Kind::Date, 3884613, 0, 2971800, 457200},
    {Kind::SlideImage, 685800, 1143000, 5486400, 3086100},
    {Kind::Body, 685800, 4400550, 5486400, 3600450},
    {Kind::Footer, 0, 8685213, 2971800, 457200},
    {Kind::PageNumber, 3884613, 8685213, 2971800, 457200},
}};

// value × page / design, the product first, truncating towards zero. A product
// beyond the 64-bit range saturates instead of wrapping.
using model::Wide;

// Multiplying first keeps the fraction: 685800 on a page 12192000 wide gives 1219200, while
// dividing 685800 by 6858000 first would give 0. The limits are tested on the quotient, before it
// is narrowed to 64 bits.
int64_t scale(int64_t value, int64_t page, int64_t design) {
  Wide product = static_cast<Wide>(value) * page / design;
  if (product > std::numeric_limits<int64_t>::max()) return std::numeric_limits<int64_t>::max();
  if (product < std::numeric_limits<int64_t>::min()) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(product);
}

std::string_view relationship_suffix(NotesPage page) {
  return page == NotesPage::Notes ? "/notesMaster" : "/handoutMaster";
}

bool transforms_equal(const model::Transform& a, const model::Transform& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height && a.rotation == b.rotation;
}

}  // namespace

// A handout page has no slide image or body of its own. The order matters, because the master
// reader compares its placeholders with this list position by position.
std::vector<Kind> notes_page_kinds(NotesPage page) {
  if (page == NotesPage::Notes) {
    return {Kind::Header, Kind::Date, Kind::SlideImage, Kind::Body, Kind::Footer, Kind::PageNumber};
  }
  return {Kind::Header, Kind::Date, Kind::Footer, Kind::PageNumber};
}

std::optional<Kind> notes_placeholder_kind_from_type(std::string_view type) {
  if (type == "hdr") return Kind::Header;
  if (type == "dt") return Kind::Date;
  if (type == "sldImg") return Kind::SlideImage;
  if (type == "body") return Kind::Body;
  if (type == "ftr") return Kind::Footer;
  if (type == "sldNum") return Kind::PageNumber;
  return std::nullopt;
}

model::Transform default_notes_box(Kind kind, int64_t width, int64_t height) {
  // Horizontal values scale with the width and vertical ones with the height, so a page of other
  // proportions stretches the boxes.
  for (const DefaultBox& box : kDefaultBoxes) {
    if (box.kind != kind) continue;
    model::Transform t;
    t.x = scale(box.x, width, NOTES_PAGE_WIDTH);
    t.y = scale(box.y, height, NOTES_PAGE_HEIGHT);
    t.width = scale(box.width, width, NOTES_PAGE_WIDTH);
    t.height = scale(box.height, height, NOTES_PAGE_HEIGHT);
    return t;
  }
  return {};
}

std::optional<model::NotesPlaceholder> read_notes_placeholder(opc::XmlNode sp, int64_t width, int64_t height) {
  opc::XmlNode ph = find_placeholder_element(sp);
  if (!ph) return std::nullopt;
  // The type is normalized first, so a placeholder without a type is read as the body, while a
  // title has no kind here and is dropped.
  std::optional<Kind> kind = notes_placeholder_kind_from_type(placeholder_type(ph));
  if (!kind) return std::nullopt;
  model::NotesPlaceholder out;
  out.kind = *kind;
  std::optional<opc::Xfrm> xfrm = opc::read_xfrm(opc::find_child(sp, ns::kPresentationML, "spPr"));
  if (xfrm) {
    out.transform.x = xfrm->x;
    out.transform.y = xfrm->y;
    out.transform.width = xfrm->cx;
    out.transform.height = xfrm->cy;
    out.transform.rotation = xfrm->rotation;
  } else {
    // A placeholder without a transform of its own takes the default box, and so does not by
    // itself make the master differ from the defaults.
    out.transform = default_notes_box(*kind, width, height);
  }
  return out;
}

// Later duplicates of a kind are dropped, and a kind that was not read is left out rather than
// filled in, so the result can be shorter than the list of kinds.
std::vector<model::NotesPlaceholder> order_notes_placeholders(const std::vector<model::NotesPlaceholder>& read,
                                                              const std::vector<Kind>& kinds) {
  std::vector<model::NotesPlaceholder> out;
  for (Kind kind : kinds) {
    for (const model::NotesPlaceholder& p : read) {
      if (p.kind == kind) {
        out.push_back(p);
        break;
      }
    }
  }
  return out;
}

// Looks only at direct children of the tree, not inside groups. The type must be a normalized one:
// "obj" or "ctrTitle" would match nothing, since placeholders of those types are reported as
// "body" and "title".
opc::XmlNode find_placeholder_by_type(opc::XmlNode sp_tree, std::string_view type) {
  for (opc::XmlNode child : sp_tree.element_children()) {
    if (!child.has_name(ns::kPresentationML, "sp")) continue;
    opc::XmlNode ph = find_placeholder_element(child);
    if (ph && placeholder_type(ph) == type) return child;
  }
  return {};
}

std::optional<std::string> read_header_footer_text(const opc::XmlDocument& document, opc::XmlNode hf,
                                                   std::string_view type, std::string_view attribute) {
  opc::XmlNode sp = find_placeholder_by_type(find_sp_tree(document), type);
  // Without a p:hf element there is no text, even when the placeholder exists; with one, a switch
  // that is not written counts as on.
  if (!sp || !hf || !switch_attribute(hf, attribute)) return std::nullopt;
  opc::XmlNode body = opc::find_child(sp, ns::kPresentationML, "txBody");
  if (!body) return std::nullopt;
  return opc::plain_text(body);
}

ReadResult<std::optional<model::NotesMaster>> read_notes_master(const opc::Package& package,
                                                                std::string_view presentation_part, NotesPage page,
                                                                int64_t width, int64_t height, LoadNotes& notes) {
  auto relationships = opc::read_relationships(package, presentation_part);
  if (!relationships.ok()) return err(ReadError::package_failure(std::move(relationships).error()));
  return read_notes_master(package, *relationships, page, width, height, notes);
}

std::optional<model::NotesMaster> read_notes_master(const opc::Package& package,
                                                    const std::vector<opc::Relationship>& presentation_relationships,
                                                    NotesPage page, int64_t width, int64_t height, LoadNotes& notes) {
  using Out = std::optional<model::NotesMaster>;
  const std::optional<std::string> target =
      opc::relationship_target_by_type(presentation_relationships, relationship_suffix(page));
  if (!target) return Out();
  auto doc = read_part_xml(package, *target);
  if (!doc.ok()) {
    record_fidelity_note(notes, *target,
                         page == NotesPage::Notes ? "notes-master-unreadable" : "handout-master-unreadable", "");
    return Out();
  }
  std::vector<model::NotesPlaceholder> read;
  for (opc::XmlNode child : find_sp_tree(*doc).element_children()) {
    if (!child.has_name(ns::kPresentationML, "sp")) continue;
    if (auto p = read_notes_placeholder(child, width, height)) read.push_back(*p);
  }
  std::vector<Kind> kinds = notes_page_kinds(page);
  std::vector<model::NotesPlaceholder> ordered = order_notes_placeholders(read, kinds);

  // The master is default only when every kind of the page is present and each box matches
  // exactly. A notes master with five of its six placeholders is kept, and so is one with a box a
  // single EMU off; a master with no placeholders is kept as an empty list.
  bool is_default = ordered.size() == kinds.size();
  for (size_t i = 0; is_default && i < ordered.size(); ++i) {
    is_default = ordered[i].kind == kinds[i] &&
                 transforms_equal(ordered[i].transform, default_notes_box(kinds[i], width, height));
  }
  if (is_default) return Out();
  return Out(model::NotesMaster{std::move(ordered)});
}

ReadResult<std::optional<model::NotesHeaderFooter>> read_notes_header_footer(const opc::Package& package,
                                                                             std::string_view presentation_part,
                                                                             LoadNotes& notes) {
  auto relationships = opc::read_relationships(package, presentation_part);
  if (!relationships.ok()) return err(ReadError::package_failure(std::move(relationships).error()));
  return read_notes_header_footer(package, *relationships, notes);
}

std::optional<model::NotesHeaderFooter> read_notes_header_footer(
    const opc::Package& package, const std::vector<opc::Relationship>& presentation_relationships, LoadNotes& notes) {
  using Out = std::optional<model::NotesHeaderFooter>;
  std::optional<std::string> target = opc::relationship_target_by_type(presentation_relationships, "/notesMaster");
  // The handout master is used only when no notes master is related. A notes master that is
  // related but unreadable ends the reading below, without trying the handout master.
  if (!target) target = opc::relationship_target_by_type(presentation_relationships, "/handoutMaster");
  if (!target) return Out();
  auto doc = read_part_xml(package, *target);
  if (!doc.ok()) {
    record_fidelity_note(notes, *target, "notes-header-footer-unreadable", "");
    return Out();
  }
  opc::XmlNode hf = opc::find_child(doc->root_element(), ns::kPresentationML, "hf");
  opc::XmlNode tree = find_sp_tree(*doc);

  model::NotesHeaderFooter out;
  opc::XmlNode date_sp = find_placeholder_by_type(tree, "dt");
  opc::XmlNode date_body = opc::find_child(date_sp, ns::kPresentationML, "txBody");
  // The date needs its placeholder, a text body and a p:hf that leaves "dt" on. It is read here
  // rather than through the shared text reader because its field type is wanted as well as its
  // text.
  if (tree && date_sp && hf && switch_attribute(hf, "dt") && date_body) {
    model::FooterDate date;
    date.text = opc::plain_text(date_body);
    for (opc::XmlNode node : date_body.descendants()) {
      if (!node.has_name(ns::kDrawingML, "fld")) continue;
      if (auto type = node.attribute("type")) date.field = std::string(*type);
      // Only the first field in the date's text counts, even when it carries no type.
      break;
    }
    out.date = std::move(date);
  }
  out.header = read_header_footer_text(*doc, hf, "hdr", "hdr");
  out.footer = read_header_footer_text(*doc, hf, "ftr", "ftr");
  // Page numbers work the other way round from the texts: without a p:hf element they are on, and
  // only an explicit "false" or "0" turns them off. The placeholder itself is not looked at.
  out.pageNumber = !(hf && !switch_attribute(hf, "sldNum"));
  // With no texts, no date and page numbers on, there is nothing to record. Page numbers turned
  // off are enough to give a result.
  if (!out.header && !out.footer && !out.date && out.pageNumber) return Out();
  return Out(std::move(out));
}

}  // namespace slides::pptx
