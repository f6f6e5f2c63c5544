/*
 * Creates and patches the notes master and handout master parts of the output package.
 * write_page_master handles the placeholder set and write_notes_header_footer the header and
 * footer settings; each compares base and deck first and returns early when they agree, and each
 * calls create_page_master when the master it needs has no part. The part names, taken-over
 * relationships and newly added masters live in the SaveContext, so later steps of a save see what
 * earlier ones made. Each writer parses the part afresh from the output, gathers its edits in one
 * patch and stores the result at the end, so the order of the calls matters.
 */
#include "pptx/write/notes_masters.h"

#include <algorithm>
#include <optional>

#include "base/fatal.h"
#include "base/format.h"
#include "opc/part_name.h"
#include "opc/relationships.h"
#include "opc/xml_lookup.h"
#include "opc/xml_patch.h"
#include "pptx/markup/markup_frame.h"
#include "pptx/markup/markup_parts.h"
#include "pptx/markup/markup_patch.h"
#include "pptx/markup/markup_prefixes.h"
#include "pptx/markup/markup_text.h"
#include "pptx/read/node_helpers.h"
#include "pptx/read/notes_masters.h"
#include "pptx/write/element_edits.h"
#include "pptx/write/markup_presentation.h"
#include "pptx/write/theme_writer.h"

namespace slides::pptx {

namespace {

namespace ns = opc::ns;
using Kind = model::NotesPlaceholderKind;

// One constant for each date field written, so writing the same settings twice gives identical
// text and store_if_changed sees no difference.
constexpr std::string_view kDateFieldId = "{8F2A5C1E-6B3D-4E7F-9A0C-00000000D7E1}";

// What depends on the kind of master.
struct MasterTraits {
  std::string_view root;
  // Start of the part name; next_free_part_name completes it to a name not in use.
  std::string_view part_prefix;
  std::string_view content_type;
  // Appended to the relationships namespace to form the full relationship type.
  std::string_view relationship_suffix;
  // Selects, through notes_page_kinds, which placeholder kinds a default master has.
  NotesPage page;
  std::string_view list;  // the presentation's list of such masters
};

MasterTraits traits(MasterKind kind) {
  if (kind == MasterKind::Notes) {
    return {"notesMaster", "/ppt/notesMasters/notesMaster",
            "application/vnd.openxmlformats-officedocument.presentationml.notesMaster+xml", "/notesMaster",
            NotesPage::Notes, "notesMasterIdLst"};
  }
  return {"handoutMaster", "/ppt/handoutMasters/handoutMaster",
          "application/vnd.openxmlformats-officedocument.presentationml.handoutMaster+xml", "/handoutMaster",
          NotesPage::Handout, "handoutMasterIdLst"};
}

// Gives a reference so that create_page_master can store the new part's name in the same slot the
// writers test for an existing master.
std::optional<std::string>& master_part_slot(SaveContext& context, MasterKind kind) {
  return kind == MasterKind::Notes ? context.notes_master_part : context.handout_master_part;
}

// Holds a value when the presentation already has a relationship to a master of this kind that the
// package lacks; create_page_master then reuses its Id.
const std::optional<std::string>& master_relationship_slot(const SaveContext& context, MasterKind kind) {
  return kind == MasterKind::Notes ? context.notes_master_relationship : context.handout_master_relationship;
}

// The p:ph type of each placeholder kind.
std::string_view kind_type(Kind kind) {
  switch (kind) {
    case Kind::Header: return "hdr";
    case Kind::Date: return "dt";
    case Kind::SlideImage: return "sldImg";
    case Kind::Body: return "body";
    case Kind::Footer: return "ftr";
    case Kind::PageNumber: return "sldNum";
  }
  // Reached only by a value outside the listed kinds.
  return "hdr";
}

// Exact comparison, without tolerance.
bool boxes_equal(const model::Transform& a, const model::Transform& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height && a.rotation == b.rotation;
}

// Order counts: the same kinds in another order compare as different. write_page_master matches
// shapes by kind, though, so a reordering alone moves no shape.
bool placeholder_lists_equal(const std::vector<model::NotesPlaceholder>& a,
                             const std::vector<model::NotesPlaceholder>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].kind != b[i].kind || !boxes_equal(a[i].transform, b[i].transform)) return false;
  }
  return true;
}

