#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "base/json/parse.h"
#include "base/json/write.h"

namespace slides::json {
namespace {

std::string parse_error(std::string_view text) {
  auto r = parse(text);
  return r.ok() ? "ok" : r.error().to_string();
}

TEST(JsonParse, ErrorMessagesAndPositions) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "EOF while parsing a value at line 1 column 0"},
      {"   ", "EOF while parsing a value at line 1 column 3"},
      {"[", "EOF while parsing a list at line 1 column 1"},
      {"[1,", "EOF while parsing a value at line 1 column 3"},
      {"{", "EOF while parsing an object at line 1 column 1"},
      {"{\"a\"", "EOF while parsing an object at line 1 column 4"},
      {"{\"a\":1", "EOF while parsing an object at line 1 column 6"},
      {"\"abc", "EOF while parsing a string at line 1 column 4"},
      {"\"\\", "EOF while parsing a string at line 1 column 2"},
      {"\"\\u12", "EOF while parsing a string at line 1 column 5"},
      {"{\"a\" 1}", "expected `:` at line 1 column 6"},
      {"[1 2]", "expected `,` or `]` at line 1 column 4"},
      {"{\"a\":1 \"b\":2}", "expected `,` or `}` at line 1 column 8"},
      {"tru", "EOF while parsing a value at line 1 column 3"},
      {"trux", "expected ident at line 1 column 4"},
      {"nul1", "expected ident at line 1 column 4"},
      {"x", "expected value at line 1 column 1"},
      {"[,1]", "expected value at line 1 column 2"},
      {"\xEF\xBB\xBF{}", "expected value at line 1 column 1"},
      {"\"\\x\"", "invalid escape at line 1 column 3"},
      {"\"\\u12G4\"", "invalid escape at line 1 column 6"},
      {"-", "EOF while parsing a value at line 1 column 1"},
      {"-a", "invalid number at line 1 column 2"},
      {"01", "invalid number at line 1 column 2"},
      {"1.", "EOF while parsing a value at line 1 column 2"},
      {"1.x", "invalid number at line 1 column 3"},
      {"1e", "EOF while parsing a value at line 1 column 2"},
      {"1e+", "EOF while parsing a value at line 1 column 3"},
      {"1ex", "invalid number at line 1 column 3"},
      {"1e400", "number out of range at line 1 column 5"},
      {"-1e400", "number out of range at line 1 column 6"},
      {"\"a\x01\"", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
      {"{1:2}", "key must be a string at line 1 column 2"},
      {"\"\\uDC00\"", "lone leading surrogate in hex escape at line 1 column 7"},
      {"\"\\uD800\\u0041\"", "lone leading surrogate in hex escape at line 1 column 13"},
      {"\"\\uD800x\"", "unexpected end of hex escape at line 1 column 8"},
      {"\"\\uD800\\x\"", "unexpected end of hex escape at line 1 column 9"},
      {"[1,]", "trailing comma at line 1 column 4"},
      {"{\"a\":1,}", "trailing comma at line 1 column 8"},
      {"{} {}", "trailing characters at line 1 column 4"},
      {"1 x", "trailing characters at line 1 column 3"},
      {"\"\xFF\"", "invalid unicode code point at line 1 column 3"},
      {"[\n1\n,]", "trailing comma at line 3 column 2"},
      {"{}\x0B", "trailing characters at line 1 column 3"},  // vertical tab is not JSON white space
  };
  for (const auto& [text, message] : cases) {
    EXPECT_EQ(parse_error(text), message) << testing::PrintToString(text);
  }
}

TEST(JsonParse, NestingLimit) {
  auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  EXPECT_TRUE(parse(nested(127)).ok());
  EXPECT_EQ(parse_error(nested(128)), "recursion limit exceeded at line 1 column 128");
  std::string objects;
  for (int i = 0; i < 127; ++i) objects += "{\"a\":";
  objects += "1" + std::string(127, '}');
  EXPECT_TRUE(parse(objects).ok());
  EXPECT_FALSE(parse("{\"a\":" + objects + "}").ok());
  // Far deeper input is refused without exhausting the stack.
  EXPECT_FALSE(parse(std::string(1000000, '[')).ok());
}

