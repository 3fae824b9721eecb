"""Reads back the resources of the Windows programs, as Explorer and Windows
read them: the version information, the icon and the manifest.

    resources_test.py --version=1.0.0 --package=quorvane-ylvento
                      --authors=... --copyright=... <program.exe | release.zip>...

A zip is read as the release hands it out: every .exe in it is checked.
Each program must carry
  - version information whose fixed part and FileVersion and ProductVersion
    are the project's version; ProductName the package; FileDescription
    naming the program; CompanyName the authors; LegalCopyright the
    copyright line; OriginalFilename the file's own name;
  - one icon with the pictures 16 to 256 pixels square, each present;
  - a manifest declaring per-monitor DPI awareness and Windows 7 to 11.
"""
import argparse
import os
import struct
import sys
import xml.etree.ElementTree as ElementTree
import zipfile

RT_ICON = 3
RT_GROUP_ICON = 14
RT_VERSION = 16
RT_MANIFEST = 24
ICON_SIZES = {16, 24, 32, 48, 64, 128, 256}
SUPPORTED_OS = {
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "Windows 7",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "Windows 8",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "Windows 8.1",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": "Windows 10 and 11",
}
ASM_V1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
COMPATIBILITY = "{urn:schemas-microsoft-com:compatibility.v1}"
SETTINGS_2005 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
SETTINGS_2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"


class Malformed(Exception):
    pass


def u16(data, at):
    return struct.unpack_from("<H", data, at)[0]


def u32(data, at):
    return struct.unpack_from("<I", data, at)[0]


def resource_section(image):
    """The resource section's bytes and its virtual address."""
    if image[:2] != b"MZ":
        raise Malformed("no MZ header")
    pe = u32(image, 0x3C)
    if image[pe:pe + 4] != b"PE\0\0":
        raise Malformed("no PE header")
    sections = u16(image, pe + 6)
    optional_size = u16(image, pe + 20)
    optional = pe + 24
    magic = u16(image, optional)
    directories = optional + {0x10B: 96, 0x20B: 112}[magic]
    resource_rva = u32(image, directories + 2 * 8)
    if resource_rva == 0:
        raise Malformed("no resource section")
    table = optional + optional_size
    for index in range(sections):
        at = table + 40 * index
        virtual_size, address, raw_size, raw_at = struct.unpack_from("<IIII", image, at + 8)
        if address <= resource_rva < address + max(virtual_size, raw_size):
            start = raw_at + resource_rva - address
            return image[start:raw_at + raw_size], resource_rva
    raise Malformed("the resource directory lies in no section")


def resources(image):
    """{(type, id, language): bytes} of every resource in the image."""
    section, base = resource_section(image)
    found = {}

    def walk(offset, path):
        named, numbered = struct.unpack_from("<HH", section, offset + 12)
        for index in range(named + numbered):
            name, target = struct.unpack_from("<II", section, offset + 16 + 8 * index)
            key = path + (name if not name & 0x80000000 else "named",)
            if target & 0x80000000:
                walk(target & 0x7FFFFFFF, key)
            else:
                rva, size = struct.unpack_from("<II", section, target)
                found[key] = section[rva - base:rva - base + size]

    walk(0, ())
    return found


def one_of(found, kind):
    matches = [data for key, data in found.items() if key[0] == kind]
    if len(matches) != 1:
        raise Malformed("%d resources of type %d, not one" % (len(matches), kind))
    return matches[0]


def version_block(data, at=0):
    """One VS_VERSIONINFO node: (key, value bytes, value type, children)."""
    length, value_length, value_type = struct.unpack_from("<HHH", data, at)
    end = at + length
    key_end = at + 6
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[at + 6:key_end].decode("utf-16-le")
    cursor = (key_end + 2 + 3) & ~3
    size = value_length * 2 if value_type == 1 else value_length
    value = data[cursor:cursor + size]
    cursor = (cursor + size + 3) & ~3
    children = []
    while cursor < end:
        child, child_end = version_block(data, cursor)
        children.append(child)
        cursor = (child_end + 3) & ~3
    return (key, value, value_type, children), end


