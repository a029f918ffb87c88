#!/usr/bin/env python3
"""Lists the folder-to-folder include arrows inside each engine (model/,
light/, edit/) and marks those that run against its floors (a folder may
include its own floor and the floors below it). A floor may have floors of
its own, (name, units) pairs in place of its units; inside it the same rule
holds. A source of an engine's
interface stands on the interface floor wherever it lies: one that defines
members of the engine's application class (COrvModelApp::, COrvLightApp::,
COrvEditApp::), or whose name says it holds exports (ToolExport.h); the
exports of the tools and dialogs live beside what they drive. A source
directly in the engine's folder is a unit of its own, named by its file
name. Two units on one floor that include each other are a pair, and each
of their arrows runs against the floors too.

It also lists the members that a source defines on a higher floor than the
header that declares their class: reading a floor must not mean reading the
floors above it. The application class's members (the exports) and the
splits named in MEMBERS_ABOVE are let through. With --check the exit code is
1 when any arrow or member runs against the floors."""

import argparse
import re
import sys
from collections import defaultdict
from pathlib import Path

# The floors of model/, low to high; see docs/architecture.md.
FLOORS = [
    ("context", ["context"]),
    # The element floor has floors of its own, low to high: the work planes
    # with their reference lines, the sections, the panels, the structure
    # that holds the panels, what reads the structure from the reference
    # lines (measuring, the main plane's walls and columns), the underlay.
    ("elements", [("reference", ["elements/reference/planes"]),
                  ("sections", ["elements/sections/sections"]),
                  ("faces", ["elements/faces/panels"]),
                  ("structure", ["elements/structure/walls", "elements/structure/columns", "elements/structure/beams",
                                 "elements/structure/holes", "elements/structure/moldings",
                                 "elements/structure/rooms"]),
                  ("measuring", ["elements/measuring/axes"]),
                  ("underlay", ["elements/underlay/underlay"])]),
    ("document", ["document/doc", "document/state", "document/undo"]),
    ("files", ["io", "convert"]),
    ("tools", ["tools", "parts", "props"]),
    ("interface", ["app"]),
    ("dialogs", ["dialogs"]),
]
# The floors of light/, low to high; see docs/architecture.md.
LIGHT_FLOORS = [
    ("inputs", ["lamp", "calc"]),
    ("mesh", ["mesh"]),
    ("scene", ["scene"]),
    # The solver's own floors, low to high: the worker pool, the records kept
    # per element, the display mapping and mirrors, the geometry of the
    # exchange, the calculation that drives them.
    ("solver", [("pool", ["solver/pool"]),
                ("records", ["solver/records"]),
                ("display", ["solver/display"]),
                ("exchange", ["solver/exchange"]),
                ("driver", ["solver/driver"])]),
    ("document", ["doc"]),
    ("files", ["file", "export"]),
    ("interface", ["app"]),
    ("dialogs", ["dialogs"]),
]

# The floors of edit/, low to high; see docs/architecture.md. The importers'
# geometry tables are a unit of their own (the longest folder named wins); the
# importers with the tables they share are one unit. The markers announce
# what they need of the document through an interface it implements; the
# pending command and the tool events stand on the document.
EDIT_FLOORS = [
    ("geometry", ["import/geometry"]),
    ("importers", ["import"]),
    ("state", ["state"]),
    ("drawing", ["section", "draw"]),
    ("markers", ["marker"]),
    ("document", ["doc"]),
    ("tools", ["undo", "tool"]),
    ("commands", ["cmd", "face", "layers", "prj", "pick", "size", "attach"]),
    ("interface", ["app"]),
    ("dialogs", ["dialogs"]),
]

# Members defined on a higher floor than their class, each with why it may
# stay so ("Class::" for every member of the class); see docs/architecture.md.
MEMBERS_ABOVE = {
    "model": {
        "CModelDoc::ModelToLight": "the conversion into a light document",
    },
    "light": {},
    "edit": {},
}


class Engine:
    """An engine's folder, its floors, and the class whose members are its interface."""

    def __init__(self, folder, floors, app_class):
        self.folder = folder
        self.floors = floors
        self.app_class = app_class
        self.export = re.compile(r"^\S.*\b" + app_class + r"::\w+\(", re.M)
        self.include = re.compile(r'^\s*#\s*include\s+"' + folder + r'/([^"]+)"')
        # unit -> (floor, sub-floor) and the printed name of each such place.
        self.places = {}
        self.names = {}
        for level, (name, units) in enumerate(floors):
            for sublevel, entry in enumerate(units):
                if isinstance(entry, tuple):
                    subname, subunits = entry
                    for unit in subunits:
                        self.places[unit] = (level, sublevel)
                    self.names[(level, sublevel)] = f"{name}/{subname}"
                else:
                    self.places[entry] = (level, 0)
                    self.names[(level, 0)] = name
        self.units = sorted(self.places, key=len, reverse=True)

    def unit_of(self, relative):
        """The unit of a path inside the engine: the longest folder of the
        floors it lies in, else its first folder, or a file at the top itself."""
        parts = relative.split("/")
        if len(parts) == 1:
            return parts[0]
        for unit in self.units:
            if relative.startswith(unit + "/"):
                return unit
        return parts[0]

    def floor_of(self, unit):
        """(floor, sub-floor) of the unit, comparable low to high; None when
        it stands on no floor."""
        return self.places.get(unit)

    def floor_name(self, place):
        return self.names[place]


