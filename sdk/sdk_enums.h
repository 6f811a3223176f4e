/*
 * Gives the facade, channels and configuration code one set of scoped integer enums, with
 * overloads that turn values into names and, for four of the enums, look-ups that turn names back
 * into values. Each enum fixes int as its underlying type, so a number read from outside can be
 * cast in and keeps its value even when no enumerator matches. Numbers mean something only within
 * their own enum, since similar names carry different values elsewhere.
 */
#pragma once
// The SDK's shared enumerations. Names and values are part of the interface with the channels, the
// configuration asset and the platform bridges, so they keep their exact spellings.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace QGame {

// Numbering starts at 1, so a zero-initialised value matches no enumerator. Convert to SdkType by
// an explicit mapping and not a cast: WeChat is 7 here but 5 there.
enum class AppChannel : int {
  Orb = 1,
  Google = 2,
  IOSInland = 3,
  IOSOverseas = 4,
  ByteDanceMiniGame = 5,
  Test = 6,
  WeChat = 7,
  ByteDanceMiniGameIOS = 8,
  OppoMini = 9,
  VivoMini = 10,
  VRNGoogle = 11,
  WeChat_TEV = 12,
  Vivo_TEV = 13,
  Oppo_TEV = 14,
  WeChat_QSDK = 15,
  Vivo_QSDK = 16,
  Oppo_QSDK = 17,
  Douyin_QSDK_Android = 18,
  Douyin_QSDK_IOS = 19,
  IOS_ZELK_China = 20,
  IOS_ZELK_Sea = 21,
  Android_Light = 22,
};

enum class SdkType : int { None = 0, Orb = 1, Google = 2, IOS = 3, ByteDance = 4, WeChat = 5, ByteDanceIOS = 6 };
// Values rise from Base to Release, so relational operators follow that order, and a
// zero-initialised value is Base.
enum class BuildType : int { Base = 0, Alpha = 1, Beta = 2, RC = 3, Release = 4 };
enum class BannerType : int { Bottom = 0, Top = 1 };
// Bottom is 1 here but 0 in BannerType, so a raw number must not be passed between the two.
enum class PatchAdType : int { Center = 0, Bottom = 1, Custom = 2 };
// The value is row * 3 + column, counting rows from the top and columns from the left:
// BottomCenter is 2 * 3 + 1 = 7.
enum class PivotType : int {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  BottomLeft = 6,
  BottomCenter = 7,
  BottomRight = 8,
};
enum class CallBackCode : int { IntersOnClose = 0 };
enum class DeviceType : int { UnKnown = 0, Window = 1, Android = 2, Ios = 3, Mac = 4, Devtools = 5 };
// Zero is WIFI, so a zero-initialised value reads as a connection and not as UnKnown (6), unlike
// DeviceType, where zero is UnKnown.
enum class NetworkType : int { WIFI = 0, _5G = 1, _4G = 2, _3G = 3, _2G = 4, NO = 5, UnKnown = 6 };
enum class EventLevel : int {
  Level_0 = 0,
  Level_1,
  Level_2,
  Level_3,
  Level_4,
  Level_5,
  Level_6,
  Level_7,
  Level_8,
  Level_9,
  Level_10,
};
enum class ProductInfoType : int { InApp = 1, Subscribe = 2 };

namespace QGameHttpModel {
enum class RankType : int { Month = 0, Week = 1 };
}

// The store or sub-channel a channel build reports.
enum class ChannelName : int {
  // The numbers have gaps, such as 2030 to 2034, so they can't serve as array indexes or be walked
  // by counting.
  Unknown = -1,
  Orbital = 1000,
  UC = 1001,
  _360 = 1003,
  Baidu = 1004,
  XiaoMi = 1005,
  _4399 = 1006,
  Oppo = 1007,
  Vivo = 1008,
  Huawei = 1012,
  Meizu = 1019,
  YingYongBao = 1041,
  XiaoQi = 1055,
  Nubia = 1131,
  UCSingle = 1137,
  KuaiShou = 1158,
  HuaWei_Sea = 1182,
  YiJiaEPSDK = 1199,
  _233LeYuan = 1208,
  GuangGaoQuDao = 1238,
  TapTap = 1239,
  BanHaoZhuanYong = 2000,
  DouYinFaXingRen_AD = 2003,
  HaoYouKuaiBao_AD = 2004,
  KuaiShou_AD = 2005,
  JvLiang_AD = 2006,
  Sigmob_AD = 2007,
  Mintegral_AD = 2008,
  MoMoYu_AD = 2009,
  KuKuPao_AD = 2010,
  _233_AD = 2011,
  KuaiShou_EPSDK = 2012,
  JinRiTouTiao_EPSDK = 2013,
  Sigmob_EPSDK = 2014,
  Mintegral_EPSDK = 2015,
  Tencent_EPSDK = 2016,
  _7723_EPSDK = 2017,
  _7723_AD = 2018,
  _4399_AD = 2019,
  TapTap_EPSDK = 2020,
  MoMoYu_EPSDK = 2021,
  HaoYouKuaiBao_EPSDK = 2022,
  YingYongHui_EPSDK = 2023,
  KuKuPao_EPSDK = 2024,
  DouYinFaXingRen_EPSDK = 2025,
  _233_EPSDK = 2026,
  HuaWeiYingYong = 2027,
  TapTap_AD = 2028,
  DouYinZhiBo_Unite = 2029,
  BaiZeHuDong = 2030,
  MiGu_EPSDK = 2034,
  Ohayoo_AD = 2035,
  Honor_Sea = 2037,
  BiliBili = 2038,
  MoMoYu_Unite = 2039,
  WuFanYouXiTing = 2046,
};

