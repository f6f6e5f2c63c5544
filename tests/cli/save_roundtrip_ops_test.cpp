// What you see is what you saved, for the editing operations on elements,
// tables, media, comments and the deck-wide looks: every deck of the corpus,
// and a new deck, takes a random sequence of valid requests whose params come
// from the deck itself (its slides, elements, table cells, comments,
// animations, layouts and masters, and media of the shared corpus), and is
// saved; the saved package opens into the deck the session showed before the
// save, apart from what the save reports as unsaved.
//
// A deck is edited SLIDES_OPS_ROUNDS times (default 1), each round with its
// own seed and more requests; SLIDES_OPS_SEED shifts every seed, to draw
// other requests. New decks of every built-in design take part too.
//
// Two further modes, each switched on by its variable:
// - SLIDES_OPS_REOPEN: the reopened deck is saved and reopened once more, and
//   must come back as it was (a save of a read deck keeps what it read);
// - SLIDES_OPS_AUTHORS: the requests come from two authors, who undo and redo
//   their own steps between the others' edits; an undo followed by a redo of
//   the same author must give back the exact deck, order of elements included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>

#include "base/base64.h"
#include "base/json/parse.h"
#include "base/json/write.h"
#include "catalogue/theme_catalogue.h"
#include "save_roundtrip_harness.h"
#include "support/test_support.h"

namespace slides::cli {
namespace {

using roundtrip::ok;
using roundtrip::reply;
using roundtrip::request;
using roundtrip::snapshot_deck;

// Media of the shared corpus in base64, read once.
const std::string& corpus_media(const std::string& name) {
  // A name whose corpus or file is absent is cached as an empty string, so the disk is looked at
  // once per name either way. Callers must take an empty result as "no media". A std::map does not
  // move its entries when others are added, so the returned reference holds until the process
  // ends.
  static std::map<std::string, std::string> cache;
  auto found = cache.find(name);
  if (found != cache.end()) return found->second;
  std::string encoded;
  if (auto shared = slides::testing::shared_dir()) {
    const std::filesystem::path path = std::filesystem::path(*shared) / "corpus" / "media" / name;
    if (std::filesystem::exists(path)) encoded = base64::encode(slides::testing::read_file(path.string()));
  }
  return cache.emplace(name, std::move(encoded)).first->second;
}

// The pointer leads into `object` and holds only while that value lives unchanged. Null covers
// both a missing key and a value that is no string, so callers need a single check.
const std::string* text_of(const json::Value& object, std::string_view key) {
  const json::Value* value = object.get(key);
  return value != nullptr && value->is_string() ? &value->as_string() : nullptr;
}

// A missing key or a value of another type gives one shared empty array, so callers can loop, take
// the size or draw from the result without a null check. Otherwise the reference leads into
// `object`, which must outlive it.
const json::Array& array_of(const json::Value& object, std::string_view key) {
  static const json::Array kEmpty;
  const json::Value* value = object.get(key);
  return value != nullptr && value->is_array() ? value->as_array() : kEmpty;
}

// A request's text with "{name}" slots; a slot without a value drops the request.
using Slots = std::map<std::string, std::string>;

// Templates are JSON, so a brace may open an object or a slot; what stands before the next closing
// brace decides. In `{"slideId":"{slide}"}` the first candidate is `"slideId":"{slide`, whose
// quotes rule it out: one brace is copied and the scan resumes right after it. The next candidate
// is `slide`, a slot, and is replaced.
std::optional<json::Value> fill_template(std::string_view op, std::string_view text, const Slots& slots) {
  std::string out;
  for (size_t at = 0; at < text.size();) {
    const size_t open = text.find('{', at);
    const size_t close = open == std::string_view::npos ? open : text.find('}', open);
    // Reached both when no opening brace is left and when an opening one has no partner; the rest
    // of the text is copied as it stands.
    if (close == std::string_view::npos) {
      out += text.substr(at);
      break;
    }
    const std::string name(text.substr(open + 1, close - open - 1));
    // The empty name is excluded so that an empty JSON object `{}` stays in the text. The casts
    // matter because the character tests are undefined for negative char values, which bytes
    // outside ASCII can have.
    const bool slot = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '_'; });
    if (!slot) {
      out += text.substr(at, open + 1 - at);
      at = open + 1;
      continue;
    }
    auto value = slots.find(name);
    // Giving up here means that a template asking for a table, comment or media file the drawn
    // slide lacks does not reach the session; edit() counts that try as not taken.
    if (value == slots.end()) return std::nullopt;
    out += text.substr(at, open - at);
    // The value goes in raw, so the template supplies the quotes around ids and base64 data, while
    // {word} arrives as a complete JSON string and {index} as digits. Scanning goes on in the
    // template and not in `out`, so braces within a value are not read as slots.
    out += value->second;
    at = close + 1;
  }
  // A filled text that does not parse is a mistake in the template table or in a slot's value, not
  // a refusal by the session, hence the test failure. The message is cut to 300 characters because
  // a filled template can hold a whole media file.
  auto params = json::parse(out);
  if (!params.ok()) {
    ADD_FAILURE() << "bad request template for " << op << ": " << out.substr(0, 300);
    return std::nullopt;
  }
  return request(std::string(op), std::move(params).value().as_object());
}

// Both views point at string literals, which last as long as the program, so the copies that the
// editor puts into vectors stay valid.
struct Template {
  std::string_view op;
  std::string_view params;
};

