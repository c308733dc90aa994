// Resource lookup. Until archives are mounted, resources are loose files only.
#include "archive/resources.h"

#include "platform/files.h"

bool ArchiveModeOn() { return false; }

bool FindInArchives(std::string_view name, ArchiveMember& member) { return false; }

bool ExtractResource(std::string_view name, std::string& tempPath) { return false; }

OpenedResource OpenResource(std::string_view name) {
  OpenedResource opened;
  opened.path = ResolvePath(name);
  if (opened.path.empty() && ExtractResource(name, opened.path)) opened.temporary = true;
  return opened;
}

bool ReadResourceBytes(std::string_view name, std::string& bytes) { return ReadWholeFile(name, bytes); }
