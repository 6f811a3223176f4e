/*
 * Turns the SDK's enum values into text, and some of them back again. Most enums have a table of
 * value and name that nameOf and parseName scan; country codes use their position in a plain array
 * instead, and a few small enums are handled directly in their function. EnumName falls back to
 * the decimal number for a value it has no name for, while the Parse functions return an empty
 * optional for text they do not know. The tables are constant, so calls share no changing state.
 */
#include "sdk/sdk_enums.h"

#include <array>
#include <utility>

namespace QGame {
namespace {

// One table row. The name points at a string literal, so the row owns nothing and the tables can
// be constexpr.
template <class E>
struct Named {
  E value;
  const char* name;
};

// Scans from the front and returns the first row with this value. A value without a row, such as
// one cast from an integer the table does not list, comes back as its decimal number, so the
// result is never empty for want of a name.
template <class E, size_t N>
std::string nameOf(const std::array<Named<E>, N>& table, E v) {
  for (const auto& n : table) {
    if (n.value == v) return n.name;
  }
  return std::to_string(static_cast<int>(v));
}

// The comparison is exact and case-sensitive: "Google" is found in the channel table, "google" is
// not. The decimal text that nameOf falls back to is not accepted either, so only named values
// survive a round trip.
template <class E, size_t N>
std::optional<E> parseName(const std::array<Named<E>, N>& table, std::string_view name) {
  for (const auto& n : table) {
    if (name == n.name) return n.value;
  }
  return std::nullopt;
}

using AC = AppChannel;
// The row count is written out and has to change together with the rows. Too many rows fail to
// compile, but too few compile quietly and leave rows at the end with value 0 and a null name,
// which nameOf and parseName would then read as a string. The same holds for the other Named
// tables below.
constexpr std::array<Named<AppChannel>, 22> kAppChannels{{
    {AC::Orb, "Orb"},
    {AC::Google, "Google"},
    {AC::IOSInland, "IOSInland"},
    {AC::IOSOverseas, "IOSOverseas"},
    {AC::ByteDanceMiniGame, "ByteDanceMiniGame"},
    {AC::Test, "Test"},
    {AC::WeChat, "WeChat"},
    {AC::ByteDanceMiniGameIOS, "ByteDanceMiniGameIOS"},
    {AC::OppoMini, "OppoMini"},
    {AC::VivoMini, "VivoMini"},
    {AC::VRNGoogle, "VRNGoogle"},
    {AC::WeChat_TEV, "WeChat_TEV"},
    {AC::Vivo_TEV, "Vivo_TEV"},
    {AC::Oppo_TEV, "Oppo_TEV"},
    {AC::WeChat_QSDK, "WeChat_QSDK"},
    {AC::Vivo_QSDK, "Vivo_QSDK"},
    {AC::Oppo_QSDK, "Oppo_QSDK"},
    {AC::Douyin_QSDK_Android, "Douyin_QSDK_Android"},
    {AC::Douyin_QSDK_IOS, "Douyin_QSDK_IOS"},
    {AC::IOS_ZELK_China, "IOS_ZELK_China"},
    {AC::IOS_ZELK_Sea, "IOS_ZELK_Sea"},
    {AC::Android_Light, "Android_Light"},
}};

// This table serves EnumName only. Of the Named tables, those for AppChannel, BuildType and
// ChannelName are also read in the other direction, so renaming a row there changes which input is
// accepted.
constexpr std::array<Named<SdkType>, 7> kSdkTypes{{{SdkType::None, "None"},
                                                   {SdkType::Orb, "Orb"},
                                                   {SdkType::Google, "Google"},
                                                   {SdkType::IOS, "IOS"},
                                                   {SdkType::ByteDance, "ByteDance"},
                                                   {SdkType::WeChat, "WeChat"},
                                                   {SdkType::ByteDanceIOS, "ByteDanceIOS"}}};

constexpr std::array<Named<BuildType>, 5> kBuildTypes{{{BuildType::Base, "Base"},
                                                       {BuildType::Alpha, "Alpha"},
                                                       {BuildType::Beta, "Beta"},
                                                       {BuildType::RC, "RC"},
                                                       {BuildType::Release, "Release"}}};

constexpr std::array<Named<BannerType>, 2> kBannerTypes{{{BannerType::Bottom, "Bottom"}, {BannerType::Top, "Top"}}};

constexpr std::array<Named<PatchAdType>, 3> kPatchAdTypes{
    {{PatchAdType::Center, "Center"}, {PatchAdType::Bottom, "Bottom"}, {PatchAdType::Custom, "Custom"}}};

constexpr std::array<Named<PivotType>, 9> kPivotTypes{{{PivotType::UpperLeft, "UpperLeft"},
                                                       {PivotType::UpperCenter, "UpperCenter"},
                                                       {PivotType::UpperRight, "UpperRight"},
                                                       {PivotType::MiddleLeft, "MiddleLeft"},
                                                       {PivotType::MiddleCenter, "MiddleCenter"},
                                                       {PivotType::MiddleRight, "MiddleRight"},
                                                       {PivotType::BottomLeft, "BottomLeft"},
                                                       {PivotType::BottomCenter, "BottomCenter"},
                                                       {PivotType::BottomRight, "BottomRight"}}};

// The text here is "UnKnown" with a capital K, as in the network table, while the channel-name
// table has "Unknown". Code that compares these strings has to keep the two spellings apart.
constexpr std::array<Named<DeviceType>, 6> kDeviceTypes{{{DeviceType::UnKnown, "UnKnown"},
                                                         {DeviceType::Window, "Window"},
                                                         {DeviceType::Android, "Android"},
                                                         {DeviceType::Ios, "Ios"},
                                                         {DeviceType::Mac, "Mac"},
                                                         {DeviceType::Devtools, "Devtools"}}};

// A C++ identifier cannot start with a digit, hence the leading underscore, and the text repeats
// it: 5G is reported as "_5G".
constexpr std::array<Named<NetworkType>, 7> kNetworkTypes{{{NetworkType::WIFI, "WIFI"},
                                                           {NetworkType::_5G, "_5G"},
                                                           {NetworkType::_4G, "_4G"},
                                                           {NetworkType::_3G, "_3G"},
                                                           {NetworkType::_2G, "_2G"},
                                                           {NetworkType::NO, "NO"},
                                                           {NetworkType::UnKnown, "UnKnown"}}};

using CN = ChannelName;
// Names that would start with a digit carry their underscore in the text too, so ParseChannelName
// accepts "_360" but not "360".
constexpr std::array<Named<ChannelName>, 56> kChannelNames{{
    {CN::Unknown, "Unknown"},
    {CN::Orbital, "Orbital"},
    {CN::UC, "UC"},
    {CN::_360, "_360"},
    {CN::Baidu, "Baidu"},
    {CN::XiaoMi, "XiaoMi"},
    {CN::_4399, "_4399"},
    {CN::Oppo, "Oppo"},
    {CN::Vivo, "Vivo"},
    {CN::Huawei, "Huawei"},
    {CN::Meizu, "Meizu"},
    {CN::YingYongBao, "YingYongBao"},
    {CN::XiaoQi, "XiaoQi"},
    {CN::Nubia, "Nubia"},
    {CN::UCSingle, "UCSingle"},
    {CN::KuaiShou, "KuaiShou"},
    {CN::HuaWei_Sea, "HuaWei_Sea"},
    {CN::YiJiaEPSDK, "YiJiaEPSDK"},
    {CN::_233LeYuan, "_233LeYuan"},
    {CN::GuangGaoQuDao, "GuangGaoQuDao"},
    {CN::TapTap, "TapTap"},
    {CN::BanHaoZhuanYong, "BanHaoZhuanYong"},
    {CN::DouYinFaXingRen_AD, "DouYinFaXingRen_AD"},
    {CN::HaoYouKuaiBao_AD, "HaoYouKuaiBao_AD"},
    {CN::KuaiShou_AD, "KuaiShou_AD"},
    {CN::JvLiang_AD, "JvLiang_AD"},
    {CN::Sigmob_AD, "Sigmob_AD"},
    {CN::Mintegral_AD, "Mintegral_AD"},
    {CN::MoMoYu_AD, "MoMoYu_AD"},
    {CN::KuKuPao_AD, "KuKuPao_AD"},
    {CN::_233_AD, "_233_AD"},
    {CN::KuaiShou_EPSDK, "KuaiShou_EPSDK"},
    {CN::JinRiTouTiao_EPSDK, "JinRiTouTiao_EPSDK"},
    {CN::Sigmob_EPSDK, "Sigmob_EPSDK"},
    {CN::Mintegral_EPSDK, "Mintegral_EPSDK"},
    {CN::Tencent_EPSDK, "Tencent_EPSDK"},
    {CN::_7723_EPSDK, "_7723_EPSDK"},
    {CN::_7723_AD, "_7723_AD"},
    {CN::_4399_AD, "_4399_AD"},
    {CN::TapTap_EPSDK, "TapTap_EPSDK"},
    {CN::MoMoYu_EPSDK, "MoMoYu_EPSDK"},
    {CN::HaoYouKuaiBao_EPSDK, "HaoYouKuaiBao_EPSDK"},
    {CN::YingYongHui_EPSDK, "YingYongHui_EPSDK"},
    {CN::KuKuPao_EPSDK, "KuKuPao_EPSDK"},
    {CN::DouYinFaXingRen_EPSDK, "DouYinFaXingRen_EPSDK"},
    {CN::_233_EPSDK, "_233_EPSDK"},
    {CN::HuaWeiYingYong, "HuaWeiYingYong"},
    {CN::TapTap_AD, "TapTap_AD"},
    {CN::DouYinZhiBo_Unite, "DouYinZhiBo_Unite"},
    {CN::BaiZeHuDong, "BaiZeHuDong"},
    {CN::MiGu_EPSDK, "MiGu_EPSDK"},
    {CN::Ohayoo_AD, "Ohayoo_AD"},
    {CN::Honor_Sea, "Honor_Sea"},
    {CN::BiliBili, "BiliBili"},
    {CN::MoMoYu_Unite, "MoMoYu_Unite"},
    {CN::WuFanYouXiTing, "WuFanYouXiTing"},
}};

// The position is the data: the entry at index i belongs to the CountyCode with value i + 1. "AD"
// is 1, "AZ" at index 15 is 16 and "BA" is 17. Adding or removing a code in the middle shifts each
// one after it, so the enum in the header and kCountyCodeCount must change in the same step. A
// list that is too short would leave null pointers at its end.
constexpr std::array<const char*, kCountyCodeCount> kCountyCodes{{
    "AD", "AE", "AF", "AG", "AI", "AL", "AM", "AO", "AQ", "AR", "AS", "AT", "AU", "AW", "AX", "AZ",
    "BA", "BB", "BD", "BE", "BF", "BG", "BH", "BI", "BJ", "BL", "BM", "BN", "BO", "BQ", "BR", "BS",
    "BT", "BV", "BW", "BY", "BZ", "CA", "CC", "CD", "CF", "CG", "CH", "CI", "CK", "CL", "CM", "CN",
    "CO", "CR", "CU", "CV", "CW", "CX", "CY", "CZ", "DE", "DJ", "DK", "DM", "DO", "DZ", "EC", "EE",
    "EG", "EH", "ER", "ES", "ET", "FI", "FJ", "FK", "FM", "FO", "FR", "GA", "GB", "GD", "GE", "GF",
    "GG", "GH", "GI", "GL", "GM", "GN", "GP", "GQ", "GR", "GS", "GT", "GU", "GW", "GY", "HK", "HM",
    "HN", "HR", "HT", "HU", "ID", "IE", "IL", "IM", "IN", "IO", "IQ", "IR", "IS", "IT", "JE", "JM",
    "JO", "JP", "KE", "KG", "KH", "KI", "KM", "KN", "KP", "KR", "KW", "KY", "KZ", "LA", "LB", "LC",
    "LI", "LK", "LR", "LS", "LT", "LU", "LV", "LY", "MA", "MC", "MD", "ME", "MF", "MG", "MH", "MK",
    "ML", "MM", "MN", "MO", "MP", "MQ", "MR", "MS", "MT", "MU", "MV", "MW", "MX", "MY", "MZ", "NA",
    "NC", "NE", "NF", "NG", "NI", "NL", "NO", "NP", "NR", "NU", "NZ", "OM", "PA", "PE", "PF", "PG",
    "PH", "PK", "PL", "PM", "PN", "PR", "PS", "PT", "PW", "PY", "QA", "RE", "RO", "RS", "RU", "RW",
    "SA", "SB", "SC", "SD", "SE", "SG", "SH", "SI", "SJ", "SK", "SL", "SM", "SN", "SO", "SR", "SS",
    "ST", "SV", "SX", "SY", "SZ", "TC", "TD", "TF", "TG", "TH", "TJ", "TK", "TL", "TM", "TN", "TO",
    "TR", "TT", "TV", "TW", "TZ", "UA", "UG", "UM", "US", "UY", "UZ", "VA", "VC", "VE", "VG", "VI",
    "VN", "VU", "WF", "WS", "YE", "YT", "ZA", "ZM", "ZW"
}};

}  // namespace

// The overloads let callers write EnumName(v) for these enums; the argument's type picks the
// table.
std::string EnumName(AppChannel v) { return nameOf(kAppChannels, v); }
std::string EnumName(SdkType v) { return nameOf(kSdkTypes, v); }
std::string EnumName(BuildType v) { return nameOf(kBuildTypes, v); }
std::string EnumName(BannerType v) { return nameOf(kBannerTypes, v); }
std::string EnumName(PatchAdType v) { return nameOf(kPatchAdTypes, v); }
std::string EnumName(PivotType v) { return nameOf(kPivotTypes, v); }
// IntersOnClose is the one code given a name; the others are returned as numbers.
std::string EnumName(CallBackCode v) {
  return v == CallBackCode::IntersOnClose ? "IntersOnClose" : std::to_string(static_cast<int>(v));
}
std::string EnumName(DeviceType v) { return nameOf(kDeviceTypes, v); }
std::string EnumName(NetworkType v) { return nameOf(kNetworkTypes, v); }
std::string EnumName(EventLevel v) {
  // Level names are computed, not listed: 0 to 10 become "Level_0" to "Level_10", while a value
  // outside that range, such as 11 or -1, is returned as the bare number.
  const int n = static_cast<int>(v);
  if (n >= 0 && n <= 10) return "Level_" + std::to_string(n);
  return std::to_string(n);
}
std::string EnumName(ProductInfoType v) {
  // With no default label, a compiler that warns about unhandled enumerators can point here when
  // one is added. Values cast from other integers leave the switch and are returned as numbers.
  switch (v) {
    case ProductInfoType::InApp: return "InApp";
    case ProductInfoType::Subscribe: return "Subscribe";
  }
  return std::to_string(static_cast<int>(v));
}
std::string EnumName(QGameHttpModel::RankType v) {
  // Built like the ProductInfoType switch: no default label, and the number for whatever matches
  // no case.
  switch (v) {
    case QGameHttpModel::RankType::Month: return "Month";
    case QGameHttpModel::RankType::Week: return "Week";
  }
  return std::to_string(static_cast<int>(v));
}
std::string EnumName(ChannelName v) { return nameOf(kChannelNames, v); }
std::string EnumName(CountyCode v) {
  const int n = static_cast<int>(v);
  // The values start at 1 and the array at 0, hence n - 1. The range test has to come first
  // because the subscript is unchecked: 0 would wrap round to a huge index, and it is returned as
  // "0" instead.
  if (n >= 1 && n <= kCountyCodeCount) return kCountyCodes[static_cast<size_t>(n - 1)];
  return std::to_string(n);
}

// The optional keeps unknown text apart from a real value: ParseChannelName("Unknown") succeeds
// with ChannelName::Unknown, while a name not in the table gives nullopt.
std::optional<AppChannel> ParseAppChannel(std::string_view name) { return parseName(kAppChannels, name); }
std::optional<BuildType> ParseBuildType(std::string_view name) { return parseName(kBuildTypes, name); }
std::optional<ChannelName> ParseChannelName(std::string_view name) { return parseName(kChannelNames, name); }
std::optional<CountyCode> ParseCountyCode(std::string_view alpha2) {
  for (size_t i = 0; i < kCountyCodes.size(); ++i) {
    // Inverse of the EnumName lookup: "AE" is found at index 1 and gives the value 2. Only the
    // upper-case form matches, so "ae" runs through the whole list and gives nullopt.
    if (alpha2 == kCountyCodes[i]) return static_cast<CountyCode>(static_cast<int>(i) + 1);
  }
  return std::nullopt;
}

// Wording for display, kept apart from the identifier that EnumName returns. A value that matches
// no case gives an empty string here, not its number.
std::string DisplayText(ProductInfoType v) {
  switch (v) {
    case ProductInfoType::InApp: return "消耗类商品";
    case ProductInfoType::Subscribe: return "订阅类商品";
  }
  return "";
}

}  // namespace QGame
