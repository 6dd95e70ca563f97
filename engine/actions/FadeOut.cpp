/*
 * A FadeTo ending at 0; its reverse ends at 255, whatever opacity this fade began from.
 */
#include "actions/FadeOut.h"

#include "actions/FadeIn.h"

namespace engine {

FadeOut* FadeOut::create(float seconds) { return createAutoreleased<FadeOut>(seconds); }

FadeOut* FadeOut::clone() const { return create(getDuration()); }

FadeTo* FadeOut::reverse() const { return FadeIn::create(getDuration()); }

}  // namespace engine