def version_information(found):
    (key, fixed, _, children), _ = version_block(one_of(found, RT_VERSION))
    if key != "VS_VERSION_INFO" or u32(fixed, 0) != 0xFEEF04BD:
        raise Malformed("no VS_VERSION_INFO with its fixed part")
    file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<IIII", fixed, 8)
    numbers = lambda ms, ls: "%d.%d.%d.%d" % (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
    strings = {}
    for child in children:
        if child[0] == "StringFileInfo":
            for table in child[3]:
                for name, value, _, _ in table[3]:
                    strings[name] = value.decode("utf-16-le").rstrip("\0")
    return numbers(file_ms, file_ls), numbers(product_ms, product_ls), strings


def icon_sizes(found):
    group = one_of(found, RT_GROUP_ICON)
    reserved, kind, count = struct.unpack_from("<HHH", group, 0)
    if reserved != 0 or kind != 1:
        raise Malformed("the icon group is no icon directory")
    icons = {key[1]: data for key, data in found.items() if key[0] == RT_ICON}
    sizes = []
    for index in range(count):
        width, height, _, _, _, _, size, icon_id = struct.unpack_from(
            "<BBBBHHIH", group, 6 + 14 * index)
        if icons.get(icon_id) is None or len(icons[icon_id]) != size:
            raise Malformed("the icon group names picture %d, which is missing" % icon_id)
        sizes.append((width or 256, height or 256))
    return sizes


def manifest_problems(found):
    root = ElementTree.fromstring(one_of(found, RT_MANIFEST))
    problems = []
    if root.tag != ASM_V1 + "assembly":
        return ["the manifest is no assembly: %s" % root.tag]
    aware = root.findtext(".//%swindowsSettings/%sdpiAware" % (ASM_V3, SETTINGS_2005))
    if (aware or "").strip().lower() not in ("true", "true/pm", "per monitor"):
        problems.append("the manifest declares no DPI awareness: %r" % aware)
    awareness = root.findtext(".//%swindowsSettings/%sdpiAwareness" % (ASM_V3, SETTINGS_2016))
    if "permonitorv2" not in (awareness or "").lower().replace(" ", ""):
        problems.append("the manifest declares no per-monitor awareness: %r" % awareness)
    declared = {element.get("Id", "").lower() for element in
                root.iter(COMPATIBILITY + "supportedOS")}
    missing = [name for guid, name in SUPPORTED_OS.items() if guid not in declared]
    if missing:
        problems.append("the manifest does not name %s" % ", ".join(missing))
    return problems


def check_program(name, image, expected):
    program = os.path.splitext(os.path.basename(name))[0]
    problems = []
    try:
        found = resources(image)
        file_version, product_version, strings = version_information(found)
        sizes = icon_sizes(found)
        problems += manifest_problems(found)
    except (Malformed, struct.error, KeyError, ElementTree.ParseError) as error:
        return ["%s: %s" % (name, error)]
    quad = expected.version + ".0"
    if file_version != quad or product_version != quad:
        problems.append("fixed versions %s and %s, not %s" % (file_version, product_version, quad))
    wanted = {
        "FileVersion": expected.version,
        "ProductVersion": expected.version,
        "ProductName": expected.package,
        "CompanyName": expected.authors,
        "OriginalFilename": program + ".exe",
        "InternalName": program,
    }
    for key, value in wanted.items():
        if strings.get(key) != value:
            problems.append("%s is %r, not %r" % (key, strings.get(key), value))
    if not strings.get("FileDescription", "").startswith(program + ": "):
        problems.append("FileDescription %r does not name %s" % (strings.get("FileDescription"),
                                                                 program))
    if expected.copyright not in strings.get("LegalCopyright", ""):
        problems.append("LegalCopyright %r lacks %r" % (strings.get("LegalCopyright"),
                                                        expected.copyright))
    if sorted(sizes) != sorted((size, size) for size in ICON_SIZES):
        problems.append("icon pictures %s, not %s" % (sorted(sizes), sorted(ICON_SIZES)))
    return ["%s: %s" % (name, problem) for problem in problems]


def programs_in(path):
    if path.endswith(".zip"):
        with zipfile.ZipFile(path) as archive:
            for entry in archive.namelist():
                if entry.endswith(".exe"):
                    yield path + ":" + entry, archive.read(entry)
    else:
        with open(path, "rb") as f:
            yield path, f.read()


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    for option in ("version", "package", "authors", "copyright"):
        parser.add_argument("--" + option, required=True)
    parser.add_argument("files", nargs="+")
    expected = parser.parse_args(argv[1:])
    problems = []
    checked = 0
    for path in expected.files:
        for name, image in programs_in(path):
            problems += check_program(name, image, expected)
            checked += 1
    for problem in problems:
        print("resources: " + problem, file=sys.stderr)
    if checked == 0:
        print("resources: no program found in %s" % " ".join(expected.files), file=sys.stderr)
        return 1
    if problems:
        return 1
    print("resources: %d programs carry their version, icon and manifest" % checked)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
