// The module parser: directives, Enum and Type member lines, the name-reference
// walk and the statement loop over each logical line, then the blocks left open.
#include "vba/frontend/module_parser.h"

#include "base/format.h"
#include "base/text.h"
#include "vba/frontend/block_builder.h"
#include "vba/frontend/conditional.h"
#include "vba/frontend/expression_parser.h"
#include "vba/frontend/messages.h"
#include "vba/frontend/statement_parser.h"

namespace slides::vba {
namespace {

// A dotted chain of names is joined into one reference text for at most this
// many names; longer chains start over, so reference texts stay proportional
// to the module's size.
constexpr size_t kMaxChainNames = 64;
// Modules hold about one name per eight bytes of text.
constexpr size_t kBytesPerReference = 8;
// The constant summary in the message of a skipped line is cut at this many
// bytes, so that many constants and many skipped lines do not multiply.
constexpr size_t kMaxSummaryBytes = 1024;

// Line breaks of the text: CR LF, lone CR and lone LF each count once.
size_t line_break_count(std::string_view text) {
  size_t count = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
      ++count;
    }
  }
  return count;
}

// Keywords count as names here, so the reference list also holds words such as For, Each and
// Option; the module checker recognises its lines by them.
bool is_name_token(const Token& t) {
  return t.kind == TokenKind::Keyword || t.kind == TokenKind::Identifier ||
         t.kind == TokenKind::BracketedIdentifier;
}

class ModuleParser {
 public:
  explicit ModuleParser(std::string_view text) : reader_(text) {
    b_.const_table = default_const_table();
    // The per-line lists get their final size up front and the references a
    // generous estimate: growing lists of a large module by reallocation costs
    // more than the whole parse.
    const size_t lines = line_break_count(text) + 1;
    b_.diagnostics.reserve(lines);
    b_.line_spans.reserve(lines);
    b_.references.reserve(text.size() / kBytesPerReference);
  }

  // Each logical line is parsed as soon as the tokenizer has read it.
  ParsedModule run() {
    LogicalLine line;
    while (reader_.next(line)) {
      // Span and diagnostic go in together and before the line is parsed, because the index of a
      // logical line serves for both lists and parse_line writes to the diagnostic's entry.
      b_.line_spans.push_back(logical_line_span(line));
      b_.diagnostics.push_back(
          Diagnostic{DiagnosticKind::Clean, std::nullopt, line.first_line, line.last_line});
      parse_line(b_.diagnostics.size() - 1, line.tokens);
    }
    b_.last_line = b_.diagnostics.empty() ? 0 : b_.diagnostics.size() - 1;
    // Has to come before the moves below, since closing the blocks that are still open works on
    // b_.
    close_open_frames();
    return ParsedModule{std::move(b_.items), std::move(b_.diagnostics), std::move(b_.references),
                        std::move(b_.procedures), std::move(b_.line_spans)};
  }

 private:
  void parse_line(size_t i, const std::vector<Token>& t) {
    b_.current_line = i;
    if (t.empty()) return;
    // Directives come before the test for skipped lines: if an inactive branch swallowed its own
    // #Else or #End If, it could never end.
    if (t[0].kind == TokenKind::Directive) {
      apply_directive(t);
      b_.diagnostics[i].kind = DiagnosticKind::Clean;
      b_.diagnostics[i].message.reset();
      return;
    }
    if (std::optional<std::string> skipped = inactive_branch_message()) {
      b_.diagnostics[i].kind = DiagnosticKind::Skipped;
      b_.diagnostics[i].message = std::move(skipped);
      return;
    }
    // Inside an open Enum or Type the line is a member and not a statement. Both branches return
    // before walk_references, so such lines have no entries in the reference list.
    if (!b_.frames.empty()) {
      if (auto* e = std::get_if<EnumBlock>(&b_.frames.back().opener)) {
        return enum_member_line(*e, t, i);
      }
      if (auto* f = std::get_if<TypeBlock>(&b_.frames.back().opener)) {
        return type_field_line(*f, t, i);
      }
    }
    // Runs on the raw tokens before parsing, so a line with a syntax error still has its
    // references.
    walk_references(t, i);
    statement_loop(t, i);
  }

