// Pictures, tables, ink strokes and kept frames patched in place, and the
// small patchers of fills, outlines, effect lists and locks.
#include <gtest/gtest.h>

#include "pptx/markup/markup_prefixes.h"
#include "pptx/write/new_elements.h"
#include "pptx/write/slide_writer.h"
#include "slide_save_support.h"

namespace slides::pptx {
namespace {

using testing::DeckFixture;
using testing::drawn;
using testing::element_of;
using testing::replaced;
using testing::save_slide;
using testing::with_video_timing;

// One box shared by the shapes and pictures below. Placed on the element itself, it keeps the
// layout from supplying the geometry.
const std::string kBox = R"(<a:xfrm><a:off x="0" y="0"/><a:ext cx="100" cy="100"/></a:xfrm>)";

// A fixture with image1.png (rId2) and image2.png (not related) and a video
// (rId3, rId4) beside slide 1.
DeckFixture media_fixture() {
  DeckFixture fixture;
  fixture.parts["/ppt/media/image1.png"] = "png1";
  fixture.parts["/ppt/media/image2.png"] = "png2";
  fixture.parts["/ppt/media/media1.mp4"] = "mp4";
  fixture.parts["/ppt/media/track1.vtt"] = "WEBVTT";
  // The ids up to rId4 are in use after this call, which is why the tests expect a relationship
  // added by a save to be rId5. The video has two relationships of different types to the same
  // file, as its markup refers to it in two ways.
  fixture.add_rels(testing::kSlideRels, {{"rId2", "image", "../media/image1.png"},
                                          {"rId3", "video", "../media/media1.mp4"},
                                          {"rId4", "http://schemas.microsoft.com/office/2007/relationships/media", "../media/media1.mp4"}});
  return fixture;
}

// Builds a picture with id 3, read back as slide1-3. The first argument goes inside the blip, the
// second inside p:nvPr.
std::string picture(std::string_view blip_inside = "", std::string_view media = "") {
  const std::string nv = media.empty() ? "<p:nvPr/>" : "<p:nvPr>" + std::string(media) + "</p:nvPr>";
  // The blip is self-closing when it has no content, so the tests cover both opening such a tag
  // and inserting into one that is already open.
  const std::string blip = blip_inside.empty() ? R"(<a:blip r:embed="rId2"/>)"
                                               : R"(<a:blip r:embed="rId2">)" + std::string(blip_inside) + "</a:blip>";
  return R"(<p:pic><p:nvPicPr><p:cNvPr id="3" name="P"/><p:cNvPicPr/>)" + nv + "</p:nvPicPr><p:blipFill>" + blip +
         R"(<a:stretch><a:fillRect/></a:stretch></p:blipFill><p:spPr>)" + kBox +
         R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr></p:pic>)";
}

// The plain link is rId3 and the extension embeds rId4. The trim start of 1000 gives the tests a
// value to change.
const std::string kVideo =
    R"(<a:videoFile r:link="rId3"/><p:extLst><p:ext uri="{DAA4B4D4-6D71-4841-9C94-3DE7FCFB9230}"><p14:media )"
    R"(xmlns:p14="http://schemas.microsoft.com/office/powerpoint/2010/main" r:embed="rId4"><p14:trim st="1000"/></p14:media></p:ext></p:extLst>)";

// A picture placeholder that takes its box from the first layout, on a
// slide beside a second layout without that placeholder.
DeckFixture placeholder_picture_fixture() {
  DeckFixture fixture = media_fixture();
  const std::string box = R"(<a:xfrm><a:off x="10" y="20"/><a:ext cx="30" cy="40"/></a:xfrm>)";
  // The placeholder is matched by its type pic and index 10, and its box 10, 20, 30, 40 exists
  // just here in the layout.
  fixture.parts["/ppt/slideLayouts/slideLayout1.xml"] = testing::layout_xml(
      "Picture", testing::placeholder_sp("2", R"(<p:ph type="pic" idx="10"/>)", "", "<p:spPr>" + box + "</p:spPr>"));
  fixture.parts["/ppt/slideLayouts/slideLayout2.xml"] = testing::layout_xml("Blank");
  fixture.parts["/ppt/slideLayouts/_rels/slideLayout2.xml.rels"] =
      testing::rels({{"rId1", "slideMaster", "../slideMasters/slideMaster1.xml"}});
  // A second layout has to be reachable in three ways: its own relationship to the master, the
  // master's relationship to it, and an entry in the master's layout list below.
  fixture.add_rels("/ppt/slideMasters/_rels/slideMaster1.xml.rels",
                   {{"rId3", "slideLayout", "../slideLayouts/slideLayout2.xml"}});
  fixture.replace("/ppt/slideMasters/slideMaster1.xml", R"(<p:sldLayoutId id="2147483649" r:id="rId1"/>)",
                  R"(<p:sldLayoutId id="2147483649" r:id="rId1"/><p:sldLayoutId id="2147483650" r:id="rId3"/>)");
  return fixture;
}

TEST(PictureSteps, ABoxLeftToTheLayoutIsWrittenWhenTheSlideChangesLayout) {
  const std::string tree =
      R"(<p:pic><p:nvPicPr><p:cNvPr id="3" name="P"/><p:cNvPicPr/><p:nvPr><p:ph type="pic" idx="10"/></p:nvPr></p:nvPicPr>)"
      R"(<p:blipFill><a:blip r:embed="rId2"/><a:stretch><a:fillRect/></a:stretch></p:blipFill><p:spPr/></p:pic>)";
  auto moved = save_slide(placeholder_picture_fixture(), tree, [](model::Slide& s) {
    // The picture's own p:spPr is empty, so this box can have come just from the layout. It is
    // checked before the move, as the model's value is what the save has to write.
    ASSERT_EQ(element_of<model::PictureElement>(s, "slide1-3").transform, (model::Transform{10, 20, 30, 40, 0}));
    s.layoutId = "slideLayout2";
  });
  // The second layout has no such placeholder, so without an explicit box the picture would lose
  // its position and size.
  EXPECT_NE(moved.after().find(R"(<a:off x="10" y="20"/><a:ext cx="30" cy="40"/>)"), std::string::npos)
      << moved.after();
  const model::Deck back = testing::read_deck_of(moved.saved.outcome.bytes);
  // Reading the file again has to give the picture as the slide's single element.
  ASSERT_EQ(back.slides.at(0).elements.size(), 1u) << "the picture keeps its place on the new layout";

  // On its own layout the box stays with the layout.
  auto kept = save_slide(placeholder_picture_fixture(), tree, [](model::Slide& s) {
    // Changes something unrelated to the box, so the picture is patched while its position stays
    // inherited.
    element_of<model::PictureElement>(s, "slide1-3").altText = "x";
  });
  // Writing the inherited box here would cut the picture off from later changes to its layout.
  EXPECT_EQ(kept.after().find("<a:xfrm"), std::string::npos) << kept.after();
}

// A placeholder's text size lives in its runs: a new style size (a reset
// back to what the layout gives) rewrites them, and the text reads back in it.
TEST(TextSteps, APlaceholderSizeChangeRewritesItsRuns) {
  // Sizes in the markup are hundredths of a point: sz="2000" is read as 20.0, and 32.0 has to be
  // written as 3200.
  const std::string tree = testing::placeholder_sp(
      "3", R"(<p:ph idx="1"/>)", R"(<a:p><a:r><a:rPr lang="en" sz="2000"/><a:t>ab</a:t></a:r></a:p>)",
      "<p:spPr>" + kBox + "</p:spPr>");
  auto resized = save_slide(tree, [](model::Slide& s) {
    auto& text = element_of<model::TextElement>(s, "slide1-3");
    ASSERT_EQ(text.style.fontSize, 20.0);
    // Just the style is changed and the runs are left as read, so the writer has to carry the size
    // into them.
    text.style.fontSize = 32.0;
  });
  EXPECT_NE(resized.after().find(R"(sz="3200")"), std::string::npos) << resized.after();
  const model::Deck back = testing::read_deck_of(resized.saved.outcome.bytes);
  EXPECT_EQ(std::get<model::TextElement>(back.slides.at(0).elements.at(0)).style.fontSize, 32.0);
}

// A package read takes a text's style from its plain runs, never from a
// field: a style gradient over fields alone is reported as unsaved, on a new
// text and on a patched one; a plain character carries it.
TEST(TextSteps, AStyleGradientOrOutlineOverFieldsAloneIsUnsaved) {
  model::BackgroundGradient gradient;
  gradient.gradient.stops = {{0.0, "#FF0000", std::nullopt}, {100.0, "#0000FF", std::nullopt}};
  // Makes a text that ends in a date field. An empty first argument leaves the field as the single
  // run; "x" puts one plain run before it. The run texts together always equal the text.
  const auto with_field = [&](model::TextElement& text, std::string plain) {
    text.text = plain + "today";
    model::TextRun field;
    field.text = "today";
    field.field = "datetime4";
    text.runs = plain.empty() ? std::vector<model::TextRun>{field}
                              : std::vector<model::TextRun>{model::TextRun{plain}, field};
    text.style.gradient = gradient;
    // The colour equals the gradient's first stop, so it cannot cause a note of its own and a note
    // seen here is due to the field.
    text.style.color = "#FF0000";
  };
  // The expected note names the slide, the kind of loss and the element. The patched and the added
  // text share the id slide1-3, so one value serves both.
  const std::vector<LoadNote> unsaved{{"slide1", "text-style", "slide1-3"}};
  const std::string tree = testing::placeholder_sp("3", R"(<p:ph idx="1"/>)", R"(<a:p><a:r><a:t>ab</a:t></a:r></a:p>)",
                                                   "<p:spPr>" + kBox + "</p:spPr>");
  EXPECT_EQ(save_slide(tree, [&](model::Slide& s) { with_field(element_of<model::TextElement>(s, "slide1-3"), ""); })
                .notes(),
            unsaved);
  // A single plain character before the field is enough for the gradient to be saved without a
  // note.
  EXPECT_TRUE(save_slide(tree, [&](model::Slide& s) { with_field(element_of<model::TextElement>(s, "slide1-3"), "x"); })
                  .notes()
                  .empty());
  // Starts from an empty slide, so the text goes through the path for new elements and not through
  // patching.
  auto added = save_slide("", [&](model::Slide& s) {
    model::TextElement text;
    text.id = "slide1-3";
    text.transform = model::Transform{0, 0, 100, 100, 0};
    with_field(text, "");
    s.elements.push_back(std::move(text));
  });
  EXPECT_EQ(added.notes(), unsaved);
  // So is an outline, which only an empty text's paragraph end carries.
  EXPECT_EQ(save_slide(tree,
                       [&](model::Slide& s) {
                         auto& text = element_of<model::TextElement>(s, "slide1-3");
                         // Reuses the field text, then drops the gradient so that the outline is
                         // the one property that cannot be stored.
                         with_field(text, "");
                         text.style.gradient.reset();
                         text.style.outline = model::ShapeLine{"#FF0000", 9525, "solid"};
                       })
                .notes(),
            unsaved);
}

// The letters hold one fill: a style colour other than its gradient's first
// stop, which a read gives as the colour, is reported as unsaved, on an empty
// placeholder whose paragraph end keeps the gradient and on a new text alike;
// the first stop's colour is saved.
TEST(TextSteps, AStyleColourBesideItsGradientIsUnsaved) {
  model::BackgroundGradient gradient;
  gradient.gradient.stops = {{0.0, "#FF0000", std::nullopt}, {100.0, "#0000FF", std::nullopt}};
  const std::vector<LoadNote> unsaved{{"slide1", "text-style", "slide1-3"}};
  // The source has no run, just a paragraph end with a gradient fill. Stop positions are
  // thousandths of a percent in the markup, so the model's 100.0 corresponds to pos="100000".
  const std::string end =
      R"(<a:p><a:endParaRPr><a:gradFill><a:gsLst><a:gs pos="0"><a:srgbClr val="FF0000"/></a:gs>)"
      R"(<a:gs pos="100000"><a:srgbClr val="0000FF"/></a:gs></a:gsLst><a:lin ang="0" scaled="1"/></a:gradFill></a:endParaRPr></a:p>)";
  const std::string tree = testing::placeholder_sp("3", R"(<p:ph idx="1"/>)", end, "<p:spPr>" + kBox + "</p:spPr>");
  struct Case {
    std::string_view what;
    std::string text;
    std::string color;
    bool noted;
  };
  // The first case has no letters and relies on the paragraph end, the other two have letters; the
  // colour matches the first stop in the middle case alone.
  const Case cases[] = {
      {"an empty text in another colour", "", "#FFFFFF", true},
      {"a text in the first stop's colour", "ab", "#FF0000", false},
      {"a text in another colour", "ab", "#FFFFFF", true},
  };
  for (const Case& c : cases) {
    const auto styled = [&](model::TextElement& text) {
      text.text = c.text;
      // Leaves no run formatting behind that could state a colour itself.
      text.runs.clear();
      text.style.gradient = gradient;
      text.style.color = c.color;
      // With the theme link kept, the colour would count as following the theme. Clearing it makes
      // the plain value the one to be saved.
      text.style.colorTheme.reset();
    };
    const auto patched = save_slide(tree, [&](model::Slide& s) { styled(element_of<model::TextElement>(s, "slide1-3")); });
    EXPECT_EQ(patched.notes(), c.noted ? unsaved : std::vector<LoadNote>{}) << c.what << "\n" << patched.after();
    const auto added = save_slide("", [&](model::Slide& s) {
      model::TextElement text;
      text.id = "slide1-3";
      text.transform = model::Transform{0, 0, 100, 100, 0};
      styled(text);
      s.elements.push_back(std::move(text));
    });
    // For a new text the notes are checked only when it has letters; the empty case is an
    // expectation on the patched placeholder.
    if (!c.text.empty()) {
      EXPECT_EQ(added.notes(), c.noted ? unsaved : std::vector<LoadNote>{}) << c.what;
    }
  }
}

// A text's runs state a colour only where it differs from the style's, so a
// colour given to the style itself (a gallery style) is stated by the runs
// that have none, placeholder and text box alike; a colour the placeholder
// inherits is left to its layout, also where it takes the place of one the
// source states; a colour that follows the theme colour its markup names is
// not rewritten.
TEST(TextSteps, AStyleColourOfItsOwnIsStatedByTheRunsAnInheritedOneIsNot) {
  // Returns a copy of the slide's first element after a full read of the saved bytes, so the
  // checks see what a reader gets and not the edited model.
  const auto read_back = [](const auto& saved) {
    const model::Deck back = testing::read_deck_of(saved.saved.outcome.bytes);
    return std::get<model::TextElement>(back.slides.at(0).elements.at(0));
  };
  const auto body = [](std::string_view fill) {
    return R"(<a:p><a:r><a:rPr lang="en">)" + std::string(fill) + R"(</a:rPr><a:t>ab</a:t></a:r></a:p>)";
  };
  const std::string plain = testing::placeholder_sp("3", R"(<p:ph idx="1"/>)", body(""), "<p:spPr>" + kBox + "</p:spPr>");
  const std::string red = testing::placeholder_sp("3", R"(<p:ph idx="1"/>)",
                                                  body(R"(<a:solidFill><a:srgbClr val="FF0000"/></a:solidFill>)"),
                                                  "<p:spPr>" + kBox + "</p:spPr>");
  // The three sources differ in where the colour comes from: a placeholder without one, a
  // placeholder whose run states red, and a text box.
  for (const std::string& tree : {plain, red, testing::text_box("3", "ab", kBox)}) {
    // Keeps the runs as they were read, to be compared with those of the second read.
    std::vector<model::TextRun> runs;
    auto styled = save_slide(tree, [&](model::Slide& s) {
      auto& text = std::get<model::TextElement>(s.elements.at(0));
      text.style.color = "#123456";
      // The new colour is a value of its own, so the link to a theme colour must not remain beside
      // it.
      text.style.colorTheme.reset();
      runs = text.runs;
    });
    // Also holds for the red source: the stated red was read as the style's colour, and the run
    // has nothing that differs from it.
    for (const model::TextRun& run : runs) EXPECT_FALSE(run.color.has_value());
    EXPECT_TRUE(styled.notes().empty()) << styled.after();
    EXPECT_NE(styled.after().find(R"(<a:srgbClr val="123456"/>)"), std::string::npos) << styled.after();
    const model::TextElement back = read_back(styled);
    EXPECT_EQ(back.style.color, "#123456") << styled.after();
    // The runs now state the colour in the markup, yet the model's runs must read the same as
    // before, so the reader has folded the colour back into the style.
    EXPECT_EQ(back.runs, runs) << styled.after();
  }

  model::TextStyle inherited;
  // Saves without a change to the slide; the call serves to capture the style that the placeholder
  // gets from its layout.
  save_slide(plain, [&](model::Slide& s) { inherited = std::get<model::TextElement>(s.elements.at(0)).style; });
  // Guards the next step: if the inherited colour were red as well, its return could not be told
  // from no change.
  ASSERT_NE(inherited.color, "#FF0000");
  auto restored = save_slide(red, [&](model::Slide& s) {
    auto& text = std::get<model::TextElement>(s.elements.at(0));
    ASSERT_EQ(text.style.color, "#FF0000");
    // Puts back both the colour and its theme link, as the two together make the style equal to
    // the inherited one.
    text.style.color = inherited.color;
    text.style.colorTheme = inherited.colorTheme;
  });
  // The run's own red fill has to be gone, so that the layout decides the colour again.
  EXPECT_EQ(restored.after().find("FF0000"), std::string::npos) << restored.after();
  EXPECT_EQ(read_back(restored).style.color, inherited.color) << restored.after();
  EXPECT_EQ(read_back(restored).style.colorTheme, inherited.colorTheme) << restored.after();

  const std::string linked = testing::placeholder_sp(
      "3", R"(<p:ph idx="1"/>)", body(R"(<a:solidFill><a:schemeClr val="accent1"/></a:solidFill>)"),
      "<p:spPr>" + kBox + "</p:spPr>");
  auto followed = save_slide(linked, [](model::Slide& s) {
    auto& text = std::get<model::TextElement>(s.elements.at(0));
    ASSERT_TRUE(text.style.colorTheme.has_value());
    // Changes the value but keeps colorTheme, so the theme name wins over the value and the markup
    // stays with accent1.
    text.style.color = "#010203";
  });
  EXPECT_NE(followed.after().find(R"(<a:schemeClr val="accent1"/>)"), std::string::npos) << followed.after();
  EXPECT_EQ(followed.after().find("010203"), std::string::npos) << followed.after();
}

TEST(PictureSteps, TransparencyCropAndPicture) {
  auto alpha = save_slide(media_fixture(), picture(), [](model::Slide& s) {
    element_of<model::PictureElement>(s, "slide1-3").alpha = 50;
  });
  // Alpha is a percentage in the model and thousandths of a percent in the markup: 50 becomes
  // 50000. Comparing the whole slide shows that nothing else moved.
  EXPECT_EQ(alpha.after(), replaced(alpha.before, R"(<a:blip r:embed="rId2"/>)",
                                    R"(<a:blip r:embed="rId2"><a:alphaModFix amt="50000"/></a:blip>)"));

  auto cropped = save_slide(media_fixture(), picture("<a:lum/>"), [](model::Slide& s) {
    auto& pic = element_of<model::PictureElement>(s, "slide1-3");
    pic.crop = model::Crop{0.25, 0, 0, 0};
    pic.alpha = 40;
  });
  // The transparency goes ahead of the a:lum already in the blip, and the crop follows the closed
  // blip. A crop of 0.25 on the left becomes l="25000", and the sides at 0 are not written.
  EXPECT_EQ(cropped.after(), replaced(cropped.before, R"(<a:blip r:embed="rId2"><a:lum/></a:blip>)",
                                      R"(<a:blip r:embed="rId2"><a:alphaModFix amt="40000"/><a:lum/></a:blip><a:srcRect l="25000"/>)"));

  // Another image: one image relationship more, and only r:embed changes.
  auto swapped = save_slide(media_fixture(), picture(), [](model::Slide& s) {
    // The model names an image by its part name. This one is in the package but has no
    // relationship from the slide yet.
    element_of<model::PictureElement>(s, "slide1-3").mediaId = "/ppt/media/image2.png";
  });
  EXPECT_EQ(swapped.after(), replaced(swapped.before, R"(r:embed="rId2")", R"(r:embed="rId5")"));
  EXPECT_NE(swapped.saved.part(testing::kSlideRels).find(R"(Id="rId5")"), std::string::npos);

  auto missing = save_slide(media_fixture(), picture(), [](model::Slide& s) {
    element_of<model::PictureElement>(s, "slide1-3").mediaId = "/ppt/media/image9.png";
  });
  // The picture keeps its old image when the new one is not in the package, as a relationship to
  // it would lead nowhere.
  EXPECT_EQ(missing.after(), missing.before);
  EXPECT_EQ(missing.notes(), (std::vector<LoadNote>{{"slide1", "picture-media-missing", "slide1-3"}}));
}

TEST(PictureSteps, MediaSettingsRewriteTheMediaExtensionAndTheTimingOnly) {
  auto trimmed = save_slide(media_fixture(), picture("", kVideo), [](model::Slide& s) {
    auto& media = *element_of<model::PictureElement>(s, "slide1-3").media;
    media.trimStart = 2500;
    // A caption track needs a relationship from the slide to its file, so this change reaches
    // beyond the media extension.
    media.captions.push_back({"{00000000-0000-4000-8000-000000000001}", "English", "en", "/ppt/media/track1.vtt"});
  });
  // The expected text is the original slide with the video timing added and the trim element
  // replaced. The tracks go into an extension list inside p14:media, after the trim, and refer to
  // the captions by the new rId5.
  EXPECT_EQ(trimmed.after(),
            replaced(with_video_timing(trimmed.before), R"(r:embed="rId4"><p14:trim st="1000"/></p14:media>)",
                     R"(r:embed="rId4"><p14:trim st="2500"/><p14:extLst><p:ext uri="{3AFAAA56-56D3-431D-BCD4-E75A35582382}">)"
                     R"(<p173:tracksInfo xmlns:p173="http://schemas.microsoft.com/office/powerpoint/2017/3/main" displayLoc="media"><p173:trackLst>)"
                     R"(<p173:track id="{00000000-0000-4000-8000-000000000001}" label="English" lang="en" r:embed="rId5"/>)"
                     R"(</p173:trackLst></p173:tracksInfo></p:ext></p14:extLst></p14:media>)"));
  auto replaced_video = save_slide(media_fixture(), picture("", kVideo), [](model::Slide& s) {
    element_of<model::PictureElement>(s, "slide1-3").media->mediaId = "/ppt/media/media2.mp4";
  });
  // The video itself stays and the change is reported in a note; the timing is written all the
  // same.
  EXPECT_EQ(replaced_video.after(), with_video_timing(replaced_video.before));
  EXPECT_EQ(replaced_video.notes(), (std::vector<LoadNote>{{"slide1", "media-replace", "slide1-3"}}));
}

// Media markup of a part under other prefixes: the media extension keeps the
// prefix its start tag has, and a media node of a slide that binds
// PresentationML to another prefix stays in the timing written again.
TEST(PictureSteps, MediaMarkupUnderOtherPrefixes) {
  // Renaming covers the element names alone, so the namespace declaration is changed in a step of
  // its own. Without it the new prefix would be undeclared.
  std::string video = markup::rename_tag_prefix(kVideo, "p14:", "x14:");
  video = replaced(video, "xmlns:p14=", "xmlns:x14=");
  DeckFixture fixture = media_fixture();
  // The timing is added before the renaming, so its elements end up under the other prefix too and
  // the writer has to recognise them there.
  std::string slide = with_video_timing(testing::slide_xml(picture("", video)));
  slide = markup::rename_tag_prefix(slide, "p:", "pml:");
  slide = replaced(slide, "xmlns:p=", "xmlns:pml=");
  fixture.parts[testing::kSlidePart] = slide;
  // The slide is put into the fixture as a whole and saved through save_with, because its root
  // declares the other prefix as well.
  const testing::Saved saved = testing::save_with(fixture, [](model::Deck& deck) {
    auto& media = *element_of<model::PictureElement>(deck.slides[0], "slide1-3").media;
    media.trimStart = 2500;
    media.mute = true;
  });
  const std::string after = saved.part(testing::kSlidePart);
  // The relationship rId4 and the prefix x14 stay, and just the trim start is new.
  EXPECT_NE(after.find(R"(r:embed="rId4"><x14:trim st="2500"/></x14:media>)"), std::string::npos) << after;
  // Mute is an attribute of the media node in the timing, not of the media extension, so the two
  // settings land in different places of the slide.
  EXPECT_NE(after.find(R"(<pml:video><pml:cMediaNode mute="1"><pml:cTn id="2" fill="hold" display="0">)"),
            std::string::npos)
      << after;
  // One element written with a fixed p: prefix would leave the slide with an undeclared prefix.
  EXPECT_EQ(after.find("<p:"), std::string::npos) << after;
  EXPECT_TRUE(saved.outcome.unsaved.empty());
  const model::Deck back = testing::read_deck_of(saved.outcome.bytes);
  model::Slide read = back.slides.at(0);
  const auto& media = *element_of<model::PictureElement>(read, "slide1-3").media;
  EXPECT_EQ(media.trimStart, std::optional<uint32_t>(2500));
  EXPECT_EQ(media.mute, std::optional<bool>(true));
}

// One row of two equal cells. The column widths add up to the frame's 200, but the row height of
// 50 does not match the frame's 100.
std::string table(std::string_view cell_inside = "<a:txBody><a:bodyPr/><a:p><a:r><a:t>a</a:t></a:r></a:p></a:txBody><a:tcPr/>",
                  std::string_view frame_xfrm = R"(<p:xfrm><a:off x="10" y="20"/><a:ext cx="200" cy="100"/></p:xfrm>)") {
  const std::string cell = "<a:tc>" + std::string(cell_inside) + "</a:tc>";
  return R"(<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id="4" name="T"/><p:cNvGraphicFramePr/><p:nvPr/></p:nvGraphicFramePr>)" +
         std::string(frame_xfrm) +
         R"(<a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/table"><a:tbl><a:tblPr firstRow="1"/>)"
         R"(<a:tblGrid><a:gridCol w="100"/><a:gridCol w="100"/></a:tblGrid><a:tr h="50">)" +
         cell + cell + "</a:tr></a:tbl></a:graphicData></a:graphic></p:graphicFrame>";
}

