/*
 * Tracks the renderers that exist and answers, per renderer, whether it is in view and which
 * sorting layer it has. Construction adds it to a shared list and destruction removes it; both
 * answers are cached in the object and worked out again only when the shared stage or layer
 * generation has moved on.
 */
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
  // The last entry fills the gap, so removal takes constant time but the list keeps no order. r's
  // own index is reset last because r may itself be that last entry.
  list[i] = list.back();
  list[i]->registryIndex = i;
  list.pop_back();
  r.registryIndex = SIZE_MAX;
}

uint64_t& drawingStage() {
  static uint64_t stage = 0;
  return stage;
}

std::vector<Rect>& lastViews() {
  static std::vector<Rect> views;
  return views;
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

Renderer2D::~Renderer2D() {
  detail::unregisterRenderer(*this);
}

bool Renderer2D::isVisible() const {
  const uint64_t stage = detail::drawingStage();
  askedStage_ = stage;
  // A judgedStage_ of 0 leaves visible_ as it is; any other old stage means the answer is stale.
  if (judgedStage_ != 0 && judgedStage_ != stage) {
    // Passed over by the last stage: judged now, against its views.
    judgedStage_ = stage;
    visible_ = false;
    const auto& st = engineState();
    if (st.created && !st.removed && isActiveAndEnabled()) {
      const Rect b = bounds();
      for (const Rect& v : detail::lastViews()) {
        // As Camera::sees: touching edges count.
        if (b.x <= v.x + v.width && v.x <= b.x + b.width && b.y <= v.y + v.height && v.y <= b.y + b.height) {
          visible_ = true;
          break;
        }
      }
    }
  }
  return visible_;
}

void Renderer2D::setSortingLayerName(std::string name) {
  sortingLayerName_ = std::move(name);
  // Generations start at 1, so 0 forces the next sortingLayerIndex to look the name up.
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
