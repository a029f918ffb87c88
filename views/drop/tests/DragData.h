/*
 * Builds drag data for the tests by writing temporary elements into global blocks, the same form
 * that the drop target reads back. RegisterDragFormats must run first, because each helper files
 * its block under a format held in theApp and the drop target skips formats that are 0.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/scene/lamp/Lamp.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/parts/PartsFile.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "platform/os/Clipboard.h"
#include "views/module/OrvViewApp.h"

// Library items as the library browser drags them, in the module's
// clipboard formats.

inline void RegisterDragFormats() {
  theApp.m_partsFormat = orv::RegisterClipboardFormat("ORV_PRT");
  theApp.m_partPathFormat = orv::RegisterClipboardFormat("ORV_PRT_PTH");
  theApp.m_lampFormat = orv::RegisterClipboardFormat("ORV_LMP");
  theApp.m_materialFormat = orv::RegisterClipboardFormat("ORV_MTL");
  theApp.m_textureFormat = orv::RegisterClipboardFormat("ORV_TXT");
}

// A texture with a 4 x 4 picture, as textures hold them (RGBA).
inline std::unique_ptr<CTexture> PictureTexture(const std::string& name) {
  // Four rows of 12 bytes, which is four pixels of 3 bytes each, all set to 180. The conversion
  // below then brings them to the four-byte form.
  std::vector<uint8_t> rows(4 * 12, 180);
  auto picture = std::make_unique<CBMP>(4, 4, rows.data());
  picture->To32Bit(nullptr);
  auto texture = std::make_unique<CTexture>();
  texture->SetName(name);
  texture->m_pixelWidth = texture->m_pixelHeight = 4;
  texture->SetPicture(std::move(picture));
  return texture;
}

// A part carrying one textured picture.
inline COleDataSource PartDrag(const std::string& name) {
  CParts part;
  part.GetTreeInfo()->SetName(name);
  // The texture gives the part something to upload, so tests can follow its GL name through a
  // drag.
  part.m_textures.Append(PictureTexture("木目"));
  COleDataSource data;
  // The block holds the written part, so the local part may go when the function returns.
  data.CacheGlobalData(theApp.m_partsFormat, GetPartsGlobalData(part));
  return data;
}

inline COleDataSource MaterialDrag(const std::string& name) {
  CMaterial material;
  material.SetName(name);
  COleDataSource data;
  data.CacheGlobalData(theApp.m_materialFormat, material.GetGlobalData());
  return data;
}

inline COleDataSource TextureDrag(const std::string& name) {
  COleDataSource data;
  // The temporary texture lives until the end of this statement, long enough to be written out.
  data.CacheGlobalData(theApp.m_textureFormat, PictureTexture(name)->GetGlobalData());
  return data;
}

inline COleDataSource LampDrag() {
  COleDataSource data;
  data.CacheGlobalData(theApp.m_lampFormat, CLamp().GetGlobalData());
  return data;
}
