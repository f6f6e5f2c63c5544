// A save writes only what changed: every deck of the corpus, after one edit on
// each of its slides, comes back with the parts of those slides changed and
// every other part as it was.
#include <gtest/gtest.h>

#include <cctype>
#include <set>

#include "opc/package.h"
#include "opc/relationships.h"
#include "pptx/read/presentation.h"
#include "pptx/write/save.h"
#include "support/test_support.h"

namespace slides::pptx {
namespace {

// One edit of the slide: a word added to its first text, else its hidden flag
// turned over.
void edit(model::Slide& slide) {
  for (model::Element& element : slide.elements) {
    if (auto* shape = std::get_if<model::ShapeElement>(&element); shape && !shape->text.empty()) {
      shape->text += " edited";
      if (!shape->runs.empty()) shape->runs.back().text += " edited";
      return;
    }
    if (auto* text = std::get_if<model::TextElement>(&element); text && !text->text.empty()) {
      text->text += " edited";
      if (!text->runs.empty()) text->runs.back().text += " edited";
      return;
    }
  }
  slide.hidden = !slide.hidden;
}

class CorpusSlideEdits : public ::testing::TestWithParam<std::string> {};

TEST_P(CorpusSlideEdits, OnlyTheEditedSlidesChange) {
  if (GetParam().empty()) GTEST_SKIP() << "no shared corpus";
  const std::string bytes = slides::testing::read_file(GetParam());
  auto opened = open_deck(bytes, "corpus");
  ASSERT_TRUE(opened.ok());
  model::Deck deck = opened->result.deck;
  for (model::Slide& slide : deck.slides) edit(slide);

  // The slide parts, found through the presentation part's relationships.
  std::set<std::string> slide_parts;
  auto main = opc::relationship_target_by_type(opened->package, opc::PACKAGE_ROOT, "/officeDocument");
  ASSERT_TRUE(main.ok() && *main);
  auto relationships = opc::read_relationships(opened->package, **main);
  ASSERT_TRUE(relationships.ok());
  for (const opc::Relationship& r : *relationships) {
    if (r.type.ends_with("/slide") && r.target_mode == opc::TargetMode::Internal) slide_parts.insert(r.target);
  }

  auto saved = save_deck(bytes, deck, {}, {});
  ASSERT_TRUE(saved.ok()) << display_save_error(saved.error());
  EXPECT_EQ(std::set<std::string>(saved->touched.begin(), saved->touched.end()), slide_parts);
  EXPECT_TRUE(saved->removed.empty());
  EXPECT_TRUE(saved->unsaved.empty()) << saved->unsaved.front().kind << " " << saved->unsaved.front().name;
  auto again = read_deck(saved->bytes, "corpus");
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(again->deck.slides.size(), deck.slides.size());
}

std::vector<std::string> edit_corpus_or_nothing() {
  std::vector<std::string> decks = slides::testing::corpus_decks();
  return decks.empty() ? std::vector<std::string>{""} : decks;
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusSlideEdits, ::testing::ValuesIn(edit_corpus_or_nothing()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param.substr(info.param.rfind('/') + 1);
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name.empty() ? std::string("absent") : name;
                         });

}  // namespace
}  // namespace slides::pptx