  // --- Conditional compilation -------------------------------------------

  // Keeps the counts of inactive and alternative frames while the top frame changes.
  template <class Change>
  void change_top_frame(Change change) {
    // Takes the frame's old share out of both counters, lets the change run and adds the new
    // share, so the counters stay right whichever of the two flags changes. The stack must not be
    // empty; the callers test that.
    IfFrame& top = b_.if_stack.back();
    b_.inactive_if_frames -= !top.active;
    b_.alternative_if_frames -= top.in_alternative;
    change(top);
    b_.inactive_if_frames += !top.active;
    b_.alternative_if_frames += top.in_alternative;
  }

  void apply_directive(const std::vector<Token>& t) {
    std::optional<DirectiveKind> kind = directive_kind(t[0].text);
    if (!kind) return;
    const std::span<const Token> rest = std::span<const Token>(t).subspan(1);
    switch (*kind) {
      case DirectiveKind::If: {
        const Condition answer = eval_directive_condition(rest, b_.const_table);
        const bool active = answer != Condition::False;
        b_.if_stack.push_back(IfFrame{0, active, active, answer == Condition::Undecidable, false});
        b_.inactive_if_frames += !active;
        return;
      }
      case DirectiveKind::ElseIf:
        if (b_.if_stack.empty()) return;
        return change_top_frame([&](IfFrame& f) {
          f.in_alternative = true;
          // Once a condition could not be decided, this and all later branches of the frame are
          // parsed. Otherwise a branch is active only if none before it was taken: with conditions
          // false, true, true just the second is, and the third is not even evaluated.
          if (f.undecidable) {
            f.active = true;
          } else if (f.taken) {
            f.active = false;
          } else {
            const Condition answer = eval_directive_condition(rest, b_.const_table);
            if (answer == Condition::Undecidable) f.undecidable = true;
            f.active = f.taken = answer != Condition::False;
          }
        });
      case DirectiveKind::Else:
        if (b_.if_stack.empty()) return;
        return change_top_frame([](IfFrame& f) {
          f.in_alternative = true;
          f.active = f.undecidable || !f.taken;
          f.taken = true;
        });
      case DirectiveKind::EndIf:
        if (b_.if_stack.empty()) return;
        b_.inactive_if_frames -= !b_.if_stack.back().active;
        b_.alternative_if_frames -= b_.if_stack.back().in_alternative;
        b_.if_stack.pop_back();
        return;
      case DirectiveKind::Const:
        return define_constant(t);
    }
  }

  void define_constant(const std::vector<Token>& t) {
    // Four tokens are the least a definition can have: the directive, the name, the equals sign
    // and one value token. Definitions in a skipped branch have no effect.
    if (b_.inactive_if_frames > 0 || t.size() < 4) return;
    if (t[1].kind != TokenKind::Keyword && t[1].kind != TokenKind::Identifier) return;
    if (t[2].text != "=") return;
    const std::span<const Token> value_tokens = std::span<const Token>(t).subspan(3);
    std::optional<ConstValue> value = eval_const_expression(value_tokens, b_.const_table);
    if (!value || value->used != value_tokens.size()) return;
    b_.const_table[text::ascii_lowercase(t[1].text)] = value->value;
    summary_.reset();
  }

  std::optional<std::string> inactive_branch_message() {
    // The count covers inactive frames at all depths, so an active #If nested in an inactive
    // branch is skipped as well.
    if (b_.inactive_if_frames == 0) return std::nullopt;
    if (!summary_) {
      summary_ = slides::fill(messages::kBranchNotTaken,
                              const_table_summary(b_.const_table, kMaxSummaryBytes));
    }
    return *summary_;
  }

