/*
 * Turns a finish into a CMaterial and saves it with a sample picture as a library item.
 */
#include "library/LibraryMaterial.h"

#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "library/LibraryFolders.h"

// Reflectance is switched on for every finish, each other effect only above 0: gloss 0.0 gives
// m_glossOn 0, gloss 0.4 gives 1.
void ApplyFinish(CMaterial& material, const Finish& finish) {
  material.m_color = finish.color;
  material.m_reflectanceOn = 1;
  material.m_reflectance = finish.reflectance;
  material.m_glossOn = finish.gloss > 0.0f ? 1 : 0;
  material.m_gloss = finish.gloss;
  material.m_highlightOn = finish.highlight > 0.0f ? 1 : 0;
  material.m_highlight = finish.highlight;
  material.m_transparencyOn = finish.transparency > 0.0f ? 1 : 0;
  material.m_transparency = finish.transparency;
  material.m_reflectionOn = finish.reflection > 0.0f ? 1 : 0;
  material.m_reflection = finish.reflection;
}

int SaveLibraryMaterial(const LibraryMaterial& values, const std::string& path) {
  CMaterial material;
  material.SetName(values.name);
  ApplyFinish(material, values.finish);
  // The sample must be made before Save writes the file that carries it.
  material.CreateSample(kItemPictureWidth, kItemPictureHeight);
  return material.Save(path, 1);
}
