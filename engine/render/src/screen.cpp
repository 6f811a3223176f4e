#include "engine/render/screen.h"

#include <algorithm>

#include "engine/ui/overlay.h"

namespace engine {

int Screen::width() { return Overlay::screenWidth(); }
int Screen::height() { return Overlay::screenHeight(); }
namespace {
float g_pointScale = 1.0f;
}

float Screen::pointScale() { return g_pointScale; }
void Screen::setPointScale(float scale) { g_pointScale = scale > 0 ? scale : 1.0f; }

void Screen::setSize(int width, int height) { Overlay::setScreenSize(std::max(1, width), std::max(1, height)); }

}  // namespace engine
