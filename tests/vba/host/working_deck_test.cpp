// The working copy of a run: it answers every operation as a whole copy of the
// document would, leaves the document as it was, and copies the deck only when
// the slide list may change.
#include <gtest/gtest.h>

#include "base/json/write.h"
#include "document/core_document.h"
#include "document/request.h"
#include "host_fixture.h"
#include "model/json_instances.h"
#include "vba/host/working_deck.h"

namespace slides::vba::testing {
namespace {

// An operation whose params name the deck's first slides as {A} and {B}, and
// whether a whole copy accepts it.
struct Operation {
  std::string_view op;
  std::string params;
  bool accepted;
};

std::string named(std::string text, const std::vector<std::string>& slides) {
  for (const auto& [mark, id] : {std::pair<std::string, std::string>{"{A}", slides[0]}, {"{B}", slides[1]}}) {
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark)) text.replace(at, 3, id);
  }
  return text;
}

// The reply as the session's callback gives it: the answer with "ok", or the
// refusal's code and reason.
json::Object whole_copy_reply(document::CoreDocument& copy, std::string_view op, const json::Value& params) {
  auto answer = document::apply_request(copy, op, params);
  if (!answer.ok()) {
    return json::Object{{"ok", false}, {"code", std::string(answer.error().code)}, {"reason", answer.error().reason}};
  }
  json::Object reply = std::move(answer).value();
  reply.erase("changed");
  reply.insert_or_assign("ok", true);
  return reply;
}

TEST(WorkingDeck, AnswersAsAWholeCopyAndLeavesTheDocument) {
  // Each slide of a fresh deck holds two placeholders, {A}-2 and {A}-3.
  const std::vector<std::vector<Operation>> sequences = {
      {{"element_insert",
        R"({"slideId":"{A}","element":{"kind":"shape","preset":"rect","fill":"accent2","text":"r","transform":{"x":1,"y":2,"width":3,"height":4,"rotation":0}}})",
        true},
       {"element_update", R"({"slideId":"{A}","elementId":"{A}-4","transform":{"x":50}})", true},
       {"element_update", R"({"slideId":"{B}","elementId":"{B}-2","text":"Hello"})", true},
       {"element_remove", R"({"slideId":"{A}","elementId":"{A}-2"})", true},
       {"element_insert", R"({"slideId":"{A}","element":{"kind":"text","text":"t","transform":{"x":0,"y":0,"width":9,"height":9,"rotation":0}}})", true}},
      // Refusals: a missing slide, a missing element, a bad preset, another slide's element.
      {{"element_update", R"({"slideId":"slide99","elementId":"slide99-2","text":"x"})", false},
       {"element_update", R"({"slideId":"{A}","elementId":"{A}-9","text":"x"})", false},
       {"element_insert", R"({"slideId":"{A}","element":{"kind":"shape","preset":"nothing"}})", false},
       {"element_remove", R"({"slideId":"{B}","elementId":"{A}-2"})", false}},
      // Edits, then changes of the slide list, then edits of the whole copy.
      {{"element_insert", R"({"slideId":"{B}","element":{"kind":"shape","preset":"ellipse","fill":"accent1","text":"","transform":{"x":5,"y":5,"width":9,"height":9,"rotation":0}}})", true},
       {"element_update", R"({"slideId":"{A}","elementId":"{A}-2","text":"first"})", true},
       {"slide_add", R"({})", true},
       {"slide_reorder", R"({"slideId":"{B}","index":0})", true},
       {"element_insert", R"({"slideId":"{B}","element":{"kind":"shape","preset":"rect","fill":"accent2","text":"r","transform":{"x":7,"y":7,"width":9,"height":9,"rotation":0}}})", true},
       {"slide_remove", R"({"slideId":"{A}"})", true},
       {"element_update", R"({"slideId":"{A}","elementId":"{A}-2","text":"gone"})", false},
       {"element_update", R"({"slideId":"{B}","elementId":"{B}-2","text":"new"})", true}},
  };
  for (size_t k = 0; k < sequences.size(); ++k) {
    DeckSession session(2);
    const document::CoreDocument& document = session.original();
    const std::vector<std::string> slides = document::document_slide_ids(document);
    const model::Deck before = document::open_deck(document);
    document::CoreDocument copy = document::clone_document(document);
    WorkingDeck working(document);
    for (const Operation& operation : sequences[k]) {
      const json::Value params = parse_json(named(operation.params, slides));
      json::Object expected = whole_copy_reply(copy, operation.op, params);
      json::Object reply = working.apply(operation.op, params);
      EXPECT_EQ(json::to_compact(json::Value(reply)), json::to_compact(json::Value(expected)))
          << k << ": " << operation.op << " " << operation.params;
      EXPECT_EQ(reply.find("ok")->as_bool(), operation.accepted)
          << k << ": " << operation.op << " " << operation.params << " " << json::to_compact(json::Value(reply));
      EXPECT_EQ(json::to_compact(model::to_json(working.deck())),
                json::to_compact(model::to_json(document::open_deck(copy))))
          << k << ": " << operation.op;
    }
    for (size_t i = 0; i < working.slide_count(); ++i) {
      EXPECT_EQ(*working.slide_at(i), document::open_deck(copy).slides[i]) << k;
    }
    EXPECT_EQ(document::open_deck(document), before) << k;
  }
}

TEST(WorkingDeck, CopiesTheDeckOnlyWhenTheSlideListMayChange) {
  DeckSession session(3);
  const document::CoreDocument& document = session.original();
  const model::SlideList& slides = document::open_deck(document).slides;
  const std::string second = slides[1].id;
  const std::string third = slides[2].id;
  WorkingDeck working(document);
  EXPECT_EQ(working.find_slide(third), &slides[2]);  // read in place

  const json::Object edited = working.apply(
      "element_update", parse_json(R"({"slideId":")" + second + R"(","elementId":")" + second + R"(-2","text":"x"})"));
  ASSERT_TRUE(edited.find("ok")->as_bool()) << json::to_compact(json::Value(edited));
  EXPECT_FALSE(working.whole());
  EXPECT_EQ(working.find_slide(third), &slides[2]);
  EXPECT_NE(working.find_slide(second), &slides[1]);
  EXPECT_EQ(working.slide_at(1), working.find_slide(second));
  EXPECT_NE(slides[1], *working.find_slide(second));

  working.apply("slide_add", parse_json("{}"));
  EXPECT_TRUE(working.whole());
  EXPECT_EQ(working.slide_count(), 4u);
  ASSERT_NE(working.find_slide(second), nullptr);
  EXPECT_NE(json::to_compact(model::to_json(working.find_slide(second)->elements[0])).find(R"("text":"x")"),
            std::string::npos);
  EXPECT_EQ(working.find_slide("slide99"), nullptr);
  EXPECT_EQ(working.slide_at(9), nullptr);
  EXPECT_EQ(slides.size(), 3u);
}

}  // namespace
}  // namespace slides::vba::testing
