// A real deck grown long, and the floors that reading it is measured against.
//
// The deck is the corpus deck ph-populated-placeholders (pictures, a chart with
// its workbook, a SmartArt diagram) given notes from prs-notes (its notes
// master and one notes slide per slide), its nine slides repeated in turn to
// the length asked for. Every copy is a distinct slide as in a real long deck:
// its own slide part, its own chart and diagram parts and its own notes slide.
// It is made in the benchmark's setup; nothing generated is kept.
#pragma once

#include <time.h>
#include <zip.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/format.h"
#include "bench_support.h"
#include "opc/content_types.h"
#include "opc/package.h"
#include "opc/relationships.h"
#include "opc/xml.h"
#include "opc/zip.h"

namespace slides::bench {

// The program settles the time zone at its start (see settle_time_zone); the
// benchmarks that open long decks measure it so.
inline const bool kTimeZoneSettled = (opc::zip::settle_time_zone(), true);

struct GrownDeck {
  std::string zip;           // empty without the shared corpus
  double xml_bytes = 0;      // the inflated bytes of its XML parts
  double inflated_bytes = 0; // the inflated bytes of all its parts
};

namespace grown {

constexpr std::string_view kRelationshipTypes = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

inline std::string relationships_text(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
         body + "</Relationships>";
}

inline std::string relationship(std::string_view id, std::string_view type, std::string_view target) {
  return fill(R"(<Relationship Id="{}" Type="{}{}" Target="{}"/>)", id, kRelationshipTypes, type, target);
}

inline std::string override_of(std::string_view part, std::string_view type) {
  return fill(R"(<Override PartName="{}" ContentType="{}"/>)", part, type);
}

// The text with every element that begins with `open` and contains `marker` dropped.
inline std::string drop_elements(const std::string& text, std::string_view open, std::string_view marker) {
  std::string out;
  size_t at = 0;
  for (size_t start; (start = text.find(open, at)) != std::string::npos;) {
    size_t end = text.find("/>", start) + 2;
    out.append(text, at, start - at);
    if (text.substr(start, end - start).find(marker) == std::string::npos) out.append(text, start, end - start);
    at = end;
  }
  out.append(text, at);
  return out;
}

inline void replace_once(std::string& text, std::string_view from, std::string_view to) {
  size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
}

// A copy of a media or embedded part for copy i: its name with "-g{i}" before the extension.
inline std::string own_copy_name(const std::string& name, int i) {
  const size_t dot = name.rfind('.');
  return name.substr(0, dot) + fill("-g{}", i) + name.substr(dot);
}

// Points the relationships text's target `from` (a part name) at `to`, both
// written relative to a part one folder below /ppt/.
inline void retarget(std::string& rels, const std::string& from, const std::string& to) {
  replace_once(rels, "\"../" + from.substr(5) + "\"", "\"../" + to.substr(5) + "\"");
}

// The grown package. With `own_media` every copy of a slide also has its own
// copies of the pictures and the chart workbooks it shows, as a deck of
// distinct slides has.
inline std::optional<opc::Package> make_package(int slide_count, bool own_media) {
  auto source = opc::open_package(read_file(shared_dir() + "/corpus/decks/ph-populated-placeholders.pptx"));
  auto notes = opc::open_package(read_file(shared_dir() + "/corpus/decks/prs-notes.pptx"));
  if (!source.ok() || !notes.ok()) return std::nullopt;
  opc::Package package = std::move(source).value();
  const opc::Package& notes_source = notes.value();
  auto& parts = package.parts;
  const std::string main = "/ppt/presentation.xml";
  auto presentation_rels = opc::read_relationships(package, main);
  if (!presentation_rels.ok()) return std::nullopt;
  std::vector<std::string> slides;
  for (const opc::Relationship& r : presentation_rels.value()) {
    if (r.type == std::string(kRelationshipTypes) + "slide") slides.push_back(r.target);
  }
  if (slides.empty()) return std::nullopt;

  // The notes master with its theme.
  for (const char* name : {"/ppt/notesMasters/notesMaster1.xml", "/ppt/notesMasters/_rels/notesMaster1.xml.rels",
                           "/ppt/theme/theme2.xml"}) {
    parts[name] = notes_source.parts.at(name);
  }
  const std::string notes_slide = notes_source.parts.at("/ppt/notesSlides/notesSlide1.xml");
  std::string overrides =
      override_of("/ppt/notesMasters/notesMaster1.xml",
                  "application/vnd.openxmlformats-officedocument.presentationml.notesMaster+xml") +
      override_of("/ppt/theme/theme2.xml", "application/vnd.openxmlformats-officedocument.theme+xml");
  std::string list_rels = relationship("rIdNotesMaster", "notesMaster", "notesMasters/notesMaster1.xml");
  std::string id_list;

  // The content types and relationships of what each slide refers to.
  std::map<std::string, std::string> content_types;
  std::map<std::string, std::vector<opc::Relationship>> slide_rels;
  for (const std::string& slide : slides) {
    slide_rels[slide] = opc::read_relationships(package, slide).value();
    for (const opc::Relationship& r : slide_rels[slide]) {
      content_types[r.target] = opc::default_content_type(package, r.target).value().value_or("");
    }
  }

  for (int i = 0; i < slide_count; ++i) {
    const std::string& slide = slides[static_cast<size_t>(i) % slides.size()];
    const std::string name = fill("/ppt/slides/grown{}.xml", i);
    parts[name] = parts.at(slide);
    std::string rels = parts.at(opc::rels_part_name(slide));
    for (const opc::Relationship& r : slide_rels[slide]) {
      if (own_media && r.target.starts_with("/ppt/media/")) {
        const std::string copy = own_copy_name(r.target, i);
        parts[copy] = parts.at(r.target);
        retarget(rels, r.target, copy);
        continue;
      }
      if (!r.target.starts_with("/ppt/charts/") && !r.target.starts_with("/ppt/diagrams/")) continue;
      const std::string copy = r.target.substr(0, r.target.size() - 4) + fill("-g{}.xml", i);
      parts[copy] = parts.at(r.target);
      if (auto own = parts.find(opc::rels_part_name(r.target)); own != parts.end()) {
        std::string own_rels = own->second;
        if (own_media) {
          const std::vector<opc::Relationship> embeddings = opc::read_relationships(package, r.target).value();
          for (const opc::Relationship& embedded : embeddings) {
            if (!embedded.target.starts_with("/ppt/embeddings/")) continue;
            const std::string workbook = own_copy_name(embedded.target, i);
            parts[workbook] = parts.at(embedded.target);
            retarget(own_rels, embedded.target, workbook);
          }
        }
        parts[opc::rels_part_name(copy)] = std::move(own_rels);
      }
      overrides += override_of(copy, content_types[r.target]);
      retarget(rels, r.target, copy);
    }
    const std::string notes_name = fill("/ppt/notesSlides/grownNotes{}.xml", i);
    parts[notes_name] = notes_slide;
    parts[opc::rels_part_name(notes_name)] = relationships_text(
        relationship("rId1", "notesMaster", "../notesMasters/notesMaster1.xml") +
        relationship("rId2", "slide", fill("../slides/grown{}.xml", i)));
    replace_once(rels, "</Relationships>",
                 relationship("rIdNotes", "notesSlide", fill("../notesSlides/grownNotes{}.xml", i)) +
                     "</Relationships>");
    parts[opc::rels_part_name(name)] = std::move(rels);
    overrides += override_of(notes_name, "application/vnd.openxmlformats-officedocument.presentationml.notesSlide+xml");
    overrides += override_of(name, "application/vnd.openxmlformats-officedocument.presentationml.slide+xml");
    list_rels += relationship(fill("rIdGrown{}", i), "slide", fill("slides/grown{}.xml", i));
    id_list += fill(R"(<p:sldId id="{}" r:id="rIdGrown{}"/>)", 256 + i, i);
  }
  for (const std::string& slide : slides) {
    parts.erase(slide);
    parts.erase(opc::rels_part_name(slide));
  }

  std::string types = drop_elements(parts.at(std::string(opc::CONTENT_TYPES_PART)), "<Override ", "/ppt/slides/slide");
  replace_once(types, "</Types>", overrides + "</Types>");
  parts.at(std::string(opc::CONTENT_TYPES_PART)) = std::move(types);
  std::string main_rels = drop_elements(parts.at(opc::rels_part_name(main)), "<Relationship ", "relationships/slide\"");
  replace_once(main_rels, "</Relationships>", list_rels + "</Relationships>");
  parts.at(opc::rels_part_name(main)) = std::move(main_rels);
  std::string presentation = parts.at(main);
  const size_t from = presentation.find("<p:sldIdLst>");
  const size_t to = presentation.find("</p:sldIdLst>");
  if (from == std::string::npos || to == std::string::npos) return std::nullopt;
  presentation.replace(from, to - from, "<p:sldIdLst>" + id_list);
  replace_once(presentation, "</p:sldMasterIdLst>",
               "</p:sldMasterIdLst><p:notesMasterIdLst><p:notesMasterId r:id=\"rIdNotesMaster\"/></p:notesMasterIdLst>");
  parts.at(main) = std::move(presentation);
  return package;
}

inline std::string make(int slide_count) {
  auto package = make_package(slide_count, false);
  if (!package) return {};
  auto zip = opc::package_to_zip(*package);
  return zip.ok() ? std::move(zip).value() : std::string();
}

// Whether PowerPoint stores the part without compressing it: pictures, media,
// embedded workbooks and the thumbnail, compressed already.
inline bool stored_as_is(std::string_view name) {
  return name.starts_with("/ppt/media/") || name.starts_with("/ppt/embeddings/") || name.starts_with("/docProps/thumbnail");
}

// The ZIP of the package as PowerPoint writes one: the parts that stored_as_is
// picks uncompressed, the others with Deflate. Empty on a failure.
inline std::string zip_storing_media(const opc::Package& package) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_t* archive = target ? zip_open_from_source(target, ZIP_TRUNCATE, &error) : nullptr;
  zip_error_fini(&error);
  if (!archive) {
    if (target) zip_source_free(target);
    return {};
  }
  zip_source_keep(target);
  bool ok = true;
  for (const auto& [name, bytes] : package.parts) {
    zip_source_t* content = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    const zip_int64_t index = content ? zip_file_add(archive, name.c_str() + 1, content, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      if (content) zip_source_free(content);
      ok = false;
      break;
    }
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), stored_as_is(name) ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
  }
  std::string out;
  if (ok && zip_close(archive) == 0) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(target, &stat) == 0 && zip_source_open(target) == 0) {
      out.resize(stat.size);
      if (zip_source_read(target, out.data(), out.size()) != static_cast<zip_int64_t>(out.size())) out.clear();
      zip_source_close(target);
    }
  } else {
    zip_discard(archive);
  }
  zip_source_free(target);
  return out;
}

