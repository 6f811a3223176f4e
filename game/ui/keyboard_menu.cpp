/*
 * Lets keys and gamepad work a list of buttons that otherwise expect a pointer. Each frame update
 * stops early if something covers the panel, reads the keys, makes sure the focus rests on a
 * usable button, and then either moves the highlight or runs the focused button's click handlers.
 * The highlight is a child frame of each button, made on first need and switched on for the
 * focused one alone. Disabling the component resets focus and highlight.
 */
#include "game/ui/keyboard_menu.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/advert_panel.h"
#include "game/ui/settings_panel.h"

namespace game {

namespace {

using engine::Action;
using engine::Input;
using engine::Key;

constexpr const char* kFocusName = "Focus";
constexpr engine::Color kFocusColor{0.969f, 0.788f, 0.212f, 1};
constexpr float kEdge = 3.0f, kOutside = 5.0f;

// Ignores the action while a key is reported down, so keyboard presses count only through the
// explicit key tests in MenuKeys::read.
bool gamepad(Action a) {
  return Input::getActionDown(a) && !Input::anyKeyDown();
}

}  // namespace

MenuKeys MenuKeys::read() {
  MenuKeys k;
  k.up = Input::getKeyDown(Key::Up) || gamepad(Action::Up);
  k.down = Input::getKeyDown(Key::Down) || gamepad(Action::Down);
  k.left = Input::getKeyDown(Key::Left) || gamepad(Action::Left);
  k.right = Input::getKeyDown(Key::Right) || gamepad(Action::Right);
  k.confirm = Input::getKeyDown(Key::Enter) || Input::getKeyDown(Key::Space) || gamepad(Action::Jump);
  k.back = Input::getKeyDown(Key::Escape) || gamepad(Action::Run) || gamepad(Action::Pause);
  return k;
}

engine::GameObject& addFocusFrame(engine::GameObject& target) {
  engine::GameObject& frame = target.createChild(kFocusName);
  // The frame reaches 5 units past each side, so a 100 by 40 button gets a frame of 110 by 50.
  frame.addComponent<engine::RectTransform>().stretch({-kOutside, -kOutside}, {kOutside, kOutside});
  struct Edge {
    const char* name;
    engine::Vec2 min, max, offMin, offMax;
  };
  // Each edge is anchored along one side of the frame and grows 3 units inward from it, so it
  // follows the button's size.
  const Edge edges[] = {{"Top", {0, 1}, {1, 1}, {0, -kEdge}, {0, 0}},
                        {"Bottom", {0, 0}, {1, 0}, {0, 0}, {0, kEdge}},
                        {"Left", {0, 0}, {0, 1}, {0, 0}, {kEdge, 0}},
                        {"Right", {1, 0}, {1, 1}, {-kEdge, 0}, {0, 0}}};
  for (const Edge& e : edges) {
    engine::GameObject& edge = frame.createChild(e.name);
    auto& rect = edge.addComponent<engine::RectTransform>();
    rect.setAnchors(e.min, e.max);
    rect.setOffsetMin(e.offMin);
    rect.setOffsetMax(e.offMax);
    auto& image = edge.addComponent<engine::Image>();
    image.setColor(kFocusColor);
    // The edges must not catch the pointer, or they would take clicks from what lies under them.
    image.raycastTarget = false;
  }
  frame.setActive(false);
  return frame;
}

engine::GameObject* focusFrameOf(engine::GameObject& target) {
  for (engine::Transform* child : target.transform().children()) {
    if (child->gameObject().name() == kFocusName) return &child->gameObject();
  }
  return nullptr;
}

bool KeyboardMenu::usable(int index) const {
  if (index < 0 || index >= static_cast<int>(buttons.size())) return false;
  engine::GameObject* b = buttons[static_cast<size_t>(index)].get();
  if (!b || !b->activeInHierarchy()) return false;
  const auto* button = b->getComponent<engine::Button>();
  return button && button->interactable();
}

void KeyboardMenu::showFocus(bool shown) {
  focusShown = shown;
  for (size_t i = 0; i < buttons.size(); ++i) {
    engine::GameObject* b = buttons[i].get();
    if (!b) continue;
    engine::GameObject* frame = focusFrameOf(*b);
    if (!frame) frame = &addFocusFrame(*b);
    frame->setActive(shown && static_cast<int>(i) == focus);
  }
}

void KeyboardMenu::moveFocus(int step) {
  const int n = static_cast<int>(buttons.size());
  if (n == 0) return;
  int next = focus;
  for (int tries = 0; tries < n; ++tries) {
    // Adding n before the second modulo keeps the index from going negative: with 3 buttons, focus
    // 0 and step -1 give (-1 + 3) % 3 = 2, the last button.
    next = ((next + step) % n + n) % n;
    if (usable(next)) break;
  }
  // When no button is usable the loop ends without a match and focus keeps its old value.
  if (usable(next)) focus = next;
  showFocus(true);
}

void KeyboardMenu::update() {
  for (const auto& blocker : blockers) {
    if (blocker && blocker->activeInHierarchy()) return;
  }
  // An advert covers everything: no key presses what is under it.
  if (SettingsPanel::takesInput() || AdvertPanel::showing()) return;
  const MenuKeys keys = MenuKeys::read();
  if (!usable(focus)) {
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
      if (usable(i)) {
        focus = i;
        break;
      }
    }
  }
  if (keys.up || keys.left || keys.down || keys.right) {
    if (!focusShown) {
      showFocus(true);  // the first press shows where the highlight is
    } else {
      moveFocus(keys.up || keys.left ? -1 : 1);
    }
    // A direction wins over confirm in the same frame, so the button pressed is one the player has
    // already seen highlighted.
    return;
  }
  if (keys.confirm && focusShown && usable(focus)) {
    if (auto* button = buttons[static_cast<size_t>(focus)]->getComponent<engine::Button>()) button->onClick().invoke();
  }
}

void KeyboardMenu::onDisable() {
  if (focusShown) showFocus(false);
  // The panel starts from its first button with no highlight the next time it is shown.
  focus = 0;
}

}  // namespace game
