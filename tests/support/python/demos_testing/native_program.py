"""A native program started as the tests and benchmarks start one: in a
folder of its own, with preloads after any already set, its output kept,
quorvane's notice dismissed by the dismiss_notice tool as a person would,
and ended with its test if that dies first.

    environment = environment_with({"DEMOS_CAPTURE_FRAME": "3"}, [preload])
    code, output = run([program], folder, environment, dismiss_notice=tool)

A sanitized program needs nothing more in its environment: the settings its
sanitizers need under a preload are built into it
(tests/sanitizer/sanitizer_defaults.cpp).
"""

import os
import signal
import subprocess

from demos_testing import processes


class NativeProgramError(Exception):
    pass


def environment_with(settings=None, preloads=()):
    """This process's environment with the settings added and the preloads
    after any LD_PRELOAD already set. SDL's X11 message box needs a UTF-8
    locale for the Cyrillic notice, so one is set where none is."""
    environment = dict(os.environ)
    environment.update(settings or {})
    if preloads:
        environment["LD_PRELOAD"] = " ".join(
            filter(None, [environment.get("LD_PRELOAD"), *preloads]))
    environment.setdefault("LC_ALL", "C.UTF-8")
    return environment


def start(command, folder, environment, output=subprocess.DEVNULL):
    """Starts the command in the folder; its standard output and error go to
    output (a file opened for writing)."""
    return subprocess.Popen(command, cwd=folder, env=environment, stdin=subprocess.DEVNULL,
                            stdout=output, stderr=subprocess.STDOUT,
                            preexec_fn=processes.end_with_parent)


def dismiss_notice(tool, seconds):
    """Runs the notice dismisser, which waits up to seconds for the notice;
    raises when it did not dismiss one."""
    try:
        dismissed = subprocess.run([tool, str(seconds)], capture_output=True,
                                   timeout=2 * seconds)
    except subprocess.TimeoutExpired:
        raise NativeProgramError("the notice dismisser did not end in %d s" % (2 * seconds))
    if dismissed.returncode != 0:
        raise NativeProgramError("the notice was not dismissed: %s" %
                                 dismissed.stderr.decode(errors="replace").strip())


def stop(process, timeout=10):
    """Ends the program the way a user's system would (SIGTERM), killing it
    when it has not gone after timeout seconds; its exit status."""
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            process.kill()
    return process.wait()


def run(command, folder, environment, dismiss_notice_with=None, notice_seconds=30, timeout=120):
    """Runs the command to its end in the folder, dismissing the notice with
    the tool dismiss_notice_with when given. Its exit status and output
    (kept in output.txt in the folder); raises NativeProgramError, with the
    program killed, when the notice was not dismissed or the program did not
    end within timeout seconds."""
    output_path = os.path.join(folder, "output.txt")
    with open(output_path, "wb") as output:
        process = start(command, folder, environment, output)
        try:
            if dismiss_notice_with:
                dismiss_notice(dismiss_notice_with, notice_seconds)
            code = process.wait(timeout=timeout)
        except (subprocess.TimeoutExpired, NativeProgramError) as failure:
            process.kill()
            process.wait()
            if isinstance(failure, subprocess.TimeoutExpired):
                failure = NativeProgramError("did not end within %d s" % timeout)
            raise failure
    with open(output_path, "rb") as output:
        return code, output.read().decode(errors="replace")
