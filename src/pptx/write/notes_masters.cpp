#include "pptx/write/notes_masters.h"

#include <algorithm>
#include <optional>

#include "base/fatal.h"
#include "base/format.h"
#include "opc/content_types.h"
#include "opc/part_name.h"
#include "opc/relationships.h"
#include "opc/xml_lookup.h"
#include "opc/xml_patch.h"
#include "pptx/read/node_helpers.h"
#include "pptx/read/notes_masters.h"
#include "pptx/write/element_edits.h"

namespace slides::pptx {

namespace {

namespace ns = opc::ns;
using markup::default_prefixes;
using markup::MarkupPrefixes;
using markup::prefixes_of_root;
using Kind = model::NotesPlaceholderKind;

constexpr std::string_view kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr std::string_view kRootNamespaces =
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"";
constexpr std::string_view kGroupProperties =
    "<p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr><a:xfrm>"
    "<a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/><a:chOff x=\"0\" y=\"0\"/><a:chExt cx=\"0\" cy=\"0\"/>"
    "</a:xfrm></p:grpSpPr>";
constexpr std::string_view kDefaultColorMap =
    "<p:clrMap bg1=\"lt1\" tx1=\"dk1\" bg2=\"lt2\" tx2=\"dk2\" accent1=\"accent1\" accent2=\"accent2\" "
    "accent3=\"accent3\" accent4=\"accent4\" accent5=\"accent5\" accent6=\"accent6\" hlink=\"hlink\" "
    "folHlink=\"folHlink\"/>";
constexpr std::string_view kThemeContentType = "application/vnd.openxmlformats-officedocument.theme+xml";
constexpr std::string_view kDateFieldId = "{8F2A5C1E-6B3D-4E7F-9A0C-00000000D7E1}";
constexpr std::string_view kSlideNumberFieldId = "{B6F15528-21DE-4FAA-801E-634DDDAF4B2B}";

// What depends on the kind of master.
struct MasterTraits {
  std::string_view root;
  std::string_view part_prefix;
  std::string_view content_type;
  std::string_view relationship_suffix;
  NotesPage page;
};

MasterTraits traits(MasterKind kind) {
  if (kind == MasterKind::Notes) {
    return {"notesMaster", "/ppt/notesMasters/notesMaster",
            "application/vnd.openxmlformats-officedocument.presentationml.notesMaster+xml", "/notesMaster",
            NotesPage::Notes};
  }
  return {"handoutMaster", "/ppt/handoutMasters/handoutMaster",
          "application/vnd.openxmlformats-officedocument.presentationml.handoutMaster+xml", "/handoutMaster",
          NotesPage::Handout};
}

std::optional<std::string>& master_part_slot(SaveContext& context, MasterKind kind) {
  return kind == MasterKind::Notes ? context.notes_master_part : context.handout_master_part;
}

// The name and p:ph type of each placeholder kind.
struct KindTraits {
  std::string_view name;
  std::string_view type;
};

KindTraits kind_traits(Kind kind) {
  switch (kind) {
    case Kind::Header: return {"Header Placeholder", "hdr"};
    case Kind::Date: return {"Date Placeholder", "dt"};
    case Kind::SlideImage: return {"Slide Image Placeholder", "sldImg"};
    case Kind::Body: return {"Notes Placeholder", "body"};
    case Kind::Footer: return {"Footer Placeholder", "ftr"};
    case Kind::PageNumber: return {"Slide Number Placeholder", "sldNum"};
  }
  return {"Header Placeholder", "hdr"};
}

bool boxes_equal(const model::Transform& a, const model::Transform& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height && a.rotation == b.rotation;
}

bool placeholder_lists_equal(const std::vector<model::NotesPlaceholder>& a,
                             const std::vector<model::NotesPlaceholder>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].kind != b[i].kind || !boxes_equal(a[i].transform, b[i].transform)) return false;
  }
  return true;
}

const model::NotesPlaceholder* find_kind(const std::vector<model::NotesPlaceholder>& list, Kind kind) {
  for (const model::NotesPlaceholder& p : list) {
    if (p.kind == kind) return &p;
  }
  return nullptr;
}

// The kind of a master's placeholder shape; none for other shapes.
std::optional<Kind> shape_kind(opc::XmlNode sp) {
  if (!sp.has_name(ns::kPresentationML, "sp")) return std::nullopt;
  opc::XmlNode ph = find_placeholder_element(sp);
  if (!ph) return std::nullopt;
  return notes_placeholder_kind_from_type(placeholder_type(ph));
}

