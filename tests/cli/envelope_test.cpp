/*
 * Runs whole sessions over in-memory streams and compares the reply lines byte for byte, so key
 * order, wording and error positions are all pinned. Most tests go through serve, which gives a
 * new session the input bytes, collects what the session writes, and returns the lines after the
 * greeting. No state passes from one call of serve to the next. Tests that look at the greeting or
 * at a failing output work with the session and the sink directly.
 */
#include <gtest/gtest.h>

#include "base/json/write.h"
#include "cli/envelope.h"

namespace slides::cli {
namespace {

// Hands out at most chunk bytes a read, so a test decides where a request line is split. The chunk
// must be at least 1, since a read of 0 bytes is how this source shows its end.
class StringSource : public ByteSource {
 public:
  StringSource(std::string data, size_t chunk) : data_(std::move(data)), chunk_(chunk) {}
  Result<size_t, std::string> read(char* buffer, size_t size) override {
    // pos_ never passes the data's size, so the subtraction cannot wrap.
    size_t n = std::min({size, chunk_, data_.size() - pos_});
    data_.copy(buffer, n, pos_);
    pos_ += n;
    return n;
  }

 private:
  std::string data_;
  size_t chunk_;
  size_t pos_ = 0;
};

class StringSink : public ByteSink {
 public:
  // The limit counts calls of write, not bytes or lines. With 1, the first call passes (0 >= 1 is
  // false) and each later one fails; the default practically never fails.
  explicit StringSink(size_t fail_after_writes = SIZE_MAX) : fail_after_(fail_after_writes) {}
  Result<void, std::string> write(std::string_view bytes) override {
    // The check comes before the append, so a failed write leaves nothing in text.
    if (writes_++ >= fail_after_) return err(std::string("Broken pipe (os error 32)"));
    text.append(bytes);
    return {};
  }
  Result<void, std::string> flush() override {
    ++flushes;
    return {};
  }
  std::string text;
  int flushes = 0;

