/*
 * Finds the time, the public IP and the area through an HTTP function supplied by the caller.
 * Overseas time comes from the Date header of a list of sites tried in turn; otherwise one info
 * address answers with both IP and time. That answer also fills the shared IpCache, so a later
 * GetIp needs no request. GetArea chains GetIp and AreaOfIp, or gives a fixed record overseas.
 * State that must survive until an answer arrives is held by the callbacks through shared
 * pointers.
 */
#include "sdk/src/network_lookups.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>

#include "sdk/services/q_json.h"
#include "sdk/services/sdk_endpoints.h"

namespace QGame::detail {
namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Returns 1 to 12, or 0 for no match, which callers use as false. The match is case-sensitive, and
// the check on name[3] demands exactly three letters.
int monthIndex(const char* name) {
  static constexpr std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  for (int i = 0; i < 12; ++i) {
    if (std::strncmp(name, kMonths[static_cast<size_t>(i)], 3) == 0 && name[3] == '\0') return i + 1;
  }
  return 0;
}

// Days from 1970-01-01 to a proleptic Gregorian date.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Counts years from March, so the leap day falls at the end of the year; January and February
  // belong to the year before. For 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe
  // 135080; 4 * 146097 + 135080 - 719468 gives 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

std::optional<int64_t> toUnix(int year, int month, int day, int h, int mi, int s) {
  // Second 60 is let through for leap seconds and lands on the first second of the next minute.
  if (month < 1 || day < 1 || day > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 60) return std::nullopt;
  return daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 + h * 3600 + mi * 60 + s;
}

// One time look-up in progress. The callbacks of each request share it, which keeps it alive
// between attempts; `queue` holds the addresses not yet tried.
struct NtpState {
  bool isSea = false;
  HttpGetFn get;
  std::shared_ptr<IpCache> cache;
  SdkResult<int64_t> success;
  SdkFail fail;
  std::deque<std::string> queue;
};

// Takes one address per call and is called again from the callbacks when that address fails.
// `error` is the reason of the latest failure, so the caller sees only the last one once the queue
// is empty.
void tryGetNTP(std::shared_ptr<NtpState> st, std::string error) {
  if (st->queue.empty()) {
    if (st->fail) st->fail(error);
    return;
  }
  const std::string address = st->queue.front();
  // Removed before the request goes out, so a failure moves on to the next address and the chain
  // must end.
  st->queue.pop_front();
  st->get(
      address,
      [st](const HttpGetSuccessResult& r) {
        if (st->isSea) {
          const std::string* date = r.Header.Get("Date");
          if (!date) {
            tryGetNTP(st, "header no  key:Date");
            return;
          }
          const auto seconds = NetworkLookups::ParseHttpDate(*date);
          if (!seconds) {
            // A garbled date says nothing about the time: try the next site instead of going silent.
            tryGetNTP(st, "header bad  key:Date value:" + *date);
            return;
          }
          if (st->success) st->success(*seconds);
          return;
        }
        const auto info = NetworkLookups::ParseInfoBody(r.Data);
        if (!info) {
          // Ends the look-up at once: the queue held a single address in this mode. The body is
          // cut to 64 bytes to keep the message short.
          if (st->fail) st->fail("bad /info answer: " + r.Data.substr(0, 64));
          return;
        }
        // The address is stored before the callback, so a GetIp made from within `success` already
        // hits the cache.
        st->cache->ip = info->first;
        st->cache->hasCacheIp = true;
        if (st->success) st->success(info->second);
      },
      [st](const std::string& err) { tryGetNTP(st, err); }, HttpHeaders{}, NetworkLookups::kTimeOutSeconds);
}

}  // namespace

std::optional<int64_t> NetworkLookups::ParseHttpDate(std::string_view text) {
  const std::string s(trim(text));
  char mon[8] = {};
  char zone[8] = {};
  int day = 0, year = 0, h = 0, mi = 0, sec = 0;
  // %n stores how many characters were read. Comparing that with the length rejects text after the
  // date, which the field count alone would let through.
  int used = 0;
  // Sun, 06 Nov 1994 08:49:37 GMT
  if (std::sscanf(s.c_str(), "%*3[A-Za-z], %2d %3[A-Za-z] %4d %2d:%2d:%2d %3[A-Z]%n", &day, mon, &year, &h, &mi, &sec,
                  zone, &used) == 7 &&
      static_cast<size_t>(used) == s.size() && std::strcmp(zone, "GMT") == 0) {
    // An unknown month name gives 0 and falls through to the other forms, ending in nullopt.
    if (int m = monthIndex(mon)) return toUnix(year, m, day, h, mi, sec);
  }
  // Sunday, 06-Nov-94 08:49:37 GMT
  used = 0;
  if (std::sscanf(s.c_str(), "%*[A-Za-z], %2d-%3[A-Za-z]-%2d %2d:%2d:%2d %3[A-Z]%n", &day, mon, &year, &h, &mi, &sec, zone,
                  &used) == 7 &&
      static_cast<size_t>(used) == s.size() && std::strcmp(zone, "GMT") == 0) {
    // Two-digit years turn at 70: 94 means 1994, 69 means 2069.
    if (int m = monthIndex(mon)) return toUnix(year < 70 ? 2000 + year : 1900 + year, m, day, h, mi, sec);
  }
  // Sun Nov  6 08:49:37 1994
  used = 0;
  // A space in the format matches any run of blanks, which covers the padded one-digit day. This
  // form has no zone, hence six fields.
  if (std::sscanf(s.c_str(), "%*3[A-Za-z] %3[A-Za-z] %d %2d:%2d:%2d %4d%n", mon, &day, &h, &mi, &sec, &year, &used) == 6 &&
      static_cast<size_t>(used) == s.size()) {
    if (int m = monthIndex(mon)) return toUnix(year, m, day, h, mi, sec);
  }
  return std::nullopt;
}

