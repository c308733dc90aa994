// The window's 30-millisecond timer: Timer messages on engine time, produced by the message pump.
#pragma once

#include <cstdint>

inline constexpr uint32_t kWindowTimerPeriodMs = 30;

void StartWindowTimer();
void StopWindowTimer();
bool WindowTimerRunning();
// At every pump: posts one Timer message when a period has passed and nothing else waits in the queue
// (like a window timer, it never piles up behind input).
void PostDueTimerMessage();