TEST(TableSteps, AnUnchangedGridIsPatchedCellByCell) {
  auto widths = save_slide(table(), [](model::Slide& s) {
    auto& t = element_of<model::TableElement>(s, "slide1-4");
    t.columns[1] = 150;
    t.rows[0].height = 60;
    t.rows[0].cells[1].text = "b";
  });
  // The closing a:tblGrid is part of the searched text so that it matches the second column and
  // not the first, whose markup is the same.
  std::string expected = replaced(widths.before, R"(<a:gridCol w="100"/></a:tblGrid>)", R"(<a:gridCol w="150"/></a:tblGrid>)");
  expected = replaced(expected, R"(<a:tr h="50">)", R"(<a:tr h="60">)");
  // Starts at the end of the first cell for the same reason: both cells read alike, and just the
  // second may become "b".
  const std::string second_cell = "</a:tc><a:tc><a:txBody><a:bodyPr/><a:p><a:r><a:t>a</a:t>";
  EXPECT_EQ(widths.after(), replaced(expected, second_cell, "</a:tc><a:tc><a:txBody><a:bodyPr/><a:p><a:r><a:t>b</a:t>"));

  // Table looks and cell fills are written in place whatever else changes.
  auto looks = save_slide(table(), [](model::Slide& s) {
    auto& t = element_of<model::TableElement>(s, "slide1-4");
    t.bandRow = true;
    t.firstRow = false;
    t.style = "{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}";
    // A fill is an optional inside a settable value. An inner colour is written as a solid fill,
    // while a set value with nothing inside means no fill and becomes a:noFill.
    t.rows[0].cells[0].fill = std::optional<std::string>("#FF0000");
    t.rows[0].cells[1].fill = std::optional<std::string>();
  });
  // Turning firstRow off removes the attribute instead of writing 0. The style id is element
  // content, so the self-closing a:tblPr has to be opened.
  std::string styled = replaced(looks.before, R"(<a:tblPr firstRow="1"/>)",
                                R"(<a:tblPr bandRow="1"><a:tableStyleId>{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}</a:tableStyleId></a:tblPr>)");
  // The text after the tag tells the two cells apart: the first is followed by another cell, the
  // second by the end of the row.
  styled = replaced(styled, "</a:txBody><a:tcPr/></a:tc><a:tc>",
                    R"(</a:txBody><a:tcPr><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill></a:tcPr></a:tc><a:tc>)");
  styled = replaced(styled, "</a:txBody><a:tcPr/></a:tc></a:tr>", "</a:txBody><a:tcPr><a:noFill/></a:tcPr></a:tc></a:tr>");
  EXPECT_EQ(looks.after(), styled);
  EXPECT_TRUE(looks.notes().empty());
  model::Slide read = testing::read_deck_of(looks.saved.outcome.bytes).slides.at(0);
  const auto& back = element_of<model::TableElement>(read, "slide1-4");
  EXPECT_EQ(back.style, std::optional<std::string>("{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}"));
  EXPECT_TRUE(back.bandRow);
  EXPECT_FALSE(back.firstRow);
  EXPECT_EQ(back.rows[0].cells[0].fill, model::Settable<std::string>(std::optional<std::string>("#FF0000")));
  // The explicit absence of a fill has to come back as a set value, distinct from a cell that says
  // nothing about its fill.
  EXPECT_EQ(back.rows[0].cells[1].fill, model::Settable<std::string>(std::optional<std::string>()));

  // A cell without a text body cannot take text.
  auto bodiless = save_slide(table("<a:tcPr/>"), [](model::Slide& s) {
    element_of<model::TableElement>(s, "slide1-4").rows[0].cells[0].text = "x";
  });
  // The slide must stay as it was, with the lost text reported in a single note.
  EXPECT_EQ(bodiless.after(), bodiless.before);
  ASSERT_EQ(bodiless.notes().size(), 1u);
  EXPECT_EQ(bodiless.notes()[0].kind, "table-cell-text");
}