  // --- Enum and Type blocks ----------------------------------------------

  // "End Enum" / "End Type" by the texts of the first two tokens, any kinds.
  bool closes_block(const std::vector<Token>& t, std::string_view word) {
    if (t.size() < 2 || !text::ascii_iequals(t[0].text, "End") ||
        !text::ascii_iequals(t[1].text, word)) {
      return false;
    }
    // The frame is moved out before pop_back destroys it. The block reference held by the caller
    // points into that frame, so enum_member_line and type_field_line return at once when this
    // gives true.
    BlockFrame frame = std::move(b_.frames.back());
    b_.frames.pop_back();
    push_statement(b_, close_frame(std::move(frame)));
    return true;
  }

  void enum_member_line(EnumBlock& block, const std::vector<Token>& t, size_t i) {
    if (closes_block(t, "Enum")) return;
    if (!is_name_token(t[0])) {
      record_diagnostic(b_.diagnostics, i, DiagnosticKind::Error,
                        std::string(messages::kExpectedEnumMember));
      return;
    }
    EnumMember member{t[0].text, nullptr};
    if (t.size() >= 2 && t[1].text == "=") {
      TokenCursor cursor{t, 2};
      ParseResult<ExprPtr> value = parse_expression(cursor);
      if (!value) {
        record_diagnostic(b_.diagnostics, i, DiagnosticKind::Error, std::move(value).error());
        return;
      }
      member.value = std::move(value).value();
    }
    block.members.push_back(std::move(member));
  }

  void type_field_line(TypeBlock& block, const std::vector<Token>& t, size_t i) {
    if (closes_block(t, "Type")) return;
    if (t[0].kind != TokenKind::Keyword && t[0].kind != TokenKind::Identifier) {
      record_diagnostic(b_.diagnostics, i, DiagnosticKind::Error,
                        std::string(messages::kExpectedFieldName));
      return;
    }
    // Looks for As and notes an opening parenthesis on the way. In Items(1 To 5) As Long the word
    // As is token 6, so the five tokens from ( to ) are collected and the type starts at token 7.
    // Without As the scan ends at t.size() and the field has no type.
    size_t as = 1;
    bool parenthesised = false;
    for (; as < t.size() && !text::ascii_iequals(t[as].text, "As"); ++as) {
      parenthesised = parenthesised || t[as].text == "(";
    }
    const std::span<const Token> collected = std::span<const Token>(t).subspan(1, as - 1);
    TypeField field{t[0].text, std::nullopt, std::nullopt};
    if (parenthesised) field.bounds = field_bounds(collected);
    if (as + 1 < t.size()) field.type = field_type(t, as + 1, parenthesised);
    block.fields.push_back(std::move(field));
  }

  // Integer-literal bounds between the first "(" and the last ")"; absent when
  // any bound is not one.
  static std::optional<std::vector<FieldBound>> field_bounds(std::span<const Token> collected) {
    size_t open = 0;
    while (open < collected.size() && collected[open].text != "(") ++open;
    // close is one past the last closing parenthesis. For (1 To 5) open is 0 and close is 5, which
    // leaves the three tokens between them. Without a closing one it falls to open + 1 and the
    // bounds are absent.
    size_t close = collected.size();
    while (close > open + 1 && collected[close - 1].text != ")") --close;
    if (open >= collected.size() || close <= open + 1) return std::nullopt;
    const std::span<const Token> inner = collected.subspan(open + 1, close - 1 - (open + 1));
    std::vector<FieldBound> bounds;
    // Empty parentheses give an empty list, which is different from absent bounds.
    if (inner.empty()) return bounds;
    size_t start = 0;
    // k runs one past the end so that the end closes the last piece like a comma: 1 To 5, 10 gives
    // the pieces 1 To 5 and 10. An empty piece, as after a trailing comma, is no integer and makes
    // all bounds absent.
    for (size_t k = 0; k <= inner.size(); ++k) {
      if (k < inner.size() && inner[k].text != ",") continue;
      std::optional<FieldBound> bound = field_bound(inner.subspan(start, k - start));
      if (!bound) return std::nullopt;
      bounds.push_back(*bound);
      start = k + 1;
    }
    return bounds;
  }

