/*
 * Runs the real game as a model that a caller advances frame by frame. The constructor swaps the
 * process's global state for a clean one, starts an engine and loads a level; step and play feed
 * input and run frames; state and reportJson read the result; the destructor puts the storage
 * paths back. The game lives in singletons and statics, so only one model can run at a time. The
 * two functions at the end convert between actions held per frame and input scripts.
 */
#include "game/sim/forward_model.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "game/player/camera_follow_player.h"
#include "engine/storage/preferences.h"
#include "engine/storage/user_data.h"
#include "game/core/game_manager.h"
#include "game/core/level_report.h"
#include "game/core/saved_progress.h"
#include "game/core/tags.h"
#include "game/enemies/enemy_boss_base.h"
#include "game/enemies/enemy_controller_base.h"
#include "game/level/map_loader.h"
#include "game/player/player_controller.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/scenes.h"
#include "game/ui/game_menus_controller.h"
#include "game/ui/level_flow_hooks.h"

namespace game {

namespace {

// The order in which changes are queued and written, which keeps the output the same from run to
// run. An action missing here would be ignored by both step and heldActionsScript.
constexpr engine::Action kActions[] = {engine::Action::Left, engine::Action::Right, engine::Action::Up,
                                       engine::Action::Down, engine::Action::Jump,  engine::Action::Run,
                                       engine::Action::Pause};

// Lists living enemies only. The kind is the template's name, or the object's own name when it
// came from no template; without a body the velocity keeps its default.
void addEnemies(std::vector<EnemyState>& out) {
  for (EnemyControllerBase* e : engine::findObjectsOfType<EnemyControllerBase>()) {
    if (e->isDead() || e->gameObject().removed()) continue;
    EnemyState s;
    s.kind = e->gameObject().templateName();
    if (s.kind.empty()) s.kind = e->gameObject().name();
    const engine::Vec3 p = e->transform().position();
    s.position = {p.x, p.y};
    if (auto* body = e->getComponent<engine::Rigidbody2D>()) s.velocity = body->velocity();
    out.push_back(std::move(s));
  }
}

}  // namespace

int ModelState::stars() const { return finished ? SavedProgress::starsForScore(score, maxScore) : 0; }

// Holds the paths to put back at the end. A null engine marks a model that was refused, and both
// the destructor and frame() test for it.
struct ForwardModel::Impl {
  std::filesystem::path oldPrefs;
  std::filesystem::path oldData;
  std::unique_ptr<engine::Engine> engine;
};

namespace {
bool g_modelRunning = false;
}  // namespace

ForwardModel::ForwardModel(const ForwardModelOptions& options) : impl_(std::make_unique<Impl>()) {
  // A refused model leaves before it touches anything global, so its destructor has nothing to
  // undo and does not disturb the running one.
  if (g_modelRunning) {
    error_ = "only one forward model runs in a process at a time";
    return;
  }
  g_modelRunning = true;
  impl_->oldPrefs = engine::Preferences::path();
  impl_->oldData = engine::UserData::directory();
  // Nothing from the user's data folder: an empty store in memory, settings from a folder that is not
  // there (the defaults).
  engine::Preferences::setPath(":memory:");
  engine::UserData::setDirectory(std::filesystem::temp_directory_path() /
                                 ("brickland-model-no-data-" + std::to_string(::getpid())));
  // Must follow the change of paths above, so that the given progress goes to the store in memory
  // and not to the user's.
  if (!options.playerState.empty()) SavedProgress::setPlayerState(options.playerState);

  // These statics outlive an engine. They are cleared before the new one starts, so that a second
  // model in the same process does not inherit score, events or random state from the first.
  GameManager::resetInstanceForTests();
  LevelReport::resetForTests();
  LevelFlowHooks::clear();
  engine::Random::reset();
  impl_->engine = std::make_unique<engine::Engine>();
  engine::Time::clock().fixedRealTime = true;
  engine::AudioSystem::install(*impl_->engine, true);
  engine::Input::install(*impl_->engine);
  // Has to come after LevelFlowHooks::clear(), because it installs the advert hooks again through
  // installMonetisationHooks.
  registerScenes();
  // The level and the options must be set before the load, since buildGameScene reads both while
  // it builds.
  GameManager::Instance().CurrentLevel = options.level;
  gameSceneOptions() = {};
  gameSceneOptions().mapFile = options.mapFile;
  engine::SceneManager::loadSceneNow(kGameSceneName);
  const MapLoader* loader = currentMapLoader();
  if (!loader || loader->buildFailed) {
    // The engine stays up after a failed build, so the destructor still runs its full clean-up.
    error_ = options.mapFile.empty() ? "level " + std::to_string(options.level) + " could not be built"
                                     : "map " + options.mapFile + " could not be built";
    return;
  }
  ok_ = true;
}

ForwardModel::~ForwardModel() {
  if (!impl_->engine) return;  // never started
  engine::AudioSystem::stopAll();
  engine::Input::stopScript();
  // The engine goes while the paths still point away from the user's data, so anything written
  // during its shutdown stays out of there. The running mark is cleared last, once everything is
  // back in place.
  impl_->engine.reset();
  gameSceneOptions() = {};
  LevelFlowHooks::clear();
  engine::Time::clock().fixedRealTime = false;
  engine::Preferences::setPath(impl_->oldPrefs);
  engine::UserData::setDirectory(impl_->oldData);
  g_modelRunning = false;
}

// Queues only the differences from the previous step, releases before presses. Going from Right
// and Jump to Right and Run queues Jump up, then Run down, and leaves Right alone. The input is
// queued before the frame that is to see it.
void ForwardModel::step(HeldActions actions) {
  const HeldActions changed = static_cast<HeldActions>(actions ^ held_);
  for (engine::Action a : kActions)
    if (holds(changed, a) && !holds(actions, a)) engine::Input::queueAction(a, false);
  for (engine::Action a : kActions)
    if (holds(changed, a) && holds(actions, a)) engine::Input::queueAction(a, true);
  held_ = actions;
  frame();
}

// Runs one frame more than the last frame's number, because frames count from 0: a last frame of
// 30 makes 31 frames.
void ForwardModel::play(const engine::InputScript& script) {
  engine::Input::playScript(script);
  const long last = script.lastFrame();
  for (long f = 0; f <= last; ++f) frame();
  // What the script still holds at its end stays held.
  const std::vector<HeldActions> perFrame = scriptHeldActions(script);
  // The next step() compares with held_, so without this it would not release what the script left
  // down. The list is empty only when lastFrame() is negative, and then held_ stays as it was.
  held_ = perFrame.empty() ? held_ : perFrame.back();
}

void ForwardModel::frame() {
  if (!impl_->engine) return;
  impl_->engine->frame();
  ++frames_;
}

// A snapshot gathered anew at each call; whatever is not found, such as a hero, flag or boss,
// leaves its members at their defaults.
ModelState ForwardModel::state() const {
  ModelState s;
  GameManager& gm = GameManager::Instance();
  s.frame = frames_;
  s.gameTime = engine::Time::time();
  s.timeScale = engine::Time::timeScale();
  s.score = gm.score;
  s.coins = gm.coins;
  s.maxScore = gm.maxScore;
  s.mapWidth = gm.mapWidth;
  s.bonusMapPosition = gm.bonusMapPosition;
  GameMenusController* menus = gm.gameMenusController.get();
  // Gives 0 without menus, unlike the level report, which gives the full level time.
  s.timeLeft = menus ? menus->timeLeft() : 0;
  s.panel = menus ? menus->shownPanel() : std::nullopt;
  if (engine::GameObject* hero = gm.player.get()) {
    s.heroExists = true;
    const engine::Vec3 p = hero->transform().position();
    s.hero = {p.x, p.y};
    if (auto* body = hero->getComponent<engine::Rigidbody2D>()) s.heroVelocity = body->velocity();
    if (PlayerController* pc = gm.playerController.get()) {
      s.lifes = pc->lifes;
      s.alive = !pc->isDead;
      s.heroProtected = pc->isProtected || pc->isProtectedByStar;
      s.swimming = pc->isSwimming;
      s.onGround = pc->feetContact > 0;
    }
  }
  // Each visit adds one enter and one exit: two enters and one exit mean the hero is inside, two
  // of each that he is out.
  s.inBonusArea = LevelReport::count("bonusEnter") > LevelReport::count("bonusExit");
  s.finished = LevelReport::count("finish") > 0 || s.panel == std::optional<std::string>("levelFinish");
  // The loop does not stop at the first death, so the latest one decides the cause and the place.
  // A place needs both coordinates as numbers.
  for (const ReportEvent& e : LevelReport::events()) {
    if (e.name != "death") continue;
    s.died = true;
    if (const ReportValue* cause = e.field("cause"); cause && std::holds_alternative<std::string>(cause->value()))
      s.deathCause = std::get<std::string>(cause->value());
    const ReportValue* x = e.field("x");
    const ReportValue* y = e.field("y");
    if (x && y && std::holds_alternative<double>(x->value()) && std::holds_alternative<double>(y->value()))
      s.deathAt = engine::Vec2{static_cast<float>(std::get<double>(x->value())),
                               static_cast<float>(std::get<double>(y->value()))};
  }
  addEnemies(s.enemies);
  if (engine::GameObject* flag = engine::findWithTag(Tags::FinishFlag)) {
    const engine::Vec3 p = flag->transform().position();
    s.flag = engine::Vec2{p.x, p.y};
  }
  // Takes the first boss that has its base script. Its lifes are held at 0 from below for the
  // caller.
  for (EnemyBossBase* b : engine::findObjectsOfType<EnemyBossBase>()) {
    if (!b->baseScript) continue;
    const engine::Vec3 p = b->transform().position();
    s.boss = engine::Vec2{p.x, p.y};
    s.bossLifes = std::max(0, b->baseScript->lifes);
    break;
  }
  return s;
}

// The registered providers fill the report first, then the model adds what they lack. An indent of
// -1 gives the JSON on a single line.
std::string ForwardModel::reportJson(int indent) const {
  nlohmann::ordered_json r;
  LevelReport::build(r);
  const ModelState s = state();
  nlohmann::ordered_json enemies = nlohmann::ordered_json::array();
  for (const EnemyState& e : s.enemies)
    enemies.push_back({{"kind", e.kind},
                       {"x", e.position.x},
                       {"y", e.position.y},
                       {"vx", e.velocity.x},
                       {"vy", e.velocity.y}});
  r["enemies"] = std::move(enemies);
  r["onGround"] = s.onGround;
  r["flag"] = s.flag ? nlohmann::ordered_json{{"x", s.flag->x}, {"y", s.flag->y}} : nlohmann::ordered_json(nullptr);
  return r.dump(indent);
}

// Draws the whole map by moving the camera along it. Each slice runs a real game frame, and the
// follower, the canvases and the projection stay changed afterwards, so read the state before
// calling this.
bool ForwardModel::saveOverview(const std::string& pngPath, const std::vector<Mark>& marks) {
  GameManager& gm = GameManager::Instance();
  constexpr int kPixelsPerTile = 16;
  constexpr float kHalfHeight = 7;  // the map's 14 rows
  // A map 200 tiles wide gives 3200 pixels, and the height is 2 * 7 * 16 = 224. The max keeps the
  // picture at least one pixel wide.
  const int width = std::max(1, static_cast<int>(gm.mapWidth * kPixelsPerTile));
  const int height = static_cast<int>(2 * kHalfHeight * kPixelsPerTile);
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return false;
  // The follower would put the camera back on the hero; the interface is no part of the map.
  for (CameraFollowPlayer* f : engine::findObjectsOfType<CameraFollowPlayer>()) f->setEnabled(false);
  for (engine::Canvas* c : engine::Canvas::rootCanvases()) c->gameObject().setActive(false);
  // The map in slices as wide as the usual view, each drawn with the camera (and the background that
  // follows it) over it, put side by side.
  constexpr float kSlice = 24;
  const int slicePixels = static_cast<int>(kSlice) * kPixelsPerTile;
  auto display = engine::createOffscreenBackend(slicePixels, height);
  camera->setProjection(-kSlice / 2, kSlice / 2, -kHalfHeight, kHalfHeight);
  const engine::Vec3 home = camera->transform().position();
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
  // For a width of 1000 pixels the slices of 384 start at 0, 384 and 768, with the camera at x 12,
  // 36 and 60. The last one reaches past the map, so only its first 232 columns are copied.
  for (int left = 0; left < width; left += slicePixels) {
    const float x = static_cast<float>(left) / kPixelsPerTile + kSlice / 2;
    camera->transform().setPosition({x, 0, home.z});
    // The capture below shows this frame, so the camera has to be moved before it.
    frame();
    std::shared_ptr<engine::Texture> slice = display->capture();
    if (!slice || slice->width() != slicePixels || slice->height() != height) return false;
    const int columns = std::min(slicePixels, width - left);
    // Copied row by row, because a row of the slice and a row of the whole picture differ in
    // length.
    for (int y = 0; y < height; ++y)
      std::copy_n(&slice->pixels()[static_cast<size_t>(y) * static_cast<size_t>(slicePixels) * 4],
                  static_cast<size_t>(columns) * 4,
                  &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(left)) * 4]);
  }
  // Drops pixels outside the picture, so a mark near the edge is cut off there. Red sits in the
  // highest byte: 0xFF8000FF becomes 255, 128, 0, 255.
  auto put = [&](int x, int y, uint32_t c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* px = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    px[0] = static_cast<uint8_t>(c >> 24);
    px[1] = static_cast<uint8_t>(c >> 16);
    px[2] = static_cast<uint8_t>(c >> 8);
    px[3] = static_cast<uint8_t>(c);
  };
  const float sx = static_cast<float>(width) / std::max(1.0f, gm.mapWidth);
  const float sy = static_cast<float>(height) / (2 * kHalfHeight);
  for (const Mark& m : marks) {
    const int cx = static_cast<int>(m.at.x * sx);
    // World y points up and picture rows go down, so y 7 is row 0 and y 0 is row 112. The clamp
    // lifts a mark from below the map to y -6.7, row 219 of 224, where it can still be seen.
    const int cy = static_cast<int>((kHalfHeight - std::clamp(m.at.y, -kHalfHeight + 0.3f, kHalfHeight)) * sy);
    // Two diagonals, 11 pixels across and two thick, cross at the mark's place.
    for (int d = -5; d <= 5; ++d)
      for (int t = 0; t < 2; ++t) {
        put(cx + d, cy + d + t, m.rgba);
        put(cx + d, cy - d + t, m.rgba);
      }
  }
  const engine::Texture marked(width, height, std::move(rgba));
  return marked.savePng(pngPath);
}

