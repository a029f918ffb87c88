/*
 * Turns status codes and change steps into the Japanese texts shown for material and texture work.
 * Both writers pick the text table by surface kind, then pass the finished text to Show, which
 * stores it and raises the flag in one place.
 */
#include "light/doc/LgtStatus.h"

#include "light/doc/LightState.h"
#include "platform/io/FormatText.h"

namespace {

// The two tables below fill these fields by position, so a field added or moved here must be added
// or moved in both.
struct SetTexts {
  const char* prefix;
  const char* undone;
  const char* redone;
  const char* same;
  const char* nowhere;
  const char* changed;
  const char* changeUndone;
  const char* changeRedone;
};

constexpr SetTexts kMaterialTexts = {"【質感の設定】 ",
                                     "【質感の設定の取り消し】",
                                     "【質感の設定のやり直し】",
                                     "既に同じ質感が設定されています",
                                     "質感を設定できない場所です",
                                     "【質感の設定変更】",
                                     "【質感の設定変更の取り消し】",
                                     "【質感の設定変更のやり直し】"};
// The texture change texts lack the の before 取り消し, as the view shows them.
constexpr SetTexts kTextureTexts = {"【模様の設定】 ",
                                    "【模様の設定の取り消し】",
                                    "【模様の設定のやり直し】",
                                    "既に同じ模様が設定されています",
                                    "模様を設定できない場所です",
                                    "【模様の設定変更】",
                                    "【模様の設定変更取り消し】",
                                    "【模様の設定変更のやり直し】"};
constexpr char kNameFormat[] = "名前=%s  ";

// Any kind other than kMaterial gets the texture texts.
const SetTexts& TextsOf(SurfaceKind kind) { return kind == SurfaceKind::kMaterial ? kMaterialTexts : kTextureTexts; }

void Show(CLightState& state, std::string text) {
  state.info = std::move(text);
  state.infoChanged = 1;
}

}  // namespace

void WriteSetStatus(CLightState& state, SurfaceKind kind, int code, const std::string* name) {
  const SetTexts& texts = TextsOf(kind);
  switch (code) {
    case kStatusToolStart:
      Show(state, texts.prefix);
      break;
    case kStatusNamed:
      // For a material named Wood this gives 【質感の設定】 名前=Wood and two trailing spaces. A null name
      // leaves the part after the equals sign empty.
      Show(state, std::string(texts.prefix) + FormatText(kNameFormat, name != nullptr ? name->c_str() : ""));
      break;
    case kStatusToolEnd:
      // The empty text still raises infoChanged, so the old text is replaced.
      Show(state, "");
      break;
    case kStatusUndone:
      Show(state, texts.undone);
      break;
    case kStatusRedone:
      Show(state, texts.redone);
      break;
    case kStatusRefused:
      // The name itself is not shown; it only tells an item the panel already has from a place
      // that takes none.
      Show(state, std::string(texts.prefix) + (name != nullptr ? texts.same : texts.nowhere));
      break;
    // An unknown code, such as 3, leaves both the old text and the flag untouched.
    default:
      break;
  }
}

void WriteChangeStatus(CLightState& state, SurfaceKind kind, ChangeStep step) {
  const SetTexts& texts = TextsOf(kind);
  switch (step) {
    case ChangeStep::kDo:
      Show(state, texts.changed);
      break;
    case ChangeStep::kUndo:
      Show(state, texts.changeUndone);
      break;
    case ChangeStep::kRedo:
      Show(state, texts.changeRedone);
      break;
  }
}
