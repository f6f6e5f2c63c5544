/*
 * Exercises patches that hold byte-range edits against an unchanged source text. Edits are kept in
 * the order they were added; sorting them and dropping overlaps happens at rendering, either of a
 * range, which leaves the patch usable, or through finish_patch, which consumes it. Nodes parsed
 * from the same text supply the offsets, so a patch and its nodes must refer to the same bytes.
 * Edit text goes in as given, so values that need escaping pass through escape_xml first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "opc/xml.h"
#include "opc/xml_patch.h"

namespace slides::opc {
namespace {

// 30 bytes whose offsets are easy to read: "0123456789abcdefghijABCDEFGHIJ".
constexpr std::string_view kDigits = "0123456789abcdefghijABCDEFGHIJ";

TEST(XmlPatch, RenderOrdersAndDropsOverlappingEdits) {
  struct Case {
    const char* name;
    std::vector<XmlEdit> edits;  // added in this order
    std::string expected;
  };
  // Edits go by start; at one start, insertions come first, then the longer range, then the one
  // added first. An edit that starts before the end of the last one kept is dropped whole. So with
  // 10-20 replaced by "R", an insertion at 15 is lost, while one at 20 is kept and follows the
  // "R".
  const Case cases[] = {
      {"no edits", {}, std::string(kDigits)},
      {"insertion before a replacement at the same start",
       {{10, 20, "R"}, {10, 10, "I"}},
       "0123456789IRABCDEFGHIJ"},
      {"insertions at one position keep their order",
       {{5, 5, "x"}, {5, 5, "y"}, {5, 5, "z"}},
       "01234xyz56789abcdefghijABCDEFGHIJ"},
      {"the longer of two ranges at one start wins",
       {{10, 15, "S"}, {10, 20, "L"}},
       "0123456789LABCDEFGHIJ"},
      {"the longer wins whatever the order added",
       {{10, 20, "L"}, {10, 15, "S"}},
       "0123456789LABCDEFGHIJ"},
      {"equal ranges: the first added wins",
       {{10, 20, "first"}, {10, 20, "second"}},
       "0123456789firstABCDEFGHIJ"},
      {"a deletion beats a shorter replacement", {{10, 20, ""}, {10, 15, "S"}}, "0123456789ABCDEFGHIJ"},
      {"an insertion inside a replaced range is dropped",
       {{10, 20, "R"}, {15, 15, "I"}},
       "0123456789RABCDEFGHIJ"},
      {"an insertion at the end of a replaced range follows it",
       {{20, 20, "I"}, {10, 20, "R"}},
       "0123456789RIABCDEFGHIJ"},
      {"an edit starting inside a replaced range is dropped whole",
       {{10, 20, "R"}, {15, 25, "X"}},
       "0123456789RABCDEFGHIJ"},
      {"edits are sorted by start",
       {{25, 26, "5"}, {0, 1, "Z"}, {12, 12, "^"}},
       "Z123456789ab^cdefghijABCDE5GHIJ"},
      {"edits at both ends of the text", {{0, 0, "<"}, {30, 30, ">"}}, "<" + std::string(kDigits) + ">"},
      {"adjacent replacements both apply",
       {{12, 14, "B"}, {10, 12, "A"}},
       "0123456789ABefghijABCDEFGHIJ"},
  };
  for (const Case& c : cases) {
    XmlPatch patch(kDigits);
    // An insertion is a replacement whose start equals its end, so this one call covers every kind
    // of edit in the table.
    for (const XmlEdit& e : c.edits) patch_replace(patch, e.start, e.end, e.text);
    // The last argument asks for insertions that sit exactly on the range's ends; the case with
    // edits at 0 and 30 needs it.
    EXPECT_EQ(render_patched(patch, 0, kDigits.size(), true), c.expected) << c.name;
    // Rendering leaves the patch as it was.
    EXPECT_EQ(patch.edits(), c.edits) << c.name;
    // Must come last, since it takes the patch by move.
    EXPECT_EQ(finish_patch(std::move(patch)), c.expected) << c.name;
  }
}

TEST(XmlPatch, BoundaryInsertionsOfARange) {
  XmlPatch patch(kDigits);
  patch_insert(patch, 10, "[before]");
  patch_insert(patch, 20, "[after]");
  patch_insert(patch, 15, "[inside]");
  patch_replace(patch, 11, 12, "B");
  // Were it selected, this edit would begin first and push out the "B" at 11. An edit that starts
  // before the rendered range has no say in it, so "B" stays.
  patch_replace(patch, 5, 12, "outside");  // starts before the range: not selected
  EXPECT_EQ(render_patch_range(patch, 10, 20), "aBcde[inside]fghij");
  EXPECT_EQ(render_patched(patch, 10, 20, true), "[before]aBcde[inside]fghij[after]");
  XmlPatch whole(kDigits);
  patch_replace(whole, 10, 20, "E");
  patch_insert(whole, 10, "<");
  // The insertion at 10 belongs to the boundary and is left out, but the replacement that starts
  // at 10 is part of the range.
  EXPECT_EQ(render_patch_range(whole, 10, 20), "E");
  EXPECT_EQ(render_patched(whole, 10, 20, true), "<E");
  // An empty range renders only its boundary insertions, and only when asked.
  EXPECT_EQ(render_patch_range(whole, 10, 10), "");
  EXPECT_EQ(render_patched(whole, 10, 10, true), "<");
}

TEST(XmlPatch, DeleteAndInsertHelpers) {
  XmlPatch patch(kDigits);
  patch_delete(patch, 0, 10);
  patch_insert(patch, 30, "!");
  // Deletions and insertions have no kind of their own: a deletion has empty text, an insertion an
  // empty range.
  EXPECT_EQ(patch.edits()[0], (XmlEdit{0, 10, ""}));
  EXPECT_EQ(patch.edits()[1], (XmlEdit{30, 30, "!"}));
  EXPECT_EQ(patch.source(), kDigits);
  EXPECT_EQ(finish_patch(std::move(patch)), "abcdefghijABCDEFGHIJ!");
}

TEST(XmlPatch, BadOffsetsStopTheProgram) {
  const std::string text = "<r>\xD0\xB8</r>";
  // Bytes 0 to 2 are "<r>" and the character takes bytes 3 and 4, so offset 4 would split it. Each
  // patch is built inside the statement because EXPECT_DEATH runs that in a separate process, and
  // the stop must happen there.
  EXPECT_DEATH(
      {
        XmlPatch patch(text);
        patch_insert(patch, 4, "x");  // inside a two-byte character
      },
      "правка лежит в тексте части");
  // A start after the end is refused, not swapped.
  EXPECT_DEATH(
      {
        XmlPatch patch(text);
        patch_replace(patch, 5, 3, "x");
      },
      "правка лежит в тексте части");
  // An end equal to the text's size is valid, so the first bad value is one more.
  EXPECT_DEATH(
      {
        XmlPatch patch(text);
        patch_delete(patch, 0, text.size() + 1);
      },
      "правка лежит в тексте части");
}

// text stays above doc because doc is parsed from the member during construction. Deleting the
// copy constructor also removes the implicit move, so a Parsed stays where it was built while
// nodes and patches work with its text.
struct Parsed {
  std::string text;
  XmlDocument doc;
  explicit Parsed(std::string t) : text(std::move(t)), doc(parse_xml(text).value()) {}
  Parsed(const Parsed&) = delete;
  // Goes through the nodes by index and gives the first with this local name, whatever its prefix,
  // or a null node if there is none. Test markup should therefore use the wanted name once.
  XmlNode find(std::string_view local) const {
    for (uint32_t i = 0; i < doc.node_count(); ++i) {
      if (doc.node(i).local_name() == local) return doc.node(i);
    }
    return {};
  }
};

TEST(XmlPatch, AppendChild) {
  struct Case {
    std::string text;
    std::string_view element;
    std::string expected;
  };
  // With an end tag, the text goes in just before "</", after any text, comment or white space
  // already there. A self-closing tag is opened up: "/>" becomes ">", the new text and an end tag
  // with the full prefixed name. The space in <t a="1" /> stays, giving <t a="1" >F</t>.
  const Case cases[] = {
      {"<p:sld xmlns:p=\"u\"><p:spTree/></p:sld>", "spTree",
       "<p:sld xmlns:p=\"u\"><p:spTree>F</p:spTree></p:sld>"},
      {"<r><t a=\"1\" /></r>", "t", "<r><t a=\"1\" >F</t></r>"},
      {"<r><t></t></r>", "t", "<r><t>F</t></r>"},
      {"<r><t><a/>text<!--c--></t ></r>", "t", "<r><t><a/>text<!--c-->F</t ></r>"},
      {"<r><t>\n  <a/>\n</t></r>", "t", "<r><t>\n  <a/>\nF</t></r>"},
      {"<r/>", "r", "<r>F</r>"},
  };
  for (const Case& c : cases) {
    Parsed p(c.text);
    XmlPatch patch(p.text);
    patch_append_child(patch, p.find(c.element), "F");
    EXPECT_EQ(finish_patch(std::move(patch)), c.expected) << c.text;
  }

  // Two appends to an element with an end tag both land, in call order.
  Parsed open("<r><t>x</t></r>");
  XmlPatch twice(open.text);
  patch_append_child(twice, open.find("t"), "1");
  patch_append_child(twice, open.find("t"), "2");
  EXPECT_EQ(finish_patch(std::move(twice)), "<r><t>x12</t></r>");
  // So do two appends to a self-closing element, and the element rendered
  // alone shows them too.
  Parsed closed("<r><t a=\"1\"/></r>");
  XmlPatch both(closed.text);
  // If each append were its own replacement of "/>", the equal-range rule would keep only the
  // first. Both texts have to end up between one ">" and one end tag.
  patch_append_child(both, closed.find("t"), "1");
  patch_append_child(both, closed.find("t"), "2");
  const XmlNode t = closed.find("t");
  // render_patch_range leaves out insertions at the range's end, so this shows that the appended
  // text belongs to the element's own range and not to the position after it.
  EXPECT_EQ(render_patch_range(both, t.start(), t.end()), "<t a=\"1\">12</t>");
  EXPECT_EQ(finish_patch(std::move(both)), "<r><t a=\"1\">12</t></r>");
}

TEST(XmlPatch, TagNameAndOpenText) {
  struct Case {
    std::string text;
    std::string_view element;
    std::string_view tag_name;
    std::string open_text;
  };
  // The tag name keeps its prefix. The open text is the start tag in its non-self-closing form:
  // "/>" becomes ">" and white space before it goes, while line breaks, tabs and quote style
  // between attributes stay as written.
  const Case cases[] = {
      {"<a:rPr xmlns:a=\"u\" lang=\"en\"/>", "rPr", "a:rPr", "<a:rPr xmlns:a=\"u\" lang=\"en\">"},
      {"<r><a:endParaRPr xmlns:a=\"u\" sz=\"1\"  \n/></r>", "endParaRPr", "a:endParaRPr",
       "<a:endParaRPr xmlns:a=\"u\" sz=\"1\">"},
      {"<r><e/></r>", "e", "e", "<e>"},
      {"<r><p:sp\n xmlns:p=\"u\"><x/></p:sp></r>", "sp", "p:sp", "<p:sp\n xmlns:p=\"u\">"},
      {"<r><t a='1'> </t></r>", "t", "t", "<t a='1'>"},
      {"<r><t><!--c--></t></r>", "t", "t", "<t>"},
      {"<r><t\ta=\"1\"></t></r>", "t", "t", "<t\ta=\"1\">"},
      {"<r><t></t ></r>", "t", "t", "<t>"},
  };
  for (const Case& c : cases) {
    Parsed p(c.text);
    XmlNode e = p.find(c.element);
    ASSERT_TRUE(e) << c.text;
    EXPECT_EQ(element_tag_name(p.text, e), c.tag_name) << c.text;
    std::string open = element_open_text(p.text, e);
    EXPECT_EQ(open, c.open_text) << c.text;
  }
  // The name stops at Unicode white space too (here U+00A0, which XML does not
  // count as white space), and at the end of the text.
  Parsed nbsp("<r><t>x</t></r>");
  // The node only supplies a start offset, 0 for this root, and the name is read from whatever
  // text is passed. That is why strings that would not parse can be used here.
  EXPECT_EQ(element_tag_name("<abc", nbsp.doc.root_element()), "abc");
  EXPECT_EQ(element_tag_name("<ab\xC2\xA0x>", nbsp.doc.root_element()), "ab");
}

TEST(XmlPatch, EscapeAndClosingTag) {
  struct Case {
    std::string_view in;
    std::string_view out;
  };
  // Tab, line feed and carriage return become character references because a parser turns them
  // into spaces in attribute values and changes "\r\n" to "\n" in text. An existing "&amp;" is
  // escaped again, so input must be raw text and must be escaped just once.
  const Case cases[] = {
      {"plain text", "plain text"},
      {"a&b", "a&amp;b"},
      {"<tag>", "&lt;tag&gt;"},
      {"say \"hi\" it's", "say &quot;hi&quot; it&apos;s"},
      {"&amp;", "&amp;amp;"},
      {"\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},
      {"a\tb\nc\r\nd", "a&#9;b&#10;c&#13;&#10;d"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(escape_xml(c.in), c.out) << c.in;
  // "<a>" takes 0 to 2, "<b>" 3 to 5 and "</b>" 6 to 9, so the last end tag starts at 10.
  EXPECT_EQ(last_closing_tag_offset("<a><b></b></a>"), 10u);
  EXPECT_EQ(last_closing_tag_offset("<a/>"), std::nullopt);
  // The two characters "</" are enough for a match; no name or ">" has to follow.
  EXPECT_EQ(rfind_closing_tag("</"), 0u);
  // What escape_xml writes reads back unchanged.
  std::string value = "a&b<c>\"d\"'e'\tf\ng\r\nh\ri";
  std::string text = "<r v=\"" + escape_xml(value) + "\">" + escape_xml(value) + "</r>";
  auto doc = parse_xml(text);
  ASSERT_TRUE(doc.ok());
  EXPECT_EQ(doc->root_element().attribute("v"), value);
  EXPECT_EQ(doc->root_element().first_child().text(), value);
}

TEST(XmlPatch, PatchedPartStillParsesAndKeepsUntouchedBytes) {
  Parsed p(
      "<?xml version=\"1.0\"?>\n<p:sld xmlns:p=\"u\" xmlns:a=\"v\">\n  <!-- keep -->\n"
      "  <p:cSld><p:spTree/></p:cSld>\n  <p:extLst><p:ext uri=\"{1}\"/></p:extLst>\n</p:sld>\n");
  XmlPatch patch(p.text);
  XmlNode ext_lst = p.find("extLst");
  // Goes in after the indentation that precedes extLst, so the new element takes over that indent
  // and extLst follows on the same line. This edit is added before the one for spTree, which lies
  // earlier in the text; rendering puts them in order.
  patch_insert(patch, ext_lst.start(), "<p:timing/>");
  patch_append_child(patch, p.find("spTree"), "<p:sp/>");
  const XmlAttribute* uri = p.find("ext").find_attribute("uri");
  // The inner range leaves out the quotes, so they stay in place and the new value needs only
  // escaping.
  XmlRange value = uri->value_inner_range();
  patch_replace(patch, value.start, value.end, escape_xml("{2}&"));
  std::string out = finish_patch(std::move(patch));
  EXPECT_EQ(out,
            "<?xml version=\"1.0\"?>\n<p:sld xmlns:p=\"u\" xmlns:a=\"v\">\n  <!-- keep -->\n"
            "  <p:cSld><p:spTree><p:sp/></p:spTree></p:cSld>\n  <p:timing/><p:extLst><p:ext "
            "uri=\"{2}&amp;\"/></p:extLst>\n</p:sld>\n");
  EXPECT_TRUE(parse_xml(out).ok());
}

}  // namespace
}  // namespace slides::opc
