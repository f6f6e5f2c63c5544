/*
 * Checks how slide comments are read from both the modern (p188) and the legacy (p) comment
 * formats, along with the author lists they refer to. Most tests go through one helper, which adds
 * author and comment parts to the fixture deck, builds a package, reads the authors first and then
 * the comments of slide 1. The model comments and the load notes come back together, because a
 * problem in the input is expected to show up as a note while the rest is still read. Comment ids
 * are numbered across the parts of a slide, so adding a comment or reply to a test shifts the
 * later ids.
 */
#include "pptx/read/comments.h"

#include <gtest/gtest.h>

#include "fixture.h"

namespace slides::pptx {
namespace {

using testing::DeckFixture;

// The ac and pc prefixes are bound to short urn: names, and the anchor tests still expect their
// marks to be found, so the match cannot depend on the usual namespace URIs of those elements.
constexpr std::string_view kModernNs =
    R"( xmlns:p188="http://schemas.microsoft.com/office/powerpoint/2018/8/main" xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" xmlns:ac="urn:ac" xmlns:pc="urn:pc")";
const std::string kLegacyNs =
    R"( xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main" xmlns:p15="http://schemas.microsoft.com/office/powerpoint/2012/main")";

std::string modern(std::string inner) { return "<p188:cmLst" + std::string(kModernNs) + ">" + inner + "</p188:cmLst>"; }
std::string legacy(std::string inner) { return "<p:cmLst" + kLegacyNs + ">" + inner + "</p:cmLst>"; }
std::string body(std::string text) {
  return "<p188:txBody><a:bodyPr/><a:p><a:r><a:t>" + text + "</a:t></a:r></a:p></p188:txBody>";
}

// The notes gather what the author reading and the comment reading report, in that order.
struct Read {
  std::vector<model::Comment> comments;
  LoadNotes notes;
};

// Slide 1 of the fixture with these comment parts (name to text; a missing text
// leaves the part out of the package).
Read read(const std::vector<std::pair<std::string, std::optional<std::string>>>& parts,
          std::vector<model::Element> elements = {}) {
  // A fresh deck per call, so no parts or notes carry over between reads.
  DeckFixture deck;
  // The modern relationship type is given as a whole URI, since the fixture's short form would put
  // it under the standard officeDocument prefix. That is also why the legacy one can be just
  // "commentAuthors".
  deck.add_rels("/ppt/_rels/presentation.xml.rels",
                {{"rId7", "http://schemas.microsoft.com/office/2018/10/relationships/authors", "authors.xml"},
                 {"rId8", "commentAuthors", "commentAuthors.xml"}});
  // Two entries share the id {2} on purpose; the later name, Bob, has to win.
  deck.parts["/ppt/authors.xml"] = "<p188:authorLst" + std::string(kModernNs) +
                                   R"(><p188:author id="{1}" name="Ann"/><p188:author id="{2}" name="Bo"/><p188:author id="{2}" name="Bob"/></p188:authorLst>)";
  deck.parts["/ppt/commentAuthors.xml"] =
      "<p:cmAuthorLst" + kLegacyNs + R"(><p:cmAuthor id="0" name="Old"/><p:cmAuthor id="1"/></p:cmAuthorLst>)";
  // Starts at 10 to stay clear of rId1, which the fixture's slide already uses for its layout.
  int n = 10;
  for (const auto& part : parts) {
    // The relationship is written even when the part has no text, which is how a test gets a
    // dangling target. The target is relative to /ppt/slides, so "../comments/a.xml" means
    // /ppt/comments/a.xml.
    deck.add_rels("/ppt/slides/_rels/slide1.xml.rels", {{"rId" + std::to_string(n++), "comments", "../comments/" + part.first}});
    if (part.second) deck.parts["/ppt/comments/" + part.first] = *part.second;
  }
  opc::Package package = deck.package();
  Read r;
  // Must come before read_comments, which needs the names to turn author ids into text.
  CommentAuthors authors = read_comment_authors(package, "/ppt/presentation.xml", r.notes);
  EXPECT_EQ(authors.modern.at("{2}"), "Bob");
  auto rels = opc::read_relationships(package, "/ppt/slides/slide1.xml");
  // The name "slide1" serves as the prefix of comment ids such as slide1-c1 and as the location in
  // the notes.
  r.comments = read_comments(package, *rels, "slide1", elements, authors, r.notes);
  return r;
}

// Anchoring looks elements up by id, so the shape needs nothing else filled in.
model::Element shape(std::string id) {
  model::ShapeElement s;
  s.id = std::move(id);
  return s;
}

// Comments and replies draw numbers from one counter: the first comment is c1, its replies c2 and
// c3, the next comment c4, and the legacy comment in the second part c5. The reply list stands
// before the comment's own text body, which checks that "hello" is not mixed up with a reply's
// text.
TEST(Comments, ModernCommentsRepliesAndIds) {
  Read r = read({{"modernComment1.xml",
                  modern(R"(<p188:cm id="{X}" authorId="{1}" created="2024-01-01" status="resolved"><p188:pos x="12.5" y="-12.5"/><p188:replyLst>)"
                         R"(<p188:reply authorId="{2}" created="c2">)" + body("yes") + R"(</p188:reply><p188:reply authorId="{9}">)" +
                         body("no") + R"(</p188:reply></p188:replyLst>)" + body("hello") + R"(</p188:cm><p188:cm status="closed"><p188:pos x="1"/></p188:cm>)")},
                 {"comment2.xml", legacy(R"(<p:cm authorId="0" idx="1" dt="d"><p:pos x="1" y="2"/><p:text>old</p:text></p:cm>)")}});
  ASSERT_EQ(r.comments.size(), 3u);
  const model::Comment& first = r.comments[0];
  EXPECT_EQ(first.id, "slide1-c1");
  EXPECT_EQ(first.author, "Ann");
  EXPECT_EQ(first.text, "hello");
  EXPECT_TRUE(first.resolved);
  // Halves round away from zero: 12.5 becomes 13 and -12.5 becomes -13.
  EXPECT_EQ(first.position, (model::SlidePoint{13, -13}));
  ASSERT_EQ(first.replies.size(), 2u);
  EXPECT_EQ(first.replies[0], (model::CommentReply{"slide1-c2", "Bob", "c2", "yes"}));
  EXPECT_EQ(first.replies[1].id, "slide1-c3");
  EXPECT_EQ(r.comments[1].id, "slide1-c4");
  // The status "closed" is not known as such; it is taken as resolved, and a note records the
  // approximation.
  EXPECT_TRUE(r.comments[1].resolved);
  // A position lacking its y is not used in part: x="1" is dropped as well and the point is 0, 0.
  EXPECT_EQ(r.comments[1].position, (model::SlidePoint{0, 0}));
  EXPECT_EQ(r.comments[2].id, "slide1-c5");
  // Legacy positions count in 1/576 inch, which is 1587.5 EMU. So 1 becomes 1588 after rounding
  // and 2 becomes 3175.
  EXPECT_EQ(r.comments[2].position, (model::SlidePoint{1588, 3175}));
  EXPECT_EQ(r.comments[2].author, "Old");
  // The notes follow reading order. The author {9} belongs to the second reply, and the empty name
  // comes from the second comment, which has no authorId.
  EXPECT_EQ(r.notes.approximated, (std::vector<LoadNote>{{"slide1", "comment-author", "{9}"},
                                                         {"slide1", "comment-status", "closed"},
                                                         {"slide1", "comment-author", ""}}));
}

// The shape id 4 is joined to the slide name to give slide1-4. A comment tied to an element has no
// position of its own; when the shape is not found, the position is kept and a note names the id.
// A comment on the slide itself keeps its position too, but without a note, as nothing was lost.
TEST(Comments, Anchors) {
  auto anchored = [](std::string marks) {
    return modern(R"(<p188:cm authorId="{1}">)" + marks + R"(<p188:pos x="5" y="6"/></p188:cm>)");
  };
  Read r = read({{"a.xml", anchored(R"(<ac:deMkLst><pc:docMk/><ac:spMk id="4"/></ac:deMkLst>)")},
                 {"b.xml", anchored(R"(<ac:deMkLst><ac:spMk id="99"/></ac:deMkLst>)")},
                 {"c.xml", anchored(R"(<pc:sldMkLst><pc:docMk/><pc:sldMk id="7"/></pc:sldMkLst>)")}},
                {shape("slide1-4")});
  ASSERT_EQ(r.comments.size(), 3u);
  EXPECT_EQ(r.comments[0].elementId, "slide1-4");
  EXPECT_EQ(r.comments[0].position, std::nullopt);
  EXPECT_EQ(r.comments[1].elementId, std::nullopt);
  EXPECT_EQ(r.comments[1].position, (model::SlidePoint{5, 6}));
  EXPECT_EQ(r.comments[2].position, (model::SlidePoint{5, 6}));
  EXPECT_EQ(r.notes.approximated, (std::vector<LoadNote>{{"slide1", "comment-anchor", "99"}}));
}

// The first comment names a parent that comes after it and therefore stays on its own. The third
// names the same parent, by then already read, and becomes its reply with the id c3. With no dt
// attribute the reply's date is an empty string.
TEST(Comments, LegacyReplies) {
  Read r = read({{"comment1.xml",
                  legacy(R"(<p:cm authorId="0" idx="1"><p:extLst><p:ext><p15:threadingInfo><p15:parentCm authorId="0" idx="2"/></p15:threadingInfo></p:ext></p:extLst><p:text>a</p:text></p:cm>)"
                         R"(<p:cm authorId="0" idx="2"><p:text>b</p:text></p:cm>)"
                         R"(<p:cm authorId="0" idx="3"><p:extLst><p:ext><p15:threadingInfo><p15:parentCm authorId="0" idx="2"/></p15:threadingInfo></p:ext></p:extLst><p:text>c</p:text></p:cm>)")}});
  ASSERT_EQ(r.comments.size(), 2u);
  EXPECT_EQ(r.comments[0].text, "a");
  EXPECT_EQ(r.comments[1].text, "b");
  ASSERT_EQ(r.comments[1].replies.size(), 1u);
  EXPECT_EQ(r.comments[1].replies[0], (model::CommentReply{"slide1-c3", "Old", "", "c"}));
}

// Covers a target that does not exist, XML that does not parse and a part whose root is an author
// list. Each leaves a note with the resolved part name and uses up no comment number, so the good
// part starts at c1.
TEST(Comments, BrokenPartsAreSkippedAndTheOthersRead) {
  Read r = read({{"missing.xml", std::nullopt},
                 {"broken.xml", std::string("<p:cmLst")},
                 {"authors2.xml", "<p:cmAuthorLst" + kLegacyNs + "/>"},
                 {"good.xml", legacy(R"(<p:cm authorId="0"><p:text>kept</p:text></p:cm>)")}});
  ASSERT_EQ(r.comments.size(), 1u);
  EXPECT_EQ(r.comments[0].id, "slide1-c1");
  EXPECT_EQ(r.notes.skipped, (std::vector<LoadNote>{{"slide1", "comment-part", "/ppt/comments/missing.xml"},
                                                    {"slide1", "comment-part", "/ppt/comments/broken.xml"},
                                                    {"slide1", "comment-part", "/ppt/comments/authors2.xml"}}));
}

// A reply goes to the first comment of its parent's key among the comments
// before it; two replies naming one parent both go to it, in order, and a reply
// whose parent comes only later stands as a comment of its own.
TEST(Comments, LegacyRepliesFindTheFirstParentOfTheirKey) {
  // The author id is 0 throughout, so the idx alone tells the keys apart. An empty parent leaves
  // the whole extension list out, which makes a plain comment.
  auto cm = [](std::string_view idx, std::string_view text, std::string_view parent = "") {
    std::string ext;
    if (!parent.empty()) {
      ext = R"(<p:extLst><p:ext><p15:threadingInfo><p15:parentCm authorId="0" idx=")" + std::string(parent) +
            R"("/></p15:threadingInfo></p:ext></p:extLst>)";
    }
    return R"(<p:cm authorId="0" idx=")" + std::string(idx) + R"(">)" + ext + "<p:text>" + std::string(text) +
           "</p:text></p:cm>";
  };
  // The last entry names idx 2, which by then is itself a reply and not a comment in the list, so
  // it stands alone. Its id is c6 because the two replies before it took c4 and c5.
  Read r = read({{"comment1.xml", legacy(cm("5", "early reply", "1") + cm("1", "first") + cm("1", "same key") +
                                         cm("2", "reply a", "1") + cm("3", "reply b", "1") +
                                         cm("4", "reply to a reply", "2"))}});
  ASSERT_EQ(r.comments.size(), 4u);
  EXPECT_EQ(r.comments[0].text, "early reply");
  EXPECT_EQ(r.comments[1].text, "first");
  EXPECT_EQ(r.comments[2].text, "same key");
  EXPECT_EQ(r.comments[3].text, "reply to a reply");
  ASSERT_EQ(r.comments[1].replies.size(), 2u);
  EXPECT_EQ(r.comments[1].replies[0].text, "reply a");
  EXPECT_EQ(r.comments[1].replies[1].text, "reply b");
  EXPECT_TRUE(r.comments[2].replies.empty());
  EXPECT_EQ(r.comments[3].id, "slide1-c6");
}

