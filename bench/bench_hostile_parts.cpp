// Packages whose lists name one part many times, through a whole session, with
// the processor time and the heap peak each step costs:
// - one slide part of some 200 KB that 300 or 2,000 entries of the slide list
//   name, each through a relationship of its own: the open, one text edit, the
//   save (2,000 such slides saved apart would not fit in a session's save);
// - one layout of 200 shapes that its master reaches through 2,000
//   relationships: the open;
// - one small slide part that 5,000 or 20,000 entries of the slide list name,
//   each through a relationship of its own: the save with no edit, and with
//   every slide hidden first.
// - parts that many relationships name, read by `slides snapshot` and by a
//   session's open: a comments part of 1,000 comments that one slide relates
//   2,000 times, or that 2,000 slides (one slide part listed) relate once each;
//   an authors list of 100,000 authors that the presentation relates 200 or
//   2,000 times; one chart part of 20,000 points that 2,000 frames draw; a slide
//   part of some 200 KB listed 2,000 times;
// - look-ups by key in one slide: 100,000 legacy comments each a reply to the
//   one before, 50,000 modern comments each anchored to one of 50,000 shapes,
//   50,000 media nodes each naming one of 50,000 movies.
// Run one case at a time (--benchmark_filter) for a resident peak of its own.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "base/base64.h"
#include "bench_support.h"
#include "cli/envelope.h"
#include "cli/program.h"
#include "cli/session.h"
#include "heap_peak.h"
#include "opc/package.h"
#include "pptx/read/fixture.h"
#include "session_open.h"

