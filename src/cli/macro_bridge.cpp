/*
 * Serves the macro operations of a session, from the routing of a request down to the commit of
 * its steps. macro_operation sends a document without a deck to the core document, turns an
 * unreadable project into a refusal, and then either lists the project or runs one of its macros.
 * A run works on a vba::WorkingDeck and gathers its steps there; the real document changes when
 * commit_steps replays them through history_batch. The project and its listing live in the
 * session's source, so the pointers and references passed around here hold no longer than that
 * source does.
 */
#include "cli/macro_bridge.h"

#include "base/format.h"
#include "base/json/write.h"
#include "base/text.h"
#include "base/texts.h"
#include "cli/session_params.h"
#include "document/request.h"
#include "vba/host/macro_run.h"
#include "vba/host/working_deck.h"

namespace slides::cli {

namespace {

// Without a deck the revision is 0, so a reply can still be built.
uint64_t document_revision(const document::CoreDocument& document) { return document.deck ? document.deck->rev : 0; }

// The project of the open document: none without a source or when the package
// names none; an unreadable one is a refusal.
Result<const vba::MacroProject*, Refusal> open_project(const Session& session) {
  // A null pointer is a successful answer here and means that there is no project. The cast makes
  // it the value of the Result, apart from a refusal.
  if (!session.source) return static_cast<const vba::MacroProject*>(nullptr);
  const MacroProjectState& state = session.source->macro_project;
  if (const auto* unreadable = std::get_if<ProjectUnreadable>(&state)) {
    return err(session_refusal("no-macros",
                               fill("the VBA project of the document could not be read: {}", unreadable->reason)));
  }
  // get_if gives null for ProjectAbsent, the one state left besides a loaded project. The pointer
  // leads into the session's own variant and must not outlive it.
  return std::get_if<vba::MacroProject>(&state);
}

// The names come from the caller, so that the listing already kept by project_macros is shown and
// the project is not listed a second time.
json::Value project_value(const vba::MacroProject& project, const std::vector<std::string>& names) {
  json::Array modules;
  modules.reserve(project.modules.size());
  for (const vba::MacroModule& module : project.modules) {
    modules.emplace_back(
        json::Object{{"name", json::Value(module.name)}, {"role", json::Value(std::string(module_role(module.kind)))}});
  }
  json::Array macros;
  macros.reserve(names.size());
  for (const std::string& name : names) macros.emplace_back(name);
  return json::Value(json::Object{{"sha256", json::Value(project.identity)},
                                  {"modules", json::Value(std::move(modules))},
                                  {"macros", json::Value(std::move(macros))}});
}

std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += ", ";
    out += names[i];
  }
  return out;
}

// The interpreter's environment of a presentation macro, with the session's limits.
vba::RunEnvironment run_environment(const Session& session, const vba::MacroProject& project) {
  vba::RunEnvironment environment = vba::macro_environment(project);
  // A limit that the session does not set leaves the value from macro_environment in place; the
  // two limits are independent.
  if (session.macro_limits.instruction_budget) {
    environment.instruction_budget = *session.macro_limits.instruction_budget;
  }
  if (session.macro_limits.size_budget) {
    environment.locale.size_budget = vba::SizeBudget(*session.macro_limits.size_budget);
  }
  return environment;
}

// The steps are copied, not moved, because run_macro_request still needs run.steps for the commit.
// "rev" is left out: it depends on whether the run is committed, so the caller or commit_steps
// adds it.
json::Object macro_run_body(const vba::MacroRun& run, bool preview) {
  json::Array messages;
  messages.reserve(run.messages.size());
  for (const std::string& message : run.messages) messages.emplace_back(message);
  return json::Object{{"outcome", json::Value(run.outcome)},
                      {"steps", json::Value(json::Array(run.steps.begin(), run.steps.end()))},
                      {"messages", json::Value(std::move(messages))},
                      {"preview", json::Value(preview)}};
}

// Replays the steps of a completed run on the real document as one history
// batch and copies what the batch answered into the body.
Result<json::Object, Refusal> commit_steps(Session& session, json::Object body, std::vector<json::Value> steps) {
  json::Object batch_params{{"steps", json::Value(json::Array(std::make_move_iterator(steps.begin()),
                                                              std::make_move_iterator(steps.end())))}};
  auto batch = document::apply_request(session.document, "history_batch", json::Value(std::move(batch_params)));
  if (!batch.ok()) return err(document_refusal(std::move(batch).error()));
  json::Object& answer = batch.value();
  // A key that the batch did not answer is not added to the body. "steps", "messages" and the
  // others from the run stay as they were.
  for (std::string_view key : {"rev", "changed", "history"}) {
    if (std::optional<json::Value> value = answer.take(key)) body.insert_or_assign(std::string(key), std::move(*value));
  }
  return body;
}

}  // namespace