TEST(TableSteps, AnotherGridRewritesTheTableAndMovingTheFrameSetsItsOffset) {
  // The cells have a left border in their markup. Once the grid changes, the table is written
  // anew, and the save reports the formatting with a note.
  auto grown = save_slide(table(R"(<a:txBody><a:bodyPr/><a:p/></a:txBody><a:tcPr><a:lnL><a:noFill/></a:lnL></a:tcPr>)"),
                          [](model::Slide& s) {
                            auto& t = element_of<model::TableElement>(s, "slide1-4");
                            // Copies the first row, so the new one has the same height of 50 and
                            // its start tag can be looked for after the first row's end.
                            t.rows.push_back(t.rows[0]);
                          });
  EXPECT_NE(grown.after().find(R"(</a:tr><a:tr h="50">)"), std::string::npos);
  EXPECT_EQ(grown.notes(), (std::vector<LoadNote>{{"slide1", "table-format", "slide1-4"}}));

  auto moved = save_slide(table(), [](model::Slide& s) {
    element_of<model::TableElement>(s, "slide1-4").transform.x = 30;
  });
  // The whole box follows the model, whose height is the rows' (the frame said 100).
  EXPECT_EQ(moved.after(), replaced(moved.before, R"(<a:off x="10" y="20"/><a:ext cx="200" cy="100"/>)",
                                    R"(<a:off x="30" y="20"/><a:ext cx="200" cy="50"/>)"));
}

