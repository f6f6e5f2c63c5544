// Every text of a slide's shapes reaches the deck: each a:t of a slide part
// appears in the JSON of that slide's elements, unless a note says the element
// holding it was skipped or kept with a loss.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "base/json/write.h"
#include "model/json_write.h"
#include "opc/package.h"
#include "opc/relationships.h"
#include "opc/xml.h"
#include "opc/xml_lookup.h"
#include "pptx/read/presentation.h"
#include "support/test_support.h"

namespace slides::pptx {
namespace {

constexpr std::string_view kP = "http://schemas.openxmlformats.org/presentationml/2006/main";
constexpr std::string_view kR = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The cNvPr name of the outermost element of the shape tree that holds the node.
std::string holder_name(opc::XmlNode node) {
  opc::XmlNode top;
  for (opc::XmlNode at = node.parent(); at; at = at.parent()) {
    opc::XmlNode up = at.parent();
    if (up && up.has_name(kP, "spTree")) {
      top = at;
      break;
    }
  }
  if (!top) return "";
  for (opc::XmlNode d : top.descendants()) {
    if (d.is_element() && d.local_name() == "cNvPr") return std::string(d.attribute("name").value_or(""));
  }
  return "";
}

// The slide part names of the presentation's slide list, in list order.
std::vector<std::string> slide_parts(const opc::Package& package) {
  std::vector<std::string> out;
  auto main = opc::relationship_target_by_type(package, "/", "/officeDocument");
  if (!main.ok() || !*main) return out;
  auto rels = opc::read_relationships(package, **main);
  auto text = opc::part_text(package, **main);
  if (!rels.ok() || !text.ok()) return out;
  auto doc = opc::parse_xml(*text);
  if (!doc.ok()) return out;
  for (opc::XmlNode n : doc->root().descendants()) {
    if (!n.has_name(kP, "sldId")) continue;
    std::string rid;
    for (const auto& a : n.attributes()) {
      if (a.namespace_uri == kR && a.local_name == "id") rid = std::string(a.value);
    }
    for (const opc::Relationship& r : *rels) {
      if (r.id == rid && r.target_mode == opc::TargetMode::Internal) out.push_back(r.target);
    }
  }
  return out;
}

TEST(Corpus, SlideTextsReachTheirElements) {
  std::vector<std::string> decks = slides::testing::corpus_decks();
  if (decks.empty()) GTEST_SKIP() << "no corpus";
  for (const std::string& path : decks) {
    std::string bytes = slides::testing::read_file(path);
    auto package = opc::open_package(bytes);
    auto result = read_deck(bytes, "deck");
    if (!package.ok() || !result.ok()) continue;  // the reading test covers failures
    std::vector<std::string> parts = slide_parts(*package);
    ASSERT_EQ(parts.size(), result->deck.slides.size()) << path;
    std::set<std::pair<std::string, std::string>> noted;
    for (const auto* list : {&result->skipped, &result->approximated}) {
      for (const LoadNote& n : *list) noted.emplace(n.location, n.name);
    }
    for (size_t i = 0; i < parts.size(); ++i) {
      const model::Slide& slide = result->deck.slides[i];
      std::string elements = json::to_compact(model::to_json(slide.elements));
      auto text = opc::part_text(*package, parts[i]);
      ASSERT_TRUE(text.ok()) << path << " " << parts[i];
      auto doc = opc::parse_xml(*text);
      ASSERT_TRUE(doc.ok()) << path << " " << parts[i];
      for (opc::XmlNode n : doc->root().descendants()) {
        if (!n.has_name(opc::ns::kDrawingML, "t")) continue;
        std::string t = opc::element_text(n).value_or("");
        if (t.empty()) continue;
        std::string quoted;
        json::append_string(quoted, t);
        std::string_view inner(quoted.data() + 1, quoted.size() - 2);
        if (elements.find(inner) != std::string::npos) continue;
        std::string name = holder_name(n);
        EXPECT_TRUE(noted.contains({slide.id, name}))
            << path << " " << parts[i] << ": text \"" << t << "\" of \"" << name << "\" is missing without a note";
      }
    }
  }
}

}  // namespace
}  // namespace slides::pptx
