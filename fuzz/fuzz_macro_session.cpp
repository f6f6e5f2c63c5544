// Puts arbitrary module sources into a valid VBA project of a macro-enabled
// deck, reads the project into a session with the macro switch on, lists its macros and
// runs each listed one under small instruction and size budgets and a small
// bound on replies, alternately as a preview and for real. Nothing may crash
// or hang; every reply is a success or a refusal with a code, within the
// bound; a preview and a failed run leave the document; a committed run moves
// the revision by one.
//
// The input holds up to four module sources separated by form feeds; a source
// that starts with "Class:" becomes a class module.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/write.h"
#include "cli/macro_bridge.h"
#include "cli/macro_project.h"
#include "cli/session.h"
#include "opc/package.h"
#include "support/macro_deck.h"

namespace {

using namespace slides;

void check(bool ok) {
  if (!ok) __builtin_trap();
}

std::vector<vba::fixture::ModulePlan> modules_of(std::string_view input) {
  std::vector<vba::fixture::ModulePlan> modules;
  while (modules.size() < 4) {
    const size_t end = input.find('\f');
    std::string_view source = input.substr(0, end);
    std::string key = "Module";
    if (source.starts_with("Class:")) {
      key = "Class";
      source.remove_prefix(6);
    }
    modules.push_back(testing::macro_module("M" + std::to_string(modules.size()), source, key));
    if (end == std::string_view::npos) break;
    input.remove_prefix(end + 1);
  }
  return modules;
}

// The session of the fixture deck, opened once; each input gets a copy of it
// whose project is read from the deck's part map with the input's project part.
struct Base {
  opc::Package package;
  cli::Session session;
};

const Base& base() {
  static const Base kBase = [] {
    const std::string zip = testing::macro_deck({testing::macro_module("M0", "Sub Main()\nEnd Sub\n")});
    auto package = opc::open_package(zip);
    auto opened = cli::open_session(zip, "fuzz", std::nullopt);
    check(package.ok() && opened.ok());
    return Base{std::move(package).value(), std::move(opened).value()};
  }();
  return kBase;
}

uint64_t revision(const cli::Session& session) { return session.document.deck ? session.document.deck->rev : 0; }

std::string slides_of(cli::Session& session) {
  auto snapshot = cli::handle_session_operation(session, "deck_snapshot", json::Value(json::Object{}));
  check(snapshot.ok());
  return json::to_compact(*snapshot.value().find("deck")->get("slides"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 16384) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  opc::Package package = base().package;
  opc::put_part(package, std::string(testing::kVbaProjectPart), testing::macro_project(modules_of(input)));
  cli::Session session = base().session;
  session.source->macro_project = cli::read_macro_project(package);
  session.macros_enabled = true;
  session.macro_limits.instruction_budget = 20000;
  session.macro_limits.size_budget = uint64_t{8} << 20;
  session.size_limit = uint64_t{64} << 10;

  auto listed = cli::handle_session_operation(session, "macro_list", json::Value(json::Object{}));
  check(listed.ok());
  const json::Value& project = *listed.value().find("project");
  check(project.is_object());
  const std::string grant = project.get("sha256")->as_string();
  check(grant.size() == 64);

  bool preview = true;
  size_t runs = 0;
  for (const json::Value& macro : project.get("macros")->as_array()) {
    if (++runs > 4) break;
    const std::string before = slides_of(session);
    const uint64_t rev = revision(session);
    json::Object params{{"macro", macro}, {"grant", json::Value(grant)}, {"preview", json::Value(preview)}};
    auto reply = cli::handle_session_operation(session, "macro_run", json::Value(std::move(params)));
    if (!reply.ok()) {
      check(!preview && !reply.error().code.empty());
      check(reply.error().reason.size() <= session.size_limit);
      check(revision(session) == rev && slides_of(session) == before);
    } else {
      const json::Object& body = reply.value();
      check(body.find("outcome") != nullptr && body.find("steps") != nullptr && body.find("messages") != nullptr);
      check(json::to_compact(json::Value(body)).size() <= session.size_limit);
      const bool committed = !preview && !body.find("steps")->as_array().empty();
      check(revision(session) == rev + (committed ? 1 : 0));
      if (!committed) check(slides_of(session) == before);
    }
    preview = !preview;
  }
  return 0;
}
