/*
 * Carries results and requests between the game, the facade and the channels as plain aggregates,
 * each paired with a JSON declaration at the end. Numbers and flags have default values, so a
 * freshly built record holds zeros, false and empty text instead of indeterminate data. List
 * records wrap a vector of item records, and the reply records put a status beside their payload.
 * The few helper methods only read the record they belong to.
 */
#pragma once
// The result records passed through the facade (plain data, fields in their declared order, which is
// also their JSON member order).

#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "sdk/kv_items.h"
#include "sdk/q_value.h"
#include "sdk/sdk_enums.h"
#include "sdk/services/q_json_fwd.h"

namespace QGame {

struct ProductInfo {
  std::string id;
  std::string name;
  std::string desc;
  std::string price;
  std::string priceCurrencyCode;
  // Kept as a raw int, so GetProductInfoType casts without a range check. The default 0 is neither
  // InApp (1) nor Subscribe (2), and callers that switch on the result need a default branch.
  int type = 0;
  ProductInfoType GetProductInfoType() const { return static_cast<ProductInfoType>(type); }
  bool operator==(const ProductInfo&) const = default;
};

// Has no operator== of its own, unlike its items; compare the Products vectors instead.
struct ProductInfoArray {
  std::vector<ProductInfo> Products;
};

struct SubscribeState {
  std::string productId;
  // Divide by 1000 before using it as a time_t in seconds: 1700000000000 becomes 1700000000.
  int64_t expireTime = 0;  // Unix time in milliseconds
  bool expireVaild = false;
  // expireTime as a local date-time.
  std::tm GetExpireDateTime() const;
  bool operator==(const SubscribeState&) const = default;
};

// RankingInfo is an alias and not a second type, so overloading a function on both names would be
// a redefinition.
struct RankData {
  std::string rankId;
  std::string rankCategory;
  std::string groupId;
  int maxRank = 0;
};
using RankingInfo = RankData;

struct UpScore {
  std::string rankId;
  std::string rankCategory;
  std::string groupId;
  int score = 0;
  std::string extra;
  bool operator==(const UpScore&) const = default;
};

struct RankResponseInfo {
  std::string userId;
  // Text here, though UpScore sends an int. Convert before ordering, since as strings "9" sorts
  // after "10".
  std::string score;
  std::string rankId;
  std::string extra;
  bool operator==(const RankResponseInfo&) const = default;
};

struct ShareTaskDetailInfo {
  std::string uid;
  std::string ext;
  bool operator==(const ShareTaskDetailInfo&) const = default;
};

struct GameClubDataByType {
  int64_t dataType = 0;
  int64_t value = 0;
  bool operator==(const GameClubDataByType&) const = default;
};

struct MPushContent {
  std::string name;
  std::string icon;
  int64_t content_id = 0;
  bool operator==(const MPushContent&) const = default;
};

struct MPushReqItemsData {
  std::vector<MPushContent> contents;
};

struct MPushReqItemsRsp {
  bool success = false;
  // Held by value, so it is present even when success is false; an empty contents list alone
  // doesn't tell a failure from an empty reply.
  MPushReqItemsData result;
  std::string err;
};

struct MPushClickItemRsp {
  bool success = false;
  std::string err;
};

struct AreaData {
  std::string country;
  std::string short_name;
  std::string province;
  std::string city;
  std::string area;
  std::string isp;
  // The defaulted operator== treats an unset net and a net holding empty text as different.
  std::optional<std::string> net;  // unset unless the location service names one
  std::string ip;
  int64_t code = 0;
  std::string desc;
  bool operator==(const AreaData&) const = default;
};

struct ShareAppSuccessResult {
  // GetVideoId returns "" both for a missing entry and for one holding empty text; look in this
  // map when the difference matters.
  std::map<std::string, QValue> Data;
  // The text under "videoId", or "" when absent.
  std::string GetVideoId() const;
};

namespace QGameHttpModel {
struct VideoRankItem {
  std::string videoId;
  std::string diggCount;
  std::string coverUrl;
  std::string source;
  std::string userName;
  int rank = 0;
  std::string videoTag;
  // Opens this video through the facade's channel.
  void NavigateToVideoView(std::function<void()> success, std::function<void()> fail,
                           std::function<void()> complete) const;
};

struct VideoRankRsp {
  int code = 0;
  std::string codeMsg;
  // Tells a reply without a list from one with an empty list. GetRankData folds both into an empty
  // vector and returns a copy, so changing its result leaves the record untouched, and iterators
  // from two separate calls don't belong together.
  std::optional<std::vector<VideoRankItem>> data;
  std::vector<VideoRankItem> GetRankData() const { return data ? *data : std::vector<VideoRankItem>{}; }
};
}  // namespace QGameHttpModel

struct ArchiveKeyInfo {
  std::string key;
  int64_t version = 0;
  bool operator==(const ArchiveKeyInfo&) const = default;
};

struct CloudArchiveGetKeysResult {
  std::vector<ArchiveKeyInfo> KeyVersion;
};

struct CloudArchiveGetDateResult {
  std::string Key;
  int64_t Version = 0;
  std::string Content;
  bool operator==(const CloudArchiveGetDateResult&) const = default;
};

// A new record needs its own line here, in the namespace that holds the type.
QJSON_DECLARE(ProductInfo)
QJSON_DECLARE(ProductInfoArray)
QJSON_DECLARE(SubscribeState)
QJSON_DECLARE(RankData)
QJSON_DECLARE(UpScore)
QJSON_DECLARE(RankResponseInfo)
QJSON_DECLARE(ShareTaskDetailInfo)
QJSON_DECLARE(GameClubDataByType)
QJSON_DECLARE(MPushContent)
QJSON_DECLARE(MPushReqItemsData)
QJSON_DECLARE(MPushReqItemsRsp)
QJSON_DECLARE(MPushClickItemRsp)
QJSON_DECLARE(AreaData)
QJSON_DECLARE(ShareAppSuccessResult)
QJSON_DECLARE(ArchiveKeyInfo)
QJSON_DECLARE(CloudArchiveGetKeysResult)
QJSON_DECLARE(CloudArchiveGetDateResult)
namespace QGameHttpModel {
// Declared inside the nested namespace because nlohmann finds conversions by argument-dependent
// lookup, which searches the record's own namespace and not the enclosing QGame.
QJSON_DECLARE(VideoRankItem)
QJSON_DECLARE(VideoRankRsp)
}  // namespace QGameHttpModel

}  // namespace QGame
