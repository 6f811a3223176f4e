// autoplay: the automated player. Searches for a script that finishes a level, or measures how much
// timing error a level's committed script survives. See README.md ("The automated player").

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/log.h"
#include "search.h"

namespace {

// Reads the command line into two option sets, one for the search and one for the replay
// measurement, and fills both side by side because the mode may only become known at a later
// argument. Options are handled left to right, so a repeated one overwrites its earlier value.
// After the loop exactly one of the two sets is handed on, and its runner's result becomes the
// exit status. Bad usage ends with status 2.
const char* kUsage =
    "autoplay - finds and measures scripts that finish a level\n"
    "\n"
    "usage: autoplay --level N [--map FILE.tmx] [--stars 3] [--budget SECONDS] [--out FILE]\n"
    "       autoplay --difficulty N [--map FILE.tmx] [--input FILE] [--runs R] [--jitter F] [--png FILE]\n"
    "\n"
    "  --level N          search level N (its map, or --map FILE played as level N)\n"
    "  --map FILE.tmx     a map file on disk (tilesets beside it)\n"
    "  --stars S          the script must earn S stars (1-3, default 1: just finish)\n"
    "  --budget SECONDS   give up after this much wall time (default 120)\n"
    "  --out FILE         the script found (default levelN.input.txt here)\n"
    "  --jobs N           frontier nodes expanded at once, each into one copy of the level per move\n"
    "                     (default: every core); with --difficulty, runs at once\n"
    "  --beam N           candidates kept per round (default: from --jobs, 6 to 24)\n"
    "  --quiet            no progress lines\n"
    "  --difficulty N     replay level N's committed script --runs times (default 200), each press and\n"
    "                     release moved by up to --jitter frames (default 3); print the share that\n"
    "                     finish, how far the runs got, one failure every so many columns, and\n"
    "                     where the others failed; draw the map with the failures marked into\n"
    "                     --png FILE (default levelN-difficulty.png)\n"
    "  --input FILE       the script --difficulty replays (default assets/Maps/levelN.input.txt)\n"
    "  --seed S           the timing errors' seed (default 1)\n"
    "  --help             show this text\n"
    "\n"
    "The last line on standard output is one line of key=value pairs, e.g.\n"
    "  autoplay result=finished level=1 stars=1 score=9300 ... out=level1.input.txt\n";

// Accepts text only if strtol consumes all of it and the value lies in min..max, both included:
// with 1 to 80, "80" passes, while "81", "3.5" and an empty string fail. On failure out is left
// untouched.
bool parseLong(const char* text, long& out, long min, long max) {
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so an old error would
  // otherwise reject a good number.
  errno = 0;
  const long v = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || v < min || v > max) return false;
  out = v;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  autoplay::SearchOptions search;
  autoplay::DifficultyOptions difficulty;
  bool measure = false;
  bool haveLevel = false;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    // Advances the loop's own i, so each call consumes one argument; call it once per option. The
    // argument is taken as it stands, even if it begins with dashes.
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "autoplay: %s needs a value\n", a);
        std::exit(2);
      }
      return argv[++i];
    };
    // a still points at the option after value() has moved i, so the message names the option
    // rather than its number.
    auto number = [&](long min, long max) {
      long v = 0;
      if (!parseLong(value(), v, min, max)) {
        std::fprintf(stderr, "autoplay: %s needs a whole number from %ld to %ld\n", a, min, max);
        std::exit(2);
      }
      return v;
    };
    if (!std::strcmp(a, "--help") || !std::strcmp(a, "-h")) {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (!std::strcmp(a, "--level")) {
      search.level = difficulty.level = static_cast<int>(number(1, 80));
      haveLevel = true;
    } else if (!std::strcmp(a, "--difficulty")) {
      search.level = difficulty.level = static_cast<int>(number(1, 80));
      // Nothing resets measure, so if --level is given too, the replay still runs, on whichever
      // level number came last.
      haveLevel = measure = true;
    } else if (!std::strcmp(a, "--map")) {
      search.mapFile = difficulty.mapFile = value();
    } else if (!std::strcmp(a, "--stars")) {
      // Asking for 3 also changes how the search ranks candidates: 1000 points then weigh as much
      // as 40 tiles of progress, otherwise 2.
      search.stars = static_cast<int>(number(1, 3));
    } else if (!std::strcmp(a, "--budget")) {
      search.budget = static_cast<double>(number(1, 24 * 3600));
    } else if (!std::strcmp(a, "--out")) {
      search.out = value();
    } else if (!std::strcmp(a, "--jobs")) {
      // Without --beam this also sets the search's beam width, clamped to 6 to 24: 4 jobs give 6,
      // 32 give 24.
      search.jobs = difficulty.jobs = static_cast<int>(number(1, 1024));
    } else if (!std::strcmp(a, "--beam")) {
      search.beam = static_cast<int>(number(1, 1000));
    } else if (!std::strcmp(a, "--quiet")) {
      search.progress = false;
    } else if (!std::strcmp(a, "--input")) {
      difficulty.script = value();
    } else if (!std::strcmp(a, "--runs")) {
      difficulty.runs = static_cast<int>(number(1, 100000));
    } else if (!std::strcmp(a, "--jitter")) {
      difficulty.jitter = static_cast<int>(number(0, 60));
    } else if (!std::strcmp(a, "--png")) {
      difficulty.png = value();
    } else if (!std::strcmp(a, "--seed")) {
      difficulty.seed = static_cast<uint64_t>(number(0, 1L << 40));
    } else {
      std::fprintf(stderr, "autoplay: unknown option %s (see --help)\n", a);
      return 2;
    }
  }
  if (!haveLevel) {
    std::fprintf(stderr, "autoplay: say which level: --level N or --difficulty N (see --help)\n");
    return 2;
  }
  // Set before either mode starts, so the processes forked by the search inherit it.
  engine::Log::setLevel(engine::LogLevel::Error);
  if (measure) return autoplay::runDifficulty(difficulty);
  // Waits until all options are read, since the name depends on the final level: level 7 gives
  // level7.input.txt.
  if (search.out.empty()) search.out = "level" + std::to_string(search.level) + ".input.txt";
  // Returns 0 only if a script with the requested stars was found; a finish with fewer is still
  // written, but returns 1.
  return autoplay::runSearch(search);
}
