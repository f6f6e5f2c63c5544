// Deck records read from parameter values by the model's JSON reading rules.
// The readers of the deck records are instantiated once, in record_reads.cpp,
// for the records listed there; other files call these functions.
#pragma once

#include <optional>
#include <string>

#include "base/json/value.h"
#include "base/result.h"
#include "model/json_read.h"

namespace slides::document {

// The record a value reads as, on the value road; the reading error otherwise.
template <class T>
Result<T, model::ReadError> read_record(const json::Value& value);

// The same without the error: none when the value does not read.
template <class T>
std::optional<T> record_from_value(const json::Value& value) {
  auto read = read_record<T>(value);
  if (!read.ok()) return std::nullopt;
  return std::move(read).value();
}

}  // namespace slides::document
