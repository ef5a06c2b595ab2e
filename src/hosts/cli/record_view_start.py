#!/usr/bin/env python3
"""Writes view_start_functions.txt: the functions of the docshow program that a start of
`docshow view` runs, up to its first screen and a PgDn and a Down further, which the link places
together so that a start touches few pages of the program.

Usage: src/hosts/cli/record_view_start.py path/to/docshow   (needs valgrind)

The document is the terminal output benchmark's 1,000-line text; docshow view runs under
callgrind in an 80x25 pseudo-terminal and is left with Esc. Run it again after a change to the
code that view's start runs; a function missing from the list only costs memory, never
behaviour.
"""
import os
import pty
import re
import select
import subprocess
import sys
import tempfile
import time

# The same document as the terminal output benchmark measures.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "bench"))
import terminal_output_bench  # noqa: E402


def run_view(argv):
    pid, fd = pty.fork()
    if pid == 0:
        os.environ.update(TERM="tmux-256color", LANG="C.UTF-8", LINES="25", COLUMNS="80")
        os.execvp(argv[0], argv)
    import fcntl, struct, termios
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    data, end = b"", time.monotonic() + 60
    while b"Row=0001" not in data and time.monotonic() < end:
        if select.select([fd], [], [], 1)[0]:
            data += os.read(fd, 65536)
    for key in (b"\x1b[6~", b"\x1b[B", b"\x1b"):
        os.write(fd, key)
        time.sleep(0.5)
    while True:
        try:
            if select.select([fd], [], [], 1)[0] and not os.read(fd, 65536):
                break
        except OSError:
            break
    os.waitpid(pid, 0)


# The processor extensions that name the variants of a C library string function
# (__memmove_avx512_unaligned_erms, __strlen_evex, __memchr_avx2...).
VARIANT = re.compile(r"^(__[a-z0-9_]+?)_(?:sse2|ssse3|sse4_1|sse4_2|avx|avx2|avx512|evex|evex512)"
                     r"(?:_|$)")


def same_family(ran, own):
    """Every variant of the string functions that ran: valgrind's processor is not the one a
    start runs on, which picks another variant of each."""
    families = {m.group(1) for m in map(VARIANT.match, ran) if m}
    return {name for name in own if (m := VARIANT.match(name)) and m.group(1) in families}


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    docshow = os.path.realpath(sys.argv[1])
    work = tempfile.mkdtemp()
    _, image = terminal_output_bench.make_document(docshow, work)
    profile = os.path.join(work, "callgrind.out")
    run_view(["valgrind", "--tool=callgrind", "--demangle=no", f"--callgrind-out-file={profile}",
              docshow, "view", image])
    ran = set()
    with open(profile) as f:
        for line in f:
            if line.startswith(("fn=(", "cfn=(")) and ") " in line:
                ran.add(line.split(") ", 1)[1].strip())
    symbols = subprocess.run(["nm", "--defined-only", docshow], check=True, capture_output=True,
                             text=True).stdout.split("\n")
    # Functions, and the resolvers that pick the C library's string functions for the processor.
    own = {parts[2] for parts in (s.split() for s in symbols)
           if len(parts) == 3 and parts[1] in "tTwWiI"}
    names = sorted(ran & own | same_family(ran & own, own))
    if len(names) < 100:
        sys.exit(f"only {len(names)} functions ran: did docshow view reach its first screen?")
    out = os.path.join(os.path.dirname(os.path.realpath(__file__)), "view_start_functions.txt")
    with open(out, "w") as f:
        f.write("\n".join(names) + "\n")
    print(f"{out}: {len(names)} functions")


if __name__ == "__main__":
    main()
