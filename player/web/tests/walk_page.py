#!/usr/bin/env python3
"""A walk through a web page's viewer as a visitor takes it: the page at the
address the program opened, in headless Chromium; once its control has read
its file, the opening view, then viewpoint N chosen in the control's
viewpoint list and walked with the up arrow until its x passes --past (at
most STEPS steps). Prints as JSON the viewpoint ([x, y, z] of GetViewX, Y
and Z) when opened, when chosen and after each step, or the control's
message when it could not read its file. Pictures of the page as opened,
as chosen and as walked go to PREFIX-opened.png, -chosen.png, -walked.png.

    walk_page.py --chromium CHROMIUM --url URL --view N --past X --shots PREFIX
"""
import argparse
import json
import shutil
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from web_page_test import MARKUP_WHEN, Browser  # noqa: E402

WINDOW = (800, 640)
STEPS = 60
READ_OR_REFUSED = ('document.querySelector(".vessaro-player .vessaro-view")'
                   ' || document.querySelector(".vessaro-message:not([hidden])")')
# The control's message, or its viewpoint once the browser has shown the frame.
WHERE = """new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => {
  const message = document.querySelector(".vessaro-message:not([hidden])");
  if (message) return resolve({ message: message.textContent });
  const control = document.querySelector("object");
  resolve([control.GetViewX(), control.GetViewY(), control.GetViewZ()]);
})))"""
# The viewpoint chosen in the list as a visitor chooses it: a click on its thumbnail.
CHOOSE = """(() => {
  const view = document.querySelectorAll(".vessaro-player .vessaro-view")[%d];
  for (const type of ["mousedown", "mouseup", "click"]) view.dispatchEvent(new MouseEvent(type, { bubbles: true }));
})()"""
# One press of the up arrow on the canvas, which takes the keyboard.
STEP = """(() => {
  const canvas = document.querySelector(".vessaro-player canvas");
  canvas.focus();
  canvas.dispatchEvent(new KeyboardEvent("keydown", { key: "ArrowUp", bubbles: true }));
  canvas.dispatchEvent(new KeyboardEvent("keyup", { key: "ArrowUp", bubbles: true }));
})()"""


def main():
    parser = argparse.ArgumentParser()
    for name in ("chromium", "url", "shots"):
        parser.add_argument("--" + name, required=True)
    parser.add_argument("--view", type=int, required=True)
    parser.add_argument("--past", type=float, required=True)
    args = parser.parse_args()
    shots = Path(args.shots)
    profile = Path(tempfile.mkdtemp(prefix="vessaro-walk-"))
    browser = Browser(args.chromium, profile)
    try:
        page = browser.open(args.url, WINDOW)
        page.evaluate(MARKUP_WHEN % READ_OR_REFUSED)
        opened = page.evaluate(WHERE)
        page.screenshot(shots.with_name(shots.name + "-opened.png"))
        if "message" in opened:
            print(json.dumps(opened, ensure_ascii=False))
            return 1
        page.evaluate(CHOOSE % (args.view - 1))
        chosen = page.evaluate(WHERE)
        page.screenshot(shots.with_name(shots.name + "-chosen.png"))
        steps = []
        while len(steps) < STEPS and (steps[-1] if steps else chosen)[0] <= args.past:
            page.evaluate(STEP)
            steps.append(page.evaluate(WHERE))
        page.screenshot(shots.with_name(shots.name + "-walked.png"))
        print(json.dumps({"opened": opened, "chosen": chosen, "steps": steps}))
        return 0
    finally:
        browser.close()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