// Writes a line only where an action changes: Right held in frames 1 and 2 of four gives a down
// line at 1 and an up line at 3. What is held in the last frame gets no up line. The header goes
// out as it is, so it must bring its own line break.
std::string heldActionsScript(const std::vector<HeldActions>& frames, const std::string& header) {
  std::ostringstream out;
  if (!header.empty()) out << header;
  HeldActions before = 0;
  auto emit = [&](size_t frame, HeldActions now) {
    const HeldActions changed = static_cast<HeldActions>(now ^ before);
    for (engine::Action a : kActions)
      if (holds(changed, a) && !holds(now, a)) out << frame << " action " << engine::actionName(a) << " up\n";
    for (engine::Action a : kActions)
      if (holds(changed, a) && holds(now, a)) out << frame << " action " << engine::actionName(a) << " down\n";
    before = now;
  };
  for (size_t f = 0; f < frames.size(); ++f) emit(f, frames[f]);
  return out.str();
}

// The reverse of heldActionsScript: Right down at 1 and up at 3 gives four entries, with Right in
// entries 1 and 2. The index only moves forward, so the events must be ordered by frame.
std::vector<HeldActions> scriptHeldActions(const engine::InputScript& script) {
  std::vector<HeldActions> out;
  HeldActions now = 0;
  size_t i = 0;
  const auto& events = script.events();
  for (long f = 0; f <= script.lastFrame(); ++f) {
    for (; i < events.size() && events[i].frame == f; ++i) {
      const auto& e = events[i];
      if (e.kind != engine::ScriptedInputEvent::Kind::Action) continue;
      if (e.down)
        now = static_cast<HeldActions>(now | held(e.action));
      else
        now = static_cast<HeldActions>(now & ~held(e.action));
    }
    // Stored after all events of the frame, so an entry is what is held during that frame, just as
    // step() takes it.
    out.push_back(now);
  }
  return out;
}

}  // namespace game