// Anchors are found among the slide's elements by id, the first of an id as
// any other; a part that the slide names twice holds its comments once.
TEST(Comments, AnchorsAmongManyElementsAndAPartNamedTwice) {
  std::vector<model::Element> elements;
  for (int i = 2; i < 2000; ++i) elements.push_back(shape("slide1-" + std::to_string(i)));
  elements.push_back(shape("slide1-7"));
  std::string cms;
  // Steps from 0 to 2097 by threes, giving 700 comments. Shapes exist for 2 to 1999, so 666
  // anchors are found and 34 are not: 0, and 2001 to 2097.
  for (int i = 0; i < 2100; i += 3) {
    cms += R"(<p188:cm authorId="{1}"><ac:deMkLst><ac:spMk id=")" + std::to_string(i) +
           R"("/></ac:deMkLst><p188:pos x="1" y="2"/></p188:cm>)";
  }
  const std::string part = modern(cms);
  // Both entries write the same part, but two relationships point at it. Reading it for each would
  // give 1400 comments.
  Read r = read({{"a.xml", part}, {"a.xml", part}}, elements);
  ASSERT_EQ(r.comments.size(), 700u);
  std::vector<LoadNote> missing;
  for (size_t k = 0; k < r.comments.size(); ++k) {
    // Comment k was written with the shape id 3k, so the id can be recovered from the position in
    // the list.
    const int i = static_cast<int>(k) * 3;
    const std::string id = "slide1-" + std::to_string(i);
    if (i >= 2 && i < 2000) {
      EXPECT_EQ(r.comments[k].elementId, id);
      EXPECT_EQ(r.comments[k].position, std::nullopt);
    } else {
      EXPECT_EQ(r.comments[k].elementId, std::nullopt) << id;
      EXPECT_EQ(r.comments[k].position, (model::SlidePoint{1, 2}));
      missing.push_back({"slide1", "comment-anchor", std::to_string(i)});
    }
  }
  EXPECT_EQ(r.notes.approximated, missing);
  EXPECT_TRUE(r.notes.skipped.empty());
}

