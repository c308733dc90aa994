// Image plug-ins registered with `spi`: pictures of other formats decoded by a shared library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "graphics/surface.h"

// The plug-in registered first for a lowered file extension; false when none is.
bool FindImagePlugin(std::string_view extension, std::string& pluginPath);
// Decodes a file, or bytes held in memory when data is not null, through the plug-in's GetPicture; false when
// the plug-in cannot be loaded or fails.
bool DecodeWithPlugin(Surface& surface, const std::string& pluginPath, const std::string& filePath,
                      const uint8_t* data, size_t size);
