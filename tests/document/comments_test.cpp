/*
 * Sends comment requests to a deck and compares the answers, as exact text, with what is expected,
 * while watching what the requests leave on the undo list. Two of the tests hand tables of steps
 * to one shared runner, which tells a success from a refusal by whether the step names a key. The
 * steps of a table run in order on one document, so later rows use the ids that earlier rows were
 * given: a row that adds a comment or reply, put in or moved, renumbers those after it. The last
 * test calls the requests directly, since it looks at several slides and at an undo.
 */
#include <gtest/gtest.h>

#include "edit_fixture.h"

namespace slides::document {
namespace {

using testing::edit_document;
using testing::probe;
using testing::shape;

// One request and the answer it must give. The key decides how the rest is read: with a key the
// request must succeed, with an empty one it must be refused.
struct CommentStep {
  std::string op;
  std::string params;
  // Names the member of the answer to compare, "comment" or "comments" in these tables. Empty
  // marks a refusal.
  std::string key;
  // For a success, the compact JSON of that member, with its names in alphabetical order; for a
  // refusal, the error code and message as "code: message". The match is on the whole string, so a
  // reworded message fails too.
  std::string expected;
  // Whether a successful request records a history step.
  bool records = true;
};

// Mismatches are reported with EXPECT, so the run goes on after one. A failed add can therefore
// make later rows fail as well, and the first failure is the one to read.
void run_steps(CoreDocument& document, const std::vector<CommentStep>& steps) {
  for (const CommentStep& step : steps) {
    // Taken afresh before every step, so the checks below measure what this one request did,
    // whatever the rows before it left.
    const size_t undo = document.undo.size();
    const uint64_t rev = document.deck->rev;
    EXPECT_EQ(probe(document, step.op, step.params, step.key), step.expected) << step.op << " " << step.params;
    // Leaves the loop body early for refusals, so their rows need not set records to false.
    if (step.key.empty()) {
      // A refusal changes nothing.
      EXPECT_EQ(document.undo.size(), undo) << step.op << " " << step.params;
      EXPECT_EQ(document.deck->rev, rev) << step.op << " " << step.params;
      continue;
    }
    // A request that succeeds without changing anything is expected to leave the undo list at its
    // old length; its effect on rev is not checked here.
    EXPECT_EQ(document.undo.size(), undo + (step.records ? 1 : 0)) << step.op << " " << step.params;
  }
}

// The inside of a JSON object without its braces, so that a test can join it after other members
// and close the object itself.
constexpr std::string_view kNew = R"("author":"Ann","created":"2024-03-05T14:30")";

// Covers the three anchors: with neither element nor position the comment lands at 0,0, with an
// element the answer carries no position, and a point given as 100.0 comes back as 100. Replies
// draw ids from the same counter as comments: the three adds take cm3 to cm5, so the reply is cm6.
// Text keeps its outer spaces and created comes back as it was written. A delete with a replyId
// takes out only that reply; without one it takes out the comment.
TEST(Comments, AddReplyEditResolveAndDelete) {
  CoreDocument document = edit_document({shape("slide2-20")});
  const std::string add = std::string(R"({"slideId":"slide2","text":" Look here ",)") + std::string(kNew) + "}";
  run_steps(document, {
      // Ids come from the document's one counter, which stood at 3.
      {"comment_add", add, "comment",
       R"({"author":"Ann","created":"2024-03-05T14:30","id":"cm3","position":{"x":0,"y":0},"replies":[],"text":" Look here "})"},
      {"comment_add", R"({"slideId":"slide2","text":"On the shape","author":"Bo","created":"2024-03-05T14:30:15.123Z","elementId":"slide2-20"})",
       "comment",
       R"({"author":"Bo","created":"2024-03-05T14:30:15.123Z","elementId":"slide2-20","id":"cm4","replies":[],"text":"On the shape"})"},
      {"comment_add", R"({"slideId":"slide2","text":"At a point","author":"Cy","created":"2024-03-05T14:30+02:00","position":{"x":100.0,"y":5}})",
       "comment",
       R"({"author":"Cy","created":"2024-03-05T14:30+02:00","id":"cm5","position":{"x":100,"y":5},"replies":[],"text":"At a point"})"},
      {"comment_reply", R"({"slideId":"slide2","commentId":"cm3","text":"Done","author":"Bo","created":"2024-03-06T09:00"})",
       "comment",
       R"({"author":"Ann","created":"2024-03-05T14:30","id":"cm3","position":{"x":0,"y":0},"replies":[{"author":"Bo","created":"2024-03-06T09:00","id":"cm6","text":"Done"}],"text":" Look here "})"},
      {"comment_edit", R"({"slideId":"slide2","commentId":"cm3","replyId":"cm6","text":"Really done"})", "comment",
       R"({"author":"Ann","created":"2024-03-05T14:30","id":"cm3","position":{"x":0,"y":0},"replies":[{"author":"Bo","created":"2024-03-06T09:00","id":"cm6","text":"Really done"}],"text":" Look here "})"},
      // An edit to the same text still makes a step.
      {"comment_edit", R"({"slideId":"slide2","commentId":"cm4","text":"On the shape"})", "comment",
       R"({"author":"Bo","created":"2024-03-05T14:30:15.123Z","elementId":"slide2-20","id":"cm4","replies":[],"text":"On the shape"})"},
      {"comment_resolve", R"({"slideId":"slide2","commentId":"cm4","resolved":true})", "comment",
       R"({"author":"Bo","created":"2024-03-05T14:30:15.123Z","elementId":"slide2-20","id":"cm4","replies":[],"resolved":true,"text":"On the shape"})"},
      // The value it already has: no step.
      {"comment_resolve", R"({"slideId":"slide2","commentId":"cm4","resolved":true})", "comment",
       R"({"author":"Bo","created":"2024-03-05T14:30:15.123Z","elementId":"slide2-20","id":"cm4","replies":[],"resolved":true,"text":"On the shape"})",
       false},
      {"comment_delete", R"({"slideId":"slide2","commentId":"cm3","replyId":"cm6"})", "comments",
       R"([{"author":"Ann","created":"2024-03-05T14:30","id":"cm3","position":{"x":0,"y":0},"replies":[],"text":" Look here "},{"author":"Bo","created":"2024-03-05T14:30:15.123Z","elementId":"slide2-20","id":"cm4","replies":[],"resolved":true,"text":"On the shape"},{"author":"Cy","created":"2024-03-05T14:30+02:00","id":"cm5","position":{"x":100,"y":5},"replies":[],"text":"At a point"}])"},
      {"comment_delete", R"({"slideId":"slide2","commentId":"cm4"})", "comments",
       R"([{"author":"Ann","created":"2024-03-05T14:30","id":"cm3","position":{"x":0,"y":0},"replies":[],"text":" Look here "},{"author":"Cy","created":"2024-03-05T14:30+02:00","id":"cm5","position":{"x":100,"y":5},"replies":[],"text":"At a point"}])"},
  });
}

// Many rows are wrong in more than one way, and the message shows which check comes first. The
// first row lacks an author and a date as well as naming an unknown slide, yet the slide is
// reported; the blank text of the second is reported before its missing author.
TEST(Comments, RefusalsInCheckOrder) {
  CoreDocument document = edit_document({shape("slide2-20")});
  // Starts with a comma and leaves the object open, so a row can add its anchor members before the
  // closing brace. A member set to null still counts as given: elementId and position both null
  // are refused as two anchors, not treated as none.
  const std::string created = R"(,"author":"Ann","created":"2024-03-05T14:30")";
  run_steps(document, {
      {"comment_add", R"({"slideId":"slide9","text":"x"})", "", "slide-not-found: no slide slide9"},
      {"comment_add", R"({"slideId":"slide2","text":" \t"})" , "", "invalid-params: text must be a non-empty string"},
      {"comment_add", R"({"slideId":"slide2","text":"x","author":""})", "", "invalid-params: author must be a non-empty string"},
      {"comment_add", R"({"slideId":"slide2","text":"x","author":"A","created":"2024-03-05 14:30"})", "",
       "invalid-params: created must be an ISO 8601 date and time"},
      {"comment_add", R"({"slideId":"slide2","text":"x")" + created + R"(,"elementId":null,"position":null})", "",
       "invalid-params: a comment is anchored to an element or to a point, not both"},
      {"comment_add", R"({"slideId":"slide2","text":"x")" + created + R"(,"elementId":null})", "",
       "element-not-found: no element null"},
      {"comment_add", R"({"slideId":"slide2","text":"x")" + created + R"(,"elementId":"slide2-99"})", "",
       "element-not-found: no element slide2-99"},
      {"comment_add", R"({"slideId":"slide2","text":"x")" + created + R"(,"position":null})", "",
       "invalid-params: position must be an object"},
      {"comment_add", R"({"slideId":"slide2","text":"x")" + created + R"(,"position":{"x":1.5,"y":0}})", "",
       "invalid-params: position x and y must be whole EMU"},
      {"comment_reply", R"({"slideId":"slide2","commentId":"cm1","text":"x"})", "", "comment-not-found: no comment cm1"},
      {"comment_edit", R"({"slideId":"slide2"})", "", "comment-not-found: no comment undefined"},
      {"comment_resolve", R"({"commentId":"cm1"})", "", "slide-not-found: no slide undefined"},
      {"comment_delete", R"({"slideId":"slide2","commentId":5})", "", "comment-not-found: no comment 5"},
      {"comments_clear", R"({"slideId":null})", "", "slide-not-found: no slide null"},
  });
  // No refusal used up an id.
  EXPECT_EQ(probe(document, "comment_add", R"({"slideId":"slide2","text":"x")" + created + "}", "comment"),
            R"({"author":"Ann","created":"2024-03-05T14:30","id":"cm3","position":{"x":0,"y":0},"replies":[],"text":"x"})");
  // These refusals lie beyond the look-up of the comment, so they need the cm3 that the request
  // just above added. A replyId of null is looked up as a reply and not found; it does not fall
  // back to deleting the whole comment.
  run_steps(document, {
      {"comment_reply", R"({"slideId":"slide2","commentId":"cm3","text":"","author":"A","created":"2024-03-05T14:30"})",
       "", "invalid-params: text must be a non-empty string"},
      {"comment_edit", R"({"slideId":"slide2","commentId":"cm3","text":7})", "",
       "invalid-params: text must be a non-empty string"},
      {"comment_edit", R"({"slideId":"slide2","commentId":"cm3","text":"y","replyId":"cm9"})", "",
       "comment-not-found: no reply cm9 in comment cm3"},
      {"comment_delete", R"({"slideId":"slide2","commentId":"cm3","replyId":null})", "",
       "comment-not-found: no reply null in comment cm3"},
      {"comment_resolve", R"({"slideId":"slide2","commentId":"cm3","resolved":"true"})", "",
       "invalid-params: resolved must be a boolean"},
  });
}

// With no slideId the request clears the whole deck, and with one it clears that slide alone. The
// answer lists the slides that lost comments.
TEST(Comments, ClearingOneSlideOrTheDeckIsOneStep) {
  CoreDocument document = testing::slides_document(4);
  document.operations = testing::edit_catalogue;
  // Completes the object begun in the loop below: after the slide id come this comma, the other
  // members and the closing brace.
  const std::string note = R"(,"text":"x","author":"A","created":"2024-03-05T14:30"})";
  EXPECT_EQ(probe(document, "comments_clear", "{}", "slideIds"), "[]");
  // Clearing a deck without comments succeeds with an empty list but records no step.
  EXPECT_TRUE(document.undo.empty());
  // slide5 gets two comments, so the expected answer shows that a slide is listed once however
  // many comments it loses.
  for (const char* slide : {"slide3", "slide5", "slide5"}) {
    // Stops the test if an add fails, because the checks after the loop count on all three
    // comments. A successful answer is recognised by its "rev" member.
    ASSERT_NE(probe(document, "comment_add", std::string(R"({"slideId":")") + slide + "\"" + note).find("\"rev\""),
              std::string::npos);
  }
  // Compared without rev, so the check after the undo is about the deck's content and not its
  // revision number.
  const model::Deck before = testing::without_rev(*document.deck);
  EXPECT_EQ(probe(document, "comments_clear", "{}", "slideIds"), R"(["slide3","slide5"])");
  for (const model::Slide& slide : document.deck->slides) EXPECT_TRUE(slide.comments.empty()) << slide.id;
  // A single undo must bring back the comments of both slides, which shows that the clear was one
  // step. The requests after it need those comments, hence the ASSERT.
  ASSERT_TRUE(apply_request(document, "history_undo", testing::parse("{}")).ok());
  EXPECT_EQ(testing::without_rev(*document.deck), before);
  EXPECT_EQ(probe(document, "comments_clear", R"({"slideId":"slide5"})", "slideIds"), R"(["slide5"])");
  // The slide at index 1 is slide3, whose one comment must outlast the clearing of slide5.
  EXPECT_EQ(document.deck->slides[1].comments.size(), 1u);
}

}  // namespace
}  // namespace slides::document
