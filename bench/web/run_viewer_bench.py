#!/usr/bin/env python3
"""Load times and frame times of viewer files in the browser build, in headless
Chromium, served from 127.0.0.1, against the desktop build's frames drawn off
screen by kvvshot at the same size: run_viewer_bench.py WEBDIR KVVSHOT FILE...
The page posts its figures back to the server; a benchmark, so the wall clock
is the point. The large files (bench-meshes.kvv, one million vertices with
colours; bench-lit.kvv, 500 000 vertices lit by the viewer's lights) are
written by bench_KvvReaderBench --benchmark_filter=WriteGenerated with
VESSARO_KVV_BENCH_OUT naming the folder."""
import functools
import http.server
import json
import queue
import shutil
import subprocess
import sys
import tempfile
import threading
from pathlib import Path

RUNS = 50
LARGE_RUNS = 3  # for files of a megabyte and more
FRAMES = 30
FOVY = 75  # the control's default view angle, that both sides fit the cameras to
BATCHES = 5  # of FRAMES frames each, as the page times them
WIDTH, HEIGHT = 640, 480  # the bench page's canvas
LARGE_BYTES = 1 << 20
TIMEOUT_S = 300
results = queue.Queue()


class Handler(http.server.SimpleHTTPRequestHandler):
    def do_POST(self):
        results.put(json.loads(self.rfile.read(int(self.headers["Content-Length"]))))
        self.send_response(204)
        self.end_headers()

    def log_message(self, *args):
        pass


def main():
    web, kvvshot, files = Path(sys.argv[1]), sys.argv[2], [Path(f) for f in sys.argv[3:]]
    folder = Path(tempfile.mkdtemp(prefix="vessaro-bench-"))
    profile = Path(tempfile.mkdtemp(prefix="vessaro-bench-profile-"))
    shutil.copy(web / "vessaro-viewer.js", folder)
    shutil.copy(Path(__file__).with_name("viewer-bench.htm"), folder)
    for f in files:
        shutil.copy(f, folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=str(folder)))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = "http://127.0.0.1:%d/" % server.server_address[1]
    for f in files:
        runs = LARGE_RUNS if f.stat().st_size >= LARGE_BYTES else RUNS
        browser = subprocess.Popen(["chromium", "--headless", "--no-sandbox", "--use-angle=swiftshader",
                                    "--enable-unsafe-swiftshader", "--user-data-dir=%s" % profile,
                                    "%sviewer-bench.htm?file=%s&runs=%d&frames=%d&fovy=%d" % (base, f.name, runs, FRAMES, FOVY)],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            browser_figures = results.get(timeout=TIMEOUT_S)
        finally:
            browser.terminate()
            browser.wait()
        # The desktop's fastest of as many runs as the page has batches.
        desktop_ms = min(float(subprocess.run([kvvshot, "--fovy", str(FOVY), str(f), str(WIDTH), str(HEIGHT), str(folder / "shot.ppm"), "1",
                                               str(FRAMES)], capture_output=True, text=True, check=True).stdout.split()[-1])
                         for _ in range(BATCHES))
        ratio = browser_figures["frameMs"] / desktop_ms if desktop_ms > 0 else float("nan")
        print(f.name, browser_figures, "desktopFrameMs %.2f frame ratio %.1f" % (desktop_ms, ratio), flush=True)
    server.shutdown()
    shutil.rmtree(folder, ignore_errors=True)
    shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    main()