namespace {

using namespace slides;

// A text box of forty words drawn from a small list with numbers beside them:
// text that compresses about as much as a real slide's.
std::string text_box(int shape_id, std::mt19937& random) {
  static const char* const kWords[] = {"alpha", "quartz", "lumen", "vector", "orbit", "tangle", "ember", "cobalt"};
  std::string text;
  for (int i = 0; i < 40; ++i) {
    if (i > 0) text += ' ';
    text += kWords[random() % 8];
    text += std::to_string(random() % 100000);
  }
  const std::string id = std::to_string(shape_id);
  return "<p:sp><p:nvSpPr><p:cNvPr id=\"" + id + "\" name=\"Text " + id +
         "\"/><p:cNvSpPr txBox=\"1\"/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm><a:off x=\"0\" y=\"" + id +
         "\"/><a:ext cx=\"914400\" cy=\"914400\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom>"
         "</p:spPr><p:txBody><a:bodyPr/><a:p><a:r><a:t>" + text + "</a:t></a:r></a:p></p:txBody></p:sp>";
}

std::string text_boxes(int count) {
  std::mt19937 random(3);
  std::string out;
  for (int i = 0; i < count; ++i) out += text_box(i + 2, random);
  return out;
}

// The fixture's slide holding `shapes` text boxes, named by `slides` entries of
// the slide list, each through a relationship of its own.
std::string slide_listed_many_times(int shapes, int slides) {
  pptx::testing::DeckFixture fixture;
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(text_boxes(shapes));
  std::string list;
  std::vector<pptx::testing::Rel> relationships;
  for (int i = 0; i < slides; ++i) {
    const std::string rid = "rIdS" + std::to_string(i);
    list += "<p:sldId id=\"" + std::to_string(256 + i) + "\" r:id=\"" + rid + "\"/>";
    relationships.push_back({rid, "slide", "slides/slide1.xml"});
  }
  fixture.parts["/ppt/presentation.xml"] = pptx::testing::presentation_xml(list);
  fixture.add_rels("/ppt/_rels/presentation.xml.rels", relationships);
  return opc::package_to_zip(fixture.package()).value();
}

// The fixture's layout holding `shapes` text boxes, reached by its master
// through `relationships` relationships, each listed.
std::string layout_reached_many_times(int shapes, int relationships) {
  pptx::testing::DeckFixture fixture;
  fixture.parts["/ppt/slideLayouts/slideLayout1.xml"] = pptx::testing::layout_xml("Title Slide", text_boxes(shapes));
  std::string list;
  std::vector<pptx::testing::Rel> rels;
  for (int i = 0; i < relationships; ++i) {
    const std::string rid = "rIdL" + std::to_string(i);
    list += "<p:sldLayoutId id=\"" + std::to_string(2147483650u + i) + "\" r:id=\"" + rid + "\"/>";
    rels.push_back({rid, "slideLayout", "../slideLayouts/slideLayout1.xml"});
  }
  std::string& master = fixture.parts["/ppt/slideMasters/slideMaster1.xml"];
  master.insert(master.find("</p:sldLayoutIdLst>"), list);
  fixture.add_rels("/ppt/slideMasters/_rels/slideMaster1.xml.rels", rels);
  return opc::package_to_zip(fixture.package()).value();
}

// One request of the session, with the processor time and heap peak it took.
struct Step {
  json::Object reply;
  double seconds = 0;
  double heap_bytes = 0;
  bool refused() const { return reply.find("code") != nullptr; }
};

Step run(const std::string& line, cli::Session& session) {
  bench::HeapPeak heap;
  const double start = bench::cpu_seconds();
  Step step{cli::handle_request_line(line, session)};
  step.seconds = bench::cpu_seconds() - start;
  step.heap_bytes = heap.bytes();
  return step;
}

// The bytes of the package a deck_save answer hands out; 0 for a refusal.
double saved_bytes(const Step& save) {
  const json::Value* data = save.reply.find("data");
  return data == nullptr ? 0 : static_cast<double>(base64::decoded_length(data->as_string()));
}

// Argument: how many entries name the part. A session that refuses the deck
// at its open reports the open alone.
void BM_LargeSlidePartNamedByManySlidesEditedAndSaved(benchmark::State& state) {
  const std::string zip = slide_listed_many_times(260, static_cast<int>(state.range(0)));
  const std::string open_line = bench::deck_open_line(zip, "listed.pptx");
  Step open, edit, save;
  for (auto _ : state) {
    cli::Session session = cli::new_session();
    open = run(open_line, session);
    if (open.refused()) continue;
    edit = run(R"({"op":"text_splice","params":{"slideId":"slide2","elementId":"slide2-2","at":0,"insert":"new "}})",
               session);
    save = run(R"({"op":"deck_save"})", session);
  }
  state.counters["zip_KB"] = static_cast<double>(zip.size()) / 1e3;
  state.counters["open_s"] = open.seconds;
  state.counters["open_heap_MB"] = open.heap_bytes / 1e6;
  state.counters["open_refused"] = open.refused() ? 1 : 0;
  state.counters["edit_s"] = edit.seconds;
  state.counters["save_s"] = save.seconds;
  state.counters["save_heap_MB"] = save.heap_bytes / 1e6;
  state.counters["saved_KB"] = saved_bytes(save) / 1e3;
  state.counters["save_refused"] = save.refused() ? 1 : 0;
  state.counters["peak_rss_MB"] = bench::peak_resident_bytes() / 1e6;
}
BENCHMARK(BM_LargeSlidePartNamedByManySlidesEditedAndSaved)
    ->Arg(300)
    ->Arg(2000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_LayoutReachedThrough2000Relationships(benchmark::State& state) {
  const std::string zip = layout_reached_many_times(200, 2000);
  const std::string open_line = bench::deck_open_line(zip, "listed.pptx");
  Step open;
  for (auto _ : state) {
    cli::Session session = cli::new_session();
    open = run(open_line, session);
    if (open.refused()) state.SkipWithError("the deck did not open");
  }
  state.counters["zip_KB"] = static_cast<double>(zip.size()) / 1e3;
  state.counters["open_s"] = open.seconds;
  state.counters["open_heap_MB"] = open.heap_bytes / 1e6;
  state.counters["peak_rss_MB"] = bench::peak_resident_bytes() / 1e6;
}
BENCHMARK(BM_LayoutReachedThrough2000Relationships)->Iterations(1)->Unit(benchmark::kMillisecond);

// Arguments: how many entries name the part; whether every slide is hidden
// before the save.
void BM_SlidePartNamedByManySlidesSaved(benchmark::State& state) {
  const int slides = static_cast<int>(state.range(0));
  const bool edited = state.range(1) != 0;
  const std::string zip = slide_listed_many_times(1, slides);
  const std::string open_line = bench::deck_open_line(zip, "listed.pptx");
  Step save;
  for (auto _ : state) {
    state.PauseTiming();
    cli::Session session = cli::new_session();
    if (run(open_line, session).refused()) {
      state.SkipWithError("the deck did not open");
      return;
    }
    for (int i = 0; edited && i < slides; ++i) {
      const std::string hide =
          R"({"op":"slide_hide","params":{"slideId":"slide)" + std::to_string(i + 1) + R"(","hidden":true}})";
      if (run(hide, session).refused()) state.SkipWithError("a slide did not hide");
    }
    state.ResumeTiming();
    save = run(R"({"op":"deck_save"})", session);
  }
  state.counters["zip_KB"] = static_cast<double>(zip.size()) / 1e3;
  state.counters["save_s"] = save.seconds;
  state.counters["save_heap_MB"] = save.heap_bytes / 1e6;
  state.counters["saved_KB"] = saved_bytes(save) / 1e3;
  state.counters["save_refused"] = save.refused() ? 1 : 0;
}
BENCHMARK(BM_SlidePartNamedByManySlidesSaved)
    ->Args({5000, 0})
    ->Args({20000, 0})
    ->Args({5000, 1})
    ->Args({20000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// ---- parts that many relationships name, and look-ups by key ------------------

const std::string kLegacyCommentNs =
    R"( xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main" xmlns:p15="http://schemas.microsoft.com/office/powerpoint/2012/main")";
const std::string kModernCommentNs =
    R"( xmlns:p188="http://schemas.microsoft.com/office/powerpoint/2018/8/main" xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" xmlns:ac="http://schemas.microsoft.com/office/drawing/2013/main/command" xmlns:pc="http://schemas.microsoft.com/office/powerpoint/2013/main/command")";
const std::string kModernAuthorsType = "http://schemas.microsoft.com/office/2018/10/relationships/authors";

// Legacy comments by author 0 numbered from 1; with `threaded` each after the
// first is a reply to the one before it.
std::string legacy_comments(int count, bool threaded) {
  std::string out = "<p:cmLst" + kLegacyCommentNs + ">";
  for (int i = 1; i <= count; ++i) {
    std::string reply;
    if (threaded && i > 1) {
      reply = R"(<p:extLst><p:ext uri="{C676402C-5697-4E1C-873F-D02D1690AC5C}"><p15:threadingInfo timeZoneBias="0">)"
              R"(<p15:parentCm authorId="0" idx=")" + std::to_string(i - 1) +
              R"("/></p15:threadingInfo></p:ext></p:extLst>)";
    }
    out += R"(<p:cm authorId="0" dt="2024-01-01T00:00:00.000" idx=")" + std::to_string(i) +
           R"("><p:pos x="10" y="10"/><p:text>A remark on the figures of the quarter, number )" + std::to_string(i) +
           "</p:text>" + reply + "</p:cm>";
  }
  return out + "</p:cmLst>";
}

