#!/usr/bin/python3
"""Documents made to be slow, side by side with ordinary ones: chains of search commands that go
round the whole text (line j holds its own word and ~/{the word of line j-1}), with plain words,
with words that share a long common start (the worst case for a byte-by-byte matcher), and with a
label on every line (lint presses each). For each: the first screen and a key of docshow play,
docshow make (which runs lint's checks) and docshow lint, as wall time, the best of a few runs.
Then docshow shot against ansilove drawing the same screen.

Usage: hard_documents_bench.py DOCSHOW [SAMPLE_TEXT]"""

import json
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time

RUNS = 3
KEYS = 5  # keys after the first screen, to time one
PICTURES = 20
# Text and LineTable together may take this many bytes; each line costs its bytes, CR LF and a
# LineTable entry.
TEXT_AND_TABLE = 59_288


def chain(prefix, labels):
    """A chain of searches through as many lines as the text holds."""
    def word(j):
        return f"{prefix}{j:04d}X"
    line_bytes = 2 * len(word(0)) + len(" ~/{}") + (len("~#0 ") if labels else 0) + 4
    count = TEXT_AND_TABLE // line_bytes
    lines = []
    for j in range(count):
        line = f"{word(j)} ~/{{{word((j - 1) % count)}}}"
        lines.append(f"~#{j % 10} {line}" if labels else line)
    return "\n".join(lines) + "\n"


def ordinary():
    return "".join(f"~1EA line with ~4Fcolour~1E codes, number {k}\n" for k in range(1, 1001))


def best(command, allowed_exit=(0,)):
    """The shortest wall time of RUNS runs of `command`, in seconds."""
    times = []
    for _ in range(RUNS):
        start = time.perf_counter()
        done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        times.append(time.perf_counter() - start)
        if done.returncode not in allowed_exit:
            sys.exit(f"{' '.join(map(str, command))} failed ({done.returncode})")
    return min(times)


def ms(seconds):
    if seconds < 0.00005:
        return "< 0.1 ms"  # within what the runs' spread hides
    return f"{seconds * 1000:.0f} ms" if seconds >= 0.0095 else f"{seconds * 1000:.1f} ms"


def ansi_of_screen(snapshot):
    """The screen of a docshow play --json --attrs snapshot as ANSI art: 80 PC characters a row,
    each after the SGR codes of its colours."""
    ansi_colour = [0, 4, 2, 6, 1, 5, 3, 7]  # PC colour order to ANSI's
    out = bytearray()
    for row, attrs in zip(snapshot["rows"], snapshot["attrs"]):
        for column, character in enumerate(row):
            attribute = int(attrs[2 * column:2 * column + 2], 16)
            bold = ";1" if attribute & 0x08 else ""
            out += (f"\x1b[0{bold};{30 + ansi_colour[attribute & 7]};"
                    f"{40 + ansi_colour[(attribute >> 4) & 7]}m").encode()
            out += character.encode("cp437", errors="replace")
    return bytes(out)


def documents_table(docshow, work, sample):
    texts = {
        "ordinary: 1,000 lines with codes": ordinary(),
        f"ordinary: {sample.name}": sample.read_text(encoding="utf-8"),
        "chain, plain words": chain("W", False),
        "chain, words with a long common start": chain("A" * 40, False),
        "chain, a label on every line": chain("W", True),
    }
    print(f"{'document':40} {'lines':>6} {'first screen':>12} {'a key':>11} {'make':>11} "
          f"{'lint':>11}")
    for number, (name, text) in enumerate(texts.items()):
        source = work / f"doc{number}.txt"
        image = work / f"doc{number}.exe"
        source.write_text(text, encoding="utf-8")
        # make prints lint's warnings; lint exits 1 when it has one.
        make = best([docshow, "make", source, "-o", image])
        lint = best([docshow, "lint", source], allowed_exit=(0, 1))
        first = best([docshow, "play", image, "--keys", ""])
        keys = best([docshow, "play", image, "--keys", " ".join(["Down"] * KEYS)])
        key = max(keys - first, 0) / KEYS
        print(f"{name:40} {text.count(chr(10)):6} {ms(first):>12} {ms(key):>11} {ms(make):>11} "
              f"{ms(lint):>11}")


def shot_table(docshow, work, sample):
    image = work / "sample.exe"
    subprocess.run([docshow, "make", sample, "-o", image], check=True, stderr=subprocess.DEVNULL)
    played = subprocess.run([docshow, "play", image, "--json", "--attrs", "--keys", ""],
                            check=True, capture_output=True, text=True)
    art = work / "screen.ans"
    art.write_bytes(ansi_of_screen(json.loads(played.stdout.splitlines()[-1])))
    one = best([docshow, "shot", image, "-o", work / "one.png"])
    many = best([docshow, "shot", image, "--keys", " ".join(["dump"] * PICTURES),
                 "-o", work / "many.png"])
    per_picture = max(many - one, 0) / PICTURES
    theirs = best(["ansilove", "-q", "-b", "8", "-o", work / "ansilove.png", art])
    print(f"docshow shot, one picture (start, play, draw, PNG): {ms(one)}; each further picture "
          f"of the run: {ms(per_picture)}; {(work / 'one.png').stat().st_size:,} bytes")
    print(f"ansilove -b 8, the same screen as ANSI art:          {ms(theirs)}; "
          f"{(work / 'ansilove.png').stat().st_size:,} bytes")


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    docshow = pathlib.Path(sys.argv[1]).resolve()
    root = pathlib.Path(__file__).resolve().parent.parent
    sample = pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else root / "samples" / "tour.txt"
    work = pathlib.Path(tempfile.mkdtemp(prefix="docshow-hard-"))
    try:
        print(f"== Documents made to be slow, beside ordinary ones (best of {RUNS}, wall time; "
              f"a key: one of {KEYS} Downs)")
        documents_table(docshow, work, sample)
        if shutil.which("ansilove"):
            print(f"== docshow shot against ansilove: {sample.name}'s first screen (best of {RUNS})")
            shot_table(docshow, work, sample)
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
