#include "ui/ResultOverlay.h"

#include "core/GameController.h"
#include "ui/GameOverController.h"
#include "ui/GameWinController.h"

namespace stampede {

template <class T>
void ResultOverlay<T>::OnEnable() {
    GameController::gameEnded.subscribe(this, &ResultOverlay::endedClicked);
}

template <class T>
void ResultOverlay<T>::OnDisable() {
    GameController::gameEnded.unsubscribe(this, &ResultOverlay::endedClicked);
}

template class ResultOverlay<GameOverController>;
template class ResultOverlay<GameWinController>;

}  // namespace stampede
