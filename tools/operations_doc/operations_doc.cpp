#include "tools/operations_doc/operations_doc.h"

#include <algorithm>
#include <set>

#include "base/format.h"
#include "base/json/parse.h"
#include "cli/session_params.h"
#include "document/request.h"
#include "protocol/catalogue.h"

namespace slides::tools {

namespace {

constexpr std::string_view kSessionFamily = "session";
constexpr std::string_view kEnvelopeKeys[] = {"op", "params", "requestId", "author", "expectedRevision"};

template <class T, class Name>
const T* find_named(const std::vector<T>& items, std::string_view name, Name name_of) {
  auto found = std::find_if(items.begin(), items.end(), [&](const T& item) { return name_of(item) == name; });
  return found != items.end() ? &*found : nullptr;
}

const OperationNote* find_note(const Notes& notes, std::string_view name) {
  return find_named(notes.operations, name, [](const OperationNote& note) { return note.name; });
}

const FamilyNote* find_family_note(const Notes& notes, std::string_view family) {
  return find_named(notes.families, family, [](const FamilyNote& note) { return note.family; });
}

const ParamNote* find_param_note(const OperationNote& note, std::string_view key) {
  return find_named(note.params, key, [](const ParamNote& param) { return param.key; });
}

// The problems of one example request.
void check_example(const OperationEntry& operation, const OperationNote& note, std::vector<std::string>& problems) {
  const std::string where = fill("{}: the example", operation.name);
  auto parsed = json::parse(note.example);
  if (!parsed.ok()) {
    problems.push_back(fill("{} is not JSON: {}", where, parsed.error().to_string()));
    return;
  }
  const json::Object* request = parsed.value().if_object();
  if (request == nullptr) {
    problems.push_back(fill("{} is not a JSON object", where));
    return;
  }
  for (const auto& [key, value] : *request) {
    if (std::find(std::begin(kEnvelopeKeys), std::end(kEnvelopeKeys), key) == std::end(kEnvelopeKeys)) {
      problems.push_back(fill("{} has the key {}, which is no key of a request", where, key));
    }
  }
  const json::Value* op = request->find("op");
  if (op == nullptr || !op->is_string() || op->as_string() != operation.name) {
    problems.push_back(fill("{} does not name the operation in \"op\"", where));
  }
  const json::Value* params = request->find("params");
  if (params == nullptr) return;
  const json::Object* given = params->if_object();
  if (given == nullptr) {
    problems.push_back(fill("{} has params that are no object", where));
    return;
  }
  for (const auto& entry : *given) {
    const std::string& key = entry.first;
    const bool known = std::any_of(operation.params.begin(), operation.params.end(),
                                   [&](const document::ParamKey& param) { return param.key == key; });
    const ParamNote* param_note = find_param_note(note, key);
    if (!known) {
      problems.push_back(fill("{} names the parameter {}, which its params record does not have", where, key));
    } else if (param_note != nullptr && param_note->need == Need::Unread) {
      problems.push_back(fill("{} names the parameter {}, which the operation does not read", where, key));
    }
  }
}

void check_operation(const OperationEntry& operation, const OperationNote* note, std::vector<std::string>& problems) {
  if (note == nullptr) {
    problems.push_back(fill("{}: the operation has no note", operation.name));
    return;
  }
  if (note->does.empty()) problems.push_back(fill("{}: the note does not say what the operation does", operation.name));
  if (note->answers.empty()) problems.push_back(fill("{}: the note does not say what the operation answers", operation.name));
  for (const document::ParamKey& param : operation.params) {
    const ParamNote* param_note = find_param_note(*note, param.key);
    if (param_note == nullptr) {
      problems.push_back(fill("{}: the parameter {} has no note", operation.name, param.key));
      continue;
    }
    if (param_note->need == Need::Unread) continue;
    if (param_note->meaning.empty()) {
      problems.push_back(fill("{}: the note of the parameter {} does not say what it means", operation.name, param.key));
    }
    if (param.type.empty() && param_note->type.empty()) {
      problems.push_back(fill("{}: the parameter {} is kept as given and its note gives no type", operation.name,
                              param.key));
    }
  }
  for (const ParamNote& param_note : note->params) {
    const bool named = std::any_of(operation.params.begin(), operation.params.end(),
                                   [&](const document::ParamKey& param) { return param.key == param_note.key; });
    if (!named) {
      problems.push_back(fill("{}: the note names the parameter {}, which its params record does not have",
                              operation.name, param_note.key));
    } else if (find_param_note(*note, param_note.key) != &param_note) {
      problems.push_back(fill("{}: the parameter {} has more than one note", operation.name, param_note.key));
    }
  }
  check_example(operation, *note, problems);
}

// Markdown table cells hold no bar and no line break.
std::string cell(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '|') out += "\\|";
    else if (c == '\n') out += ' ';
    else out += c;
  }
  return out;
}

