"""The pages are reproducible: scripts/build-web.sh run again in build and
output folders of this test's own, with another umask, time zone and
locale, gives the very files of the pages under test (--web-dir: build/web
or the release folder), byte for byte and with the same modes; and no file
names the folders it was built in.

    reproducible_test.py --web-dir=build/web --source-dir=. --work-dir=<empty folder>
"""

import argparse
import filecmp
import os
import shutil
import stat
import subprocess
import sys
import unittest

PROGRAMS = ("quorvane", "ylvento")
settings = argparse.Namespace()


def tree(folder):
    """{relative name: mode} of every file and folder below folder."""
    found = {}
    for parent, folders, files in os.walk(folder):
        for name in folders + files:
            path = os.path.join(parent, name)
            found[os.path.relpath(path, folder)] = stat.S_IMODE(os.lstat(path).st_mode)
    return found


class ReproducibleTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.build = os.path.join(settings.work_dir, "web-cmake")
        cls.output = os.path.join(settings.work_dir, "web")
        environment = dict(os.environ, DEMOS_WEB_BUILD_DIR=cls.build,
                           DEMOS_WEB_OUTPUT_DIR=cls.output, TZ="Pacific/Kiritimati",
                           LANG="de_DE.UTF-8", LC_ALL="de_DE.UTF-8",
                           SOURCE_DATE_EPOCH="86400")
        environment.setdefault("DEMOS_BUILD_JOBS", "2")
        done = subprocess.run(["/bin/sh", "-c", 'umask 002 && exec "$0"',
                               os.path.join(settings.source_dir, "scripts", "build-web.sh")],
                              env=environment, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        if done.returncode != 0:
            raise AssertionError("build-web.sh failed:\n%s" % done.stdout.decode(errors="replace"))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(settings.work_dir, ignore_errors=True)

    def test_the_same_files_with_the_same_modes(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                shipped = os.path.join(settings.web_dir, program)
                again = os.path.join(self.output, program)
                self.assertEqual(tree(again), tree(shipped))
                names = sorted(name for name in tree(shipped)
                               if os.path.isfile(os.path.join(shipped, name)))
                match, mismatch, errors = filecmp.cmpfiles(shipped, again, names, shallow=False)
                self.assertEqual((mismatch, errors), ([], []),
                                 "files that differ between two builds")

    def test_no_file_names_its_build_folders(self):
        folders = [os.path.abspath(path).encode() for path in
                   (settings.source_dir, self.build, self.output, settings.work_dir)]
        for program in PROGRAMS:
            for name in sorted(tree(os.path.join(self.output, program))):
                path = os.path.join(self.output, program, name)
                if not os.path.isfile(path):
                    continue
                with open(path, "rb") as file:
                    content = file.read()
                for folder in folders:
                    self.assertNotIn(folder, content, "%s names %s" % (path, folder.decode()))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--web-dir", required=True)
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--work-dir", required=True)
    known, rest = parser.parse_known_args(sys.argv[1:])
    vars(settings).update(vars(known))
    shutil.rmtree(settings.work_dir, ignore_errors=True)
    os.makedirs(settings.work_dir)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
