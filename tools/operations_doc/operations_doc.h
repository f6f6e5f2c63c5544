// The operations document (docs/operations.md): made from the params records
// of the operation table and the session, with the hand-written notes of
// operation_notes.cpp for what the records cannot tell (what a parameter
// means, the type of a value kept as given, what the operation answers, an
// example request).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "document/operations.h"

namespace slides::tools {

// The command that rewrites the document.
inline constexpr std::string_view kRegenerate = "scripts/operations-doc";

struct OperationEntry {
  std::string name;
  std::vector<document::ParamKey> params;
  bool writes = false;
  bool batchable = false;
};

struct Family {
  std::string name;
  std::vector<OperationEntry> operations;
};

// The operations as the program has them: the session's own family first,
// then the core document's families in the order they are registered; each
// family's operations in catalogue order.
std::vector<Family> program_operations();

// Unread: a key of a params record that several operations share which this
// operation does not read; the document leaves it out.
enum class Need { Required, Optional, Unread };

struct ParamNote {
  std::string_view key;
  // The JSON type of a value the record keeps as given; empty for a key the
  // record reads as a type of its own.
  std::string_view type;
  Need need = Need::Optional;
  std::string_view meaning;
};

struct OperationNote {
  std::string_view name;
  std::string_view does;
  std::vector<ParamNote> params;
  std::string_view answers;
  // One request line.
  std::string_view example;
};

struct FamilyNote {
  std::string_view family;
  std::string_view title;
  std::string_view about;
};

// What a refusal code means and what the user can do about it.
struct RefusalNote {
  std::string_view code;
  std::string_view meaning;
};

struct Notes {
  // The text between the title and the first family.
  std::string_view preface;
  std::vector<FamilyNote> families;
  std::vector<OperationNote> operations;
  // Worked tasks across operations, each a "## " section; their ```jsonl
  // blocks run on the example deck.
  std::string_view recipes;
  // One note per refusal code of the protocol, in its order.
  std::vector<RefusalNote> refusals;
};

// The notes of operation_notes.cpp.
const Notes& operation_notes();

// What keeps the notes from describing the operations: an operation, family
// or parameter without a note, a note of something the program does not have,
// a kept-as-given parameter without a type, an example that is not a request
// of its operation with keys of its record. Empty when they agree.
std::vector<std::string> check_notes(const std::vector<Family>& families, const Notes& notes);

// What keeps the refusal notes from describing the codes: a code without a
// note, a note of a code the program does not raise, a note without meaning.
std::vector<std::string> check_refusal_notes(std::span<const std::string_view> codes, const Notes& notes);

// The operations of the catalogue that no family lists, each named.
std::vector<std::string> catalogue_gaps(const std::vector<Family>& families);

// The document's text.
std::string render_document(const std::vector<Family>& families, const Notes& notes);

}  // namespace slides::tools
