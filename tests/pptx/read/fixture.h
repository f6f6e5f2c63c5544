// A minimal presentation package built in memory, for tests that change one
// thing at a time and read it back.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "opc/package.h"
#include "opc/xml.h"

namespace slides::pptx::testing {

inline constexpr std::string_view kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
// Ends in a slash so that a short type name can be appended directly.
inline const std::string kRelType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// xmlns declarations for p, a and r.
inline const std::string kNs =
    R"( xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main")"
    R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")"
    R"( xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main")";

// One relationship as a test writes it; rels() turns it into XML.
struct Rel {
  std::string id;
  std::string type;  // the last segment of the type URI ("slide", "theme" …) or a whole URI
  std::string target;
  // Left false, no TargetMode is written, and the packaging standard then takes the target as
  // internal.
  bool external = false;
};

// Writes a complete relationships part in list order. The strings go in as they are, so a target
// holding an ampersand or a quote must be passed already escaped.
inline std::string rels(const std::vector<Rel>& list) {
  std::string out =
      R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
  for (const Rel& r : list) {
    // The "://" separates the two forms: "slide" gets the standard prefix, while a full http URI,
    // such as one of Microsoft's own types, is kept unchanged.
    std::string type = r.type.find("://") == std::string::npos ? kRelType + r.type : r.type;
    out += "<Relationship Id=\"" + r.id + "\" Type=\"" + type + "\" Target=\"" + r.target + "\"";
    if (r.external) out += " TargetMode=\"External\"";
    out += "/>";
  }
  return out + "</Relationships>";
}

// A complete theme with a name and a first light colour that tests can change. The colour map
// sends bg1 to lt1, so changing lt1 changes the default slide background.
inline std::string theme_xml(std::string_view name = "Office", std::string_view lt1 = "FFFFFF") {
  auto c = [](std::string_view slot, std::string_view rgb) {
    return "<a:" + std::string(slot) + "><a:srgbClr val=\"" + std::string(rgb) + "\"/></a:" + std::string(slot) + ">";
  };
  // The slots stand in the order that the colour scheme's schema requires.
  std::string colors = c("dk1", "000000") + c("lt1", lt1) + c("dk2", "44546A") + c("lt2", "E7E6E6") +
                       c("accent1", "4472C4") + c("accent2", "ED7D31") + c("accent3", "A5A5A5") +
                       c("accent4", "FFC000") + c("accent5", "5B9BD5") + c("accent6", "70AD47") +
                       c("hlink", "0563C1") + c("folHlink", "954F72");
  // The fill, line, effect and background lists have three entries each, so style references 1 to
  // 3 find something. The phClr entries take their colour from whatever refers to the style.
  return R"(<a:theme xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" name=")" +
         std::string(name) + R"("><a:themeElements><a:clrScheme name="Office">)" + colors +
         R"(</a:clrScheme><a:fontScheme name="Office"><a:majorFont><a:latin typeface="Calibri Light"/><a:ea typeface=""/><a:cs typeface=""/></a:majorFont><a:minorFont><a:latin typeface="Calibri"/><a:ea typeface=""/><a:cs typeface=""/></a:minorFont></a:fontScheme>)"
         R"(<a:fmtScheme name="Office"><a:fillStyleLst><a:solidFill><a:schemeClr val="phClr"/></a:solidFill><a:solidFill><a:schemeClr val="phClr"/></a:solidFill><a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:fillStyleLst>)"
         R"(<a:lnStyleLst><a:ln w="6350"><a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:ln><a:ln w="12700"><a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:ln><a:ln w="19050"><a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:ln></a:lnStyleLst>)"
         R"(<a:effectStyleLst><a:effectStyle><a:effectLst/></a:effectStyle><a:effectStyle><a:effectLst/></a:effectStyle><a:effectStyle><a:effectLst/></a:effectStyle></a:effectStyleLst>)"
         R"(<a:bgFillStyleLst><a:solidFill><a:schemeClr val="phClr"/></a:solidFill><a:solidFill><a:schemeClr val="phClr"/></a:solidFill><a:gradFill><a:gsLst><a:gs pos="0"><a:schemeClr val="phClr"/></a:gs><a:gs pos="100000"><a:srgbClr val="000000"/></a:gs></a:gsLst><a:lin ang="5400000" scaled="0"/></a:gradFill></a:bgFillStyleLst></a:fmtScheme></a:themeElements></a:theme>)";
}

// Ties the names that slides use to theme slots, for example bg1 to lt1 and tx1 to dk1. It is
// written into the master, and the fixture's layouts and slides take it over through
// masterClrMapping.
inline const std::string kClrMap =
    R"(<p:clrMap bg1="lt1" tx1="dk1" bg2="lt2" tx2="dk2" accent1="accent1" accent2="accent2" accent3="accent3" accent4="accent4" accent5="accent5" accent6="accent6" hlink="hlink" folHlink="folHlink"/>)";

