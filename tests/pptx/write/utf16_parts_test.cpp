// Parts encoded in UTF-16 through the whole save: a deck whose master, layout
// and slide are so encoded reads as the same deck in UTF-8 does, saves
// unchanged byte for byte, and saves edits to those parts as UTF-8 text that
// reads back.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "base/json/write.h"
#include "model/deck_json.h"
#include "opc/zip_builder.h"
#include "slide_save_support.h"
#include "support/utf16_bytes.h"

namespace slides::pptx {
namespace {

using slides::testing::ByteOrder;
using slides::testing::utf16_bytes;
using testing::DeckFixture;

constexpr std::string_view kEncodedMaster = "/ppt/slideMasters/slideMaster1.xml";
constexpr std::string_view kEncodedLayout = "/ppt/slideLayouts/slideLayout1.xml";
constexpr std::string_view kEncodedSlide = "/ppt/slides/slide1.xml";

std::string declared(std::string_view encoding, std::string_view xml) {
  return R"(<?xml version="1.0" encoding=")" + std::string(encoding) + R"(" standalone="yes"?>)" + "\n" +
         std::string(xml);
}

// The deck with its master, layout and slide declared UTF-8, and the same
// deck with them encoded in UTF-16: the master little endian, the slide big
// endian, each with a byte order mark, the layout unmarked.
struct Decks {
  DeckFixture utf8;
  DeckFixture utf16;
};

Decks decks() {
  Decks out;
  out.utf8.parts[std::string(kEncodedSlide)] =
      testing::slide_xml(testing::text_box("2", "Привет, \xF0\x9F\x98\x80 &amp; 中文"));
  out.utf8.parts[std::string(kEncodedMaster)] =
      testing::master_xml(testing::placeholder_sp("2", R"(<p:ph type="title"/>)"));
  out.utf16 = out.utf8;
  const struct {
    std::string_view part;
    ByteOrder order;
    bool marked;
  } encoded[] = {{kEncodedMaster, ByteOrder::Little, true},
                 {kEncodedSlide, ByteOrder::Big, true},
                 {kEncodedLayout, ByteOrder::Little, false}};
  for (const auto& e : encoded) {
    std::string& text = out.utf8.parts[std::string(e.part)];
    out.utf16.parts[std::string(e.part)] = utf16_bytes(declared("UTF-16", text), e.order, e.marked);
    text = declared("UTF-8", text);
  }
  return out;
}

std::string snapshot_of(std::string_view zip) {
  return json::to_compact(model::serialize_deck(testing::read_deck_of(zip)));
}

TEST(Utf16Parts, ReadAsTheSameDeckInUtf8AndSaveUnchangedByteForByte) {
  const Decks d = decks();
  const std::string utf16_zip = testing::zip_of(d.utf16.package());
  EXPECT_EQ(snapshot_of(utf16_zip), snapshot_of(testing::zip_of(d.utf8.package())));
  EXPECT_TRUE(testing::open_zip(utf16_zip) == d.utf8.package()) << "the parts read as their UTF-8 text";

  const model::Deck deck = testing::read_deck_of(utf16_zip);
  auto saved = save_deck(utf16_zip, deck, {}, {});
  ASSERT_TRUE(saved.ok()) << display_save_error(saved.error());
  EXPECT_TRUE(saved->touched.empty()) << saved->touched.front();
  EXPECT_TRUE(saved->unsaved.empty());
  EXPECT_EQ(opc::testing::inflated_entries(saved->bytes), opc::testing::inflated_entries(utf16_zip));
}

// An edit to a part encoded in UTF-16 writes it as UTF-8 text, its
// declaration naming UTF-8, spliced as its UTF-8 twin would be; the parts left
// alone stay in UTF-16, and the saved deck reads back with the edits.
TEST(Utf16Parts, EditsToThemAreSavedAsUtf8ThatReadsBack) {
  const Decks d = decks();
  auto edit = [](model::Deck& deck) {
    deck.masters.at(0).name = "Переименован";
    auto& text = testing::element_of<model::TextElement>(deck.slides.at(0), "slide1-2");
    text.text = "Пока, \xF0\x9F\x98\x80";
    if (text.runs.size() == 1) text.runs[0].text = text.text;
  };
  const testing::Saved from_utf16 = testing::save_with(d.utf16, edit);
  const testing::Saved from_utf8 = testing::save_with(d.utf8, edit);
  ASSERT_FALSE(from_utf16.outcome.bytes.empty());
  for (std::string_view part : {kEncodedMaster, kEncodedSlide}) {
    SCOPED_TRACE(part);
    EXPECT_EQ(from_utf16.part(std::string(part)), from_utf8.part(std::string(part)));
    EXPECT_NE(from_utf16.part(std::string(part)).find(R"(encoding="UTF-8")"), std::string::npos);
  }
  EXPECT_NE(from_utf16.part(std::string(kEncodedMaster)).find("Переименован"), std::string::npos);
  const std::string slide = from_utf16.part(std::string(kEncodedSlide));
  EXPECT_NE(slide.find("<a:t>Пока, \xF0\x9F\x98\x80</a:t>"), std::string::npos) << slide;
  const std::map<std::string, std::string> entries = opc::testing::inflated_entries(from_utf16.outcome.bytes);
  EXPECT_EQ(entries.at(std::string(kEncodedLayout.substr(1))), d.utf16.parts.at(std::string(kEncodedLayout)));
  EXPECT_EQ(entries.at(std::string(kEncodedMaster.substr(1))), from_utf8.part(std::string(kEncodedMaster)));

  const model::Deck back = testing::read_deck_of(from_utf16.outcome.bytes);
  EXPECT_EQ(back.masters.at(0).name, "Переименован");
  EXPECT_EQ(json::to_compact(model::serialize_deck(back)),
            json::to_compact(model::serialize_deck(testing::read_deck_of(from_utf8.outcome.bytes))));
}

}  // namespace
}  // namespace slides::pptx
