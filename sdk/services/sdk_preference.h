#pragma once
// SdkPreference: the answers a simulated channel gives in the development environment, and the test
// identities used there. On devices Global() is empty; of the fields, only QGPApi_UserName is ever
// filled by device code (GetQGPApiUserName).

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/sdk_enums.h"
#include "sdk/sdk_records.h"

namespace QGame {

class SdkPreference {
 public:
  static constexpr const char* GlobalPath = "Assets/QGameKilnTool_Gen/Editor/SdkPreference.asset";

  bool GetVideoFlag = true;
  bool GetBigNativeFlag = true;
  bool GetNativeFlag = true;
  bool GetIntersFlag = true;
  bool VideoWatchSuccess = true;
  bool GetTemplateAdFlag = true;
  bool GetPatchAdFlag = true;
  bool GetNativeIconFlag = true;
  bool GetBlockFlag = true;
  bool GetNavigateBoxBannerFlag = true;
  bool PaySuccess = true;
  bool PayDelayReturn = false;
  int PayDelayReturnTime = 3;
  bool RequestProductInfoSuccess = true;
  float RequestProductInfoReturnDelay = 1.0f;
  std::vector<ProductInfo> ProductInfos{
      {"google_test_product_1", "google测试商品1", "google测试商品1...描述", "$1", "USD", 1}};
  bool RequestSubscribeStatesSuccess = true;
  float RequestSubscribeDelayReturn = 1.0f;
  std::vector<SubscribeState> SubscribeStates{{"testSubscribe", 2539998634000LL, true}};
  bool RestoreCompletePayInfoCallResult = true;
  float RestoreCompletePayInfoDelayTime = 1.0f;
  std::vector<std::string> RestoreCompletePayInfoDataResult{"模拟商品1(请改为正式商品ID)", "模拟商品2(请改为正式商品ID)"};
  bool IsEURegion = true;
  bool IsSupportPrivacyBtn = true;
  bool CanGift = true;
  bool GiftSuccess = true;
  int GiftProductCount = 1;
  std::string GiftProductName = "test_gift_product_name";
  int LocalHostCloudArchiveServerSaveTime = 30;
  QGame::ChannelName ChannelName = QGame::ChannelName::Unknown;
  bool HasGameCounsel = true;
  std::string CountryIso = "CN";
  QGame::DeviceType DeviceType = QGame::DeviceType::UnKnown;
  std::string SDKUserID = "qgame_sdk_test_user_id";
  std::string SdkUID = "qgame_sdk_test_uid";
  bool UseKilnInternetReachability = true;
  QGame::NetworkType NetworkType = QGame::NetworkType::UnKnown;
  std::string RemoteConfig;  // resource path of a text; empty: none
  bool HasMoreGame = true;
  std::string GameJson = DefaultGameJson();
  bool UseTestArea = false;
  bool GetAreaReturn = true;
  QGame::AreaData AreaData = DefaultAreaData();
  bool GetSpecialGameSwitchResult = true;
  bool CanRecord = true;
  bool ShareRecordResult = true;
  bool IsSupportSidebar = true;
  bool IsEnterFromSidebar = true;
  bool NavigateToSidebarResult = true;
  bool IsSupportShortcut = true;
  bool CreateShortcutReturnSuccess = true;
  bool HasCustomerService = true;
  bool OpenCustomerServiceResult = true;
  bool CanShareVideoToRank = true;
  bool ShareVideoToRankResult = true;
  bool RequestVideoRankResult = true;
  bool WXShareResult = true;
  bool UploadShareTaskResult = true;
  float UploadShareTaskDelayReturn = 1.0f;
  bool GetShareTaskDetailResult = true;
  float GetShareTaskDetailDelayReturn = 1.0f;
  std::vector<ShareTaskDetailInfo> GetShareTaskDetailReturnData{{"测试uid01", "拓展参数..."}, {"测试uid02", "拓展参数..."}};
  bool GetWeChatGameClubDataResult = true;
  float GetWeChatGameClubDataResultDelay = 1.0f;
  std::vector<GameClubDataByType> GetWeChatGameClubDataReturnData{{1, 1711595137}, {3, 0}, {4, 100}, {5, 30}, {6, 10},
                                                                  {7, 5},          {8, 20}, {9, 6},   {10, 600}};
  bool GetRankDataResult = true;
  float GetRankDataResultDelay = 1.0f;
  std::vector<RankResponseInfo> GetRankDataReturnData{{"1", "1000", "1", "other"}, {"2", "1001", "2", "other"}};
  bool GetUpLoadRankDataResult = true;
  float GetUpLoadRankDataResultDelay = 1.0f;
  std::vector<UpScore> GetUpLoadRankDataReturnData{{"1", "Level", "1", 1000, "other"}};
  std::vector<MPushContent> MPushContents{
      {"互推广告-测试1", "icon_1", 1001}, {"互推广告-测试2", "icon_2", 1002}, {"互推广告-测试3", "icon_3", 1003}};
  bool MPushReqItemFlag = true;
  bool MPushClickItemFlag = true;
  std::string QGPApi_UserName;

  // Set only inside the development environment; null on devices.
  static SdkPreference* Global();
  // For the development environment (and tests) that own a preferences object.
  static void SetGlobal(SdkPreference* preference);

  // QGPApi_UserName, made by QGPApiNewTestUser when empty.
  std::string GetQGPApiUserName();
  // "test_dev_" + device id + "_" + UTC time as "yyyyMMddHHmmssss" (the seconds written twice).
  void QGPApiNewTestUser();
  void ResetAreaData() { AreaData = DefaultAreaData(); }
  bool PingCloudArchiveServer() { return false; }
  void ClearCloudArchiveServer() {}
  static void ShowMessage(const std::string& /*content*/, const std::function<void()>& /*success*/,
                          const std::function<void()>& /*fail*/) {}

  static QGame::AreaData DefaultAreaData();
  static std::string DefaultGameJson();
  // The time part of the test user name for a given UTC time.
  static std::string TestUserTimeText(int64_t unixSeconds);
};

}  // namespace QGame
