#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "core/geometry/pictures/Color.h"
#include "core/scene/render/camera/Camera.h"
#include "core/scene/render/context/GlLight.h"
#include "core/scene/render/context/TextureCache.h"
#include "platform/gl/GlContext.h"
#include "platform/gl/GlFormatSource.h"
#include "platform/gl/PixelFormat.h"

class CMaterial;
class CTexture;
class CElement;
class CStretchMap;

namespace orv {
class Accumulation;
}

// drawMode bits.
inline constexpr int kDrawDepthTest = 0x01;
inline constexpr int kDrawFilled = 0x02;  // otherwise outlines
inline constexpr int kDrawLighting = 0x04;
inline constexpr int kDrawNoCulling = 0x08;
inline constexpr int kDrawCullFront = 0x10;  // instead of back faces

// highlightMode bits, tested in this order.
inline constexpr int kHighlightSelected = 0x02;  // yellow; placement handles show all axes
inline constexpr int kHighlightDimmed = 0x04;    // olive, and GetDrawColor may answer dimColor
inline constexpr int kHighlightGray = 0x08;
// Any of them: the element draws in a highlight colour.
inline constexpr int kHighlightAny = kHighlightSelected | kHighlightDimmed | kHighlightGray;

// passMode values and the passes of SetBlendMode.
inline constexpr int kPassNone = 0;
inline constexpr int kPassOpaque = 1;
inline constexpr int kPassTransparent = 2;

// One OpenGL drawing target: its surface and context, the camera it is seen
// through, three fixed lights, and the display switches, draw mode, current
// material and texture that the elements' draw operations consult.
//
// The drawing operations (SetDrawMode, SetBlendMode, SetMaterial,
// SetTexture) run between BeginDraw and EndDraw, which make the context
// current; they do not make it current themselves, being called per element.
//
// The members that read a material or a texture (IsDrawPass, GetMtlAlpha,
// SetMaterial, SetTexture, ShareTexture) are defined beside the surfaces, in
// surface/SurfaceBinding.cpp: the context itself knows them only by name.
class CRC {
 public:
  static constexpr int kLightCount = 3;

  CRC();
  // An off-screen target of width x height pixels; CreateContext with the
  // bitmap kind makes its context.
  CRC(int width, int height);
  CRC(const CRC&) = delete;
  CRC& operator=(const CRC&) = delete;
  // Destroys the context before the surface it was made for.
  virtual ~CRC();

  // An off-screen target with its context made, or null when none can be made.
  static std::unique_ptr<CRC> CreateOffscreen(int width, int height);

  // The descriptor wanted for a pixel-format kind (1, 2 windows, 3 bitmap).
  PIXELFORMATDESCRIPTOR BuildPixelFormat(int type) const;
  // Chooses and sets a pixel format of the surface and makes the context:
  // the format number, -1 when the context cannot be made, 0 when no format
  // fits or the kind is invalid.
  int CreateContext(int flags);
  // Non-zero flag: makes the context current (1, or 0 when it cannot);
  // 0: releases it. 1 then.
  int MakeCurrent(int flag);
  // The initial GL state (draw mode 0, no pass, no material or texture
  // current), then the camera's preset view; 0 when the context cannot be
  // made current.
  int InitGL(int view);
  // The camera's size, the viewport, the projection and the view matrix; 0
  // when GL reports an error after the viewport or the projection.
  int SetViewport(int cx, int cy);
  // The projection matrix from the camera with its near and far planes.
  void SetProjection();
  // The modelview matrix from the camera's eye, target and up, written back
  // into the camera.
  void LookAt();
  // Starts a frame with no material or texture current: clears (unless the
  // frame starts from a picture the caller puts back over the whole of what
  // it draws), then applies the three lights and answers the last one's
  // result; -1 when the context cannot be made current. Kept textures the
  // last frame did not use are deleted.
  int BeginDraw(bool clear = true);
  // Finishes a frame and shows it: 1 after a successful swap. Without
  // present the frame only goes to GL, which draws it while the caller goes
  // on (another context's frame, say); Present then finishes and shows it.
  int EndDraw(bool present = true);
  // Waits for GL to finish the frame and shows it: 1 after a successful swap.
  int Present();

  void SetBackColor(const CColor& color);
  // Stores the bits and the matching highlightColor; returns the previous bits.
  int SetHighlight(int bits);
  // dimColor for dim non-zero while only the dimmed highlight is on,
  // otherwise highlightColor.
  CColor GetDrawColor(int dim) const;
  // Applies only the bits that change; returns the previous bits.
  int SetDrawMode(int bits);
  // Sets the transparency pass; 1 when one was set, 0 otherwise.
  int SetBlendMode(int pass);
  // Whether the material (null: the current one) is drawn in the current pass.
  bool IsDrawPass(const CMaterial* material = nullptr) const;
  // The alpha (0 to 255) of the current material in the transparent pass, else 255.
  int GetMtlAlpha() const;
  // Makes the material current and sets its GL material; 0 when it already is.
  // Within a pass (from SetBlendMode with a pass to the next SetBlendMode) the
  // GL material is not set again while GL still holds the same material's.
  int SetMaterial(CMaterial* material);
  // For drawing that sets GL material values itself: the next material is set
  // again in full.
  void ForgetAppliedMaterial() { appliedMaterial = nullptr; }
  // Makes the texture current and binds it when filled and textured; 0 when
  // it already is.
  int SetTexture(CTexture* texture);
  // Gives the texture the GL texture shared by this context, creating that
  // from the texture the first time (1); 0 for null and when it was shared.
  int ShareTexture(CTexture* texture);