inline bool is_xml_name(std::string_view name) { return name.ends_with(".xml") || name.ends_with(".rels"); }

}  // namespace grown

// A conversation (request lines) of one text edit on the grown deck: the title
// of a slide near the middle (the fifth slide of the source deck holds a
// title placeholder) gets another text.
inline std::string one_title_edit(int slide_count) {
  const int index = slide_count / 2 / 9 * 9 + 4;
  return fill(R"({"op":"element_update","params":{"slideId":"slide{}","elementId":"slide{}-2","text":"A changed title"}})",
              index + 1, index + 1) +
         "\n";
}

// A conversation adding that many slides after the last one.
inline std::string slide_adds(int count) {
  std::string lines;
  for (int i = 0; i < count; ++i) lines += "{\"op\":\"slide_add\"}\n";
  return lines;
}

// The grown deck of that many slides, made once per program.
inline const GrownDeck& grown_deck(int slide_count) {
  static std::map<int, GrownDeck> made;
  auto it = made.find(slide_count);
  if (it != made.end()) return it->second;
  GrownDeck deck;
  deck.zip = grown::make(slide_count);
  if (auto package = opc::open_package(deck.zip); package.ok()) {
    for (const auto& [name, bytes] : package.value().parts) {
      deck.inflated_bytes += static_cast<double>(bytes.size());
      if (grown::is_xml_name(name)) deck.xml_bytes += static_cast<double>(bytes.size());
    }
  }
  return made.emplace(slide_count, std::move(deck)).first->second;
}

