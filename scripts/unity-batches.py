#!/usr/bin/env python3
"""Groups the sources of a target a few to a file (unity build), so that
their common headers compile once, without changing what any source means.

Two sources share a file only when neither can see a name of the other that
it would not see alone: no source uses a name that the other defines at file
level (its helpers, constants, macros) or that the project headers the other
includes declare at namespace level, unless it includes those headers itself,
and no two define the same file-level name. A source compiles alone when it
declares Qt classes (it includes its own moc output), when it has a using
directive at file level (it would reach the sources after it), or when it
defines a macro before an include (the headers would read differently). The
macros a source defines are undefined after it.

  unity-batches.py plan --root DIR --out DIR --prefix NAME --batch N
                   [--test-data] [--alone=SOURCE]... SOURCE...
      Writes the files <prefix>_<n>.cpp into the out folder and the grouping
      into <prefix>.plan, each only when its text changes, and prints one line
      per source: `alone <source>` or `<file> <source>`.
  unity-batches.py check --root DIR --plan FILE [--test-data] [--depfile FILE]
      Writes the files of a plan again (when their text changes) after checking
      that their sources may still share them: a source edited since the plan
      can clash with the others, and then the check fails and asks CMake to
      group again on the next build (it touches regroup.stamp beside the plan).

Sources are absolute paths. With --test-data each source sees the data folder
of its own folder as ORV_TEST_DATA. The included sources are named by paths
relative to the written file, so that clones in other folders share the
compiler cache.
"""

import argparse
import functools
import os
import re
import sys
from pathlib import Path

KEYWORDS = {
    "alignas", "alignof", "asm", "auto", "bool", "break", "case", "catch", "char", "char8_t", "char16_t", "char32_t",
    "class", "concept", "const", "consteval", "constexpr", "constinit", "const_cast", "continue", "co_await",
    "co_return", "co_yield", "decltype", "default", "delete", "do", "double", "dynamic_cast", "else", "enum",
    "explicit", "export", "extern", "false", "float", "for", "friend", "goto", "if", "inline", "int", "long",
    "mutable", "namespace", "new", "noexcept", "nullptr", "operator", "private", "protected", "public", "register",
    "reinterpret_cast", "requires", "return", "short", "signed", "sizeof", "static", "static_assert", "static_cast",
    "struct", "switch", "template", "this", "thread_local", "throw", "true", "try", "typedef", "typeid", "typename",
    "union", "unsigned", "using", "virtual", "void", "volatile", "wchar_t", "while", "override", "final"
}

IDENTIFIER = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
# Comments, string and character literals (raw strings first).
LITERALS = re.compile(r'R"([^(\s]*)\(.*?\)\1"|//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'',
                      re.DOTALL)
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
# An include line as written: the header with its quotes or angle brackets.
INCLUDE_LINE = re.compile(r'^\s*#\s*include\s*([<"][^>"]+[>"])', re.MULTILINE)
# File-level using directives and using declarations of one name.
DIRECTIVE = re.compile(r"^using\s+namespace\s+([\w:]+)\s*;", re.MULTILINE)
USING = re.compile(r"^using\s+((?:[\w]+)?(?:::\w+)*::(\w+))\s*;", re.MULTILINE)
# Any include line, of a project or a system header, once literals are stripped.
ANY_INCLUDE = re.compile(r"^\s*#\s*include\b", re.MULTILINE)
DEFINE = re.compile(r"^\s*#\s*define\s+([A-Za-z_][A-Za-z0-9_]*)", re.MULTILINE)
TYPE = re.compile(r"^(?:struct|class|union|enum(?: class| struct)?)\s+(?:\[\[[^\]]*\]\]\s*)?([A-Za-z_]\w*)\s*([^;]|$)")
# A declaration's head: what comes before its first bracket, '=', '{', ';' or '['.
HEAD_END = re.compile(r"[(={;\[]")
# A declaration's type and name up to its bracket, on a line of its own.
DECLARATOR = re.compile(r"^(\s*(([A-Za-z_]\w*)[\w:<>,*&\[\] ]*?[\s*&>]))[A-Za-z_]\w*(?=\s*[({])", re.MULTILINE)
STATEMENT_WORDS = {"return", "else", "case", "throw", "new", "delete", "co_return", "co_yield", "goto", "do"}
SKIPPED = re.compile(r"^(namespace|using namespace|extern \"C\"|return|typedef struct)\b|^\}|^\{")
FORWARD = re.compile(r"^(?:struct|class|union|enum(?: class| struct)?)\s+([A-Za-z_]\w*)\s*(?::\s*\w+\s*)?;")


def strip(text):
    """The text without comments and literals, which keep their line breaks."""
    return LITERALS.sub(lambda m: "\n" * m.group(0).count("\n") + ("" if m.group(0).startswith("/") else '""'), text)