// The first entry wins when a kind occurs twice. The pointer leads into the list and is valid only
// as long as the list is.
const model::NotesPlaceholder* find_kind(const std::vector<model::NotesPlaceholder>& list, Kind kind) {
  for (const model::NotesPlaceholder& p : list) {
    if (p.kind == kind) return &p;
  }
  return nullptr;
}

// The kind of a master's placeholder shape; none for other shapes.
std::optional<Kind> shape_kind(opc::XmlNode sp) {
  // Pictures, groups and other nodes have no kind, so write_page_master leaves them alone.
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
    // An id that is missing or does not parse is skipped. Ids 2, 7 and "x" give 7, so the first
    // added shape gets 8.
    if (!id) continue;
    // The first id found replaces the starting 1 rather than competing with it: a lone id of 0
    // gives 0, and the next shape gets 1.
    highest = any ? std::max(highest, *id) : *id;
    any = true;
  }
  return any ? highest : 1;
}

// Brings the shape's a:xfrm to the box; false when the shape has no p:spPr.
bool patch_shape_box(opc::XmlPatch& patch, opc::XmlNode sp, const markup::MarkupPrefixes& prefixes,
                     const model::Transform& box) {
  opc::XmlNode sp_pr = opc::find_child(sp, ns::kPresentationML, "spPr");
  if (!sp_pr) return false;
  const std::string xfrm_text = markup::write_xfrm(markup::nested_prefixes(prefixes), box);
  opc::XmlNode xfrm = opc::find_child(sp_pr, ns::kDrawingML, "xfrm");
  if (!xfrm) {
    // The schema wants a:xfrm ahead of the geometry, fill and line in p:spPr, so it goes before
    // the first child.
    if (opc::XmlNode first = sp_pr.first_element_child()) {
      opc::patch_insert(patch, first.start(), xfrm_text);
    } else {
      append_content(patch, sp_pr, xfrm_text);
    }
    return true;
  }
  opc::XmlNode off = opc::find_child(xfrm, ns::kDrawingML, "off");
  opc::XmlNode ext = opc::find_child(xfrm, ns::kDrawingML, "ext");
  // Without both children there are no attributes to patch one by one, so the whole element is
  // replaced.
  if (!off || !ext) {
    opc::patch_replace(patch, xfrm.start(), xfrm.end(), xfrm_text);
    return true;
  }
  // Only the values go: flips and extensions of the element stay.
  const int64_t angle = markup::nearest(box.rotation * 60000.0);
  // The angle is in 60000ths of a degree: 45.5 degrees becomes 2730000. Rounding comes first, so a
  // rotation of 0.000005 degrees (0.3 units) counts as zero, and zero leaves no rot attribute.
  markup::patch_attribute(patch, xfrm, "rot", angle != 0 ? std::optional<std::string>(std::to_string(angle)) : std::nullopt);
  markup::patch_attribute(patch, off, "x", std::to_string(box.x));
  markup::patch_attribute(patch, off, "y", std::to_string(box.y));
  markup::patch_attribute(patch, ext, "cx", std::to_string(box.width));
  markup::patch_attribute(patch, ext, "cy", std::to_string(box.height));
  return true;
}

