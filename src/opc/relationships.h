// Relationships between the parts of a package: reading them, adding, removing
// and retargeting them by splicing the relationships part, and the parts that
// can be reached from the package root.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "opc/appended_text.h"
#include "opc/package.h"
#include "opc/part_name.h"
#include "opc/xml.h"

namespace slides::opc {

inline constexpr std::string_view RELATIONSHIPS_NAMESPACE =
    "http://schemas.openxmlformats.org/package/2006/relationships";
// The content type of every relationships part.
inline constexpr std::string_view RELATIONSHIPS_CONTENT_TYPE =
    "application/vnd.openxmlformats-package.relationships+xml";

enum class TargetMode {
  Internal,    // the target is an absolute part name (the part need not exist)
  External,    // the target is the attribute value as read
  Unresolved,  // a reference whose ".." climbs above the package root, as read
};

struct Relationship {
  TargetMode target_mode = TargetMode::Internal;
  std::string target;
  std::string id;
  std::string type;

  bool operator==(const Relationship&) const = default;
};

// The relationships of the source part (PACKAGE_ROOT for the package itself) in
// document order; empty when it has no relationships part.
PackageResult<std::vector<Relationship>> read_relationships(const Package& package,
                                                            std::string_view source);

// The record of one Relationship element of the relationships part of `source`.
Relationship relationship_from_element(const Package& package, XmlNode element,
                                       std::string_view source);

// The relationships of the source part whose Type `of_type` accepts, as
// read_relationships gives them, in document order: the others are passed
// over at the cost of reading their types.
PackageResult<std::vector<Relationship>> read_relationships_of_type(
    const Package& package, std::string_view source, const std::function<bool(std::string_view type)>& of_type);

// The relationships parts read for a run of reads that may ask for the same
// part again, such as one save: a part is parsed once for as long as the
// package holds the same bytes for it (the memo keeps them to compare), and
// parsed afresh once rewritten. Each read gives what read_relationships and
// read_relationships_of_type give, the internal targets matched to the part
// names of the package read at the time. One memo may serve packages that
// hold parts in common, such as a package and an edited copy of it: it keeps
// the last few texts read of each part, so that reads of the part as it was
// and as it is now, one after the other, parse each text once.
class RelationshipsMemo {
 public:
  PackageResult<std::vector<Relationship>> read(const Package& package, std::string_view source);
  PackageResult<std::vector<Relationship>> read_of_type(const Package& package, std::string_view source,
                                                        const std::function<bool(std::string_view type)>& of_type);

 private:
  // The relationships of a source as written (internal targets resolved
  // against the source, not matched to a package's names), with the bytes
  // they were read from.
  struct Read {
    PartBytes bytes;
    std::vector<Relationship> as_written;
  };
  static constexpr size_t MAX_VERSIONS = 4;
  // By source, the texts read last, the latest last.
  std::map<std::string, std::deque<Read>, std::less<>> by_source_;
};

// The Target of the first Internal relationship whose Type ends with the suffix.
PackageResult<std::optional<std::string>> relationship_target_by_type(const Package& package,
                                                                      std::string_view source,
                                                                      std::string_view type_suffix);
// The same among relationships read already.
std::optional<std::string> relationship_target_by_type(const std::vector<Relationship>& relationships,
                                                       std::string_view type_suffix);

// Add a relationship and return its new Id; the relationships part is created
// when the source has none.
PackageResult<std::string> add_internal_relationship(Package& package, std::string_view source,
                                                     std::string_view type,
                                                     std::string_view target_part);
PackageResult<std::string> add_external_relationship(Package& package, std::string_view source,
                                                     std::string_view type,
                                                     std::string_view target);

// True when a relationship with the Id was removed.
PackageResult<bool> remove_relationship(Package& package, std::string_view source,
                                        std::string_view id);
// Removes, for each Id in turn, the first relationship with that Id still
// there, as remove_relationship would one after another, in one reading of
// the relationships part; gives how many went.
PackageResult<size_t> remove_relationships(Package& package, std::string_view source,
                                           std::span<const std::string_view> ids);

// Points the relationship with the Id at another part; BadPart "связи {} нет"
// when there is no such relationship.
PackageResult<void> retarget_relationship(Package& package, std::string_view source,
                                          std::string_view id, std::string_view new_target_part);

// The existing parts that a chain of Internal relationships from the package
// root reaches, in byte order of their names.
std::set<std::string, std::less<>> reachable_parts(const Package& package);
// The same for two packages at once, such as a package and an edited copy of
// it: a relationships part both hold with the same bytes is read once.
std::pair<std::set<std::string, std::less<>>, std::set<std::string, std::less<>>> reachable_parts(
    const Package& first, const Package& second);

// The first Relationship element (relationships namespace) whose Id is `id`.
XmlNode find_relationship_element(const XmlDocument& document, std::string_view id);

// The Id for a new relationship beside these: "rId" and one more than the
// largest number of the Ids written "rId" + number, skipping Ids already taken.
std::string next_relationship_id(const std::vector<Relationship>& existing);

// The relationships part of one source part read and parsed once for a run of
// additions: each leaves the part exactly as add_internal_relationship or
// add_external_relationship would, without parsing the text again. It stays
// usable while the package's part is still the text it last left there.
class RelationshipsEditor {
 public:
  static PackageResult<RelationshipsEditor> open(const Package& package, std::string_view source);

  // Whether the package's relationships part of the source is the text this editor holds.
  bool current(const Package& package) const;
  PackageResult<std::string> add_internal(Package& package, std::string_view type, std::string_view target_part);
  PackageResult<std::string> add_external(Package& package, std::string_view type, std::string_view target);

 private:
  PackageResult<std::string> add(Package& package, std::string_view type, std::string_view target_attributes);
  void store(Package& package);

  std::string source_;
  std::string name_;
  // Absent when the source had no relationships part: the first addition makes one.
  std::optional<PartBytes> read_text_;
  std::shared_ptr<const XmlDocument> document_;
  // The Ids of the relationships read and added, and the largest "rId" number among them.
  std::unordered_set<std::string> ids_;
  std::optional<uint64_t> largest_id_;
  // The elements added since the part was read, in order.
  AppendedText added_;
  PartBytes stored_;
};

}  // namespace slides::opc
