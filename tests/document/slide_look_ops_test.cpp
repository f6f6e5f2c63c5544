/*
 * Runs the requests that change how slides look around their content: background transparency,
 * gradient and picture, hidden master shapes, header and footer placeholders, and the notes and
 * handout masters. Many tests pass a list of steps to run_look_steps, each a request, its
 * parameters and the outcome expected: a refusal, "same" where nothing changes, or a piece of the
 * answer. The steps of one list share a document, so each starts from what the earlier ones left
 * and their order matters. Other tests then read the deck itself, or undo a request and compare
 * with a copy taken before it.
 */
#include <gtest/gtest.h>

#include "base/format.h"
#include "catalogue/color_maps.h"
#include "document_fixture.h"
#include "looks_fixture.h"
#include "model/json_write.h"

namespace slides::document {
namespace {

using testing::LookStep;
using testing::run;
using testing::run_look_steps;

// A one-pixel PNG picture.
constexpr std::string_view kPixel =
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==";
// Goes into the empty braces of a request's text through fill. Its first stop, #FF0000, is also
// the plain colour a slide is left with once the gradient is taken away.
constexpr std::string_view kGradient =
    R"({"angle":90,"scaled":false,"stops":[{"position":0,"color":"#FF0000"},{"position":100,"color":"#0000FF"}]})";

// The first step has both an empty slide list and a bad transparency, and the list is refused
// first. The second has a good transparency and one known slide, yet the unknown one refuses the
// whole request.
TEST(SlideBackgrounds, RefusalsComeInTheirOrder) {
  CoreDocument document = testing::slides_document(2);
  run_look_steps(document, {
      {"slide_background_alpha", R"({"slideIds":[],"transparency":"x"})",
       "invalid-params: slideIds must be a non-empty list of slide ids"},
      {"slide_background_alpha", R"({"slideIds":["slide2","zz"],"transparency":40})", "slide-not-found: no slide zz"},
      {"slide_background_alpha", R"({"slideIds":["slide2"],"transparency":100.5})",
       "invalid-params: transparency must be a whole percent 0…100"},
      {"slide_background_alpha", R"({"slideIds":["slide2"],"transparency":"40"})",
       "invalid-params: transparency must be a whole percent 0…100"},
      {"slide_hide_master_shapes", R"({"slideIds":["slide2"],"hidden":1})",
       "invalid-params: hidden must be true or false"},
      {"slide_background_gradient", R"({"slideIds":["slide2"]})",
       "invalid-params: gradient must be null or { angle, scaled, stops: [{ position, color }, …] } with two stops "
       "at least"},
      {"slide_background_picture", R"({"slideIds":["slide2"],"name":"p"})",
       "invalid-params: name and data must be strings"},
      {"slide_background_picture", fill(R"({"slideIds":["slide2"],"name":"p","data":"{}","tile":{"x":1}})", kPixel),
       "invalid-params: tile must be { x, y: whole EMU; scaleX, scaleY: percent above 0; flip; align }"},
      // A tile's flip and alignment come from their fixed lists: anything else would reach the markup.
      {"slide_background_picture",
       fill(R"({"slideIds":["slide2"],"name":"p","data":"{}","tile":{"x":0,"y":0,"scaleX":100,"scaleY":100,)"
            R"("flip":"sideways","align":"ctr"}})",
            kPixel),
       "invalid-params: tile must be { x, y: whole EMU; scaleX, scaleY: percent above 0; flip; align }"},
      {"slide_background_picture", R"({"slideIds":["slide2"],"name":"p","data":"aGVsbG8="})",
       "picture-format-unknown: p: not a png, jpeg or gif picture"},
  });
  // The refused pictures left nothing behind in the document's media, not even the one whose name
  // and data were both strings.
  EXPECT_TRUE(document.media.empty());
}

// An answer names only the slides that changed, in deck order and each once. Asking for slide4 and
// slide2 answers slide2, slide4; asking for all three at the same transparency then answers slide3
// alone, and slide2 named twice is answered once.
TEST(SlideBackgrounds, EachRequestIsOneStepOverTheSlidesItChanges) {
  CoreDocument document = testing::slides_document(3);
  // A gradient replaces the picture on slide2, while slide3 keeps its picture. Taking gradients
  // away from both therefore changes slide2 only, because slide3 has none to lose.
  run_look_steps(document, {
      {"slide_background_alpha", R"({"slideIds":["slide2"],"transparency":0})", "same"},
      {"slide_background_alpha", R"({"slideIds":["slide4","slide2"],"transparency":40.0})",
       R"("slideIds":["slide2","slide4"])"},
      {"slide_background_alpha", R"({"slideIds":["slide2","slide3","slide4"],"transparency":40})",
       R"("slideIds":["slide3"])"},
      {"slide_hide_master_shapes", R"({"slideIds":["slide2"],"hidden":false})", "same"},
      {"slide_hide_master_shapes", R"({"slideIds":["slide2","slide2"],"hidden":true})", R"("slideIds":["slide2"])"},
      {"slide_background_gradient", R"({"slideIds":["slide2"],"gradient":null})", "same"},
      {"slide_background_gradient", fill(R"({"slideIds":["slide2"],"gradient":{}})", kGradient),
       R"("slideIds":["slide2"])"},
      {"slide_background_gradient", fill(R"({"slideIds":["slide2"],"gradient":{}})", kGradient), "same"},
      {"slide_background_picture", fill(R"({"slideIds":["slide2","slide3"],"name":"p","data":"{}"})", kPixel),
       R"("slideIds":["slide2","slide3"])"},
      {"slide_background_picture", fill(R"({"slideIds":["slide2","slide3"],"name":"p","data":"{}"})", kPixel),
       "same"},
      {"slide_background_gradient", fill(R"({"slideIds":["slide2"],"gradient":{}})", kGradient),
       R"("slideIds":["slide2"])"},
      {"slide_background_gradient", R"({"slideIds":["slide2","slide3"],"gradient":null})", R"("slideIds":["slide2"])"},
  });
  EXPECT_EQ(document.deck->slides[0].background, "#FF0000");
  // The request gives transparency and the slide stores opacity: 100 - 40 = 60. The value outlasts
  // the picture and the gradients set after it.
  EXPECT_EQ(document.deck->slides[0].backgroundAlpha, 60);
  // The same picture was sent twice and used on two slides, but is stored once.
  EXPECT_EQ(document.media.size(), 1u);
  // A picture over a gradient puts "lt1" beneath it.
  run(document, "slide_background_gradient", fill(R"({"slideIds":["slide4"],"gradient":{}})", kGradient));
  run(document, "slide_background_picture", fill(R"({"slideIds":["slide4"],"name":"p","data":"{}"})", kPixel));
  // The gradient had left its own first colour as the background; the picture replaces that too
  // and clears the gradient.
  EXPECT_EQ(document.deck->slides[2].background, "lt1");
  EXPECT_FALSE(document.deck->slides[2].backgroundGradient);
}

// No colour is written under a picture background: the slide shows the one a
// read of it gives, the colour the map in force names bg1, whatever colour it
// showed before.
TEST(SlideBackgrounds, APictureShowsBeneathItTheColourTheMapInForceGives) {
  // slide2 has no map of its own and gets lt1. The map given to slide3 names dk1 first, for bg1,
  // so the same request gives dk1 there.
  CoreDocument document = testing::slides_document(3);
  model::Deck& deck = *document.deck;
  deck.slides[0].background = "#FF0000";
  deck.slides[1].background = "accent2";
  deck.slides[1].colorMap = model::ColorMapping{"dk1", "lt1", "dk2", "lt2"};
  run(document, "slide_background_picture", fill(R"({"slideIds":["slide2","slide3"],"name":"p","data":"{}"})", kPixel));
  // Read through document.deck again, not through the reference taken before the request, so the
  // check does not rely on the deck staying where it was.
  EXPECT_EQ(document.deck->slides[0].background, "lt1");
  EXPECT_EQ(document.deck->slides[1].background, "dk1");
  EXPECT_TRUE(document.deck->slides[1].backgroundPicture);
}

TEST(HeaderFooter, RefusalsComeInTheirOrder) {
  CoreDocument document = testing::slides_document(2);
  // One character over the limit of 1024; the text of exactly 1024 is accepted in
  // SlidePlaceholdersShowChangeAndGo.
  const std::string long_text(1025, 'x');
  // An empty slide list is refused, but a missing one is not: those requests go on to the check of
  // their values. The values are checked before the slides are looked up, and skipTitle alone is
  // refused because it sets nothing. The handout master has no body, so a kind the notes master
  // knows is refused there.
  run_look_steps(document, {
      {"header_footer_set", R"({"slideIds":[],"date":5})",
       "invalid-params: slideIds must be a non-empty list of slide names"},
      {"header_footer_set", R"({"date":5})", "invalid-params: date must be {text, field?} or null"},
      {"header_footer_set", R"({"date":{"text":"a","x":1}})",
       "invalid-params: date.text must be a string of at most 1024 characters"},
      {"header_footer_set", R"({"date":{"text":"a","field":"datetime14"}})",
       "invalid-params: date.field must be datetime or datetime1…datetime13"},
      {"header_footer_set", R"({"date":{"text":"a","field":"datetime01"}})",
       "invalid-params: date.field must be datetime or datetime1…datetime13"},
      {"header_footer_set", R"({"number":"yes"})", "invalid-params: number must be a boolean"},
      {"header_footer_set", fill(R"({"footer":"{}"})", long_text),
       "invalid-params: footer must be a string of at most 1024 characters or null"},
      {"header_footer_set", R"({"skipTitle":true})", "invalid-params: name date, number or footer"},
      {"header_footer_set", R"({"slideIds":["zz"],"number":true})", "slide-not-found: no slide zz"},
      {"header_footer_notes", "{}", "invalid-params: name header, footer, date or pageNumber"},
      {"header_footer_notes", fill(R"({"header":"{}"})", long_text),
       "invalid-params: header must be a string of at most 1024 characters or null"},
      {"header_footer_notes", R"({"pageNumber":1})", "invalid-params: pageNumber must be a boolean"},
      {"notes_master_edit", "{}", "invalid-params: placeholders must be an object"},
      {"notes_master_edit", R"({"placeholders":{}})",
       "invalid-params: name one of header, date, slideImage, body, footer, pageNumber"},
      {"handout_master_edit", R"({"placeholders":{"body":false}})",
       "invalid-params: placeholders.body is not one of header, date, footer, pageNumber"},
      {"handout_master_edit", R"({"placeholders":{"date":1}})", "invalid-params: placeholders.date must be a boolean"},
  });
}

TEST(HeaderFooter, SlidePlaceholdersShowChangeAndGo) {
  CoreDocument document = testing::slides_document(3);
  const std::string exact(1024, 'x');
  // With skipTitle the number goes from slide2, which is the only slide to change, since the other
  // two already show it. The footer comes without skipTitle and so reaches slide2 as well. The
  // last step takes away the date of slide3 and the footer of all three, so all three are
  // answered.
  run_look_steps(document, {
      {"header_footer_set", R"({"number":true})", R"("slideIds":["slide2","slide3","slide4"])"},
      {"header_footer_set", R"({"number":true})", "same"},
      {"header_footer_set", R"({"number":true,"skipTitle":true})", R"("slideIds":["slide2"])"},
      {"header_footer_set", R"({"date":{"text":"today","field":"datetime4"},"slideIds":["slide3"]})",
       R"("slideIds":["slide3"])"},
      {"header_footer_set", fill(R"({"footer":"{}"})", exact), R"("slideIds":["slide2","slide3","slide4"])"},
      {"header_footer_set", R"({"footer":null,"date":null})", R"("slideIds":["slide2","slide3","slide4"])"},
  });
  const model::Slide& third = document.deck->slides[2];
  const model::TextElement* number = nullptr;
  for (const model::Element& element : third.elements) {
    const auto* text = std::get_if<model::TextElement>(&element);
    if (text != nullptr && text->placeholder == model::PlaceholderKind::Number) number = text;
  }
  // The checks below read through the pointer, so the test must stop here if the slide has no
  // number.
  ASSERT_NE(number, nullptr);
  // The text is the slide's place in the deck, 3, although its id is slide4. The run also carries
  // the slidenum field, so the number is not just fixed text.
  EXPECT_EQ(number->text, "3");
  ASSERT_EQ(number->runs.size(), 1u);
  EXPECT_EQ(number->runs[0].field, "slidenum");
}

// A comment pinned to a slide number that header_footer_set takes away stays
// on the slide, unpinned, as the saved deck keeps it; an undo pins it again.
TEST(HeaderFooter, CommentsOfARemovedPlaceholderStayOnTheSlide) {
  CoreDocument document = testing::slides_document(3);
  testing::run_value(document, "header_footer_set", R"({"number":true})");
  model::Slide& slide = document.deck->slides[1];
  std::string number_id;
  for (const model::Element& element : slide.elements) {
    const auto* text = std::get_if<model::TextElement>(&element);
    if (text != nullptr && text->placeholder == model::PlaceholderKind::Number) number_id = text->id;
  }
  // An empty id would pin the comment to nothing, and the test would no longer show what becomes
  // of a pinned one.
  ASSERT_FALSE(number_id.empty());
  // The comment has no position of its own, only the element it is pinned to.
  slide.comments.push_back(model::Comment{.id = "cm1", .author = "A", .created = "2024", .text = "x", .elementId = number_id});
  // A copy, since the request changes the comments it is compared with after the undo.
  const std::vector<model::Comment> pinned = document.deck->slides[1].comments;
  ASSERT_EQ(pinned.size(), 1u);
  testing::run_value(document, "header_footer_set", R"({"number":false})");
  const model::Comment& after = document.deck->slides[1].comments.at(0);
  EXPECT_FALSE(after.elementId);
  // Once unpinned, the comment needs a place on the slide and gets the origin.
  EXPECT_EQ(after.position, (model::SlidePoint{0, 0}));
  testing::run_value(document, "history_undo");
  EXPECT_EQ(document.deck->slides[1].comments, pinned);
}

// The animations of a slide number that header_footer_set takes away, and
// those the number triggers, go with it (the save could not keep them); the
// others stay, and an undo gives them all back.
TEST(HeaderFooter, AnimationsOfARemovedPlaceholderGoWithIt) {
  CoreDocument document = testing::slides_document(3);
  testing::run_value(document, "header_footer_set", R"({"number":true})");
  model::Slide& slide = document.deck->slides[1];
  std::string number_id;
  std::string other_id;
  for (const model::Element& element : slide.elements) {
    const auto* text = std::get_if<model::TextElement>(&element);
    // The first element that is not the slide number serves as the target of the animations that
    // do not play on it.
    if (text != nullptr && text->placeholder == model::PlaceholderKind::Number) number_id = text->id;
    else if (other_id.empty()) other_id = model::element_id(element);
  }
  ASSERT_FALSE(number_id.empty());
  ASSERT_FALSE(other_id.empty());
  // a1 plays on the number. a2 plays on another element but starts from the number, so it must go
  // as well. a3 has nothing to do with the number and is the one that stays.
  slide.animations = {
      model::Animation{.id = "a1", .elementId = number_id, .effect = "fade", .trigger = "on-click", .duration = 500},
      model::Animation{.id = "a2", .elementId = other_id, .effect = "fade", .trigger = "on-click", .duration = 500,
                       .triggeredBy = number_id},
      model::Animation{.id = "a3", .elementId = other_id, .effect = "fade", .trigger = "on-click", .duration = 500}};
  const std::vector<model::Animation> before = slide.animations;
  testing::run_value(document, "header_footer_set", R"({"number":false})");
  const std::vector<model::Animation>& after = document.deck->slides[1].animations;
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0].id, "a3");
  testing::run_value(document, "history_undo");
  // Comparing the whole list also checks that the animations come back in their old order with
  // their settings unchanged.
  EXPECT_EQ(document.deck->slides[1].animations, before);
}