std::string comment_authors() {
  return "<p:cmAuthorLst" + kLegacyCommentNs +
         R"(><p:cmAuthor id="0" name="Ann" initials="A" lastIdx="9" clrIdx="0"/></p:cmAuthorLst>)";
}

// The fixture with a comments part that slide 1 relates `relationships` times
// and that `slides` entries of the slide list name slide 1 for.
std::string comments_named_many_times(const std::string& comments, int relationships, int slides) {
  pptx::testing::DeckFixture fixture;
  fixture.parts["/ppt/comments/comment1.xml"] = comments;
  fixture.parts["/ppt/commentAuthors.xml"] = comment_authors();
  fixture.add_rels("/ppt/_rels/presentation.xml.rels", {{"rId9", "commentAuthors", "commentAuthors.xml"}});
  std::vector<pptx::testing::Rel> rels;
  for (int i = 0; i < relationships; ++i) rels.push_back({"rIdM" + std::to_string(i), "comments", "../comments/comment1.xml"});
  fixture.add_rels("/ppt/slides/_rels/slide1.xml.rels", rels);
  std::string list;
  for (int i = 0; i < slides; ++i) list += "<p:sldId id=\"" + std::to_string(256 + i) + "\" r:id=\"rId2\"/>";
  fixture.parts["/ppt/presentation.xml"] = pptx::testing::presentation_xml(list);
  return opc::package_to_zip(fixture.package()).value();
}

