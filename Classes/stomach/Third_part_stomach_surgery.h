#pragma once
#include <array>

#include "base/Geometry.h"
#include "runtime/EventKeyboard.h"
#include "toolkit/SceneTemplate.h"

namespace engine {
class Event;
class Layer;
class SkeletonNode;
class Sprite;
class Touch;
}  // namespace engine

class CompleteScreen;
class HintAnimation;
class ParticleSetup;

/// Level 4's third phase: six tools in a fixed order. The scissor cuts two lines, the cut-out part
/// goes to the dish and the new part into its place; the needle makes eight stitches; the lens
/// opens a magnifier in which the spray, the blower and the cotton remove four germs, four bone
/// germs and four liquid spots. Then the patient is happy and the level-complete overlay comes.
///
/// Every array is indexed from 0: tool k of the panel is `toolIcons`[k - 1], `toolState`[k - 1]
/// and `selectedTool` k - 1; hint layer, probe, cut mark, stitch and magnifier target n are entry
/// n - 1 of theirs. A tool's state goes 0 (not done), 1 (finished), 2 (acknowledged by
/// `reset_value` a second later); the next tool is usable only after the 2. Opacity is state too:
/// a tool is picked only at 255, a stitch or a germ is done at 200, a liquid spot clean at 0.
class Third_part_stomach_surgery : public SceneTemplate<Third_part_stomach_surgery> {
public:
    /// Builds the play field; false only when the layer's own set-up fails.
    bool init() override;
    /// Empty; never scheduled.
    void update(float dt) override;
    /// The back key (code 6): closes a fully open checklist at once, else leaves for the level select.
    void onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* event) override;
    /// Popup close, home, the pick-ups and the start of each tool's step; always true.
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    /// The tool steps.
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    /// A part or a tool let go before use goes back; a tool in hand locks input 2 s.
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

    /// Builds the field, the tools, the magnifier and the checklist.
    void play_area();
    /// One second after a finished sub-step: acknowledges it and readies the next tool.
    void reset_value();
    /// Zooms into the organ for the scissor, needle and lens.
    void Zoom_in_view();
    /// Zooms back out.
    void Zoom_out_view();
    /// Every frame once a touch came: ticks for the acknowledged tools.
    void tool_update_popup();
    /// Opens the checklist popup.
    void open_popup_runaction();
    /// Closes the checklist popup.
    void close_popup_runaction();
    /// One of four praise voices, at random.
    void Appriciation();
    /// The end of the level: panels out, the burst, the voice; the overlay 0.5 s later.
    void view_done();
    /// Adds the level-complete overlay.
    void complition_popup_view();
    /// The home button's way to the level select, 0.5 s after the tap; false when the scene is
    /// already on its way out.
    bool Navigate_scene();
    /// This phase has no opening voice.
    void Start_Vocal();
    /// "otherbutton.mp3"; nothing calls it.
    void Tap_Sound();
    /// Silent; nothing calls it.
    void Entry_Sound();

    engine::SkeletonNode* patientSkeleton = nullptr;
    engine::Layer* bodyLayer = nullptr;
    engine::Layer* popupLayer = nullptr;
    std::array<engine::Vec2, 6> panelPos{};
    std::array<engine::Vec2, 6> toolHomePos{};
    std::array<engine::Vec2, 6> toolStartPos{};
    std::array<engine::Sprite*, 3> mainPanels{};
    engine::Sprite* background = nullptr;
    std::array<engine::Sprite*, 6> toolIcons{};
    std::array<engine::Sprite*, 6> toolShadows{};
    engine::Sprite* forceps = nullptr;
    engine::Sprite* organPicture = nullptr;
    engine::Sprite* organPart = nullptr;
    std::array<engine::Sprite*, 2> cutMarks{};
    std::array<engine::Sprite*, 10> probes{};
    engine::Sprite* dish = nullptr;
    std::array<engine::Sprite*, 4> stitchesUp{};
    std::array<engine::Sprite*, 4> stitchesDown{};
    engine::Sprite* magnifierView = nullptr;
    std::array<engine::Sprite*, 4> germs{};
    std::array<engine::Sprite*, 4> boneGerms{};
    engine::Sprite* magnifierBackdrop = nullptr;
    engine::Sprite* sprayDrop = nullptr;
    std::array<engine::Sprite*, 4> liquidSpots{};
    engine::Sprite* blowerLight = nullptr;
    engine::Sprite* checklistButton = nullptr;
    engine::Sprite* checklistPicture = nullptr;
    engine::Sprite* popupCloseButton = nullptr;
    std::array<engine::Sprite*, 6> tickMarks{};
    engine::Sprite* popupBackdrop = nullptr;
    engine::Sprite* hintPicture = nullptr;
    engine::Sprite* homeButton = nullptr;
    std::array<engine::Sprite*, 2> clampPictures{};
    /// The tool in hand, 0..5; -1 none.
    int selectedTool = -1;
    std::array<int, 6> toolState{};
    int sceneDone = 0;
    int cutsDone = 0;
    /// 0; 1 while the cut-out part is held; 100 once it lies on the dish.
    int oldPartState = 0;
    int newPartReady = 0;
    /// 0; 1 while the new part is held; 100 once it is in place.
    int newPartState = 0;
    int stitchStarted = 0;
    int upperStitchesDone = 0;
    int lowerStitchesDone = 0;
    ParticleSetup* rewardParticles = nullptr;
    ParticleSetup* secondParticles = nullptr;
    std::array<HintAnimation*, 5> hintLayers{};
    CompleteScreen* completeScreen = nullptr;

protected:
    void toolLiftLost() override;

private:
    bool isMagnifierOpen() const;
    void toolAtTouch(int tool);
    void hintAt(int layer, const engine::Vec2& position, float rotation, float delay = 0);
    void scaleHints(float scale);
    void hideHints(int count);
    void showToolHint(const char* picture);
    void voice(const char* file);
    void burst(engine::Node* at, bool both);
    void acknowledge(int tool);
    void aimHints(const std::array<engine::Sprite*, 4>& targets, const std::array<engine::Vec2, 4>& offsets,
                  int doneOpacity);

    // Starts of the steps.
    void startScissor();
    void takeOldPart();
    void takeNewPart();
    void startNeedle();
    bool startMagnifierTool();

    // The steps.
    void cut();
    void carryOldPart();
    void carryNewPart();
    void stitch();
    void holdLens();
    void spray();
    void blow();
    void rub();
    /// The first of four targets that meets `probe` and is not yet at `doneOpacity`, or -1.
    int firstTarget(const std::array<engine::Sprite*, 4>& targets, const engine::Sprite* probe, int doneOpacity) const;
    void removeGerm(engine::Sprite* germ, int n);
    void finishTool(int tool, const char* logLine);
    void gatedSound(const char* file, float seconds);

    // Let go.
    void letGoPart();
    /// The end of a touch, heard (`lock`: the let-go's 2 s lock) or lost; false once the level is done.
    bool letGo(bool lock);
    void letGoTool(bool lock);
};
