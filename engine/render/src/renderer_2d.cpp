#include "engine/render/renderer_2d.h"

#include "engine/render/graphics.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/src/render_registry.h"

namespace engine {
namespace detail {

std::vector<Renderer2D*>& liveRenderers() {
  static std::vector<Renderer2D*> list;
  return list;
}

void registerRenderer(Renderer2D& r) {
  auto& list = liveRenderers();
  r.registryIndex = list.size();
  list.push_back(&r);
}

void unregisterRenderer(Renderer2D& r) {
  auto& list = liveRenderers();
  const size_t i = r.registryIndex;
  if (i >= list.size() || list[i] != &r) return;
  list[i] = list.back();
  list[i]->registryIndex = i;
  list.pop_back();
  r.registryIndex = SIZE_MAX;
}

uint64_t& sortingLayersGeneration() {
  static uint64_t generation = 1;
  return generation;
}

}  // namespace detail

namespace {
uint64_t g_nextSerial = 1;
}

Renderer2D::Renderer2D() : serial_(g_nextSerial++) {
  detail::registerRenderer(*this);
  Graphics::ensureInstalled();
}

Renderer2D::~Renderer2D() { detail::unregisterRenderer(*this); }

void Renderer2D::setSortingLayerName(std::string name) {
  sortingLayerName_ = std::move(name);
  layerGeneration_ = 0;
}

int Renderer2D::sortingLayerIndex() const {
  const uint64_t gen = detail::sortingLayersGeneration();
  if (layerGeneration_ != gen) {
    layerIndex_ = SortingLayers::indexOf(sortingLayerName_);
    layerGeneration_ = gen;
  }
  return layerIndex_;
}

}  // namespace engine
