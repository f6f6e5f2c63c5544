// The copying, moving, destruction and equality of the table records (model/record_members.h).
#include "model/table.h"

namespace slides::model {

SLIDES_RECORD_MEMBERS_DEFINE(TableStyle)

}  // namespace slides::model
