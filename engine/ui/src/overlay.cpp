#include "engine/ui/overlay.h"

#include "engine/render/graphics.h"

namespace engine {
namespace {
Overlay::Frame g_frame;
int g_width = 1280;
int g_height = 720;
}  // namespace

// Queuing makes sure the drawing stage runs, which empties the queue every frame even headless.
void Overlay::text(TextItem item) {
  Graphics::ensureInstalled();
  g_frame.texts.push_back(std::move(item));
}
void Overlay::rect(RectItem item) {
  Graphics::ensureInstalled();
  g_frame.rects.push_back(item);
}
void Overlay::texture(TextureItem item) {
  Graphics::ensureInstalled();
  g_frame.textures.push_back(std::move(item));
}
void Overlay::setScreenSize(int width, int height) {
  g_width = width;
  g_height = height;
}
int Overlay::screenWidth() { return g_width; }
int Overlay::screenHeight() { return g_height; }
const Overlay::Frame& Overlay::current() { return g_frame; }
void Overlay::clear() {
  g_frame.texts.clear();
  g_frame.rects.clear();
  g_frame.textures.clear();
}

}  // namespace engine
