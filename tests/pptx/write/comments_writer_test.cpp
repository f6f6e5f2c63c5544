/*
 * Saves small decks with slide comments and checks the markup written for comments, authors, shape
 * links and relationships, in several tests reading the saved bytes back as well. A test builds a
 * fixture, hands save_with a lambda that edits the deck value, and searches the resulting parts as
 * text, so attribute order and escaping count. Where a second save matters, the package of the
 * first becomes the source of the next, which is how clearing and renaming are reached. Expected
 * ids are hashed from stable strings, so a test can compute them.
 */
#include <gtest/gtest.h>

#include "base/format.h"
#include "base/guids.h"
#include "pptx/write/interop_keep.h"
#include "pptx/write/relationship_lookups.h"
#include "pptx/write/save_fixture.h"
#include "support/package_faults.h"

namespace slides::pptx {
namespace {

using testing::DeckFixture;
using testing::read_deck_of;
using testing::save_with;

const std::string kCommentsSlide = "/ppt/slides/slide1.xml";
const std::string kFirstComments = "/ppt/comments/modernComment_1.xml";

// The caller supplies the whole p:cNvPr element, so the shape's id and name are set in the test.
// The result replaces the fixture's own slide 1, and the shape states its box itself.
DeckFixture with_shape(std::string_view c_nv_pr) {
  DeckFixture fixture;
  fixture.parts[kCommentsSlide] =
      testing::slide_xml(std::string("<p:sp><p:nvSpPr>") + std::string(c_nv_pr) +
                         "<p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm><a:off x=\"100\" "
                         "y=\"200\"/><a:ext cx=\"300\" cy=\"400\"/></a:xfrm></p:spPr></p:sp>");
  return fixture;
}

// The creation time is a constant because it is part of the string hashed into the comment's id;
// with a clock value here the expected id could not be stated.
model::Comment comment(std::string id, std::string author, std::string text) {
  model::Comment c;
  c.id = std::move(id);
  c.author = std::move(author);
  c.created = "2024-05-01T10:00:00.000";
  c.text = std::move(text);
  return c;
}

TEST(CommentsWriter, CommentsRepliesAndAuthorsGetTheSameIdsOnEverySave) {
  DeckFixture fixture = with_shape(R"(<p:cNvPr id="2" name="Box"/>)");
  auto change = [](model::Deck& deck) {
    model::Slide& slide = deck.slides.at(0);
    // The name ends up in an attribute and the text in element content, so both kinds of escaping
    // are exercised. The final newline has to survive as an empty last paragraph.
    model::Comment first = comment("c1", R"(Ann "the" <Reviewer> & co)", "one\ntwo & <three>\n");
    first.position = model::SlidePoint{-5, 7};
    first.resolved = true;
    // The same name, with its two spaces, also signs c2 below, so the authors part has two
    // occasions to list it.
    first.replies.push_back({"r1", "bob  smith", "2024-05-02T00:00:00.000", "reply"});
    slide.comments.push_back(first);
    slide.comments.push_back(comment("c2", "bob  smith", ""));
  };
  testing::Saved once = save_with(fixture, change);
  testing::Saved twice = save_with(fixture, change);
  ASSERT_FALSE(once.outcome.bytes.empty());
  testing::keep_saved_deck("comments", once.outcome.bytes);
  // Comparing whole parts catches a random id or a clock reading anywhere in them, not just in the
  // comment ids.
  EXPECT_EQ(once.part(kFirstComments), twice.part(kFirstComments));
  EXPECT_EQ(once.part("/ppt/authors.xml"), twice.part("/ppt/authors.xml"));

  const std::string comments = once.part(kFirstComments);
  ASSERT_TRUE(opc::parse_xml(comments).ok()) << comments;
  // The hashed string joins the slide id, the comment id and the creation time with colons.
  // Changing one of the three in the writer changes the id a comment gets on its next save.
  EXPECT_NE(comments.find(fill(R"(<p188:cm id="{}")", guids::hashed_guid("slide1:c1:2024-05-01T10:00:00.000"))),
            std::string::npos)
      << comments;
  EXPECT_NE(comments.find(R"( status="resolved">)"), std::string::npos);
  EXPECT_NE(comments.find(R"(<p188:pos x="-5" y="7"/>)"), std::string::npos);
  // The two newlines split the text into three paragraphs: "one", "two & <three>" and an empty
  // one, which holds just a:endParaRPr and no run.
  EXPECT_NE(comments.find("<a:t>two &amp; &lt;three&gt;</a:t></a:r></a:p><a:p><a:endParaRPr lang=\"en-US\"/></a:p>"),
            std::string::npos)
      << comments;

  const std::string authors = once.part("/ppt/authors.xml");
  ASSERT_TRUE(opc::parse_xml(authors).ok()) << authors;
  // One entry per name, replies' authors before the comment's own.
  const size_t bob = authors.find(R"(name="bob  smith" initials="BS")");
  // Initials come from the first two words: A, and the quotation mark that opens the second word,
  // escaped like the name. For the other author the two spaces count as one gap and the letters
  // are upper-cased, which gives BS.
  const size_t ann = authors.find(R"(name="Ann &quot;the&quot; &lt;Reviewer&gt; &amp; co" initials="A&quot;")");
  ASSERT_NE(bob, std::string::npos) << authors;
  ASSERT_NE(ann, std::string::npos) << authors;
  EXPECT_LT(bob, ann);
  // The search resumes one past the first hit, so a second entry for the same name would be found.
  EXPECT_EQ(authors.find(R"(name="bob  smith")", bob + 1), std::string::npos);

  const model::Deck back = read_deck_of(once.outcome.bytes);
  ASSERT_EQ(back.slides.at(0).comments.size(), 2u);
  EXPECT_EQ(back.slides.at(0).comments[0].author, R"(Ann "the" <Reviewer> & co)");
  EXPECT_EQ(back.slides.at(0).comments[0].text, "one\ntwo & <three>\n");
}

TEST(CommentsWriter, ShapeCommentsAddOneCreationIdToTheShape) {
  DeckFixture fixture = with_shape(R"(<p:cNvPr id="2" name="Box"/>)");
  testing::Saved saved = save_with(fixture, [](model::Deck& deck) {
    model::Slide& slide = deck.slides.at(0);
    ASSERT_FALSE(slide.elements.empty());
    const std::string element = model::element_id(slide.elements[0]);
    // Both comments point at one shape, so the second has to reuse the creation id that the first
    // needed.
    for (std::string id : {"c1", "c2"}) {
      model::Comment c = comment(id, "Ann", "on the shape");
      c.elementId = element;
      slide.comments.push_back(c);
    }
  });
  const std::string slide = saved.part(kCommentsSlide);
  // The shape's creation id is hashed from the word creation, the slide's part name and the
  // shape's id, here 2. The comments must quote the same value to reach the shape.
  const std::string creation = guids::hashed_guid("creation:/ppt/slides/slide1.xml:2");
  EXPECT_NE(slide.find(fill(R"(<p:cNvPr id="2" name="Box"><a:extLst><a:ext uri="{FF2B5EF4-FFF2-40B4-BE49-F238E27FC236}"><a16:creationId xmlns:a16="http://schemas.microsoft.com/office/drawing/2014/main" id="{}"/></a:ext></a:extLst></p:cNvPr>)",
                            creation)),
            std::string::npos)
      << slide;
  // First and last occurrence coincide when there is exactly one; the check above has already
  // ruled out that both are npos.
  EXPECT_EQ(slide.find("a16:creationId"), slide.rfind("a16:creationId"));
  const std::string comments = saved.part(kFirstComments);
  const std::string moniker = fill(R"(<ac:spMk id="2" creationId="{}"/>)", creation);
  const size_t first = comments.find(moniker);
  ASSERT_NE(first, std::string::npos) << comments;
  EXPECT_NE(comments.find(moniker, first + 1), std::string::npos);
  // No position was set on these comments, so none may be written.
  EXPECT_EQ(comments.find("<p188:pos"), std::string::npos);
}

TEST(CommentsWriter, ClearedCommentsLeaveNoCommentPart) {
  DeckFixture fixture;
  testing::Saved with = save_with(fixture, [](model::Deck& deck) {
    deck.slides.at(0).comments.push_back(comment("c1", "Ann", "x"));
  });
  ASSERT_FALSE(with.outcome.bytes.empty());
  // Starts from the package just saved, where the comment part and its relationship exist and have
  // to be taken away.
  testing::Saved without = save_with(with.package, [](model::Deck& deck) { deck.slides.at(0).comments.clear(); });
  // For a part that is absent, part() gives the text "<missing>".
  EXPECT_EQ(without.part(kFirstComments), "<missing>");
  EXPECT_EQ(without.part("/ppt/slides/_rels/slide1.xml.rels").find("comments"), std::string::npos);
  EXPECT_TRUE(read_deck_of(without.outcome.bytes).slides.at(0).comments.empty());
  // The authors part is kept as it was: no author was added.
  EXPECT_EQ(without.part("/ppt/authors.xml"), with.part("/ppt/authors.xml"));
}

// A slide whose markup names its comments' relationship (an extension's
// commentRel, as the program that made the comments writes it, under an id of
// its own) keeps that name on the relationship that reaches its comments as
// saved, and loses the extension with its comments (the extension list too,
// where it held nothing else): the markup never names a relationship the
// slide does not have.
TEST(CommentsWriter, ASlidesOwnNameForItsCommentsFollowsThem) {
  DeckFixture fixture;
  const testing::Saved commented = save_with(fixture, [](model::Deck& deck) {
    deck.slides.at(0).comments.push_back(comment("c1", "Ann", "first"));
  });
  ASSERT_FALSE(commented.outcome.bytes.empty());
  const std::string rels = "/ppt/slides/_rels/slide1.xml.rels";
  std::string relationships = commented.part(rels);
  const size_t type = relationships.find("2018/10/relationships/comments");
  ASSERT_NE(type, std::string::npos);
  // Searching backwards from the type finds the Id of the same Relationship element, which relies
  // on Id being written before Type. Adding 4 steps over Id=" to the first character of the value.
  const size_t at = relationships.rfind("Id=\"", type) + 4;
  relationships.replace(at, relationships.find('"', at) - at, "rIdC1");
  const std::string named = R"(<p:ext uri="{6950BFC3-D8DA-4A85-94F7-54DA5524770B}"><p188:commentRel )"
                            R"(xmlns:p188="http://schemas.microsoft.com/office/powerpoint/2018/8/main" )"
                            R"(r:id="rIdC1"/></p:ext>)";
  const std::string other = R"(<p:ext uri="{BB962C8B-B14F-4D97-AF65-F5344CB8AC3E}"><p14:creationId )"
                            R"(xmlns:p14="http://schemas.microsoft.com/office/powerpoint/2010/main" val="7"/></p:ext>)";
  // With the extension alone, clearing the comments must drop the whole list; with a second
  // extension beside it, the list and that neighbour must stay.
  for (const bool alone : {true, false}) {
    const std::string list = "<p:extLst>" + named + (alone ? "" : other) + "</p:extLst>";
    opc::Package source = commented.package;
    std::string slide = commented.part(kCommentsSlide);
    slide.insert(slide.rfind("</p:sld>"), list);
    opc::put_part(source, kCommentsSlide, slide);
    // Slide and relationships are replaced together, since the markup now names rIdC1 and needs a
    // relationship of that id.
    opc::put_part(source, rels, relationships);
    const testing::Saved edited = save_with(source, [](model::Deck& deck) {
      deck.slides.at(0).comments.at(0).text = "edited";
      deck.slides.at(0).comments.push_back(comment("c2", "Bo", "second"));
    });
    // The list is looked for as one string, so the id, the attribute order and the neighbouring
    // extension all have to come through untouched although the comments were rewritten.
    EXPECT_NE(edited.part(kCommentsSlide).find(list), std::string::npos) << alone;
    EXPECT_EQ(slides::testing::package_faults(edited.package), std::vector<std::string>{}) << alone;
    const model::Deck back = read_deck_of(edited.outcome.bytes);
    ASSERT_EQ(back.slides.at(0).comments.size(), 2u) << alone;
    EXPECT_EQ(back.slides.at(0).comments[0].text, "edited") << alone;

    const testing::Saved cleared = save_with(source, [](model::Deck& deck) { deck.slides.at(0).comments.clear(); });
    EXPECT_EQ(cleared.part(kCommentsSlide).find("commentRel"), std::string::npos) << alone;
    EXPECT_EQ(cleared.part(kCommentsSlide).find("<p:extLst>") != std::string::npos, !alone) << alone;
    EXPECT_EQ(cleared.part(kCommentsSlide).find(other) != std::string::npos, !alone) << alone;
    EXPECT_EQ(cleared.part(rels).find("comments"), std::string::npos) << alone;
    EXPECT_EQ(slides::testing::package_faults(cleared.package), std::vector<std::string>{}) << alone;
    EXPECT_TRUE(read_deck_of(cleared.outcome.bytes).slides.at(0).comments.empty()) << alone;
  }
}

// The authors part a save makes takes the usual name, or the next free one,
// never the target of a relationship to a part the package lacks; that
// relationship leads to it instead.
TEST(CommentsWriter, ANewAuthorsPartIsNamedBySave) {
  struct Case {
    std::string name;
    std::optional<std::string> target;  // of the presentation's authors relationship; none: no relationship
    bool usual_name_taken = false;      // by a part nothing relates as authors
    std::string part;
  };
  // Targets are resolved from the folder of the presentation part: the third case points below
  // slide1.xml, the last at a folder. In the second case the usual name belongs to an unrelated
  // part, so the number 1 is appended.
  const Case cases[] = {
      {"no relationship", std::nullopt, false, "/ppt/authors.xml"},
      {"the usual name taken", std::nullopt, true, "/ppt/authors1.xml"},
      {"a target under a slide", "slides/slide1.xml/a.xml", false, "/ppt/authors.xml"},
      {"a target on a drive", "/c:/a.xml", false, "/ppt/authors.xml"},
      {"a folder", "slides", false, "/ppt/authors.xml"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeckFixture fixture = with_shape(R"(<p:cNvPr id="2" name="Box"/>)");
    if (c.target) {
      fixture.add_rels("/ppt/_rels/presentation.xml.rels",
                       {{"rId30", std::string(kAuthorsRelationshipType), *c.target}});
    }
    if (c.usual_name_taken) fixture.parts["/ppt/authors.xml"] = "<kept/>";
    const testing::Saved saved = save_with(
        fixture, [](model::Deck& deck) { deck.slides.at(0).comments.push_back(comment("c1", "Ann", "one")); });
    EXPECT_NE(saved.part(c.part).find(R"(name="Ann")"), std::string::npos) << saved.part(c.part);
    if (c.usual_name_taken) {
      EXPECT_EQ(saved.part("/ppt/authors.xml"), "<kept/>");
    }
    const std::string rels = saved.part("/ppt/_rels/presentation.xml.rels");
    // Dropping the first five characters, "/ppt/", turns the part name into the relative target:
    // "/ppt/authors1.xml" becomes "authors1.xml".
    const std::string relationship = fill(R"(Type="{}" Target="{}"/>)", kAuthorsRelationshipType, c.part.substr(5));
    EXPECT_NE(rels.find(relationship), std::string::npos) << rels;
    if (c.target) {
      // The existing relationship keeps its id rId30 and is given the new target.
      EXPECT_NE(rels.find(R"(<Relationship Id="rId30" )" + relationship), std::string::npos) << rels;
    }
    ASSERT_TRUE(read_deck(saved.outcome.bytes, "deck").ok());
  }
}

}  // namespace
}  // namespace slides::pptx
