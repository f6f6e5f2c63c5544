/*
 * Builds a small presentation as a map of part names to bytes, then zips it. The XML parts refer
 * to one another by relationship ids, so the ids in the master and presentation XML have to agree
 * with the relationship parts written next to them. One flag turns the plain deck into the
 * macro-enabled one by changing the content types and adding a relationship; the project bytes are
 * put in afterwards. The full path runs from module plans through the project bytes and the part
 * map to the ZIP.
 */
#include "support/macro_deck.h"

#include "opc/package.h"

namespace slides::testing {

namespace {

// Begins with a space, so it can be appended straight to an element's name.
const std::string kNs = R"( xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main")"
                        R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")"
                        R"( xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main")";

const std::string kXmlDeclaration = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";

// The properties that open a shape tree, shared by the master, the layouts and the slide. It takes
// shape id 1, so the shape on the slide has id 2.
const std::string kGroupHead =
    R"(<p:nvGrpSpPr><p:cNvPr id="1" name=""/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr/>)";

// One relationship of a part; its values go into the XML as they stand, without escaping.
struct Rel {
  std::string id;
  std::string type;  // a whole type URI, or the last segment of an officeDocument one
  std::string target;
};

std::string rels(const std::vector<Rel>& list) {
  std::string out =
      kXmlDeclaration + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
  for (const Rel& rel : list) {
    // A type with "://" in it is used whole, as the VBA project's is; a short one such as "slide"
    // gets the officeDocument prefix.
    const std::string type = rel.type.find("://") == std::string::npos
                                 ? "http://schemas.openxmlformats.org/officeDocument/2006/relationships/" + rel.type
                                 : rel.type;
    out += R"(<Relationship Id=")" + rel.id + R"(" Type=")" + type + R"(" Target=")" + rel.target + R"("/>)";
  }
  return out + "</Relationships>";
}

std::string content_types(bool macro_enabled) {
  // The main part's content type is what marks the package as macro-enabled or plain.
  const std::string main = macro_enabled
                               ? "application/vnd.ms-powerpoint.presentation.macroEnabled.main+xml"
                               : "application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml";
  const std::string pml = "application/vnd.openxmlformats-officedocument.presentationml.";
  std::string out =
      kXmlDeclaration +
      R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
      R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
      R"(<Default Extension="xml" ContentType="application/xml"/>)";
  // The project part has no Override of its own; it gets its type through the bin extension.
  if (macro_enabled) out += R"(<Default Extension="bin" ContentType="application/vnd.ms-office.vbaProject"/>)";
  out += R"(<Override PartName="/ppt/presentation.xml" ContentType=")" + main + R"("/>)";
  out += R"(<Override PartName="/ppt/slideMasters/slideMaster1.xml" ContentType=")" + pml + R"(slideMaster+xml"/>)";
  out += R"(<Override PartName="/ppt/slideLayouts/slideLayout1.xml" ContentType=")" + pml + R"(slideLayout+xml"/>)";
  out += R"(<Override PartName="/ppt/slideLayouts/slideLayout2.xml" ContentType=")" + pml + R"(slideLayout+xml"/>)";
  out += R"(<Override PartName="/ppt/slides/slide1.xml" ContentType=")" + pml + R"(slide+xml"/>)";
  out +=
      R"(<Override PartName="/ppt/theme/theme1.xml" ContentType="application/vnd.openxmlformats-officedocument.theme+xml"/>)";
  return out + "</Types>";
}

// The format scheme repeats one fill, line and effect three times, because the schema asks for at
// least three entries in each of its style lists.
std::string theme() {
  const auto colour = [](std::string_view slot, std::string_view rgb) {
    return "<a:" + std::string(slot) + "><a:srgbClr val=\"" + std::string(rgb) + "\"/></a:" + std::string(slot) + ">";
  };
  // phClr stands for the colour of whichever shape refers to the style, so no fixed colour is
  // needed here.
  const std::string solid = R"(<a:solidFill><a:schemeClr val="phClr"/></a:solidFill>)";
  // Widths are in EMU, 12,700 to a point, so 6350 is half a point.
  const std::string line = R"(<a:ln w="6350">)" + solid + "</a:ln>";
  const std::string effect = "<a:effectStyle><a:effectLst/></a:effectStyle>";
  return kXmlDeclaration +
         R"(<a:theme xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" name="Office">)" +
         R"(<a:themeElements><a:clrScheme name="Office">)" + colour("dk1", "000000") + colour("lt1", "FFFFFF") +
         colour("dk2", "44546A") + colour("lt2", "E7E6E6") + colour("accent1", "4472C4") + colour("accent2", "ED7D31") +
         colour("accent3", "A5A5A5") + colour("accent4", "FFC000") + colour("accent5", "5B9BD5") +
         colour("accent6", "70AD47") + colour("hlink", "0563C1") + colour("folHlink", "954F72") + "</a:clrScheme>" +
         R"(<a:fontScheme name="Office"><a:majorFont><a:latin typeface="Calibri Light"/><a:ea typeface=""/><a:cs typeface=""/></a:majorFont>)"
         R"(<a:minorFont><a:latin typeface="Calibri"/><a:ea typeface=""/><a:cs typeface=""/></a:minorFont></a:fontScheme>)"
         R"(<a:fmtScheme name="Office"><a:fillStyleLst>)" +
         solid + solid + solid + "</a:fillStyleLst><a:lnStyleLst>" + line + line + line +
         "</a:lnStyleLst><a:effectStyleLst>" + effect + effect + effect + "</a:effectStyleLst><a:bgFillStyleLst>" +
         solid + solid + solid + "</a:bgFillStyleLst></a:fmtScheme></a:themeElements></a:theme>";
}

