// Saving the displayed picture (the --screenshot option and the `shot` event): PNG or BMP by the name's ending.
#pragma once

#include <string>

bool SaveScreenshot(const std::string& path);
