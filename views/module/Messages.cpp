/*
 * Turns a kind number and a text into a message box. The kind picks a format and a box style from
 * a fixed table, the text takes the place of the format's %s, and the result is cut to the box's
 * length before it is shown. Texts can also come from a string table by id, which supplies the
 * caption too. Kinds are 1-based while the table is 0-based, so each lookup checks the range first
 * and then subtracts one.
 */
#include "views/module/Messages.h"

#include <map>

#include "platform/ui/MessageBox.h"

namespace {

using namespace orv;

constexpr size_t kMessageBuffer = 1024;  // with the terminating zero

struct MessageKind {
  // MsgText depends on the %s: without one its find would return npos and the replace would throw.
  const char* format;  // with one %s for the text
  unsigned style;
};

// Kinds 1 to 12.
const MessageKind kKinds[] = {
    {"%s を削除しますか？", MB_ICONQUESTION | MB_YESNO},
    {"%s への変更を保存しますか？", MB_ICONINFORMATION | MB_YESNOCANCEL},
    {"%s は既に存在します。\n上書きしますか？", MB_ICONWARNING | MB_YESNO},
    {"%s は既に使用しているので開けません。", MB_ICONWARNING | MB_OK},
    {"%s", MB_ICONWARNING | MB_YESNO},
    {"%s", MB_ICONWARNING | MB_OK},
    {"%s は読み込みでｴﾗｰが発生しました。", MB_ICONERROR | MB_OK},
    {"%s は書き込みでｴﾗｰが発生しました。", MB_ICONERROR | MB_OK},
    {"%s", MB_ICONERROR | MB_OK},
    {"%s は読み込めませんでした。", MB_ICONERROR | MB_OK},
    {"%s", MB_ICONINFORMATION | MB_OK},
    {"%s\n\n今すぐ別名で保存しますか？", MB_ICONERROR | MB_YESNO},
};

// Built on first use and then kept, so the returned reference stays valid between calls.
const std::map<int, std::string>& StringTable() {
  static const std::map<int, std::string> table = {
      {IDS_MODEL_DATA_ERROR,
       "ﾓﾃﾞﾙﾃﾞｰﾀにｴﾗｰが発生しました。\nﾓﾃﾞﾙﾃﾞｰﾀを別名で保存して\nｱﾌﾟﾘｹｰｼｮﾝを終了させることをお勧めします。"},
      {IDS_PARTS_DATA_ERROR,
       "部品ﾃﾞｰﾀにｴﾗｰが発生しました。\n部品ﾃﾞｰﾀを別名で保存して\nｱﾌﾟﾘｹｰｼｮﾝを終了させることをお勧めします。"},
      {IDS_LIGHT_DATA_ERROR,
       "照明ﾃﾞｰﾀにｴﾗｰが発生しました。\n照明ﾙﾃﾞｰﾀを別名で保存して\nｱﾌﾟﾘｹｰｼｮﾝを終了させることをお勧めします。"},
      {IDS_LIGHT_PREPARE_FAILED, "ﾓﾃﾞﾙﾞﾃﾞｰﾀは照明計算の準備ができませんでした。"},
      {IDS_DISK_FULL, "ﾃﾞｨｽｸ容量が不足しているので画像の保存ができませんでした。"},
      {IDS_MEMORY_SHORT, "ﾒﾓﾘが不足しているので画像のﾚﾝﾀﾞﾘﾝｸﾞができませんでした。"},
      {IDS_CLOSE_WHILE_SAVING, "画像の保存中はｳｨﾝﾄﾞｳを閉じることができません。"},
      {IDS_IMAGE_SAVING, "【画像保存中】 画像の保存中は操作を行わないでください。"},
      {IDS_IMAGE_SAVED, "【画像保存終了】 "},
      {IDS_CONFIRM_BREAK,
       "照明計算の強制終了を行います。\n強制終了を行うと計算が正常に反映されません。\n強制終了をおこないますか？"},
      {IDS_PRODUCT, "Vessaro"},
      {IDS_CALC_FINISHED, "照明計算が終了しました。"},
      {AFX_IDS_APP_TITLE, "Vessaro"},
  };
  return table;
}

// Cuts UTF-8 text to at most `limit` bytes without splitting a character.
std::string CutText(std::string text, size_t limit) {
  if (text.size() <= limit) {
    return text;
  }
  // text[end] is the first byte to be dropped. While it is a continuation byte (10xxxxxx) the cut
  // would fall inside a character, so it moves back to that character's lead byte. Two 3-byte
  // characters with a limit of 4 are cut at 3, which keeps the first one whole.
  size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
    --end;
  }
  text.resize(end);
  return text;
}

}  // namespace

std::string LoadModuleString(int id) {
  const auto& table = StringTable();
  const auto entry = table.find(id);
  return entry == table.end() ? std::string() : entry->second;
}

int ShowMsg(unsigned kind, const std::string& text) {
  if (kind < 1 || kind > std::size(kKinds)) {
    return 0;
  }
  return MessageBox(CutText(MsgText(kind, text), kMessageBuffer - 1), LoadModuleString(AFX_IDS_APP_TITLE),
                    kKinds[kind - 1].style);
}

// Only the format's own %s is replaced and the result is not scanned again, so a percent sign in a
// file name stays as it is.
std::string MsgText(unsigned kind, const std::string& text) {
  if (kind < 1 || kind > std::size(kKinds)) return text;
  std::string message = kKinds[kind - 1].format;
  message.replace(message.find("%s"), 2, text);
  return message;
}

// A negative kind becomes a huge unsigned number and fails the range check in ShowMsg.
int ShowMsgID(int kind, int id) { return ShowMsg(static_cast<unsigned>(kind), LoadModuleString(id)); }

int ShowMsg(unsigned kind, const std::string& text, const std::string& reason) {
  if (reason.empty() || kind < 1 || kind > std::size(kKinds)) return ShowMsg(kind, text);
  // The cut applies to the joined message, so an overlong one loses the end of the reason first.
  return MessageBox(CutText(MsgText(kind, text) + "\n\n" + reason, kMessageBuffer - 1),
                    LoadModuleString(AFX_IDS_APP_TITLE), kKinds[kind - 1].style);
}
