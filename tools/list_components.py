#!/usr/bin/env python3
"""Rewrites Scripts/ComponentTypes.cpp from every class that declares ENG_COMPONENT under Scripts/, Packages/
and engine/, so that content files can name each of them.  Run it after adding a component type."""
import os
import re

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PATTERN = re.compile(r"class\s+(\w+)[^{;]*\{\s*ENG_COMPONENT\(\"(\w+)\"\)", re.S)
NAMESPACE = re.compile(r"^namespace\s+([\w:]+)\s*\{", re.M)


def main():
    entries = []
    for top in ("engine", "Packages", "Scripts"):
        for folder, _, files in os.walk(os.path.join(ROOT, top)):
            for name in sorted(files):
                if not name.endswith(".h"):
                    continue
                path = os.path.join(folder, name)
                text = open(path, encoding="utf-8").read()
                namespaces = NAMESPACE.findall(text)
                for match in PATTERN.finditer(text):
                    qualified = (namespaces[-1] + "::" if namespaces else "") + match.group(1)
                    entries.append((os.path.relpath(path, ROOT), qualified))
    includes = sorted({path for path, _ in entries})
    types = sorted({qualified for _, qualified in entries})
    lines = ['#include "Scripts/ComponentTypes.h"', "", '#include "engine/content/ComponentRegistry.h"']
    lines += ['#include "%s"' % path for path in includes]
    lines += ["", "namespace game {", "", "void RegisterComponents(eng::ComponentRegistry& registry) {"]
    lines += ["    registry.Register<%s>();" % name for name in types]
    lines += ["}", "", "}  // namespace game", ""]
    with open(os.path.join(ROOT, "Scripts", "ComponentTypes.cpp"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
