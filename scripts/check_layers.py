#!/usr/bin/env python3
"""Fails on an include the layer table does not allow.

Usage: check_layers.py ROOT [TABLE]
ROOT is a checkout; TABLE is its scripts/layers.json unless given. Every "#include" of a file under
ROOT/src/FOLDER/ that names another folder of src/ must name one the table lets FOLDER use; a header
the table lists under "only" may be included by the folders named there alone; a Windows system
header (<windows.h> and its kind) may be included only under the folder the table names. The table
itself must be layered: a folder uses only folders listed before it. Prints one line per forbidden
include, PATH:LINE: what is wrong, and exits 1 when there is any.
"""
import json
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
WINDOWS_HEADERS = {"windows.h", "winbase.h", "winreg.h", "shellapi.h", "shlobj.h", "objbase.h", "winuser.h",
                   "tlhelp32.h", "psapi.h", "processthreadsapi.h", "io.h", "winnt.h"}
SOURCE_SUFFIXES = (".cpp", ".h", ".in")


def main():
    arguments = sys.argv[1:]
    if len(arguments) not in (1, 2):
        sys.exit(__doc__)
    root = pathlib.Path(arguments[0])
    table_path = pathlib.Path(arguments[1]) if len(arguments) == 2 else root / "scripts" / "layers.json"
    table = json.loads(table_path.read_text(encoding="utf-8"))
    order = [entry["folder"] for entry in table["folders"]]
    uses = {entry["folder"]: set(entry["uses"]) for entry in table["folders"]}
    only = {header: set(folders) for header, folders in table.get("only", {}).items()}
    windows_folder = table.get("windows_headers_only_in", "src/platform/win32")

    findings = []
    for index, folder in enumerate(order):
        for used in sorted(uses[folder]):
            if used not in order[:index]:
                findings.append(f"{table_path}: {folder} uses {used}, which is not listed before it")

    src = root / "src"
    for path in sorted(src.rglob("*")):
        if not path.is_file() or not path.name.endswith(SOURCE_SUFFIXES):
            continue
        relative = path.relative_to(root)
        folder = path.relative_to(src).parts[0]
        if len(path.relative_to(src).parts) == 1:
            continue  # src/CMakeLists.txt and the like
        if folder not in uses:
            findings.append(f"{relative}: the folder {folder} is not in the layer table")
            continue
        in_windows_folder = relative.as_posix().startswith(windows_folder + "/")
        for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            bracket, header = match.groups()
            if bracket == "<":
                if header.lower() in WINDOWS_HEADERS and not in_windows_folder:
                    findings.append(f"{relative}:{number}: <{header}> outside {windows_folder}")
                continue
            target = header.split("/")[0]
            if "/" not in header or target not in uses or target == folder:
                continue
            if target not in uses[folder]:
                findings.append(f"{relative}:{number}: {folder} may not include {header} ({target})")
            elif header in only and folder not in only[header]:
                findings.append(f"{relative}:{number}: {folder} may not include {header}")
    for line in findings:
        print(line)
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
