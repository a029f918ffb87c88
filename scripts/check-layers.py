#!/usr/bin/env python3
"""Checks the layers of the source tree and of the library targets.

A source may include headers of its own layer and of the layers that layer
uses (directly or through others), never of a layer above or beside it; Qt
headers only where Qt is allowed; a helper of testing/ only from tests. A
library target may link only targets of the layers its own layer uses, and
only the Qt targets may see Qt, whether they link it or get it through the
public links of another target.

Inside core/scene, views/ and the viewer's core (player/core) the folders
stand on floors of their own (SCENE_FLOORS, VIEWS_FLOORS,
PLAYER_CORE_FLOORS): a source outside tests/ may include its own folder and
the floors below it, never a folder beside it on its floor. The shell's
floors are rows of LAYERS (shell-frame, shell-main ...); its tests may
include every one of them.

  check-layers.py [--root DIR] [--targets FILE]
                  [--scene-arrows | --views-arrows | --player-core-arrows]

The browser build's source lists (SOURCE_LISTS) are held to the same layers.

FILE is the table of library targets that CMake writes into its build tree
(targets.tsv). Every offence is printed as `file:line: text: reason`; the exit
status is 1 when there is one. --scene-arrows lists the include arrows between
the folders of core/scene instead, each marked ok or AGAINST its floors;
--views-arrows those of views/, --player-core-arrows those of player/core.
"""

import argparse
import fnmatch
import re
import sys
from pathlib import Path

# The layers, each with its folders and the layers it uses; a layer may use
# what those use in turn. A folder belongs to the layer with the longest
# matching folder, so a floor inside a folder (model/document/doc/ above
# model/elements/, say) is one more row naming it.
LAYERS = {
    "platform": {"folders": ["platform/"], "uses": []},
    "geometry": {"folders": ["core/geometry/"], "uses": ["platform"]},
    "scene": {"folders": ["core/scene/"], "uses": ["geometry"]},
    "light": {"folders": ["light/"], "uses": ["scene"]},
    "edit": {"folders": ["edit/"], "uses": ["scene"]},
    # The model-to-light conversion calls the lighting engine's interface.
    "model": {"folders": ["model/"], "uses": ["scene", "light"]},
    "views": {"folders": ["views/"], "uses": ["model", "edit", "light"]},
    # The shell hosts every window, the desktop viewer's among them. Its floors:
    # the services of the window layer (app, bands, dispatch, panes, print),
    # the document-window frame with the host interface it needs, the kinds of
    # document window and, beside them, the main window, which knows the kinds
    # only through the document-kind registry; the program's start joins the
    # two; the whole-program tests' hooks stand on the program, and the
    # program's entry on them.
    "shell": {"folders": ["shell/"], "uses": ["views", "player"]},
    "shell-frame": {"folders": ["shell/frame/"], "uses": ["shell"]},
    "shell-windows": {
        "folders": ["shell/modelling/", "shell/lighting/", "shell/partsedit/", "shell/viewer/"],
        "uses": ["shell-frame"],
    },
    "shell-main": {"folders": ["shell/main/"], "uses": ["shell-frame"]},
    "shell-program": {"folders": ["shell/program/"], "uses": ["shell-main", "shell-windows"]},
    "shell-testdriver": {"folders": ["shell/testdriver/"], "uses": ["shell-program"]},
    "shell-entry": {"folders": ["shell/main.cpp"], "uses": ["shell-testdriver"]},
    # The player's core stands alone on the core.
    "player-core": {"folders": ["player/core/"], "uses": ["scene"]},
    "player": {"folders": ["player/"], "uses": ["views", "player-core"]},
    # The browser build stands on the player's core alone, never on the desktop viewer.
    "player-web": {"folders": ["player/web/"], "uses": ["player-core"]},
}

# The shell's tests drive its windows together: a test below shell/ may
# include every floor of the shell.
SHELL_FLOORS = {name for name in LAYERS if name == "shell" or name.startswith("shell-")}

