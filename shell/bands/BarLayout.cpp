/*
 * Holds the stored layout of the menus and tool bars as constant tables and expands it, at the
 * first request, into the entries that callers read. Row arrays list the placements of each band
 * or page, while a separate table gives the texts and picture shared by a tool name. A single
 * function-local Layout joins the two: it indexes the texts by name first, then walks the bands,
 * fills in captions, tips, descriptions and pictures, and keeps the derived strings. Callers get
 * spans into that object, so nothing is rebuilt or changed after the first call. Bands refer to
 * one another by name alone, through the `opens` text of a drop-down placement.
 */
#include "shell/bands/BarLayout.h"

#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "shell/bands/ToolKeys.h"

namespace {

// Short names for the kinds, so that a table row fits on a line. kButton is also the default kind
// of a Row, which is why a plain button needs no more than its name and ToolID.
constexpr BarToolKind kButton = BarToolKind::Button;
constexpr BarToolKind kDrop = BarToolKind::DropDown;
constexpr BarToolKind kCombo = BarToolKind::Combo;
constexpr BarToolKind kText = BarToolKind::Text;
constexpr BarToolKind kLabel = BarToolKind::Label;

// One placement as stored: name, ToolID, kind, the band it opens and, where
// the placement has its own, the caption (labels and unnamed menu entries).
struct Row {
  // Key into the text tables, and the name by which a placement is found again. It may be empty
  // for an entry that brings its own caption; such an entry cannot be told from its unnamed
  // neighbours by name.
  std::string_view name;
  // Stored with the placement, not with the name, so one name may carry different IDs: `KvvPagPrp`
  // is 62200 on its viewer page and 61301 among the tools in no band. `new`, on the other hand, is
  // 11100 in both the tool bar and the file menu.
  std::int32_t id;
  // The kind also belongs to the placement. `MdlClm` is a drop-down in the modelling menu and a
  // button on the column page, yet both take the same row of kTexts.
  BarToolKind kind = kButton;
  // Has to match the name of a band in kBands exactly, because the link is made by text and not by
  // the order or position of the bands.
  std::string_view opens = {};
  // Wins over the caption in the text tables when it is not empty. This lets `LblAgl` read "角度" on
  // the measuring page and "ｽﾑｰｽ角" on the parts editing page.
  std::string_view caption = {};
};

// The two spacers may be repeated within a page, since they are never looked up for texts. Their
// names are what Expand and IsSpacer compare with, so a rename here carries through to both.
constexpr Row kBlank{"Blank", kSpacerToolId, kLabel};
constexpr Row kSeparator{"Separator", kSpacerToolId, kLabel};

// The texts and picture of a tool name, shared by its placements. An empty
// tip is the caption without its access key and ellipsis.
struct Text {
  // A full tool name in kTexts, but a prefix in kFieldTexts; FindText treats the two tables
  // differently.
  std::string_view name;
  std::string_view caption;
  // Empty in the rows of both tables, so the tips shown come from PlainCaption. A text put here
  // would replace the derived tip for the placements of that name.
  std::string_view tip;
  std::string_view description;
  // The name of a picture, not of a tool: `save` and `saveas` share one, and so do the six
  // elevation views.
  std::string_view icon;
};

// The order of the rows has no effect, as they are reached through a map, but a name should stand
// here once: the first row would win over a later one. The letter after `&` is the access key,
// which needs to differ just within one menu. `MdlCelSpc` and `MdlCelStp` can both use S because
// they stand in different menus. A trailing "..." stays in the caption and is dropped from the
// tip.
constexpr Text kTexts[] = {
    // Files and the program.
    {"new", "新規作成(&N)", "", "新しいﾓﾃﾞﾙを作成します", "new"},
    {"EdtNew", "部品の読み込み(&E)...", "", "部品を読み込んで部品編集を始めます", "import"},
    {"open", "開く(&O)...", "", "保存したﾌｧｲﾙを開きます", "open"},
    {"save", "上書き保存(&S)", "", "作業中のﾌｧｲﾙを上書きして保存します", "save"},
    {"saveas", "名前をつけて保存(&A)...", "", "作業中のﾌｧｲﾙに名前をつけて保存します", "save"},
    {"saveall", "全て保存(&V)", "", "開いている全てのﾌｧｲﾙを保存します", "saveall"},
    {"MdlSavStg", "ｽﾃｰｼﾞとして保存(&W)...", "", "ﾓﾃﾞﾙを部品を置くｽﾃｰｼﾞとして保存します", "stage"},
    {"print", "印刷(&P)...", "", "作業中のﾋﾞｭｰを印刷します", "print"},
    {"EnvPrp", "環境設定(&R)...", "", "ﾌﾟﾛｸﾞﾗﾑの環境を設定します", "settings"},
    {"IniEnv", "環境の初期化(&I)", "", "環境設定を最初の状態に戻します", "reset"},
    {"exit", "終了(&X)", "", "ﾌﾟﾛｸﾞﾗﾑを終了します", "exit"},
    // Editing.
    {"Select", "選択(&S)", "", "要素を選択します", "select"},
    {"UnSelect", "選択解除(&U)", "", "要素の選択を解除します", "unselect"},
    {"Delete", "削除(&D)", "", "選択した要素を削除します", "delete"},
    {"Undo", "元に戻す(&Z)", "", "直前の操作を取り消します", "undo"},
    {"Redo", "やり直し(&Y)", "", "取り消した操作をやり直します", "redo"},
    // Camera and display.
    {"CamRotObt", "回転(&R)", "", "注視点を中心に視点を回転します", "orbit"},
    {"CamRotWlk", "見回し(&W)", "", "視点の位置から見回します", "walk"},
    {"CamMovSft", "平行移動(&S)", "", "視点を上下左右に移動します", "pan"},
    {"CamMovGo", "前後移動(&G)", "", "視点を前後に移動します", "forward"},
    {"CamZomIn", "拡大(&I)", "", "表示を拡大します", "zoomin"},
    {"CamZomOut", "縮小(&O)", "", "表示を縮小します", "zoomout"},
    {"CamSnp", "全体表示(&A)", "", "ﾓﾃﾞﾙ全体が見えるように表示します", "fit"},
    {"CamPrj", "投影方法(&P)", "", "投影方法と視点の向きを選びます", "projection"},
    {"CamSav", "視点の保存(&V)", "", "現在の視点を保存します", "camsave"},
    {"CamPrp", "ｶﾒﾗの設定(&C)...", "", "ｶﾒﾗの位置と画角を設定します", "camera"},
    {"MltViw", "ﾏﾙﾁﾋﾞｭｰ(&M)", "", "ﾋﾞｭｰの分割方法を選びます", "multiview"},
    {"DspShd", "陰影表示(&H)", "", "面に陰影をつけて表示します", "shade"},
    {"DspTxt", "ﾃｸｽﾁｬ表示(&T)", "", "ﾃｸｽﾁｬを貼って表示します", "texture"},
    {"DspTrn", "透過表示(&N)", "", "面を透かして表示します", "transparent"},
    {"DspBak", "背景表示(&B)", "", "背景を表示します", "background"},
    {"ViwMod1", "平行投影(&O)", "", "平行投影で表示します", "parallel"},
    {"ViwMod2", "透視投影(&P)", "", "透視投影で表示します", "perspective"},
    {"ViwMod3", "上面図(&U)", "", "上から見た図を表示します", "elevation"},
    {"ViwMod4", "下面図(&D)", "", "下から見た図を表示します", "elevation"},
    {"ViwMod5", "左面図(&L)", "", "左から見た図を表示します", "elevation"},
    {"ViwMod6", "右面図(&R)", "", "右から見た図を表示します", "elevation"},
    {"ViwMod7", "正面図(&F)", "", "正面から見た図を表示します", "elevation"},
    {"ViwMod8", "背面図(&B)", "", "背面から見た図を表示します", "elevation"},
    {"MltViw1", "分割なし(&1)", "", "ﾋﾞｭｰを分割せずに表示します", "MltViw1"},
    {"MltViw2", "左右二分割(&2)", "", "ﾋﾞｭｰを左右に二分割します", "MltViw2"},
    {"MltViw3", "上下二分割(&3)", "", "ﾋﾞｭｰを上下に二分割します", "MltViw3"},
    {"MltViw4", "左右三分割(&4)", "", "ﾋﾞｭｰを左右に三分割します", "MltViw4"},
    {"MltViw5", "上下三分割(&5)", "", "ﾋﾞｭｰを上下に三分割します", "MltViw5"},
    {"MltViw6", "四分割(&6)", "", "ﾋﾞｭｰを四分割します", "MltViw6"},
    // Modelling: walls, columns, beams, openings.
    {"MdlWal", "壁(&W)", "", "壁を作成します", "wall"},
    {"MdlWalSel", "壁の選択(&S)", "", "壁を選択します", "select"},
    {"MdlWalDrw", "壁の作成(&W)", "", "始点と終点を指定して壁を作成します", "wall"},
    {"MdlWalPly", "連続した壁(&P)", "", "連続した壁を作成します", "wallpoly"},
    {"MdlWalRct", "四角形の壁(&R)", "", "四角形に囲む壁を作成します", "wallrect"},
    {"MdlWalDef", "壁の既定値(&D)...", "", "新しく作る壁の厚さと高さを設定します", "defaults"},
    {"MdlWalAtv", "壁の設定(&A)...", "", "選択した壁を設定します", "attributes"},
    {"MdlClm", "柱(&C)", "", "柱を作成します", "column"},
    {"MdlClmSel", "柱の選択(&S)", "", "柱を選択します", "select"},
    {"MdlClmDef", "柱の既定値(&D)...", "", "新しく作る柱の大きさを設定します", "defaults"},
    {"MdlClmAtv", "柱の設定(&A)...", "", "選択した柱を設定します", "attributes"},
    {"MdlBem", "梁(&B)", "", "梁を作成します", "beam"},
    {"MdlBemSel", "梁の選択(&S)", "", "梁を選択します", "select"},
    {"MdlBemHor", "横の梁(&H)", "", "横方向の梁を作成します", "beam"},
    {"MdlBemVer", "縦の梁(&V)", "", "縦方向の梁を作成します", "beam"},
    {"MdlBemDef", "梁の既定値(&D)...", "", "新しく作る梁の大きさを設定します", "defaults"},
    {"MdlBemAtv", "梁の設定(&A)...", "", "選択した梁を設定します", "attributes"},
    {"MdlDrw", "面の加工(&D)", "", "壁や床の面に開口を作ります", "holerect"},
    {"MdlDrwSel", "開口の選択(&S)", "", "面の開口を選択します", "select"},
    {"MdlDrwRct", "四角形の開口(&R)", "", "四角形の開口を作ります", "holerect"},
    {"MdlDrwCir", "円形の開口(&C)", "", "円形の開口を作ります", "holecircle"},
    {"MdlDrwPly", "多角形の開口(&P)", "", "多角形の開口を作ります", "holepoly"},
    {"MdlDrwThr", "貫通する開口(&T)", "", "壁を貫通する開口を作ります", "holerect"},
    {"MdlDrwDef", "面の加工の既定値(&D)...", "", "新しく作る開口の大きさを設定します", "defaults"},
    // Modelling: ceilings and floors, reference lines, measures.
    {"MdlRom", "天井と床(&F)", "", "天井と床を作成します", "floor"},
    {"MdlRomSel", "天井と床の選択(&S)", "", "天井か床と、その断面の編集線を選択します", "select"},
    {"MdlEdgAdd", "編集線の追加(&A)", "", "段差面に編集線を、織り上げ面に編集枠を追加します", "vertex"},
    {"MdlEdgDir", "編集の向き(&E)", "", "編集線のドラッグで位置と高さのどちらを変えるかを切り替えます", "vertex"},
    {"MdlRomFlr", "床(&F)", "", "共通の床の断面を選択します", "floor"},
    {"MdlRomCel", "天井(&C)", "", "共通の天井の断面を選択します", "ceiling"},
    {"MdlRomDef", "天井と床の既定値(&D)...", "", "新しく作る天井と床を設定します", "defaults"},
    {"MdlRomAtv", "断面の形(&K)", "", "天井の断面の形を選びます", "ceilingshape"},
    {"MdlRomIcn", "天井の形(&I)", "", "選択した天井の形を表示します", "ceiling"},
    {"MdlCel", "断面の形(&K)", "", "天井の断面の形を選びます", "ceilingshape"},
    {"MdlCelEvn", "平面(&P)", "", "平らな天井にします", "ceilingshape"},
    {"MdlCelZig", "段差面(&Z)", "", "段差のある天井にします", "ceilingshape"},
    {"MdlCelUne", "織り上げ面(&U)", "", "中央を折り上げた天井にします", "ceilingshape"},
    {"MdlCelSpc", "特殊な面(&S)", "", "特殊な形の天井を選びます", "ceilingshape"},
    {"MdlCelRof", "台形状の面(&R)", "", "台形状の天井にします", "ceilingshape"},
    {"MdlCelStp", "階段状の面(&S)", "", "階段状の天井にします", "ceilingshape"},
    {"MdlCelDom", "ｳﾞｫｰﾙﾄ状の面(&D)", "", "ｳﾞｫｰﾙﾄ状の天井にします", "ceilingshape"},
    {"MdlAxs", "基準線(&A)", "", "基準線を作成します", "axis"},
    {"MdlAxsSel", "基準線の選択(&S)", "", "基準線を選択します", "select"},
    {"AxsAddX", "X方向の基準線(&X)", "", "X方向の基準線を追加します", "axis"},
    {"AxsAddY", "Y方向の基準線(&Y)", "", "Y方向の基準線を追加します", "axis"},
    {"AxsAddFre", "自由な基準線(&F)", "", "任意の向きの基準線を追加します", "axis"},
    {"AxsMov", "基準線の移動(&M)", "", "選択した基準線を移動します", "axismove"},
    {"AxsMovX", "X方向に移動(&X)", "", "基準線をX方向に移動します", "axismove"},
    {"AxsMovY", "Y方向に移動(&Y)", "", "基準線をY方向に移動します", "axismove"},
    {"AxsMovFre", "自由に移動(&F)", "", "基準線を任意の位置に移動します", "axismove"},
    {"MdlMsr", "寸法(&M)", "", "寸法と角度を測ります", "measure"},
    {"MsrAxsDel", "寸法の消去(&D)", "", "表示した寸法を消去します", "measure"},
    {"MsrAxsSel", "基準線の寸法(&A)", "", "基準線の間の寸法を測ります", "measure"},
    {"MsrTgtSel", "要素の寸法(&T)", "", "選択した要素の寸法を測ります", "measure"},
    {"ValMsr", "寸法", "", "寸法を入力します", "combo"},
    {"EntMsr", "寸法の確定", "", "入力した寸法を確定します", "enter"},
    {"ValAgl", "角度", "", "角度を入力します", "combo"},
    // Modelling: input settings and lighting.
    {"MdlEnv", "環境設定(&E)", "", "入力の方法を設定します", "grid"},
    {"GrdX", "X方向にｽﾅｯﾌﾟ(&X)", "", "X方向のｸﾞﾘｯﾄﾞにｽﾅｯﾌﾟします", "grid"},
    {"GrdY", "Y方向にｽﾅｯﾌﾟ(&Y)", "", "Y方向のｸﾞﾘｯﾄﾞにｽﾅｯﾌﾟします", "grid"},
    {"GrdFre", "ｽﾅｯﾌﾟしない(&F)", "", "ｸﾞﾘｯﾄﾞにｽﾅｯﾌﾟしません", "grid"},
    {"GrdWal", "壁にｽﾅｯﾌﾟ(&W)", "", "壁の端と中心にｽﾅｯﾌﾟします", "grid"},
    {"GrdPol", "極座標入力(&P)", "", "長さと角度で位置を入力します", "polar"},
    {"DspImg", "下絵の表示(&I)", "", "下絵を表示します", "image"},
    {"FlrTrn", "床の透過(&T)", "", "床を透かして表示します", "transparent"},
    {"MdlEnvDef", "入力の設定(&E)...", "", "ｸﾞﾘｯﾄﾞと入力の方法を設定します", "settings"},
    {"MdlLgt", "照明計算(&L)", "", "ﾓﾃﾞﾙから照明計算を始めます", "light"},
    {"MdlLgtWiz", "照明計算ｳｨｻﾞｰﾄﾞ(&W)...", "", "手順に沿って照明計算を準備します", "wizard"},
    // Parts editing.
    {"EdtAtcWiz", "設置面ｳｨｻﾞｰﾄﾞ(&W)...", "", "手順に沿って設置面を設定します", "wizard"},
    {"EdtAtcSel", "設置面の選択(&S)", "", "部品の設置面を選択します", "select"},
    {"EdtAtcAut", "自動設定(&A)", "", "設置面を自動で設定します", "attach"},
    {"EdtAtcFix", "固定(&F)", "", "設置面を固定します", "attach"},
    {"EdtAtcMax", "最大の面(&M)", "", "最も大きい面を設置面にします", "attach"},
    {"ValAtc", "位置", "", "設置面の位置を入力します", "field"},
    {"EntAtc", "位置の確定", "", "入力した位置を確定します", "enter"},
    {"EdtStcSel", "固定領域の選択(&S)", "", "固定領域を選択します", "select"},
    {"EdtStcAddX", "X方向の固定領域(&X)", "", "X方向の固定領域を追加します", "fixedarea"},
    {"EdtStcAddY", "Y方向の固定領域(&Y)", "", "Y方向の固定領域を追加します", "fixedarea"},
    {"EdtStcAddZ", "Z方向の固定領域(&Z)", "", "Z方向の固定領域を追加します", "fixedarea"},
    {"ValStc", "位置", "", "固定領域の位置を入力します", "field"},
    {"EntStc", "位置の確定", "", "入力した位置を確定します", "enter"},
    {"EdtSizSel", "変形(&S)", "", "部品の大きさを変えます", "resize"},
    {"ValSX", "幅", "", "部品の幅を入力します", "field"},
    {"ValSY", "奥行", "", "部品の奥行を入力します", "field"},
    {"ValSZ", "高さ", "", "部品の高さを入力します", "field"},
    {"EntSiz", "大きさの確定", "", "入力した大きさを確定します", "enter"},
    {"EdtMovSel", "移動(&M)", "", "部品を移動します", "pan"},
    {"ValPX", "X", "", "X方向の位置を入力します", "field"},
    {"ValPY", "Y", "", "Y方向の位置を入力します", "field"},
    {"ValPZ", "Z", "", "Z方向の位置を入力します", "field"},
    {"EntPos", "位置の確定", "", "入力した位置を確定します", "enter"},
    {"EdtRotSel", "回転(&R)", "", "部品を回転します", "orbit"},
    {"ValHor", "水平", "", "水平方向の角度を入力します", "field"},
    {"ValVer", "鉛直", "", "鉛直方向の角度を入力します", "field"},
    {"ValRot", "回転", "", "回転の角度を入力します", "field"},
    {"EntAgl", "角度の確定", "", "入力した角度を確定します", "enter"},
    {"EdtSrfSel", "面の選択(&S)", "", "部品の面を選択します", "select"},
    {"EdtSrfPrp", "面の設定(&P)...", "", "選択した面の質感を設定します", "attributes"},
    {"EdtPgnSel", "ﾎﾟﾘｺﾞﾝの選択(&G)", "", "ﾎﾟﾘｺﾞﾝを選択します", "select"},
    {"EdtPgnRvs", "裏返し(&R)", "", "選択したﾎﾟﾘｺﾞﾝを裏返します", "flip"},
    {"EdtPgnSmt", "ｽﾑｰｽ(&M)", "", "選択したﾎﾟﾘｺﾞﾝを滑らかに表示します", "smooth"},
    {"EdtPgnFlt", "ﾌﾗｯﾄ(&F)", "", "選択したﾎﾟﾘｺﾞﾝを平らに表示します", "flat"},
    {"EdtSmtAgl", "ｽﾑｰｽ角", "", "滑らかにつなぐ角度を選びます", "combo"},
    // Lighting.
    {"ClcClr", "計算の初期化", "", "照明計算の結果を消去します", "clear"},
    {"ClcStt", "計算の開始", "", "照明計算を始めます", "start"},
    {"ClcCnt", "計算の継続", "", "中断した照明計算を続けます", "continue"},
    {"ClcStp", "一回計算", "", "照明計算を1ｽﾃｯﾌﾟだけ進めます", "step"},
    {"ClcPas", "計算の中断", "", "照明計算を一時停止します", "pause"},
    {"ClcBrk", "計算の終了", "", "照明計算を中止します", "stop"},
    {"LgtCtl", "調光ﾊﾟﾈﾙを開く", "", "光源の明るさと色を調整します", "light"},
    {"LgtPrp", "照明計算の設定", "", "照明計算の方法を設定します", "settings"},
    {"DspTyp", "調整の対象", "", "明るさの調整の対象を選びます", "combo"},
    {"DspBrt", "明るさの調節", "", "明るさを調整します", "brightness"},
    {"DspCnt", "ｺﾝﾄﾗｽﾄの調節", "", "ｺﾝﾄﾗｽﾄを調整します", "contrast"},
    {"DspGma", "ｶﾞﾝﾏ補正の調節", "", "ｶﾞﾝﾏを調整します", "gamma"},
    {"DspAmb", "周囲光の調節", "", "周囲光を調整します", "ambient"},
    {"DspUp", "値を大きくする", "", "選んだ値を上げます", "up"},
    {"DspDwn", "値を小さくする", "", "選んだ値を下げます", "down"},
    {"AmbSwt", "周囲光を加える", "", "周囲光の有無を切り替えます", "ambient"},
    {"BrtAdj", "明るさを調節する", "", "明るさを自動で調整します", "brightness"},
    {"ColTyp", "色の対象", "", "色の調整の対象を選びます", "combo"},
    {"RedUp", "赤を強く", "", "赤を強くします", "up"},
    {"RedDwn", "赤を弱く", "", "赤を弱くします", "down"},
    {"GrnUp", "緑を強く", "", "緑を強くします", "up"},
    {"GrnDwn", "緑を弱く", "", "緑を弱くします", "down"},
    {"BleUp", "青を強く", "", "青を強くします", "up"},
    {"BleDwn", "青を弱く", "", "青を弱くします", "down"},
    {"DspPrp", "表示の設定", "", "照明計算の表示を設定します", "settings"},
    {"BrtUp", "明るく", "", "表示を明るくします", "brightness"},
    {"BrtDwn", "暗く", "", "表示を暗くします", "brightness"},
    {"CntUp", "ｺﾝﾄﾗｽﾄを強く", "", "ｺﾝﾄﾗｽﾄを強くします", "contrast"},
    {"CntDwn", "ｺﾝﾄﾗｽﾄを弱く", "", "ｺﾝﾄﾗｽﾄを弱くします", "contrast"},
    {"ColPrp", "色の設定(&O)...", "", "表示の色合いを設定します", "settings"},
    {"LgtCnv", "ﾋﾞｭｰｱｰ変換", "", "照明計算の結果をﾋﾞｭｰｱｰﾌｧｲﾙに変換します", "convert"},
    {"LgtCnvPrp", "ﾋﾞｭｰｱｰ変換の設定", "", "ﾋﾞｭｰｱｰ変換の方法を設定します", "settings"},
    // The viewer.
    {"KvvWlk", "ｳｫｰｸｽﾙｰ", "", "歩くように視点を動かします", "walk"},
    {"KvvRot", "回転", "", "視点を回転します", "orbit"},
    {"KvvZom", "ｽﾞｰﾑ", "", "表示を拡大縮小します", "zoomin"},
    {"KvvHig", "高さの切り替え", "", "視点の高さを変えます", "height"},
    {"KvvPrp", "設定", "", "視点を設定します", "camera"},
    {"KvvMen", "ﾒﾆｭｰ表示", "", "ﾋﾞｭｰｱｰのﾒﾆｭｰを表示します", "menu"},
    {"KvvIE", "ﾌﾞﾗｳｻﾞで表示(&B)", "", "ﾋﾞｭｰｱｰﾌｧｲﾙをﾌﾞﾗｳｻﾞで表示します", "browser"},
    {"KvvPagPrp", "ﾍﾟｰｼﾞ設定", "", "ﾍﾟｰｼﾞの表示を設定します", "settings"},
    // Windows and help.
    {"上下に並べて表示", "上下に並べて表示(&H)", "", "ｳｨﾝﾄﾞｳを上下に並べます", "tilehorizontal"},
    {"左右に並べて表示", "左右に並べて表示(&V)", "", "ｳｨﾝﾄﾞｳを左右に並べます", "tilevertical"},
    {"重ねて表示", "重ねて表示(&M)", "", "ｳｨﾝﾄﾞｳを重ねて表示します", "cascade"},
    {"ｱｲｺﾝの整列", "ｱｲｺﾝの整列(&I)", "", "ｱｲｺﾝを整列します", "arrange"},
    {"miHContents", "ﾍﾙﾌﾟ(&H)", "", "ﾍﾙﾌﾟを表示します", "help"},
    {"miHAbout", "ﾊﾞｰｼﾞｮﾝ情報(&A)", "", "ﾊﾞｰｼﾞｮﾝ情報を表示します", "about"},
    // The menu-bar entries of the document kinds.
    {"Model", "ﾓﾃﾞﾘﾝｸﾞ(&M)", "", "ﾓﾃﾞﾘﾝｸﾞのﾒﾆｭｰです", "menu"},
    {"Edit", "部品編集(&P)", "", "部品編集のﾒﾆｭｰです", "menu"},
    {"Light", "照明計算(&L)", "", "照明計算のﾒﾆｭｰです", "menu"},
    {"Kvv", "ﾋﾞｭｰｱｰ(&V)", "", "ﾋﾞｭｰｱｰのﾒﾆｭｰです", "menu"},
};

// Texts of the names that stand on several pages with other meanings: the
// value fields, their entry buttons and the labels.
constexpr Text kFieldTexts[] = {
    {"Val", "値", "", "値を入力します", "field"},
    {"Ent", "確定", "", "入力した値を確定します", "enter"},
    {"Lbl", "", "", "", "label"},
};

// Repeats names and ToolIDs of the file and edit menus. The placements are separate entries, so
// adding a tool here does not add it to a menu, nor the other way round.
constexpr Row kStandard[] = {{"new", 11100},   {"open", 11101},   {"save", 11102},     {"saveall", 11103},
                             {"print", 11104}, {"Select", 12100}, {"UnSelect", 12101}, {"Delete", 12102},
                             {"Undo", 12103},  {"Redo", 12104}};
// Rows are expanded in the order written, so their order here is the order of the band's entries.
// `EdtNew`, `saveas`, `MdlSavStg`, `EnvPrp`, `IniEnv` and `exit` have no counterpart in the
// standard tool bar.
constexpr Row kMnuFile[] = {{"new", 11100},    {"EdtNew", 11110},  {"open", 11101},      {"save", 11102},
                            {"saveas", 11111}, {"saveall", 11103}, {"MdlSavStg", 11107}, {"print", 11104},
                            {"EnvPrp", 11105}, {"IniEnv", 11106},  {"exit", 11199}};
constexpr Row kMnuEdit[] = {
    {"Select", 12100}, {"UnSelect", 12101}, {"Delete", 12102}, {"Undo", 12103}, {"Redo", 12104}};
// The camera tools of the Cam bar and the view menu.
constexpr Row kCamTools[] = {{"CamRotObt", 21101},
                             {"CamRotWlk", 21102},
                             {"CamMovSft", 21111},
                             {"CamMovGo", 21112},
                             {"CamZomIn", 21120},
                             {"CamSnp", 21130},
                             {"CamPrj", 21140, kDrop, "CamPrj"},
                             {"CamSav", 21150},
                             {"CamPrp", 21160},
                             {"MltViw", 21200, kDrop, "MltViw"},
                             {"DspShd", 21210},
                             {"DspTxt", 21220},
                             {"DspTrn", 21230},
                             {"DspBak", 21240}};
// The unnamed rows carry their own captions and get the picture `menu`. The entries for the
// document kinds are named instead, so that they can be addressed, and take caption and picture
// from kTexts. `Model`, `Edit`, `Light` and `Kvv` are also the names of tool bars in kBands; tool
// names and band names are separate, so this does not clash.
constexpr Row kMnuMain[] = {{"", 1000, kDrop, "mnuFile", "ﾌｧｲﾙ(&F)"}, {"", 2000, kDrop, "mnuEdit", "編集(&E)"},
                            {"", 3000, kDrop, "mnuView", "表示(&D)"}, {"Model", 4000, kDrop, "mnuModel"},
                            {"Edit", 5000, kDrop, "mnuParts"},        {"Light", 6000, kDrop, "mnuLight"},
                            {"Kvv", 7000, kDrop, "mnuKvv"},           {"", 8000, kDrop, "mnuWindow", "ｳｨﾝﾄﾞｳ(&W)"},
                            {"", 9000, kDrop, "mnuHelp", "ﾍﾙﾌﾟ(&H)"}};
// These names are the Japanese texts themselves, so the keys in kTexts must match them character
// for character, half-width kana included. The caption there adds the access key.
constexpr Row kMnuWindow[] = {
    {"上下に並べて表示", 81100}, {"左右に並べて表示", 81101}, {"重ねて表示", 81102}, {"ｱｲｺﾝの整列", 81103}};
// The ToolIDs run from 1 to 8 and equal the digit that ends the name, unlike the five-digit IDs
// used by the other view tools.
constexpr Row kCamPrj[] = {{"ViwMod1", 1}, {"ViwMod2", 2}, {"ViwMod3", 3}, {"ViwMod4", 4},
                           {"ViwMod5", 5}, {"ViwMod6", 6}, {"ViwMod7", 7}, {"ViwMod8", 8}};
// Opened from two places: `MdlRomAtv` on the ceiling and floor page and `MdlCel` in its menu. A
// change to these rows shows in both. The last row leads on to a nested drop-down band.
constexpr Row kMdlCel[] = {
    {"MdlCelEvn", 35202}, {"MdlCelZig", 35203}, {"MdlCelUne", 35204}, {"MdlCelSpc", 35205, kDrop, "MdlCelSpc"}};
constexpr Row kMltViw[] = {{"MltViw1", 21201}, {"MltViw2", 21202}, {"MltViw3", 21203},
                           {"MltViw4", 20204}, {"MltViw5", 20206}, {"MltViw6", 20205}};

// The position labels begin with an ideographic space.
constexpr std::string_view kStart = "開始点";
// Shared by the wall, opening and reference line pages, where it heads the second pair of fields,
// `Val2` and `Val3`.
constexpr std::string_view kEnd = "終了点";
// The leading space is part of the caption and PlainCaption does not trim it, so the tip of such a
// label begins with it too.
constexpr std::string_view kPosition = "　位置";

// The spacer fills the button group up to seven placements: four tools, one `Blank`, two tools,
// and then the separator. The column, beam, opening and reference line pages are filled to the
// same count, so the separator is their eighth placement too. Adding a button here means taking
// out a `Blank` to keep that. After the separator, `Val0` and `Val1` follow the start label,
// `Val2` and `Val3` the end label, and `Ent` closes the row.
constexpr Row kModelWall[] = {{"MdlWalSel", 31000},
                              {"MdlWalDrw", 31100},
                              {"MdlWalPly", 31101},
                              {"MdlWalRct", 31102},
                              kBlank,
                              {"MdlWalDef", 31700},
                              {"MdlWalAtv", 31200},
                              kSeparator,
                              {"Lbl0", 31900, kLabel, {}, kStart},
                              {"Val0", 31800, kText},
                              {"Val1", 31801, kText},
                              {"Lbl1", 31901, kLabel, {}, kEnd},
                              {"Val2", 31802, kText},
                              {"Val3", 31803, kText},
                              {"Ent", 31809}};
// Two tools, three spacers and two tools make the same seven placements as on the wall page, so
// the default and attribute buttons stay in sixth and seventh place when the page changes. The
// position has two fields under one label.
constexpr Row kModelColumn[] = {{"MdlClmSel", 32000},
                                {"MdlClm", 32100},
                                kBlank,
                                kBlank,
                                kBlank,
                                {"MdlClmDef", 32400},
                                {"MdlClmAtv", 32200},
                                kSeparator,
                                {"Lbl0", 32900, kLabel, {}, kPosition},
                                {"Val0", 32800, kText},
                                {"Val1", 32801, kText},
                                {"Ent", 32809}};
// Three tools and two spacers come before the default and attribute buttons, again seven in all.
// The two fields have a label each, so `Val1` is the height here and not the second half of a
// position as on the column page. The meaning of a numbered field depends on its page.
constexpr Row kModelBeam[] = {{"MdlBemSel", 33000},
                              {"MdlBemHor", 33100},
                              {"MdlBemVer", 33101},
                              kBlank,
                              kBlank,
                              {"MdlBemDef", 33300},
                              {"MdlBemAtv", 33200},
                              kSeparator,
                              {"Lbl0", 33900, kLabel, {}, kPosition},
                              {"Val0", 33800, kText},
                              {"Lbl1", 33901, kLabel, {}, "高さ"},
                              {"Val1", 33801, kText},
                              {"Ent", 33809}};
// Has six tools, so the one spacer stands after the default button, which keeps its sixth place.
// The fields follow the wall page: two for the start point, two for the end point.
constexpr Row kModelOpening[] = {{"MdlDrwSel", 34000},
                                 {"MdlDrwRct", 34100},
                                 {"MdlDrwCir", 34101},
                                 {"MdlDrwPly", 34102},
                                 {"MdlDrwThr", 34103},
                                 {"MdlDrwDef", 34200},
                                 kBlank,
                                 kSeparator,
                                 {"Lbl0", 34900, kLabel, {}, kStart},
                                 {"Val0", 34800, kText},
                                 {"Val1", 34801, kText},
                                 {"Lbl1", 34901, kLabel, {}, kEnd},
                                 {"Val2", 34802, kText},
                                 {"Val3", 34803, kText},
                                 {"Ent", 34809}};
// Eight tools stand before the separator, one more than on the wall page, so no spacer is used.
// `MdlRomAtv` is a drop-down here and opens the band `MdlCel`, the same one the menu reaches
// through an entry of that name.
constexpr Row kModelRoom[] = {{"MdlRomSel", 35000},
                              {"MdlEdgAdd", 35100},
                              {"MdlEdgDir", 35101},
                              {"MdlRomFlr", 35102},
                              {"MdlRomCel", 35103},
                              {"MdlRomDef", 35700},
                              {"MdlRomAtv", 35200, kDrop, "MdlCel"},
                              {"MdlRomIcn", 35201},
                              kSeparator,
                              {"Lbl0", 35900, kLabel, {}, kPosition},
                              {"Val0", 35800, kText},
                              {"Lbl1", 41901, kLabel, {}, "縦の位置"},
                              {"Val1", 35801, kText},
                              {"Lbl2", 41902, kLabel, {}, "高さ"},
                              {"Val2", 35802, kText},
                              {"Ent", 35809}};
// Four tools, two spacers and `AxsMov` make seven placements. `AxsMov` is a plain button, here and
// in the menu, although a band has the same name; a matching name does not link them, the `opens`
// text would.
constexpr Row kModelAxis[] = {{"MdlAxsSel", 36000},
                              {"AxsAddX", 36100},
                              {"AxsAddY", 36101},
                              {"AxsAddFre", 36102},
                              kBlank,
                              kBlank,
                              {"AxsMov", 36200},
                              kSeparator,
                              {"Lbl0", 36900, kLabel, {}, kPosition},
                              {"Val0", 36800, kText},
                              {"Val1", 36801, kText},
                              {"Lbl1", 36901, kLabel, {}, kEnd},
                              {"Val2", 36802, kText},
                              {"Val3", 36803, kText},
                              {"Ent", 36809}};
// Two groups, each with a label, a combo box and a button to enter the value. `ValMsr`, `EntMsr`,
// `ValAgl` and `EntAgl` have rows of their own in kTexts, while `LblMsr` and `LblAgl` fall back to
// the `Lbl` prefix and rely on the captions given here.
constexpr Row kModelMeasure[] = {{"MsrAxsDel", 37102},
                                 {"MsrAxsSel", 37100},
                                 {"MsrTgtSel", 37101},
                                 kSeparator,
                                 {"LblMsr", 37900, kLabel, {}, "寸法"},
                                 {"ValMsr", 37800, kCombo},
                                 {"EntMsr", 37808},
                                 kSeparator,
                                 {"LblAgl", 37901, kLabel, {}, "角度"},
                                 {"ValAgl", 37801, kCombo},
                                 {"EntAgl", 37809}};
// The labels stand before groups of buttons rather than before fields; the page has no field to
// type in and so no entry button.
constexpr Row kModelInput[] = {{"Lbl0", 38900, kLabel, {}, "ｽﾅｯﾌﾟ"},
                               {"GrdX", 38100},
                               {"GrdY", 38101},
                               {"GrdFre", 38102},
                               {"GrdWal", 38103},
                               {"Lbl1", 38901, kLabel, {}, "座標入力"},
                               {"GrdPol", 38200},
                               {"DspImg", 38300},
                               {"FlrTrn", 38201},
                               {"MdlEnvDef", 38700}};
constexpr Row kModelLight[] = {{"MdlLgtWiz", 39100}, {"MdlLgt", 39101}};
// `ValAtc` and `EntAtc` are named for this page and have their own texts, so their tips say what
// is entered. The label still goes by the generic `Lbl0` and needs its caption here.
constexpr Row kEditAttach[] = {{"EdtAtcWiz", 41100},
                               {"EdtAtcSel", 41200},
                               {"EdtAtcAut", 41201},
                               {"EdtAtcFix", 41202},
                               {"EdtAtcMax", 41203},
                               kSeparator,
                               {"Lbl0", 41900, kLabel, {}, "位置"},
                               {"ValAtc", 41800, kText},
                               {"EntAtc", 41809}};
constexpr Row kEditFixed[] = {{"EdtStcSel", 42100},
                              {"EdtStcAddX", 42200},
                              {"EdtStcAddY", 42201},
                              {"EdtStcAddZ", 42202},
                              kSeparator,
                              {"Lbl0", 42900, kLabel, {}, "位置"},
                              {"ValStc", 42800, kText},
                              {"EntStc", 42809}};
// Besides the three named sizes, which `EntSiz` enters, the page has the generic pair `Val0` and
// `Ent`. Those two get the prefix texts, "値" and "確定", because kTexts has no row for them.
constexpr Row kEditSize[] = {{"EdtSizSel", 43100},
                             kSeparator,
                             {"Lbl0", 43900, kLabel, {}, "幅"},
                             {"ValSX", 43810, kText},
                             {"Lbl1", 43901, kLabel, {}, "奥行"},
                             {"ValSY", 43811, kText},
                             {"Lbl2", 43902, kLabel, {}, "高さ"},
                             {"ValSZ", 43812, kText},
                             {"EntSiz", 43819},
                             {"Val0", 43800, kText},
                             {"Ent", 43809}};
// The three fields have names of their own instead of `Val0` to `Val2`, so a name lookup cannot
// confuse them with the numbered fields of the size page in the same band.
constexpr Row kEditPosition[] = {{"EdtMovSel", 44000},
                                 kSeparator,
                                 {"Lbl0", 44900, kLabel, {}, "X"},
                                 {"ValPX", 44800, kText},
                                 {"Lbl1", 44901, kLabel, {}, "Y"},
                                 {"ValPY", 44801, kText},
                                 {"Lbl2", 44902, kLabel, {}, "Z"},
                                 {"ValPZ", 44802, kText},
                                 {"EntPos", 44809}};
// `EntAgl` also stands on the measuring page of the modelling bar, with ToolID 37809 there and
// 45809 here. The name gives both the same texts, so the ID or the band has to tell them apart.
constexpr Row kEditAngle[] = {{"EdtRotSel", 45000},
                              kSeparator,
                              {"Lbl0", 45900, kLabel, {}, "水平"},
                              {"ValHor", 45800, kText},
                              {"Lbl1", 45901, kLabel, {}, "鉛直"},
                              {"ValVer", 45801, kText},
                              {"Lbl2", 45902, kLabel, {}, "回転"},
                              {"ValRot", 45802, kText},
                              {"EntAgl", 45809}};
// `LblAgl` is the visible label of the combo box after it. The combo's own caption comes from
// kTexts, and a label without a caption here would get the empty one of the `Lbl` row.
constexpr Row kEditEdit[] = {{"EdtSrfSel", 46000},
                             {"EdtSrfPrp", 46100},
                             {"EdtPgnSel", 46200},
                             {"EdtPgnRvs", 46300},
                             {"EdtPgnSmt", 46400},
                             {"EdtPgnFlt", 46401},
                             {"LblAgl", 46402, kLabel, {}, "ｽﾑｰｽ角"},
                             {"EdtSmtAgl", 46403, kCombo}};
constexpr Row kAxsMov[] = {{"AxsMovX", 36301}, {"AxsMovY", 36302}, {"AxsMovFre", 36303}};
// Used twice in kBands: as a page of the lighting bar and as the menu `mnuLgtClc`. A row added or
// moved here changes both.
constexpr Row kLightCalc[] = {{"ClcClr", 51100}, {"ClcStt", 51101}, {"ClcCnt", 51102}, {"ClcStp", 51103},
                              {"ClcPas", 51104}, {"ClcBrk", 51105}, {"LgtCtl", 51200}, {"LgtPrp", 51300}};
// Holds two combo boxes that choose what the buttons act on. The menu kMnuLgtDsp is a separate,
// shorter list, so a button added here does not appear there by itself.
constexpr Row kLightDisplay[] = {
    {"DspTyp", 52100, kCombo}, {"DspBrt", 52104}, {"DspCnt", 52105}, {"DspGma", 52106}, {"DspAmb", 52107},
    {"DspUp", 52101},          {"DspDwn", 52102}, {"AmbSwt", 52103}, {"BrtAdj", 52000}, {"ColTyp", 52200, kCombo},
    {"RedUp", 52201},          {"RedDwn", 52202}, {"GrnUp", 52203},  {"GrnDwn", 52204}, {"BleUp", 52205},
    {"BleDwn", 52206},         {"DspPrp", 52400}};
// Serves as both a page of the lighting bar and the menu `mnuLgtCnv`.
constexpr Row kLightConvert[] = {{"LgtCnv", 53100}, {"LgtCnvPrp", 53200}};
// Opens one submenu for each page of the modelling bar, in the same order as kModelPages. The link
// is by name, so a new page needs a row here, a row array for its menu and an entry in kBands.
constexpr Row kMnuModel[] = {
    {"MdlWal", 4001, kDrop, "mnuMdlWal"}, {"MdlClm", 4002, kDrop, "mnuMdlClm"}, {"MdlBem", 4003, kDrop, "mnuMdlBem"},
    {"MdlDrw", 4004, kDrop, "mnuMdlDrw"}, {"MdlRom", 4005, kDrop, "mnuMdlRom"}, {"MdlAxs", 4006, kDrop, "mnuMdlAxs"},
    {"MdlMsr", 4007, kDrop, "mnuMdlMsr"}, {"MdlEnv", 4008, kDrop, "mnuMdlEnv"}, {"MdlLgt", 4009, kDrop, "mnuMdlLgt"}};
// The tools of the wall page without its spacers and fields. The lists are kept separately, so a
// tool that belongs in both has to be added twice; the same holds for the column, beam and opening
// menus below.
constexpr Row kMnuMdlWal[] = {{"MdlWalSel", 31000}, {"MdlWalDrw", 31100}, {"MdlWalPly", 31101},
                              {"MdlWalRct", 31102}, {"MdlWalDef", 31700}, {"MdlWalAtv", 31200}};
constexpr Row kMnuMdlClm[] = {{"MdlClmSel", 32000}, {"MdlClm", 32100}, {"MdlClmDef", 32400}, {"MdlClmAtv", 32200}};
constexpr Row kMnuMdlBem[] = {
    {"MdlBemSel", 33000}, {"MdlBemHor", 33100}, {"MdlBemVer", 33101}, {"MdlBemDef", 33300}, {"MdlBemAtv", 33200}};
constexpr Row kMnuMdlDrw[] = {{"MdlDrwSel", 34000}, {"MdlDrwRct", 34100}, {"MdlDrwCir", 34101},
                              {"MdlDrwPly", 34102}, {"MdlDrwThr", 34103}, {"MdlDrwDef", 34200}};
// The drop-down for the section shape is called `MdlCel` here and `MdlRomAtv` on the page. They
// have separate rows in kTexts with equal captions, so a change of wording has to be made in both.
constexpr Row kMnuMdlRom[] = {{"MdlRomSel", 35000},
                              {"MdlEdgAdd", 35100},
                              {"MdlEdgDir", 35101},
                              {"MdlRomFlr", 35200},
                              {"MdlRomCel", 35201},
                              {"MdlRomDef", 35700},
                              {"MdlCel", 35300, kDrop, "MdlCel"}};
constexpr Row kMnuMdlAxs[] = {
    {"MdlAxsSel", 36000}, {"AxsAddX", 36100}, {"AxsAddY", 36101}, {"AxsAddFre", 36102}, {"AxsMov", 36200}};
constexpr Row kMnuMdlMsr[] = {{"MsrAxsDel", 37102}, {"MsrAxsSel", 37100}, {"MsrTgtSel", 37101}};
constexpr Row kMnuMdlEnv[] = {{"GrdX", 38100},   {"GrdY", 38101},   {"GrdFre", 38102}, {"GrdWal", 38103},
                              {"GrdPol", 38200}, {"DspImg", 38300}, {"FlrTrn", 38201}, {"MdlEnvDef", 38700}};
constexpr Row kMnuMdlLgt[] = {{"MdlLgtWiz", 39100}, {"MdlLgt", 39101}};
constexpr Row kMdlCelSpc[] = {{"MdlCelRof", 35206}, {"MdlCelStp", 35207}, {"MdlCelDom", 35208}};
constexpr Row kMnuEdtAtc[] = {
    {"EdtAtcWiz", 41100}, {"EdtAtcSel", 41200}, {"EdtAtcAut", 41201}, {"EdtAtcFix", 41202}, {"EdtAtcMax", 41203}};
// The ToolID alone does not identify a placement: 5000 is the first entry here and also the `Edit`
// entry of the menu bar. The entries are unnamed, so their captions must stand in the rows. The
// size, position and angle pages have no submenu in this list.
constexpr Row kMnuParts[] = {{"", 5000, kDrop, "mnuEdtAtc", "設置面(&A)"},
                             {"", 5001, kDrop, "mnuEdtStc", "固定領域(&F)"},
                             {"", 5005, kDrop, "mnuEdtEdt", "編集(&E)"}};
constexpr Row kMnuEdtStc[] = {
    {"EdtStcSel", 42100}, {"EdtStcAddX", 42200}, {"EdtStcAddY", 42201}, {"EdtStcAddZ", 42202}};
constexpr Row kMnuEdtEdt[] = {{"EdtSrfSel", 46000}, {"EdtSrfPrp", 46100}, {"EdtPgnSel", 46200},
                              {"EdtPgnRvs", 46300}, {"EdtPgnSmt", 46400}, {"EdtPgnFlt", 46401}};
constexpr Row kMnuLight[] = {{"", 6000, kDrop, "mnuLgtClc", "計算(&C)"},
                             {"", 6001, kDrop, "mnuLgtDsp", "表示(&D)"},
                             {"", 6002, kDrop, "mnuLgtCnv", "ﾋﾞｭｰｱｰ変換(&V)"}};
// Leaves out the combo boxes and colour buttons of the page kLightDisplay; the tools that stay
// have the same ToolIDs as there.
constexpr Row kMnuLgtDsp[] = {{"DspBrt", 52104}, {"DspCnt", 52105}, {"DspGma", 52106},
                              {"DspAmb", 52107}, {"DspUp", 52101},  {"DspDwn", 52102},
                              {"AmbSwt", 52103}, {"BrtAdj", 52000}, {"DspPrp", 52400}};
constexpr Row kKvvCamera[] = {{"KvvWlk", 61100}, {"KvvRot", 61101}, {"KvvZom", 61102},
                              {"KvvHig", 61103}, {"KvvPrp", 61200}, {"KvvMen", 61300}};
// Shared by a page of the viewer bar and the menu `mnuKvvPag`, unlike the camera tools, whose menu
// kMnuKvvCam is a list of its own without `KvvMen`.
constexpr Row kKvvPage[] = {{"KvvIE", 62100}, {"KvvPagPrp", 62200}};
constexpr Row kMnuKvv[] = {{"", 7000, kDrop, "mnuKvvCam", "視点操作(&C)"},
                           {"", 7001, kDrop, "mnuKvvPag", "ﾍﾟｰｼﾞ表示(&P)"}};
constexpr Row kMnuKvvCam[] = {
    {"KvvWlk", 61100}, {"KvvRot", 61101}, {"KvvZom", 61102}, {"KvvHig", 61103}, {"KvvPrp", 61200}};
constexpr Row kMnuHelp[] = {{"miHContents", 9110}, {"miHAbout", 91102}};
// Some of these names also stand in bands, such as `CamZomIn` and `CamPrp`; others, such as
// `CamZomOut`, `BrtUp` and `CntUp`, stand nowhere else. They go through the same expansion as the
// rest, so they have captions and pictures although no band lists them.
constexpr Row kNoBand[] = {
    {"CamZomIn", 21120}, {"CamZomOut", 21121}, {"KvvPagPrp", 61301}, {"CamPrj", 21140, kDrop, "CamPrj"},
    {"CamPrp", 21160},   {"BrtUp", 52100},     {"BrtDwn", 52101},    {"CntUp", 52200},
    {"CntDwn", 52201},   {"KvvIE", 62100},     {"ColPrp", 52401},    {"ColPrp", 52401}};

// Refers to a row array with static storage and does not own it, so these tables can be constants
// too.
struct PageRows {
  std::string_view caption;
  std::span<const Row> rows;
};

// The position in this array is the page's position in the band, counted from 0: walls are 0, the
// measuring page 6 and lighting 8. Putting a page in the middle shifts the numbers of the pages
// after it. The spaces around the one-character captions are part of the text.
constexpr PageRows kModelPages[] = {
    {" 壁 ", kModelWall},          {" 柱 ", kModelColumn},    {" 梁 ", kModelBeam},
    {"面の加工", kModelOpening},   {"天井と床", kModelRoom},  {"基準線", kModelAxis},
    {"寸法と角度", kModelMeasure}, {"入力設定", kModelInput}, {"照明計算", kModelLight}};
constexpr PageRows kEditPages[] = {{" 設置面 ", kEditAttach}, {"固定領域", kEditFixed}, {"変形", kEditSize},
                                   {"位置", kEditPosition},   {"角度", kEditAngle},     {"編集", kEditEdit}};
constexpr PageRows kLightPages[] = {{"計算", kLightCalc}, {"表示", kLightDisplay}, {"ﾋﾞｭｰｱｰ変換", kLightConvert}};
constexpr PageRows kKvvPages[] = {{"視点操作", kKvvCamera}, {"ﾍﾟｰｼﾞ表示", kKvvPage}};

// Describes a band either by `rows` or by `pages`. When pages are given, the constructor of Layout
// does not look at the rows, so the paged bars leave them empty.
struct BandRows {
  std::string_view name;
  std::string_view caption;
  BarBandKind kind;
  std::span<const Row> rows;
  std::span<const PageRows> pages = {};
};

constexpr BarBandKind kBar = BarBandKind::Bar;
constexpr BarBandKind kMenu = BarBandKind::DropDown;

// The bands are handed out in this order. A band may stand after the one that opens it, as
// `mnuWindow` does after `mnuMain`, because links are names and are not resolved here. The same
// row array may serve two bands: kCamTools is expanded once for `mnuView` and once for `Cam`,
// giving each its own entries.
constexpr BandRows kBands[] = {{"Standard", "標準", kBar, kStandard},
                               {"mnuFile", "mnuFile", kMenu, kMnuFile},
                               {"mnuEdit", "mnuEdit", kMenu, kMnuEdit},
                               {"mnuView", "mnuView", kMenu, kCamTools},
                               {"mnuMain", "mnuMain", BarBandKind::MenuBar, kMnuMain},
                               {"mnuWindow", "mnuWindow", kMenu, kMnuWindow},
                               {"Cam", "表示", kBar, kCamTools},
                               {"CamPrj", "投影方法", kMenu, kCamPrj},
                               {"MdlCel", "断面の形", kMenu, kMdlCel},
                               {"MltViw", "ﾏﾙﾁﾋﾞｭｰ", kMenu, kMltViw},
                               {"Model", "ﾓﾃﾞﾘﾝｸﾞ", kBar, {}, kModelPages},
                               {"Edit", "編集", kBar, {}, kEditPages},
                               {"AxsMov", "軸の移動", kMenu, kAxsMov},
                               {"Light", "照明計算", kBar, {}, kLightPages},
                               {"mnuModel", "mnuModel", kMenu, kMnuModel},
                               {"mnuMdlWal", "mnuMdlWal", kMenu, kMnuMdlWal},
                               {"mnuMdlClm", "mnuMdlClm", kMenu, kMnuMdlClm},
                               {"mnuMdlBem", "mnuMdlBem", kMenu, kMnuMdlBem},
                               {"mnuMdlDrw", "mnuMdlDrw", kMenu, kMnuMdlDrw},
                               {"mnuMdlRom", "mnuMdlRom", kMenu, kMnuMdlRom},
                               {"mnuMdlAxs", "mnuMdlAxs", kMenu, kMnuMdlAxs},
                               {"mnuMdlMsr", "mnuMdlMsr", kMenu, kMnuMdlMsr},
                               {"mnuMdlEnv", "mnuMdlEnv", kMenu, kMnuMdlEnv},
                               {"mnuMdlLgt", "mnuMdlLgt", kMenu, kMnuMdlLgt},
                               {"MdlCelSpc", "特殊な断面", kMenu, kMdlCelSpc},
                               {"mnuEdtAtc", "mnuEdtAtc", kMenu, kMnuEdtAtc},
                               {"mnuParts", "mnuParts", kMenu, kMnuParts},
                               {"mnuEdtStc", "mnuEdtStc", kMenu, kMnuEdtStc},
                               {"mnuEdtEdt", "mnuEdtEdt", kMenu, kMnuEdtEdt},
                               {"mnuLight", "mnuLight", kMenu, kMnuLight},
                               {"mnuLgtClc", "mnuLgtClc", kMenu, kLightCalc},
                               {"mnuLgtDsp", "mnuLgtDsp", kMenu, kMnuLgtDsp},
                               {"Kvv", "Velmarodine Viewer", kBar, {}, kKvvPages},
                               {"mnuKvv", "mnuKvv", kMenu, kMnuKvv},
                               {"mnuLgtCnv", "mnuLgtCnv", kMenu, kLightConvert},
                               {"mnuKvvCam", "mnuKvvCam", kMenu, kMnuKvvCam},
                               {"mnuKvvPag", "mnuKvvPag", kMenu, kKvvPage},
                               {"mnuHelp", "nmuHelp", kMenu, kMnuHelp}};

// The caption without its access key "(&X)" or "&" and without a trailing
// ellipsis: the tip a tool shows when it has none of its own.
std::string PlainCaption(std::string_view caption) {
  // Works on a copy, since the captions passed in are views of constant text.
  std::string text(caption);
  // For "開く(&O)..." the closing bracket is three bytes after the opening one, so 3 + 1 = 4 bytes
  // go and "開く..." is left. Without a closing bracket the rest of the text is dropped. Just the
  // first "(&" is handled this way.
  if (const auto open = text.find("(&"); open != std::string::npos) {
    const auto close = text.find(')', open);
    text.erase(open, close == std::string::npos ? std::string::npos : close - open + 1);
  }
  // Covers captions that mark the key inside a word, without brackets. A doubled `&` would vanish
  // completely as well, so a caption that is to show an ampersand needs a tip of its own.
  std::erase(text, '&');
  constexpr std::string_view kEllipsis = "...";
  // Tested after the access key is gone, though the dots stand last either way. One group of three
  // is removed: "開く..." becomes "開く".
  if (text.ends_with(kEllipsis)) {
    text.resize(text.size() - kEllipsis.size());
  }
  return text;
}

// The whole layout, expanded once from the rows and texts above.
class Layout {
 public:
  // Fills the text index before any call of Expand, which depends on it. With an empty index,
  // `new` would find no text and end up with an empty caption and the picture `menu`.
  Layout() {
    for (const Text& text : kTexts) {
      // Stores a pointer into the constant table instead of a copy; the table outlives the map. An
      // emplace on a name already present leaves the first entry in place.
      m_texts.emplace(text.name, &text);
    }
    for (const BandRows& band : kBands) {
      // The reference stays valid while the band is filled, and the element keeps its address when
      // later bands are appended, because a deque does not move its elements on growth at the end.
      BandStore& store = m_store.emplace_back();
      // A band takes one branch or the other, so either its tools or its pages stay empty. The
      // menus and the plain tool bars come this way.
      if (band.pages.empty()) {
        store.tools = Expand(band.rows);
      } else {
        // Expands the tools of the pages first. The page entries are made in a second pass, when
        // the tool lists of the whole band are complete.
        for (const PageRows& page : band.pages) {
          store.pageTools.push_back(Expand(page.rows));
        }
        for (std::size_t index = 0; index < band.pages.size(); ++index) {
          // Both sequences use the same index, so caption and tools stay paired as long as the
          // loop above adds exactly one list per page, even for a page without rows.
          store.pages.push_back({band.pages[index].caption, store.pageTools[index]});
        }
      }
      // Made last, after the tools and pages of the band are complete, so the entry sees their
      // final contents.
      m_bands.push_back({band.name, band.caption, band.kind, store.pages, store.tools});
    }
    // Uses the same rules for texts as the bands, so a tool in no band still has a caption, tip
    // and picture.
    m_noBand = Expand(kNoBand);
  }

