#pragma once
// Internal link between Input::update() / reset() and the live input actions.

namespace eng::detail {

void evaluateActions();
void resetActions();

}  // namespace eng::detail
