#pragma once

#include <string>

class CArchive;
class CLightDoc;

// The light document archive (.kvr), format version 12, reading versions 1
// to 12: the picture, the settings, the lamps, materials, textures, cameras
// and view states, the rooms with their panels, parts and meshes, the lamp
// entries and the icons.
void StoreKvr(CLightDoc& doc, CArchive& ar);
// Reads into a document that holds no scene yet. A damaged file throws the
// archive's exception after the half-built content is discarded, leaving
// the document empty.
void LoadKvr(CLightDoc& doc, CArchive& ar);

// The same through a file: written beside the path and renamed over it once
// whole; false when it cannot be written or read.
bool SaveKvrFile(CLightDoc& doc, const std::string& path);
bool LoadKvrFile(CLightDoc& doc, const std::string& path);
