/*
 * Plain data shared by the game, the manager and the platform interface. Payment and role records
 * are filled directly or through their chained builders, which hand out finished copies, and
 * travel towards the activity. Advert reports come the other way: the receiver builds an AdParams
 * from a type 14 answer and picks the event slot by its kind. The two message enums are separate
 * number spaces, so 5 asks for a rewarded video on the way out but brings a payment result on the
 * way in.
 */
#pragma once
// The second SDK's records and codes: the payment and role records (their JSON keys are the field
// names, in this order), the advert status report, and the message codes of the Android protocol.

#include <cstdint>
#include <string>

#include "sdk/services/q_json.h"

namespace QGame {

// Advert kinds (AdParams::adType) and statuses (AdParams::adStatus).
enum AdType : int {
  // The default kind of a report. It has no event slot, so a report that names no kind reaches no
  // handler.
  AD_TYPE_UNKNOW = 0,
  AD_TYPE_SPLASH = 1,
  AD_TYPE_BANNER = 2,
  AD_TYPE_INTERSTITIAL = 3,
  AD_TYPE_VIDEO = 4,
  AD_TYPE_NATIVEBIG = 5,
  AD_TYPE_FLOAT_ICON = 6,
  AD_TYPE_NATIVE_LUCENCY = 7,
};
enum AdStatus : int {
  // Loading and showing fail under different codes, 502 and 505. The receiver does not check a
  // status against this list: 503, which has no name here, would still be passed on to the handler
  // of its advert kind.
  AD_LOAD_SUCCESS = 501,
  AD_LOAD_FAILED = 502,
  AD_SHOW_SUCCESS = 504,
  AD_SHOW_FAILED = 505,
  AD_CLICK = 506,
  AD_CLOSE = 507,
};

// One advert status report.
struct AdParams {
  // The receiver sets this to "android" itself; it is not read from the answer.
  std::string platform;
  std::string adCode;
  std::string adSource;
  // Held as int, not AdType, so that an unlisted number from the activity can be stored; such a
  // report then matches no slot.
  int adType = AD_TYPE_UNKNOW;
  // 0 is none of the AdStatus values, which tells a report without a status apart from the others.
  int adStatus = 0;
  // Stays empty when the answer has no error text or a null one.
  std::string error;
};

// Shares facts with ORBUserExtraData but not their types: serverId is text here and the number
// serverID there, while roleLevel is a number here and text there. Copying between the two needs a
// conversion.
struct ORBPayParams {
  std::string productId;
  std::string productName;
  std::string productDesc;
  int price = 0;
  std::string extension;
  int buyNum = 0;
  int coinNum = 0;
  std::string serverId;
  std::string serverName;
  std::string roleId;
  std::string roleName;
  int roleLevel = 0;
  std::string vip;
  std::string orderId;
};
// Renaming a field renames its JSON key, so the reader of the message must change with it. A new
// field has to be named in this list as well as in the struct.
QJSON_RECORD(ORBPayParams, productId, productName, productDesc, price, extension, buyNum, coinNum, serverId, serverName,
             roleId, roleName, roleLevel, vip, orderId)

struct ORBUserExtraData {
  int dataType = 0;
  std::string roleID;
  std::string roleName;
  std::string roleLevel;
  int serverID = 0;
  std::string serverName;
  int moneyNum = 0;
  // Both times are 64 bits wide, unlike the record's other numbers; nothing here fixes their unit.
  int64_t roleCreateTime = 0;
  int64_t roleLevelUpTime = 0;
  std::string vip;
  int roleGender = 0;
  std::string professionID;
  std::string professionName;
  std::string power;
  std::string partyID;
  std::string partyName;
};
QJSON_RECORD(ORBUserExtraData, dataType, roleID, roleName, roleLevel, serverID, serverName, moneyNum, roleCreateTime,
             roleLevelUpTime, vip, roleGender, professionID, professionName, power, partyID, partyName)

// Fills a payment record field by field; unset fields keep their defaults.
class ORBPayParamsBuilder {
 public:
  // Each setter returns the builder itself, so calls chain in any order; setting a field twice
  // keeps the later value.
  ORBPayParamsBuilder& productId(std::string v) { return set(&ORBPayParams::productId, std::move(v)); }
  ORBPayParamsBuilder& productName(std::string v) { return set(&ORBPayParams::productName, std::move(v)); }
  ORBPayParamsBuilder& productDesc(std::string v) { return set(&ORBPayParams::productDesc, std::move(v)); }
  ORBPayParamsBuilder& price(int v) { return set(&ORBPayParams::price, v); }
  ORBPayParamsBuilder& extension(std::string v) { return set(&ORBPayParams::extension, std::move(v)); }
  ORBPayParamsBuilder& buyNum(int v) { return set(&ORBPayParams::buyNum, v); }
  ORBPayParamsBuilder& coinNum(int v) { return set(&ORBPayParams::coinNum, v); }
  ORBPayParamsBuilder& serverId(std::string v) { return set(&ORBPayParams::serverId, std::move(v)); }
  ORBPayParamsBuilder& serverName(std::string v) { return set(&ORBPayParams::serverName, std::move(v)); }
  ORBPayParamsBuilder& roleId(std::string v) { return set(&ORBPayParams::roleId, std::move(v)); }
  ORBPayParamsBuilder& roleName(std::string v) { return set(&ORBPayParams::roleName, std::move(v)); }
  ORBPayParamsBuilder& roleLevel(int v) { return set(&ORBPayParams::roleLevel, v); }
  ORBPayParamsBuilder& vip(std::string v) { return set(&ORBPayParams::vip, std::move(v)); }
  ORBPayParamsBuilder& orderId(std::string v) { return set(&ORBPayParams::orderId, std::move(v)); }
  // Returns a copy: the builder can go on being changed and built again without touching records
  // it gave out before.
  ORBPayParams build() const { return params_; }