// The ph argument is the whole p:ph element, placed inside p:nvPr. The body holds paragraphs only,
// as a:bodyPr is added here; when it is empty the shape has no p:txBody at all, which is different
// from having an empty one.
inline std::string placeholder_sp(std::string_view id, std::string_view ph, std::string_view body = "",
                                  std::string_view sp_pr = "<p:spPr/>") {
  return "<p:sp><p:nvSpPr><p:cNvPr id=\"" + std::string(id) + "\" name=\"Placeholder " + std::string(id) +
         "\"/><p:cNvSpPr/><p:nvPr>" + std::string(ph) + "</p:nvPr></p:nvSpPr>" + std::string(sp_pr) +
         (body.empty() ? std::string() : "<p:txBody><a:bodyPr/>" + std::string(body) + "</p:txBody>") + "</p:sp>";
}

// The background reference 1001 picks the first entry of the theme's background fills, a solid
// phClr, here filled with bg1. With the default theme that resolves through lt1 to FFFFFF. The
// extra text goes between the layout list and p:txStyles, so it must be something the schema
// allows there.
inline std::string master_xml(std::string_view tree = "", std::string_view extra = "") {
  return "<p:sldMaster" + kNs + "><p:cSld><p:bg><p:bgRef idx=\"1001\"><a:schemeClr val=\"bg1\"/></p:bgRef></p:bg><p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr/>" +
         std::string(tree) + "</p:spTree></p:cSld>" + kClrMap +
         R"(<p:sldLayoutIdLst><p:sldLayoutId id="2147483649" r:id="rId1"/></p:sldLayoutIdLst>)" + std::string(extra) +
         "<p:txStyles><p:titleStyle/><p:bodyStyle/><p:otherStyle/></p:txStyles></p:sldMaster>";
}

// The type attribute is "title" whatever name is given, so layouts made with different names still
// share one type.
inline std::string layout_xml(std::string_view name = "Title Slide", std::string_view tree = "") {
  return "<p:sldLayout" + kNs + " type=\"title\"><p:cSld name=\"" + std::string(name) +
         "\"><p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr/>" +
         std::string(tree) + "</p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sldLayout>";
}

// The attrs text is appended straight after the namespace declarations and so needs a leading
// space, as in ' show="0"'.
inline std::string slide_xml(std::string_view tree = "", std::string_view attrs = "") {
  return "<p:sld" + kNs + std::string(attrs) +
         "><p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr/>" +
         std::string(tree) + "</p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sld>";
}

// The default list has one slide whose rId2 must match the fixture's presentation relationships.
// The slide size is in EMU: 12192000 by 6858000 is 13.333 by 7.5 inches. The extra text follows
// p:notesSz.
inline std::string presentation_xml(std::string_view slides = R"(<p:sldId id="256" r:id="rId2"/>)",
                                    std::string_view extra = "") {
  return "<p:presentation" + kNs +
         R"(><p:sldMasterIdLst><p:sldMasterId id="2147483648" r:id="rId1"/></p:sldMasterIdLst><p:sldIdLst>)" +
         std::string(slides) +
         R"(</p:sldIdLst><p:sldSz cx="12192000" cy="6858000"/><p:notesSz cx="6858000" cy="9144000"/>)" +
         std::string(extra) + "</p:presentation>";
}

// Only the presentation part has a type of its own; slides, layouts, masters and themes fall under
// the xml default.
inline const std::string kContentTypes =
    R"(<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Default Extension="png" ContentType="image/png"/><Override PartName="/ppt/presentation.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml"/></Types>)";

// One master (slideMaster1, theme1) with one layout (slideLayout1) and one
// slide (slide1, sldId 256).
struct DeckFixture {
  // Maps absolute part names, with a leading slash, to their text. Tests may edit, add or erase
  // entries freely until package() is called.
  std::map<std::string, std::string> parts;

