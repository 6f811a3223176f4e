#pragma once
// Small builders for the menu, store and advert panels: an interface object placed by anchor,
// position and size, a picture, a label, a button with a caption.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/render/sprite.h"
#include "engine/ui/text_anchor.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game::menu {

// The game's interface palette (the HUD's dark outline, panel and gold).
inline constexpr engine::Color kInk{0.106f, 0.106f, 0.165f, 1};
inline constexpr engine::Color kGold{0.969f, 0.788f, 0.212f, 1};
inline constexpr engine::Color kCream{1.0f, 0.96f, 0.86f, 1};

engine::GameObject& uiObject(engine::GameObject& parent, const std::string& name, engine::Vec2 anchor,
                             engine::Vec2 position, engine::Vec2 size);
// Stretched over the whole parent.
engine::GameObject& fullObject(engine::GameObject& parent, const std::string& name);
engine::Image& addImage(engine::GameObject& obj, const engine::Sprite& sprite,
                        engine::Color color = engine::Color::white());
engine::Text& addText(engine::GameObject& obj, std::string text, float fontSize,
                      engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter,
                      engine::Color color = engine::Color::white());
// A child label stretched over the object.
engine::Text& addCaption(engine::GameObject& obj, std::string text, float fontSize,
                         engine::Color color = engine::Color::white());
engine::Button& addButton(engine::GameObject& obj, std::function<void()> onClick);

// A sprite of a sheet under Sprites/ ("menu", "store", "ui"); an empty sprite (and one error line
// from the atlas) when missing.
engine::Sprite sheetSprite(std::string_view sheet, std::string_view name);

}  // namespace game::menu
