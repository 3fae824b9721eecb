"""A GNOME desktop of the tests' own: mutter 43 headless as the Wayland
compositor, with Xwayland for X clients, on a private D-Bus session bus.

    with GnomeDesktop() as desktop:
        desktop.environment     # WAYLAND_DISPLAY, DISPLAY, XAUTHORITY, the bus
        desktop.keyboard()      # keys typed through mutter (RemoteDesktop)

The bus and mutter (and the Xwayland mutter starts) run in one process
group of their own with their own XDG_RUNTIME_DIR and HOME; leaving the
block, or the test process dying, ends the whole group. mutter picks free X
display numbers itself; the Wayland socket's name carries this process's id.
Python's standard library only: D-Bus is spoken by a small client here.
"""

import glob
import os
import re
import shutil
import socket
import struct
import subprocess
import tempfile

from demos_testing import processes, program_facts
from demos_testing.processes import wait_until

# mutter's one monitor, in the mode a user's desktop has.
MONITOR = program_facts.DESKTOP_MODE
DEPENDENCIES = ("mutter", "Xwayland", "dbus-daemon", "gdbus", "xdotool", "xwininfo", "xdpyinfo",
                "xrandr")


class DesktopError(Exception):
    pass


def missing_tools():
    """The tools this desktop needs that the machine lacks."""
    return [tool for tool in DEPENDENCIES if not shutil.which(tool)]


