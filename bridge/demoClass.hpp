#pragma once
// The game's requests to the Java host (ads, rewarded videos, promotion, version check, leaving
// the app). Fire-and-forget: a host without the method is skipped silently.
#include <string>

class demoClass {
public:
    static void OmbrelPromotion_HideMoreButton();
    static void OmbrelPromotion_ShowMoreButton();
    static void OmbrelPromotion_ShowHomeScreenPopup(bool show);
    static void ShowFullScreenAd();
    /// Stores `rewardKey` under "TempItem" (flushed), then asks for a rewarded video.
    static void showVideoAd(const std::string& rewardKey);
    /// The bool stored under `key` (false when absent); no host call.
    static bool isItemUnlock(const std::string& key);
    static void Show_Banner();
    static void Hide_Banner();
    static void Hide_Small_Ad();
    static void Show_Small_Ad();
    static void MoreAppBTNOnClickListener(bool unused);
    /// The host's answer; false when the lookup fails.
    static bool isNewVersionOfAppInstalled();
    static void getInstance();
    static void LoadOmbrelPromotion() {}
    static void Initialize_AdmobBanner() {}
    static void ShareImage();
    static void Open_Share_Sheet();
    static void TakePhoto();
    static void saveToGallry(const std::string& fileName);
    static void setMultiTouchOn(bool on);
    static void ShowAdColonyAd();
    static bool isValidForAdColonyAd();
    static void StartAnimation() {}
    static void StopAnimation() {}
    static void ConfigureAdColony() {}
    static void ScaleMyView_Global() {}
};

/// Renders the running scene into "Image_Save.png" for sharing; installed by the app frame
/// (the bridge itself knows no scenes). Returns false when nothing is installed.
using ScenePhotoTaker = bool (*)();
void setScenePhotoTaker(ScenePhotoTaker taker);