  static std::optional<FieldBound> field_bound(std::span<const Token> piece) {
    for (size_t k = 0; k < piece.size(); ++k) {
      if (!text::ascii_iequals(piece[k].text, "To")) continue;
      std::optional<int64_t> lower = parse_joined_integer(piece.first(k));
      std::optional<int64_t> upper = parse_joined_integer(piece.subspan(k + 1));
      if (!lower || !upper) return std::nullopt;
      return FieldBound{lower, *upper};
    }
    std::optional<int64_t> upper = parse_joined_integer(piece);
    if (!upper) return std::nullopt;
    return FieldBound{std::nullopt, *upper};
  }

  static std::optional<TypeClause> field_type(const std::vector<Token>& t, size_t k,
                                              bool parenthesised) {
    auto is_type_word = [](const Token& token) {
      return token.kind == TokenKind::Keyword || token.kind == TokenKind::Identifier;
    };
    if (!is_type_word(t[k])) return std::nullopt;
    TypeClause clause;
    clause.type_name = t[k].text;
    while (k + 2 < t.size() && t[k + 1].text == "." && is_type_word(t[k + 2])) {
      clause.type_name += "." + t[k + 2].text;
      k += 2;
    }
    if (text::ascii_iequals(clause.type_name, "String") && k + 2 < t.size() &&
        t[k + 1].text == "*") {
      clause.fixed_length = make_expression(Expression::Number{t[k + 2].text});
    }
    clause.is_array = parenthesised;
    return clause;
  }

  // --- Name references ---------------------------------------------------

  void walk_references(const std::vector<Token>& t, size_t line_index) {
    constexpr size_t kNone = SIZE_MAX;
    size_t previous = kNone;  // index of the previous name token
    size_t chain_first = kNone;
    size_t chain_names = 0;
    for (size_t k = 0; k < t.size(); ++k) {
      const Token& name = t[k];
      if (!is_name_token(name)) continue;
      const bool follows_dot = k >= 1 && is_operator_token(t[k - 1], ".");
      // A name joins the chain when just a dot lies between it and the previous name: a.b.c gives
      // the references a, a.b and a.b.c. In f(x).y the previous name is x, three tokens back, so y
      // starts anew. With is excluded so that With .Font does not become With.Font.
      const bool chained = follows_dot && previous != kNone && previous + 2 == k &&
                           !is_keyword_token(t[previous], "With");
      const bool joined = chained && chain_names < kMaxChainNames;
      NameReference r;
      r.line_index = line_index;
      r.offset = name.offset;
      r.line = r.start_line = name.line;
      r.column = name.column;
      r.width = count_characters(name.text);
      if (joined) {
        const NameReference& before = b_.references.back();
        r.text = before.text + "." + name.text;
        r.after_new = before.after_new;
        ++chain_names;
      } else {
        r.text = name.text;
        r.after_new = k >= 1 && is_keyword_token(t[k - 1], "New");
        // Tests chained and not joined: a name that starts over because of kMaxChainNames also
        // follows a dot but has no leading one. After a closing parenthesis the dot belongs to the
        // expression before it. k == 1 is tested first because t[k - 2] would lie before the start
        // of the line.
        r.leading_dot = follows_dot && !chained && (k == 1 || !is_operator_token(t[k - 2], ")"));
        chain_first = k;
        chain_names = 1;
      }
      const Token& first = t[chain_first];
      // The start fields cover the chain from its first name: for abc.de at column 5, de has
      // column 9 and width 2, so start_width is 9 - 5 + 2 = 6. Columns on two physical lines
      // cannot be subtracted, so there the fields cover just the name.
      if (first.line == name.line) {
        r.start_offset = first.offset;
        r.start_column = first.column;
        r.start_width = r.column - r.start_column + r.width;
      } else {
        r.start_offset = r.offset;
        r.start_column = r.column;
        r.start_width = r.width;
      }
      b_.references.push_back(std::move(r));
      previous = k;
    }
  }