  // The span points into a vector that is not changed after the constructor, so it stays valid as
  // long as the Layout does.
  std::span<const BarBandEntry> Bands() const { return m_bands; }
  std::span<const BarToolEntry> NoBand() const { return m_noBand; }

 private:
  // The expanded data behind one band entry. It must stay in place and unchanged once the entry is
  // made.
  struct BandStore {
    std::vector<BarToolEntry> tools;
    // One list per page, in page order. Appending another page leaves the lists already stored at
    // their addresses.
    std::deque<std::vector<BarToolEntry>> pageTools;
    std::vector<BarPageEntry> pages;
  };

  // Looks for the whole name first, then for a prefix. `ValSX` has its own row and is captioned
  // "幅"; `Val0` has none, matches `Val` and becomes "値"; `Lbl2` matches `Lbl`. Null means that
  // neither table knows the name. The exact match must come first, or `ValSX` would get the
  // generic text too.
  const Text* FindText(std::string_view name) const {
    if (const auto found = m_texts.find(name); found != m_texts.end()) {
      return found->second;
    }
    // No prefix here begins with another, so the order of the table does not matter. A new tool
    // whose name starts with `Val`, `Ent` or `Lbl` gets these texts unless it has a row in kTexts.
    for (const Text& text : kFieldTexts) {
      if (name.starts_with(text.name)) {
        return &text;
      }
    }
    return nullptr;
  }

