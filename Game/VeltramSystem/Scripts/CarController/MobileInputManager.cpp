/*
 * Holds the shared Instance pointer, null until a manager's Awake publishes itself.
 */
#include "Game/VeltramSystem/Scripts/CarController/MobileInputManager.h"

namespace VeltramSystem {
MobileInputManager* MobileInputManager::Instance = nullptr;
}
