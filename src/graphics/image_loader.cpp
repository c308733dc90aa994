// LoadImage: tag parsing, locating the file (loose, QRA member, or extracted), decoding by extension, masks,
// filters and the load messages.
#include "graphics/image_loader.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "archive/archive_set.h"
#include "archive/resources.h"
#include "graphics/image_plugins.h"
#include "graphics/image_tag.h"
#include "graphics/spb_decoder.h"
#include "graphics/text_image.h"
#include "script/play_logs.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/jpeg_decoder.h"
#include "script/error.h"

ImageLoadSettings imageLoadSettings;

void ResetImageLoadSettings() { imageLoadSettings = ImageLoadSettings{}; }

namespace {

bool Silenced() { return imageLoadSettings.jpegMode || imageLoadSettings.noLoadError; }

[[noreturn]] void CannotOpen(const std::string& name) {
  ReportErrorF("ロードエラー", "ファイル%sを開けません。", name.c_str());
}

[[noreturn]] void NotInArchives(const std::string& name) {
  ReportErrorF("エラー", "QRAアーカイブからファイル%sがみつかりません", name.c_str());
}

// The extension after the last '.', lowered.
std::string LoweredExtension(std::string_view name) {
  size_t dot = name.rfind('.');
  std::string extension(dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1));
  for (char& c : extension) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return extension;
}

bool IsJpegExtension(const std::string& extension) { return extension == "jpg" || extension == "jpeg"; }

// A member's bytes as a picture decoder wants them: SPB-coded members as stored, the others as extraction writes
// them (LZSS decoded, stored bytes copied).
bool MemberBytes(const ArchiveMember& member, std::string& bytes) {
  return member.type == 1 ? ReadStoredMember(member, bytes) : DecodeArchiveMember(member, bytes);
}

const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

void ReportJpegFailure() {
  if (imageLoadSettings.noLoadError) return;
  ReportError("エラー", "JPEGがロード出来ません。OLEが使えません");
}

void SubstituteBlack(Surface& surface) { surface.Create(2, 2, 24); }

// Step 7: a file on disk, by the lowered extension of the name the script gave.
void DecodeFileByExtension(Surface& surface, const std::string& path, const std::string& name) {
  std::string extension = LoweredExtension(name);
  if (IsJpegExtension(extension)) {
    std::string bytes;
    if (!ReadWholeFile(path, bytes, kMaxPictureFileBytes) || !DecodeJpeg(surface, Bytes(bytes), bytes.size())) {
      ReportJpegFailure();
    }
  } else if (extension == "spb") {
    std::string bytes;
    ReadWholeFile(path, bytes, kMaxPictureFileBytes);
    DecodeSpbInto(surface, Bytes(bytes), bytes.size());
  } else if (extension == "bmp") {
    surface.LoadBmpFile(path);
  } else {
    std::string plugin;
    if (FindImagePlugin(extension, plugin)) {
      DecodeWithPlugin(surface, plugin, path, nullptr, 0);
    } else if (!Silenced()) {
      CannotOpen(name);
    }
    surface.dc = true;
  }
}

// Steps 6a and 6b: a loose file, else a member copied out of any archive into a temporary file (the caller
// deletes it).
void DecodeOpenedResource(Surface& surface, const std::string& name, std::string& tempPath) {
  OpenedResource opened = OpenResource(name);
  if (!opened.path.empty()) {
    if (opened.temporary) tempPath = opened.path;
    DecodeFileByExtension(surface, opened.path, name);
  } else if (imageLoadSettings.substituteMissing) {
    SubstituteBlack(surface);
  } else if (!Silenced()) {
    CannotOpen(name);
  }
}

// An archived picture named .bmp: SPB-coded, or an LZSS-coded BMP (stored ones are refused). Every coding
// number other than stored and SPB is read as LZSS; the decoder bounds the length by the stored bits.
void DecodeArchivedBmp(Surface& surface, const std::string& name, const ArchiveMember& member) {
  std::string bytes;
  if (member.type == 1) {
    MemberBytes(member, bytes);
    DecodeSpbInto(surface, Bytes(bytes), bytes.size());
  } else if (member.type == 0) {
    ReportError("エラー", "BMPが圧縮されていません");
  } else {
    ArchiveMember coded = member;
    coded.type = 2;
    DecodeArchiveMember(coded, bytes);
    surface.Release();
    surface.image.LoadMemory(Bytes(bytes), bytes.size());
    surface.dc = true;
  }
}

