// Plug-in libraries: shared objects loaded once by file name into a cache of 256 slots, kept until exit.
#pragma once

#include <string_view>

inline constexpr int kLibraryCacheSlots = 256;

using LibraryHandle = void*;  // opaque

// The library of that name (compared byte for byte), loaded on its first request from the game folder: a name
// ending in ".dll" is tried with ".so" in its place, then as given. A library that fails to load keeps its slot
// with a null handle, so later requests fail the same way; with every slot taken, new names give null.
LibraryHandle FindCachedLibrary(std::string_view libraryName);
// An entry point of a loaded library by its name, or null.
void* FindLibraryEntry(LibraryHandle library, const char* entryName);
// Both steps at once.
void* FindPluginEntry(std::string_view libraryName, const char* entryName);
