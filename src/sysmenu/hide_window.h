// The right click's default: the message window taken off the screen until the next click.
#pragma once

// Hides the window (and its window-chip sprites) with the window effect, waits for a click, Space or Escape,
// and brings back what was displayed before.
void HideMessageWindowUntilClick();
// Removes pending messages of these kinds from the queue.
void DiscardPendingMessages(bool leftDowns, bool leftUps);
