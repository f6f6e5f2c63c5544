// The deck that the tests of what placeholders and text boxes inherit from
// their layout, master and theme start from, and a look-up in its lists.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "document_fixture.h"

namespace slides::document::testing {

// A deck of the built-in layouts on the Office master, whose placeholders carry
// no size of their own, so that each case sets what it tests.
inline model::Deck bare_deck() {
  CoreDocument document = testing::new_deck_document();
  model::Deck deck = *document.deck;
  testing::drop_reader_looks(deck);
  for (model::Layout& layout : deck.layouts) {
    for (model::Placeholder& p : layout.placeholders) p.fontSize.reset();
  }
  for (model::Placeholder& p : deck.masters[0].placeholders) p.fontSize.reset();
  return deck;
}

// The first placeholder of `kind` in the list.
inline model::Placeholder& first_of(std::vector<model::Placeholder>& list, model::PlaceholderKind kind) {
  for (model::Placeholder& p : list) {
    if (p.kind == kind) return p;
  }
  ADD_FAILURE() << "no placeholder of that kind";
  return list.front();
}

}  // namespace slides::document::testing
