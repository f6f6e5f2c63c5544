#include "model/json_write.h"

namespace slides::model::write_detail {

void append_record(Members& out, const void* rec, const RecordWriter& table) {
  const char* base = static_cast<const char*>(rec);
  for (const FieldWriter& f : table.fields) {
    const void* member = base + f.offset;
    if (f.flat) {
      if (f.flat_record) append_record(out, member, f.flat_record());
      continue;
    }
    if (f.omit != Omit::Never && f.omitted(member, f)) continue;
    out.emplace_back(std::string(f.key), f.value(member, f));
  }
}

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

void stream_record(json::Writer& w, const void* rec, const RecordWriter& table) {
  const char* base = static_cast<const char*>(rec);
  for (const FieldWriter& f : table.fields) {
    const void* member = base + f.offset;
    if (f.flat) {
      if (f.flat_record) stream_record(w, member, f.flat_record());
      continue;
    }
    if (f.omit != Omit::Never && f.omitted(member, f)) continue;
    w.key(f.key);
    f.stream(w, member, f);
  }
}

}  // namespace slides::model::write_detail
