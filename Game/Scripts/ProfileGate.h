#pragma once
// Sends a player who has never filled in a profile (no "Name" in the store) from the main menu to
// the profile wizard, so a fresh install starts with the profile and later starts with the menu.
#include "engine/core/Component.h"

class ProfileGate : public eng::Behaviour {
public:
  void Awake() override;
};
