#include "vba/frontend/expression_parser.h"

#include <algorithm>
#include <optional>

#include "base/format.h"
#include "base/text.h"
#include "vba/frontend/messages.h"

namespace slides::vba {
namespace {

constexpr int kUnaryMinusLevel = 13;
constexpr int kNotOperandLevel = 6;
constexpr int kTypeOfOperandLevel = 8;

struct BinaryOperator {
  BinaryOp op;
  int level;
};

// The binary operator at the current token, with its precedence level.
std::optional<BinaryOperator> binary_operator(const Token& token) {
  struct Entry {
    std::string_view text;
    BinaryOp op;
    int level;
  };
  static constexpr Entry kSymbols[] = {
      {"&", BinaryOp::Concatenation, 8},
      {"*", BinaryOp::Multiplication, 12},
      {"+", BinaryOp::Addition, 9},
      {"-", BinaryOp::Subtraction, 9},
      {"/", BinaryOp::Division, 12},
      {"<", BinaryOp::Less, 7},
      {"=", BinaryOp::Equal, 7},
      {">", BinaryOp::Greater, 7},
      {"\\", BinaryOp::IntegerDivision, 11},
      {"^", BinaryOp::Power, 14},
      {"<>", BinaryOp::NotEqual, 7},
      {"<=", BinaryOp::LessEqual, 7},
      {">=", BinaryOp::GreaterEqual, 7},
  };
  static constexpr Entry kWords[] = {
      {"Or", BinaryOp::Or, 4},       {"Is", BinaryOp::Is, 7},     {"Imp", BinaryOp::Imp, 1},
      {"Eqv", BinaryOp::Eqv, 2},     {"Xor", BinaryOp::Xor, 3},   {"And", BinaryOp::And, 5},
      {"Mod", BinaryOp::Modulo, 10}, {"Like", BinaryOp::Like, 7},
  };
  if (token.kind == TokenKind::Operator) {
    for (const Entry& e : kSymbols) {
      if (token.text == e.text) return BinaryOperator{e.op, e.level};
    }
  } else if (token.kind == TokenKind::Keyword) {
    for (const Entry& e : kWords) {
      if (text::ascii_iequals(token.text, e.text)) return BinaryOperator{e.op, e.level};
    }
  }
  return std::nullopt;
}

// An expression with the height of its tree (a leaf has height 1).
struct Sized {
  ExprPtr expr;
  uint32_t height = 1;
};

ParseResult<Sized> refuse_too_deep() { return err(std::string(messages::kExpressionTooDeep)); }

// Wraps `node` above children of height `child_height`, refusing trees that
// grow past kMaxNesting.
template <class Node>
ParseResult<Sized> build(Node node, uint32_t child_height) {
  if (child_height + 1 > kMaxNesting) return refuse_too_deep();
  return Sized{make_expression(std::move(node)), child_height + 1};
}

class ExpressionParser {
 public:
  explicit ExpressionParser(TokenCursor& cursor) : c_(cursor) {}

  ParseResult<Sized> expression(int min_level) {
    if (c_.depth >= kMaxNesting) return refuse_too_deep();
    ++c_.depth;
    ParseResult<Sized> result = expression_inner(min_level);
    --c_.depth;
    return result;
  }

  ParseResult<Sized> postfix(Sized start) {
    while (true) {
      if (c_.eat_operator(".")) {
        std::string name = SLIDES_TRY(c_.expect_name());
        start = SLIDES_TRY(
            build(Expression::Member{std::move(start.expr), std::move(name)}, start.height));
      } else if (c_.eat_operator("!")) {
        std::string name = SLIDES_TRY(c_.expect_name());
        start = SLIDES_TRY(
            build(Expression::Bang{std::move(start.expr), std::move(name)}, start.height));
      } else if (c_.eat_operator("(")) {
        uint32_t height = start.height;
        std::vector<Argument> args = SLIDES_TRY(argument_list(height));
        SLIDES_TRY(c_.expect_operator(")"));
        start = SLIDES_TRY(build(Expression::Call{std::move(start.expr), std::move(args)}, height));
      } else {
        return start;
      }
    }
  }

  // `height` grows to the highest argument value's height.
  ParseResult<std::vector<Argument>> argument_list(uint32_t& height) {
    std::vector<Argument> args;
    if (c_.at_operator(")")) return args;
    do {
      args.push_back(SLIDES_TRY(argument(height)));
    } while (c_.eat_operator(","));
    return args;
  }

  ParseResult<Argument> argument(uint32_t& height) {
    Argument arg;
    if (c_.at_statement_end() || c_.at_operator(",") || c_.at_operator(")")) return arg;
    if (c_.eat_keyword("ByVal")) {
      arg.passing = ArgPassing::ByVal;
    } else if (c_.eat_keyword("ByRef")) {
      arg.passing = ArgPassing::ByRef;
    }
    const Token* t = c_.current();
    const Token* next = c_.peek(1);
    if (t && (t->kind == TokenKind::Keyword || t->kind == TokenKind::Identifier) && next &&
        next->kind == TokenKind::Operator && next->text == ":=") {
      arg.name = t->text;
      c_.pos += 2;
    } else {
      c_.eat_operator("#");
    }
    Sized value = SLIDES_TRY(expression(0));
    height = std::max(height, value.height);
    arg.value = std::move(value.expr);
    return arg;
  }

