/*
 * Checks the p:pic markup written for new pictures, from the bare element to recolouring, locks,
 * links and attached media. Whole pictures go through write_new_picture, where passing
 * relationship ids turns the element into a media picture. The parts nested in its media extension
 * (trim, fades, bookmarks and caption tracks) are tested through their own writers. Caption track
 * ids get a test of their own because they must be distinct within a list.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "base/guids.h"
#include "markup_support.h"
#include "pptx/write/markup_picture.h"

namespace slides::pptx::markup {
namespace {

// The four sizes all differ, so a swapped offset or extent would show. The number in the written
// id and name comes from the argument of write_new_picture, not from this id: the media test
// passes 6 and gets id="6".
model::PictureElement picture() {
  model::PictureElement p;
  p.id = "slide1-3";
  p.transform = {1, 2, 3, 4, 0};
  return p;
}

TEST(MarkupPicture, ANewPictureIsWrittenWhole) {
  MarkupPrefixes prefixes;
  prefixes.pending_declarations = R"( xmlns:p="urn:p")";
  // The null pointer means no media. With no look set, the picture still gets an empty blip, a
  // stretch fill and a rect geometry.
  const std::string markup = write_new_picture(prefixes, 3, picture(), "rId2", nullptr);
  EXPECT_EQ(markup,
            R"(<p:pic xmlns:p="urn:p"><p:nvPicPr><p:cNvPr id="3" name="Picture 3"/><p:cNvPicPr/><p:nvPr/></p:nvPicPr>)"
            R"(<p:blipFill><a:blip r:embed="rId2"></a:blip><a:stretch><a:fillRect/></a:stretch></p:blipFill>)"
            R"(<p:spPr><a:xfrm><a:off x="1" y="2"/><a:ext cx="3" cy="4"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr></p:pic>)");
}

TEST(MarkupPicture, PictureLookGoesIntoBlipAndShapeProperties) {
  model::PictureElement p = picture();
  // Full opacity is written too, as 100000, since a set alpha is never treated as a default here.
  p.alpha = 100;
  // Crop sides are fractions: 0.1 becomes l="10000", and sides of 0 are left out.
  p.crop = model::Crop{0.1, 0, 0, 0};
  p.preset = "ellipse";
  p.flipH = true;
  // The blip's children have a fixed order, so clrChange precedes grayscl although it is set last.
  // Of brightness and contrast only the non-zero one is written in lum.
  p.recolor = model::PictureRecolor{};
  p.recolor->grayscale = true;
  p.recolor->brightness = 20;
  p.recolor->contrast = 0;
  p.recolor->colorChange = model::ColorChange{"#FFFFFF", "#000000", 0, true};
  p.line = model::ShapeLine{std::nullopt, 5, "dash"};
  // This single flag expands into the nine picLocks attributes expected below.
  p.noSelect = true;
  p.link = model::JumpLink{"last"};
  const std::string markup = write_new_picture(MarkupPrefixes{}, 3, p, "rId2", nullptr);
  EXPECT_NE(markup.find(R"(<a:blip r:embed="rId2"><a:alphaModFix amt="100000"/><a:clrChange useA="0">)"
                        R"(<a:clrFrom><a:srgbClr val="FFFFFF"/></a:clrFrom><a:clrTo><a:srgbClr val="000000"><a:alpha val="0"/></a:srgbClr></a:clrTo></a:clrChange>)"
                        R"(<a:grayscl/><a:lum bright="20000"/></a:blip><a:srcRect l="10000"/>)"),
            std::string::npos);
  EXPECT_NE(markup.find(R"(<a:xfrm flipH="1">)"), std::string::npos);
  EXPECT_NE(markup.find(R"(<a:prstGeom prst="ellipse"><a:avLst/></a:prstGeom><a:ln w="5"><a:noFill/><a:prstDash val="dash"/></a:ln></p:spPr>)"),
            std::string::npos);
  EXPECT_NE(markup.find(R"(<p:cNvPicPr><a:picLocks noGrp="1" noRot="1" noMove="1" noResize="1" noEditPoints="1" noAdjustHandles="1" noChangeArrowheads="1" noChangeShapeType="1" noCrop="1"/></p:cNvPicPr>)"),
            std::string::npos);
  EXPECT_NE(markup.find(R"(<a:hlinkClick r:id="" action="ppaction://hlinkshowjump?jump=lastslide"/>)"), std::string::npos);
  // With both values present but zero, the whole lum element disappears.
  p.recolor = model::PictureRecolor{};
  p.recolor->brightness = 0;
  p.recolor->contrast = 0;
  EXPECT_EQ(write_new_picture(MarkupPrefixes{}, 3, p, "rId2", nullptr).find("<a:lum"), std::string::npos);
  p.preset = "custGeom";
  p.paths = {{"M 0 0", true, true}};
  EXPECT_NE(write_new_picture(MarkupPrefixes{}, 3, p, "rId2", nullptr).find("<a:custGeom>"), std::string::npos);
}

TEST(MarkupPicture, MediaPicturesPointAtTheirMedia) {
  model::PictureElement p = picture();
  p.media = model::MediaLink{};
  // Kinds are matched by case: "Audio" is not "audio", so this one is written as a videoFile.
  p.media->kind = "Audio";
  p.altText = "clip";
  p.decorative = true;
  // The media play action takes the hlinkClick place on cNvPr, ahead of this link.
  p.link = model::UrlLink{"https://example.com/"};
  // The first id goes to the linked file and the second to the embedded p14:media.
  MediaRelationshipIds ids{"rId4", "rId5", {}};
  const std::string markup = write_new_picture(MarkupPrefixes{}, 6, p, "rId2", &ids);
  EXPECT_NE(markup.find(R"(<p:cNvPr id="6" name="Media 6" descr="clip"><a:hlinkClick r:id="" action="ppaction://media"/><a:extLst>)"),
            std::string::npos);
  EXPECT_NE(markup.find(R"(<p:nvPr><a:videoFile r:link="rId4"/><p:extLst><p:ext uri="{DAA4B4D4-6D71-4841-9C94-3DE7FCFB9230}">)"
                        R"(<p14:media xmlns:p14="http://schemas.microsoft.com/office/powerpoint/2010/main" r:embed="rId5"/></p:ext></p:extLst></p:nvPr>)"),
            std::string::npos);
  p.media->kind = "audio";
  EXPECT_NE(write_new_picture(MarkupPrefixes{}, 6, p, "rId2", &ids).find(R"(<a:audioFile r:link="rId4"/>)"), std::string::npos);
  EXPECT_TRUE(testing::reads_as_xml(markup));
  // Without media ids the element is an ordinary picture.
  EXPECT_NE(write_new_picture(MarkupPrefixes{}, 6, p, "rId2", nullptr).find(R"(name="Picture 6")"), std::string::npos);
}

TEST(MarkupPicture, MediaExtensionWritesTrimFadeBookmarksAndTracks) {
  model::MediaLink media;
  // The result continues a p14:media start tag that the caller has left open. With nothing to add
  // it just closes the tag; otherwise it starts with > and ends with the end tag.
  EXPECT_EQ(write_media_extension(MarkupPrefixes{}, media, {}), "/>");
  // A trim of 0 at the start is left out, so just end is written.
  media.trimStart = 0;
  media.trimEnd = 5000;
  media.fadeIn = 100;
  media.bookmarks = {{"a<", 1001.5}, {"b", 2500.0}};
  // The first id is no braced GUID and is hashed into one, while the second already is one and
  // stays. The file path does not appear in the markup.
  const CaptionTrackLink tracks[] = {{"rId9", {"track one", "English", "en", "/ppt/media/track1.vtt"}},
                                     {"rId&", {"{00000000-0000-4000-8000-000000000000}", "x", "y", "z"}}};
  EXPECT_EQ(write_media_extension(MarkupPrefixes{}, media, tracks),
            R"(><p14:trim end="5000"/><p14:fade in="100"/><p14:bmkLst><p14:bmk name="a&lt;" time="1001.5"/><p14:bmk name="b" time="2500"/></p14:bmkLst>)"
            R"(<p14:extLst><p:ext uri="{3AFAAA56-56D3-431D-BCD4-E75A35582382}"><p173:tracksInfo xmlns:p173="http://schemas.microsoft.com/office/powerpoint/2017/3/main" displayLoc="media"><p173:trackLst>)"
            "<p173:track id=\"" + guids::guid_from_id("track one") + R"(" label="English" lang="en" r:embed="rId9"/>)"
            R"(<p173:track id="{00000000-0000-4000-8000-000000000000}" label="x" lang="y" r:embed="rId&amp;"/>)"
            R"(</p173:trackLst></p173:tracksInfo></p:ext></p14:extLst></p14:media>)");
}

// A reopened deck counts afresh, so a new track's counter name may hash to
// the GUID an earlier save gave a track the video still holds: the written ids
// stay distinct, the kept GUID as it is and the new one hashed anew.
TEST(MarkupPicture, CaptionTrackIdsStayDistinct) {
  const std::string saved = guids::guid_from_id("track3");
  struct Case {
    std::vector<std::string> ids;
    size_t kept;  // the position of the track whose GUID is kept as it stands, if any
  };
  // In the first two cases the saved GUID equals the hash of "track3", and it must win whether it
  // comes before or after the new name. The third repeats a name; its kept index of 3 lies past
  // the end, meaning that no GUID is to be preserved.
  const Case cases[] = {
      {{saved, "track3"}, 0},
      {{"track3", saved}, 1},
      {{"track3", "track3", "track4"}, 3},
  };
  for (const Case& c : cases) {
    std::vector<CaptionTrackLink> tracks;
    for (const std::string& id : c.ids) tracks.push_back({"rId1", {id, "l", "en", "/ppt/media/track1.vtt"}});
    const std::string markup = write_caption_tracks(MarkupPrefixes{}, tracks);
    std::vector<std::string> written;
    // The 4 skips id=" and the 38 is a GUID's 36 characters plus two braces.
    for (size_t at = markup.find(R"(id=")"); at != std::string::npos; at = markup.find(R"(id=")", at + 1)) {
      written.push_back(markup.substr(at + 4, 38));
    }
    ASSERT_EQ(written.size(), c.ids.size()) << markup;
    EXPECT_EQ(std::set<std::string>(written.begin(), written.end()).size(), written.size()) << markup;
    for (const std::string& guid : written) EXPECT_TRUE(guids::is_braced_guid(guid)) << guid;
    if (c.kept < written.size()) {
      EXPECT_EQ(written[c.kept], saved) << markup;
    }
  }
}

TEST(MarkupPicture, BookmarkTimes) {
  // Whole numbers lose their decimal point, and others keep the digits needed to read back the
  // same double, hence the long 0.1 + 0.2. Beyond the 64-bit integer range the value is held at
  // the limit, as 1e20 shows.
  const std::pair<double, std::string> cases[] = {
      {2500.0, "2500"},   {33.3, "33.3"},   {1001.5, "1001.5"}, {-0.25, "-0.25"}, {0.1 + 0.2, "0.30000000000000004"},
      {std::nan(""), "NaN"}, {std::numeric_limits<double>::infinity(), "inf"}, {-std::numeric_limits<double>::infinity(), "-inf"},
      {1e20, "9223372036854775807"},
  };
  for (const auto& [time, text] : cases) EXPECT_EQ(bookmark_time(time), text) << time;
}

}  // namespace
}  // namespace slides::pptx::markup
