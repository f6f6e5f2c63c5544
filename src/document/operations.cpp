/*
 * Builds the table that maps an operation's name to its row, once, and looks rows up in it. Each
 * family's registration function adds its rows through OperationTable::add, which ends in
 * insert().
 */
#include "document/operations.h"

#include "base/fatal.h"

namespace slides::document {

// The key and the row's name are views, so the characters of the name must outlive the table, as
// those of a string literal do.
void OperationTable::insert(OperationRow row) {
  if (!rows_.emplace(row.name, row).second) fatal("операция внесена в таблицу дважды");
}

const OperationRow* OperationTable::find(std::string_view name) const {
  auto found = rows_.find(name);
  return found != rows_.end() ? &found->second : nullptr;
}

namespace {

OperationTable build_operation_table() {
  OperationTable table;
  // The one list of families: a new family adds its registration here. The
  // family names head the operations document's groups.
  const auto family = [&table](std::string_view name, void (*registration)(OperationTable&)) {
    // Must come before the registration, because add() stamps each row with the current family;
    // the other way round, rows would carry the family before theirs.
    table.start_family(name);
    registration(table);
  };
  family("document", register_document_ops);
  family("slide", register_slide_ops);
  family("section", register_section_ops);
  family("grouping", register_grouping_ops);
  family("text", register_text_ops);
  family("element", register_element_ops);
  family("paste", register_paste_ops);
  family("property", register_property_ops);
  family("slide_order", register_slide_order_ops);
  family("theme", register_theme_ops);
  family("layout", register_layout_ops);
  family("transition", register_transition_ops);
  family("animation", register_animation_ops);
  family("deck_setting", register_deck_setting_ops);
  family("slide_look", register_slide_look_ops);
  family("header_footer", register_header_footer_ops);
  family("comment", register_comment_ops);
  family("media", register_media_ops);
  family("picture", register_picture_ops);
  family("table", register_table_ops);
  family("table_format", register_table_format_ops);
  family("graphic_frame", register_graphic_frame_ops);
  family("picture_compress", register_picture_compress_ops);
  return table;
}

}  // namespace

const OperationTable& operation_table() {
  // Initialised on the first call, once even with several threads. A registration function must
  // not call operation_table(), as that would re-enter this initialisation.
  static const OperationTable table = build_operation_table();
  return table;
}

}  // namespace slides::document
