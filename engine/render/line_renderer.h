#pragma once
// A polyline of solid bands, its width and colour running from start to end.

#include <vector>

#include "engine/core/tintable.h"
#include "engine/render/renderer_2d.h"

namespace engine {

class LineRenderer : public Renderer2D, public Tintable {
 public:
  // In world units, or relative to the object when useWorldSpace is false.
  bool useWorldSpace = true;
  bool loop = false;  // joins the last point back to the first
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor = Color::white();
  Color endColor = Color::white();

  int positionCount() const { return static_cast<int>(positions_.size()); }
  void setPositionCount(int n);
  Vec3 position(int i) const;
  void setPosition(int i, Vec3 p);
  void setPositions(std::vector<Vec3> points) { positions_ = std::move(points); }
  const std::vector<Vec3>& positions() const { return positions_; }

  Rect bounds() const override;
  void draw(DrawContext& context) override;

  Color tintColor() const override { return startColor; }
  // Both ends take the colour (fades reach the whole line).
  void setTintColor(Color c) override { startColor = endColor = c; }

 private:
  Vec2 worldPoint(int i) const;
  std::vector<Vec3> positions_;
};

}  // namespace engine
