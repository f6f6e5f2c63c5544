// Until the theme, layout and comments writers are in place, what they would
// write is reported, not written: every theme, layout, master or comment list
// that differs from the source gets an "unsaved" note and its parts stay as
// they were.
#include "pptx/write/theme_layout_comment_writers.h"

namespace slides::pptx {

namespace {

template <class T>
const T* find_by_id(const std::vector<T>& list, std::string_view id) {
  for (const T& item : list) {
    if (item.id == id) return &item;
  }
  return nullptr;
}

// Notes every record of `now` that is new or differs from the one of `before`
// with the same id, and every record of `before` that `now` lost.
template <class T>
void note_record_changes(SaveContext& context, const std::vector<T>& before, const std::vector<T>& now,
                         std::string_view changed_kind, std::string_view removed_kind) {
  for (const T& item : now) {
    const T* old = find_by_id(before, item.id);
    if (old == nullptr || !(*old == item)) record_fallback_note(context, item.id, changed_kind, "");
  }
  for (const T& item : before) {
    if (find_by_id(now, item.id) == nullptr) record_fallback_note(context, item.id, removed_kind, "");
  }
}

}  // namespace

SaveResult<void> write_theme(SaveContext& context, std::string_view, const model::Deck& base,
                             const model::Deck& deck) {
  if (!(base.theme == deck.theme)) record_fallback_note(context, deck.theme.id, "theme-changes", "");
  note_record_changes(context, base.masterThemes, deck.masterThemes, "theme-changes", "theme-removed");
  return {};
}

SaveResult<TextKeyedMap<std::string>> write_layouts(SaveContext& context, std::string_view,
                                                    const model::Deck& base, const model::Deck& deck) {
  note_record_changes(context, base.layouts, deck.layouts, "layout-changes", "layout-removed");
  for (const model::Master& master : deck.masters) {
    const model::Master* old = find_by_id(base.masters, master.id);
    if (old != nullptr && !(*old == master)) record_fallback_note(context, master.id, "master-changes", "");
  }
  return TextKeyedMap<std::string>{};
}

SaveResult<void> write_comments(SaveContext& context, std::string_view, const std::vector<CommentTarget>& targets) {
  for (const CommentTarget& target : targets) record_fallback_note(context, target.slide->id, "comments", "");
  return {};
}

}  // namespace slides::pptx
