/*
 * Compares the strings returned by the writers for transforms, click links, non-visual properties
 * and locks with the exact text expected. The tag writers take a MarkupPrefixes, which carries the
 * prefixes, the link bindings that turn a target into a relationship id, and declarations still
 * waiting for a tag. Lock markup is built in two steps: one function lists the attributes, and
 * another wraps that list in the element for the shape kind. Because the comparison is on text,
 * attribute order and leading spaces count as much as the values.
 */
#include <gtest/gtest.h>

#include "../write/markup_support.h"
#include "pptx/markup/markup_frame.h"

namespace slides::pptx::markup {
namespace {

TEST(MarkupFrame, TransformsWriteRotationAndFlips) {
  struct Case {
    model::Transform t;
    bool flip_h, flip_v;
    std::string expected;
  };
  // Rotation goes in as degrees and comes out in 60000ths of a degree, so 90 gives 5400000, and
  // -90 keeps its sign instead of wrapping to 270. In the first row 0.0000001 degrees would be
  // 0.006 units, which rounds to 0, so rot is left out just as for no rotation.
  const Case cases[] = {
      {{1, -2, 3, 4, 0.0000001}, false, false, R"(<a:xfrm><a:off x="1" y="-2"/><a:ext cx="3" cy="4"/></a:xfrm>)"},
      {{0, 0, 0, 0, 90}, true, false, R"(<a:xfrm flipH="1" rot="5400000"><a:off x="0" y="0"/><a:ext cx="0" cy="0"/></a:xfrm>)"},
      {{0, 0, 0, 0, -90}, false, true, R"(<a:xfrm flipV="1" rot="-5400000"><a:off x="0" y="0"/><a:ext cx="0" cy="0"/></a:xfrm>)"},
      {{0, 0, 0, 0, 0}, true, true, R"(<a:xfrm flipH="1" flipV="1"><a:off x="0" y="0"/><a:ext cx="0" cy="0"/></a:xfrm>)"},
  };
  for (const Case& c : cases) EXPECT_EQ(write_xfrm_with_flips(MarkupPrefixes{}, c.t, c.flip_h, c.flip_v), c.expected);

  MarkupPrefixes prefixes;
  // The declaration brings its own leading space because it is pasted straight into the tag, here
  // between flipH and rot. The frame variant writes p:xfrm, but its two children stay in the a:
  // namespace.
  prefixes.pending_declarations = R"( xmlns:p="urn:p")";
  EXPECT_EQ(write_frame_xfrm_with_flips(prefixes, {5, 6, 7, 8, 30}, true, false),
            R"(<p:xfrm flipH="1" xmlns:p="urn:p" rot="1800000"><a:off x="5" y="6"/><a:ext cx="7" cy="8"/></p:xfrm>)");
  EXPECT_EQ(write_frame_xfrm(MarkupPrefixes{}, {5, 6, 7, 8, 0}), R"(<p:xfrm><a:off x="5" y="6"/><a:ext cx="7" cy="8"/></p:xfrm>)");
}

// Bindings for two of the tests below. The slide's id holds a raw ampersand so that a writer which
// forgot to escape ids would fail.
MarkupPrefixes with_bindings() {
  MarkupPrefixes prefixes;
  prefixes.link_bindings = {{LinkKind::Url, "https://example.com/?a=1&b=2", "rId5"},
                            {LinkKind::Slide, "slide3", "rId&6"}};
  return prefixes;
}

TEST(MarkupFrame, HyperlinksByKind) {
  const MarkupPrefixes prefixes = with_bindings();
  // URL and slide links need a binding with the same target; without one the result is empty, so
  // no element refers to a relationship that does not exist. Jump and macro links need no
  // relationship and write an empty r:id, with the destination in the action. A jump name outside
  // the four known ones, such as "sideways", also gives nothing.
  const std::pair<model::Hyperlink, std::string> cases[] = {
      {model::UrlLink{"https://example.com/?a=1&b=2"}, R"(<a:hlinkClick r:id="rId5"/>)"},
      {model::UrlLink{"https://elsewhere.org/"}, ""},
      {model::SlideLink{"slide3"}, R"(<a:hlinkClick r:id="rId&amp;6" action="ppaction://hlinksldjump"/>)"},
      {model::SlideLink{"slide4"}, ""},
      {model::JumpLink{"next"}, R"(<a:hlinkClick r:id="" action="ppaction://hlinkshowjump?jump=nextslide"/>)"},
      {model::JumpLink{"previous"}, R"(<a:hlinkClick r:id="" action="ppaction://hlinkshowjump?jump=previousslide"/>)"},
      {model::JumpLink{"first"}, R"(<a:hlinkClick r:id="" action="ppaction://hlinkshowjump?jump=firstslide"/>)"},
      {model::JumpLink{"last"}, R"(<a:hlinkClick r:id="" action="ppaction://hlinkshowjump?jump=lastslide"/>)"},
      {model::JumpLink{"sideways"}, ""},
      {model::MacroLink{"Module1.Run<1>"}, R"(<a:hlinkClick r:id="" action="ppaction://macro?name=Module1.Run&lt;1&gt;"/>)"},
  };
  for (const auto& [link, expected] : cases) EXPECT_EQ(write_hyperlink(prefixes, link), expected);
}

TEST(MarkupFrame, NonVisualPropertiesHoldLinkAndDecorativeExtension) {
  const MarkupPrefixes prefixes = with_bindings();
  // No binding exists for slide9, so the link adds no child, and the empty description adds no
  // descr attribute. With nothing to hold, the element closes itself.
  EXPECT_EQ(write_cnvpr(prefixes, 4, "Shape 4", model::Hyperlink(model::SlideLink{"slide9"}), std::string(""), false, false),
            R"(<p:cNvPr id="4" name="Shape 4"/>)");
  // Here the element has children, so it needs a separate closing tag, and the link must come
  // before the extension list. Quotes, angle brackets and ampersands in the name and description
  // must come out escaped.
  const std::string decorative = write_cnvpr(prefixes, 7, "A \"quoted\" <name>", model::Hyperlink(model::JumpLink{"first"}),
                                             std::string("alt & text"), true, true);
  EXPECT_EQ(decorative,
            R"(<p:cNvPr id="7" name="A &quot;quoted&quot; &lt;name&gt;" descr="alt &amp; text" hidden="1">)"
            R"(<a:hlinkClick r:id="" action="ppaction://hlinkshowjump?jump=firstslide"/>)"
            R"(<a:extLst><a:ext uri="{C183D7F6-B498-43B3-948B-1728B52AA6E4}"><adec:decorative xmlns:adec="http://schemas.microsoft.com/office/drawing/2017/decorative" val="1"/></a:ext></a:extLst></p:cNvPr>)");
  EXPECT_TRUE(testing::reads_as_xml(decorative));
  EXPECT_EQ(write_decorative_ext(prefixes, false), "");
  // Ends a tag that is still open: with "/>" when there is no extension to hold, otherwise with
  // ">" and the extension list. The ten characters compared cover that ">" and the start of the
  // list.
  EXPECT_EQ(finish_cnvpr(prefixes, false), "/>");
  EXPECT_EQ(finish_cnvpr(prefixes, true).substr(0, 10), "><a:extLst");
}

TEST(MarkupFrame, LockAttributesFollowTheFixedOrder) {
  struct Case {
    std::string kind;
    // Lock names that are written even when the locked flag is off.
    std::vector<std::string_view> always;
    bool aspect, locked;
    std::string expected;
  };
  // Output order is fixed and does not follow the caller: noTextEdit before noSelect comes out the
  // other way round, with noChangeAspect between them. Names that are not known locks are dropped.
  // A name that is both requested and part of the locked set, like noGrp on a graphicFrame, is
  // written once. The aspect flag works without the locked flag, and cxnSp yields nothing even
  // when locked.
  const Case cases[] = {
      {"sp", {}, false, false, ""},
      {"pic", {}, false, true,
       R"( noGrp="1" noRot="1" noMove="1" noResize="1" noEditPoints="1" noAdjustHandles="1" noChangeArrowheads="1" noChangeShapeType="1" noCrop="1")"},
      {"pic", {}, true, true,
       R"( noGrp="1" noRot="1" noChangeAspect="1" noMove="1" noResize="1" noEditPoints="1" noAdjustHandles="1" noChangeArrowheads="1" noChangeShapeType="1" noCrop="1")"},
      {"graphicFrame", {"noGrp"}, false, true, R"( noGrp="1" noDrilldown="1" noMove="1" noResize="1")"},
      {"graphicFrame", {"noGrp"}, false, false, R"( noGrp="1")"},
      {"grpSp", {}, false, true, R"( noGrp="1" noUngrp="1" noRot="1" noMove="1" noResize="1")"},
      {"sp", {"noTextEdit", "noSelect", "unknownLock"}, true, false, R"( noSelect="1" noChangeAspect="1" noTextEdit="1")"},
      {"cxnSp", {}, false, true, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(element_lock_attributes(c.kind, c.always, c.aspect, c.locked), c.expected) << c.kind;
}

TEST(MarkupFrame, LockElementsByKind) {
  // The third argument holds attributes for the outer element and the fourth the lock list; both
  // are pasted as given, so they must start with a space. An empty lock list leaves out the inner
  // lock element.
  EXPECT_EQ(write_locks(MarkupPrefixes{}, "sp", R"( txBox="1")", ""), R"(<p:cNvSpPr txBox="1"/>)");
  EXPECT_EQ(write_locks(MarkupPrefixes{}, "sp", R"( txBox="1")", R"( noChangeAspect="1")"),
            R"(<p:cNvSpPr txBox="1"><a:spLocks noChangeAspect="1"/></p:cNvSpPr>)");
  EXPECT_EQ(write_locks(MarkupPrefixes{}, "pic", "", " x"), R"(<p:cNvPicPr><a:picLocks x/></p:cNvPicPr>)");
  EXPECT_EQ(write_locks(MarkupPrefixes{}, "cxnSp", "", ""), R"(<p:cNvCxnSpPr/>)");
  EXPECT_EQ(write_locks(MarkupPrefixes{}, "grpSp", "", " y"), R"(<p:cNvGrpSpPr><a:grpSpLocks y/></p:cNvGrpSpPr>)");
  EXPECT_EQ(write_locks(MarkupPrefixes{}, "graphicFrame", "", ""), R"(<p:cNvGraphicFramePr/>)");
  // A kind without a lock element gives an empty string, even when locks were passed.
  EXPECT_EQ(write_locks(MarkupPrefixes{}, "contentPart", "", " z"), "");
}

}  // namespace
}  // namespace slides::pptx::markup
