/*
 * Drives a CLI session with whole request lines and checks both the JSON replies and the session's
 * own fields: the document key, the source package, the load warnings and the size limit. The
 * packages it opens are built in memory and travel base64-encoded inside a deck_open request. A
 * session carries its state from one line to the next, so the order of requests matters: slide_add
 * answers no-deck until a deck is made or opened. Refusals are checked by comparing the deck's
 * snapshot before and after, which shows that a rejected request left the document as it was.
 */
#include <gtest/gtest.h>

#include "base/base64.h"
#include "base/format.h"
#include "base/json/parse.h"
#include "base/json/write.h"
#include "cli/envelope.h"
#include "cli/session.h"
#include "opc/package.h"
#include "pptx/read/fixture.h"
#include "protocol/catalogue.h"

namespace slides::cli {
namespace {

using pptx::testing::DeckFixture;

// A session driven by whole request lines; each answer is the reply line without its line feed.
struct Conversation {
  // The tests also read this directly, and lower its size_limit between lines. Such a setting
  // lasts until the test sets it again.
  Session session = new_session();

  std::string send(std::string_view line) {
    auto reply = reply_to_raw_line(std::string(line) + "\n", session);
    return reply ? json::to_compact(json::Value(*reply)) : std::string();
  }
  // The line feed is added here, so callers pass the request without one. When the session gives
  // no reply, the result is a JSON null instead of a dereferenced empty optional.
  json::Value value(std::string_view line) {
    auto reply = reply_to_raw_line(std::string(line) + "\n", session);
    return reply ? json::Value(*reply) : json::Value(nullptr);
  }
  // The deck as deck_snapshot shows it, compact.
  std::string deck() { return json::to_compact(*value(R"({"op":"deck_snapshot"})").get("deck")); }
  // This sends the line, so calling it can change the session; it is not a mere query. A reply
  // without a code member reads as "ok", which lets one comparison cover success and refusal, but
  // the reply's ok member is not looked at.
  std::string code_of(std::string_view line) {
    json::Value reply = value(line);
    const json::Value* code = reply.get("code");
    return code != nullptr ? code->as_string() : "ok";
  }
};

// A reply without a reason gives an empty string, so a comparison with an expected reason fails in
// the ordinary way instead of dereferencing null.
std::string reason_of(const json::Value& reply) {
  const json::Value* reason = reply.get("reason");
  return reason != nullptr ? reason->as_string() : "";
}

// The PNG signature and header chunk of a 3 x 2 picture (the size reader needs no more).
std::string tiny_png() {
  std::string png("\x89PNG\r\n\x1a\n", 8);
  // The length must be given because the literal holds zero bytes. Built from a plain C string it
  // would end at the first zero, which here is the first character, and nothing would be added.
  png += std::string("\0\0\0\x0dIHDR", 8);
  // Width and height take four bytes each, highest byte first, and five single-byte settings
  // follow: 4 + 4 + 5 = 13, the length the chunk announces.
  png += std::string("\0\0\0\x03\0\0\0\x02\x08\x06\0\0\0", 13);
  // These four bytes stand where the chunk's checksum goes. They bring the picture to 8 + 8 + 13 +
  // 4 = 33 bytes, the number the size limit check in the media test works with.
  png += std::string("\0\0\0\0", 4);
  return png;
}

// The fixture deck with a picture part, an XML part and, optionally, a slide
// placeholder that the layout cannot place (the read skips it with a note).
std::string fixture_bytes(bool with_skipped = false) {
  DeckFixture fixture;
  if (with_skipped) {
    // The tests that expect load warnings depend on this slide: opening it yields exactly one,
    // about Placeholder 2.
    fixture.parts["/ppt/slides/slide1.xml"] =
        pptx::testing::slide_xml(pptx::testing::placeholder_sp("2", R"(<p:ph type="title"/>)"));
  }
  opc::Package package = fixture.package();
  opc::put_part(package, "/ppt/media/image1.png", tiny_png());
  // The media test needs a part that exists and yet is no image, to tell that refusal from the one
  // for a missing part.
  opc::put_part(package, "/ppt/extra.xml", "<x/>");
  auto zip = opc::package_to_zip(package);
  // The ASSERT macros return without a value, so they cannot be used in a function that returns a
  // string. The failure is recorded here, and the next line avoids reading a value that is not
  // there.
  EXPECT_TRUE(zip.ok());
  return zip.ok() ? zip.value() : std::string();
}

// Building the request from JSON values leaves the escaping of the name to the writer. The request
// carries no "now", so tests that need one write their line by hand.
std::string open_line(std::string_view name, std::string_view bytes) {
  json::Object params{{"name", json::Value(name)}, {"data", json::Value(base64::encode(bytes))}};
  json::Object request{{"op", json::Value("deck_open")}, {"params", json::Value(std::move(params))}};
  return json::to_compact(json::Value(std::move(request)));
}

TEST(SessionNew, DeckNewMakesIdsAndAKeyAndForgetsTheOpenedPackage) {
  Conversation c;
  // Before a document exists the greeting has no key to show, and the member is absent altogether.
  EXPECT_FALSE(session_greeting(c.session).contains("documentKey"));
  EXPECT_EQ(c.code_of(R"({"op":"slide_add"})"), "no-deck");
  json::Value created = c.value(R"({"op":"deck_new","params":{"title":"Plan"}})");
  ASSERT_EQ(created.get("ok")->as_bool(), true) << json::to_compact(created);
  EXPECT_EQ(created.get("deck")->get("id")->as_string(), "deck1");
  const std::string first_key = created.get("documentKey")->as_string();
  EXPECT_EQ(first_key.substr(0, 4), "doc-");
  json::Value added = c.value(R"({"op":"slide_add"})");
  // Ids are numbered across kinds: the deck took deck1, the slide it starts with is slide2, and
  // the added one is slide3.
  EXPECT_EQ(json::to_compact(*added.get("changed")->get("order")), R"(["slide2","slide3"])");
  // An edit keeps the key. It changes when another document takes the place of this one, as the
  // checks further down show.
  EXPECT_EQ(added.get("documentKey")->as_string(), first_key);

  // A preview changes neither the document nor the key.
  const std::string before = c.deck();
  json::Value preview = c.value(R"({"op":"deck_new","params":{"preview":true}})");
  EXPECT_EQ(preview.get("preview")->as_bool(), true);
  EXPECT_EQ(preview.get("documentKey")->as_string(), first_key);
  EXPECT_EQ(c.deck(), before);

  // Over an opened package: deck_new drops the source, its warnings and its key.
  EXPECT_EQ(c.code_of(open_line("a.pptx", fixture_bytes(true))), "ok");
  // Copied out, because the deck_new below replaces the key held in the session.
  const std::string opened_key = *c.session.document_key;
  EXPECT_FALSE(c.value(R"({"op":"deck_snapshot"})").get("warnings")->as_array().empty());
  EXPECT_EQ(c.code_of(R"({"op":"media_get","params":{"mediaId":"/ppt/media/image1.png"}})"), "ok");
  json::Value fresh = c.value(R"({"op":"deck_new"})");
  EXPECT_NE(fresh.get("documentKey")->as_string(), opened_key);
  EXPECT_TRUE(c.value(R"({"op":"deck_snapshot"})").get("warnings")->as_array().empty());
  EXPECT_FALSE(c.session.source.has_value());
  // The same request succeeded a few lines above. The reason differs from the one for a part
  // missing in an open package ("the package has no part ..."), so a caller can tell that there is
  // no package at all.
  json::Value media = c.value(R"({"op":"media_get","params":{"mediaId":"/ppt/media/image1.png"}})");
  EXPECT_EQ(reason_of(media), "the document holds no media of a package: /ppt/media/image1.png");
}

TEST(SessionNew, OnlyANewDeckThatIsNoPreviewForgetsTheOpenedPackage) {
  struct Case {
    const char* params;
    const char* code;
    bool forgets;
  };
  // The preview member must be a JSON boolean if it is there: the text "true" and null are both
  // refused and leave the package open. Params without the member, even an empty array, make a
  // real new deck.
  const Case cases[] = {
      {R"({"preview":true})", "ok", false},
      {R"({"preview":"true"})", "invalid-params", false},
      {R"({"preview":null})", "invalid-params", false},
      {R"({"preview":false})", "ok", true},
      {R"({})", "ok", true},
      {R"([])", "ok", true},
  };
  for (const Case& k : cases) {
    // Each case starts from a conversation of its own, since a case that forgets the package would
    // leave the next one nothing to keep.
    Conversation c;
    ASSERT_EQ(c.code_of(open_line("a.pptx", fixture_bytes(true))), "ok");
    const std::string key = *c.session.document_key;
    EXPECT_EQ(c.code_of(R"({"op":"deck_new","params":)" + std::string(k.params) + "}"), k.code) << k.params;
    // Source, warnings and key must change together. If one outlived the others, the session would
    // answer with media or warnings of a document it no longer shows.
    EXPECT_EQ(c.session.source.has_value(), !k.forgets) << k.params;
    EXPECT_EQ(c.session.load_warnings.empty(), k.forgets) << k.params;
    EXPECT_EQ(*c.session.document_key != key, k.forgets) << k.params;
  }
}

TEST(SessionOpen, RefusalsComeInOrderAndLeaveTheOpenDocument) {
  // The explicit length keeps the eight zero bytes at the end, which a plain C string would lose.
  const std::string cfb("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0\0\0\0\0\0\0", 16);
  // A readable zip with content types but no presentation part, so the open gets past unpacking
  // and is refused as open-not-pptx, not as open-unreadable.
  opc::Package not_pptx;
  opc::put_part(not_pptx, "/[Content_Types].xml", pptx::testing::kContentTypes);
  opc::put_part(not_pptx, "/docProps/app.xml", "<x/>");
  const std::string zip_without_presentation = opc::package_to_zip(not_pptx).value();
  // Thirteen bytes encode to 20 characters, two of them padding, so the announced size is 20 / 4 *
  // 3 - 2 = 13. Without counting the padding it would come out as 15. Under a limit of 12 this is
  // too large; under 13 it passes the size check and fails later as unreadable, so the limit
  // itself is still allowed.
  const std::string b64_13 = base64::encode("thirteen byte");  // announces 13 bytes
  struct Case {
    std::string params;
    std::string code;
    std::string reason_start;
    uint64_t limit = kSessionSizeLimit;
  };
  // Several cases have two faults, and the expected code fixes which check comes first: the types
  // of name and data, then "now", then the announced size, then the decoding, and after that the
  // package itself. For example, data "!!!!" with a null "now" is refused for "now", while twenty
  // "!" under a limit of 12 are refused as 20 / 4 * 3 = 15 bytes although they cannot be decoded.
  const std::vector<Case> cases = {
      {R"({})", "invalid-params", "name and data must be strings"},
      {R"({"name":"a.pptx"})", "invalid-params", "name and data must be strings"},
      {R"({"name":"a.pptx","data":5,"now":null})", "invalid-params", "name and data must be strings"},
      {R"({"name":1,"data":""})", "invalid-params", "name and data must be strings"},
      {R"([1,2])", "invalid-params", "name and data must be strings"},
      {R"({"name":"a.pptx","data":"!!!!","now":null})", "invalid-params", "now must be local time"},
      {R"({"name":"a.pptx","data":"","now":"2023-02-29T00:00:00"})", "invalid-params", "now must be local time"},
      {R"({"name":"a.pptx","data":"","now":"2024-13-01T00:00:00"})", "invalid-params", "now must be local time"},
      {R"({"name":"a.pptx","data":"","now":"2024-01-01T24:00:00"})", "invalid-params", "now must be local time"},
      {R"({"name":"a.pptx","data":"","now":"2024-01-01 10:00:00"})", "invalid-params", "now must be local time"},
      {R"({"name":"a.pptx","data":"","now":"2024-01-01T10:00:0"})", "invalid-params", "now must be local time"},
      {R"({"name":"a.pptx","data":"","now":"2024-01-01T10:00:000"})", "invalid-params", "now must be local time"},
      {R"({"name":"a.pptx","data":"","now":20240101})", "invalid-params", "now must be local time"},
      // The size is judged on what the text announces, before decoding it.
      {R"({"name":"big.pptx","data":"!!!!!!!!!!!!!!!!!!!!","now":"2024-02-29T23:59:59"})", "open-too-large",
       "big.pptx: 15 bytes, the session opens at most 12", 12},
      {R"({"name":"a.pptx","data":"!!!!"})", "invalid-params", "data: "},
      {"{\"name\":\"a.pptx\",\"data\":\"" + base64::encode("hello world!") + "\"}", "open-unreadable", "a.pptx: "},
      {"{\"name\":\"enc.pptx\",\"data\":\"" + base64::encode(cfb) + "\"}", "open-unreadable", "enc.pptx: "},
      {"{\"name\":\"z.pptx\",\"data\":\"" + base64::encode(zip_without_presentation) + "\"}", "open-not-pptx",
       "z.pptx: "},
      {"{\"name\":\"t.pptx\",\"data\":\"" + b64_13 + "\"}", "open-too-large", "t.pptx: 13 bytes, the session opens at most 12", 12},
      {"{\"name\":\"t.pptx\",\"data\":\"" + b64_13 + "\"}", "open-unreadable", "t.pptx: ", 13},
  };
  Conversation c;
  ASSERT_EQ(c.code_of(R"({"op":"deck_new"})"), "ok");
  // This edit gives the history one step, which the undo after the loop needs in order to show
  // that no refusal cleared it.
  ASSERT_EQ(c.code_of(R"({"op":"slide_add"})"), "ok");
  const std::string deck = c.deck();
  const std::string key = *c.session.document_key;
  for (const Case& k : cases) {
    // Set for every case, so a lowered limit does not leak into the next one.
    c.session.size_limit = k.limit;
    json::Value reply = c.value(R"({"op":"deck_open","params":)" + k.params + "}");
    EXPECT_EQ(reply.get("code") ? reply.get("code")->as_string() : "ok", k.code) << k.params;
    // Just the start of the reason is compared, so the wording after a prefix such as "data: " is
    // left open. The full reason is printed on failure.
    EXPECT_EQ(reason_of(reply).substr(0, k.reason_start.size()), k.reason_start) << reason_of(reply);
    EXPECT_EQ(reply.get("rev"), nullptr);
    EXPECT_EQ(c.deck(), deck) << k.params;
    EXPECT_EQ(*c.session.document_key, key);
  }
  // The history survived every refusal.
  EXPECT_EQ(c.code_of(R"({"op":"history_undo"})"), "ok");
}

TEST(SessionOpen, ReplacesTheWholeDocumentAndReportsTheReadsWarnings) {
  Conversation c;
  ASSERT_EQ(c.code_of(R"({"op":"deck_new"})"), "ok");
  ASSERT_EQ(c.code_of(R"({"op":"slide_add"})"), "ok");
  const std::string old_key = *c.session.document_key;

  // An empty name still opens; the title then falls back to "presentation".
  json::Value clean = c.value(open_line("", fixture_bytes()));
  ASSERT_EQ(clean.get("ok")->as_bool(), true) << json::to_compact(clean);
  EXPECT_EQ(json::to_compact(*clean.get("warnings")), "[]");
  EXPECT_EQ(clean.get("deck")->get("title")->as_string(), "presentation");
  EXPECT_NE(clean.get("documentKey")->as_string(), old_key);
  // The revision starts again at 0 and the old history goes too, although the replaced deck had an
  // edit to undo.
  EXPECT_EQ(clean.get("rev")->as_uint(), 0u);
  EXPECT_EQ(c.code_of(R"({"op":"history_undo"})"), "nothing-to-undo");

  // The title drops the directory and the last extension alone: "dir/plan.final.pptx" becomes
  // "plan.final".
  json::Value noted = c.value(open_line("dir/plan.final.pptx", fixture_bytes(true)));
  ASSERT_EQ(noted.get("ok")->as_bool(), true);
  EXPECT_EQ(noted.get("deck")->get("title")->as_string(), "plan.final");
  const std::string warnings = json::to_compact(*noted.get("warnings"));
  EXPECT_EQ(warnings, R"(["skipped slide1: placeholder-without-geometry Placeholder 2"])");
  // The same warnings on every snapshot until another document comes.
  ASSERT_EQ(c.code_of(R"({"op":"slide_add"})"), "ok");
  // The edit just made does not clear the warnings, since they belong to the opened document and
  // not to one revision of it. Opening a package without any, as the next step does, empties the
  // list.
  EXPECT_EQ(json::to_compact(*c.value(R"({"op":"deck_snapshot"})").get("warnings")), warnings);
  ASSERT_EQ(c.code_of(open_line("a.pptx", fixture_bytes())), "ok");
  EXPECT_EQ(json::to_compact(*c.value(R"({"op":"deck_snapshot"})").get("warnings")), "[]");
}

TEST(SessionMedia, AnswersFromTheSourcePackage) {
  Conversation c;
  ASSERT_EQ(c.code_of(R"({"op":"media_get","params":{"mediaId":"/ppt/media/image1.png"}})"), "no-deck");
  ASSERT_EQ(c.code_of(open_line("a.pptx", fixture_bytes())), "ok");
  // One edit takes the revision from 0 to 1, which the media reply below must report even though
  // the picture comes from the unedited package.
  ASSERT_EQ(c.code_of(R"({"op":"slide_add"})"), "ok");

  json::Value got = c.value(R"({"op":"media_get","params":{"mediaId":"/ppt/media/image1.png"}})");
  EXPECT_EQ(got.get("contentType")->as_string(), "image/png");
  EXPECT_EQ(base64::decode(got.get("data")->as_string()).value(), tiny_png());
  EXPECT_EQ(got.get("rev")->as_uint(), 1u);
  json::Value size = c.value(R"({"op":"media_size","params":{"mediaId":"/ppt/media/image1.png"}})");
  EXPECT_EQ(size.get("size")->get("pixelWidth")->as_uint(), 3u);
  EXPECT_EQ(size.get("size")->get("pixelHeight")->as_uint(), 2u);

  struct Case {
    std::string params;
    std::string code;
    std::string reason;
  };
  // Part names are matched with their leading slash, so "ppt/media/image1.png" is not found.
  // Params that are no object at all get the same answer as a mediaId of the wrong type.
  const std::vector<Case> cases = {
      {R"({"mediaId":"ppt/media/image1.png"})", "media-not-found", "the package has no part ppt/media/image1.png"},
      {R"({"mediaId":"/ppt/media/none.png"})", "media-not-found", "the package has no part /ppt/media/none.png"},
      {R"({"mediaId":"/ppt/extra.xml"})", "media-not-found", "/ppt/extra.xml is not an image: application/xml"},
      {R"({"mediaId":5})", "invalid-params", "mediaId must be a string"},
      {R"({})", "invalid-params", "mediaId must be a string"},
      {R"("x")", "invalid-params", "mediaId must be a string"},
  };
  // Both operations must refuse in the same words, so they share one table.
  for (std::string_view op : {"media_get", "media_size"}) {
    for (const Case& k : cases) {
      json::Value reply = c.value(R"({"op":")" + std::string(op) + R"(","params":)" + k.params + "}");
      EXPECT_EQ(reply.get("code")->as_string(), k.code) << op << k.params;
      EXPECT_EQ(reason_of(reply), k.reason) << op << k.params;
    }
  }

  // The limit holds for what media_get hands out, not for the size answer.
  c.session.size_limit = tiny_png().size() - 1;
  // The picture has 33 bytes and the limit now stands at 32, one too few.
  json::Value big = c.value(R"({"op":"media_get","params":{"mediaId":"/ppt/media/image1.png"}})");
  EXPECT_EQ(big.get("code")->as_string(), "media-too-large");
  EXPECT_EQ(reason_of(big), fill("/ppt/media/image1.png: {} bytes, the session gives at most {}", tiny_png().size(),
                                 tiny_png().size() - 1));
  EXPECT_EQ(c.code_of(R"({"op":"media_size","params":{"mediaId":"/ppt/media/image1.png"}})"), "ok");
}

TEST(SessionRequests, MalformedParamsAreRefusedWithoutChangingTheDocument) {
  // Among these is a batch whose first step is valid and whose second is not: the slide of the
  // first step must not remain. A stale expectedRevision is refused even for deck_snapshot, which
  // only reads. The loop checks that a request is refused, not for which reason.
  const std::vector<std::string> requests = {
      R"({"op":"slide_add","params":{"after":5}})",
      R"({"op":"slide_add","params":{"after":"nowhere"}})",
      R"({"op":"slide_add","params":{"layoutId":[]}})",
      R"({"op":"notes_set","params":{"slideId":"slide2","notes":7}})",
      R"({"op":"notes_set","params":{"slideId":null,"notes":"x"}})",
      R"({"op":"notes_set","params":"slide2"})",
      R"({"op":"notes_get","params":[]})",
      R"({"op":"history_batch","params":{"steps":{}}})",
      R"({"op":"history_batch","params":{"steps":[{"op":"slide_add"},{"op":"notes_set","params":{"notes":1}}]}})",
      R"({"op":"history_batch","params":{"steps":[{"op":"slide_add","params":{"after":{"$ref":"9.x"}}}]}})",
      R"({"op":"history_batch","params":{"steps":[{"op":"history_undo"}]}})",
      R"({"op":"history_batch","params":{"steps":[5,null,"x"]},"check":"yes"})",
      R"({"op":"deck_new","params":{"preview":"yes"}})",
      R"({"op":"history_redo"})",
      R"({"op":"media_get","params":{"mediaId":{"a":1}}})",
      R"({"op":"deck_open","params":{"name":"x","data":"AAAA"}})",
      R"({"op":"no_such_op","params":{}})",
      R"({"op":"slide_add","author":""})",
      R"({"op":"slide_add","expectedRevision":-1})",
      R"({"op":"slide_add","expectedRevision":99})",
      R"({"op":"deck_snapshot","expectedRevision":2})",
  };
  Conversation c;
  ASSERT_EQ(c.code_of(R"({"op":"deck_new"})"), "ok");
  ASSERT_EQ(c.code_of(R"({"op":"slide_add"})"), "ok");
  // Taken once, before the loop, so every request is measured against the same deck.
  const std::string deck = c.deck();
  for (const std::string& request : requests) {
    json::Value reply = c.value(request);
    EXPECT_EQ(reply.get("ok")->as_bool(), false) << request << " -> " << json::to_compact(reply);
    EXPECT_EQ(c.deck(), deck) << request;
  }
}

TEST(SessionRequests, NoOperationOfTheCatalogueIsHurtByOddParams) {
  // The params range from values of the wrong shape to nearly valid ones. They name slide2, the id
  // a new deck's slide gets, so that operations can get past finding the slide and meet the odd
  // values behind it. The large numbers sit at the edges of the integer types:
  // 18446744073709551615 is the largest unsigned 64-bit value and 9223372036854775807 the largest
  // signed one.
  const std::vector<std::string> params = {
      R"({})",
      R"([])",
      R"(null)",
      R"(5)",
      R"("x")",
      R"({"slideId":"slide2"})",
      R"({"slideId":"slide2","elementId":"slide2-2"})",
      R"({"slideId":"slide2","elementId":"slide2-2","at":99999999999,"remove":18446744073709551615,"insert":"x",)"
      R"("index":-1,"text":5})",
      R"({"slideIds":["slide2","slide2"],"slideId":[],"elementIds":["slide2-2","slide2-3"],"to":99,)"
      R"("after":"slide2","name":"","sectionId":"sec1"})",
      R"({"slideId":"slide2","elementId":"slide2-2","patch":{"transform":{"x":9223372036854775807,"width":-5}},)"
      R"("runs":[{}],"range":{"start":5,"end":1}})",
      // Params that carry every key the element, property and slide operations read, most of them valid.
      R"({"slideId":"slide2","elementId":"slide2-2","elementIds":["slide2-2"],"text":"a","fill":"#123",)"
      R"("element":{"kind":"shape","preset":"rect","transform":{"x":0,"y":0,"width":9,"height":9,"rotation":0},)"
      R"("fill":null,"text":"a"},"elements":[{"kind":"text","transform":{"x":0,"y":0,"width":9,"height":9,)"
      R"("rotation":0},"text":"t","groupId":"g"}],"slides":[{"layoutId":"title","elements":[],"notes":"",)"
      R"("hidden":false,"transition":{"kind":"fade","duration":5}}],"gradient":{"angle":1,"scaled":true,)"
      R"("stops":[{"position":0,"color":"#000"},{"position":1,"color":"lt1"}]},"transparency":50,"style":3,)"
      R"("preset":"ellipse","effects":{"glow":null},"line":{"width":5},"body":{"wrap":false},)"
      R"("updates":[{"elementId":"slide2-2","text":"x"}],"hidden":true,"noSelect":true,"altText":"a",)"
      R"("index":0,"onClick":false,"after":5,"loop":true,"to":"front"})",
      R"({"slideId":"slide2","elementId":"slide2-2","element":{"kind":"ink"},"elements":[null],"slides":[[]],)"
      R"("gradient":{"stops":[]},"transparency":-0.0,"style":1e300,"preset":"","effects":{"shadow":{}},)"
      R"("line":{"head":{}},"body":{},"updates":[{}],"media":[{"mediaId":"m","data":"!"}],"range":{"from":0}})",
  };
  Conversation c;
  ASSERT_EQ(c.code_of(R"({"op":"deck_new"})"), "ok");
  ASSERT_EQ(c.code_of(R"({"op":"slide_add"})"), "ok");
  ASSERT_EQ(c.code_of(R"({"op":"slide_add"})"), "ok");
  std::string deck = c.deck();
  // Running over the catalogue means that an operation added there is tested without a change
  // here. All of them share one conversation, so later requests meet whatever deck the earlier
  // ones left.
  for (const protocol::OperationSpec& row : protocol::operation_catalogue()) {
    for (const std::string& p : params) {
      json::Value reply = c.value(R"({"op":")" + std::string(row.name) + R"(","params":)" + p + "}");
      ASSERT_TRUE(reply.get("ok") != nullptr) << row.name << " " << p;
      const std::string now = c.deck();
      // An operation may succeed with these params and change the deck; a refused one may not.
      if (!reply.get("ok")->as_bool()) {
        EXPECT_EQ(now, deck) << row.name << " " << p;
      }
      // The snapshot moves along with each success, otherwise the next refusal would be compared
      // with a deck that is already out of date.
      deck = now;
    }
  }
}

TEST(SessionOpen, NowMustBeARealLocalTime) {
  // The dates follow the Gregorian leap year rule: 2024 and 2000 have a 29 February, 1900 does
  // not, as it divides by 100 but not by 400. A leap second, a sign in the year and a lower-case
  // "t" are refused too.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"2024-02-29T23:59:59", true},  {"2023-02-29T23:59:59", false}, {"2000-02-29T00:00:00", true},
      {"1900-02-29T00:00:00", false}, {"2024-02-30T00:00:00", false}, {"2024-04-31T00:00:00", false},
      {"2024-12-31T00:00:60", false}, {"2024-00-10T00:00:00", false}, {"2024-01-00T00:00:00", false},
      {"+024-01-01T00:00:00", false}, {"2024-01-01t00:00:00", false}, {"", false},
  };
  Conversation c;
  const std::string data = base64::encode(fixture_bytes());
  for (const auto& [now, ok] : cases) {
    json::Value reply = c.value(R"({"op":"deck_open","params":{"name":"a.pptx","now":")" + now + R"(","data":")" +
                                data + R"("}})");
    EXPECT_EQ(reply.get("ok")->as_bool(), ok) << now << " " << reason_of(reply);
  }

  // The slides' date fields show the time given.
  DeckFixture fixture;
  // The slide holds one text box with a date field whose stored text is 1/1/2000, far from the
  // date given below, so a refreshed field cannot be mistaken for a stored one.
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(
      R"(<p:sp><p:nvSpPr><p:cNvPr id="4" name="Date"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr>)"
      R"(<p:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="100" cy="100"/></a:xfrm></p:spPr><p:txBody><a:bodyPr/><a:p>)"
      R"(<a:fld id="{B1B2B3B4-0000-0000-0000-000000000000}" type="datetime1"><a:rPr lang="en-US"/><a:t>1/1/2000</a:t></a:fld>)"
      R"(</a:p></p:txBody></p:sp>)");
  const std::string dated = base64::encode(opc::package_to_zip(fixture.package()).value());
  // Opens the deck and returns the text of the first element on its first slide. A step that is
  // missing gives a message of its own, so the comparison fails with a hint about where the reply
  // fell short.
  auto text_of = [&c](const std::string& line) {
    json::Value reply = c.value(line);
    const json::Value* slides = reply.get("deck") ? reply.get("deck")->get("slides") : nullptr;
    if (slides == nullptr || slides->as_array().empty()) return std::string("no slides: ") + json::to_compact(reply);
    const json::Value* elements = slides->as_array()[0].get("elements");
    // The lambda's return type is deduced, so every return must have the same type; a bare literal
    // here would not compile.
    if (elements == nullptr || elements->as_array().empty()) return std::string("no elements");
    const json::Value* text = elements->as_array()[0].get("text");
    return text != nullptr && text->is_string() ? text->as_string() : std::string("no text");
  };
  // Without "now" the field keeps the text stored in the file.
  EXPECT_EQ(text_of(R"({"op":"deck_open","params":{"name":"d.pptx","data":")" + dated + R"("}})"), "1/1/2000");
  const std::string refreshed =
      text_of(R"({"op":"deck_open","params":{"name":"d.pptx","now":"2024-02-29T23:59:59","data":")" + dated + R"("}})");
  // The en-US short date has no leading zeros and a two-digit year, so 2024-02-29 reads 2/29/24.
  EXPECT_EQ(refreshed, "2/29/24");
}

}  // namespace
}  // namespace slides::cli