  // --- Statements --------------------------------------------------------

  void fail_statement(TokenCursor& cursor, size_t i, std::string message) {
    // The error is kept twice, in the line's diagnostic and as a SyntaxError in the tree, and the
    // cursor moves on so that later statements of the line are still parsed.
    record_diagnostic(b_.diagnostics, i, DiagnosticKind::Error, message);
    push_statement(b_, Statement(Statement::SyntaxError{std::move(message)}));
    cursor.skip_to_statement_end();
  }

  void statement_loop(const std::vector<Token>& t, size_t i) {
    TokenCursor cursor{t};
    while (!cursor.at_end()) {
      if (cursor.current()->kind == TokenKind::Separator) {
        ++cursor.pos;
        continue;
      }
      ParseResult<StatementOutcome> outcome = parse_statement(cursor, cursor.pos == 0);
      if (!outcome) {
        fail_statement(cursor, i, std::move(outcome).error());
        continue;
      }
      // A line number is a label with more of the line to come, so no statement end is demanded
      // after it, and an error does not skip the rest: in 10 Beep the next round parses Beep.
      if (auto* number = std::get_if<LineNumber>(&outcome.value())) {
        LineStatement label(LineStatement::Simple{Statement(Statement::Label{number->digits})});
        if (std::optional<std::string> e = build_blocks(b_, std::move(label), i)) {
          record_diagnostic(b_.diagnostics, i, DiagnosticKind::Error, *e);
          push_statement(b_, Statement(Statement::SyntaxError{std::move(*e)}));
        }
        continue;
      }
      if (!cursor.at_statement_end()) {
        fail_statement(cursor, i,
                       slides::fill(messages::kUnexpectedAfterStatement, cursor.describe_token()));
        continue;
      }
      LineStatement& line = std::get<LineStatement>(outcome.value());
      if (std::optional<std::string> e = build_blocks(b_, std::move(line), i)) {
        fail_statement(cursor, i, std::move(*e));
      }
    }
  }

  void close_open_frames() {
    b_.current_line = b_.last_line;
    // Innermost first, so a frame's parent is still on the stack while the frame is closed.
    while (!b_.frames.empty()) {
      BlockFrame frame = std::move(b_.frames.back());
      b_.frames.pop_back();
      close_unclosed_frame(b_, std::move(frame));
    }
  }

  LogicalLineReader reader_;
  ModuleBuilder b_;
  std::optional<std::string> summary_;  // the skipped-line message for the current table
};

}  // namespace

ParsedModule parse_module(std::string_view text) { return ModuleParser(text).run(); }

// Joins the token texts first because a sign may be a token of its own: - and 5 give -5. Anything
// but decimal digits after one optional sign, such as 1.5, gives nothing, as do an empty span and
// a value outside int64_t.
std::optional<int64_t> parse_joined_integer(std::span<const Token> tokens) {
  std::string joined;
  for (const Token& t : tokens) joined += t.text;
  std::string_view digits = joined;
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  if (digits.empty()) return std::nullopt;
  uint64_t magnitude = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    if (__builtin_mul_overflow(magnitude, 10u, &magnitude) ||
        __builtin_add_overflow(magnitude, static_cast<uint64_t>(c - '0'), &magnitude)) {
      return std::nullopt;
    }
  }
  const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  if (magnitude > limit) return std::nullopt;
  // Negates while still unsigned, where wrapping is defined: for magnitude 2^63 the result is 2^63
  // again and the cast gives the smallest int64_t, while negating a signed value would overflow.
  return negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
}

}  // namespace slides::vba