// An authors list of `authors` that the presentation relates `relationships`
// times, and a slide with one comment by each of the first ten.
std::string authors_named_many_times(int authors, int relationships) {
  pptx::testing::DeckFixture fixture;
  std::string list = "<p188:authorLst" + kModernCommentNs + ">";
  for (int i = 0; i < authors; ++i) {
    list += "<p188:author id=\"{" + std::to_string(i) + "}\" name=\"Author " + std::to_string(i) +
            "\" initials=\"A\" userId=\"Author " + std::to_string(i) + "\" providerId=\"None\"/>";
  }
  fixture.parts["/ppt/authors.xml"] = list + "</p188:authorLst>";
  std::vector<pptx::testing::Rel> rels;
  for (int i = 0; i < relationships; ++i) rels.push_back({"rIdA" + std::to_string(i), kModernAuthorsType, "authors.xml"});
  fixture.add_rels("/ppt/_rels/presentation.xml.rels", rels);
  std::string comments = "<p188:cmLst" + kModernCommentNs + ">";
  for (int i = 0; i < 10; ++i) {
    comments += "<p188:cm id=\"{C" + std::to_string(i) + "}\" authorId=\"{" + std::to_string(i) +
                "}\" created=\"2024-01-01T00:00:00.000\"><p188:pos x=\"10\" y=\"10\"/><p188:txBody><a:bodyPr/><a:p><a:r>"
                "<a:t>hello</a:t></a:r></a:p></p188:txBody></p188:cm>";
  }
  fixture.parts["/ppt/comments/modernComment_1.xml"] = comments + "</p188:cmLst>";
  fixture.add_rels("/ppt/slides/_rels/slide1.xml.rels",
                   {{"rIdM", "http://schemas.microsoft.com/office/2018/10/relationships/comments",
                     "../comments/modernComment_1.xml"}});
  return opc::package_to_zip(fixture.package()).value();
}

std::string chart_frame(int id, std::string_view rid) {
  const std::string n = std::to_string(id);
  return R"(<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=")" + n + R"(" name="Chart )" + n +
         R"("/><p:cNvGraphicFramePr/><p:nvPr/></p:nvGraphicFramePr><p:xfrm><a:off x="0" y="0"/>)"
         R"(<a:ext cx="4000000" cy="3000000"/></p:xfrm><a:graphic><a:graphicData )"
         R"(uri="http://schemas.openxmlformats.org/drawingml/2006/chart"><c:chart )"
         R"(xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart" r:id=")" + std::string(rid) +
         R"("/></a:graphicData></a:graphic></p:graphicFrame>)";
}

// One chart part of `points` points that `frames` frames of slide 1 draw
// through one relationship.
std::string chart_drawn_many_times(int points, int frames) {
  std::string values = "<c:numRef><c:f>Sheet1!$B$2</c:f><c:numCache><c:formatCode>General</c:formatCode><c:ptCount val=\"" +
                       std::to_string(points) + "\"/>";
  for (int i = 0; i < points; ++i) {
    values += "<c:pt idx=\"" + std::to_string(i) + "\"><c:v>" + std::to_string(i % 977) + ".25</c:v></c:pt>";
  }
  values += "</c:numCache></c:numRef>";
  pptx::testing::DeckFixture fixture;
  fixture.parts["/ppt/charts/chart1.xml"] =
      R"(<c:chartSpace xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart" xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><c:chart><c:plotArea><c:barChart><c:barDir val="col"/><c:ser><c:idx val="0"/><c:order val="0"/><c:val>)" +
      values + "</c:val></c:ser></c:barChart></c:plotArea></c:chart></c:chartSpace>";
  fixture.add_rels("/ppt/slides/_rels/slide1.xml.rels", {{"rIdC1", "chart", "../charts/chart1.xml"}});
  std::string tree;
  for (int i = 0; i < frames; ++i) tree += chart_frame(i + 2, "rIdC1");
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(tree);
  return opc::package_to_zip(fixture.package()).value();
}

std::string picture_shape(int id) {
  const std::string n = std::to_string(id);
  return R"(<p:sp><p:nvSpPr><p:cNvPr id=")" + n + R"(" name="Shape )" + n +
         R"("/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="9144" cy="9144"/></a:xfrm>)"
         R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr></p:sp>)";
}

