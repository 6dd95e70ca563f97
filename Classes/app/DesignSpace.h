#pragma once

// The 1024 x 768 design space (768 x 1024 in portrait). The factors are computed from the
// window size at every call and never cached, so a changed window is seen at once.

/// Window width over the design width (1024 in landscape, 768 in portrait).
float POSX();
/// Window height over the design height (768 in landscape, 1024 in portrait).
float POSY();
/// The uniform scale: the mean of POSX() and POSY().
float SCALEXY();
