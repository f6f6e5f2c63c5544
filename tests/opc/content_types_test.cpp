/*
 * Checks how the content types part of a package is read and edited, both through free functions
 * that work on the package and through ContentTypesEditor, which is opened once and carries a run
 * of changes. Most tests build a small part from literal XML, make a change, and compare the
 * resulting text byte for byte, so quoting, spacing and letter case outside the change must
 * survive. They then look the type up again to show that the written text also reads back. The
 * free functions serve as the yardstick for the editor: the same steps through either must give
 * the same text and answers.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "editor_copies.h"
#include "opc/content_types.h"

namespace slides::opc {
namespace {

constexpr std::string_view TYPES_OPEN =
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">";
constexpr std::string_view SLIDE_TYPE =
    "application/vnd.openxmlformats-officedocument.presentationml.slide+xml";

// The package holds the content types part and nothing else. Lookups and changes therefore work on
// part names alone, without the named parts being there.
Package package_with_types(std::string_view elements) {
  Package package;
  put_part(package, std::string(CONTENT_TYPES_PART),
           std::string(TYPES_OPEN) + std::string(elements) + "</Types>");
  return package;
}

// Copies the bytes into a string, so a text taken before a change can be compared with the package
// after it.
std::string types_text(const Package& package) {
  return std::string(part_bytes(package, CONTENT_TYPES_PART).value());
}

// A failed lookup is recorded as a test failure and then reads as nullopt, so the caller goes on
// to its next case. Having no type is a normal result and not an error.
std::optional<std::string> lookup(const Package& package, std::string_view part) {
  auto found = default_content_type(package, part);
  EXPECT_TRUE(found.ok()) << display_package_error(found.error());
  return found.ok() ? found.value() : std::nullopt;
}

TEST(ContentTypes, LookupTakesOverrideThenDefaultIgnoringAsciiCase) {
  // Each element sets up one rule. The repeated png and slide1 entries show that the first match
  // wins, and the entries without ContentType show what a match with no value does. The last three
  // cover a foreign namespace, a prefixed attribute and a letter outside ASCII.
  Package package = package_with_types(
      "<Default Extension=\"png\" ContentType=\"image/png\"/>"
      "<Default Extension=\"PNG\" ContentType=\"image/second\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Default Extension=\"\" ContentType=\"application/none\"/>"
      "<Default Extension=\"bin\"/>"
      "<Override PartName=\"/PPT/Slides/Slide1.XML\" ContentType=\"slide\"/>"
      "<Override PartName=\"/ppt/slides/slide1.xml\" ContentType=\"second\"/>"
      "<Override PartName=\"/ppt/slides/slide2.xml\"/>"
      "<o:Override xmlns:o=\"urn:other\" PartName=\"/ppt/slides/slide3.xml\" ContentType=\"other\"/>"
      "<Override PartName=\"/ppt/slides/slide4.xml\" x:ContentType=\"prefixed\" xmlns:x=\"urn:x\"/>"
      "<Override PartName=\"/ppt/É.xml\" ContentType=\"accented\"/>");
  struct Case {
    std::string_view part;
    std::optional<std::string> type;
  };
  // An Override that matches but has no ContentType ends the search: slide2.xml gets nothing,
  // although the Default for xml would fit. The extension is whatever follows the last dot of the
  // whole name, so /ppt.d/x has "d/x", while a name without a dot has an empty extension and takes
  // the Default written for that.
  const Case cases[] = {
      {"/ppt/slides/slide1.xml", "slide"},
      {"/ppt/media/image1.PNG", "image/png"},
      {"/ppt/media/image1.Png", "image/png"},
      {"/ppt/slides/slide2.xml", std::nullopt},  // matching Override without ContentType
      {"/ppt/slides/slide3.xml", "application/xml"},  // Override in another namespace
      {"/ppt/slides/slide4.xml", std::nullopt},       // prefixed ContentType is not read
      {"/ppt/media/noextension", "application/none"},
      {"/ppt.d/x", std::nullopt},  // extension "d/x"
      {"/ppt/a.bin", std::nullopt},
      {"/ppt/a.gif", std::nullopt},
      {"/ppt/é.xml", "application/xml"},  // only ASCII letters fold
  };
  for (const auto& c : cases) EXPECT_EQ(lookup(package, c.part), c.type) << c.part;
  // An editor tells the type the text gives each part as the lookup finds
  // it, also once it has set and removed Overrides.
  auto editor = ContentTypesEditor::open(package);
  ASSERT_TRUE(editor.ok());
  for (const auto& c : cases) {
    EXPECT_EQ(editor->content_type(c.part), c.type) << c.part;
    EXPECT_EQ(editor->gives_type(c.part), c.type.has_value()) << c.part;
  }
  // The three changes take different paths: slide2.xml has an Override lacking its type, a.gif has
  // none yet, and slide1.xml has two. Removing the first of those leaves the other, so slide1.xml
  // now has the type "second".
  ASSERT_TRUE(editor->set_override(package, "/ppt/slides/slide2.xml", "slide").ok());
  ASSERT_TRUE(editor->set_override(package, "/ppt/a.gif", "image/gif").ok());
  ASSERT_TRUE(editor->remove_override(package, "/PPT/SLIDES/SLIDE1.XML").ok());
  for (std::string_view part : {"/ppt/slides/slide1.xml", "/ppt/slides/slide2.xml", "/ppt/a.gif", "/ppt/a.bin",
                                "/ppt/slides/slide4.xml"}) {
    EXPECT_EQ(editor->content_type(part), lookup(package, part)) << part;
    EXPECT_EQ(editor->gives_type(part), lookup(package, part).has_value()) << part;
  }
}

TEST(ContentTypes, MissingOrBrokenContentTypesPart) {
  Package empty;
  const PackageError missing = PackageError::missing_part(std::string(CONTENT_TYPES_PART));
  EXPECT_EQ(default_content_type(empty, "/a.xml").error(), missing);
  EXPECT_EQ(set_content_type_override(empty, "/a.xml", "t").error(), missing);
  EXPECT_EQ(remove_content_type_override(empty, "/a.xml").error(), missing);
  // A failed set must not create the missing part on its way.
  EXPECT_TRUE(empty.parts.empty());

  // The three texts break in different ways: an element left open, a byte 0xC3 that starts a UTF-8
  // sequence nothing completes, and a document type declaration, which is refused even though the
  // XML is otherwise well formed.
  for (std::string bytes : {std::string("<Types><Default"), std::string("<Types>\xC3</Types>"),
                            std::string("<!DOCTYPE Types><Types/>")}) {
    Package broken;
    put_part(broken, std::string(CONTENT_TYPES_PART), bytes);
    const Package before = broken;
    // The list is built in full before the loop body runs, so all three calls have already been
    // made on the same package when the first error is checked.
    for (auto error : {default_content_type(broken, "/a.xml").error(),
                       set_content_type_override(broken, "/a.xml", "t").error(),
                       remove_content_type_override(broken, "/a.xml").error()}) {
      EXPECT_EQ(error.kind, PackageError::Kind::BadPart) << bytes;
      EXPECT_EQ(error.part, CONTENT_TYPES_PART);
      EXPECT_FALSE(error.detail.empty());
    }
    // Whole packages are compared, so a failed set or remove that had altered anything would show
    // here.
    EXPECT_EQ(broken, before);
  }
}

TEST(ContentTypes, SetOnANewPackageAppendsAfterTheDefaults) {
  Package package = new_package();
  ASSERT_TRUE(set_content_type_override(package, "/ppt/slides/slide1.xml", SLIDE_TYPE).ok());
  // A new package starts with two Defaults and no Override. The new element lands right before the
  // closing tag, with no line break or indentation added.
  EXPECT_EQ(types_text(package),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"rels\" "
            "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
            "<Override PartName=\"/ppt/slides/slide1.xml\" ContentType=\"" +
                std::string(SLIDE_TYPE) + "\"/></Types>");
  EXPECT_EQ(lookup(package, "/ppt/slides/slide1.xml"), std::string(SLIDE_TYPE));
}

TEST(ContentTypes, SetReplacesTheValueInPlaceKeepingThePartNameAsWritten) {
  Package package = package_with_types(
      "\n  <Override ContentType = 'old' PartName=\"/PPT/Slides/Slide1.XML\"/>\n");
  ASSERT_TRUE(set_content_type_override(package, "/ppt/slides/slide1.xml", "new&type").ok());
  // Only the characters between the quotes of ContentType change. The single quotes, the spaces
  // around the equals sign and the attribute order stay, and PartName keeps its capitals though
  // the call used lower case. The ampersand is escaped on the way in and comes back plain from the
  // lookup.
  EXPECT_EQ(types_text(package),
            std::string(TYPES_OPEN) +
                "\n  <Override ContentType = 'new&amp;type' PartName=\"/PPT/Slides/Slide1.XML\"/>\n"
                "</Types>");
  EXPECT_EQ(lookup(package, "/ppt/slides/slide1.xml"), "new&type");
}

TEST(ContentTypes, SetGivesAContentTypeToAnOverrideWithout) {
  // A second Override would never be reached: the first match wins the lookup.
  struct Case {
    std::string override_element;
    std::string expected;
  };
  // The new attribute goes straight after the last one, ahead of any space before the tag's end.
  // In the third case x:ContentType does not count as the type, so an unprefixed ContentType is
  // added beside it.
  const Case cases[] = {
      {"<Override PartName=\"/ppt/a.xml\"/>",
       "<Override PartName=\"/ppt/a.xml\" ContentType=\"t\"/>"},
      {"<Override PartName=\"/ppt/a.xml\" ></Override>",
       "<Override PartName=\"/ppt/a.xml\" ContentType=\"t\" ></Override>"},
      {"<Override\n PartName='/PPT/A.xml' xmlns:x=\"urn:x\" x:ContentType=\"y\" />",
       "<Override\n PartName='/PPT/A.xml' xmlns:x=\"urn:x\" x:ContentType=\"y\" ContentType=\"t\" />"},
  };
  for (const auto& c : cases) {
    Package package = package_with_types(c.override_element);
    ASSERT_TRUE(set_content_type_override(package, "/ppt/a.xml", "t").ok());
    EXPECT_EQ(types_text(package), std::string(TYPES_OPEN) + c.expected + "</Types>");
    EXPECT_EQ(lookup(package, "/ppt/a.xml"), "t");
  }
}

TEST(ContentTypes, SetAppendsIntoAPrefixedOrSelfClosingRoot) {
  struct Case {
    std::string text;
    std::string expected;
  };
  // A self-closing root has to be opened into a start and an end tag to take a child. Under a
  // prefixed root the new element needs the same prefix: a bare Override would be in no namespace,
  // and the lookup would pass over it.
  const Case cases[] = {
      {"<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>",
       "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
       "<Override PartName=\"/a.xml\" ContentType=\"t\"/></Types>"},
      {"<ct:Types xmlns:ct=\"http://schemas.openxmlformats.org/package/2006/content-types\"></ct:Types>",
       "<ct:Types xmlns:ct=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
       "<ct:Override PartName=\"/a.xml\" ContentType=\"t\"/></ct:Types>"},
  };
  for (const auto& c : cases) {
    Package package;
    put_part(package, std::string(CONTENT_TYPES_PART), c.text);
    ASSERT_TRUE(set_content_type_override(package, "/a.xml", "t").ok());
    EXPECT_EQ(types_text(package), c.expected);
    EXPECT_EQ(lookup(package, "/a.xml"), "t");
  }
}

TEST(ContentTypes, EscapedValuesReadBackUnescaped) {
  Package package = new_package();
  // Name and type both carry the five characters that XML escapes, including both kinds of quote,
  // so a value could otherwise end its own attribute early.
  const std::string name = "/ppt/a&b<c>\"d'.xml";
  const std::string type = "t&<>\"'";
  ASSERT_TRUE(set_content_type_override(package, name, type).ok());
  EXPECT_NE(types_text(package).find(
                "PartName=\"/ppt/a&amp;b&lt;c&gt;&quot;d&apos;.xml\" "
                "ContentType=\"t&amp;&lt;&gt;&quot;&apos;\""),
            std::string::npos);
  EXPECT_EQ(lookup(package, name), type);
}

TEST(ContentTypes, RemoveDeletesTheFirstMatchingOverrideOnly) {
  Package package = package_with_types(
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>\n"
      "<Override PartName=\"/PPT/a.xml\" ContentType=\"one\"></Override>\n"
      "<Override PartName=\"/ppt/a.xml\" ContentType=\"two\"/>\n");
  const std::string before = types_text(package);
  // The value tells whether something was removed. A name without an Override gives false, which
  // is a success and leaves the text untouched.
  EXPECT_FALSE(remove_content_type_override(package, "/ppt/b.xml").value());
  EXPECT_EQ(types_text(package), before);

  EXPECT_TRUE(remove_content_type_override(package, "/ppt/a.xml").value());
  // Only the element itself goes. The line breaks on either side of it stay, which leaves the
  // empty line here.
  EXPECT_EQ(types_text(package),
            std::string(TYPES_OPEN) +
                "<Default Extension=\"xml\" ContentType=\"application/xml\"/>\n\n"
                "<Override PartName=\"/ppt/a.xml\" ContentType=\"two\"/>\n</Types>");
  // Each removal uncovers the next answer: first the type of the second Override, then, with both
  // gone, the Default for xml.
  EXPECT_EQ(lookup(package, "/ppt/a.xml"), "two");
  EXPECT_TRUE(remove_content_type_override(package, "/ppt/a.xml").value());
  EXPECT_EQ(lookup(package, "/ppt/a.xml"), "application/xml");
}

// A run of changes through one editor leaves the text, and gives the answers,
// that the same changes give made one by one, each reading the part afresh:
// in a plain, a self-closing and a prefixed root, with Overrides that repeat a
// name, lack a ContentType or hold another inside.
TEST(ContentTypes, ARunThroughOneEditorEndsAsTheChangesOneByOne) {
  const std::string texts[] = {
      std::string(TYPES_OPEN) +
          "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
          "<Override PartName=\"/PPT/A.xml\" ContentType=\"a\"/><Override PartName=\"/ppt/b.xml\"/>"
          "<Override PartName=\"/ppt/a.xml\" ContentType=\"second\"></Override>\n"
          "<Override PartName=\"/ppt/c.xml\"><Override PartName=\"/ppt/d.xml\" ContentType=\"d\"/></Override></Types>",
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\" />",
      "<ct:Types xmlns:ct=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<ct:Override PartName=\"/ppt/b.xml\" ContentType=\"b\"/></ct:Types>",
  };
  // The type is left empty and not used when remove is set.
  struct Step {
    bool remove;
    std::string part;
    std::string type;
  };
  // Later steps rely on earlier ones. NEW1.xml must find the new1.xml added at the start, as case
  // is ignored, and b.xml is set twice so that a value just written is replaced again. In the
  // first text a.xml has two Overrides, so removing it twice and then setting it ends with a fresh
  // element. Removing c.xml there takes out an element with another one inside.
  const Step steps[] = {
      {false, "/ppt/new1.xml", "n1"}, {false, "/ppt/a.xml", "a2"},    {false, "/ppt/b.xml", "b2"},
      {false, "/ppt/b.xml", "b3&"},   {false, "/ppt/NEW1.xml", "n1b"}, {true, "/ppt/a.xml", ""},
      {false, "/ppt/n&2.xml", "n2<"}, {true, "/ppt/new1.xml", ""},   {true, "/ppt/none.xml", ""},
      {true, "/ppt/a.xml", ""},       {false, "/ppt/a.xml", "a3"},    {true, "/ppt/c.xml", ""},
      {false, "/ppt/d.xml", "d2"},    {true, "/ppt/b.xml", ""},       {false, "/ppt/b.xml", "b4"},
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    Package one_by_one;
    put_part(one_by_one, std::string(CONTENT_TYPES_PART), text);
    Package through_editor = one_by_one;
    auto editor = ContentTypesEditor::open(through_editor);
    ASSERT_TRUE(editor.ok());
    // The editor's text is made when read: every other step's package is kept
    // unread and read only after all the steps, when the editor has moved on.
    std::vector<std::pair<Package, std::string>> read_later;
    for (size_t i = 0; i < std::size(steps); ++i) {
      const Step& step = steps[i];
      SCOPED_TRACE(i);
      if (step.remove) {
        auto expected = remove_content_type_override(one_by_one, step.part);
        auto removed = editor->remove_override(through_editor, step.part);
        ASSERT_TRUE(expected.ok() && removed.ok());
        // Both sides must also agree on whether there was anything to remove, as for none.xml.
        EXPECT_EQ(removed.value(), expected.value());
      } else {
        ASSERT_TRUE(set_content_type_override(one_by_one, step.part, step.type).ok());
        ASSERT_TRUE(editor->set_override(through_editor, step.part, step.type).ok());
      }
      // With fifteen steps, the eight at even indexes are read at once and the seven at odd
      // indexes are put aside together with the text expected at that moment.
      if (i % 2 == 0) EXPECT_EQ(types_text(through_editor), types_text(one_by_one));
      else read_later.emplace_back(through_editor, types_text(one_by_one));
      EXPECT_TRUE(editor->current(through_editor));
      for (std::string_view part : {"/ppt/a.xml", "/PPT/B.XML", "/ppt/c.xml", "/ppt/d.xml", "/ppt/new1.xml",
                                    "/ppt/n&2.xml", "/ppt/none.xml"}) {
        // The editor answers from its own state and the lookup parses the other package's text, so
        // a stale entry in the editor shows at the step that caused it.
        EXPECT_EQ(editor->content_type(part), lookup(one_by_one, part)) << part;
      }
    }
    for (const auto& [kept, expected] : read_later) EXPECT_EQ(types_text(kept), expected);
    // A change made around the editor leaves it behind.
    put_part(through_editor, std::string(CONTENT_TYPES_PART), types_text(through_editor) + " ");
    // The space after the root changes no type, yet the editor must notice that the part is no
    // longer the one it left.
    EXPECT_FALSE(editor->current(through_editor));
  }
}

TEST(ContentTypes, CopiesOfAnEditorGoOnApart) {
  Package one_by_one;
  put_part(one_by_one, std::string(CONTENT_TYPES_PART),
           std::string(TYPES_OPEN) + "<Override PartName=\"/ppt/a.xml\" ContentType=\"a\"/></Types>");
  Package through_editor = one_by_one;
  auto editor = ContentTypesEditor::open(through_editor);
  ASSERT_TRUE(editor.ok());
  // Each n adds a part of its own, which makes the histories easy to tell apart: the original ends
  // with new1, new3 and new5, the copy with new1, new2 and new4, and the package left after the
  // first step with new1 alone. A failed ASSERT inside the lambda leaves only the lambda, so the
  // remaining steps still run.
  expect_copies_go_on_apart(
      *editor, through_editor, one_by_one,
      [](ContentTypesEditor& editor, Package& package, Package& expected, int n) {
        const std::string part = "/ppt/new" + std::to_string(n) + ".xml";
        ASSERT_TRUE(editor.set_override(package, part, "t").ok());
        ASSERT_TRUE(set_content_type_override(expected, part, "t").ok());
      },
      types_text);
}

}  // namespace
}  // namespace slides::opc
