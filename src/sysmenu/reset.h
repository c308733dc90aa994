// The system menu's reset.
#pragma once

// Start of every start-up pass: the menu's entries and display settings.
void ResetSysmenuForPass();