// New date or footer text keeps the look given to the placeholder's text:
// the colour shown is the colour its runs carry into the saved markup.
TEST(HeaderFooter, NewTextKeepsThePlaceholdersRunLook) {
  struct Case {
    std::string_view first;
    std::string_view again;
    model::PlaceholderKind kind;
    // The field the run must still carry after the second request: the date keeps datetime4, while
    // a footer is plain text and has none.
    std::optional<std::string> field;
  };
  const Case cases[] = {
      {R"({"date":{"text":"today","field":"datetime4"},"slideIds":["slide3"]})",
       R"({"date":{"text":"tomorrow","field":"datetime4"},"slideIds":["slide3"]})", model::PlaceholderKind::Date,
       "datetime4"},
      {R"({"footer":"one","slideIds":["slide3"]})", R"({"footer":"two","slideIds":["slide3"]})",
       model::PlaceholderKind::Footer, std::nullopt},
  };
  for (const Case& c : cases) {
    CoreDocument document = testing::slides_document(3);
    run(document, "header_footer_set", c.first);
    // Searches the deck anew on each call, so no pointer is kept across a request that may put
    // another element in its place. The slide is checked as well as the kind, because only slide3
    // was given the placeholder.
    const auto placeholder = [&]() -> const model::TextElement* {
      for (const model::Slide& slide : document.deck->slides) {
        for (const model::Element& element : slide.elements) {
          const auto* text = std::get_if<model::TextElement>(&element);
          if (slide.id == "slide3" && text != nullptr && text->placeholder == c.kind) return text;
        }
      }
      return nullptr;
    };
    ASSERT_NE(placeholder(), nullptr);
    // Copied out of the element, because it is needed to build the parameters of the next request.
    const std::string id = placeholder()->id;
    run(document, "text_format",
        R"({"slideId":"slide3","elementId":")" + id + R"(","format":{"color":"#FFFFFF","bold":true}})");
    ASSERT_NE(placeholder(), nullptr);
    ASSERT_FALSE(placeholder()->runs.empty());
    // Makes sure the format reached the runs; without that, the checks at the end would not show
    // that a look was kept.
    ASSERT_EQ(placeholder()->runs[0].color, "#FFFFFF");
    run(document, "header_footer_set", c.again);
    const model::TextElement* shown = placeholder();
    ASSERT_NE(shown, nullptr);
    // One run must cover the whole new text. Leftover runs of the old text, or a part without the
    // look, would show up here or in the comparison of the texts below.
    ASSERT_EQ(shown->runs.size(), 1u) << shown->text;
    EXPECT_EQ(shown->runs[0].text, shown->text);
    EXPECT_EQ(shown->runs[0].field, c.field);
    EXPECT_EQ(shown->runs[0].color, "#FFFFFF");
    EXPECT_EQ(shown->runs[0].bold, true);
  }
}

TEST(HeaderFooter, NotesHeaderFooterAndMastersMoveTogether) {
  CoreDocument document = testing::slides_document(1);
  // A page number and a header are there by default, so asking for them changes nothing.
  run_look_steps(document, {
      {"header_footer_notes", R"({"pageNumber":true})", "same"},
      {"notes_master_edit", R"({"placeholders":{"header":true}})", "same"},
      {"header_footer_notes", R"({"header":"Q3"})", R"("header":"Q3")"},
  });
  // Giving a header text needs no master of its own: the default one already has a place for it.
  EXPECT_FALSE(document.deck->notesMaster);
  run_look_steps(document, {
      {"notes_master_edit", R"({"placeholders":{"header":false}})", R"("notesMaster":{"placeholders":[{"kind":"date")"},
  });
  // The header text was all that was set, and it goes together with the header's placeholder.
  EXPECT_FALSE(document.deck->notesHeaderFooter);
  ASSERT_TRUE(document.deck->notesMaster);
  // Six kinds less the header.
  EXPECT_EQ(document.deck->notesMaster->placeholders.size(), 5u);
  // The header comes back, texts are set and then cleared, and the page number is switched off and
  // on again. The end is the default state, which is stored as no master and no header and footer
  // settings. The handout edit in between belongs to another master and does not stand in the way.
  run_look_steps(document, {
      {"notes_master_edit", R"({"placeholders":{"header":true}})", R"("kind":"header")"},
      {"header_footer_notes", R"({"footer":"x","pageNumber":false})", R"("footer":"x")"},
      {"handout_master_edit", R"({"placeholders":{"footer":false,"date":false}})", R"("handoutMaster")"},
      {"header_footer_notes", R"({"header":null,"footer":null,"date":null,"pageNumber":true})", ""},
  });
  EXPECT_FALSE(document.deck->notesMaster);
  EXPECT_FALSE(document.deck->notesHeaderFooter);
  // A master without a footer gets one back with the footer text, in the same
  // step and in its place among the others: the six kinds at their default
  // boxes are the default master again, as the saved master reads back.
  run(document, "notes_master_edit", R"({"placeholders":{"footer":false}})");
  run_look_steps(document, {{"header_footer_notes", R"({"footer":"y"})", R"("footer":"y")"}});
  EXPECT_FALSE(document.deck->notesMaster);
  run(document, "notes_master_edit", R"({"placeholders":{"header":false,"footer":false}})");
  run_look_steps(document, {{"header_footer_notes", R"({"header":"h"})", R"("header":"h")"}});
  // Two kinds were taken away and only the header came back with its text, so the master still
  // differs from the default and stays stored.
  ASSERT_TRUE(document.deck->notesMaster);
  std::vector<model::NotesPlaceholderKind> kinds;
  for (const model::NotesPlaceholder& p : document.deck->notesMaster->placeholders) kinds.push_back(p.kind);
  using K = model::NotesPlaceholderKind;
  // The header is back in first place, not added at the end, and the footer is still missing.
  EXPECT_EQ(kinds, (std::vector<K>{K::Header, K::Date, K::SlideImage, K::Body, K::PageNumber}));
}

// A footer added to a slide whose layout maps the scheme colours anew (a
// design's dark title slide) shows the master's text colour through that map,
// as the saved slide reads: light text on the dark title background.
TEST(HeaderFooter, AFooterReadsTheMastersColourThroughItsLayoutsMap) {
  // A new deck in the dune theme is used because the layout of its first slide has the colour map
  // this test needs.
  CoreDocument document = empty_document(testing::test_catalogue);
  run(document, "deck_new", R"({"themeId":"dune"})");
  ASSERT_TRUE(document.deck);
  const model::Slide& before = document.deck->slides[0];
  // No map of the slide's own is passed, so the result is what the layout gives.
  const model::ColorMapping map = catalogue::effective_color_map(*document.deck, before.layoutId, std::nullopt);
  // The test rests on this: if tx1 led to a dark colour here, the footer would say nothing about
  // the layout's map.
  ASSERT_EQ(map.tx1, "lt1");
  run_look_steps(document, {{"header_footer_set", R"({"footer":"x"})", ""}});
  // Looked up again after the request, which may have changed the slide.
  const model::Slide& slide = document.deck->slides[0];
  const model::TextElement* footer = nullptr;
  for (const model::Element& element : slide.elements) {
    const auto* text = std::get_if<model::TextElement>(&element);
    if (text && text->placeholder == model::PlaceholderKind::Footer) footer = text;
  }
  ASSERT_NE(footer, nullptr);
  // The colour itself is the theme's lt1. The reference keeps both names: lt1, where the map
  // leads, and tx1, the name that was mapped.
  EXPECT_EQ(footer->style.color, document.deck->theme.colors.lt1);
  EXPECT_EQ(footer->style.colorTheme, (model::ThemeColorRef{"lt1", {}, std::string("tx1")}));
}

}  // namespace
}  // namespace slides::document
