// Image plug-ins. They are loaded through the platform's dynamic-library layer, which is not there yet, so no
// extension has a plug-in: loading takes the paths for an unregistered extension. This is the one place to
// fill in (GetPicture through the plug-in cache, then copy the information and pixel blocks).
#include "graphics/image_plugins.h"

bool FindImagePlugin(std::string_view extension, std::string& pluginPath) { return false; }

bool DecodeWithPlugin(Surface& surface, const std::string& pluginPath, const std::string& filePath,
                      const uint8_t* data, size_t size) {
  return false;
}
