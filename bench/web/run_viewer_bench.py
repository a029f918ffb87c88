#!/usr/bin/env python3
"""Load times and frame times of viewer files in the browser build, in headless
Chromium, served from 127.0.0.1, against two anchors at the same canvas size:
the desktop build's frames drawn off screen by kvvshot, and a plain WebGL page
(three-page.htm) that draws with three.js what kvvgeometry writes of the same
frame (the same triangles, colours, textures, lights and camera) in the same
browser. A benchmark, so the wall clock is the point.

  run_viewer_bench.py --web DIR --kvvshot PATH --kvvgeometry PATH [--shots DIR] FILE...

--web names the browser build's folder (vessaro-viewer.js); --shots saves each
page's canvas as FILE.viewer.png and FILE.three.png there. three.js comes from
the npm registry as this folder's development dependency: `npm ci` runs here
when node_modules does not hold the locked version.

The programs come from the Release tree (make release): kvvshot and
bench/kvvgeometry there, and its browser build in web/; for example
  python3 bench/web/run_viewer_bench.py --web build/release/web --kvvshot build/release/kvvshot \
      --kvvgeometry build/release/bench/kvvgeometry player/core/reader/tests/data/room.kvv OUT/bench-lit.kvv OUT/bench-meshes.kvv
Each file gives a line of figures: the median and the fastest of the batch
means of both pages over --rounds loads of each, their ratios, the desktop's frame, and the WebGL calls of one frame
(counted by gl-count.js, which wraps the context's methods).

The large files (bench-meshes.kvv, one million vertices with colours;
bench-lit.kvv, 500 000 vertices lit by the viewer's lights) are written by
bench_KvvReaderBench --benchmark_filter=WriteGenerated with
VESSARO_KVV_BENCH_OUT naming the folder."""
import argparse
import base64
import functools
import http.server
import json
import queue
import shutil
import statistics
import subprocess
import tempfile
import threading
from pathlib import Path

RUNS = 50
LARGE_RUNS = 3  # for files of a megabyte and more
FRAMES = 30
FOVY = 75  # the control's default view angle, that both sides fit the cameras to
BATCHES = 5  # of FRAMES frames each, as the pages time them
ROUNDS = 3  # each page loaded in turn this many times: a busy machine disturbs a run, rarely all
WIDTH, HEIGHT = 640, 480  # the bench pages' canvas
LARGE_BYTES = 1 << 20
TIMEOUT_S = 300
HERE = Path(__file__).resolve().parent
THREE_FILES = ("three.module.js", "three.core.js")
results = queue.Queue()


class Handler(http.server.SimpleHTTPRequestHandler):
    def do_POST(self):
        results.put(json.loads(self.rfile.read(int(self.headers["Content-Length"]))))
        self.send_response(204)
        self.end_headers()

    def log_message(self, *args):
        pass


def ensure_three():
    """The locked three.js in node_modules, installed with `npm ci` when missing."""
    locked = json.loads((HERE / "package-lock.json").read_text())["packages"]["node_modules/three"]["version"]
    installed = HERE / "node_modules" / "three" / "package.json"
    if not installed.exists() or json.loads(installed.read_text())["version"] != locked:
        subprocess.run(["npm", "ci", "--no-audit", "--no-fund"], cwd=HERE, check=True)
    return HERE / "node_modules" / "three" / "build"


def run_page(base, profile, page, shots, name, label):
    browser = subprocess.Popen(["chromium", "--headless", "--no-sandbox", "--use-angle=swiftshader",
                                "--enable-unsafe-swiftshader", "--user-data-dir=%s" % profile,
                                base + page + ("&shot=1" if shots else "")],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        figures = results.get(timeout=TIMEOUT_S)
    finally:
        browser.terminate()
        browser.wait()
    png = figures.pop("png", None)
    if shots and png:
        (shots / ("%s.%s.png" % (name, label))).write_bytes(base64.b64decode(png.split(",", 1)[1]))
    return figures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--web", type=Path, required=True)
    parser.add_argument("--kvvshot", required=True)
    parser.add_argument("--kvvgeometry", required=True)
    parser.add_argument("--shots", type=Path)
    parser.add_argument("--rounds", type=int, default=ROUNDS)
    parser.add_argument("files", type=Path, nargs="+")
    args = parser.parse_args()
    three = ensure_three()
    folder = Path(tempfile.mkdtemp(prefix="vessaro-bench-"))
    profile = Path(tempfile.mkdtemp(prefix="vessaro-bench-profile-"))
    (folder / "three").mkdir()
    for name in THREE_FILES:
        shutil.copy(three / name, folder / "three")
    shutil.copy(args.web / "vessaro-viewer.js", folder)
    for name in ("viewer-bench.htm", "three-page.htm", "gl-count.js"):
        shutil.copy(HERE / name, folder)
    if args.shots:
        args.shots.mkdir(parents=True, exist_ok=True)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=str(folder)))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = "http://127.0.0.1:%d/" % server.server_address[1]
    for f in args.files:
        shutil.copy(f, folder)
        geometry = f.name + ".vkg"
        subprocess.run([args.kvvgeometry, "--fovy", str(FOVY), str(f), str(WIDTH), str(HEIGHT), str(folder / geometry)],
                       check=True)
        runs = LARGE_RUNS if f.stat().st_size >= LARGE_BYTES else RUNS
        # The pages in turn; the figures of the last round, the batches of all.
        viewer_batches, anchor_batches = [], []
        for _ in range(args.rounds):
            viewer = run_page(base, profile, "viewer-bench.htm?file=%s&runs=%d&frames=%d&fovy=%d" % (f.name, runs, FRAMES, FOVY),
                              args.shots, f.name, "viewer")
            anchor = run_page(base, profile, "three-page.htm?file=%s&frames=%d" % (geometry, FRAMES), args.shots, f.name,
                              "three")
            viewer_batches += viewer.pop("batches", [])
            anchor_batches += anchor.pop("batches", [])
        # The desktop's fastest of as many runs as the pages have batches.
        desktop_ms = min(float(subprocess.run([args.kvvshot, "--fovy", str(FOVY), str(f), str(WIDTH), str(HEIGHT),
                                               str(folder / "shot.ppm"), "1", str(FRAMES)],
                                              capture_output=True, text=True, check=True).stdout.split()[-1])
                         for _ in range(BATCHES))
        print(f.name, "viewer", json.dumps(viewer), flush=True)
        print(f.name, "three.js", json.dumps(anchor), flush=True)
        median = lambda values: statistics.median(values) if values else float("nan")
        least = lambda values: min(values) if values else float("nan")
        ratio = lambda a, b: a / b if b > 0 else float("nan")
        v_median, a_median = median(viewer_batches), median(anchor_batches)
        v_least, a_least = least(viewer_batches), least(anchor_batches)
        print("%s: frame ms over %d batches of %d frames, median (fastest): viewer %.2f (%.2f), three.js %.2f (%.2f), "
              "viewer/three.js %.2f (%.2f); desktop %.2f, viewer/desktop %.1f; GL calls per frame viewer %d, three.js %d" %
              (f.name, len(viewer_batches), FRAMES, v_median, v_least, a_median, a_least, ratio(v_median, a_median),
               ratio(v_least, a_least), desktop_ms, ratio(v_median, desktop_ms), viewer.get("glCalls", 0),
               anchor.get("glCalls", 0)), flush=True)
    server.shutdown()
    shutil.rmtree(folder, ignore_errors=True)
    shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    main()
