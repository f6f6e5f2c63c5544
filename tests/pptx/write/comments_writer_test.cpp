#include <gtest/gtest.h>

#include "base/format.h"
#include "base/guids.h"
#include "pptx/write/interop_keep.h"
#include "pptx/write/save_fixture.h"

namespace slides::pptx {
namespace {

using testing::DeckFixture;
using testing::read_deck_of;
using testing::save_with;

const std::string kSlide = "/ppt/slides/slide1.xml";
const std::string kFirstComments = "/ppt/comments/modernComment_1.xml";

DeckFixture with_shape(std::string_view c_nv_pr) {
  DeckFixture fixture;
  fixture.parts[kSlide] = testing::slide_xml(std::string("<p:sp><p:nvSpPr>") + std::string(c_nv_pr) +
                                             "<p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm><a:off x=\"100\" "
                                             "y=\"200\"/><a:ext cx=\"300\" cy=\"400\"/></a:xfrm></p:spPr></p:sp>");
  return fixture;
}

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
    model::Comment first = comment("c1", R"(Ann "the" <Reviewer> & co)", "one\ntwo & <three>\n");
    first.position = model::SlidePoint{-5, 7};
    first.resolved = true;
    first.replies.push_back({"r1", "bob  smith", "2024-05-02T00:00:00.000", "reply"});
    slide.comments.push_back(first);
    slide.comments.push_back(comment("c2", "bob  smith", ""));
  };
  testing::Saved once = save_with(fixture, change);
  testing::Saved twice = save_with(fixture, change);
  ASSERT_FALSE(once.outcome.bytes.empty());
  testing::keep_saved_deck("comments", once.outcome.bytes);
  EXPECT_EQ(once.part(kFirstComments), twice.part(kFirstComments));
  EXPECT_EQ(once.part("/ppt/authors.xml"), twice.part("/ppt/authors.xml"));

  const std::string comments = once.part(kFirstComments);
  ASSERT_TRUE(opc::parse_xml(comments).ok()) << comments;
  EXPECT_NE(comments.find(fill(R"(<p188:cm id="{}")", guids::hashed_guid("slide1:c1:2024-05-01T10:00:00.000"))),
            std::string::npos)
      << comments;
  EXPECT_NE(comments.find(R"( status="resolved">)"), std::string::npos);
  EXPECT_NE(comments.find(R"(<p188:pos x="-5" y="7"/>)"), std::string::npos);
  EXPECT_NE(comments.find("<a:t>two &amp; &lt;three&gt;</a:t></a:r></a:p><a:p><a:endParaRPr lang=\"en-US\"/></a:p>"),
            std::string::npos)
      << comments;

  const std::string authors = once.part("/ppt/authors.xml");
  ASSERT_TRUE(opc::parse_xml(authors).ok()) << authors;
  // One entry per name, replies' authors before the comment's own.
  const size_t bob = authors.find(R"(name="bob  smith" initials="BS")");
  const size_t ann = authors.find(R"(name="Ann &quot;the&quot; &lt;Reviewer&gt; &amp; co" initials="A&quot;")");
  ASSERT_NE(bob, std::string::npos) << authors;
  ASSERT_NE(ann, std::string::npos) << authors;
  EXPECT_LT(bob, ann);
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
    for (std::string id : {"c1", "c2"}) {
      model::Comment c = comment(id, "Ann", "on the shape");
      c.elementId = element;
      slide.comments.push_back(c);
    }
  });
  const std::string slide = saved.part(kSlide);
  const std::string creation = guids::hashed_guid("creation:/ppt/slides/slide1.xml:2");
  EXPECT_NE(slide.find(fill(R"(<p:cNvPr id="2" name="Box"><a:extLst><a:ext uri="{FF2B5EF4-FFF2-40B4-BE49-F238E27FC236}"><a16:creationId xmlns:a16="http://schemas.microsoft.com/office/drawing/2014/main" id="{}"/></a:ext></a:extLst></p:cNvPr>)",
                            creation)),
            std::string::npos)
      << slide;
  EXPECT_EQ(slide.find("a16:creationId"), slide.rfind("a16:creationId"));
  const std::string comments = saved.part(kFirstComments);
  const std::string moniker = fill(R"(<ac:spMk id="2" creationId="{}"/>)", creation);
  const size_t first = comments.find(moniker);
  ASSERT_NE(first, std::string::npos) << comments;
  EXPECT_NE(comments.find(moniker, first + 1), std::string::npos);
  EXPECT_EQ(comments.find("<p188:pos"), std::string::npos);
}

TEST(CommentsWriter, ClearedCommentsLeaveNoCommentPart) {
  DeckFixture fixture;
  testing::Saved with = save_with(fixture, [](model::Deck& deck) {
    deck.slides.at(0).comments.push_back(comment("c1", "Ann", "x"));
  });
  ASSERT_FALSE(with.outcome.bytes.empty());
  testing::Saved without = save_with(with.package, [](model::Deck& deck) { deck.slides.at(0).comments.clear(); });
  EXPECT_EQ(without.part(kFirstComments), "<missing>");
  EXPECT_EQ(without.part("/ppt/slides/_rels/slide1.xml.rels").find("comments"), std::string::npos);
  EXPECT_TRUE(read_deck_of(without.outcome.bytes).slides.at(0).comments.empty());
  // The authors part is kept as it was: no author was added.
  EXPECT_EQ(without.part("/ppt/authors.xml"), with.part("/ppt/authors.xml"));
}

}  // namespace
}  // namespace slides::pptx
