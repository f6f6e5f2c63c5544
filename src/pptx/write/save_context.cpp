/*
 * Gives the part writers their shared steps for changing the output package: building errors,
 * claiming parts, editing content types and relationships, naming new parts and parsing existing
 * ones. The editors opened on the output stay in the context and serve again for as long as they
 * match it. New names are tested against the source as well as the output, so a name stays taken
 * even after its part has left the output. Once writing is done, changed_parts finds what differs
 * from the source, and check_claims fails on a difference that was not claimed.
 */
#include "pptx/write/save_context.h"

#include <algorithm>

#include "base/format.h"
#include "base/text.h"
#include "base/texts.h"
#include "pptx/write/new_deck.h"

namespace slides::pptx {

namespace {

constexpr std::string_view kSlidePartPrefix = "/ppt/slides/slide";

// Prefix "/ppt/slides/slide" and n = 12 give "/ppt/slides/slide12.xml".
std::string numbered_part(std::string_view prefix, uint32_t n) { return fill("{}{}.xml", prefix, n); }

}  // namespace

// Like the other factories, fills only the fields that display_save_error reads for its kind; the
// rest stay at their defaults, so equal failures compare equal.
SaveError SaveError::from_package(opc::PackageError error) {
  SaveError out;
  out.kind = Kind::Package;
  out.package = std::move(error);
  return out;
}

SaveError SaveError::source(ReadError error) {
  SaveError out;
  out.kind = Kind::Source;
  out.read = std::move(error);
  return out;
}

SaveError SaveError::not_xml(std::string part, std::string message) {
  SaveError out;
  out.kind = Kind::NotXml;
  out.part = std::move(part);
  out.message = std::move(message);
  return out;
}

SaveError SaveError::would_lose_part(std::string part, std::string detail) {
  SaveError out;
  out.kind = Kind::WouldLosePart;
  out.part = std::move(part);
  out.message = std::move(detail);
  return out;
}

SaveError SaveError::refused(std::string message) {
  SaveError out;
  out.kind = Kind::Refused;
  out.message = std::move(message);
  return out;
}

std::string display_save_error(const SaveError& error) {
  switch (error.kind) {
    case SaveError::Kind::Package:
      return opc::display_package_error(error.package);
    case SaveError::Kind::Source:
      return fill("исходный пакет не читается: {}", display_read_error(error.read));
    case SaveError::Kind::NotXml:
      return fill("часть {} не XML: {}", error.part, error.message);
    case SaveError::Kind::WouldLosePart:
      return fill("сохранение потеряло бы часть {}: {}", error.part, error.message);
    case SaveError::Kind::Refused:
      return error.message;
  }
  // Reached only when `kind` holds no listed value, since every case above returns.
  return opc::display_package_error(error.package);
}

void record_fallback_note(SaveContext& context, std::string_view location, std::string_view kind,
                          std::string_view name) {
  context.notes.push_back(LoadNote{std::string(location), std::string(kind), std::string(name)});
}

void claim_part(SaveContext& context, std::string_view part_name) {
  // The lookup takes the view as it is, so a name claimed before costs no new string; claiming
  // twice changes nothing.
  if (context.claimed.find(part_name) == context.claimed.end()) context.claimed.emplace(part_name);
}

namespace {

SaveResult<opc::ContentTypesEditor*> output_content_types(SaveContext& context) {
  // An editor goes stale when the content types part is changed by another route than the context;
  // it is then opened again from the output's present bytes.
  if (!context.content_types || !context.content_types->current(context.output)) {
    context.content_types = SLIDES_TRY(package_step(opc::ContentTypesEditor::open(context.output)));
  }
  // Points into the context's optional, so take it anew for each change: a later reopening
  // replaces the editor behind it.
  return &*context.content_types;
}

}  // namespace

SaveResult<void> set_output_content_type(SaveContext& context, std::string_view part_name,
                                         std::string_view content_type) {
  opc::ContentTypesEditor* editor = SLIDES_TRY(output_content_types(context));
  return package_step(editor->set_override(context.output, part_name, content_type));
}

SaveResult<bool> remove_output_content_type(SaveContext& context, std::string_view part_name) {
  opc::ContentTypesEditor* editor = SLIDES_TRY(output_content_types(context));
  return package_step(editor->remove_override(context.output, part_name));
}

SaveResult<std::optional<std::string>> output_content_type(SaveContext& context, std::string_view part_name) {
  const opc::ContentTypesEditor* editor = SLIDES_TRY(output_content_types(context));
  return editor->content_type(part_name);
}

SaveResult<std::string> add_output_relationship(SaveContext& context, std::string_view source, std::string_view type,
                                                std::string_view target_part) {
  auto editor = context.relationships.find(source);
  if (editor == context.relationships.end() || !editor->second.current(context.output)) {
    opc::RelationshipsEditor opened = SLIDES_TRY(package_step(opc::RelationshipsEditor::open(context.output, source)));
    // A stale editor may still sit under this key, and insert_or_assign replaces it where emplace
    // would keep it.
    editor = context.relationships.insert_or_assign(std::string(source), std::move(opened)).first;
  }
  return package_step(editor->second.add_internal(context.output, type, target_part));
}

SaveResult<void> copy_output_relationships(SaveContext& context, std::string_view from, std::string_view to) {
  const std::string rels = opc::rels_part_name(from);
  if (!opc::has_part(context.output, rels)) return {};
  std::string bytes(SLIDES_TRY(package_step(opc::part_bytes(context.output, rels))));
  const std::string copy = opc::rels_part_name(to);
  // Without this claim the new relationships part would count as an undeclared change and
  // check_claims would fail the save.
  claim_part(context, copy);
  opc::put_part(context.output, copy, std::move(bytes));
  // For "/ppt/slides/slide1.xml" and "/ppt/slides/slide7.xml" both sides are "/ppt/slides", so the
  // copied targets lead to the same parts and the bytes stand as they are.
  if (from.substr(0, from.rfind('/')) == to.substr(0, to.rfind('/'))) return {};
  // Targets are written relative to the part's folder.
  const auto relationships = SLIDES_TRY(package_step(opc::read_relationships(context.output, from)));
  for (const opc::Relationship& r : relationships) {
    // External targets do not depend on the part's folder, so the copied bytes are already right
    // for them.
    if (r.target_mode != opc::TargetMode::Internal) continue;
    SLIDES_TRY(package_step(opc::retarget_relationship(context.output, to, r.id, r.target)));
  }
  return {};
}

namespace {

// Walks all parts, because the map's order respects letter case and cannot find
// "/ppt/slides/Slide1.xml" when asked for "/ppt/slides/slide1.xml".
bool holds_part_like(const opc::Package& package, std::string_view name) {
  return std::any_of(package.parts.begin(), package.parts.end(),
                     [&](const auto& part) { return text::ascii_iequals(part.first, name); });
}

}  // namespace

// `folder` must end with its slash: "/ppt/slides/" and the id "abc" give "/ppt/slides/abc.xml". On
// none the caller has to choose a name another way.
std::optional<std::string> part_name_for_id(const SaveContext& context, std::string_view folder, std::string_view id) {
  if (!id_names_part(id)) return std::nullopt;
  std::string name = fill("{}{}.xml", folder, id);
  if (holds_part_like(context.output, name) || holds_part_like(context.source, name)) return std::nullopt;
  return name;
}

// Gaps are filled: with numbers 1 and 3 held by either package, the result ends in 2.
std::string next_free_part_name(const SaveContext& context, std::string_view prefix) {
  for (uint32_t n = 1;; ++n) {
    std::string name = numbered_part(prefix, n);
    if (!opc::has_part(context.output, name) && !opc::has_part(context.source, name)) return name;
    // A package holds fewer parts than there are numbers, so the loop ends.
  }
}

std::string usual_or_free_part_name(const SaveContext& context, std::string_view usual, std::string_view prefix) {
  if (!holds_part_like(context.output, usual) && !holds_part_like(context.source, usual)) return std::string(usual);
  return next_free_part_name(context, prefix);
}

std::string new_slide_part_name(const opc::Package& source, const opc::Package& output,
                                const std::set<std::string, std::less<>>& given, uint32_t& from) {
  // A `from` of 0 starts at 1, as numbering has no zero.
  for (uint32_t n = std::max<uint32_t>(from, 1);; ++n) {
    std::string name = numbered_part(kSlidePartPrefix, n);
    if (opc::has_part(output, name) || opc::has_part(source, name) || given.contains(name)) continue;
    // Leaves n itself, not n + 1. With slides 1 to 40 taken the call gives 41 and leaves 41; the
    // next call passes over 41 only if that name has since been stored or added to `given`, and
    // otherwise returns it again.
    from = n;
    return name;
  }
}

// Starts with an empty package rather than a null pointer, so get() can be called on a default
// object.
SourcePackage::SourcePackage() : package_(std::make_shared<const opc::Package>()) {}

SourcePackage::SourcePackage(opc::Package package)
    : package_(std::make_shared<const opc::Package>(std::move(package))) {}

SourcePackage SourcePackage::lent(const opc::Package& package) {
  SourcePackage out;
  // The aliasing constructor with an empty owner gives a pointer that counts no references and
  // deletes nothing. The lent package must therefore outlive this object and every copy of it.
  out.package_ = std::shared_ptr<const opc::Package>(std::shared_ptr<const opc::Package>(), &package);
  return out;
}

SaveError part_parse_error(std::string_view part_name, const opc::XmlError& error) {
  // Checked first because text that ran over the budget may be well-formed XML, and calling it
  // "not XML" would mislead the user.
  if (error.over_budget) return SaveError::refused(fill(texts::kSaveOverBudget, fill("{}: {}", part_name, error.message)));
  return SaveError::not_xml(std::string(part_name), error.text());
}

SaveResult<opc::XmlDocument> parse_part_xml(std::string_view part_name, std::string_view text) {
  auto parsed = opc::parse_xml(text);
  if (!parsed.ok()) return err(part_parse_error(part_name, parsed.error()));
  return std::move(parsed).value();
}

SaveResult<ParsedPart> read_output_part(const SaveContext& context, std::string_view part_name) {
  return read_parsed_part(context.output, part_name);
}

SaveResult<ParsedPart> read_parsed_part(const opc::Package& package, std::string_view part_name) {
  std::string_view text = SLIDES_TRY(package_step(opc::part_text(package, part_name)));
  // The document gets its own copy of the text, so its tree does not depend on the package's bytes
  // when a writer later replaces the part.
  auto parsed = opc::OwnedXmlDocument::parse(std::string(text));
  if (!parsed.ok()) return err(part_parse_error(part_name, parsed.error()));
  return ParsedPart{std::string(part_name), std::move(parsed).value()};
}

// With source parts a, b, d and output parts a, c, d, where d has other bytes, the result is c, d.
// The removed b is passed over and not reported, and a part rewritten with the same bytes does not
// count as changed.
std::vector<std::string> changed_parts(const opc::Package& source, const opc::Package& output) {
  // Both part maps are in name order: one walk through each pairs the parts of a name.
  std::vector<std::string> out;
  auto in_source = source.parts.begin();
  for (const auto& [name, bytes] : output.parts) {
    while (in_source != source.parts.end() && in_source->first < name) ++in_source;
    // The end test has to come first, as the other two read through the iterator.
    if (in_source == source.parts.end() || in_source->first != name || in_source->second != bytes) {
      out.push_back(name);
    }
  }
  return out;
}

// Works one way only: a part that was claimed but did not change passes.
SaveResult<void> check_claims(const std::vector<std::string>& touched, const PartNameSet& claimed) {
  for (const std::string& part : touched) {
    if (!claimed.contains(part)) {
      return err(SaveError::would_lose_part(part, "писатель изменил часть, которой не заявлял"));
    }
  }
  return {};
}

}  // namespace slides::pptx
