/*
 * Reads relationships parts into records and writes changes back by splicing edits into the XML
 * text. Reading goes from the source name to the name of its relationships part, through
 * parse_rels, and over the document's nodes. relationship_as_written classifies and resolves a
 * target without the package, and a second step matches internal targets to the package's part
 * names; this split lets the memo and the reachability walk reuse parsed results for another
 * package. Additions share the Ids and the parsed text of a RelationshipsEditor, while removal and
 * retargeting parse, patch and put the part back.
 */
#include "opc/relationships.h"

#include <algorithm>
#include <deque>
#include <iterator>
#include <limits>
#include <unordered_map>

#include "base/format.h"
#include "base/text.h"
#include "opc/package_markup.h"
#include "opc/xml_patch.h"

namespace slides::opc {

namespace {

constexpr std::string_view XML_DECLARATION =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// The relationships part of a source, read and parsed. The document borrows
// the text, which the read holds: a part left in its archive entry is
// inflated for the read alone.
struct ParsedRels {
  std::string name;
  // Shared ownership keeps the characters at one address while the struct is moved about; the two
  // views after it would dangle without it.
  std::shared_ptr<const std::string> held;
  std::string_view text;
  XmlDocument document;
};

PackageResult<ParsedRels> parse_rels(const Package& package, std::string rels_name) {
  auto part = package.parts.find(rels_name);
  if (part == package.parts.end()) return err(PackageError::missing_part(std::move(rels_name)));
  std::shared_ptr<const std::string> held = part->second.for_one_read();
  std::string_view text = *held;
  // The parser refuses text that is not UTF-8; only then is the text looked at
  // again, for the error that says so.
  auto parsed = parse_xml(text);
  if (!parsed.ok()) {
    if (auto checked = part_text(package, rels_name); !checked.ok()) return err(std::move(checked).error());
    return err(PackageError::bad_part(std::move(rels_name), parsed.error().text()));
  }
  // Moving `held` moves the pointer and not the string it points to, so `text` and the parsed
  // document stay valid in the returned struct.
  return ParsedRels{std::move(rels_name), std::move(held), text, std::move(parsed).value()};
}

bool is_relationship_element(XmlNode node) {
  return node.has_name(RELATIONSHIPS_NAMESPACE, "Relationship");
}

std::string attribute_or_empty(XmlNode element, std::string_view local) {
  return std::string(element.attribute(local).value_or(std::string_view()));
}

// The number of an Id written "rId", an optional "+" and decimal digits that fit
// in 64 bits; none for any other Id.
std::optional<uint64_t> rid_number(std::string_view id) {
  // "rId7", "rId+7" and "rId007" all give 7, while "rId", "rid7" and "rId7a" give none. Numbers
  // that are equal do not make the Ids equal, so whether an Id is taken is asked of its text.
  if (!id.starts_with("rId")) return std::nullopt;
  std::string_view digits = id.substr(3);
  if (digits.starts_with("+")) digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  uint64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    auto digit = static_cast<uint64_t>(c - '0');
    // The test comes before the multiplication, which would wrap. The largest value is
    // 18446744073709551615: with 1844674407370955161 read so far a digit 5 passes, since (max - 5)
    // / 10 is that same number, and a digit 6 does not, since (max - 6) / 10 is one less.
    if (value > (std::numeric_limits<uint64_t>::max() - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

// The relationship element built from the Id, the type and the target attributes.
std::string relationship_element(std::string_view start_tag, std::string_view id, std::string_view type,
                                 std::string_view target_attributes) {
  // The type is escaped here; the target attributes must come in already escaped, and the Id needs
  // no escaping because it is "rId" and digits. `start_tag` has no closing ">", so that the
  // attributes can follow it.
  return fill("{} Id=\"{}\" Type=\"{}\" {}/>", start_tag, id, escape_xml(type), target_attributes);
}

std::string internal_target_attributes(std::string_view source, std::string_view target_part) {
  return fill("Target=\"{}\"", escape_xml(relative_target(source, target_part)));
}

std::string external_target_attributes(std::string_view target) {
  return fill("Target=\"{}\" TargetMode=\"External\"", escape_xml(target));
}

PackageError no_such_relationship(std::string rels_name, std::string_view id) {
  return PackageError::bad_part(std::move(rels_name), fill("связи {} нет", id));
}

// The new Id after the largest "rId" number in use; `taken_id` tells whether an Id is in use.
template <class TakenId>
std::string next_free_relationship_id(std::optional<uint64_t> largest, const TakenId& taken_id) {
  // With rId2 and rId7 in use the result is rId8: gaps below the largest number are left alone.
  // With no numbered Id in use it is rId1.
  constexpr uint64_t MAX = std::numeric_limits<uint64_t>::max();
  // The count stops at the largest 64-bit number instead of wrapping to zero.
  uint64_t n = !largest ? 1 : (*largest == MAX ? MAX : *largest + 1);
  // The first candidate is larger than every number in use, so it can be taken only when the count
  // has stopped at the top. Even there it may be free: "rId+18446744073709551615" has the largest
  // number but is a different text.
  auto taken = [&](uint64_t candidate) { return taken_id(fill("rId{}", candidate)); };
  while (taken(n) && n < MAX) ++n;
  if (taken(n)) {
    // Every number up from the largest is in use: take the smallest free one.
    // There are fewer relationships than numbers, so one is free.
    n = 1;
    while (taken(n)) ++n;
  }
  return fill("rId{}", n);
}

void note_largest(std::optional<uint64_t>& largest, std::string_view id) {
  if (auto n = rid_number(id); n && (!largest || *n > *largest)) largest = n;
}

}  // namespace

std::string next_relationship_id(const std::vector<Relationship>& existing) {
  std::optional<uint64_t> largest;
  for (const Relationship& r : existing) note_largest(largest, r.id);
  return next_free_relationship_id(largest, [&](const std::string& id) {
    return std::any_of(existing.begin(), existing.end(), [&](const Relationship& r) { return r.id == id; });
  });
}

namespace {

// The relationship as the element writes it, an internal target resolved
// against the source but not yet matched to the package's part names.
Relationship relationship_as_written(XmlNode element, std::string_view source) {
  Relationship r;
  r.target = attribute_or_empty(element, "Target");
  r.id = attribute_or_empty(element, "Id");
  r.type = attribute_or_empty(element, "Type");
  auto mode = element.attribute("TargetMode");
  // A full URL and a bare fragment name no part, so they count as external even where the mode is
  // not written. The mode itself is compared exactly, letter case included.
  if ((mode && *mode == "External") || r.target.find("://") != std::string::npos ||
      r.target.starts_with("#")) {
    r.target_mode = TargetMode::External;
    return r;
  }
  // A target "slides/slide1.xml" in the relationships of /ppt/presentation.xml becomes
  // /ppt/slides/slide1.xml. When the ".." segments climb too far, the target stays in the record
  // as the attribute had it.
  auto resolved = resolve_target(source, r.target);
  if (!resolved) {
    r.target_mode = TargetMode::Unresolved;
    return r;
  }
  r.target_mode = TargetMode::Internal;
  r.target = std::move(*resolved);
  return r;
}

}  // namespace

Relationship relationship_from_element(const Package& package, XmlNode element,
                                       std::string_view source) {
  Relationship r = relationship_as_written(element, source);
  // This is the one step that depends on the package's part names. Another package may spell the
  // same name in other letter case, so its result is not kept for reuse.
  if (r.target_mode == TargetMode::Internal) r.target = canonical_part_name(package, r.target);
  return r;
}

PackageResult<std::vector<Relationship>> read_relationships(const Package& package,
                                                            std::string_view source) {
  return read_relationships_of_type(package, source, [](std::string_view) { return true; });
}

PackageResult<std::vector<Relationship>> read_relationships_of_type(
    const Package& package, std::string_view source, const std::function<bool(std::string_view type)>& of_type) {
  std::string rels_name = rels_part_name(source);
  std::vector<Relationship> out;
  // A source without relationships is an ordinary case and gives an empty list; parse_rels would
  // turn it into an error.
  if (!has_part(package, rels_name)) return out;
  ParsedRels rels = SLIDES_TRY(parse_rels(package, std::move(rels_name)));
  const XmlDocument& doc = rels.document;
  for (uint32_t i = 0; i < doc.node_count(); ++i) {
    XmlNode node = doc.node(i);
    if (is_relationship_element(node) && of_type(node.attribute("Type").value_or(std::string_view()))) {
      out.push_back(relationship_from_element(package, node, source));
    }
  }
  return out;
}

PackageResult<std::vector<Relationship>> RelationshipsMemo::read(const Package& package, std::string_view source) {
  return read_of_type(package, source, [](std::string_view) { return true; });
}

PackageResult<std::vector<Relationship>> RelationshipsMemo::read_of_type(
    const Package& package, std::string_view source, const std::function<bool(std::string_view type)>& of_type) {
  std::string rels_name = rels_part_name(source);
  std::vector<Relationship> out;
  auto part = package.parts.find(rels_name);
  if (part == package.parts.end()) return out;
  auto versions = by_source_.find(source);
  if (versions == by_source_.end()) versions = by_source_.emplace(std::string(source), std::deque<Read>()).first;
  // Versions are told apart by comparing their bytes with those the package holds now, so a part
  // that was rewritten and then put back as it was finds its earlier reading again while that is
  // still kept.
  auto known = std::find_if(versions->second.begin(), versions->second.end(),
                            [&](const Read& read) { return read.bytes == part->second; });
  if (known == versions->second.end()) {
    ParsedRels rels = SLIDES_TRY(parse_rels(package, std::move(rels_name)));
    const XmlDocument& doc = rels.document;
    std::vector<Relationship> as_written;
    // All relationships are kept, whatever `of_type` asked for, because a later read of the same
    // bytes may want another type.
    for (uint32_t i = 0; i < doc.node_count(); ++i) {
      XmlNode node = doc.node(i);
      if (is_relationship_element(node)) as_written.push_back(relationship_as_written(node, source));
    }
    // The front is the version parsed longest ago; a hit does not move a version back. With 4
    // kept, the fifth text drops the first one before it is added.
    if (versions->second.size() == MAX_VERSIONS) versions->second.pop_front();
    versions->second.push_back(Read{part->second, std::move(as_written)});
    known = std::prev(versions->second.end());
  }
  for (const Relationship& written : known->as_written) {
    if (!of_type(written.type)) continue;
    // The record is copied before its target is changed: the kept one must stay free of this
    // package's names, as the memo may serve another package next.
    Relationship& r = out.emplace_back(written);
    if (r.target_mode == TargetMode::Internal) r.target = canonical_part_name(package, r.target);
  }
  return out;
}

PackageResult<std::optional<std::string>> relationship_target_by_type(const Package& package,
                                                                      std::string_view source,
                                                                      std::string_view type_suffix) {
  std::string rels_name = rels_part_name(source);
  if (!has_part(package, rels_name)) return std::optional<std::string>();
  ParsedRels rels = SLIDES_TRY(parse_rels(package, std::move(rels_name)));
  const XmlDocument& doc = rels.document;
  // Only a relationship of the type has its target resolved: a long list (the
  // slides of a presentation) is passed over at the cost of reading its types.
  for (uint32_t i = 0; i < doc.node_count(); ++i) {
    XmlNode node = doc.node(i);
    if (!is_relationship_element(node) || !node.attribute("Type").value_or(std::string_view()).ends_with(type_suffix)) {
      continue;
    }
    Relationship r = relationship_from_element(package, node, source);
    // An external or unresolved relationship of the type does not end the search; a later internal
    // one still counts.
    if (r.target_mode == TargetMode::Internal) return std::optional<std::string>(std::move(r.target));
  }
  return std::optional<std::string>();
}

std::optional<std::string> relationship_target_by_type(const std::vector<Relationship>& relationships,
                                                       std::string_view type_suffix) {
  for (const Relationship& r : relationships) {
    if (r.target_mode == TargetMode::Internal && r.type.ends_with(type_suffix)) return r.target;
  }
  return std::nullopt;
}

PackageResult<std::string> add_internal_relationship(Package& package, std::string_view source,
                                                     std::string_view type,
                                                     std::string_view target_part) {
  RelationshipsEditor editor = SLIDES_TRY(RelationshipsEditor::open(package, source));
  return editor.add_internal(package, type, target_part);
}

PackageResult<std::string> add_external_relationship(Package& package, std::string_view source,
                                                     std::string_view type,
                                                     std::string_view target) {
  RelationshipsEditor editor = SLIDES_TRY(RelationshipsEditor::open(package, source));
  return editor.add_external(package, type, target);
}

PackageResult<RelationshipsEditor> RelationshipsEditor::open(const Package& package, std::string_view source) {
  RelationshipsEditor editor;
  editor.source_ = std::string(source);
  editor.name_ = rels_part_name(source);
  auto part = package.parts.find(editor.name_);
  // With `read_text_` left empty the editor records that there was no part, which both add and
  // current test.
  if (part == package.parts.end()) return editor;
  // The document outlives the read, borrowing the part's own bytes.
  (void)part->second.str();
  ParsedRels rels = SLIDES_TRY(parse_rels(package, editor.name_));
  editor.read_text_ = part->second;
  // Two fields with different tasks: `read_text_` stays the text that was parsed, while `stored_`
  // follows what the editor last put into the package.
  editor.stored_ = part->second;
  editor.document_ = std::make_shared<const XmlDocument>(std::move(rels.document));
  const XmlDocument& document = *editor.document_;
  for (uint32_t i = 0; i < document.node_count(); ++i) {
    XmlNode node = document.node(i);
    if (!is_relationship_element(node)) continue;
    std::string id = attribute_or_empty(node, "Id");
    // Ids are gathered once here and kept up to date by add, so picking a new one needs no look at
    // the document.
    note_largest(editor.largest_id_, id);
    editor.ids_.insert(std::move(id));
  }
  return editor;
}

bool RelationshipsEditor::current(const Package& package) const {
  auto part = package.parts.find(name_);
  if (!read_text_) return part == package.parts.end();
  return part != package.parts.end() && part->second == stored_;
}

PackageResult<std::string> RelationshipsEditor::add_internal(Package& package, std::string_view type,
                                                             std::string_view target_part) {
  return add(package, type, internal_target_attributes(source_, target_part));
}

PackageResult<std::string> RelationshipsEditor::add_external(Package& package, std::string_view type,
                                                             std::string_view target) {
  return add(package, type, external_target_attributes(target));
}

PackageResult<std::string> RelationshipsEditor::add(Package& package, std::string_view type,
                                                    std::string_view target_attributes) {
  // The Id is chosen from the editor's own records and not from the package, so the result is
  // right only while current() holds.
  std::string id = next_free_relationship_id(largest_id_, [this](const std::string& id) { return ids_.contains(id); });
  if (!read_text_) {
    std::string text(XML_DECLARATION);
    text += "<Relationships xmlns=\"";
    text += RELATIONSHIPS_NAMESPACE;
    text += "\">";
    text += relationship_element("<Relationship", id, type, target_attributes);
    text += "</Relationships>";
    put_part(package, name_, std::move(text));
    // Further additions go into the part as made, read afresh.
    *this = SLIDES_TRY(open(package, source_));
    return id;
  }
  // The element must land in the relationships namespace to be read back, also
  // when the root binds it to a prefix.
  added_.append(relationship_element(
      start_tag_in_scope(document_->root_element(), RELATIONSHIPS_NAMESPACE, "Relationship"), id, type,
      target_attributes));
  // Without these two updates the next addition would pick the same Id, since the document still
  // holds what was read at the start.
  note_largest(largest_id_, id);
  ids_.insert(id);
  store(package);
  return id;
}

void RelationshipsEditor::store(Package& package) {
  // Made only when read, from the additions as they stand: a run of additions
  // to a long part, such as one for each of many new slides, makes it once.
  package.parts.insert_or_assign(name_, PartBytes::made_when_read([text = *read_text_, parsed = document_,
                                                                   added = added_.prefix()] {
                                   // The closure works on its own captures and not on the editor,
                                   // which may be gone when the part is read. It starts from the
                                   // text as first read and adds all elements gathered so far, so
                                   // the parsed positions fit however many additions came before.
                                   XmlPatch patch(text);
                                   patch_append_child(patch, parsed->root_element(), added.view());
                                   return finish_patch(std::move(patch));
                                 }));
  // This is taken from the package after the insertion, so that current() compares equal until
  // something else rewrites the part.
  stored_ = package.parts.find(name_)->second;
}

XmlNode find_relationship_element(const XmlDocument& document, std::string_view id) {
  for (uint32_t i = 0; i < document.node_count(); ++i) {
    XmlNode node = document.node(i);
    if (!is_relationship_element(node)) continue;
    auto written = node.attribute("Id");
    if (written && *written == id) return node;
  }
  return XmlNode();
}

PackageResult<bool> remove_relationship(Package& package, std::string_view source,
                                        std::string_view id) {
  return SLIDES_TRY(remove_relationships(package, source, std::span<const std::string_view>(&id, 1))) > 0;
}

PackageResult<size_t> remove_relationships(Package& package, std::string_view source,
                                           std::span<const std::string_view> ids) {
  std::string rels_name = rels_part_name(source);
  if (ids.empty() || !has_part(package, rels_name)) return size_t{0};
  ParsedRels rels = SLIDES_TRY(parse_rels(package, std::move(rels_name)));
  // The elements of each Id in document order, the next one to go first.
  std::unordered_map<std::string_view, std::deque<XmlNode>> by_id;
  for (uint32_t i = 0; i < rels.document.node_count(); ++i) {
    XmlNode node = rels.document.node(i);
    if (!is_relationship_element(node)) continue;
    // The keys are views into the document, which `rels` keeps alive for the whole method. An
    // element without an Id cannot be named by a caller and is left out.
    if (auto written = node.attribute("Id")) by_id[*written].push_back(node);
  }
  XmlPatch patch(rels.text);
  size_t removed = 0;
  for (std::string_view id : ids) {
    auto found = by_id.find(id);
    // An Id that is unknown, or given more often than it occurs, is passed over. With two elements
    // rId3 in the part, asking for rId3 three times removes both and counts 2.
    if (found == by_id.end() || found->second.empty()) continue;
    XmlNode element = found->second.front();
    found->second.pop_front();
    patch_delete(patch, element.start(), element.end());
    ++removed;
  }
  // When nothing matched, the part keeps its bytes, so memos and editors that compare them still
  // see it as unchanged.
  if (removed == 0) return removed;
  std::string text = finish_patch(std::move(patch));
  put_part(package, std::move(rels.name), std::move(text));
  return removed;
}

PackageResult<void> retarget_relationship(Package& package, std::string_view source,
                                          std::string_view id, std::string_view new_target_part) {
  std::string value = escape_xml(relative_target(source, new_target_part));
  std::string rels_name = rels_part_name(source);
  if (!has_part(package, rels_name)) return err(no_such_relationship(std::move(rels_name), id));
  ParsedRels rels = SLIDES_TRY(parse_rels(package, std::move(rels_name)));
  XmlNode element = find_relationship_element(rels.document, id);
  // The Target that reading takes is the one without a namespace prefix.
  const XmlAttribute* target = element ? element.find_attribute("Target") : nullptr;
  if (!target) return err(no_such_relationship(std::move(rels.name), id));
  XmlPatch patch(rels.text);
  // The range lies between the quotes, so the quotes, the other attributes and their order stay as
  // they were.
  XmlRange inner = target->value_inner_range();
  patch_replace(patch, inner.start, inner.end, value);
  std::string text = finish_patch(std::move(patch));
  put_part(package, std::move(rels.name), std::move(text));
  return {};
}

namespace {

// The internal targets a relationships part gives, as written (resolved, not
// matched to a package's names), with the bytes they were read from; none
// when the part is not XML.
struct WrittenTargets {
  PartBytes bytes;
  // An empty list means a readable part without internal targets; the empty optional keeps a
  // failure too, so that the same bytes are not parsed again.
  std::optional<std::vector<std::string>> targets;
};
using TargetsByRels = std::map<std::string, WrittenTargets, std::less<>>;

std::optional<std::vector<std::string>> written_targets(const Package& package, const std::string& rels_name,
                                                        std::string_view source) {
  auto parsed = parse_rels(package, rels_name);
  if (!parsed.ok()) return std::nullopt;
  std::vector<std::string> out;
  const XmlDocument& doc = parsed.value().document;
  for (uint32_t i = 0; i < doc.node_count(); ++i) {
    XmlNode node = doc.node(i);
    if (!is_relationship_element(node)) continue;
    Relationship r = relationship_as_written(node, source);
    if (r.target_mode == TargetMode::Internal) out.push_back(std::move(r.target));
  }
  return out;
}

// The walk of reachable_parts. `read` keeps the targets of each relationships
// part read, for a walk of another package that holds the same bytes.
std::set<std::string, std::less<>> reach(const Package& package, TargetsByRels& read) {
  // The root is where the walk starts and is not itself put in the set. Relationships parts are
  // followed but not added either, unless a relationship targets one.
  std::set<std::string, std::less<>> reached;
  std::vector<std::string> stack{std::string(PACKAGE_ROOT)};
  while (!stack.empty()) {
    std::string source = std::move(stack.back());
    stack.pop_back();
    std::string rels_name = rels_part_name(source);
    auto rels = package.parts.find(rels_name);
    if (rels == package.parts.end()) continue;
    auto known = read.find(rels_name);
    // A part of the same name may differ in the second package, so the bytes decide whether kept
    // targets still apply.
    if (known == read.end() || !(known->second.bytes == rels->second)) {
      auto targets = written_targets(package, rels_name, source);
      known = read.insert_or_assign(std::move(rels_name), WrittenTargets{rels->second, std::move(targets)}).first;
    }
    if (!known->second.targets) continue;
    for (const std::string& written : *known->second.targets) {
      std::string target = canonical_part_name(package, written);
      if (!has_part(package, target)) continue;
      // Insertion into the set doubles as the visited mark: a part enters the stack once, so
      // cycles such as a slide layout and its master pointing at each other come to an end.
      if (reached.insert(target).second) stack.push_back(std::move(target));
    }
  }
  return reached;
}

}  // namespace

std::set<std::string, std::less<>> reachable_parts(const Package& package) {
  TargetsByRels read;
  return reach(package, read);
}

std::pair<std::set<std::string, std::less<>>, std::set<std::string, std::less<>>> reachable_parts(
    const Package& first, const Package& second) {
  TargetsByRels read;
  auto in_first = reach(first, read);
  return {std::move(in_first), reach(second, read)};
}

}  // namespace slides::opc
