#pragma once

#include "ui/ResultOverlay.h"

namespace stampede {

// The level-complete overlay.
class GameWinController : public ResultOverlay<GameWinController> {};

}  // namespace stampede
