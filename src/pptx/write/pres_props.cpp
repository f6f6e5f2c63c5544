/*
 * Edits the presentation properties part in the save output through text patches. Both writers
 * follow one path: stop if base equals deck, find the part through the presentation part's
 * relationship, create it only if something other than the default has to be stored, read it back
 * from the output, patch it and put it back. Parts are claimed once a change is certain, so the
 * early returns leave the package alone. Show settings go into p:showPr, the read-only
 * recommendation into an extension below the root.
 */
#include "pptx/write/pres_props.h"

#include "base/format.h"
#include "opc/part_name.h"
#include "opc/relationships.h"
#include "opc/xml_lookup.h"
#include "opc/xml_patch.h"
#include "pptx/markup/markup_patch.h"
#include "pptx/read/presentation_properties.h"
#include "pptx/write/element_edits.h"

namespace slides::pptx {

namespace {

namespace ns = opc::ns;

constexpr std::string_view kPresPropsContentType =
    "application/vnd.openxmlformats-officedocument.presentationml.presProps+xml";
constexpr std::string_view kNewPresProps =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<p:presentationPr xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"></p:presentationPr>";

std::string_view flag(bool on) { return on ? "1" : "0"; }

// Returns the first PresentationML element with this local name at any depth, in node index order.
// An empty uri skips the attribute test; a given one picks one p:ext among several. Without a
// match the result is an empty node, which callers test as false.
opc::XmlNode first_element(const opc::XmlDocument& document, std::string_view local,
                           std::string_view uri = std::string_view()) {
  for (uint32_t i = 0; i < document.node_count(); ++i) {
    opc::XmlNode node = document.node(i);
    if (!node.has_name(ns::kPresentationML, local)) continue;
    if (uri.empty() || node.attribute("uri") == uri) return node;
  }
  return {};
}

// The switches of p:showPr, with what an absent attribute means.
struct ShowSwitch {
  std::string_view name;
  bool absent_means;
  bool model::ShowSettings::*field;
};
// write_switches and insert_show_properties both loop over this table, so a switch added here is
// handled for existing and new p:showPr elements alike. showMediaControls is not in it because it
// is stored as an extension element, not as an attribute.
constexpr ShowSwitch kSwitches[] = {
    {"useTimings", true, &model::ShowSettings::useTimings},
    {"loop", false, &model::ShowSettings::loop},
    {"showNarration", true, &model::ShowSettings::showNarration},
    {"showAnimation", true, &model::ShowSettings::showAnimation},
};

void write_switches(opc::XmlPatch& patch, opc::XmlNode show_pr, const model::ShowSettings& wanted) {
  // Skips the opening bracket and the qualified name: with the element at offset 100 and the name
  // p:showPr of 8 characters, new attributes go in at 109, ahead of those already there.
  const size_t after_name = show_pr.start() + 1 + opc::element_tag_name(patch.source(), show_pr).size();
  for (const ShowSwitch& sw : kSwitches) {
    const bool value = wanted.*(sw.field);
    // A present attribute is overwritten even when the value is the default; an absent one is
    // added only for a value that differs from its default. So loop=false adds nothing, while
    // useTimings=false adds useTimings="0".
    if (const opc::XmlAttribute* attribute = show_pr.find_attribute(sw.name)) {
      opc::XmlRange inner = attribute->value_inner_range();
      opc::patch_replace(patch, inner.start, inner.end, flag(value));
    } else if (value != sw.absent_means) {
      opc::patch_insert(patch, after_name, fill(" {}=\"{}\"", sw.name, flag(value)));
    }
  }
}

void write_slide_range(opc::XmlPatch& patch, opc::XmlNode show_pr, std::string_view prefix,
                       const model::ShowSettings& wanted) {
  std::string child;
  if (wanted.customShow) {
    child = fill("<{}custShow id=\"{}\"/>", prefix, *wanted.customShow);
  } else if (wanted.range) {
    child = fill("<{}sldRg st=\"{}\" end=\"{}\"/>", prefix, wanted.range->from, wanted.range->to);
  } else {
    child = fill("<{}sldAll/>", prefix);
  }
  for (opc::XmlNode existing : show_pr.element_children()) {
    if (existing.namespace_uri() != ns::kPresentationML) continue;
    std::string_view local = existing.local_name();
    if (local != "sldAll" && local != "sldRg" && local != "custShow") continue;
    // An existing p:sldAll already says what is wanted and is kept as it stands. Otherwise the
    // first of the three elements found is replaced whole, not joined by a second one.
    if (local == "sldAll" && !wanted.customShow && !wanted.range) return;
    opc::patch_replace(patch, existing.start(), existing.end(), child);
    return;
  }
  for (opc::XmlNode next : show_pr.element_children()) {
    if (next.has_name(ns::kPresentationML, "penClr") || next.has_name(ns::kPresentationML, "extLst")) {
      opc::patch_insert(patch, next.start(), child);
      return;
    }
  }
  opc::patch_append_child(patch, show_pr, child);
}

void write_media_controls(opc::XmlPatch& patch, opc::XmlNode show_pr, std::string_view prefix, bool wanted) {
  opc::XmlNode controls = find_show_media_controls(show_pr);
  if (!controls) {
    // A missing extension already means that the controls are shown, so only switching them off
    // needs markup.
    if (wanted) return;
    std::string extension = fill("<{}ext uri=\"{}\"><p14:showMediaCtrls xmlns:p14=\"{}\" val=\"0\"/></{}ext>",
                                 prefix, kMediaControlsExtensionUri, ns::kP14, prefix);
    if (opc::XmlNode list = opc::find_child(show_pr, ns::kPresentationML, "extLst")) {
      opc::patch_append_child(patch, list, extension);
    } else {
      opc::patch_append_child(patch, show_pr, fill("<{}extLst>{}</{}extLst>", prefix, extension, prefix));
    }
    return;
  }
  const opc::XmlAttribute* val = controls.find_attribute("val");
  // Only "false" (5 characters) and "0" (1 character) read as off; a missing val or other text
  // such as "true" reads as on. With val="false" and wanted true, on is false and the value is
  // patched to "1"; with val="true" and wanted true nothing is written.
  if (val != nullptr && (val->value.size() == 5 || val->value.size() == 1)) {
    const bool on = val->value.size() == 5 ? val->value != "false" : val->value != "0";
    if (on == wanted) return;
  } else if (wanted) {
    return;
  }
  markup::patch_attribute(patch, controls, "val", std::string(flag(wanted)));
}

// The presentation properties part made for a package that has none, with
// its content type and the presentation part's relationship to it.
SaveResult<std::string> create_pres_props(SaveContext& context, std::string_view presentation_part) {
  claim_part(context, kPresPropsPart);
  claim_part(context, opc::rels_part_name(presentation_part));
  claim_part(context, opc::CONTENT_TYPES_PART);
  // A part may already sit under this name without a relationship from the presentation part. Its
  // text is then kept, and only the content type and the relationship are set.
  if (!opc::has_part(context.output, kPresPropsPart)) {
    opc::put_part(context.output, std::string(kPresPropsPart), std::string(kNewPresProps));
  }
  SLIDES_TRY(set_output_content_type(context, kPresPropsPart, kPresPropsContentType));
  SLIDES_TRY(package_step(opc::add_internal_relationship(context.output, presentation_part,
                                                         fill("{}/presProps", ns::kRelationships), kPresPropsPart)));
  return std::string(kPresPropsPart);
}

// A new p:showPr holding the settings, in its place among the children of
// p:presentationPr: after htmlPubPr, webPr and prnPr, before clrMru and extLst.
void insert_show_properties(opc::XmlPatch& patch, opc::XmlNode root, const model::ShowSettings& wanted) {
  const std::string prefix = own_prefix(root);
  std::string attributes;
  for (const ShowSwitch& sw : kSwitches) {
    const bool value = wanted.*(sw.field);
    if (value != sw.absent_means) attributes += fill(" {}=\"{}\"", sw.name, flag(value));
  }
  std::string content;
  if (wanted.customShow) {
    content = fill("<{}custShow id=\"{}\"/>", prefix, *wanted.customShow);
  } else if (wanted.range) {
    content = fill("<{}sldRg st=\"{}\" end=\"{}\"/>", prefix, wanted.range->from, wanted.range->to);
  } else {
    content = fill("<{}sldAll/>", prefix);
  }
  if (!wanted.showMediaControls) {
    content += fill("<{}extLst><{}ext uri=\"{}\"><p14:showMediaCtrls xmlns:p14=\"{}\" val=\"0\"/></{}ext></{}extLst>",
                    prefix, prefix, kMediaControlsExtensionUri, ns::kP14, prefix, prefix);
  }
  const std::string markup = fill("<{}showPr{}>{}</{}showPr>", prefix, attributes, content, prefix);
  for (opc::XmlNode child : root.element_children()) {
    if (child.has_name(ns::kPresentationML, "clrMru") || child.has_name(ns::kPresentationML, "extLst")) {
      opc::patch_insert(patch, child.start(), markup);
      return;
    }
  }
  opc::patch_append_child(patch, root, markup);
}

}  // namespace

// These values must agree with absent_means in kSwitches: write_show_settings does not create
// p:showPr for settings equal to these, so what the file leaves unsaid has to mean the same.
model::ShowSettings default_show_settings() {
  model::ShowSettings out;
  out.useTimings = true;
  out.loop = false;
  out.showNarration = true;
  out.showAnimation = true;
  out.showMediaControls = true;
  return out;
}

// val is fixed at 1: the flag is turned off by deleting the extension, not by writing 0.
std::string readonly_recommended_ext(std::string_view prefix) {
  return fill("<{}ext uri=\"{}\"><p1710:readonlyRecommended xmlns:p1710=\"{}\" val=\"1\"/></{}ext>", prefix,
              kReadOnlyExtensionUri, ns::kP1710, prefix);
}

// Looks at the root's children only, since p:showPr may hold a p:extLst of its own that must not
// receive root extensions.
opc::XmlNode find_root_ext_list(const opc::XmlDocument& document) {
  return opc::find_child(document.root_element(), ns::kPresentationML, "extLst");
}

opc::XmlNode parent_ext_list(opc::XmlNode element) {
  opc::XmlNode parent = element.parent();
  return parent.has_name(ns::kPresentationML, "extLst") ? parent : opc::XmlNode();
}

// A parent without element children also gives true, so the caller has to pass the element's real
// parent.
bool is_only_element_child(opc::XmlNode element, opc::XmlNode parent) {
  for (opc::XmlNode child : parent.element_children()) {
    if (!(child == element)) return false;
  }
  return true;
}

SaveResult<void> write_show_settings(SaveContext& context, std::string_view presentation_part,
                                     const std::optional<model::ShowSettings>& base,
                                     const std::optional<model::ShowSettings>& deck) {
  if (base == deck) return {};
  // p:showPr holds one of a custom show and a range of slides: the custom show
  // is written, and a range beside it is not saved.
  if (deck && deck->customShow && deck->range) record_fallback_note(context, "presentation", "show-settings", "range");
  auto target =
      SLIDES_TRY(package_step(opc::relationship_target_by_type(context.output, presentation_part, "/presProps")));
  // Without the part, or without p:showPr in it, the deck reads the default
  // settings: only others need to be written.
  const bool defaults = !deck || *deck == default_show_settings();
  if (!target && defaults) return {};
  if (!target) target = SLIDES_TRY(create_pres_props(context, presentation_part));
  ParsedPart part = SLIDES_TRY(read_output_part(context, *target));
  opc::XmlNode show_pr = first_element(part.document.document(), "showPr");
  if (!show_pr && defaults) return {};
  claim_part(context, part.name);
  // A deck without settings resets an existing p:showPr to the defaults: loop="1" becomes "0" and
  // a range becomes p:sldAll.
  const model::ShowSettings wanted = deck.value_or(default_show_settings());
  opc::XmlPatch patch(part.text());
  if (!show_pr) {
    insert_show_properties(patch, part.root(), wanted);
  } else {
    const std::string prefix = own_prefix(show_pr);
    write_switches(patch, show_pr, wanted);
    // The range comes before the media controls: when both are appended to p:showPr, its element
    // must stand ahead of p:extLst.
    write_slide_range(patch, show_pr, prefix, wanted);
    write_media_controls(patch, show_pr, prefix, wanted.showMediaControls);
  }
  opc::put_part(context.output, part.name, opc::finish_patch(std::move(patch)));
  return {};
}

SaveResult<void> write_pres_props(SaveContext& context, std::string_view presentation_part,
                                  const std::optional<bool>& base, const std::optional<bool>& deck) {
  if (base == deck) return {};
  // No value counts as false, so going from no value to false passes the first test but ends at
  // one of the returns below, unless an extension is there to delete.
  const bool wanted = deck.value_or(false);
  auto target =
      SLIDES_TRY(package_step(opc::relationship_target_by_type(context.output, presentation_part, "/presProps")));
  if (!target) {
    if (!wanted) return {};
    target = SLIDES_TRY(create_pres_props(context, presentation_part));
  }
  ParsedPart part = SLIDES_TRY(read_output_part(context, *target));
  const opc::XmlDocument& document = part.document.document();
  opc::XmlNode extension = first_element(document, "ext", kReadOnlyExtensionUri);
  const std::string prefix = own_prefix(part.root());
  opc::XmlPatch patch(part.text());
  if (!extension) {
    if (!wanted) return {};
    if (opc::XmlNode list = find_root_ext_list(document)) {
      opc::patch_append_child(patch, list, readonly_recommended_ext(prefix));
    } else {
      opc::patch_append_child(patch, part.root(),
                              fill("<{}extLst>{}</{}extLst>", prefix, readonly_recommended_ext(prefix), prefix));
    }
  } else if (wanted) {
    opc::patch_replace(patch, extension.start(), extension.end(), readonly_recommended_ext(prefix));
  } else {
    opc::XmlNode list = parent_ext_list(extension);
    // If this is the list's only extension the whole p:extLst goes, so that no empty list is left;
    // beside other extensions only this one is deleted.
    opc::XmlNode gone = list && is_only_element_child(extension, list) ? list : extension;
    opc::patch_delete(patch, gone.start(), gone.end());
  }
  claim_part(context, part.name);
  opc::put_part(context.output, part.name, opc::finish_patch(std::move(patch)));
  return {};
}

}  // namespace slides::pptx
