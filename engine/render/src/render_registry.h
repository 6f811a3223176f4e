#pragma once
// Every live Renderer2D, so that drawing and the visibility pass need not search the scenes.

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace engine {
class Renderer2D;

namespace detail {
std::vector<Renderer2D*>& liveRenderers();
void registerRenderer(Renderer2D& r);
void unregisterRenderer(Renderer2D& r);
uint64_t& sortingLayersGeneration();
// The drawing stages run so far, and the camera views of the last one.
uint64_t& drawingStage();
std::vector<Rect>& lastViews();
}  // namespace detail
}  // namespace engine
