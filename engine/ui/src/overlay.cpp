#include "engine/ui/overlay.h"

#include "engine/render/screen.h"
#include "engine/ui/src/ui_draw.h"

namespace engine {
namespace {
Overlay::Frame g_frame;
}  // namespace

// Queuing makes sure the drawing stage runs, which empties the queue every frame even headless.
void Overlay::text(TextItem item) {
  detail::installInterfacePasses();
  g_frame.texts.push_back(std::move(item));
}
void Overlay::rect(RectItem item) {
  detail::installInterfacePasses();
  g_frame.rects.push_back(item);
}
void Overlay::texture(TextureItem item) {
  detail::installInterfacePasses();
  g_frame.textures.push_back(std::move(item));
}
void Overlay::setScreenSize(int width, int height) {
  Screen::setSize(width, height);
}
int Overlay::screenWidth() {
  return Screen::width();
}
int Overlay::screenHeight() {
  return Screen::height();
}
const Overlay::Frame& Overlay::current() { return g_frame; }
void Overlay::clear() {
  g_frame.texts.clear();
  g_frame.rects.clear();
  g_frame.textures.clear();
}

}  // namespace engine