const std::string kInkRels = "http://schemas.microsoft.com/office/2011/relationships/inkXml";

// The ink has just a Choice branch and no Fallback. Its id 5 gives slide1-5, and rId6 is the
// relationship that ink_fixture adds; the two belong together.
std::string ink_shape() {
  return R"(<mc:AlternateContent xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006">)"
         R"(<mc:Choice xmlns:p14="http://schemas.microsoft.com/office/powerpoint/2010/main" Requires="p14">)"
         R"(<p:contentPart p14:bwMode="auto" r:id="rId6"><p14:nvContentPartPr><p14:cNvPr id="5" name="Ink 5"/>)"
         R"(<p14:cNvContentPartPr/><p14:nvPr/></p14:nvContentPartPr><p14:xfrm><a:off x="10" y="10"/><a:ext cx="100" cy="100"/></p14:xfrm>)"
         R"(</p:contentPart></mc:Choice></mc:AlternateContent>)";
}

// The resolution is 360000 units per centimetre, which is the number of EMU in a centimetre, so
// one unit of the trace equals one EMU. The channels run from 0 to 100, matching the frame's
// extent of 100 by 100.
DeckFixture ink_fixture() {
  DeckFixture fixture;
  fixture.parts["/ppt/ink/ink1.xml"] =
      R"(<inkml:ink xmlns:inkml="http://www.w3.org/2003/InkML"><inkml:definitions><inkml:context xml:id="ctx0"><inkml:inkSource xml:id="inkSrc0">)"
      R"(<inkml:traceFormat><inkml:channel name="X" type="integer" min="0" max="100" units="cm"/><inkml:channel name="Y" type="integer" min="0" max="100" units="cm"/></inkml:traceFormat>)"
      R"(<inkml:channelProperties><inkml:channelProperty channel="X" name="resolution" value="360000" units="1/cm"/><inkml:channelProperty channel="Y" name="resolution" value="360000" units="1/cm"/></inkml:channelProperties>)"
      R"(</inkml:inkSource></inkml:context><inkml:brush xml:id="br0"><inkml:brushProperty name="width" value="0.1" units="cm"/><inkml:brushProperty name="height" value="0.1" units="cm"/>)"
      R"(<inkml:brushProperty name="color" value="#FF0000"/></inkml:brush></inkml:definitions><inkml:trace contextRef="#ctx0" brushRef="#br0">0 0, 10 10</inkml:trace></inkml:ink>)";
  fixture.add_rels(testing::kSlideRels, {{"rId6", kInkRels, "../ink/ink1.xml"}});
  return fixture;
}

