#pragma once
// Runs the built brickland program as a user would (headless, with its own data folder) and
// collects what it printed and its exit status.

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace menuprogram {

struct Run {
  int status = -1;
  std::string output;  // stdout and stderr together
  bool has(const std::string& s) const { return output.find(s) != std::string::npos; }
  size_t count(const std::string& s) const {
    size_t n = 0;
    for (size_t at = output.find(s); at != std::string::npos; at = output.find(s, at + 1)) ++n;
    return n;
  }
};

// `env` goes before the program ("BRICKLAND_ASSETS=/some/dir").
inline Run runProgram(const std::string& args, const std::string& env = "") {
  const std::string cmd =
      "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + env + " '" BRICKLAND_PROGRAM "' " + args + " 2>&1";
  Run r;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  size_t n = 0;
  while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
  const int raw = ::pclose(p);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

// A fresh data folder per test, removed afterwards.
struct DataDir {
  explicit DataDir(const std::string& name)
      : path(std::filesystem::temp_directory_path() / ("brickland-prog-" + std::to_string(::getpid()) + "-" + name)) {
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~DataDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string flag() const { return "--data-dir '" + path.string() + "'"; }
  std::filesystem::path path;
};

}  // namespace menuprogram
