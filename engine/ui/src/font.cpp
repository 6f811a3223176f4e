/*
 * Finds a font file, opens it at the pixel sizes asked for, and measures or renders multi-line
 * UTF-8 text with it. Both measure and render get their font from face(), which resolves the path
 * and caches one open face per size, and both split lines and compute heights the same way, so a
 * measured size agrees with the rendered texture. The caches and the log-once flags are globals
 * without locking, so calls must not overlap between threads.
 */
#include "engine/ui/font.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

std::string g_override;
std::optional<std::string> g_lookedUp;  // fontconfig's answer, asked once
std::map<int, TTF_Font*> g_faces;        // by pixel size, for the current path
// The path that the faces in g_faces were opened from.
std::string g_facesPath;
bool g_warnedMissing = false;
std::string g_openFailedPath;  // said once: labels and toasts measure themselves every frame

// Returns the file of the first query whose match covers zh-cn, or an empty string when neither
// does.
std::string fontconfigLookup() {
  if (!FcInit()) return {};
  std::string found;
  // The preferred face first; then anything that covers Simplified Chinese.
  for (const char* query : {"WenQuanYi Micro Hei", ":lang=zh-cn"}) {
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(query));
    if (!pat) continue;
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    if (match) {
      FcChar8* file = nullptr;
      FcChar8* family = nullptr;
      FcLangSet* langs = nullptr;
      const bool hasFile = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file;
      FcPatternGetString(match, FC_FAMILY, 0, &family);
      const bool chinese = FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch && langs &&
                           FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("zh-cn")) != FcLangDifferentLang;
      // fontconfig always answers with something; only take a face that can draw the texts.
      if (hasFile && chinese) found = reinterpret_cast<const char*>(file);
      // The file name and language set belong to the match, so the path had to be copied into
      // found before this.
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    if (!found.empty()) break;
  }
  FcFini();  // asked once; nothing else here uses fontconfig
  return found;
}

// Invalidates the pointers handed out by face(), so none may be kept across calls.
void closeFaces() {
  for (auto& [size, f] : g_faces) TTF_CloseFont(f);
  g_faces.clear();
}

// Returns the cached or newly opened face, or null when there is no path or opening fails. The
// cache keeps ownership, so callers must not close it.
TTF_Font* face(int pixelSize) {
  const std::string p = Font::path();
  if (p.empty()) {
    if (!g_warnedMissing) Log::error("[ui] no font found: install fonts-wqy-microhei or set BRICKLAND_FONT");
    g_warnedMissing = true;
    return nullptr;
  }
  // Faces are keyed by size alone, so those of the previous path have to go before the lookup
  // below.
  if (p != g_facesPath) {
    closeFaces();
    g_facesPath = p;
  }
  if (auto it = g_faces.find(pixelSize); it != g_faces.end()) return it->second;
  if (!TTF_WasInit()) {
    if (TTF_Init() != 0) {
      Log::error(std::string("[ui] cannot start the font renderer: ") + TTF_GetError());
      return nullptr;
    }
    // Faces live for the whole run; close them (and the font renderer) when the program ends.
    static bool registered = false;
    if (!registered) {
      registered = true;
      std::atexit([] {
        // Faces must be closed while the font renderer is still running, hence before TTF_Quit.
        closeFaces();
        if (TTF_WasInit()) TTF_Quit();
      });
    }
  }
  TTF_Font* f = TTF_OpenFont(p.c_str(), pixelSize);
  if (!f) {
    // Only the message is limited to once per path; opening is tried again on the next call.
    if (g_openFailedPath != p) Log::error("[ui] cannot open font " + p + ": " + TTF_GetError());
    g_openFailedPath = p;
    return nullptr;
  }
  g_faces[pixelSize] = f;
  return f;
}

