// Drives a session with sequences of element, property, text and slide
// operations built from the input bytes: valid requests, near misses and raw
// fragments, with undo, redo and batches among them (now and then one of more
// steps than a batch may hold). Nothing may crash, every request gets a
// reply, a refusal leaves the deck as it was, and the deck always reads back
// from its own snapshot.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "base/json/write.h"
#include "cli/envelope.h"
#include "cli/session.h"
#include "document/request.h"
#include "model/deck_json.h"

namespace {

using namespace slides;

// Hands out the input one byte at a time. Once the bytes run out, next() gives 0, so a request
// begun on the last byte can still be finished. The data is only pointed to and must outlive the
// object.
class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
  // A short run of the input as text for a raw fragment.
  std::string text(size_t most) {
    std::string out;
    // The first byte sets the length: with most at 24, a byte of 30 gives 30 % 25 = 5 characters.
    // The loop also stops when the input ends, so a short input gives a shorter text, not one
    // padded with zero characters.
    size_t n = next() % (most + 1);
    while (n-- > 0 && !empty()) out += static_cast<char>(next());
    return out;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

constexpr std::string_view kSlides[] = {"slide2", "slide3", "slide9", "5", "null"};
constexpr std::string_view kElements[] = {"slide2-2", "slide2-3", "slide3-2", "slide3-4", "slide3-5", "x"};
// Each entry is JSON text that goes into a request as it stands, so strings carry their own quotes
// and the same value may land in a number, a flag or an object parameter. The last two are the
// largest int64_t and the largest uint64_t; the second does not fit a signed 64-bit integer.
constexpr std::string_view kValues[] = {"0",    "1",     "-1",   "2.5",  "100", "101",   "true",  "null",
                                        "\"\"", "\"a\"", "[]",   "{}",   "1e300", "\"#abc\"", "\"accent1\"",
                                        "9223372036854775807", "18446744073709551615"};
constexpr std::string_view kSnapshots[] = {
    R"({"kind":"shape","preset":"rect","transform":{"x":0,"y":0,"width":100,"height":100,"rotation":0},"fill":null,"text":"ab","runs":[{"text":"a","bold":true},{"text":"b"}],"groupId":"g"})",
    R"({"kind":"text","transform":{"x":5,"y":5,"width":50,"height":50,"rotation":45},"text":"t","placeholder":"title","style":{"fontFamily":"Arial","fontSize":20,"color":"#000000"},"groupId":"g"})",
    R"({"kind":"ink","transform":{"x":0,"y":0,"width":10,"height":10,"rotation":0},"path":{"width":10,"height":10},"points":[{"x":0,"y":0},{"x":10,"y":10}],"color":"dk1","width":9525})",
    R"({"kind":"table","transform":{"x":0,"y":0,"width":200,"height":100,"rotation":0},"columns":[100,100],"rows":[{"height":100,"cells":[{"text":"a","gridSpan":2},{"text":"","hMerge":true}]}],"firstRow":true,"bandRow":false})",
    R"({"kind":"opaque","transform":{"x":0,"y":0,"width":10,"height":10,"rotation":0},"part":"chart","shapes":[]})",
    R"({"kind":"shape","preset":"line","transform":{"x":0,"y":0,"width":0,"height":10,"rotation":0},"fill":null,"text":"","lineHead":{"kind":"arrow","width":"sm","length":"lg"}})",
};
constexpr std::string_view kDirections[] = {"front", "back", "forward", "backward", "up"};
constexpr std::string_view kGradient =
    R"({"angle":45,"scaled":true,"stops":[{"position":0,"color":"#FF0000"},{"position":100,"color":"accent2","alpha":50}]})";

// Any byte gives a valid index: with the five slides, byte 7 picks 7 % 5 = 2, which is slide9. The
// list must not be empty, as its size is the divisor. When the input has run out, the first entry
// is picked.
std::string pick(Bytes& in, std::span<const std::string_view> list) { return std::string(list[in.next() % list.size()]); }

// 5 and null go out bare, as a JSON number and a JSON null, so that ids that are not strings are
// tried too.
std::string quoted(std::string_view id) { return id == "5" || id == "null" ? std::string(id) : "\"" + std::string(id) + "\""; }

// One request line for the next operation the input chooses.
std::string next_request(Bytes& in) {
  // These three picks are made for every request, even where the operation leaves some unused, so
  // the fourth byte always chooses the operation. Bytes 0, 0, 1, 4 give slide2, slide2-2, the
  // value 1 and then case 4, an element_remove that ignores the value.
  const std::string slide = quoted(pick(in, kSlides));
  const std::string element = quoted(pick(in, kElements));
  const std::string value = pick(in, kValues);
  const std::string target = "\"slideId\":" + slide + ",\"elementId\":" + element;
  std::string op;
  std::string params;
  // Cases 0 to 30 take every remainder but 31, which falls to the raw fragment. A new case would
  // use up that remainder unless the divisor grows with it.
  switch (in.next() % 32) {
    case 0: op = "element_insert"; params = "{\"slideId\":" + slide + ",\"element\":" + pick(in, kSnapshots) + "}"; break;
    case 1: op = "element_update"; params = "{" + target + ",\"text\":" + value + "}"; break;
    case 2: op = "element_update"; params = "{" + target + ",\"transform\":{\"x\":" + value + "},\"fill\":\"#123\"}"; break;
    case 3: op = "elements_update"; params = "{\"slideId\":" + slide + ",\"updates\":[{\"elementId\":" + element + ",\"line\":{\"width\":" + value + "}}]}"; break;
    case 4: op = "element_remove"; params = "{" + target + "}"; break;
    case 5: op = "elements_remove"; params = "{\"slideId\":" + slide + ",\"elementIds\":[" + element + "]}"; break;
    case 6: op = "element_paste"; params = "{\"slideId\":" + slide + ",\"elements\":[" + pick(in, kSnapshots) + "," + pick(in, kSnapshots) + "]}"; break;
    case 7: op = "element_arrange"; params = "{" + target + ",\"to\":\"" + pick(in, kDirections) + "\"}"; break;
    case 8: op = "element_alt_text"; params = "{" + target + ",\"altText\":" + value + "}"; break;
    case 9: op = "element_visibility"; params = "{" + target + ",\"hidden\":" + value + "}"; break;
    case 10: op = "element_lock"; params = "{" + target + ",\"noSelect\":" + value + "}"; break;
    case 11: op = "slide_duplicate"; params = "{\"slideId\":" + slide + "}"; break;
    case 12: op = "slide_reorder"; params = "{\"slideId\":" + slide + ",\"index\":" + value + "}"; break;
    case 13: op = "slide_paste"; params = "{\"slides\":[{\"layoutId\":\"title\",\"elements\":[" + pick(in, kSnapshots) + "],\"notes\":\"\",\"hidden\":false,\"transition\":{\"kind\":\"fade\",\"duration\":1}}]}"; break;
    case 14: op = "slide_advance"; params = "{\"slideId\":" + slide + ",\"after\":" + value + "}"; break;
    case 15: op = "show_settings"; params = "{\"loop\":" + value + ",\"range\":{\"from\":1,\"to\":" + value + "}}"; break;
    case 16: op = "text_body_set"; params = "{\"slideId\":" + slide + ",\"elementIds\":[" + element + "],\"body\":{\"wrap\":" + value + ",\"autofit\":\"shrink\"}}"; break;
    case 17: op = "shape_fill_alpha"; params = "{" + target + ",\"transparency\":" + value + "}"; break;
    case 18: op = "shape_line_alpha"; params = "{" + target + ",\"transparency\":" + value + "}"; break;
    case 19: op = "shape_gradient_fill"; params = "{" + target + ",\"gradient\":" + (in.next() & 1 ? std::string(kGradient) : value) + "}"; break;
    case 20: op = "shape_gradient_line"; params = "{" + target + ",\"gradient\":" + (in.next() & 1 ? std::string(kGradient) : value) + "}"; break;
    case 21: op = "text_gradient_fill"; params = "{" + target + ",\"gradient\":" + (in.next() & 1 ? std::string(kGradient) : value) + "}"; break;
    case 22: op = "shape_style"; params = "{\"slideId\":" + slide + ",\"elementIds\":[" + element + "],\"style\":" + value + "}"; break;
    case 23: op = "shape_geometry"; params = "{" + target + ",\"preset\":" + (in.next() & 1 ? "\"ellipse\"" : value) + "}"; break;
    case 24: op = "text_outline"; params = "{" + target + ",\"line\":{\"width\":" + value + ",\"color\":" + value + "}}"; break;
    case 25: op = "text_effects"; params = "{" + target + ",\"effects\":{\"glow\":{\"color\":\"accent1\",\"alpha\":" + value + ",\"radius\":5}}}"; break;
    case 26: op = "history_undo"; params = "{}"; break;
    case 27: op = "history_redo"; params = "{}"; break;
    case 28: op = "history_batch"; params = "{\"steps\":[{\"op\":\"element_remove\",\"params\":{" + target + "}},{\"op\":\"slide_duplicate\",\"params\":{\"slideId\":" + slide + "}}]}"; break;
    case 29: op = "text_splice"; params = "{" + target + ",\"at\":" + value + ",\"insert\":" + (in.next() & 1 ? std::string("\"ab\"") : value) + (in.next() & 1 ? ",\"remove\":1" : "") + (in.next() & 1 ? ",\"fresh\":true" : "") + "}"; break;
    case 30:
      // Now and then a batch one step longer than a batch may be (refused before any step runs).
      op = "history_batch";
      if (in.next() == 0xA5) {
        params = "{\"steps\":[";
        // The loop runs up to and including the limit, so it writes kMaxBatchSteps + 1 steps; with
        // < the batch would be just within the limit. The first step goes without a comma, which
        // keeps the array valid JSON.
        for (size_t i = 0; i <= document::kMaxBatchSteps; ++i) params += i == 0 ? "{\"op\":\"slide_hide\"}" : ",{\"op\":\"slide_hide\"}";
        params += "]}";
      } else {
        // The second step inserts at 1, just after the x that the first put at 0. In an empty text
        // that position exists only once the first step has run, so the batch tests that steps see
        // each other's results.
        params = "{\"steps\":[{\"op\":\"text_splice\",\"params\":{" + target + ",\"at\":0,\"insert\":\"x\"}},{\"op\":\"text_splice\",\"params\":{" + target + ",\"at\":1,\"insert\":\"y\"}}]}";
      }
      break;
    // The raw text stands inside the params object after the ids, so it can add members, close the
    // object early or leave the line malformed.
    default: op = "element_update"; params = "{" + target + "," + in.text(24) + "}"; break;
  }
  return "{\"op\":\"" + op + "\",\"params\":" + params + "}";
}

// Gives the deck as compact JSON, which the caller compares as plain text to see whether anything
// changed. It aborts when the reply has no deck or the model cannot read that deck, so each call
// is also the read-back check.
std::string deck_text(cli::Session& session) {
  json::Object reply = cli::handle_request_line(R"({"op":"deck_snapshot"})", session);
  const json::Value* deck = reply.find("deck");
  if (deck == nullptr) std::abort();
  if (!model::deck_from_json_value(*deck).ok()) std::abort();
  return json::to_compact(*deck);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes in(data, size);
  cli::Session session = cli::new_session();
  cli::handle_request_line(R"({"op":"deck_new"})", session);
  cli::handle_request_line(R"({"op":"slide_add"})", session);
  std::string deck = deck_text(session);
  // The input is tested only between requests. The limit of 64 bounds the time a long input can
  // take.
  for (int steps = 0; steps < 64 && !in.empty(); ++steps) {
    json::Object reply = cli::handle_request_line(next_request(in), session);
    const json::Value* ok = reply.find("ok");
    if (ok == nullptr || !ok->is_bool()) std::abort();
    // Taken before ok is looked at, so the deck is read back after refusals as well as successes.
    std::string now = deck_text(session);
    if (!ok->as_bool() && now != deck) std::abort();
    deck = std::move(now);
  }
  return 0;
}
