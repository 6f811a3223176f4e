#pragma once
// Every live Renderer2D, so that drawing and the visibility pass need not search the scenes.

#include <cstdint>
#include <vector>

namespace engine {
class Renderer2D;

namespace detail {
std::vector<Renderer2D*>& liveRenderers();
void registerRenderer(Renderer2D& r);
void unregisterRenderer(Renderer2D& r);
uint64_t& sortingLayersGeneration();
}  // namespace detail
}  // namespace engine
