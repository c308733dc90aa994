// Screenshots of the displayed picture. Until the screen picture exists there is nothing to save.
#include "graphics/screenshot.h"

bool SaveScreenshot(const std::string& path) { return false; }
