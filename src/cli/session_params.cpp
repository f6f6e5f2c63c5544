#include "cli/session_params.h"

#include "base/fatal.h"
#include "model/json_read.h"

namespace slides::cli {

template <class P>
P read_session_params(const json::Value& params) {
  auto read = document::read_params<P>(params);
  // Raw params read from any value.
  if (!read.ok()) fatal("параметры сеанса читаются из любого значения");
  return std::move(read).value();
}

template DeckOpenParams read_session_params<DeckOpenParams>(const json::Value&);
template MediaAnswerParams read_session_params<MediaAnswerParams>(const json::Value&);
template MediaTargetParams read_session_params<MediaTargetParams>(const json::Value&);
template PreviewParams read_session_params<PreviewParams>(const json::Value&);
template TextTargetParams read_session_params<TextTargetParams>(const json::Value&);
template StaleTextEditParams read_session_params<StaleTextEditParams>(const json::Value&);
template MacroRunParams read_session_params<MacroRunParams>(const json::Value&);

std::span<const SessionOperation> session_operations() {
  static const SessionOperation kOperations[] = {
      {"deck_open", &document::param_keys<DeckOpenParams>},
      {"deck_save", &document::param_keys<document::NoParams>},
      {"media_get", &document::param_keys<MediaAnswerParams>},
      {"media_size", &document::param_keys<MediaAnswerParams>},
      {"macro_list", &document::param_keys<document::NoParams>},
      {"macro_run", &document::param_keys<MacroRunParams>},
  };
  return kOperations;
}

const std::string* string_param(const Param& param) { return param ? param->if_string() : nullptr; }

bool is_true(const Param& param) { return param && param->is_bool() && param->as_bool(); }

}  // namespace slides::cli
