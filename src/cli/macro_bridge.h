// The session's macro operations: macro_list shows the open document's VBA
// project and its runnable macros; macro_run runs one of them against a working
// copy of the document, made as the run changes it, and commits what a
// completed run did as one history batch. Running needs two consents: the macro switch of the process and a
// grant naming the open project by its identity.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/value.h"
#include "base/result.h"
#include "cli/session.h"
#include "document/core_document.h"
#include "vba/host/macros.h"

namespace slides::cli {

struct MacroRunParams;

// Serves macro_list and macro_run: without a deck the core document refuses;
// an unreadable project refuses both before anything else is looked at.
Result<json::Object, Refusal> macro_operation(Session& session, std::string_view op, const json::Value& params);

// {"rev", "project": null or {"sha256", "modules": [{"name", "role"}], "macros"}},
// the macros being the project's listing.
json::Object macro_list_reply(const vba::MacroProject* project, const std::vector<std::string>& macros, uint64_t rev);

// The checks of a run in their order (params, switch, project, grant, macro
// name), the run on a working copy of the document (vba::WorkingDeck), and the
// reply or the commit. The reply is bounded like every payload of the session.
Result<json::Object, Refusal> run_macro_request(Session& session, const vba::MacroProject* project,
                                                const MacroRunParams& params, bool macros_enabled);

// The runnable macros of the open document's project (vba::list_macros), listed
// once and kept with the document's source; none without a loaded project.
const std::vector<std::string>& project_macros(Session& session);

// The index of the first name equal to `name` with the ASCII letters compared
// without case; none when there is none.
std::optional<size_t> find_ignoring_ascii_case(const std::vector<std::string>& names, std::string_view name);

// "standard", "document", "class", "form"; "unlisted" for a module that no
// PROJECT line names.
std::string_view module_role(vba::ModuleKind kind);

}  // namespace slides::cli