 private:
  // One setter body for every field. The field's type and the argument's type are deduced
  // separately; price(600) arrives with a pointer to the int member price and the value 600.
  template <class M, class V>
  ORBPayParamsBuilder& set(M ORBPayParams::*field, V v) {
    // The argument was taken by value, so moving it spares a second copy of a text.
    params_.*field = std::move(v);
    return *this;
  }
  ORBPayParams params_;
};

// Fills a role record field by field; builder() gives the record.
class ORBUserExtraDataBuilder {
 public:
  ORBUserExtraDataBuilder& dataType(int v) { return set(&ORBUserExtraData::dataType, v); }
  ORBUserExtraDataBuilder& roleID(std::string v) { return set(&ORBUserExtraData::roleID, std::move(v)); }
  ORBUserExtraDataBuilder& roleName(std::string v) { return set(&ORBUserExtraData::roleName, std::move(v)); }
  ORBUserExtraDataBuilder& roleLevel(std::string v) { return set(&ORBUserExtraData::roleLevel, std::move(v)); }
  ORBUserExtraDataBuilder& serverID(int v) { return set(&ORBUserExtraData::serverID, v); }
  ORBUserExtraDataBuilder& serverName(std::string v) { return set(&ORBUserExtraData::serverName, std::move(v)); }
  ORBUserExtraDataBuilder& moneyNum(int v) { return set(&ORBUserExtraData::moneyNum, v); }
  ORBUserExtraDataBuilder& roleCreateTime(int64_t v) { return set(&ORBUserExtraData::roleCreateTime, v); }
  ORBUserExtraDataBuilder& roleLevelUpTime(int64_t v) { return set(&ORBUserExtraData::roleLevelUpTime, v); }
  ORBUserExtraDataBuilder& vip(std::string v) { return set(&ORBUserExtraData::vip, std::move(v)); }
  ORBUserExtraDataBuilder& roleGender(int v) { return set(&ORBUserExtraData::roleGender, v); }
  ORBUserExtraDataBuilder& professionID(std::string v) { return set(&ORBUserExtraData::professionID, std::move(v)); }
  ORBUserExtraDataBuilder& professionName(std::string v) {
    return set(&ORBUserExtraData::professionName, std::move(v));
  }
  ORBUserExtraDataBuilder& power(std::string v) { return set(&ORBUserExtraData::power, std::move(v)); }
  ORBUserExtraDataBuilder& partyID(std::string v) { return set(&ORBUserExtraData::partyID, std::move(v)); }
  ORBUserExtraDataBuilder& partyName(std::string v) { return set(&ORBUserExtraData::partyName, std::move(v)); }
  // Despite its name this is the final step: it returns a copy of the record, not a builder.
  ORBUserExtraData builder() const { return data_; }

 private:
  // Works as the payment builder's set does, on the role record.
  template <class M, class V>
  ORBUserExtraDataBuilder& set(M ORBUserExtraData::*field, V v) {
    data_.*field = std::move(v);
    return *this;
  }
  ORBUserExtraData data_;
};

// Message codes towards the Android activity ("ReciveMessageFromKiln").
enum class SendAndroid : int {
  // The numbers are the contract with the activity and are sent as plain integers, so an existing
  // one must not be renumbered. The sequence has gaps (9, 10, 21, 29, 33, 36), which is why each
  // value is written out.
  Login = 1,
  Pay = 2,
  ShowInterVideo = 3,
  BannerAD = 4,
  ShowRewardedVideo = 5,
  Gift = 6,
  payOK = 7,
  Exit = 8,
  ShowSplash = 11,
  getGameObbRes = 12,
  OpenMoment = 13,
  HideBanner = 14,
  getBigNativeFlag = 15,
  hideBigNative = 16,
  checkBigNative = 17,
  OpenMoreGame = 18,
  showBigNative = 19,
  UmCustomEvent = 20,
  switchAccount = 22,
  onLogout = 23,
  UmRegisterEvent = 24,
  setGameArchive = 25,
  getGameArchive = 26,
  showNativeInters = 27,
  setVibrator = 28,
  getBlockedWords = 30,
  ClearGameArchive = 31,
  showHiddenVideo = 32,
  ShowFloatIcon = 34,
  HideFloatIcon = 35,
  SelectmutualPush = 37,
  setUserProperty = 38,
  submitExtraData = 39,
  showProtocol = 40,
  showUserAgreement = 41,
  ShowNativeLucency = 42,
  HideNativeLucency = 43,
  SelectCrossPush = 44,
};

// Message types from the Android activity (the "type" member of its answers).
enum class FromAndroid : int {
  // The receiver's switch uses the bare numbers, not these names, so a change here must be made
  // there too. Exit (4) has no case in it, and 11 has no name.
  InitSDKSuccessful = 0,
  InitSDKFail = 1,
  LoginSuccess = 2,
  LoginFail = 3,
  Exit = 4,
  PayResult = 5,
  onRedeemResult = 6,
  // Carries the reward code of a video and raises OnRewardVideo, while shown, clicked and closed
  // reports come as onAdResult.
  onResult = 7,
  onResourceResult = 8,
  LogOut = 9,
  onSwitchAccount = 10,
  getGameArchive = 12,
  OnSelectResult = 13,
  onAdResult = 14,
  ThirdResult = 15,
};

}  // namespace QGame
