// Runs random macros against a small deck through the presentation host: the
// input is the source of one standard module, whose parameterless Subs are
// listed and each run with a small step budget, a small memory allowance and a
// small bound on what the reply may hold. Every deck operation reaches the
// working copy a session makes (WorkingDeck over a fresh deck), whose reads the
// host answers directly; past a few requests the callback refuses, since the
// document's own cost per request is not what this target measures. No input
// may crash the program, leave a recorded step that the document did not
// accept, collect more than the allowance, or record more than the reply's
// bound.
//
// Links: slides_vba_host
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/json/write.h"
#include "document/core_document.h"
#include "document/request.h"
#include "vba/host/macro_run.h"
#include "vba/host/working_deck.h"

namespace {

using namespace slides;

std::optional<document::OperationFlags> operations(std::string_view name) {
  static constexpr std::string_view kWriting[] = {"deck_new",       "slide_add",      "slide_reorder", "slide_remove",
                                                  "element_insert", "element_update", "element_remove"};
  if (name == "deck_snapshot") return document::OperationFlags{false, false};
  for (std::string_view writing : kWriting) {
    if (name == writing) return document::OperationFlags{true, name != "deck_new"};
  }
  return std::nullopt;
}

const document::CoreDocument& fresh_deck() {
  static const document::CoreDocument deck = [] {
    document::CoreDocument document = document::empty_document(operations);
    if (!document::apply_request(document, "deck_new", json::Object{}).ok()) std::abort();
    if (!document::apply_request(document, "slide_add", json::Object{}).ok()) std::abort();
    document.undo.clear();
    return document;
  }();
  return deck;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  vba::MacroProject project;
  project.modules.push_back(vba::MacroModule{
      "Module1", std::string(reinterpret_cast<const char*>(data), size), vba::ModuleKind::Standard});
  constexpr uint64_t kAllowance = uint64_t{1} << 20;
  constexpr uint64_t kReplyLimit = uint64_t{16} << 10;
  constexpr size_t kRequests = 40;
  for (const std::string& macro : vba::list_macros(project)) {
    vba::WorkingDeck working(fresh_deck());
    size_t accepted = 0;
    size_t requests = 0;
    const vba::OpCallback callback = [&working, &accepted, &requests](std::string_view op, json::Value params) {
      if (++requests > kRequests) return json::Object{{"ok", false}, {"code", "busy"}, {"reason", "enough"}};
      json::Object reply = working.apply(op, params);
      const json::Value* ok = reply.find("ok");
      if (ok != nullptr && ok->as_bool()) ++accepted;
      return reply;
    };
    vba::RunEnvironment environment = vba::macro_environment(project);
    environment.instruction_budget = 2000;
    environment.locale.size_budget = vba::SizeBudget(kAllowance);
    const vba::MacroRun run = vba::run_macro_in(project, macro, callback, environment, &working, kReplyLimit);
    if (run.steps.size() != accepted) std::abort();
    if (run.steps.size() * 256 > kAllowance) std::abort();
    if (run.outcome.find("kind") == nullptr) std::abort();
    uint64_t recorded = json::compact_size(json::Value(run.outcome));
    for (const json::Value& step : run.steps) recorded += json::compact_size(step) + 1;
    for (const std::string& message : run.messages) recorded += json::compact_size(json::Value(message)) + 1;
    if (recorded > kReplyLimit) std::abort();
  }
  return 0;
}
