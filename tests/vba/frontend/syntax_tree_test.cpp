// Syntax trees of any depth are dropped without recursion.
#include "vba/frontend/syntax_tree.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <functional>

namespace slides::vba {
namespace {

// A 256 KiB stack shared by 100,000 levels leaves 262144 / 100000, under 3 bytes a level, so even
// the smallest stack frame per level would overflow it.
constexpr int kChain = 100000;

// Runs `work` on a thread whose stack holds 256 KiB: a teardown that recursed
// once per level of a 100,000-deep tree would overflow it.
void on_small_stack(std::function<void()> work) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, 256 * 1024);
  pthread_t thread;
  // pthread_create takes a plain function pointer, so this lambda captures nothing and receives
  // `work` through its void* argument.
  auto run = [](void* arg) -> void* {
    (*static_cast<std::function<void()>*>(arg))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attr, run, &work), 0);
  // The thread uses `work` and whatever it captured by reference, so both must outlive it; joining
  // before returning guarantees that.
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
}

ExprPtr name(const char* text) { return make_expression(Expression::Name{text}); }

TEST(SyntaxTreeTeardown, DeepExpressionChainsOfEveryNestingNode) {
  // Each builder wraps the chain so far in one more node of its kind.
  using Wrap = ExprPtr (*)(ExprPtr);
  // The lambdas capture nothing, which lets them convert to the function pointer type Wrap. Binary
  // appears twice so that the chain runs once through the left operand and once through the right.
  const Wrap wraps[] = {
      [](ExprPtr e) {
        return make_expression(Expression::Unary{UnaryOp::Negate, std::move(e)});
      },
      [](ExprPtr e) {
        return make_expression(Expression::Binary{BinaryOp::Addition, std::move(e), name("b")});
      },
      [](ExprPtr e) {
        return make_expression(Expression::Binary{BinaryOp::Addition, name("a"), std::move(e)});
      },
      [](ExprPtr e) { return make_expression(Expression::Paren{std::move(e)}); },
      [](ExprPtr e) {
        return make_expression(Expression::Member{std::move(e), "m"});
      },
      [](ExprPtr e) {
        return make_expression(Expression::Bang{std::move(e), "m"});
      },
      [](ExprPtr e) {
        return make_expression(Expression::TypeOfIs{std::move(e), "T"});
      },
      [](ExprPtr e) {
        return make_expression(Expression::Call{std::move(e), {}});
      },
      [](ExprPtr e) {
        // The argument is pushed by move because a braced initializer list would copy its
        // elements.
        std::vector<Argument> args;
        args.push_back(Argument{std::nullopt, std::move(e), ArgPassing::Default});
        return make_expression(Expression::Call{name("f"), std::move(args)});
      },
  };
  for (Wrap wrap : wraps) {
    ExprPtr chain = name("x");
    for (int i = 0; i < kChain; ++i) chain = wrap(std::move(chain));
    // The chain is built in a loop on the test's own thread; only its destruction runs on the
    // small stack.
    on_small_stack([&] { chain.reset(); });
  }
}

TEST(SyntaxTreeTeardown, DeepStatementNestingAndMoves) {
  // Every block kind that holds a body, nested 100,000 deep.
  using Wrap = Statement (*)(Statement);
  auto body_of = [](Statement s) {
    std::vector<Statement> body;
    body.push_back(std::move(s));
    return body;
  };
  // A static can be named inside the lambdas below without being captured. Capturing a local
  // instead would stop them converting to Wrap.
  static auto body = body_of;
  const Wrap wraps[] = {
      [](Statement s) {
        return Statement(
            Statement::For{body(std::move(s)), name("i"), name("a"), name("b"), nullptr});
      },
      [](Statement s) {
        return Statement(Statement::While{body(std::move(s)), name("c")});
      },
      [](Statement s) {
        return Statement(Statement::With{body(std::move(s)), name("o")});
      },
      [](Statement s) {
        // If is covered twice: here the chain runs through an arm's body, in the next entry
        // through the else body.
        std::vector<IfArm> arms;
        arms.push_back(IfArm{body(std::move(s)), name("c")});
        return Statement(Statement::If{std::move(arms), std::nullopt, false});
      },
      [](Statement s) {
        return Statement(Statement::If{{}, body(std::move(s)), false});
      },
      [](Statement s) {
        std::vector<CaseArm> arms;
        arms.push_back(CaseArm{{}, body(std::move(s)), true});
        return Statement(Statement::SelectCase{std::move(arms), name("x")});
      },
  };
  for (Wrap wrap : wraps) {
    Statement chain{Statement::End{}};
    for (int i = 0; i < kChain; ++i) chain = wrap(std::move(chain));
    on_small_stack([&] {
      // The deep tree changes owner here without being walked. `chain` then gets a fresh leaf, and
      // assigning that leaf to `moved` drops the deep tree while still on the small stack, so
      // nothing deep is left when the outer `chain` dies.
      Statement moved = std::move(chain);
      chain = Statement(Statement::End{});
      moved = std::move(chain);  // assignment over a deep tree tears it down
    });
  }
}

}  // namespace
}  // namespace slides::vba
