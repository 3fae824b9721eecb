"""The two programs as a user meets them, read from
tests/support/program_facts.txt (the one place the C++ tests and the
scripts read them from too)."""

import collections
import os

FACTS_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                          "..", "..", "program_facts.txt")

Program = collections.namedtuple("Program", "name has_notice takes_keys keys")


def read_facts(path=FACTS_FILE):
    """The facts of the file at path, as a dict of name to raw value."""
    facts = {}
    with open(path, encoding="utf-8") as file:
        for number, line in enumerate(file, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            name, separator, value = line.partition(" =")
            if not separator or not name or " " in name:
                raise ValueError("%s:%d: not a fact: %r" % (path, number, line))
            facts[name] = value.strip()
    return facts


def _mode(text):
    width, height = text.split("x")
    return int(width), int(height)


_facts = read_facts()

WINDOW_TITLE = _facts["window_title"]
WINDOW_CLASS = _facts["window_class"]
PROGRAM_MODE = _mode(_facts["program_mode"])
DESKTOP_MODE = _mode(_facts["desktop_mode"])
NOTICE_CAPTION = _facts["notice_caption"]
NOTICE_TEXT = _facts["notice_text"].replace("\\n", "\n")
# The bytes the program hands to the system.
NOTICE_BYTES = NOTICE_TEXT.encode("cp1251")

FAILURE_BOX_CAPTION = _facts["failure_box_caption"]
PIXEL_FORMAT_FAILURE = _facts["pixel_format_failure"]
SOUNDTRACK_FILE = _facts["soundtrack_file"]
SOUNDTRACK_COMMAND = _facts["soundtrack_command"]

PROGRAMS = {
    name: Program(name, _facts[name + ".notice"] == "yes",
                  bool(_facts[name + ".keys"]), _facts[name + ".keys"].split())
    for name in _facts["programs"].split()
}


def has_notice(name):
    """Whether the program called name shows the notice before its window."""
    return PROGRAMS[name].has_notice
