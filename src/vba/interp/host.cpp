/*
 * Gives the host interface its one out-of-line member, the virtual destructor.
 */
#include "vba/interp/host.h"

namespace slides::vba {

MacroHost::~MacroHost() = default;

}  // namespace slides::vba
