#include "cli/session.h"

#include <cstdlib>

#include "base/format.h"
#include "base/texts.h"
#include "protocol/catalogue.h"

namespace slides::cli {

bool macros_enabled_from_environment() {
  const char* value = std::getenv(std::string(texts::kMacroSwitchVariable).c_str());
  return value != nullptr && std::string_view(value) == "on";
}

Session new_session() {
  Session session;
  session.macros_enabled = macros_enabled_from_environment();
  return session;
}

Result<json::Object, Refusal> dispatch_with_rebase(Session&, std::string_view op, const json::Value&) {
  if (!protocol::is_known_operation(op)) {
    return err(Refusal{"unknown-operation", fill("operation {} is not in the contract", op), {}, {}});
  }
  // No document can be opened or created yet: every operation on a deck finds none.
  if (op == "deck_new" || op == "deck_open") {
    return err(Refusal{"operation-not-implemented", fill("operation {} is not implemented", op), {}, {}});
  }
  return err(Refusal{"no-deck", "open or create a deck first", {}, {}});
}

}  // namespace slides::cli