// Step 6: finds the picture and decodes it; the temporary file, if one is made, is left for the caller.
void LocateAndDecode(Surface& surface, const std::string& name, std::string& tempPath) {
  if (!archiveSet.archiveMode || !ResolvePath(name).empty()) {
    // A loose file, or without QRA archives whatever OpenResource finds (a loose file or an extracted member).
    DecodeOpenedResource(surface, name, tempPath);
    return;
  }
  std::string extension = LoweredExtension(name);
  ArchiveMember member;
  bool found = FindInArchives(name, member);
  if (IsJpegExtension(extension) || extension == "bmp") {
    if (!found) {
      if (imageLoadSettings.substituteMissing) {
        SubstituteBlack(surface);
      } else if (!Silenced()) {
        NotInArchives(name);
      }
      return;
    }
    if (extension == "bmp") {
      DecodeArchivedBmp(surface, name, member);
      return;
    }
    std::string bytes;
    MemberBytes(member, bytes);
    if (!DecodeJpeg(surface, Bytes(bytes), bytes.size())) ReportJpegFailure();
    return;
  }
  if (!found) {
    DecodeOpenedResource(surface, name, tempPath);
    return;
  }
  if (extension == "spb") {
    // An SPB file kept in the archive decodes like a loose one, whatever coding the archive gave it.
    std::string bytes;
    MemberBytes(member, bytes);
    DecodeSpbInto(surface, Bytes(bytes), bytes.size());
    return;
  }
  std::string plugin;
  if (!FindImagePlugin(extension, plugin)) {
    if (!Silenced()) CannotOpen(name);
    surface.dc = true;
    return;
  }
  std::string bytes;
  ReadStoredMember(member, bytes);
  if (DecodeWithPlugin(surface, plugin, member.archivePath, Bytes(bytes), bytes.size())) return;
  DecodeOpenedResource(surface, name, tempPath);
}

// Step 8: the colour picture on the left, the mask on the right, as one alpha-mode picture.
void CombineWithMask(Surface& surface, std::string_view maskTag) {
  if (surface.cellCount > 1) {
    ReportError("エラー", "画像指定タグ:mファイル名のときは複数セル画像はサポートしていません。");
  }
  Surface mask;
  LoadImage(mask, maskTag);
  if (!surface.HasPicture()) return;
  int32_t width = surface.image.width, height = surface.image.height;
  Surface combined;
  combined.Create(2 * width, height, 24);
  if (!combined.HasPicture()) {
    surface.Reset();
    surface.dc = true;
    return;
  }
  combined.Blit(0, 0, width, height, surface, 0, 0);
  combined.Blit(width, 0, width, height, mask, 0, 0);
  surface.Reset();
  surface.TakePicture(std::move(combined.image));
  surface.transparencyMode = kTransparencyAlpha;
}

// Cells are never narrower than one column, so every cell of a drawn picture has a width.
void LimitCellsToPicture(Surface& surface) {
  if (!surface.HasPicture()) return;
  int32_t columns = surface.image.width / (surface.transparencyMode == kTransparencyAlpha ? 2 : 1);
  int32_t limit = std::max(columns, 1);
  if (surface.cellCount <= limit) return;
  surface.cellCount = limit;
  if (!surface.cellIntervals.empty()) surface.cellIntervals.resize(limit);
  if (surface.currentCell >= limit) surface.currentCell = 0;
}

bool RequireFullColour(Surface& surface) {
  if (surface.image.BitCount() == 24 && surface.image.paletteCount == 0) return true;
  ReportError("エラー", "フルカラー画像以外ではフィルタはかけられません");
}

// Multiplies the chosen bytes of every pixel in the first cell's columns through per-channel tables.
void MultiplyChannels(Surface& surface, const int32_t factors[3]) {
  uint8_t tables[3][256];
  for (int channel = 0; channel < 3; ++channel) {
    int64_t factor = std::max(factors[channel], 0);
    for (int value = 0; value < 256; ++value) {
      tables[channel][value] = static_cast<uint8_t>(std::min<int64_t>(255, value * factor / 255));
    }
  }
  DibImage& image = surface.image;
  int32_t columns = std::min(surface.CellWidth(), image.width);
  for (int32_t y = 0; y < image.height; ++y) {
    uint8_t* p = image.Row(y);
    for (int32_t x = 0; x < columns; ++x, p += 3) {
      p[0] = tables[0][p[0]];
      p[1] = tables[1][p[1]];
      p[2] = tables[2][p[2]];
    }
  }
}

