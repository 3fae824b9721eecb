"""Records a Linux program's calls with the call-recording preload, on the
test display: the build of this machine, or one for another processor run
under qemu's user-mode emulation (qemu-aarch64 -L /)."""

import os

from demos_testing import native_program, program_facts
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
    try:
        code, text = native_program.run(command, folder, environment, dismiss_notice,
                                        notice_seconds=60, timeout=timeout)
    except native_program.NativeProgramError as failure:
        raise RecordError("%s: %s" % (" ".join(command), failure))
    if exit_code:
        code = exit_code(code, text)
    if code != 1:
        raise RecordError("%s ended with %d, not 1:\n%s" % (" ".join(command), code, text))


def environment_with(settings, preload, guest_preload=False):
    """The recording's environment: the settings, and the preload for the
    program unless only the emulated program is to have it (guest_preload:
    the emulator is told to set it)."""
    return native_program.environment_with(settings, [] if guest_preload else [preload])


def notice_dismisser(program, options):
    """The tool that dismisses the program's notice; None for a program
    without one."""
    return options.dismiss_notice if program_facts.has_notice(program) else None


def record_linux(program, settings, folder, options, timeout):
    if not (options.linux_dir and options.preload):
        raise RecordError("--linux-dir and --preload are needed for the Linux programs")
    run_program([os.path.join(options.linux_dir, program)],
                environment_with(settings, options.preload), folder,
                notice_dismisser(program, options), timeout)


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
                notice_dismisser(program, options), timeout)
