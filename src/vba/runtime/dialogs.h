// The arguments of MsgBox and InputBox, read from the evaluated argument values
// into the records that the interpreter hands to the host's dialogs.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "base/result.h"
#include "vba/runtime/locale_settings.h"
#include "vba/runtime/run_error.h"
#include "vba/runtime/value.h"

namespace slides::vba {

struct MsgBoxArguments {
  std::string prompt;
  // The Buttons argument; 0 when not given.
  int32_t buttons = 0;
  std::optional<std::string> title;
  bool operator==(const MsgBoxArguments&) const = default;
};

struct InputBoxArguments {
  std::string prompt;
  std::string title;
  std::optional<std::string> default_text;
  bool operator==(const InputBoxArguments&) const = default;
};

// An argument beyond `count`, Empty or Missing counts as not given. A count outside
// 1 to 5 stops the run (argument-count); the first failing conversion is returned.
Result<MsgBoxArguments, RunError> read_msgbox_arguments(std::span<const VbaValue> arguments, size_t count,
                                                        const LocaleSettings& settings);
// Reads the prompt, title and default; later arguments are not read.
Result<InputBoxArguments, RunError> read_inputbox_arguments(std::span<const VbaValue> arguments, size_t count,
                                                            const LocaleSettings& settings);

}  // namespace slides::vba
