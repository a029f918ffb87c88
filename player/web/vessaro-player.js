// The page control of the viewer: every OBJECT element of the player's type
// becomes a canvas running the viewer core, with the control's members on the
// element and its events fired as DOM events.
"use strict";

(function () {
  const kPlayerType = "application/x-vessaro-player";
  // The largest file a control reads: the module's memory (2 GiB in all) holds
  // the file and the scene made from it together.
  const kMaxViewerFileBytes = 512 * 1024 * 1024;
  // The first room of a file whose length is not known; it doubles as the bytes come.
  const kFirstRoom = 64 * 1024;
  // The message of a file that cannot be opened, in escapes: a page in any code page loads this file.
  const kUnreadable = "\uFF8C\uFF67\uFF72\uFF99\u3092\u958B\u304F\u3053\u3068\u304C\u3067\u304D\u307E\u305B\u3093\u3067\u3057\u305F\u3002";
  // Shown in place of the canvas by a browser without WebGL 2, in escapes as
  // kUnreadable: "ﾋﾞｭｰｱｰの表示には WebGL が必要です。WebGL を使えるﾌﾞﾗｳｻﾞで開いてください。"
  const kNoWebGl = "\uFF8B\uFF9E\uFF6D\uFF70\uFF71\uFF70\u306E\u8868\u793A\u306B\u306F WebGL \u304C" +
    "\u5FC5\u8981\u3067\u3059\u3002WebGL \u3092\u4F7F\u3048\u308B\uFF8C\uFF9E\uFF97\uFF73\uFF7B\uFF9E" +
    "\u3067\u958B\u3044\u3066\u304F\u3060\u3055\u3044\u3002";
  // The zoom window's rectangle: the desktop's grey line, two pixels wide.
  const kZoomFrameWidth = 2;
  // The progress bar below the view while a file loads: its height in pixels.
  const kProgressHeight = 12;
  const kProgressRange = 256;  // the viewer's read position at the end of the file
  const kZoomFrameColour = "#808080";
  const kDefaultWidth = 400;
  const kDefaultHeight = 300;
  // The viewer's factory settings; the property dialog's Default keeps the
  // visitor's own under kSettingsKey, as the desktop keeps them in its registry.
  const kFactory = { FOVY: 75, HighPosition: 1400, LowPosition: 900, moveSpeed: 3, rotateSpeed: 3 };
  const kSettingsKey = "vessaro-viewer-settings";
  const kCollisionRange = 150;
  const kLoadResult = { loaded: 0, refused: 1, stopped: 2, damaged: 3 };
  // The mode controller's mouse events, input flags and modes.
  const kInput = { move: 2, press: 3, release: 4, rightPress: 5, rightRelease: 6, doubleClick: 13 };
  const kFlag = { left: 1, right: 2, shift: 4, ctrl: 8 };
  // The arrow keys' bits of the key walk, with Ctrl and Shift.
  const kArrows = { ArrowUp: 1, ArrowDown: 2, ArrowLeft: 4, ArrowRight: 8 };
  const kKeyCtrl = 64;
  // The key that shows the picked identifiers over the view (P), and their text's place and look.
  const kPickIdKey = 80;
  const kPickIdMargin = 8;
  const kPickIdStyle = "position:absolute;pointer-events:none;font:bold 16px sans-serif;color:#fff;" +
    "text-shadow:1px 0 #000,-1px 0 #000,0 1px #000,0 -1px #000;white-space:pre;";
  const kKeyShift = 128;
  const kMode = { orbit: 102, walk: 105, zoomWindow: 106, zoom: 108 };
  // Events of the viewer by their codes (kind << 8 | status).
  const kEventNames = { 1: "OnCollision", 2: "OnPick" };
  // Cursors of the mode controller's resources.
  const kCursors = { 104: "pointer", 116: "progress", 118: "pointer", 128: "grab", 129: "ns-resize", 131: "pointer",
    133: "grab", 0: "wait" };
  // Commands of the animation keywords; they answer FALSE.
  // The frame timer that steps a playing animation, about 60 frames a second.
  const kFramePeriodMs = 16;
  const kAnimationCommands = { play: "AnmPly", pause: "AnmPus", rewind: "AnmRew", select: "AnmSel", stop: "AnmStp" };
  // Which angle of the eye about the target SetViewAngle and SetViewPitch set.
  const kTurnAzimuth = 0;
  const kTurnElevation = 1;

  const scriptUrl = document.currentScript ? document.currentScript.src : location.href;
  const scriptFolder = scriptUrl.substring(0, scriptUrl.lastIndexOf("/") + 1);

  // A "%d" scan: blanks skipped, an optional sign and the digits that follow;
  // null when no digit comes.
  function scanInt(text) {
    const match = /^[ \t\n\v\f\r]*([+-]?[0-9]+)/.exec(text);
    return match ? Number.parseInt(match[1], 10) : null;
  }

  const toInt16 = (value) => (value << 16) >> 16;
  // The properties the control keeps in 16 bits; its other numbers take 32.
  const kShortProperties = ["FOVY", "HighPosition", "LowPosition", "CollisionRange"];
  const toInt32 = (value) => value | 0;
  const isOff = (text) => text !== null && text.toUpperCase() === "OFF";
  const isOn = (text) => text !== null && text.toUpperCase() === "ON";

  // The element's PARAM tags by name (names compared ignoring case).
  function paramsOf(element) {
    const params = new Map();
    for (const param of element.querySelectorAll("param")) {
      const name = (param.getAttribute("name") || "").toLowerCase();
      if (!params.has(name)) params.set(name, param.getAttribute("value") || "");
    }
    return (name) => (params.has(name.toLowerCase()) ? params.get(name.toLowerCase()) : null);
  }

  // The control's properties from the PARAM tags, with their defaults.
  function readParams(param) {
    const settings = readSettings();
    const p = {
      Source: param("Source") || "",
      FOVY: settings.FOVY,
      HighPosition: settings.HighPosition,
      LowPosition: settings.LowPosition,
      CollisionRange: kCollisionRange,
      HStartAngle: 0,
      HStopAngle: 0,
      VStartAngle: 0,
      VStopAngle: 0,
    };
    const fovy = param("FOVY");
    if (fovy !== null && scanInt(fovy) !== null) p.FOVY = toInt16(scanInt(fovy));
    for (const name of ["HighPosition", "LowPosition", "CollisionRange"]) {
      const text = param(name);
      if (text === null) continue;
      if (text === "auto") p[name] = -1;
      else if (scanInt(text) !== null) p[name] = toInt16(scanInt(text));
    }
    for (const name of ["Menu", "Frame", "Popup", "Navigation", "Pick"]) p[name] = !isOff(param(name));
    let reflection = 1;
    if (isOff(param("Reflection"))) reflection &= ~1;
    if (isOff(param("ViewingReflection"))) reflection |= 2;
    p.Reflection = (reflection & 1) !== 0;
    p.ViewingReflection = (reflection & 2) === 0;
    for (const name of ["HStartAngle", "HStopAngle", "VStartAngle", "VStopAngle"]) {
      const text = param(name);
      if (text !== null && scanInt(text) !== null) p[name] = toInt32(scanInt(text));
    }
    p.AntiAlias = !isOff(param("AntiAlias"));
    p.HighQuality = isOn(param("HighQuality"));
    p.startPlay = false;
    p.startSelect = false;
    return { properties: p, speeds: { move: settings.moveSpeed, rotate: settings.rotateSpeed }, play: isOn(param("Play")),
      select: isOn(param("Select")) };
  }

  // The viewer settings: the visitor's stored ones, else the factory's.
  function readSettings() {
    const settings = { ...kFactory };
    try {
      const stored = JSON.parse(localStorage.getItem(kSettingsKey) || "{}");
      for (const name of Object.keys(kFactory)) if (Number.isInteger(stored[name])) settings[name] = stored[name];
    } catch (e) {
      // No storage (a page from a file, storage turned off): the factory settings.
    }
    return settings;
  }

  function writeSettings(settings) {
    try {
      localStorage.setItem(kSettingsKey, JSON.stringify(settings));
    } catch (e) {
      // Nowhere to keep them: they last as long as the page.
    }
  }

  // The page address up to and with its last separator. A page opened from a
  // file keeps its file: address: the control reads no local path, so the
  // address is not turned into one.
  function baseOf(pageUrl) {
    const at = pageUrl.includes("\\") ? pageUrl.lastIndexOf("\\") : pageUrl.lastIndexOf("/");
    return at < 0 ? "" : pageUrl.substring(0, at + 1);
  }

  // A name without ':' is relative to the page; others are used unchanged.
  function absoluteSource(source, pageUrl) {
    return source.includes(":") ? source : baseOf(pageUrl) + source;
  }

  // The URL the control may fetch: http or https only; anything else
  // (local paths, file pages, other schemes) gives null.
  function fetchableUrl(source) {
    let url;
    try {
      url = new URL(source);
    } catch (e) {
      return null;
    }
    return url.protocol === "http:" || url.protocol === "https:" ? url.href : null;
  }

  // What a read into the module gives when its memory has no room for the file.
  const kNoRoom = { noRoom: true };

  // The bytes of a stream read straight into the module's memory, at most
  // kMaxViewerFileBytes of them and at most the announced length (0: none
  // announced): { at, length }, to be freed by the caller; null when the
  // stream fails or runs over, kNoRoom when the module has no room for it.
  // With a control, its progress bar follows the bytes and its stop (Escape)
  // ends the download: the bytes so far are then the file, marked stopped.
  async function streamIntoModule(m, reader, announced, control) {
    if (announced > kMaxViewerFileBytes) {
      reader.cancel().catch(() => {});
      return null;
    }
    const limit = announced > 0 ? announced : kMaxViewerFileBytes;
    let room = announced > 0 ? announced : kFirstRoom;
    let at = m._malloc(room);
    let length = 0;
    let done = false;
    try {
      if (!at) return kNoRoom;
      // A stop ends the read under way at once: it gives the end of the stream.
      if (control) control.cancelDownload = () => reader.cancel().catch(() => {});
      for (;;) {
        const chunk = await reader.read();
        if (chunk.done) break;
        if (control && control.stopped) break;
        const value = chunk.value;
        if (length + value.length > limit) return null;
        if (length + value.length > room) {
          room = Math.min(limit, Math.max(2 * room, length + value.length));
          const grown = m._realloc(at, room);
          if (!grown) return kNoRoom;
          at = grown;
        }
        // The memory may have grown: its view is taken anew each time.
        m.HEAPU8.set(value, at + length);
        length += value.length;
        if (control && announced > 0) control.showProgress(length / announced);
      }
      done = !(control && control.stopped);
      const file = { at, length, stopped: !done };
      at = 0;
      return file;
    } catch (e) {
      return null;
    } finally {
      if (control) control.cancelDownload = null;
      if (at) m._free(at);
      if (!done) reader.cancel().catch(() => {});
    }
  }

  // The response of `url` with its body to read, or null when it does not come.
  async function fetchResponse(url) {
    let response;
    try {
      response = await fetch(url, { mode: "cors", credentials: "same-origin" });
    } catch (e) {
      return null;
    }
    return response.ok && response.body ? response : null;
  }

  // The length a response announces, 0 for none.
  const announcedLength = (response) => Number(response.headers.get("Content-Length") || 0);

  // The bytes at `url` in the module's memory, as streamIntoModule reads them.
  async function fetchIntoModule(m, url, control) {
    const response = await fetchResponse(url);
    if (!response) return null;
    return streamIntoModule(m, response.body.getReader(), announcedLength(response), control);
  }

  // The viewer property dialog's texts, in escapes as kUnreadable.
  // The version group as the desktop's dialog shows it: the logo, the
  // viewer's name with its version, the maker's line and the link to the
  // user guide, which the page writer puts beside this script.
  const kPropertyTexts = {
    caption: "VessaroViewer\u306E\uFF8C\uFF9F\uFF9B\uFF8A\uFF9F\uFF83\uFF68",
    version: "\uFF8A\uFF9E\uFF70\uFF7C\uFF9E\uFF6E\uFF9D\u60C5\u5831",
    product: "VessaroViewer Version 1.0",
    maker: "Copyright (C) 2025-2026 Vessaro",
    link: "Vessaro \uFF95\uFF70\uFF7B\uFF9E\uFF70\uFF76\uFF9E\uFF72\uFF84\uFF9E",
    guide: "Vessaro.html",
    settings: "\u74B0\u5883\u8A2D\u5B9A",
    reset: "\uFF98\uFF7E\uFF6F\uFF84(R)",
    standard: "\u65E2\u5B9A\u5024\u306B\u3059\u308B",
    ok: "OK",
    cancel: "\uFF77\uFF6C\uFF9D\uFF7E\uFF99",
  };
  const kLinkUnvisited = "#0000ff";
  const kLinkVisited = "#800080";
  const kNarrowWide = ["\u72ED", "\u5E83"];
  const kLowHigh = ["\u4F4E", "\u9AD8"];
  const kSlowFast = ["\u9045", "\u901F"];
  // Its sliders by control number: the setting each one sets, its range and
  // the setting's value at a position (and back).
  const kFovyBase = 30;
  const kFovyStep = 15;
  const kFovyMax = 120;
  const kHeightStep = 50;
  const kSpeedMax = 6;
  const kPropertySliders = [
    { id: 239, caption: "\u753B\u89D2 \uFF1A", ends: kNarrowWide, min: 0, max: 6, unit: "\u5EA6", field: "FOVY",
      value: (p) => kFovyBase + kFovyStep * p, position: (v) => Math.trunc((v - kFovyBase) / kFovyStep) },
    { id: 240, caption: "\u8996\u70B9\u306E\u9AD8\u3055 (\u9AD8) \uFF1A", ends: kLowHigh, min: 1, max: 50, unit: "mm",
      field: "HighPosition", value: (p) => kHeightStep * p, position: (v) => Math.trunc(v / kHeightStep) },
    { id: 241, caption: "\u8996\u70B9\u306E\u9AD8\u3055 (\u4F4E) \uFF1A", ends: kLowHigh, min: 1, max: 50, unit: "mm",
      field: "LowPosition", value: (p) => kHeightStep * p, position: (v) => Math.trunc(v / kHeightStep) },
    { id: 226, caption: "\u79FB\u52D5\u901F\u5EA6 \uFF1A", ends: kSlowFast, min: 0, max: kSpeedMax, unit: null,
      field: "moveSpeed", value: (p) => p, position: (v) => v },
    { id: 238, caption: "\u56DE\u8EE2\u901F\u5EA6 \uFF1A", ends: kSlowFast, min: 0, max: kSpeedMax, unit: null,
      field: "rotateSpeed", value: (p) => p, position: (v) => v },
  ];
  const clamp = (value, low, high) => Math.min(Math.max(value, low), high);

  // The viewer property dialog drawn over the control: the version and the
  // five viewer settings on sliders. OK gives them to the control, Default
  // keeps them for the site's viewers, Reset puts the factory ones back.
  // The page goes on while it shows: script cannot wait for it.
  // The popup menu of the right button, as the desktop view has it: its
  // items in order, a null between groups.
  const kPopupItems = [
    ["walk", "\uFF73\uFF6B\uFF70\uFF78\uFF7D\uFF99\uFF70(&W)"],
    ["orbit", "\u56DE\u8EE2(&R)"],
    ["zoom", "\uFF7D\uFF9E\uFF70\uFF91(&Z)"],
    ["height", "\u9AD8\u3055\u306E\u5207\u308A\u66FF\u3048(&H)"],
    ["next", "\u6B21\u306E\u8996\u70B9(&N)"],
    ["previous", "\u524D\u306E\u8996\u70B9(&P)"],
    ["property", "\u8A2D\u5B9A(&S)..."],
    null,
    ["reflectOn", "\u5E38\u306B\u6709\u52B9(&E)"],
    ["reflectStill", "\u8996\u70B9\u64CD\u4F5C\u4E2D\u306F\u7121\u52B9(&C)"],
    ["reflectOff", "\u5E38\u306B\u7121\u52B9(&D)"],
    null,
    ["navigation", "\uFF85\uFF8B\uFF9E\uFF79\uFF9E\uFF70\uFF7C\uFF6E\uFF9D(&N)"],
    ["pick", "\u5F62\u72B6\u306E\u8B58\u5225(&D)"],
    ["antiAlias", "\uFF71\uFF9D\uFF81\uFF74\uFF72\uFF98\uFF71\uFF7D(&A)"],
    ["highQuality", "\u9AD8\u753B\u8CEA\u8868\u793A(&H)"],
    ["rendering", "\uFF9A\uFF9D\uFF80\uFF9E\uFF98\uFF9D\uFF78\uFF9E(&R)"],
    null,
    ["play", "\u518D\u751F(&P)"],
    ["pause", "\u4E2D\u65AD(&S)"],
    ["select", "\u9078\u629E(&L)"],
    ["rewind", "\u5DFB\u304D\u623B\u3057(&B)"],
  ];

  // The right button's popup menu of one control, over its view.
  class PopupMenu {
    constructor(control) {
      this.control = control;
      this.element = document.createElement("div");
      this.element.className = "vessaro-popup";
      this.element.hidden = true;
      this.element.style.cssText = "position:absolute;z-index:10;background:#d4d0c8;border:2px outset #fff;" +
        "padding:2px 0;font:12px sans-serif;white-space:nowrap;user-select:none;";
      this.element.addEventListener("mousedown", (event) => event.stopPropagation());
      this.element.addEventListener("contextmenu", (event) => event.preventDefault());
      document.addEventListener("mousedown", () => this.hide());
    }

    hide() { this.element.hidden = true; }

    // Shown at x, y of the page within the control's box, its items enabled and checked as the view stands.
    show(x, y) {
      const state = this.control.menuState();
      this.element.textContent = "";
      for (const item of kPopupItems) {
        const row = document.createElement("div");
        if (!item) {
          row.style.cssText = "border-top:1px solid #808080;border-bottom:1px solid #fff;margin:3px 2px;";
          this.element.append(row);
          continue;
        }
        const [name, text] = item;
        const enabled = state.enabled[name] !== false;
        row.className = "vessaro-popup-item";
        row.dataset.item = name;
        row.setAttribute("aria-disabled", String(!enabled));
        row.setAttribute("aria-checked", String(Boolean(state.checked[name])));
        row.style.cssText = `padding:2px 16px 2px 20px;position:relative;color:${enabled ? "#000" : "#808080"};`;
        // The mnemonic's letter underlined, as the desktop menu shows it.
        const at = text.indexOf("&");
        row.append(text.slice(0, at));
        const key = document.createElement("u");
        key.textContent = text.charAt(at + 1);
        row.append(key, text.slice(at + 2));
        if (state.checked[name]) {
          const mark = document.createElement("span");
          mark.textContent = "\u2713";
          mark.style.cssText = "position:absolute;left:5px;";
          row.append(mark);
        }
        if (enabled) {
          row.addEventListener("mouseenter", () => { row.style.background = "#0a246a"; row.style.color = "#fff"; });
          row.addEventListener("mouseleave", () => { row.style.background = ""; row.style.color = "#000"; });
          row.addEventListener("click", () => {
            this.hide();
            this.control.menuCommand(name);
          });
        }
        this.element.append(row);
      }
      this.element.style.left = x + "px";
      this.element.style.top = y + "px";
      this.element.hidden = false;
    }
  }

  class PropertyDialog {
    constructor(control) {
      this.control = control;
      const p = control.props;
      const read = { FOVY: p.FOVY, HighPosition: p.HighPosition, LowPosition: p.LowPosition,
        moveSpeed: control.speeds.move, rotateSpeed: control.speeds.rotate };
      this.values = { ...read, FOVY: clamp(read.FOVY, kFovyBase, kFovyMax),
        moveSpeed: clamp(read.moveSpeed, 0, kSpeedMax), rotateSpeed: clamp(read.rotateSpeed, 0, kSpeedMax) };
      this.build();
      // The labels show what was read, the FOVY before its clamp.
      this.show(read);
    }

    build() {
      const t = kPropertyTexts;
      this.element = document.createElement("div");
      this.element.className = "vessaro-property";
      this.element.style.cssText = "position:absolute;inset:0;display:flex;align-items:center;justify-content:center;" +
        "background:rgba(0,0,0,0.3);font:12px sans-serif;";
      const box = document.createElement("form");
      box.style.cssText = "background:#d4d0c8;border:2px outset #fff;padding:6px;min-width:260px;";
      const title = document.createElement("div");
      title.className = "vessaro-property-caption";
      title.textContent = t.caption;
      title.style.cssText = "background:#0a246a;color:#fff;padding:2px 4px;margin:-6px -6px 6px;";
      const version = document.createElement("fieldset");
      version.style.cssText = "display:flex;align-items:center;gap:8px;";
      version.append(Object.assign(document.createElement("legend"), { textContent: t.version }));
      // Drawn off screen and shown as an image: the view's canvas stays the control's only canvas.
      const drawn = Object.assign(document.createElement("canvas"), kPanelLogo);
      drawPanelLogo(drawn);
      const logo = Object.assign(document.createElement("img"), { ...kPanelLogo, src: drawn.toDataURL(),
        className: "vessaro-property-logo", draggable: false });
      const lines = document.createElement("div");
      lines.append(Object.assign(document.createElement("div"), { textContent: t.product }),
        Object.assign(document.createElement("div"), { textContent: t.maker }), this.link(t));
      version.append(logo, lines);
      const settings = document.createElement("fieldset");
      settings.append(Object.assign(document.createElement("legend"), { textContent: t.settings }));
      this.sliders = new Map();
      for (const slider of kPropertySliders) {
        const row = document.createElement("div");
        const input = Object.assign(document.createElement("input"),
          { type: "range", name: String(slider.id), min: slider.min, max: slider.max, step: 1 });
        const label = document.createElement("span");
        label.className = "vessaro-property-value";
        input.addEventListener("input", () => {
          this.values[slider.field] = slider.value(Number(input.value));
          this.label(slider, label);
        });
        row.append(slider.caption + " " + slider.ends[0], input, slider.ends[1] + " ", label);
        settings.append(row);
        this.sliders.set(slider, { input, label });
      }
      const button = (name, text, action) => {
        const element = Object.assign(document.createElement("button"), { type: "button", name, textContent: text });
        element.addEventListener("click", action);
        return element;
      };
      const buttons = document.createElement("div");
      buttons.style.textAlign = "right";
      buttons.append(button("3", t.reset, () => this.reset()), button("4", t.standard, () => writeSettings(this.values)),
        button("1", t.ok, () => this.ok()), button("2", t.cancel, () => this.close()));
      box.append(title, version, settings, buttons);
      this.element.append(box);
      this.control.box.append(this.element);
    }

    // The hyperlink: underlined, blue until visited and purple afterwards; a
    // click opens the guide, and a browser that opens nothing leaves it blue.
    link(t) {
      const link = Object.assign(document.createElement("a"), { textContent: t.link,
        href: scriptFolder + t.guide, className: "vessaro-property-link" });
      link.style.cssText = `text-decoration:underline;cursor:pointer;color:${kLinkUnvisited};`;
      link.addEventListener("click", (event) => {
        event.preventDefault();
        if (window.open(link.href, "_blank")) link.style.color = kLinkVisited;
      });
      return link;
    }

    label(slider, label, value = this.values[slider.field]) {
      label.textContent = slider.unit === null ? "" : String(value) + slider.unit;
    }

    show(labels) {
      for (const [slider, { input, label }] of this.sliders) {
        input.value = String(slider.position(this.values[slider.field]));
        this.label(slider, label, labels[slider.field]);
      }
    }

    reset() {
      this.values = { ...kFactory };
      this.show(this.values);
    }

    ok() {
      const control = this.control;
      const v = this.values;
      Object.assign(control.props, { FOVY: v.FOVY, HighPosition: v.HighPosition, LowPosition: v.LowPosition });
      control.speeds = { move: v.moveSpeed, rotate: v.rotateSpeed };
      this.close();
      control.takeSettings();
    }

    close() {
      this.element.remove();
      this.control.propertyDialog = null;
    }
  }

  // Whether the browser gives WebGL 2, which the viewer draws with: asked
  // once, of a canvas of its own, whose context is let go at once.
  let webGlAnswer = null;
  function hasWebGl() {
    if (webGlAnswer === null) {
      let gl = null;
      try {
        gl = document.createElement("canvas").getContext("webgl2");
      } catch (e) {
        gl = null;
      }
      webGlAnswer = gl !== null;
      const lose = gl && gl.getExtension("WEBGL_lose_context");
      if (lose) lose.loseContext();
    }
    return webGlAnswer;
  }

  let canvasCount = 0;
  let modulePromise = null;
  function loadModuleScript() {
    if (!modulePromise) {
      modulePromise = new Promise((resolve, reject) => {
        const script = document.createElement("script");
        script.src = scriptFolder + "vessaro-viewer.js";
        script.onload = () => resolve();
        script.onerror = () => reject(new Error("vessaro-viewer.js"));
        document.head.appendChild(script);
      });
    }
    // One module instance per control: each holds one scene. The script
    // carries the module, so that a page opened from the disk runs it too.
    return modulePromise.then(() => self.VessaroViewer());
  }

  // One control in place of one OBJECT element.
  // The toolbar panel's pictures, drawn as the desktop's panel draws them: a
  // raised face, sunken while pressed, in the active colour while its mode is
  // in use, with the button's glyph; and the logo.
  const kPanelFace = "rgb(192,192,192)";
  const kPanelActiveFace = "rgb(224,224,160)";
  const kPanelGlyph = "rgb(32,32,96)";
  const kPanelButton = { width: 36, height: 40 };
  const kPanelLogo = { width: 93, height: 40 };
  const kPanelArrow = { width: 17, height: 40 };
  // The panel's padding and the room after each picture, in pixels; the
  // viewpoint list leaves kPanelSpare at the panel's right edge.
  const kPanelPadding = 2;
  const kPanelGap = 2;
  const kPanelSpare = 6;
  // The panel's height, and with the control's frame its inset: 2 down, 3
  // right, and as wide as the control less 6.
  const kPanelHeight = 47;
  const kFramedPanel = { top: 2, left: 3, narrower: 6 };
  // The viewpoint list: its widest (the room of four viewpoints and a part of
  // a fifth, as the desktop's list), one viewpoint's cell and its thumbnail,
  // inset in the cell; the current viewpoint's cell colour; the grey of a
  // camera the file gives no icon.
  const kViewListWidth = 162;
  const kViewListHeight = 40;
  const kViewCell = 37;
  const kThumbnail = { inset: 2, size: 32 };
  const kCurrentView = "rgb(208,208,0)";
  const kNoIcon = "rgb(128,128,128)";

  function drawPanelGlyph(g, glyph, cx, cy) {
    g.strokeStyle = kPanelGlyph;
    g.fillStyle = kPanelGlyph;
    g.lineWidth = 2;
    g.lineCap = "round";
    g.lineJoin = "round";
    const line = (x0, y0, x1, y1) => {
      g.beginPath();
      g.moveTo(x0, y0);
      g.lineTo(x1, y1);
      g.stroke();
    };
    const dot = (x, y, r) => {
      g.beginPath();
      g.arc(x, y, r, 0, 2 * Math.PI);
      g.fill();
    };
    const triangle = (points) => {
      g.beginPath();
      g.moveTo(...points[0]);
      for (const point of points.slice(1)) g.lineTo(...point);
      g.closePath();
      g.fill();
      g.stroke();
    };
    if (glyph === "walk") {  // a walking figure
      dot(cx, cy - 11, 3);
      line(cx, cy - 7, cx - 1, cy + 3);
      line(cx - 1, cy + 3, cx - 6, cy + 12);
      line(cx - 1, cy + 3, cx + 5, cy + 12);
      line(cx - 7, cy - 2, cx + 6, cy - 4);
    } else if (glyph === "orbit") {  // a circling arrow round a dot
      g.beginPath();
      g.ellipse(cx, cy, 11, 8, 0, -Math.PI / 6, -11 * Math.PI / 6, true);
      g.stroke();
      triangle([[cx + 11, cy - 7], [cx + 11, cy - 1], [cx + 5, cy - 4]]);
      dot(cx, cy, 2);
    } else if (glyph === "zoom") {  // a magnifying glass
      g.beginPath();
      g.arc(cx - 3, cy - 3, 7, 0, 2 * Math.PI);
      g.stroke();
      g.lineWidth = 3;
      line(cx + 2, cy + 2, cx + 9, cy + 9);
    } else if (glyph === "back" || glyph === "forward") {  // an arrow along the viewpoint list
      const tip = glyph === "back" ? -4 : 4;
      triangle([[cx + tip, cy], [cx - tip, cy - 5], [cx - tip, cy + 5]]);
    } else {  // an eye with an arrow up (high) or down (low)
      const high = glyph === "high";
      const eyeY = high ? cy + 6 : cy - 6;
      g.beginPath();
      g.moveTo(cx - 10, eyeY);
      g.quadraticCurveTo(cx, eyeY - 8, cx + 10, eyeY);
      g.quadraticCurveTo(cx, eyeY + 8, cx - 10, eyeY);
      g.stroke();
      dot(cx, eyeY, 2.5);
      const tip = high ? cy - 14 : cy + 14;
      const base = high ? cy - 6 : cy + 6;
      triangle([[cx, tip], [cx - 5, base], [cx + 5, base]]);
    }
  }

  function drawPanelButton(canvas, glyph, down, active) {
    const g = canvas.getContext("2d");
    const w = canvas.width;
    const h = canvas.height;
    g.setTransform(1, 0, 0, 1, 0, 0);
    g.fillStyle = active ? kPanelActiveFace : kPanelFace;
    g.fillRect(0, 0, w, h);
    g.lineWidth = 1;
    g.lineCap = "butt";
    const edge = (colour, x0, y0, x1, y1) => {
      g.strokeStyle = colour;
      g.beginPath();
      g.moveTo(x0, y0);
      g.lineTo(x1, y1);
      g.stroke();
    };
    edge(down ? "#808080" : "#fff", 0.5, 0.5, w - 0.5, 0.5);
    edge(down ? "#808080" : "#fff", 0.5, 0.5, 0.5, h - 0.5);
    edge(down ? "#fff" : "#808080", 0.5, h - 0.5, w - 0.5, h - 0.5);
    edge(down ? "#fff" : "#808080", w - 0.5, 0.5, w - 0.5, h - 0.5);
    if (down) g.translate(1, 1);
    drawPanelGlyph(g, glyph, w / 2, h / 2);
  }

  function drawPanelLogo(canvas) {
    const g = canvas.getContext("2d");
    g.fillStyle = kPanelFace;
    g.fillRect(0, 0, canvas.width, canvas.height);
    g.strokeStyle = kPanelGlyph;
    g.lineWidth = 1.5;
    g.fillStyle = "rgb(240,240,240)";
    g.fillRect(6, 18, 20, 16);
    g.strokeRect(6, 18, 20, 16);
    g.beginPath();
    g.moveTo(3, 19);
    g.lineTo(16, 7);
    g.lineTo(29, 19);
    g.closePath();
    g.fillStyle = "rgb(176,64,48)";
    g.fill();
    g.stroke();
    g.fillStyle = "rgb(255,220,96)";
    g.fillRect(12, 23, 8, 7);
    g.strokeRect(12, 23, 8, 7);
    g.fillStyle = kPanelGlyph;
    g.font = "bold 13px sans-serif";
    g.textBaseline = "middle";
    g.fillText("Vessaro", 32, 20);
  }

  // A raised cell in the panel's face: light above and left, dark below and right.
  function drawRaisedCell(g, w, h) {
    g.fillStyle = kPanelFace;
    g.fillRect(0, 0, w, h);
    g.fillStyle = "#fff";
    g.fillRect(0, 0, w, 1);
    g.fillRect(0, 0, 1, h);
    g.fillStyle = "#808080";
    g.fillRect(0, h - 1, w, 1);
    g.fillRect(w - 1, 0, 1, h);
  }

  // The viewpoint list of the panel: one thumbnail per camera, the file's view
  // icon in a raised cell, or in a cell of kCurrentView for the current
  // viewpoint; a click switches to its camera. Each thumbnail carries the
  // viewpoint's name (its title and alt text), and the list answers
  // selectedIndex and options as the drop-down it replaces did, for scripts.
  class ViewList {
    constructor(choose) {
      this.choose = choose;
      this.items = [];
      this.selected = -1;
      this.top = 0;
      this.element = document.createElement("div");
      this.element.className = "vessaro-views";
      this.element.setAttribute("role", "listbox");
      this.element.style.cssText = `display:inline-block;vertical-align:middle;overflow:hidden;` +
        `height:${kViewListHeight}px;width:${kViewListWidth}px;background:${kPanelFace};`;
      this.strip = document.createElement("div");
      this.strip.style.cssText = "white-space:nowrap;font-size:0;";
      this.element.append(this.strip);
    }

    get options() { return this.items; }
    get length() { return this.items.length; }
    get selectedIndex() { return this.selected; }

    // An index outside the list selects nothing, as a drop-down's does.
    set selectedIndex(index) {
      const old = this.selected;
      this.selected = Number.isInteger(index) && index >= 0 && index < this.items.length ? index : -1;
      for (const at of [old, this.selected]) if (at >= 0 && at < this.items.length) this.drawItem(at);
      this.showSelected();
    }

    // The viewpoints anew: their names and the icons (ImageData or null for
    // the grey square, one per name), and the current one.
    fill(names, icons, selected = 0) {
      this.items = names.map((name, index) => {
        const item = Object.assign(document.createElement("img"), { width: kViewCell, height: kViewCell, title: name,
          alt: name, draggable: false });
        item.className = "vessaro-view";
        item.dataset.view = String(index);
        item.setAttribute("role", "option");
        item.style.cssText = "display:inline-block;vertical-align:top;";
        item.icon = icons[index];
        item.addEventListener("click", (event) => {
          if (event.button === 0) this.choose(index);
        });
        return item;
      });
      this.strip.replaceChildren(...this.items);
      this.top = 0;
      this.selected = this.items.length > 0 ? clamp(selected, 0, this.items.length - 1) : -1;
      for (let i = 0; i < this.items.length; ++i) this.drawItem(i);
      this.showSelected();
    }

    // A cell drawn off screen and shown as the item's picture.
    drawItem(index) {
      const item = this.items[index];
      const cell = Object.assign(document.createElement("canvas"), { width: kViewCell, height: kViewCell });
      const g = cell.getContext("2d");
      const current = index === this.selected;
      if (current) {
        g.fillStyle = kCurrentView;
        g.fillRect(0, 0, kViewCell, kViewCell);
      } else {
        drawRaisedCell(g, kViewCell, kViewCell);
      }
      const { inset, size } = kThumbnail;
      if (item.icon) {
        const icon = Object.assign(document.createElement("canvas"), { width: item.icon.width,
          height: item.icon.height });
        icon.getContext("2d").putImageData(item.icon, 0, 0);
        // Scaled to the thumbnail's size pixel by pixel, as the desktop draws it.
        g.imageSmoothingEnabled = false;
        g.drawImage(icon, inset, inset, size, size);
      } else {
        g.fillStyle = kNoIcon;
        g.fillRect(inset, inset, size, size);
      }
      item.setAttribute("aria-selected", String(current));
      item.src = cell.toDataURL();
    }

    // How many cells the list shows whole.
    shown() { return Math.max(1, Math.floor(Number.parseInt(this.element.style.width, 10) / kViewCell)); }

    // The scroll buttons: one item back while the top is above the first, one
    // forward while it is at most the last but one.
    scroll(step) {
      if (step < 0 && this.top > 0) this.top -= 1;
      else if (step > 0 && this.top <= this.items.length - 2) this.top += 1;
      this.showTop();
    }

    // The current viewpoint is scrolled into the list's view.
    showSelected() {
      if (this.selected < 0) return;
      if (this.selected < this.top) this.top = this.selected;
      else if (this.selected >= this.top + this.shown()) this.top = this.selected - this.shown() + 1;
      this.showTop();
    }

    showTop() {
      this.strip.style.marginLeft = -this.top * kViewCell + "px";
    }
  }

  // The toolbar panel above the view while Menu is on: the logo, which opens
  // the property dialog, the walk-or-orbit, zoom and eye-height buttons, and
  // the page's list of viewpoints. Its mode state changes only through its
  // move and zoom buttons and when a camera switch changes the tool.
  class ToolPanel {
    constructor(control, width) {
      this.control = control;
      this.modeState = 0;
      this.eyeHigh = 1;
      this.pressed = null;
      this.element = document.createElement("div");
      this.element.className = "vessaro-panel";
      const framed = Boolean(control.props.Frame);
      if (framed) width -= kFramedPanel.narrower;
      this.element.style.cssText = `background:${kPanelFace};padding:${kPanelPadding}px;white-space:nowrap;` +
        `box-sizing:border-box;height:${kPanelHeight}px;overflow:hidden;` +
        (framed ? `width:${width}px;margin:${kFramedPanel.top}px 0 0 ${kFramedPanel.left}px;` : "");
      // Each picture is drawn off screen and shown as an image, so that the
      // view's canvas stays the only canvas of the control.
      const picture = (name, size, action) => {
        const image = Object.assign(document.createElement("img"), { width: size.width, height: size.height,
          draggable: false });
        image.dataset.button = name;
        image.style.cssText = "display:inline-block;vertical-align:middle;margin-right:2px;";
        image.picture = Object.assign(document.createElement("canvas"), { width: size.width, height: size.height });
        image.addEventListener("mousedown", (event) => {
          if (event.button !== 0) return;
          event.preventDefault();
          this.pressed = name;
          this.draw();
        });
        image.addEventListener("mouseleave", () => this.release(name));
        image.addEventListener("mouseup", () => this.release(name));
        image.addEventListener("click", (event) => {
          if (event.button === 0) action();
        });
        this.element.append(image);
        return image;
      };
      this.logo = picture("logo", kPanelLogo, () => control.SetCommand("property"));
      this.logo.style.cursor = "pointer";
      this.move = picture("move", kPanelButton, () => this.onMove());
      this.zoom = picture("zoom", kPanelButton, () => this.onZoom());
      this.height = picture("height", kPanelButton, () => this.onHeight());
      this.back = picture("back", kPanelArrow, () => this.views.scroll(-1));
      this.views = new ViewList((index) => control.SetViewID(index + 1));
      this.element.append(this.views.element);
      this.forward = picture("forward", kPanelArrow, () => this.views.scroll(1));
      this.layout(width);
      drawPanelLogo(this.logo.picture);
      this.show(this.logo);
      this.draw();
    }

    // The panel in a control `width` pixels wide: the viewpoint list narrows
    // (it never widens) so that the forward button keeps kPanelSpare to the
    // panel's right edge.
    layout(width) {
      const others = kPanelLogo.width + 3 * kPanelButton.width + 2 * kPanelArrow.width + 6 * kPanelGap;
      const room = width - 2 * kPanelPadding - kPanelSpare - others;
      this.views.element.style.width = clamp(room, 0, kViewListWidth) + "px";
      this.views.element.style.marginRight = kPanelGap + "px";
    }

    show(image) {
      image.src = image.picture.toDataURL();
    }

    release(name) {
      if (this.pressed !== name) return;
      this.pressed = null;
      this.draw();
    }

    walkCamera() {
      const c = this.control;
      return c.alive && c.module._VsrWalk() === 1;
    }

    // The pictures of the three buttons as the mode state, the camera kind
    // and the eye height stand.
    draw() {
      const walk = this.walkCamera();
      const moveGlyph = this.modeState === kMode.walk ? "walk" : this.modeState === kMode.orbit ? "orbit"
        : walk ? "walk" : "orbit";
      const moving = this.modeState === kMode.walk || this.modeState === kMode.orbit;
      const zooming = this.modeState === kMode.zoomWindow || this.modeState === kMode.zoom;
      drawPanelButton(this.move.picture, moveGlyph, this.pressed === "move", moving || this.pressed === "move");
      drawPanelButton(this.zoom.picture, "zoom", this.pressed === "zoom", zooming || this.pressed === "zoom");
      drawPanelButton(this.height.picture, this.eyeHigh ? "high" : "low", this.pressed === "height", false);
      drawPanelButton(this.back.picture, "back", this.pressed === "back", false);
      drawPanelButton(this.forward.picture, "forward", this.pressed === "forward", false);
      for (const image of [this.move, this.zoom, this.height, this.back, this.forward]) this.show(image);
    }

    // Walking for a walk camera, orbiting otherwise.
    onMove() {
      const c = this.control;
      if (!c.alive) return;
      const walk = this.walkCamera();
      this.modeState = walk ? kMode.walk : kMode.orbit;
      this.draw();
      c.issueCommand(walk ? "CamMovGo" : "CamRotObt");
    }

    // The zoom window for a walk camera, the zoom drag for an orbit camera.
    onZoom() {
      const c = this.control;
      if (!c.alive) return;
      this.modeState = kMode.zoomWindow;
      this.draw();
      c.issueCommand(this.walkCamera() ? "CamZomIn" : "CamZomObt");
    }

    // The other eye height, once the scene is shown.
    onHeight() {
      const c = this.control;
      if (!c.alive) return;
      this.eyeHigh = c.module._VsrHeight() === 1 ? 0 : 1;
      this.draw();
      c.issueCommand("EyeHig");
    }

    // After a camera switch: the tool follows the camera's kind, and the
    // button shows the tool.
    syncMode() {
      const c = this.control;
      const walk = this.walkCamera();
      const mode = c.module._VsrMode();
      const switches = [[kMode.walk, false, kMode.orbit, "CamRotObt"], [kMode.orbit, true, kMode.walk, "CamMovGo"],
        [kMode.zoomWindow, false, kMode.zoom, "CamZomObt"], [kMode.zoom, true, kMode.zoomWindow, "CamZomIn"]];
      for (const [from, walkCamera, to, command] of switches) {
        if (mode === from && walk === walkCamera) {
          this.modeState = to;
          c.issueCommand(command);
          break;
        }
      }
      // The move button's picture follows the camera's kind even when the tool stays.
      this.draw();
    }
  }

  class PlayerControl {
    constructor(element) {
      this.element = element;
      const read = readParams(paramsOf(element));
      this.props = read.properties;
      this.speeds = read.speeds;
      this.play = read.play;
      this.select = read.select;
      this.module = null;
      this.alive = false;
      this.props.Source = absoluteSource(this.props.Source, location.href);
      this.buildElements();
      this.defineMembers();
    }

    buildElements() {
      const element = this.element;
      const width = Number.parseInt(element.getAttribute("width"), 10) || kDefaultWidth;
      const height = Number.parseInt(element.getAttribute("height"), 10) || kDefaultHeight;
      this.box = document.createElement("div");
      this.box.className = "vessaro-player";
      this.box.style.cssText = `display:inline-block;width:${width}px;position:relative;`;
      if (this.props.Frame) this.box.style.border = "2px outset #c0c0c0";
      this.toolPanel = new ToolPanel(this, width);
      this.panel = this.toolPanel.element;
      this.views = this.toolPanel.views;
      this.panel.hidden = !this.props.Menu;
      this.canvas = document.createElement("canvas");
      this.canvas.id = "vessaro-canvas-" + ++canvasCount;
      // The canvas holds a pixel for each pixel of the screen, as the desktop
      // view's surface does: at a pixel ratio above 1 the browser would
      // otherwise stretch a smaller picture and blur it.
      this.pixelRatio = window.devicePixelRatio > 0 ? window.devicePixelRatio : 1;
      this.canvas.width = Math.round(width * this.pixelRatio);
      this.canvas.height = Math.round(height * this.pixelRatio);
      this.canvas.style.cssText = `display:block;width:${width}px;height:${height}px;`;
      this.canvas.tabIndex = 0;
      this.listenToInput();
      this.message = document.createElement("div");
      this.message.className = "vessaro-message";
      this.message.hidden = true;
      // The zoom window's rectangle, drawn over the canvas while it is dragged.
      this.zoomFrame = document.createElement("div");
      this.zoomFrame.className = "vessaro-zoom";
      this.zoomFrame.hidden = true;
      this.zoomFrame.style.cssText = `position:absolute;box-sizing:border-box;pointer-events:none;` +
        `border:${kZoomFrameWidth}px solid ${kZoomFrameColour};`;
      // The pick-identifier overlay: the canvas has no bitmap font, the page draws the text over it.
      this.pickId = document.createElement("div");
      this.pickId.className = "vessaro-pickid";
      this.pickId.hidden = true;
      this.pickId.style.cssText = kPickIdStyle;
      // The progress bar, shown while a file loads (Escape on the view stops the load).
      this.progress = document.createElement("div");
      this.progress.className = "vessaro-progress";
      this.progress.hidden = true;
      this.progress.style.cssText = `height:${kProgressHeight}px;border:1px inset #c0c0c0;background:#fff;`;
      this.progressBar = document.createElement("div");
      this.progressBar.style.cssText = "height:100%;width:0;background:#0a246a;";
      this.progress.append(this.progressBar);
      this.popup = new PopupMenu(this);
      // Without WebGL the canvas would stay empty: the control says what it needs in its place.
      this.noWebGl = document.createElement("div");
      this.noWebGl.className = "vessaro-nowebgl";
      this.noWebGl.textContent = kNoWebGl;
      this.noWebGl.style.cssText = `box-sizing:border-box;width:${width}px;height:${height}px;padding:1em;` +
        "display:flex;align-items:center;justify-content:center;text-align:center;background:#fff;color:#000;";
      this.box.append(this.panel, this.canvas, this.noWebGl, this.progress, this.zoomFrame, this.pickId, this.message,
        this.popup.element);
      this.showDrawing(hasWebGl());
      // The OBJECT element stays in the page (script finds it by its id) but
      // shows the control in place of its own content.
      element.style.display = "none";
      element.after(this.box);
    }

    // The canvas while the viewer can draw into it, else the notice that it needs WebGL.
    showDrawing(drawing) {
      this.canvas.style.display = drawing ? "block" : "none";
      this.noWebGl.style.display = drawing ? "none" : "flex";
    }

    // The canvas's mouse drives the mode controller as the desktop view's does.
    listenToInput() {
      const canvas = this.canvas;
      const flagsOf = (event) => (event.buttons & 1 ? kFlag.left : 0) | (event.buttons & 2 ? kFlag.right : 0) |
        (event.shiftKey ? kFlag.shift : 0) | (event.ctrlKey ? kFlag.ctrl : 0);
      const send = (input, event) => {
        if (!this.alive || !this.drawing) return;
        const box = canvas.getBoundingClientRect();
        const ratio = this.pixelRatio;
        this.module._VsrInput(input, flagsOf(event), Math.round((event.clientX - box.left) * ratio),
          Math.round((event.clientY - box.top) * ratio));
        this.afterCall();
      };
      canvas.addEventListener("mousedown", (event) => {
        canvas.focus();
        if (event.button === 0) send(kInput.press, event);
        else if (event.button === 2 && event.ctrlKey) send(kInput.rightPress, event);
      });
      canvas.addEventListener("mousemove", (event) => send(kInput.move, event));
      canvas.addEventListener("mouseup", (event) => {
        if (event.button === 0) {
          send(kInput.release, event);
        } else if (event.button === 2) {
          // The popup menu unless it is off or Ctrl is held; then the mode controller hears the release.
          if (this.alive && this.props.Popup && !event.ctrlKey) {
            const box = this.box.getBoundingClientRect();
            this.popup.show(event.clientX - box.left, event.clientY - box.top);
          } else {
            send(kInput.rightRelease, event);
          }
        }
      });
      canvas.addEventListener("dblclick", (event) => send(kInput.doubleClick, event));
      canvas.addEventListener("contextmenu", (event) => event.preventDefault());
      // The arrow keys walk while held (the browser repeats the press), as on the desktop.
      const held = new Set();
      canvas.addEventListener("keydown", (event) => {
        if (event.key === "Escape" && this.loading) {
          event.preventDefault();
          this.stopLoad();
          return;
        }
        if (!this.alive || !this.drawing) return;
        if (!Object.hasOwn(kArrows, event.key)) {
          // While an animation plays, other keys go to its key triggers by their virtual-key codes.
          if (this.module._VsrAnimationKey(event.keyCode, flagsOf(event)) === 1) {
            event.preventDefault();
            this.afterCall();
          } else if (event.keyCode === kPickIdKey) {
            // P shows or hides the pick-identifier overlay.
            this.issueCommand("DspPID");
          } else if (event.key === "Shift" && !event.repeat) {
            this.module._VsrShiftKey(1);
            this.afterCall();
          }
          return;
        }
        event.preventDefault();
        held.add(event.key);
        let bits = 0;
        for (const key of held) bits |= kArrows[key];
        this.module._VsrKeys(bits | (event.ctrlKey ? kKeyCtrl : 0) | (event.shiftKey ? kKeyShift : 0));
        this.afterCall();
      });
      canvas.addEventListener("keyup", (event) => {
        if (event.key === "Shift" && this.alive && this.drawing) {
          this.module._VsrShiftKey(0);
          this.afterCall();
        }
        if (!held.delete(event.key) || held.size > 0 || !this.alive || !this.drawing) return;
        this.module._VsrEndKeys();
        this.afterCall();
      });
    }

    // After a call into the viewer: what it reported, then what it posted,
    // once the page is idle.
    afterCall() {
      this.report();
      if (this.idlePending) return;
      this.idlePending = true;
      setTimeout(() => {
        this.idlePending = false;
        if (this.alive && this.drawing) this.idle();
      }, 0);
    }

    // The cursor, the zoom window's rectangle and the events the viewer queued.
    report() {
      const m = this.module;
      this.canvas.style.cursor = kCursors[m._VsrCursor()] || "default";
      this.showZoomRect();
      this.showPickId();
      // A zoom's view angle, within the view's limits, or a camera switch's becomes the control's FOVY.
      const fovy = m._VsrTakenFovy();
      if (fovy >= 0) this.props.FOVY = fovy;
      const count = m._VsrTakeEvents();
      const codes = [];
      for (let i = 0; i < count; ++i) codes.push(m._VsrEvent(i));
      for (const code of codes) this.fire(kEventNames[code >> 8], code & 0xff);
      this.animate();
    }

    // Runs what the viewer posted. A movement loop waits for the browser's
    // frames between its steps, so the page shows each step and its input
    // reaches the loop; a call made meanwhile waits for nothing.
    idle() {
      const m = this.module;
      if (this.looping) {
        m._VsrIdle();
        return;
      }
      this.looping = m.ccall("VsrIdle", "number", [], [], { async: true }).finally(() => {
        this.looping = null;
        if (this.alive) this.report();
      });
    }

    // Stops a movement loop under way and waits for its call to end, before
    // a call that itself waits (a load, a picture) may start.
    async settle() {
      if (!this.looping) return;
      this.module._VsrStopLoop();
      await this.looping.catch(() => {});
    }

    // The zoom window's rectangle over the canvas while it is dragged: the
    // canvas cannot draw it so that it is erased again.
    showZoomRect() {
      const m = this.module;
      const frame = this.zoomFrame;
      if (!m._VsrZoomShown()) {
        frame.hidden = true;
        return;
      }
      // The viewer's canvas pixels, in the page's pixels.
      const [left, top, right, bottom] = [0, 1, 2, 3].map((side) => m._VsrZoomRect(side) / this.pixelRatio);
      const width = this.canvas.width / this.pixelRatio;
      const height = this.canvas.height / this.pixelRatio;
      const x = clamp(Math.min(left, right), 0, width);
      const y = clamp(Math.min(top, bottom), 0, height);
      frame.style.left = this.canvas.offsetLeft + x + "px";
      frame.style.top = this.canvas.offsetTop + y + "px";
      frame.style.width = clamp(Math.max(left, right), 0, width) - x + "px";
      frame.style.height = clamp(Math.max(top, bottom), 0, height) - y + "px";
      frame.hidden = false;
    }

    // The picked identifiers at the view's lower left corner while the overlay is on.
    showPickId() {
      const text = this.module.UTF8ToString(this.module._VsrPickOverlay());
      this.pickId.hidden = text === "";
      if (text === "") return;
      this.pickId.textContent = text;
      this.pickId.style.left = this.canvas.offsetLeft + kPickIdMargin + "px";
      this.pickId.style.top = this.canvas.offsetTop + this.canvas.offsetHeight - kPickIdMargin -
        this.pickId.offsetHeight + "px";
    }

    // While an animation runs, the page's frame timer steps it and draws.
    animate() {
      if (this.animating || !this.alive || !this.drawing || !this.module._VsrRunning()) return;
      this.animating = true;
      const tick = () => {
        this.animating = false;
        if (!this.alive || !this.drawing) return;
        this.module._VsrAnimate();
        this.afterCall();
      };
      setTimeout(tick, kFramePeriodMs);
    }

    applySettings() {
      this.module._VsrSettings(this.props.Navigation ? 1 : 0, this.props.Pick ? 1 : 0, this.props.AntiAlias ? 1 : 0,
        this.speeds.move, this.speeds.rotate);
      this.module._VsrWalkSettings(this.props.HighPosition, this.props.LowPosition, this.props.CollisionRange);
      // The reflection mode: off, always on, or on only in still frames.
      const p = this.props;
      const reflection = !p.Reflection ? 0 : p.ViewingReflection ? 1 : 2;
      this.module._VsrDisplaySettings(reflection, p.HighQuality ? 1 : 0, p.HStartAngle, p.HStopAngle, p.VStartAngle,
        p.VStopAngle);
    }

    // The settings of the property dialog, or of the view angle or an eye
    // height set by script: a walk camera takes the view angle and the eye
    // height; then the still frame.
    takeSettings() {
      if (!this.alive) return;
      this.applySettings();
      this.module._VsrTakeFovy(this.props.FOVY);
      this.Redraw();
    }

    defineMembers() {
      const element = this.element;
      const control = this;
      for (const name of Object.keys(this.props)) {
        Object.defineProperty(element, name, {
          configurable: true,
          get: () => control.props[name],
          set: (value) => control.setProperty(name, value),
        });
      }
      const methods = ["SetViewID", "ChangeView", "ChangeTexture", "ChangeAlpha", "TransformTexture", "GetViewX", "GetViewY",
        "GetViewZ", "GetViewAngle", "GetViewPitch", "SetViewAngle", "SetViewPitch", "TransformView", "GetWalk", "GetHeight",
        "GetMode", "GetModeStatus", "GetStatus", "SetCommand", "Draw", "Redraw", "GetPickID", "GetPickSubID",
        "GetPickPartsID", "GetPickGroupID", "SetActiveGroup", "ClearActive", "SetActiveDisplay", "SnapCamera", "ExecuteAnimation"];
      for (const name of methods) element[name] = (...args) => control[name](...args);
    }

    setProperty(name, value) {
      const props = this.props;
      if (typeof props[name] === "boolean") props[name] = Boolean(value);
      else if (kShortProperties.includes(name)) props[name] = toInt16(Number(value));
      else if (typeof props[name] === "number") props[name] = Number(value) | 0;
      else props[name] = String(value);
      const applied = ["Navigation", "Pick", "AntiAlias", "CollisionRange", "Reflection", "ViewingReflection",
        "HighQuality", "HStartAngle", "HStopAngle", "VStartAngle", "VStopAngle"];
      if (applied.includes(name) && this.alive) this.applySettings();
      // The view angle and the eye heights reach the view as the property dialog's OK gives them.
      if (["FOVY", "HighPosition", "LowPosition"].includes(name)) this.takeSettings();
      if (name === "Source" || name === "Menu") {
        if (name === "Source") props.Source = absoluteSource(props.Source, location.href);
        this.panel.hidden = !props.Menu;
        if (!this.loading) this.start();
      }
    }

    fire(name, status) {
      this.element.dispatchEvent(new CustomEvent(name, { detail: { status } }));
    }

    showMessage(text, chooser) {
      this.message.textContent = text;
      this.message.hidden = false;
      if (!chooser) return;
      const input = document.createElement("input");
      input.type = "file";
      input.accept = ".kvv";
      input.addEventListener("change", async () => {
        if (!input.files.length) return;
        const chosen = input.files[0];
        this.message.hidden = true;
        this.message.textContent = "";
        this.beginLoad();
        const file = await streamIntoModule(await this.attach(), chosen.stream().getReader(), chosen.size, this);
        await this.loadFile(file);
      });
      this.message.append(document.createElement("br"), input);
    }

    // Escape while a file loads: the download ends, or the read stops at its
    // next record; what was read is shown and OnLoad reports the stop.
    stopLoad() {
      this.stopped = true;
      if (this.cancelDownload) this.cancelDownload();
      if (this.module) this.module._VsrStopLoad(1);
    }

    // The progress bar at a share (0 to 1) of the load.
    showProgress(share) {
      this.progress.hidden = false;
      this.progressBar.style.width = Math.round(Math.min(Math.max(share, 0), 1) * 100) + "%";
    }

    // A load starts: its progress shows, and the view takes the keyboard, as
    // the desktop view does, so that Escape stops the load without a click first.
    beginLoad() {
      this.showLoading(true);
      this.stopped = false;
      // A new file starts a new panel: no tool chosen yet, the high eye position.
      this.toolPanel.modeState = 0;
      this.toolPanel.eyeHigh = 1;
      this.showProgress(0);
      this.canvas.focus({ preventScroll: true });
    }

    // While a file loads the control shows the wait cursor, as the desktop viewer does.
    showLoading(loading) {
      this.loading = loading;
      this.box.style.cursor = loading ? "wait" : "";
    }

    async start() {
      this.beginLoad();
      this.alive = false;
      this.message.hidden = true;
      this.message.textContent = "";
      const url = fetchableUrl(this.props.Source);
      const m = url ? await this.attach() : null;
      const response = url ? await fetchResponse(url) : null;
      if (!response) {
        await this.loadFile(null, url);
        return;
      }
      // A file of a known length is read as it arrives: the view shows what was read meanwhile.
      const announced = announcedLength(response);
      if (announced > 0 && announced <= kMaxViewerFileBytes) {
        await this.loadArriving(response.body.getReader(), announced);
        return;
      }
      await this.loadFile(await streamIntoModule(m, response.body.getReader(), announced, this), url);
    }

    // Reads a file of the announced length while it arrives: the download
    // writes its bytes into the module's memory as they come, the progress
    // bar follows them and the load draws what it read meanwhile. A stop
    // (Escape) ends the download and the load with what was read whole.
    async loadArriving(reader, announced) {
      const m = this.module;
      await this.settle();
      const at = m._malloc(announced);
      if (!at) {
        reader.cancel().catch(() => {});
        await this.loadFile(kNoRoom);
        return;
      }
      m._VsrBeginArrival(at, announced);
      m._VsrStopLoad(this.stopped ? 1 : 0);
      let arrived = 0;
      // The bytes go where the load reads them only while it runs: they are its file.
      let reading = true;
      const download = (async () => {
        this.cancelDownload = () => reader.cancel().catch(() => {});
        try {
          while (arrived < announced) {
            const chunk = await reader.read();
            if (chunk.done || this.stopped || !reading) break;
            // Bytes beyond the announced length are no part of the file.
            const value = chunk.value.subarray(0, announced - arrived);
            m.HEAPU8.set(value, at + arrived);
            arrived += value.length;
            m._VsrArrived(arrived, 0);
            this.showProgress(arrived / announced);
          }
        } catch (e) {
          // A broken download ends the file where it broke.
        } finally {
          this.cancelDownload = null;
          if (reading) m._VsrArrived(arrived, 1);
          if (arrived < announced) reader.cancel().catch(() => {});
        }
      })();
      let result = kLoadResult.damaged;
      let failed = false;
      try {
        result = await m.ccall("VsrLoadArriving", "number", ["number"], [this.props.FOVY], { async: true });
      } catch (e) {
        failed = true;
      }
      reading = false;
      reader.cancel().catch(() => {});
      await download;
      if (!failed) await this.readIcons(at, arrived);
      m._free(at);
      this.showLoaded(result, failed);
    }

    // The control's module, loaded and drawing into the canvas at the first call.
    async attach() {
      if (!this.module) {
        this.module = await loadModuleScript();
        this.drawing = this.module.ccall("VsrAttach", "number", ["string", "number", "number"],
          ["#" + this.canvas.id, this.canvas.width, this.canvas.height]) === 1;
        if (!this.drawing) this.showDrawing(false);
      }
      return this.module;
    }

    // Shows the file read into the module's memory and frees it. A file that
    // did not arrive (from `url`, or chosen when there is none) or found no
    // room ends the load with its message; OnLoad comes in every case.
    async loadFile(file, url) {
      const m = this.module;
      if (!file || file === kNoRoom) {
        // A page opened from a file may not fetch; the visitor may choose the file.
        if (file === kNoRoom) this.showMessage(kUnreadable, false);
        else if (!url || location.protocol === "file:") this.showMessage(kUnreadable, true);
        this.showLoading(false);
        this.progress.hidden = true;
        this.fire("OnLoad", 0);
        return;
      }
      let result = kLoadResult.damaged;
      let failed = false;
      await this.settle();
      // A stop that came during the download stops the read at its first record.
      m._VsrStopLoad(this.stopped ? 1 : 0);
      let reading = true;
      const showRead = () => {
        if (!reading) return;
        this.showProgress(m._VsrLoadProgress() / kProgressRange);
        requestAnimationFrame(showRead);
      };
      showRead();
      try {
        result = await m.ccall("VsrLoad", "number", ["number", "number", "number"],
          [file.at, file.length, this.props.FOVY], { async: true });
        await this.readIcons(file.at, file.length);
      } catch (e) {
        failed = true;
      } finally {
        reading = false;
        m._free(file.at);
      }
      this.showLoaded(result, failed);
    }

    // The end of a load: its message, the scene shown and OnLoad.
    showLoaded(result, failed) {
      const m = this.module;
      this.showLoading(false);
      this.progress.hidden = true;
      // Bytes cut short by the stop may end inside a record: a stopped load, not a damaged file.
      const stopped = this.stopped || result === kLoadResult.stopped;
      if (this.stopped && result === kLoadResult.damaged) result = kLoadResult.stopped;
      if (failed) {
        this.showMessage(kUnreadable, false);
        this.fire("OnLoad", 0);
        return;
      }
      if (result === kLoadResult.refused || result === kLoadResult.damaged) {
        this.showMessage(m.UTF8ToString(m._VsrMessage()), false);
      }
      this.alive = true;
      this.applySettings();
      this.fillViews();
      this.toolPanel.draw();
      this.drawFrame();
      // The Play and Select parameters start the animation once the file is shown.
      if (this.select || this.play) this.issueCommand(this.select ? "AnmSel" : "AnmPly");
      this.fire("OnLoad", stopped ? 1 : 0);
    }

    // The file's view icons, read from its bytes in the module's memory:
    // ImageData for each icon, or null when they do not decode.
    async readIcons(at, length) {
      const m = this.module;
      let count = -1;
      try {
        await this.settle();
        count = await m.ccall("VsrReadIcons", "number", ["number", "number"], [at, length], { async: true });
      } catch (e) {
        count = -1;
      }
      if (count < 0) {
        this.icons = null;
        return;
      }
      this.icons = [];
      for (let i = 0; i < count; ++i) {
        const width = m._VsrIconWidth(i);
        const height = m._VsrIconHeight(i);
        const pixels = m._VsrIconPixels(i);
        this.icons.push(new ImageData(new Uint8ClampedArray(m.HEAPU8.subarray(pixels, pixels + width * height * 4)), width,
          height));
      }
    }

    // The viewpoint list as the viewer lists the file's viewpoints: each by
    // its name with the view icon of its camera, grey where the file gives
    // none, the one the file opens on current; empty when the icons do not decode.
    fillViews() {
      const m = this.module;
      this.viewCameras = [];
      const names = [];
      for (let i = 0; i < m._VsrViewpointCount(); ++i) {
        this.viewCameras.push(m._VsrViewpointCamera(i));
        names.push(m.UTF8ToString(m._VsrViewpointLabel(i)));
      }
      if (!this.icons) {
        this.views.fill([], []);
        return;
      }
      this.views.fill(names, this.viewCameras.map((camera) => this.icons[camera] || null), m._VsrViewpointOpening());
    }

    // The camera of entry `viewID` (from 1) of the viewpoint list, -1 outside
    // it; without viewpoints (a file whose cameras were not read) camera viewID - 1.
    viewCamera(viewID) {
      if (!this.viewCameras || this.viewCameras.length === 0) return viewID - 1;
      const camera = this.viewCameras[viewID - 1];
      return camera === undefined ? -1 : camera;
    }

    // One frame of the scene; without WebGL 2 the canvas stays as it is.
    drawFrame() {
      if (this.drawing) this.module._VsrDraw();
    }

    // What the popup menu shows enabled and checked.
    menuState() {
      const m = this.module;
      const p = this.props;
      const walk = m._VsrWalk() === 1;
      const animated = m._VsrAnimated() === 1;
      const running = m._VsrRunning() === 1;
      const reflection = !p.Reflection ? 0 : p.ViewingReflection ? 1 : 2;
      return {
        enabled: { walk, height: walk, orbit: !walk, navigation: walk, rendering: m._VsrCanComposite() === 1,
          play: animated && !running, pause: animated && running, select: animated, rewind: animated },
        checked: { reflectOn: reflection === 1, reflectStill: reflection === 2, reflectOff: reflection === 0,
          navigation: p.Navigation, pick: p.Pick, antiAlias: p.AntiAlias, highQuality: p.HighQuality },
      };
    }

    // A popup menu item chosen.
    menuCommand(name) {
      if (!this.alive) return;
      const p = this.props;
      const views = this.views.length;
      const settings = { pick: "Pick", antiAlias: "AntiAlias", highQuality: "HighQuality" };
      const reflections = { reflectOn: [true, true], reflectStill: [true, false], reflectOff: [false, true] };
      const commands = { play: "AnmPly", pause: "AnmPus", select: "ModSel", rewind: "AnmRew" };
      // The walk, orbit, zoom and height items are the panel's buttons.
      const buttons = { walk: "move", orbit: "move", zoom: "zoom", height: "height", property: "property" };
      if (Object.hasOwn(commands, name)) {
        this.issueCommand(commands[name]);
      } else if (name === "navigation") {
        this.toggleNavigation();
      } else if (Object.hasOwn(buttons, name)) {
        this.SetCommand(buttons[name]);
      } else if ((name === "next" || name === "previous") && views > 0) {
        const step = name === "next" ? 1 : views - 1;
        this.SetViewID((this.views.selectedIndex + step) % views + 1);
      } else if (Object.hasOwn(settings, name)) {
        p[settings[name]] = !p[settings[name]];
        this.applySettings();
        this.Redraw();
      } else if (Object.hasOwn(reflections, name)) {
        [p.Reflection, p.ViewingReflection] = reflections[name];
        this.applySettings();
        this.Redraw();
      } else if (name === "rendering") {
        // The next still frame is the composite one.
        this.module._VsrComposite();
        this.Redraw();
      }
    }

    // A camera switch: the control's FOVY follows the camera (report).
    SetViewID(viewID) {
      if (!this.alive || !this.module._VsrSetView(this.viewCamera(viewID))) return;
      this.views.selectedIndex = viewID - 1;
      this.toolPanel.syncMode();
      this.report();
      this.drawFrame();
    }

    // The pictures are fetched as the viewer file is: the answers come as promises.
    ChangeTexture(id, name) { return this.changePicture("VsrChangeTexture", id, name); }
    ChangeAlpha(id, name) { return this.changePicture("VsrChangeAlpha", id, name); }

    async changePicture(entry, id, name) {
      if (!this.alive) return false;
      const url = fetchableUrl(absoluteSource(String(name), location.href));
      const m = this.module;
      const picture = url ? await fetchIntoModule(m, url) : null;
      if (!picture || picture === kNoRoom) return false;
      let changed = 0;
      await this.settle();
      try {
        if (this.alive) {
          changed = await m.ccall(entry, "number", ["number", "number", "number"], [id | 0, picture.at, picture.length],
            { async: true });
        }
      } finally {
        m._free(picture.at);
      }
      if (changed) this.drawFrame();
      return changed === 1;
    }

    // The texture shown placed anew; the still frame follows.
    TransformTexture(id, sx, sy, cx, cy, rotate, scale) {
      if (!this.alive) return false;
      const f = (value) => Math.fround(Number(value));
      const done = this.module._VsrTransformTexture(toInt32(id), f(sx), f(sy), f(cx), f(cy), f(rotate), f(scale)) === 1;
      this.afterCall();
      return done;
    }

    // The camera moved, turned or zoomed by one step; nothing is drawn.
    TransformView(mode, axis, value) {
      if (!this.alive) return false;
      const done = this.module._VsrTransformView(toInt16(mode), toInt16(axis), Math.fround(Number(value)),
        this.props.FOVY) === 1;
      this.afterCall();
      return done;
    }

    SetViewAngle(angle) { return this.alive && this.module._VsrTurnView(kTurnAzimuth, toInt32(angle)) === 1; }
    SetViewPitch(pitch) { return this.alive && this.module._VsrTurnView(kTurnElevation, toInt32(pitch)) === 1; }

    // Parts and groups are numbered from 1 here, from 0 in the viewer.
    SetActiveGroup(pid, gid, highlight) {
      return this.alive && this.module._VsrSetActiveGroup(toInt32(pid) - 1, toInt32(gid) - 1, highlight ? 1 : 0) === 1;
    }
    ClearActive() { if (this.alive) this.module._VsrClearActive(); }
    SetActiveDisplay(active) { return this.alive && this.module._VsrSetActiveDisplay(active ? 1 : 0) === 1; }
    SnapCamera(active) { return this.alive && this.module._VsrSnapCamera(active ? 1 : 0) === 1; }

    ChangeView(viewID, fovy, height) {
      if (!this.alive || !this.module._VsrChangeView(this.viewCamera(viewID), fovy | 0, height | 0)) return;
      this.toolPanel.eyeHigh = height ? 1 : 0;
      this.toolPanel.draw();
      this.views.selectedIndex = viewID - 1;
      this.toolPanel.syncMode();
      this.report();
      this.drawFrame();
    }

    GetViewX() { return this.alive ? this.module._VsrViewCoordinate(0) : 0; }
    GetViewY() { return this.alive ? this.module._VsrViewCoordinate(1) : 0; }
    GetViewZ() { return this.alive ? this.module._VsrViewCoordinate(2) : 0; }
    GetViewAngle() { return this.alive ? this.module._VsrViewAngle() : 0; }
    GetViewPitch() { return this.alive ? this.module._VsrViewPitch() : 0; }
    GetWalk() { return this.alive ? this.module._VsrWalk() : 0; }
    GetHeight() { return this.alive ? this.module._VsrHeight() : 0; }
    GetMode() {
      if (!this.alive) return "";
      const mode = this.module._VsrMode();
      return mode === kMode.orbit || mode === kMode.walk ? "move"
        : mode === kMode.zoomWindow || mode === kMode.zoom ? "zoom" : "";
    }
    GetModeStatus() { return this.alive ? this.module.UTF8ToString(this.module._VsrModeStatus()) : ""; }
    GetPickID(drag) { return this.alive ? this.module._VsrPickId(drag ? 1 : 0) : -1; }
    GetPickSubID(drag) { return this.alive ? this.module._VsrPickSubId(drag ? 1 : 0) : -1; }
    GetPickPartsID() { return this.alive ? this.module._VsrPickPart() : 0; }
    GetPickGroupID() { return this.alive ? this.module._VsrPickGroup() : 0; }

    GetStatus(mode) {
      if (!this.alive) return -1;
      const answers = {
        walk: this.module._VsrWalk(),
        height: this.module._VsrHeight(),
        navigation: this.props.Navigation ? 1 : 0,
        pick: this.props.Pick ? 1 : 0,
        reflection: this.props.Reflection ? 1 : 0,
        viewingReflection: this.props.ViewingReflection ? 1 : 0,
      };
      return Object.hasOwn(answers, mode) ? answers[mode] : -1;
    }

    // The other walking style; a walk under way begins again in it.
    toggleNavigation() {
      this.props.Navigation = !this.props.Navigation;
      this.applySettings();
      if (this.module._VsrMode() === kMode.walk) this.issueCommand("CamMovGo");
      this.Redraw();
    }

    SetCommand(command) {
      if (!this.alive) return false;
      if (command === "navigation") {
        this.toggleNavigation();
        return true;
      }
      const toggles = { pick: "Pick", reflection: "Reflection", viewingReflection: "ViewingReflection" };
      if (Object.hasOwn(toggles, command)) {
        this.props[toggles[command]] = !this.props[toggles[command]];
        this.applySettings();
        this.Redraw();
        return true;
      }
      if (Object.hasOwn(kAnimationCommands, command)) {
        this.issueCommand(kAnimationCommands[command]);
        return false;
      }
      if (command === "property" && !this.propertyDialog) this.propertyDialog = new PropertyDialog(this);
      // The panel's buttons, whose pictures follow.
      if (command === "move") this.toolPanel.onMove();
      else if (command === "zoom") this.toolPanel.onZoom();
      else if (command === "height") this.toolPanel.onHeight();
      return ["move", "zoom", "height", "property"].includes(command);
    }

    issueCommand(name) {
      this.module.ccall("VsrCommand", "number", ["string"], [name]);
      this.afterCall();
    }

    // Posts the id for the animations it starts; false before playback started.
    ExecuteAnimation(aid) {
      if (!this.alive) return false;
      const posted = this.module._VsrExecuteAnimation(aid | 0) === 1;
      this.afterCall();
      return posted;
    }

    // Bit 2: only post the still frame; bit 0: a still picture, else a moving
    // one; bit 1: smooth texture filtering. False while the viewer moves or draws.
    Draw(quality) {
      if (!this.alive || !this.drawing) return false;
      const done = this.module._VsrDrawQuality(toInt16(quality)) === 1;
      this.afterCall();
      return done;
    }

    Redraw() {
      if (!this.alive || !this.drawing) return;
      this.module._VsrPostRedraw();
      this.afterCall();
    }
  }

  function startAll() {
    for (const element of document.querySelectorAll("object")) {
      if ((element.getAttribute("type") || "").toLowerCase() !== kPlayerType || element.vessaroControl) continue;
      element.vessaroControl = new PlayerControl(element);
      element.vessaroControl.start();
    }
  }

  if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", startAll);
  else startAll();
})();
