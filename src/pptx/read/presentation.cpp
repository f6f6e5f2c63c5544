#include "pptx/read/presentation.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/format.h"
#include "base/text.h"
#include "catalogue/color_maps.h"
#include "opc/part_name.h"
#include "opc/relationships.h"
#include "opc/xml_lookup.h"
#include "pptx/read/core_properties.h"
#include "pptx/read/masters.h"
#include "pptx/read/node_helpers.h"
#include "pptx/read/notes_masters.h"
#include "pptx/read/part_access.h"
#include "pptx/read/presentation_properties.h"
#include "pptx/read/shape_tree_services.h"
#include "pptx/read/sections.h"
#include "pptx/read/slides.h"
#include "pptx/read/table_styles.h"
#include "pptx/read/text_box_looks.h"
#include "pptx/read/text_levels.h"

namespace slides::pptx {

namespace {

namespace ns = opc::ns;

struct ListEntry {
  std::string rid;
  std::optional<std::string> target;
  std::optional<uint64_t> number;
};

// The children of a p:sldIdLst or p:sldMasterIdLst with their relationship
// targets (internal relationships only).
std::vector<ListEntry> read_id_list(opc::XmlNode list, std::string_view child_name,
                                    const std::vector<opc::Relationship>& rels) {
  // The first relationship of each id, looked up by id: a list of thousands of
  // slides names as many relationships.
  std::unordered_map<std::string_view, const opc::Relationship*> by_id;
  by_id.reserve(rels.size());
  for (const opc::Relationship& r : rels) by_id.emplace(r.id, &r);
  std::vector<ListEntry> out;
  for (opc::XmlNode child : list.element_children()) {
    if (!child.has_name(ns::kPresentationML, child_name)) continue;
    ListEntry entry;
    entry.rid = std::string(child.attribute(ns::kRelationships, "id").value_or(""));
    if (auto found = by_id.find(entry.rid); found != by_id.end()) {
      if (found->second->target_mode == opc::TargetMode::Internal) entry.target = found->second->target;
    }
    entry.number = parse_unsigned_u64(child.attribute("id").value_or(""));
    out.push_back(std::move(entry));
  }
  return out;
}

// cx and cy of a size element, both required.
std::optional<model::PageSize> read_size(opc::XmlNode element) {
  std::optional<int64_t> cx = opc::i64_attribute(element, "cx");
  std::optional<int64_t> cy = opc::i64_attribute(element, "cy");
  if (!cx || !cy) return std::nullopt;
  return model::PageSize{*cx, *cy};
}

template <class T>
ReadResult<T> fail(ReadError error) {
  return err(std::move(error));
}

// What the list reads again, within the limit: every entry that names a part
// an entry before it named reads that part once more. Beyond the limit the
// read is refused, naming the part the list names most often.
ReadResult<void> check_slides_read_again(const opc::Package& package, const std::vector<ListEntry>& list,
                                         uint64_t limit) {
  uint64_t again = 0;
  std::unordered_map<std::string_view, uint64_t> times;
  for (const ListEntry& entry : list) {
    if (!entry.target) continue;
    auto part = package.parts.find(*entry.target);
    if (part == package.parts.end()) continue;
    if (++times[*entry.target] > 1) again += part->second.size();
  }
  if (again <= limit) return {};
  std::string_view most;
  uint64_t count = 0;
  for (const ListEntry& entry : list) {
    if (!entry.target) continue;
    auto found = times.find(*entry.target);
    if (found != times.end() && found->second > count) {
      most = found->first;
      count = found->second;
    }
  }
  return err(ReadError::corrupt(
      std::string(most), fill("the slide list names it {} times; read again for each entry after the first, as a "
                              "slide that a save writes in a part of its own once it changes, the slides add {} "
                              "bytes, more than the {} bytes there is room for",
                              count, again, limit)));
}

// The content types part and the relationships parts, which every reader of
// a package goes by, are refused with a document type declaration as the XML
// reader refuses one in any part it parses, whether or not this read reaches
// them: a save would write them back as they are.
ReadResult<void> refuse_document_types(const opc::Package& package, const ReadOptions& options) {
  for (const auto& [name, bytes] : package.parts) {
    const std::string_view extension = std::string_view(name).substr(name.size() - std::min<size_t>(name.size(), 5));
    const bool structural = name == opc::CONTENT_TYPES_PART || text::ascii_iequals(extension, ".rels");
    if (!structural || (options.read_before && options.read_before(name))) continue;
    // Read for the look alone: a part left in its archive entry stays there.
    if (!opc::declares_document_type(*bytes.for_one_read())) continue;
    auto parsed = read_part_xml(package, name);
    if (!parsed.ok()) return err(std::move(parsed).error());
  }
  return {};
}

// Entries that opening left out are reported first among what the read skipped.
void note_left_out_entries(LoadResult& result, const std::vector<opc::LeftOutEntry>& left_out) {
  std::vector<LoadNote> notes;
  notes.reserve(left_out.size() + result.skipped.size());
  for (const opc::LeftOutEntry& entry : left_out) {
    const bool twin = entry.why == opc::LeftOutEntry::Why::LetterCaseTwin;
    notes.push_back(LoadNote{"presentation", twin ? "part-name-duplicate" : "part-name-invalid", entry.name});
  }
  notes.insert(notes.end(), std::make_move_iterator(result.skipped.begin()),
               std::make_move_iterator(result.skipped.end()));
  result.skipped = std::move(notes);
}

// When the presentation part took the place of an earlier entry whose name
// differs only in letter case, a read that then fails is refused for the two
// names: which of them was meant is not for the reader to guess.
std::optional<ReadError> presentation_twin(const opc::Package& package,
                                           const std::vector<opc::LeftOutEntry>& left_out) {
  auto main_part = opc::relationship_target_by_type(package, opc::PACKAGE_ROOT, "/officeDocument");
  if (!main_part.ok() || !*main_part || (*main_part)->empty()) return std::nullopt;
  const std::string& read = **main_part;
  for (const opc::LeftOutEntry& entry : left_out) {
    if (entry.why != opc::LeftOutEntry::Why::LetterCaseTwin) continue;
    const size_t start = entry.name.find_first_not_of('/');
    if (start == std::string::npos) continue;
    const std::string_view name = std::string_view(entry.name).substr(start);
    if (!text::ascii_iequals(name, std::string_view(read).substr(1))) continue;
    return ReadError::not_presentation(fill("части /{} и {} различаются только регистром букв", name, read));
  }
  return std::nullopt;
}

}  // namespace

ReadResult<LoadResult> read_presentation(const opc::Package& package, std::string_view fallback_title) {
  return read_presentation(package, fallback_title, ReadOptions{});
}

ReadResult<LoadResult> read_presentation(const opc::Package& package, std::string_view fallback_title,
                                         const ReadOptions& options) {
  if (auto refused = refuse_document_types(package, options); !refused.ok()) {
    return fail<LoadResult>(std::move(refused).error());
  }
  auto main_target = opc::relationship_target_by_type(package, opc::PACKAGE_ROOT, "/officeDocument");
  if (!main_target.ok()) return fail<LoadResult>(ReadError::package_failure(std::move(main_target).error()));
  if (!*main_target) return fail<LoadResult>(ReadError::not_presentation("нет связи officeDocument"));
  const std::string main_part = **main_target;
  auto doc = read_part_xml(package, main_part);
  if (!doc.ok()) return fail<LoadResult>(std::move(doc).error());
  opc::XmlNode root = doc->root_element();
  if (!root.has_name(ns::kPresentationML, "presentation")) {
    return fail<LoadResult>(ReadError::not_presentation(fill("{} не p:presentation", main_part)));
  }

  ReadState state(package);
  if (options.parsed_slide) state.parsed_slide = &options.parsed_slide;
  state.presentation_part = main_part;
  model::Deck deck;

  if (auto size = read_size(opc::find_child(root, ns::kPresentationML, "sldSz"))) {
    deck.pageSize = *size;
  } else {
    record_fidelity_note(state.notes, "presentation", "page-size-default", "");
    deck.pageSize = model::PageSize{DEFAULT_SLIDE_WIDTH, DEFAULT_SLIDE_HEIGHT};
  }
  const opc::XmlNode default_text_style = opc::find_child(root, ns::kPresentationML, "defaultTextStyle");
  state.default_text_style = read_text_style_levels(default_text_style);
  deck.provenance->textDefaultsRightToLeft = read_level_directions(default_text_style).rightToLeft;
  deck.provenance->textDefaultsAligns = state.default_text_style.aligns;
  deck.provenance->textBoxLooks = text_box_looks_source(state.default_text_style);

  auto rels = options.relationships != nullptr ? options.relationships->read(package, main_part)
                                                : opc::read_relationships(package, main_part);
  if (!rels.ok()) return fail<LoadResult>(ReadError::package_failure(std::move(rels).error()));

  std::vector<ListEntry> slide_list =
      read_id_list(opc::find_child(root, ns::kPresentationML, "sldIdLst"), "sldId", *rels);
  std::vector<std::optional<uint64_t>> numbers;
  for (const ListEntry& e : slide_list) numbers.push_back(e.number);
  std::vector<std::string> slide_ids = slide_id_from_sld_id(numbers);
  for (size_t i = 0; i < slide_list.size() && i < slide_ids.size(); ++i) {
    if (slide_list[i].target) state.slide_targets[*slide_list[i].target] = slide_ids[i];
  }

  if (auto checked = check_slides_read_again(package, slide_list, options.read_again_limit); !checked.ok()) {
    return fail<LoadResult>(std::move(checked).error());
  }

  for (const ListEntry& master :
       read_id_list(opc::find_child(root, ns::kPresentationML, "sldMasterIdLst"), "sldMasterId", *rels)) {
    if (!master.target) {
      record_fallback_note(state.notes, "presentation", "master-unresolved", master.rid);
      continue;
    }
    // A master the list names again is the master read already.
    if (!state.masters_reached.insert(*master.target).second) {
      record_fidelity_note(state.notes, "presentation", "master-part-shared", *master.target);
      continue;
    }
    if (auto read = read_master_entry(state, *master.target); !read.ok()) {
      return fail<LoadResult>(std::move(read).error());
    }
    if (state.notes.over_budget) return fail<LoadResult>(ReadError::over_budget(state.notes.held_past_budget));
  }
  if (state.masters.empty()) return fail<LoadResult>(ReadError::not_presentation("в презентации нет мастера"));
  deck.masterThemes = build_master_themes(state);
  state.default_color_map = drawingml::default_color_map();

  TableStylesReading table_styles = read_deck_table_styles(state, *rels);
  if (!within_budget(state.notes)) return fail<LoadResult>(ReadError::over_budget(state.notes.held_past_budget));
  deck.tableStyles = std::move(table_styles.styles);
  deck.provenance->tableStylesSource = std::move(table_styles.source);
  const TableStyleNoteMap table_style_notes = std::move(table_styles.notes);
  state.table_styles = &deck.tableStyles;
  state.table_style_notes = &table_style_notes;
  state.comment_authors = read_comment_authors(package, *rels, state.notes);

  std::vector<SlideRelationship> slide_relationships;
  std::vector<std::string> slide_parts;
  // The deck's slides by id, in deck order, those skipped among them: what
  // the sections name.
  std::vector<std::string> deck_slide_ids;
  std::set<std::string, std::less<>> listed_parts;
  // Each listed slide that resolves is read: the list holds the deck's slides
  // at their size from the start, without the slack of growing. A part listed
  // again and again is read as often, but takes no room before it is read.
  const auto listed_end = slide_list.begin() + static_cast<std::ptrdiff_t>(std::min(slide_list.size(), slide_ids.size()));
  // How each listed slide is read, asked once per entry before any is: only
  // the slides built take room in the list (a read that passes over slides it
  // knows, such as a save's read back of the package it wrote, reserves none
  // for them).
  enum class SlideRead { Build, Check, PassOver };
  std::vector<SlideRead> how;
  how.reserve(static_cast<size_t>(listed_end - slide_list.begin()));
  size_t resolved = 0;
  for (auto listed = slide_list.begin(); listed != listed_end; ++listed) {
    SlideRead read = SlideRead::PassOver;
    if (const std::optional<std::string>& target = listed->target) {
      if (options.check_slide && options.check_slide(*target) && !(options.skip_slide && options.skip_slide(*target))) {
        read = SlideRead::Check;
      } else if (!options.skip_slide || !options.skip_slide(*target)) {
        read = SlideRead::Build;
        ++resolved;
      }
    }
    how.push_back(read);
  }
  deck.slides.reserve(std::min(resolved, package.parts.size()));
  // How many entries of the list are still to read each part, for a caller
  // told when a part is read for the last time.
  std::unordered_map<std::string_view, size_t> reads_left;
  if (options.slide_read) {
    for (auto listed = slide_list.begin(); listed != listed_end; ++listed) {
      if (listed->target) ++reads_left[*listed->target];
    }
  }
  for (size_t i = 0; i < slide_list.size() && i < slide_ids.size(); ++i) {
    if (!slide_list[i].target) {
      record_fallback_note(state.notes, slide_ids[i], "slide-unresolved", slide_list[i].rid);
      continue;
    }
    const std::string& target = *slide_list[i].target;
    // A part the list names again is read again as a slide of its own; a save
    // leaves the part shared while the slide is unchanged and gives it a part
    // of its own, written from the deck, once it changes.
    if (!listed_parts.insert(target).second) record_fidelity_note(state.notes, slide_ids[i], "slide-part-shared", target);
    if (how[i] == SlideRead::Check) {
      if (auto checked = check_slide_reads(state, target); !checked.ok()) return fail<LoadResult>(std::move(checked).error());
    } else if (how[i] == SlideRead::Build) {
      if (auto built = build_slide(state, target, slide_ids[i], deck.slides); !built.ok()) {
        return fail<LoadResult>(std::move(built).error());
      }
      if (state.notes.over_budget) return fail<LoadResult>(ReadError::over_budget(state.notes.held_past_budget));
      slide_parts.push_back(target);
    }
    if (options.slide_read && --reads_left[target] == 0) options.slide_read(target);
    deck_slide_ids.push_back(slide_ids[i]);
    slide_relationships.emplace_back(slide_list[i].rid, slide_ids[i]);
  }

  deck.title = read_core_title(package, state.notes).value_or(std::string(fallback_title));
  deck.show = read_show_settings(package, *rels, state.notes);
  deck.sections = read_sections(root, deck_slide_ids, state.notes);
  deck.customShows = read_custom_shows(root, slide_relationships, state.notes);

  const ThemeCacheEntry& main_theme = *state.themes.at(state.first_theme_part);
  deck.theme = theme_from_parsed(state.first_theme_part, main_theme.parsed, main_theme.document);

  if (auto first = parse_unsigned_u32(root.attribute("firstSlideNum").value_or("")); first && *first != 1) {
    deck.firstSlideNumber = *first;
  }
  if (auto notes_size = read_size(opc::find_child(root, ns::kPresentationML, "notesSz"))) {
    if (!(notes_size->width == NOTES_PAGE_WIDTH && notes_size->height == NOTES_PAGE_HEIGHT)) {
      deck.notesSize = *notes_size;
    }
  }
  deck.id = "deck";
  deck.readOnlyRecommended = read_readonly_recommended(package, *rels);

  for (const auto& master : state.masters) deck.masters.push_back(std::move(master->master));
  for (const auto& layout : state.layouts) deck.layouts.push_back(std::move(layout->layout));

  deck.notesHeaderFooter = read_notes_header_footer(package, *rels, state.notes);
  model::PageSize notes_page = deck.notesSize.value_or(model::PageSize{NOTES_PAGE_WIDTH, NOTES_PAGE_HEIGHT});
  for (NotesPage page : {NotesPage::Notes, NotesPage::Handout}) {
    (page == NotesPage::Notes ? deck.notesMaster : deck.handoutMaster) =
        read_notes_master(package, *rels, page, notes_page.width, notes_page.height, state.notes);
  }
  deck.rev = 0;
  catalogue::drop_redundant_color_maps(deck);
  if (!within_budget(state.notes)) return fail<LoadResult>(ReadError::over_budget(state.notes.held_past_budget));

  LoadResult result;
  result.deck = std::move(deck);
  result.skipped = std::move(state.notes.skipped);
  result.approximated = std::move(state.notes.approximated);
  result.parts = std::move(state.parts);
  result.paragraph_run_defaults = std::move(state.notes.paragraph_run_defaults);
  result.shape_run_templates = std::move(state.notes.shape_run_templates);
  result.slide_parts = std::move(slide_parts);
  return result;
}

ReadResult<LoadResult> read_deck(std::string_view bytes, std::string_view fallback_title) {
  ReadOptions options;
  options.keep_slide_parts = false;
  auto opened = open_deck(bytes, fallback_title, {}, false, options);
  if (!opened.ok()) return fail<LoadResult>(std::move(opened).error());
  return std::move(opened.value().result);
}

ReadResult<OpenedDeck> open_deck(std::string_view bytes, std::string_view fallback_title,
                                 const opc::OpenLimits& limits, bool keep_archive, const ReadOptions& options) {
  // A part whose tree did not fit the memory budget fails the load as the
  // budget does, whatever failure it then met (a relationships part that does
  // not parse, ...).
  const uint64_t budget_stops = memory_budget_stops();
  auto failed = [budget_stops](ReadError error) {
    if (error.kind != ReadError::Kind::OverBudget && memory_budget_stops() != budget_stops) {
      return fail<OpenedDeck>(ReadError::over_budget(memory_budget_stop_held()));
    }
    return fail<OpenedDeck>(std::move(error));
  };
  std::vector<opc::LeftOutEntry> left_out;
  opc::Package package;
  std::optional<opc::PackageZip> zip;
  if (keep_archive) {
    auto opened = opc::open_package_with_zip(bytes, limits, &left_out);
    if (!opened.ok()) return failed(ReadError::package_failure(std::move(opened).error()));
    package = std::move(opened->package);
    zip.emplace(std::move(opened->zip));
  } else {
    auto opened = opc::open_package(bytes, limits, &left_out);
    if (!opened.ok()) return failed(ReadError::package_failure(std::move(opened).error()));
    package = std::move(opened).value();
  }
  // The parts as inflated may already take the program past its budget.
  if (!within_memory_budget()) return fail<OpenedDeck>(ReadError::over_budget());
  // What the slides read again may add is what the package leaves of its limit.
  uint64_t inflated = 0;
  for (const auto& [name, part] : package.parts) inflated += part.size();
  ReadOptions bounded = options;
  bounded.read_again_limit =
      std::min(options.read_again_limit, limits.max_inflated_bytes - std::min(inflated, limits.max_inflated_bytes));
  if (!options.keep_slide_parts) {
    // Nothing reads a slide's part or its relationships once its slide is
    // read: they go then, so that the deck grows as the markup goes.
    bounded.slide_read = [&package, &options](std::string_view slide_part) {
      if (options.slide_read) options.slide_read(slide_part);
      for (const std::string& name : {std::string(slide_part), opc::rels_part_name(slide_part)}) {
        if (auto part = package.parts.find(name); part != package.parts.end()) part->second = opc::PartBytes();
      }
    };
  }
  auto result = read_presentation(package, fallback_title, bounded);
  if (!result.ok()) {
    if (result.error().kind == ReadError::Kind::OverBudget) return fail<OpenedDeck>(std::move(result).error());
    if (auto twin = presentation_twin(package, left_out)) return failed(std::move(*twin));
    return failed(std::move(result).error());
  }
  note_left_out_entries(result.value(), left_out);
  return OpenedDeck{std::move(result).value(), std::move(package), std::move(zip)};
}

}  // namespace slides::pptx