def without_template_head(line):
    """The line after a leading `template <...>`."""
    if not line.startswith("template"):
        return line
    depth = 0
    for at, char in enumerate(line):
        if char == "<":
            depth += 1
        elif char == ">":
            depth -= 1
            if depth == 0:
                return line[at + 1:].lstrip()
    return ""


def in_unnamed_namespace(lines):
    """For each line, whether it starts inside an unnamed namespace."""
    inside = []
    stack = []
    for line in lines:
        inside.append("unnamed" in stack)
        for match in re.finditer(r"\bnamespace\s*([\w:]*)\s*\{|[{}]", line):
            if match.group(0) == "}":
                if stack:
                    stack.pop()
            elif match.group(0) == "{":
                stack.append("block")
            else:
                stack.append("named" if match.group(1) else "unnamed")
    return inside


def file_level_names(code):
    """The names that lines at column 0 (namespace scope, as the layout
    keeps it) declare: functions, variables, types, aliases and the values
    of unscoped enumerations; those of them that only this file can see
    (in an unnamed namespace, static); and the names of types, those only
    declared ahead too."""
    names = set()
    private = set()
    types = set()
    lines = code.split("\n")
    unnamed = in_unnamed_namespace(lines)
    i = 0
    while i < len(lines):
        line = lines[i]
        hidden = unnamed[i]
        i += 1
        if not line or not (line[0].isalpha() or line[0] in "_["):
            continue
        line = without_template_head(re.sub(r"^(\[\[[^\]]*\]\]\s*)+", "", line))
        if re.match(r"^static\s", line):
            hidden = True
        if not line or SKIPPED.match(line):
            continue
        match = FORWARD.match(line)
        if match:
            types.add(match.group(1))
            continue
        match = TYPE.match(line)
        if match:
            names.add(match.group(1))
            types.add(match.group(1))
            if hidden:
                private.add(match.group(1))
            if re.match(r"^enum\s+(?!class|struct)", line):
                # The values of an unscoped enumeration are file-level names too.
                body = line[line.find("{") + 1:] if "{" in line else ""
                while "}" not in body and i < len(lines):
                    body += " " + lines[i]
                    i += 1
                body = re.sub(r"=[^,}]*", "", body[:body.find("}")] if "}" in body else body)
                names |= set(IDENTIFIER.findall(body))
                if hidden:
                    private |= set(IDENTIFIER.findall(body))
            continue
        using = re.match(r"^using\s+([A-Za-z_]\w*)\s*=", line)
        if using:
            names.add(using.group(1))
            types.add(using.group(1))
            if hidden:
                private.add(using.group(1))
            continue
        if line.startswith("using "):
            continue
        # A head broken before its name continues on the next lines.
        head = line
        while not HEAD_END.search(head) and i < len(lines) and lines[i].strip() and len(head) < 1000:
            head += " " + lines[i].strip()
            i += 1
        end = HEAD_END.search(head)
        if not end:
            continue
        before = head[:end.start()].rstrip()
        match = re.search(r"([A-Za-z_]\w*)$", before)
        if not match:
            continue
        name = match.group(1)
        prefix = before[:match.start()]
        # A member defined outside its class (Class::Name), or a macro call
        # (a single word before the bracket), declares no file-level name.
        if prefix.endswith("::") or not prefix.strip() or name in KEYWORDS:
            continue
        if prefix.rstrip().endswith("operator"):
            continue
        names.add(name)
        if hidden:
            private.add(name)
    return names, private, types


def conditional_include(code):
    """Whether an include line of code sits inside an #if block."""
    depth = 0
    for match in re.finditer(r"^\s*#\s*(if\w*|endif|include)\b", code, re.MULTILINE):
        if match.group(1).startswith("if"):
            depth += 1
        elif match.group(1) == "endif":
            depth -= 1
        elif depth > 0:
            return True
    return False


