// Until new packages can be built, a deck without a source package cannot be
// saved: the save says so instead of writing something incomplete.
#include "pptx/write/save.h"

namespace slides::pptx {

SaveResult<SaveOutcome> save_new_deck(const model::Deck&, const std::vector<document::MediaItem>&,
                                      const ElementOrigins&) {
  return err(SaveError::refused("у документа нет исходного пакета, а новый пакет пока не собирается"));
}

}  // namespace slides::pptx