// ISO 3166-1 alpha-2 codes in alphabetical order, numbered from 1 (AD = 1 ... ZW = 249).
enum class CountyCode : int {
  // Only AD has an explicit value and the rest count up from it, which puts CN, the 48th entry, at
  // 48. Inserting a code in the middle would shift every later number, including any already
  // stored.
  AD = 1, AE, AF, AG, AI, AL, AM, AO, AQ, AR, AS, AT, AU, AW, AX, AZ,
  BA, BB, BD, BE, BF, BG, BH, BI, BJ, BL, BM, BN, BO, BQ, BR, BS,
  BT, BV, BW, BY, BZ, CA, CC, CD, CF, CG, CH, CI, CK, CL, CM, CN,
  CO, CR, CU, CV, CW, CX, CY, CZ, DE, DJ, DK, DM, DO, DZ, EC, EE,
  EG, EH, ER, ES, ET, FI, FJ, FK, FM, FO, FR, GA, GB, GD, GE, GF,
  GG, GH, GI, GL, GM, GN, GP, GQ, GR, GS, GT, GU, GW, GY, HK, HM,
  HN, HR, HT, HU, ID, IE, IL, IM, IN, IO, IQ, IR, IS, IT, JE, JM,
  JO, JP, KE, KG, KH, KI, KM, KN, KP, KR, KW, KY, KZ, LA, LB, LC,
  LI, LK, LR, LS, LT, LU, LV, LY, MA, MC, MD, ME, MF, MG, MH, MK,
  ML, MM, MN, MO, MP, MQ, MR, MS, MT, MU, MV, MW, MX, MY, MZ, NA,
  NC, NE, NF, NG, NI, NL, NO, NP, NR, NU, NZ, OM, PA, PE, PF, PG,
  PH, PK, PL, PM, PN, PR, PS, PT, PW, PY, QA, RE, RO, RS, RU, RW,
  SA, SB, SC, SD, SE, SG, SH, SI, SJ, SK, SL, SM, SN, SO, SR, SS,
  ST, SV, SX, SY, SZ, TC, TD, TF, TG, TH, TJ, TK, TL, TM, TN, TO,
  TR, TT, TV, TW, TZ, UA, UG, UM, US, UY, UZ, VA, VC, VE, VG, VI,
  VN, VU, WF, WS, YE, YT, ZA, ZM, ZW,
};
// Also the highest valid value, because numbering starts at 1: a loop runs from 1 through 249
// inclusive, and a table indexed directly by code needs 250 slots.
constexpr int kCountyCodeCount = 249;

// Enumerator names as the logs and the configuration asset write them. A value without an
// enumerator is written as its number ("0").
std::string EnumName(AppChannel v);
// Scoped enums don't convert to int implicitly, so a new enum without its own overload fails to
// compile here instead of printing a bare number.
std::string EnumName(SdkType v);
std::string EnumName(BuildType v);
std::string EnumName(BannerType v);
std::string EnumName(PatchAdType v);
std::string EnumName(PivotType v);
std::string EnumName(CallBackCode v);
std::string EnumName(DeviceType v);
std::string EnumName(NetworkType v);
std::string EnumName(EventLevel v);
std::string EnumName(ProductInfoType v);
// RankType lives in the nested namespace, so argument-dependent lookup doesn't reach this overload
// from outside QGame; such callers must qualify the call.
std::string EnumName(QGameHttpModel::RankType v);
std::string EnumName(ChannelName v);
std::string EnumName(CountyCode v);

// Reverse look-ups (configuration asset values may be names or numbers).
std::optional<AppChannel> ParseAppChannel(std::string_view name);
// Test whether the optional is set, not whether the value is non-zero: Base is a valid result
// equal to 0.
std::optional<BuildType> ParseBuildType(std::string_view name);
// An empty result differs from ChannelName::Unknown, which is an enumerator of its own with value
// -1.
std::optional<ChannelName> ParseChannelName(std::string_view name);
std::optional<CountyCode> ParseCountyCode(std::string_view alpha2);

// "消耗类商品" / "订阅类商品".
std::string DisplayText(ProductInfoType v);

}  // namespace QGame
