// A deck users bring, grown long: the wide corpus's 2411-Performance_Up
// (pictures, charts, diagrams, a layout per kind of slide) with its slides
// repeated in turn to the length asked for. Each copy is a slide part of its
// own with its own chart and diagram parts; pictures, layouts and masters stay
// shared, and the copies have no notes, as in a real long deck. It is made in
// the benchmark's setup from the shared corpus; nothing generated is kept.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/format.h"
#include "bench_support.h"
#include "grown_deck.h"
#include "opc/content_types.h"
#include "opc/package.h"
#include "opc/relationships.h"

namespace slides::bench {

namespace wide {

inline std::optional<opc::Package> make_package(int slide_count) {
  auto source = opc::open_package(read_file(shared_dir() + "/corpus/wide/2411-Performance_Up.pptx"));
  if (!source.ok()) return std::nullopt;
  opc::Package package = std::move(source).value();
  auto& parts = package.parts;
  const std::string main = "/ppt/presentation.xml";
  auto presentation_rels = opc::read_relationships(package, main);
  if (!presentation_rels.ok()) return std::nullopt;
  const std::string slide_type = std::string(grown::kRelationshipTypes) + "slide";
  std::vector<std::string> slides;
  for (const opc::Relationship& r : presentation_rels.value()) {
    if (r.type == slide_type) slides.push_back(r.target);
  }
  if (slides.empty()) return std::nullopt;

  std::map<std::string, std::string> content_types;
  std::map<std::string, std::vector<opc::Relationship>> slide_rels;
  for (const std::string& slide : slides) {
    slide_rels[slide] = opc::read_relationships(package, slide).value_or(std::vector<opc::Relationship>{});
    for (const opc::Relationship& r : slide_rels[slide]) {
      if (r.target_mode != opc::TargetMode::Internal) continue;
      content_types[r.target] = opc::default_content_type(package, r.target).value().value_or("");
    }
  }

  std::string overrides;
  std::string list_rels;
  std::string id_list;
  for (int i = 0; i < slide_count; ++i) {
    const std::string& slide = slides[static_cast<size_t>(i) % slides.size()];
    const std::string name = fill("/ppt/slides/big{}.xml", i + 1);
    parts[name] = parts.at(slide);
    std::string rels = parts.contains(opc::rels_part_name(slide)) ? std::string(parts.at(opc::rels_part_name(slide)))
                                                                  : grown::relationships_text("");
    for (const opc::Relationship& r : slide_rels[slide]) {
      if (r.target_mode != opc::TargetMode::Internal) continue;
      if (r.type.ends_with("/notesSlide")) {
        rels = grown::drop_elements(rels, "<Relationship ", "relationships/notesSlide\"");
        continue;
      }
      if (!r.target.starts_with("/ppt/charts/") && !r.target.starts_with("/ppt/diagrams/")) continue;
      const std::string copy = r.target.substr(0, r.target.size() - 4) + fill("-b{}.xml", i + 1);
      parts[copy] = parts.at(r.target);
      if (auto own = parts.find(opc::rels_part_name(r.target)); own != parts.end()) {
        parts[opc::rels_part_name(copy)] = std::string(own->second);
      }
      overrides += grown::override_of(copy, content_types[r.target]);
      grown::retarget(rels, r.target, copy);
    }
    parts[opc::rels_part_name(name)] = std::move(rels);
    overrides += grown::override_of(name, "application/vnd.openxmlformats-officedocument.presentationml.slide+xml");
    list_rels += grown::relationship(fill("rIdBig{}", i + 1), "slide", fill("slides/big{}.xml", i + 1));
    id_list += fill(R"(<p:sldId id="{}" r:id="rIdBig{}"/>)", 256 + i, i + 1);
  }
  for (const std::string& slide : slides) {
    parts.erase(slide);
    parts.erase(opc::rels_part_name(slide));
  }
  std::string types =
      grown::drop_elements(parts.at(std::string(opc::CONTENT_TYPES_PART)), "<Override ", "/ppt/slides/slide");
  grown::replace_once(types, "</Types>", overrides + "</Types>");
  parts.at(std::string(opc::CONTENT_TYPES_PART)) = std::move(types);
  std::string main_rels =
      grown::drop_elements(parts.at(opc::rels_part_name(main)), "<Relationship ", "relationships/slide\"");
  grown::replace_once(main_rels, "</Relationships>", list_rels + "</Relationships>");
  parts.at(opc::rels_part_name(main)) = std::move(main_rels);
  std::string presentation = parts.at(main);
  const size_t from = presentation.find("<p:sldIdLst>");
  const size_t to = presentation.find("</p:sldIdLst>");
  if (from == std::string::npos || to == std::string::npos) return std::nullopt;
  presentation.replace(from, to - from, "<p:sldIdLst>" + id_list);
  parts.at(main) = std::move(presentation);
  return package;
}

}  // namespace wide

// The grown wide deck of that many slides, made once per program; its zip
// is empty without the shared corpus.
inline const GrownDeck& grown_wide_deck(int slide_count) {
  static std::map<int, GrownDeck> made;
  auto it = made.find(slide_count);
  if (it != made.end()) return it->second;
  GrownDeck deck;
  if (auto package = wide::make_package(slide_count)) {
    if (auto zip = opc::package_to_zip(*package); zip.ok()) deck.zip = std::move(zip).value();
    for (const auto& [name, bytes] : package->parts) {
      deck.inflated_bytes += static_cast<double>(bytes.size());
      if (grown::is_xml_name(name)) deck.xml_bytes += static_cast<double>(bytes.size());
    }
  }
  return made.emplace(slide_count, std::move(deck)).first->second;
}

}  // namespace slides::bench
