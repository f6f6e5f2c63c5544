/*
 * Finds the span that covers an instruction with one linear scan shared by both span kinds; the
 * result is a copy, independent of the procedure.
 */
#include "vba/ir/lookups.h"

namespace slides::vba {
namespace {

template <class Span>
std::optional<Span> find_covering(const std::vector<Span>& spans, uint32_t block,
                                  uint32_t position) {
  for (const Span& span : spans) {
    // The end is exclusive: [2, 5) covers positions 2 to 4, and an empty span such as [3, 3)
    // covers nothing.
    if (span.block == block && span.start <= position && position < span.end) return span;
  }
  return std::nullopt;
}

}  // namespace

std::optional<StatementSpan> find_statement_span(const IrProcedure& procedure, uint32_t block,
                                                 uint32_t position) {
  return find_covering(procedure.statement_spans, block, position);
}

std::optional<ResumeSpan> find_resume_span(const IrProcedure& procedure, uint32_t block,
                                           uint32_t position) {
  return find_covering(procedure.resume_spans, block, position);
}

}  // namespace slides::vba