class Source:
    """What one file defines, uses and includes."""

    def __init__(self, path):
        text = Path(path).read_text(encoding="utf-8", errors="replace")
        code = strip(text)
        self.path = path
        self.includes = INCLUDE.findall(text)
        self.include_lines = INCLUDE_LINE.findall(text)
        self.directives = frozenset(DIRECTIVE.findall(code))
        self.usings = {name: target for target, name in USING.findall(code)}
        self.macros = set(DEFINE.findall(code))
        self.names, self.private, self.types = file_level_names(code)
        # Names reached through '.' or '->' are members and cannot mean a
        # file-level name; nor can those qualified by a class (known once the
        # headers are).
        self.qualified = set(re.findall(r"([A-Za-z_]\w*)\s*::\s*(?:template\s+)?~?([A-Za-z_]\w*)", code))
        code = re.sub(r"(\.|->|::)\s*(template\s+)?~?[A-Za-z_]\w*", " ", code)
        # Nor does the name that a declaration introduces (Type Name(...)).
        code = DECLARATOR.sub(lambda m: m.group(0) if m.group(3) in STATEMENT_WORDS or re.search(r"<<| >>|>> ", m.group(2))
                              else m.group(1), code)
        self.used = set(IDENTIFIER.findall(code)) - KEYWORDS
        last_include = max((m.start() for m in ANY_INCLUDE.finditer(code)), default=-1)
        first_define = min((m.start() for m in DEFINE.finditer(code)), default=len(code))
        self.alone = None
        if re.search(r"\bQ_OBJECT\b|\bQ_GADGET\b", code):
            self.alone = "declares Qt classes"
        elif first_define < last_include:
            self.alone = "defines a macro before an include"
        elif conditional_include(code):
            self.alone = "includes a header under a condition"


class Project:
    """The parsed files of the source tree, with the project headers that
    each includes directly or through others."""

    def __init__(self, root):
        self.root = os.path.realpath(root)
        self.files = {}
        self.closures = {}

    def parse(self, path):
        if path not in self.files:
            self.files[path] = Source(path)
        return self.files[path]

    @functools.cache
    def resolve(self, folder, header):
        """The project file that `#include "header"` in folder names."""
        for base in (folder, self.root):
            candidate = os.path.normpath(os.path.join(base, header))
            if candidate.startswith(self.root + os.sep) and os.path.isfile(candidate):
                return candidate
        return None

    def headers(self, path):
        """The project headers that path includes, directly or not."""
        if path in self.closures:
            return self.closures[path]
        seen = set()
        todo = [path]
        while todo:
            current = todo.pop()
            folder = os.path.dirname(current)
            for header in self.parse(current).includes:
                resolved = self.resolve(folder, header)
                if resolved and resolved not in seen:
                    seen.add(resolved)
                    todo.append(resolved)
        self.closures[path] = seen
        return seen

    @functools.cache
    def declared(self, path):
        """The names that the project headers of path declare (macros too),
        each with the headers that declare it."""
        names = {}
        for header in self.headers(path):
            source = self.parse(header)
            for name in source.names | source.macros:
                names.setdefault(name, set()).add(header)
        return names

    @functools.cache
    def types(self, path):
        """The names that path and its project headers know as types."""
        names = set(self.parse(path).types)
        for header in self.headers(path):
            names |= self.parse(header).types
        return names

    @functools.cache
    def used(self, path):
        """The names that path and its project headers use, but for members
        of classes named as such (Class::Member)."""
        names = set()
        qualified = set()
        for file in self.headers(path) | {path}:
            names |= self.parse(file).used
            qualified |= self.parse(file).qualified
        types = self.types(path)
        return names | {name for qualifier, name in qualified if qualifier not in types}


class Member:
    """A source as a candidate for a shared file."""

    def __init__(self, project, path, test_data):
        source = project.parse(path)
        self.path = path
        self.source = source
        self.headers = project.headers(path)
        self.declared = project.declared(path)
        self.used = project.used(path)
        self.types = project.types(path)
        # The names that the source adds to those of its headers: its
        # helpers, whatever it defines that they do not declare, and those
        # its using declarations bring in.
        self.own = (source.names - self.declared.keys()) | source.private | source.usings.keys()
        # Named from the top of the source tree, so that the file compiles
        # the same in every checkout.
        self.data = os.path.relpath(os.path.realpath(Path(path).parent / "data"), project.root) if test_data else None
        self.reads_data = test_data and any("ORV_TEST_DATA" in project.parse(h).used for h in self.headers)


def clash(a, b):
    """Why sources a and b may not share a file, or None: either would see a
    declaration that it does not see alone."""
    if a.source.directives != b.source.directives:
        # A directive reaches the sources after it: only sources with the
        # same ones share a file (and their headers come first, see content).
        return "%s has the using directives %s, %s has %s" % (
            Path(a.path).name, ", ".join(sorted(a.source.directives)) or "none", Path(b.path).name,
            ", ".join(sorted(b.source.directives)) or "none")
    for one, other in ((a, b), (b, a)):
        mine = Path(one.path).name
        theirs = Path(other.path).name
        # The same using declaration in both means the same name.
        names = {name for name in (one.used | one.own) & other.own
                 if name not in other.source.usings or one.source.usings.get(name) != other.source.usings[name]}
        if names:
            return "%s uses %s, which %s defines" % (mine, ", ".join(sorted(names)), theirs)
        # A class that one knows, if only by name, means the same class
        # wherever the other's headers define it.
        for name in ((one.used | one.own) & other.declared.keys()) - one.types:
            headers = other.declared[name] - one.headers
            if headers:
                return "%s uses %s, which %s declares" % (mine, name, Path(min(headers)).name)
    if a.data != b.data and (a.reads_data or b.reads_data):
        return "a header reads ORV_TEST_DATA"
    return None