ENGINES = {
    "model": Engine("model", FLOORS, "COrvModelApp"),
    "light": Engine("light", LIGHT_FLOORS, "COrvLightApp"),
    "edit": Engine("edit", EDIT_FLOORS, "COrvEditApp"),
}
INTERFACE = "app"


def arrows(engine, root):
    """{(from, to): include lines} over the sources outside tests/ folders;
    an export source counts as the interface's."""
    engine_dir = root / engine.folder
    found = defaultdict(int)
    for path in sorted(engine_dir.rglob("*")):
        relative = path.relative_to(engine_dir)
        if path.suffix not in (".h", ".cpp") or "tests" in relative.parts:
            continue
        source = engine.unit_of(relative.as_posix())
        text = path.read_text(encoding="utf-8")
        if source != "dialogs" and ("Export" in path.name or engine.export.search(text)):
            source = INTERFACE
        for line in text.splitlines():
            match = engine.include.match(line)
            if match:
                target = engine.unit_of(match.group(1))
                if target != source:
                    found[(source, target)] += 1
    return found


# A class defined in a header (not a forward declaration), and the class and
# member of a definition that starts a line of a source.
CLASS_DECLARATION = re.compile(r"^(?:class|struct)\s+(\w+)\b[^;]*$", re.M)
MEMBER_DEFINITION = re.compile(r"^(?!\s|#|//)[^;{}()]*?\b(\w+)::(~?\w+)\s*\(", re.M)


def sources(engine, root, suffix):
    """(path relative to the engine, text) of its sources outside tests/ folders."""
    engine_dir = root / engine.folder
    for path in sorted(engine_dir.rglob("*" + suffix)):
        relative = path.relative_to(engine_dir)
        if "tests" not in relative.parts:
            yield relative.as_posix(), path.read_text(encoding="utf-8")


def members_above(engine, root):
    """[(member, declaring unit, defining unit, source)] of the members that a
    source defines on a higher floor than the header of their class."""
    declared = defaultdict(set)
    for relative, text in sources(engine, root, ".h"):
        for match in CLASS_DECLARATION.finditer(text):
            declared[match.group(1)].add(engine.unit_of(relative))
    found = []
    for relative, text in sources(engine, root, ".cpp"):
        unit = engine.unit_of(relative)
        for match in MEMBER_DEFINITION.finditer(text):
            cls, member = match.groups()
            if cls == engine.app_class:
                continue
            for home in sorted(declared.get(cls, ())):
                low, high = engine.floor_of(home), engine.floor_of(unit)
                if low is not None and high is not None and high > low:
                    found.append((f"{cls}::{member}", home, unit, relative))
    return found


def report_members(name, engine, root, against_only):
    """Prints the members defined above their class's floor; the number that
    no split allows."""
    allowed = MEMBERS_ABOVE.get(name, {})
    against = 0
    for member, home, unit, relative in members_above(engine, root):
        why = allowed.get(member) or allowed.get(member.split("::")[0] + "::")
        if why is None:
            against += 1
        if why is None or not against_only:
            mark = "AGAINST" if why is None else "allowed"
            note = f"  ({why})" if why else ""
            print(f"{mark:8} {name}: {member} declared in {home} ({engine.floor_name(engine.floor_of(home))}), "
                  f"defined in {relative} ({engine.floor_name(engine.floor_of(unit))}){note}")
    print(f"{name}: {against} member(s) defined above their class's floor")
    return against


def report(name, engine, root, against_only):
    """Prints the engine's arrows; (arrows against, include lines against),
    or None when a folder stands on no floor."""
    found = arrows(engine, root)
    against = 0
    against_lines = 0
    # The unit columns are as wide as the longest unit named, so that the
    # floors line up however deep a folder lies.
    width = max((len(unit) for arrow in found for unit in arrow), default=0)
    for (source, target), lines in sorted(found.items()):
        low, high = engine.floor_of(source), engine.floor_of(target)
        if low is None or high is None:
            print(f"{name}: unknown folder in {source} -> {target}", file=sys.stderr)
            return None
        # Units of one floor may include each other one way only.
        wrong = high > low or (high == low and (target, source) in found)
        if wrong:
            against += 1
            against_lines += lines
        if wrong or not against_only:
            mark = "AGAINST" if wrong else "ok"
            print(f"{mark:8} {name}: {source:{width}} ({engine.floor_name(low)}) -> {target:{width}} "
                  f"({engine.floor_name(high)})  {lines} include(s)")
    print(f"{name}: {len(found)} arrows, {against} against the floors ({against_lines} include lines)")
    return against, against_lines


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--root", default=Path(__file__).resolve().parent.parent, type=Path)
    parser.add_argument("--check", action="store_true", help="fail when an arrow runs against the floors")
    parser.add_argument("--against", action="store_true", help="list only the arrows against the floors")
    parser.add_argument("--engine", choices=sorted(ENGINES), action="append",
                        help="the engine to list (repeatable); every engine when not given")
    args = parser.parse_args()

    failed = False
    for name in args.engine or list(ENGINES):
        result = report(name, ENGINES[name], args.root, args.against)
        if result is None:
            return 2
        members = report_members(name, ENGINES[name], args.root, args.against)
        failed = failed or result[0] > 0 or members > 0
    return 1 if args.check and failed else 0


if __name__ == "__main__":
    sys.exit(main())
