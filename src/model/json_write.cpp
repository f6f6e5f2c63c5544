/*
 * Writes any described record as JSON members by walking its field table and reading each value at
 * a byte offset from the record's start. Value trees take the sorted by_key list, while streaming
 * and counting recurse through fields in declaration order. order_by_key must therefore run before
 * append_record, which otherwise sees no fields. The braces around the members are the caller's to
 * write.
 */
#include "model/json_write.h"

#include <algorithm>

namespace slides::model::write_detail {

namespace {

// Offsets add up through nesting: a flattened record at 16 with a field at 8 places that field at
// 24. Entries point into the tables' field vectors, so those must not grow afterwards.
void place_fields(std::vector<PlacedField>& out, const RecordWriter& table, size_t offset) {
  for (const FieldWriter& f : table.fields) {
    if (f.flat) {
      if (f.flat_record) place_fields(out, f.flat_record(), offset + f.offset);
      continue;
    }
    out.push_back({&f, offset + f.offset});
  }
}

}  // namespace

void order_by_key(RecordWriter& table) {
  table.by_key.clear();
  place_fields(table.by_key, table, 0);
  std::stable_sort(table.by_key.begin(), table.by_key.end(),
                   [](const PlacedField& a, const PlacedField& b) { return a.field->key < b.field->key; });
}

void append_record(Members& out, const void* rec, const RecordWriter& table, std::string_view tag,
                   std::string_view tag_value) {
  const char* base = static_cast<const char*>(rec);
  bool tag_put = tag.empty();
  for (const PlacedField& placed : table.by_key) {
    const FieldWriter& f = *placed.field;
    // Tested before omission, so even an omitted field can bring the tag in. Tag "kind" with keys
    // "a" and "z" goes in when "z" is reached.
    if (!tag_put && !(f.key < tag)) {
      out.emplace_back(std::string(tag), json::Value(tag_value));
      tag_put = true;
    }
    const void* member = base + placed.offset;
    if (f.omit != Omit::Never && f.omitted(member, f)) continue;
    out.emplace_back(std::string(f.key), f.value(member, f));
  }
  if (!tag_put) out.emplace_back(std::string(tag), json::Value(tag_value));
}

// The tag is not counted; callers that write one reserve one more.
size_t record_member_count(const void* rec, const RecordWriter& table) {
  const char* base = static_cast<const char*>(rec);
  size_t count = 0;
  for (const FieldWriter& f : table.fields) {
    const void* member = base + f.offset;
    if (f.flat) {
      if (f.flat_record) count += record_member_count(member, f.flat_record());
      continue;
    }
    if (f.omit == Omit::Never || !f.omitted(member, f)) ++count;
  }
  return count;
}

namespace {

// The fields of a record through the writer W, each value by the table's
// function for W.
template <class W>
void walk_record(W& w, const void* rec, const RecordWriter& table,
                 void (*FieldWriter::*value)(W&, const void*, const FieldWriter&),
                 std::span<const std::string_view> skip = {}) {
  const char* base = static_cast<const char*>(rec);
  for (const FieldWriter& f : table.fields) {
    // A return here ends one nesting level only; the enclosing loop tests again before its next
    // field.
    if constexpr (std::is_same_v<W, FormScan>) {
      if (w.stopped()) return;
    }
    const void* member = base + f.offset;
    if (f.flat) {
      if (f.flat_record) walk_record(w, member, f.flat_record(), value, skip);
      continue;
    }
    if (!skip.empty() && std::find(skip.begin(), skip.end(), f.key) != skip.end()) continue;
    // Must come before key(): FormMatch counts each key towards the object's size, and a key needs
    // its value.
    if (f.omit != Omit::Never && f.omitted(member, f)) continue;
    w.key(f.key);
    (f.*value)(w, member, f);
  }
}

}  // namespace

void stream_record(json::Writer& w, const void* rec, const RecordWriter& table) {
  walk_record(w, rec, table, &FieldWriter::stream);
}

void stream_record(FormScan& s, const void* rec, const RecordWriter& table) {
  walk_record(s, rec, table, &FieldWriter::scan);
}

void stream_record_but(FormScan& s, const void* rec, const RecordWriter& table, std::span<const std::string_view> keys) {
  walk_record(s, rec, table, &FieldWriter::scan, keys);
}

}  // namespace slides::model::write_detail
