#!/usr/bin/env python3
"""The page control in headless Chromium: pages served from 127.0.0.1 by a
server of this test's own, their results read back from the dumped page."""
import argparse
import base64
import functools
import http.server
import json
import math
import os
import queue
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import zlib
from collections import Counter
from itertools import accumulate
from pathlib import Path

ARGS = None
# How long a page may take to reach what a test waits for, in seconds: the
# waits end on the page's own events; this only bounds a page that hangs,
# generously, so that a loaded machine does not fail them.
PAGE_LIMIT = 300
# The debugging pipe's descriptors in the browser: commands in, answers out.
PIPE_IN, PIPE_OUT = 3, 4
# Resolves with the text of the page's result element once it is filled.
RESULT_TEXT = """new Promise((resolve) => {
  const done = () => {
    const element = document.getElementById("result");
    if (!element || !element.textContent) return false;
    resolve(element.textContent);
    return true;
  };
  if (!done()) new MutationObserver((_, observer) => { if (done()) observer.disconnect(); })
    .observe(document, { subtree: true, childList: true, characterData: true });
})"""
# Resolves with the page's markup once the condition (an expression) holds.
MARKUP_WHEN = """new Promise((resolve) => {
  const done = () => {
    if (!(%s)) return false;
    resolve(document.documentElement.outerHTML);
    return true;
  };
  if (!done()) new MutationObserver((_, observer) => { if (done()) observer.disconnect(); })
    .observe(document, { subtree: true, childList: true, characterData: true, attributes: true });
})"""
# How the elements of two selectors are displayed, in turn.
SHOWN = '["%s", "%s"].map((selector) => getComputedStyle(document.querySelector(selector)).display)'
# The room's camera records hold no view volume: the view fits them to the
# room's bounds along their own directions, about the room's centre.
ROOM_TARGET = [2000, 2000, 350]
# The canvas against the desktop picture: a channel may differ by this much,
# and this share of the pixels by more (edges the two rasterisers cut otherwise).
PICTURE_LEVEL = 24
PICTURE_FRACTION = 0.01
PICTURE_SIZE = (320, 240)
# textured.kvv's first texture record's JPEG (its length, then the stream)
# and the file head's total size.
TEXTURED_FIRST_JPEG_AT = 330
KVV_TOTAL_SIZE_AT = 48
# textured.kvv's first texture record's flag byte, and its smooth bit (the
# picture magnified linearly): the halves of the floor's texture meet in a
# blend with it, in a step without it.
TEXTURED_FIRST_FLAGS_AT = 321
TEXTURE_SMOOTH = 0x20
# Where the parquet floor shows in the picture at PICTURE_SIZE (columns,
# rows: inside its left half), and the share of the desktop picture's
# sharpness there that the canvas keeps at least.
PARQUET_COLUMNS = (100, 150)
PARQUET_ROWS = (90, 180)
PARQUET_SHARPNESS = 0.9
# The page's size in the page's pixels for the pictures at twice the pixels.
PAGE_SIZE = (400, 320)
# The WebGL calls a frame of the room may make: a bind and a draw for each of
# its three meshes, the clear, and the few switches the frame sets.
FRAME_CALLS = 16
# The control's default view angle: the canvas fits the cameras to it and its
# size at the load, and kvvshot is given the same.
CONTROL_FOVY = 75
# scene13.kvv's display flags (byte 56): cleared, its meshes are lit by the
# viewer's lights instead of carrying computed light.
SCENE13_FLAGS_AT = 56
# Its display style's switches (byte 74): without the quality switches the
# style draws no bands, so that one lit variant compares the lighting alone.
SCENE13_SWITCHES_AT = 74
QUALITY_SWITCHES = 0x30
# Its style's light direction (bytes 92 and 93: azimuth, elevation), in eye
# axes. patch13.kvv shares the header; lit, its patch gets computed normals,
# so that its band follows this light: from the eye's left, level, it falls
# half on the patch, a band neither the light from the eye nor no light gives.
SCENE13_LIGHT_AT = 92
SIDE_LIGHT = bytes([64, 128])
# The header's scene box (its largest corner, three floats at byte 183, of
# both files): a camera fitted to the view takes its far plane at four times
# the box's size. The files' camera sees its faces 4000 to 6000 away: a box
# of 2000 holds them whole, one of 1460 puts the far plane across them.
SCENE13_BOX_MAX_AT = 183
# patch13.kvv's camera record: its walk flag (byte 104, after the name "view"
# and the perspective flag) set makes it a walk camera over the patch.
PATCH13_WALK_AT = 104
PATCH13_KEY_STEP = 20.0 * 100.0 / math.hypot(100.0, 500.0)
# room.kvv's third camera "窓辺": its walk flag (byte 224).
ROOM_WINDOW_WALK_AT = 224
# Its second camera "同じ視点": its walk flag.
ROOM_SECOND_WALK_AT = 156
# room.kvv's view-icon block: its length, then its icon count (0).
ROOM_ICON_BLOCK_AT = 52
# The list's cells: the current viewpoint's, a raised one's light corner, and
# the grey of an icon of no length or a camera without one.
CURRENT_VIEW = [208, 208, 0]
RAISED_CORNER = [255, 255, 255]
NO_ICON = [128, 128, 128]
# room.kvv's opening camera "現在": its name's length byte, then its Shift_JIS bytes.
ROOM_FIRST_NAME_AT = 77
# A camera record after its name: three bytes, then fifteen floats.
CAMERA_RECORD_AFTER_NAME = 3 + 15 * 4
WHOLE_BOX = 2000.0
CUTTING_BOX = 1460.0
# scene13.kvv's stored sub-block (its raw length, a packed length of 0, the
# bytes): packed with zlib, the browser inflates it.
SCENE13_BLOCK_AT = 294
DARK = 16  # channels below this on both sides: the unlit black of coplanar faces
# mirror13.kvv, made from scene13.kvv: its floor panel of the material "wood"
# (a mirror of factor 0.5) reflects once the style's transparency switch is
# on; the node's triangle, made red, stands upright on the floor; the polygon
# mesh that covers the floor goes 1000 below it (its list box's lowest z);
# and the camera looks at the triangle from the floor's front, above it.
TRANSPARENCY_SWITCH = 0x04
SCENE13_POLYGON_BOX_LOW_Z_AT = 395
SCENE13_TRIANGLE_COLOUR_AT = 530
SCENE13_TRIANGLE_CORNERS_AT = 559
SCENE13_CAMERA_AT = 130  # the eye, then the target
# wall13.kvv, made from scene13.kvv: its grid panel's cell (the block's four
# panel points, three 16-bit steps of the scene box each, after the block's
# head and the point count) stands upright across the room at y = 1000, the
# box's far side, and its camera walks toward it along y from y = -500.
SCENE13_PANEL_POINTS_AT = SCENE13_BLOCK_AT + 8 + 12
WALL_POINTS = (0, 65535, 0, 65535, 65535, 0, 65535, 65535, 65535, 0, 65535, 65535)
WALL_Y = 1000
WALL_CAMERA = (500, -1000, 500, 500, -500, 500)
# scene13.kvv's node slot (a slot count of 1, the volume kind, no part
# reference, then the flagged volume identifier), and its polygon list (its
# box and its sharing byte), both in the element block.
SCENE13_NODE_SLOT = bytes([1, 0, 1, 0, 1]) + struct.pack("<i", 5 | 0x40000000)
SCENE13_POLYGON_LIST = struct.pack("<6f", 0, 0, 0, 1000, 1000, 1000) + bytes([0x81])
COLLISION_WALLS = 2  # the volume kind of a group of collision walls
# The walker's body radius when CollisionRange is "auto": 1.5 % of the largest
# extent of what the file holds (the 1000 box), truncated.
AUTO_RANGE = 15
# The walk tests' fixtures, beside the reader's (--data), and the page's
# factory HighPosition, mm.
WALK_DATA = Path("../../../walk/tests/data")
DEFAULT_HIGH_EYE = 1400
MIRROR_TRIANGLE = bytes([64, 128, 0, 192, 128, 0, 128, 128, 200])  # in the node box's 1/255 steps
MIRROR_CAMERA = (500, -1500, 1200, 500, 600, 0)
RED = bytes([230, 20, 20, 255])
# The triangle's red as lit, and as the half-silvered floor shows it: red above
# DARK and this many times the other channels (the floor's brown is twice).
RED_SHARE = 4