void LoadTagOnce(Surface& surface, std::string_view tag) {
  surface.Reset();
  surface.SetTag(tag);
  surface.transparencyMode = imageLoadSettings.defaultTransparencyMode;
  if (!tag.empty() && tag[0] == '*') {
    surface.Create(1, 1, 24);
    surface.transparencyMode = kTransparencyLeftUp;
    return;
  }
  ImageTagParts parts;
  ParseImageTag(tag, parts);
  if (parts.hasCells) surface.loadTime = ClockMs();
  if (parts.isText) {
    RenderTextImage(surface, parts.textPart);
    return;
  }
  if (parts.mode >= 0) surface.transparencyMode = parts.mode;
  surface.keyRed = parts.keyRed;
  surface.keyGreen = parts.keyGreen;
  surface.keyBlue = parts.keyBlue;
  surface.keyIndex = parts.keyIndex;
  if (parts.hasCells) {
    surface.cellCount = parts.cellCount;
    surface.cellInterval = parts.cellInterval;
    surface.cellIntervals = std::move(parts.cellIntervals);
    surface.loopMode = parts.loopMode;
  }

  std::string name(parts.fileName);
  if (playLogs.fileLogOn) RecordFile(name);
  std::string tempPath;
  LocateAndDecode(surface, name, tempPath);
  if (parts.modeLetter == 'm') CombineWithMask(surface, parts.maskTag);
  if (!surface.HasPicture() && !Silenced()) ReportError("エラー", "ロード失敗!");
  if (!tempPath.empty()) std::remove(tempPath.c_str());
  if (!surface.HasPicture()) return;
  LimitCellsToPicture(surface);
  if (parts.hasBrightness && RequireFullColour(surface)) ApplyBrightness(surface, parts.brightness);
  if (parts.hasColourFilter && RequireFullColour(surface)) {
    ApplyColourFilter(surface, parts.filterRed, parts.filterGreen, parts.filterBlue);
  }
}

BgrCanvas CanvasInSurface(void* owner, int32_t width, int32_t height) {
  Surface& surface = *static_cast<Surface*>(owner);
  surface.Create(width, height, 24);
  if (!surface.HasPicture()) return {};
  return {surface.image.bits, surface.image.Stride()};
}

}  // namespace

bool DecodeJpeg(Surface& surface, const uint8_t* data, size_t size) {
  surface.Release();
  // The canvas is made with Create, which releases first: with the drawing context still clear that keeps the
  // tag, the key of the picture cache.
  if (DecodeJpegBgr(data, size, CanvasInSurface, &surface)) return true;
  surface.image.Drop();  // a picture that could not be read leaves the surface empty
  surface.dc = true;
  return false;
}

bool DecodeSpbInto(Surface& surface, const uint8_t* data, size_t size) {
  surface.Release();
  DibImage picture;
  bool ok = DecodeSpb(data, size, picture);
  surface.TakePicture(std::move(picture));
  return ok;
}

void ApplyBrightness(Surface& surface, int32_t brightness) {
  int32_t all[3] = {brightness, brightness, brightness};
  MultiplyChannels(surface, all);
}

void ApplyColourFilter(Surface& surface, int32_t red, int32_t green, int32_t blue) {
  int32_t bgr[3] = {blue, green, red};
  MultiplyChannels(surface, bgr);
}

void LoadImage(Surface& surface, std::string_view tag) {
  // A surface left empty by a silent failure caches nothing: the next load tries again.
  if (surface.tag[0] != '\0' && surface.Tag() == tag && surface.HasPicture()) {
    surface.currentCell = 0;
    return;
  }
  LoadTagOnce(surface, tag);
  if (!imageLoadSettings.jpegMode || surface.HasPicture()) return;
  std::string retry(tag);
  size_t at = retry.rfind(".bmp");
  if (at != std::string::npos) {
    retry.replace(at, 4, ".jpg");
    LoadTagOnce(surface, retry);
  }
  if (surface.HasPicture()) {
    surface.SetTag(tag);  // showing the same tag again is a cache hit, not a second search
    return;
  }
  if (imageLoadSettings.noLoadError) return;
  ReportErrorSjis(Utf8ToSjis("ロードエラー(JPEGMODE)"), tag);
}