TEST(JsonParse, ValueBudget) {
  // Every value and every object key takes one from the budget as it is read;
  // past the budget the text is refused where the value that does not fit begins.
  struct Case {
    std::string text;
    size_t budget;
    std::string error;  // empty: parses
  };
  const Case cases[] = {
      {"[0,0,0]", 4, ""},
      {"[0,0,0]", 3, "more than 3 values at line 1 column 5"},
      {"[[],[[]]]", 4, ""},
      {"[[],[[]]]", 3, "more than 3 values at line 1 column 5"},
      {R"({"a":1,"b":2})", 5, ""},
      {R"({"a":1,"b":2})", 4, "more than 4 values at line 1 column 11"},
      {R"({"a":1,"b":2})", 3, "more than 3 values at line 1 column 7"},
      {"\"text\"", 1, ""},
      {"\"text\"", 0, "more than 0 values at line 1 column 0"},
      // Errors before the budget runs out are the parser's own.
      {"[0,0,x]", 3, "expected value at line 1 column 6"},
      {"[0,0,0,x]", 3, "more than 3 values at line 1 column 5"},
  };
  for (const Case& c : cases) {
    auto parsed = json::parse(c.text, c.budget);
    if (c.error.empty()) {
      ASSERT_TRUE(parsed.ok()) << c.text;
      EXPECT_EQ(parsed.value(), parse(c.text).value()) << c.text;
    } else {
      ASSERT_FALSE(parsed.ok()) << c.text;
      EXPECT_EQ(parsed.error().to_string(), c.error) << c.text;
    }
  }
}

TEST(JsonParse, NumbersKeepTheirKind) {
  struct Case {
    std::string text;
    Value expected;
  };
  const Case cases[] = {
      {"0", Value(0u)},
      {"-0", Value(0u)},
      {"18446744073709551615", Value(18446744073709551615ull)},
      {"18446744073709551616", Value(18446744073709551616.0)},
      {"-9223372036854775808", Value::from_int(std::numeric_limits<int64_t>::min())},
      {"-9223372036854775809", Value(-9223372036854775809.0)},
      {"-7", Value(-7)},
      {"1.0", Value(1.0)},
      {"1e2", Value(100.0)},
      {"1E-2", Value(0.01)},
      {"0.1", Value(0.1)},
      {"1e-400", Value(0.0)},
      {"2.2250738585072011e-308", Value(2.2250738585072011e-308)},
  };
  for (const auto& c : cases) {
    auto r = parse(c.text);
    ASSERT_TRUE(r.ok()) << c.text;
    EXPECT_EQ(r->kind(), c.expected.kind()) << c.text;
    EXPECT_EQ(*r, c.expected) << c.text;
  }
  EXPECT_NE(Value(1u), Value(1.0));
  EXPECT_EQ(Value(1), Value(1u));
  EXPECT_EQ(Value(0.0), Value(-0.0));
  EXPECT_TRUE(Value(std::nan("")).is_null());
}

TEST(JsonParse, StringsObjectsAndDuplicates) {
  auto r = parse(R"({"b":1,"a":"\u00e9\ud83d\ude00\n\/","b":[true,false,null]})");
  ASSERT_TRUE(r.ok());
  const Object& o = r->as_object();
  ASSERT_EQ(o.size(), 2u);
  EXPECT_EQ(o.begin()->first, "a");  // keys in byte order
  EXPECT_EQ(o.find("a")->as_string(), "\u00e9\U0001F600\n/");
  EXPECT_EQ(*o.find("b"), Value(Array{true, false, nullptr}));  // the last occurrence counts
  EXPECT_TRUE(parse(" \t\r\n{}\r\n ").ok());
}

