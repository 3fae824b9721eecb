"""Records a Linux program's calls with the call-recording preload, on the
test display: the build of this machine, or one for another processor run
under qemu's user-mode emulation (qemu-aarch64 -L /)."""

import os
import subprocess

from record_text import RecordError


def add_options(parser):
    parser.add_argument("--linux-dir", help="folder of the Linux programs")
    parser.add_argument("--preload", help="the call-recording preload for them")
    parser.add_argument("--dismiss-notice", help="the tool that dismisses quorvane's notice")
    parser.add_argument("--arm64-dir", help="folder of the arm64 programs and their preload")
    parser.add_argument("--qemu", default="qemu-aarch64", help="qemu's user-mode emulator")


def run_program(command, environment, folder, dismiss_notice, timeout, exit_code=None):
    """Runs one program to its end; its output is kept beside the record.
    quorvane's notice is dismissed as a person would. The program must end
    with 1: the command's own exit status, or what exit_code(status, output)
    makes of it where the command only starts the program."""
    output_path = os.path.join(folder, "output.txt")
    with open(output_path, "wb") as output:
        process = subprocess.Popen(command, cwd=folder, env=environment,
                                   stdin=subprocess.DEVNULL, stdout=output,
                                   stderr=subprocess.STDOUT)
        try:
            if dismiss_notice:
                dismissed = subprocess.run([dismiss_notice, "60"], capture_output=True,
                                           timeout=120)
                if dismissed.returncode != 0:
                    raise RecordError("the notice was not dismissed: %s" %
                                      dismissed.stderr.decode(errors="replace").strip())
            code = process.wait(timeout=timeout)
        except (subprocess.TimeoutExpired, RecordError) as failure:
            process.kill()
            process.wait()
            raise RecordError("%s: %s" % (" ".join(command), failure))
    with open(output_path, "rb") as output:
        text = output.read().decode(errors="replace")
    if exit_code:
        code = exit_code(code, text)
    if code != 1:
        raise RecordError("%s ended with %d, not 1:\n%s" % (" ".join(command), code, text))


def environment_with(settings, preload, guest_preload=False):
    environment = dict(os.environ)
    environment.update(settings)
    # SDL's X11 message box needs a UTF-8 locale for the Cyrillic notice.
    environment.setdefault("LC_ALL", "C.UTF-8")
    if not guest_preload:
        environment["LD_PRELOAD"] = preload
        # A sanitized program wants its runtime first in the load order; the
        # preload holds no allocation routine, so the order does not matter.
        environment["ASAN_OPTIONS"] = ":".join(filter(None, [
            environment.get("ASAN_OPTIONS"), "verify_asan_link_order=0"]))
    return environment


def record_linux(program, settings, folder, options, timeout):
    if not (options.linux_dir and options.preload):
        raise RecordError("--linux-dir and --preload are needed for the Linux programs")
    run_program([os.path.join(options.linux_dir, program)],
                environment_with(settings, options.preload), folder,
                options.dismiss_notice if program == "quorvane" else None, timeout)


def record_arm64(program, settings, folder, options, timeout):
    if not options.arm64_dir:
        raise RecordError("--arm64-dir is needed for the arm64 programs")
    preload = os.path.join(options.arm64_dir, "libcall_record.so")
    # The preload is set for the emulated program alone (-E): qemu itself is
    # an x86-64 program.
    # Mesa's rasterizer runs emulated too: a frame of ylvento's triangle
    # strip would take minutes, so OpenGL draws into one pixel.
    command = [options.qemu, "-L", "/", "-E", "LD_PRELOAD=" + preload,
               "-E", "DEMOS_CALLS_ONE_PIXEL=1", os.path.join(options.arm64_dir, program)]
    run_program(command, environment_with(settings, preload, guest_preload=True), folder,
                options.dismiss_notice if program == "quorvane" else None, timeout)
