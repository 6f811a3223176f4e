/*
 * Holds two accessors for the SDK's plain data records and the QJSON_DEFINE lists that name each
 * record's fields for the JSON layer.
 */
#include "sdk/sdk_records.h"

#include "sdk/services/q_json.h"

namespace QGame {

std::tm SubscribeState::GetExpireDateTime() const {
  // expireTime is in milliseconds and the division drops the fraction, so 1500 becomes 1 second.
  const std::time_t seconds = static_cast<std::time_t>(expireTime / 1000);
  std::tm out{};
  // Converts to the device's local time zone. localtime_r fills our own struct, not a static one
  // shared between threads.
  localtime_r(&seconds, &out);
  return out;
}

std::string ShareAppSuccessResult::GetVideoId() const {
  // find leaves the const map untouched; a missing entry gives an empty string.
  auto it = Data.find("videoId");
  return it == Data.end() ? std::string() : it->second.Text();
}

// The names must match the struct members letter for letter, expireVaild included.
QJSON_DEFINE(ProductInfo, id, name, desc, price, priceCurrencyCode, type)
QJSON_DEFINE(ProductInfoArray, Products)
QJSON_DEFINE(SubscribeState, productId, expireTime, expireVaild)
QJSON_DEFINE(RankData, rankId, rankCategory, groupId, maxRank)
QJSON_DEFINE(UpScore, rankId, rankCategory, groupId, score, extra)
QJSON_DEFINE(RankResponseInfo, userId, score, rankId, extra)
QJSON_DEFINE(ShareTaskDetailInfo, uid, ext)
QJSON_DEFINE(GameClubDataByType, dataType, value)
QJSON_DEFINE(MPushContent, name, icon, content_id)
QJSON_DEFINE(MPushReqItemsData, contents)
QJSON_DEFINE(MPushReqItemsRsp, success, result, err)
QJSON_DEFINE(MPushClickItemRsp, success, err)
QJSON_DEFINE(AreaData, country, short_name, province, city, area, isp, net, ip, code, desc)
QJSON_DEFINE(ShareAppSuccessResult, Data)
QJSON_DEFINE(ArchiveKeyInfo, key, version)
QJSON_DEFINE(CloudArchiveGetKeysResult, KeyVersion)
QJSON_DEFINE(CloudArchiveGetDateResult, Key, Version, Content)

namespace QGameHttpModel {
QJSON_DEFINE(VideoRankItem, videoId, diggCount, coverUrl, source, userName, rank, videoTag)
QJSON_DEFINE(VideoRankRsp, code, codeMsg, data)
}  // namespace QGameHttpModel

}  // namespace QGame