// The grown deck of that many slides whose copies have their own pictures and
// workbooks, written as PowerPoint writes it: those parts and the thumbnail
// stored uncompressed. Made once per program.
inline const GrownDeck& grown_deck_with_stored_media(int slide_count) {
  static std::map<int, GrownDeck> made;
  auto it = made.find(slide_count);
  if (it != made.end()) return it->second;
  GrownDeck deck;
  if (auto package = grown::make_package(slide_count, true)) {
    deck.zip = grown::zip_storing_media(*package);
    for (const auto& [name, bytes] : package->parts) {
      deck.inflated_bytes += static_cast<double>(bytes.size());
      if (grown::is_xml_name(name)) deck.xml_bytes += static_cast<double>(bytes.size());
    }
  }
  return made.emplace(slide_count, std::move(deck)).first->second;
}

// The floor of opening a package: libzip inflating every entry into one reused
// buffer, with `each` called on every entry's name and bytes (to parse the XML
// ones for the floor of reading). Gives the bytes inflated.
template <class Each>
size_t inflate_entries(std::string_view zip, std::string& buffer, Each each) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(zip.data(), zip.size(), 0, &error);
  zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
  zip_error_fini(&error);
  if (!archive) {
    if (source) zip_source_free(source);
    return 0;
  }
  size_t total = 0;
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
    zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
    if (!file) continue;
    if (buffer.size() < stat.size + 1) buffer.resize(stat.size + 1);
    size_t got = 0;
    for (zip_int64_t n; (n = zip_fread(file, buffer.data() + got, buffer.size() - got)) > 0;) {
      got += static_cast<size_t>(n);
    }
    zip_fclose(file);
    total += got;
    each(std::string_view(stat.name), std::string_view(buffer.data(), got));
  }
  zip_discard(archive);
  return total;
}

inline size_t inflate_only(std::string_view zip, std::string& buffer) {
  return inflate_entries(zip, buffer, [](std::string_view, std::string_view) {});
}

// The floor of reading: inflating every entry and parsing each XML part once.
inline size_t inflate_and_parse(std::string_view zip, std::string& buffer) {
  return inflate_entries(zip, buffer, [](std::string_view name, std::string_view bytes) {
    if (grown::is_xml_name(name)) {
      auto parsed = opc::parse_xml(bytes);
      if (!parsed.ok()) std::abort();
    }
  });
}

// The processor seconds of the fastest of `runs` runs of the work: the fastest
// run is the one least disturbed by the rest of the machine.
template <class Work>
double best_seconds(int runs, Work work) {
  double best = 1e300;
  for (int i = 0; i < runs; ++i) {
    const double start = cpu_seconds();
    work();
    best = std::min(best, cpu_seconds() - start);
  }
  return best;
}

}  // namespace slides::bench
