#pragma once

class CElement;
class CLightDoc;
class CTexture;
struct CLightSetup;

// The dialogs the lighting engine opens, reached through an interface that
// the dialogs library installs at start-up; without one every dialog answers
// as if cancelled. The engine stays free of widgets and tests give their own.
namespace lgt {

class ILightDialogs {
 public:
  virtual ~ILightDialogs() = default;
  // The calculation wizard on the caller's set-up: 1 on Finish (written back), else 0.
  virtual int RunCalcWizard(CLightSetup& setup) = 0;
  // The settings sheet; 1 when it ended with OK and wrote the document.
  virtual int RunSettingsSheet(CLightDoc& doc) = 0;
  // The display adjustment dialog; 1 on OK (applied).
  virtual int RunDisplay(CLightDoc& doc) = 0;
  // Shows the document's modeless dimming panel; 1 when shown.
  virtual int OpenDimmingPanel(CLightDoc& doc) = 0;
  // The surface dialog of a room panel or the viewer shape dialog of another
  // element; 1 on OK (written back).
  virtual int RunShapeSettings(CLightDoc& doc, CElement& element) = 0;
  // The viewer conversion dialog on the document's viewer settings; 1 on OK.
  virtual int RunViewerSettings(CLightDoc& doc) = 0;
  // Asks how much to reduce a texture larger than the viewer file allows:
  // 0 none .. 4 to a sixteenth; -1 when cancelled (written whole).
  virtual int AskTextureReduction(const CTexture& /*texture*/, int /*number*/, int /*count*/) { return -1; }
  // The document's calculation is replaced, or the document goes: what the
  // dialogs keep of it (the dimming panel) goes too.
  virtual void ForgetDocument(CLightDoc& /*doc*/) {}
};

// Installs the dialogs (not owned; null removes them).
void SetLightDialogs(ILightDialogs* dialogs);
ILightDialogs* GetLightDialogs();
// The question the viewer-file writers ask of a large texture, through the
// installed dialogs.
int AskLargeTexture(const CTexture& texture, int number, int count);

}  // namespace lgt
