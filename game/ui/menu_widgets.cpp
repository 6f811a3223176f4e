/*
 * Gives the panels one way to make interface objects: uiObject and fullObject create a placed
 * child, and the add functions put a picture, text or button on it and return the component for
 * further changes. addCaption combines the two, and sheetSprite supplies the pictures.
 */
#include "game/ui/menu_widgets.h"

#include "engine/audio/audio_system.h"
#include "engine/audio/sound_library.h"
#include "engine/render/sprite_atlas.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace game::menu {

namespace {
constexpr const char* kClickSound = "button_click";
}  // namespace

// The anchor is a single point and the pivot the centre, so position is where the centre lies from
// that point. Anchor {0, 0}, position {64, 64} and size {72, 72} cover 28 to 100 on both axes.
engine::GameObject& uiObject(engine::GameObject& parent, const std::string& name, engine::Vec2 anchor,
                             engine::Vec2 position, engine::Vec2 size) {
  engine::GameObject& o = parent.createChild(name);
  o.addComponent<engine::RectTransform>().place(anchor, anchor, {0.5f, 0.5f}, position, size);
  return o;
}

engine::GameObject& fullObject(engine::GameObject& parent, const std::string& name) {
  engine::GameObject& o = parent.createChild(name);
  o.addComponent<engine::RectTransform>().stretch();
  return o;
}

engine::Image& addImage(engine::GameObject& obj, const engine::Sprite& sprite, engine::Color color) {
  auto& image = obj.addComponent<engine::Image>(sprite);
  image.setColor(color);
  return image;
}

engine::Text& addText(engine::GameObject& obj, std::string text, float fontSize, engine::TextAnchor alignment,
                      engine::Color color) {
  auto& t = obj.addComponent<engine::Text>(std::move(text));
  t.setFontSize(fontSize);
  t.alignment = alignment;
  t.setColor(color);
  return t;
}

engine::Text& addCaption(engine::GameObject& obj, std::string text, float fontSize, engine::Color color) {
  engine::GameObject& c = fullObject(obj, "Caption");
  return addText(c, std::move(text), fontSize, engine::TextAnchor::MiddleCenter, color);
}

engine::Button& addButton(engine::GameObject& obj, std::function<void()> onClick) {
  auto& b = obj.addComponent<engine::Button>();
  // The HUD's click, when the sounds are loaded (the menu and the level load them).
  b.onClick().addListener([] {
    if (engine::SoundLibrary::has(kClickSound))
      engine::AudioSystem::playOneShot(engine::SoundLibrary::clip(kClickSound));
  });
  // An empty handler is left out; a caller can add its own through onClick() afterwards.
  if (onClick) b.onClick().addListener(std::move(onClick));
  return b;
}

engine::Sprite sheetSprite(std::string_view sheet, std::string_view name) {
  const std::string path = "Sprites/" + std::string(sheet) + ".atlas";
  auto atlas = engine::SpriteAtlas::load(path);
  return atlas ? atlas->get(name) : engine::Sprite{};
}

}  // namespace game::menu