// rId1 and rId2 are the two layouts in the master's relationship part. The layout ids go on from
// the master's own id, 2147483648 in presentation(), because master and layout ids must not repeat
// across the presentation.
std::string master() {
  return kXmlDeclaration + "<p:sldMaster" + kNs + "><p:cSld><p:spTree>" + kGroupHead + "</p:spTree></p:cSld>" +
         R"(<p:clrMap bg1="lt1" tx1="dk1" bg2="lt2" tx2="dk2" accent1="accent1" accent2="accent2" accent3="accent3")"
         R"( accent4="accent4" accent5="accent5" accent6="accent6" hlink="hlink" folHlink="folHlink"/>)"
         R"(<p:sldLayoutIdLst><p:sldLayoutId id="2147483649" r:id="rId1"/><p:sldLayoutId id="2147483650" r:id="rId2"/></p:sldLayoutIdLst>)"
         "<p:txStyles><p:titleStyle/><p:bodyStyle/><p:otherStyle/></p:txStyles></p:sldMaster>";
}

// A layout without placeholders that takes its colour mapping from the master. `type` and `name`
// are written unescaped.
std::string layout(std::string_view type, std::string_view name) {
  return kXmlDeclaration + "<p:sldLayout" + kNs + " type=\"" + std::string(type) + "\"><p:cSld name=\"" +
         std::string(name) + "\"><p:spTree>" + kGroupHead +
         "</p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sldLayout>";
}

std::string slide() {
  // Positions and sizes are in EMU: the box is 2540000 by 1270000, or 200 by 100 points, and its
  // left edge at kShapeX is 72 points in. The position and text come from the header's constants,
  // so tests can compare against the same values.
  const std::string shape =
      R"(<p:sp><p:nvSpPr><p:cNvPr id="2" name="Box"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr>)"
      R"(<p:spPr><a:xfrm><a:off x=")" +
      std::to_string(kShapeX) +
      R"(" y="914400"/><a:ext cx="2540000" cy="1270000"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr>)"
      R"(<p:txBody><a:bodyPr/><a:lstStyle/><a:p><a:r><a:rPr lang="en-US"/><a:t>)" +
      std::string(kShapeText) + "</a:t></a:r></a:p></p:txBody></p:sp>";
  return kXmlDeclaration + "<p:sld" + kNs + "><p:cSld><p:spTree>" + kGroupHead + shape +
         "</p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sld>";
}

// rId1 and rId2 have to name the master and the slide in the presentation's relationships. Slide
// ids start at 256, the lowest the format allows. The slide measures 12192000 by 6858000 EMU, or
// 960 by 540 points.
std::string presentation() {
  return kXmlDeclaration + "<p:presentation" + kNs +
         R"(><p:sldMasterIdLst><p:sldMasterId id="2147483648" r:id="rId1"/></p:sldMasterIdLst>)"
         R"(<p:sldIdLst><p:sldId id="256" r:id="rId2"/></p:sldIdLst>)"
         R"(<p:sldSz cx="12192000" cy="6858000"/><p:notesSz cx="6858000" cy="9144000"/></p:presentation>)";
}

