#include "opc/content_types.h"

#include <algorithm>
#include <utility>

#include "base/format.h"
#include "base/text.h"
#include "opc/part_name.h"
#include "opc/package_markup.h"
#include "opc/xml_patch.h"

namespace slides::opc {

namespace {

// The content types part, read and parsed; the document borrows the package's
// storage until the package next changes.
struct ParsedContentTypes {
  std::string_view text;
  XmlDocument document;
};

PackageResult<ParsedContentTypes> parse_content_types(const Package& package) {
  std::string_view text = SLIDES_TRY(part_bytes(package, CONTENT_TYPES_PART));
  // The parser refuses text that is not UTF-8; only then is the text looked at
  // again, for the error that says so.
  auto parsed = parse_xml(text);
  if (!parsed.ok()) {
    if (auto checked = part_text(package, CONTENT_TYPES_PART); !checked.ok()) return err(std::move(checked).error());
    return err(PackageError::bad_part(std::string(CONTENT_TYPES_PART), parsed.error().text()));
  }
  return ParsedContentTypes{text, std::move(parsed).value()};
}

// The first element of that local name in the content types namespace whose
// un-prefixed attribute `key` matches the value ignoring ASCII case.
XmlNode find_declaration(const XmlDocument& document, std::string_view local,
                         std::string_view key, std::string_view value) {
  for (uint32_t i = 0; i < document.node_count(); ++i) {
    XmlNode node = document.node(i);
    if (!node.has_name(CONTENT_TYPES_NAMESPACE, local)) continue;
    auto written = node.attribute(key);
    if (written && text::ascii_iequals(*written, value)) return node;
  }
  return XmlNode();
}

std::optional<std::string> content_type_of(XmlNode element) {
  auto value = element.attribute("ContentType");
  return value ? std::optional<std::string>(std::string(*value)) : std::nullopt;
}

// Just past the last attribute or namespace declaration of the element's start tag.
size_t end_of_attributes(XmlNode element) {
  size_t end = element.start() + 1 + element.qualified_name().size();
  for (const XmlAttribute& a : element.attributes()) end = std::max<size_t>(end, a.end);
  for (const XmlNamespaceDecl& d : element.namespace_declarations()) end = std::max<size_t>(end, d.end);
  return end;
}

}  // namespace

XmlNode find_content_type_override(const XmlDocument& document, std::string_view part_name) {
  return find_declaration(document, "Override", "PartName", part_name);
}

PackageResult<std::optional<std::string>> default_content_type(const Package& package,
                                                               std::string_view part_name) {
  ParsedContentTypes types = SLIDES_TRY(parse_content_types(package));
  if (XmlNode override_element = find_content_type_override(types.document, part_name)) {
    return content_type_of(override_element);
  }
  std::string_view extension = part_name_extension(part_name);
  if (XmlNode default_element = find_declaration(types.document, "Default", "Extension", extension)) {
    return content_type_of(default_element);
  }
  return std::optional<std::string>();
}

PackageResult<void> set_content_type_override(Package& package, std::string_view part_name,
                                              std::string_view content_type) {
  ContentTypesEditor editor = SLIDES_TRY(ContentTypesEditor::open(package));
  return editor.set_override(package, part_name, content_type);
}

PackageResult<bool> remove_content_type_override(Package& package, std::string_view part_name) {
  ContentTypesEditor editor = SLIDES_TRY(ContentTypesEditor::open(package));
  return editor.remove_override(package, part_name);
}

PackageResult<ContentTypesEditor> ContentTypesEditor::open(const Package& package) {
  ParsedContentTypes types = SLIDES_TRY(parse_content_types(package));
  ContentTypesEditor editor;
  editor.read_text_ = package.parts.find(CONTENT_TYPES_PART)->second;
  editor.stored_ = editor.read_text_;
  editor.document_ = std::make_shared<const XmlDocument>(std::move(types.document));
  const XmlDocument& document = *editor.document_;
  // The Overrides a lookup can find, in document order; the last of each
  // name so far, for the next to follow it.
  std::unordered_map<std::string_view, uint32_t, FoldedHash, FoldedEqual> last_of_name;
  for (uint32_t i = 0; i < document.node_count(); ++i) {
    XmlNode node = document.node(i);
    if (!node.has_name(CONTENT_TYPES_NAMESPACE, "Override")) continue;
    auto name = node.attribute("PartName");
    if (!name) continue;
    const auto at = static_cast<uint32_t>(editor.read_.size());
    auto [first, added] = editor.read_by_name_.try_emplace(*name, at);
    if (!added) {
      auto last = last_of_name.try_emplace(*name, first->second).first;
      editor.read_[last->second].next_of_name = at;
      last->second = at;
    }
    editor.read_.push_back(Read{i, kNoMore, false, std::nullopt});
  }
  for (uint32_t i = 0; i < document.node_count(); ++i) {
    XmlNode node = document.node(i);
    if (!node.has_name(CONTENT_TYPES_NAMESPACE, "Default")) continue;
    if (auto extension = node.attribute("Extension")) editor.defaults_.emplace(text::ascii_lowercase(*extension), i);
  }
  return editor;
}

size_t ContentTypesEditor::FoldedHash::operator()(std::string_view name) const {
  // FNV-1a over the bytes folded to ASCII lower case.
  uint64_t hash = 14695981039346656037ull;
  for (char c : name) {
    const char folded = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    hash = (hash ^ static_cast<unsigned char>(folded)) * 1099511628211ull;
  }
  return static_cast<size_t>(hash);
}

bool ContentTypesEditor::FoldedEqual::operator()(std::string_view a, std::string_view b) const {
  return text::ascii_iequals(a, b);
}

const ContentTypesEditor::Read* ContentTypesEditor::find_read(std::string_view part_name) const {
  auto named = read_by_name_.find(part_name);
  if (named == read_by_name_.end()) return nullptr;
  for (uint32_t at = named->second; at != kNoMore; at = read_[at].next_of_name) {
    if (!read_[at].removed) return &read_[at];
  }
  return nullptr;
}

ContentTypesEditor::Read* ContentTypesEditor::find_read(std::string_view part_name) {
  return const_cast<Read*>(std::as_const(*this).find_read(part_name));
}

const ContentTypesEditor::Added* ContentTypesEditor::find_added(std::string_view part_name) const {
  auto named = added_by_name_.find(text::ascii_lowercase(part_name));
  return named != added_by_name_.end() ? &added_[named->second] : nullptr;
}

ContentTypesEditor::Added* ContentTypesEditor::find_added(std::string_view part_name) {
  return const_cast<Added*>(std::as_const(*this).find_added(part_name));
}

std::optional<std::string> ContentTypesEditor::content_type(std::string_view part_name) const {
  if (const Read* read = find_read(part_name)) {
    if (read->type) return *read->type;
    return content_type_of(document_->node(read->node));
  }
  if (const Added* added = find_added(part_name)) return added->type;
  auto extension = defaults_.find(text::ascii_lowercase(part_name_extension(part_name)));
  if (extension == defaults_.end()) return std::nullopt;
  return content_type_of(document_->node(extension->second));
}

bool ContentTypesEditor::gives_type(std::string_view part_name) const { return content_type(part_name).has_value(); }

std::string ContentTypesEditor::added_element(const Added& added) const {
  // The elements must land in the content types namespace to be found again,
  // also when the root binds it to a prefix.
  const std::string start_tag = start_tag_in_scope(document_->root_element(), CONTENT_TYPES_NAMESPACE, "Override");
  return fill("{} PartName=\"{}\" ContentType=\"{}\"/>", start_tag, escape_xml(added.part_name),
              escape_xml(added.type));
}

bool ContentTypesEditor::current(const Package& package) const {
  auto part = package.parts.find(CONTENT_TYPES_PART);
  return part != package.parts.end() && part->second == stored_;
}

PackageResult<void> ContentTypesEditor::set_override(Package& package, std::string_view part_name,
                                                     std::string_view content_type) {
  Read* read = find_read(part_name);
  if (read != nullptr) {
    read->type = std::string(content_type);
    changed_.push_back(static_cast<uint32_t>(read - read_.data()));
  } else if (Added* added = find_added(part_name)) {
    added->type = std::string(content_type);
    added_elements_stale_ = true;
  } else {
    added_by_name_.emplace(text::ascii_lowercase(part_name), static_cast<uint32_t>(added_.size()));
    added_.push_back(Added{std::string(part_name), std::string(content_type)});
    if (!added_elements_stale_) added_elements_.append(added_element(added_.back()));
  }
  store(package);
  return {};
}

PackageResult<bool> ContentTypesEditor::remove_override(Package& package, std::string_view part_name) {
  Read* read = find_read(part_name);
  Added* added = find_added(part_name);
  if (read != nullptr) {
    read->removed = true;
    changed_.push_back(static_cast<uint32_t>(read - read_.data()));
    // Overrides within the one removed go with it.
    XmlNode gone = document_->node(read->node);
    for (Read& inner : read_) {
      XmlNode node = document_->node(inner.node);
      if (node.start() > gone.start() && node.start() < gone.end() && !inner.removed) {
        inner.removed = true;
        changed_.push_back(static_cast<uint32_t>(&inner - read_.data()));
      }
    }
  } else if (added != nullptr) {
    added_.erase(added_.begin() + (added - added_.data()));
    added_by_name_.clear();
    for (uint32_t i = 0; i < added_.size(); ++i) added_by_name_.emplace(text::ascii_lowercase(added_[i].part_name), i);
    added_elements_stale_ = true;
  } else {
    return false;
  }
  store(package);
  return true;
}

void ContentTypesEditor::store(Package& package) {
  const XmlDocument& document = *document_;
  // The text is made only when read: a run of changes, such as an Override
  // for each of many new slides, makes it once rather than once a change.
  // What it is made from is taken now, as the changes stand.
  struct Splice {
    enum class Kind { Delete, Replace, Insert } kind;
    size_t start = 0;
    size_t end = 0;
    std::string text;
  };
  std::vector<Splice> splices;
  // In document order, as every Override of the text was once gone through.
  std::sort(changed_.begin(), changed_.end());
  changed_.erase(std::unique(changed_.begin(), changed_.end()), changed_.end());
  for (uint32_t at : changed_) {
    const Read& r = read_[at];
    XmlNode existing = document.node(r.node);
    if (r.removed) {
      splices.push_back(Splice{Splice::Kind::Delete, existing.start(), existing.end(), {}});
      continue;
    }
    if (!r.type) continue;
    // The ContentType the lookup reads is the one without a namespace prefix.
    if (const XmlAttribute* type_attribute = existing.find_attribute("ContentType")) {
      XmlRange inner = type_attribute->value_inner_range();
      splices.push_back(Splice{Splice::Kind::Replace, inner.start, inner.end, escape_xml(*r.type)});
    } else {
      // The part's Override lacks a ContentType: give it one rather than add a
      // second Override that the lookup would never reach.
      const size_t at_end = end_of_attributes(existing);
      splices.push_back(Splice{Splice::Kind::Insert, at_end, at_end, fill(" ContentType=\"{}\"", escape_xml(*r.type))});
    }
  }
  if (added_elements_stale_) {
    added_elements_.clear();
    for (const Added& a : added_) added_elements_.append(added_element(a));
    added_elements_stale_ = false;
  }
  package.parts.insert_or_assign(
      std::string(CONTENT_TYPES_PART),
      PartBytes::made_when_read([text = read_text_, parsed = document_, splices = std::move(splices),
                                 elements = added_elements_.prefix()] {
        XmlPatch patch(text);
        for (const Splice& splice : splices) {
          switch (splice.kind) {
            case Splice::Kind::Delete:
              patch_delete(patch, splice.start, splice.end);
              break;
            case Splice::Kind::Replace:
              patch_replace(patch, splice.start, splice.end, splice.text);
              break;
            case Splice::Kind::Insert:
              patch_insert(patch, splice.start, splice.text);
              break;
          }
        }
        if (!elements.view().empty()) patch_append_child(patch, parsed->root_element(), elements.view());
        return finish_patch(std::move(patch));
      }));
  stored_ = package.parts.find(CONTENT_TYPES_PART)->second;
}

}  // namespace slides::opc
