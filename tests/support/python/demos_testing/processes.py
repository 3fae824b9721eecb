"""Processes a test starts and must not leave behind: each one is ended by
the kernel when the test dies, and a process that starts others of its own
(a browser, a desktop) runs in a process group that is ended whole.

    process = subprocess.Popen(command, preexec_fn=in_group())
    ...
    end_group(process.pid, [process])
"""

import ctypes
import os
import signal
import subprocess
import time

# Ask politely, then insist: each signal and the seconds the group gets to
# go after it.
POLITE_THEN_FIRM = ((signal.SIGTERM, 5), (signal.SIGKILL, 5))
FIRM = ((signal.SIGKILL, 10),)


def end_with_parent():
    """In a child between fork and exec: asks the kernel to kill it when the
    test that started it dies (a test stopped at its timeout leaves nothing
    running behind)."""
    pr_set_pdeathsig = 1
    ctypes.CDLL(None, use_errno=True).prctl(pr_set_pdeathsig, signal.SIGKILL, 0, 0, 0)


def in_group(group=0):
    """What a child runs between fork and exec to join the process group
    `group` (0: a new one, led by the child) and to end with its parent."""
    def prepare():
        end_with_parent()
        os.setpgid(0, group)
    return prepare


def private_home(folder):
    """Environment settings that keep what a program writes for its user
    (its home, its configuration and cache, the runtime folder where, for
    one, the sound library makes its own when none is set) inside folder,
    which the test removes: nothing is left in the real home or /tmp."""
    runtime = os.path.join(folder, "runtime")
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    return {"HOME": folder, "XDG_RUNTIME_DIR": runtime,
            "XDG_CONFIG_HOME": os.path.join(folder, "config"),
            "XDG_CACHE_HOME": os.path.join(folder, "cache")}


def wait_until(predicate, timeout, step=0.1):
    """Polls predicate() until it holds or timeout seconds pass; returns its
    last value."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value or time.monotonic() >= deadline:
            return value
        time.sleep(step)


def group_members(group):
    """The ids of the running (not zombie) processes in the process group."""
    members = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[2]) == group and fields[0] != "Z":
            members.append(int(entry))
    return members


def _group_gone(group, processes):
    for process in processes:
        process.poll()
    try:
        os.killpg(group, 0)
    except ProcessLookupError:
        return True
    # Our own children count until reaped; zombies of others' children are
    # not ours to wait for.
    return all(process.returncode is not None for process in processes) and \
        not group_members(group)


def end_group(group, processes=(), steps=POLITE_THEN_FIRM):
    """Ends every process of the process group: each signal of steps in
    turn, until the group is gone; then reaps the processes of ours that
    were in it."""
    for sig, grace in steps:
        try:
            os.killpg(group, sig)
        except (ProcessLookupError, PermissionError):
            break
        if wait_until(lambda: _group_gone(group, processes), grace):
            break
    for process in processes:
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            pass
