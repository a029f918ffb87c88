#!/usr/bin/env python3
"""Lists the folder-to-folder include arrows inside model/ and marks those
that run against its floors (a folder may include its own floor and the
floors below it). A source of the engine's interface stands on the
interface floor wherever it lies: one that defines COrvModelApp:: members, or
whose name says it holds exports (ToolExport.h); the exports of the tools
and dialogs live beside what they drive. With --check the exit
code is 1 when any arrow runs against the floors."""

import argparse
import re
import sys
from collections import defaultdict
from pathlib import Path

# The floors of model/, low to high; see docs/architecture.md.
FLOORS = [
    ("context", ["context"]),
    ("elements", ["planes", "axes", "panels", "walls", "columns", "beams", "holes", "moldings",
                  "sections", "rooms", "underlay"]),
    ("document", ["doc", "state", "undo"]),
    ("files", ["io", "convert"]),
    ("tools", ["tools", "parts", "props"]),
    ("interface", ["app"]),
    ("dialogs", ["dialogs"]),
]
INTERFACE = "app"
EXPORT = re.compile(r"^\S.*\bCOrvModelApp::\w+\(", re.M)

INCLUDE = re.compile(r'^\s*#\s*include\s+"model/([^/"]+)/')


def floor_of(folder):
    for level, (_, folders) in enumerate(FLOORS):
        if folder in folders:
            return level
    return None


def arrows(model_dir):
    """{(from, to): include lines} over the sources outside tests/ folders;
    an export source counts as the interface's."""
    found = defaultdict(int)
    for path in sorted(model_dir.rglob("*")):
        if path.suffix not in (".h", ".cpp") or "tests" in path.relative_to(model_dir).parts:
            continue
        source = path.relative_to(model_dir).parts[0]
        if source == path.name:
            continue
        text = path.read_text(encoding="utf-8")
        if source != "dialogs" and ("Export" in path.name or EXPORT.search(text)):
            source = INTERFACE
        for line in text.splitlines():
            match = INCLUDE.match(line)
            if match and match.group(1) != source:
                found[(source, match.group(1))] += 1
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--root", default=Path(__file__).resolve().parent.parent, type=Path)
    parser.add_argument("--check", action="store_true", help="fail when an arrow runs against the floors")
    parser.add_argument("--against", action="store_true", help="list only the arrows against the floors")
    args = parser.parse_args()

    found = arrows(args.root / "model")
    against = 0
    against_lines = 0
    for (source, target), lines in sorted(found.items()):
        low, high = floor_of(source), floor_of(target)
        if low is None or high is None:
            print(f"unknown folder in {source} -> {target}", file=sys.stderr)
            return 2
        wrong = high > low
        if wrong:
            against += 1
            against_lines += lines
        if wrong or not args.against:
            mark = "AGAINST" if wrong else "ok"
            print(f"{mark:8} {source:9} ({FLOORS[low][0]}) -> {target:9} ({FLOORS[high][0]})  {lines} include(s)")
    print(f"{len(found)} arrows, {against} against the floors ({against_lines} include lines)")
    return 1 if args.check and against else 0


if __name__ == "__main__":
    sys.exit(main())
