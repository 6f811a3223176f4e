// artbake: bakes every art source (assets/art/*.art) into its PNG and descriptions under assets/.
//
//   artbake [--assets DIR] [--check] [SOURCE.art ...]
//
// --check writes nothing and fails when a committed file differs from what its source makes.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/pixel_art.h"
#include "engine/render/texture.h"

namespace fs = std::filesystem;

namespace {

// An empty file and one that cannot be opened both give an empty string; only ok tells them apart.
// Binary mode keeps line endings as they are, so --check compares exact bytes.
std::string readFile(const fs::path& p, bool& ok) {
  std::ifstream in(p, std::ios::binary);
  ok = static_cast<bool>(in);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool writeText(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

// Compares decoded pixels, not file bytes, so a PNG compressed differently still matches. The
// sizes matter too: 2x8 and 4x4 images of one colour hold equal pixel data.
bool samePixels(const engine::Texture& a, const engine::Texture& b) {
  return a.width() == b.width() && a.height() == b.height() && a.pixels() == b.pixels();
}

}  // namespace

int main(int argc, char** argv) {
  fs::path assets = BRICKLAND_ASSET_DIR;
  bool check = false;
  std::vector<fs::path> sources;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--assets") && i + 1 < argc) {
      // Steps over the value so that the loop does not take it for a source.
      assets = argv[++i];
    } else if (!std::strcmp(argv[i], "--check")) {
      check = true;
    } else if (!std::strcmp(argv[i], "--help")) {
      std::puts("usage: artbake [--assets DIR] [--check] [SOURCE.art ...]");
      return 0;
    } else {
      sources.emplace_back(argv[i]);
    }
  }
  if (sources.empty()) {
    // With an error code a missing art folder does not throw; the loop runs zero times and the
    // check below reports it.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(assets / "art", ec)) {
      if (e.path().extension() == ".art") sources.push_back(e.path());
    }
    // Directory order is unspecified, so sorting keeps the output order stable. Sources named on
    // the command line keep the order given.
    std::sort(sources.begin(), sources.end());
  }
  if (sources.empty()) {
    std::fprintf(stderr, "artbake: no sources in %s\n", (assets / "art").c_str());
    return 1;
  }
  // A bad source is counted and skipped, so one run reports the problems of all of them.
  int failures = 0;
  for (const fs::path& src : sources) {
    bool ok = false;
    const std::string text = readFile(src, ok);
    if (!ok) {
      std::fprintf(stderr, "artbake: cannot read %s\n", src.c_str());
      ++failures;
      continue;
    }
    engine::BakedSheet sheet;
    std::string error;
    if (!engine::PixelArt::bake(text, src.filename().string(), sheet, error)) {
      std::fprintf(stderr, "artbake: %s\n", error.c_str());
      ++failures;
      continue;
    }
    const fs::path png = assets / sheet.pngPath;
    std::vector<std::pair<fs::path, std::string>> texts{{assets / sheet.atlasPath, sheet.atlasText}};
    // An empty tsxPath means the sheet has no such description.
    if (!sheet.tsxPath.empty()) texts.emplace_back(assets / sheet.tsxPath, sheet.tsxText);
    if (check) {
      // A missing PNG becomes null and counts as out of date. In this mode one source can add up
      // to three failures: the image and two descriptions.
      auto committed = fs::exists(png) ? engine::Texture::loadFile(png.string()) : nullptr;
      if (!committed || !samePixels(*committed, *sheet.image)) {
        std::fprintf(stderr, "artbake: %s is out of date\n", png.c_str());
        ++failures;
      }
      for (const auto& [path, body] : texts) {
        bool read = false;
        // The read must stay on the left, since it sets the flag tested on the right. That flag
        // catches a missing file whose expected text is empty.
        if (readFile(path, read) != body || !read) {
          std::fprintf(stderr, "artbake: %s is out of date\n", path.c_str());
          ++failures;
        }
      }
      // Skips all the writing below.
      continue;
    }
    fs::create_directories(png.parent_path());
    if (!sheet.image->savePng(png.string())) {
      ++failures;
      // Leaves the descriptions untouched when their image could not be saved.
      continue;
    }
    for (const auto& [path, body] : texts) {
      if (!writeText(path, body)) {
        std::fprintf(stderr, "artbake: cannot write %s\n", path.c_str());
        ++failures;
      }
    }
    std::printf("artbake: %s -> %s (%zu sprites)\n", src.filename().c_str(), sheet.pngPath.c_str(),
                sheet.spriteNames.size());
  }
  // The count itself is not returned: an exit status keeps only its low eight bits, so 256
  // failures would read as success.
  return failures == 0 ? 0 : 1;
}
