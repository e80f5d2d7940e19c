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
void registerGameplayCues();
void registerGameplaySoundController();
void registerMenuSoundController();
// gameplay/
void registerBullController();
void registerBullTextureController();
void registerCamMouseOrbit();
void registerCameraSight();
void registerCameraRotation();
void registerChaseCamera();
void registerEnemyCounter();
void registerFirstPlayHints();
void registerFreeLookSwitch();
void registerGameFail();
void registerGateIndicator();
void registerHitEffects();
void registerHitFeedback();
void registerHitReaction();
void registerInventoryManager();
void registerLevelBanner();
void registerLevelHold();
void registerLevelManager();
void registerLevelObstacles();
void registerMouseLookAdvanced();
void registerMyGamePlay();
void registerPersonRagdoll();
void registerPropFade();
void registerRagDollController();
void registerRotateobject();
void registerScreenMarkers();
void registerFollowsBody();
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
void registerResultSummary();
void registerSettingsController();
void registerSharedMenuController();
void registerShopController();
void registerSkinTag();
// scenes/
void registerLevelContent();
void registerSkinPreview();
void registerPreviewFraming();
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
    registerGameplayCues();
    registerGameplaySoundController();
    registerMenuSoundController();
    // gameplay/
    registerBullController();
    registerBullTextureController();
    registerCamMouseOrbit();
    registerCameraSight();
    registerCameraRotation();
    registerChaseCamera();
    registerEnemyCounter();
    registerFirstPlayHints();
    registerFreeLookSwitch();
    registerGameFail();
    registerGateIndicator();
    registerHitEffects();
    registerHitFeedback();
    registerHitReaction();
    registerInventoryManager();
    registerLevelBanner();
    registerLevelHold();
    registerLevelManager();
    registerLevelObstacles();
    registerMouseLookAdvanced();
    registerMyGamePlay();
    registerPersonRagdoll();
    registerPropFade();
    registerRagDollController();
    registerRotateobject();
    registerScreenMarkers();
    registerFollowsBody();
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
    registerResultSummary();
    registerSettingsController();
    registerSharedMenuController();
    registerShopController();
    registerSkinTag();
    // scenes/
    registerLevelContent();
    registerSkinPreview();
    registerPreviewFraming();
    registerWornSkin();
}

}  // namespace stampede
