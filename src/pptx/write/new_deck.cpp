/*
 * Saves a deck that has no source file by first building a small package and then running the
 * ordinary save over its zipped bytes. The package holds the theme, the masters with their
 * layouts, the presentation part with an empty slide list, and the core properties. A Skeleton
 * carries the growing package, the names given out, the id counter and the notes through these
 * steps. The theme is written before the masters, which read it back, and the presentation part
 * after them, because its text embeds their list entries.
 */
#include "pptx/write/new_deck.h"

#include <algorithm>
#include <cstdint>

#include "base/format.h"
#include "catalogue/color_maps.h"
#include "catalogue/format_schemes.h"
#include "catalogue/theme_catalogue.h"
#include "document/designed_parts.h"
#include "document/placeholder_ink.h"
#include "opc/content_types.h"
#include "opc/relationships.h"
#include "opc/xml_patch.h"
#include "pptx/markup/markup_parts.h"
#include "pptx/markup/master_part.h"
#include "pptx/markup/theme_part.h"
#include "pptx/write/layout_markup.h"
#include "pptx/write/save.h"
#include "pptx/write/theme_writer.h"

namespace slides::pptx {

namespace {

constexpr std::string_view kRelationshipsUri = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr std::string_view kCorePropertiesType =
    "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties";
constexpr std::string_view kPresentationMLTypes = "application/vnd.openxmlformats-officedocument.presentationml";
constexpr std::string_view kPresentationPart = "/ppt/presentation.xml";

std::string relationship_uri(std::string_view kind) { return fill("{}/{}", kRelationshipsUri, kind); }

// Bytes outside A to Z, including those of UTF-8 sequences, pass through unchanged.
std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

SaveResult<void> put_part_with_content_type(opc::Package& package, const std::string& name, std::string text,
                                            std::string_view content_type) {
  opc::put_part(package, name, std::move(text));
  return package_step(opc::set_content_type_override(package, name, content_type));
}

// Returns the new relationship's id, which list entries need for their r:id. The kind is the last
// segment of the relationship type, such as "theme".
SaveResult<std::string> relate(opc::Package& package, std::string_view from, std::string_view kind,
                               std::string_view to) {
  return package_step(opc::add_internal_relationship(package, from, relationship_uri(kind), to));
}

// State shared by the writers while one package is built. Each kind of part has its own folder and
// fallback base name, so names can clash only within a kind.
struct Skeleton {
  opc::Package package = opc::new_package();
  SkeletonPartNames themes{"/ppt/theme/", "theme"};
  SkeletonPartNames masters{"/ppt/slideMasters/", "slideMaster"};
  SkeletonPartNames layouts{"/ppt/slideLayouts/", "slideLayout"};
  // PresentationML requires master and layout ids of at least 2^31 (2147483648), unique across
  // both lists, hence one counter for the two.
  uint64_t next_id = uint64_t{1} << 31;
  // Collects the p:sldMasterId entries in deck order until the presentation part is written.
  std::string master_list;
  std::vector<LoadNote> unsaved;
};

// Writes the master's layouts and returns their sldLayoutId entries.
SaveResult<std::string> write_master_layouts(Skeleton& skeleton, const model::Deck& deck, const model::Master& master,
                                             const std::string& master_part) {
  const markup::MarkupPrefixes prefixes = markup::default_prefixes();
  std::string entries;
  for (const model::Layout& layout : deck.layouts) {
    // Layouts keep their deck order within the master's list.
    if (layout.masterId != master.id) continue;
    const std::string part = skeleton.layouts.name_for(layout.id);
    const std::optional<model::ColorMapping> override_map = document::layout_own_color_map(deck, layout);
    std::string background;
    if (layout.background) {
      // A theme colour is written by the name the colour map in force on the
      // layout gives its slot, the map a read resolves the name through.
      const model::ColorMapping map = catalogue::effective_color_map(deck, layout.id, std::nullopt);
      background = write_bg_element(prefixes, color_map_pairs(map), deck.theme.colors, *layout.background,
                                    layout.backgroundGradient ? &*layout.backgroundGradient : nullptr, nullptr, "",
                                    markup::layout_background_link(layout));
    }
    SLIDES_TRY(put_part_with_content_type(skeleton.package, part,
                                          write_layout_part(layout, background, override_map, deck),
                                          fill("{}.slideLayout+xml", kPresentationMLTypes)));
    // The link is needed both ways: the layout names its master here, and the master names the
    // layout below, where the returned id goes into the sldLayoutId entry.
    SLIDES_TRY(relate(skeleton.package, part, "slideMaster", master_part));
    const std::string id = SLIDES_TRY(relate(skeleton.package, master_part, "slideLayout", part));
    entries += fill("<p:sldLayoutId id=\"{}\" r:id=\"{}\"/>", skeleton.next_id++, id);
  }
  return entries;
}

// Writes one master with its layouts and adds its entry to the master list. The theme part must
// already be in the package.
SaveResult<void> write_master(Skeleton& skeleton, const model::Deck& deck, const model::Master& master,
                              const std::string& theme_part) {
  const markup::MarkupPrefixes prefixes = markup::default_prefixes();
  const std::string part = skeleton.masters.name_for(master.id);
  SLIDES_TRY(relate(skeleton.package, part, "theme", theme_part));
  // Taken before the layouts draw from the counter. The first master gets 2147483648 and its two
  // layouts the next two values, so a second master gets 2147483651.
  const uint64_t master_id = skeleton.next_id++;
  // Layouts go first because the master's own text embeds their sldLayoutId entries.
  const std::string layouts = SLIDES_TRY(write_master_layouts(skeleton, deck, master, part));

  const catalogue::DesignVariant* design = catalogue::theme_design_variant(deck.theme.id, deck.theme.variant);
  MasterBackground shown{deck, master, design};
  // The fills come from the theme text as written to the package; if it can't be read,
  // theme_background_fills keeps its initial value.
  if (auto theme = opc::part_text(skeleton.package, theme_part); theme.ok()) {
    shown.theme_background_fills = theme_background_fills(theme.value());
  }
  const std::string background = write_master_bg_element(prefixes, shown, skeleton.unsaved);
  std::string text_part = document::designed_master_part(deck, master, markup::MasterPartPieces{background, layouts});
  SLIDES_TRY(put_part_with_content_type(skeleton.package, part, std::move(text_part),
                                        fill("{}.slideMaster+xml", kPresentationMLTypes)));
  const std::string id = SLIDES_TRY(relate(skeleton.package, kPresentationPart, "slideMaster", part));
  // Uses the id set aside above, since next_id has moved past the layouts by now.
  skeleton.master_list += fill("<p:sldMasterId id=\"{}\" r:id=\"{}\"/>", master_id, id);
  return {};
}

}  // namespace

// Tells whether an id can serve as a part's file name: non-empty, ASCII letters, digits, '-', '.'
// and '_' only, and no leading dot. "title-1" passes, while "a/b" would add a path segment and
// ".." is refused for its first character.
bool id_names_part(std::string_view id) {
  if (id.empty() || id.front() == '.') return false;
  for (char c : id) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool digit = c >= '0' && c <= '9';
    if (!letter && !digit && c != '-' && c != '.' && c != '_') return false;
  }
  return true;
}

