#!/usr/bin/env python3
"""Bytes, start-up time and memory of `docshow view` against less, on the same 1,000-line text.

Usage: bench/terminal_output_bench.py path/to/docshow [RUNS]

Each program runs in a pseudo-terminal of 80x25 of its own (no emulator in between: the bytes are
what the program writes for the TERM it is given), once with TERM=tmux-256color (no bce, ech or
rep) and once with TERM=xterm-256color (bce, ech, rep). Measured: the bytes of a PgDn and of a
one-line Down after the first screen, the time from start to the first full screen (the median
of RUNS starts), and the peak resident memory (VmHWM). docshow's bytes are also set against the
floor: what the change of the emulated screen (from docshow play) costs at the least, counted as
below. less shows the text file itself, docshow its image; less's screen has no colours, so its
figures are a reference, not the floor.

The floor of a change: a one-line move is the terminal scroll (set the region, go to its edge,
one line feed or reverse index) and then the rows that still differ. Each row with changed cells
costs one cursor address; each run of changed cells costs its characters (UTF-8 bytes), plus an
SGR where the style differs from the one before it, plus a cursor step (4 bytes) or the cells in
between, whichever is less, from the run before. With bce the row's changed blank tail costs an
erase to the end of line (3 bytes).
"""
import os
import pty
import select
import signal
import statistics
import subprocess
import sys
import tempfile
import time

KEYS = {"PgDn": b"\x1b[6~", "Down": b"\x1b[B"}
ESC = b"\x1b"


def spawn(argv, term):
    pid, fd = pty.fork()
    if pid == 0:
        os.environ.update(TERM=term, LANG="C.UTF-8", LINES="25", COLUMNS="80", LESS="")
        os.environ.pop("COLORTERM", None)
        os.execvp(argv[0], argv)
    import fcntl, struct, termios
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    os.kill(pid, signal.SIGWINCH)
    return pid, fd


def read_until(fd, done, timeout=5.0):
    data = b""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        ready, _, _ = select.select([fd], [], [], 0.05)
        if ready:
            try:
                chunk = os.read(fd, 65536)
            except OSError:
                break
            if not chunk:
                break
            data += chunk
            if done(data):
                return data
    return data


def quiet_read(fd, settle=0.4):
    data = b""
    while True:
        ready, _, _ = select.select([fd], [], [], settle)
        if not ready:
            return data
        try:
            data += os.read(fd, 65536)
        except OSError:
            return data


def peak_kb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def measure(argv, term, first_screen_marker, runs):
    times = []
    for run in range(runs):
        start = time.monotonic()
        pid, fd = spawn(argv, term)
        read_until(fd, lambda d: first_screen_marker in d)
        times.append(time.monotonic() - start)
        if run < runs - 1:
            os.kill(pid, signal.SIGKILL)
            os.waitpid(pid, 0)
            os.close(fd)
    quiet_read(fd)
    sizes = {}
    for name in ("PgDn", "Down"):
        os.write(fd, KEYS[name])
        sizes[name] = len(quiet_read(fd))
    memory = peak_kb(pid)
    os.write(fd, b"q" if argv[0] == "less" else ESC)
    quiet_read(fd, 0.3)
    os.kill(pid, signal.SIGKILL)
    os.waitpid(pid, 0)
    os.close(fd)
    return statistics.median(times) * 1000, sizes, memory


def snapshot(docshow, image, keys):
    out = subprocess.run([docshow, "play", image, "--attrs", "--keys", keys], check=True,
                         capture_output=True, text=True).stdout.splitlines()
    return out[1:26], out[26:51]


def floor_bytes(before, after, bce):
    (rows0, attrs0), (rows1, attrs1) = before, after
    cells0 = [list(zip(r, [a[i:i + 2] for i in range(0, 160, 2)])) for r, a in zip(rows0, attrs0)]
    cells1 = [list(zip(r, [a[i:i + 2] for i in range(0, 160, 2)])) for r, a in zip(rows1, attrs1)]
    total = 0
    for shift in (1, -1):
        if all(cells1[r] == cells0[r + shift] for r in range(1, 24) if 1 <= r + shift <= 23
               and (r != 23 if shift == 1 else r != 1)):
            total += len("\x1b[2;24r\x1b[24;1H\n")
            cells0 = list(cells0)
            moved = [cells0[r + shift] if 1 <= r + shift <= 23 else None for r in range(25)]
            for r in range(1, 24):
                cells0[r] = moved[r] or [(" ", "--")] * 80
            break
    style = None
    for r in range(25):
        changed = [c for c in range(80) if cells0[r][c] != cells1[r][c]]
        if not changed:
            continue
        last = changed[-1]
        tail = 80
        if bce:
            while tail > 0 and cells1[r][tail - 1][0] == " " and \
                    cells1[r][tail - 1][1][0] == cells1[r][79][1][0]:
                tail -= 1
        total += len(f"\x1b[{r + 1};{changed[0] + 1}H")
        previous = changed[0]
        for c in changed:
            if bce and c >= tail and last - tail + 1 > 3:
                total += 3 + (0 if style == cells1[r][c][1] else 10)
                break
            if c > previous + 1:
                total += min(4, c - previous - 1)
            if cells1[r][c][1] != style:
                style = cells1[r][c][1]
                total += 10  # setaf + setab of 16 colours
            total += len(cells1[r][c][0].encode())
            previous = c
    return total


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    docshow = os.path.realpath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 9
    work = tempfile.mkdtemp()
    text = os.path.join(work, "long.txt")
    with open(text, "w") as f:
        words = "the quick brown fox jumps over a lazy dog while five wizards box".split()
        for line in range(1, 1001):
            picked = [words[(line * 7 + k * 3) % len(words)] for k in range(1 + line % 8)]
            f.write(f"Line {line}: {' '.join(picked)}.\n")
    image = os.path.join(work, "LONG.EXE")
    subprocess.run([docshow, "make", text, "-o", image], check=True, capture_output=True)
    first = snapshot(docshow, image, "")
    page = snapshot(docshow, image, "PgDn")
    line = snapshot(docshow, image, "PgDn Down")
    print(f"{'':26} {'first screen':>12} {'peak':>8} {'PgDn':>6} {'Down':>6}   floor PgDn, Down")
    for term, bce in (("tmux-256color", False), ("xterm-256color", True)):
        floors = (floor_bytes(first, page, bce), floor_bytes(page, line, bce))
        results = [
            ("docshow", measure([docshow, "view", image], term, b"Row=0001", runs)),
            ("less", measure(["less", text], term, b"Line 24:", runs)),
        ]
        for name, (ms, sizes, kb) in results:
            extra = ""
            if name == "docshow":
                extra = (f"   {floors[0]} B, {floors[1]} B"
                         f" ({sizes['PgDn'] / floors[0]:.2f}x, {sizes['Down'] / floors[1]:.2f}x)")
            print(f"{name + ' ' + term:26} {ms:9.1f} ms {kb / 1024:5.1f} MB "
                  f"{sizes['PgDn']:4} B {sizes['Down']:4} B{extra}")


if __name__ == "__main__":
    main()