TEST(InkSteps, MovingInkWritesItsTransformAndNewStrokesItsPart) {
  auto moved = save_slide(ink_fixture(), ink_shape(), [](model::Slide& s) {
    element_of<model::InkElement>(s, "slide1-5").transform.x = 20;
  });
  EXPECT_EQ(moved.after(), replaced(moved.before, R"(<a:off x="10" y="10"/>)", R"(<a:off x="20" y="10"/>)"));
  // A move is a matter of the frame on the slide; the strokes are stored apart from it and their
  // part must not be written again.
  EXPECT_EQ(moved.saved.outcome.touched, std::vector<std::string>{testing::kSlidePart});

  auto drawn_more = save_slide(ink_fixture(), ink_shape(), [](model::Slide& s) {
    auto& ink = element_of<model::InkElement>(s, "slide1-5");
    // The point lies within the 0 to 100 range and is expected unscaled at the end of the trace,
    // after the points already there.
    ink.points.push_back({20, 20});
    ink.color = "accent2";
  });
  // The opposite of the move: the slide stays as it is and just the ink part is written.
  EXPECT_EQ(drawn_more.after(), drawn_more.before);
  EXPECT_EQ(drawn_more.saved.outcome.touched, std::vector<std::string>{"/ppt/ink/ink1.xml"});
  const std::string part = drawn_more.saved.part("/ppt/ink/ink1.xml");
  EXPECT_NE(part.find(R"(<inkml:annotation type="themeColor">accent2</inkml:annotation>)"), std::string::npos);
  // The colour appears twice: as the name accent2 in an annotation, which keeps the link to the
  // theme, and as the value the theme gives it, in the brush.
  EXPECT_NE(part.find(R"(<inkml:brushProperty name="color" value="#ED7D31"/>)"), std::string::npos);
  EXPECT_NE(part.find("20 20</inkml:trace>"), std::string::npos);
}

// A theme colour of ink is written as the theme of the slide's master gives
// it, on a deck whose masters draw with two themes; a colour of its own as
// it is.
TEST(InkSteps, AThemeColourOfInkIsWrittenAsTheSlidesThemeGivesIt) {
  model::Deck deck;
  deck.theme.id = "main";
  deck.theme.colors.accent2 = "#ED7D31";
  // A copy of the main theme that differs in its id and in accent2, so a lookup that stops at the
  // deck's main theme gives the wrong value for the second master.
  model::Theme other = deck.theme;
  other.id = "other";
  other.colors.accent2 = "#C82323";
  deck.masterThemes.push_back(other);
  // Builds a chain for both themes: the layout names its master and the master names its theme, as
  // with on-m2, m2 and other.
  for (const auto& [master, theme] : {std::pair{"m1", "main"}, std::pair{"m2", "other"}}) {
    model::Master m;
    m.id = master;
    m.themeId = theme;
    deck.masters.push_back(m);
    model::Layout layout;
    layout.id = std::string("on-") + master;
    layout.masterId = master;
    deck.layouts.push_back(layout);
  }
  // Just the deck is set here, as the colour lookup is called on its own without a save.
  SlideWriterContext writers;
  writers.deck = &deck;
  const struct {
    std::string layout, color, value;
    // The theme colour's name where the ink uses one; for a literal colour such as #123456 there
    // is none and the value passes through.
    std::optional<std::string> slot;
  } cases[] = {
      {"on-m1", "accent2", "#ED7D31", "accent2"},
      {"on-m2", "accent2", "#C82323", "accent2"},
      {"on-m2", "#123456", "#123456", std::nullopt},
  };
  for (const auto& c : cases) {
    const InkColor ink = ink_color(writers, c.layout, c.color);
    EXPECT_EQ(ink.value, c.value) << c.layout << " " << c.color;
    EXPECT_EQ(ink.slot, c.slot) << c.layout << " " << c.color;
  }
}

TEST(KeptFrames, AMovedChartFrameTakesItsNewOffset) {
  DeckFixture fixture;
  // An empty chart space is enough, because the test moves the frame and does not edit the chart.
  fixture.parts["/ppt/charts/chart1.xml"] = R"(<c:chartSpace xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart"/>)";
  fixture.add_rels(testing::kSlideRels, {{"rId7", "chart", "../charts/chart1.xml"}});
  const std::string frame =
      R"(<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id="6" name="Chart"/><p:cNvGraphicFramePr/><p:nvPr/></p:nvGraphicFramePr>)"
      R"(<p:xfrm><a:off x="1" y="2"/><a:ext cx="300" cy="200"/></p:xfrm><a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/chart">)"
      R"(<c:chart xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart" r:id="rId7"/></a:graphicData></a:graphic></p:graphicFrame>)";
  auto moved = save_slide(fixture, frame, [](model::Slide& s) {
    // The chart is held as an opaque element: its frame can be changed through the model while its
    // content is kept as it stands.
    auto& chart = element_of<model::OpaqueElement>(s, "slide1-6");
    chart.transform.y = 5;
    chart.transform.rotation = 0.5;
  });
  // Angles in the markup are 60000ths of a degree, so 0.5 becomes rot="30000", placed on p:xfrm.
  // The extent and the chart reference are unchanged.
  EXPECT_EQ(moved.after(), replaced(moved.before, R"(<p:xfrm><a:off x="1" y="2"/>)", R"(<p:xfrm rot="30000"><a:off x="1" y="5"/>)"));
}

