/*
 * Checks the readers of a shape's non-visual properties: alternative text, decorative and hidden
 * flags, locks, and the combined id and name. Each test writes a shape as markup, wraps it and
 * passes its node to one reader. Flags that are off or missing are mostly expected as an empty
 * optional instead of false, so a change from one to the other breaks these tests. Lock readers
 * depend on the element's kind, which decides the lock element and the lock names that count.
 */
#include "pptx/read/nv_props.h"

#include <gtest/gtest.h>

#include "shape_markup.h"

namespace slides::pptx {
namespace {

using testing::markup;

// The attributes are pasted straight after the name attribute, so a caller must begin them with a
// space. The inner text lands inside cNvPr and the locks inside cNvSpPr, where the readers look
// for them.
std::string sp_with_nv(std::string_view cnvpr_inner, std::string_view cnvpr_attrs = "", std::string_view locks = "") {
  return "<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"Box\"" + std::string(cnvpr_attrs) + ">" + std::string(cnvpr_inner) +
         "</p:cNvPr><p:cNvSpPr>" + std::string(locks) + "</p:cNvSpPr><p:nvPr/></p:nvSpPr></p:sp>";
}

TEST(AltText, DescrPresentAndNotEmpty) {
  EXPECT_EQ(read_alt_text(markup(sp_with_nv("", R"( descr="A chart")")).node()), "A chart");
  // A single space is real alternative text and is not trimmed; only an empty or missing descr
  // gives no value.
  EXPECT_EQ(read_alt_text(markup(sp_with_nv("", R"( descr=" ")")).node()), " ");
  EXPECT_EQ(read_alt_text(markup(sp_with_nv("", R"( descr="")")).node()), std::nullopt);
  EXPECT_EQ(read_alt_text(markup(sp_with_nv("")).node()), std::nullopt);
  EXPECT_EQ(read_alt_text(markup("<p:sp/>").node()), std::nullopt);
}

TEST(DecorativeFlag, OnlyTheDecorativeNamespaceWithATrueVal) {
  // Wraps the flag in an extension list, which the tests pass as the content of cNvPr.
  auto ext = [](std::string_view dec) {
    return "<a:extLst><a:ext uri=\"{C183D7F6-B498-43B3-948B-1728B52AA6E4}\">" + std::string(dec) + "</a:ext></a:extLst>";
  };
  EXPECT_EQ(read_decorative_flag(markup(sp_with_nv(ext(R"(<adec:decorative val="1"/>)"))).node()), true);
  EXPECT_EQ(read_decorative_flag(markup(sp_with_nv(ext(R"(<adec:decorative val="true"/>)"))).node()), true);
  // An explicit 0 and a missing val both give no value, never false.
  EXPECT_EQ(read_decorative_flag(markup(sp_with_nv(ext(R"(<adec:decorative val="0"/>)"))).node()), std::nullopt);
  EXPECT_EQ(read_decorative_flag(markup(sp_with_nv(ext(R"(<adec:decorative/>)"))).node()), std::nullopt);
  // Another namespace is passed over and the search goes on.
  EXPECT_EQ(read_decorative_flag(
                markup(sp_with_nv(ext(R"(<x:decorative xmlns:x="urn:other" val="1"/><adec:decorative val="1"/>)")))
                    .node()),
            true);
  // With only the foreign element present the search runs out, so a matching local name alone is
  // not enough.
  EXPECT_EQ(read_decorative_flag(markup(sp_with_nv(ext(R"(<x:decorative xmlns:x="urn:other" val="1"/>)"))).node()),
            std::nullopt);
}

TEST(HiddenFlag, TrueOrAbsent) {
  EXPECT_EQ(read_hidden_flag(markup(sp_with_nv("", R"( hidden="1")")).node()), true);
  EXPECT_EQ(read_hidden_flag(markup(sp_with_nv("", R"( hidden="true")")).node()), true);
  // An explicit "0" reads like a missing attribute.
  EXPECT_EQ(read_hidden_flag(markup(sp_with_nv("", R"( hidden="0")")).node()), std::nullopt);
  EXPECT_EQ(read_hidden_flag(markup(sp_with_nv("")).node()), std::nullopt);
}

TEST(NoSelect, AllLocksOfTheKindOrNoSelect) {
  // The full set for an sp is eight locks. Setting all of them means the same as noSelect="1",
  // while a single one is not enough.
  const std::string all8 =
      R"(<a:spLocks noGrp="1" noRot="1" noMove="1" noResize="1" noEditPoints="1" noAdjustHandles="1" noChangeArrowheads="1" noChangeShapeType="1"/>)";
  EXPECT_TRUE(read_no_select(markup(sp_with_nv("", "", all8)).node()));
  EXPECT_TRUE(read_no_select(markup(sp_with_nv("", "", R"(<a:spLocks noSelect="1"/>)")).node()));
  EXPECT_FALSE(read_no_select(markup(sp_with_nv("", "", R"(<a:spLocks noGrp="1"/>)")).node()));
  EXPECT_FALSE(read_no_select(markup(sp_with_nv("")).node()));
  // Seven of eight and an explicit noSelect="0": not selected-locked.
  EXPECT_FALSE(read_no_select(
      markup(sp_with_nv("", "",
                        R"(<a:spLocks noGrp="1" noRot="1" noMove="1" noResize="1" noEditPoints="1" noAdjustHandles="1" noChangeArrowheads="1" noSelect="0"/>)"))
          .node()));

  // A group has its own, shorter set: these five locks are enough, and noUngrp is one that shapes
  // do not have.
  const std::string group =
      R"(<p:grpSp><p:nvGrpSpPr><p:cNvPr id="3" name="G"/><p:cNvGrpSpPr><a:grpSpLocks noGrp="1" noUngrp="1" noRot="1" noMove="1" noResize="1"/></p:cNvGrpSpPr><p:nvPr/></p:nvGrpSpPr></p:grpSp>)";
  EXPECT_TRUE(read_no_select(markup(group).node()));
}

TEST(LockAspect, ReadsTheLocksOfTheElementsOwnKind) {
  EXPECT_TRUE(read_lock_aspect(markup(sp_with_nv("", "", R"(<a:spLocks noChangeAspect="1"/>)")).node()));
  // picLocks inside an sp is ignored, because an sp is read only through spLocks.
  EXPECT_FALSE(read_lock_aspect(markup(sp_with_nv("", "", R"(<a:picLocks noChangeAspect="1"/>)")).node()));
  const std::string pic =
      R"(<p:pic><p:nvPicPr><p:cNvPr id="4" name="P"/><p:cNvPicPr><a:picLocks noChangeAspect="true"/></p:cNvPicPr><p:nvPr/></p:nvPicPr></p:pic>)";
  EXPECT_TRUE(read_lock_aspect(markup(pic).node()));
  const std::string cxn =
      R"(<p:cxnSp><p:nvCxnSpPr><p:cNvPr id="5" name="C"/><p:cNvCxnSpPr><a:cxnSpLocks noChangeAspect="1"/></p:cNvCxnSpPr><p:nvPr/></p:nvCxnSpPr></p:cxnSp>)";
  EXPECT_TRUE(read_lock_aspect(markup(cxn).node()));
}

TEST(LockKind, ByLocalName) {
  // Stops the test when the kind is unknown, since the next lines dereference the result.
  ASSERT_TRUE(lock_kind_of("cxnSp"));
  EXPECT_EQ(lock_kind_of("cxnSp")->properties_name, "cNvCxnSpPr");
  EXPECT_EQ(lock_kind_of("cxnSp")->locks_name, "cxnSpLocks");
  // The list length is what "all locks" means for a kind: nine for a picture, four for a
  // graphicFrame. Adding or dropping a name changes which elements read as not selectable.
  EXPECT_EQ(lock_kind_of("pic")->locks.size(), 9u);
  EXPECT_EQ(lock_kind_of("pic")->locks.back(), "noCrop");
  EXPECT_EQ(lock_kind_of("graphicFrame")->locks,
            (std::vector<std::string_view>{"noGrp", "noDrilldown", "noMove", "noResize"}));
  EXPECT_FALSE(lock_kind_of("contentPart"));
  // Names are matched with their case, so "Sp" is not "sp". An element of unknown kind also yields
  // no locks element.
  EXPECT_FALSE(lock_kind_of("Sp"));
  EXPECT_FALSE(find_locks_element(markup("<p:contentPart/>").node()));
}

TEST(CommonNonVisual, IdsAreOwnerHyphenAndTheIdAsWritten) {
  ReadContext context;
  context.owner_id = "slide3";
  EXPECT_EQ(read_common_non_visual(context, markup(sp_with_nv("")).node()).id, "slide3-2");
  // The id is joined as text and never parsed as a number, so "3a" comes through unchanged after
  // the owner and hyphen.
  auto odd = markup(R"(<p:sp><p:nvSpPr><p:cNvPr id="3a" name="X"/></p:nvSpPr></p:sp>)");
  EXPECT_EQ(read_common_non_visual(context, odd.node()).id, "slide3-3a");
  auto none = markup("<p:sp/>");
  CommonNonVisual nv = read_common_non_visual(context, none.node());
  // With no id to append, the owner and hyphen remain, so shapes without an id on one slide share
  // the same result.
  EXPECT_EQ(nv.id, "slide3-");
  EXPECT_EQ(nv.name, "");
  // Here an unlocked shape leaves the field empty, whereas read_no_select itself answers false.
  EXPECT_EQ(nv.noSelect, std::nullopt);
}

}  // namespace
}  // namespace slides::pptx
