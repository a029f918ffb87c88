#!/usr/bin/env python3
"""Opens a page in headless Chromium as a visitor would, waits until its
viewer has loaded its file or given up (the control's OnLoad event) and
prints what the viewer shows, as JSON: the OnLoad statuses, the camera names
of its panel, the message it shows, whether it offers a file chooser, the
commonest colours of its canvas ([red, green, blue, pixels], commonest
first) and the canvas's pixel count. With --choose, a page that offers its
chooser is given that file first. The screenshot goes to --shot.

usage: show_page.py --chromium CHROMIUM --url URL --shot PNG [--choose KVV]"""
import argparse
import json
import shutil
import sys
import tempfile
from collections import Counter
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from web_page_test import Browser, png_pixels  # noqa: E402

PAGE_SIZE = (800, 600)
COLOURS = 8
# Keeps the statuses of the control's OnLoad events, which do not bubble:
# a capturing listener on the document hears them all.
RECORD_LOADS = """(() => {
  const loads = [];
  const waiting = [];
  document.addEventListener("OnLoad", (event) => {
    loads.push(event.detail.status);
    for (const resume of waiting.splice(0)) resume();
  }, true);
  window.vessaroLoads = (count) => new Promise((resolve) => {
    const done = () => (loads.length >= count ? (resolve([...loads]), true) : false);
    const again = () => { if (!done()) waiting.push(again); };
    again();
  });
})();"""
SHOWN = """(() => {
  const message = document.querySelector(".vessaro-message");
  const shown = message && !message.hidden;
  const canvas = document.querySelector(".vessaro-player canvas").getBoundingClientRect();
  return {
    cameras: [...document.querySelectorAll(".vessaro-player .vessaro-view")].map((view) => view.title),
    message: shown ? message.textContent : "",
    chooser: Boolean(shown && message.querySelector("input[type=file]")),
    canvas: [canvas.x, canvas.y, canvas.width, canvas.height].map(Math.round),
  };
})()"""


def show(chromium, url, shot, choose=None):
    profile = Path(tempfile.mkdtemp(prefix="vessaro-show-"))
    browser = Browser(chromium, profile)
    try:
        page = browser.open(url, PAGE_SIZE, RECORD_LOADS)
        loads = page.evaluate("vessaroLoads(1)")
        shown = page.evaluate(SHOWN)
        if choose and shown["chooser"]:
            page.choose_file(".vessaro-message input", Path(choose).resolve())
            loads = page.evaluate("vessaroLoads(2)")
            shown = page.evaluate(SHOWN)
        page.screenshot(Path(shot))
    finally:
        browser.close()
        shutil.rmtree(profile, ignore_errors=True)
    width, height, rgb = png_pixels(Path(shot).read_bytes())
    x, y, w, h = shown.pop("canvas")
    w, h = min(w, width - x), min(h, height - y)
    pixels = Counter(rgb[((y + row) * width + x + column) * 3:((y + row) * width + x + column) * 3 + 3]
                     for row in range(h) for column in range(w))
    return {"loads": loads, **shown, "colours": [[*colour, n] for colour, n in pixels.most_common(COLOURS)],
            "pixels": w * h}


def main():
    parser = argparse.ArgumentParser()
    for name in ("chromium", "url", "shot"):
        parser.add_argument("--" + name, required=True)
    parser.add_argument("--choose")
    args = parser.parse_args()
    print(json.dumps(show(args.chromium, args.url, args.shot, args.choose), ensure_ascii=False))


if __name__ == "__main__":
    main()
