// The state that every writer of one save shares, the errors of a save, and the
// bookkeeping of the writers: claims, names for new parts, parsing a part before
// patching it, and which parts really changed.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "opc/content_types.h"
#include "opc/package.h"
#include "opc/relationships.h"
#include "opc/xml.h"
#include "pptx/read/reader_types.h"

namespace slides::pptx {

// Why a save gave up. The texts are the user's: the session reports them as the
// reason of "save-failed" and the save command prints them.
struct SaveError {
  enum class Kind {
    Package,        // package: a failed package operation, its text unchanged
    Source,         // read: the source (or a master it needs) does not read
    NotXml,         // part, message: a part that does not parse
    WouldLosePart,  // part, message: the saved package lost or changed more than declared
    Refused,        // message: a save this package or deck cannot have, said as it is
  };

  Kind kind = Kind::Package;
  opc::PackageError package;
  ReadError read;
  std::string part;
  std::string message;

  static SaveError from_package(opc::PackageError error);
  static SaveError source(ReadError error);
  static SaveError not_xml(std::string part, std::string message);
  static SaveError would_lose_part(std::string part, std::string detail);
  static SaveError refused(std::string message);

  bool operator==(const SaveError&) const = default;
};

// Why a part's text gave no tree: it is no XML (SaveError::not_xml), or its tree
// did not fit the memory budget (refused, texts::kSaveOverBudget).
SaveError part_parse_error(std::string_view part_name, const opc::XmlError& error);

// "{package error}", "исходный пакет не читается: {}", "часть {} не XML: {}",
// "сохранение потеряло бы часть {}: {}" or the refusal's own message.
std::string display_save_error(const SaveError& error);

template <class T>
using SaveResult = Result<T, SaveError>;

// A package operation's result with its error turned into a save error.
template <class T>
SaveResult<T> package_step(opc::PackageResult<T> result) {
  if (!result.ok()) return err(SaveError::from_package(std::move(result).error()));
  if constexpr (std::is_void_v<T>) {
    return {};
  } else {
    return std::move(result).value();
  }
}

// The two pages that a presentation can carry a master for besides its slides.
enum class MasterKind : uint8_t { Notes = 0, Handout = 1 };

// A notes or handout master that this save created, with the relationship id
// under which the presentation part refers to it.
struct AddedMaster {
  MasterKind kind = MasterKind::Notes;
  std::string relationship_id;
  bool operator==(const AddedMaster&) const = default;
};

using PartNameSet = std::set<std::string, std::less<>>;

// The package a save starts from: held by the save, or lent by a caller that
// keeps it open (a session) for as long as the save runs. It reads as the
// package itself wherever one is asked for.
class SourcePackage {
 public:
  SourcePackage();
  SourcePackage(opc::Package package);  // held
  static SourcePackage lent(const opc::Package& package);

  const opc::Package& get() const { return *package_; }
  operator const opc::Package&() const { return *package_; }

