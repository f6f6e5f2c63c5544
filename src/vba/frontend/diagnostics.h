// The status of one logical line of a module: clean, skipped, unsupported or wrong.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace slides::vba {

// The codes are stored values; the rank (see diagnostic_rank) decides which of
// two diagnostics of one line stays.
enum class DiagnosticKind : uint8_t {
  Clean = 0,
  Unsupported = 1,
  Error = 2,
  Skipped = 4,
};

struct Diagnostic {
  DiagnosticKind kind = DiagnosticKind::Clean;
  std::optional<std::string> message;  // absent for Clean
  uint32_t first_line = 1;             // physical line where the logical line begins
  uint32_t last_line = 1;              // physical line where it ends

  bool operator==(const Diagnostic&) const = default;
};

// Skipped ranks with Clean, below Unsupported and Error.
constexpr int diagnostic_rank(DiagnosticKind kind) {
  switch (kind) {
    case DiagnosticKind::Unsupported:
      return 1;
    case DiagnosticKind::Error:
      return 2;
    default:
      return 0;
  }
}

// Raises the diagnostic of line `index` to {kind, message} when the new kind
// ranks strictly above the stored one; otherwise the new one is dropped.
void record_diagnostic(std::vector<Diagnostic>& diagnostics, size_t index, DiagnosticKind kind,
                       std::string message);

}  // namespace slides::vba