 private:
  size_t fail_after_;
  size_t writes_ = 0;
};

// The replies after the greeting line.
std::vector<std::string> serve(const std::string& input, size_t chunk = 8192) {
  Session session = new_session();
  StringSource source(input, chunk);
  StringSink sink;
  // An EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value.
  EXPECT_TRUE(run_session(source, sink, session).ok());
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < sink.text.size()) {
    size_t lf = sink.text.find('\n', start);
    // An empty output line is kept as an empty string, so an unwanted reply to a blank request
    // would still change the count the tests check.
    lines.push_back(sink.text.substr(start, lf - start));
    start = lf + 1;
  }
  EXPECT_FALSE(lines.empty());
  if (!lines.empty()) lines.erase(lines.begin());
  return lines;
}

// Builds a request nested exactly depth levels (2 or more): the outer object, depth - 2 arrays and
// the innermost object. For 128, 31 characters of prefix and 126 brackets put the innermost brace
// at column 158, the column the recursion refusal names; 127 still parses.
std::string nested(int depth) {
  std::string s = "{\"op\":\"deck_snapshot\",\"params\":";
  for (int i = 1; i < depth - 1; ++i) s += "[";
  s += "{}";
  for (int i = 1; i < depth - 1; ++i) s += "]";
  return s + "}";
}

TEST(Envelope, EveryRefusalAsWholeLines) {
  // These three prefixes lack the closing brace, so a case can end them with "}" or with a
  // requestId, which sorts after reason.
  const std::string no_op = R"({"code":"invalid-request","ok":false,"reason":"в запросе нет строкового поля op")";
  // The cases take 0 and 9007199254740991 (2^53 - 1) and refuse the next number up; 3.0 and 1e2
  // are refused too, though their values are whole.
  const std::string bad_rev =
      R"({"code":"invalid-request","ok":false,"reason":"поле expectedRevision конверта — целое неотрицательное число")";
  // With no deck open, this refusal shows that a request got past the envelope checks.
  const std::string no_deck = R"({"code":"no-deck","ok":false,"reason":"open or create a deck first")";
  const std::pair<std::string, std::string> cases[] = {
      {"ab\xFF\n", R"({"code":"invalid-request","ok":false,"reason":"строка запроса не UTF-8: invalid utf-8 sequence of 1 bytes from index 2"})"},
      {"{\"op\":\"\xE2\x82", R"({"code":"invalid-request","ok":false,"reason":"строка запроса не UTF-8: incomplete utf-8 byte sequence from index 7"})"},
      {"\xEF\xBB\xBF{\"op\":\"deck_snapshot\"}\n", R"({"code":"invalid-request","ok":false,"reason":"строка запроса не JSON: expected value at line 1 column 1"})"},
      {"{} {}\n", R"({"code":"invalid-request","ok":false,"reason":"строка запроса не JSON: trailing characters at line 1 column 4"})"},
      {"  {\"op\":\n", R"({"code":"invalid-request","ok":false,"reason":"строка запроса не JSON: EOF while parsing a value at line 1 column 6"})"},
      {nested(127) + "\n", no_deck + "}"},
      {nested(128) + "\n", R"({"code":"invalid-request","ok":false,"reason":"строка запроса не JSON: recursion limit exceeded at line 1 column 158"})"},
      {"[]\n", no_op + "}"},
      {"5\n", no_op + "}"},
      {R"({"op":5,"requestId":"r1"})" "\n", no_op + R"(,"requestId":"r1"})"},
      {R"({"requestId":true})" "\n", no_op + "}"},
      {R"({"requestId":{}})" "\n", no_op + "}"},
      {R"({"op":"deck_snapshot","requestId":7})" "\n", no_deck + R"(,"requestId":7})"},
      {R"({"op":"deck_snapshot","requestId":"7"})" "\n", no_deck + R"(,"requestId":"7"})"},
      {R"({"op":"deck_snapshot","requestId":1.5})" "\n", no_deck + R"(,"requestId":1.5})"},
      {R"({"op":"deck_snapshot","requestId":1,"requestId":2})" "\n", no_deck + R"(,"requestId":2})"},
      {R"({"op":"nope","requestId":1})" "\n", R"({"code":"unknown-operation","ok":false,"reason":"operation nope is not in the contract","requestId":1})"},
      {R"({"op":"Deck_Snapshot"})" "\n", R"({"code":"unknown-operation","ok":false,"reason":"operation Deck_Snapshot is not in the contract"})"},
      {R"({"op":"deck_snapshot","author":""})" "\n", R"({"code":"invalid-request","ok":false,"reason":"поле author конверта — непустая строка"})"},
      {R"({"op":"deck_snapshot","author":7,"requestId":3})" "\n", R"({"code":"invalid-request","ok":false,"reason":"поле author конверта — непустая строка","requestId":3})"},
      {R"({"op":"deck_snapshot","author":" "})" "\n", no_deck + "}"},
      // A missing op wins over a wrong author or revision.
      {R"({"author":"","expectedRevision":-1})" "\n", no_op + "}"},
      {R"({"op":"slide_add","author":"","expectedRevision":-1})" "\n", R"({"code":"invalid-request","ok":false,"reason":"поле author конверта — непустая строка"})"},
      {R"({"op":"slide_add","expectedRevision":3.0})" "\n", bad_rev + "}"},
      {R"({"op":"slide_add","expectedRevision":1e2})" "\n", bad_rev + "}"},
      {R"({"op":"slide_add","expectedRevision":-1})" "\n", bad_rev + "}"},
      {R"({"op":"slide_add","expectedRevision":9007199254740992})" "\n", bad_rev + "}"},
      {R"({"op":"slide_add","expectedRevision":"3"})" "\n", bad_rev + "}"},
      {R"({"op":"slide_add","expectedRevision":null,"requestId":"q"})" "\n", bad_rev + R"(,"requestId":"q"})"},
      {R"({"op":"slide_add","expectedRevision":9007199254740991})" "\n", no_deck + "}"},
      {R"({"op":"slide_add","expectedRevision":0})" "\r\n", no_deck + "}"},
      {R"({"op":"slide_add","params":[1,2]})", no_deck + "}"},
  };
  for (const auto& [line, reply] : cases) {
    auto replies = serve(line);
    // Stops before replies[0] is read from an empty list; PrintToString keeps bytes that are not
    // UTF-8 legible in the message.
    ASSERT_EQ(replies.size(), 1u) << ::testing::PrintToString(line);
    EXPECT_EQ(replies[0], reply) << ::testing::PrintToString(line);
  }
}

TEST(Envelope, BlankLinesGetNoReplyAndCrLfActsLikeLf) {
  // Four blank lines, one holding only the wide space U+3000, then the same request ended by CR
  // LF, by LF and by the end of input.
  auto replies = serve("\n   \t\n\r\n\u3000\n{\"op\":\"x\"}\r\n{\"op\":\"x\"}\n{\"op\":\"x\"}");
  ASSERT_EQ(replies.size(), 3u);
  EXPECT_EQ(replies[0], replies[1]);
  EXPECT_EQ(replies[1], replies[2]);
}

TEST(Envelope, LinesLongerThanTheBufferAndSplitReads) {
  // The line is over three times the largest chunk used below, so each chunk size needs several
  // reads to deliver it.
  std::string big = "{\"op\":\"x\",\"params\":\"" + std::string(3 * 8192 + 17, 'a') + "\"}\n";
  const std::string expected = R"({"code":"unknown-operation","ok":false,"reason":"operation x is not in the contract"})";
  for (size_t chunk : {1ul, 7ul, 8192ul}) {
    // The blank line between the two requests adds no reply, hence two.
    auto replies = serve(big + "\n" + big, chunk);
    ASSERT_EQ(replies.size(), 2u) << chunk;
    EXPECT_EQ(replies[0], expected);
    EXPECT_EQ(replies[1], expected);
  }
}

TEST(Envelope, GreetingAndSuccessReplyKeys) {
  Session session = new_session();
  EXPECT_FALSE(session_greeting(session).contains("documentKey"));
  session.document_key = "doc-00000000000000000000000000000001";
  json::Object greeting = session_greeting(session);
  std::vector<std::string> keys;
  for (const auto& [k, v] : greeting) keys.push_back(k);
  // The greeting iterates in key order, so documentKey comes first once the session has one.
  EXPECT_EQ(keys, (std::vector<std::string>{"documentKey", "implemented", "kind", "operations", "protocol",
                                            "refusalCodes"}));
  // Changes whenever an operation joins or leaves the implemented list.
  EXPECT_EQ(greeting.find("implemented")->as_array().size(), 131u);
}

TEST(Envelope, OutputErrorEndsTheSession) {
  Session session = new_session();
  StringSource source("{\"op\":\"x\"}\n{\"op\":\"x\"}\n", 8192);
  StringSink sink(1);  // the greeting goes out, the first reply fails
  auto ended = run_session(source, sink, session);
  ASSERT_FALSE(ended.ok());
  EXPECT_EQ(ended.error(), "Broken pipe (os error 32)");
  // Only the greeting's line end is there: the failed reply left no partial line.
  EXPECT_EQ(std::count(sink.text.begin(), sink.text.end(), '\n'), 1);
}

}  // namespace
}  // namespace slides::cli
