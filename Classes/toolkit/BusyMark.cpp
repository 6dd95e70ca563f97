/*
 * Uses a node's running actions as the timer: holdBusy replaces them with one delay, isBusy counts
 * them.
 */
#include "toolkit/BusyMark.h"

#include "actions/DelayTime.h"
#include "scene/Node.h"

using namespace engine;

void holdBusy(Node* node, float seconds) {
    if (!node) return;
    node->stopAllActions();
    node->runAction(DelayTime::create(seconds));
}

bool isBusy(const Node* node) { return node && node->getNumberOfRunningActions() > 0; }
