// The sprite wait (`spwait`): waiting for a sprite's cell animation to reach its end.
#pragma once

#include <cstdint>

void WaitForSpriteCells(int32_t sprite);
