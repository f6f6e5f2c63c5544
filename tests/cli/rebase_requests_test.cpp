// The revision check and the rebase of stale requests through whole requests
// to a session.
#include <gtest/gtest.h>

#include "base/base64.h"
#include "base/format.h"
#include "cli/envelope.h"
#include "cli/rebase.h"
#include "cli/rebase_fixtures.h"
#include "cli/session.h"
#include "document/history.h"
#include "document/opened_slides.h"
#include "document/request.h"
#include "model/element.h"

namespace slides::cli {
namespace {

using rebasing::compact;

// Talks to a session inside the test process, one whole request line at a time, so a test can also
// reach into the session's document between requests. It stays an aggregate because one test below
// builds it from a session that is already open.
struct RequestConversation {
  Session session = new_session();
  // Adds the line break that ends a raw line. A line that gets no reply comes back as a JSON null,
  // so a chained get on it finds no reply fields.
  json::Value value(std::string_view line) {
    auto reply = reply_to_raw_line(std::string(line) + "\n", session);
    return reply ? json::Value(*reply) : json::Value(nullptr);
  }
  std::string send(std::string_view line) { return compact(value(line)); }
  // The whole deck as text, for comparing before and after. It needs an open deck, because the
  // reply's deck is dereferenced unchecked, and it sends no expectedRevision, which a reading
  // operation would refuse.
  std::string deck() { return compact(*value(R"({"op":"deck_snapshot"})").get("deck")); }
  uint64_t rev() { return session.document.deck ? session.document.deck->rev : 0; }
};

// Builds a notes_set line, with expectedRevision only when one is given; without it the request
// skips the revision check. The slide id and text go in unescaped, so they must hold no quotes or
// backslashes. For slide2, mine and 2 the line ends in "notes":"mine"},"expectedRevision":2}.
std::string notes(std::string_view slide, std::string_view text, std::optional<uint64_t> expected) {
  std::string line = fill(R"({"op":"notes_set","params":{"slideId":"{}","notes":"{}"})", slide, text) + "}";
  // Leaves the envelope open after params, so that expectedRevision lands beside params and not
  // inside it; the return closes the envelope.
  line.pop_back();
  if (expected) line += fill(R"(,"expectedRevision":{})", *expected);
  return line + "}";
}

TEST(RevisionCheck, RefusesWhatCannotBeRebased) {
  RequestConversation c;
  // With no deck open every expected revision passes.
  EXPECT_EQ(c.value(R"({"op":"deck_snapshot","expectedRevision":3})").get("code")->as_string(), "no-deck");
  EXPECT_EQ(c.value(R"({"op":"deck_new","expectedRevision":3})").get("ok")->as_bool(), true);
  c.send(R"({"op":"slide_add"})");
  // The replies below quote revision 1 literally, so the new deck must start at 0 and the one
  // slide_add must have moved it to 1.
  ASSERT_EQ(c.rev(), 1u);
  struct Case {
    std::string line;
    std::string reply;
  };
  // The cases also fix which check wins. A reading operation is refused even at the current
  // revision 1, an unknown operation is named as such although 7 is not the current revision, and
  // 1.0 is no integer although it equals 1. A request ahead of the document (2) is as stale as one
  // behind it, and deck_new and deck_open are not rebased from 0.
  const std::vector<Case> cases = {
      {R"({"op":"deck_snapshot","expectedRevision":1,"requestId":1})",
       R"({"code":"invalid-params","ok":false,"reason":"expectedRevision: operation deck_snapshot does not write the document","requestId":1})"},
      {R"({"op":"history_state","expectedRevision":0})",
       R"({"code":"invalid-params","ok":false,"reason":"expectedRevision: operation history_state does not write the document"})"},
      {R"({"op":"slide_add","expectedRevision":2})",
       R"({"code":"stale-revision","ok":false,"reason":"the document is at revision 1, the request expected 2","rev":1})"},
      {R"({"op":"deck_new","expectedRevision":0})",
       R"({"code":"stale-revision","ok":false,"reason":"the document is at revision 1, the request expected 0","rev":1})"},
      {R"({"op":"deck_open","expectedRevision":0,"params":{"name":"a","data":""}})",
       R"({"code":"stale-revision","ok":false,"reason":"the document is at revision 1, the request expected 0","rev":1})"},
      {R"({"op":"slide_add","expectedRevision":1.0})",
       R"({"code":"invalid-request","ok":false,"reason":"поле expectedRevision конверта — целое неотрицательное число"})"},
      {R"({"op":"no_such_op","expectedRevision":7})",
       R"({"code":"unknown-operation","ok":false,"reason":"operation no_such_op is not in the contract"})"},
  };
  const std::string deck = c.deck();
  // The deck is compared after each case, so a refusal that had changed something is pinned to its
  // own line.
  for (const Case& k : cases) {
    EXPECT_EQ(c.send(k.line), k.reply) << k.line;
    EXPECT_EQ(c.deck(), deck);
  }
  // The current revision runs as usual, without "rebased".
  json::Value current = c.value(R"({"op":"deck_open","expectedRevision":1,"params":{"name":"a","data":""}})");
  // The code is the open's own and not stale-revision, so the request passed the revision check
  // and then failed. The failed open must leave the revision at 1, or the next slide_add would
  // count as stale and be marked rebased.
  EXPECT_EQ(current.get("code")->as_string(), "open-unreadable");
  EXPECT_EQ(c.value(R"({"op":"slide_add","expectedRevision":1})").get("rebased"), nullptr);
}

TEST(Rebase, StaleRequestsRunWhenNothingTheyTouchChanged) {
  RequestConversation c;
  c.send(R"({"op":"deck_new"})");
  c.send(R"({"op":"slide_add"})");
  c.send(R"({"op":"slide_add"})");
  // The two adds have brought the revision to 2. Both hosts in this test write from that state.
  const uint64_t base = c.rev();  // slides 2, 3 and 4

  ASSERT_EQ(c.value(notes("slide2", "mine", base)).get("ok")->as_bool(), true);
  // Another slide from the same base: rebased.
  json::Value other = c.value(notes("slide3", "theirs", base));
  EXPECT_EQ(compact(*other.get("rebased")), "true") << compact(other);
  // The first notes made revision 3 and the rebased ones revision 4. The reply gives the revision
  // after the write, not the one that was expected.
  EXPECT_EQ(other.get("rev")->as_uint(), base + 2);

  // The same slide from the same base: refused, and the document is as it was.
  const std::string deck = c.deck();
  // This is 4: two added slides and two accepted notes. The undo depth of 4 checked below counts
  // the same four steps, so a trace of the refused request would show there as a fifth.
  const uint64_t rev = c.rev();
  EXPECT_EQ(c.send(notes("slide2", "late", base)),
            fill(R"({"code":"stale-revision","ok":false,"reason":"the document is at revision {}, the request expected {}, and what it touches was changed since","rev":{}})",
                 rev, base, rev));
  EXPECT_EQ(c.deck(), deck);
  EXPECT_EQ(c.rev(), rev);
  // The refused request left no history step behind.
  EXPECT_EQ(compact(*c.value(R"({"op":"history_state"})").get("history")->get("undoDepth")), "4");

  // A stale slide_add after another host added a slide: only added, so rebased.
  const uint64_t before_adds = c.rev();
  // Moves the document from 4 to 5, which makes the next add, still expecting 4, stale. The two
  // adds do not collide, since neither changes a slide that the other one touches.
  c.send(R"({"op":"slide_add"})");
  EXPECT_EQ(compact(*c.value(R"({"op":"slide_add","expectedRevision":)" + std::to_string(before_adds) + "}")
                         .get("rebased")),
            "true");
}

TEST(Rebase, AStaleRequestThatFailsNowIsRefusedWithTheInnerReason) {
  RequestConversation c;
  c.send(R"({"op":"deck_new"})");
  c.send(R"({"op":"slide_add"})");
  const uint64_t base = c.rev();
  // Only moves the document from revision 1 to 2, so that the request for slide99 is stale when it
  // arrives.
  c.send(notes("slide2", "x", std::nullopt));
  const std::string deck = c.deck();
  const std::string line = R"({"op":"notes_set","params":{"slideId":"slide99","notes":"x"},"expectedRevision":)" +
                           std::to_string(base) + "}";
  json::Value reply = c.value(line);
  // The outer code stays stale-revision, so a host handles it like other collisions. The inner
  // code, slide-not-found, appears only in the reason, after the two revisions.
  EXPECT_EQ(reply.get("code")->as_string(), "stale-revision");
  const std::string prefix = fill(
      "the document is at revision {}, the request expected {}, and on the current document it was refused: "
      "slide-not-found: ",
      c.rev(), base);
  // Only the beginning is compared, because the inner operation's own wording follows it.
  EXPECT_EQ(reply.get("reason")->as_string().substr(0, prefix.size()), prefix);
  EXPECT_EQ(reply.get("rev")->as_uint(), c.rev());
  EXPECT_EQ(c.deck(), deck);
}

TEST(Rebase, AFailedOpenKeepsTheHistoriesThatJudgeStaleRequests) {
  RequestConversation c;
  c.send(R"({"op":"deck_new"})");
  c.send(R"({"op":"slide_add"})");
  const uint64_t base = c.rev();
  // Writes the notes of slide2 at revision 2. This is the change that the last request, still
  // expecting revision 1, has to collide with.
  c.send(notes("slide2", "mine", std::nullopt));
  // The open has to fail here: a deck that did open would replace the document, and the last check
  // would no longer be about these notes.
  ASSERT_EQ(c.value(R"({"op":"deck_open","params":{"name":"a","data":"AAAA"}})").get("code")->as_string(),
            "open-unreadable");
  // Had the open cleared the change history, this collision would pass unseen.
  EXPECT_EQ(c.value(notes("slide2", "theirs", base)).get("code")->as_string(), "stale-revision");
}

TEST(Rebase, AStaleTextEditOfATextChangedWithoutRecordIsRefused) {
  RequestConversation c;
  c.send(R"({"op":"deck_new"})");
  const uint64_t base = c.rev();
  const std::string& slide_id = c.session.document.deck->slides.front().id;
  std::string element_id;
  for (model::Element& element : c.session.document.deck->slides.front().elements) {
    // Elements that carry no text give null and are passed over; the first one with a text is
    // used.
    if (document::element_text(element) == nullptr) continue;
    element_id = model::element_id(element);
    // Writes straight into the model, so no request runs, the revision stays where it was and the
    // text history does not learn of the new text.
    document::set_element_text(element, "changed behind the history's back");
    break;
  }
  ASSERT_FALSE(element_id.empty());
  // Makes base stale without touching the text: notes are a different part of the slide. The
  // splice below could therefore be rebased if only the recorded changes were looked at.
  c.send(notes(slide_id, "x", std::nullopt));
  const std::string deck = c.deck();
  std::string line = fill(R"({"op":"text_splice","params":{"slideId":"{}","elementId":"{}","at":0,"insert":"!"})",
                          slide_id, element_id);
  line += fill(R"(,"expectedRevision":{}})", base);
  // An insert at 0 fits a text of any length, so the refusal cannot come from a position out of
  // range. The text no longer agrees with its history, and a shifted position could not be relied
  // on.
  json::Value reply = c.value(line);
  EXPECT_EQ(reply.get("code")->as_string(), "stale-revision");
  EXPECT_EQ(reply.get("reason")->as_string(),
            fill("the document is at revision {}, the request expected {}, and what it touches was changed since",
                 c.rev(), base));
  EXPECT_EQ(c.deck(), deck);
}

TEST(Rebase, StaleTextSplicesAreShiftedOverTheEditsMadeSince) {
  RequestConversation c;
  c.send(R"({"op":"deck_new"})");
  const std::string slide_id = c.session.document.deck->slides.front().id;
  std::string element_id;
  for (const model::Element& element : c.session.document.deck->slides.front().elements) {
    if (document::element_text(element) != nullptr) {
      element_id = model::element_id(element);
      break;
    }
  }
  ASSERT_FALSE(element_id.empty());
  // Sends an insert at a position counted in the text as it was at the expected revision. Without
  // an expected revision the position is meant for the current text.
  auto splice = [&](uint64_t at, std::string_view insert, std::optional<uint64_t> expected) {
    std::string line = fill(R"({"op":"text_splice","params":{"slideId":"{}","elementId":"{}","at":{},"insert":"{}"})",
                            slide_id, element_id, at, insert) + "}";
    line.pop_back();
    if (expected) line += fill(R"(,"expectedRevision":{})", *expected);
    return c.value(line + "}");
  };
  // Looks the element up anew on each call and returns a copy, so the result does not depend on
  // references into a deck that requests have changed since.
  auto text = [&]() {
    for (const model::Element& element : c.session.document.deck->slides.front().elements) {
      if (model::element_id(element) == element_id) return *document::element_text(element);
    }
    return std::string("gone");
  };
  ASSERT_EQ(splice(0, "Hello world", std::nullopt).get("ok")->as_bool(), true);
  const uint64_t r = c.rev();
  ASSERT_EQ(splice(6, "brave ", std::nullopt).get("ok")->as_bool(), true);
  // At revision r the text is "Hello world" and 11 is its end. The six characters put in at 6
  // since then move that position to 17, so the mark lands after "world". Unshifted, it would
  // split the text right after "brave".
  json::Value stale = splice(11, "!", r);
  EXPECT_EQ(compact(*stale.get("ok")), "true") << compact(stale);
  EXPECT_EQ(compact(*stale.get("rebased")), "true");
  EXPECT_EQ(text(), "Hello brave world!");

  // An edit overlapping what changed since falls back to the change keys: refused.
  const std::string deck = c.deck();
  // In the text of revision r this removes positions 4 to 6, "o w". The later insert at 6 lies
  // inside that range, so no single shift carries the removal over.
  json::Value overlapping = c.value(
      fill(R"({"op":"text_splice","params":{"slideId":"{}","elementId":"{}","at":4,"remove":3},"expectedRevision":{}})",
           slide_id, element_id, r));
  EXPECT_EQ(overlapping.get("code")->as_string(), "stale-revision");
  EXPECT_EQ(c.deck(), deck);
}

// A session opened from a package starts its text history from the slides it
// opened and takes an element's texts from there when first needed. Stale text
// edits (of an element edited since and of one never edited, on a slide changed
// since and on one untouched, of an element gone with its slide and back with
// an undo) come out as from a history that took every text at the first request.
TEST(Rebase, AHistoryStartedFromTheOpenedSlidesJudgesAsOneTakenWhole) {
  RequestConversation maker;
  maker.send(R"({"op":"deck_new"})");
  maker.send(R"({"op":"slide_add"})");
  maker.send(R"({"op":"slide_add"})");
  std::vector<std::pair<std::string, std::string>> texts;  // (slide, element) of each slide's first text
  for (const model::Slide& slide : maker.session.document.deck->slides) {
    for (const model::Element& element : slide.elements) {
      if (document::element_text(element) == nullptr) continue;
      // Gives each slide a text of its own, so that an edit landing in the wrong element shows in
      // the final comparison of the decks.
      maker.send(fill(R"({"op":"text_splice","params":{"slideId":"{}","elementId":"{}","at":0,"insert":"Text of {}"}})",
                      slide.id, model::element_id(element), slide.id));
      texts.emplace_back(slide.id, model::element_id(element));
      break;
    }
  }
  ASSERT_EQ(texts.size(), 3u);
  json::Value saved = maker.value(R"({"op":"deck_save"})");
  auto bytes = base64::decode(saved.get("data")->as_string());
  ASSERT_TRUE(bytes.ok());
  // Both sessions open the same bytes, so their slide and element ids agree and the same request
  // line fits both.
  auto opened_lazily = open_session(bytes.value(), "texts", std::nullopt);
  auto opened_whole = open_session(bytes.value(), "texts", std::nullopt);
  ASSERT_TRUE(opened_lazily.ok() && opened_whole.ok());
  RequestConversation lazy{std::move(opened_lazily).value()};
  RequestConversation whole{std::move(opened_whole).value()};
  // As a date field refreshed at the open does, the open changed a text of the
  // second slide, which the opened slides kept first.
  for (RequestConversation* c : {&lazy, &whole}) {
    // Both sessions get the same change by the same steps, so a later difference can only come
    // from how their text histories were started.
    document::CoreDocument& opened = c->session.document;
    opened.openedSlides->keep(*opened.deck, texts[1].first);
    for (model::Slide& slide : opened.deck->slides) {
      if (model::Element* element = model::find_element(slide.elements, texts[1].second)) {
        document::set_element_text(*element, "Refreshed at the open");
      }
    }
    document::use_opened_slides(opened, opened.openedSlides);
  }
  // The only step that sets the two apart: this session takes the texts of all elements now, at
  // its current revision, while the other keeps the history that the open gave it.
  reset_text_history(whole.session.text_history, element_texts(whole.session.document), whole.rev());
  const uint64_t base = lazy.rev();
  // Returns the line instead of sending it, because each line goes to both sessions. The index
  // picks a slide and element pair from texts.
  auto splice = [&](size_t i, uint64_t at, std::string_view insert, std::optional<uint64_t> expected) {
    std::string line = fill(R"({"op":"text_splice","params":{"slideId":"{}","elementId":"{}","at":{},"insert":"{}"})",
                            texts[i].first, texts[i].second, at, insert) + "}";
    line.pop_back();
    if (expected) line += fill(R"(,"expectedRevision":{})", *expected);
    return line + "}";
  };
  // The order matters, as each line builds on the ones before. The first insert puts three
  // characters at the start, so the stale insert at 7 belongs at 10. The removal and the undo
  // stand between two equal edits of the third slide, which meet the element first gone and then
  // back. The last line expects base + 1, the revision right after the first insert, not the one
  // opened.
  const std::vector<std::string> lines = {
      splice(0, 0, ">> ", std::nullopt),
      notes(texts[1].first, "changed", std::nullopt),
      splice(0, 7, "!", base),
      splice(2, 4, "!", base),
      fill(R"({"op":"element_update","params":{"slideId":"{}","elementId":"{}","text":"Whole"},"expectedRevision":{}})",
           texts[1].first, texts[1].second, base),
      splice(1, 0, "Re-", base),
      fill(R"({"op":"slide_remove","params":{"slideId":"{}"}})", texts[2].first),
      splice(2, 0, "?", base),
      R"({"op":"history_undo"})",
      splice(2, 0, "?", base),
      splice(0, 0, "overlapping", base + 1),
  };
  // The two sessions' answers, but for the key each session draws for its document.
  auto answer = [](RequestConversation& c, const std::string& line) {
    json::Value reply = c.value(line);
    if (json::Object* object = reply.if_object()) object->erase("documentKey");
    return compact(reply);
  };
  // Each line is answered by both sessions before the next is sent, which keeps them in step. The
  // expected outcome is not written down; what counts is that the answers, revisions and reasons
  // included, are the same.
  for (const std::string& line : lines) EXPECT_EQ(answer(lazy, line), answer(whole, line)) << line;
  EXPECT_EQ(lazy.deck(), whole.deck());
  // Shows that the comparison was between two kinds of history: one still rests on the opened
  // slides, the other does not. Without this, equal answers could come from two histories of the
  // same kind.
  EXPECT_TRUE(lazy.session.text_history.opened.has_value());
  EXPECT_FALSE(whole.session.text_history.opened.has_value());
}

TEST(Rebase, TwoStaleSlideChangesFromOneBaseRefuseTheSecond) {
  RequestConversation c;
  c.send(R"({"op":"deck_new"})");
  c.send(R"({"op":"slide_add"})");
  const uint64_t base = c.rev();
  c.send(R"({"op":"slide_add"})");  // another host moved the document on
  // The document was at 2 and these notes become revision 3, although the request was written
  // against 1. They have to count as a change made after base.
  ASSERT_EQ(compact(*c.value(notes("slide2", "first", base)).get("rebased")), "true");
  const std::string before = c.deck();
  // The same base passed a moment ago, and only the rebased notes came in between. Had they been
  // recorded under the revision they expected, this request would overwrite them unnoticed.
  json::Value second = c.value(notes("slide2", "second", base));
  EXPECT_EQ(second.get("code")->as_string(), "stale-revision");
  EXPECT_EQ(c.deck(), before);
}

}  // namespace
}  // namespace slides::cli
