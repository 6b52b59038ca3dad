/*
 * Registers a report section that walks the world's objects and turns those with a melee, shooter
 * or civilian component into JSON entries keyed by object name. The advance flag, read once per
 * report, is handed down to the helpers: they copy status histories, animator triggers and blood
 * first and clear them only when it is set. A report that does not advance therefore leaves those
 * records in place for the next one. A static set of names outlives the single report, so that a
 * character which has disappeared still gets an entry.
 */
#include "Game/Scripts/ScriptedPlay/CharacterSections.h"

#include <set>
#include <string>

#include "Game/Scripts/ScriptedPlay/StateReport.h"
#include "Game/VeltramSystem/Scripts/CivilianController.h"
#include "Game/VeltramSystem/Scripts/HeroController.h"
#include "Game/VeltramSystem/Scripts/HumanoidPose.h"
#include "Game/VeltramSystem/Scripts/MeleeEnemyController.h"
#include "Game/VeltramSystem/Scripts/PeopleKit.h"
#include "Game/VeltramSystem/Scripts/ShooterEnemyController.h"
#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"

namespace ScriptedPlay {

using namespace VeltramSystem;

namespace {

// An empty reference becomes JSON null, so the key stays in the report even without a target.
Json name(const eng::Ref<eng::Object>& o) { return o ? Json(o->name()) : Json(nullptr); }

// The clearing has to follow the copy; with advance false the same changes show up again in the
// next report.
Json history(StatusHistory& h, bool advance) {
  Json out = Json::array();
  for (const StatusChange& c : h) out.push_back({{"status", ToString(c.status)}, {"frame", c.frame}, {"time", c.time}});
  if (advance) h.clear();
  return out;
}

// A character without an agent gets null here instead of an object of default values.
Json agentState(const eng::NavMeshAgent* a) {
  if (!a) return nullptr;
  return {{"enabled", a->enabled()},
          {"isStopped", a->isStopped()},
          {"speed", a->speed},
          {"destination", StateReport::vec(a->destination())},
          {"velocity", StateReport::vec(a->velocity())},
          {"stoppingDistance", a->stoppingDistance},
          {"hasPath", a->hasPath()},
          {"onMesh", a->isOnNavMesh()}};
}

// Works like history(): the trigger record is emptied only after it has been copied, and only on
// an advancing report.
Json animState(eng::Animator* a, bool advance) {
  if (!a) return nullptr;
  Json triggers = Json::array();
  for (const auto& t : a->triggerRecord()) triggers.push_back({{"name", t.name}, {"frame", t.frame}, {"time", t.time}});
  if (advance) a->clearTriggerRecord();
  return {{"state", a->currentStateName()},
          {"triggers", triggers},
          {"bools", {{"AttackReady", a->getBool("AttackReady")}}},
          {"floats", {{"locomotion", a->getFloat("locomotion")}, {"Speed", a->getFloat("Speed")}}}};
}

// Several blocks write the same keys into one object, so their order decides the result: civilian
// values go in first, and melee and then shooter values replace them. With a civilian Health of
// 100 and an enabled melee Health of 60, the entry ends with health 60.
Json character(eng::Object& o, bool advance) {
  auto* melee = o.getComponent<MeleeEnemyController>();
  auto* shooter = o.getComponent<ShooterEnemyController>();
  auto* civ = o.getComponent<CivilianController>();
  Json j = {{"exists", true},
            {"tag", o.tag()},
            {"position", StateReport::vec(o.transform().position())},
            {"rotation", StateReport::vec(o.transform().eulerAngles())},
            {"components",
             {{"civilian", civ != nullptr},
              {"melee", {{"present", melee != nullptr}, {"enabled", melee && melee->enabled()}}},
              {"shooter", shooter != nullptr}}}};
  // Without a hero the key is left out, so a reader sees an absent distance and not a misleading
  // number.
  if (HeroController* h = HeroController::instance)
    j["distanceToHero"] = glm::distance(o.transform().position(), h->transform().position());
  j["agent"] = agentState(o.getComponent<eng::NavMeshAgent>());
  j["anim"] = animState(o.getComponent<eng::Animator>(), advance);
  if (auto* pose = o.getComponentInChildren<HumanoidPose>(true)) j["pose"] = pose->poseName();
  // While a civilian, its own health and walk; once hostile (or an enemy), the fight's.
  if (civ) {
    j["health"] = civ->Health;
    j["hasPath"] = civ->hasPath;
    j["isEscaping"] = civ->isEscaping;
    j["lastTimeSpeaking"] = civ->LastTimeSpeking;
    j["target"] = name(civ->target);
    j["name"] = civ->Name;
  }
  // On a civilian the melee component counts only while enabled; on an object that is no civilian
  // it is reported even when disabled.
  if (melee && (melee->enabled() || !civ)) {
    j["health"] = melee->Health;
    j["status"] = ToString(melee->status);
    j["statusHistory"] = history(melee->statusHistory, advance);
    j["speed"] = melee->speed;
    j["target"] = name(melee->target);
    j["gettingHit"] = melee->gettingHit;
    j["attackPeriod"] = melee->attackPeriod;
    j["lastAttackTime"] = melee->lastAttackTime;
    j["realizeRange"] = melee->RealizeRange;
    // For a civilian, the isEscaping written above from its own component is kept.
    if (!civ) j["isEscaping"] = melee->status == Status::Escaping;
  }
  if (shooter) {
    j["health"] = shooter->Health;
    j["status"] = ToString(shooter->status);
    j["statusHistory"] = history(shooter->statusHistory, advance);
    j["target"] = name(shooter->target);
    j["gettingHit"] = shooter->gettingHit;
    j["attackPeriod"] = shooter->attackPeriod;
    j["lastAttackTime"] = shooter->lastAttackTime;
    j["range"] = shooter->Range;
    j["shotsFired"] = shooter->shotsFired;
  }
  return j;
}

}  // namespace

void InstallCharacterSections() {
  StateReport::addSection("characters", [](Json& state) {
    // Names are added and never removed, which is what lets a destroyed character be told apart
    // from one that was never there.
    static std::set<std::string> seen;
    bool advance = StateReport::advancing();
    Json out = Json::object();
    for (const auto& obj : eng::World::current().objects()) {
      eng::Object& o = *obj;
      if (!o.getComponent<MeleeEnemyController>() && !o.getComponent<ShooterEnemyController>() &&
          !o.getComponent<CivilianController>())
        continue;
      // The name is the key, so of two objects sharing one name the later in the walk is kept.
      out[o.name()] = character(o, advance);
      seen.insert(o.name());
    }
    // Runs after the walk, because only then does a name missing from out mean that its object is
    // gone.
    for (const std::string& n : seen)
      if (!out.contains(n)) out[n] = {{"exists", false}};
    // Until a first character has been seen, the key is not written at all.
    if (!out.empty()) state["characters"] = out;
    // Blood from hits on people (other systems add their own effects beside it).
    Json blood = Json::array();
    for (const BloodRecord& b : RecentBlood()) blood.push_back({{"position", StateReport::vec(b.position)}, {"frame", b.frame}});
    if (advance) RecentBlood().clear();
    state["effects"]["blood"] = blood;
  }, {"characters", "effects"});  // blood is an effect
}

}  // namespace ScriptedPlay
