// The copying, moving, destruction and equality of the deck records (model/record_members.h).
#include "model/deck.h"

namespace slides::model {

SLIDES_RECORD_MEMBERS_DEFINE(Deck)

}  // namespace slides::model
