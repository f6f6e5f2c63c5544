#include "document/section_edits.h"

#include <algorithm>
#include <iterator>

namespace slides::document {

namespace {

using Ids = std::vector<std::string>;

Ids slice(const Ids& ids, size_t from, size_t to) {
  return Ids(ids.begin() + static_cast<std::ptrdiff_t>(from), ids.begin() + static_cast<std::ptrdiff_t>(to));
}

bool same_run(Ids::const_iterator a, Ids::const_iterator b, size_t count) { return std::equal(a, a + count, b); }

// The edits of one section's list, from `before` to `after`.
void add_edits(size_t section, const Ids& before, const Ids& after, std::vector<change::SectionSlidesEdit>& edits) {
  const size_t shorter = std::min(before.size(), after.size());
  size_t head = 0;
  while (head < shorter && before[head] == after[head]) ++head;
  size_t tail = 0;
  while (tail < shorter - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) ++tail;
  const size_t end = before.size() - tail;  // the changed run of `before` is [head, end)
  const size_t changed = end - head;
  if (changed == 0 && after.size() - tail == head) return;
  if (changed >= 2 && after.size() == before.size()) {
    const auto from = before.begin() + static_cast<std::ptrdiff_t>(head);
    const auto to = after.begin() + static_cast<std::ptrdiff_t>(head);
    // The first id of the run went to its end, or the last to its start.
    if (before[head] == after[end - 1] && same_run(from + 1, to, changed - 1)) {
      edits.push_back({section, before.size(), head, {before[head]}, {}});
      edits.push_back({section, before.size(), end, {}, {before[head]}});
      return;
    }
    if (before[end - 1] == after[head] && same_run(from, to + 1, changed - 1)) {
      edits.push_back({section, before.size(), head, {}, {after[head]}});
      edits.push_back({section, before.size(), end - 1, {before[end - 1]}, {}});
      return;
    }
  }
  edits.push_back({section, before.size(), head, slice(before, head, end), slice(after, head, after.size() - tail)});
}

// Where an edit's run starts in the list as it stands in the direction's
// starting state, before the change forward and after it backward, where the
// edits ahead of it in its section have shifted it; and how long the list is
// in that state.
template <class F>
void for_each_start(const change::SetSections& change, bool forward, F&& f) {
  for (size_t first = 0; first < change.edits.size();) {
    const size_t section = change.edits[first].section;
    size_t last = first;
    std::ptrdiff_t growth = 0;
    for (; last < change.edits.size() && change.edits[last].section == section; ++last) {
      const change::SectionSlidesEdit& edit = change.edits[last];
      growth += static_cast<std::ptrdiff_t>(edit.inserted.size()) - static_cast<std::ptrdiff_t>(edit.removed.size());
    }
    const size_t before = change.edits[first].listSize;
    const size_t length = forward ? before : static_cast<size_t>(static_cast<std::ptrdiff_t>(before) + growth);
    std::ptrdiff_t shift = 0;
    for (size_t i = first; i < last; ++i) {
      const change::SectionSlidesEdit& edit = change.edits[i];
      f(edit, forward ? edit.at : static_cast<size_t>(static_cast<std::ptrdiff_t>(edit.at) + shift), length);
      shift += static_cast<std::ptrdiff_t>(edit.inserted.size()) - static_cast<std::ptrdiff_t>(edit.removed.size());
    }
    first = last;
  }
}

}  // namespace

std::vector<change::SectionSlidesEdit> section_slide_edits(const std::vector<model::Section>& before,
                                                           const std::vector<model::Section>& after) {
  std::vector<change::SectionSlidesEdit> edits;
  for (size_t i = 0; i < std::min(before.size(), after.size()); ++i) {
    add_edits(i, before[i].slideIds, after[i].slideIds, edits);
  }
  return edits;
}

PreparedSectionEdits::PreparedSectionEdits(const change::SetSections& change, std::vector<model::Section>& sections,
                                           bool forward) {
  runs_.reserve(change.edits.size());
  for_each_start(change, forward, [&](const change::SectionSlidesEdit& edit, size_t at, size_t) {
    if (edit.section >= sections.size()) return;
    const Ids& leaving = forward ? edit.removed : edit.inserted;
    runs_.push_back(Run{&sections[edit.section].slideIds, at, leaving.size(), forward ? edit.inserted : edit.removed});
  });
  std::reverse(runs_.begin(), runs_.end());
  // Room for the most ids each list can hold while its runs (which follow
  // one another) are made.
  for (size_t first = 0; first < runs_.size();) {
    size_t room = runs_[first].ids->size();
    size_t next = first;
    for (; next < runs_.size() && runs_[next].ids == runs_[first].ids; ++next) room += runs_[next].replacement.size();
    // Grown by half at least, so that a run of steps that each add an id to
    // a long list does not move the whole list every time.
    Ids& ids = *runs_[first].ids;
    if (room > ids.capacity()) ids.reserve(std::max(room, ids.capacity() + ids.capacity() / 2));
    first = next;
  }
}

void PreparedSectionEdits::make() noexcept {
  for (Run& run : runs_) {
    Ids& ids = *run.ids;
    const size_t at = std::min(run.at, ids.size());
    const auto start = ids.begin() + static_cast<std::ptrdiff_t>(at);
    ids.erase(start, start + static_cast<std::ptrdiff_t>(std::min(run.count, ids.size() - at)));
    ids.insert(ids.begin() + static_cast<std::ptrdiff_t>(at), std::make_move_iterator(run.replacement.begin()),
               std::make_move_iterator(run.replacement.end()));
  }
  runs_.clear();
}

bool sections_hold(const change::SetSections& change, const std::vector<model::Section>& sections, bool undo) {
  if (sections.size() != change.sectionCount) return false;
  bool holds = true;
  for_each_start(change, !undo, [&](const change::SectionSlidesEdit& edit, size_t at, size_t length) {
    if (!holds || edit.section >= sections.size()) {
      holds = false;
      return;
    }
    const Ids& expected = undo ? edit.inserted : edit.removed;
    const Ids& ids = sections[edit.section].slideIds;
    holds = ids.size() == length && at <= ids.size() && expected.size() <= ids.size() - at &&
            same_run(ids.begin() + static_cast<std::ptrdiff_t>(at), expected.begin(), expected.size());
  });
  return holds;
}

}  // namespace slides::document
