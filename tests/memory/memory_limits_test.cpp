// A session whose requests run out of memory. Each request that cannot have the
// memory it needs is refused with the memory refusal, the document, its
// history and the source package stay exactly as they were, and the session
// goes on serving.
//
// Two ways of running out: a child process under an address-space limit
// (RLIMIT_AS) meets requests that need far more than the limit leaves; and,
// for every request kind, each allocation the request makes is made to fail
// in turn, so that every point at which a request can fail is seen to be
// undone.
//
// Every save is checked as in the other test programs (support/save_checks.h).
//
// The program replaces the allocation functions (for the failures it makes,
// and because under AddressSanitizer operator new would end the process rather
// than throw); it is a program of its own so that no other test runs with them.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>
#include <string_view>

#include "base/base64.h"
#include "base/format.h"
#include "base/json/parse.h"
#include "base/json/write.h"
#include "cli/envelope.h"
#include "cli/session.h"
#include "model/json_write.h"
#include "opc/package.h"
#include "pptx/read/fixture.h"
#include "pptx/write/save.h"
#include "support/macro_deck.h"
#include "support/save_checks.h"

namespace {

// Allocations through the throwing operator new are counted; the one whose
// number is g_fail_at (none when 0) fails. The non-throwing forms are never
// made to fail: their callers (a sort's scratch buffer) carry on without.
std::atomic<uint64_t> g_allocations{0};
std::atomic<uint64_t> g_fail_at{0};

void* allocate(std::size_t size) {
  const uint64_t n = g_allocations.fetch_add(1, std::memory_order_relaxed) + 1;
  if (n == g_fail_at.load(std::memory_order_relaxed)) throw std::bad_alloc();
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void* allocate_aligned(std::size_t size, std::align_val_t alignment) {
  const uint64_t n = g_allocations.fetch_add(1, std::memory_order_relaxed) + 1;
  if (n == g_fail_at.load(std::memory_order_relaxed)) throw std::bad_alloc();
  void* block = nullptr;
  const size_t align = std::max(sizeof(void*), static_cast<size_t>(alignment));
  if (posix_memalign(&block, align, size == 0 ? 1 : size) != 0) throw std::bad_alloc();
  return block;
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) { return allocate_aligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return allocate_aligned(size, a); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size == 0 ? 1 : size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size == 0 ? 1 : size); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  void* block = nullptr;
  const size_t align = std::max(sizeof(void*), static_cast<size_t>(a));
  return posix_memalign(&block, align, size == 0 ? 1 : size) == 0 ? block : nullptr;
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t& tag) noexcept {
  return operator new(size, a, tag);
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }

// Under AddressSanitizer an allocation the limit refuses returns nothing (and
// so throws above) instead of ending the process; freed memory is held back
// only briefly, so that it does not use up the limit.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1:quarantine_size_mb=16"; }

// AddressSanitizer reserves its shadow memory up front and maps more as it
// goes: under an address-space limit it ends the process by itself. The limit
// is tried in builds without it; the failing allocations run in every build.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

namespace slides::cli {
namespace {

// ---- a session with unsaved work ----------------------------------------------

json::Value answer(Session& session, std::string_view line) {
  std::string reply;
  answer_raw_line(std::string(line) + "\n", session, reply);
  auto value = json::parse(reply);
  return value.ok() ? value.value() : json::Value(nullptr);
}

std::string code_of(const json::Value& reply) {
  const json::Value* code = reply.get("code");
  return code != nullptr && code->is_string() ? code->as_string() : "ok";
}

std::string open_line(std::string_view name, std::string_view bytes) {
  json::Object params{{"name", json::Value(name)}, {"data", json::Value(base64::encode(bytes))}};
  return json::to_compact(
      json::Value(json::Object{{"op", json::Value("deck_open")}, {"params", json::Value(std::move(params))}}));
}

std::string zip_of(const pptx::testing::DeckFixture& fixture) {
  auto zip = opc::package_to_zip(fixture.package());
  return zip.ok() ? zip.value() : std::string();
}

std::string shape_json(std::string_view text) {
  return fill(R"({"kind":"shape","preset":"rect","transform":{"x":0,"y":0,"width":914400,"height":914400,"rotation":0},"fill":null,"text":{}})",
              json::to_compact(json::Value(text)));
}

// The "id" of the reply's record under `key`.
std::string id_in(const json::Value& reply, std::string_view key) {
  const json::Value* record = reply.get(key);
  const json::Value* id = record != nullptr ? record->get("id") : nullptr;
  EXPECT_TRUE(id != nullptr && id->is_string()) << json::to_compact(reply).substr(0, 300);
  return id != nullptr && id->is_string() ? id->as_string() : std::string();
}

// A session that opened a package and holds unsaved work: a new slide with a
// shape, typing in it (one step, still open for more), and speaker notes.
struct Work {
  Session session = new_session();
  std::string first;  // the package's own slide
  std::string added;  // the new slide
  std::string shape;  // the shape on it

