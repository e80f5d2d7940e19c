#pragma once

#include "ui/ResultOverlay.h"

namespace stampede {

// The level-complete overlay.
class GameWinController : public ResultOverlay<GameWinController> {};

extern template class ResultOverlay<GameWinController>;

}  // namespace stampede
