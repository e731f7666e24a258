#pragma once
// The vehicle mode's level scene "Game1".

namespace firecity::content {

void BuildGame1();

}  // namespace firecity::content