# The source lists of builds that CMake does not make into library targets
# (the browser build compiles its sources by path): each file named there
# must lie in a layer that the list's own layer may use.
SOURCE_LISTS = ["player/web/CMakeLists.txt", "player/web/WebBuild.cmake"]

# The floors of core/scene, low to high; see docs/architecture.md.
SCENE = "core/scene/"
SCENE_FLOORS = [
    ("element", ["element"]),
    ("render", ["render"]),
    ("surface", ["surface"]),
    ("faces", ["faces"]),
    ("projection", ["projection"]),
    ("layers", ["layers"]),
    ("mesh", ["mesh"]),
    ("attach", ["attach"]),
    ("lamp", ["lamp"]),
    ("parts", ["parts"]),
    ("viewerfile", ["viewerfile"]),
]

# The floors of views/, low to high; see docs/architecture.md. A lower folder
# reaches a higher one only through an interface that the higher implements
# (the document's views, its tree, the active document's listener, the
# owners of the drop targets, the module's documents).
VIEWS = "views/"
VIEWS_FLOORS = [
    ("module", ["module"]),
    ("documents", ["doc"]),
    ("drop targets", ["drop"]),
    ("controls", ["control"]),
    ("panes", ["tree", "library"]),
    ("engine views", ["model", "edit"]),
    ("light view", ["light"]),
    ("dialogs", ["dialogs"]),
]

# The floors of the viewer's core, low to high; see docs/architecture.md. A
# folder is the longest one listed that a file lies in (walk/ holds several).
PLAYER_CORE = "player/core/"
PLAYER_CORE_FLOORS = [
    ("scene", ["scene"]),
    ("texture", ["texture"]),
    ("tree", ["tree"]),
    ("mesh", ["mesh"]),
    ("anim", ["anim"]),
    ("camera", ["walk/camera"]),
    ("arc", ["walk/arc"]),
    ("nav", ["walk/nav"]),
    ("pick", ["walk/pick"]),
    ("collide", ["walk/collide"]),
    ("world", ["walk/world"]),
    ("render", ["render"]),
    ("doc", ["doc"]),
    ("mode", ["mode"]),
    ("reader", ["reader"]),
]

# The floors of platform/, low to high; see docs/architecture.md.
PLATFORM = "platform/"
PLATFORM_FLOORS = [
    ("os", ["os"]),
    ("io", ["io"]),
    ("pictures", ["drawing", "gl"]),
    ("ui", ["ui"]),
    ("dialogs", ["dialogs"]),
]

# The folders whose subfolders stand on floors of their own.
FLOORED = [(PLATFORM, PLATFORM_FLOORS), (SCENE, SCENE_FLOORS), (VIEWS, VIEWS_FLOORS),
           (PLAYER_CORE, PLAYER_CORE_FLOORS)]

# The sources that may include Qt headers: the platform's Qt back ends,
# dialogs, the controls, the shell, the desktop viewer, and the tests of the
# Qt back ends and of the controls, which run with an application object.
QT_SOURCES = [
    "platform/**/Automation.*",
    "platform/**/MessagePump.cpp",
    "platform/**/Registry.cpp",
    "platform/**/UserFolders.cpp",
    "platform/**/WindowTimer.cpp",
    "platform/**/FolderServer.cpp",
    "platform/**/DesktopOpen.cpp",
    "platform/os/tests/*",
    "*/dialogs/*",
    "views/control/*",
    "views/*/*Ctrl.*",
    "views/library/*Lst.*",  # the library control's list widgets
    "views/*/tests/*",
    "shell/*",
    "player/desktop/*",  # the desktop viewer's windows
]

# The library targets that may see Qt.
QT_TARGETS = ["orv_platform_qt", "*_dialogs", "OrvView", "vessaro*", "OrvKvv*"]

# Known offences of today's model/, to be mended when the model is reordered:
# (including file, included file) pairs. Only files in model/ may be listed.
KNOWN_OFFENCES = []

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_SUFFIXES = {".cpp", ".h"}


def glob_match(path, pattern):
    """fnmatch where a '/**/' also matches a single '/'."""
    return fnmatch.fnmatch(path, pattern) or fnmatch.fnmatch(path, pattern.replace("/**/", "/"))


