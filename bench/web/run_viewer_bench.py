#!/usr/bin/env python3
"""Load times of viewer files in the browser build, in headless Chromium,
served from 127.0.0.1: run_viewer_bench.py WEBDIR FILE... The page posts its
figures back to the server; a benchmark, so the wall clock is the point."""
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
LARGE_BYTES = 1 << 20
TIMEOUT_S = 300
results = queue.Queue()


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}

    def do_POST(self):
        results.put(json.loads(self.rfile.read(int(self.headers["Content-Length"]))))
        self.send_response(204)
        self.end_headers()

    def log_message(self, *args):
        pass


def main():
    web, files = Path(sys.argv[1]), [Path(f) for f in sys.argv[2:]]
    folder = Path(tempfile.mkdtemp(prefix="vessaro-bench-"))
    profile = Path(tempfile.mkdtemp(prefix="vessaro-bench-profile-"))
    for name in ("vessaro-viewer.js", "vessaro-viewer.wasm"):
        shutil.copy(web / name, folder)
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
                                    "%sviewer-bench.htm?file=%s&runs=%d" % (base, f.name, runs)],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            print(f.name, results.get(timeout=TIMEOUT_S), flush=True)
        finally:
            browser.terminate()
            browser.wait()
    server.shutdown()
    shutil.rmtree(folder, ignore_errors=True)
    shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    main()
