#include "vba/frontend/diagnostics.h"

#include "base/fatal.h"

namespace slides::vba {

void record_diagnostic(std::vector<Diagnostic>& diagnostics, size_t index, DiagnosticKind kind,
                       std::string message) {
  if (index >= diagnostics.size()) fatal("диагностика строки за концом модуля");
  Diagnostic& stored = diagnostics[index];
  if (diagnostic_rank(kind) <= diagnostic_rank(stored.kind)) return;
  stored.kind = kind;
  stored.message = std::move(message);
}

}  // namespace slides::vba
