// The copying, moving, destruction and equality of the element records (model/record_members.h).
#include "model/element.h"

namespace slides::model {

SLIDES_RECORD_MEMBERS_DEFINE(ShapeElement)
SLIDES_RECORD_MEMBERS_DEFINE(TextElement)
SLIDES_RECORD_MEMBERS_DEFINE(PictureElement)
SLIDES_RECORD_MEMBERS_DEFINE(TableElement)
SLIDES_RECORD_MEMBERS_DEFINE(InkElement)
SLIDES_RECORD_MEMBERS_DEFINE(OpaqueElement)
SLIDES_RECORD_MEMBERS_DEFINE(Element)

}  // namespace slides::model
