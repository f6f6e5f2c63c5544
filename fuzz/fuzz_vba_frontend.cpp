// Parses arbitrary bytes as a VBA module's text and checks the module; the
// result must keep its invariants whatever the input.
//
// Links: slides_vba_frontend
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "vba/frontend/module_checker.h"
#include "vba/frontend/module_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace slides::vba;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  // The tokens cover the text exactly, in order.
  uint64_t offset = 0;
  for (const Token& t : tokenize(text)) {
    if (t.offset != offset || text.substr(t.offset, t.text.size()) != t.text) std::abort();
    offset += t.text.size();
  }
  if (offset != size) std::abort();

  const ParsedModule module = parse_module(text);
  if (module.diagnostics.size() != module.line_spans.size()) std::abort();
  for (const ProcedureSpan& span : module.procedures) {
    if (span.last_line_index < span.first_line_index) std::abort();
    if (span.last_line_index >= module.diagnostics.size()) std::abort();
  }
  for (const NameReference& r : module.references) {
    if (r.line_index >= module.diagnostics.size()) std::abort();
  }
  for (const Diagnostic& d : module.diagnostics) {
    if ((d.kind == DiagnosticKind::Clean) != !d.message.has_value()) std::abort();
  }
  check_module(module);
  return 0;
}
