// The log redactor every log line passes through: a typical SDK line (a tag and a small JSON answer
// carrying a token), a typical line without any secret, and a long line (a 64 KB cloud archive sent
// as a JSON string inside the JSON of a request, as the archive upload logs it).
//
//   build/rel/bench/log_redactor_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/log_redactor.h"

namespace {

void BM_TypicalLineWithAToken(benchmark::State& state) {
  const std::string line =
      R"([BaseSdk] 响应成功:{"ret":"ok","data":{"open_id":"o","user":{"user_id":42,"name":"t","token":"tok-8f2e61aa90"}}})";
  for (auto _ : state) benchmark::DoNotOptimize(engine::LogRedactor::redact(line));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * line.size()));
}
BENCHMARK(BM_TypicalLineWithAToken);

void BM_TypicalLineWithoutSecrets(benchmark::State& state) {
  const std::string line = "[QSDKCloudArchive] SetData key:coins version:1711634707123 content:{\"coins\":120}...";
  for (auto _ : state) benchmark::DoNotOptimize(engine::LogRedactor::redact(line));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * line.size()));
}
BENCHMARK(BM_TypicalLineWithoutSecrets);

void BM_LongArchiveLine(benchmark::State& state) {
  std::string archive = R"({"WriteTime":1711634707123,"Items":[)";
  for (int i = 0; archive.size() < 64 * 1024; ++i) {
    if (i) archive += ",";
    archive += R"({"key":"level)" + std::to_string(i) +
               R"(","version":1711634707123,"content":"{\"stars\":3,\"score\":12345}"})";
  }
  archive += "]}";
  std::string escaped;
  for (char c : archive) {
    if (c == '"' || c == '\\') escaped.push_back('\\');
    escaped.push_back(c);
  }
  const std::string line =
      R"([BaseSdk] HttpPost url:https://h.example/api/game_user/sync_game_archive data:{"archive":")" + escaped +
      R"(","version":1711634707123,"token":"tok-8f2e61aa90"})";
  for (auto _ : state) benchmark::DoNotOptimize(engine::LogRedactor::redact(line));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * line.size()));
}
BENCHMARK(BM_LongArchiveLine)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