class GnomeDesktop:
    def __init__(self):
        self.folder = None
        self.group = None
        self.processes = []
        self.environment = None
        self.mutter_pid = None
        self._bus = None

    # --- start and stop ---

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()

    def _spawn(self, command, log, environment):
        process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=log,
                                   stderr=subprocess.STDOUT, env=environment,
                                   preexec_fn=processes.in_group(self.group or 0))
        if self.group is None:
            self.group = process.pid
        self.processes.append(process)
        return process

    def _start(self):
        self.folder = tempfile.mkdtemp(prefix="demos-gnome-")
        os.chmod(self.folder, 0o700)
        base = {key: value for key, value in os.environ.items()
                if key not in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "LD_PRELOAD",
                               "DBUS_SESSION_BUS_ADDRESS", "SDL_VIDEODRIVER")}
        base.update(processes.private_home(self.folder))
        base.update({"XDG_DATA_HOME": os.path.join(self.folder, "data"),
                     "GSETTINGS_BACKEND": "memory", "NO_AT_BRIDGE": "1"})

        bus_path = os.path.join(self.folder, "bus")
        bus_log = open(os.path.join(self.folder, "dbus.log"), "wb")
        self._spawn(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                     "--address=unix:path=" + bus_path], bus_log, base)
        if not wait_until(lambda: os.path.exists(bus_path), 20):
            raise DesktopError("the D-Bus daemon did not start:\n" + self.log("dbus.log"))
        base["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + bus_path

        wayland = "demos-wayland-%d" % os.getpid()
        mutter_log = open(os.path.join(self.folder, "mutter.log"), "wb")
        mutter = self._spawn(["mutter", "--headless", "--wayland", "--wayland-display=" + wayland,
                              "--virtual-monitor", "%dx%d" % MONITOR], mutter_log, base)
        self.mutter_pid = mutter.pid

        def public_display():
            match = re.search(r"Using public X11 display (:\d+)", self.log("mutter.log"))
            return match.group(1) if match else (None if mutter.poll() is None else "gone")

        display = wait_until(public_display, 30)
        if not display or display == "gone":
            raise DesktopError("mutter did not start Xwayland:\n" + self.log("mutter.log"))
        environment = dict(base)
        environment.update({"WAYLAND_DISPLAY": wayland, "DISPLAY": display})
        self.environment = environment

        # The X side takes clients once Xwayland has written its
        # authorisation and answers; the D-Bus side once mutter owns its names.
        def x_answers():
            cookies = glob.glob(os.path.join(base["XDG_RUNTIME_DIR"], ".mutter-Xwaylandauth.*"))
            if len(cookies) != 1:
                return False
            environment["XAUTHORITY"] = cookies[0]
            return self.run(["xdpyinfo"], check=False).returncode == 0

        if not wait_until(x_answers, 30, 0.2):
            raise DesktopError("Xwayland on %s does not answer:\n%s" % (display,
                                                                       self.log("mutter.log")))
        if not wait_until(lambda: self.monitor_mode() is not None, 30, 0.2):
            raise DesktopError("mutter's DisplayConfig does not answer:\n" + self.log("mutter.log"))
        # The keyboard is set up before any program starts, so that it is in
        # place when the first one wants keys.
        self.keyboard()

    def close(self):
        if self._bus:
            self._bus.close()
            self._bus = None
        if self.group:
            processes.end_group(self.group, self.processes, processes.POLITE_THEN_FIRM)
            self.group = None
            self._remove_x_locks()
        if self.folder:
            shutil.rmtree(self.folder, ignore_errors=True)
            self.folder = None

    def _remove_x_locks(self):
        """mutter claims its X displays with lock files and sockets in /tmp
        that name it, and leaves them when it is ended with its group;
        those whose lock names our mutter, now gone, are removed."""
        for lock in glob.glob("/tmp/.X*-lock"):
            try:
                with open(lock) as file:
                    owner = int(file.read().strip())
            except (OSError, ValueError):
                continue
            if owner != self.mutter_pid:
                continue
            number = lock[len("/tmp/.X"):-len("-lock")]
            for path in (lock, "/tmp/.X11-unix/X" + number):
                try:
                    os.remove(path)
                except FileNotFoundError:
                    pass

    def group_members(self):
        """The ids of the running processes in the desktop's process group."""
        return processes.group_members(self.group)

    def log(self, name):
        try:
            with open(os.path.join(self.folder, name), errors="replace") as log:
                return log.read()
        except (OSError, TypeError):
            return ""

    # --- what runs on it ---

    def run(self, command, check=True, timeout=30, text=True):
        """Runs a tool on the desktop; returns the finished process."""
        done = subprocess.run(command, env=self.environment, capture_output=True, text=text,
                              timeout=timeout, preexec_fn=processes.end_with_parent)
        if check and done.returncode != 0:
            raise DesktopError("%s ended with %d: %s" % (" ".join(command), done.returncode,
                                                        done.stderr))
        return done

    def start_program(self, command, environment, output):
        """Starts a program under test in the desktop's process group, so
        that closing the desktop ends it too."""
        full = dict(self.environment)
        full.update(environment)
        return subprocess.Popen(command, env=full, cwd=self.folder, stdin=subprocess.DEVNULL,
                                stdout=output, stderr=subprocess.STDOUT,
                                preexec_fn=processes.in_group(self.group))

    def monitor_mode(self):
        """The current mode of mutter's monitor as (width, height), from its
        DisplayConfig D-Bus API; None when it does not answer."""
        done = self.run(["gdbus", "call", "--session", "--dest", "org.gnome.Mutter.DisplayConfig",
                         "--object-path", "/org/gnome/Mutter/DisplayConfig", "--method",
                         "org.gnome.Mutter.DisplayConfig.GetCurrentState"], check=False)
        if done.returncode != 0:
            return None
        # Each mode: ('id', width, height, refresh, scale, [scales], {props}).
        for width, height, props in re.findall(
                r"\('[^']*', (\d+), (\d+), [\d.]+, [\d.]+, \[[^\]]*\], \{([^}]*)\}\)", done.stdout):
            if "'is-current': <true>" in props:
                return int(width), int(height)
        return None

    def keyboard(self):
        """Keys typed through mutter's RemoteDesktop API, as from the
        desktop's own keyboard: they reach Wayland and X clients alike and
        go through mutter's shortcuts."""
        if not self._bus:
            self._bus = RemoteKeyboard(self.environment["DBUS_SESSION_BUS_ADDRESS"])
        return self._bus


# --- keys through mutter's RemoteDesktop API over a small D-Bus client ---

KEYSYMS = {"Escape": 0xff1b, "Return": 0xff0d, "q": 0x71, "Alt_L": 0xffe9, "F4": 0xffc1,
           "Shift_L": 0xffe1}


class RemoteKeyboard:
    """A RemoteDesktop session of mutter's, kept as long as this connection
    (mutter ends a session when the connection that made it goes)."""

    def __init__(self, address):
        match = re.match(r"unix:path=([^,;]+)", address)
        if not match:
            raise DesktopError("cannot reach the bus at " + address)
        self.socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.socket.settimeout(20)
        self.socket.connect(match.group(1))
        self.serial = 0
        self.buffer = b""
        self._authenticate()
        self.call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "Hello")
        self.session = self.call("org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop",
                                 "org.gnome.Mutter.RemoteDesktop", "CreateSession")
        if not self.session:
            raise DesktopError("mutter made no RemoteDesktop session")
        self._session_call("Start")
        # mutter adds the session's virtual keyboard as the session starts
        # and may drop the first key that comes before it is in place: a
        # modifier alone, which no program acts on, takes that place.
        self.press("Shift_L")

    def close(self):
        try:
            self._session_call("Stop")
        except (DesktopError, OSError):
            pass
        self.socket.close()

    def press(self, *names):
        """Presses the keys in order, then releases them in reverse: a
        chord such as Alt_L F4, or a single key."""
        for name in names:
            self._session_call("NotifyKeyboardKeysym", "ub", KEYSYMS[name], True)
        for name in reversed(names):
            self._session_call("NotifyKeyboardKeysym", "ub", KEYSYMS[name], False)

    def _session_call(self, member, signature="", *args):
        return self.call("org.gnome.Mutter.RemoteDesktop", self.session,
                         "org.gnome.Mutter.RemoteDesktop.Session", member, signature, *args)

    def _authenticate(self):
        uid = str(os.getuid()).encode().hex()
        self.socket.sendall(b"\0AUTH EXTERNAL " + uid.encode() + b"\r\n")
        line = self._read_line()
        if not line.startswith(b"OK"):
            raise DesktopError("the bus refused us: %r" % line)
        self.socket.sendall(b"BEGIN\r\n")

    def _read_line(self):
        while b"\r\n" not in self.buffer:
            chunk = self.socket.recv(4096)
            if not chunk:
                raise DesktopError("the bus closed the connection")
            self.buffer += chunk
        line, self.buffer = self.buffer.split(b"\r\n", 1)
        return line

    def _read(self, count):
        while len(self.buffer) < count:
            chunk = self.socket.recv(65536)
            if not chunk:
                raise DesktopError("the bus closed the connection")
            self.buffer += chunk
        data, self.buffer = self.buffer[:count], self.buffer[count:]
        return data

    def call(self, destination, path, interface, member, signature="", *args):
        """A method call; returns the reply's first value when it is a
        string or an object path, else None. An error reply raises."""
        self.serial += 1
        body = Marshal()
        for code, value in zip(signature, args):
            body.value(code, value)
        fields = Marshal()
        header = [(1, "o", path), (2, "s", interface), (3, "s", member), (6, "s", destination)]
        if signature:
            header.append((8, "g", signature))
        message = Marshal()
        message.data += struct.pack("<cBBBII", b"l", 1, 0, 1, len(body.data), self.serial)
        for code, kind, value in header:
            fields.align(8)
            fields.data += struct.pack("<B", code)
            fields.value("g", kind)
            fields.value(kind, value)
        message.data += struct.pack("<I", len(fields.data))
        message.data += fields.data
        message.align(8)
        self.socket.sendall(message.data + body.data)
        return self._reply(self.serial)

    def _reply(self, serial):
        while True:
            fixed = self._read(16)
            if fixed[0:1] != b"l":
                raise DesktopError("a big-endian message from the bus")
            kind, body_length, fields_length = fixed[1], *struct.unpack("<I4xI", fixed[4:16])
            fields = self._read(fields_length + (-(16 + fields_length) % 8))
            body = self._read(body_length)
            reply_to, error, reply_signature = None, None, ""
            reader = Reader(fields[:fields_length], 16)
            while reader.more():
                reader.align(8)
                code = reader.byte()
                kind_code = reader.signature()
                value = reader.value(kind_code)
                if code == 5:
                    reply_to = value
                elif code == 4:
                    error = value
                elif code == 8:
                    reply_signature = value
            if reply_to != serial:
                continue  # a signal, or NameAcquired
            first = Reader(body, 0).value(reply_signature[0]) \
                if reply_signature[:1] in ("s", "o") else None
            if kind == 3:
                raise DesktopError("D-Bus error %s: %s" % (error, first))
            return first