// The largest unsigned 32-bit cNvPr id below the shape tree; 1 when there is none.
uint32_t highest_shape_id(opc::XmlNode tree) {
  uint32_t highest = 1;
  bool any = false;
  for (opc::XmlNode node : tree.descendants()) {
    if (!node.has_name(ns::kPresentationML, "cNvPr")) continue;
    auto id = parse_unsigned_u32(node.attribute("id").value_or(""));
    if (!id) continue;
    highest = any ? std::max(highest, *id) : *id;
    any = true;
  }
  return any ? highest : 1;
}

std::string xfrm_markup(std::string_view a, const model::Transform& box) {
  std::string rot;
  if (int64_t angle = opc::round_saturating(box.rotation * 60000.0); angle != 0) rot = fill(" rot=\"{}\"", angle);
  return fill("<{}xfrm{}><{}off x=\"{}\" y=\"{}\"/><{}ext cx=\"{}\" cy=\"{}\"/></{}xfrm>", a, rot, a, box.x, box.y, a,
              box.width, box.height, a);
}

std::string default_paragraph(std::string_view a, Kind kind) {
  if (kind == Kind::PageNumber) {
    return fill(
        "<{}p><{}fld id=\"{}\" type=\"slidenum\"><{}rPr lang=\"en-US\"/><{}t>\u2039#\u203A</{}t></{}fld>"
        "<{}endParaRPr lang=\"en-US\"/></{}p>",
        a, a, kSlideNumberFieldId, a, a, a, a, a, a);
  }
  return fill("<{}p><{}endParaRPr lang=\"en-US\"/></{}p>", a, a, a);
}