std::string movie(int id) {
  const std::string n = std::to_string(id);
  return R"(<p:pic><p:nvPicPr><p:cNvPr id=")" + n + R"(" name="Movie )" + n +
         R"("/><p:cNvPicPr/><p:nvPr><a:videoFile r:link="rIdV"/></p:nvPr></p:nvPicPr><p:blipFill><a:blip r:embed="rIdP"/>)"
         R"(<a:stretch><a:fillRect/></a:stretch></p:blipFill><p:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="9144" cy="9144"/>)"
         R"(</a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr></p:pic>)";
}

// Slide 1 with `count` shapes anchoring as many modern comments, the last
// shape first in the comment list.
std::string modern_anchors(int count) {
  pptx::testing::DeckFixture fixture;
  std::string tree;
  for (int i = 0; i < count; ++i) tree += picture_shape(i + 2);
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(tree);
  std::string comments = "<p188:cmLst" + kModernCommentNs + ">";
  for (int i = count - 1; i >= 0; --i) {
    comments += "<p188:cm id=\"{C" + std::to_string(i) +
                "}\" authorId=\"{0}\" created=\"2024-01-01T00:00:00.000\"><ac:deMkLst><pc:docMk/><pc:sldMk cId=\"0\" "
                "sldId=\"256\"/><ac:spMk id=\"" + std::to_string(i + 2) +
                "\"/></ac:deMkLst><p188:pos x=\"10\" y=\"10\"/><p188:txBody><a:bodyPr/><a:p><a:r><a:t>hi</a:t></a:r>"
                "</a:p></p188:txBody></p188:cm>";
  }
  fixture.parts["/ppt/comments/modernComment_1.xml"] = comments + "</p188:cmLst>";
  fixture.add_rels("/ppt/slides/_rels/slide1.xml.rels",
                   {{"rIdM", "http://schemas.microsoft.com/office/2018/10/relationships/comments",
                     "../comments/modernComment_1.xml"}});
  return opc::package_to_zip(fixture.package()).value();
}

// Slide 1 with `count` movies and a media node for each, the last movie first.
std::string media_nodes(int count) {
  pptx::testing::DeckFixture fixture;
  std::string tree;
  for (int i = 0; i < count; ++i) tree += movie(i + 2);
  std::string nodes;
  for (int i = count - 1; i >= 0; --i) {
    nodes += R"(<p:video><p:cMediaNode vol="80000"><p:cTn id=")" + std::to_string(i + 3) +
             R"(" fill="hold" display="0"><p:stCondLst><p:cond delay="indefinite"/></p:stCondLst></p:cTn><p:tgtEl>)"
             R"(<p:spTgt spid=")" + std::to_string(i + 2) + R"("/></p:tgtEl></p:cMediaNode></p:video>)";
  }
  const std::string timing = R"(<p:timing><p:tnLst><p:par><p:cTn id="1" dur="indefinite" restart="never" )"
                             R"(nodeType="tmRoot"><p:childTnLst>)" + nodes +
                             "</p:childTnLst></p:cTn></p:par></p:tnLst></p:timing>";
  std::string slide = pptx::testing::slide_xml(tree);
  slide.insert(slide.rfind("</p:sld>"), timing);
  fixture.parts["/ppt/slides/slide1.xml"] = slide;
  fixture.parts["/ppt/media/image1.png"] = "png";
  fixture.add_rels("/ppt/slides/_rels/slide1.xml.rels",
                   {{"rIdV", "video", "../media/media1.mp4"}, {"rIdP", "image", "../media/image1.png"}});
  fixture.parts["/ppt/media/media1.mp4"] = "mp4";
  return opc::package_to_zip(fixture.package()).value();
}

// Slide 1 with `count` legacy comments, each a reply to the one before.
std::string legacy_replies(int count) {
  return comments_named_many_times(legacy_comments(count, true), 1, 1);
}

// `slides snapshot` of the package, its report sent nowhere: the processor
// time and heap peak of the command, and whether it refused the file.
struct CommandRun {
  double seconds = 0;
  double heap_bytes = 0;
  int exit_code = 0;
};

