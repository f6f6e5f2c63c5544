#include "document/id_counters.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace slides::document {
namespace {

TEST(IdCountersMark, GivesBackWhatItKeptAsItWasFirst) {
  CoreDocument document = empty_document({});
  document.next_id = 7;
  document.element_counters = {{"slide1", 3}, {"slide2", 5}};
  IdCountersMark mark(document);
  mark.keep(document, "slide1");
  mark.keep(document, "slide9");
  document.next_id = 12;
  document.element_counters["slide1"] = 8;
  document.element_counters["slide9"] = 2;
  // A second keep of a slide does not replace the value it had first.
  mark.keep(document, "slide1");
  document.element_counters["slide1"] = 9;
  mark.restore(document);
  EXPECT_EQ(document.next_id, 7u);
  EXPECT_EQ(document.element_counters, (std::map<std::string, uint64_t>{{"slide1", 3}, {"slide2", 5}}));
}

}  // namespace
}  // namespace slides::document