// Stores the rendered text and claims the part when it differs from what was read.
void store_if_changed(SaveContext& context, const ParsedPart& part, opc::XmlPatch&& patch) {
  std::string text = opc::finish_patch(std::move(patch));
  // An edit that ends in the same text leaves the part unclaimed. Where the text differs, the
  // claim comes before the put, as for the other parts put in this file.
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
  // A record wins even when its list is empty: the deck then wants no placeholders, and
  // write_page_master deletes those the master has.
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

SaveResult<std::pair<int64_t, int64_t>> notes_page_size(const SaveContext& context,
                                                        std::string_view presentation_part) {
  ParsedPart part = SLIDES_TRY(read_output_part(context, presentation_part));
  opc::XmlNode size = opc::find_child(part.root(), ns::kPresentationML, "notesSz");
  auto cx = opc::i64_attribute(size, "cx");
  auto cy = opc::i64_attribute(size, "cy");
  if (cx && cy) return std::pair<int64_t, int64_t>{*cx, *cy};
  return std::pair<int64_t, int64_t>{NOTES_PAGE_WIDTH, NOTES_PAGE_HEIGHT};
}

// Names are chosen and the source theme is found before the first claim, so a presentation whose
// slide master has no theme fails before a part is claimed or put. The new master always starts
// with the default placeholders; write_page_master patches it to the deck's set afterwards.
SaveResult<std::string> create_page_master(SaveContext& context, std::string_view presentation_part,
                                           MasterKind kind) {
  const MasterTraits t = traits(kind);
  auto [cx, cy] = SLIDES_TRY(notes_page_size(context, presentation_part));
  const std::string part = next_free_part_name(context, t.part_prefix);
  const std::string theme = next_free_part_name(context, "/ppt/theme/theme");
  auto relationships = SLIDES_TRY(package_step(opc::read_relationships(context.output, presentation_part)));
  std::optional<std::string> slide_theme;
  for (const opc::Relationship& r : relationships) {
    // Matching the end of the type accepts both the transitional and the strict namespace. Only
    // the first internal slide master is tried: if it has no theme, the search does not go on to
    // the next.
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
  // The copy's markup names what the theme's relationships hold: a picture fill's image, say.
  SLIDES_TRY(copy_output_relationships(context, *slide_theme, theme));
  opc::put_part(context.output, part,
                markup::write_new_notes_master_root(kind == MasterKind::Handout, default_notes_placeholders(kind, cx, cy)));
  SLIDES_TRY(set_output_content_type(context, part, t.content_type));
  SLIDES_TRY(set_output_content_type(context, theme, kThemeContentType));
  SLIDES_TRY(package_step(
      opc::add_internal_relationship(context.output, part, fill("{}/theme", ns::kRelationships), theme)));
  // From here on the other functions find the master in its slot and do not create a second one.
  master_part_slot(context, kind) = part;
  // A relationship to a master the package lacks leads to the new one; the
  // presentation's list of such masters, where it has one, names it already.
  if (const std::optional<std::string>& taken_over = master_relationship_slot(context, kind)) {
    // Retargeting keeps the Id, so a list entry that names it stays valid.
    SLIDES_TRY(package_step(opc::retarget_relationship(context.output, presentation_part, *taken_over, part)));
    const ParsedPart presentation = SLIDES_TRY(read_output_part(context, presentation_part));
    if (!opc::find_child(presentation.root(), ns::kPresentationML, t.list)) {
      // The list element itself is not written here; the kind and Id are left in the context for
      // it.
      context.added_masters.push_back(AddedMaster{kind, *taken_over});
    }
    return part;
  }
  std::string rid = SLIDES_TRY(package_step(opc::add_internal_relationship(
      context.output, presentation_part, fill("{}{}", ns::kRelationships, t.relationship_suffix), part)));
  context.added_masters.push_back(AddedMaster{kind, std::move(rid)});
  return part;
}

bool page_master_changes(const model::Deck& base, const model::Deck& deck, MasterKind kind) {
  // Compares the resolved lists, so a deck that spells out the defaults equals a base without a
  // record. Where neither has a record, a new notes page size still counts as a change, because
  // the default boxes scale with it.
  return !placeholder_lists_equal(master_placeholders(deck, kind), master_placeholders(base, kind));
}

SaveResult<void> write_page_master(SaveContext& context, std::string_view presentation_part, MasterKind kind,
                                   const model::Deck& base, const model::Deck& deck) {
  if (!page_master_changes(base, deck, kind)) return {};
  const std::vector<model::NotesPlaceholder> wanted = master_placeholders(deck, kind);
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
  const markup::MarkupPrefixes prefixes = markup::prefixes_of_root(part.root());
  auto [cx, cy] = SLIDES_TRY(notes_page_size(context, presentation_part));
  // Nodes keep their positions in the text as read: edits are only gathered here and are applied
  // together in store_if_changed.
  opc::XmlPatch patch(part.text());
  std::vector<Kind> present;
  // Only direct children are looked at; a placeholder inside a group is neither moved nor deleted,
  // and does not count as present.
  for (opc::XmlNode sp : tree.element_children()) {
    std::optional<Kind> k = shape_kind(sp);
    if (!k) continue;
    const model::NotesPlaceholder* target = find_kind(wanted, *k);
    // Tested before the check for duplicates, so every shape of a dropped kind goes, not just the
    // first.
    if (target == nullptr) {
      opc::patch_delete(patch, sp.start(), sp.end());
      continue;
    }
    // A further shape of a kind already seen stays as it is; only the first takes the deck's box.
    if (std::find(present.begin(), present.end(), *k) != present.end()) continue;
    present.push_back(*k);
    auto current = read_notes_placeholder(sp, cx, cy);
    if (current && boxes_equal(current->transform, target->transform)) continue;
    if (!patch_shape_box(patch, sp, prefixes, target->transform)) {
      // The kind already counts as present, so a shape whose box cannot be patched does not get a
      // second shape beside it.
      record_fallback_note(context, part_name, "page-master-box", kind_type(*k));
    }
  }
  uint32_t id = highest_shape_id(tree);
  for (const model::NotesPlaceholder& placeholder : wanted) {
    if (std::find(present.begin(), present.end(), placeholder.kind) != present.end()) continue;
    opc::patch_append_child(patch, tree,
                            markup::write_notes_placeholder_shape(prefixes, kind == MasterKind::Handout,
                                                                  placeholder.kind, ++id, placeholder.transform, ""));
  }
  store_if_changed(context, part, std::move(patch));
  // A new handout master needs the settings now, since write_notes_header_footer returns early
  // when they did not change. The store above must come first: write_notes_master reads the part
  // back from the output.
  if (created && kind == MasterKind::Handout) {
    SLIDES_TRY(write_notes_master(context, part_name, notes_header_footer_or_default(deck), cx, cy, kind, wanted));
  }
  return {};
}

SaveResult<void> write_notes_header_footer(SaveContext& context, std::string_view presentation_part,
                                           const model::Deck& base, const model::Deck& deck) {
  if (base.notesHeaderFooter == deck.notesHeaderFooter) return {};
  // A deck that dropped its record gets the defaults written: page number on, the other three off.
  const model::NotesHeaderFooter record = notes_header_footer_or_default(deck);
  if (!context.notes_master_part) SLIDES_TRY(create_page_master(context, presentation_part, MasterKind::Notes));
  auto [cx, cy] = SLIDES_TRY(notes_page_size(context, presentation_part));
  SLIDES_TRY(write_notes_master(context, *context.notes_master_part, record, cx, cy, MasterKind::Notes,
                                master_placeholders(deck, MasterKind::Notes)));
  // Unlike the notes master, a handout master is not created for the sake of these settings.
  if (context.handout_master_part) {
    SLIDES_TRY(write_notes_master(context, *context.handout_master_part, record, cx, cy, MasterKind::Handout,
                                  master_placeholders(deck, MasterKind::Handout)));
  }
  return {};
}

// Sets the four flags of p:hf, then puts the header, footer and date texts into their placeholder
// shapes, adding a shape where the master has none and the placeholder list allows it.
SaveResult<void> write_notes_master(SaveContext& context, std::string_view part_name,
                                    const model::NotesHeaderFooter& record, int64_t cx, int64_t cy, MasterKind kind,
                                    const std::vector<model::NotesPlaceholder>& placeholders) {
  ParsedPart part = SLIDES_TRY(read_output_part(context, part_name));
  opc::XmlNode root = part.root();
  const markup::MarkupPrefixes prefixes = markup::prefixes_of_root(root);
  const std::string& a = prefixes.a;
  opc::XmlPatch patch(part.text());

  // Presence decides, not content: an empty header text still turns the flag on.
  const std::pair<std::string_view, bool> flags[] = {
      {"hdr", record.header.has_value()},
      {"ftr", record.footer.has_value()},
      {"dt", record.date.has_value()},
      {"sldNum", record.pageNumber},
  };
  if (opc::XmlNode hf = opc::find_child(root, ns::kPresentationML, "hf")) {
    // Each flag is written out, since an attribute left off p:hf means on by default; turning one
    // off takes an explicit "0".
    for (auto [name, on] : flags) markup::patch_attribute(patch, hf, name, std::string(on ? "1" : "0"));
  } else {
    std::string element = fill("<{}hf", prefixes.p);
    markup::append_flag_attributes(flags, element);
    element += "/>";
    // The schema places p:hf after p:clrMap, which itself follows p:cSld; the latter serves when
    // there is no colour map.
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
    // Points into the record or at date_text below, which must therefore outlive the entries.
    const std::optional<std::string>* text;
    std::optional<std::string> field;
  };
  std::optional<std::string> date_text;
  std::optional<std::string> date_field;
  if (record.date) {
    date_text = record.date->text;
    date_field = record.date->field;
  }
  // The page number has no entry: it carries no text of its own, only its flag.
  const Entry entries[] = {{"hdr", &record.header, std::nullopt},
                           {"ftr", &record.footer, std::nullopt},
                           {"dt", &date_text, date_field}};
  for (const Entry& entry : entries) {
    // A setting that is absent changes the flag alone; text already in the shape stays.
    if (!*entry.text) continue;
    const std::string& text = **entry.text;
    // A date with a field becomes one paragraph holding that field, with the text as its shown
    // value: field "datetime1" with text "today" shows "today" until the field is updated. Other
    // texts become plain paragraphs.
    std::string paragraphs =
        entry.field ? fill("<{}p><{}fld id=\"{}\" type=\"{}\"><{}rPr lang=\"en-US\"/><{}t>{}</{}t></{}fld></{}p>", a, a,
                           kDateFieldId, opc::escape_xml(*entry.field), a, a, opc::escape_xml(text), a, a, a)
                    : markup::paragraphs_from_text(markup::nested_prefixes(prefixes), text, {}, std::nullopt, "");
    if (opc::XmlNode sp = tree ? find_placeholder_by_type(tree, entry.type) : opc::XmlNode()) {
      if (opc::XmlNode body = opc::find_child(sp, ns::kPresentationML, "txBody")) {
        const std::vector<opc::XmlNode> found = markup::paragraph_nodes(body);
        if (!found.empty()) {
          // One replacement spans from the first paragraph to the last, so the body and list
          // properties ahead of them survive.
          opc::patch_replace(patch, found.front().start(), found.back().end(), paragraphs);
        } else {
          opc::patch_append_child(patch, body, paragraphs);
        }
      } else {
        // p:txBody requires a:bodyPr ahead of its paragraphs, so a new body brings one along.
        opc::patch_append_child(patch, sp,
                                fill("<{}txBody><{}bodyPr/><{}lstStyle/>{}</{}txBody>", prefixes.p, a, a, paragraphs,
                                     prefixes.p));
      }
      // An existing shape takes the text whether or not the placeholder list names its kind; the
      // list only governs new shapes.
      continue;
    }
    auto placeholder_kind = notes_placeholder_kind_from_type(entry.type);
    // The types come from the table above, so a failure here is a programming error, not bad
    // input.
    if (!placeholder_kind) fatal("род колонтитула");
    // Keeps a placeholder the deck dropped from coming back merely because its text is set.
    if (!has_notes_placeholder(placeholders, *placeholder_kind)) continue;
    if (!tree) {
      record_fallback_note(context, part_name, "notes-header-footer", entry.type);
      continue;
    }
    // The id grows with each added shape: with 6 as the highest, a new header gets 7 and a new
    // footer 8.
    opc::patch_append_child(patch, tree,
                            markup::write_notes_placeholder_shape(prefixes, kind == MasterKind::Handout,
                                                                  *placeholder_kind, ++id,
                                                                  default_notes_box(*placeholder_kind, cx, cy),
                                                                  paragraphs));
  }
  store_if_changed(context, part, std::move(patch));
  return {};
}

}  // namespace slides::pptx