// Gives one entry more than there are newlines, and drops a carriage return at a line's end:
// "a\r\nb\n" becomes "a", "b" and an empty line.
std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    const size_t nl = text.find('\n', start);
    std::string line(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

// Distance between line tops, at least one pixel: a line skip of 20 with spacing 1.5 gives 30.
int lineStep(TTF_Font* f, float lineSpacing) {
  return std::max(1, static_cast<int>(std::lround(TTF_FontLineSkip(f) * lineSpacing)));
}

}  // namespace

void Font::setPath(std::string path) {
  g_override = std::move(path);
  // Lets a missing font be reported again. Open faces stay until face() notices the changed path.
  g_warnedMissing = false;
}

std::string Font::path() {
  // An explicit path wins over the environment variable, which wins over the fontconfig lookup.
  if (!g_override.empty()) return g_override;
  if (const char* env = std::getenv("BRICKLAND_FONT"); env && *env) return env;
  if (!g_lookedUp) g_lookedUp = fontconfigLookup();
  return *g_lookedUp;
}

void Font::measure(std::string_view text, int pixelSize, float lineSpacing, int& width, int& height) {
  width = height = 0;
  TTF_Font* f = text.empty() ? nullptr : face(pixelSize);
  if (!f) return;
  const auto lines = splitLines(text);
  for (const auto& line : lines) {
    int w = 0, h = 0;
    if (!line.empty() && TTF_SizeUTF8(f, line.c_str(), &w, &h) == 0) width = std::max(width, w);
  }
  // The last line counts with its full font height instead of a step: three lines with step 24 and
  // font height 22 give 2 * 24 + 22 = 70.
  height = lineStep(f, lineSpacing) * static_cast<int>(lines.size() - 1) + TTF_FontHeight(f);
}

// Renders in white so that the colour can be applied as a tint when drawing. Returns null for
// empty text, without a font, or when no line has any width.
std::shared_ptr<Texture> Font::render(std::string_view text, int pixelSize, int horizontalAlign, float lineSpacing) {
  if (text.empty()) return nullptr;
  TTF_Font* f = face(pixelSize);
  if (!f) return nullptr;
  const auto lines = splitLines(text);
  std::vector<SDL_Surface*> rendered;
  int width = 0;
  for (const auto& line : lines) {
    SDL_Surface* s = nullptr;
    if (!line.empty()) {
      SDL_Surface* raw = TTF_RenderUTF8_Blended(f, line.c_str(), SDL_Color{255, 255, 255, 255});
      if (raw) {
        // Fixes the byte order to R, G, B, A at four bytes per pixel, which the row copy below
        // relies on.
        s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
      } else {
        Log::warning(std::string("[ui] cannot render a line of text: ") + TTF_GetError());
      }
    }
    if (s) width = std::max(width, s->w);
    // Empty or failed lines are stored as null, so the index still gives the line's vertical
    // place.
    rendered.push_back(s);
  }
  const int step = lineStep(f, lineSpacing);
  const int height = step * static_cast<int>(lines.size() - 1) + TTF_FontHeight(f);
  if (width <= 0 || height <= 0) {
    for (SDL_Surface* s : rendered) SDL_FreeSurface(s);
    return nullptr;
  }
  std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4, 0);
  for (size_t i = 0; i < rendered.size(); ++i) {
    SDL_Surface* s = rendered[i];
    if (!s) continue;
    // 1 centres and 2 aligns right: a 60 pixel line in a width of 100 starts at 20 or 40.
    const int x0 = horizontalAlign == 1 ? (width - s->w) / 2 : horizontalAlign == 2 ? width - s->w : 0;
    const int y0 = static_cast<int>(i) * step;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h && y0 + y < height; ++y) {
      // Source rows are pitch bytes apart, which may be more than the width times four.
      const uint8_t* src = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
      uint8_t* dst = px.data() + (static_cast<size_t>(y0 + y) * width + x0) * 4;
      std::memcpy(dst, src, static_cast<size_t>(s->w) * 4);
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
  }
  return std::make_shared<Texture>(width, height, std::move(px));
}

void Font::closeAll() {
  closeFaces();
  g_facesPath.clear();
}

}  // namespace engine
