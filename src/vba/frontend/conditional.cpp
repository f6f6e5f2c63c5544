#include "vba/frontend/conditional.h"

#include "base/text.h"
#include "vba/frontend/syntax_tree.h"

namespace slides::vba {
namespace {

// A recursive-descent evaluator over one directive's tokens. Its recursion
// follows parentheses and Not; past kMaxNesting levels the evaluation fails.
class ConstEvaluator {
 public:
  ConstEvaluator(std::span<const Token> tokens, const ConstTable& table)
      : tokens_(tokens), table_(table) {}

  std::optional<int64_t> disjunction() {
    std::optional<int64_t> left = conjunction();
    while (left && word_is("Or")) {
      ++pos_;
      std::optional<int64_t> right = conjunction();
      if (!right) return std::nullopt;
      left = (*left != 0 || *right != 0) ? 1 : 0;
    }
    return left;
  }

  size_t used() const { return pos_; }

 private:
  bool word_is(std::string_view word) const {
    return pos_ < tokens_.size() && text::ascii_iequals(tokens_[pos_].text, word);
  }

  std::optional<int64_t> conjunction() {
    std::optional<int64_t> left = comparison();
    while (left && word_is("And")) {
      ++pos_;
      std::optional<int64_t> right = comparison();
      if (!right) return std::nullopt;
      left = (*left != 0 && *right != 0) ? 1 : 0;
    }
    return left;
  }

  std::optional<int64_t> comparison() {
    std::optional<int64_t> left = primary();
    if (!left || pos_ >= tokens_.size()) return left;
    const std::string& op = tokens_[pos_].text;
    if (op != "=" && op != "<>" && op != "<" && op != ">" && op != "<=" && op != ">=") return left;
    ++pos_;
    std::optional<int64_t> right = primary();
    if (!right) return std::nullopt;
    const int64_t a = *left, b = *right;
    const bool result = op == "="    ? a == b
                        : op == "<>" ? a != b
                        : op == "<"  ? a < b
                        : op == ">"  ? a > b
                        : op == "<=" ? a <= b
                                     : a >= b;
    return result ? 1 : 0;
  }

  std::optional<int64_t> primary() {
    if (pos_ >= tokens_.size() || ++depth_ > kMaxNesting) return std::nullopt;
    std::optional<int64_t> value = primary_inner();
    --depth_;
    return value;
  }

  std::optional<int64_t> primary_inner() {
    const Token& token = tokens_[pos_];
    if (text::ascii_iequals(token.text, "Not")) {
      ++pos_;
      std::optional<int64_t> operand = primary();
      if (!operand) return std::nullopt;
      return *operand == 0 ? 1 : 0;
    }
    if (token.kind == TokenKind::Operator && token.text == "(") {
      ++pos_;
      std::optional<int64_t> inner = disjunction();
      if (!inner || pos_ >= tokens_.size() || tokens_[pos_].kind != TokenKind::Operator ||
          tokens_[pos_].text != ")") {
        return std::nullopt;
      }
      ++pos_;
      return inner;
    }
    if (token.kind == TokenKind::Keyword || token.kind == TokenKind::Identifier) {
      ++pos_;
      if (text::ascii_iequals(token.text, "True")) return 1;
      if (text::ascii_iequals(token.text, "False")) return 0;
      auto found = table_.find(text::ascii_lowercase(token.text));
      return found == table_.end() ? 0 : found->second;
    }
    if (token.kind == TokenKind::Number) {
      std::optional<int64_t> value = decimal(text::trim(token.text));
      if (value) ++pos_;
      return value;
    }
    return std::nullopt;
  }

  static std::optional<int64_t> decimal(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    int64_t value = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') return std::nullopt;
      if (__builtin_mul_overflow(value, 10, &value) ||
          __builtin_add_overflow(value, c - '0', &value)) {
        return std::nullopt;
      }
    }
    return value;
  }

  std::span<const Token> tokens_;
  const ConstTable& table_;
  size_t pos_ = 0;
  uint32_t depth_ = 0;
};

}  // namespace

ConstTable default_const_table() {
  return ConstTable{{"vba7", 1}, {"win64", 1}, {"win32", 1}, {"win16", 0}, {"mac", 0}};
}

std::optional<DirectiveKind> directive_kind(std::string_view text) {
  // The words joined by single blanks, in lower case.
  std::string words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    size_t end = i;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
    if (end > i) {
      if (!words.empty()) words.push_back(' ');
      words += text::ascii_lowercase(text.substr(i, end - i));
    }
    i = end;
  }
  if (words == "#if") return DirectiveKind::If;
  if (words == "#elseif") return DirectiveKind::ElseIf;
  if (words == "#else") return DirectiveKind::Else;
  if (words == "#end if") return DirectiveKind::EndIf;
  if (words == "#const") return DirectiveKind::Const;
  return std::nullopt;
}

std::optional<ConstValue> eval_const_expression(std::span<const Token> tokens,
                                                const ConstTable& table) {
  ConstEvaluator evaluator(tokens, table);
  std::optional<int64_t> value = evaluator.disjunction();
  if (!value) return std::nullopt;
  return ConstValue{*value, evaluator.used()};
}

Condition eval_directive_condition(std::span<const Token> tokens, const ConstTable& table) {
  while (!tokens.empty() && tokens.back().kind == TokenKind::Separator) {
    tokens = tokens.first(tokens.size() - 1);
  }
  if (!tokens.empty() && text::ascii_iequals(tokens.back().text, "Then")) {
    tokens = tokens.first(tokens.size() - 1);
  }
  std::optional<ConstValue> result = eval_const_expression(tokens, table);
  if (!result || result->used != tokens.size()) return Condition::Undecidable;
  return result->value != 0 ? Condition::True : Condition::False;
}

std::string const_table_summary(const ConstTable& table, size_t max_bytes) {
  std::string summary;
  for (const auto& [name, value] : table) {
    if (!summary.empty()) summary.push_back(' ');
    summary += name;
    summary += value != 0 ? "=True" : "=False";
    if (summary.size() > max_bytes) {
      size_t cut = max_bytes;
      while (cut > 0 && (static_cast<unsigned char>(summary[cut]) & 0xC0) == 0x80) --cut;
      summary.resize(cut);
      summary += "…";
      break;
    }
  }
  return summary;
}

}  // namespace slides::vba