std::string family_title(const Family& family, const Notes& notes) {
  const FamilyNote* note = find_family_note(notes, family.name);
  return note != nullptr ? std::string(note->title) : family.name;
}

// GitHub's anchor of a family heading: lower case, spaces to hyphens, other
// punctuation dropped.
std::string title_anchor(std::string_view title) {
  std::string out;
  for (char c : title) {
    if (c >= 'A' && c <= 'Z') out += static_cast<char>(c - 'A' + 'a');
    else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_') out += c;
    else if (c == ' ') out += '-';
  }
  return out;
}

void render_operation(const OperationEntry& operation, const OperationNote& note, std::string& out) {
  out += fill("### {}\n\n", operation.name);
  out += fill("{}\n\n", note.does);
  if (!operation.writes) {
    out += "Reads the document; takes no `expectedRevision`.\n\n";
  } else if (operation.batchable) {
    out += "Writes the document; may be a step of `history_batch`.\n\n";
  } else {
    out += "Writes the document; cannot be a step of `history_batch`.\n\n";
  }
  std::vector<const document::ParamKey*> read;
  for (const document::ParamKey& param : operation.params) {
    const ParamNote* param_note = find_param_note(note, param.key);
    if (param_note == nullptr || param_note->need != Need::Unread) read.push_back(&param);
  }
  if (read.empty()) {
    out += "No parameters.\n\n";
  } else {
    out += "| Parameter | Type | Required | Meaning |\n|---|---|---|---|\n";
    for (const document::ParamKey* read_param : read) {
      const document::ParamKey& param = *read_param;
      const ParamNote* param_note = find_param_note(note, param.key);
      const std::string_view meaning = param_note != nullptr ? param_note->meaning : std::string_view();
      std::string type = param.type;
      bool required = param.required;
      if (type.empty() && param_note != nullptr) {
        type = param_note->type;
        required = param_note->need == Need::Required;
      }
      out += fill("| `{}` | {} | {} | {} |\n", param.key, cell(type), required ? "required" : "optional",
                  cell(meaning));
    }
    out += "\n";
  }
  out += fill("**Answers:** {}\n\n", note.answers);
  out += fill("```json\n{}\n```\n\n", note.example);
}

}  // namespace

std::vector<Family> program_operations() {
  const document::OperationTable& table = document::operation_table();
  std::vector<Family> families;
  families.push_back(Family{std::string(kSessionFamily), {}});
  for (std::string_view name : table.families()) families.push_back(Family{std::string(name), {}});
  const auto session = cli::session_operations();
  for (const protocol::OperationSpec& catalogued : protocol::operation_catalogue()) {
    OperationEntry entry{std::string(catalogued.name), {}, catalogued.writes, catalogued.batchable};
    std::string_view family;
    auto own = std::find_if(session.begin(), session.end(),
                            [&](const cli::SessionOperation& operation) { return operation.name == catalogued.name; });
    if (own != session.end()) {
      family = kSessionFamily;
      entry.params = own->params();
    } else if (const document::OperationRow* row = table.find(catalogued.name)) {
      family = row->family;
      entry.params = row->params();
    } else {
      // A catalogue name that nothing serves: catalogue_gaps names it.
      continue;
    }
    for (document::ParamKey& mode : document::request_mode_keys(catalogued.name)) {
      const bool listed = std::any_of(entry.params.begin(), entry.params.end(),
                                      [&](const document::ParamKey& param) { return param.key == mode.key; });
      if (!listed) entry.params.push_back(std::move(mode));
    }
    for (Family& group : families) {
      if (group.name == family) group.operations.push_back(std::move(entry));
    }
  }
  return families;
}

