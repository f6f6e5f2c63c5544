// The copying, moving, destruction and equality of the slide records (model/record_members.h).
#include "model/slide.h"

namespace slides::model {

SLIDES_RECORD_MEMBERS_DEFINE(Slide)
SLIDES_RECORD_MEMBERS_DEFINE(Layout)
SLIDES_RECORD_MEMBERS_DEFINE(Master)

}  // namespace slides::model
