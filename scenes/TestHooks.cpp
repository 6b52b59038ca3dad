/*
 * Puts a canvas of eight buttons over the game, each one driving the hero, the inventory or a
 * patrolling enemy directly. AddTestHooks adds the TestHooks component to the canvas root and
 * binds each button to it by operation name and argument. The names are resolved through kHookOps,
 * so the strings in its table and in the buttons table have to agree. The methods look up their
 * target at the moment of the press and do nothing when it is absent.
 */
#include "scenes/TestHooks.h"

#include <iterator>

#include "Game/VeltramSystem/Scripts/HeroController.h"
#include "Game/VeltramSystem/Scripts/InventoryManager.h"
#include "Game/VeltramSystem/Scripts/ObjectiveHooks.h"
#include "engine/core/Object.h"
#include "engine/core/Operations.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace Scenes {

using namespace VeltramSystem;

namespace {

// Buttons for what no input reaches (tests only).
class TestHooks : public eng::Component {
public:
  void Damage(int amount) {
    if (HeroController* h = HeroController::instance) h->GetDamagePlayer(amount);
  }
  void AddHealth(int amount) {
    if (HeroController* h = HeroController::instance) h->AddHealth(amount);
  }
  void UseMedkit() {
    if (InventoryManager* inv = InventoryManager::Instance) inv->Use(InventoryManager::kMedkitSlot);
  }
  void UntagHero() {
    if (HeroController* h = HeroController::instance) h->object().setTag("Untagged");
  }
  void RetagHero() {
    if (HeroController* h = HeroController::instance) h->object().setTag("Player");
  }
  // Finds the enemy by its exact object name and calls the method by name with the argument 1, so
  // this code needs no enemy type.
  void EnemyEscape() {
    if (eng::Object* e = eng::World::current().find("Enemy_Patrol")) CallOnComponents(*e, "GoSomeWhere", 1);
  }
};

const eng::OperationRegistrar<TestHooks> kHookOps{
    {"Damage", &TestHooks::Damage},       {"AddHealth", &TestHooks::AddHealth}, {"UseMedkit", &TestHooks::UseMedkit},
    {"UntagHero", &TestHooks::UntagHero}, {"RetagHero", &TestHooks::RetagHero}, {"EnemyEscape", &TestHooks::EnemyEscape},
};

}  // namespace

eng::Object* AddTestHooks(eng::Scene& scene) {
  eng::Canvas* canvas = eng::UiFactory::canvas(scene, "TestHooks", {1920, 1080}, 0.5f, 50);
  eng::Object* root = &canvas->object();
  auto* hooks = root->addComponent<TestHooks>();
  // One row per button: the object name, which is also its caption, then the operation and its
  // argument; {} is for operations that take none.
  struct Hook {
    const char* name;
    const char* operation;
    eng::OpArg arg;
  };
  const Hook buttons[] = {{"Test_Damage10", "Damage", 10},      {"Test_Damage90", "Damage", 90},
                          {"Test_Kill", "Damage", 1000},        {"Test_AddHealth30", "AddHealth", 30},
                          {"Test_UseMedkit", "UseMedkit", {}},  {"Test_UntagHero", "UntagHero", {}},
                          {"Test_RetagHero", "RetagHero", {}},  {"Test_EnemyEscape", "EnemyEscape", {}}};
  // Two rows at the top centre, between the profile box and the coin box, clear of the HUD.
  for (size_t i = 0; i < std::size(buttons); ++i) {
    const Hook& h = buttons[i];
    eng::Button* b = eng::UiFactory::button(root, h.name, h.name);
    // Columns are centred on x = 0 and i / 4 is a whole-number division giving the row. For i = 5
    // the column is 1 and the row 1, so x = (1 - 1.5) * 215 = -107.5 and y = -20 - 40 = -60. A
    // width of 205 in steps of 215 leaves gaps of 10.
    float x = (float(i % 4) - 1.5f) * 215.0f, y = -20.0f - float(i / 4) * 40.0f;
    b->getComponent<eng::RectTransform>()->place({0.5f, 1.0f}, {x, y}, {205.0f, 34.0f});
    if (eng::Object* t = b->object().find("Text")) t->getComponent<eng::Text>()->fontSize = 18.0f;
    b->onClick.addCall(hooks, h.operation, h.arg);
  }
  return root;
}

}  // namespace Scenes
