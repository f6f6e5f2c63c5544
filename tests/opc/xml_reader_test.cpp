/*
 * Checks the XML parser against literal texts, comparing byte offsets, resolved values and error
 * messages exactly. Most tests follow one path: a text is parsed through parse_ok, nodes are
 * reached from root_element() or root(), and the range of a node or attribute is cut out of the
 * same text with slice and compared with what was written. Tests of refused input call parse_xml
 * directly and look at the error's message and offset. The texts stay alive while their documents
 * are in use, because ranges are offsets into them and mean nothing without them. The last two
 * tests cover what happens to node handles when a document is moved.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "opc/xml.h"

namespace slides::opc {
namespace {

// Parses a text that the test expects to be well formed and moves the document out of the result.
// Each caller passes either a literal or a string that lives at least as long as the document.
XmlDocument parse_ok(std::string_view text) {
  auto r = parse_xml(text);
  // ADD_FAILURE is used because the ASSERT_ macros return without a value and so do not compile in
  // a function that returns a document. It records the failure and does not leave the function.
  if (!r.ok()) ADD_FAILURE() << "parse failed: " << r.error().text() << "\n" << text;
  return std::move(r).value();
}

// Ranges are half open byte offsets, so {3, 10} gives the seven bytes from 3 to 9.
std::string_view slice(std::string_view text, XmlRange r) { return text.substr(r.start, r.size()); }

TEST(XmlReader, ElementAndAttributeRangesAreExact) {
  // The odd blanks, the single quotes and the CRLF are deliberate: each must show up unchanged in
  // the ranges, which a parser that normalised before counting would get wrong.
  const std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
      "<p:sld xmlns:p=\"urn:p\" xmlns:a=\"urn:a\">"
      "<p:cSld name = 'One'><a:t>x</a:t  ><a:br/><a:e attr=\"v\" /></p:cSld></p:sld >";
  XmlDocument doc = parse_ok(text);
  XmlNode root = doc.root_element();
  EXPECT_EQ(root.qualified_name(), "p:sld");
  // The root's range starts at its own "<", after the 55 bytes of the declaration and the CRLF,
  // and runs to the end of the text because ">" is the last byte.
  EXPECT_EQ(slice(text, root.range()), text.substr(text.find("<p:sld")));
  EXPECT_EQ(text.substr(root.open_end() - 1, 1), ">");
  EXPECT_EQ(text.substr(root.close_start()), "</p:sld >");

  XmlNode csld = root.first_child();
  EXPECT_EQ(slice(text, {csld.start(), csld.open_end()}), "<p:cSld name = 'One'>");
  EXPECT_EQ(text.substr(csld.close_start(), csld.end() - csld.close_start()), "</p:cSld>");
  ASSERT_EQ(csld.attributes().size(), 1u);
  const XmlAttribute& name = csld.attributes()[0];
  EXPECT_EQ(slice(text, name.range()), "name = 'One'");
  EXPECT_EQ(name.name_length, 4u);
  // The length covers the blanks around "=" as well. The attribute is thus 4 bytes of name, 3 of "
  // = " and 5 of quoted value, which make up the 12 bytes of its range.
  EXPECT_EQ(name.eq_length, 3u);
  EXPECT_EQ(slice(text, name.value_range()), "'One'");
  EXPECT_EQ(slice(text, name.value_inner_range()), "One");

  std::vector<std::string> written;
  for (XmlNode c : csld.children()) written.emplace_back(slice(text, c.range()));
  // The extra parentheses are needed because the preprocessor does not treat braces as grouping
  // and would split the macro's arguments at the commas in the list.
  EXPECT_EQ(written, (std::vector<std::string>{"<a:t>x</a:t  >", "<a:br/>", "<a:e attr=\"v\" />"}));

  XmlNode t = csld.first_child();
  EXPECT_EQ(slice(text, t.first_child().range()), "x");
  EXPECT_EQ(t.first_child().kind(), XmlNodeKind::Text);
  XmlNode br = t.next_sibling();
  EXPECT_TRUE(br.is_self_closing());
  // A self-closing element has no content and no end tag, so open_end, close_start and end
  // coincide. Code that takes the content as the bytes from open_end to close_start gets an empty
  // span here.
  EXPECT_EQ(br.open_end(), br.end());
  EXPECT_EQ(br.close_start(), br.end());
  EXPECT_FALSE(br.has_children());
}

// White space between top-level items yields no nodes: the text has three line feeds outside the
// markup, yet only four children come out. The document node's range still covers those bytes,
// from 0 to the full size.
TEST(XmlReader, RootNodeHoldsMiscAroundTheRootElement) {
  const std::string text = "<!--a--><?pi data?>\n<r/>\n<!--b-->\n";
  XmlDocument doc = parse_ok(text);
  std::vector<XmlNodeKind> kinds;
  for (XmlNode c : doc.root().children()) kinds.push_back(c.kind());
  EXPECT_EQ(kinds, (std::vector<XmlNodeKind>{XmlNodeKind::Comment, XmlNodeKind::ProcessingInstruction,
                                              XmlNodeKind::Element, XmlNodeKind::Comment}));
  EXPECT_EQ(doc.root().range(), (XmlRange{0, text.size()}));
  XmlNode pi = doc.root().first_child().next_sibling();
  EXPECT_EQ(pi.pi_target(), "pi");
  // The blank between the target and the data belongs to neither, though the range still includes
  // it.
  EXPECT_EQ(pi.text(), "data");
  EXPECT_EQ(slice(text, pi.range()), "<?pi data?>");
  EXPECT_EQ(doc.root().first_child().text(), "a");
  EXPECT_EQ(doc.root_element().parent(), doc.root());
}

// Text, CDATA and text again stay three separate nodes, so a reader that wants the whole character
// content has to join them.
TEST(XmlReader, ChildKindsAndTheirRanges) {
  const std::string text = "<r>a<![CDATA[<b>&amp;]]>c<!-- d --><?t  x?></r>";
  XmlDocument doc = parse_ok(text);
  // Pairs the bytes as written, delimiters included, with the value that text() gives. They differ
  // for CDATA, where "&amp;" stays five characters since references are not resolved there.
  struct Expect {
    XmlNodeKind kind;
    std::string_view written;
    std::string_view text;
  };
  std::vector<Expect> expected = {
      {XmlNodeKind::Text, "a", "a"},
      {XmlNodeKind::CData, "<![CDATA[<b>&amp;]]>", "<b>&amp;"},
      {XmlNodeKind::Text, "c", "c"},
      {XmlNodeKind::Comment, "<!-- d -->", " d "},
      {XmlNodeKind::ProcessingInstruction, "<?t  x?>", "x"},
  };
  size_t i = 0;
  for (XmlNode c : doc.root_element().children()) {
    // Stops the test before expected[i] is read past its end if the parser yields too many nodes.
    // The check after the loop catches too few.
    ASSERT_LT(i, expected.size());
    EXPECT_EQ(c.kind(), expected[i].kind) << i;
    EXPECT_EQ(slice(text, c.range()), expected[i].written) << i;
    EXPECT_EQ(c.text(), expected[i].text) << i;
    EXPECT_EQ(c.parent(), doc.root_element());
    ++i;
  }
  EXPECT_EQ(i, expected.size());
  EXPECT_TRUE(doc.root_element().element_children().empty());
}

// Checks the resolved value of text and attributes while the ranges keep pointing at the written
// form. For "a&amp;b" the text is 3 bytes long, but its range is the 7 bytes from 3 to 10.
TEST(XmlReader, TextAndAttributeValuesAreResolved) {
  struct Case {
    std::string_view content;  // placed between <r> and </r>
    std::string_view text;
  };
  // Line ends are normalised only where they are written out: CRLF and a lone CR become LF, while
  // "&#13;" still gives a carriage return.
  const Case text_cases[] = {
      {"a&amp;b", "a&b"},
      {"&lt;&gt;&apos;&quot;", "<>'\""},
      {"&#65;&#x42;&#x1F600;", "AB\xF0\x9F\x98\x80"},
      {"line\r\nnext\rlast\n", "line\nnext\nlast\n"},
      {"tab\there", "tab\there"},
      {"]]", "]]"},
      {"\xEF\xBC\x8C", "\xEF\xBC\x8C"},  // U+FF0C passes
      {"&#13;", "\r"},
  };
  for (const Case& c : text_cases) {
    std::string text = "<r>" + std::string(c.content) + "</r>";
    XmlDocument doc = parse_ok(text);
    XmlNode t = doc.root_element().first_child();
    ASSERT_TRUE(t) << c.content;
    EXPECT_EQ(t.text(), c.text) << c.content;
    EXPECT_EQ(t.range(), (XmlRange{3, 3 + c.content.size()})) << c.content;
    // The whole content is one text node, however many references it holds.
    EXPECT_FALSE(t.next_sibling()) << c.content;
  }

  // Written tabs and line ends in an attribute become blanks, a CRLF counting as one, whereas the
  // same characters given as references are kept.
  const Case attribute_cases[] = {
      {"a&amp;b", "a&b"},
      {"x\ty\nz", "x y z"},
      {"x\r\ny", "x y"},
      {"&#9;&#10;&#13;", "\t\n\r"},
      {"it's", "it's"},
      {"", ""},
      {"a>b", "a>b"},
  };
  for (const Case& c : attribute_cases) {
    std::string text = "<r v=\"" + std::string(c.content) + "\"/>";
    XmlDocument doc = parse_ok(text);
    EXPECT_EQ(doc.root_element().attribute("v"), c.text) << c.content;
    // An attribute ends just past its closing quote, which leaves only "/>" behind it. With an
    // empty value the text is 9 bytes and the end is 7.
    EXPECT_EQ(doc.root_element().attributes()[0].end, text.size() - 2) << c.content;
  }
}

// Each child changes the scope of r in another way: c rebinds the prefix a, e removes the default
// namespace, and g binds a second prefix to urn:a. Each change must end with its own element.
TEST(XmlReader, NamespacesResolve) {
  const std::string text =
      "<r xmlns=\"urn:d\" xmlns:a=\"urn:a\" a:x=\"1\" y=\"2\">"
      "<a:c xmlns:a=\"urn:inner\" a:z=\"3\"/>"
      "<e xmlns=\"\"><f xml:lang=\"ru\"/></e>"
      "<b:g xmlns:b=\"urn:a\"/>"
      "</r>";
  XmlDocument doc = parse_ok(text);
  XmlNode r = doc.root_element();
  EXPECT_EQ(r.namespace_uri(), "urn:d");
  EXPECT_EQ(r.local_name(), "r");
  EXPECT_EQ(r.prefix(), "");
  EXPECT_TRUE(r.has_name("urn:d", "r"));
  // The default namespace does not reach unprefixed attributes.
  ASSERT_NE(r.find_attribute("y"), nullptr);
  EXPECT_FALSE(r.find_attribute("y")->has_namespace());
  // The one-argument form matches only attributes without a namespace, so a:x is not found by its
  // local name alone.
  EXPECT_EQ(r.find_attribute("x"), nullptr);
  EXPECT_EQ(r.attribute("urn:a", "x"), "1");
  EXPECT_EQ(r.attribute("", "y"), "2");
  // Declarations are not attributes.
  EXPECT_EQ(r.attributes().size(), 2u);
  ASSERT_EQ(r.namespace_declarations().size(), 2u);
  EXPECT_EQ(slice(text, r.namespace_declarations()[1].range()), "xmlns:a=\"urn:a\"");

  XmlNode c = r.first_child();
  EXPECT_EQ(c.namespace_uri(), "urn:inner");
  EXPECT_EQ(c.prefix(), "a");
  EXPECT_EQ(c.local_name(), "c");
  EXPECT_EQ(c.attribute("urn:inner", "z"), "3");
  EXPECT_EQ(c.lookup_namespace("a"), "urn:inner");
  EXPECT_EQ(r.lookup_namespace("a"), "urn:a");
  EXPECT_EQ(c.lookup_namespace(""), "urn:d");
  // urn:a is bound to "a" at r but shadowed at c.
  EXPECT_EQ(r.lookup_prefix("urn:a"), "a");
  EXPECT_EQ(c.lookup_prefix("urn:a"), std::nullopt);
  // An empty prefix means that the default namespace matches, which is a different answer from
  // nullopt, where no usable prefix exists.
  EXPECT_EQ(c.lookup_prefix("urn:d"), "");

  XmlNode e = c.next_sibling();
  EXPECT_EQ(e.namespace_uri(), "");
  // xmlns="" removes the default binding, so the lookup gives nullopt and not an empty URI.
  EXPECT_EQ(e.lookup_namespace(""), std::nullopt);
  XmlNode f = e.first_child();
  EXPECT_EQ(f.namespace_uri(), "");
  EXPECT_EQ(f.attribute(kXmlNamespace, "lang"), "ru");
  // The prefix xml is bound without any declaration in the text.
  EXPECT_EQ(f.lookup_namespace("xml"), kXmlNamespace);
  EXPECT_EQ(f.lookup_prefix("urn:d"), std::nullopt);

  XmlNode g = e.next_sibling();
  EXPECT_EQ(g.namespace_uri(), "urn:a");
  EXPECT_EQ(g.qualified_name(), "b:g");
  // Both a, inherited from r, and b, declared on g itself, stand for urn:a here; the declaration
  // on the nearer element wins.
  EXPECT_EQ(g.lookup_prefix("urn:a"), "b");
}

// Nodes are numbered in document order, so the descendants of a node fill one unbroken run of
// indexes from index() + 1 up to, but not including, descendants_end(). The index loop, the
// forward range and the reversed range must agree on that run.
TEST(XmlReader, NavigationAndDescendants) {
  const std::string text = "<r><a><b/>t<c/></a><d/></r>";
  XmlDocument doc = parse_ok(text);
  XmlNode r = doc.root_element();
  std::vector<std::string> order;
  for (uint32_t i = r.index() + 1; i < r.descendants_end(); ++i) {
    XmlNode n = doc.node(i);
    order.emplace_back(n.is_element() ? n.local_name() : n.text());
  }
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "t", "c", "d"}));
  std::vector<std::string> forward, backward;
  for (XmlNode n : r.descendants()) forward.emplace_back(n.is_element() ? n.local_name() : n.text());
  // Held in a variable so that both reverse iterators come from the same range object.
  auto under_first = r.first_child().descendants();
  for (auto it = std::make_reverse_iterator(under_first.end()); it != std::make_reverse_iterator(under_first.begin());
       ++it) {
    XmlNode n = *it;
    backward.emplace_back(n.is_element() ? n.local_name() : n.text());
  }
  EXPECT_EQ(forward, order);
  EXPECT_EQ(backward, (std::vector<std::string>{"c", "t", "b"}));
  EXPECT_TRUE(r.first_child().first_child().descendants().empty());
  EXPECT_TRUE(XmlNode().descendants().empty());
  // The index counts from the start of the document and not from r: one past r is a, two past it
  // is b.
  EXPECT_EQ(r.at(r.index() + 2).local_name(), "b");
  EXPECT_EQ(doc.root().descendants_end(), doc.node_count());
  XmlNode a = r.first_element_child();
  EXPECT_EQ(a.last_element_child().local_name(), "c");
  // The element steps skip the text node "t" that lies between b and c.
  EXPECT_EQ(a.last_element_child().prev_element_sibling().local_name(), "b");
  EXPECT_EQ(a.next_element_sibling().local_name(), "d");
  EXPECT_FALSE(a.next_element_sibling().next_element_sibling());
  std::vector<std::string> names;
  for (XmlNode e : a.element_children()) names.emplace_back(e.local_name());
  EXPECT_EQ(names, (std::vector<std::string>{"b", "c"}));
  // The null node answers every question with nothing.
  XmlNode null;
  EXPECT_FALSE(null.first_child().next_sibling().parent());
  EXPECT_EQ(null.local_name(), "");
  EXPECT_EQ(null.attributes().size(), 0u);
  // An index past the last node gives the null node.
  EXPECT_FALSE(doc.node(1000));
}

TEST(XmlReader, LeadingByteOrderMarkIsPassedOverButCounted) {
  const std::string text = "\xEF\xBB\xBF<?xml version=\"1.0\"?><r a=\"1\"/>";
  XmlDocument doc = parse_ok(text);
  XmlNode r = doc.root_element();
  // The mark takes 3 bytes and the declaration 21, so r starts at byte 24. Offsets therefore index
  // the text exactly as it was passed in.
  EXPECT_EQ(r.start(), text.find("<r"));
  EXPECT_EQ(slice(text, r.range()), "<r a=\"1\"/>");
  EXPECT_EQ(doc.root().range(), (XmlRange{0, text.size()}));
  EXPECT_EQ(slice(text, r.attributes()[0].range()), "a=\"1\"");
  // Without a declaration too.
  EXPECT_TRUE(parse_xml("\xEF\xBB\xBF<r/>").ok());
  // Anywhere else it is an ordinary character, not allowed outside the root.
  EXPECT_FALSE(parse_xml(" \xEF\xBB\xBF<r/>").ok());
  XmlDocument inner = parse_ok("<r>\xEF\xBB\xBF</r>");
  EXPECT_EQ(inner.root_element().first_child().text(), "\xEF\xBB\xBF");
}

TEST(XmlReader, DepthLimit) {
  // Builds depth elements inside one another, the innermost in either form. Writing i + 1 < depth
  // avoids depth - 1, which would wrap around for an unsigned zero.
  auto nested = [](size_t depth, bool self_closing_innermost) {
    std::string s;
    for (size_t i = 0; i + 1 < depth; ++i) s += "<e>";
    s += self_closing_innermost ? "<e/>" : "<e></e>";
    for (size_t i = 0; i + 1 < depth; ++i) s += "</e>";
    return s;
  };
  // A self-closing element opens no level for others but still counts as one, so both forms must
  // meet the limit at the same depth.
  for (bool self_closing : {false, true}) {
    EXPECT_TRUE(parse_xml(nested(kXmlMaxDepth, self_closing)).ok());
    auto deep = parse_xml(nested(kXmlMaxDepth + 1, self_closing));
    ASSERT_FALSE(deep.ok());
    EXPECT_EQ(deep.error().message, "elements nest deeper than 512 levels");
    // The error points at the first element that is too deep. It follows kXmlMaxDepth start tags
    // of three bytes each, so with the 512 of the message it stands at byte 1536.
    EXPECT_EQ(deep.error().offset, 3 * kXmlMaxDepth);
  }
}

TEST(XmlReader, ErrorsCarryMessageAndOffset) {
  struct Case {
    std::string_view text;
    std::string_view message;
    // Counted in bytes from the start of the text. It usually marks where the faulty construct
    // begins and not where reading stopped: an unclosed comment in "<r><!-- x" is reported at 3,
    // and a repeated attribute at its second occurrence.
    size_t offset;
  };
  // Some rows guard less obvious rules. p:a and q:a are duplicates because both prefixes are bound
  // to "u", so names are compared after namespaces are resolved. The twenty-digit reference must
  // be refused like any number beyond U+10FFFF and must not wrap around to a valid character.
  const Case cases[] = {
      {"", "no root element", 0},
      {"  <!-- c -->  ", "no root element", 14},
      {"<!DOCTYPE r><r/>", "document type declarations are not allowed", 0},
      {"<r><!DOCTYPE x></r>", "document type declarations are not allowed", 3},
      {"<a:r/>", "undeclared namespace prefix a", 1},
      {"<r b:x=\"1\"/>", "undeclared namespace prefix b", 3},
      {"<r xmlns:b=\"u\"></r><b:x/>", "a second root element", 19},
      {"<r></s>", "end tag </s> does not match the start tag <r> at byte 0", 3},
      {"<r><a></r>", "end tag </r> does not match the start tag <a> at byte 3", 6},
      {"<r>", "unexpected end of text: element <r> at byte 0 is not closed", 3},
      {"<r><!-- x", "unexpected end of text in a comment", 3},
      {"<r><![CDATA[x", "unexpected end of text in a CDATA section", 3},
      {"<r a=\"x", "unexpected end of text in an attribute value", 5},
      {"<r><?pi x", "unexpected end of text in a processing instruction", 3},
      {"<r", "unexpected end of text in a start tag", 0},
      {"<r></r", "unexpected end of text in an end tag", 3},
      {"<r>&#0;</r>", "character reference to a character that is not allowed in XML", 3},
      {"<r>&#xD800;</r>", "character reference to a character that is not allowed in XML", 3},
      {"<r>&#x110000;</r>", "character reference to a character that is not allowed in XML", 3},
      {"<r>&#99999999999999999999;</r>", "character reference to a character that is not allowed in XML", 3},
      {"<r>&#x;</r>", "malformed character reference", 3},
      {"<r>&#12a;</r>", "malformed character reference", 3},
      {"<r>&nbsp;</r>", "unknown entity &nbsp;", 3},
      {"<r>a & b</r>", "\"&\" must start a reference (write \"&amp;\")", 5},
      {"<r>&amp</r>", "malformed entity reference", 3},
      {"<r a=\"1\" a=\"2\"/>", "duplicate attribute a", 9},
      {"<r xmlns:p=\"u\" xmlns:q=\"u\" p:a=\"1\" q:a=\"2\"/>", "duplicate attribute q:a", 35},
      {"<r xmlns:p=\"u\" xmlns:p=\"v\"/>", "duplicate attribute xmlns:p", 15},
      {"<r a=\"1\"b=\"2\"/>", "white space was expected before an attribute", 8},
      {"<r a=1/>", "a quoted attribute value was expected", 5},
      {"<r a/>", "\"=\" was expected after an attribute name", 4},
      {"<r a=\"<\"/>", "\"<\" is not allowed in an attribute value", 6},
      {"<r>]]></r>", "\"]]>\" is not allowed in text", 3},
      {"<r><!-- a -- b --></r>", "\"--\" is not allowed inside a comment", 10},
      {"<r>\x01</r>", "character U+0001 is not allowed in XML", 3},
      {"<r a=\"\x0B\"/>", "character U+000B is not allowed in XML", 6},
      {"<r>\xEF\xBF\xBF</r>", "character U+FFFF is not allowed in XML", 3},
      {"<r>\xC3</r>", "invalid utf-8 sequence of 1 bytes from index 3", 3},
      {"<r/>\xE2\x82", "incomplete utf-8 byte sequence from index 4", 4},
      {"x<r/>", "text before the root element", 0},
      {"<r/>x", "text after the root element", 4},
      {"</r>", "end tag without a start tag", 0},
      {"<r><1/></r>", "a name was expected", 4},
      {"<:r/>", "a name must not start with \":\"", 1},
      {"<a:b:c/>", "a name must not have more than one \":\"", 4},
      {"<a:/>", "a name must not end with \":\"", 2},
      {"<r xmlns:xmlns=\"u\"/>", "the prefix xmlns must not be declared", 3},
      {"<r xmlns:p=\"\"/>", "the prefix p must not be bound to an empty namespace", 3},
      {"<r xmlns:xml=\"u\"/>", "the prefix xml must not be bound to another namespace", 3},
      {"<r xmlns:p=\"http://www.w3.org/XML/1998/namespace\"/>",
       "only the prefix xml may be bound to the XML namespace", 3},
      {"<xmlns:r/>", "an element must not have the prefix xmlns", 0},
      {"<r><?xml version=\"1.0\"?></r>", "the XML declaration is allowed only at the start of the text", 3},
      {" <?xml version=\"1.0\"?><r/>", "the XML declaration is allowed only at the start of the text", 1},
      {"<?XML x?><r/>", "a processing instruction must not be named \"xml\" in any case", 2},
      {"<?xml version=\"2.0\"?><r/>", "unsupported XML version \"2.0\"", 0},
      {"<?xml encoding=\"UTF-8\"?><r/>", "the XML declaration must start with the version", 6},
      {"<?xml version=\"1.0\" standalone=\"maybe\"?><r/>", "standalone must be \"yes\" or \"no\" in the XML declaration", 0},
      {"<?xml version=\"1.0\" x=\"1\"?><r/>", "malformed XML declaration", 20},
      {"<r><!x></r>", "unknown markup after \"<!\"", 3},
      {"<r><?a:b x?></r>", "a processing instruction target must not contain \":\"", 6},
      {"<r/ >", "\">\" was expected after \"/\"", 3},
      {"<r></r x>", "\">\" was expected to close the end tag", 7},
  };
  for (const Case& c : cases) {
    auto r = parse_xml(c.text);
    // A fatal check, since error() is read next; the first text that is wrongly accepted ends the
    // whole loop.
    ASSERT_FALSE(r.ok()) << c.text;
    EXPECT_EQ(r.error().message, c.message) << c.text;
    EXPECT_EQ(r.error().offset, c.offset) << c.text;
  }
  EXPECT_EQ((XmlError{"bad", 7}).text(), "bad at byte 7");
}

TEST(XmlReader, AcceptsWhatIsWellFormed) {
  // Several entries sit just beside a refused form: version 1.1 against 2.0, "]]" without ">", p:a
  // next to a plain a. In the entry with a:b the prefix is used before its declaration, so
  // prefixes can be resolved only once the whole start tag has been read.
  const std::string_view cases[] = {
      "<r/>",
      "<?xml version='1.0' encoding='utf-8'?>\n<r/>",
      "<?xml version=\"1.1\"?><r/>",
      "<r\n\ta = \"1\"\n/>",
      "<r></r \n>",
      "<\xD0\xB8\xD0\xBC\xD1\x8F \xD0\xB0=\"\xD1\x8F\"/>",  // Cyrillic names
      "<r><!----></r>",
      "<r><![CDATA[]]></r>",
      "<r><?pi?></r>",
      "<r>x]y]]z</r>",
      "<r xmlns:p=\"u\" p:a=\"1\" a=\"1\"/>",
      "<r a:b=\"1\" xmlns:a=\"u\"/>",
      "<r xmlns=\"u\"><s xmlns=\"\"/></r>",
      "<r xml:space=\"preserve\" xmlns:xml=\"http://www.w3.org/XML/1998/namespace\"/>",
      "<r>\xF0\x9F\x98\x80</r>",
  };
  for (std::string_view text : cases) {
    auto r = parse_xml(text);
    EXPECT_TRUE(r.ok()) << text << ": " << (r.ok() ? "" : r.error().text());
  }
}

TEST(XmlReader, ManyAttributesAreCheckedForDuplicates) {
  // The start tag is left open so that the same forty attributes can be ended cleanly or with a
  // repeated one. Names such as a1 and a17 share a beginning and must still count as different.
  std::string text = "<r";
  for (int i = 0; i < 40; ++i) text += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
  EXPECT_TRUE(parse_xml(text + "/>").ok());
  auto r = parse_xml(text + " a17=\"x\"/>");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().message, "duplicate attribute a17");
  // The added piece starts with a blank, so the repeated name begins one byte after the old end.
  EXPECT_EQ(r.error().offset, text.size() + 1);
}

TEST(XmlReader, ManyNamespaceDeclarationsResolveAndShadow) {
  // More bindings in scope than a scan looks through.
  std::string decls;
  for (int i = 0; i < 40; ++i) decls += " xmlns:p" + std::to_string(i) + "=\"urn:" + std::to_string(i) + "\"";
  // Inside b both p3 and the default namespace are rebound; d and e come after its end tag and
  // show whether the outer bindings were restored.
  std::string text = "<r" + decls + " xmlns=\"urn:d\"><p3:a p39:x=\"1\"><b xmlns=\"urn:e\" xmlns:p3=\"urn:inner\">"
                     "<p3:c/></b><p3:d/><e/></p3:a></r>";
  XmlDocument doc = parse_ok(text);
  XmlNode a = doc.root_element().first_child();
  EXPECT_EQ(a.namespace_uri(), "urn:3");
  EXPECT_EQ(a.attribute("urn:39", "x"), "1");
  XmlNode b = a.first_child();
  EXPECT_EQ(b.namespace_uri(), "urn:e");
  EXPECT_EQ(b.first_child().namespace_uri(), "urn:inner");
  // Out of b, p3 and the default namespace are what they were.
  XmlNode d = b.next_sibling();
  EXPECT_EQ(d.namespace_uri(), "urn:3");
  EXPECT_EQ(d.next_sibling().namespace_uri(), "urn:d");
  // The loop declares p0 to p39, so p40 is the first undeclared prefix.
  EXPECT_FALSE(parse_xml("<r" + decls + "><p40:a/></r>").ok());

  auto duplicate = parse_xml("<r" + decls + " xmlns:p7=\"urn:again\"/>");
  ASSERT_FALSE(duplicate.ok());
  EXPECT_EQ(duplicate.error().message, "duplicate attribute xmlns:p7");
  // The 2 bytes of "<r" and the blank before the new declaration precede it besides decls. It is a
  // duplicate although its URI differs.
  EXPECT_EQ(duplicate.error().offset, decls.size() + 3);
}

TEST(XmlReader, DocumentMovesWithItsResolvedTexts) {
  // Both values hold references, so "&" and "<" are not what stands in the source at their ranges
  // and the resolved characters must travel with the document.
  std::string text = "<r a=\"&amp;\">&lt;</r>";
  auto r = parse_xml(text);
  ASSERT_TRUE(r.ok());
  // Taken from the document while it is still inside the result, so that the move below happens
  // behind this handle's back.
  XmlNode before = r->root_element();
  XmlDocument moved = std::move(r).value();
  EXPECT_EQ(moved.root_element().attribute("a"), "&");
  EXPECT_EQ(moved.root_element().first_child().text(), "<");
  // Handles taken before the move still work.
  EXPECT_EQ(before, moved.root_element());
  EXPECT_EQ(before.attribute("a"), "&");
}

TEST(XmlReader, OwnedDocumentKeepsItsText) {
  // A short text lives inside the string object itself, so it must not move.
  auto r = OwnedXmlDocument::parse("<r a=\"1\">x</r>");
  ASSERT_TRUE(r.ok());
  XmlNode before = r->root_element();
  OwnedXmlDocument owned = std::move(r).value();
  std::vector<OwnedXmlDocument> many;
  // This is the second move after the one out of the result; the handle taken before both must
  // still equal the root.
  many.push_back(std::move(owned));
  EXPECT_EQ(many[0].root_element(), before);
  EXPECT_EQ(many[0].root_element().attribute("a"), "1");
  EXPECT_EQ(many[0].root_element().first_child().text(), "x");
  EXPECT_EQ(many[0].text(), "<r a=\"1\">x</r>");
  // Compares addresses, because a document reading another copy of the text would still pass the
  // comparison of contents above.
  EXPECT_EQ(many[0].document().text().data(), many[0].text().data());
  auto bad = OwnedXmlDocument::parse("<r>");
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.error().offset, 3u);
}

}  // namespace
}  // namespace slides::opc
