#!/usr/bin/env python3
"""Compares two CTest listings of registered tests.

    compare_registrations.py BEFORE.json AFTER.json [--only REGEX]

Each file is the output of `ctest --show-only=json-v1` in a build folder.
Two tests are the same when they have the same name, the same command
(every argument, in order) and the same properties (labels, fixtures,
process count, timeout, working folder, ...). The order of the listing and
the place each test was registered from do not count, nor does an argument
that is a path to a .expect file. --only keeps the tests whose name
matches REGEX. Prints the counts and every difference; exits with 0 when
there is none, 1 otherwise.
"""
import json
import re
import sys


def load(path, only):
    with open(path) as f:
        tests = json.load(f)["tests"]
    result = {}
    for t in tests:
        name = t["name"]
        if only and not re.search(only, name):
            continue
        if name in result:
            raise SystemExit(f"{path}: test {name} is listed twice")
        command = [a for a in t.get("command", []) if not a.endswith(".expect")]
        props = {p["name"]: p["value"] for p in t.get("properties", [])}
        result[name] = (command, props)
    return result


def main(argv):
    args = argv[1:]
    only = None
    if "--only" in args:
        i = args.index("--only")
        only = args[i + 1]
        del args[i:i + 2]
    if len(args) != 2:
        raise SystemExit(__doc__)
    before, after = (load(p, only) for p in args)
    differences = 0
    for name in sorted(set(before) - set(after)):
        print(f"only before: {name}")
        differences += 1
    for name in sorted(set(after) - set(before)):
        print(f"only after: {name}")
        differences += 1
    for name in sorted(set(before) & set(after)):
        (cmd_b, props_b), (cmd_a, props_a) = before[name], after[name]
        if cmd_b != cmd_a:
            differences += 1
            print(f"command of {name}:")
            print(f"  before: {cmd_b!r}")
            print(f"  after:  {cmd_a!r}")
        for key in sorted(set(props_b) | set(props_a)):
            if props_b.get(key) != props_a.get(key):
                differences += 1
                print(f"property {key} of {name}:")
                print(f"  before: {props_b.get(key)!r}")
                print(f"  after:  {props_a.get(key)!r}")
    print(f"{len(before)} tests before, {len(after)} after, "
          f"{differences} differences")
    return 0 if differences == 0 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
