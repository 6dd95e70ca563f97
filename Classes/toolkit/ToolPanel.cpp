/*
 * Queues actions on the icons, tools, buttons and popups passed in and returns before they play;
 * no state is kept here. The running actions themselves serve as the lock: isIconPickable refuses
 * an icon while sendToolHome or showPanelPage still has an action on it, and isPopupUp counts a
 * popup as up while openPopup or closePopup is still at work.
 */
#include "toolkit/ToolPanel.h"

#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/MoveTo.h"
#include "actions/Place.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "actions/Show.h"
#include "audio/AudioEngine.h"
#include "scene/Sprite.h"
#include "toolkit/Sounds.h"

using namespace engine;

void park(Node* node, bool hide) {
    if (hide) node->setVisible(false);
    node->setPosition(kFarAway);
}

bool boxesMeet(const Node* a, const Node* b) {
    if (!a || !b) return false;
    return a->getBoundingBox().intersectsRect(b->getBoundingBox());
}

bool isIconPickable(const Sprite* icon, const Vec2& point) {
    if (!icon) return false;
    // `point` must be in the space of the icon's parent, as the box is. The scale test shuts out
    // icons that showPanelPage has shrunk to 0.
    return icon->getBoundingBox().containsPoint(point) && icon->getNumberOfRunningActions() == 0 &&
           icon->isVisible() && icon->getOpacity() == kIconUsable && icon->getScale() > 0;
}

void sendToolHome(Node* tool, Node* icon, float delay, FiniteTimeAction* then) {
    if (!tool || !icon) return;
    // With a delay of 1 the icon shows at 1.5 s, just as the flight below ends.
    icon->runAction(Sequence::create(DelayTime::create(delay + kToolHomeSeconds), Show::create(), nullptr));
    std::vector<FiniteTimeAction*> steps;
    // A tool already parked (sent home twice) flies back from where it is parked, unseen.
    if (delay > 0) steps.push_back(DelayTime::create(delay));
    // The icon's position is read now, so a later move of the icon does not change where the tool
    // flies.
    steps.push_back(MoveTo::create(kToolHomeSeconds, icon->getPosition()));
    steps.push_back(Place::create(kFarAway));
    if (then) steps.push_back(then);
    tool->runAction(Sequence::create(steps));
}

void pressPulse(Node* button, FiniteTimeAction* then) {
    if (!button) return;
    // The scale to return to is read here, so the button should be at rest when the pulse begins.
    const float sx = button->getScaleX();
    const float sy = button->getScaleY();
    // Without `then`, its null pointer already ends the argument list and the pulse has just its
    // two scale steps.
    button->runAction(Sequence::create(ScaleTo::create(0.5f, sx + 0.1f, sy + 0.1f), ScaleTo::create(0.5f, sx, sy),
                                       then, nullptr));
}

void showPanelPage(const std::vector<Node*>& all, const std::vector<std::pair<Node*, float>>& page) {
    // Everything is shrunk before the page grows, so an icon in both lists starts from 0 and icons
    // of other pages stay at 0.
    for (Node* icon : all)
        if (icon) icon->setScale(0);
    for (const auto& [icon, scale] : page)
        if (icon) icon->runAction(ScaleTo::create(0.5f, scale));
}

void holdFlagFor(Node* runner, bool& flag, float seconds) {
    // Set before the runner is checked: with a null runner the flag stays true until the caller
    // clears it.
    flag = true;
    if (!runner) return;
    bool* held = &flag;
    runner->runAction(Sequence::create(DelayTime::create(seconds), CallFunc::create([held] { *held = false; }), nullptr));
}

void playVoiceLine(unsigned& voiceId, const std::string& file) {
    // The old line must be stopped first, because the next statement overwrites its id.
    stopEffectIfPlaying(voiceId);
    voiceId = AudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void openPopup(Node* popup) {
    if (popup) popup->runAction(ScaleTo::create(0.5f, 1.0f));
}

void closePopup(Node* popup, Node* closeButton) {
    pressPulse(closeButton);
    // The 1 s wait equals the two 0.5 s halves of pressPulse, so the popup starts to shrink once
    // the button has settled.
    if (popup) popup->runAction(Sequence::create(DelayTime::create(1.0f), ScaleTo::create(0.5f, 0.0f), nullptr));
}

bool isPopupUp(const Node* popup) { return popup && (popup->getScale() > 0 || popup->getNumberOfRunningActions() > 0); }
