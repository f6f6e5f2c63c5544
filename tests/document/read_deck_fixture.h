// Session documents on decks read from small packages built part by part
// (pptx/read/fixture.h): their layouts and masters pass on what the reader
// works out of their parts, as an opened file's do.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "document_fixture.h"
#include "pptx/read/fixture.h"
#include "pptx/read/presentation.h"

namespace slides::document::testing {

// A session document on the deck the package reads as; an empty one, and a
// test failure, where it does not read.
inline CoreDocument read_document(const pptx::testing::DeckFixture& fixture) {
  auto read = pptx::read_presentation(fixture.package(), "deck");
  if (!read.ok()) {
    ADD_FAILURE() << "the package does not read";
    return empty_document(test_catalogue);
  }
  model::Deck deck = std::move(read).value().deck;
  deck.rev = 0;
  return open_document(std::move(deck), test_catalogue);
}

// A master part's p:txStyles with the title style's first level given (the
// inside of its a:lvl1pPr element, and its attributes).
inline std::string title_style(std::string_view attributes, std::string_view inside) {
  return "<p:titleStyle><a:lvl1pPr" + std::string(attributes) + ">" + std::string(inside) +
         "</a:lvl1pPr></p:titleStyle><p:bodyStyle/><p:otherStyle/>";
}

// A placeholder's text body whose list style's first level is given (its
// attributes and inside), with one empty paragraph; none without either.
inline std::string first_level_body(std::string_view attributes, std::string_view inside) {
  if (attributes.empty() && inside.empty()) return "";
  return "<a:lstStyle><a:lvl1pPr" + std::string(attributes) + ">" + std::string(inside) +
         "</a:lvl1pPr></a:lstStyle><a:p><a:endParaRPr lang=\"en-US\"/></a:p>";
}

}  // namespace slides::document::testing
