/*
 * Holds the screen size and point scale as process-wide values, raising sizes below 1 to 1 and
 * replacing a scale that isn't positive with 1.
 */
#include "engine/render/screen.h"

#include <algorithm>

namespace engine {
namespace {
int g_width = 1280;
int g_height = 720;
float g_pointScale = 1.0f;
}  // namespace

int Screen::width() {
  return g_width;
}
int Screen::height() {
  return g_height;
}

float Screen::pointScale() {
  return g_pointScale;
}
void Screen::setPointScale(float scale) {
  g_pointScale = scale > 0 ? scale : 1.0f;
}

void Screen::setSize(int width, int height) {
  g_width = std::max(1, width);
  g_height = std::max(1, height);
}

}  // namespace engine