  // Takes over a derived text and returns a view of the stored copy. The view would dangle if it
  // referred to the temporary that PlainCaption returns.
  std::string_view Keep(std::string text) { return m_strings.emplace_back(std::move(text)); }

  // Gives one entry per row, in the same order, spacers included. For `new` the caption "新規作成(&N)"
  // comes from the table, the tip becomes "新規作成", and description and picture are taken from the
  // table. An unnamed "ﾌｧｲﾙ(&F)" keeps its caption, uses "ﾌｧｲﾙ" as both tip and description, and
  // gets the picture `menu`.
  std::vector<BarToolEntry> Expand(std::span<const Row> rows) {
    std::vector<BarToolEntry> tools;
    for (const Row& row : rows) {
      // Starts with what the row itself says. The last three members are empty here and are filled
      // in below.
      BarToolEntry tool{row.name, row.id, row.kind, row.opens, row.caption, {}, {}, {}};
      // Spacers leave with empty texts and no picture. Without this step they would find no text
      // and be given the picture `menu`. The early push keeps their place among the tools.
      if (row.name == kBlank.name || row.name == kSeparator.name) {
        tools.push_back(tool);
        continue;
      }
      const Text* text = row.name.empty() ? nullptr : FindText(row.name);
      if (text != nullptr) {
        // The row's own caption has priority; the table fills the gap. So `Lbl0` on the wall page
        // stays "開始点", although the `Lbl` row has an empty caption.
        if (tool.caption.empty()) {
          tool.caption = text->caption;
        }
        tool.tip = text->tip;
        tool.description = text->description;
        tool.icon = text->icon;
      } else {
        // Reached by the unnamed menu entries, which have no key to look up. A misspelt name would
        // also arrive here, unless it begins with one of the field prefixes.
        tool.icon = "menu";
      }
      // Comes after the caption is settled, since the tip is derived from it. The result is a new
      // string and has to be kept; the other texts are views of the constant tables.
      if (tool.tip.empty()) {
        tool.tip = Keep(PlainCaption(tool.caption));
      }
      // Has to follow the step above, because it falls back on the finished tip. A label such as
      // `Lbl0` has an empty description in the table and so repeats its caption here.
      if (tool.description.empty()) {
        tool.description = tool.tip;
      }
      tools.push_back(tool);
    }
    return tools;
  }

