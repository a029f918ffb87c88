#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <string>

#include "platform/dialogs/dragdrop/DropTarget.h"
#include "platform/os/Automation.h"
#include "platform/os/Clipboard.h"

class CLibLst;
class CLmpLst;
class CMtlLst;
class CPrtLst;
class CTxtLst;

// The library browser control ("ORVVIEW.ImageCtrl.1") of the main window's
// library pane: four lists of the library folders (parts, materials,
// textures, lamps), one shown at a time, from which items are dragged and
// copied in the registered clipboard formats. It also carries the file dialogs and the document-wide
// commands of the whole program: the shell has no file dialogs of its own.
// The module's Image control is the one constructed last.
class CImageCtrl : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString fileName READ fileName WRITE SetFileName)

 public:
  static constexpr char kProgId[] = "ORVVIEW.ImageCtrl.1";

  // The members with their dispatch identifiers.
  static const orv::DispatchTable& Dispatch();

  // List kinds of ChangeList.
  enum ListKind : int { kParts = 1, kMaterials = 2, kTextures = 3, kLamps = 4 };

  // Runs the window system's drag loop on the data with the effects allowed;
  // the effect of the drop. Tests install their own.
  using DragLoop = std::function<DROPEFFECT(QWidget& source, const COleDataSource& data, DROPEFFECT allowed)>;
  static DragLoop SetDragLoop(DragLoop loop);

  explicit CImageCtrl(QWidget* parent = nullptr);
  ~CImageCtrl() override;

  // The file the shell is asked to open a parts-editor window on.
  QString fileName() const { return QString::fromStdString(m_fileName); }
  void SetFileName(const QString& name) { m_fileName = name.toStdString(); }

  // The save dialog of a document kind ("Mdl", "Edt", "Lgt"): the path
  // chosen, or "" on cancel or for any other kind.
  Q_INVOKABLE QString SaveDoc(const QString& type);
  // The open dialog of documents ("Open") or of imports ("Parts", "Glimra"),
  // starting where the last one of its group ended: the path chosen, or ""
  // on cancel or for any other type.
  Q_INVOKABLE QString OpenDoc(const QString& type);
  // Saves every document of the module, in order, the modified ones only;
  // true when any save succeeded.
  Q_INVOKABLE bool SaveAll();
  // Resets the settings record to its factory values and gives it to the engines.
  Q_INVOKABLE void InitEnv();
  // Opens the environment settings sheet on the module's settings record; OK
  // gives the new record to the engines.
  Q_INVOKABLE void OpenPrp();
  // Whether the file (or folder) exists; when not and fMessage is set, tells the user.
  Q_INVOKABLE bool CheckFile(const QString& name, bool fMessage);

  // Shows list `type` (ListKind); any other value keeps the list shown. The
  // folder is reported either way.
  Q_INVOKABLE void ChangeList(int type);
  // The current list asks for a folder; the argument is not used.
  Q_INVOKABLE bool ChangePath(const QString& path);
  Q_INVOKABLE bool UpPath();
  Q_INVOKABLE bool HomePath();
  // Makes a texture of the picture that the shell converted for HandOffJpeg
  // and deletes the file; any other path is left alone.
  Q_INVOKABLE void ConvertBMP(const QString& bmp);
  Q_INVOKABLE void NewList();
  Q_INVOKABLE void UpdateList();
  // The current list shows its home folder.
  Q_INVOKABLE bool CheckHome();
  Q_INVOKABLE void AboutBox();

  // What the lists call.
  // Fires UpdateInfo with the folder (a path ending in a separator).
  void ShowFolderInfo(const QString& path);
  // Drags the selected item of list `kind`; 1 when the drag ran (a part drag
  // always gives 1), 0 when the item could not be read.
  int StartDrag(int kind);
  // Puts the selected item of list `kind` on the clipboard; 1 when copied.
  int CopyItem(int kind);
  // Asks the shell for a parts-editor window: "List" on the selected part,
  // "Glimra" or "DXF" on fileName. 1 when OpenEditView was fired.
  int OpenPartEditor(const QString& type);
  // A JPEG picture chosen for a new texture goes to the shell for conversion;
  // 1 when handed over, 0 when the list reads the picture itself.
  int HandOffJpeg(const std::string& picturePath);
  int FireOpenLightView(const QString& name);

  CLibLst* CurrentList() const { return m_current; }
  CLibLst* List(int kind) const;
  CPrtLst& Parts() const { return *m_parts; }
  CMtlLst& Materials() const { return *m_materials; }
  CTxtLst& Textures() const { return *m_textures; }
  CLmpLst& Lamps() const { return *m_lamps; }

 signals:
  void ConvertJPG(const QString& jpg, const QString& bmp);
  void OpenEditView(const QString& type);
  void UpdateInfo(const QString& Info);
  void UpdateDirUp(bool bDirUp);
  void OpenLightView(const QString& name);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Reads the selected item of list `kind` into its clipboard block; null
  // when it is not the current list or the item cannot be read.
  HGLOBAL ReadItem(int kind, CLIPFORMAT& format);

  std::string m_fileName;
  COleDataSource m_dragSource;
  CPrtLst* m_parts;
  CMtlLst* m_materials;
  CTxtLst* m_textures;
  CLmpLst* m_lamps;
  CLibLst* m_current = nullptr;
  // The JPEG picture last handed to the shell: its title names the texture,
  // and only the BMP file made for it is taken back.
  std::string m_convertedTitle;
  std::string m_convertedBmp;
};
