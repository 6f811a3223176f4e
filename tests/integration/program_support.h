#pragma once
// Runs the built brickland program headless, as a user would, and collects what it printed.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace programtest {

struct Run {
  int status = -1;  // exit code
  std::string out;
  std::string err;
};

inline std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A scratch folder per test (its data folder keeps the saved progress apart from the user's).
inline std::filesystem::path scratch(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / ("brickland-program-" + std::to_string(::getpid()) + "-" + name);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

inline std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs `brickland --headless --data-dir DIR args...` with SDL's dummy drivers.
inline Run run(const std::filesystem::path& dir, const std::vector<std::string>& args, bool headless = true) {
  std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + quote(BRICKLAND_PROGRAM);
  if (headless) cmd += " --headless";
  cmd += " --data-dir " + quote((dir / "data").string());
  for (const auto& a : args) cmd += " " + quote(a);
  const auto outFile = dir / "stdout.txt";
  const auto errFile = dir / "stderr.txt";
  cmd += " >" + quote(outFile.string()) + " 2>" + quote(errFile.string());
  Run r;
  const int raw = std::system(cmd.c_str());
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = readFile(outFile);
  r.err = readFile(errFile);
  return r;
}

inline std::string fixture(const std::string& rel) {
  return std::string(BRICKLAND_FIXTURE_DIR) + "/" + rel;
}

}  // namespace programtest
