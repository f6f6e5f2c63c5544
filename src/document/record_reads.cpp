// The places where the document layer instantiates the model's readers of deck
// records for parameter values: the small records here, slides, shapes and
// charts in record_reads_slide.cpp.
#include "document/record_reads.h"

#include "model/deck.h"
#include "model/json_read.h"

namespace slides::document {

// The body sits in this source file, so other files can link only the types instantiated here or
// in record_reads_slide.cpp. Both files define the same template, so under the one-definition rule
// the two bodies must stay identical.
template <class T>
Result<T, model::ReadError> read_record(const json::Value& value) {
  // The reader's error is passed on as it is, where record_from_value turns a failed read into
  // nullopt.
  return model::from_json<T>(value);
}

// Takes a single macro argument: a type with a comma between its template arguments, such as a
// std::map, would be split in two and not compile.
#define SLIDES_READ_RECORD(T) template Result<T, model::ReadError> read_record<T>(const json::Value&);
SLIDES_READ_RECORD(model::BackgroundGradient)
SLIDES_READ_RECORD(model::ShapeGradient)
SLIDES_READ_RECORD(model::ThemeColorRef)
SLIDES_READ_RECORD(model::PictureFill)
SLIDES_READ_RECORD(model::PatternFill)
SLIDES_READ_RECORD(model::Crop)
SLIDES_READ_RECORD(model::PictureRecolor)
SLIDES_READ_RECORD(model::ShapeLine)
SLIDES_READ_RECORD(model::LineEnd)
SLIDES_READ_RECORD(model::ShapeEffects)
SLIDES_READ_RECORD(model::ShapeShadow)
SLIDES_READ_RECORD(model::ShapeReflection)
SLIDES_READ_RECORD(model::ShapeGlow)
SLIDES_READ_RECORD(model::ShapeSoftEdges)
SLIDES_READ_RECORD(model::FillOverlay)
SLIDES_READ_RECORD(model::Hyperlink)
SLIDES_READ_RECORD(model::MediaLink)
SLIDES_READ_RECORD(model::CellBorders)
SLIDES_READ_RECORD(model::OpaqueReason)
SLIDES_READ_RECORD(model::OpaqueKind)
SLIDES_READ_RECORD(model::PlaceholderKind)
SLIDES_READ_RECORD(model::TextAnchor)
SLIDES_READ_RECORD(model::ParagraphAlign)
SLIDES_READ_RECORD(model::TextInsets)
SLIDES_READ_RECORD(model::TextVertical)
SLIDES_READ_RECORD(std::vector<model::ShapeAdjust>)
SLIDES_READ_RECORD(std::vector<model::ShapePath>)
SLIDES_READ_RECORD(std::vector<model::TextRun>)
SLIDES_READ_RECORD(std::vector<model::ParagraphFormat>)
#undef SLIDES_READ_RECORD

}  // namespace slides::document