def layer_of(path):
    """The layer whose folder is the longest prefix of path, or None."""
    best, best_len = None, 0
    for name, layer in LAYERS.items():
        for folder in layer["folders"]:
            if path.startswith(folder) and len(folder) > best_len:
                best, best_len = name, len(folder)
    return best


def reachable(name):
    """The layers that layer `name` may use, itself included."""
    seen, todo = set(), [name]
    while todo:
        current = todo.pop()
        if current not in seen:
            seen.add(current)
            todo.extend(LAYERS[current]["uses"])
    return seen


def is_test(path):
    return "/tests/" in path


def floor_folder(base, floors, path):
    """The folder below base that path lies in: the longest one that floors list, else its first; None outside base."""
    if not path.startswith(base) or "/" not in path[len(base):]:
        return None
    rest = path[len(base):]
    listed = [f for _, folders in floors for f in folders if rest.startswith(f + "/")]
    return max(listed, key=len) if listed else rest.split("/")[0]


def floor_level(floors, folder):
    return next((level for level, (_, folders) in enumerate(floors) if folder in folders), None)


def floor_offence(base, floors, path, header):
    """Why path may not include header by the floors below base, or None."""
    source, target = floor_folder(base, floors, path), floor_folder(base, floors, header)
    if source is None or target is None or source == target or is_test(path):
        return None
    low, high = floor_level(floors, source), floor_level(floors, target)
    if low is None:
        return f"{base}{source}/ stands on no floor of {base}"
    if high is None:
        return f"{base}{target}/ stands on no floor of {base}"
    if high > low:
        return f"{base}{source}/ ({floors[low][0]}) may not include {base}{target}/ ({floors[high][0]})"
    if high == low:
        return f"{base}{source}/ may not include {base}{target}/ beside it ({floors[low][0]})"
    return None


def print_floor_arrows(root, base, floors):
    """Lists the include arrows between the folders below base, tests left out."""
    found = {}
    for file in sorted((root / base).rglob("*")):
        path = file.relative_to(root).as_posix()
        if file.suffix not in SOURCE_SUFFIXES or is_test(path):
            continue
        for line in file.read_text(encoding="utf-8", errors="replace").splitlines():
            match = INCLUDE.match(line)
            source = floor_folder(base, floors, path)
            target = floor_folder(base, floors, match.group(2)) if match else None
            if source and target and source != target:
                found[(source, target)] = found.get((source, target), 0) + 1
    against = 0
    for (source, target), lines in sorted(found.items()):
        wrong = floor_offence(base, floors, f"{base}{source}/", f"{base}{target}/") is not None
        against += wrong
        print(f"{'AGAINST' if wrong else 'ok':8} {source:12} -> {target:12} {lines} include(s)")
    print(f"{len(found)} arrows, {against} against the floors")