class Marshal:
    def __init__(self):
        self.data = b""

    def align(self, boundary):
        self.data += b"\0" * (-len(self.data) % boundary)

    def value(self, code, value):
        if code in "so":
            encoded = value.encode()
            self.align(4)
            self.data += struct.pack("<I", len(encoded)) + encoded + b"\0"
        elif code == "g":
            encoded = value.encode()
            self.data += struct.pack("<B", len(encoded)) + encoded + b"\0"
        elif code in "ub":
            self.align(4)
            self.data += struct.pack("<I", int(value))
        else:
            raise DesktopError("cannot send D-Bus type " + code)


class Reader:
    """Reads D-Bus values from data that starts at `offset` in its message
    (for the alignment)."""

    def __init__(self, data, offset):
        self.data = data
        self.offset = offset
        self.position = 0

    def more(self):
        return self.position < len(self.data)

    def align(self, boundary):
        self.position += -(self.position + self.offset) % boundary

    def byte(self):
        self.position += 1
        return self.data[self.position - 1]

    def signature(self):
        length = self.byte()
        text = self.data[self.position:self.position + length].decode()
        self.position += length + 1
        return text

    def value(self, code):
        if code in "so":
            self.align(4)
            (length,) = struct.unpack_from("<I", self.data, self.position)
            self.position += 4
            text = self.data[self.position:self.position + length].decode()
            self.position += length + 1
            return text
        if code == "g":
            return self.signature()
        if code == "u":
            self.align(4)
            self.position += 4
            return struct.unpack_from("<I", self.data, self.position - 4)[0]
        raise DesktopError("cannot read D-Bus type " + code)
