#include "Game/VeltramSystem/Scripts/AdvancedTPSCamera.h"

namespace VeltramSystem {
AdvancedTPSCamera* AdvancedTPSCamera::Instance = nullptr;
}