  // Each sets its switch; 1 when it changed.
  int EnableSolid(int on);
  int EnableTexture(int on);
  int EnableTransparency(int on);
  // Records whether the surface has a stencil buffer; 1 when it changed.
  int EnableStencil(int on);
  // The GL state of one pass of the lighting engine's mirror drawing through
  // the stencil buffer: 0 plain, 1 marking mirrors, 2 reflecting, 3 drawing
  // the mirror surfaces, 4 and 5 only remembered. 0, leaving the state, when
  // the solid or the group switch is off (the pass becomes 0) or for an
  // unknown pass.
  int SetPass(int pass);

  // Puts the camera into a preset view (CCamera::SetView) and sets the
  // viewport again at its size; 0 when the preset is refused.
  int SetViewMode(int mode);
  // Shows what another context shows: its switches, a fresh GL state, its
  // camera with its viewport size, and its background.
  void CopySettings(const CRC& source);

  // The accumulation buffer of the context, made on first use; null without
  // a context.
  orv::Accumulation* GetAccumulation();

  std::unique_ptr<orv::GlContext> hglrc;
  std::unique_ptr<orv::GlFormatSource> dc;   // the surface, when this context made it
  orv::GlFormatSource* hdc = nullptr;        // the surface drawn on; dc or the view's
  CMaterial* currentMaterial = nullptr;      // not owned
  CTexture* currentTexture = nullptr;        // not owned
  std::array<CGlLight, kLightCount> lights;  // GL lights 0, 1 and 2
  CCamera camera;
  CColor backColor{0.0f, 0.0f, 0.0f};
  CColor highlightColor{0.0f, 0.0f, 0.0f};
  CColor dimColor = CColor::Gray50;
  void* reserved = nullptr;
  uint8_t solid = 0;
  uint8_t texturing = 0;
  uint8_t transparency = 0;
  uint8_t stencil = 0;  // the surface has a stencil buffer (the lighting engine's drawing asks)
  uint8_t group = 0;    // the lighting engine draws mirror groups
  int pass = 0;         // the mirror drawing's current pass
  uint8_t highlightMode = 0;
  uint8_t passMode = kPassNone;
  uint8_t textureBound = 0;  // 1 while SetTexture has bound a GL texture
  int drawMode = 0;
  unsigned int boundTexture = 0;   // GL name last bound by SetTexture
  unsigned int sharedTexture = 0;  // GL name kept by ShareTexture
  // Within a pass, the material whose values GL holds; null when unknown.
  const CMaterial* appliedMaterial = nullptr;
  bool inPass = false;
  // Frames begun on the context (BeginDraw calls): a view that keeps its
  // picture knows by it whether anything else drew on the surface since.
  uint64_t framesBegun = 0;
  // The width GL draws lines at between elements: the plain width, or that of
  // a CLineWidthRun while one lives.
  float runLineWidth = 1.0f;
  int* handleState = nullptr;  // the current tool's handle-state word
  // Set by the view that owns the context: which of a document's views it is,
  // and the view's display mode; saved view states are matched by the number.
  int viewNumber = 0;
  int viewMode = 0;
  // Set by the elements while they draw: the display state of what is being
  // drawn (3 hidden: polygons draw nothing), the element drawn last as the
  // current one (highlighted outlines dim the others), and the stretch map of
  // a part being resized with fixed ranges.
  uint8_t displayState = 0;
  CElement* currentElement = nullptr;
  const CStretchMap* stretchMap = nullptr;
  // The GL textures the context keeps from frame to frame.
  CTextureCache textureCache;
  // Set by the model engine's selection drawing: the picked part of the
  // selected element (a section's handle corner), drawn in the highlight.
  const void* selectedPart = nullptr;

 private:
  void SetDirectionalLights();
  // No material or texture is current. InitGL and BeginDraw start from
  // here: the material and texture of an earlier frame are not owned and may
  // be gone, and a field left from a former GL context would make the next
  // setter skip GL calls the new one needs.
  void ForgetCurrent();
  // Unbinds the GL texture and forgets which one SetTexture bound.
  void UnbindTexture();
  // Sets the material's GL values unless, within a pass, GL holds them already.
  void ApplyMaterial(CMaterial* material);
  // The current texture, unless it is dead.
  bool HasLiveTexture() const;

  std::unique_ptr<orv::Accumulation> m_accumulation;
};