std::vector<std::string> check_notes(const std::vector<Family>& families, const Notes& notes) {
  std::vector<std::string> problems;
  std::set<std::string_view> listed;
  for (const Family& family : families) {
    if (find_family_note(notes, family.name) == nullptr) {
      problems.push_back(fill("the family {} has no note", family.name));
    }
    for (const OperationEntry& operation : family.operations) {
      listed.insert(operation.name);
      check_operation(operation, find_note(notes, operation.name), problems);
    }
  }
  for (const OperationNote& note : notes.operations) {
    if (!listed.contains(note.name)) problems.push_back(fill("{}: a note of an operation no family has", note.name));
  }
  for (const FamilyNote& note : notes.families) {
    const bool known = std::any_of(families.begin(), families.end(),
                                   [&](const Family& family) { return family.name == note.family; });
    if (!known) problems.push_back(fill("a note of the family {}, which the program does not have", note.family));
  }
  return problems;
}

std::vector<std::string> check_refusal_notes(std::span<const std::string_view> codes, const Notes& notes) {
  std::vector<std::string> problems;
  const auto noted = [&](std::string_view code) {
    return std::count_if(notes.refusals.begin(), notes.refusals.end(),
                         [&](const RefusalNote& note) { return note.code == code; });
  };
  for (std::string_view code : codes) {
    const auto count = noted(code);
    if (count == 0) problems.push_back(fill("the refusal code {} has no note", code));
    if (count > 1) problems.push_back(fill("the refusal code {} has more than one note", code));
  }
  for (const RefusalNote& note : notes.refusals) {
    if (std::find(codes.begin(), codes.end(), note.code) == codes.end()) {
      problems.push_back(fill("a note of the refusal code {}, which the program does not have", note.code));
    } else if (note.meaning.empty()) {
      problems.push_back(fill("the note of the refusal code {} says nothing", note.code));
    }
  }
  return problems;
}

std::vector<std::string> catalogue_gaps(const std::vector<Family>& families) {
  std::vector<std::string> problems;
  for (const protocol::OperationSpec& catalogued : protocol::operation_catalogue()) {
    const bool listed = std::any_of(families.begin(), families.end(), [&](const Family& family) {
      return std::any_of(family.operations.begin(), family.operations.end(),
                         [&](const OperationEntry& operation) { return operation.name == catalogued.name; });
    });
    if (!listed) problems.push_back(fill("{}: the catalogue has the operation and no family serves it", catalogued.name));
  }
  return problems;
}

std::string render_document(const std::vector<Family>& families, const Notes& notes) {
  std::string out;
  out += fill(
      "<!-- Made by {} from the operations' params records and the notes of "
      "tools/operations_doc/operation_notes.cpp: change those and run it again, do not edit this file. -->\n\n",
      kRegenerate);
  out += "# Operations\n\n";
  out += notes.preface;
  out += "\n\n## Families\n\n";
  for (const Family& family : families) {
    const std::string title = family_title(family, notes);
    out += fill("- [{}](#{}):", title, title_anchor(title));
    for (const OperationEntry& operation : family.operations) {
      // An operation's name is its heading's anchor as it stands.
      out += fill(" [{}](#{})", operation.name, operation.name);
      if (&operation != &family.operations.back()) out += ",";
    }
    out += "\n";
  }
  if (!notes.refusals.empty()) out += "- [Refusal codes](#refusal-codes)\n";
  out += "\n";
  if (!notes.recipes.empty()) out += fill("{}\n\n", notes.recipes);
  for (const Family& family : families) {
    out += fill("## {}\n\n", family_title(family, notes));
    if (const FamilyNote* note = find_family_note(notes, family.name); note != nullptr && !note->about.empty()) {
      out += fill("{}\n\n", note->about);
    }
    for (const OperationEntry& operation : family.operations) {
      static const OperationNote kNone{};
      const OperationNote* note = find_note(notes, operation.name);
      render_operation(operation, note != nullptr ? *note : kNone, out);
    }
  }
  if (!notes.refusals.empty()) {
    out += "## Refusal codes\n\n"
           "Every `code` a refusal can carry (`slides protocol` lists them under `refusalCodes`), what it means "
           "and what to do about it. The `reason` beside it names the value that was refused.\n\n"
           "| Code | Meaning |\n|---|---|\n";
    for (const RefusalNote& note : notes.refusals) out += fill("| `{}` | {} |\n", note.code, cell(note.meaning));
    out += "\n";
  }
  while (out.size() >= 2 && out[out.size() - 1] == '\n' && out[out.size() - 2] == '\n') out.pop_back();
  return out;
}

}  // namespace slides::tools