// Authors parts that several relationships name give the names that reading
// each relationship in turn would leave: the part named last decides an id
// that two parts hold. A part that does not read is noted for each naming.
TEST(Comments, AuthorsPartsNamedSeveralTimes) {
  DeckFixture deck;
  const std::string modern_type = "http://schemas.microsoft.com/office/2018/10/relationships/authors";
  // The order of this list decides the outcome, not the ids: sorted as text, rId10 to rId14 would
  // come before rId7 and leave {3} as A3.
  deck.add_rels("/ppt/_rels/presentation.xml.rels",
                {{"rId7", modern_type, "a.xml"},
                 {"rId8", modern_type, "b.xml"},
                 {"rId9", modern_type, "broken.xml"},
                 {"rId10", modern_type, "a.xml"},
                 {"rId11", "commentAuthors", "a.xml"},
                 {"rId12", modern_type, "broken.xml"},
                 {"rId13", modern_type, "b.xml"},
                 {"rId14", modern_type, "c.xml"}});
  auto authors_part = [](std::string entries) { return "<p188:authorLst" + std::string(kModernNs) + ">" + entries + "</p188:authorLst>"; };
  deck.parts["/ppt/a.xml"] = authors_part(R"(<p188:author id="{1}" name="A1"/><p188:author id="{2}" name="A2"/><p188:author id="{3}" name="A3"/>)");
  deck.parts["/ppt/b.xml"] = authors_part(R"(<p188:author id="{2}" name="B2"/><p188:author id="{2}" name="B2 again"/>)");
  deck.parts["/ppt/c.xml"] = authors_part(R"(<p188:author id="{3}" name="C3"/>)");
  deck.parts["/ppt/broken.xml"] = "<p188:authorLst";
  LoadNotes notes;
  const CommentAuthors authors = read_comment_authors(deck.package(), "/ppt/presentation.xml", notes);
  // For {2} the names run A2, B2 again, A2, B2 again, so b.xml has the last word. For {3}, c.xml
  // comes after both namings of a.xml.
  EXPECT_EQ(authors.modern, (std::map<std::string, std::string, std::less<>>{{"{1}", "A1"}, {"{2}", "B2 again"}, {"{3}", "C3"}}));
  // The relationship type decides which map is filled, not the root element: a.xml is a modern
  // list, yet named as commentAuthors it fills the legacy map.
  EXPECT_EQ(authors.legacy, (std::map<std::string, std::string, std::less<>>{{"{1}", "A1"}, {"{2}", "A2"}, {"{3}", "A3"}}));
  EXPECT_EQ(notes.skipped, (std::vector<LoadNote>{{"presentation", "comment-part", "/ppt/broken.xml"},
                                                  {"presentation", "comment-part", "/ppt/broken.xml"}}));
}

}  // namespace
}  // namespace slides::pptx
