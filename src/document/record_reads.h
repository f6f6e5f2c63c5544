// Deck records read from parameter values by the model's JSON reading rules
// (the readers themselves are compiled once, in the model library).
#pragma once

#include <optional>

#include "base/json/value.h"
#include "model/json_read.h"

namespace slides::document {

// The record a value reads as on the value road; none when it does not read.
template <class T>
std::optional<T> record_from_value(const json::Value& value) {
  auto read = model::from_json<T>(value);
  if (!read.ok()) return std::nullopt;
  return std::move(read).value();
}

}  // namespace slides::document