std::string_view module_role(vba::ModuleKind kind) {
  switch (kind) {
    case vba::ModuleKind::Standard:
      return "standard";
    case vba::ModuleKind::Document:
      return "document";
    case vba::ModuleKind::Class:
      return "class";
    case vba::ModuleKind::Form:
      return "form";
    case vba::ModuleKind::Unlisted:
      // Leaves the switch for the return below it, which also covers a value outside the listed
      // kinds.
      break;
  }
  return "unlisted";
}

std::optional<size_t> find_ignoring_ascii_case(const std::vector<std::string>& names, std::string_view name) {
  for (size_t i = 0; i < names.size(); ++i) {
    if (text::ascii_iequals(names[i], name)) return i;
  }
  return std::nullopt;
}

json::Object macro_list_reply(const vba::MacroProject* project, const std::vector<std::string>& macros, uint64_t rev) {
  return json::Object{{"rev", json::Value(rev)},
                      {"project", project != nullptr ? project_value(*project, macros) : json::Value(nullptr)}};
}

// The function returns a reference, so the case without a project needs a list that outlives the
// call. The listing is an optional, so a project with no macros is also listed just once: an empty
// list counts as kept.
const std::vector<std::string>& project_macros(Session& session) {
  static const std::vector<std::string> kNone;
  const auto* project = session.source ? std::get_if<vba::MacroProject>(&session.source->macro_project) : nullptr;
  if (project == nullptr) return kNone;
  std::optional<std::vector<std::string>>& names = session.source->macro_names;
  if (!names) names = vba::list_macros(*project);
  return *names;
}

Result<json::Object, Refusal> run_macro_request(Session& session, const vba::MacroProject* project,
                                                const MacroRunParams& params, bool macros_enabled) {
  const std::string* macro = string_param(params.macro);
  const std::string* grant = string_param(params.grant);
  if (macro == nullptr || grant == nullptr) {
    return err(session_refusal("invalid-params", "macro and grant are required strings"));
  }
  // The switch is tested before the project: with macros off, a document without a project is
  // answered with "macro-not-granted", not "no-macros".
  if (!macros_enabled) {
    return err(session_refusal("macro-not-granted",
                               fill("macro execution is off in this core; a person enables it on the host with {}=on",
                                    texts::kMacroSwitchVariable)));
  }
  if (project == nullptr) return err(session_refusal("no-macros", "the open document carries no VBA project"));
  // The grant must match the identity exactly. macro_list shows the same value as "sha256", and
  // the refusal repeats it.
  if (*grant != project->identity) {
    return err(session_refusal("macro-not-granted",
                               fill("the grant is for another project; this one is {}", project->identity)));
  }
  const std::string& name = *macro;
  const std::vector<std::string>& names = project_macros(session);
  // The listing serves as a check here. The run below receives the name as the request spelled it,
  // not as the project does.
  if (!find_ignoring_ascii_case(names, name)) {
    return err(session_refusal("macro-not-found", fill("{}: the project has {}", name, joined(names))));
  }
  const bool preview = is_true(params.preview);
  const uint64_t rev = document_revision(session.document);

  // The run is declared outside the block so that it survives the working deck, which is gone
  // before anything is committed. The callback refers to that deck and must not be used after the
  // block.
  vba::MacroRun run;
  {
    vba::WorkingDeck working(session.document);
    const vba::OpCallback callback = [&working](std::string_view op, const json::Value& op_params) {
      return working.apply(op, op_params);
    };
    run = vba::run_macro_in(*project, name, callback, run_environment(session, *project), &working,
                            session.size_limit);
  }
  json::Object body = macro_run_body(run, preview);
  // A preview answers whatever the outcome was, so a macro that failed is reported in "outcome"
  // and not refused. The revision is the one from before the run, as nothing is committed.
  if (preview) {
    body.insert_or_assign("rev", json::Value(rev));
    return body;
  }
  // The steps of an unfinished run are dropped whole; none of them is replayed.
  if (!vba::is_macro_completed(run)) {
    return err(session_refusal("macro-failed", fill("{} did not finish, the document is unchanged: {}", name,
                                                    json::to_compact(json::Value(run.outcome)))));
  }
  // A completed run without steps sends no batch and so makes no history entry. Its reply has the
  // old "rev" and neither "changed" nor "history".
  if (run.steps.empty()) {
    body.insert_or_assign("rev", json::Value(rev));
    return body;
  }
  return commit_steps(session, std::move(body), std::move(run.steps));
}

Result<json::Object, Refusal> macro_operation(Session& session, std::string_view op, const json::Value& params) {
  if (!session.document.deck) {
    auto answer = document::apply_request(session.document, op, params);
    if (!answer.ok()) return err(document_refusal(std::move(answer).error()));
    return std::move(answer).value();
  }
  auto project = open_project(session);
  if (!project.ok()) return err(std::move(project).error());
  if (op == "macro_list") {
    return macro_list_reply(project.value(), project_macros(session), document_revision(session.document));
  }
  // The project may be null here. run_macro_request refuses that itself, after the parameters and
  // the switch.
  return run_macro_request(session, project.value(), read_session_params<MacroRunParams>(params),
                           session.macros_enabled);
}

}  // namespace slides::cli