// One paragraph per line of the text, each line one run; an empty line an
// empty paragraph.
std::string plain_paragraphs(std::string_view a, std::string_view text) {
  std::string out;
  size_t start = 0;
  for (;;) {
    size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (line.empty()) {
      out += fill("<{}p></{}p>", a, a);
    } else {
      out += fill("<{}p><{}r><{}t>{}</{}t></{}r></{}p>", a, a, a, opc::escape_xml(line), a, a, a);
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return out;
}

// Brings the shape's a:xfrm to the box; false when the shape has no p:spPr.
bool patch_shape_box(opc::XmlPatch& patch, opc::XmlNode sp, std::string_view a, const model::Transform& box) {
  opc::XmlNode sp_pr = opc::find_child(sp, ns::kPresentationML, "spPr");
  if (!sp_pr) return false;
  opc::XmlNode xfrm = opc::find_child(sp_pr, ns::kDrawingML, "xfrm");
  if (!xfrm) {
    if (opc::XmlNode first = sp_pr.first_element_child()) {
      opc::patch_insert(patch, first.start(), xfrm_markup(a, box));
    } else {
      append_content(patch, sp_pr, xfrm_markup(a, box));
    }
    return true;
  }
  opc::XmlNode off = opc::find_child(xfrm, ns::kDrawingML, "off");
  opc::XmlNode ext = opc::find_child(xfrm, ns::kDrawingML, "ext");
  if (!off || !ext) {
    opc::patch_replace(patch, xfrm.start(), xfrm.end(), xfrm_markup(a, box));
    return true;
  }
  const int64_t angle = opc::round_saturating(box.rotation * 60000.0);
  const std::string rot = std::to_string(angle);
  patch_attribute(patch, xfrm, "rot", angle != 0 ? std::optional<std::string_view>(rot) : std::nullopt);
  for (auto [element, name, value] : {std::tuple{off, "x", box.x}, std::tuple{off, "y", box.y},
                                      std::tuple{ext, "cx", box.width}, std::tuple{ext, "cy", box.height}}) {
    const std::string text = std::to_string(value);
    patch_attribute(patch, element, name, std::string_view(text));
  }
  return true;
}

// Stores the rendered text and claims the part when it differs from what was read.
void store_if_changed(SaveContext& context, const ParsedPart& part, opc::XmlPatch&& patch) {
  std::string text = opc::finish_patch(std::move(patch));
  if (text == part.text()) return;
  claim_part(context, part.name);
  opc::put_part(context.output, part.name, std::move(text));
}

}  // namespace

std::vector<model::NotesPlaceholder> default_notes_placeholders(MasterKind kind, int64_t cx, int64_t cy) {
  std::vector<model::NotesPlaceholder> out;
  for (Kind k : notes_page_kinds(traits(kind).page)) out.push_back({k, default_notes_box(k, cx, cy)});
  return out;
}

std::vector<model::NotesPlaceholder> master_placeholders(const model::Deck& deck, MasterKind kind) {
  const std::optional<model::NotesMaster>& own = kind == MasterKind::Notes ? deck.notesMaster : deck.handoutMaster;
  if (own) return own->placeholders;
  const model::PageSize page = deck.notesSize.value_or(model::PageSize{NOTES_PAGE_WIDTH, NOTES_PAGE_HEIGHT});
  return default_notes_placeholders(kind, page.width, page.height);
}

bool has_notes_placeholder(const std::vector<model::NotesPlaceholder>& list, Kind kind) {
  return find_kind(list, kind) != nullptr;
}

model::NotesHeaderFooter notes_header_footer_or_default(const model::Deck& deck) {
  if (deck.notesHeaderFooter) return *deck.notesHeaderFooter;
  model::NotesHeaderFooter out;
  out.pageNumber = true;
  return out;
}

std::string write_notes_placeholder_shape(const MarkupPrefixes& prefixes, MasterKind master, Kind kind, uint32_t id,
                                          const model::Transform& box, std::string_view paragraphs) {
  const std::string_view p = prefixes.p;
  const std::string_view a = prefixes.a;
  const KindTraits k = kind_traits(kind);
  const std::vector<Kind> kinds = notes_page_kinds(traits(master).page);
  const size_t idx = static_cast<size_t>(std::find(kinds.begin(), kinds.end(), kind) - kinds.begin());
  const bool quarter = kind != Kind::SlideImage && !(master == MasterKind::Notes && kind == Kind::Date);
  std::string ph = fill("type=\"{}\"", k.type);
  if (quarter) ph += " sz=\"quarter\"";
  if (idx != 0 && idx < kinds.size()) ph += fill(" idx=\"{}\"", idx);
  const std::string_view locks = kind == Kind::SlideImage ? " noRot=\"1\" noChangeAspect=\"1\"" : "";
  std::string body;
  if (kind != Kind::SlideImage) {
    body = fill("<{}txBody><{}bodyPr/><{}lstStyle/>{}</{}txBody>", p, a, a,
                paragraphs.empty() ? default_paragraph(a, kind) : std::string(paragraphs), p);
  }
  return fill(
      "<{}sp{}><{}nvSpPr><{}cNvPr id=\"{}\" name=\"{} {}\"/><{}cNvSpPr><{}spLocks noGrp=\"1\"{}/></{}cNvSpPr>"
      "<{}nvPr><{}ph {}/></{}nvPr></{}nvSpPr><{}spPr>{}<{}prstGeom prst=\"rect\"><{}avLst/></{}prstGeom>"
      "</{}spPr>{}</{}sp>",
      p, prefixes.pending_declarations, p, p, id, k.name, id - 1, p, a, locks, p, p, p, ph, p, p, p,
      xfrm_markup(a, box), a, a, a, p, body, p);
}

std::string new_page_master_markup(MasterKind kind, const std::vector<model::NotesPlaceholder>& placeholders) {
  const std::string_view root = traits(kind).root;
  const MarkupPrefixes prefixes = default_prefixes();
  std::string shapes;
  uint32_t id = 2;
  for (const model::NotesPlaceholder& placeholder : placeholders) {
    shapes += write_notes_placeholder_shape(prefixes, kind, placeholder.kind, id++, placeholder.transform, "");
  }
  return fill("{}<p:{} {}><p:cSld><p:spTree>{}{}</p:spTree></p:cSld>{}</p:{}>", kXmlDeclaration, root,
              kRootNamespaces, kGroupProperties, shapes, kDefaultColorMap, root);
}

SaveResult<std::pair<int64_t, int64_t>> notes_page_size(const SaveContext& context,
                                                        std::string_view presentation_part) {
  ParsedPart part = SLIDES_TRY(read_output_part(context, presentation_part));
  opc::XmlNode size = opc::find_child(part.root(), ns::kPresentationML, "notesSz");
  auto cx = opc::i64_attribute(size, "cx");
  auto cy = opc::i64_attribute(size, "cy");
  if (cx && cy) return std::pair<int64_t, int64_t>{*cx, *cy};
  return std::pair<int64_t, int64_t>{NOTES_PAGE_WIDTH, NOTES_PAGE_HEIGHT};
}

SaveResult<std::string> create_page_master(SaveContext& context, std::string_view presentation_part,
                                           MasterKind kind) {
  const MasterTraits t = traits(kind);
  auto [cx, cy] = SLIDES_TRY(notes_page_size(context, presentation_part));
  const std::string part = next_free_part_name(context, t.part_prefix);
  const std::string theme = next_free_part_name(context, "/ppt/theme/theme");
  auto relationships = SLIDES_TRY(package_step(opc::read_relationships(context.output, presentation_part)));
  std::optional<std::string> slide_theme;
  for (const opc::Relationship& r : relationships) {
    if (r.target_mode != opc::TargetMode::Internal || !r.type.ends_with("/slideMaster")) continue;
    slide_theme = SLIDES_TRY(package_step(opc::relationship_target_by_type(context.output, r.target, "/theme")));
    break;
  }
  if (!slide_theme) return err(SaveError::source(ReadError::not_presentation("у мастера нет темы")));
  claim_part(context, part);
  claim_part(context, opc::rels_part_name(part));
  claim_part(context, theme);
  claim_part(context, opc::rels_part_name(presentation_part));
  claim_part(context, opc::CONTENT_TYPES_PART);
  std::string theme_bytes(SLIDES_TRY(package_step(opc::part_bytes(context.output, *slide_theme))));
  opc::put_part(context.output, theme, std::move(theme_bytes));
  opc::put_part(context.output, part, new_page_master_markup(kind, default_notes_placeholders(kind, cx, cy)));
  SLIDES_TRY(package_step(opc::set_content_type_override(context.output, part, t.content_type)));
  SLIDES_TRY(package_step(opc::set_content_type_override(context.output, theme, kThemeContentType)));
  SLIDES_TRY(package_step(
      opc::add_internal_relationship(context.output, part, fill("{}/theme", ns::kRelationships), theme)));
  std::string rid = SLIDES_TRY(package_step(opc::add_internal_relationship(
      context.output, presentation_part, fill("{}{}", ns::kRelationships, t.relationship_suffix), part)));
  master_part_slot(context, kind) = part;
  context.added_masters.push_back(AddedMaster{kind, std::move(rid)});
  return part;
}

SaveResult<void> write_page_master(SaveContext& context, std::string_view presentation_part, MasterKind kind,
                                   const model::Deck& base, const model::Deck& deck) {
  const std::vector<model::NotesPlaceholder> wanted = master_placeholders(deck, kind);
  if (placeholder_lists_equal(wanted, master_placeholders(base, kind))) return {};
  bool created = false;
  if (!master_part_slot(context, kind)) {
    SLIDES_TRY(create_page_master(context, presentation_part, kind));
    created = true;
  }
  const std::string part_name = *master_part_slot(context, kind);
  ParsedPart part = SLIDES_TRY(read_output_part(context, part_name));
  opc::XmlNode tree = find_sp_tree(part.document.document());
  if (!tree) {
    record_fallback_note(context, part_name, "page-master", "");
    return {};
  }
  const MarkupPrefixes prefixes = prefixes_of_root(part.root());
  auto [cx, cy] = SLIDES_TRY(notes_page_size(context, presentation_part));
  opc::XmlPatch patch(part.text());
  std::vector<Kind> present;
  for (opc::XmlNode sp : tree.element_children()) {
    std::optional<Kind> k = shape_kind(sp);
    if (!k) continue;
    const model::NotesPlaceholder* target = find_kind(wanted, *k);
    if (target == nullptr) {
      opc::patch_delete(patch, sp.start(), sp.end());
      continue;
    }
    if (std::find(present.begin(), present.end(), *k) != present.end()) continue;
    present.push_back(*k);
    auto current = read_notes_placeholder(sp, cx, cy);
    if (current && boxes_equal(current->transform, target->transform)) continue;
    if (!patch_shape_box(patch, sp, prefixes.a, target->transform)) {
      record_fallback_note(context, part_name, "page-master-box", kind_traits(*k).type);
    }
  }
  uint32_t id = highest_shape_id(tree);
  for (const model::NotesPlaceholder& placeholder : wanted) {
    if (std::find(present.begin(), present.end(), placeholder.kind) != present.end()) continue;
    opc::patch_append_child(
        patch, tree, write_notes_placeholder_shape(prefixes, kind, placeholder.kind, ++id, placeholder.transform, ""));
  }
  store_if_changed(context, part, std::move(patch));
  if (created && kind == MasterKind::Handout) {
    SLIDES_TRY(write_notes_master(context, part_name, notes_header_footer_or_default(deck), cx, cy, kind, wanted));
  }
  return {};
}

SaveResult<void> write_notes_header_footer(SaveContext& context, std::string_view presentation_part,
                                           const model::Deck& base, const model::Deck& deck) {
  if (base.notesHeaderFooter == deck.notesHeaderFooter) return {};
  const model::NotesHeaderFooter record = notes_header_footer_or_default(deck);
  if (!context.notes_master_part) SLIDES_TRY(create_page_master(context, presentation_part, MasterKind::Notes));
  auto [cx, cy] = SLIDES_TRY(notes_page_size(context, presentation_part));
  SLIDES_TRY(write_notes_master(context, *context.notes_master_part, record, cx, cy, MasterKind::Notes,
                                master_placeholders(deck, MasterKind::Notes)));
  if (context.handout_master_part) {
    SLIDES_TRY(write_notes_master(context, *context.handout_master_part, record, cx, cy, MasterKind::Handout,
                                  master_placeholders(deck, MasterKind::Handout)));
  }
  return {};
}

SaveResult<void> write_notes_master(SaveContext& context, std::string_view part_name,
                                    const model::NotesHeaderFooter& record, int64_t cx, int64_t cy, MasterKind kind,
                                    const std::vector<model::NotesPlaceholder>& placeholders) {
  ParsedPart part = SLIDES_TRY(read_output_part(context, part_name));
  opc::XmlNode root = part.root();
  const MarkupPrefixes prefixes = prefixes_of_root(root);
  const std::string_view a = prefixes.a;
  opc::XmlPatch patch(part.text());

  const std::pair<std::string_view, bool> flags[] = {
      {"hdr", record.header.has_value()},
      {"ftr", record.footer.has_value()},
      {"dt", record.date.has_value()},
      {"sldNum", record.pageNumber},
  };
  if (opc::XmlNode hf = opc::find_child(root, ns::kPresentationML, "hf")) {
    for (auto [name, on] : flags) patch_attribute(patch, hf, name, on ? "1" : "0");
  } else {
    std::string element = fill("<{}hf", prefixes.p);
    for (auto [name, on] : flags) element += fill(" {}=\"{}\"", name, on ? "1" : "0");
    element += "/>";
    opc::XmlNode anchor = opc::find_child(root, ns::kPresentationML, "clrMap");
    if (!anchor) anchor = opc::find_child(root, ns::kPresentationML, "cSld");
    if (anchor) {
      opc::patch_insert(patch, anchor.end(), element);
    } else {
      record_fallback_note(context, part_name, "notes-header-footer", "");
    }
  }

  opc::XmlNode tree = find_sp_tree(part.document.document());
  uint32_t id = tree ? highest_shape_id(tree) : 1;
  struct Entry {
    std::string_view type;
    const std::optional<std::string>* text;
    std::optional<std::string> field;
  };
  std::optional<std::string> date_text;
  std::optional<std::string> date_field;
  if (record.date) {
    date_text = record.date->text;
    date_field = record.date->field;
  }
  const Entry entries[] = {{"hdr", &record.header, std::nullopt},
                           {"ftr", &record.footer, std::nullopt},
                           {"dt", &date_text, date_field}};
  for (const Entry& entry : entries) {
    if (!*entry.text) continue;
    const std::string& text = **entry.text;
    std::string paragraphs =
        entry.field ? fill("<{}p><{}fld id=\"{}\" type=\"{}\"><{}rPr lang=\"en-US\"/><{}t>{}</{}t></{}fld></{}p>", a, a,
                           kDateFieldId, opc::escape_xml(*entry.field), a, a, opc::escape_xml(text), a, a, a)
                    : plain_paragraphs(a, text);
    if (opc::XmlNode sp = tree ? find_placeholder_by_type(tree, entry.type) : opc::XmlNode()) {
      if (opc::XmlNode body = opc::find_child(sp, ns::kPresentationML, "txBody")) {
        std::vector<opc::XmlNode> found;
        for (opc::XmlNode child : body.element_children()) {
          if (child.has_name(ns::kDrawingML, "p")) found.push_back(child);
        }
        if (!found.empty()) {
          opc::patch_replace(patch, found.front().start(), found.back().end(), paragraphs);
        } else {
          opc::patch_append_child(patch, body, paragraphs);
        }
      } else {
        opc::patch_append_child(patch, sp,
                                fill("<{}txBody><{}bodyPr/><{}lstStyle/>{}</{}txBody>", prefixes.p, a, a, paragraphs,
                                     prefixes.p));
      }
      continue;
    }
    auto placeholder_kind = notes_placeholder_kind_from_type(entry.type);
    if (!placeholder_kind) fatal("род колонтитула");
    if (!has_notes_placeholder(placeholders, *placeholder_kind)) continue;
    if (!tree) {
      record_fallback_note(context, part_name, "notes-header-footer", entry.type);
      continue;
    }
    opc::patch_append_child(patch, tree,
                            write_notes_placeholder_shape(prefixes, kind, *placeholder_kind, ++id,
                                                          default_notes_box(*placeholder_kind, cx, cy), paragraphs));
  }
  store_if_changed(context, part, std::move(patch));
  return {};
}

}  // namespace slides::pptx