TEST(JsonWrite, FloatText) {
  const std::pair<double, std::string> cases[] = {
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {100.0, "100.0"},
      {12.5, "12.5"},
      {0.001, "0.001"},
      {1e-5, "0.00001"},
      {1e-6, "1e-6"},
      {1.5e-7, "1.5e-7"},
      {1e15, "1000000000000000.0"},
      {1e16, "1e+16"},
      {2.5e20, "2.5e+20"},
      {123456789012345.67, "123456789012345.67"},
      {0.1 + 0.2, "0.30000000000000004"},
      {-1.25, "-1.25"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {std::numeric_limits<double>::infinity(), "null"},
      {std::nan(""), "null"},
  };
  for (const auto& [v, text] : cases) {
    EXPECT_EQ(format_float(v), text) << v;
    if (std::isfinite(v)) {
      auto back = parse(text);
      ASSERT_TRUE(back.ok()) << text;
      EXPECT_EQ(back->to_f64(), v) << text;
    }
  }
}

TEST(JsonWrite, CompactEscapesAndOrder) {
  Value v = Object{{"z", 1}, {"a", Array{"q\"\\\b\f\n\r\t\x01\x1f/\x7f\u00e9", -3, 2.5, nullptr, true}}};
  EXPECT_EQ(to_compact(v), "{\"a\":[\"q\\\"\\\\\\b\\f\\n\\r\\t\\u0001\\u001f/\x7f\u00e9\",-3,2.5,null,true],\"z\":1}");
  auto back = parse(to_compact(v));
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(*back, v);
}

// A string needing no escape goes out whole; one that needs one, whether short
// or long and wherever the escape falls, goes out escaped there and only there.
TEST(JsonWrite, StringsOfEveryLengthEscapeWhereTheyMust) {
  for (size_t length : {0, 1, 7, 8, 9, 15, 16, 17, 60, 61, 62, 63, 64, 300}) {
    for (std::string_view tail : {"", "\"", "\n", "\\", "\x1f", "\x7f", "\xc3\xa9"}) {
      const std::string text = std::string(length, 'x') + std::string(tail);
      SCOPED_TRACE(text.size());
      const std::string escaped = tail == "\""    ? "\\\""
                                  : tail == "\n"  ? "\\n"
                                  : tail == "\\" ? "\\\\"
                                  : tail == "\x1f" ? "\\u001f"
                                                   : std::string(tail);
      const std::string quoted = "\"" + std::string(length, 'x') + escaped + "\"";
      EXPECT_EQ(to_compact(Value(text)), quoted);
      EXPECT_EQ(to_compact(Value("\t" + text)), "\"\\t" + std::string(length, 'x') + escaped + "\"");
      // Texts in a list go out with the commas between them.
      EXPECT_EQ(to_compact(Value(Array{text, 1, text})), "[" + quoted + ",1," + quoted + "]");
      EXPECT_EQ(compact_size(Value(text)), quoted.size());
    }
  }
}

TEST(JsonWrite, PrettyLayout) {
  Value v = Object{{"b", Array{}}, {"a", Object{}}, {"c", Array{1, Object{{"k", "v"}}}}};
  EXPECT_EQ(to_pretty(v),
            "{\n"
            "  \"a\": {},\n"
            "  \"b\": [],\n"
            "  \"c\": [\n"
            "    1,\n"
            "    {\n"
            "      \"k\": \"v\"\n"
            "    }\n"
            "  ]\n"
            "}");
  EXPECT_EQ(to_pretty(Value(1.0)), "1.0");
}

TEST(JsonWrite, StreamingWriterKeepsTheGivenKeyOrder) {
  for (auto style : {Writer::Style::Pretty, Writer::Style::Compact}) {
    Writer w(style);
    w.begin_object();
    w.key("zeta");
    w.uint(1);
    w.key("alpha");
    w.begin_array();
    w.integer(-2);
    w.number(0.5);
    w.string("s");
    w.boolean(false);
    w.null();
    w.value(Object{{"y", 1}, {"x", 2}});
    w.end_array();
    w.key("empty");
    w.begin_object();
    w.end_object();
    w.end_object();
    if (style == Writer::Style::Compact) {
      EXPECT_EQ(w.text(), R"({"zeta":1,"alpha":[-2,0.5,"s",false,null,{"x":2,"y":1}],"empty":{}})");
    } else {
      EXPECT_EQ(w.text(),
                "{\n  \"zeta\": 1,\n  \"alpha\": [\n    -2,\n    0.5,\n    \"s\",\n    false,\n    null,\n"
                "    {\n      \"x\": 2,\n      \"y\": 1\n    }\n  ],\n  \"empty\": {}\n}");
    }
  }
}

// Keys that need escapes, and keys or indentation past what the writers put
// together in one piece, come out as any other, after a first member and
// after one before them.
TEST(JsonWrite, KeysOfAnyLengthAndEscapeAtAnyDepth) {
  const std::string long_key(300, 'k');
  struct JsonKeyCase {
    std::string key;
    std::string written;
  };
  const JsonKeyCase cases[] = {
      {"plain", "\"plain\""}, {"quo\"te\t", "\"quo\\\"te\\t\""}, {long_key, "\"" + long_key + "\""}};
  for (const JsonKeyCase& c : cases) {
    for (size_t depth : {size_t{0}, size_t{200}}) {
      Writer w(Writer::Style::Pretty);
      std::string expected;
      for (size_t i = 0; i < depth; ++i) {
        w.begin_array();
        expected += (i == 0 ? "" : "\n" + std::string(2 * i, ' ')) + "[";
      }
      w.begin_object();
      w.key(c.key);
      w.uint(1);
      w.key("b");
      w.uint(2);
      w.end_object();
      for (size_t i = 0; i < depth; ++i) w.end_array();
      const std::string inner(2 * (depth + 1), ' ');
      expected += (depth == 0 ? "" : "\n" + std::string(2 * depth, ' ')) + "{\n" + inner + c.written + ": 1,\n" + inner +
                  "\"b\": 2\n" + std::string(2 * depth, ' ') + "}";
      for (size_t i = depth; i-- > 0;) expected += "\n" + std::string(2 * i, ' ') + "]";
      EXPECT_EQ(w.text(), expected) << c.written << " at depth " << depth;
    }
    EXPECT_EQ(to_compact(Value(Object{{c.key, 1}, {"b", 2}})), "{\"b\":2," + c.written + ":1}") << c.written;
    EXPECT_EQ(to_compact(Value(Object{{c.key, 1}})), "{" + c.written + ":1}") << c.written;
  }
}

// A writer that hands its text on as it grows gives the same text, in pieces
// of about the size asked for, holding only what it has not handed on yet.
TEST(JsonWrite, HandingTheTextOnGivesTheSameTextInPieces) {
  auto write = [](Writer& w) {
    w.begin_object();
    for (int i = 0; i < 200; ++i) {
      w.key("key" + std::to_string(i));
      w.begin_array();
      w.number(i * 0.5);
      w.string("text");
      w.value(Object{{"b", i}, {"a", Array{}}});
      w.end_array();
    }
    w.end_object();
  };
  for (auto style : {Writer::Style::Pretty, Writer::Style::Compact}) {
    Writer whole(style);
    write(whole);
    Writer handed(style);
    std::string joined;
    size_t pieces = 0;
    size_t held = 0;
    handed.hand_on(
        [&](std::string_view piece) {
          joined.append(piece);
          ++pieces;
          held = std::max(held, piece.size());
        },
        256);
    write(handed);
    handed.finish();
    EXPECT_EQ(joined, whole.text());
    EXPECT_GT(pieces, 20u);
    EXPECT_LT(held, 512u);
    EXPECT_TRUE(handed.text().empty());
  }
}

TEST(JsonValue, ObjectEditing) {
  Object o;
  o["b"] = 2;
  o.insert_or_assign("a", 1);
  o.insert_or_assign("b", 3);
  EXPECT_EQ(to_compact(Value(o)), R"({"a":1,"b":3})");
  EXPECT_TRUE(o.erase("a"));
  EXPECT_FALSE(o.erase("a"));
  EXPECT_EQ(o.take("b"), Value(3));
  EXPECT_TRUE(o.empty());
}

// The one holder of a shared tree may change it in place; while another copy
// holds it, or for a value that shares no tree, there is no tree to change.
TEST(JsonValue, SharedTreeChangesInPlaceOnlyForItsOneHolder) {
  Value plain = Array{1};
  EXPECT_EQ(plain.unshared_tree(), nullptr);
  Value list = Value::shared(Value(Array{1}));
  Value* tree = list.unshared_tree();
  ASSERT_NE(tree, nullptr);
  tree->as_array().emplace_back(2);
  EXPECT_EQ(to_compact(list), "[1,2]");
  {
    const Value held = list;
    EXPECT_EQ(list.unshared_tree(), nullptr);
    Value moved_into = list;
    EXPECT_EQ(moved_into.unshared_tree(), nullptr);
  }
  ASSERT_NE(list.unshared_tree(), nullptr);
  list.unshared_tree()->as_array().pop_back();
  EXPECT_EQ(to_compact(list), "[1]");
  // Reading through the const view keeps the tree shared.
  const Value reader = list;
  EXPECT_EQ(std::as_const(list).if_array(), reader.if_array());
}

// A shared value reads, writes and compares as the value it holds, its copies
// share one tree, and a change through any mutable accessor reaches only the
// copy it was made on.
TEST(JsonValue, SharedTreesReadAsTheirValueAndCopyOnChange) {
  const Value plain = Object{{"id", "s1"}, {"items", Array{1, -2, 0.5, "t", nullptr, true}}};
  const Value shared = Value::shared(plain);
  EXPECT_EQ(shared.kind(), Kind::Object);
  EXPECT_TRUE(shared.is_object());
  EXPECT_EQ(shared, plain);
  EXPECT_EQ(plain, shared);
  EXPECT_EQ(to_compact(shared), to_compact(plain));
  EXPECT_EQ(to_pretty(shared), to_pretty(plain));
  EXPECT_EQ(shared.get("id")->as_string(), "s1");
  EXPECT_FALSE(shared == Value(Object{{"id", "s2"}}));
  EXPECT_EQ(Value::shared(Value(-3)).as_int(), -3);
  EXPECT_EQ(Value::shared(Value(7)).to_u64(), 7u);
  EXPECT_EQ(Value::shared(Value(0.5)).to_f64(), 0.5);
  EXPECT_EQ(*Value::shared(Value(false)).if_bool(), false);
  EXPECT_EQ(*Value::shared(Value("x")).if_string(), "x");
  // Sharing a shared value adds no layer: both read the same tree.
  const Value again = Value::shared(shared);
  EXPECT_EQ(&again.as_object(), &shared.as_object());

  using Change = void (*)(Value&);
  const Change changes[] = {
      [](Value& v) { v.as_object().insert_or_assign("id", Value("s2")); },
      [](Value& v) { v.if_object()->erase("items"); },
      [](Value& v) { v.as_object()["extra"] = 1; },
      [](Value& v) { v.as_object().find("items")->as_array().push_back(2); },
  };
  for (const Change& change : changes) {
    Value copy = shared;
    const Value other = shared;
    EXPECT_EQ(&std::as_const(copy).as_object(), &shared.as_object());
    change(copy);
    EXPECT_FALSE(copy == shared);
    EXPECT_NE(&std::as_const(copy).as_object(), &shared.as_object());
    EXPECT_EQ(shared, plain);
    EXPECT_EQ(other, plain);
  }
  Value text = Value::shared(Value("abc"));
  const Value kept = text;
  text.as_string() += "d";
  EXPECT_EQ(text.as_string(), "abcd");
  EXPECT_EQ(kept.as_string(), "abc");
  Value list = Value::shared(Value(Array{1, 2}));
  const Value list_kept = list;
  list.if_array()->pop_back();
  EXPECT_EQ(to_compact(list), "[1]");
  EXPECT_EQ(to_compact(list_kept), "[1,2]");
  // A mutable view of another kind changes nothing and copies nothing.
  Value number = Value::shared(Value(5));
  EXPECT_EQ(number.if_object(), nullptr);
  EXPECT_EQ(number.if_array(), nullptr);
  // The last holder of a tree may change it too.
  Value alone = Value::shared(plain);
  alone.as_object().erase("id");
  EXPECT_EQ(to_compact(alone), R"({"items":[1,-2,0.5,"t",null,true]})");
}


// A text list writes, weighs, sizes and compares as the plain list of its
// texts, through texts added at its end and taken from there (short, long,
// ones that need escapes, the empty text), inside other values too; its one
// holder may change it in place, and a change through a copy's mutable
// accessor reaches that copy alone.
TEST(JsonValue, TextListsWriteAndWeighAsTheirPlainList) {
  const std::string texts[] = {"slide1-2", "", "a \"quoted\" \\ one", "tab\there\n",
                               "a text longer than the values keep in place", "\x01", "last"};
  Value list = Value::text_list(std::make_shared<TextList>());
  Array plain;
  const auto expect_as_plain = [&](const std::string& when) {
    const Value expected(plain);
    EXPECT_EQ(to_compact(list), to_compact(expected)) << when;
    EXPECT_EQ(held_bytes(list), held_bytes(expected)) << when;
    EXPECT_EQ(compact_size(list), compact_size(expected)) << when;
    EXPECT_EQ(list, expected) << when;
    EXPECT_EQ(expected, list) << when;
    EXPECT_EQ(to_pretty(list), to_pretty(expected)) << when;
    const Value within(Object{{"order", list}, {"rest", Array{list, 1}}});
    const Value within_plain(Object{{"order", expected}, {"rest", Array{expected, 1}}});
    EXPECT_EQ(to_compact(within), to_compact(within_plain)) << when;
    EXPECT_EQ(held_bytes(within), held_bytes(within_plain)) << when;
  };
  expect_as_plain("empty");
  for (const std::string& text : texts) {
    ASSERT_NE(list.unshared_text_list(), nullptr);
    list.unshared_text_list()->push_back(text);
    plain.emplace_back(text);
    expect_as_plain("after adding " + text);
  }
  const Value kept = list;
  EXPECT_EQ(list.unshared_text_list(), nullptr);  // `kept` holds it too
  EXPECT_TRUE(list.shares_tree_with(kept));
  list = Value::text_list(std::make_shared<TextList>(Array(kept.as_array())));
  EXPECT_FALSE(list.shares_tree_with(kept));
  expect_as_plain("made from the texts");
  while (!plain.empty()) {
    ASSERT_NE(list.unshared_text_list(), nullptr);
    list.unshared_text_list()->pop_back();
    plain.pop_back();
    expect_as_plain("after taking one away, " + std::to_string(plain.size()) + " left");
  }
  // A change through a copy's mutable accessor makes a list of its own.
  Value copy = kept;
  copy.as_array().pop_back();
  EXPECT_EQ(copy.as_array().size(), std::size(texts) - 1);
  EXPECT_EQ(copy.if_text_list(), nullptr);
  EXPECT_EQ(kept.as_array().size(), std::size(texts));
  EXPECT_EQ(to_compact(copy), to_compact(Value(Array(kept.as_array().begin(), kept.as_array().end() - 1))));
}

// A text list made from texts alone (its list made when first read) and
// changed in its middle writes, weighs and reads as the plain list after each
// change: at its start, its end, between two texts, down to the last one, for
// texts that need escapes and texts longer than a value keeps in place.
struct TextListMiddleStep {
  bool insert = true;
  size_t at = 0;
  std::string text;  // for an insert
};
TEST(JsonValue, TextListsChangedInTheirMiddleStayTheirPlainList) {
  const std::vector<std::string> start = {"slide1", "a \"quoted\" one", "slide3"};
  const TextListMiddleStep steps[] = {
      {true, 1, "slide9"},
      {true, 0, "first"},
      {true, 5, "at the end"},
      {true, 2, "a text longer than the values keep in place"},
      {true, 3, "tab\there"},
      {false, 0, ""},
      {false, 5, ""},
      {false, 2, ""},
      {true, 4, ""},
      {false, 1, ""},
      {false, 0, ""},
      {false, 2, ""},
      {false, 1, ""},
      {false, 0, ""},
      {false, 0, ""},
      {true, 0, "again"},
  };
  for (const bool read_first : {false, true}) {
    Value list = Value::text_list(std::make_shared<TextList>(start));
    Array plain;
    for (const std::string& text : start) plain.emplace_back(text);
    // Read as a list before the changes, or only at the end of them.
    if (read_first) {
      EXPECT_EQ(std::as_const(list).as_array().size(), start.size());
    }
    size_t n = 0;
    for (const TextListMiddleStep& step : steps) {
      const std::string when = (read_first ? "read first, step " : "step ") + std::to_string(n++);
      TextList* in_place = list.unshared_text_list();
      ASSERT_NE(in_place, nullptr) << when;
      if (step.insert) {
        in_place->insert(step.at, step.text);
        plain.insert(plain.begin() + static_cast<std::ptrdiff_t>(step.at), Value(step.text));
      } else {
        in_place->erase(step.at);
        plain.erase(plain.begin() + static_cast<std::ptrdiff_t>(step.at));
      }
      const Value expected(plain);
      EXPECT_EQ(to_compact(list), to_compact(expected)) << when;
      EXPECT_EQ(held_bytes(list), held_bytes(expected)) << when;
      EXPECT_EQ(compact_size(list), compact_size(expected)) << when;
      EXPECT_EQ(list.if_text_list()->size(), plain.size()) << when;
      if (read_first) {
        EXPECT_EQ(list, expected) << when;
      }
    }
    EXPECT_EQ(list, Value(plain));
    EXPECT_EQ(to_pretty(list), to_pretty(Value(plain)));
  }
}

// Texts put in near the start of a list many times over, which moves the
// bytes before them into the room kept before the list and makes that room
// anew as it runs out, and taken out near either end, leave the list its
// plain list.
TEST(JsonValue, TextListsChangedNearTheirStartManyTimesStayTheirPlainList) {
  Value list = Value::text_list(std::make_shared<TextList>(std::vector<std::string>{"slide1", "slide2"}));
  Array plain{Value("slide1"), Value("slide2")};
  for (int round = 0; round < 400; ++round) {
    TextList* in_place = list.unshared_text_list();
    ASSERT_NE(in_place, nullptr);
    const std::string text = round % 7 == 0 ? "a \"quoted\" " + std::to_string(round) : "slide" + std::to_string(round);
    const size_t at = round % 3 == 0 ? 0 : 1;
    in_place->insert(at, text);
    plain.insert(plain.begin() + static_cast<std::ptrdiff_t>(at), Value(text));
    if (round % 4 == 3) {
      const size_t gone = round % 8 == 3 ? 1 : plain.size() - 2;
      in_place->erase(gone);
      plain.erase(plain.begin() + static_cast<std::ptrdiff_t>(gone));
    }
    if (round % 50 == 0 || round == 399) {
      EXPECT_EQ(to_compact(list), to_compact(Value(plain))) << "round " << round;
      EXPECT_EQ(compact_size(list), compact_size(Value(plain))) << "round " << round;
      EXPECT_EQ(held_bytes(list), held_bytes(Value(plain))) << "round " << round;
    }
  }
  EXPECT_EQ(list, Value(plain));
}

}  // namespace
}  // namespace slides::json
