// The copying, moving, destruction and equality of the theme records (model/record_members.h).
#include "model/theme.h"

namespace slides::model {

SLIDES_RECORD_MEMBERS_DEFINE(Theme)

}  // namespace slides::model
