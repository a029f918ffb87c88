#!/usr/bin/env python3
"""A web page with a viewer control, as a visitor's browser shows it: the
page at the address the program opened, in headless Chromium, and, once its
control has read its file, the control's first camera drawn and its canvas
written as a PNG, with a picture of the whole page beside it. Prints the
canvas's width and height, the control's view angle and the labels of its
viewpoint list as JSON, or the control's message when it could not read its
file.

    page_canvas.py --chromium CHROMIUM --url URL --out CANVAS.png
"""
import argparse
import base64
import json
import shutil
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from web_page_test import MARKUP_WHEN, Browser  # noqa: E402

# Wide enough for the page's control at its default size with its panel.
WINDOW = (800, 640)
# The control has read its file (its camera list is filled) or says why not.
READ_OR_REFUSED = ('document.querySelector(".vessaro-player .vessaro-view")'
                   ' || document.querySelector(".vessaro-message:not([hidden])")')
# The first camera drawn and the canvas read in one task, before the browser
# may clear the drawing buffer.
GRAB = """(() => {
  const control = document.querySelector("object");
  const canvas = document.querySelector(".vessaro-player canvas");
  const message = document.querySelector(".vessaro-message:not([hidden])");
  if (message) return { message: message.textContent };
  control.SetViewID(1);
  return { picture: canvas.toDataURL("image/png"), width: canvas.width, height: canvas.height,
           fovy: control.FOVY,
           cameras: [...document.querySelectorAll(".vessaro-player .vessaro-view")].map((view) => view.title) };
})()"""


def main():
    parser = argparse.ArgumentParser()
    for name in ("chromium", "url", "out"):
        parser.add_argument("--" + name, required=True)
    args = parser.parse_args()
    out = Path(args.out)
    profile = Path(tempfile.mkdtemp(prefix="vessaro-chromium-"))
    browser = Browser(args.chromium, profile)
    try:
        shown = browser.open(args.url, WINDOW)
        shown.evaluate(MARKUP_WHEN % READ_OR_REFUSED)
        grabbed = shown.evaluate(GRAB)
        shown.screenshot(out.with_name(out.stem + "-page.png"))
        if "message" in grabbed:
            print(json.dumps({"message": grabbed["message"]}, ensure_ascii=False))
            return 1
        out.write_bytes(base64.b64decode(grabbed.pop("picture").split(",", 1)[1]))
        print(json.dumps(grabbed))
        return 0
    finally:
        browser.close()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