  // The relationship ids set here must agree with the r:id values inside the XML builders: rId1 is
  // the master and rId2 the slide in the presentation, and rId1 is the layout in the master.
  // Targets are relative to the folder of the part that owns them, hence the "../" in most of
  // them.
  DeckFixture() {
    parts["/[Content_Types].xml"] = kContentTypes;
    parts["/_rels/.rels"] = rels({{"rId1", "officeDocument", "ppt/presentation.xml"}});
    parts["/ppt/presentation.xml"] = presentation_xml();
    parts["/ppt/_rels/presentation.xml.rels"] =
        rels({{"rId1", "slideMaster", "slideMasters/slideMaster1.xml"},
              {"rId2", "slide", "slides/slide1.xml"},
              {"rId3", "theme", "theme/theme1.xml"}});
    parts["/ppt/slideMasters/slideMaster1.xml"] = master_xml();
    parts["/ppt/slideMasters/_rels/slideMaster1.xml.rels"] =
        rels({{"rId1", "slideLayout", "../slideLayouts/slideLayout1.xml"}, {"rId2", "theme", "../theme/theme1.xml"}});
    parts["/ppt/theme/theme1.xml"] = theme_xml();
    parts["/ppt/slideLayouts/slideLayout1.xml"] = layout_xml();
    parts["/ppt/slideLayouts/_rels/slideLayout1.xml.rels"] =
        rels({{"rId1", "slideMaster", "../slideMasters/slideMaster1.xml"}});
    parts["/ppt/slides/slide1.xml"] = slide_xml();
    parts["/ppt/slides/_rels/slide1.xml.rels"] = rels({{"rId1", "slideLayout", "../slideLayouts/slideLayout1.xml"}});
  }

  // Replaces the first occurrence of `from` in the part; fails the test when absent.
  void replace(const std::string& part, std::string_view from, std::string_view to) {
    // A part name that does not exist throws from at(), so a mistyped name ends the test instead
    // of quietly adding a part.
    std::string& text = parts.at(part);
    size_t at = text.find(from);
    if (at == std::string::npos) {
      ADD_FAILURE() << "no " << from << " in " << part;
      return;
    }
    text.replace(at, from.size(), to);
  }

  // Adds relationships to a part's relationships part (creating it).
  void add_rels(const std::string& source_rels, const std::vector<Rel>& more) {
    std::string extra = rels(more);
    // The trailing space matters: without it the search would stop at the opening Relationships
    // tag.
    size_t body = extra.find("<Relationship ");
    std::string items = extra.substr(body, extra.rfind("</Relationships>") - body);
    auto it = parts.find(source_rels);
    if (it == parts.end()) {
      parts[source_rels] = rels(more);
      return;
    }
    // Inserting before the closing tag keeps the earlier relationships and their order.
    it->second.insert(it->second.rfind("</Relationships>"), items);
  }

  // Adds slideLayout<n>.xml of the first master (its n-th layout, n from 2),
  // related to it as rId<n + 1>.
  void add_layout(int n, const std::string& xml) {
    // For n = 2 this gives slideLayout2.xml, related as rId3 with the layout id 2147483650.
    // Starting at 2 avoids rId2, which the master already uses for its theme, and the id
    // 2147483649 of the first layout.
    const std::string name = "slideLayout" + std::to_string(n) + ".xml";
    const std::string rel = "rId" + std::to_string(n + 1);
    parts["/ppt/slideLayouts/" + name] = xml;
    parts["/ppt/slideLayouts/_rels/" + name + ".rels"] = rels({{"rId1", "slideMaster", "../slideMasters/slideMaster1.xml"}});
    add_rels("/ppt/slideMasters/_rels/slideMaster1.xml.rels", {{rel, "slideLayout", "../slideLayouts/" + name}});
    // The entry is put at the end of the list, so the layouts stand in the order of the calls; add
    // them with n rising. The master's text must still contain the closing tag, otherwise the test
    // fails here.
    replace("/ppt/slideMasters/slideMaster1.xml", "</p:sldLayoutIdLst>",
            "<p:sldLayoutId id=\"" + std::to_string(2147483648LL + n) + "\" r:id=\"" + rel + "\"/></p:sldLayoutIdLst>");
  }

  // Builds a new package from the parts as they are now; later edits to the map need another call.
  opc::Package package() const {
    opc::Package p;
    for (const auto& [name, text] : parts) opc::put_part(p, name, text);
    return p;
  }
};

// A parsed document that keeps its text alive beside it.
struct Parsed {
  // Held by pointer so that the characters stay at one address when a Parsed is moved; a short
  // string stored directly would carry its characters along. Declared before the document, it is
  // also destroyed after it.
  std::unique_ptr<std::string> text;
  opc::XmlDocument doc;
  // Keep the Parsed in a local variable for as long as its nodes are in use.
  opc::XmlNode root_element() const { return doc.root_element(); }
  operator const opc::XmlDocument&() const { return doc; }
};

inline Parsed parse(std::string text) {
  // The text is moved to its final place before parsing, so the document refers to the copy that
  // is returned with it.
  auto owned = std::make_unique<std::string>(std::move(text));
  auto doc = opc::parse_xml(*owned);
  if (!doc.ok()) ADD_FAILURE() << doc.error().text() << " in " << *owned;
  return Parsed{std::move(owned), std::move(doc).value()};
}

}  // namespace slides::pptx::testing
