#!/usr/bin/env python3
"""Fails on an include the layer table does not allow.

Usage: check_layers.py ROOT [TABLE]
ROOT is a checkout; TABLE is its scripts/layers.json unless given. Every "#include" of a source file
under ROOT/src/FOLDER/ (any C++ suffix) that names a file of another folder of src/ must name one
the table lets FOLDER use, however it is written: in quotes or angle brackets, through "../", any
suffix. An include names the file it reaches from the including file's folder or from src/ (the
include path of every target), a generated header the file of src/ it is made from (NAME.in); an
include that reaches no file of src/ is a system or third-party header. A header the table lists
under "only" may be included by the folders named there alone; a Windows system header
(<windows.h> and its kind) may be included only under the folder the table names. The table itself
must be layered: a folder uses only folders listed before it. Prints one line per forbidden
include, PATH:LINE: what is wrong, and exits 1 when there is any.
"""
import json
import os
import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from source_files import is_source  # noqa: E402

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
WINDOWS_HEADERS = {"windows.h", "winbase.h", "winreg.h", "shellapi.h", "shlobj.h", "objbase.h", "winuser.h",
                   "tlhelp32.h", "psapi.h", "processthreadsapi.h", "io.h", "winnt.h"}


def named_file(src, including, header):
    """The file of src/ an include names, as a path relative to src/, or None."""
    for base in (including.parent, src):
        candidate = pathlib.Path(os.path.normpath(base / header))
        for path in (candidate, candidate.with_name(candidate.name + ".in")):
            if path.is_file() and path.is_relative_to(src):
                return path.relative_to(src)
    return None


def main():
    arguments = sys.argv[1:]
    if len(arguments) not in (1, 2):
        sys.exit(__doc__)
    root = pathlib.Path(os.path.abspath(arguments[0]))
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
        if not path.is_file() or not is_source(path):
            continue
        relative = path.relative_to(root)
        folder = path.relative_to(src).parts[0]
        if len(path.relative_to(src).parts) == 1:
            findings.append(f"{relative}: a source file outside the folders of the layer table")
            continue
        if folder not in uses:
            findings.append(f"{relative}: the folder {folder} is not in the layer table")
            continue
        in_windows_folder = relative.as_posix().startswith(windows_folder + "/")
        for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            bracket, header = match.groups()
            written = f"<{header}>" if bracket == "<" else f'"{header}"'
            target_path = named_file(src, path, header)
            if target_path is None:
                if header.lower() in WINDOWS_HEADERS and not in_windows_folder:
                    findings.append(f"{relative}:{number}: {written} outside {windows_folder}")
                continue
            target = target_path.parts[0] if len(target_path.parts) > 1 else None
            if target == folder:
                continue
            shown = f"src/{target_path.as_posix()}"
            if target is None or target not in uses[folder]:
                where = f"in {target}" if target else "in no folder of the table"
                findings.append(f"{relative}:{number}: {folder} may not include {written}: {shown} is {where}")
            elif target_path.as_posix() in only and folder not in only[target_path.as_posix()]:
                allowed = ", ".join(sorted(only[target_path.as_posix()]))
                findings.append(f"{relative}:{number}: {folder} may not include {written}: "
                                f"{shown} is for {allowed} only")
    for line in findings:
        print(line)
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