// The search moves on by one character after a hit, so overlapping hits would count as well. An
// empty piece must not be passed, as it matches at every position.
size_t count_of(std::string_view text, std::string_view piece) {
  size_t n = 0;
  for (size_t at = text.find(piece); at != std::string_view::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

TEST(KeptFrames, AnEquationInAlternateContentTakesItsDescriptionAndFlagsInEveryBranch) {
  // Makes the same equation shape for both branches. The lock markup is the one thing that varies.
  const auto branch = [](std::string_view locks) {
    return R"(<p:sp><p:nvSpPr><p:cNvPr id="7" name="Equation"/><p:cNvSpPr txBox="1">)" + std::string(locks) +
           R"(</p:cNvSpPr><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm><a:off x="1" y="2"/><a:ext cx="300" cy="200"/></a:xfrm>)"
           R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr><p:txBody><a:bodyPr/><a:p><a14:m>)"
           R"(<m:oMathPara xmlns:m="http://schemas.openxmlformats.org/officeDocument/2006/math"><m:oMath><m:r><m:t>x=1</m:t>)"
           R"(</m:r></m:oMath></m:oMathPara></a14:m></a:p></p:txBody></p:sp>)";
  };
  // The Choice branch has no locks and the Fallback already has noTextEdit, so one save has to
  // create the lock element in one place and add to an existing one in the other.
  const std::string block =
      R"(<mc:AlternateContent xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006">)"
      R"(<mc:Choice xmlns:a14="http://schemas.microsoft.com/office/drawing/2010/main" Requires="a14">)" + branch("") +
      R"(</mc:Choice><mc:Fallback xmlns:a14="http://schemas.microsoft.com/office/drawing/2010/main">)" +
      branch(R"(<a:spLocks noTextEdit="1"/>)") + "</mc:Fallback></mc:AlternateContent>";
  auto described = save_slide(block, [](model::Slide& s) {
    auto& equation = element_of<model::OpaqueElement>(s, "slide1-7");
    ASSERT_EQ(equation.part, model::OpaqueKind::Equation);
    equation.altText = "An equation";
    equation.hidden = true;
    equation.noSelect = true;
  });
  const std::string after = described.after();
  // Exactly two hits mean that both branches agree. If one were skipped, the description would
  // depend on which branch a program chooses to show.
  EXPECT_EQ(count_of(after, R"(<p:cNvPr hidden="1" descr="An equation" id="7" name="Equation"/>)"), 2u) << after;
  // The model's noSelect is written as the noGrp lock.
  EXPECT_EQ(count_of(after, R"(noGrp="1")"), 2u) << after;
  EXPECT_TRUE(described.notes().empty());
}