// Returns false when the name was already given out. Names are stored in lower case because
// package part names are equivalent when they differ only in ASCII case.
bool SkeletonPartNames::take(const std::string& name) { return given_.insert(ascii_lower(name)).second; }

// Prefers the id itself and falls back to a numbered name. For themes, "Office" gives
// /ppt/theme/Office.xml; a later "office" clashes with it and gets /ppt/theme/theme1.xml.
std::string SkeletonPartNames::name_for(std::string_view id) {
  if (id_names_part(id)) {
    std::string name = fill("{}{}.xml", folder_, id);
    if (take(name)) return name;
  }
  // Counting restarts at 1 on each call, so numbers already used, even by an id such as "theme1",
  // are stepped over.
  for (uint64_t n = 1;; ++n) {
    std::string name = fill("{}{}{}.xml", folder_, base_, n);
    if (take(name)) return name;
  }
}

// Builds the package without slides and returns it with notes on what it could not express. The
// first failing step ends the build with its error.
SaveResult<NewPackage> new_package_skeleton(const model::Deck& deck) {
  Skeleton skeleton;
  const std::string theme_part = skeleton.themes.name_for(deck.theme.id);
  SLIDES_TRY(put_part_with_content_type(skeleton.package, theme_part, markup::write_theme_part(deck.theme),
                                        "application/vnd.openxmlformats-officedocument.theme+xml"));
  // A format scheme the theme writer has no description for is noted under the theme's name, and
  // the build goes on.
  if (!markup::format_scheme_described(catalogue::master_format_scheme(deck.theme))) {
    skeleton.unsaved.push_back(LoadNote{"presentation", "theme-format-scheme", deck.theme.name});
  }
  // Fills master_list, so it has to finish before the presentation text is formatted.
  for (const model::Master& master : deck.masters) SLIDES_TRY(write_master(skeleton, deck, master, theme_part));
  SLIDES_TRY(relate(skeleton.package, kPresentationPart, "theme", theme_part));

  // The default is in EMU, 914400 to the inch: 7.5 by 10 inches, portrait.
  const model::PageSize notes = deck.notesSize.value_or(model::PageSize{6858000, 9144000});
  // The schema fixes the order of these children: masters, slides, slide size, notes size.
  std::string presentation = fill(
      "{}<p:presentation {}><p:sldMasterIdLst>{}</p:sldMasterIdLst><p:sldIdLst/><p:sldSz cx=\"{}\" cy=\"{}\"/>"
      "<p:notesSz cx=\"{}\" cy=\"{}\"/></p:presentation>",
      markup::kXmlDeclaration, markup::root_namespace_declarations(), skeleton.master_list, deck.pageSize.width,
      deck.pageSize.height, notes.width, notes.height);
  SLIDES_TRY(put_part_with_content_type(skeleton.package, std::string(kPresentationPart), std::move(presentation),
                                        fill("{}.presentation.main+xml", kPresentationMLTypes)));
  // Readers find the presentation part through this relationship of the package root.
  SLIDES_TRY(relate(skeleton.package, opc::PACKAGE_ROOT, "officeDocument", kPresentationPart));

  std::string core = fill(
      "{}<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
      "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>{}</dc:title></cp:coreProperties>",
      markup::kXmlDeclaration, opc::escape_xml(deck.title));
  SLIDES_TRY(put_part_with_content_type(skeleton.package, "/docProps/core.xml", std::move(core),
                                        "application/vnd.openxmlformats-package.core-properties+xml"));
  // Bypasses relate(), whose prefix is that of the office document types; the core properties type
  // belongs to the package namespace.
  SLIDES_TRY(package_step(opc::add_internal_relationship(skeleton.package, opc::PACKAGE_ROOT, kCorePropertiesType,
                                                         "/docProps/core.xml")));
  return NewPackage{std::move(skeleton.package), std::move(skeleton.unsaved)};
}

// Returns the outcome of the save over the skeleton, extended by the skeleton's own notes. An
// error from building, zipping or saving is passed on.
SaveResult<SaveOutcome> save_new_deck(const model::Deck& deck, const std::vector<document::MediaItem>& media,
                                      const ElementOrigins& origins, const opc::OpenLimits& limits) {
  NewPackage skeleton = SLIDES_TRY(new_package_skeleton(deck));
  const std::string bytes = SLIDES_TRY(package_step(opc::package_to_zip(skeleton.package)));
  SaveOutcome outcome = SLIDES_TRY(save_deck(bytes, deck, media, origins, {}, limits));
  // What the skeleton could not write and the save over it did not rewrite.
  for (LoadNote& note : skeleton.unsaved) {
    // A note that both steps recorded is kept once.
    if (std::find(outcome.unsaved.begin(), outcome.unsaved.end(), note) == outcome.unsaved.end()) {
      outcome.unsaved.push_back(std::move(note));
    }
  }
  return outcome;
}

}  // namespace slides::pptx
