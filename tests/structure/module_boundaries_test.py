#!/usr/bin/env python3
"""Tests of the include check on small source trees made here."""

import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

import module_boundaries  # noqa: E402

TABLE = """\
platform_log platform/log
platform_files platform/files platform_log
core core platform_files
app_model app/model core
app_shell app/shell app_model platform_log
"""

CLEAN = {
    "platform/log/Log.h": "#pragma once\n",
    "platform/files/Files.h": '#pragma once\n#include "platform/log/Log.h"\n',
    "core/Settings.h": '#pragma once\n#include "platform/files/Files.h"\n#include <QString>\n',
    "app/model/State.h": '#pragma once\n#include "core/Settings.h"\n',
    "app/model/State.cpp": '#include "app/model/State.h"\n#include "app/model/State.moc"\n',
    "app/shell/Shell.cpp": '#include "app/model/State.h"\n  #  include "platform/log/Log.h"\n',
    "main.cpp": '#include "app/shell/Shell.h"\n',
}


class ModuleBoundariesTest(unittest.TestCase):
    def problems(self, files, table=TABLE):
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            for name, text in files.items():
                path = root / name
                path.parent.mkdir(parents=True, exist_ok=True)
                path.write_text(text, encoding="utf-8")
            return module_boundaries.check(module_boundaries.read_table(table), root)

    def test_a_tree_that_follows_the_table_passes(self):
        self.assertEqual(self.problems(CLEAN), [])

    def test_each_broken_rule_is_reported(self):
        cases = [
            # an include of a module that is not a dependency, also one further down the layers
            ({"core/Settings.cpp": '#include "platform/log/Log.h"\n'},
             TABLE, "core/Settings.cpp: includes platform/log/Log.h, but core does not depend on platform_log"),
            ({"core/Settings.cpp": '#include "app/shell/Shell.h"\n'},
             TABLE, "core/Settings.cpp: includes app/shell/Shell.h, but core does not depend on app_shell"),
            # a header in a folder that belongs to no module
            ({"core/Settings.cpp": '#include "app/Loose.h"\n'},
             TABLE, "core/Settings.cpp: includes app/Loose.h, which is in no module"),
            # a dependency that nothing includes
            ({}, TABLE.replace("app_model app/model core", "app_model app/model core platform_log"),
             "app_model depends on platform_log, but no file of app/model includes it"),
            # a dependency on a module declared below, which would let includes run upwards
            ({}, TABLE.replace("core core platform_files", "core core platform_files app_model"),
             "core depends on app_model, which is declared below it"),
            ({}, TABLE.replace("core core platform_files", "core core platform_files stickers"),
             "core depends on stickers, which is no module"),
        ]
        for extra, table, expected in cases:
            with self.subTest(expected=expected):
                self.assertIn(expected, self.problems({**CLEAN, **extra}, table))

    def test_the_deepest_folder_owns_a_file(self):
        table = TABLE + "editor editor core\neditor_model editor/model core\n"
        files = {
            **CLEAN,
            "editor/Window.cpp": '#include "core/Settings.h"\n',
            "editor/model/Document.cpp": '#include "core/Settings.h"\n#include "editor/Window.h"\n',
        }
        self.assertEqual(self.problems(files, table),
                         ["editor/model/Document.cpp: includes editor/Window.h, "
                          "but editor_model does not depend on editor"])


if __name__ == "__main__":
    unittest.main()