TEST(PropertyPatchers, NewChildrenFindTheirPlaceOrANote) {
  // An empty spPr of a shape has no geometry for a fill, but takes effects and outlines as its last children.
  const std::string empty = R"(<p:sp><p:nvSpPr><p:cNvPr id="2" name="Box"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr><p:spPr/>)"
                            R"(<p:txBody><a:bodyPr/><a:p><a:r><a:t>x</a:t></a:r></a:p></p:txBody></p:sp>)";
  auto filled = save_slide(empty, [](model::Slide& s) { element_of<model::TextElement>(s, "slide1-2").fill = "#00FF00"; });
  // Without a geometry the fill has no place, so the slide is left alone and the fill is named in
  // a note.
  EXPECT_EQ(filled.after(), filled.before);
  EXPECT_EQ(filled.notes(), (std::vector<LoadNote>{{"slide1", "fill", "slide1-2"}}));
  auto outlined = save_slide(empty, [](model::Slide& s) {
    auto& text = element_of<model::TextElement>(s, "slide1-2");
    // The width 12700 goes into the markup unchanged.
    text.line = model::ShapeLine{"#000000", 12700, "solid"};
    text.lockAspect = true;
  });
  // The outline opens the self-closing p:spPr, and the locked aspect opens p:cNvSpPr in the same
  // way, so one save makes two separate insertions.
  EXPECT_EQ(outlined.after(),
            replaced(replaced(outlined.before, "<p:spPr/>",
                              R"(<p:spPr><a:ln w="12700"><a:solidFill><a:srgbClr val="000000"/></a:solidFill><a:prstDash val="solid"/></a:ln></p:spPr>)"),
                     R"(<p:cNvSpPr txBox="1"/>)", R"(<p:cNvSpPr txBox="1"><a:spLocks noChangeAspect="1"/></p:cNvSpPr>)"));

  // A placeholder leaving its box and geometry to its layout takes a fill first.
  DeckFixture titled_layout;
  // The title's box stands in the layout alone, which lets the placeholders below come with no
  // geometry of their own.
  titled_layout.parts["/ppt/slideLayouts/slideLayout1.xml"] = testing::layout_xml(
      "Title",
      testing::placeholder_sp("2", R"(<p:ph type="title"/>)", "",
                              R"(<p:spPr><a:xfrm><a:off x="10" y="10"/><a:ext cx="300" cy="200"/></a:xfrm></p:spPr>)"));
  // Once with nothing in the shape properties and once with an outline already there, which the
  // fill has to precede.
  for (const std::string properties : {"<p:spPr/>", R"(<p:spPr><a:ln w="100"/></p:spPr>)"}) {
    SCOPED_TRACE(properties);
    const std::string placeholder =
        R"(<p:sp><p:nvSpPr><p:cNvPr id="2" name="Title"/><p:cNvSpPr/><p:nvPr><p:ph type="title"/></p:nvPr>)"
        R"(</p:nvSpPr>)" +
        properties + R"(<p:txBody><a:bodyPr/><a:p><a:r><a:t>x</a:t></a:r></a:p></p:txBody></p:sp>)";
    auto titled = save_slide(titled_layout, placeholder, [](model::Slide& s) {
      element_of<model::TextElement>(s, "slide1-2").fill = "#00FF00";
    });
    const std::string fill = R"(<a:solidFill><a:srgbClr val="00FF00"/></a:solidFill>)";
    // The empty element is opened around the fill. In the other case the fill goes in before a:ln,
    // as the schema wants the fill ahead of the line.
    EXPECT_EQ(titled.after(), replaced(titled.before, properties,
                                       properties == "<p:spPr/>" ? "<p:spPr>" + fill + "</p:spPr>"
                                                                 : "<p:spPr>" + fill + R"(<a:ln w="100"/></p:spPr>)"));
    EXPECT_TRUE(titled.notes().empty()) << properties;
  }

  // A new outline goes after the fill; a new effect list after the outline.
  const std::string full = kBox + R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill>)";
  auto lined = save_slide(drawn("2", full + "<a:effectLst/>"), [](model::Slide& s) {
    // An outline without a colour is written as a:noFill, but its width and dash are still stated.
    element_of<model::ShapeElement>(s, "slide1-2").line = model::ShapeLine{std::nullopt, 100, "dash"};
  });
  // The existing effect list marks the end of the allowed range: the outline has to come before it
  // and after the fill.
  EXPECT_EQ(lined.after(), replaced(lined.before, "<a:effectLst/>",
                                    R"(<a:ln w="100"><a:noFill/><a:prstDash val="dash"/></a:ln><a:effectLst/>)"));
  auto shadowed = save_slide(drawn("2", full + R"(<a:ln w="100"/>)"), [](model::Slide& s) {
    model::ShapeEffects effects;
    // Just the soft edge is set, so the new effect list holds that single child, with its radius
    // of 500 written as given.
    effects.softEdges = model::ShapeSoftEdges{500};
    element_of<model::ShapeElement>(s, "slide1-2").effects = effects;
  });
  EXPECT_EQ(shadowed.after(), replaced(shadowed.before, R"(<a:ln w="100"/>)",
                                       R"(<a:ln w="100"/><a:effectLst><a:softEdge rad="500"/></a:effectLst>)"));
}

}  // namespace
}  // namespace slides::pptx
