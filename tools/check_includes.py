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

Both kinds of include are read: "quoted" ones, found beside the including file
first and then from the top folder, and <angle> ones, found from the top folder
(the one include path the targets add); an include that names no file of the
project counts by the path it writes. ".." in a path is resolved, so that
"engine/../app/x.h" counts as app/. Every folder is read but hidden ones, the
top-level build/ and any CMake build folder (one that holds CMakeCache.txt).

Usage: check_includes.py [top folder]. Exits 1 when anything is listed.
       check_includes.py --self-test. Checks the checker on small trees made
       in a temporary folder; exits 1 when a case fails.
"""
import os
import posixpath
import re
import sys
import tempfile

ORDER = ["platform", "engine", "graphics", "transitions", "game", "story", "screens", "app"]
UPDATER = "update"
SOURCE_ENDINGS = (".c", ".cc", ".cpp", ".cxx", ".c++", ".h", ".hh", ".hpp", ".hxx", ".h++",
                  ".inl", ".inc", ".ipp", ".tpp", ".tcc")
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')


def area_of(path):
    """The area a project path belongs to (slashes, relative to the top), or None."""
    if path is None:
        return None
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


def is_build_folder(top, relative):
    """The top-level build/ and any folder CMake configured a build in."""
    if relative == "build":
        return True
    return os.path.isfile(os.path.join(top, relative, "CMakeCache.txt"))


def source_files(top):
    for folder, dirs, files in os.walk(top):
        relative = os.path.relpath(folder, top).replace(os.sep, "/")
        prefix = "" if relative == "." else relative + "/"
        dirs[:] = sorted(d for d in dirs if not d.startswith(".") and not is_build_folder(top, prefix + d))
        if not prefix:
            continue  # the top folder holds no sources of its own
        for name in sorted(files):
            if name.endswith(SOURCE_ENDINGS):
                yield prefix + name


def project_path(written, base=""):
    """The written path from base, ".." resolved; None when it leaves the top."""
    path = posixpath.normpath(posixpath.join(base, written.replace("\\", "/")))
    if path == ".." or path.startswith("../") or posixpath.isabs(path):
        return None
    return path


def resolve(top, source, written, quoted):
    """The project path an include names: a quoted one beside the file first,
    then (both kinds) from the top; else the path as written, from the top."""
    candidates = []
    if quoted:
        candidates.append(project_path(written, posixpath.dirname(source)))
    from_top = project_path(written)
    candidates.append(from_top)
    for candidate in candidates:
        if candidate is not None and os.path.isfile(os.path.join(top, candidate)):
            return candidate
    return from_top


def check(top):
    """Every include against the folder order, one line each."""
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
                quoted = match.group(1) is not None
                written = match.group(1) if quoted else match.group(2)
                shown = f'"{written}"' if quoted else f"<{written}>"
                target_area = area_of(resolve(top, source, written, quoted))
                if target_area == "tools":
                    problems.append(f"{source}:{number}: includes {shown} (tools/ holds no code but the data builder)")
                elif not allowed(area, target_area):
                    problems.append(f"{source}:{number}: includes {shown} ({area} {rule(area)})")
    return problems


# Small trees and the files the checker must list for each (by "path:line",
# or by path for a file listed as a whole). Every tree also holds the headers
# named in HEADERS, so that includes resolve as in the real tree.
HEADERS = ["platform/file.h", "engine/file.h", "game/scene.h", "app/main_window.h", "update/patch.h",
           "tools/datagen/writer.h", "tests/support/kit.h"]
SELF_TEST_CASES = [
    ("quoted, down the order", {"game/a.cpp": '#include "engine/file.h"\n#include "game/scene.h"\n'}, []),
    ("quoted, up the order", {"engine/a.cpp": '#include "app/main_window.h"\n'}, ["engine/a.cpp:1"]),
    ("angle brackets, up the order", {"engine/a.cpp": "#include <vector>\n#include <app/main_window.h>\n"},
     ["engine/a.cpp:2"]),
    ("angle brackets, a library header", {"platform/a.cpp": "#include <gtk/gtk.h>\n#include <X11/Xlib.h>\n"}, []),
    ("dot-dot inside a path", {"engine/a.cpp": '#include "engine/../app/main_window.h"\n'}, ["engine/a.cpp:1"]),
    ("dot-dot from beside the file", {"engine/a.cpp": '#include "../app/main_window.h"\n'}, ["engine/a.cpp:1"]),
    ("dot-dot down the order", {"app/a.cpp": '#include "../engine/file.h"\n#include <app/../game/scene.h>\n'}, []),
    ("beside the file", {"engine/a.cpp": '#include "file.h"\n', "app/b.cpp": '#include "main_window.h"\n'}, []),
    ("every source suffix", {"engine/a." + ending: '#include "app/main_window.h"\n'
                             for ending in ("c", "cc", "cxx", "hh", "hpp", "inl", "ipp")},
     ["engine/a." + ending + ":1" for ending in ("c", "cc", "cxx", "hh", "hpp", "inl", "ipp")]),
    ("the updater", {"update/a.cpp": '#include "platform/file.h"\n#include <engine/file.h>\n',
                     "game/b.cpp": '#include "update/patch.h"\n', "tests/update/c.cpp": '#include "update/patch.h"\n',
                     "tests/game/d.cpp": '#include <update/patch.h>\n'},
     ["update/a.cpp:2", "game/b.cpp:1", "tests/game/d.cpp:1"]),
    ("tools and tests", {"tools/x.cpp": "int x;\n", "tests/a.cpp": '#include "tools/datagen/writer.h"\n#include "tools/y.h"\n',
                         "tools/datagen/b.cpp": '#include "app/main_window.h"\n'}, ["tools/x.cpp", "tests/a.cpp:2"]),
    ("folders named build inside the tree", {"engine/build/a.cpp": '#include "app/main_window.h"\n',
                                             "game/builder/b.h": '#include <app/main_window.h>\n'},
     ["engine/build/a.cpp:1", "game/builder/b.h:1"]),
    ("build folders", {"build/release/a.cpp": '#include "app/main_window.h"\n',
                       "out/CMakeCache.txt": "", "out/b.cpp": '#include "app/main_window.h"\n',
                       "tests/build-x/CMakeCache.txt": "", "tests/build-x/gen/c.cpp": '#include "tools/y.h"\n',
                       ".hidden/d.cpp": "int d;\n"}, []),
    ("a path that leaves the tree", {"engine/a.cpp": '#include "../../app/main_window.h"\n'}, []),
    ("outside the known folders", {"misc/a.cpp": "int a;\n"}, ["misc/a.cpp"]),
]


def self_test():
    failures = 0
    for name, files, expected in SELF_TEST_CASES:
        with tempfile.TemporaryDirectory() as top:
            for path, text in [(h, "#pragma once\n") for h in HEADERS] + list(files.items()):
                os.makedirs(os.path.dirname(os.path.join(top, path)), exist_ok=True)
                with open(os.path.join(top, path), "w", encoding="utf-8") as f:
                    f.write(text)
            listed = sorted(problem.split(": ", 1)[0] for problem in check(top))
            if listed != sorted(expected):
                failures += 1
                print(f"FAILED {name}: listed {listed}, expected {sorted(expected)}")
    print(f"{len(SELF_TEST_CASES) - failures} of {len(SELF_TEST_CASES)} cases pass")
    return 1 if failures else 0


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "--self-test":
        return self_test()
    top = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    problems = check(top)
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) against the folder order")
        return 1
    print("includes follow the folder order")
    return 0


if __name__ == "__main__":
    sys.exit(main())
