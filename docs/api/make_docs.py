#!/usr/bin/env python3
"""Builds the HTML reference of the public headers with doxygen: ./build.sh docs.

    python3 docs/api/make_docs.py <output folder>       (writes <output folder>/html)

The headers' own comments are the reference (comments.py turns them into doxygen's form). The
front page lists every public class and structure by header; each class page lists the
examples (examples/, the tutorial's steps) that use it. A public class or structure without a
comment, or a comment doxygen cannot read, fails the run with doxygen's message; members
without a comment are documented by their declaration alone.
"""
import os
import re
import subprocess
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
HERE = os.path.join(ROOT, "docs", "api")
HEADER_DIRS = [("lib/include", "The class library"), ("platform/include/pm", "The platform")]

CPP_CLASS = re.compile(r"^(?:class|struct)\s+(\w+)(?:\s+final)?\s*(?::[^;{]*)?\{", re.M)
C_STRUCT = re.compile(r"^typedef\s+(?:struct|union)\s*(\w*)\s*\{(?:[^{}]|\{[^{}]*\})*\}\s*(\w+)", re.M)
MEMBER_UNDOC = re.compile(r"warning: Member .* is not documented\.")


def headers():
    found = []
    for rel, _ in HEADER_DIRS:
        base = os.path.join(ROOT, rel)
        for dirpath, _, files in os.walk(base):
            for f in sorted(files):
                if f.endswith(".h"):
                    found.append(os.path.join(dirpath, f))
    return sorted(found)


def first_comment_line(text):
    for line in text.splitlines():
        s = line.strip()
        if s.startswith("//") or s.startswith("/*"):
            s = s.lstrip("/*").strip()
            return s.rstrip("*/").strip()
        if s:
            break
    return ""


INTERNAL = re.compile(r"^namespace internal \{.*?^\}  // namespace internal", re.M | re.S)


def classes_of(text):
    """The public classes and structures a header defines (not its Impl* records, nor what
    lies in namespace internal)."""
    text = INTERNAL.sub("", text)
    names = [m.group(1) for m in CPP_CLASS.finditer(text)]
    names += [m.group(2) for m in C_STRUCT.finditer(text)]
    seen = []
    for n in names:
        if n not in seen and not n.startswith("Impl"):
            seen.append(n)
    return seen


def include_name(path):
    for rel, _ in HEADER_DIRS:
        base = os.path.join(ROOT, rel)
        if path.startswith(base + os.sep):
            inner = os.path.relpath(path, base)
            return inner if rel == "lib/include" else "pm/" + inner
    return os.path.basename(path)


def example_files():
    out = []
    base = os.path.join(ROOT, "examples")
    for dirpath, _, files in os.walk(base):
        for f in files:
            if f.endswith((".cpp", ".h")):
                out.append(os.path.relpath(os.path.join(dirpath, f), base))
    return sorted(out)


def write_pages(out_dir, header_list):
    all_classes = []
    lines = ["/** \\mainpage QX class library reference", "",
             "The public headers of the class library (`#include <qx.h>` includes them all) and of",
             "the platform beneath it (`#include <pm/pm.h>`), from their own comments. The",
             "tutorial (docs/tutorial.md) builds a first application step by step; the examples",
             "page lists the programs that use each class.", ""]
    for rel, title in HEADER_DIRS:
        lines += ["\\section " + rel.replace("/", "_") + " " + title, ""]
        for h in header_list:
            if not h.startswith(os.path.join(ROOT, rel) + os.sep):
                continue
            with open(h, encoding="utf-8", errors="replace") as f:
                text = f.read()
            inc = include_name(h)
            desc = first_comment_line(text)
            names = classes_of(text)
            all_classes += names
            lines.append("- `<%s>` %s" % (inc, desc))
            if names:
                lines.append("  " + ", ".join("\\ref %s" % n for n in names))
        lines.append("")
    lines.append("*/")
    with open(os.path.join(out_dir, "mainpage.dox"), "w") as f:
        f.write("\n".join(lines) + "\n")
    ex = ["/**"]
    for e in example_files():
        ex += ["\\example %s" % e, "The example program file examples/%s." % e, ""]
    ex.append("*/")
    with open(os.path.join(out_dir, "examples.dox"), "w") as f:
        f.write("\n".join(ex) + "\n")
    return all_classes


def main():
    if len(sys.argv) != 2:
        print("usage: make_docs.py <output folder>", file=sys.stderr)
        return 2
    out_dir = os.path.abspath(sys.argv[1])
    pages = os.path.join(out_dir, "pages")
    os.makedirs(pages, exist_ok=True)
    header_list = headers()
    classes = write_pages(pages, header_list)
    log = os.path.join(out_dir, "warnings.log")
    with open(os.path.join(HERE, "Doxyfile")) as f:
        config = f.read().replace("@ROOT@", ROOT)
    config += "\n".join([
        "",
        "INPUT = " + " ".join(header_list + [os.path.join(pages, "mainpage.dox"),
                                             os.path.join(pages, "examples.dox")]),
        "EXAMPLE_PATH = " + os.path.join(ROOT, "examples"),
        "OUTPUT_DIRECTORY = " + out_dir,
        "FILTER_PATTERNS = *.h=\"%s %s\"" % (sys.executable, os.path.join(HERE, "comments.py")),
        "WARN_LOGFILE = " + log,
        "",
    ])
    r = subprocess.run(["doxygen", "-"], input=config.encode(), cwd=out_dir)
    if r.returncode != 0:
        print("docs: doxygen failed", file=sys.stderr)
        return 1
    with open(log, encoding="utf-8", errors="replace") as f:
        warnings = [w for w in f.read().splitlines() if "warning:" in w or "error:" in w]
    errors = [w for w in warnings if not MEMBER_UNDOC.search(w)]
    for w in errors:
        print(w, file=sys.stderr)
    index = os.path.join(out_dir, "html", "index.html")
    with open(index, encoding="utf-8", errors="replace") as f:
        front = f.read()
    missing = [c for c in classes if not re.search(r'<a class="el" href="[^"]*">%s</a>' % c, front)]
    for c in missing:
        print("docs: %s is not listed on the front page" % c, file=sys.stderr)
    if errors or missing:
        return 1
    print("docs: %d classes and structures in %s" % (len(classes), index))
    return 0


if __name__ == "__main__":
    sys.exit(main())
