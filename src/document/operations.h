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
//    list of families, under the family's name.
// 5. Describe the new operation and its params in the operations document:
//    scripts/operations-doc names what its notes lack.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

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

// One key of a params record, as the operations document lists it.
struct ParamKey {
  std::string key;
  // The JSON type the reading engine takes the value as; empty for a value
  // kept as given (`Param`), whose type the handler checks.
  std::string type;
  // Whether the reading engine refuses params without the key (typed keys only).
  bool required = false;
};

namespace table_detail {
template <class M>
std::string_view json_type_name() {
  if constexpr (model::IsOptional<M>::value) {
    return json_type_name<typename M::value_type>();
  } else if constexpr (std::is_same_v<M, std::string>) {
    return "string";
  } else if constexpr (std::is_same_v<M, bool>) {
    return "boolean";
  } else if constexpr (std::is_integral_v<M>) {
    return "integer";
  } else if constexpr (std::is_floating_point_v<M>) {
    return "number";
  } else if constexpr (model::IsVector<M>::value || model::IsArray<M>::value) {
    return "array";
  } else if constexpr (model::Described<M> && model::desc_kind<M>() == model::DescKind::Enum) {
    return "string";
  } else {
    return "object";
  }
}
}  // namespace table_detail

// The keys of a params record in its order, those of flattened records in place.
template <class P>
std::vector<ParamKey> param_keys() {
  std::vector<ParamKey> keys;
  model::for_each_field(model::description<P>(), [&keys](const auto& field) {
    using M = typename std::remove_cvref_t<decltype(field)>::Member;
    if constexpr (model::DescribedRecord<M>) {
      if (field.flat) {
        for (ParamKey& key : param_keys<M>()) keys.push_back(std::move(key));
        return;
      }
    }
    if constexpr (std::is_same_v<M, Param>) {
      keys.push_back(ParamKey{std::string(field.key), {}, false});
    } else {
      const bool optional = model::IsOptional<M>::value && !field.required;
      keys.push_back(ParamKey{std::string(field.key), std::string(table_detail::json_type_name<M>()),
                              !optional && !field.has_default});
    }
  });
  return keys;
}

using OperationRun = DocResult<json::Object> (*)(CoreDocument& document, const json::Value& params);
using ParamKeysOf = std::vector<ParamKey> (*)();

struct OperationRow {
  std::string_view name;
  // Reads the params and runs the handler on them.
  OperationRun run = nullptr;
  // Whether the operation refuses to run while no deck is open (all but deck_new).
  bool needs_deck = true;
  // The family that registered the row (see build_operation_table) and the
  // keys of its params record: what the operations document is made from.
  std::string_view family;
  ParamKeysOf params = nullptr;
};

namespace table_detail {
template <class P>
P params_of(DocResult<json::Object> (*)(CoreDocument&, const P&));
template <auto Handler>
using ParamsOf = decltype(params_of(Handler));

template <auto Handler>
DocResult<json::Object> read_and_run(CoreDocument& document, const json::Value& params) {
  auto read = read_params<ParamsOf<Handler>>(params);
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
    insert(OperationRow{name, &table_detail::read_and_run<Handler>, true, family_,
                        &param_keys<table_detail::ParamsOf<Handler>>});
  }
  // The same for an operation that also runs while no deck is open.
  template <auto Handler>
  void add_without_deck(std::string_view name) {
    insert(OperationRow{name, &table_detail::read_and_run<Handler>, false, family_,
                        &param_keys<table_detail::ParamsOf<Handler>>});
  }
  // The family of the rows added from now on.
  void start_family(std::string_view family) {
    family_ = family;
    families_.push_back(family);
  }

  // The row of that exact name, or null.
  const OperationRow* find(std::string_view name) const;
  size_t size() const { return rows_.size(); }
  // The families in the order they were started.
  const std::vector<std::string_view>& families() const { return families_; }

 private:
  void insert(OperationRow row);
  std::unordered_map<std::string_view, OperationRow> rows_;
  std::string_view family_;
  std::vector<std::string_view> families_;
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