// With `macro_enabled` the result declares a project part but doesn't hold one; macro_deck_parts()
// adds it.
PartMap deck_parts(bool macro_enabled) {
  PartMap parts;
  parts["/[Content_Types].xml"] = content_types(macro_enabled);
  // Targets are relative to the folder of the part that owns the relationships: here the package
  // root, which is why the master's and layouts' targets below begin with "../".
  parts["/_rels/.rels"] = rels({{"rId1", "officeDocument", "ppt/presentation.xml"}});
  parts["/ppt/presentation.xml"] = presentation();
  // The order doesn't matter, but rId1 and rId2 are written into presentation(). The theme and the
  // project are found by relationship type alone, as no XML here names their ids.
  std::vector<Rel> presentation_rels = {{"rId1", "slideMaster", "slideMasters/slideMaster1.xml"},
                                        {"rId2", "slide", "slides/slide1.xml"},
                                        {"rId3", "theme", "theme/theme1.xml"}};
  if (macro_enabled) {
    presentation_rels.push_back(
        {"rId4", "http://schemas.microsoft.com/office/2006/relationships/vbaProject", "vbaProject.bin"});
  }
  parts["/ppt/_rels/presentation.xml.rels"] = rels(presentation_rels);
  parts["/ppt/slideMasters/slideMaster1.xml"] = master();
  parts["/ppt/slideMasters/_rels/slideMaster1.xml.rels"] =
      rels({{"rId1", "slideLayout", "../slideLayouts/slideLayout1.xml"},
            {"rId2", "slideLayout", "../slideLayouts/slideLayout2.xml"},
            {"rId3", "theme", "../theme/theme1.xml"}});
  parts["/ppt/slideLayouts/slideLayout1.xml"] = layout("title", "Title Slide");
  parts["/ppt/slideLayouts/slideLayout2.xml"] = layout("blank", "Blank");
  for (const char* name :
       {"/ppt/slideLayouts/_rels/slideLayout1.xml.rels", "/ppt/slideLayouts/_rels/slideLayout2.xml.rels"}) {
    // The master lists its layouts and each layout points back to the master, so both directions
    // have to be kept when a layout is added, along with its content type override and its id in
    // master().
    parts[name] = rels({{"rId1", "slideMaster", "../slideMasters/slideMaster1.xml"}});
  }
  parts["/ppt/theme/theme1.xml"] = theme();
  parts["/ppt/slides/slide1.xml"] = slide();
  parts["/ppt/slides/_rels/slide1.xml.rels"] = rels({{"rId1", "slideLayout", "../slideLayouts/slideLayout1.xml"}});
  return parts;
}

// CR LF line ends, whatever the code used.
std::string crlf(std::string_view code) {
  std::string out;
  // Room for about one added CR per 16 characters; only a guess to save reallocations, as the
  // string still grows when lines are shorter.
  out.reserve(code.size() + code.size() / 16);
  for (size_t i = 0; i < code.size(); ++i) {
    // A CR is added only where none stands before the line feed, so "a\nb\r\n" becomes
    // "a\r\nb\r\n" and code already in CR LF is unchanged.
    if (code[i] == '\n' && (i == 0 || code[i - 1] != '\r')) out += '\r';
    out += code[i];
  }
  return out;
}

}  // namespace

PartMap macro_deck_parts(std::string_view project_bytes) {
  PartMap parts = deck_parts(true);
  // The bytes go in unchecked, so a damaged project can be packed as well as a valid one.
  parts[std::string(kVbaProjectPart)] = std::string(project_bytes);
  return parts;
}

PartMap plain_deck_parts() { return deck_parts(false); }

std::string zip_parts(const PartMap& parts) {
  opc::Package package;
  // The map gives the parts in name order, and "[" sorts before "_" and "p", which puts the
  // content types part first.
  for (const auto& [name, bytes] : parts) opc::put_part(package, name, bytes);
  auto zip = opc::package_to_zip(package);
  // A failed zip gives an empty string, so a caller that needs to notice the failure has to check
  // for it.
  return zip.ok() ? std::move(zip).value() : std::string();
}

vba::fixture::ModulePlan macro_module(std::string name, std::string_view code, std::string project_key) {
  vba::fixture::ModulePlan module;
  // Has to come before `name` is moved from on the next line. The attribute line already ends in
  // CR LF, so only the code goes through crlf().
  module.source = "Attribute VB_Name = \"" + name + "\"\r\n" + crlf(code);
  module.name = std::move(name);
  module.project_key = std::move(project_key);
  return module;
}

std::string macro_project(const std::vector<vba::fixture::ModulePlan>& modules) {
  // Only the modules are set; the rest of the plan keeps its defaults.
  vba::fixture::ProjectPlan plan;
  plan.modules = modules;
  return vba::fixture::build_vba_project(plan);
}

std::string macro_deck(const std::vector<vba::fixture::ModulePlan>& modules) {
  return zip_parts(macro_deck_parts(macro_project(modules)));
}

}  // namespace slides::testing