 private:
  ParseResult<Sized> expression_inner(int min_level) {
    Sized left = SLIDES_TRY(prefixed());
    while (const Token* t = c_.current()) {
      std::optional<BinaryOperator> op = binary_operator(*t);
      if (!op || op->level < min_level) break;
      ++c_.pos;
      Sized right = SLIDES_TRY(expression(op->level + 1));
      const uint32_t height = std::max(left.height, right.height);
      left = SLIDES_TRY(
          build(Expression::Binary{op->op, std::move(left.expr), std::move(right.expr)}, height));
    }
    return left;
  }

  ParseResult<Sized> prefixed() {
    if (c_.at_operator("+") || c_.at_operator("-")) {
      const UnaryOp op = c_.current()->text == "+" ? UnaryOp::Plus : UnaryOp::Negate;
      ++c_.pos;
      Sized operand = SLIDES_TRY(expression(kUnaryMinusLevel));
      return build(Expression::Unary{op, std::move(operand.expr)}, operand.height);
    }
    if (c_.eat_keyword("Not")) {
      Sized operand = SLIDES_TRY(expression(kNotOperandLevel));
      return build(Expression::Unary{UnaryOp::Not, std::move(operand.expr)}, operand.height);
    }
    Sized start = SLIDES_TRY(primary());
    return postfix(std::move(start));
  }

  ParseResult<Sized> primary() {
    const Token* t = c_.current();
    if (!t) return err(std::string(messages::kExpectedExpression));
    switch (t->kind) {
      case TokenKind::Number:
        return leaf(Expression::Number{t->text});
      case TokenKind::StringLiteral:
        return leaf(Expression::StringLit{t->text});
      case TokenKind::DateLiteral:
        return leaf(Expression::DateLit{t->text});
      case TokenKind::Identifier:
      case TokenKind::BracketedIdentifier:
        return leaf(Expression::Name{t->text});
      case TokenKind::Keyword:
        return keyword_primary(*t);
      case TokenKind::Unrecognized:
        return err(slides::fill(messages::kUnrecognizedCharacter, t->text));
      default:
        break;
    }
    if (c_.eat_operator("(")) {
      Sized inner = SLIDES_TRY(expression(0));
      SLIDES_TRY(c_.expect_operator(")"));
      return build(Expression::Paren{std::move(inner.expr)}, inner.height);
    }
    if (c_.eat_operator(".")) {
      std::string name = SLIDES_TRY(c_.expect_name());
      return Sized{make_expression(Expression::Member{nullptr, std::move(name)}), 1};
    }
    if (c_.eat_operator("!")) {
      std::string name = SLIDES_TRY(c_.expect_name());
      return Sized{make_expression(Expression::Bang{nullptr, std::move(name)}), 1};
    }
    return err(slides::fill(messages::kUnexpectedInExpression, c_.describe_token()));
  }

  template <class Node>
  ParseResult<Sized> leaf(Node node) {
    ++c_.pos;
    return Sized{make_expression(std::move(node)), 1};
  }

  ParseResult<Sized> keyword_primary(const Token& t) {
    const std::string word = text::ascii_lowercase(t.text);
    if (word == "me") return leaf(Expression::Me{});
    if (word == "true") return leaf(Expression::Boolean{true});
    if (word == "false") return leaf(Expression::Boolean{false});
    if (word == "null") return leaf(Expression::Null{});
    if (word == "empty") return leaf(Expression::Empty{});
    if (word == "nothing") return leaf(Expression::Nothing{});
    if (word == "date" || word == "input" || word == "string")
      return leaf(Expression::Name{t.text});
    if (word == "new") {
      ++c_.pos;
      std::string name = SLIDES_TRY(c_.parse_dotted_name());
      return Sized{make_expression(Expression::New{std::move(name)}), 1};
    }
    if (word == "typeof") {
      ++c_.pos;
      Sized object = SLIDES_TRY(expression(kTypeOfOperandLevel));
      SLIDES_TRY(c_.expect_keyword("Is"));
      std::string type_name = SLIDES_TRY(c_.parse_dotted_name());
      return build(Expression::TypeOfIs{std::move(object.expr), std::move(type_name)},
                   object.height);
    }
    return err(slides::fill(messages::kKeywordCannotStartExpression, t.text));
  }

  TokenCursor& c_;
};

}  // namespace

ParseResult<ExprPtr> parse_expression(TokenCursor& cursor, int min_level) {
  Sized result = SLIDES_TRY(ExpressionParser(cursor).expression(min_level));
  return std::move(result.expr);
}

ParseResult<std::vector<Argument>> parse_argument_list(TokenCursor& cursor) {
  uint32_t height = 0;
  return ExpressionParser(cursor).argument_list(height);
}

ParseResult<Argument> parse_argument(TokenCursor& cursor) {
  uint32_t height = 0;
  return ExpressionParser(cursor).argument(height);
}

ParseResult<ExprPtr> parse_postfix_parts(TokenCursor& cursor, ExprPtr start) {
  Sized result = SLIDES_TRY(ExpressionParser(cursor).postfix(Sized{std::move(start), 1}));
  return std::move(result.expr);
}

}  // namespace slides::vba