def group_wall13(scene13):
    """scene13.kvv whose node is a group of collision walls holding one panel
    of its own, upright across the room at y = 1000 (the wall points of
    wall13.kvv), and whose block has no panel: a panel's frame would make the
    upright quad one along the panel, which the walls leave out."""
    raw_length, stored = struct.unpack_from("<ii", scene13, SCENE13_BLOCK_AT)
    assert stored == 0
    body = SCENE13_BLOCK_AT + 8
    block = scene13[body:body + raw_length]
    slot = block.index(SCENE13_NODE_SLOT)
    # The node's meshes: one panel, no polygons, instances, matrices or
    # projections; four points and two sides (A to B, D to C); no edge points
    # or list matrix; the panel's colour, sub-identifier, extra byte, material,
    # edge flags, no texture, no layers; its sides, their directions, a quad
    # of four corner colours.
    node = (struct.pack("<HH3h", 1, 0, 0, 0, 0) + struct.pack("<h12H", 4, *WALL_POINTS)
            + struct.pack("<5h", 2, 0, 1, 3, 2) + bytes([0, 0]) + bytes([200, 150, 100, 255, 0, 7])
            + struct.pack("<h", 0) + bytes([1, 1, 0, 1, 0]) + struct.pack("<H", 0x8000) + bytes([0])
            + struct.pack("<4h", 0, 1, 0, 1) + bytes([3, 2]) + bytes(range(1, 13)))
    block = block[:slot + 2] + bytes([COLLISION_WALLS]) + block[slot + 3:slot + len(SCENE13_NODE_SLOT)] + node
    # The block's head with no panel, then its polygon list as it was.
    block = struct.pack("<HH", 0, 1) + block[4:10] + block[block.index(SCENE13_POLYGON_LIST):]
    return (scene13[:SCENE13_BLOCK_AT] + struct.pack("<ii", len(block), 0) + block
            + scene13[body + raw_length:])


# A sum's low byte, as a PNG filter's sums wrap.
LOW_BYTE = (255).__and__


def paeth_step(a, row):
    """The next byte of a Paeth row from the one before it (a) and the byte,
    the byte above and the byte above a."""
    x, b, c = row
    p_a, p_b, p_c = abs(b - c), abs(a - c), abs(a + b - c - c)
    return (x + (a if p_a <= p_b and p_a <= p_c else b if p_b <= p_c else c)) & 255


def average_step(a, row):
    """The next byte of an Average row from the one before it (a) and the
    byte and the byte above."""
    x, b = row
    return (x + ((a + b) >> 1)) & 255


def png_pixels(data):
    """Width, height and RGB bytes of an 8-bit RGB or RGBA PNG. Each colour
    channel is unfiltered along the row at once (a filter reads the same
    channel alone); an alpha channel is dropped unread."""
    at, idat, width, height, channels = 8, [], 0, 0, 3
    while at < len(data):
        (length,) = struct.unpack(">I", data[at:at + 4])
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            width, height, _, color = struct.unpack(">IIBB", body[:10])
            channels = {2: 3, 6: 4}[color]
        elif kind == b"IDAT":
            idat.append(body)
    raw, stride = zlib.decompress(b"".join(idat)), width * channels
    rgb = bytearray(width * height * 3)
    previous = [bytes(width)] * 3
    # Bytes added without carries between them: the low seven bits of each
    # byte added, then the top bits added mod 2 into their place.
    low = int.from_bytes(b"\x7f" * width, "little")
    top = int.from_bytes(b"\x80" * width, "little")
    for y in range(height):
        kind, start = raw[y * (stride + 1)], y * (stride + 1) + 1
        for c in range(3):
            line = raw[start + c:start + stride:channels]
            above = previous[c]
            if kind == 1:
                line = bytes(map(LOW_BYTE, accumulate(line)))
            elif kind == 2:
                x, b = int.from_bytes(line, "little"), int.from_bytes(above, "little")
                line = (((x & low) + (b & low)) ^ ((x ^ b) & top)).to_bytes(width, "little")
            elif kind == 3:
                line = bytes(accumulate(zip(line, above), average_step, initial=0))[1:]
            elif kind == 4:
                line = bytes(accumulate(zip(line, above, b"\0" + above[:-1]), paeth_step, initial=0))[1:]
            rgb[y * width * 3 + c:(y + 1) * width * 3:3] = line
            previous[c] = line
    return width, height, bytes(rgb)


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


