// The lookback viewer: committed pages shown again inside the message window, one at a time.
#pragma once


// The four arrow pictures, unless the script gave its own (a missing file becomes a small black picture).
void LoadDefaultLookbackButtons();
// Runs the viewer until the player leaves it. With no page committed it only plays the empty-lookback sound and
// returns false.
bool ShowLookback();
