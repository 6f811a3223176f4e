#pragma once
// The immediate-mode overlay: text and textures queued during a frame and drawn above everything
// (world and interface) at the end of that frame, then forgotten. Coordinates are window pixels
// with the origin at the top-left; larger depth draws later (on top).

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct OverlayColor {
  uint8_t r = 255, g = 255, b = 255, a = 255;
};

class Overlay {
 public:
  enum class Align { Left, Center, Right };

  struct TextItem {
    std::string text;  // UTF-8, "\n" breaks lines
    float x = 0, y = 0;
    float size = 24;  // pixel height of a line
    OverlayColor color;
    OverlayColor background{0, 0, 0, 0};  // drawn as a padded box behind the text when alpha > 0
    Align align = Align::Left;
    int depth = 0;
  };
  struct RectItem {
    float x = 0, y = 0, w = 0, h = 0;
    OverlayColor color;
    int depth = 0;
  };
  struct TextureItem {
    std::string texturePath;  // resource path of a picture
    float x = 0, y = 0, w = 0, h = 0;
    OverlayColor tint;
    int depth = 0;
  };

  static void text(TextItem item);
  static void rect(RectItem item);
  static void texture(TextureItem item);

  // Window size in pixels the overlay draws into (kept up to date by the window backend).
  static void setScreenSize(int width, int height);
  static int screenWidth();
  static int screenHeight();

  // --- for the renderer ---
  struct Frame {
    std::vector<TextItem> texts;
    std::vector<RectItem> rects;
    std::vector<TextureItem> textures;
  };
  static const Frame& current();
  static void clear();
};

}  // namespace engine
