#!/usr/bin/env python3
"""Checks the layers of the source tree and of the library targets.

A source may include headers of its own layer and of the layers that layer
uses (directly or through others), never of a layer above or beside it; Qt
headers only where Qt is allowed; a helper of testing/ only from tests. A
library target may link only targets of the layers its own layer uses, and
only the Qt targets may see Qt, whether they link it or get it through the
public links of another target.

Inside core/scene and views/ the folders stand on floors of their own
(SCENE_FLOORS, VIEWS_FLOORS): a source outside tests/ may include its own
folder and the floors below it, never a folder beside it on its floor.
The shell's floors are rows of LAYERS (shell-frame, shell-main ...); its
tests may include every one of them.

  check-layers.py [--root DIR] [--targets FILE] [--scene-arrows | --views-arrows]

The browser build's source lists (SOURCE_LISTS) are held to the same layers.

FILE is the table of library targets that CMake writes into its build tree
(targets.tsv). Every offence is printed as `file:line: text: reason`; the exit
status is 1 when there is one. --scene-arrows (--views-arrows) lists the
include arrows between the folders of core/scene (views/) instead, each marked
ok or AGAINST its floors.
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

# The folders whose subfolders stand on floors of their own.
FLOORED = {SCENE: SCENE_FLOORS, VIEWS: VIEWS_FLOORS}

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


def floored_folder(path, top):
    """The folder of `top` that path lies in, or None."""
    if not path.startswith(top):
        return None
    rest = path[len(top):].split("/")
    return rest[0] if len(rest) > 1 else None


def floor_of(folder, top):
    for level, (_, folders) in enumerate(FLOORED[top]):
        if folder in folders:
            return level
    return None


def floor_offence(path, header, top):
    """Why path may not include header by the floors of `top`, or None."""
    source, target = floored_folder(path, top), floored_folder(header, top)
    if source is None or target is None or source == target or is_test(path):
        return None
    floors = FLOORED[top]
    low, high = floor_of(source, top), floor_of(target, top)
    if low is None:
        return f"{top}{source}/ stands on no floor of {top}"
    if high is None:
        return f"{top}{target}/ stands on no floor of {top}"
    if high > low:
        return f"{top}{source}/ ({floors[low][0]}) may not include {top}{target}/ ({floors[high][0]})"
    if high == low:
        return f"{top}{source}/ may not include {top}{target}/ beside it ({floors[low][0]})"
    return None


def floor_arrows(root, top):
    """{(from, to): include lines} between the folders of `top`, tests left out."""
    found = {}
    for file in sorted((root / top).rglob("*")):
        path = file.relative_to(root).as_posix()
        if file.suffix not in SOURCE_SUFFIXES or is_test(path):
            continue
        for line in file.read_text(encoding="utf-8", errors="replace").splitlines():
            match = INCLUDE.match(line)
            if not match:
                continue
            source, target = floored_folder(path, top), floored_folder(match.group(2), top)
            if source and target and source != target:
                found[(source, target)] = found.get((source, target), 0) + 1
    return found


def print_floor_arrows(root, top):
    found = floor_arrows(root, top)
    against = 0
    for (source, target), lines in sorted(found.items()):
        low, high = floor_of(source, top), floor_of(target, top)
        wrong = low is None or high is None or high >= low
        against += wrong
        print(f"{'AGAINST' if wrong else 'ok':8} {source:11} -> {target:11} {lines} include(s)")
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
                for top in FLOORED:
                    why = floor_offence(path, header, top)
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
    args = parser.parse_args()
    if args.scene_arrows or args.views_arrows:
        print_floor_arrows(args.root, SCENE if args.scene_arrows else VIEWS)
        return 0
    offences = check_sources(args.root) + check_source_lists(args.root)
    if args.targets:
        offences += check_targets(args.targets)
    for offence in offences:
        print(offence)
    return 1 if offences else 0


if __name__ == "__main__":
    sys.exit(main())
