#pragma once
#include <array>

#include "eye/EyeScene.h"

class SkeletonSprite;

/// The laser treatment: ten small red pieces sit on the girl's eyeballs, five on each; a tap on
/// a piece removes it with a sparkle, a spinning star and a step of the bar. When the tenth is
/// gone the board opens at step 7.
class Velmira_eye_laser : public EyeSceneTemplate<Velmira_eye_laser> {
public:
    /// Pieces on the eyes.
    static constexpr int kPieces = 10;

    /// Builds the scene; false only when the layer's set-up fails.
    bool init() override;
    /// The home button, then every piece under the tap.
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    /// The praise voice, after every other effect is stopped.
    void apppri_vocal() override;

    /// Shown at the touch on each removal.
    engine::Sprite* starBurst = nullptr;
    engine::Sprite* thinkPopup = nullptr;
    engine::Label* thinkLabel = nullptr;
    /// Pieces removed so far, 0 to 10.
    int removedCount = 0;
    /// The pieces, following the eyeball bones (index 0 unused).
    std::array<SkeletonSprite*, kPieces + 1> laserPieces{};
    /// Moved to each touch; its box is the tap's hit area.
    engine::Sprite* laserProbe = nullptr;
    engine::Sprite* progressBack = nullptr;
    engine::ProgressTimer* laserProgress = nullptr;

protected:
    const EyeFrameValues& frame() const override;

private:
    /// Where piece `i` shows, in the layer's space.
    engine::Vec2 piecePosition(int i) const;
    void removePiece(int i);
};
