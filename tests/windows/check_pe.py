#!/usr/bin/python3
"""check_pe.py DLL [options]: checks the headers of the Windows plug-in library.

The machine is x86-64, the file is a DLL, it exports exactly the given names
(by name, nothing by ordinal alone), its version resource holds exactly the
given fields, and it imports nothing but system DLLs and the host library.
Every problem found is printed; the exit code is 1 if there is any.
Needs Debian's python3-pefile (run with /usr/bin/python3).
"""
import argparse
import os
import sys

import pefile

# DLLs every Windows installation has; a plug-in may import these and the host library.
SYSTEM_DLLS = {
    "kernel32.dll", "ntdll.dll", "msvcrt.dll", "user32.dll", "gdi32.dll", "advapi32.dll",
    "shell32.dll", "ole32.dll", "oleaut32.dll", "ws2_32.dll", "bcrypt.dll", "shlwapi.dll",
}


def version_parts(text):
    parts = [int(p) for p in text.split(".")]
    if len(parts) != 4 or any(p < 0 or p > 0xFFFF for p in parts):
        raise argparse.ArgumentTypeError(f"{text!r} is not a version a.b.c.d")
    return parts


def string_fields(pe):
    fields = {}
    for info in getattr(pe, "FileInfo", None) or []:
        for entry in info:
            if getattr(entry, "Key", b"") == b"StringFileInfo":
                for table in entry.StringTable:
                    for key, value in table.entries.items():
                        fields[key.decode("utf-8")] = value.decode("utf-8")
    return fields


def check(path, args):
    problems = []
    pe = pefile.PE(path)
    if pe.FILE_HEADER.Machine != pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_AMD64"]:
        problems.append(f"machine is {pe.FILE_HEADER.Machine:#x}, not x86-64 (0x8664)")
    if not pe.FILE_HEADER.Characteristics & pefile.IMAGE_CHARACTERISTICS["IMAGE_FILE_DLL"]:
        problems.append("the file is not a DLL")

    exported = []
    if hasattr(pe, "DIRECTORY_ENTRY_EXPORT"):
        exported = [s.name.decode() if s.name else f"#{s.ordinal}" for s in pe.DIRECTORY_ENTRY_EXPORT.symbols]
    if sorted(exported) != sorted(args.export):
        problems.append(f"exports {len(exported)} names {sorted(exported)}, not exactly {sorted(args.export)}")

    imported = []
    if hasattr(pe, "DIRECTORY_ENTRY_IMPORT"):
        imported = [entry.dll.decode().lower() for entry in pe.DIRECTORY_ENTRY_IMPORT]
    allowed = SYSTEM_DLLS | {args.host.lower()}
    foreign = [dll for dll in imported if dll not in allowed and not dll.startswith("api-ms-win-")]
    if foreign:
        problems.append(f"imports {foreign}, which are neither system DLLs nor the host library {args.host}")

    fixed = getattr(pe, "VS_FIXEDFILEINFO", None)
    if not fixed:
        problems.append("no version resource")
    else:
        v = args.version
        want_ms, want_ls = (v[0] << 16) | v[1], (v[2] << 16) | v[3]
        f = fixed[0]
        if (f.FileVersionMS, f.FileVersionLS) != (want_ms, want_ls):
            problems.append(f"FILEVERSION is {f.FileVersionMS >> 16},{f.FileVersionMS & 0xFFFF},"
                            f"{f.FileVersionLS >> 16},{f.FileVersionLS & 0xFFFF}, not {','.join(map(str, v))}")
        if (f.ProductVersionMS, f.ProductVersionLS) != (want_ms, want_ls):
            problems.append(f"PRODUCTVERSION is {f.ProductVersionMS >> 16},{f.ProductVersionMS & 0xFFFF},"
                            f"{f.ProductVersionLS >> 16},{f.ProductVersionLS & 0xFFFF}, not {','.join(map(str, v))}")
        text = ".".join(map(str, v))
        want = {
            "FileVersion": text, "ProductVersion": text,
            "InternalName": args.file_name, "OriginalFilename": args.file_name,
            "FileDescription": args.name, "ProductName": args.name,
        }
        have = string_fields(pe)
        if have != want:
            for key in sorted(set(want) | set(have)):
                if have.get(key) != want.get(key):
                    problems.append(f"version field {key} is {have.get(key)!r}, expected {want.get(key)!r}")

    print(f"{os.path.basename(path)}: {os.path.getsize(path)} bytes; exports {sorted(exported)}; imports {imported}")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("dll")
    parser.add_argument("--export", action="append", required=True, help="a name the DLL must export (repeat)")
    parser.add_argument("--host", required=True, help="file name of the host library it may import")
    parser.add_argument("--version", type=version_parts, required=True, help="file and product version a.b.c.d")
    parser.add_argument("--name", required=True, help="FileDescription and ProductName")
    parser.add_argument("--file-name", required=True, help="InternalName and OriginalFilename")
    args = parser.parse_args()
    problems = check(args.dll, args)
    for p in problems:
        print(f"{args.dll}: {p}", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