// "ip|1700000000.9|x" gives ("ip", 1700000000): the second field ends at the next bar and later
// fields are ignored.
std::optional<std::pair<std::string, int64_t>> NetworkLookups::ParseInfoBody(std::string_view body) {
  const size_t bar = body.find('|');
  if (bar == std::string_view::npos) return std::nullopt;
  const std::string_view ip = trim(body.substr(0, bar));
  std::string_view rest = body.substr(bar + 1);
  if (const size_t next = rest.find('|'); next != std::string_view::npos) rest = rest.substr(0, next);
  rest = trim(rest);
  double seconds = 0;
  const auto [ptr, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), seconds);
  // from_chars stops at the first character it can't use, so "12abc" is caught by the ptr test. It
  // also accepts "inf" and "nan", which isfinite turns away.
  if (ec != std::errc() || ptr != rest.data() + rest.size() || !std::isfinite(seconds)) return std::nullopt;
  seconds = std::trunc(seconds);
  // Outside int64 the conversion is undefined; no clock is that far off, so it is a garbled answer.
  if (seconds < -9223372036854775808.0 || seconds >= 9223372036854775808.0) return std::nullopt;
  return std::make_pair(std::string(ip), static_cast<int64_t>(seconds));
}

// Works on bytes, so a multi-byte character becomes several escapes. A space (0x20) becomes %20
// and a colon (0x3A) %3A.
std::string NetworkLookups::UrlEncode(std::string_view text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 15]);
    }
  }
  return out;
}

AreaData NetworkLookups::SeaArea() {
  AreaData a;
  a.country = "海外";
  a.ip = "127.0.0.1";
  a.code = 200;
  a.desc = "success";
  return a;
}

void NetworkLookups::GetNTP(bool isSea, HttpGetFn get, std::shared_ptr<IpCache> cache, SdkResult<int64_t> success,
                            SdkFail fail) {
  auto st = std::make_shared<NtpState>();
  st->isSea = isSea;
  st->get = std::move(get);
  st->cache = std::move(cache);
  st->success = std::move(success);
  st->fail = std::move(fail);
  const SdkEndpoints& endpoints = SdkEndpoints::Current();
  if (isSea) {
    st->queue.assign(endpoints.SeaTimeUrls.begin(), endpoints.SeaTimeUrls.end());
  } else {
    st->queue.push_back(endpoints.InfoUrl());
  }
  // With an empty site list this calls `fail` immediately, with an empty message.
  tryGetNTP(std::move(st), "");
}

void NetworkLookups::GetIp(bool isSea, HttpGetFn get, std::shared_ptr<IpCache> cache, SdkResult<std::string> success,
                           SdkFail fail) {
  // A cached address is answered before GetIp returns; this test precedes the overseas one, so a
  // filled cache wins there too.
  if (cache->hasCacheIp) {
    if (success) success(cache->ip);
    return;
  }
  if (isSea) {
    if (success) success("127.0.0.1");  // not cached: overseas builds never learn their address
    return;
  }
  get(
      SdkEndpoints::Current().InfoUrl(),
      [cache, success, fail](const HttpGetSuccessResult& r) {
        const size_t bar = r.Data.find('|');
        cache->ip = r.Data.substr(0, bar);
        cache->hasCacheIp = true;
        if (success) success(cache->ip);
      },
      [fail](const std::string& err) {
        if (fail) fail(err);
      },
      HttpHeaders{}, kTimeOutSeconds);
}

void NetworkLookups::AreaOfIp(const std::string& ip, HttpGetFn get, SdkResult<AreaData> success, SdkFail fail) {
  get(
      SdkEndpoints::Current().IpLocationUrl() + "?ip=" + UrlEncode(ip),
      [success, fail](const HttpGetSuccessResult& r) {
        AreaData area;
        try {
          area = QJson::FromJson<AreaData>(r.Data);
        } catch (const std::exception& e) {
          if (fail) fail(std::string("bad area answer: ") + e.what());
          return;
        }
        // Outside the try block, so an exception thrown by the caller's callback isn't mistaken
        // for a bad answer and followed by `fail`.
        if (success) success(area);
      },
      [fail](const std::string& err) {
        if (fail) fail(err);
      },
      HttpHeaders{}, kTimeOutSeconds);
}

void NetworkLookups::GetArea(bool isSea, HttpGetFn get, std::shared_ptr<IpCache> cache, SdkResult<AreaData> success,
                             SdkFail fail) {
  if (isSea) {
    if (success) success(SeaArea());
    return;
  }
  // Captures copies, because the request may finish after GetArea has returned.
  auto onIp = [get, success, fail](const std::string& ip) { AreaOfIp(ip, get, success, fail); };
  GetIp(false, get, std::move(cache), onIp, fail);
}

}  // namespace QGame::detail
