#pragma once

#include <functional>

class CLamp;
class CMaterial;
class CTexture;

// The settings dialogs that the material, texture and lamp lists open. The
// host installs the real dialogs; without them every dialog answers Cancel.
struct ItemDialogResult {
  bool ok = false;
  // The dialog wrote the item into a library folder itself ("ﾘｽﾄに保存").
  bool savedToList = false;
};

// Mode 0 makes a new item, mode 1 edits a library item. The dialog is filled
// from the element in mode 1 (textures always) and writes back into it on OK.
using MaterialItemDialog = std::function<ItemDialogResult(int mode, CMaterial& material)>;
using TextureItemDialog = std::function<ItemDialogResult(int mode, CTexture& texture)>;
using LampItemDialog = std::function<ItemDialogResult(int mode, CLamp& lamp)>;

struct ItemDialogs {
  MaterialItemDialog material;
  TextureItemDialog texture;
  LampItemDialog lamp;
};

// Installs the dialogs; returns the previous ones.
ItemDialogs SetItemDialogs(ItemDialogs dialogs);
const ItemDialogs& GetItemDialogs();
