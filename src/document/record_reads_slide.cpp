// The readers of whole slides, shape lists and chart views for parameter
// values (see record_reads.cpp for the small records).
#include "document/record_reads.h"

#include "model/deck.h"
#include "model/json_read.h"

namespace slides::document {

template <class T>
Result<T, model::ReadError> read_record(const json::Value& value) {
  return model::from_json<T>(value);
}

template Result<model::Slide, model::ReadError> read_record<model::Slide>(const json::Value&);
template Result<std::vector<model::ShapeElement>, model::ReadError> read_record<std::vector<model::ShapeElement>>(
    const json::Value&);
template Result<model::ChartView, model::ReadError> read_record<model::ChartView>(const json::Value&);

}  // namespace slides::document
