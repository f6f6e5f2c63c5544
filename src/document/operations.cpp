#include "document/operations.h"

#include "base/fatal.h"

namespace slides::document {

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
  // The one list of families: a new family adds its registration here.
  register_document_ops(table);
  register_slide_ops(table);
  register_section_ops(table);
  register_grouping_ops(table);
  register_text_ops(table);
  register_element_ops(table);
  register_paste_ops(table);
  register_property_ops(table);
  register_slide_order_ops(table);
  register_theme_ops(table);
  register_layout_ops(table);
  register_transition_ops(table);
  register_animation_ops(table);
  register_deck_setting_ops(table);
  register_slide_look_ops(table);
  register_header_footer_ops(table);
  register_comment_ops(table);
  register_media_ops(table);
  register_picture_ops(table);
  register_table_ops(table);
  register_table_format_ops(table);
  register_graphic_frame_ops(table);
  register_picture_compress_ops(table);
  return table;
}

}  // namespace

const OperationTable& operation_table() {
  static const OperationTable table = build_operation_table();
  return table;
}

}  // namespace slides::document