  explicit Work(const std::string& package = zip_of(pptx::testing::DeckFixture()), bool macros = false) {
    session.macros_enabled = macros;
    expect_ok(open_line(macros ? "macros.pptm" : "deck.pptx", package));
    first = session.document.deck->slides.front().id;
    added = id_in(answer(session, R"({"op":"slide_add"})"), "slide");
    shape = id_in(answer(session, fill(R"({"op":"element_insert","params":{"slideId":"{}","element":{}}})", added,
                                       shape_json("Hello"))),
                  "element");
    expect_ok(fill(R"({"op":"text_splice","params":{"slideId":"{}","elementId":"{}","at":5,"insert":"!"}})", added,
                   shape));
    expect_ok(fill(R"({"op":"notes_set","params":{"slideId":"{}","notes":"unsaved"}})", first));
  }

  void expect_ok(const std::string& line) {
    json::Value reply = answer(session, line);
    EXPECT_EQ(code_of(reply), "ok") << line.substr(0, 200) << " → " << json::to_compact(reply).substr(0, 300);
  }
};

// Everything of a session that a request may change, as text.
std::string state_of(const Session& s) {
  const document::CoreDocument& d = s.document;
  std::string out = d.deck ? json::to_compact(model::to_json(*d.deck)) : "no deck";
  auto entries = [&out](const std::vector<document::HistoryEntry>& stack) {
    for (const auto& entry : stack) {
      out += fill(" [{} {}", entry.rev, entry.author.value_or("-"));
      if (const auto* splice = std::get_if<document::change::TextSplice>(&entry.change.kind)) {
        out += fill(" splice {} {} +{} -{} {}", splice->elementId, splice->start, splice->inserted, splice->removed,
                    splice->hasCopies ? "states" : "text");
      }
      out += "]";
    }
    out += " |";
  };
  entries(d.undo);
  entries(d.redo);
  out += fill(" next {} media {} {}", d.next_id, d.next_media_number, d.media.size());
  for (const auto& [k, v] : d.element_counters) out += fill(" c {}={}", k, v);
  for (const auto& [k, v] : d.element_origins) out += fill(" o {}={}", k, v);
  for (const auto& [k, v] : d.media_durations) out += fill(" m {}={}", k, v);
  if (d.revisions) {
    for (const auto& [k, v] : d.revisions->slideRevisions) out += fill(" r {}={}", k, v);
    for (const auto& [k, v] : d.revisions->snapshot.slides) out += fill(" s {}={}", k, v.size());
  }
  out += fill(" key {} source {} warnings {}", s.document_key.value_or("-"),
              s.source ? s.source->bytes.size() : 0, s.load_warnings.size());
  if (s.source) out += fill(" sourcehash {}", std::hash<std::string>()(s.source->bytes));
  for (const auto& [k, v] : s.change_history.keys) out += fill(" k {}={}", k, v);
  for (const auto& [k, v] : s.change_history.slides) out += fill(" ks {}={}", k, v);
  out += s.text_history.initialised ? " texts" : " no texts";
  out += fill(" held {}", s.text_history.held);
  std::vector<std::string> texts;
  for (const auto& [k, list] : s.text_history.texts) {
    std::string t = k + ":";
    for (size_t i = 0; i < list.entries.size(); ++i) {
      t += fill("{}/{},", list.entries[i].revision, text_at(list, i));
    }
    texts.push_back(t);
  }
  std::sort(texts.begin(), texts.end());
  for (const auto& t : texts) out += " " + t;
  return out;
}

// ---- requests under an address-space limit ------------------------------------

// The bytes of address space the process has mapped.
size_t mapped_bytes() {
  FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return 0;
  char line[256];
  unsigned long kb = 0;
  while (std::fgets(line, sizeof line, status) != nullptr) {
    if (std::sscanf(line, "VmSize: %lu kB", &kb) == 1) break;
  }
  std::fclose(status);
  return static_cast<size_t>(kb) * 1024;
}

// Runs `body` in a child process and gives its exit status (0 when all went
// well; the child says what did not on standard error).
int in_child(const std::function<int()>& body) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    int status = 1;
    try {
      status = body();
    } catch (...) {
      std::fprintf(stderr, "the child ended by an exception\n");
    }
    std::fflush(nullptr);
    _exit(status);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Limits the address space to what is mapped now and `room` more (the soft
// limit only, so that it can be lifted again).
bool limit_room(size_t room) {
  struct rlimit limit {};
  if (getrlimit(RLIMIT_AS, &limit) != 0) return false;
  limit.rlim_cur = mapped_bytes() + room;
  return setrlimit(RLIMIT_AS, &limit) == 0;
}

void lift_limit() {
  struct rlimit limit {};
  getrlimit(RLIMIT_AS, &limit);
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_AS, &limit);
}

// A slide of `shapes` text shapes: its XML is some ten megabytes per 30,000
// shapes, its model and the snapshot of it several times that.
std::string crowded_package(int shapes) {
  pptx::testing::DeckFixture fixture;
  std::string tree;
  for (int i = 0; i < shapes; ++i) {
    tree += fill(
        R"(<p:sp><p:nvSpPr><p:cNvPr id="{}" name="Shape {}"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm><a:off x="{}" y="0"/><a:ext cx="10" cy="10"/></a:xfrm><a:prstGeom prst="rect"/></p:spPr><p:txBody><a:bodyPr/><a:p><a:r><a:t>Shape text {}</a:t></a:r></a:p></p:txBody></p:sp>)",
        i + 2, i, i, i);
  }
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(tree);
  return zip_of(fixture);
}

constexpr std::string_view kBigMacro = R"(
Sub Big()
  Dim s As String
  s = String(300000000, "x")
  ActivePresentation.Slides(1).Shapes(1).TextFrame.TextRange.Text = s
End Sub
)";

TEST(MemoryLimit, RequestsThatNeedMoreThanTheLimitAreRefusedAndUndone) {
  if (kAddressSanitizer) GTEST_SKIP() << "AddressSanitizer does not run under an address-space limit";
  constexpr size_t kMiB = size_t{1} << 20;
  struct Case {
    const char* name;
    bool macros;
    // Extra work of the session before the limit, and the hostile line.
    std::function<std::string(Work&)> prepare;
    size_t room;
  };
  const Case cases[] = {
      {"deck_open of a package whose reading needs more", false,
       [](Work&) { return open_line("crowded.pptx", crowded_package(60000)); }, 48 * kMiB},
      {"history_batch copying a large slide again and again", false,
       [](Work& w) {
         w.expect_ok(fill(R"({"op":"element_update","params":{"slideId":"{}","elementId":"{}","text":{}}})", w.added,
                          w.shape, json::to_compact(json::Value(std::string(4 * kMiB, 'a')))));
         std::string steps;
         for (int i = 0; i < 60; ++i) steps += slides::fill(R"({}{"op":"slide_duplicate","params":{"slideId":"{}"}})", i ? "," : "", w.added);
         return fill(R"({"op":"history_batch","params":{"steps":[{}]}})", steps);
       },
       64 * kMiB},
      {"text_splice of a long insert", false,
       [](Work& w) {
         return fill(R"({"op":"text_splice","params":{"slideId":"{}","elementId":"{}","at":0,"insert":{}}})", w.added,
                     w.shape, json::to_compact(json::Value(std::string(24 * kMiB, 'b'))));
       },
       64 * kMiB},
      {"deck_save of a deck larger than the limit allows", false,
       [](Work& w) {
         w.expect_ok(fill(R"({"op":"element_update","params":{"slideId":"{}","elementId":"{}","text":{}}})", w.added,
                          w.shape, json::to_compact(json::Value(std::string(8 * kMiB, 'c')))));
         return std::string(R"({"op":"deck_save"})");
       },
       24 * kMiB},
      {"macro_run of a macro building a long text", true,
       [](Work& w) {
         json::Value listed = answer(w.session, R"({"op":"macro_list"})");
         const std::string sha = listed.get("project")->get("sha256")->as_string();
         return fill(R"({"op":"macro_run","params":{"macro":"Tools.Big","grant":"{}"}})", sha);
       },
       64 * kMiB},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int status = in_child([&c]() -> int {
      const std::string package =
          c.macros ? testing::macro_deck({testing::macro_module("Tools", kBigMacro)}) : zip_of(pptx::testing::DeckFixture());
      Work work(package, c.macros);
      const std::string line = c.prepare(work);
      const std::string before = state_of(work.session);
      if (!limit_room(c.room)) return 2;
      json::Value refused = answer(work.session, line);
      // Still under the limit, the session serves what fits.
      json::Value state = answer(work.session, R"({"op":"history_state"})");
      lift_limit();
      int failures = 0;
      auto check = [&failures](bool ok, const std::string& what) {
        if (!ok) {
          std::fprintf(stderr, "%s\n", what.substr(0, 2000).c_str());
          ++failures;
        }
      };
      check(code_of(refused) == kOutOfMemoryCode, "refused with " + json::to_compact(refused).substr(0, 500));
      check(code_of(state) == "ok", "history_state under the limit: " + json::to_compact(state));
      check(state_of(work.session) == before, "the state changed:\n" + before.substr(0, 1500) + "\n" +
                                                  state_of(work.session).substr(0, 1500));
      // The unsaved work is still the session's to undo.
      check(code_of(answer(work.session, R"({"op":"history_undo"})")) == "ok", "undo after the refusal");
      return failures == 0 ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
  }
}

// ---- every allocation of a request failing in turn ----------------------------

// Runs `line` on the session with its k-th allocation failing, for every k
// (every one of the first few hundred, then ever wider apart) until the
// request gets through. Each failure must leave the state as it was; the
// request that gets through must leave what a session without failures left.
void fail_each_allocation(const std::function<Work()>& make, const std::string& name,
                          const std::function<std::string(Work&)>& line_of) {
  SCOPED_TRACE(name);
  Work control = make();
  const std::string control_line = line_of(control);
  json::Value control_reply = answer(control.session, control_line);
  ASSERT_EQ(code_of(control_reply), "ok") << json::to_compact(control_reply).substr(0, 500);

  Work work = make();
  const std::string line = line_of(work);
  const std::string before = state_of(work.session);
  uint64_t k = 1;
  const std::string raw = line + "\n";
  for (;;) {
    std::string written;
    g_fail_at = g_allocations.load() + k;
    answer_raw_line(raw, work.session, written);
    g_fail_at = 0;
    auto parsed = json::parse(written);
    ASSERT_TRUE(parsed.ok()) << written;
    const json::Value reply = std::move(parsed).value();
    if (code_of(reply) != kOutOfMemoryCode) {
      EXPECT_EQ(code_of(reply), "ok") << "at allocation " << k << ": " << json::to_compact(reply).substr(0, 500);
      // The request allocates on its way: failures were seen before it got through.
      EXPECT_GT(k, 20u);
      break;
    }
    const std::string after = state_of(work.session);
    if (after != before) {
      ADD_FAILURE() << "allocation " << k << " failing left the state changed:\n"
                    << before.substr(0, 3000) << "\n"
                    << after.substr(0, 3000);
      return;
    }
    k += k < 400 ? 1 : k / 64;
  }
  // The request that got through did what it does without failures; so does
  // everything after it.
  auto same = [&](std::string_view next) {
    json::Value a = answer(work.session, next);
    json::Value b = answer(control.session, next);
    a.as_object().erase("documentKey");
    b.as_object().erase("documentKey");
    EXPECT_EQ(json::to_compact(a).substr(0, 3000), json::to_compact(b).substr(0, 3000)) << next;
  };
  same(R"({"op":"deck_snapshot"})");
  same(R"({"op":"history_state"})");
  same(R"({"op":"history_undo"})");
  same(R"({"op":"history_undo"})");
  same(R"({"op":"history_redo"})");
  same(R"({"op":"deck_snapshot"})");
}

TEST(MemoryLimit, EveryAllocationOfARequestMayFailAndIsUndone) {
  const auto plain = [] { return Work(); };
  struct Case {
    const char* name;
    std::function<std::string(Work&)> line;
  };
  const Case cases[] = {
      {"slide_add", [](Work&) { return std::string(R"({"op":"slide_add"})"); }},
      {"notes_set", [](Work& w) { return fill(R"({"op":"notes_set","params":{"slideId":"{}","notes":"again"}})", w.first); }},
      {"element_update",
       [](Work& w) {
         return fill(R"({"op":"element_update","params":{"slideId":"{}","elementId":"{}","fill":"#112233","text":"Other"}})",
                     w.added, w.shape);
       }},
      {"text_splice joining the open step",
       [](Work& w) {
         w.expect_ok(fill(R"({"op":"text_splice","params":{"slideId":"{}","elementId":"{}","at":6,"insert":"?"}})",
                          w.added, w.shape));
         return fill(R"({"op":"text_splice","params":{"slideId":"{}","elementId":"{}","at":7,"insert":"!"}})", w.added,
                     w.shape);
       }},
      {"text_splice starting a step",
       [](Work& w) {
         return fill(R"({"op":"text_splice","params":{"slideId":"{}","elementId":"{}","at":0,"insert":"<","fresh":true}})",
                     w.added, w.shape);
       }},
      {"history_undo", [](Work&) { return std::string(R"({"op":"history_undo"})"); }},
      {"history_redo",
       [](Work& w) {
         w.expect_ok(R"({"op":"history_undo"})");
         return std::string(R"({"op":"history_redo"})");
       }},
      {"history_batch",
       [](Work& w) {
         return fill(
             R"({"op":"history_batch","params":{"steps":[{"op":"slide_add"},{"op":"element_insert","params":{"slideId":{"$ref":"0.slide.id"},"element":{}}},{"op":"notes_set","params":{"slideId":"{}","notes":"batch"}}]}})",
             shape_json("new"), w.first);
       }},
      {"slide_duplicate", [](Work& w) { return fill(R"({"op":"slide_duplicate","params":{"slideId":"{}"}})", w.added); }},
      {"deck_new", [](Work&) { return std::string(R"({"op":"deck_new","params":{"title":"Fresh"}})"); }},
      {"deck_open", [](Work&) { return open_line("other.pptx", zip_of(pptx::testing::DeckFixture())); }},
      {"deck_save", [](Work&) { return std::string(R"({"op":"deck_save"})"); }},
      {"a stale text edit, rebased",
       [](Work& w) {
         const uint64_t rev = w.session.document.deck->rev;
         w.expect_ok(fill(R"({"op":"text_splice","params":{"slideId":"{}","elementId":"{}","at":0,"insert":">","fresh":true}})",
                          w.added, w.shape));
         return fill(
             R"({"op":"text_splice","expectedRevision":{},"params":{"slideId":"{}","elementId":"{}","at":5,"insert":"+","fresh":true}})",
             rev, w.added, w.shape);
       }},
  };
  for (const Case& c : cases) fail_each_allocation(plain, c.name, c.line);

  constexpr std::string_view kMacros = R"(
Sub Everything()
  Dim s As Object
  Set s = ActivePresentation.Slides.Add(2, ppLayoutBlank)
  s.Shapes.AddShape 1, 10, 20, 100, 50
  ActivePresentation.Slides(1).Shapes(1).Left = 36
  ActivePresentation.Slides(1).Shapes(1).TextFrame.TextRange.Text = "Edited"
End Sub
)";
  const std::string macro_package = testing::macro_deck({testing::macro_module("Tools", kMacros)});
  fail_each_allocation([&] { return Work(macro_package, true); }, "macro_run", [](Work& w) {
    const std::string sha = answer(w.session, R"({"op":"macro_list"})").get("project")->get("sha256")->as_string();
    return fill(R"({"op":"macro_run","params":{"macro":"Tools.Everything","grant":"{}"}})", sha);
  });
}

}  // namespace
}  // namespace slides::cli

namespace {

// Every save is checked as the other test programs check theirs (the package
// holds together), with no allocation made to fail, and none counted, while
// the check runs: the allocations a request makes are numbered as without it.
void check_saved_package_uncounted(const slides::pptx::VerifiedSave& save) {
  const uint64_t fail_at = g_fail_at.exchange(0, std::memory_order_relaxed);
  const uint64_t made = g_allocations.load(std::memory_order_relaxed);
  slides::testing::check_saved_package(save);
  g_allocations.store(made, std::memory_order_relaxed);
  g_fail_at.store(fail_at, std::memory_order_relaxed);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const char* setting = std::getenv("SLIDES_SAVE_CHECKS");
  if (setting == nullptr || std::string_view(setting) != "off") {
    slides::pptx::set_save_check(&check_saved_package_uncounted);
  }
  return RUN_ALL_TESTS();
}