// Requests on elements and slides.
constexpr Template kElementOps[] = {
    {"element_insert", R"({"slideId":"{slide}","element":{"kind":"shape","preset":"rect","transform":{"x":914400,"y":914400,"width":1828800,"height":914400,"rotation":0},"fill":"#4472C4","text":{word}}})"},
    {"element_insert", R"({"slideId":"{slide}","element":{"kind":"text","transform":{"x":25400,"y":25400,"width":1828800,"height":457200,"rotation":0},"text":{word}}})"},
    {"element_update", R"({"slideId":"{slide}","elementId":"{element}","transform":{"x":12700,"y":25400,"width":1270000,"height":635000}})"},
    {"element_update", R"({"slideId":"{slide}","elementId":"{element}","fill":"#123456"})"},
    {"element_update", R"({"slideId":"{slide}","elementId":"{element}","line":{"width":25400,"color":"#FF0000"}})"},
    {"elements_update", R"({"slideId":"{slide}","updates":[{"elementId":"{element}","transform":{"rotation":15}}]})"},
    {"element_remove", R"({"slideId":"{slide}","elementId":"{element}"})"},
    {"elements_remove", R"({"slideId":"{slide}","elementIds":["{element}"]})"},
    {"element_paste", R"({"slideId":"{slide}","elements":[{"kind":"shape","preset":"ellipse","transform":{"x":0,"y":0,"width":914400,"height":914400,"rotation":0},"fill":"#00B050","text":{word}}]})"},
    {"element_arrange", R"({"slideId":"{slide}","elementId":"{element}","to":"back"})"},
    {"element_arrange", R"({"slideId":"{slide}","elementId":"{element}","to":"forward"})"},
    {"element_alt_text", R"({"slideId":"{slide}","elementId":"{element}","altText":{word}})"},
    {"element_visibility", R"({"slideId":"{slide}","elementId":"{element}","hidden":true})"},
    {"element_lock", R"({"slideId":"{slide}","elementId":"{element}","noSelect":true})"},
    {"slide_duplicate", R"({"slideId":"{slide}"})"},
    {"slide_reorder", R"({"slideId":"{slide}","index":{index}})"},
    {"slide_paste", R"({"after":"{slide}","slides":[{"layoutId":"{layout}","elements":[{"kind":"text","transform":{"x":12700,"y":12700,"width":914400,"height":457200,"rotation":0},"text":{word}}],"notes":{word},"hidden":false}]})"},
    {"slide_advance", R"({"slideId":"{slide}","onClick":false,"after":2.5})"},
    {"show_settings", R"({"loop":true,"showNarration":false})"},
    {"text_body_set", R"({"slideId":"{slide}","elementIds":["{text}"],"body":{"wrap":false,"autofit":"shrink"}})"},
    {"shape_fill_alpha", R"({"slideId":"{slide}","elementId":"{element}","transparency":40})"},
    {"shape_line_alpha", R"({"slideId":"{slide}","elementId":"{element}","transparency":25})"},
    {"shape_gradient_fill", R"({"slideId":"{slide}","elementId":"{element}","gradient":{"angle":45,"scaled":true,"stops":[{"position":0,"color":"#FF0000"},{"position":100,"color":"#0000FF","alpha":50}]}})"},
    {"shape_gradient_line", R"({"slideId":"{slide}","elementId":"{element}","gradient":{"angle":90,"scaled":false,"stops":[{"position":0,"color":"#00FF00"},{"position":100,"color":"#0000FF"}]}})"},
    {"shape_style", R"({"slideId":"{slide}","elementIds":["{element}"],"style":{style}})"},
    {"shape_geometry", R"({"slideId":"{slide}","elementId":"{element}","preset":"roundRect"})"},
    {"text_outline", R"({"slideId":"{slide}","elementId":"{text}","line":{"width":9525,"color":"#FF0000"}})"},
    {"text_effects", R"({"slideId":"{slide}","elementId":"{text}","effects":{"glow":{"color":"#FFC000","alpha":60,"radius":5}}})"},
    {"text_gradient_fill", R"({"slideId":"{slide}","elementId":"{text}","gradient":{"angle":0,"scaled":true,"stops":[{"position":0,"color":"#FF0000"},{"position":100,"color":"#0000FF"}]}})"},
};

// Requests on tables, pictures, media and comments.
constexpr Template kContentOps[] = {
    {"comment_add", R"({"slideId":"{slide}","text":{word},"author":"Ann","created":"2024-03-05T14:30:15.123Z"})"},
    {"comment_add", R"({"slideId":"{slide}","text":{word},"author":"Bo","created":"2024-03-05T14:30","elementId":"{element}"})"},
    {"comment_add", R"({"slideId":"{slide}","text":"At a point","author":"Cy","created":"2024-03-05T14:30+02:00","position":{"x":100.0,"y":5}})"},
    {"comment_reply", R"({"slideId":"{slide}","commentId":"{comment}","text":{word},"author":"Bo","created":"2024-03-06T09:00"})"},
    {"comment_edit", R"({"slideId":"{slide}","commentId":"{comment}","text":{word}})"},
    {"comment_delete", R"({"slideId":"{slide}","commentId":"{comment}"})"},
    {"comment_resolve", R"({"slideId":"{slide}","commentId":"{comment}","resolved":true})"},
    {"comments_clear", R"({"slideId":"{slide}"})"},
    {"picture_insert", R"({"slideId":"{slide}","name":"monty.png","data":"{png}"})"},
    {"picture_insert", R"({"slideId":"{slide}","name":"icon.jpeg","data":"{jpeg}","box":{"x":100000,"y":200000,"width":914400,"height":914400}})"},
    {"picture_crop", R"({"slideId":"{slide}","elementId":"{picture}","crop":{"left":0.1,"right":0.2,"top":0,"bottom":0.05}})"},
    {"picture_transparency", R"({"slideId":"{slide}","elementId":"{picture}","transparency":30})"},
    {"shape_picture_fill", R"({"slideId":"{slide}","elementIds":["{shape}"],"name":"icon.jpeg","data":"{jpeg}"})"},
    {"media_insert", R"({"slideId":"{slide}","name":"mice","kind":"video","data":"{mp4}","poster":"{png}"})"},
    {"media_trim", R"({"slideId":"{slide}","elementId":"{media}","trimStart":500,"trimEnd":1000})"},
    {"media_start", R"({"slideId":"{slide}","elementId":"{media}","start":"automatically"})"},
    {"media_options", R"({"slideId":"{slide}","elementId":"{media}","loop":true,"volume":50000,"fadeIn":250})"},
    {"media_captions", R"({"slideId":"{slide}","elementId":"{media}","tracks":[{"label":"English","lang":"en","vtt":"WEBVTT\n\n00:00.000 --> 00:01.000\nMice"}]})"},
    {"media_bookmark_add", R"({"slideId":"{slide}","elementId":"{media}","time":{time}})"},
    {"media_bookmark_remove", R"({"slideId":"{slide}","elementId":"{media}","name":"{bookmark}"})"},
    {"table_insert", R"({"slideId":"{slide}","rows":{small},"columns":{small}})"},
    {"chart_insert", R"({"slideId":"{slide}"})"},
    {"smartart_insert", R"({"slideId":"{slide}"})"},
    {"smartart_convert", R"({"slideId":"{slide}","elementId":"{text}"})"},
    {"equation_insert", R"({"slideId":"{slide}","text":"x^2+1"})"},
    {"table_row_insert", R"({"slideId":"{slide}","elementId":"{table}","index":{row}})"},
    {"table_column_insert", R"({"slideId":"{slide}","elementId":"{table}","index":{column}})"},
    {"table_style_options", R"({"slideId":"{slide}","elementId":"{table}","bandRow":true,"firstCol":true})"},
    {"table_cell_format", R"({"slideId":"{slide}","elementId":"{table}","cells":[{"row":{row},"column":{column}}],"fill":"#FFC000"})"},
    {"table_text_format", R"({"slideId":"{slide}","elementId":"{table}","cells":[{"row":{row},"column":{column}}],"align":"center"})"},
    {"table_cell_size", R"({"slideId":"{slide}","elementId":"{table}","columnWidths":[{"index":{column},"size":300000}]})"},
    {"table_distribute", R"({"slideId":"{slide}","elementId":"{table}","axis":"rows"})"},
    {"table_distribute", R"({"slideId":"{slide}","elementId":"{table}","axis":"columns"})"},
    {"table_cells_merge", R"({"slideId":"{slide}","elementId":"{table}","from":{"row":{row},"column":{column}},"to":{"row":{row},"column":{next_column}}})"},
    {"table_cell_split", R"({"slideId":"{slide}","elementId":"{table}","cell":{"row":{row},"column":{column}},"rows":1,"columns":2})"},
};

// Requests on the deck's looks: themes, layouts, transitions, animations, settings.
constexpr Template kLookOps[] = {
    {"theme_apply", R"({"themeId":"berlin"})"},
    {"theme_apply", R"({"themeId":"office-2013-2022-theme"})"},
    {"theme_colors", R"({"colorsId":"office-2013-2022-theme"})"},
    {"theme_fonts", R"({"fontsId":"office-2013-2022-theme"})"},
    {"theme_variant_apply", R"({"variant":1})"},
    {"background_apply", R"({"style":{style12}})"},
    {"fonts_replace", R"({"from":"Calibri","to":"Georgia"})"},
    {"layout_insert", R"({"after":"{layout}","name":"Mine"})"},
    {"layout_remove", R"({"layoutId":"{layout}"})"},
    {"layout_rename", R"({"layoutId":"{layout}","name":{word}})"},
    {"layout_duplicate", R"({"layoutId":"{layout}"})"},
    {"master_preserve", R"({"masterId":"{master}","preserve":true})"},
    {"placeholder_insert", R"({"layoutId":"{layout}","kind":"body"})"},
    {"placeholder_remove", R"({"layoutId":"{layout}","kind":"{layout_placeholder}"})"},
    {"placeholder_update", R"({"target":{"kind":"layout","id":"{layout}"},"kind":"{layout_placeholder}","fontSize":20})"},
    {"placeholder_update", R"({"target":{"kind":"master","id":"{master}"},"kind":"title","fontSize":24,"align":"right"})"},
    {"transition_set", R"({"slideId":"{slide}","kind":"fade"})"},
    {"transition_set", R"({"slideId":"{slide}","kind":"push"})"},
    {"transition_options", R"({"slideId":"{slide}","option":"from-left"})"},
    {"transition_duration", R"({"slideId":"{slide}","duration":1500})"},
    {"transition_sound", R"({"slideId":"{slide}","sound":"chime"})"},
    {"transition_apply_all", R"({"slideId":"{slide}"})"},
    {"animation_add", R"({"slideId":"{slide}","elementId":"{element}","effect":"fade"})"},
    {"animation_add", R"({"slideId":"{slide}","elementId":"{element}","effect":"fly-in","trigger":"after-previous"})"},
    {"animation_add", R"({"slideId":"{slide}","elementId":"{element}","effect":"exit-fade","trigger":"with-previous","duration":1250})"},
    {"animation_add", R"({"slideId":"{slide}","elementId":"{media}","effect":"pause"})"},
    {"animation_add", R"({"slideId":"{slide}","elementId":"{media}","effect":"play","trigger":"after-previous"})"},
    {"animation_remove", R"({"slideId":"{slide}","animationId":"{animation}"})"},
    {"animation_start", R"({"slideId":"{slide}","animationId":"{animation}","trigger":"with-previous"})"},
    {"animation_duration", R"({"slideId":"{slide}","animationId":"{animation}","duration":750})"},
    {"animation_reorder", R"({"slideId":"{slide}","animationId":"{animation}","index":0})"},
    {"animation_options", R"({"slideId":"{slide}","animationId":"{animation}","direction":"from-left"})"},
    {"animation_trigger", R"({"slideId":"{slide}","animationId":"{animation}","elementId":"{element}"})"},
    {"element_decorative", R"({"slideId":"{slide}","elementId":"{element}","decorative":true})"},
    {"slide_number_start", R"({"from":{small}})"},
    {"document_protect", R"({"readOnlyRecommended":true})"},
    {"page_size_set", R"({"width":9144000,"height":5143500})"},
    {"page_size_set", R"({"width":12192000,"height":6858000})"},
    {"page_orientation_set", R"({"slides":"portrait"})"},
    {"page_orientation_set", R"({"slides":"landscape","notes":"landscape"})"},
    {"page_orientation_set", R"({"notes":"portrait"})"},
    {"slide_set_background", R"({"slideIds":["{slide}"],"background":"#DDEEFF"})"},
    {"section_add", R"({"name":{word},"slideId":"{slide}"})"},
    {"section_rename", R"({"sectionId":"{section}","name":{word}})"},
    {"section_remove", R"({"sectionId":"{section}"})"},
    {"custom_shows_set", R"({"shows":[{"name":"Short","slideIds":["{slide}"]}]})"},
    {"slide_apply_layout", R"({"slideId":"{slide}","layoutId":"{layout}"})"},
    {"slide_background_alpha", R"({"slideIds":["{slide}"],"transparency":40})"},
    {"slide_hide_master_shapes", R"({"slideIds":["{slide}"],"hidden":true})"},
    {"slide_background_gradient", R"({"slideIds":["{slide}"],"gradient":{"angle":90,"scaled":false,"stops":[{"position":0,"color":"#FF0000"},{"position":100,"color":"#0000FF"}]}})"},
    {"slide_background_picture", R"({"slideIds":["{slide}"],"name":"icon.jpeg","data":"{jpeg}"})"},
    {"slide_background_picture", R"({"slideIds":["{slide}"],"name":"monty.png","data":"{png}","tile":{"x":12700,"y":0,"scaleX":50,"scaleY":75.5,"flip":"xy","align":"ctr"}})"},
    {"header_footer_set", R"({"footer":{word},"slideNumber":true})"},
    {"header_footer_set", R"({"date":{"text":"today","field":"datetime4"},"slideIds":["{slide}"]})"},
    {"header_footer_notes", R"({"header":"Notes header","pageNumber":true})"},
    {"notes_master_edit", R"({"placeholders":{"header":false}})"},
    {"handout_master_edit", R"({"placeholders":{"footer":false,"date":false}})"},
};

// Unset, empty and exactly "0" mean off; other text, "false" included, means on. The variables
// that carry a value, such as SLIDES_OPS_ONLY, are read directly and do not go through this rule.
bool env_set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' && std::string_view(value) != "0";
}

// The deck as two snapshots compare after an undo and a redo: the revisions
// move on.
json::Value without_revisions(json::Value deck) {
  // Works on its own copy, so the caller's snapshot keeps its revisions. Only the two top-level
  // fields go; whatever lies deeper still takes part in the comparison.
  if (json::Object* object = deck.if_object()) {
    object->erase("rev");
    object->erase("slideRevisions");
  }
  return deck;
}

// Draws a request from the deck as it stands, sends it and logs it if the session took it. All
// draws come from one generator, so a seed repeats its requests as long as the session answers
// alike; adding, removing or moving a pick() call changes what existing seeds draw. The session is
// held by reference and must outlive the editor.
class OpsEditor {
 public:
  OpsEditor(Session& session, uint64_t seed) : session_(session), random_(seed), authors_(env_set("SLIDES_OPS_AUTHORS")) {}

  // One random request; true when the session took it.
  bool edit() {
    // Taken anew for each request, since the one before may have removed or added slides, elements
    // or layouts; ids kept from an earlier snapshot could name things that are gone.
    // history_step() also uses it as the deck to come back to.
    const json::Value deck = snapshot_deck(session_);
    const Slots slots = slots_of(deck);
    if (authors_) author_ = kAuthors[pick(2)];
    // Without a slide the {slide} slot stays empty and most templates would be dropped, so a slide
    // is added first to give later edits something to work on.
    if (array_of(deck, "slides").empty()) return send(request("slide_add", {}));
    // With two authors, about one step in four goes to the history instead of an edit.
    if (authors_ && pick(4) == 0) return history_step(deck);
    // The family is drawn before the template, so each family gets about a third of the edits
    // however many templates it lists; a new entry makes its own family's others rarer, not those
    // of the other two.
    const std::vector<Template>& templates = family(pick(3));
    // Empty when SLIDES_OPS_ONLY names an operation that no table lists. pick(0) gives 0, which
    // would then index past the end.
    if (templates.empty()) return false;
    const Template& t = templates[pick(templates.size())];
    const std::optional<json::Value> line = fill_template(t.op, t.params, slots);
    // A dropped template and a refused request both give false. The try is used up and not drawn
    // again, so a run of 8 edits may change the deck fewer than 8 times.
    return line && send(*line);
  }

  // The requests the session took, one per line.
  std::string taken() const {
    std::string out;
    for (const std::string& line : taken_) out += line + "\n";
    return out;
  }

 private:
  static constexpr const char* kAuthors[] = {"ann", "bob"};

  // An undo or a redo of the author's, or both in a row: then the deck must
  // come back exactly as it was before the undo.
  bool history_step(const json::Value& deck) {
    // Undo alone and redo alone may well be refused, for instance when the author has nothing to
    // take back; that is no failure, just a step not taken. Only the pair below carries an
    // expectation.
    switch (pick(3)) {
      case 0:
        return send(request("history_undo", {}));
      case 1:
        return send(request("history_redo", {}));
      default:
        break;
    }
    // A refused undo leaves nothing to redo, so the check ends here. Once it is taken, the redo
    // has to be taken too, because no other request comes between them.
    if (!send(request("history_undo", {}))) return false;
    const bool redone = send(request("history_redo", {}));
    EXPECT_TRUE(redone) << "a redo right after an undo of " << author_ << " was refused, after\n" << taken();
    // The undo went through even though the redo did not, so the step still counts as taken.
    if (!redone) return true;
    // `deck` was shown before the undo and nothing but the pair has been sent since, so any
    // difference other than the revisions comes from the undo or the redo.
    const json::Value again = snapshot_deck(session_);
    EXPECT_TRUE(without_revisions(deck) == without_revisions(again))
        << "an undo and a redo of " << author_ << " changed the deck, after\n" << taken();
    return true;
  }

  // Gives an index from 0 to count - 1. The zero case is needed because count - 1 would wrap round
  // to the largest size_t; it returns 0 without using the generator, so a caller that indexes with
  // the result must rule out an empty list itself.
  size_t pick(size_t count) { return count == 0 ? 0 : std::uniform_int_distribution<size_t>(0, count - 1)(random_); }

  // The templates of a family; with SLIDES_OPS_ONLY=op those of that one
  // operation, in any family.
  static const std::vector<Template>& family(size_t index) {
    // Built on the first call, so the filter is the variable's value at that moment. kOnly is made
    // from kFamilies and therefore has to stay below it.
    static const std::vector<Template> kFamilies[3] = {only(kElementOps), only(kContentOps), only(kLookOps)};
    static const std::vector<Template> kOnly = [] {
      std::vector<Template> all;
      for (const std::vector<Template>& f : kFamilies) all.insert(all.end(), f.begin(), f.end());
      return all;
    }();
    // Under the filter the drawn index is ignored in favour of the joined list; otherwise an
    // operation found in one family would be missed on about two draws in three.
    return std::getenv("SLIDES_OPS_ONLY") ? kOnly : kFamilies[index];
  }

  // Takes the table by reference to an array so that its length is deduced and new entries need no
  // count. An operation may stand in several entries, and all of them are kept.
  template <size_t N>
  static std::vector<Template> only(const Template (&templates)[N]) {
    const char* wanted = std::getenv("SLIDES_OPS_ONLY");
    std::vector<Template> out;
    for (const Template& t : templates) {
      if (wanted == nullptr || t.op == wanted) out.push_back(t);
    }
    return out;
  }

  // The result is already a JSON string, quotes and escapes included, which is why templates write
  // {word} without quotes. The words probe what a save can lose: a trailing space, accents, a line
  // break, the characters XML must escape, and a character that takes two UTF-16 units.
  std::string word() {
    static const char* kWords[] = {"x", "Hello ", "\u00e9t\u00e9", "a\nb", "<&>\"'", "\U0001F600", "Zeile"};
    return json::to_compact(json::Value(kWords[pick(std::size(kWords))]));
  }

  // Collects the ids first and then draws, so each matching item is equally likely. Items without
  // a text id are passed over. With no match the result is empty, the slot stays unset and the
  // templates that need it are dropped.
  template <typename Pred>
  std::optional<std::string> id_where(const json::Array& items, Pred wanted) {
    std::vector<std::string> ids;
    for (const json::Value& item : items) {
      const std::string* id = text_of(item, "id");
      if (id && wanted(item)) ids.push_back(*id);
    }
    if (ids.empty()) return std::nullopt;
    return ids[pick(ids.size())];
  }

  // A missing value leaves the slots as they are; it does not store an empty string, which
  // fill_template() would accept as a value and send.
  static void put(Slots& slots, const std::string& name, const std::optional<std::string>& value) {
    if (value) slots.insert_or_assign(name, *value);
  }

  static bool kind_is(const json::Value& element, std::string_view kind) {
    const std::string* k = text_of(element, "kind");
    return k && *k == kind;
  }

  // The values the templates draw from: one slide and what lies on it.
  Slots slots_of(const json::Value& deck) {
    // The ranges follow from pick(): `small` is 1 to 3, `style` 1 to 42, `style12` 1 to 12, and
    // `time` runs from 100 to 100 + 100 * 19 = 2000 in steps of 100. They are drawn on each call,
    // whether or not the chosen template uses them.
    Slots slots;
    slots["word"] = word();
    slots["small"] = std::to_string(1 + pick(3));
    slots["style"] = std::to_string(1 + pick(42));
    slots["style12"] = std::to_string(1 + pick(12));
    slots["time"] = std::to_string(100 + 100 * pick(20));
    for (const char* media : {"png", "jpeg", "mp4"}) {
      static const std::map<std::string, std::string> kFiles = {
          {"png", "monty-truth.png"}, {"jpeg", "python-icon.jpeg"}, {"mp4", "just-two-mice.mp4"}};
      const std::string& data = corpus_media(kFiles.at(media));
      // Without the shared corpus these slots stay unset, so the templates that carry media drop
      // out while the rest of the run goes on.
      if (!data.empty()) slots[media] = data;
    }
    const json::Array& slides = array_of(deck, "slides");
    slots["index"] = std::to_string(pick(slides.size()));
    const auto any = [](const json::Value&) { return true; };
    put(slots, "layout", id_where(array_of(deck, "layouts"), any));
    put(slots, "master", id_where(array_of(deck, "masters"), any));
    put(slots, "section", id_where(array_of(deck, "sections"), any));
    // The slots above belong to the deck as a whole; those below need a slide to draw from.
    if (slides.empty()) return slots;
    // Everything drawn below comes from this one slide, so that the slide id and the element,
    // comment or animation id in a request belong together.
    const json::Value& slide = slides[pick(slides.size())];
    put(slots, "slide", text_of(slide, "id") ? std::optional<std::string>(*text_of(slide, "id")) : std::nullopt);
    const json::Array& elements = array_of(slide, "elements");
    put(slots, "element", id_where(elements, any));
    // Both kinds can carry text. This slot is drawn apart from {element} and {shape}, so the three
    // may name different elements of the slide.
    put(slots, "text", id_where(elements, [](const json::Value& e) { return kind_is(e, "text") || kind_is(e, "shape"); }));
    put(slots, "shape", id_where(elements, [](const json::Value& e) { return kind_is(e, "shape"); }));
    // A video is also an element of kind "picture", told apart by its `media` field. The two slots
    // split on that field, so picture requests go to plain pictures and media requests to elements
    // that have media.
    put(slots, "picture", id_where(elements, [](const json::Value& e) { return kind_is(e, "picture") && !e.get("media"); }));
    put(slots, "media", id_where(elements, [](const json::Value& e) { return kind_is(e, "picture") && e.get("media"); }));
    put(slots, "comment", id_where(array_of(slide, "comments"), any));
    put(slots, "animation", id_where(array_of(slide, "animations"), any));
    if (auto table = id_where(elements, [](const json::Value& e) { return kind_is(e, "table"); })) {
      put_table(slots, *table, elements);
    }
    // Has to follow the draw of the media slot, as the bookmark must belong to that very element.
    // The layout's placeholder on the next line depends on the layout slot in the same way.
    if (auto media = slots.find("media"); media != slots.end()) put_bookmark(slots, media->second, elements);
    if (auto layout = slots.find("layout"); layout != slots.end()) put_layout_placeholder(slots, layout->second, deck);
    return slots;
  }

  void put_table(Slots& slots, const std::string& id, const json::Array& elements) {
    for (const json::Value& e : elements) {
      if (!text_of(e, "id") || *text_of(e, "id") != id) continue;
      const size_t rows = array_of(e, "rows").size();
      const size_t columns = array_of(e, "columns").size();
      // Returning before `table` is set drops every table template for this request, since there
      // is no cell to name.
      if (rows == 0 || columns == 0) return;
      slots["table"] = id;
      slots["row"] = std::to_string(pick(rows));
      const size_t column = pick(columns);
      slots["column"] = std::to_string(column);
      // Held at the last column so that a merge stays inside the table. With 3 columns, column 0
      // gives 1, while column 2 gives 2 again, a merge from a cell to itself.
      slots["next_column"] = std::to_string(std::min(column + 1, columns - 1));
    }
  }

  // `id` must be an element drawn for the media slot: its `media` field is used below without a
  // null check, and the filter of that draw is what guarantees the field.
  void put_bookmark(Slots& slots, const std::string& id, const json::Array& elements) {
    for (const json::Value& e : elements) {
      if (!text_of(e, "id") || *text_of(e, "id") != id) continue;
      const json::Value* media = e.get("media");
      put(slots, "bookmark", [&]() -> std::optional<std::string> {
        const json::Array& marks = array_of(*media, "bookmarks");
        // An element without bookmarks leaves the slot unset, so a removal is tried only where
        // there is a bookmark to name.
        if (marks.empty()) return std::nullopt;
        const std::string* name = text_of(marks[pick(marks.size())], "name");
        return name ? std::optional<std::string>(*name) : std::nullopt;
      }());
    }
  }

  // Offers a kind that the drawn layout really has, so removing or updating a placeholder is aimed
  // at an existing one. The slot stays unset when the layout has no placeholders or the drawn one
  // has no kind.
  void put_layout_placeholder(Slots& slots, const std::string& id, const json::Value& deck) {
    for (const json::Value& layout : array_of(deck, "layouts")) {
      if (!text_of(layout, "id") || *text_of(layout, "id") != id) continue;
      const json::Array& placeholders = array_of(layout, "placeholders");
      if (placeholders.empty()) return;
      const std::string* kind = text_of(placeholders[pick(placeholders.size())], "kind");
      if (kind) slots["layout_placeholder"] = *kind;
    }
  }

  // Takes the request by value because the author is added to it before sending. Only requests
  // that were taken enter the log, in the form they were sent, so a failure's trail lists the
  // steps that led to the deck and leaves out the refusals.
  bool send(json::Value line) {
    if (authors_) line.as_object().insert_or_assign("author", json::Value(author_));
    const json::Value answer = reply(session_, line);
    if (!ok(answer)) return false;
    taken_.push_back(json::to_compact(line));
    return true;
  }

  Session& session_;
  std::mt19937_64 random_;
  std::vector<std::string> taken_;
  bool authors_ = false;
  // Drawn anew at the start of each edit when two authors are on, and used by every request of
  // that step, so an undo and its redo carry the same author. Empty and unsent otherwise.
  std::string author_;
};

// Names that the session gives and a package read back gives anew: the deck's
// own id, the ids of comments, replies and animations, and the shapes inside a
// kept drawing, which the reader numbers by position.
void drop_key_everywhere(json::Value& value, std::string_view key) {
  // Erases the key first and then walks what is left, through objects and arrays to any depth. It
  // does not ask what the key means where it finds it, so callers hand it just the subtree whose
  // names may change.
  if (json::Object* object = value.if_object()) {
    object->erase(key);
    for (auto& [k, v] : *object) drop_key_everywhere(v, key);
  } else if (value.is_array()) {
    for (json::Value& item : value.as_array()) drop_key_everywhere(item, key);
  }
}

// Works on a copy, so the caller can still use the full snapshot. The ids of slides and of the
// elements on them are kept on purpose: they stay in the comparison, and a reader that numbered
// them differently would be noticed.
json::Value without_reader_names(json::Value deck) {
  if (json::Object* object = deck.if_object()) object->erase("id");
  json::Value* slides = deck.if_object() ? deck.if_object()->find("slides") : nullptr;
  if (!slides || !slides->is_array()) return deck;
  for (json::Value& slide : slides->as_array()) {
    json::Object* fields = slide.if_object();
    if (!fields) continue;
    // Comments and animations lose only their own id here, while their order and other fields
    // still count. Both fields must be arrays when present, as they are read as such without a
    // check.
    for (std::string_view list : {"comments", "animations"}) {
      if (json::Value* items = fields->find(list)) {
        for (json::Value& item : items->as_array()) {
          if (json::Object* record = item.if_object()) record->erase("id");
          if (json::Value* replies = item.if_object() ? item.if_object()->find("replies") : nullptr) drop_key_everywhere(*replies, "id");
        }
      }
    }
    json::Value* elements = fields->find("elements");
    if (!elements || !elements->is_array()) continue;
    for (json::Value& element : elements->as_array()) {
      json::Object* e = element.if_object();
      if (!e) continue;
      // Only the list inside the element is cleared of ids; the element's own id stays.
      if (json::Value* shapes = e->find("shapes")) drop_key_everywhere(*shapes, "id");
    }
  }
  return deck;
}

// The factor keeps the runs of neighbouring shifts apart as long as there are fewer than 1000
// rounds. With SLIDES_OPS_SEED=2, round 3 of the new deck test gets 7 + 2000 + 3 = 2010. Text that
// is no number counts as 0.
uint64_t seed_shift() {
  const char* value = std::getenv("SLIDES_OPS_SEED");
  return value ? 1000 * std::strtoull(value, nullptr, 10) : 0;
}

// Unset, zero, negative or non-numeric values give 1, so each test does at least one round. This
// is not the harness's rounds(), which has its own variable; unqualified calls in this file mean
// this one.
size_t rounds() {
  const char* value = std::getenv("SLIDES_OPS_ROUNDS");
  const long n = value ? std::strtol(value, nullptr, 10) : 0;
  return n > 0 ? static_cast<size_t>(n) : 1;
}

// A deck read from a package, saved without edits and read again, is the
// deck read the first time.
void save_again_and_compare(Session& session, const json::Value& read, const std::string& trail) {
  // A failed ASSERT leaves only this function, so the caller's remaining rounds still run. `read`
  // has to be the full snapshot taken before this save, as the filter is applied here to both
  // sides.
  const json::Value saved_answer = reply(session, request("deck_save", {}));
  ASSERT_TRUE(ok(saved_answer)) << trail << " " << json::to_compact(saved_answer).substr(0, 2000);
  auto saved_bytes = base64::decode(saved_answer.get("data")->as_string());
  ASSERT_TRUE(saved_bytes.ok());
  auto reopened = open_session(saved_bytes.value(), "corpus", std::nullopt);
  ASSERT_TRUE(reopened.ok()) << trail;
  Session again = std::move(reopened).value();
  roundtrip::expect_same_decks(without_reader_names(read), without_reader_names(snapshot_deck(again)),
                               *saved_answer.get("unsaved"), trail);
}

// Edits the session's deck, saves it and compares the reopened deck.
void edit_save_and_compare(Session& session, uint64_t seed, size_t edits, const std::string& label) {
  // The session must already hold an open deck. `edits` counts tries, not changes; the ones the
  // session took are listed in the trail of every failure message.
  OpsEditor editor(session, seed);
  size_t taken = 0;
  for (size_t i = 0; i < edits; ++i) taken += editor.edit() ? 1 : 0;
  // The comparison below also passes when no request was taken, so this count is how a run
  // narrowed to one operation shows whether that operation was exercised.
  if (std::getenv("SLIDES_OPS_ONLY")) std::printf("[ops] %s: %zu of %zu taken\n", label.c_str(), taken, edits);
  const std::string trail = label + " after\n" + editor.taken();
  // Taken before the save is asked for, so that a change the save itself made to the session would
  // not slip into the expected deck.
  const json::Value shown = snapshot_deck(session);
  const json::Value saved_answer = reply(session, request("deck_save", {}));
  ASSERT_TRUE(ok(saved_answer)) << trail << " " << json::to_compact(saved_answer).substr(0, 2000);
  auto saved_bytes = base64::decode(saved_answer.get("data")->as_string());
  ASSERT_TRUE(saved_bytes.ok());
  // The package is written before it is reopened, so it is there to look at even when the
  // reopening or the comparison fails. The directory must exist already; a file that cannot be
  // opened is skipped silently.
  if (const char* keep = std::getenv("SLIDES_KEEP_SAVED_DECKS")) {
    std::string name = label;
    for (char& c : name) {
      // Leaves letters, digits, dashes and dots, so a label cannot add directories to the path:
      // "a.pptx round 0" is kept as "ops-a.pptx_round_0.pptx".
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') c = '_';
    }
    std::FILE* out = std::fopen((std::string(keep) + "/ops-" + name + ".pptx").c_str(), "wb");
    if (out) {
      std::fwrite(saved_bytes.value().data(), 1, saved_bytes.value().size(), out);
      std::fclose(out);
    }
  }
  auto reopened = open_session(saved_bytes.value(), "corpus", std::nullopt);
  ASSERT_TRUE(reopened.ok()) << trail;
  Session saved_session = std::move(reopened).value();
  const json::Value read = snapshot_deck(saved_session);
  // Both sides go through the same filter, and the notes of this very save tell which remaining
  // differences are allowed.
  roundtrip::expect_same_decks(without_reader_names(shown), without_reader_names(read), *saved_answer.get("unsaved"),
                               trail);
  // Passes the session that was read back and its unfiltered snapshot, so the second save starts
  // from what the reader made of the package, with no edits in between.
  if (env_set("SLIDES_OPS_REOPEN")) save_again_and_compare(saved_session, read, trail + "(saved and reopened)\n");
}

class CorpusOps : public ::testing::TestWithParam<std::string> {};

TEST_P(CorpusOps, TheSavedDeckIsTheDeckShown) {
  // An empty parameter is how the absent corpus shows up, and it must be caught before the file is
  // read.
  if (GetParam().empty()) GTEST_SKIP() << "no shared corpus";
  const std::string bytes = slides::testing::read_file(GetParam());
  const std::string name = std::filesystem::path(GetParam()).filename().string();
  for (size_t round = 0; round < rounds(); ++round) {
    // Opened from the same bytes each time, so rounds do not build on one another. They differ by
    // seed and length: 8 tries in round 0, 16 in round 1, 24 in round 2.
    auto opened = open_session(bytes, "corpus", std::nullopt);
    ASSERT_TRUE(opened.ok());
    Session session = std::move(opened).value();
    // Seeded by the deck's file name, so every checkout draws the same requests.
    edit_save_and_compare(session, std::hash<std::string>{}(name) + seed_shift() + round, 8 + 8 * round,
                          name + " round " + std::to_string(round));
  }
}

TEST(NewDeckOps, TheSavedDeckIsTheDeckShown) {
  // Runs twice as many rounds as the other tests: by default two, with seeds 7 and 8 and with 10
  // and 18 tries.
  for (size_t round = 0; round < 2 * rounds(); ++round) {
    Session session = new_session();
    ASSERT_TRUE(ok(reply(session, request("deck_new", {}))));
    ASSERT_TRUE(ok(reply(session, request("slide_add", {}))));
    edit_save_and_compare(session, 7 + seed_shift() + round, 10 + 8 * round, "new deck round " + std::to_string(round));
  }
}

// New decks of every built-in design, made by deck_new with its themeId.
std::vector<std::string> design_ids() {
  std::vector<std::string> ids;
  for (const catalogue::ThemeDesign& design : catalogue::theme_design_catalogue()) ids.emplace_back(design.id);
  return ids;
}

class DesignOps : public ::testing::TestWithParam<std::string> {};

TEST_P(DesignOps, TheSavedDeckIsTheDeckShown) {
  // Each round starts from a fresh deck of the design with one slide added, and tries 6 edits,
  // then 14, then 22. The seed comes from the design's id, so designs draw different requests.
  for (size_t round = 0; round < rounds(); ++round) {
    Session session = new_session();
    ASSERT_TRUE(ok(reply(session, request("deck_new", {{"themeId", json::Value(GetParam())}}))));
    ASSERT_TRUE(ok(reply(session, request("slide_add", {}))));
    edit_save_and_compare(session, std::hash<std::string>{}(GetParam()) + seed_shift() + round, 6 + 8 * round,
                          GetParam() + " round " + std::to_string(round));
  }
}

INSTANTIATE_TEST_SUITE_P(Designs, DesignOps, ::testing::ValuesIn(design_ids()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           // GoogleTest takes only letters, digits and underscores in a
                           // parameter's name, so "office-2013-2022-theme" becomes
                           // "office_2013_2022_theme". Names must also be unique, so two ids that
                           // differ only in punctuation would clash.
                           std::string name = info.param;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

// After a theme edit, a slide whose looks moved only in the drawing that its
// diagram frame keeps is left as its part holds it, and one edited besides is
// written: either way the saved deck reads back as the deck shown.
TEST(ThemeEditSaves, ASlideEditedBesidesTheThemeIsWritten) {
  const std::optional<std::string> shared = slides::testing::shared_dir();
  if (!shared) GTEST_SKIP() << "no shared corpus";
  const std::string bytes = slides::testing::read_file(*shared + "/corpus/decks/ph-populated-placeholders.pptx");
  const std::pair<std::string, std::string> colors{"theme_colors", R"({"colorsId":"blue"})"};
  const std::pair<std::string, std::string> fonts{"theme_fonts", R"({"fontsId":"arial"})"};
  // The slide and element ids are those this one corpus deck reads with: slide7-3 is its diagram
  // frame and slide5-3 its chart frame. If the deck or the reader's numbering changes, these
  // requests must change too.
  const std::pair<std::string, std::string> moved{
      "element_update", R"({"slideId":"slide7","elementId":"slide7-3","transform":{"x":12700}})"};
  const std::pair<std::string, std::string> chart_moved{
      "element_update", R"({"slideId":"slide5","elementId":"slide5-3","transform":{"y":25400}})"};
  // The edits are pairs of operation and params text, applied in the order listed; `what` names
  // the case in failure messages.
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> edits;
  };
  // The theme edit comes alone, before a move and after one, because a slide's own edit must be
  // written whichever came first. The last case moves a chart frame on another slide instead of
  // the diagram.
  const Case cases[] = {
      {"the theme's colours", {colors}},
      {"the theme's fonts", {fonts}},
      {"the theme's colours, then the diagram frame moved", {colors, moved}},
      {"the diagram frame moved, then the theme's fonts", {moved, fonts}},
      {"the theme's fonts, then the chart frame moved", {fonts, chart_moved}},
  };
  for (const Case& c : cases) {
    auto opened = open_session(bytes, "corpus", std::nullopt);
    ASSERT_TRUE(opened.ok());
    Session session = std::move(opened).value();
    // take() makes a refused edit a test failure, so a case cannot pass by comparing a deck that
    // was not edited as described.
    for (const auto& [op, params] : c.edits) roundtrip::take(session, op, params);
    // No filter is passed, so nothing is dropped from either deck before they are compared, unlike
    // in the random runs above.
    roundtrip::expect_save_keeps_deck(session, c.what);
  }
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusOps, ::testing::ValuesIn(roundtrip::corpus_or_nothing()), roundtrip::deck_test_name);

}  // namespace
}  // namespace slides::cli