 private:
  std::shared_ptr<const opc::Package> package_;
};

class UnusedImageRelationships;  // see relationship_lookups.h

// One save: every writer gets it by reference and may change it.
struct SaveContext {
  // What the writers could not write, in the order recorded ("unsaved").
  std::vector<LoadNote> notes;
  // The masters of the notes and handout pages; a writer that creates one fills it.
  std::optional<std::string> notes_master_part;
  std::optional<std::string> handout_master_part;
  // The Id of the presentation's relationship to a notes or handout master
  // that the package lacks, which a master the save creates takes over.
  std::optional<std::string> notes_master_relationship;
  std::optional<std::string> handout_master_relationship;
  std::vector<AddedMaster> added_masters;
  // The package the deck came from; never changed.
  SourcePackage source;
  // The package being written: starts equal to the source.
  opc::Package output;
  // The part names the writers declared as changed or created.
  PartNameSet claimed;
  // The content types part and the relationships parts (by their source
  // part) of the output as the writers last changed them through the context
  // (set_output_content_type and the like), kept parsed: a run of changes to
  // one long part parses it once. One that another change left behind is
  // read afresh.
  std::optional<opc::ContentTypesEditor> content_types;
  std::map<std::string, opc::RelationshipsEditor, std::less<>> relationships;
  // The relationships parts the save's steps read of the source and the
  // output, each parsed once while it keeps its bytes (the presentation's,
  // read by many steps, is long in a long deck).
  mutable opc::RelationshipsMemo relationships_read;
  // What the read of the source found of its slide parts' image relationships, when the caller kept it.
  const UnusedImageRelationships* unused_images = nullptr;
  // The slide parts of the deck that relate each notes slide, found once, when
  // the notes writer first patches one, and kept up as it gives slides notes
  // slides of their own.
  std::optional<std::map<std::string, PartNameSet, std::less<>>> notes_slide_owners;
};

// Appends a writer note; the save reports it as "unsaved".
void record_fallback_note(SaveContext& context, std::string_view location, std::string_view kind,
                          std::string_view name);

// Declares that a writer changes or creates the part.
void claim_part(SaveContext& context, std::string_view part_name);

// The output's content types and relationships changed as
// set_content_type_override, remove_content_type_override and
// add_internal_relationship change them, through the context's parsed parts.
SaveResult<void> set_output_content_type(SaveContext& context, std::string_view part_name,
                                         std::string_view content_type);
SaveResult<bool> remove_output_content_type(SaveContext& context, std::string_view part_name);
// The output's content type of the part, as default_content_type finds it.
SaveResult<std::optional<std::string>> output_content_type(SaveContext& context, std::string_view part_name);
SaveResult<std::string> add_output_relationship(SaveContext& context, std::string_view source, std::string_view type,
                                                std::string_view target_part);

// Gives `to`, a copy of the part `from` of the output, the relationships of
// `from` as the output holds them, claimed: each leads where it led, its
// target written again where the two parts stand in different folders, so
// that every id the copied markup names is in its relationships. Nothing
// when `from` has no relationships part.
SaveResult<void> copy_output_relationships(SaveContext& context, std::string_view from, std::string_view to);

// The first "{prefix}{n}.xml", n = 1, 2, ..., that neither package holds.
// Names handed out before are not remembered: store a part before asking again.
std::string next_free_part_name(const SaveContext& context, std::string_view prefix);
// A part's usual name (`usual`) where neither package holds it or a name that
// differs from it in letter case alone, else next_free_part_name(prefix): the
// name of a part a save creates, which is never one the input gave.
std::string usual_or_free_part_name(const SaveContext& context, std::string_view usual, std::string_view prefix);

// "{folder}{id}.xml" when the id can name a part and neither package holds a
// part of that name (part names ignore case); none otherwise. A part named
// after an id reads back under that id.
std::optional<std::string> part_name_for_id(const SaveContext& context, std::string_view folder, std::string_view id);

// The first "/ppt/slides/slide{n}.xml" that neither package holds and that is
// not among the part names already given to other slides. `from` is where the
// search may start: every number below it is known to be taken (names are
// only ever added to `given` and to the packages while slides get parts); the
// number found is left there.
using SlidePartMap = std::map<std::string, std::string, std::less<>>;
std::string new_slide_part_name(const opc::Package& source, const opc::Package& output,
                                const std::set<std::string, std::less<>>& given, uint32_t& from);

// The part's text parsed; the tree borrows the text. NotXml names the part.
SaveResult<opc::XmlDocument> parse_part_xml(std::string_view part_name, std::string_view text);

// A part of the output package read and parsed, the text kept beside its tree
// so that a writer can patch it and then store the result.
struct ParsedPart {
  std::string name;
  opc::OwnedXmlDocument document;

  std::string_view text() const { return document.text(); }
  opc::XmlNode root() const { return document.root_element(); }
};
SaveResult<ParsedPart> read_parsed_part(const opc::Package& package, std::string_view part_name);
SaveResult<ParsedPart> read_output_part(const SaveContext& context, std::string_view part_name);

// The parts of the output that the source lacks or whose bytes differ from the
// source's, in part-name order.
std::vector<std::string> changed_parts(const opc::Package& source, const opc::Package& output);

// Fails with the first touched part that no writer claimed.
SaveResult<void> check_claims(const std::vector<std::string>& touched, const PartNameSet& claimed);

}  // namespace slides::pptx
