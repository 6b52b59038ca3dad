#pragma once
// Sends a player who has never finished a profile (no name in the store, or an empty one) from
// the main menu to the profile wizard, so a fresh install starts with the profile and later
// starts with the menu.
#include "engine/core/Component.h"

class ProfileGate : public eng::Behaviour {
public:
  void Awake() override;
};
