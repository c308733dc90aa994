// Layer plug-ins: attached to one of 32 layers, drawn for the sprites tagged "*n", timed during waits, sent
// messages, started with the game and finalised once when the engine shuts down.
#pragma once

#include <cstdint>
#include <string_view>

#include "graphics/dirty_rect.h"
#include "graphics/surface.h"

// The layer a sprite's image tag names ("*" and decimal digits, 0 to 31), or -1.
int32_t LayerOfTag(std::string_view tag);

// setlayer: n is 0 to 31. The entries are looked up (null when missing); nothing is called yet.
void AttachLayer(int32_t n, int32_t timerInterval, std::string_view spec);
// layermessage: n is 0 to 31. Reports the missing Message entry; a non-zero answer dirties the whole screen.
void SendLayerMessage(int32_t n, std::string_view message);

// The game starts: every layer's Initialize with its argument text.
void InitializeLayers();
// The engine shuts down: every layer's Finalize, once per run however many paths ask.
void FinalizeLayers();

// The composition of plug-in sprite n: its layer's Draw with the target's pixels and the rectangle.
void DrawPluginSprite(int32_t sprite, Surface& target, const DirtyRect& clip);
// The animation step of plug-in sprite n: its layer's Timer when the interval has passed.
bool RunPluginSpriteTimer(int32_t sprite, uint32_t now);
