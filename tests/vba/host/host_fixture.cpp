/*
 * Builds a small deck with real document requests and keeps two documents: the original, as it
 * stood before any run, and a working clone. A macro run sends its operations to a callback that
 * logs each name in `asked` and applies it, either to the clone or, with direct reads, to a
 * WorkingDeck made anew for that run. The clone carries its changes from one run to the next. The
 * callbacks hold a bare pointer to the session, so it must outlive them.
 */
#include "host_fixture.h"

#include <gtest/gtest.h>

#include "base/json/parse.h"
#include "base/json/write.h"
#include "document/core_document.h"
#include "document/request.h"
#include "model/json_instances.h"
#include "vba/host/working_deck.h"

namespace slides::vba::testing {

namespace {

// The operations these tests send, with their catalogue flags.
std::optional<document::OperationFlags> host_catalogue(std::string_view name) {
  struct Row {
    std::string_view name;
    bool writes;
    bool batchable;
  };
  // The flags stand in the order writes, batchable. A name with no row gets nullopt, so a test
  // that sends a further operation needs its row here.
  static constexpr Row kRows[] = {
      {"deck_new", true, false},       {"deck_snapshot", false, false}, {"slide_add", true, true},
      {"slide_reorder", true, true},   {"slide_remove", true, true},    {"element_insert", true, true},
      {"element_update", true, true},  {"element_remove", true, true},  {"history_batch", true, false},
      {"history_undo", true, false},   {"layout_list", false, false},
  };
  for (const Row& row : kRows) {
    if (row.name == name) return document::OperationFlags{row.writes, row.batchable};
  }
  return std::nullopt;
}

// ADD_FAILURE records a refusal without leaving the function, so the test goes on with a null
// value.
json::Value applied(document::CoreDocument& document, std::string_view op, const json::Value& params) {
  auto answer = document::apply_request(document, op, params);
  if (!answer.ok()) {
    ADD_FAILURE() << op << " refused: " << answer.error().reason;
    return nullptr;
  }
  return json::Value(std::move(answer).value());
}

}  // namespace

MacroModule standard(std::string name, std::string source) {
  return MacroModule{std::move(name), std::move(source), ModuleKind::Standard};
}

MacroModule of_kind(ModuleKind kind, std::string name, std::string source) {
  return MacroModule{std::move(name), std::move(source), kind};
}

MacroProject project_of(std::vector<MacroModule> modules) {
  MacroProject project;
  project.modules = std::move(modules);
  return project;
}

json::Value parse_json(std::string_view text) {
  auto value = json::parse(text);
  if (!value.ok()) {
    ADD_FAILURE() << "bad JSON in test: " << text;
    return nullptr;
  }
  return std::move(value).value();
}

DeckSession::DeckSession(int slides)
    : original_(std::make_unique<document::CoreDocument>(document::empty_document(host_catalogue))) {
  applied(*original_, "deck_new", json::Object{});
  // deck_new already gives one slide, so the loop adds slides - 1: for 3 it sends slide_add twice,
  // for 1 or less not at all.
  for (int i = 1; i < slides; ++i) applied(*original_, "slide_add", json::Object{});
  // Emptied before cloning, so that neither document counts the setup as undoable.
  original_->undo.clear();
  working_ = std::make_unique<document::CoreDocument>(document::clone_document(*original_));
}

// Defined here, where the types are complete; the class header only forward declares what the
// unique_ptrs delete.
DeckSession::~DeckSession() = default;

OpCallback DeckSession::callback() {
  return [this](std::string_view op, json::Value params) {
    // Logged before the request is applied, so refused operations are in the log too.
    asked.emplace_back(op);
    auto answer = document::apply_request(*working_, op, params);
    if (!answer.ok()) {
      return json::Object{{"ok", false}, {"code", answer.error().code}, {"reason", answer.error().reason}};
    }
    json::Object reply = std::move(answer).value();
    reply.insert_or_assign("ok", true);
    return reply;
  };
}

MacroRun DeckSession::run(const std::string& source, const std::string& macro) {
  return run_project(project_of({standard("Module1", source)}), macro);
}

OpCallback DeckSession::direct_callback() {
  direct_ = std::make_unique<WorkingDeck>(*original_);
  return [this](std::string_view op, json::Value params) {
    asked.emplace_back(op);
    return direct_->apply(op, params);
  };
}

MacroRun DeckSession::run_project(const MacroProject& project, const std::string& macro) {
  if (!direct_reads) return run_macro(project, macro, callback());
  // Making the sink replaces direct_, so it must be done before direct_.get() is read. Inside one
  // call the order of arguments is unspecified, and the run could get a null or dangling pointer.
  const OpCallback sink = direct_callback();
  return run_macro_in(project, macro, sink, macro_environment(project), direct_.get());
}

MacroRun DeckSession::run_in(const std::string& source, const RunEnvironment& environment) {
  const MacroProject project = project_of({standard("Module1", source)});
  if (!direct_reads) return run_macro_in(project, "Module1.Main", callback(), environment);
  const OpCallback sink = direct_callback();
  return run_macro_in(project, "Module1.Main", sink, environment, direct_.get());
}

json::Value DeckSession::deck() {
  // direct_ stays set after a direct run, so from then on this shows that run's deck, while
  // request and slide_ids keep to working_.
  if (direct_) return model::to_json(direct_->deck());
  return model::to_json(document::open_deck(*working_));
}

json::Value DeckSession::request(std::string_view op, const json::Value& params) {
  return applied(*working_, op, params);
}

std::vector<std::string> DeckSession::slide_ids() { return document::document_slide_ids(*working_); }

std::vector<std::string> DeckSession::take_asked() { return std::exchange(asked, {}); }

std::string sub(const std::string& name, const std::string& body) {
  return "Sub " + name + "()\n" + body + "\nEnd Sub\n";
}

std::string sub(const std::string& body) { return sub("Main", body); }

std::string outcome_text(const MacroRun& run) { return json::to_compact(json::Value(run.outcome)); }

std::vector<std::string> step_texts(const MacroRun& run) {
  std::vector<std::string> texts;
  for (const json::Value& step : run.steps) texts.push_back(json::to_compact(step));
  return texts;
}

}  // namespace slides::vba::testing
