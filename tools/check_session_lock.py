#!/usr/bin/env python3
"""Lists the platform's entry points that do not start with the session lock's check.

The entry points are the Windows API functions that the platform exports (WINAPI_IMPORT in
platform/include) and the functions of user/, gdi/, ddeml/ and kernel/ that code outside those
folders calls (the displays in platform/display, the host in host/). Each must begin with
PLAT_REQUIRE_SESSION_LOCK(); or with a comment "// Without the session lock: <why>".

Exits 1 and names each one that does neither, 0 when there is none. --list prints every entry
point found, with where it is defined.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
PLATFORM = ROOT / "platform"
GUARDED = ["user", "gdi", "ddeml", "kernel"]
OUTSIDE = [ROOT / "host", PLATFORM / "display"]
CHECK = "PLAT_REQUIRE_SESSION_LOCK();"
EXEMPT = "// Without the session lock:"
# The lock's own machinery: the scheduler hands the lock on, and the task of this thread is
# thread-local.
MACHINERY = {"TheScheduler", "CurrentTask", "SetCurrentTask", "SessionLockHeld",
             "SessionLockMissing"}

SIGNATURE = re.compile(r"^(?!(?:namespace|using|struct|class|enum|typedef|template|return|static_assert)\b)"
                       r"[A-Za-z_][^;(]*?\b(?:(\w+)::)?(\w+)\(")


def exported_names():
    names = set()
    for header in (PLATFORM / "include").rglob("*.h"):
        text = header.read_text(encoding="utf-8")
        # A declaration may wrap; its name is the last identifier before the first parenthesis.
        for match in re.finditer(r"^WINAPI_IMPORT\s+[^(;]*?\b(\w+)\s*\(", text, re.M):
            names.add(match.group(1))
    return names


def definitions(folders=GUARDED):
    """Every function defined in the folders: (name, member of, anonymous, file, line of its
    signature, its body's first statement)."""
    found = []
    for folder in folders:
        for source in sorted((PLATFORM / folder).rglob("*.cpp")):
            lines = source.read_text(encoding="utf-8").splitlines()
            namespaces = []
            i = 0
            while i < len(lines):
                line = lines[i]
                opened = re.match(r"^namespace\s*([\w:]*)\s*\{", line)
                if opened:
                    namespaces.append(opened.group(1))
                    i += 1
                    continue
                if line.startswith("}") and "// namespace" in line and namespaces:
                    namespaces.pop()
                    i += 1
                    continue
                match = SIGNATURE.match(line)
                if not match or line.rstrip().endswith(";"):
                    i += 1
                    continue
                # The body's brace stands alone at the start of a line (the house style).
                j = i
                while j < len(lines) and lines[j] != "{" and not lines[j].rstrip().endswith(";"):
                    j += 1
                if j >= len(lines) or lines[j] != "{":
                    i += 1
                    continue
                k = j + 1
                while k < len(lines) and not lines[k].strip():
                    k += 1
                first = lines[k].strip() if k < len(lines) else ""
                found.append((match.group(2), match.group(1), "" in namespaces,
                              source.relative_to(ROOT), i + 1, first))
                i = j + 1
    return found


def called_from_outside():
    names = set()
    for folder in OUTSIDE:
        for source in folder.rglob("*"):
            if source.suffix in (".cpp", ".h"):
                names.update(re.findall(r"\b(\w+)\(", source.read_text(encoding="utf-8")))
    return names


def main():
    exported = exported_names()
    outside = called_from_outside()
    entry_points = []
    for name, member_of, anonymous, path, line, first in definitions():
        if anonymous or member_of or name in MACHINERY:
            continue
        if name in exported or name in outside:
            entry_points.append((name, path, line, first))
    defined = {name for name, *_ in entry_points}
    missing = [e for e in entry_points if e[3] != CHECK and not e[3].startswith(EXEMPT)]
    if "--list" in sys.argv:
        for name, path, line, first in entry_points:
            state = "checked" if first == CHECK else "exempt" if first.startswith(EXEMPT) else "MISSING"
            print(f"{path}:{line}: {name} {state}")
    # Every exported function is defined in the guarded folders, or in lz/, which keeps its
    # handles under a lock of its own. One that this script cannot find is one it would never
    # check: the parsing has gone wrong, and that must not pass silently.
    own_lock = {name for name, *_ in definitions(["lz"])}
    lost = sorted(exported - defined - own_lock)
    for name in lost:
        print(f"cannot find the definition of {name}: the parsing of the platform's sources "
              "needs a look", file=sys.stderr)
    for name, path, line, _ in missing:
        print(f"{path}:{line}: {name} does not begin with {CHECK} (or a comment "
              f"\"{EXEMPT} ...\")", file=sys.stderr)
    if missing or lost:
        return 1
    print(f"{len(entry_points)} entry points of the platform check the session lock "
          f"({sum(1 for e in entry_points if e[3].startswith(EXEMPT))} need none, and say why)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
