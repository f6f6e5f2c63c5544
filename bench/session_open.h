// The request that opens a package in a session as a host sends it: deck_open
// with the package's bytes in base64.
#pragma once

#include <string>
#include <string_view>

#include "base/base64.h"
#include "base/json/write.h"

namespace slides::bench {

inline std::string deck_open_line(std::string_view zip, std::string_view name = "hostile.pptx") {
  json::Object params{{"name", json::Value(name)}, {"data", json::Value(base64::encode(zip))}};
  json::Object request{{"op", json::Value("deck_open")}, {"params", json::Value(std::move(params))}};
  return json::to_compact(json::Value(std::move(request)));
}

}  // namespace slides::bench
