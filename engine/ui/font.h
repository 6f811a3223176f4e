#pragma once
// The interface font. By default WenQuanYi Micro Hei, found through fontconfig (any face covering
// Simplified Chinese when that one is missing); $BRICKLAND_FONT or setPath() name a file instead.

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Texture;

class Font {
 public:
  // A font file to use instead of the fontconfig look-up ("" returns to the look-up).
  static void setPath(std::string path);
  // The file in use; "" when none can be found.
  static std::string path();

  // Renders UTF-8 text in white (the alpha channel holds the coverage) at `pixelSize` pixels per
  // line, one line per "\n", each line placed left (0), centred (1) or right (2) in the block.
  // Null when there is no font or the text is empty.
  static std::shared_ptr<Texture> render(std::string_view text, int pixelSize, int horizontalAlign = 0,
                                         float lineSpacing = 1.0f);
  // Size of that rendering in pixels, without making it.
  static void measure(std::string_view text, int pixelSize, float lineSpacing, int& width, int& height);
  // Closes the open faces (tests switching fonts).
  static void closeAll();
};

}  // namespace engine
