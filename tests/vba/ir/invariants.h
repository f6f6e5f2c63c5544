// The promises the lowering keeps in every procedure it builds: block numbers
// in range, each temporary defined once, earlier in the block that reads it or
// in a block that leads to it (when the reading block can run at all), spans
// inside their blocks, enumerations numbered from 0. Returns the broken ones
// as texts.
#pragma once

#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "vba/ir/ir.h"

namespace slides::vba::test {

namespace invariants_detail {

// Checks a lowered procedure and gathers each breach as text instead of stopping at the first. One
// pass over the blocks records where temporaries are defined and checks block targets; the
// numbering checks follow. A second pass compares the operands that instructions read with those
// definitions, so it needs the first pass complete. A read in another block is judged by
// reachability over terminator and error handler edges.
inline void operands_of_path(const IrPath& path, std::vector<const IrOperand*>& out) {
  for (const IrPathSegment& s : path) {
    if (s.kind == PathSegmentKind::RootValue) out.push_back(&s.value);
    for (const IrOperand& a : s.args) out.push_back(&a);
  }
}

inline void operands_of_call(const std::vector<IrOperand>& args,
                             const std::vector<IrNamedArgument>& named,
                             std::vector<const IrOperand*>& out) {
  for (const IrOperand& a : args) out.push_back(&a);
  for (const IrNamedArgument& a : named) out.push_back(&a.value);
}

// The operands an instruction reads.
inline std::vector<const IrOperand*> reads(const IrInstruction& instruction) {
  // The pointers lead into the instruction, so it must outlive the list unchanged. A type without
  // a branch below adds nothing: a new instruction that reads operands needs one, or its reads go
  // unchecked.
  std::vector<const IrOperand*> out;
  std::visit(
      [&](const auto& i) {
        using T = std::decay_t<decltype(i)>;
        if constexpr (std::is_same_v<T, ir::StoreName>) {
          out.push_back(&i.value);
        } else if constexpr (std::is_same_v<T, ir::ApplyBinary>) {
          out.push_back(&i.left);
          out.push_back(&i.right);
        } else if constexpr (std::is_same_v<T, ir::ApplyUnary>) {
          out.push_back(&i.operand);
        } else if constexpr (std::is_same_v<T, ir::CallProcedure>) {
          operands_of_call(i.args, i.named_args, out);
        } else if constexpr (std::is_same_v<T, ir::ForEachStart>) {
          operands_of_path(i.collection, out);
        } else if constexpr (std::is_same_v<T, ir::CallMember>) {
          operands_of_path(i.path, out);
          operands_of_call(i.args, i.named_args, out);
          if (i.assign) out.push_back(&i.assign->value);
        } else if constexpr (std::is_same_v<T, ir::DimArray> || std::is_same_v<T, ir::ReDimArray>) {
          for (const IrBound& b : i.bounds) {
            out.push_back(&b.lower);
            out.push_back(&b.upper);
          }
        } else if constexpr (std::is_same_v<T, ir::OpenFile>) {
          out.push_back(&i.path);
          out.push_back(&i.file_number);
        } else if constexpr (std::is_same_v<T, ir::PrintToFile>) {
          out.push_back(&i.file_number);
          for (const IrPrintItem& item : i.items) out.push_back(&item.value);
        } else if constexpr (std::is_same_v<T, ir::CloseFiles>) {
          for (const IrOperand& n : i.file_numbers) out.push_back(&n);
        } else if constexpr (std::is_same_v<T, ir::ErrSet>) {
          out.push_back(&i.value);
        } else if constexpr (std::is_same_v<T, ir::ErrRaise>) {
          out.push_back(&i.number);
          if (i.source) out.push_back(&*i.source);
          if (i.description) out.push_back(&*i.description);
        }
      },
      instruction);
  return out;
}

// Other terminators, including Resume in its other modes, give an empty list, so a block ending in
// one leads on only through a handler it sets.
inline std::vector<uint32_t> successors(const Terminator& t) {
  if (const auto* jump = std::get_if<ir::Jump>(&t)) return {jump->target};
  if (const auto* branch = std::get_if<ir::Branch>(&t)) return {branch->if_true, branch->if_false};
  if (const auto* resume = std::get_if<ir::ResumeAfterError>(&t);
      resume && resume->mode == ResumeMode::Label) {
    return {resume->target};
  }
  return {};
}

// Where control may go from a block: its terminator's targets, and the
// handlers that its On Error instructions set.
inline std::vector<uint32_t> next_blocks(const IrBlock& block) {
  // A handler counts as an edge from the block that sets it, which makes it reachable although no
  // jump names it. Blocks that run later under that handler get no such edge.
  std::vector<uint32_t> out = successors(block.terminator);
  for (const IrInstruction& instruction : block.instructions) {
    const auto* handler = std::get_if<ir::SetErrorHandler>(&instruction);
    if (handler && handler->mode == ErrorHandlerMode::GoToLabel) out.push_back(handler->handler);
  }
  return out;
}

// The blocks that some path from block `from` leads to (`from` itself only
// when a path comes back to it).
inline std::set<uint32_t> reachable_from(const IrProcedure& p, uint32_t from) {
  const auto n = static_cast<uint32_t>(p.blocks.size());
  std::set<uint32_t> reached;
  std::vector<uint32_t> work{from};
  while (!work.empty()) {
    uint32_t b = work.back();
    work.pop_back();
    for (uint32_t s : next_blocks(p.blocks[b])) {
      // The insertion test queues a block only when it is new, so cycles end. With 0 -> 1 -> 2 ->
      // 1, starting from 0 gives {1, 2} without 0. Targets past the last block are dropped because
      // they would index outside p.blocks.
      if (s < n && reached.insert(s).second) work.push_back(s);
    }
  }
  return reached;
}

}  // namespace invariants_detail

inline std::vector<std::string> broken_invariants(const IrProcedure& p) {
  using namespace invariants_detail;
  std::vector<std::string> broken;
  const auto n = static_cast<uint32_t>(p.blocks.size());
  auto report = [&](const std::string& what) { broken.push_back(p.name + ": " + what); };
  if (n == 0) report("no blocks");

  // Where each temporary is defined: (block, position).
  std::map<uint32_t, std::pair<uint32_t, uint32_t>> definitions;
  std::vector<uint32_t> loop_ids;
  for (uint32_t b = 0; b < n; ++b) {
    const IrBlock& block = p.blocks[b];
    if (block.index != b) report("block " + std::to_string(b) + " has index " + std::to_string(block.index));
    for (uint32_t i = 0; i < block.instructions.size(); ++i) {
      const IrInstruction& instruction = block.instructions[i];
      if (std::optional<uint32_t> dest = defined_temp(instruction)) {
        // On a repeated number emplace keeps the first definition, and later reads are checked
        // against that one.
        if (!definitions.emplace(*dest, std::make_pair(b, i)).second) {
          report("%" + std::to_string(*dest) + " defined twice");
        }
      }
      if (const auto* start = std::get_if<ir::ForEachStart>(&instruction)) loop_ids.push_back(start->loop_id);
      // Handler targets need their own range check, since successors looks at the terminator
      // alone.
      if (const auto* handler = std::get_if<ir::SetErrorHandler>(&instruction);
          handler && handler->mode == ErrorHandlerMode::GoToLabel && handler->handler >= n) {
        report("handler block out of range");
      }
    }
    for (uint32_t s : successors(block.terminator)) {
      if (s >= n) report("block " + std::to_string(b) + " goes to missing block " + std::to_string(s));
    }
  }
  uint32_t expected_temp = 0;
  for (const auto& [temp, where] : definitions) {
    // The map iterates in rising order, so 0, 1, 3 fails at 3, where 2 was due. Later numbers
    // would mismatch too, hence the break.
    if (temp != expected_temp++) {
      report("temporaries not numbered from 0 without gaps");
      break;
    }
  }
  std::set<uint32_t> ids(loop_ids.begin(), loop_ids.end());
  // A smaller set means a repeated id, and a largest id above the count minus one means a gap: ids
  // 0 and 2 give 3 against a count of 2. Their order of appearance is not checked.
  if (ids.size() != loop_ids.size() || (!ids.empty() && *ids.rbegin() + 1 != ids.size())) {
    report("enumerations not numbered from 0");
  }

  std::map<uint32_t, std::set<uint32_t>> reaches;  // by defining block, worked out when needed
  // The returned reference survives later calls, because inserting into a std::map leaves its
  // other elements in place.
  auto reached_from = [&](uint32_t from) -> const std::set<uint32_t>& {
    auto it = reaches.find(from);
    if (it == reaches.end()) it = reaches.emplace(from, reachable_from(p, from)).first;
    return it->second;
  };
  // Code that no path from the entry reaches never runs: what it reads is not
  // checked across blocks.
  std::set<uint32_t> live = reachable_from(p, 0);
  // The walk leaves out its start unless a path returns there, yet the entry block runs.
  live.insert(0);
  // Within one block position decides, even in dead code, and an instruction may not read its own
  // result. Across blocks it is enough that some path leads from the definition to the read; the
  // definition need not lie on every path.
  auto check_read = [&](const IrOperand& operand, uint32_t b, uint32_t position) {
    if (!operand.is_temp()) return;
    auto found = definitions.find(operand.temp);
    std::string where = "%" + std::to_string(operand.temp) + " read in block " + std::to_string(b);
    if (found == definitions.end()) {
      report(where + " is never defined");
    } else if (found->second.first == b) {
      if (found->second.second >= position) report(where + " before its definition");
    } else if (live.count(b) && !reached_from(found->second.first).count(b)) {
      report(where + " is defined in block " + std::to_string(found->second.first) +
             ", which does not lead to it");
    }
  };
  for (uint32_t b = 0; b < n; ++b) {
    const IrBlock& block = p.blocks[b];
    for (uint32_t i = 0; i < block.instructions.size(); ++i) {
      for (const IrOperand* operand : reads(block.instructions[i])) check_read(*operand, b, i);
    }
    if (const auto* branch = std::get_if<ir::Branch>(&block.terminator)) {
      // The terminator comes after the last instruction, so its position is the instruction count:
      // with 3 instructions, definitions at 0 to 2 all precede it.
      check_read(branch->condition, b, static_cast<uint32_t>(block.instructions.size()));
    }
  }

  for (const StatementSpan& s : p.statement_spans) {
    // Spans are half-open and not empty: in a block of 4 instructions, 0 to 4 passes, while 2 to 2
    // and 3 to 5 are reported. The block number is tested first because the last test indexes with
    // it.
    if (s.block >= n || s.start >= s.end || s.end > p.blocks[s.block].instructions.size()) {
      report("statement span out of its block");
    }
  }
  for (const ResumeSpan& s : p.resume_spans) {
    if (s.block >= n || s.start >= s.end || s.end > p.blocks[s.block].instructions.size()) {
      report("resume span out of its block");
    }
    // The kind decides what the fields hold: one block for a condition, three for a For header,
    // otherwise a temporary that must have a definition. A span with a bad range is still checked
    // here and can give two reports.
    bool targets_ok = s.kind == ResumeSpanKind::Condition   ? s.a < n
                      : s.kind == ResumeSpanKind::ForHeader ? s.a < n && s.b < n && s.c < n
                                                            : definitions.count(s.a) > 0;
    if (!targets_ok) report("resume span names a missing block or temporary");
  }
  return broken;
}

inline std::vector<std::string> broken_invariants(const IrModule& module) {
  std::vector<std::string> broken;
  for (const IrProcedure& p : module.procedures) {
    std::vector<std::string> more = broken_invariants(p);
    broken.insert(broken.end(), more.begin(), more.end());
  }
  // Compares the counts alone; whether each procedure lowered without errors is left to the
  // caller.
  if (module.procedure_diagnostics.size() != module.procedures.size()) {
    broken.push_back("one diagnostics entry per procedure");
  }
  return broken;
}

}  // namespace slides::vba::test
