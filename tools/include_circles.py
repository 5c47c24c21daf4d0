#!/usr/bin/env python3
"""Finds include circles among the project's own C and C++ sources.

A header belongs to the sources that define what it declares: the functions it declares at
namespace scope and the members of the classes it declares. A source depends on another when it
includes a header that belongs to the other. A circle is a set of sources each of which depends,
through the others, on itself: a change to any of them reaches all of them, and none of them can
be read, built or tested without the rest.

The headers of a library's public include directory (named on the command line with
--public) are the surface the library offers its users; the library's own sources implement
them side by side, as the Windows API's entry points call one another, so those headers give
no dependency between the library's sources.

The parse relies on the house style that tools/check_format.sh enforces: declarations and
definitions at namespace scope start in the first column, a function's body starts on a line
of its own, class members are indented.

Prints each circle with the headers that close it and exits 1 when there is one; 0 otherwise.
Usage: include_circles.py ROOT [--public DIR]...
"""
import os
import re
import subprocess
import sys
from collections import defaultdict

SOURCE_SUFFIXES = (".cpp", ".cc", ".c")
HEADER_SUFFIXES = (".h", ".hpp")

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
# A declaration of a function at namespace scope: a line in the first column that names the
# function before its parenthesis (not a preprocessor line, not a comment, not a closing brace).
FUNCTION_DECLARATION = re.compile(r"^(?![#/}\s])(?!using\b|typedef\b|return\b)[^=;(]*?\b([A-Za-z_]\w*)\s*\(",
                                  re.M)
CLASS_DECLARATION = re.compile(r"^(?:class|struct)\s+(?:\w+\s+)*?([A-Za-z_]\w*)\s*(?:final\s*)?[:{]", re.M)
# A definition of a function in a source: the same first-column line, its name possibly
# qualified, and the body's brace on a later line before any semicolon.
FUNCTION_DEFINITION = re.compile(
    r"^(?![#/}\s])(?!using\b|typedef\b|return\b)[^=;(]*?\b((?:[A-Za-z_]\w*::)*~?[A-Za-z_]\w*)\s*\([^;{]*\)[^;{]*\{",
    re.M)


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def tracked_files(root):
    listing = subprocess.run(["git", "-C", root, "ls-files"], capture_output=True, text=True,
                             check=True).stdout.split("\n")
    return [path for path in listing if path.endswith(SOURCE_SUFFIXES + HEADER_SUFFIXES)
            and os.path.exists(os.path.join(root, path))]


def resolve(including, name, by_suffix):
    """The tracked file that `#include "name"` in `including` means: beside it first, else the
    one whose path ends in the name and shares the longest leading folders with it."""
    beside = os.path.normpath(os.path.join(os.path.dirname(including), name))
    candidates = by_suffix.get(os.path.basename(name), [])
    if beside in candidates:
        return beside
    matching = [path for path in candidates if path == name or path.endswith("/" + name)]
    if not matching:
        return None

    def shared(path):
        return len(os.path.commonpath([path, including]).split("/")) if os.path.commonpath(
            [path, including]) else 0

    return max(matching, key=lambda path: (shared(path), -len(path)))


def main(argv):
    root = argv[1]
    public_dirs = [argv[i + 1].rstrip("/") + "/" for i, arg in enumerate(argv) if arg == "--public"]
    files = tracked_files(root)
    texts = {}
    for path in files:
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as stream:
            texts[path] = strip_comments(stream.read())
    by_suffix = defaultdict(list)
    for path in files:
        by_suffix[os.path.basename(path)].append(path)

    headers = [path for path in files if path.endswith(HEADER_SUFFIXES)]
    sources = [path for path in files if path.endswith(SOURCE_SUFFIXES)]

    # What each source defines, by plain name and by class.
    defined_functions = defaultdict(set)  # name -> sources
    defined_members = defaultdict(set)  # class -> sources
    for source in sources:
        for name in FUNCTION_DEFINITION.findall(texts[source]):
            parts = name.split("::")
            if len(parts) >= 2:
                defined_members[parts[-2]].add(source)
            defined_functions[parts[-1]].add(source)

    # Which sources each header belongs to: the source of the same name beside it, else the
    # sources beside it that define what it declares.
    sources_in = defaultdict(set)
    for source in sources:
        sources_in[os.path.dirname(source)].add(source)
    owners = {}
    for header in headers:
        if any(header.startswith(public) for public in public_dirs):
            continue
        stem = os.path.splitext(header)[0]
        namesakes = {stem + suffix for suffix in SOURCE_SUFFIXES} & set(sources)
        if namesakes:
            owners[header] = namesakes
            continue
        text = texts[header]
        found = set()
        for name in set(FUNCTION_DECLARATION.findall(text)):
            found |= defined_functions.get(name, set())
        for name in set(CLASS_DECLARATION.findall(text)):
            found |= defined_members.get(name, set())
        owners[header] = found & sources_in[os.path.dirname(header)]

    # Source to source, through the headers it includes directly.
    edges = defaultdict(dict)  # source -> {other source: header}
    for source in sources:
        for name in INCLUDE.findall(texts[source]):
            header = resolve(source, name, by_suffix)
            # Sources that share the header they implement are one part, not a circle.
            if source in owners.get(header, ()):
                continue
            for owner in owners.get(header, ()):
                if owner != source:
                    edges[source].setdefault(owner, header)

    # Strongly connected components (Tarjan, iterative).
    index, low, on_stack, stack, circles = {}, {}, set(), [], []
    counter = 0
    for start in sources:
        if start in index:
            continue
        work = [(start, iter(sorted(edges[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, successors = work[-1]
            advanced = False
            for successor in successors:
                if successor not in index:
                    index[successor] = low[successor] = counter
                    counter += 1
                    stack.append(successor)
                    on_stack.add(successor)
                    work.append((successor, iter(sorted(edges[successor]))))
                    advanced = True
                    break
                if successor in on_stack:
                    low[node] = min(low[node], index[successor])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                if len(component) > 1:
                    circles.append(sorted(component))

    for circle in sorted(circles):
        print("include circle:")
        for source in circle:
            for other, header in sorted(edges[source].items()):
                if other in circle:
                    print(f"  {source} -> {other} (through {header})")
    return 1 if circles else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
