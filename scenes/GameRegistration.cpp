#include "scenes/GameRegistration.h"

#include "ads/AdEnums.h"
#include "audio/AudioLibrary.h"
#include "core/GameStatus.h"
#include "core/Scenes.h"

namespace stampede {

// Each is defined by ENGINE_REGISTER_AS in its class's source file. A class
// missing here is missing from the registry: RegistrationTest builds every
// scene and finds each component's class by its own type.
// core/
void registerApplicationController();
void registerDataController();
void registerGameController();
void registerLoadingController();
void registerSceneMngmtController();
void registerSplashLoadingController();
// ads/
void registerAdmobAdsManager();
void registerAdmob_LogHelper();
void registerAdsCall();
void registerBanner();
void registerHandler();
void registerInterstitialCounterAd();
void registerLoadingAds();
// audio/
void registerButtonSound();
void registerGameplaySoundController();
void registerMenuSoundController();
// gameplay/
void registerBullController();
void registerBullTextureController();
void registerCamMouseOrbit();
void registerCameraRotation();
void registerChaseCamera();
void registerEnemyCounter();
void registerFreeLookSwitch();
void registerGameFail();
void registerGateIndicator();
void registerHitReaction();
void registerInventoryManager();
void registerLevelManager();
void registerLevelObstacles();
void registerMouseLookAdvanced();
void registerMyGamePlay();
void registerPersonRagdoll();
void registerRagDollController();
void registerRotateobject();
void registerScriptLocalization();
// ui/
void registerAutopilotButtons();
void registerExitController();
void registerGameOverController();
void registerGameWinController();
void registerInGameController();
void registerInventoryController();
void registerInventoryHandler();
void registerLevelMenuController();
void registerMainMenuController();
void registerMenuController();
void registerModeSelectController();
void registerPauseController();
void registerRateUsController();
void registerSettingsController();
void registerSharedMenuController();
void registerShopController();
// scenes/
void registerLevelContent();
void registerSkinPreview();
void registerWornSkin();

void registerGame() {
    // Enumerations first: an operation's parameter is described by its
    // enumeration's name, read when the operation is registered.
    registerScenesEnum();
    registerGameStatusEnum();
    registerAudioLibraryEnum();
    registerAdEnums();
    // core/
    registerApplicationController();
    registerDataController();
    registerGameController();
    registerLoadingController();
    registerSceneMngmtController();
    registerSplashLoadingController();
    // ads/
    registerAdmobAdsManager();
    registerAdmob_LogHelper();
    registerAdsCall();
    registerBanner();
    registerHandler();
    registerInterstitialCounterAd();
    registerLoadingAds();
    // audio/
    registerButtonSound();
    registerGameplaySoundController();
    registerMenuSoundController();
    // gameplay/
    registerBullController();
    registerBullTextureController();
    registerCamMouseOrbit();
    registerCameraRotation();
    registerChaseCamera();
    registerEnemyCounter();
    registerFreeLookSwitch();
    registerGameFail();
    registerGateIndicator();
    registerHitReaction();
    registerInventoryManager();
    registerLevelManager();
    registerLevelObstacles();
    registerMouseLookAdvanced();
    registerMyGamePlay();
    registerPersonRagdoll();
    registerRagDollController();
    registerRotateobject();
    registerScriptLocalization();
    // ui/
    registerAutopilotButtons();
    registerExitController();
    registerGameOverController();
    registerGameWinController();
    registerInGameController();
    registerInventoryController();
    registerInventoryHandler();
    registerLevelMenuController();
    registerMainMenuController();
    registerMenuController();
    registerModeSelectController();
    registerPauseController();
    registerRateUsController();
    registerSettingsController();
    registerSharedMenuController();
    registerShopController();
    // scenes/
    registerLevelContent();
    registerSkinPreview();
    registerWornSkin();
}

}  // namespace stampede
