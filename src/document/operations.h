// The operation table of the core document: one row per operation, with the
// reader of its params and its handler.
//
// How a family adds its operations
// --------------------------------
// 1. Describe one params record per operation, like any deck record
//    (model/describe.h), in the family's header or source:
//
//      struct SlideHideParams {
//        Param slideId;
//        Param hidden;
//      };
//      inline auto describe(model::Tag<SlideHideParams>) {
//        return model::record<SlideHideParams>("SlideHideParams", model::field("slideId", &SlideHideParams::slideId),
//                                              model::field("hidden", &SlideHideParams::hidden));
//      }
//
//    A `Param` is the value as given (none when the key is absent), for a
//    parameter whose refusals the handler words itself; a typed field (a
//    string, a number, a record) takes the reading engine's error texts, which
//    the table turns into an "invalid-params" refusal before the handler runs.
//    Params that are not an object read as an empty object. A params record
//    that holds deck records calls the model's readers of those records rather
//    than describing them again.
// 2. Write the handler on the typed params:
//      DocResult<json::Object> handle_slide_hide(CoreDocument&, const SlideHideParams&);
// 3. Add the rows in the family's own registration function:
//      void register_slide_ops(OperationTable& table) {
//        table.add<handle_slide_hide>("slide_hide");
//      }
// 4. Call that function from build_operation_table() (operations.cpp), the one
//    list of families.
#pragma once

#include <optional>
#include <string_view>
#include <unordered_map>

#include "base/json/value.h"
#include "document/core_document.h"
#include "model/describe.h"
#include "model/json_read.h"

namespace slides::document {

// A parameter as given: none when its key is absent, else the value (null included).
using Param = std::optional<json::Value>;

// The value of a parameter; null when absent (the form the refusal texts quote as "undefined").
inline const json::Value* given(const Param& param) { return param ? &*param : nullptr; }

// The params of an operation that reads none.
struct NoParams {
  bool operator==(const NoParams&) const = default;
};
inline auto describe(model::Tag<NoParams>) { return model::record<NoParams>("NoParams"); }

// Reads an operation's params into its record; a failure is "invalid-params"
// with the reading engine's text.
template <class P>
DocResult<P> read_params(const json::Value& params) {
  auto read = params.is_object() ? model::from_json<P>(params) : model::from_json<P>(json::Value(json::Object{}));
  if (!read.ok()) return err(document_error("invalid-params", std::move(read).error().message));
  return std::move(read).value();
}

using OperationRun = DocResult<json::Object> (*)(CoreDocument& document, const json::Value& params);

struct OperationRow {
  std::string_view name;
  // Reads the params and runs the handler on them.
  OperationRun run = nullptr;
  // Whether the operation refuses to run while no deck is open (all but deck_new).
  bool needs_deck = true;
};

namespace table_detail {
template <class P>
P params_of(DocResult<json::Object> (*)(CoreDocument&, const P&));

template <auto Handler>
DocResult<json::Object> read_and_run(CoreDocument& document, const json::Value& params) {
  using P = decltype(params_of(Handler));
  auto read = read_params<P>(params);
  if (!read.ok()) return err(std::move(read).error());
  return Handler(document, read.value());
}
}  // namespace table_detail

class OperationTable {
 public:
  // Adds the row of `name`, served by Handler (CoreDocument&, const Params&).
  // A name added twice is a broken invariant.
  template <auto Handler>
  void add(std::string_view name) {
    insert(OperationRow{name, &table_detail::read_and_run<Handler>, true});
  }
  // The same for an operation that also runs while no deck is open.
  template <auto Handler>
  void add_without_deck(std::string_view name) {
    insert(OperationRow{name, &table_detail::read_and_run<Handler>, false});
  }

  // The row of that exact name, or null.
  const OperationRow* find(std::string_view name) const;
  size_t size() const { return rows_.size(); }

 private:
  void insert(OperationRow row);
  std::unordered_map<std::string_view, OperationRow> rows_;
};

// The table of every family, built on first use from the one list in operations.cpp.
const OperationTable& operation_table();

// The families' registrations, each in its family's file.
void register_document_ops(OperationTable& table);  // deck, history, read-only answers, notes
void register_slide_ops(OperationTable& table);     // slide_add, hide, reset, remove
void register_section_ops(OperationTable& table);
void register_grouping_ops(OperationTable& table);
void register_text_ops(OperationTable& table);
void register_element_ops(OperationTable& table);     // insert, update, remove, arrange, alt text
void register_paste_ops(OperationTable& table);       // element_paste, slide_paste
void register_property_ops(OperationTable& table);    // fills, gradients, styles, geometry, text look, flags, body
void register_slide_order_ops(OperationTable& table); // reorder, duplicate, advance, show settings
void register_theme_ops(OperationTable& table);       // themes, colour and font schemes, backgrounds, fonts
void register_layout_ops(OperationTable& table);      // layouts, master preserve, layout and master placeholders
void register_transition_ops(OperationTable& table);  // transition kind, option, duration, sound, apply to all
void register_animation_ops(OperationTable& table);   // animation add, remove, start, duration, order, options, trigger
void register_deck_setting_ops(OperationTable& table);  // page, protection, numbering, decorative, backgrounds, sections, shows
void register_slide_look_ops(OperationTable& table);    // layout of a slide, background alpha, master shapes, gradient, picture
void register_header_footer_ops(OperationTable& table); // slide and notes headers and footers, notes and handout masters
void register_comment_ops(OperationTable& table);        // comments and replies
void register_media_ops(OperationTable& table);          // video and sound, captions, bookmarks, start
void register_picture_ops(OperationTable& table);        // picture insert, crop, transparency, picture fill
void register_table_ops(OperationTable& table);          // table insert and grid
void register_table_format_ops(OperationTable& table);   // table cell and text formats
void register_graphic_frame_ops(OperationTable& table);  // chart, SmartArt, equation
void register_picture_compress_ops(OperationTable& table);  // picture_compress

}  // namespace slides::document
