#pragma once

#include "ui/ResultOverlay.h"

namespace stampede {

// The overlay shown when the level is lost.
class GameOverController : public ResultOverlay<GameOverController> {};

extern template class ResultOverlay<GameOverController>;

}  // namespace stampede
