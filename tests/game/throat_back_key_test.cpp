// The back key of the throat clinic in each of its states: what one press does, and where a
// second press leads.
#include "audio/AudioEngine.h"
#include "throat_fixture.h"

using namespace engine;
using namespace throat;

namespace {

// reach() builds each of these states. Its switch has no default, so a state added here without a
// case there leaves the scene unopened.
enum class State {
    FirstSecond,     // the key is not alive yet
    StartScreen,     // no popup, no zoom view yet
    PlayField,       // nothing open
    PopupOpen,       // fully open
    PopupOpening,    // still scaling up: not counted as open
    ZoomOpen,        // the inner throat shown
    UnderTheOverlay, // the level done, its last tool's zoom view still open under the overlay
};

// Nothing and Leaves end the test after one press. The two closing results go on to a second
// press, which has to leave.
enum class FirstPress { Nothing, Leaves, ClosesPopup, ClosesZoom };

// The name becomes the end of the test's name, so it must be unique and hold only letters, digits
// or underscores.
struct BackKeyCase {
    const char* name;
    State state;
    FirstPress first;
};

// GoogleTest finds this by argument lookup and prints the case's name rather than its raw bytes.
void PrintTo(const BackKeyCase& c, std::ostream* os) { *os << c.name; }

const BackKeyCase kBackKeyCases[] = {
    {"InTheFirstSecond", State::FirstSecond, FirstPress::Nothing},
    {"OnTheStartScreen", State::StartScreen, FirstPress::Leaves},
    {"OnThePlayField", State::PlayField, FirstPress::Leaves},
    {"WithThePopupOpen", State::PopupOpen, FirstPress::ClosesPopup},
    {"WhileThePopupOpens", State::PopupOpening, FirstPress::Leaves},
    {"InTheZoomView", State::ZoomOpen, FirstPress::ClosesZoom},
    {"UnderTheOverlay", State::UnderTheOverlay, FirstPress::ClosesZoom},
};

class ThroatBackKey : public throat_test::ThroatTest, public ::testing::WithParamInterface<BackKeyCase> {
protected:
    // Returns void because the ASSERT macros need it. A failed one leaves only this method, so the
    // caller has to check for it.
    void reach(State state) {
        switch (state) {
            case State::FirstSecond: openScene(); driver().advance(0.5); break;
            case State::StartScreen: openScene(); driver().advance(1.1); break;
            case State::PlayField: openPlayField(); break;
            case State::PopupOpen:
                openPlayField();
                driver().tap(centre(scene->checklistButton));
                driver().advance(0.6);
                break;
            case State::PopupOpening:
                openPlayField();
                driver().tap(centre(scene->checklistButton));
                // The same tap as for PopupOpen, but 0.2 s instead of 0.6 s catches the popup
                // partway through its scaling.
                driver().advance(0.2);
                break;
            case State::ZoomOpen: openPlayField(); openZoom(); break;
            case State::UnderTheOverlay:
                openPlayField();
                // Tools count from 1, so leaving out 0 leaves out none and the level is played to
                // its end.
                allToolsBut(0);
                driver().advance(1.5);
                ASSERT_TRUE(overlayShown());
                ASSERT_TRUE(scene->zoomCloseButton->isVisible());
                break;
        }
    }
    bool stillHere() { return driver().runningSceneClass() == "Throat_doctor_view"; }
};

TEST_P(ThroatBackKey, OnePressThenASecond) {
    const BackKeyCase& c = GetParam();
    reach(c.state);
    if (HasFatalFailure()) return;
    // Drops what was recorded on the way here, so a StopAllEffects found below belongs to this
    // press.
    audio()->clearEvents();
    driver().back();
    switch (c.first) {
        case FirstPress::Nothing:
            driver().advance(0.5);
            EXPECT_TRUE(stillHere());
            return;
        case FirstPress::Leaves: {
            bool stopped = false;
            for (const auto& e : audio()->events()) stopped = stopped || e.kind == AudioEventKind::StopAllEffects;
            EXPECT_TRUE(stopped) << "the sound effects play on";
            EXPECT_FALSE(scene->touchListener->isEnabled());
            EXPECT_TRUE(waitForScene("Level_Screen", 1.0));
            return;
        }
        case FirstPress::ClosesPopup:
            // The clock has not been advanced since the press: the key has to shut the popup at
            // once.
            EXPECT_FLOAT_EQ(scene->popupLayer->getScale(), 0.0f);
            break;
        case FirstPress::ClosesZoom:
            EXPECT_EQ(scene->zoomOpen, 0);
            EXPECT_FALSE(scene->zoomThroat->isVisible());
            EXPECT_FALSE(scene->zoomCloseButton->isVisible());
            // Both zoom cases must end with the same panel, even under the overlay, where the
            // tools are already done.
            EXPECT_EQ(scene->toolIcons[ToolFive]->getOpacity(), 255);
            EXPECT_EQ(scene->toolIcons[Machine]->getOpacity(), kZoomToolIdle);
            EXPECT_EQ(scene->nextButton->getOpacity(), kButtonOff);
            EXPECT_EQ(scene->previousButton->getOpacity(), 255);
            break;
    }
    // Long enough for a mistaken exit to show, so still being here proves that the first press
    // only closed something.
    driver().advance(0.6);
    ASSERT_TRUE(stillHere());
    driver().back();
    EXPECT_TRUE(waitForScene("Level_Screen", 1.0));
}

// Gives names such as States/ThroatBackKey.OnePressThenASecond/InTheZoomView instead of a bare
// index.
INSTANTIATE_TEST_SUITE_P(States, ThroatBackKey, ::testing::ValuesIn(kBackKeyCases),
                         [](const ::testing::TestParamInfo<BackKeyCase>& info) { return std::string(info.param.name); });

}  // namespace
