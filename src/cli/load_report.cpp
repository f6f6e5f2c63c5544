#include "cli/load_report.h"

#include "base/json/write.h"
#include "base/utf8.h"
#include "model/json_write.h"

namespace slides::cli {

namespace {
void write_note(json::Writer& w, const pptx::LoadNote& note) {
  w.begin_object();
  w.key("location");
  w.string(note.location);
  w.key("kind");
  w.string(note.kind);
  w.key("name");
  w.string(note.name);
  w.end_object();
}

void write_notes(json::Writer& w, const std::vector<pptx::LoadNote>& notes) {
  w.begin_array();
  for (const auto& note : notes) write_note(w, note);
  w.end_array();
}


void write_load_report(json::Writer& w, const pptx::LoadResult& result) {
  w.begin_object();
  w.key("deck");
  model::write_json(w, result.deck);
  w.key("skipped");
  write_notes(w, result.skipped);
  w.key("approximated");
  write_notes(w, result.approximated);
  w.key("parts");
  w.begin_array();
  for (const auto& part : result.parts) w.string(part);
  w.end_array();
  w.end_object();
}
}  // namespace

std::string print_load_report(const pptx::LoadResult& result) {
  // The report of a long deck runs to tens of megabytes. A text grown as it
  // is written holds its old room and the new one, twice as large, at each
  // growth: up to three times its length at the last. Written in pieces and
  // joined once its length is known, it is held at most twice.
  std::vector<std::string> pieces;
  size_t length = 0;
  json::Writer w(json::Writer::Style::Pretty);
  w.hand_on(
      [&](std::string_view piece) {
        pieces.emplace_back(piece);
        length += piece.size();
      },
      size_t{1} << 20);
  write_load_report(w, result);
  w.finish();
  if (pieces.size() == 1) return std::move(pieces.front());
  std::string text;
  text.reserve(length);
  for (const std::string& piece : pieces) text += piece;
  return text;
}

void print_load_report(const pptx::LoadResult& result, const std::function<void(std::string_view)>& sink) {
  json::Writer w(json::Writer::Style::Pretty);
  w.hand_on(sink);
  write_load_report(w, result);
  w.finish();
  sink("\n");
}

json::Value part_names_to_value(const std::vector<std::string>& names) {
  json::Array out;
  out.reserve(names.size());
  for (const auto& name : names) out.emplace_back(name);
  return out;
}

json::Value load_note_to_value(const pptx::LoadNote& note) {
  return json::Object{{"location", note.location}, {"kind", note.kind}, {"name", note.name}};
}

json::Value load_notes_to_value(const std::vector<pptx::LoadNote>& notes) {
  json::Array out;
  out.reserve(notes.size());
  for (const auto& note : notes) out.push_back(load_note_to_value(note));
  return out;
}

std::string deck_name_hint(std::string_view path) {
  // Trailing separators and "." components name no file of their own.
  for (;;) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    if (path.size() >= 2 && path.substr(path.size() - 2) == "/.") {
      path.remove_suffix(2);
      continue;
    }
    break;
  }
  size_t slash = path.find_last_of('/');
  std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (last.empty() || last == "." || last == "..") return "presentation";
  size_t dot = last.rfind('.');
  std::string_view stem = (dot == std::string_view::npos || dot == 0) ? last : last.substr(0, dot);
  if (!utf8::is_valid(stem)) return "presentation";
  return std::string(stem);
}

}  // namespace slides::cli
