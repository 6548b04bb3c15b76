"""What Explorer shows of Schallwandel.exe and of its installer: the version information in
their Properties, German, from the project's version, and the program's icon at every size
of the .ico, as their own icon.
    resources_test.py VERSION ICON.ico Schallwandel.exe SETUP.exe
Reads the files with pefile (Debian's python3-pefile); runs nothing under Wine."""

import struct
import sys

import pefile

GERMAN_UNICODE = "040704b0"  # German (0x0407) in UTF-16 (1200)
ICON_GROUP = pefile.RESOURCE_TYPE["RT_GROUP_ICON"]
ICON = pefile.RESOURCE_TYPE["RT_ICON"]


def expected_strings(version):
    """Each file's version strings, as {file: {name: text}}."""
    common = {"ProductName": "Schallwandel", "ProductVersion": version, "FileVersion": version,
              "CompanyName": "Schallwandel-Entwickler",
              "LegalCopyright": "© 2026 Schallwandel-Entwickler"}
    return {
        "program": dict(common,
                        FileDescription="Schallwandel – Doppler-Effekt und Machscher Kegel",
                        OriginalFilename="Schallwandel.exe"),
        "installer": dict(common, FileDescription="Schallwandel – Installation"),
    }


def version_strings(pe):
    """The string tables of a file's version information, as {language: {name: text}}."""
    tables = {}
    for info in getattr(pe, "FileInfo", []):
        for entry in info:
            for table in getattr(entry, "StringTable", []):
                tables[table.LangID.decode().lower()] = {
                    name.decode(): text.decode() for name, text in table.entries.items()}
    return tables


def icon_sizes_in_ico(path):
    """The sizes of the pictures in an .ico file, in pixels (0 in the file means 256)."""
    with open(path, "rb") as ico:
        data = ico.read()
    _, kind, count = struct.unpack_from("<HHH", data, 0)
    assert kind == 1, f"{path} is not an icon file"
    return sorted(data[6 + 16 * i] or 256 for i in range(count))


def icon_sizes_in_exe(pe):
    """The sizes of the pictures of a file's first icon, the one Explorer shows."""
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if kind.id != ICON_GROUP:
            continue
        group = kind.directory.entries[0].directory.entries[0].data.struct
        data = pe.get_data(group.OffsetToData, group.Size)
        count = struct.unpack_from("<HHH", data, 0)[2]
        return sorted(data[6 + 14 * i] or 256 for i in range(count))
    return []


def main():
    version, ico, program, installer = sys.argv[1:5]
    failures = 0

    def check(passed, what):
        nonlocal failures
        if not passed:
            print(f"FAIL: {what}", flush=True)
            failures += 1

    major, minor, patch = (int(part) for part in version.split("."))
    sizes = icon_sizes_in_ico(ico)
    check(sizes == [16, 24, 32, 48, 64, 128, 256], f"the .ico has the sizes {sizes}")
    for name, path in (("program", program), ("installer", installer)):
        pe = pefile.PE(path)
        tables = version_strings(pe)
        check(list(tables) == [GERMAN_UNICODE], f"{name}: version strings in {list(tables)}")
        strings = tables.get(GERMAN_UNICODE, {})
        for key, text in expected_strings(version)[name].items():
            check(strings.get(key) == text, f"{name}: {key} is {strings.get(key)!r}, not {text!r}")
        fixed = pe.VS_FIXEDFILEINFO[0]
        numbers = (fixed.FileVersionMS >> 16, fixed.FileVersionMS & 0xFFFF,
                   fixed.FileVersionLS >> 16, fixed.FileVersionLS & 0xFFFF)
        check(numbers == (major, minor, patch, 0), f"{name}: the file version is {numbers}")
        found = icon_sizes_in_exe(pe)
        check(found == sizes, f"{name}: its icon has the sizes {found}, the .ico {sizes}")
    print("FAILED" if failures else "PASSED", flush=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
