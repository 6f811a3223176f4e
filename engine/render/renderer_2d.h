#pragma once
// Base of everything drawn in the world: sprites, lines, particles, tile layers. The world is drawn
// by sorting layer, then order in layer, then z (further away first, larger z is further), then
// creation order.

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/draw_context.h"

namespace engine {

class Renderer2D : public Component {
 public:
  Renderer2D();
  ~Renderer2D() override;

  const std::string& sortingLayerName() const { return sortingLayerName_; }
  void setSortingLayerName(std::string name);
  // Index in SortingLayers (unknown names count as "Default").
  int sortingLayerIndex() const;
  int sortingOrder() const { return sortingOrder_; }
  void setSortingOrder(int order) { sortingOrder_ = order; }

  // World-space axis-aligned box around what this draws (for visibility and culling).
  virtual Rect bounds() const = 0;
  // Called once per camera that sees bounds(), while the world is drawn.
  virtual void draw(DrawContext& context) = 0;

  // Seen by at least one camera in the last drawing stage (headless runs compute it too). A stage
  // that draws nothing judges only the renderers that ask: new ones, and those asked since their
  // last verdict. One that went unasked for a stage is judged at its next ask, where it is then,
  // against that stage's views.
  bool isVisible() const;

  // --- engine bookkeeping ---
  uint64_t serial() const { return serial_; }
  void setVisibleFlag(bool v) { visible_ = v; }
  bool visibleFlag() const { return visible_; }  // as last judged, without asking
  // Judged at the drawing stage under way (headless stages pass over the unasked).
  bool wantsVerdict() const { return judgedStage_ == 0 || askedStage_ >= judgedStage_; }
  void judged(uint64_t stage) { judgedStage_ = stage; }
  size_t registryIndex = SIZE_MAX;

 private:
  std::string sortingLayerName_ = "Default";
  mutable int layerIndex_ = 0;
  mutable uint64_t layerGeneration_ = 0;  // SortingLayers generation layerIndex_ was read for
  int sortingOrder_ = 0;
  mutable bool visible_ = false;
  mutable uint64_t judgedStage_ = 0;  // the drawing stage visible_ is from (0: none yet)
  mutable uint64_t askedStage_ = 0;   // the last stage before an ask
  uint64_t serial_;
};

}  // namespace engine
