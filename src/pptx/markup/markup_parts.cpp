/*
 * Assembles complete part texts, backgrounds and placeholder shapes by string concatenation. The
 * three root writers emit the XML declaration and the shared namespace declarations, then use
 * default_prefixes(), which is why their literals can spell a: and p: directly. Functions that
 * take prefixes compose their tags from them instead. For notes and handout masters, the kind
 * together with the handout flag selects the placeholder's type, size and idx through the small
 * helpers at the top. Markup passed in by callers is inserted unchanged.
 */
#include "pptx/markup/markup_parts.h"

#include <array>

#include "pptx/markup/markup_color.h"
#include "pptx/markup/markup_frame.h"
#include "pptx/markup/markup_text.h"

namespace slides::pptx::markup {

namespace {

using Kind = model::NotesPlaceholderKind;

// What a kind contributes to its shape: the start of the name, to which a number is added, and the
// type of its p:ph. Both views point at string literals, so copies stay valid.
struct KindInfo {
  std::string_view name;
  std::string_view type;
};

KindInfo kind_info(Kind kind) {
  switch (kind) {
    case Kind::Header: return {"Header Placeholder", "hdr"};
    case Kind::Date: return {"Date Placeholder", "dt"};
    case Kind::SlideImage: return {"Slide Image Placeholder", "sldImg"};
    case Kind::Body: return {"Notes Placeholder", "body"};
    case Kind::Footer: return {"Footer Placeholder", "ftr"};
    case Kind::PageNumber: return {"Slide Number Placeholder", "sldNum"};
  }
  return {"Header Placeholder", "hdr"};
}

// The order here is data, because placeholder_idx returns the position in the array: the page
// number has idx 5 in a notes master but 3 in a handout master. Reordering or inserting a kind
// changes the idx values written.
constexpr std::array kNotesKinds = {Kind::Header, Kind::Date, Kind::SlideImage, Kind::Body, Kind::Footer, Kind::PageNumber};
constexpr std::array kHandoutKinds = {Kind::Header, Kind::Date, Kind::Footer, Kind::PageNumber};

size_t placeholder_idx(bool handout, Kind kind) {
  std::span<const Kind> kinds = handout ? std::span<const Kind>(kHandoutKinds) : std::span<const Kind>(kNotesKinds);
  for (size_t i = 0; i < kinds.size(); ++i) {
    if (kinds[i] == kind) return i;
  }
  // A kind that the chosen list lacks, such as the body in a handout master, gets 0 like the
  // header.
  return 0;
}

// Decides whether sz="quarter" is written. Without it the schema default, full, applies, which is
// what a slide image and the date of a notes master get.
bool quarter_size(bool handout, Kind kind) {
  if (kind == Kind::SlideImage) return false;
  if (kind == Kind::Date) return handout;
  return true;
}

std::string default_paragraph(const MarkupPrefixes& prefixes, Kind kind) {
  const std::string& a = prefixes.a;
  // The page number has to be a slidenum field so that a presentation program fills in the real
  // number; the text inside is only what the field holds until then.
  if (kind == Kind::PageNumber) {
    return "<" + a + "p><" + a + "fld id=\"{B6F15528-21DE-4FAA-801E-634DDDAF4B2B}\" type=\"slidenum\"><" + a +
           "rPr lang=\"en-US\"/><" + a + "t>\u2039#\u203A</" + a + "t></" + a + "fld><" + a + "endParaRPr lang=\"en-US\"/></" +
           a + "p>";
  }
  // The schema requires at least one paragraph in a text body, so the other kinds get an empty
  // one.
  return "<" + a + "p><" + a + "endParaRPr lang=\"en-US\"/></" + a + "p>";
}

}  // namespace

std::string root_namespace_declarations() {
  return "xmlns:a=\"" + std::string(uri::kDrawingML) + "\" xmlns:r=\"" + std::string(uri::kRelationships) +
         "\" xmlns:p=\"" + std::string(uri::kPresentationML) + "\"";
}

// The group itself takes id 1, so shapes placed in the same tree must start at 2, as the notes
// slide and master writers below do.
std::string empty_group_properties(const MarkupPrefixes& prefixes) {
  const std::string& p = prefixes.p;
  const std::string& a = prefixes.a;
  return "<" + p + "nvGrpSpPr><" + p + "cNvPr id=\"1\" name=\"\"/><" + p + "cNvGrpSpPr/><" + p + "nvPr/></" + p +
         "nvGrpSpPr><" + p + "grpSpPr><" + a + "xfrm><" + a + "off x=\"0\" y=\"0\"/><" + a + "ext cx=\"0\" cy=\"0\"/><" +
         a + "chOff x=\"0\" y=\"0\"/><" + a + "chExt cx=\"0\" cy=\"0\"/></" + a + "xfrm></" + p + "grpSpPr>";
}

std::string write_background(const MarkupPrefixes& prefixes, const Background& background) {
  // The fill sits inside p:bg, hence the nested prefixes. The pending declarations are not written
  // on p:bg either, so the surrounding part must already declare both namespaces.
  const MarkupPrefixes nested = nested_prefixes(prefixes);
  std::string fill;
  if (background.picture) {
    fill = write_blip_fill(nested, *background.picture, background.picture_relationship_id);
  } else if (background.gradient) {
    fill = write_gradient_fill(nested, *background.gradient);
  } else {
    fill = write_solid_fill(nested, background.color, background.theme, background.alpha);
  }
  const std::string& p = prefixes.p;
  return "<" + p + "bg><" + p + "bgPr>" + fill + "<" + prefixes.a + "effectLst/></" + p + "bgPr></" + p + "bg>";
}

std::string write_new_slide_root(const SlideSwitches& switches, const Background& background, std::string_view shapes,
                                 std::string_view transition, std::string_view timing,
                                 std::string_view color_map_override, const CopiedCommonData& copied) {
  const MarkupPrefixes prefixes = default_prefixes();
  // The colour is the switch for the whole background: a caller with a picture or gradient must
  // set it as well, although write_background then prefers the picture or gradient.
  std::string bg = background.color ? write_background(prefixes, background) : std::string();
  const std::string color_map = color_map_override.empty()
                                    ? std::string("<p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr>")
                                    : std::string(color_map_override);
  // The order follows the schema: background, shape tree and custom data inside p:cSld, then
  // colour map, transition and timing. The copied attributes are appended directly to the tag
  // name, so they must bring their own leading space.
  return std::string(kXmlDeclaration) + "<p:sld " + root_namespace_declarations() +
         (switches.hidden ? " show=\"0\"" : "") + (switches.hides_master_shapes ? " showMasterSp=\"0\"" : "") +
         "><p:cSld" + copied.attributes + ">" + bg + "<p:spTree>" + empty_group_properties(prefixes) +
         std::string(shapes) + "</p:spTree>" + copied.after_tree + "</p:cSld>" + color_map + std::string(transition) + std::string(timing) + "</p:sld>";
}

std::string write_new_notes_slide_root(std::string_view notes, const std::optional<model::Transform>& body_box) {
  const MarkupPrefixes prefixes = default_prefixes();
  const std::string paragraphs = paragraphs_from_text(prefixes, notes, {}, std::nullopt, "");
  const std::string body_properties =
      body_box ? "<p:spPr>" + write_xfrm(prefixes, *body_box) + "</p:spPr>" : std::string("<p:spPr/>");
  // Ids 2 and 3 follow the group's id 1, and the number in each name is the id minus one, the same
  // numbering as in write_notes_placeholder_shape.
  return std::string(kXmlDeclaration) + "<p:notes " + root_namespace_declarations() + "><p:cSld><p:spTree>" +
         empty_group_properties(prefixes) +
         "<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"Slide Image Placeholder 1\"/><p:cNvSpPr><a:spLocks noGrp=\"1\" "
         "noRot=\"1\" noChangeAspect=\"1\"/></p:cNvSpPr><p:nvPr><p:ph type=\"sldImg\"/></p:nvPr></p:nvSpPr><p:spPr/></p:sp>"
         "<p:sp><p:nvSpPr><p:cNvPr id=\"3\" name=\"Notes Placeholder 2\"/><p:cNvSpPr><a:spLocks noGrp=\"1\"/></p:cNvSpPr>"
         "<p:nvPr><p:ph type=\"body\" idx=\"1\"/></p:nvPr></p:nvSpPr>" + body_properties +
         "<p:txBody><a:bodyPr/><a:lstStyle/>" + paragraphs +
         "</p:txBody></p:sp></p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:notes>";
}

std::string write_notes_placeholder_shape(const MarkupPrefixes& prefixes, bool handout,
                                          model::NotesPlaceholderKind kind, uint32_t id, const model::Transform& box,
                                          std::string_view paragraphs) {
  const std::string& p = prefixes.p;
  const std::string& a = prefixes.a;
  const KindInfo info = kind_info(kind);
  std::string ph = "type=\"" + std::string(info.type) + "\"";
  if (quarter_size(handout, kind)) ph += " sz=\"quarter\"";
  // The schema default for idx is 0, so the attribute is left out for it; the date gets idx="1".
  if (size_t idx = placeholder_idx(handout, kind); idx != 0) ph += " idx=\"" + std::to_string(idx) + "\"";
  // The leading space matters, since the text is appended straight after noGrp="1".
  const std::string extra_locks = kind == Kind::SlideImage ? " noRot=\"1\" noChangeAspect=\"1\"" : "";

  std::string body;
  if (kind != Kind::SlideImage) {
    const std::string content = paragraphs.empty() ? default_paragraph(prefixes, kind) : std::string(paragraphs);
    body = "<" + p + "txBody><" + a + "bodyPr/><" + a + "lstStyle/>" + content + "</" + p + "txBody>";
  }
  // Id 2 gives "Header Placeholder 1". The subtraction is unsigned, so the id must be at least 1.
  const std::string name = std::string(info.name) + " " + std::to_string(static_cast<uint64_t>(id) - 1);
  // The pending declarations go on this outermost tag, so write_xfrm gets the nested prefixes to
  // keep them from appearing again on a:xfrm.
  return "<" + p + "sp" + prefixes.pending_declarations + "><" + p + "nvSpPr><" + p + "cNvPr id=\"" +
         std::to_string(id) + "\" name=\"" + name + "\"/><" + p + "cNvSpPr><" + a + "spLocks noGrp=\"1\"" +
         extra_locks + "/></" + p + "cNvSpPr><" + p + "nvPr><" + p + "ph " + ph + "/></" + p + "nvPr></" + p +
         "nvSpPr><" + p + "spPr>" + write_xfrm(nested_prefixes(prefixes), box) + "<" + a +
         "prstGeom prst=\"rect\"><" + a + "avLst/></" + a + "prstGeom></" + p + "spPr>" + body + "</" + p + "sp>";
}

std::string write_notes_placeholders(const MarkupPrefixes& prefixes, bool handout,
                                     std::span<const model::NotesPlaceholder> placeholders, uint32_t first_id) {
  std::string out;
  uint32_t id = first_id;
  for (const model::NotesPlaceholder& placeholder : placeholders) {
    // The empty paragraph text selects the default paragraph of the kind. Ids rise by one per
    // shape: first_id 2 with three placeholders uses 2, 3 and 4.
    out += write_notes_placeholder_shape(prefixes, handout, placeholder.kind, id++, placeholder.transform, "");
  }
  return out;
}

std::string write_new_notes_master_root(bool handout, std::span<const model::NotesPlaceholder> placeholders) {
  const MarkupPrefixes prefixes = default_prefixes();
  const std::string root = handout ? "handoutMaster" : "notesMaster";
  // The colour map ties the logical names to theme slots, for example bg1 to lt1 and tx1 to dk1;
  // the schema requires it in a master, after p:cSld.
  return std::string(kXmlDeclaration) + "<p:" + root + " " + root_namespace_declarations() + "><p:cSld><p:spTree>" +
         empty_group_properties(prefixes) + write_notes_placeholders(prefixes, handout, placeholders, 2) +
         "</p:spTree></p:cSld><p:clrMap bg1=\"lt1\" tx1=\"dk1\" bg2=\"lt2\" tx2=\"dk2\" accent1=\"accent1\" "
         "accent2=\"accent2\" accent3=\"accent3\" accent4=\"accent4\" accent5=\"accent5\" accent6=\"accent6\" "
         "hlink=\"hlink\" folHlink=\"folHlink\"/></p:" + root + ">";
}

}  // namespace slides::pptx::markup
