/*
 * Checks reading, adding, removing and retargeting the relationships of a part, which are kept as
 * XML in a separate part beside it, and walking a package along them. Packages are built in memory
 * from text, changed through the functions under test, and compared both as parsed relationships
 * and as exact bytes, since an edit has to leave the text around it alone. The memo, the editor,
 * the removal of many Ids and the walk of two packages at once are held to what the plain
 * functions give when called one by one. An editor is opened on a package and then handed that
 * package again for each addition, and it can tell whether the package still holds the text it
 * knows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "editor_copies.h"
#include "opc/relationships.h"

namespace slides::opc {
namespace {

// DECL and OPEN are also the exact bytes an addition writes when it has to create the part, so
// changing either one breaks the tests that compare whole texts.
constexpr std::string_view DECL = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr std::string_view OPEN =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
constexpr std::string_view SLIDE = "/ppt/slides/slide1.xml";
// Has to stay the name that rels_part_name gives for SLIDE, because the tests write through one
// and read through the other.
constexpr std::string_view SLIDE_RELS = "/ppt/slides/_rels/slide1.xml.rels";
constexpr std::string_view IMAGE_TYPE =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";

// The elements go in as they are, so a caller writes XML escapes such as &amp; itself and can pass
// whitespace or nothing at all.
std::string rels_text(std::string_view elements) {
  return std::string(DECL) + std::string(OPEN) + std::string(elements) + "</Relationships>";
}

// The parts that the elements point to are not created. A test whose result depends on them puts
// them in itself.
Package package_with_slide_rels(std::string_view elements) {
  Package package = new_package();
  put_part(package, std::string(SLIDE), "<p:sld/>");
  put_part(package, std::string(SLIDE_RELS), rels_text(elements));
  return package;
}

// The result is a string of its own, so a text taken before an edit can still be compared after
// the package has changed.
std::string text_of(const Package& package, std::string_view name) {
  return std::string(part_bytes(package, name).value());
}

TEST(Relationships, ReadResolvesEveryTargetMode) {
  Package package = package_with_slide_rels(
      "<Relationship Id=\"rId1\" Type=\"t/slideLayout\" Target=\"../slideLayouts/slideLayout1.xml\"/>"
      "<Relationship Id=\"rId2\" Type=\"t/hyperlink\" Target=\"../media/x.png\" TargetMode=\"External\"/>"
      "<Relationship Id=\"rId3\" Type=\"t/hyperlink\" Target=\"https://example.com/a?b=1&amp;c\"/>"
      "<Relationship Id=\"rId4\" Type=\"t/hyperlink\" Target=\"#slide2\"/>"
      "<Relationship Id=\"rId5\" Type=\"t/x\" Target=\"../../../up.xml\"/>"
      "<Relationship Id=\"rId6\" Type=\"t/image\" Target=\"../Media/IMAGE1.png\"/>"
      "<Relationship Id=\"rId7\" Type=\"t/image\" Target=\"../media/my%20pic.png\"/>"
      "<Relationship Id=\"rId8\" Type=\"t/x\" Target=\"a.xml\" TargetMode=\"external\"/>"
      "<Relationship Type=\"t/noid\"/>"
      "<other:Relationship xmlns:other=\"urn:other\" Id=\"rId9\" Target=\"x.xml\"/>"
      "<Relationship Id=\"rId10\" Type=\"t/x\" r:Target=\"ignored.xml\" "
      "xmlns:r=\"urn:r\" Target=\"kept.xml\"/>");
  // With this part in place, rId6's "../Media/IMAGE1.png" comes back in the part's own spelling.
  // No part matches rId7, so it keeps the decoded name "my pic.png".
  put_part(package, "/ppt/media/image1.png", "png");
  auto read = read_relationships(package, SLIDE);
  ASSERT_TRUE(read.ok()) << display_package_error(read.error());
  using M = TargetMode;
  // The fields are mode, target, Id and type. The element without Id and Target is still listed,
  // with an empty Id and the source's folder as its target, which is what an empty target resolves
  // to. The attribute r:Target is in another namespace and does not replace the plain Target.
  const std::vector<Relationship> expected = {
      {M::Internal, "/ppt/slideLayouts/slideLayout1.xml", "rId1", "t/slideLayout"},
      {M::External, "../media/x.png", "rId2", "t/hyperlink"},
      {M::External, "https://example.com/a?b=1&c", "rId3", "t/hyperlink"},
      {M::External, "#slide2", "rId4", "t/hyperlink"},
      {M::Unresolved, "../../../up.xml", "rId5", "t/x"},
      {M::Internal, "/ppt/media/image1.png", "rId6", "t/image"},
      {M::Internal, "/ppt/media/my pic.png", "rId7", "t/image"},
      {M::Internal, "/ppt/slides/a.xml", "rId8", "t/x"},
      {M::Internal, "/ppt/slides", "", "t/noid"},
      {M::Internal, "/ppt/slides/kept.xml", "rId10", "t/x"},
  };
  EXPECT_EQ(read.value(), expected);

  // Those of some types alone: the same relationships, in the same order.
  auto images = read_relationships_of_type(package, SLIDE, [](std::string_view type) { return type == "t/image"; });
  ASSERT_TRUE(images.ok());
  // Positions 5 and 6 are rId6 and rId7, the two whose type is "t/image". Inserting an entry above
  // them shifts these indexes.
  EXPECT_EQ(images.value(), (std::vector<Relationship>{expected[5], expected[6]}));
  // The other:Relationship element has no Type, so it would turn up under this filter if it were
  // read as a relationship.
  auto typeless = read_relationships_of_type(package, SLIDE, [](std::string_view type) { return type.empty(); });
  ASSERT_TRUE(typeless.ok());
  EXPECT_TRUE(typeless->empty());  // the element in another namespace is no relationship
}

// A package without the part has no relationships and reads as an empty list. A part that is there
// but cannot be read is reported as BadPart, so that damage is not mistaken for an empty list.
TEST(Relationships, MissingRelationshipsPartIsEmptyButABrokenOneIsAnError) {
  Package package = new_package();
  EXPECT_TRUE(read_relationships(package, "/").value().empty());
  EXPECT_TRUE(read_relationships_of_type(package, "/", [](std::string_view) { return true; }).value().empty());

  struct Case {
    std::string bytes;
    // An empty start matches any detail, which leaves the XML parser's own wording open. The
    // separate check below still demands that some detail is given.
    std::string_view detail_start;
  };
  // A DOCTYPE makes the part count as broken. In the last case "<Relationships>" takes bytes 0 to
  // 14, which puts the bad byte at index 15.
  const Case cases[] = {
      {"<Relationships><Relationship", ""},
      {"<!DOCTYPE r [<!ENTITY x \"y\">]><Relationships/>", ""},
      {"<Relationships>\xFF</Relationships>", "invalid utf-8 sequence of 1 bytes from index 15"},
  };
  for (const auto& c : cases) {
    put_part(package, "/_rels/.rels", c.bytes);
    auto read = read_relationships(package, "/");
    ASSERT_FALSE(read.ok()) << c.bytes;
    EXPECT_EQ(read.error().kind, PackageError::Kind::BadPart);
    EXPECT_EQ(read.error().part, "/_rels/.rels");
    EXPECT_TRUE(read.error().detail.starts_with(c.detail_start)) << read.error().detail;
    EXPECT_FALSE(read.error().detail.empty());
    // Every operation that reads the part fails the same way and changes nothing.
    Package before = package;
    EXPECT_FALSE(add_internal_relationship(package, "/", "t", "/a.xml").ok());
    EXPECT_FALSE(remove_relationship(package, "/", "rId1").ok());
    EXPECT_FALSE(retarget_relationship(package, "/", "rId1", "/a.xml").ok());
    EXPECT_FALSE(relationship_target_by_type(package, "/", "t").ok());
    auto of_type = read_relationships_of_type(package, "/", [](std::string_view) { return true; });
    ASSERT_FALSE(of_type.ok());
    // The filtered read has to report the same kind, part and detail as the full read.
    EXPECT_EQ(of_type.error(), read.error());
    EXPECT_EQ(package, before);
  }
}

// A memo's read gives what read_relationships gives of the package read at
// the time: after the relationships part is rewritten (to other text of the
// same length, too), when parts come and go that its targets match ignoring
// case, for another package holding the same bytes, and after a broken part.
TEST(Relationships, AMemoReadsAsAFreshReadWhileThePackagesChange) {
  // One internal, one external and one unresolved target. Only the first depends on which other
  // parts the package holds.
  const std::string first = "<Relationship Id=\"rId1\" Type=\"t/image\" Target=\"../Media/IMAGE1.png\"/>"
                            "<Relationship Id=\"rId2\" Type=\"t/hyperlink\" Target=\"#slide2\"/>"
                            "<Relationship Id=\"rId3\" Type=\"t/x\" Target=\"../../../up.xml\"/>";
  Package package = package_with_slide_rels(first);
  // A single memo serves all the steps, so whatever it kept from an earlier step or from the other
  // package can show up as a wrong answer later.
  RelationshipsMemo memo;
  // An ASSERT in here leaves only the lambda, not the test, so the steps after a failed one still
  // run. The label tells which step it was.
  auto same_as_fresh = [&](const Package& read_in, std::string_view step) {
    auto fresh = read_relationships(read_in, SLIDE);
    auto memoed = memo.read(read_in, SLIDE);
    ASSERT_EQ(fresh.ok(), memoed.ok()) << step;
    // Errors have to match as well, and the return keeps value() from being called on a failed
    // read.
    if (!fresh.ok()) {
      EXPECT_EQ(memoed.error(), fresh.error()) << step;
      return;
    }
    EXPECT_EQ(memoed.value(), fresh.value()) << step;
    auto is_image = [](std::string_view type) { return type == "t/image"; };
    EXPECT_EQ(memo.read_of_type(read_in, SLIDE, is_image).value(),
              read_relationships_of_type(read_in, SLIDE, is_image).value())
        << step;
  };
  same_as_fresh(package, "as made");
  // No part matches yet, so the target keeps the spelling it was written with.
  EXPECT_EQ(memo.read(package, SLIDE).value().front().target, "/ppt/Media/IMAGE1.png");

  // The relationships text does not change here, only the list of parts. A memo that compared
  // nothing but that text would go on giving the old target.
  put_part(package, "/ppt/media/image1.png", "png");
  same_as_fresh(package, "a part the target names ignoring case");
  EXPECT_EQ(memo.read(package, SLIDE).value().front().target, "/ppt/media/image1.png");
  // Now image1.png and IMAGE1.png both exist, and the exact name has to win over the one that
  // differs in case.
  put_part(package, "/ppt/Media/IMAGE1.png", "png");
  same_as_fresh(package, "a part of exactly the target's name");

  // This package holds the same relationships text but no image, so the first target has to go
  // back to its written spelling.
  Package other = package_with_slide_rels(first);
  same_as_fresh(other, "another package with the same bytes and other parts");

  std::string second = first;
  // Seven characters replace seven, so the length of the part cannot reveal the change.
  second.replace(second.find("#slide2"), 7, "#slide3");
  put_part(package, std::string(SLIDE_RELS), rels_text(second));
  same_as_fresh(package, "rewritten to the same length");
  EXPECT_EQ(memo.read(package, SLIDE).value()[1].target, "#slide3");
  // Two texts for the same source name now take turns, and what was kept for one must not answer
  // for the other.
  same_as_fresh(other, "the package that keeps the text as it was");
  same_as_fresh(package, "the rewritten one again");

  // No part named new.png exists. An addition does not need its target to be there.
  ASSERT_TRUE(add_internal_relationship(package, SLIDE, "t/image", "/ppt/media/new.png").ok());
  same_as_fresh(package, "a relationship added");
  EXPECT_EQ(memo.read(package, SLIDE).value().size(), 4u);

  // The last good reading must not hide that the part is now broken.
  put_part(package, std::string(SLIDE_RELS), "<Relationships><Relationship");
  same_as_fresh(package, "broken");
  // The failure must not stick either: once the text is readable again, so is the result.
  put_part(package, std::string(SLIDE_RELS), rels_text(first));
  same_as_fresh(package, "mended");
  package.parts.erase(std::string(SLIDE_RELS));
  same_as_fresh(package, "gone");
  EXPECT_TRUE(memo.read(package, SLIDE).value().empty());
}

// rId1 is external and rId2 climbs above the root, so both are passed over. rId3 is the first
// Internal match and wins over rId4, which fits as well. The "/image" asked for is just the tail
// of the type "x/image", so a type need not be given in full.
TEST(Relationships, TargetByTypeTakesTheFirstInternalMatch) {
  Package package = package_with_slide_rels(
      "<Relationship Id=\"rId1\" Type=\"x/image\" Target=\"http://e.com/a.png\" TargetMode=\"External\"/>"
      "<Relationship Id=\"rId2\" Type=\"x/image\" Target=\"../../../a.png\"/>"
      "<Relationship Id=\"rId3\" Type=\"x/image\" Target=\"../media/b.png\"/>"
      "<Relationship Id=\"rId4\" Type=\"x/image\" Target=\"../media/c.png\"/>");
  EXPECT_EQ(relationship_target_by_type(package, SLIDE, "/image").value(),
            std::optional<std::string>("/ppt/media/b.png"));
  // Types compare with case. Finding no match is an empty result, not an error, and so is a source
  // that has no relationships part.
  EXPECT_EQ(relationship_target_by_type(package, SLIDE, "/Image").value(), std::nullopt);
  EXPECT_EQ(relationship_target_by_type(package, "/ppt/none.xml", "/image").value(), std::nullopt);
}

TEST(Relationships, AddCreatesThePartWithTheFirstId) {
  Package package = new_package();
  // The source is the package itself, whose folder is the root, so the target is written without a
  // leading slash.
  auto id = add_internal_relationship(package, "/", "http://t/officeDocument", "/ppt/presentation.xml");
  ASSERT_TRUE(id.ok());
  EXPECT_EQ(id.value(), "rId1");
  EXPECT_EQ(text_of(package, "/_rels/.rels"),
            rels_text("<Relationship Id=\"rId1\" Type=\"http://t/officeDocument\" "
                      "Target=\"ppt/presentation.xml\"/>"));
  // The five characters special to XML are escaped in the type. An external target is escaped the
  // same way but otherwise written as given, neither made relative nor percent-encoded, and is
  // marked by TargetMode.
  auto second = add_external_relationship(package, "/", "t&<>\"'", "https://e.com/?a=1&b=\"2\"");
  ASSERT_TRUE(second.ok());
  EXPECT_EQ(second.value(), "rId2");
  EXPECT_EQ(text_of(package, "/_rels/.rels"),
            rels_text("<Relationship Id=\"rId1\" Type=\"http://t/officeDocument\" "
                      "Target=\"ppt/presentation.xml\"/>"
                      "<Relationship Id=\"rId2\" Type=\"t&amp;&lt;&gt;&quot;&apos;\" "
                      "Target=\"https://e.com/?a=1&amp;b=&quot;2&quot;\" TargetMode=\"External\"/>"));
  // What was written reads back unescaped.
  auto read = read_relationships(package, "/").value();
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[1], (Relationship{TargetMode::External, "https://e.com/?a=1&b=\"2\"", "rId2", "t&<>\"'"}));
}

// Two encodings lie on top of each other. Percent-encoding turns the space into %20 but leaves
// "&", which a segment may contain, and XML escaping then turns "&" into "&amp;". Reading has to
// undo them in the reverse order.
TEST(Relationships, AddRelativeTargetEscapedAndEncoded) {
  Package package = new_package();
  ASSERT_TRUE(add_internal_relationship(package, SLIDE, IMAGE_TYPE, "/ppt/media/a b&c.png").ok());
  auto read = read_relationships(package, SLIDE).value();
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].target, "/ppt/media/a b&c.png");
  EXPECT_NE(text_of(package, SLIDE_RELS).find("Target=\"../media/a%20b&amp;c.png\""), std::string::npos);
}

// The next Id is one above the largest number that follows "rId" exactly. One plus sign and
// leading zeros are accepted, so "rId+4" counts as 4 and "rId007" as 7, while "rId-3", "rId++4"
// and "rid5" count for nothing. Once the largest 64-bit number is taken, the search goes from 1
// upwards for a free Id: beside rId1 and rId2 that gives rId3.
TEST(Relationships, NewIdFollowsTheLargestNumber) {
  struct Case {
    std::vector<std::string> ids;
    std::string next;
  };
  const std::vector<Case> cases = {
      {{}, "rId1"},
      {{"rId1", "rId7", "rId3"}, "rId8"},
      {{"rId2", "image5"}, "rId3"},
      {{"x", "rIdA"}, "rId1"},
      {{"rId", "rId-3", "rIdx", "rid5"}, "rId1"},
      {{"rId007"}, "rId8"},
      {{"rId+4"}, "rId5"},
      {{"rId++4"}, "rId1"},
      {{"rId3", "rId4", "rId5", "rId+2"}, "rId6"},
      {{"rId+2", "rId3"}, "rId4"},
      // rId3 is taken by a spelling that does not count, so the next free one is used.
      {{"rId2", "rId3 "}, "rId3"},
      {{"rId18446744073709551614"}, "rId18446744073709551615"},
      // Numbers that do not fit in 64 bits do not count.
      {{"rId18446744073709551616", "rId99999999999999999999999"}, "rId1"},
      // At the largest number the count stops instead of wrapping to rId0.
      {{"rId18446744073709551615"}, "rId1"},
      {{"rId18446744073709551615", "rId1", "rId2"}, "rId3"},
      {{"rId18446744073709551614", "rId18446744073709551615", "rId1"}, "rId2"},
  };
  for (const auto& c : cases) {
    std::vector<Relationship> existing;
    // Only the Ids matter here. Target and type are fillers.
    for (const auto& id : c.ids) existing.push_back({TargetMode::Internal, "/x", id, "t"});
    std::string label;
    for (const auto& id : c.ids) label += id + " ";
    EXPECT_EQ(next_relationship_id(existing), c.next) << label;
  }
}

// The first addition finds only the largest number and falls back to rId1. The second finds rId1
// taken and gets rId2. Both add the same type and target, which are not merged into one
// relationship.
TEST(Relationships, AddNeverDuplicatesAnIdAtTheTopOfTheRange) {
  Package package = package_with_slide_rels(
      "<Relationship Id=\"rId18446744073709551615\" Type=\"t\" Target=\"a.xml\"/>");
  for (std::string_view expected : {"rId1", "rId2"}) {
    auto id = add_internal_relationship(package, SLIDE, "t", "/ppt/slides/b.xml");
    ASSERT_TRUE(id.ok());
    EXPECT_EQ(id.value(), expected);
  }
}

// The text holds what parsing and writing out again could alter: a CRLF, comments, indentation,
// the reference "&#65;" and a processing instruction after the root. The new element has to be
// spliced into the existing bytes.
TEST(Relationships, AddKeepsTheRestOfThePartByteForByte) {
  const std::string original =
      "<?xml version=\"1.0\"?>\r\n<!-- keep -->\n<r:Relationships "
      "xmlns:r=\"http://schemas.openxmlformats.org/package/2006/relationships\">\n"
      "  <r:Relationship Id=\"rId4\" Type=\"t\" Target=\"a.xml\" x=\"&#65;\"/>\n"
      "</r:Relationships>\n<?pi tail?>";
  // Only the relationships part is put in. Adding needs the name of the source part, not the part
  // itself.
  Package package;
  put_part(package, std::string(SLIDE_RELS), original);
  auto id = add_internal_relationship(package, SLIDE, "t2", "/ppt/b.xml");
  ASSERT_TRUE(id.ok());
  EXPECT_EQ(id.value(), "rId5");
  std::string expected = original;
  // The element goes right before the root's end tag, after the line break that stands there, and
  // takes over the root's prefix.
  expected.insert(expected.find("</r:Relationships>"),
                  "<r:Relationship Id=\"rId5\" Type=\"t2\" Target=\"../b.xml\"/>");
  EXPECT_EQ(text_of(package, SLIDE_RELS), expected);
}

TEST(Relationships, AddedElementLandsInTheRelationshipsNamespace) {
  // Unprefixed under a prefixed root, the new element would be in no namespace:
  // never read back, and its Id handed out again by the next add.
  struct Case {
    std::string root;
    std::string_view start_tag;
  };
  // The start tag depends on what the root binds to the relationships namespace. Bound as the
  // default, a bare name will do; bound to a prefix, the prefix is used, even where a default
  // namespace exists. If nothing is bound to it, the new element declares the namespace itself.
  const Case cases[] = {
      {"<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"></Relationships>",
       "<Relationship "},
      {"<r:Relationships xmlns:r=\"http://schemas.openxmlformats.org/package/2006/relationships\"></r:Relationships>",
       "<r:Relationship "},
      {"<r:Relationships xmlns=\"urn:other\" xmlns:r=\"http://schemas.openxmlformats.org/package/2006/relationships\"></r:Relationships>",
       "<r:Relationship "},
      {"<Relationships xmlns=\"urn:other\"></Relationships>",
       "<Relationship xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\" "},
  };
  for (const auto& c : cases) {
    Package package;
    put_part(package, "/_rels/.rels", c.root);
    EXPECT_EQ(add_internal_relationship(package, "/", "t", "/a.xml").value(), "rId1");
    // rId2 shows that the first addition was read back. Had it landed in another namespace, rId1
    // would be given out again.
    EXPECT_EQ(add_internal_relationship(package, "/", "t", "/b.xml").value(), "rId2");
    EXPECT_NE(text_of(package, "/_rels/.rels").find(c.start_tag), std::string::npos) << c.root;
    auto read = read_relationships(package, "/").value();
    ASSERT_EQ(read.size(), 2u) << c.root;
    EXPECT_EQ(read[1].target, "/b.xml");
  }
}

// A self-closing root has no end tag to insert before, so the addition has to open it and write an
// end tag with the root's prefix.
TEST(Relationships, AddOpensASelfClosingRoot) {
  struct Case {
    std::string root;
    std::string child_start;
    std::string closing;
  };
  const Case cases[] = {
      {"<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"/>",
       "<Relationship", "</Relationships>"},
      {"<pr:Relationships xmlns:pr=\"http://schemas.openxmlformats.org/package/2006/relationships\" />",
       "<pr:Relationship", "</pr:Relationships>"},
  };
  for (const auto& c : cases) {
    Package package;
    put_part(package, "/_rels/.rels", c.root);
    ASSERT_TRUE(add_internal_relationship(package, "/", "t", "/a.xml").ok());
    // Cuts the two characters "/>" off the root and puts ">" in their place. The space before "/>"
    // in the second case stays, so that start tag ends in " >".
    std::string opened = c.root.substr(0, c.root.size() - 2) + ">" + c.child_start +
                         " Id=\"rId1\" Type=\"t\" Target=\"a.xml\"/>" + c.closing;
    EXPECT_EQ(text_of(package, "/_rels/.rels"), opened);
    EXPECT_EQ(read_relationships(package, "/").value().size(), 1u);
  }
}

// rId2 is there twice, and one call removes only the first. That element has a separate end tag,
// which has to go with it, while the whitespace on both sides stays and leaves an indented empty
// line.
TEST(Relationships, RemoveDeletesOnlyTheElement) {
  const std::string elements =
      "\n  <Relationship Id=\"rId1\" Type=\"t\" Target=\"a.xml\"/>"
      "\n  <Relationship Id=\"rId2\" Type=\"t\" Target=\"b.xml\"></Relationship>"
      "\n  <Relationship Id=\"rId2\" Type=\"t\" Target=\"c.xml\"/>\n";
  Package package = package_with_slide_rels(elements);
  const std::string before = text_of(package, SLIDE_RELS);

  // An Id that is not found gives false, not an error, and leaves the bytes alone. Ids compare
  // with case, so RID1 is not rId1.
  EXPECT_FALSE(remove_relationship(package, SLIDE, "rId9").value());
  EXPECT_FALSE(remove_relationship(package, SLIDE, "RID1").value());
  EXPECT_EQ(text_of(package, SLIDE_RELS), before);

  EXPECT_TRUE(remove_relationship(package, SLIDE, "rId2").value());
  EXPECT_EQ(text_of(package, SLIDE_RELS),
            rels_text("\n  <Relationship Id=\"rId1\" Type=\"t\" Target=\"a.xml\"/>\n  "
                      "\n  <Relationship Id=\"rId2\" Type=\"t\" Target=\"c.xml\"/>\n"));
  // Without a relationships part there is nothing to remove, and the attempt must not create one.
  EXPECT_FALSE(remove_relationship(package, "/ppt/other.xml", "rId1").value());
  EXPECT_FALSE(has_part(package, "/ppt/_rels/other.xml.rels"));
}

// Many Ids removed in one reading: each takes the first relationship of its Id
// still there, an Id named twice the second as well, and an Id with none left
// takes nothing.
TEST(Relationships, RemoveManyTakesTheFirstOfEachIdInTurn) {
  const std::string a = "<Relationship Id=\"rId1\" Type=\"t\" Target=\"a.xml\"/>";
  const std::string b = "<Relationship Id=\"rId2\" Type=\"t\" Target=\"b.xml\"></Relationship>";
  const std::string c = "<Relationship Id=\"rId2\" Type=\"t\" Target=\"c.xml\"/>";
  struct Case {
    std::vector<std::string_view> ids;
    size_t removed;
    std::string left;
  };
  // For rId2, rId9, rId1, rId2, rId2 the first rId2 takes b, rId9 finds nothing, rId1 takes a, the
  // second rId2 takes c and the third finds none left. That makes 3 removed, which counts elements
  // and not the Ids passed.
  const std::vector<Case> cases = {
      {{}, 0, a + b + c},
      {{"rId9", "RID1"}, 0, a + b + c},
      {{"rId2"}, 1, a + c},
      {{"rId2", "rId2"}, 2, a},
      {{"rId2", "rId9", "rId1", "rId2", "rId2"}, 3, ""},
      {{"rId1", "rId1"}, 1, b + c},
  };
  for (const Case& test : cases) {
    Package package = package_with_slide_rels(a + b + c);
    EXPECT_EQ(remove_relationships(package, SLIDE, test.ids).value(), test.removed) << test.left;
    // When all elements are gone the part stays, with an opened and empty root.
    EXPECT_EQ(text_of(package, SLIDE_RELS), rels_text(test.left)) << test.left;
  }
}

// Removing many Ids in one reading leaves the bytes that removing them one
// after another leaves: each element's own bytes go and the whitespace between
// elements stays, wherever the elements stand and however many go.
TEST(Relationships, RemoveManyLeavesWhatRemovingOneAtATimeLeaves) {
  // The elements, numbered rId1 to rId5 (rId3 twice), each after its own whitespace.
  const std::vector<std::string> elements = {
      "<Relationship Id=\"rId1\" Type=\"t\" Target=\"a.xml\"/>",
      "<Relationship Id=\"rId2\" Type=\"t\" Target=\"b.xml\"></Relationship>",
      "<Relationship Id=\"rId3\" Type=\"t\" Target=\"c.xml\"/>",
      "<Relationship Id=\"rId3\" Type=\"t\" Target=\"d.xml\"/>",
      "<Relationship Target=\"e.xml\" Id=\"rId5\" Type=\"t\" />",
  };
  // spaces[i] stands before elements[i], so both lists need the same length. The empty entry puts
  // the first two elements directly side by side, where the end of one removed range is the start
  // of the next.
  const std::vector<std::string> spaces = {"\n  ", "", "\n\t", " ", "\r\n  "};
  // Builds the expected text from positions alone, without the code under test. The whitespace is
  // added even when its element is gone.
  auto text_without = [&](const std::vector<size_t>& gone) {
    std::string text;
    for (size_t i = 0; i < elements.size(); ++i) {
      text += spaces[i];
      if (std::find(gone.begin(), gone.end(), i) == gone.end()) text += elements[i];
    }
    return rels_text(text + "\n");
  };
  struct Case {
    const char* label;
    std::vector<std::string_view> ids;
    // Its size also serves as the expected count of removals, so a position belongs here once for
    // each element that goes, not for each Id named.
    std::vector<size_t> gone;  // the elements that go, by position
  };
  const std::vector<Case> cases = {
      {"first", {"rId1"}, {0}},
      {"middle", {"rId2"}, {1}},
      {"last", {"rId5"}, {4}},
      {"adjacent", {"rId2", "rId1"}, {0, 1}},
      {"first and last", {"rId5", "rId1"}, {0, 4}},
      {"an Id held twice, named twice", {"rId3", "rId3"}, {2, 3}},
      {"an Id held twice, named once", {"rId3"}, {2}},
      {"all", {"rId1", "rId2", "rId3", "rId3", "rId5"}, {0, 1, 2, 3, 4}},
      {"all and more", {"rId5", "rId3", "rId9", "rId2", "rId3", "rId1", "rId1"}, {0, 1, 2, 3, 4}},
      {"none there", {"rId4", "rid1"}, {}},
  };
  std::string all;
  for (size_t i = 0; i < elements.size(); ++i) all += spaces[i] + elements[i];
  for (const Case& c : cases) {
    Package at_once = package_with_slide_rels(all + "\n");
    // Copied before any removal, so both ways start from the same bytes.
    Package one_by_one = at_once;
    EXPECT_EQ(remove_relationships(at_once, SLIDE, c.ids).value(), c.gone.size()) << c.label;
    // Only ok() is asked for, because an Id with no element left gives false, which is a normal
    // answer in "all and more" and "none there".
    for (std::string_view id : c.ids) ASSERT_TRUE(remove_relationship(one_by_one, SLIDE, id).ok()) << c.label;
    EXPECT_EQ(text_of(at_once, SLIDE_RELS), text_of(one_by_one, SLIDE_RELS)) << c.label;
    // The check above would pass if both ways were wrong alike. This one compares with text put
    // together independently.
    EXPECT_EQ(text_of(at_once, SLIDE_RELS), text_without(c.gone)) << c.label;
  }
}

// The new value goes between the quotes already there, so the single quotes, the spaces around "="
// and the order of the attributes survive. It is written relative to the slide and
// percent-encoded, as for an addition.
TEST(Relationships, RetargetReplacesOnlyTheTargetValue) {
  Package package = package_with_slide_rels(
      "<Relationship Id=\"rId1\" Target = 'old.xml' Type=\"t\" TargetMode=\"Internal\"/>"
      "<Relationship Id=\"rId2\" Type=\"t\"/>");
  ASSERT_TRUE(retarget_relationship(package, SLIDE, "rId1", "/ppt/media/new 1.png").ok());
  EXPECT_EQ(text_of(package, SLIDE_RELS),
            rels_text("<Relationship Id=\"rId1\" Target = '../media/new%201.png' Type=\"t\" "
                      "TargetMode=\"Internal\"/><Relationship Id=\"rId2\" Type=\"t\"/>"));
  EXPECT_EQ(read_relationships(package, SLIDE).value()[0].target, "/ppt/media/new 1.png");

  const std::string before = text_of(package, SLIDE_RELS);
  // rId2 exists but has no Target to replace, and rId3 does not exist. Both give the same error
  // and leave the text as it was.
  for (std::string_view id : {"rId2", "rId3"}) {
    auto missing = retarget_relationship(package, SLIDE, id, "/x.xml");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(),
              PackageError::bad_part(std::string(SLIDE_RELS), "связи " + std::string(id) + " нет"));
    EXPECT_EQ(text_of(package, SLIDE_RELS), before);
  }
  // Where removal answers false, retargeting fails even if the relationships part does not exist.
  // The error names that part, and the displayed message wraps its name and the detail in a
  // sentence.
  auto no_part = retarget_relationship(package, "/ppt/x.xml", "rId1", "/y.xml");
  ASSERT_FALSE(no_part.ok());
  EXPECT_EQ(display_package_error(no_part.error()),
            "часть /ppt/_rels/x.xml.rels не разбирается: связи rId1 нет");
}

TEST(Relationships, ReachablePartsFollowInternalChainsToExistingParts) {
  Package package = new_package();
  put_part(package, "/ppt/presentation.xml", "");
  put_part(package, "/ppt/slides/slide1.xml", "");
  put_part(package, "/ppt/slides/slide2.xml", "");  // nothing points here
  put_part(package, "/ppt/media/image1.png", "");
  put_part(package, "/docProps/core.xml", "");
  // Parts are there, but without relationships from the root nothing leads to them.
  EXPECT_TRUE(reachable_parts(package).empty());

  ASSERT_TRUE(add_internal_relationship(package, "/", "t", "/ppt/presentation.xml").ok());
  ASSERT_TRUE(add_internal_relationship(package, "/", "t", "/docProps/missing.xml").ok());
  // Read as internal this text would lead to /docProps/core.xml, which exists. Being external, it
  // must not be followed.
  ASSERT_TRUE(add_external_relationship(package, "/", "t", "docProps/core.xml").ok());
  ASSERT_TRUE(add_internal_relationship(package, "/ppt/presentation.xml", "t", "/ppt/slides/slide1.xml").ok());
  ASSERT_TRUE(add_internal_relationship(package, "/ppt/slides/slide1.xml", "t", "/ppt/media/image1.png").ok());
  // A cycle back to the presentation.
  ASSERT_TRUE(add_internal_relationship(package, "/ppt/slides/slide1.xml", "t", "/ppt/presentation.xml").ok());
  auto reached = reachable_parts(package);
  // The set gives its names in sorted order. The root, the relationships parts themselves and the
  // target that does not exist are not in it.
  EXPECT_EQ(std::vector<std::string>(reached.begin(), reached.end()),
            (std::vector<std::string>{"/ppt/media/image1.png", "/ppt/presentation.xml",
                                      "/ppt/slides/slide1.xml"}));

  // A broken relationships part contributes nothing.
  put_part(package, "/ppt/_rels/presentation.xml.rels", "<broken");
  // The presentation is still reached from the root, but the slide and the image hung on its own
  // relationships, which can no longer be read.
  EXPECT_EQ(reachable_parts(package).size(), 1u);
  // With the root's relationships unreadable, the walk has nowhere to start.
  put_part(package, "/_rels/.rels", "\xFF");
  EXPECT_TRUE(reachable_parts(package).empty());
}

// Two packages walked at once, an edited copy beside its source, reach what
// each reaches walked alone: a relationships part both hold with the same
// bytes is read once, but its targets are matched to each package's own part
// names, and one the copy changed or broke is read again.
TEST(Relationships, ReachablePartsOfTwoPackagesAreEachOnesOwn) {
  Package source = new_package();
  for (const char* part : {"/ppt/presentation.xml", "/ppt/slides/slide1.xml", "/ppt/theme/theme1.xml",
                           "/ppt/theme/theme2.xml", "/ppt/media/image1.png"}) {
    put_part(source, part, "");
  }
  ASSERT_TRUE(add_internal_relationship(source, "/", "t", "/ppt/presentation.xml").ok());
  ASSERT_TRUE(add_internal_relationship(source, "/ppt/presentation.xml", "t", "/ppt/slides/slide1.xml").ok());
  // The second addition to the presentation, so it gets rId2, the Id by which it is retargeted
  // further down.
  ASSERT_TRUE(add_internal_relationship(source, "/ppt/presentation.xml", "t", "/ppt/theme/theme1.xml").ok());
  // Written in another case: it reaches a part only where one of that name, in any case, exists.
  ASSERT_TRUE(add_internal_relationship(source, "/ppt/slides/slide1.xml", "t", "/ppt/media/IMAGE1.png").ok());
  const auto sorted = [](const std::set<std::string, std::less<>>& set) {
    return std::vector<std::string>(set.begin(), set.end());
  };
  // The walk of each package alone is the reference for its half of the pair.
  const auto check = [&](const Package& first, const Package& second) {
    const auto [in_first, in_second] = reachable_parts(first, second);
    EXPECT_EQ(sorted(in_first), sorted(reachable_parts(first)));
    EXPECT_EQ(sorted(in_second), sorted(reachable_parts(second)));
  };
  // Both arguments are the same object here, and each side still has to be complete.
  check(source, source);

  Package retargeted = source;
  ASSERT_TRUE(retarget_relationship(retargeted, "/ppt/presentation.xml", "rId2", "/ppt/theme/theme2.xml").ok());
  check(source, retargeted);
  // theme1 was reached only through the relationship that the copy retargeted, so it must not
  // carry over from the source's side.
  EXPECT_FALSE(reachable_parts(source, retargeted).second.contains("/ppt/theme/theme1.xml"));

  // The same relationships bytes, another part name of that case.
  Package renamed = source;
  // The slide's relationships still say IMAGE1.png in both packages, yet that stands for
  // image1.png in one and Image1.PNG in the other. A target already matched for the first package
  // cannot be reused for the second.
  remove_part(renamed, "/ppt/media/image1.png");
  put_part(renamed, "/ppt/media/Image1.PNG", "");
  check(source, renamed);
  EXPECT_TRUE(reachable_parts(source, renamed).second.contains("/ppt/media/Image1.PNG"));

  Package broken = source;
  put_part(broken, "/ppt/_rels/presentation.xml.rels", "<broken");
  // Checked in both orders, so that neither the readable nor the broken text can stand in for the
  // other, whichever package comes first.
  check(source, broken);
  check(broken, source);
}

// A run of additions through one editor gives the Ids and leaves the text
// that the same additions give made one by one, each reading the part afresh:
// into a part that does not exist yet, one with Ids of its own, a prefixed
// and a self-closing root, and one whose largest Id is the largest number.
TEST(Relationships, ARunThroughOneEditorEndsAsTheAdditionsOneByOne) {
  // nullopt stands for no relationships part at all. In the second entry image9 does not count as
  // a number, so the run starts at rId5. In the last one it starts at rId2, since rId1 and the
  // largest number are taken.
  const std::optional<std::string> parts[] = {
      std::nullopt,
      rels_text("<Relationship Id=\"rId4\" Type=\"t\" Target=\"a.xml\"/><Relationship Id=\"image9\" Type=\"t\" "
                "Target=\"b.xml\"/>\n"),
      "<r:Relationships xmlns:r=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<r:Relationship Id=\"rId2\" Type=\"t\" Target=\"a.xml\"/></r:Relationships>",
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"/>",
      // Every number up from the largest is taken: the smallest free one follows.
      rels_text("<Relationship Id=\"rId18446744073709551615\" Type=\"t\" Target=\"a.xml\"/><Relationship Id=\"rId1\" "
                "Type=\"t\" Target=\"b.xml\"/>"),
  };
  struct Step {
    bool external;
    std::string type;
    std::string target;
  };
  // The first two steps need percent-encoding and XML escaping. The external one stands between
  // internal ones, so the numbering has to run on across both kinds.
  const Step steps[] = {{false, std::string(IMAGE_TYPE), "/ppt/media/a b.png"},
                        {true, "t&", "https://e.com/?a=1&b=2"},
                        {false, "t", "/ppt/slides/slide2.xml"},
                        {false, "t", "/ppt/slides/slide3.xml"}};
  for (const auto& part : parts) {
    SCOPED_TRACE(part.value_or("none"));
    Package one_by_one = new_package();
    put_part(one_by_one, std::string(SLIDE), "<p:sld/>");
    if (part) put_part(one_by_one, std::string(SLIDE_RELS), *part);
    // Copied before the editor is opened, so both runs start from the same package.
    Package through_editor = one_by_one;
    // Opening has to work for a source without a relationships part too, as the first round has
    // none.
    auto editor = RelationshipsEditor::open(through_editor, SLIDE);
    ASSERT_TRUE(editor.ok());
    // The editor's text is made when read: every other step's package is kept
    // unread and read only after all the steps, when the editor has moved on.
    std::vector<std::pair<Package, std::string>> read_later;
    for (size_t i = 0; i < std::size(steps); ++i) {
      const Step& step = steps[i];
      SCOPED_TRACE(step.target);
      auto expected = step.external ? add_external_relationship(one_by_one, SLIDE, step.type, step.target)
                                    : add_internal_relationship(one_by_one, SLIDE, step.type, step.target);
      auto added = step.external ? editor->add_external(through_editor, step.type, step.target)
                                 : editor->add_internal(through_editor, step.type, step.target);
      ASSERT_TRUE(expected.ok() && added.ok());
      EXPECT_EQ(added.value(), expected.value());
      // Steps 0 and 2 are read at once. Steps 1 and 3 are kept as a copy of the package together
      // with the text expected at that moment.
      if (i % 2 == 0) EXPECT_EQ(text_of(through_editor, SLIDE_RELS), text_of(one_by_one, SLIDE_RELS));
      else read_later.emplace_back(through_editor, text_of(one_by_one, SLIDE_RELS));
      // The editor's own additions must not make it take the package for changed by others.
      EXPECT_TRUE(editor->current(through_editor));
    }
    // A package kept from step 1 has to show the text of step 1, even though the editor has added
    // more since.
    for (const auto& [kept, expected] : read_later) EXPECT_EQ(text_of(kept, SLIDE_RELS), expected);
    // One space after the root changes nothing in the XML, but the text is no longer the one the
    // editor left, which is enough for current to turn false.
    put_part(through_editor, std::string(SLIDE_RELS), text_of(through_editor, SLIDE_RELS) + " ");
    EXPECT_FALSE(editor->current(through_editor));
  }
}

// The part starts with rId1, so the editor already holds an Id and some text when it is copied.
// Additions through one copy must not show up in the Ids or the text of another.
TEST(Relationships, CopiesOfAnEditorGoOnApart) {
  Package one_by_one = new_package();
  put_part(one_by_one, std::string(SLIDE), "<p:sld/>");
  put_part(one_by_one, std::string(SLIDE_RELS), rels_text("<Relationship Id=\"rId1\" Type=\"t\" Target=\"a.xml\"/>"));
  Package through_editor = one_by_one;
  auto editor = RelationshipsEditor::open(through_editor, SLIDE);
  ASSERT_TRUE(editor.ok());
  // The first lambda makes the same addition through the editor it is handed and by the plain
  // function on the expected package, then compares the Ids. It has to use its own editor
  // parameter, which hides the outer variable, or the copies would not be exercised. The second
  // lambda gives the text of the relationships part.
  expect_copies_go_on_apart(
      *editor, through_editor, one_by_one,
      [](RelationshipsEditor& editor, Package& package, Package& expected, int n) {
        // Each n gives a target of its own, such as slide2.xml for 1, so an addition that ends up
        // in the wrong copy can be seen in the text.
        const std::string target = "/ppt/slides/slide" + std::to_string(n + 1) + ".xml";
        auto added = editor.add_internal(package, "t", target);
        auto wanted = add_internal_relationship(expected, SLIDE, "t", target);
        ASSERT_TRUE(added.ok() && wanted.ok());
        EXPECT_EQ(added.value(), wanted.value());
      },
      [](const Package& package) { return text_of(package, SLIDE_RELS); });
}

}  // namespace
}  // namespace slides::opc