def check_sources(root):
    offences = []
    folders = sorted({f.split("/")[0] for layer in LAYERS.values() for f in layer["folders"]})
    for top in folders:
        for file in sorted((root / top).rglob("*")):
            if file.suffix not in SOURCE_SUFFIXES or not file.is_file():
                continue
            path = file.relative_to(root).as_posix()
            own = layer_of(path)
            allowed = reachable(own)
            qt_ok = any(glob_match(path, p) for p in QT_SOURCES)
            for number, line in enumerate(file.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                bracket, header = match.groups()
                where = f"{path}:{number}: {line.strip()}"
                if bracket == "<":
                    if header.startswith("Q") and not qt_ok:
                        offences.append(f"{where}: Qt outside the platform's Qt back ends, dialogs/, controls and shell/")
                    continue
                if header.startswith("testing/"):
                    if not is_test(path):
                        offences.append(f"{where}: the test helpers are for tests only")
                    continue
                for base, floors in FLOORED:
                    why = floor_offence(base, floors, path, header)
                    if why:
                        offences.append(f"{where}: {why}")
                target = layer_of(header)
                if target is None or target in allowed:
                    continue
                # Tests read the viewer files their layer writes with the viewer's own reader.
                if target == "player-core" and is_test(path):
                    continue
                if own in SHELL_FLOORS and target in SHELL_FLOORS and is_test(path):
                    continue
                if (path, header) in KNOWN_OFFENCES and path.startswith("model/"):
                    continue
                offences.append(f"{where}: {own} may not include {target}")
    return offences


LISTED_SOURCE = re.compile(r"(?<![\w/.-])((?:platform|core|light|edit|model|views|shell|player)/[\w/.-]+\.(?:cpp|h))")


def check_source_lists(root):
    offences = []
    for listing in SOURCE_LISTS:
        file = root / listing
        if not file.is_file():
            continue
        own = layer_of(listing)
        allowed = reachable(own)
        for number, line in enumerate(file.read_text(encoding="utf-8").splitlines(), 1):
            for source in LISTED_SOURCE.findall(line.split("#", 1)[0]):
                target = layer_of(source)
                if target is not None and target not in allowed and not is_test(source):
                    offences.append(f"{listing}:{number}: {source}: {own} may not build {target}")
    return offences


def check_targets(table):
    """The rows of targets.tsv: target, source folder, public links, all links."""
    targets = {}
    for line in table.read_text().splitlines():
        name, folder, public, links = (line.split("\t") + ["", "", ""])[:4]
        targets[name] = {
            "folder": folder,
            "public": [x for x in public.split(";") if x and x != "NOTFOUND" and not x.endswith("-NOTFOUND")],
            "links": [x for x in links.split(";") if x and not x.endswith("-NOTFOUND")],
        }

    def usage(name, trail):
        """Every target whose headers `name` sees, with the path it comes through."""
        found = {}
        for link in targets[name]["links"]:
            found.setdefault(link, trail + [link])
            if link in targets:
                for dep, path in public_closure(link, trail + [link]).items():
                    found.setdefault(dep, path)
        return found

    def public_closure(name, trail):
        found = {}
        for link in targets[name]["public"]:
            if link.startswith("$<LINK_ONLY:"):
                continue
            found.setdefault(link, trail + [link])
            if link in targets and link not in trail:
                for dep, path in public_closure(link, trail + [link]).items():
                    found.setdefault(dep, path)
        return found

    offences = []
    for name, target in sorted(targets.items()):
        where = f"{target['folder']}/CMakeLists.txt: target {name}"
        own = layer_of(target["folder"] + "/")
        qt_ok = any(fnmatch.fnmatch(name, p) for p in QT_TARGETS)
        for link in target["links"]:
            if link in targets and own is not None:
                other = layer_of(targets[link]["folder"] + "/")
                if other is not None and other not in reachable(own):
                    offences.append(f"{where} links {link}: {own} may not use {other}")
        if not qt_ok:
            for dep, path in sorted(usage(name, [name]).items()):
                if dep.startswith("Qt") and "::" in dep:
                    offences.append(f"{where} sees {dep} through {' -> '.join(path)}: Qt is for the Qt targets only")
    return offences


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", type=Path, default=Path(__file__).resolve().parent.parent)
    parser.add_argument("--targets", type=Path)
    parser.add_argument("--scene-arrows", action="store_true", help="list the include arrows inside core/scene")
    parser.add_argument("--views-arrows", action="store_true", help="list the include arrows inside views/")
    parser.add_argument("--player-core-arrows", action="store_true", help="list the include arrows inside player/core")
    args = parser.parse_args()
    if args.scene_arrows:
        print_floor_arrows(args.root, SCENE, SCENE_FLOORS)
        return 0
    if args.views_arrows:
        print_floor_arrows(args.root, VIEWS, VIEWS_FLOORS)
        return 0
    if args.player_core_arrows:
        print_floor_arrows(args.root, PLAYER_CORE, PLAYER_CORE_FLOORS)
        return 0
    offences = check_sources(args.root) + check_source_lists(args.root)
    if args.targets:
        offences += check_targets(args.targets)
    for offence in offences:
        print(offence)
    return 1 if offences else 0


if __name__ == "__main__":
    sys.exit(main())
