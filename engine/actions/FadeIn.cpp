/*
 * A FadeTo ending at 255; its reverse ends at 0, whatever opacity this fade began from.
 */
#include "actions/FadeIn.h"

#include "actions/FadeOut.h"

namespace engine {

FadeIn* FadeIn::create(float seconds) { return createAutoreleased<FadeIn>(seconds); }

FadeIn* FadeIn::clone() const { return create(getDuration()); }

FadeTo* FadeIn::reverse() const { return FadeOut::create(getDuration()); }

}  // namespace engine
