/*
 * Divides the window size, read at each call, by the design size; a square window uses 1024 on
 * both axes.
 */
#include "core/DesignSpace.h"

#include "runtime/Director.h"

using namespace engine;

float POSX() {
    Size win = Director::getInstance()->getWinSize();
    return win.width / (win.height <= win.width ? 1024.0f : 768.0f);
}

float POSY() {
    Size win = Director::getInstance()->getWinSize();
    return win.height / (win.width <= win.height ? 1024.0f : 768.0f);
}

float SCALEXY() { return (POSX() + POSY()) / 2.0f; }