class Browser:
    """One headless Chromium for the whole test, driven through its debugging
    pipe. A page opens in a tab that no open page holds: a closed page's tab,
    its storage cleared, else a new one in a browser context of its own. The
    tab's renderer then keeps the scripts it compiled, which a new context
    would compile again for each page. Every wait ends on an answer or an
    event of the page, within PAGE_LIMIT."""

    def __init__(self, chromium, profile, switches=()):
        commands_read, self.commands = os.pipe()
        self.answers, answers_write = os.pipe()

        def descriptors():
            os.dup2(commands_read, PIPE_IN)
            os.dup2(answers_write, PIPE_OUT)

        self.process = subprocess.Popen(
            [chromium, "--headless", "--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
             "--no-first-run", "--remote-debugging-pipe", "--user-data-dir=%s" % profile, *switches, "about:blank"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            pass_fds=(PIPE_IN, PIPE_OUT), preexec_fn=descriptors)
        os.close(commands_read)
        os.close(answers_write)
        self.messages = queue.Queue()
        self.pending = {}
        self.next_id = 0
        # Tabs of closed pages: (session, browser context).
        self.free_tabs = []
        threading.Thread(target=self.read, daemon=True).start()

    def read(self):
        buffered = b""
        while True:
            chunk = os.read(self.answers, 1 << 16)
            if not chunk:
                self.messages.put(None)
                return
            buffered += chunk
            while b"\0" in buffered:
                message, buffered = buffered.split(b"\0", 1)
                self.messages.put(json.loads(message))

    def close(self):
        self.process.kill()
        self.process.wait()
        os.close(self.commands)
        os.close(self.answers)

    def next_message(self, deadline):
        remaining = deadline - time.monotonic()
        try:
            message = self.messages.get(timeout=max(remaining, 0))
        except queue.Empty:
            raise TimeoutError("the browser did not answer within %d s" % PAGE_LIMIT) from None
        if message is None:
            raise RuntimeError("the browser ended")
        return message

    def send(self, method, session=None, **params):
        """The result of one command; events that come first are kept."""
        self.next_id += 1
        command = {"id": self.next_id, "method": method, "params": params}
        if session:
            command["sessionId"] = session
        os.write(self.commands, json.dumps(command).encode() + b"\0")
        deadline = time.monotonic() + PAGE_LIMIT
        while True:
            message = self.next_message(deadline)
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError("%s: %s" % (method, message["error"]))
                return message["result"]
            if session and message.get("sessionId") == session and message.get("method") == "Runtime.exceptionThrown":
                # The page failed: what it waits for will never come.
                raise RuntimeError(message["params"]["exceptionDetails"]["exception"]["description"])
            self.pending.setdefault((message.get("sessionId"), message.get("method")), []).append(message)

    def wait_event(self, session, method):
        deadline = time.monotonic() + PAGE_LIMIT
        key = (session, method)
        while not self.pending.get(key):
            message = self.next_message(deadline)
            self.pending.setdefault((message.get("sessionId"), message.get("method")), []).append(message)
        return self.pending[key].pop(0)

    def open(self, url, size=None, first_script=None, scale=1):
        """A session showing the loaded page, in a tab of its own;
        first_script runs in the page before the page's own scripts; scale is
        the screen's pixels for each of the page's (with a size only)."""
        if self.free_tabs:
            session, context = self.free_tabs.pop()
        else:
            context = self.send("Target.createBrowserContext")["browserContextId"]
            target = self.send("Target.createTarget", url="about:blank", browserContextId=context)["targetId"]
            session = self.send("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
            self.send("Page.enable", session)
            self.send("Runtime.enable", session)
        if size:
            self.send("Emulation.setDeviceMetricsOverride", session, width=size[0], height=size[1],
                      deviceScaleFactor=scale, mobile=False)
        else:
            self.send("Emulation.clearDeviceMetricsOverride", session)
        script = None
        if first_script:
            script = self.send("Page.addScriptToEvaluateOnNewDocument", session, source=first_script)["identifier"]
        self.send("Page.navigate", session, url=url)
        self.wait_event(session, "Page.loadEventFired")
        return Page(self, session, context, script)

    def release(self, session, context):
        """Takes back a closed page's tab, blank, its events dropped."""
        self.send("Page.navigate", session, url="about:blank")
        self.wait_event(session, "Page.loadEventFired")
        for key in [key for key in self.pending if key[0] == session]:
            del self.pending[key]
        self.free_tabs.append((session, context))


class Page:
    def __init__(self, browser, session, context, script=None):
        self.browser, self.session, self.context, self.script = browser, session, context, script

    def evaluate(self, expression):
        """The value of the expression, a promise's once it settles."""
        answer = self.browser.send("Runtime.evaluate", self.session, expression=expression, awaitPromise=True,
                                   returnByValue=True)
        if "exceptionDetails" in answer:
            raise RuntimeError(json.dumps(answer["exceptionDetails"])[:2000])
        return answer["result"].get("value")

    def choose_file(self, selector, path):
        """Chooses a file in the page's file input as the visitor would."""
        root = self.browser.send("DOM.getDocument", self.session)["root"]["nodeId"]
        node = self.browser.send("DOM.querySelector", self.session, nodeId=root, selector=selector)["nodeId"]
        self.browser.send("DOM.setFileInputFiles", self.session, files=[str(path)], nodeId=node)

    def screenshot(self, path):
        data = self.browser.send("Page.captureScreenshot", self.session, format="png")["data"]
        path.write_bytes(base64.b64decode(data))

    def close(self):
        """Ends the page; its tab, with what the page stored cleared, serves the next page."""
        self.evaluate("try { localStorage.clear(); sessionStorage.clear(); } catch (e) {}")
        if self.script:
            self.browser.send("Page.removeScriptToEvaluateOnNewDocument", self.session, identifier=self.script)
        self.browser.release(self.session, self.context)


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".kvv": "application/octet-stream"}
    # A file under stalled/ arrives by half, its length announced whole; the
    # rest never comes: the response stays open until this is set.
    STALLED = "/stalled/"
    release = threading.Event()

    def do_GET(self):
        if not self.path.startswith(self.STALLED):
            super().do_GET()
            return
        data = (Path(self.directory) / self.path[len(self.STALLED):]).read_bytes()
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data[:len(data) // 2])
        self.wfile.flush()
        self.release.wait(PAGE_LIMIT)

    def log_message(self, *args):
        pass


class PageControlTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = Path(tempfile.mkdtemp(prefix="vessaro-web-"))
        for name in ("vessaro-player.js", "vessaro-viewer.js"):
            shutil.copy(Path(ARGS.web) / name, cls.folder)
        for name in ("room.kvv", "scene13.kvv", "animated.kvv", "textured.kvv"):
            shutil.copy(Path(ARGS.data) / name, cls.folder)
        shutil.copy(Path(ARGS.data) / WALK_DATA / "house-looking-down.kvv", cls.folder)
        shutil.copy(Path(ARGS.pictures) / "gradient16.jpg", cls.folder)
        # textured.kvv with a parquet of 8-pixel squares for its first texture.
        textured = (Path(ARGS.data) / "textured.kvv").read_bytes()
        length = struct.unpack_from("<i", textured, TEXTURED_FIRST_JPEG_AT)[0]
        parquet = (Path(ARGS.pages) / "parquet256.jpg").read_bytes()
        parquet = bytearray(textured[:TEXTURED_FIRST_JPEG_AT] + struct.pack("<i", len(parquet) + 4) + parquet
                            + textured[TEXTURED_FIRST_JPEG_AT + length:])
        struct.pack_into("<i", parquet, KVV_TOTAL_SIZE_AT, len(parquet))
        (cls.folder / "parquet.kvv").write_bytes(parquet)
        sharp = bytearray(textured)
        sharp[TEXTURED_FIRST_FLAGS_AT] &= ~TEXTURE_SMOOTH
        (cls.folder / "sharp.kvv").write_bytes(sharp)
        scene13 = (Path(ARGS.data) / "scene13.kvv").read_bytes()
        cut = bytearray(scene13)
        struct.pack_into("<3f", cut, SCENE13_BOX_MAX_AT, *[CUTTING_BOX] * 3)
        (cls.folder / "cut13.kvv").write_bytes(cut)
        lit = bytearray(scene13)
        struct.pack_into("<3f", lit, SCENE13_BOX_MAX_AT, *[WHOLE_BOX] * 3)
        lit[SCENE13_FLAGS_AT] = 0
        (cls.folder / "banded13.kvv").write_bytes(lit)
        lit[SCENE13_SWITCHES_AT] &= ~QUALITY_SWITCHES
        (cls.folder / "lit13.kvv").write_bytes(lit)
        side = bytearray((Path(ARGS.data) / "patch13.kvv").read_bytes())
        side[SCENE13_FLAGS_AT] = 0
        side[SCENE13_LIGHT_AT:SCENE13_LIGHT_AT + len(SIDE_LIGHT)] = SIDE_LIGHT
        struct.pack_into("<3f", side, SCENE13_BOX_MAX_AT, *[WHOLE_BOX] * 3)
        (cls.folder / "sidelit13.kvv").write_bytes(side)
        # patch13.kvv seen whole, its patch panel's vertex colours as the file gives them.
        patch = bytearray((Path(ARGS.data) / "patch13.kvv").read_bytes())
        struct.pack_into("<3f", patch, SCENE13_BOX_MAX_AT, *[WHOLE_BOX] * 3)
        (cls.folder / "wholepatch13.kvv").write_bytes(patch)
        # Its style without the banded shading, so that the composite frame may be drawn.
        patch[SCENE13_SWITCHES_AT] &= ~QUALITY_SWITCHES
        (cls.folder / "composite13.kvv").write_bytes(patch)
        walk = bytearray((Path(ARGS.data) / "patch13.kvv").read_bytes())
        walk[PATCH13_WALK_AT] = 1
        (cls.folder / "walk13.kvv").write_bytes(walk)
        room = bytearray((Path(ARGS.data) / "room.kvv").read_bytes())
        room[ROOM_WINDOW_WALK_AT] = 1
        (cls.folder / "walkroom.kvv").write_bytes(room)
        room[ROOM_SECOND_WALK_AT] = 1
        (cls.folder / "walkrooms.kvv").write_bytes(room)
        # The opening view of a lighting export has no name: room.kvv's first camera without its name.
        room = (Path(ARGS.data) / "room.kvv").read_bytes()
        length = room[ROOM_FIRST_NAME_AT]
        unnamed = room[:ROOM_FIRST_NAME_AT] + b"\0" + room[ROOM_FIRST_NAME_AT + 1 + length:]
        (cls.folder / "unnamed.kvv").write_bytes(unnamed)
        # Its other cameras named as a lighting export names the saved viewpoints, from 0.
        exported = unnamed
        for old, new in (("同じ視点", "視点-0"), ("窓辺", "視点-1")):
            old, new = old.encode("shift_jis"), new.encode("shift_jis")
            exported = exported.replace(bytes([len(old)]) + old, bytes([len(new)]) + new, 1)
        exported = bytearray(exported)
        struct.pack_into("<i", exported, KVV_TOTAL_SIZE_AT, len(exported))
        (cls.folder / "exported.kvv").write_bytes(exported)
        # The opening view of a lighting export that shows its viewpoint 窓辺: room.kvv's first
        # camera record replaced by its third's, name and view.
        room = (Path(ARGS.data) / "room.kvv").read_bytes()
        records, at = [], ROOM_FIRST_NAME_AT
        for camera in range(3):
            end = at + 1 + room[at] + CAMERA_RECORD_AFTER_NAME
            records.append((at, end))
            at = end + (1 if camera == 0 else 0)  # the count of the further cameras follows the first
        (first_at, first_end), (third_at, third_end) = records[0], records[2]
        at_window = bytearray(room[:first_at] + room[third_at:third_end] + room[first_end:])
        struct.pack_into("<i", at_window, KVV_TOTAL_SIZE_AT, len(at_window))
        (cls.folder / "atwindow.kvv").write_bytes(at_window)
        # room.kvv with view icons: a colour JPEG for its first camera and one
        # of no length for its second; its third has none. A grey JPEG, which
        # no icon may be, in place of the first spoils them all.
        room = (Path(ARGS.data) / "room.kvv").read_bytes()
        for name, picture in (("icons.kvv", "gradient16.jpg"), ("badicon.kvv", "grey8.jpg")):
            jpeg = (Path(ARGS.pictures) / picture).read_bytes()
            block = bytes([2]) + struct.pack("<i", len(jpeg) + 4) + jpeg + struct.pack("<i", 0)
            icons = bytearray(room[:ROOM_ICON_BLOCK_AT] + struct.pack("<i", len(block)) + block
                              + room[ROOM_ICON_BLOCK_AT + 5:])
            struct.pack_into("<i", icons, KVV_TOTAL_SIZE_AT, len(icons))
            (cls.folder / name).write_bytes(icons)
        scene = (Path(ARGS.data) / "scene13.kvv").read_bytes()
        raw_length, stored = struct.unpack_from("<ii", scene, SCENE13_BLOCK_AT)
        assert stored == 0
        body = SCENE13_BLOCK_AT + 8
        packed = zlib.compress(scene[body:body + raw_length])
        packed13 = scene[:SCENE13_BLOCK_AT] + struct.pack("<ii", raw_length, len(packed)) + packed + scene[body + raw_length:]
        (cls.folder / "packed13.kvv").write_bytes(packed13)
        damaged = bytearray(packed13)
        damaged[body + len(packed) // 2] ^= 0xFF
        (cls.folder / "damaged13.kvv").write_bytes(damaged)
        mirror = bytearray(scene13)
        mirror[SCENE13_SWITCHES_AT] |= TRANSPARENCY_SWITCH
        struct.pack_into("<3f", mirror, SCENE13_BOX_MAX_AT, *[WHOLE_BOX] * 3)
        struct.pack_into("<f", mirror, SCENE13_POLYGON_BOX_LOW_Z_AT, -1000.0)
        mirror[SCENE13_TRIANGLE_COLOUR_AT:SCENE13_TRIANGLE_COLOUR_AT + len(RED)] = RED
        mirror[SCENE13_TRIANGLE_CORNERS_AT:SCENE13_TRIANGLE_CORNERS_AT + len(MIRROR_TRIANGLE)] = MIRROR_TRIANGLE
        struct.pack_into("<6f", mirror, SCENE13_CAMERA_AT, *MIRROR_CAMERA)
        (cls.folder / "mirror13.kvv").write_bytes(mirror)
        wall = bytearray(scene13)
        struct.pack_into("<12H", wall, SCENE13_PANEL_POINTS_AT, *WALL_POINTS)
        struct.pack_into("<6f", wall, SCENE13_CAMERA_AT, *WALL_CAMERA)
        wall[PATCH13_WALK_AT] = 1
        (cls.folder / "wall13.kvv").write_bytes(wall)
        group = bytearray(group_wall13(scene13))
        struct.pack_into("<6f", group, SCENE13_CAMERA_AT, *WALL_CAMERA)
        group[PATCH13_WALK_AT] = 1
        (cls.folder / "groupwall13.kvv").write_bytes(group)
        for page in Path(ARGS.pages).glob("*.htm"):
            shutil.copy(page, cls.folder)
        handler = functools.partial(QuietHandler, directory=str(cls.folder))
        cls.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        cls.thread = threading.Thread(target=cls.server.serve_forever, daemon=True)
        cls.thread.start()
        cls.base = "http://127.0.0.1:%d/" % cls.server.server_address[1]
        cls.profile = Path(tempfile.mkdtemp(prefix="vessaro-chromium-"))
        cls.browser = Browser(ARGS.chromium, cls.profile)
        cls.desktop_pictures = {}
        cls.shared_results = {}

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.shutdown()
        cls.server.server_close()
        shutil.rmtree(cls.folder, ignore_errors=True)
        shutil.rmtree(cls.profile, ignore_errors=True)

    def page(self, url, size=None, scale=1):
        page = self.browser.open(url, size, scale=scale)
        self.addCleanup(page.close)
        return page

    def result(self, name):
        """What the test page writes into its result element, once it does."""
        return json.loads(self.page(self.base + name).evaluate(RESULT_TEXT))

    def shared_result(self, name):
        """The result of a page that the cases only read, the page loaded once in the run."""
        if name not in self.shared_results:
            self.shared_results[name] = self.result(name)
        return self.shared_results[name]

    def markup_when(self, url, condition, size=None):
        """The page's markup once the condition holds, and the page."""
        page = self.page(url, size)
        return page.evaluate(MARKUP_WHEN % condition), page

    def test_the_browser_build_reads_what_the_desktop_build_reads(self):
        # scene13 holds an inflated sub-block and a JPEG texture, both decoded by the browser.
        for name in ("room.kvv", "scene13.kvv"):
            with self.subTest(name):
                desktop = subprocess.run([ARGS.kvvinfo, str(Path(ARGS.data) / name)], capture_output=True,
                                         text=True, check=True).stdout
                result = self.result("summary.htm?file=" + name)
                self.assertEqual((result["result"], result["message"]), (0, ""))
                self.assertEqual(result["summary"], desktop)

    def test_packed_blocks_inflate_and_damaged_ones_are_refused(self):
        desktop = subprocess.run([ARGS.kvvinfo, str(self.folder / "packed13.kvv")], capture_output=True, text=True,
                                 check=True).stdout
        self.assertEqual(desktop, subprocess.run([ARGS.kvvinfo, str(Path(ARGS.data) / "scene13.kvv")],
                                                 capture_output=True, text=True, check=True).stdout)
        result = self.result("summary.htm?file=packed13.kvv")
        self.assertEqual((result["result"], result["summary"]), (0, desktop))
        desktop = subprocess.run([ARGS.kvvinfo, str(self.folder / "damaged13.kvv")], capture_output=True, text=True)
        self.assertNotEqual(desktop.returncode, 0)
        result = self.result("summary.htm?file=damaged13.kvv")
        self.assertEqual((result["result"], result["message"] + "\n"), (3, desktop.stderr))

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

    def test_the_viewpoint_list_names_each_camera_once(self):
        # The opening view of a lighting export that shows no saved viewpoint
        # has no name; the saved viewpoints are named from 視点-0: numbered,
        # the opening view would repeat 視点-1. An opening view that shows a
        # viewpoint is listed at it, and the list opens there.
        for file, names, opening in (("unnamed.kvv", ["初期視点", "同じ視点", "窓辺"], "0"),
                                     ("exported.kvv", ["初期視点", "視点-0", "視点-1"], "0"),
                                     ("atwindow.kvv", ["同じ視点", "窓辺"], "1")):
            with self.subTest(file):
                # No camera chosen after the load (view 0 is none).
                page = self.page(self.base + "picture.htm?views=0&file=" + file)
                self.assertEqual(json.loads(page.evaluate(RESULT_TEXT))["status"], 0)
                shown = page.evaluate('[...document.querySelectorAll(".vessaro-panel .vessaro-view")].map((o) => o.title)')
                self.assertEqual(shown, names)
                selected = page.evaluate('document.querySelector(".vessaro-view[aria-selected=true]").dataset.view')
                self.assertEqual(selected, opening)

    def test_fovy_set_by_script_reaches_a_walk_camera_at_once(self):
        # As the property dialog's OK gives it: the walk camera takes the view
        # angle, as a page whose FOVY parameter gives it shows it.
        set_ = self.result("fovy.htm?file=walk13.kvv&set=45")
        given = self.result("fovy.htm?file=walk13.kvv&fovy=45")
        self.assertEqual((set_["status"], set_["fovy"], given["status"]), (0, 45, 0))
        self.assertTrue(set_["after"] != set_["before"], "the view angle changed nothing")
        self.assertTrue(set_["after"] == given["before"], "the view differs from the page's with that angle")

    def test_a_view_angle_set_while_walking_is_kept_at_every_walk_viewpoint(self):
        # The angle set on the second camera (walking) holds at the third
        # (walking) and again at the second after the first (orbiting, which
        # shows its own angle), as on a page whose FOVY parameter gives it.
        set_ = self.result("fovy.htm?file=walkrooms.kvv&first=2&set=45&views=3,1,2")
        given = self.result("fovy.htm?file=walkrooms.kvv&fovy=45&first=2&views=3,1,2")
        self.assertEqual((set_["status"], set_["fovy"], given["status"]), (0, 45, 0))
        self.assertEqual([fovy for _, fovy in set_["views"]], [45, given["views"][1][1], 45])
        for shown, wanted in zip(set_["views"], given["views"]):
            self.assertTrue(shown[0] == wanted[0], "a viewpoint lost the view angle")

    def test_the_popup_menus_rendering_item_draws_the_composite_frame(self):
        # A file of computed light without banded shading enables the item;
        # chosen, the still frame it posts is the composite one (its passes
        # read the picture back), as the desktop draws it, and the frame after
        # it the still frame again. A file lit by the viewer's lights greys the item.
        out = Path(ARGS.out)
        out.mkdir(parents=True, exist_ok=True)
        result = self.result("composite.htm?file=composite13.kvv")
        self.assertEqual((result["status"], result["text"], result["enabled"]), (0, "ﾚﾝﾀﾞﾘﾝｸﾞ(R)", True))
        reads = result["reads"]
        self.assertEqual((reads["still"], reads["next"]), (0, 0))
        self.assertGreater(reads["posted"], 0)
        pictures = result["pictures"]
        self.compare_with_desktop(out, "composite13", 1, pictures["posted"], composite=True)
        self.compare_with_desktop(out, "composite13", 1, pictures["still"])
        self.assertEqual(pictures["next"], pictures["still"])
        result = self.result("composite.htm?file=lit13.kvv")
        self.assertEqual((result["status"], result["enabled"], result["reads"]["posted"]), (0, False, 0))

    def test_parameters_are_read_as_the_control_reads_them(self):
        result = self.result("values.htm")
        # An unreachable URL: no scene, no message, OnLoad still fired.
        self.assertEqual((result["status"], result["alive"]), (0, -1))
        self.assertEqual(result["properties"], {
            "Source": "http://127.0.0.1:1/none.kvv", "Menu": False, "Frame": True, "FOVY": 60, "HighPosition": -1,
            "LowPosition": 900, "CollisionRange": 70000 - 65536, "Popup": True, "Reflection": False,
            "ViewingReflection": False, "HStartAngle": -30, "VStopAngle": 0, "AntiAlias": False,
            "HighQuality": True, "startPlay": False})
        self.assertEqual(result["written"], [70000 - 65536, 65536 - 70000, 70000])

    def test_local_files_are_never_read_and_the_visitor_may_choose_one(self):
        result = self.result("refused.htm")
        self.assertEqual(result["loads"], [0, 0])
        self.assertEqual(result["messages"], ["ﾌｧｲﾙを開くことができませんでした。"] * 2)
        self.assertEqual(result["choosers"], [1, 1])

    def test_escape_stops_a_load_and_on_load_reports_the_stop(self):
        # The progress bar shows the half that arrived; the view took the
        # keyboard when the load began, so that Escape, pressed without a
        # click first, ends the load, which OnLoad reports with 1, without a
        # message of a damaged file.
        QuietHandler.release.clear()
        self.addCleanup(QuietHandler.release.set)
        result = self.result("stop.htm")
        self.assertEqual(result, {"focused": True, "status": 1, "shownAtStop": "50%", "hiddenAfter": True,
                                  "message": ""})

    def test_the_view_shows_what_was_read_while_the_rest_of_the_file_arrives(self):
        # The half of parquet.kvv that arrives holds its floor before the
        # texture: while the rest does not come, the canvas shows the floor
        # (white, untextured as yet) on the file's black background; Escape
        # then stops the load.
        QuietHandler.release.clear()
        self.addCleanup(QuietHandler.release.set)
        result = self.result("arriving.htm")
        png = base64.b64decode(result.pop("picture").split(",", 1)[1])
        (Path(ARGS.out)).mkdir(parents=True, exist_ok=True)
        (Path(ARGS.out) / "arriving.png").write_bytes(png)
        self.assertTrue(result["loading"], result)
        _, _, rgb = png_pixels(png)
        floor = sum(1 for i in range(0, len(rgb), 3) if min(rgb[i:i + 3]) > 200)
        self.assertGreater(floor, 10000, "the floor read shows in the canvas of 320 x 240 pixels")
        self.assertEqual((result["status"], result["views"]), (1, 1))
        # The wait cursor shows over the control while the file loads, and goes with the load.
        self.assertEqual((result["cursor"], result["cursorAfter"]), ("wait", "auto"))

    def test_the_right_button_shows_the_popup_menu_unless_popup_is_off(self):
        # The menu shows the desktop view's items, enabled and checked as the
        # view stands (an orbit camera, mirrors always on, banded shading, which
        # draws no composite frame, no animations);
        # choosing "always off" turns the mirror off. With Popup off no menu shows.
        result = self.result("popup.htm")
        self.assertTrue(result["shown"])
        items = {name: (text, disabled, checked) for name, text, disabled, checked in result["items"]}
        self.assertEqual(list(items), ["walk", "orbit", "zoom", "height", "next", "previous", "property", "reflectOn",
                                       "reflectStill", "reflectOff", "navigation", "pick", "antiAlias", "highQuality",
                                       "rendering", "play", "pause", "select", "rewind"])
        self.assertEqual(items["reflectOff"][0], "常に無効(D)")
        self.assertEqual(items["walk"][0], "ｳｫｰｸｽﾙｰ(W)")
        self.assertEqual([name for name, item in items.items() if item[1]],
                         ["walk", "height", "navigation", "rendering", "play", "pause", "select", "rewind"])
        self.assertEqual([name for name, item in items.items() if item[2]], ["reflectOn", "navigation", "pick",
                                                                              "antiAlias"])
        self.assertEqual((result["hiddenAfter"], result["reflection"], result["changed"]), (True, 0, True))
        # "Always off" clears both reflection bits, from "off while the viewpoint moves" too.
        result = self.result("popup.htm?viewing=OFF")
        self.assertEqual((result["reflection"], result["viewingReflection"]), (0, 1))
        result = self.result("popup.htm?popup=OFF")
        self.assertEqual((result["shown"], result["items"], result["reflection"], result["changed"]),
                         (False, [], 1, False))

    def test_the_toolbar_panel_s_buttons_choose_the_tool_and_show_it(self):
        # The zoom button gives the zoom drag of the orbit opening view; a
        # switch to the walk camera makes it the zoom window; the move button
        # then walks. The button of the tool in use has the active face; the
        # eye-height button switches the height and the logo opens the property dialog.
        result = self.result("panel.htm")
        idle, active = [192, 192, 192], [224, 224, 160]
        self.assertEqual(result["status"], 0)
        self.assertEqual(result["loaded"], {"mode": "move", "walk": 0, "move": idle, "zoom": idle})
        self.assertEqual(result["zoom"], {"mode": "zoom", "walk": 0, "move": idle, "zoom": active})
        self.assertEqual(result["walkZoom"], {"mode": "zoom", "walk": 1, "move": idle, "zoom": active,
                                              "zoomWindow": True})
        self.assertEqual(result["move"], {"mode": "move", "walk": 1, "move": active, "zoom": idle})
        self.assertEqual(result["height"], [1, 0])
        self.assertTrue(result["property"])
        version = result["version"]
        self.assertEqual(version["logo"], [93, 40])
        self.assertEqual(version["text"][1:4],
                         ["VessaroViewer Version 1.0", "Copyright (C) 2025-2026 Vessaro", "Vessaro ﾕｰｻﾞｰｶﾞｲﾄﾞ"])
        self.assertEqual(version["href"], "Vessaro.html")
        self.assertEqual(version["colours"], ["rgb(0, 0, 255)", "rgb(128, 0, 128)"])
        self.assertEqual(result["panels"], [[0, 0, 320, 47], [3, 2, 314, 47]])
        self.assertEqual(result["canvases"], 1)

    def test_the_viewpoint_list_shows_the_view_icons_and_a_click_switches_the_view(self):
        page = self.page(self.base + "viewlist.htm?file=icons.kvv&icon=gradient16.jpg", (420, 320))
        result = json.loads(page.evaluate(RESULT_TEXT))
        # The list scrolled back to its first thumbnail for the screenshot.
        page.evaluate('document.querySelector(\'.vessaro-panel img[data-button="back"]\').click()')
        shot = Path(ARGS.out) / "viewpoint-list.png"
        shot.parent.mkdir(parents=True, exist_ok=True)
        page.screenshot(shot)
        self.assertEqual(result["status"], 0)
        self.assertEqual(result["names"], [["現在", "現在"], ["同じ視点", "同じ視点"], ["窓辺", "窓辺"]])
        # The first viewpoint is the current one; the icon of no length and
        # the camera without one show the grey square in raised cells.
        self.assertEqual(result["selected"], 0)
        self.assertEqual([corner for corner, _ in result["cells"]], [CURRENT_VIEW, RAISED_CORNER, RAISED_CORNER])
        self.assertEqual([middle for _, middle in result["cells"][1:]], [NO_ICON, NO_ICON])
        self.assertLessEqual(result["iconDifference"], 2)
        self.assertGreater(result["iconColours"], 16)
        # A click on the third thumbnail switches to its camera and marks it.
        clicked = result["clicked"]
        self.assertEqual(clicked["selected"], 2)
        self.assertNotEqual(clicked["view"], result["view"])
        self.assertEqual([corner for corner, _ in clicked["cells"]], [RAISED_CORNER, RAISED_CORNER, CURRENT_VIEW])
        self.assertEqual(clicked["cells"][0][1], result["cells"][0][1])
        # Forward while the top item is at most the last but one; back while above the first.
        self.assertEqual(result["tops"], [1, 2, 2, 1])
        self.assertTrue(result["firstLeftOfList"])
        # The list fills the panel up to the forward button, which keeps 6 pixels to the edge.
        self.assertEqual(result["listBox"], [400 - 4 - 6 - (93 + 3 * 36 + 2 * 17 + 6 * 2), 400 - 2 - 6])
        # Icons that do not decode leave the list empty; the scene and its cameras stay.
        result = self.result("viewlist.htm?file=badicon.kvv")
        self.assertEqual((result["status"], result["names"], result["selected"]), (0, [], -1))
        self.assertEqual(result["switched"]["selected"], -1)
        self.assertNotEqual(result["switched"]["view"], result["view"])

    def test_a_file_the_module_has_no_room_for_fails_its_load(self):
        result = self.result("noroom.htm")
        self.assertEqual(result, {"status": 0, "message": "ﾌｧｲﾙを開くことができませんでした。", "views": 0})

    def test_a_page_written_by_the_program_loads_the_room(self):
        site = self.folder / "site"
        site.mkdir()
        shutil.copy(Path(ARGS.data) / "room.kvv", site)
        subprocess.run([ARGS.kvvpage, str(Path(ARGS.web) / "page-template.htm"), str(site / "room.kvv"), ARGS.web],
                       check=True)
        self.assertTrue((site / "room.htm").exists())
        dom, page = self.markup_when(self.base + "site/room.htm", 'document.querySelector(".vessaro-view")', (700, 560))
        self.assertIn('title="窓辺"', dom)
        self.assertEqual(page.evaluate(SHOWN % (".vessaro-player canvas", ".vessaro-nowebgl")), ["block", "none"])
        shot = Path(ARGS.out) / "written-page.png"
        shot.parent.mkdir(parents=True, exist_ok=True)
        page.screenshot(shot)
        self.assertTrue(shot.exists() and shot.stat().st_size > 0)
        # Opened from the disk, the page reads no local file itself and offers a
        # chooser, through which the visitor's file is shown.
        dom, page = self.markup_when((site / "room.htm").as_uri(), 'document.querySelector(".vessaro-message input")')
        self.assertIn('<div class="vessaro-message">ﾌｧｲﾙを開くことができませんでした。<br><input type="file"', dom)
        self.assertNotIn('class="vessaro-view"', dom)
        page.choose_file(".vessaro-message input", site / "room.kvv")
        dom = page.evaluate(MARKUP_WHEN % 'document.querySelector(".vessaro-view")')
        self.assertIn('title="窓辺"', dom)
        self.assertIn('<div class="vessaro-message" hidden="">', dom)

    def test_a_browser_without_webgl_is_told_that_the_page_needs_it(self):
        profile = Path(tempfile.mkdtemp(prefix="vessaro-chromium-"))
        self.addCleanup(shutil.rmtree, profile, ignore_errors=True)
        browser = Browser(ARGS.chromium, profile, ("--disable-webgl", "--disable-3d-apis"))
        self.addCleanup(browser.close)
        site = self.folder / "nowebgl"
        site.mkdir()
        shutil.copy(Path(ARGS.data) / "room.kvv", site)
        subprocess.run([ARGS.kvvpage, str(Path(ARGS.web) / "page-template.htm"), str(site / "room.kvv"), ARGS.web],
                       check=True)
        page = browser.open(self.base + "nowebgl/room.htm", (700, 560))
        self.addCleanup(page.close)
        # The control's load runs to its end all the same.
        page.evaluate(MARKUP_WHEN % 'document.querySelector("object").vessaroControl &&'
                      ' !document.querySelector("object").vessaroControl.loading')
        self.assertEqual(page.evaluate('document.querySelector(".vessaro-nowebgl").textContent'),
                         "ﾋﾞｭｰｱｰの表示には WebGL が必要です。WebGL を使えるﾌﾞﾗｳｻﾞで開いてください。")
        self.assertEqual(page.evaluate(SHOWN % (".vessaro-player canvas", ".vessaro-nowebgl")), ["none", "flex"])
        shot = Path(ARGS.out) / "no-webgl.png"
        shot.parent.mkdir(parents=True, exist_ok=True)
        page.screenshot(shot)

    def test_the_canvas_matches_the_desktop_picture(self):
        out = Path(ARGS.out)
        out.mkdir(parents=True, exist_ok=True)
        # The room's first camera, then its third one chosen by script; a camera
        # whose far plane, fitted to the view and the box at the load, cuts the faces;
        # a floor of the lighting export laid with a texture whose halves differ
        # (red-brown below, green above) beside one of a swatch, whose JPEGs the browser decodes;
        # a mirror floor with a red triangle standing on it.
        for name, views in (("room", (1, 3)), ("cut13", (1,)), ("textured", (1,)), ("mirror13", (1,)),
                            ("parquet", (1,))):
            result = self.shared_result("picture.htm?file=%s.kvv&views=%s" % (name, ",".join(map(str, views))))
            self.assertEqual(result["status"], 0)
            for view, picture in zip(views, result["pictures"], strict=True):
                with self.subTest(name, view=view):
                    self.compare_with_desktop(out, name, view, picture)

    def desktop_picture(self, out, shot, name, size, view=None, composite=False):
        """Width, height and RGB of the desktop's picture of the file through
        camera `view` (the file's own without), its composite frame with
        `composite`, kept in desktop-SHOT.ppm and .png: drawn once in the run
        for the cases that compare with it."""
        key = (shot, name, size, view, composite)
        if key not in self.desktop_pictures:
            desktop = out / ("desktop-%s.ppm" % shot)
            subprocess.run([ARGS.kvvshot, "--fovy", str(CONTROL_FOVY), *(["--composite"] if composite else []),
                            str(self.folder / (name + ".kvv")), *map(str, size), str(desktop),
                            *([str(view)] if view else [])], check=True)
            width, height, pixels = ppm_pixels(desktop.read_bytes())
            write_png(out / ("desktop-%s.png" % shot), width, height, pixels)
            self.desktop_pictures[key] = width, height, pixels
        return self.desktop_pictures[key]

    def compare_with_desktop(self, out, name, view, picture, size=PICTURE_SIZE, composite=False):
        """The canvas's picture against the desktop's at that size (its
        composite frame with `composite`); both pixels."""
        shot = "%s-%d-%d%s" % (name, view, size[0], "-composite" if composite else "")
        width, height, expected = self.desktop_picture(out, shot, name, size, view, composite)
        png = base64.b64decode(picture.split(",", 1)[1])
        (out / ("canvas-%s.png" % shot)).write_bytes(png)
        canvas = png_pixels(png)
        self.assertEqual(canvas[:2], (width, height))
        differing = sum(1 for i in range(0, len(expected), 3)
                        if max(abs(canvas[2][i + c] - expected[i + c]) for c in range(3)) > PICTURE_LEVEL)
        self.assertLessEqual(differing, PICTURE_FRACTION * width * height)
        # Something of the scene is drawn: not only the background.
        self.assertGreater(len(set(canvas[2][i:i + 3] for i in range(0, len(canvas[2]), 3))), 2)
        return canvas[2], expected

    def test_the_canvas_keeps_the_screens_pixels_sharp(self):
        # On a screen of two pixels for each of the page's, the canvas holds a
        # pixel for each screen pixel, as the desktop view's surface does: its
        # parquet is as sharp as the desktop's picture at that size, not
        # stretched from half the pixels.
        out = Path(ARGS.out)
        out.mkdir(parents=True, exist_ok=True)
        size = tuple(2 * side for side in PICTURE_SIZE)
        page = self.page(self.base + "picture.htm?file=parquet.kvv", PAGE_SIZE, scale=2)
        result = json.loads(page.evaluate(RESULT_TEXT))
        self.assertEqual(result["status"], 0)
        canvas, desktop = self.compare_with_desktop(out, "parquet", 1, result["pictures"][0], size)
        page.screenshot(out / "parquet-scaled-page.png")

        def sharpness(pixels):
            # The mean step between neighbouring pixels across the parquet's half of the floor.
            left, right = PARQUET_COLUMNS[0] * 2, PARQUET_COLUMNS[1] * 2
            steps = [abs(pixels[(y * size[0] + x) * 3 + c] - pixels[(y * size[0] + x + 1) * 3 + c])
                     for y in range(PARQUET_ROWS[0] * 2, PARQUET_ROWS[1] * 2) for x in range(left, right)
                     for c in range(3)]
            return sum(steps) / len(steps)

        self.assertGreater(sharpness(canvas), PARQUET_SHARPNESS * sharpness(desktop))

    def test_a_texture_is_magnified_as_its_smooth_byte_says_as_on_the_desktop(self):
        # The floor's texture with and without its smooth bit: each canvas as
        # the desktop draws it, the two apart where the texture's halves meet.
        out = Path(ARGS.out)
        out.mkdir(parents=True, exist_ok=True)
        canvases = {}
        for name in ("textured", "sharp"):
            result = self.shared_result("picture.htm?file=%s.kvv&views=1" % name)
            self.assertEqual(result["status"], 0)
            with self.subTest(name):
                canvases[name] = self.compare_with_desktop(out, name, 1, result["pictures"][0])[0]
        self.assertEqual(set(canvases), {"textured", "sharp"})
        differing = sum(1 for i in range(0, len(canvases["sharp"]), 3)
                        if canvases["sharp"][i:i + 3] != canvases["textured"][i:i + 3])
        self.assertGreater(differing, 100)

    def test_the_reflection_command_changes_the_mirror_alone(self):
        result = self.result("reflection.htm")
        self.assertEqual((result["status"], result["switches"]), (0, [1, 0, 1]))
        out = Path(ARGS.out)
        out.mkdir(parents=True, exist_ok=True)
        pictures = []
        for name, picture in zip(("on", "off", "again"), result["pictures"], strict=True):
            png = base64.b64decode(picture.split(",", 1)[1])
            (out / ("reflection-%s.png" % name)).write_bytes(png)
            pictures.append(png_pixels(png)[2])
        on, off, again = pictures
        self.assertEqual(on, again, "turned on again, the picture is the first one")
        close = lambda a, b: max(abs(a[c] - b[c]) for c in range(3)) <= PICTURE_LEVEL
        red = lambda p: p[0] >= DARK and p[0] > RED_SHARE * max(p[1], p[2])
        # Without reflections the floor is what is neither the background nor the red triangle.
        background = off[0:3]
        floor = {i for i in range(0, len(off), 3) if not close(off[i:i + 3], background) and not red(off[i:i + 3])}
        self.assertGreater(len(floor), 1000)
        changed = {i for i in range(0, len(on), 3) if not close(on[i:i + 3], off[i:i + 3])}
        self.assertGreater(len(changed), len(floor) // 2, "the mirror shows what it reflects")
        # Only the mirror changes (but for a rim of pixels along its edges), and the triangle shows in it.
        self.assertLessEqual(len(changed - floor), PICTURE_FRACTION * len(changed))
        self.assertGreater(sum(1 for i in floor if red(on[i:i + 3])), 100)

    def test_draw_follows_its_quality_bits(self):
        # With mirrors only in still frames, a moving picture has none and a
        # still one shows the red triangle in the floor; smooth filtering
        # changes where the textured floor's halves meet; bit 2 draws nothing
        # at once but posts the still frame, which comes after. Draw answers
        # true for each, and false when asked inside a frame.
        out = Path(ARGS.out)
        out.mkdir(parents=True, exist_ok=True)
        pictures = {}
        for file in ("mirror13", "textured"):
            result = self.result("draw.htm?file=%s.kvv" % file)
            self.assertEqual(result["status"], 0)
            answers = result["answers"]
            self.assertEqual((answers.pop("insideFrame"), answers.pop("drawnAtOnce")), (False, False))
            self.assertTrue(all(answers.values()), answers)
            for name, picture in result["pictures"].items():
                png = base64.b64decode(picture.split(",", 1)[1])
                (out / ("draw-%s-%s.png" % (file, name))).write_bytes(png)
                pictures[file, name] = png_pixels(png)[2]
        red = lambda p: p[0] >= DARK and p[0] > RED_SHARE * max(p[1], p[2])
        reds = lambda pixels: sum(1 for i in range(0, len(pixels), 3) if red(pixels[i:i + 3]))
        self.assertGreater(reds(pictures["mirror13", "still"]), reds(pictures["mirror13", "moving"]) + 100)
        self.assertGreater(reds(pictures["mirror13", "posted"]), reds(pictures["mirror13", "moving"]) + 100)
        self.assertTrue(pictures["mirror13", "smooth"] == pictures["mirror13", "still"], "no texture is magnified")
        differing = lambda a, b: sum(1 for x, y in zip(pictures["textured", a], pictures["textured", b]) if x != y)
        self.assertGreater(differing("smooth", "still"), 100)
        self.assertGreater(differing("movingSmooth", "moving"), 100)
        self.assertEqual(differing("still", "moving"), 0)

    def test_the_collision_range_keeps_the_walker_off_the_wall_and_each_meeting_fires_on_collision(self):
        # Walked straight at the wall, a panel's cell or a group's collision
        # wall, the walker stops its body radius before it, whatever the
        # steps; every step that meets the wall fires OnCollision with 0
        # (slid), none before.
        stops = {}
        for file, range_, expected in (("wall13", "100", 100), ("wall13", "400", 400), ("wall13", "auto", AUTO_RANGE),
                                       ("groupwall13", "400", 400)):
            with self.subTest(file=file, range=range_):
                result = self.result("collision.htm?file=%s.kvv&range=%s" % (file, range_))
                self.assertEqual((result["status"], result["walk"]), (0, 1))
                places = result["places"]
                ys = [y for _, y in places]
                self.assertLess(ys[0], WALL_Y - 400)
                self.assertTrue(all(a <= b for a, b in zip(ys, ys[1:])), ys)
                stop = ys[-1]
                self.assertLessEqual(abs(WALL_Y - stop - expected), 1, ys)
                self.assertEqual(places[-1][0], places[0][0], "the walk went straight")
                # The step that reached the stop and each one after it met the wall.
                self.assertEqual(result["collisions"], [0] * (len(ys) - ys.index(stop)))
                stops[file, range_] = stop
        self.assertEqual(len(set(stops.values())), 3, stops)

    def test_high_quality_draws_the_fine_level_while_the_view_moves(self):
        # wholepatch13's patch panel: its fine level has a light centre that its
        # coarse level (the corners alone) lacks. A moving picture shows the
        # coarse level unless HighQuality is on; still pictures show the fine one.
        pictures = {}
        out = Path(ARGS.out)
        out.mkdir(parents=True, exist_ok=True)
        for high in ("OFF", "ON"):
            result = self.result("draw.htm?file=wholepatch13.kvv&high=" + high)
            self.assertEqual(result["status"], 0)
            for name in ("moving", "still"):
                png = base64.b64decode(result["pictures"][name].split(",", 1)[1])
                (out / ("high-quality-%s-%s.png" % (high.lower(), name))).write_bytes(png)
                pictures[high, name] = png_pixels(png)[2]
        differing = lambda a, b: sum(1 for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3])
        self.assertEqual(differing(pictures["OFF", "still"], pictures["ON", "still"]), 0)
        self.assertEqual(differing(pictures["ON", "moving"], pictures["ON", "still"]), 0)
        self.assertGreater(differing(pictures["OFF", "moving"], pictures["OFF", "still"]), 1000)

    def test_lit_surfaces_are_lit_as_on_the_desktop(self):
        # Lit by the viewer's lights, then in the style's bands (a ramp texture,
        # clamped, filtered), where each face takes one colour, and a patch in
        # the band its light direction gives it.
        for name, banded in (("lit13", False), ("banded13", True), ("sidelit13", True)):
            with self.subTest(name):
                lit = self.folder / (name + ".kvv")
                self.assertIn("flags 0\n", subprocess.run([ARGS.kvvinfo, str(lit)], capture_output=True, text=True,
                                                           check=True).stdout)
                out = Path(ARGS.out)
                out.mkdir(parents=True, exist_ok=True)
                width, height, expected = self.desktop_picture(out, name, name, PICTURE_SIZE)
                png = base64.b64decode(self.result("picture.htm?file=%s.kvv" % name)["pictures"][0].split(",", 1)[1])
                (out / ("canvas-%s.png" % name)).write_bytes(png)
                canvas = png_pixels(png)[2]
                background = expected[0:3]
                # The lit faces, where neither side shows the background or the black of
                # the coplanar faces that the two rasterisers order otherwise.
                lit_pixels = [i for i in range(0, len(expected), 3)
                              if expected[i:i + 3] != background and canvas[i:i + 3] != background
                              and max(expected[i:i + 3]) >= DARK and max(canvas[i:i + 3]) >= DARK]
                self.assertGreater(len(lit_pixels), 500)
                # Where the rasterisers order the coplanar faces otherwise, the banded
                # canvas shows the one colour the desktop gives the other face.
                faces = Counter(expected[i:i + 3] for i in lit_pixels) if banded else Counter()
                face_colours = [c for c, n in faces.items() if n >= PICTURE_FRACTION * len(lit_pixels)]
                close = lambda a, b: max(abs(a[c] - b[c]) for c in range(3)) <= PICTURE_LEVEL
                differing = sum(1 for i in lit_pixels if not close(canvas[i:i + 3], expected[i:i + 3])
                                and not any(close(canvas[i:i + 3], f) for f in face_colours))
                self.assertLessEqual(differing, PICTURE_FRACTION * len(lit_pixels))

    def test_a_frame_drawn_again_binds_each_mesh_once_and_uploads_nothing(self):
        # The room's three meshes: their arrays stay in buffers, each mesh's in a
        # vertex array object, and state that did not change is not set again.
        result = self.result("frames.htm?file=room.kvv")
        self.assertEqual(result["status"], 0)
        calls = result["calls"]
        self.assertEqual(calls.get("drawElements"), 3)
        self.assertEqual(calls.get("bindVertexArray"), 3)
        for name in ("bufferData", "bufferSubData", "bindBuffer", "vertexAttribPointer", "enableVertexAttribArray",
                     "disableVertexAttribArray", "vertexAttrib4f", "flush"):
            self.assertNotIn(name, calls)
        self.assertLessEqual(sum(calls.values()), FRAME_CALLS)

    def test_a_texture_takes_a_fetched_picture(self):
        # scene13 has one texture; a local file is never read, a missing one and an index outside fail.
        self.assertEqual(self.result("texture.htm"), {"outside": False, "local": False, "missing": False,
                                                      "changed": True, "alpha": [False, True],
                                                      "placed": [False, True]})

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
        # P showed the overlay of the last pick, which found no numbered shape.
        self.assertEqual(result["overlay"], "PICK ID = -1 : SUB ID = -1")
        # The anti-aliased still frame after the drag shows the room on its background.
        width, height, rgb = png_pixels(png)
        colours = set(rgb[i:i + 3] for i in range(0, len(rgb), 3))
        self.assertGreater(len(colours), 2)
        self.assertIn(rgb[0:3], colours - {bytes(3)})

    def test_a_walk_camera_stands_at_the_pages_eye_heights_and_steps_by_the_scene_size(self):
        # patch13's floor lies at 0: its walk camera stands 500 above it, the height switch toggles to 300 and back.
        result = self.result("eyes.htm")
        step = result.pop("step")
        self.assertEqual(result, {"walk": True, "high": [1, 500], "low": [0, 300], "back": [1, 500]})
        # A step of the scene's size as on the desktop (KvvDocTest expects the same): 2 % of the
        # 1000 mm box at speed 3 along the camera's view axis, of which the level part alone
        # moves it, as the camera looks down steeply from (100, 0, 500) above its target.
        self.assertAlmostEqual(step, PATCH13_KEY_STEP, delta=0.2)

    def test_a_walking_viewpoint_saved_looking_down_stands_and_walks_at_eye_height(self):
        # Saved 1500 above the house's floor (at 0), 30 degrees down: it opens at the
        # page's high eye position over the floor and its steps keep it there.
        result = self.result("walkdown.htm")
        self.assertEqual((result["status"], result["walk"]), (0, 1))
        places = result["places"]
        self.assertEqual([round(z, 3) for _, _, z in places], [DEFAULT_HIGH_EYE] * len(places), places)
        self.assertGreater(math.dist(places[0][:2], places[-1][:2]), 0, "the steps were refused")

    def test_a_camera_switch_switches_between_orbiting_and_walking(self):
        result = self.result("switch.htm")
        # Each drag: the walk flag, the mode, whether the target moved.
        self.assertEqual(result, {"orbit": [0, "move", False], "walk": [1, "move", True], "back": [0, "move", False]})

    def test_holding_the_button_walks_on_the_frame_timer(self):
        # The press and the drag alone do not move the walk camera; the held button walks it.
        result = self.result("held.htm")
        self.assertEqual((result["walk"], result["still"], result["moved"]), (1, True, True))
        self.assertEqual((result["drawWhileHeld"], result["drawAfter"]), (False, True))

    def test_a_go_to_walk_shows_its_steps_and_a_double_click_stops_it(self):
        result = self.result("gotowalk.htm")
        whole, stopped = result["whole"], result["stopped"]
        self.assertEqual(result["walk"], 1)
        # The page's frames saw the camera at several places on its way and as many pictures, not the end alone.
        self.assertGreater(len(whole["places"]), 4, whole["places"])
        self.assertGreater(whole["pictures"], 4)
        # Draw refuses while the walk moves the camera, and draws once it ended.
        self.assertEqual(whole["draws"], [False, True])
        # The double click, three places in, ends the same walk short of where it went.
        start, end, halt = whole["places"][0], whole["places"][-1], stopped["places"][-1]
        self.assertEqual(stopped["places"][0], start)
        self.assertLess(len(stopped["places"]), len(whole["places"]), stopped["places"])
        self.assertLess(math.dist(start, halt), math.dist(start, end))
        # The navigation command while walking: drag style's standard cursor, then navigation style's walk target.
        self.assertEqual(result["styles"], [True, 0, "default", True, 1, "pointer"])

    def test_the_zoom_window_is_shown_over_the_canvas_and_leaves_no_trace(self):
        result = self.result("zoomrect.htm")
        self.assertEqual(result["mode"], "zoom")
        # The drag draws nothing into the picture; the rectangle shows over it, about the pointer.
        self.assertTrue(result["untouched"], "the rectangle was drawn into the canvas")
        shown, left, top, right, bottom = result["shown"]
        self.assertTrue(shown)
        self.assertTrue(left < 180 < right and top < 130 < bottom, result["shown"])
        self.assertTrue(result["released"], "the rectangle stays after the release")

    def test_the_angle_limits_hold_the_orbit(self):
        result = self.result("limits.htm")
        self.assertEqual(result["start"], 63)
        for side in ("right", "left", "again"):
            self.assertTrue(0 <= result[side] <= 90, result)
        self.assertNotEqual(result["right"], result["left"], "the drags turned the eye")

    def test_view_members_move_the_camera_and_choose_what_is_shown(self):
        result = self.result("members.htm")
        self.assertEqual(result["start"], ROOM_TARGET + [63, 53])
        # A quarter turn about the vertical, then a step along the camera's Z axis that moves the target too.
        turned, stepped = result["transform"][1], result["transform"][3]
        self.assertEqual([result["transform"][i] for i in (0, 2, 4, 5)], [True, True, True, False])
        self.assertEqual(turned, ROOM_TARGET + [63 + 90, 53])
        self.assertNotEqual(stepped[:2], ROOM_TARGET[:2])
        # Angles are taken modulo 360; the canvas shows the moved camera once drawn.
        self.assertEqual((result["angles"], result["moved"]), ([True, 30, True, 20], True))
        # No part 0; a missing group still makes the part active, with no group to show or fit.
        self.assertEqual(result["active"], [False, True, False, False])
        self.assertTrue(result["hidden"], "every part hidden")
        self.assertEqual(result["shown"], [True, True, ROOM_TARGET + [30, 20]])
        self.assertEqual(result["cleared"], [False, True])
        self.assertEqual(result["status"], ["", 0, 0])
        # Animation-select mode reports itself; the press here picks no numbered part and group.
        self.assertEqual(result["picked"], [0, 0, "select"])
        # The zoom by TransformView above gave the control its FOVY of 40.
        self.assertEqual(result["property"], [True, "VessaroViewerのﾌﾟﾛﾊﾟﾃｨ", ["40度", "1400mm", "900mm", "", ""]])
        # OK gives the slider's view angle to the control; Reset then Cancel changes nothing.
        self.assertEqual((result["afterOk"], result["afterCancel"]), ([120, 0], [120, 0]))
        self.assertEqual(result["zoomed"], [True, 175, True, 1])
        # The Shift key alone shows the zoom tool's pan cursor, and letting it go the zoom cursor again.
        self.assertEqual(result["shift"], ["ns-resize", "grab", "ns-resize"])

    def test_an_animation_plays_from_its_parameter_and_again_by_execute_animation(self):
        # The flight turns the eye from the south of the target (270) to its east (0) and its id flies it again.
        result = self.result("animation.htm")
        (Path(ARGS.out)).mkdir(parents=True, exist_ok=True)
        (Path(ARGS.out) / "animation-landed.png").write_bytes(base64.b64decode(result.pop("picture").split(",", 1)[1]))
        self.assertEqual((result["status"], result["start"], result["landed"], result["moved"]), ("play", 270, 0, True))
        self.assertTrue(result["executed"])
        self.assertTrue(270 < result["again"] < 315, result["again"])
        self.assertEqual(result["paused"], [False, "pause"])

    def test_screenshot_of_the_loaded_page(self):
        shot = Path(ARGS.out) / "defaults.png"
        shot.parent.mkdir(parents=True, exist_ok=True)
        page = self.page(self.base + "defaults.htm", (400, 320))
        page.evaluate(RESULT_TEXT)
        page.screenshot(shot)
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