CommandRun snapshot_command(const std::string& zip) {
  const std::string path = std::filesystem::temp_directory_path().string() + "/bench-hostile-parts-" +
                           std::to_string(::getpid()) + ".pptx";
  {
    std::ofstream out(path, std::ios::binary);
    out << zip;
  }
  const int null = ::open("/dev/null", O_WRONLY);
  const int saved_out = ::dup(STDOUT_FILENO);
  const int saved_err = ::dup(STDERR_FILENO);
  ::dup2(null, STDOUT_FILENO);
  ::dup2(null, STDERR_FILENO);
  std::string program = "slides", command = "snapshot", file = path;
  char* argv[] = {program.data(), command.data(), file.data(), nullptr};
  CommandRun run;
  {
    bench::HeapPeak heap;
    const double start = bench::cpu_seconds();
    run.exit_code = cli::run_program(3, argv);
    run.seconds = bench::cpu_seconds() - start;
    run.heap_bytes = heap.bytes();
  }
  ::dup2(saved_out, STDOUT_FILENO);
  ::dup2(saved_err, STDERR_FILENO);
  ::close(saved_out);
  ::close(saved_err);
  ::close(null);
  std::filesystem::remove(path);
  return run;
}

// The snapshot command, then a session's open (whose answer holds the deck).
void report_snapshot_and_open(benchmark::State& state, const std::string& zip) {
  const std::string open_line = bench::deck_open_line(zip, "named.pptx");
  CommandRun snapshot;
  Step open;
  for (auto _ : state) {
    snapshot = snapshot_command(zip);
    cli::Session session = cli::new_session();
    open = run(open_line, session);
  }
  state.counters["zip_KB"] = static_cast<double>(zip.size()) / 1e3;
  state.counters["snapshot_s"] = snapshot.seconds;
  state.counters["snapshot_heap_MB"] = snapshot.heap_bytes / 1e6;
  state.counters["snapshot_refused"] = snapshot.exit_code != 0 ? 1 : 0;
  state.counters["open_s"] = open.seconds;
  state.counters["open_heap_MB"] = open.heap_bytes / 1e6;
  state.counters["open_refused"] = open.refused() ? 1 : 0;
  state.counters["peak_rss_MB"] = bench::peak_resident_bytes() / 1e6;
}

// Arguments: comments in the part, the slide's relationships to it, the slide
// list's entries for the slide.
void BM_CommentsPartNamedManyTimes(benchmark::State& state) {
  report_snapshot_and_open(state, comments_named_many_times(legacy_comments(static_cast<int>(state.range(0)), false),
                                                            static_cast<int>(state.range(1)),
                                                            static_cast<int>(state.range(2))));
}
BENCHMARK(BM_CommentsPartNamedManyTimes)
    ->Args({1000, 200, 1})
    ->Args({1000, 2000, 1})
    ->Args({1000, 1, 200})
    ->Args({1000, 1, 2000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Arguments: authors in the list, the presentation's relationships to it.
void BM_AuthorsListNamedManyTimes(benchmark::State& state) {
  report_snapshot_and_open(state, authors_named_many_times(static_cast<int>(state.range(0)),
                                                           static_cast<int>(state.range(1))));
}
BENCHMARK(BM_AuthorsListNamedManyTimes)
    ->Args({100000, 20})
    ->Args({100000, 200})
    ->Args({100000, 2000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Arguments: points of the chart, the frames that draw it.
void BM_ChartPartDrawnByManyFrames(benchmark::State& state) {
  report_snapshot_and_open(state, chart_drawn_many_times(static_cast<int>(state.range(0)),
                                                         static_cast<int>(state.range(1))));
}
BENCHMARK(BM_ChartPartDrawnByManyFrames)
    ->Args({20000, 200})
    ->Args({20000, 2000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Argument: entries of the slide list naming the slide part of some 200 KB.
void BM_LargeSlidePartListedManyTimesSnapshot(benchmark::State& state) {
  report_snapshot_and_open(state, slide_listed_many_times(260, static_cast<int>(state.range(0))));
}
BENCHMARK(BM_LargeSlidePartListedManyTimesSnapshot)
    ->Arg(300)
    ->Arg(2000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Argument: how many comments, anchors or media nodes the slide holds.
void BM_LegacyRepliesFindTheirParents(benchmark::State& state) {
  report_snapshot_and_open(state, legacy_replies(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_LegacyRepliesFindTheirParents)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ModernCommentsFindTheirAnchors(benchmark::State& state) {
  report_snapshot_and_open(state, modern_anchors(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ModernCommentsFindTheirAnchors)->Arg(10000)->Arg(50000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_MediaNodesFindTheirMovies(benchmark::State& state) {
  report_snapshot_and_open(state, media_nodes(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_MediaNodesFindTheirMovies)->Arg(10000)->Arg(50000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
