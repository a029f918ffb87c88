#!/usr/bin/env python3
"""The page control in headless Chromium: pages served from 127.0.0.1 by a
server of this test's own, their results read back from the dumped page."""
import argparse
import base64
import functools
import http.server
import json
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import unittest
import zlib
from pathlib import Path

ARGS = None
# Virtual time the browser may run a page for: no wall clock is waited on.
VIRTUAL_TIME_MS = 20000
# The room's camera records hold no view volume: the view fits them to the
# room's bounds along their own directions, about the room's centre.
ROOM_TARGET = [2000, 2000, 350]
# The canvas against the desktop picture: a channel may differ by this much,
# and this share of the pixels by more (edges the two rasterisers cut otherwise).
PICTURE_LEVEL = 24
PICTURE_FRACTION = 0.01
PICTURE_SIZE = (320, 240)
# scene13.kvv's display flags (byte 53): cleared, its meshes are lit by the
# viewer's lights instead of carrying computed light.
SCENE13_FLAGS_AT = 53
DARK = 16  # channels below this on both sides: the unlit black of coplanar faces


def png_pixels(data):
    """Width, height and RGB bytes of an 8-bit RGB or RGBA PNG."""
    at, idat, width, height, channels = 8, b"", 0, 0, 3
    while at < len(data):
        (length,) = struct.unpack(">I", data[at:at + 4])
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            width, height, _, color = struct.unpack(">IIBB", body[:10])
            channels = {2: 3, 6: 4}[color]
        elif kind == b"IDAT":
            idat += body
    raw, stride = zlib.decompress(idat), width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                near = a if abs(p - a) <= abs(p - b) and abs(p - a) <= abs(p - c) else b if abs(p - b) <= abs(p - c) else c
                line[i] = (line[i] + near) & 255
        rows.append(bytes(line[x] for x in range(stride) if x % channels < 3))
        previous = line
    return width, height, b"".join(rows)


def ppm_pixels(data):
    header = data.split(b"\n", 3)
    width, height = map(int, header[1].split())
    return width, height, header[3]


def write_png(path, width, height, rgb):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    rows = b"".join(b"\0" + rgb[y * width * 3:(y + 1) * width * 3] for y in range(height))
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                     + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".kvv": "application/octet-stream"}

    def log_message(self, *args):
        pass


class PageControlTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = Path(tempfile.mkdtemp(prefix="vessaro-web-"))
        for name in ("vessaro-player.js", "vessaro-viewer.js", "vessaro-viewer.wasm"):
            shutil.copy(Path(ARGS.web) / name, cls.folder)
        for name in ("room.kvv", "scene13.kvv"):
            shutil.copy(Path(ARGS.data) / name, cls.folder)
        shutil.copy(Path(ARGS.pictures) / "gradient16.jpg", cls.folder)
        lit = bytearray((Path(ARGS.data) / "scene13.kvv").read_bytes())
        lit[SCENE13_FLAGS_AT] = 0
        (cls.folder / "lit13.kvv").write_bytes(lit)
        for page in Path(ARGS.pages).glob("*.htm"):
            shutil.copy(page, cls.folder)
        handler = functools.partial(QuietHandler, directory=str(cls.folder))
        cls.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        cls.thread = threading.Thread(target=cls.server.serve_forever, daemon=True)
        cls.thread.start()
        cls.base = "http://127.0.0.1:%d/" % cls.server.server_address[1]
        cls.profile = Path(tempfile.mkdtemp(prefix="vessaro-chromium-"))

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()
        cls.server.server_close()
        shutil.rmtree(cls.folder, ignore_errors=True)
        shutil.rmtree(cls.profile, ignore_errors=True)

    def chromium(self, *switches):
        command = [ARGS.chromium, "--headless", "--no-sandbox", "--use-angle=swiftshader",
                   "--enable-unsafe-swiftshader", "--no-first-run", "--user-data-dir=%s" % self.profile,
                   "--virtual-time-budget=%d" % VIRTUAL_TIME_MS, *switches]
        return subprocess.run(command, capture_output=True, text=True, check=True).stdout

    def result(self, page):
        dom = self.chromium("--dump-dom", self.base + page)
        match = re.search(r'<pre id="result">(.*?)</pre>', dom, re.S)
        self.assertTrue(match and match.group(1), "no result in the page:\n" + dom[-2000:])
        return json.loads(match.group(1).replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">"))

    def test_the_browser_build_reads_what_the_desktop_build_reads(self):
        # scene13 holds an inflated sub-block and a JPEG texture, both decoded by the browser.
        for name in ("room.kvv", "scene13.kvv"):
            with self.subTest(name):
                desktop = subprocess.run([ARGS.kvvinfo, str(Path(ARGS.data) / name)], capture_output=True,
                                         text=True, check=True).stdout
                result = self.result("summary.htm?file=" + name)
                self.assertEqual((result["result"], result["message"]), (0, ""))
                self.assertEqual(result["summary"], desktop)

    def test_defaults_relative_source_and_camera_members(self):
        result = self.result("defaults.htm")
        self.assertEqual(result["status"], 0)
        self.assertEqual(result["properties"], {
            "Source": self.base + "room.kvv", "Menu": True, "Frame": True, "FOVY": 75, "HighPosition": 1400,
            "LowPosition": 900, "CollisionRange": 150, "Popup": True, "Navigation": True, "Pick": True,
            "Reflection": True, "ViewingReflection": True, "HStartAngle": 0, "HStopAngle": 0, "VStartAngle": 0,
            "VStopAngle": 0, "AntiAlias": True, "HighQuality": False, "startPlay": False, "startSelect": False})
        self.assertEqual(result["panel"], ["現在", "同じ視点", "窓辺"])
        # Along (1, 2, 3), then along the third camera's (5, 5, 5), then back to the first by ChangeView.
        self.assertEqual(result["views"], [ROOM_TARGET + [63, 53], ROOM_TARGET + [45, 35], ROOM_TARGET + [63, 53]])
        self.assertEqual(result["status_pick"], 1)
        self.assertEqual(result["command"], [True, 0, False])
        # Setting Source loads the new file, relative to the page, and fires OnLoad again.
        self.assertEqual(result["reloaded"], [0, self.base + "scene13.kvv", 1000, ["view"]])

    def test_parameters_are_read_as_the_control_reads_them(self):
        result = self.result("values.htm")
        # An unreachable URL: no scene, no message, OnLoad still fired.
        self.assertEqual((result["status"], result["alive"]), (0, -1))
        self.assertEqual(result["properties"], {
            "Source": "http://127.0.0.1:1/none.kvv", "Menu": False, "Frame": True, "FOVY": 60, "HighPosition": -1,
            "LowPosition": 900, "CollisionRange": 70000 - 65536, "Popup": True, "Reflection": False,
            "ViewingReflection": False, "HStartAngle": -30, "VStopAngle": 0, "AntiAlias": False,
            "HighQuality": True, "startPlay": False})

    def test_local_files_are_never_read_and_the_visitor_may_choose_one(self):
        result = self.result("refused.htm")
        self.assertEqual(result["loads"], [0, 0])
        self.assertEqual(result["messages"], ["ﾌｧｲﾙを開くことができませんでした。"] * 2)
        self.assertEqual(result["choosers"], [1, 1])

    def test_a_page_written_by_the_program_loads_the_room(self):
        site = self.folder / "site"
        site.mkdir()
        shutil.copy(Path(ARGS.data) / "room.kvv", site)
        subprocess.run([ARGS.kvvpage, str(Path(ARGS.web) / "page-template.htm"), str(site / "room.kvv"), ARGS.web],
                       check=True)
        self.assertTrue((site / "room.htm").exists())
        dom = self.chromium("--dump-dom", self.base + "site/room.htm")
        self.assertIn("<option>窓辺</option>", dom)
        # Opened from the disk, the page reads no local file itself and offers a chooser.
        dom = self.chromium("--dump-dom", (site / "room.htm").as_uri())
        self.assertIn('<div class="vessaro-message">ﾌｧｲﾙを開くことができませんでした。<br><input type="file"', dom)
        self.assertNotIn("<option>", dom)
        shot = Path(ARGS.out) / "written-page.png"
        shot.parent.mkdir(parents=True, exist_ok=True)
        self.chromium("--screenshot=%s" % shot, "--window-size=700,560", self.base + "site/room.htm")
        self.assertTrue(shot.exists() and shot.stat().st_size > 0)

    def test_the_canvas_matches_the_desktop_picture(self):
        out = Path(ARGS.out)
        out.mkdir(parents=True, exist_ok=True)
        # The first camera, then the third one chosen by script.
        views = (1, 3)
        result = self.result("picture.htm?file=room.kvv&views=%s" % ",".join(map(str, views)))
        self.assertEqual(result["status"], 0)
        for view, picture in zip(views, result["pictures"], strict=True):
            with self.subTest(view=view):
                desktop = out / ("desktop-room-%d.ppm" % view)
                subprocess.run([ARGS.kvvshot, str(Path(ARGS.data) / "room.kvv"), *map(str, PICTURE_SIZE),
                                str(desktop), str(view)], check=True)
                width, height, expected = ppm_pixels(desktop.read_bytes())
                write_png(out / ("desktop-room-%d.png" % view), width, height, expected)
                png = base64.b64decode(picture.split(",", 1)[1])
                (out / ("canvas-room-%d.png" % view)).write_bytes(png)
                canvas = png_pixels(png)
                self.assertEqual(canvas[:2], (width, height))
                differing = sum(1 for i in range(0, len(expected), 3)
                                if max(abs(canvas[2][i + c] - expected[i + c]) for c in range(3)) > PICTURE_LEVEL)
                self.assertLessEqual(differing, PICTURE_FRACTION * width * height)
                # Something of the scene is drawn: not only the background.
                self.assertGreater(len(set(canvas[2][i:i + 3] for i in range(0, len(canvas[2]), 3))), 2)

    def test_lit_surfaces_are_lit_as_on_the_desktop(self):
        lit = self.folder / "lit13.kvv"
        self.assertIn("flags 0\n", subprocess.run([ARGS.kvvinfo, str(lit)], capture_output=True, text=True,
                                                   check=True).stdout)
        out = Path(ARGS.out)
        out.mkdir(parents=True, exist_ok=True)
        desktop = out / "desktop-lit13.ppm"
        subprocess.run([ARGS.kvvshot, str(lit), *map(str, PICTURE_SIZE), str(desktop)], check=True)
        width, height, expected = ppm_pixels(desktop.read_bytes())
        png = base64.b64decode(self.result("picture.htm?file=lit13.kvv")["pictures"][0].split(",", 1)[1])
        (out / "canvas-lit13.png").write_bytes(png)
        canvas = png_pixels(png)[2]
        background = expected[0:3]
        # The lit faces, where neither side shows the background or the black of
        # the coplanar faces that the two rasterisers order otherwise.
        lit_pixels = [i for i in range(0, len(expected), 3)
                      if expected[i:i + 3] != background and canvas[i:i + 3] != background
                      and max(expected[i:i + 3]) >= DARK and max(canvas[i:i + 3]) >= DARK]
        self.assertGreater(len(lit_pixels), 500)
        differing = sum(1 for i in lit_pixels if max(abs(canvas[i + c] - expected[i + c]) for c in range(3)) > PICTURE_LEVEL)
        self.assertLessEqual(differing, PICTURE_FRACTION * len(lit_pixels))

    def test_a_texture_takes_a_fetched_picture(self):
        # scene13 has one texture; a local file is never read, a missing one and an index outside fail.
        self.assertEqual(self.result("texture.htm"), {"outside": False, "local": False, "missing": False,
                                                      "changed": True})

    def test_the_canvas_input_drives_the_mode_controller(self):
        result = self.result("input.htm")
        (Path(ARGS.out)).mkdir(parents=True, exist_ok=True)
        png = base64.b64decode(result.pop("picture").split(",", 1)[1])
        (Path(ARGS.out) / "orbited-room.png").write_bytes(png)
        # The room's first camera orbits: a drag to the right turns the eye about the target.
        self.assertEqual((result["mode"], result["walk"], result["status"]), ("move", 0, 0))
        self.assertEqual(result["before"], ROOM_TARGET + [63, 53])
        self.assertEqual(result["orbited"][:3], ROOM_TARGET)
        self.assertNotEqual(result["orbited"][3:], result["before"][3:])
        # The left arrow turns it one step about the target.
        self.assertEqual(result["turned"][:3], ROOM_TARGET)
        self.assertNotEqual(result["turned"][3], result["orbited"][3])
        self.assertEqual((result["zoom"], result["move"]), ([True, "zoom"], [True, "move"]))
        # Animation-select mode: a press fires OnPick (3) and no shape is clicked.
        self.assertEqual((result["select"], result["picks"], result["pickId"]), (False, [3], [-1, -1]))
        # The anti-aliased still frame after the drag shows the room on its background.
        width, height, rgb = png_pixels(png)
        colours = set(rgb[i:i + 3] for i in range(0, len(rgb), 3))
        self.assertGreater(len(colours), 2)
        self.assertIn(rgb[0:3], colours - {bytes(3)})

    def test_screenshot_of_the_loaded_page(self):
        shot = Path(ARGS.out) / "defaults.png"
        shot.parent.mkdir(parents=True, exist_ok=True)
        self.chromium("--screenshot=%s" % shot, "--window-size=400,320", self.base + "defaults.htm")
        self.assertTrue(shot.exists() and shot.stat().st_size > 0)


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    for name in ("web", "pages", "data", "pictures", "out", "chromium", "kvvpage", "kvvinfo", "kvvshot"):
        parser.add_argument("--" + name, required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)


if __name__ == "__main__":
    main()