def hoisted(project, out, members):
    """The include lines of all members, for a file whose members have using
    directives: no header then reads after a directive, as none does when
    its source compiles alone."""
    lines = []
    for member in members:
        folder = os.path.dirname(member.path)
        for header in member.source.include_lines:
            if header.startswith('"'):
                resolved = project.resolve(folder, header[1:-1])
                if not resolved:
                    continue
                header = '"%s"' % os.path.relpath(resolved, Path(out).parent)
            line = "#include %s\n" % header
            if line not in lines:
                lines.append(line)
    return "".join(lines)


def data_macro(folder):
    """A source's ORV_TEST_DATA: its data folder, found at run time from its
    name in the source tree."""
    return '#define ORV_TEST_DATA ::tree_paths::InSource("%s")' % folder


def content(project, out, members):
    text = ""
    if members[0].source.directives:
        head = hoisted(project, out, members)
        if members[0].data:
            head = "%s\n%s#undef ORV_TEST_DATA\n" % (data_macro(members[0].data), head)
        text += head
    for member in members:
        path = os.path.relpath(member.path, Path(out).parent)
        if member.data:
            text += data_macro(member.data) + "\n"
        text += '#include "%s"\n' % path
        for macro in sorted(member.source.macros | ({"ORV_TEST_DATA"} if member.data else set())):
            text += "#undef %s\n" % macro
    return text


def write(path, text):
    path = Path(path)
    if not path.exists() or path.read_text() != text:
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)


def plan(args, project):
    batches = []
    lines = []
    for path in args.sources:
        if path in args.alone:
            lines.append("alone " + path)
            continue
        member = Member(project, path, args.test_data)
        if member.source.alone:
            lines.append("alone " + path)
            continue
        for batch in batches:
            if len(batch) < args.batch and not any(clash(member, other) for other in batch):
                batch.append(member)
                break
        else:
            batches.append([member])
    grouped = []
    for index, batch in enumerate(batches):
        if len(batch) == 1:
            lines.append("alone " + batch[0].path)
            continue
        out = os.path.join(args.out, "%s_%d.cpp" % (args.prefix, index))
        write(out, content(project, out, batch))
        grouped += ["%s %s" % (out, member.path) for member in batch]
    write(os.path.join(args.out, args.prefix + ".plan"), "".join(line + "\n" for line in grouped))
    print("\n".join(lines + grouped))


def check(args, project):
    groups = {}
    for line in Path(args.plan).read_text().splitlines():
        out, path = line.split(" ", 1)
        groups.setdefault(out, []).append(Member(project, path, args.test_data))
    problems = []
    for out, members in groups.items():
        for i, member in enumerate(members):
            if member.source.alone:
                problems.append("%s %s" % (member.path, member.source.alone))
            for other in members[i + 1:]:
                reason = clash(member, other)
                if reason:
                    problems.append("%s and %s: %s" % (member.path, other.path, reason))
    if args.depfile and groups:
        read = set()
        for members in groups.values():
            for member in members:
                read |= member.headers | {member.path}
        escaped = " ".join(p.replace(" ", "\\ ") for p in sorted(read))
        write(args.depfile, "%s: %s\n" % (next(iter(groups)).replace(" ", "\\ "), escaped))
    if problems:
        print("error: sources grouped by %s may no longer share a file:" % args.plan, file=sys.stderr)
        for problem in problems:
            print("  " + problem, file=sys.stderr)
        print("Build again: the next build groups these sources anew.", file=sys.stderr)
        Path(args.plan).parent.joinpath("regroup.stamp").touch()
        return 1
    for out, members in groups.items():
        write(out, content(project, out, members))
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("mode", choices=["plan", "check"])
    parser.add_argument("--root", required=True)
    parser.add_argument("--out")
    parser.add_argument("--prefix", default="unity")
    parser.add_argument("--batch", type=int, default=8)
    parser.add_argument("--test-data", action="store_true")
    parser.add_argument("--plan")
    parser.add_argument("--depfile")
    parser.add_argument("--alone", action="append", default=[])
    parser.add_argument("sources", nargs="*")
    args = parser.parse_intermixed_args()
    project = Project(args.root)
    args.sources = [os.path.realpath(s) for s in args.sources]
    args.alone = {os.path.realpath(s) for s in args.alone}
    if args.mode == "plan":
        plan(args, project)
        return 0
    return check(args, project)


if __name__ == "__main__":
    sys.exit(main())
