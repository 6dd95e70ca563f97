/*
 * Covers a node with loading art and takes it away again by tag, so no pointer is kept between the
 * two calls. The title depends on the value LanguageID has when the screen is added; a later
 * language change does not alter a screen already up.
 */
#include "toolkit/LoadingScreen.h"

#include "actions/RepeatForever.h"
#include "actions/RotateBy.h"
#include "core/DesignSpace.h"
#include "core/Globals.h"
#include "runtime/Director.h"
#include "scene/Sprite.h"
#include "toolkit/SpriteFactory.h"

using namespace engine;

namespace {
// These tags are the only link between adding and removing, so other children of the same parent
// must not use them.
constexpr int kBackgroundTag = 7777;
constexpr int kSpinnerTag = 7778;
constexpr int kTitleTag = 7779;
// Both orders are very large to lie above ordinary children, and the foreground's is the larger,
// so the spinner and title draw over the background.
constexpr int kBackgroundZ = 455564566;
constexpr int kForegroundZ = 564646566;

struct Title {
    int languageID;
    const char* file;
};
// The numbers are language indices as in MultiLanguage::codes(), and cover the eleven languages of
// the chooser. Index 25, "it", has no row and so gets no title.
constexpr Title kTitles[] = {
    {54, "Title_Chinese(Simplified).png"}, {13, "Title_Engilsi.png"},  {19, "Title_French.png"},
    {10, "Title_German.png"},              {15, "Title_Spanish.png"},  {34, "Title_Dutch.png"},
    {41, "Title_Russian.png"},             {29, "Title_Korean.png"},   {26, "Title_Japanese.png"},
    {2, "Title_Arabic.png"},               {21, "Title_Hindi.png"},
};
}  // namespace

const char* LoadingTitleForLanguage(int languageID) {
    for (const Title& title : kTitles)
        if (title.languageID == languageID) return title.file;
    return nullptr;
}

void AddLoadingScreen(Node* parent) {
    if (!parent) return;
    const float centreX = Director::getInstance()->getWinSize().width / 2;

    Sprite* background = createBackground(parent, "Loading_Bgipad.png", nullptr);
    background->setLocalZOrder(kBackgroundZ);
    background->setTag(kBackgroundTag);
    if (isIphone)
        background->setScaleX(POSX() * 1.15f);
    else if (isIphone5)
        background->setScaleX(POSX() * 1.3f);

    // The y values are window units, on purpose not scaled.
    Sprite* spinner = createSprite(parent, "Loading_Loading.png", centreX, 200, kForegroundZ);
    spinner->setTag(kSpinnerTag);
    // Twenty degrees every 0.1 seconds makes a full turn in 1.8 seconds.
    spinner->runAction(RepeatForever::create(RotateBy::create(0.1f, 20)));

    if (const char* title = LoadingTitleForLanguage(LanguageID)) {
        Sprite* sprite = createSprite(parent, title, centreX, 550, kForegroundZ);
        sprite->setTag(kTitleTag);
    }
}

void RemoveLoadingScreen(Node* parent) {
    if (!parent) return;
    // A missing child is skipped, as the title is for some languages.
    for (int tag : {kBackgroundTag, kSpinnerTag, kTitleTag})
        if (Node* child = parent->getChildByTag(tag)) parent->removeChild(child, true);
}
