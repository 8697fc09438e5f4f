#!/usr/bin/env python3
"""Doxygen's input filter for the public headers: their plain comments become the reference.

A comment block right above a declaration documents it; a comment after code on the same line
documents that member; the file's first comment describes the header. Section rulers
("==== 2. ResId ====", "---- Clock ----") and comments standing apart (a blank line below them)
stay plain. Text outside `code spans` is escaped, so that the comments' own backslashes, @, #,
< and > are shown as written instead of being read as commands or tags.
"""
import re
import sys

RULER = re.compile(r"^\s*(//|/\*)\s*(====|----)")
SPECIAL = re.compile(r"([\\@#<>&%$*])")


def escape(text):
    parts = text.split("`")
    for i in range(0, len(parts), 2):  # outside code spans
        parts[i] = SPECIAL.sub(r"\\\1", parts[i])
    if len(parts) % 2 == 0:  # an unmatched backtick: shown as it stands
        parts[-2] += "\\`" + parts.pop()
    return "`".join(parts)


def code_and_trailing(line, marker):
    """Splits 'code  // text' (marker '//') when the marker is outside strings and chars."""
    quote = None
    i = 0
    while i < len(line):
        c = line[i]
        if quote:
            if c == "\\":
                i += 2
                continue
            if c == quote:
                quote = None
        elif c in "\"'":
            quote = c
        elif line.startswith(marker, i):
            return line[:i], line[i:]
        i += 1
    return line, None


def filter_lines(lines):
    out = []
    seen_code = False
    file_doc_done = False
    i = 0
    n = len(lines)
    while i < n:
        line = lines[i]
        stripped = line.strip()
        # A block of // lines.
        if stripped.startswith("//"):
            j = i
            while j < n and lines[j].strip().startswith("//"):
                j += 1
            block = lines[i:j]
            following = lines[j].strip() if j < n else ""
            is_file_doc = not seen_code and not file_doc_done
            attached = following != "" and not following.startswith("#") and not following.startswith("}")
            if RULER.match(block[0]) or stripped.startswith("///") or not (is_file_doc or attached):
                out.extend(block)
            else:
                for k, b in enumerate(block):
                    indent = b[: len(b) - len(b.lstrip())]
                    text = b.strip()[2:]
                    prefix = "/// \\file\n" + indent if is_file_doc and k == 0 else ""
                    # Indented lines (an index, an example) are shown as they stand.
                    text = "    " + text if text.startswith("  ") else escape(text)
                    out.append(indent + prefix + "///" + text + "\n")
                file_doc_done = file_doc_done or is_file_doc
            i = j
            continue
        # A /* block (the C headers).
        if stripped.startswith("/*") and not stripped.startswith("/**"):
            j = i
            while j < n and "*/" not in lines[j]:
                j += 1
            block = lines[i : j + 1]
            following = lines[j + 1].strip() if j + 1 < n else ""
            is_file_doc = not seen_code and not file_doc_done
            attached = following != "" and not following.startswith("/*") and not following.startswith("}") \
                and not (following.startswith("#") and not following.startswith(("#define", "#pragma pack")))
            if RULER.match(block[0]) and len(block) > 1 and attached:
                # A ruler heading the comment of what follows: the ruler stays plain.
                out.append(block[0].rstrip("\n") + " */\n")
                block = ["/*" + re.sub(r"^\s*\* ?", " ", b) for b in block[1:2]] + block[2:]
            if RULER.match(block[0]) or not (is_file_doc or attached):
                out.extend(block)
            else:
                first = block[0]
                indent = first[: len(first) - len(first.lstrip())]
                body = [b.rstrip("\n") for b in block]
                body[0] = body[0].strip()[2:]
                body[-1] = body[-1][: body[-1].rfind("*/")]
                head = "/** \\file\n" if is_file_doc else "/**"
                text = [escape(re.sub(r"^\s*\* ?", "", b) if k else b) for k, b in enumerate(body)]
                # As many lines as the block, so that doxygen's line numbers stay the header's.
                out.append(indent + head + "\n".join(text) + " */\n")
                file_doc_done = file_doc_done or is_file_doc
            i = j + 1
            continue
        if stripped and not stripped.startswith("#"):
            seen_code = True
        # A comment after code documents that member.
        code, trailing = code_and_trailing(line.rstrip("\n"), "//")
        if trailing is not None and code.strip() and not trailing.startswith("///"):
            out.append(code + "///< " + escape(trailing[2:].strip()) + "\n")
            i += 1
            continue
        code, trailing = code_and_trailing(line.rstrip("\n"), "/*")
        if trailing is not None and code.strip() and trailing.rstrip().endswith("*/") \
                and not trailing.startswith("/**") and not code.lstrip().startswith("#"):
            text = trailing.rstrip()[2:-2].strip()
            out.append(code + "/**< " + escape(text) + " */\n")
            i += 1
            continue
        out.append(line)
        i += 1
    return out


def main():
    with open(sys.argv[1], encoding="utf-8", errors="replace") as f:
        lines = f.readlines()
    sys.stdout.write("".join(filter_lines(lines)))


if __name__ == "__main__":
    main()