  // The keys are views of the names in kTexts, so they need no storage of their own.
  std::map<std::string_view, const Text*> m_texts;
  // Owns the derived tips. It is a deque because the views handed out by Keep must survive later
  // additions: a growing vector would move its strings, and a short string keeps its characters
  // inside the moved object.
  std::deque<std::string> m_strings;
  std::deque<BandStore> m_store;
  std::vector<BarBandEntry> m_bands;
  std::vector<BarToolEntry> m_noBand;
};

// Built on the first call from any of the accessors; the language guarantees that this happens
// once, even with several threads. It then lives until the program ends, which is what lets the
// accessors return spans. The object is const, so later calls just read it.
const Layout& TheLayout() {
  static const Layout layout;
  return layout;
}

}  // namespace

// The entries belong to the shared layout: a caller reads them in place and must not free them.
// Repeated calls return the same range.
std::span<const BarBandEntry> BarLayoutBands() { return TheLayout().Bands(); }

// Kept apart from the bands, so a walk through BarLayoutBands alone does not meet these tools.
std::span<const BarToolEntry> BarLayoutToolsInNoBand() { return TheLayout().NoBand(); }

// Does not need the expanded layout, as the table is constant. Each entry names both band and tool
// because a tool name can stand in several bands: `new` is in `Standard` and `mnuFile`, and the
// shortcut refers to the menu's placement. When a tool is renamed or leaves its menu, its entry
// here has to follow. Letters are given as capitals with the Ctrl state, while F1 goes with the
// state 0.
std::span<const BarShortcutEntry> BarLayoutShortcuts() {
  // Static, because the returned span refers to the array itself; a plain local array would be
  // gone when the function returns.
  static constexpr BarShortcutEntry kShortcuts[] = {
      {"mnuFile", "new", 'N', kCtrlKey},    {"mnuFile", "open", 'O', kCtrlKey}, {"mnuFile", "save", 'S', kCtrlKey},
      {"mnuFile", "print", 'P', kCtrlKey},  {"mnuEdit", "Undo", 'Z', kCtrlKey}, {"mnuEdit", "Redo", 'Y', kCtrlKey},
      {"mnuHelp", "miHContents", kKeyF1, 0}};
  return kShortcuts;
}

// Asks for both the label kind and one of the two names, so `Lbl0` is no spacer and neither would
// be a button called `Blank`. The ToolID is not consulted.
bool IsSpacer(const BarToolEntry& tool) {
  return tool.kind == BarToolKind::Label && (tool.name == kBlank.name || tool.name == kSeparator.name);
}
