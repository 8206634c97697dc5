#!/usr/bin/env python3
"""Checks that every #include of the project's own files runs down the order of
its folders, and lists each one that does not.

The game's folders, lowest first. A file may include its own folder and the
folders before it, never one after it:

    platform, engine, graphics, transitions, game, story, screens, app

The updater (update/) stands apart: it includes platform only, and only its own
tests (tests/update/, and the fuzz targets of its readers in tests/fuzz/) and the
data builder (tools/datagen/, which writes its formats) include it. The data
builder, the tests and the benchmarks may include any folder. tools/ holds
nothing else that is compiled.

Usage: check_includes.py [top folder]. Exits 1 when anything is listed.
"""
import os
import re
import sys

ORDER = ["platform", "engine", "graphics", "transitions", "game", "story", "screens", "app"]
UPDATER = "update"
SOURCE_ENDINGS = (".cpp", ".h", ".hpp", ".cc", ".c", ".inc")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def area_of(path):
    """The area a project path belongs to (slashes, relative to the top), or None."""
    parts = path.split("/")
    first = parts[0]
    if first in ORDER or first == UPDATER or first == "bench":
        return first
    if first == "tests":
        if len(parts) > 1 and parts[1] in (UPDATER, "fuzz"):
            return "updater tests"
        return "tests"
    if first == "tools":
        if len(parts) > 1 and parts[1] == "datagen":
            return "datagen"
        return "tools"
    return None


def allowed(source_area, target_area):
    if target_area is None:
        return True  # not one of the project's folders (a system or library header)
    if source_area in ("datagen", "updater tests"):
        return target_area != "tools"
    if source_area in ("tests", "bench"):
        return target_area not in ("tools", UPDATER)
    if source_area == UPDATER:
        return target_area in ("platform", UPDATER)
    if source_area in ORDER:
        return target_area in ORDER and ORDER.index(target_area) <= ORDER.index(source_area)
    return False


def rule(source_area):
    if source_area in ORDER:
        return "may include " + ", ".join(ORDER[: ORDER.index(source_area) + 1])
    if source_area == UPDATER:
        return "may include platform, update"
    if source_area in ("tests", "bench"):
        return "may include any folder but update (the updater's own tests only)"
    return "may include any folder"


def source_files(top):
    for entry in sorted(os.listdir(top)):
        if entry.startswith(".") or entry.startswith("build") or not os.path.isdir(os.path.join(top, entry)):
            continue
        for folder, dirs, files in os.walk(os.path.join(top, entry)):
            dirs[:] = sorted(d for d in dirs if not d.startswith(".") and not d.startswith("build"))
            for name in sorted(files):
                if name.endswith(SOURCE_ENDINGS):
                    yield os.path.relpath(os.path.join(folder, name), top).replace(os.sep, "/")


def resolve(top, source, written):
    """The project path an include names: from the top, else beside the file."""
    if os.path.exists(os.path.join(top, written)):
        return written
    beside = os.path.normpath(os.path.join(os.path.dirname(source), written)).replace(os.sep, "/")
    if os.path.exists(os.path.join(top, beside)):
        return beside
    return written


def main():
    top = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    problems = []
    for source in source_files(top):
        area = area_of(source)
        if area is None:
            problems.append(f"{source}: source file outside the known folders")
            continue
        if area == "tools":
            problems.append(f"{source}: compiled code under tools/ outside the data builder")
            continue
        with open(os.path.join(top, source), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = resolve(top, source, match.group(1))
                target_area = area_of(target)
                if target_area == "tools":
                    problems.append(f"{source}:{number}: includes {match.group(1)} (tools/ holds no code but the data builder)")
                elif not allowed(area, target_area):
                    problems.append(f"{source}:{number}: includes {match.group(1)} ({area} {rule(area)})")
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) against the folder order")
        return 1
    print("includes follow the folder order")
    return 0


if __name__ == "__main__":
    sys.exit(main())
