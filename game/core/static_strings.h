#pragma once
// Tuning numbers, store prices and product identifiers, interface texts and the preference key names.
// Everything here is fixed for the build; nothing writes these at run time. Texts are UTF-8 and are
// shown exactly as written ("\n" is a line break inside a text).

#include <cstdint>

namespace game {

struct StaticStrings {
  // --- gameplay and flow ---
  static constexpr float UI_Alpha = 0.5f;
  static constexpr int32_t ProtectLoops = 16;
  static constexpr bool EnableOnScreenControls = true;
  static constexpr int32_t TargetFrameRate = 60;
  static constexpr int32_t TimeForLevel = 400;
  static constexpr int32_t PlayHurryUpSoundWhenTime = 50;
  // Nothing reads it; kept for the store listing.
  static constexpr const char* RateButtonAppleID = "1468203957";
  static constexpr bool EnableRateDialog = true;
  static constexpr int32_t ShowRateDialogEvery = 5;
  // Levels 1..LevelsCount; every 20 consecutive levels form one world.
  static constexpr int32_t LevelsCount = 80;
  static constexpr bool UnlockAllLevels = false;
  static constexpr bool ShowIAPItemsInStore = true;

  // --- store ---
  static constexpr int32_t StorePriceCoinsRewardForWatchVideo = 15;
  static constexpr int32_t StorePriceStrawberry = 200;
  static constexpr int32_t StorePriceLollipop = 300;
  static constexpr int32_t StorePriceShield = 250;
  static constexpr int32_t StorePriceShowHidden = 300;
  static constexpr int32_t StoreIAP1Coins = 1000;
  static constexpr int32_t StoreIAP2Coins = 5000;
  static constexpr int32_t StoreIAP3Coins = 10000;
  static constexpr const char* StoreCoinsText = "金币";
  static constexpr const char* StorePriceRemoveAdsText = "溢移除广告";
  static constexpr const char* StorePriceWatchVideo = "观看视频";
  static constexpr const char* StorePriceStrawberryText = "草莓";
  static constexpr const char* StorePriceLollipopText = "棒棒糖";
  static constexpr const char* StorePriceShieldText = "盾";
  static constexpr const char* StorePriceShowHiddenText = "显示隐藏的块";
  static constexpr const char* NoVideoAdText = "不好意思！目前没有视频";
  static constexpr const char* SKU_IAP_REMOVE_ADS = "remove_ads";    // non-consumable
  static constexpr const char* SKU_IAP_1000_COINS = "coins_1000";    // consumable
  static constexpr const char* SKU_IAP_5000_COINS = "coins_5000";    // consumable
  static constexpr const char* SKU_IAP_10000_COINS = "coins_10000";  // consumable

  // --- cookies dialog ---
  static constexpr bool showCookiesDialog = true;
  static constexpr const char* cookiesDialogTitle = "Cookies";
  static constexpr const char* cookiesDialogMessage =
      "我们使用设备 ID "
      "来个性化内容和广告，以提供功能并分析社交媒体动向。我们向社交、广告和分析合作伙伴提供的您设备中的此类标识符和其他"
      "信息。";
  static constexpr const char* cookiesPolicyUrl = "https://brickland.example/privacy";
  static constexpr const char* cookiesReadMoreButton = "阅读更多";
  static constexpr const char* cookiesOkButton = "好的";

  // --- in-level and menu texts ---
  // The HUD appends a space and the level number.
  static constexpr const char* getReadyText = "做好准备!\n关卡";
  static constexpr const char* loadingText = "加载中...";
  static constexpr const char* pauseText = "暂停";
  static constexpr const char* timeoutText = "超时";
  static constexpr const char* gameOverText = "你输了！";
  static constexpr const char* levelCompleteText = "完成关卡";
  static constexpr const char* gameFinishedText = "游戏结束";
  static constexpr const char* scoreLevelCompleteText = "分数:";
  static constexpr const char* highscoreText = "高分:";
  static constexpr const char* newHighscoreText = "新纪录!!!";
  static constexpr const char* scoreText = "分数:";
  static constexpr const char* timeText = "时间:";
  static constexpr const char* coinsText = "金币:";
  static constexpr const char* purchaseCompleteText = "购买完成！";
  static constexpr const char* purchaseFailedText = "金币不足！";
  static constexpr const char* hurryUpText = "尽快!!!";
  // Toast when saved progress could not be written (a full or read-only store).
  static constexpr const char* saveFailedText = "进度保存失败！";

  // --- rate dialog ---
  static constexpr const char* RateDialogText = "你喜欢这个游戏吗？\n请给它评分 5 星 ：-）";
  static constexpr const char* RateDialogOkText = "好的";
  static constexpr const char* RateDialogLaterText = "稍后";
  static constexpr const char* RateDialogNeverText = "从不";

  // --- preference keys (per-level keys get the decimal level number appended) ---
  static constexpr const char* PrefsCoins = "COINS";
  static constexpr const char* PrefsPoints = "POINTS";
  static constexpr const char* PrefsStars = "STARS";
  static constexpr const char* PrefsUnlockedLevels = "UNLOCKED_LEVELS";
  static constexpr const char* PrefsPlayerState = "PLAYER_STATE";
  static constexpr const char* PrefsMaxUnlockedLvl = "MAX_UNLOCKED_LVL";
  static constexpr const char* PrefsPlayerRemovedAds = "PLAYER_REMOVED_ADS";
  // Careful: 1 means muted, 0 (or absent) means sound on.
  static constexpr const char* PrefsPlayerSoundEnabled = "SOUND_ENABLED";
  static constexpr const char* PrefsRateDialog = "RATE_DIALOG_SHOW_COUNT";
  static constexpr const char* PrefsRateWasDone = "RATE_WAS_DONE";
  // Has a name but is never read or written.
  static constexpr const char* PrefsCookiesDialogDisplayed = "COOKIES_DISPLAYED";
};

}  // namespace game
