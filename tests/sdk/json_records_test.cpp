// QJson and the records: compact ordered JSON, strict conversions, QRsp, the transport records, the
// analytics bags, the text helpers and the log redaction.

#include <gtest/gtest.h>

#include "sdk/kv_items.h"
#include "sdk/sdk_records.h"
#include "sdk/sdk_text.h"
#include "sdk/services/http_results.h"
#include "sdk/services/q_json.h"
#include "sdk/services/q_rsp.h"
#include "sdk/services/sdk_responses.h"
#include "sdk/services/secret_redactor.h"

using namespace QGame;

namespace {

TEST(QJsonTest, WritesCompactJsonWithMembersInDeclaredOrderAndNullsAsNull) {
  AreaData a;
  a.country = "海外";
  a.ip = "127.0.0.1";
  a.code = 200;
  a.desc = "success";
  EXPECT_EQ(QJson::ToJson(a),
            R"({"country":"海外","short_name":"","province":"","city":"","area":"","isp":"","net":null,)"
            R"("ip":"127.0.0.1","code":200,"desc":"success"})");
  HttpPostSuccessResult r("body", {{"Date", "x"}, {"A", "b"}}, 201);
  EXPECT_EQ(QJson::ToJson(r), R"({"Data":"body","Header":{"Date":"x","A":"b"},"StateCode":201})");
  HttpPostRsp rsp;
  rsp.errResult.errno_ = 7;
  EXPECT_EQ(QJson::ToJson(rsp), R"({"success":false,"succesResult":{"data":"","header":{},"statusCode":0},)"
                                R"("errResult":{"errMsg":"","errno":7}})");
}

TEST(QJsonTest, ReadsByMemberNameKeepsDefaultsForMissingKeysAndRejectsWrongTypes) {
  const auto info = QJson::FromJson<ProductInfo>(R"({"price":"$1","id":"p1","type":2,"extra":1})");
  EXPECT_EQ(info.id, "p1");
  EXPECT_EQ(info.price, "$1");
  EXPECT_EQ(info.name, "");
  EXPECT_EQ(info.GetProductInfoType(), ProductInfoType::Subscribe);
  const auto area = QJson::FromJson<AreaData>(R"({"country":"CN","net":null,"code":7})");
  EXPECT_FALSE(area.net.has_value());
  EXPECT_EQ(area.code, 7);
  EXPECT_THROW(QJson::FromJson<ProductInfo>(R"({"type":"two"})"), nlohmann::ordered_json::exception);
  EXPECT_THROW(QJson::FromJson<ProductInfo>("{not json"), nlohmann::ordered_json::exception);
  EXPECT_THROW(QJson::FromJson<ProductInfo>("[1]"), nlohmann::ordered_json::exception);
  const auto rank = QJson::FromJson<QGameHttpModel::VideoRankRsp>(R"({"code":0,"data":null})");
  EXPECT_TRUE(rank.GetRankData().empty());
}

// Integer members take only integers that fit; a fraction or an out-of-range value must not be
// truncated or wrapped into a different number.
TEST(QJsonTest, IntegerMembersRefuseFractionsAndValuesThatDoNotFit) {
  struct Case {
    const char* json;
    bool ok;
  };
  const Case productCases[] = {// ProductInfo.type is a 32-bit int
                               {R"({"type":2})", true},
                               {R"({"type":-2147483648})", true},
                               {R"({"type":2147483647})", true},
                               {R"({"type":1.5})", false},
                               {R"({"type":2.0})", false},
                               {R"({"type":2147483648})", false},
                               {R"({"type":4294967298})", false},
                               {R"({"type":-2147483649})", false},
                               {R"({"type":true})", false}};
  for (const Case& c : productCases) {
    SCOPED_TRACE(c.json);
    if (c.ok) {
      EXPECT_EQ(QJson::FromJson<ProductInfo>(c.json).type, nlohmann::ordered_json::parse(c.json)["type"].get<int64_t>());
    } else {
      EXPECT_THROW(QJson::FromJson<ProductInfo>(c.json), nlohmann::ordered_json::exception);
    }
  }
  const Case longCases[] = {// AreaData.code, SubscribeState.expireTime, HttpPostRsp errno: 64-bit
                            {R"({"code":9223372036854775807})", true},
                            {R"({"code":-9223372036854775808})", true},
                            {R"({"code":9223372036854775808})", false},
                            {R"({"code":200.5})", false}};
  for (const Case& c : longCases) {
    SCOPED_TRACE(c.json);
    if (c.ok) {
      EXPECT_NO_THROW(QJson::FromJson<AreaData>(c.json));
    } else {
      EXPECT_THROW(QJson::FromJson<AreaData>(c.json), nlohmann::ordered_json::exception);
    }
  }
  EXPECT_EQ(QJson::FromJson<SubscribeState>(R"({"expireTime":1711634707000})").expireTime, 1711634707000);
  EXPECT_THROW(QJson::FromJson<HttpPostRsp>(R"({"errResult":{"errno":1.5}})"), nlohmann::ordered_json::exception);
  EXPECT_THROW(QJson::FromJson<QGameHttpModel::VideoRankRsp>(R"({"data":[{"rank":3.5}]})"),
               nlohmann::ordered_json::exception)
      << "also inside lists and optional members";
  EXPECT_THROW((QJson::FromJson<QRsp<int>>(R"({"ret":"ok","result":4294967297})")), nlohmann::ordered_json::exception);
  EXPECT_EQ(QJson::FromJson<QGameHttpModel::VideoRankRsp>(R"({"data":[{"rank":3}]})").GetRankData().at(0).rank, 3);
}

TEST(QJsonTest, QJsonObjectRoundTripsAndRefusesNonObjects) {
  QJsonObject o = QJsonObject::FromJson(R"({"b":1,"a":[true,null]})");
  EXPECT_EQ(o.ToJson(), R"({"b":1,"a":[true,null]})");
  EXPECT_TRUE(o.ContainsKey("a"));
  EXPECT_THROW(QJsonObject::FromJson("[1]"), nlohmann::ordered_json::exception);
}

TEST(QJsonTest, StrictConversionsNeverWidenOrParse) {
  EXPECT_EQ(Extension::ToQLong(QValue(int64_t{5})), 5);
  EXPECT_THROW(Extension::ToQInt(QValue(int64_t{5})), QConversionError) << "a boxed 64-bit value is not an int";
  EXPECT_THROW(Extension::ToQLong(QValue(5)), QConversionError);
  EXPECT_THROW(Extension::ToQDouble(QValue(1.5f)), QConversionError);
  EXPECT_THROW(Extension::ToQFloat(QValue(1.5)), QConversionError);
  EXPECT_THROW(Extension::ToQBool(QValue("true")), QConversionError);
  EXPECT_THROW(Extension::ToQInt(QValue()), QConversionError);
  EXPECT_EQ(Extension::ToQFloat(QValue(1.5f)), 1.5f);
  EXPECT_TRUE(Extension::ToQBool(QValue(true)));
  const auto j = nlohmann::ordered_json::parse(R"({"n":3,"f":0.5,"b":false})");
  EXPECT_EQ(Extension::ToQLong(j["n"]), 3);
  EXPECT_THROW(Extension::ToQInt(j["n"]), QConversionError);
  EXPECT_THROW(Extension::ToQLong(j["f"]), QConversionError);
  EXPECT_EQ(Extension::ToQDouble(j["f"]), 0.5);
  EXPECT_FALSE(Extension::ToQBool(j["b"]));
  EXPECT_EQ(Extension::ToQJson(std::vector<int>{1, 2}), "[1,2]");
}

TEST(QRspTest, OnlyTheExactTextOkIsOk) {
  for (const auto& [ret, ok] : std::vector<std::pair<std::string, bool>>{
           {"ok", true}, {"OK", false}, {"ok ", false}, {" ok", false}, {"", false}}) {
    QRsp<> r;
    r.ret = ret;
    EXPECT_EQ(r.IsOK(), ok) << "\"" << ret << "\"";
  }
  const auto typed = QJson::FromJson<QRsp<std::vector<int>>>(R"({"ret":"ok","result":[1,2]})");
  EXPECT_TRUE(typed.IsOK());
  EXPECT_EQ(typed.result, (std::vector<int>{1, 2}));
  EXPECT_EQ(QJson::ToJson(typed), R"({"ret":"ok","error":"","result":[1,2]})");
}

TEST(QRspTest, PaymentAndInitialisationResultsAreResponsesOfTheFamily) {
  const auto pay =
      QJson::FromJson<PayRsp>(R"({"ret":"ok","error":"","success":true,"productId":"coins_1000","orderId":"o-7"})");
  EXPECT_TRUE(pay.IsOK());
  EXPECT_TRUE(pay.success);
  EXPECT_EQ(pay.productId, "coins_1000");
  EXPECT_EQ(pay.orderId, "o-7");
  EXPECT_EQ(QJson::ToJson(pay), R"({"ret":"ok","error":"","success":true,"productId":"coins_1000","orderId":"o-7"})");
  const auto failed = QJson::FromJson<PayRsp>(R"({"ret":"fail","error":"cancelled"})");
  EXPECT_FALSE(failed.IsOK());
  EXPECT_FALSE(failed.success);
  EXPECT_EQ(failed.error, "cancelled");
  const auto init = QJson::FromJson<InitSdkRsp>(R"({"ret":"ok"})");
  EXPECT_TRUE(init.IsOK());
  EXPECT_EQ(QJson::ToJson(init), R"({"ret":"ok","error":""})");
  EXPECT_THROW(QJson::FromJson<PayRsp>(R"({"ret":"ok","success":"yes"})"), nlohmann::ordered_json::exception);
}

TEST(KVItemsTest, KeysAreUniqueAndJsonKeepsInsertionOrder) {
  KVItems items;
  items.Add("z", 1);
  items.Add(2, 0.1f);
  items.Add("flag", true);
  items.Add("none", nullptr);
  EXPECT_THROW(items.Add("z", 3), std::invalid_argument);
  EXPECT_EQ(QJson::ToJson(items), R"({"z":1,"2":0.1,"flag":true,"none":null})");
}

TEST(KVItemsTest, TrackDictionaryTurnsKeysToTextNullToOneAndBoolsToText) {
  KVItems items{{"a", nullptr}, {"b", true}, {"c", false}, {7, int64_t{9}}, {"d", 2.5}, {"e", "text"}};
  const TrackDictionary d = KVItemsExtension::ToTrackDictionaryData(items);
  EXPECT_EQ(QJson::ToJson(d), R"({"a":1,"b":"true","c":"false","7":9,"d":2.5,"e":"text"})");
  EXPECT_TRUE(d.Find("7")->Is<int64_t>());
}

TEST(SdkTextTest, FormatsPlacesFlagsAndShortestNumbers) {
  EXPECT_EQ(SdkText::Format("a:{0} b:{1} {0} {2} {x}", {"1", "two"}), "a:1 b:two 1 {2} {x}");
  EXPECT_EQ(SdkText::Float(0.1f), "0.1");
  EXPECT_EQ(SdkText::Float(2.0f), "2");
  EXPECT_EQ(SdkText::Float(-1.25f), "-1.25");
  EXPECT_EQ(SdkText::Bool(true), "True");
  EXPECT_EQ(QValue(1.5f).Text(), "1.5");
  EXPECT_EQ(QValue().Text(), "");
}

TEST(SecretRedactorTest, MasksSecretsInBodiesUrlsAndHeaders) {
  EXPECT_EQ(SecretRedactor::Body(R"({"user_id":5,"user_token":"abc","data":{"info":{"username":"u","password":"pw"}}})"),
            R"({"user_id":5,"user_token":"***","data":{"info":{"username":"u","password":"***"}}})");
  EXPECT_EQ(SecretRedactor::Body("a=1&access_token=xyz&b="), "a=1&access_token=***&b=");
  EXPECT_EQ(SecretRedactor::Body("plain text"), "plain text");
  EXPECT_EQ(SecretRedactor::Body(R"({"key":"level1","content":"x"})"), R"({"key":"level1","content":"x"})")
      << "an archive key is not a secret";
  EXPECT_EQ(SecretRedactor::Url("https://u:pw@h.example/p?ip=1&token=t#f"), "https://u:***@h.example/p?ip=1&token=***#f");
  EXPECT_EQ(SecretRedactor::Url("http://h/p"), "http://h/p");
  EXPECT_EQ(SecretRedactor::Headers({{"Authorization", "Bearer x"}, {"X-Api-Key", "k"}, {"Accept", "a"}}),
            R"({"Authorization":"***","X-Api-Key":"***","Accept":"a"})");
  EXPECT_EQ(SecretRedactor::Headers({}), "");
}

}  // namespace
