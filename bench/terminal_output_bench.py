#!/usr/bin/env python3
"""Bytes, start-up time and memory of `docshow view` against less, on the same 1,000-line text.

Usage: bench/terminal_output_bench.py path/to/docshow [RUNS]

Each program runs in a pseudo-terminal of 80x25 of its own, once with TERM=tmux-256color (no bce,
ech or rep) in a bare pty (no emulator in between: the bytes are what the program writes for the
TERM it is given), and once with TERM=xterm-256color (bce, ech, rep) with every byte shown in a
real xterm under Xvfb, which erases in the current colour. Measured: the bytes of a PgDn and of a
one-line Down after the first screen, and of that Down and nine more (as a reader scrolls on), the time from start to the first full screen (the median
of RUNS starts, and the CPU time the program took to it, user and system, which a busy machine
bends less; docshow and less start in turn, so that a change in the machine's load bends both
alike, and always in a bare pty with the row's TERM), and the peak resident memory (VmHWM). docshow's bytes are also set against the
floor: what the change of the emulated screen (from docshow play) costs at the least, counted as
below. less shows the text file itself, docshow its image; less's screen has no colours, so its
figures are a reference, not the floor.

In xterm, after the first screen, the PgDn and the Down, xterm dumps its screen (its HTML screen
dump) and every cell, character and colours, is checked against docshow play's snapshot after
the same keys. Without xterm and Xvfb (scripts/bench installs them) the second half runs in a
bare pty as the first does, and no screen is checked.

The floor of a change: a one-line move is the terminal scroll (set the region unless the move
before set it, go to its edge, one line feed or reverse index) and then the rows that still
differ. Each row with changed cells
costs one cursor address; each run of changed cells costs its characters (UTF-8 bytes), plus one
SGR of the colours that differ from the pen before it (their codes among the sixteen colours,
joined), plus a cursor step (4 bytes) or the cells in between, whichever is less, from the run
before. With bce the row's changed blank tail costs an
erase to the end of line (3 bytes).
"""
import os
import pty
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time


def terminal_keys(term):
    """What the terminal sends for PgDn and Down once a program has turned its keypad mode on, as
    both docshow and less do (Down is then ESC O B, which less takes and ESC [ B it does not)."""
    def key(name):
        return subprocess.run(["tput", "-T", term, name], check=True,
                              capture_output=True).stdout
    return {"PgDn": key("knp"), "Down": key("kcud1")}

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


def measure(argv, term, first_screen_marker, runs, shown=lambda data: None):
    """Starts argv RUNS times, then sends PgDn and Down to the last start. `shown` takes every
    byte the program writes (an emulator to show them in) and is called with None after the
    first screen and after each key, once the program has gone quiet."""
    keys = terminal_keys(term)
    times, cpu = [], []
    for run in range(runs):
        start = time.monotonic()
        pid, fd = spawn(argv, term)
        shown(read_until(fd, lambda d: first_screen_marker in d))
        times.append(time.monotonic() - start)
        if run < runs - 1:
            os.kill(pid, signal.SIGKILL)
            usage = os.wait4(pid, 0)[2]
            cpu.append(usage.ru_utime + usage.ru_stime)
            os.close(fd)
    shown(quiet_read(fd))
    shown(None)
    sizes = {}
    for name in ("PgDn", "Down"):
        os.write(fd, keys[name])
        data = quiet_read(fd)
        shown(data)
        shown(None)
        sizes[name] = len(data)
    # Nine Downs more, as a reader scrolls on: the scroll region is set by then.
    sizes["10 Downs"] = sizes["Down"]
    for _ in range(9):
        os.write(fd, keys["Down"])
        data = quiet_read(fd, 0.2)
        shown(data)
        sizes["10 Downs"] += len(data)
    memory = peak_kb(pid)
    os.write(fd, b"q" if argv[0] == "less" else ESC)
    quiet_read(fd, 0.3)
    os.kill(pid, signal.SIGKILL)
    os.waitpid(pid, 0)
    os.close(fd)
    return statistics.median(times) * 1000, sizes, memory, statistics.median(cpu or [0]) * 1000


def start_times(programs, term, runs):
    """The median time to the first screen and CPU time to it of each of `programs` (name, argv,
    marker), started in turn RUNS times each in a bare pty."""
    times = {name: ([], []) for name, _, _ in programs}
    for _ in range(runs):
        for name, argv, marker in programs:
            start = time.monotonic()
            pid, fd = spawn(argv, term)
            read_until(fd, lambda d: marker.encode() in d)
            times[name][0].append(time.monotonic() - start)
            os.kill(pid, signal.SIGKILL)
            usage = os.wait4(pid, 0)[2]
            times[name][1].append(usage.ru_utime + usage.ru_stime)
            os.close(fd)
    return {name: (statistics.median(wall) * 1000, statistics.median(cpu) * 1000)
            for name, (wall, cpu) in times.items()}


def snapshot(docshow, image, keys):
    out = subprocess.run([docshow, "play", image, "--attrs", "--keys", keys], check=True,
                         capture_output=True, text=True).stdout.splitlines()
    return out[1:26], out[26:51]


def sgr_bytes(before, after):
    """The bytes of one SGR that changes the colours of PC attribute `before` (two hex digits,
    or None where unknown) to those of `after`: each colour that differs, of the sixteen."""
    if before == after:
        return 0
    parameters = []
    for digit, normal, bright in ((1, 30, 90), (0, 40, 100)):  # foreground, background
        colour = int(after[digit], 16)
        if before is None or before[digit] != after[digit]:
            parameters.append(str(normal + colour if colour < 8 else bright + colour - 8))
    return len("\x1b[" + ";".join(parameters) + "m")


def floor_bytes(before, after, bce, region_set=False):
    (rows0, attrs0), (rows1, attrs1) = before, after
    cells0 = [list(zip(r, [a[i:i + 2] for i in range(0, 160, 2)])) for r, a in zip(rows0, attrs0)]
    cells1 = [list(zip(r, [a[i:i + 2] for i in range(0, 160, 2)])) for r, a in zip(rows1, attrs1)]
    total = 0
    for shift in (1, -1):
        if all(cells1[r] == cells0[r + shift] for r in range(1, 24) if 1 <= r + shift <= 23
               and (r != 23 if shift == 1 else r != 1)):
            total += len(("" if region_set else "\x1b[2;24r") + "\x1b[24;1H\n")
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
                total += 3 + sgr_bytes(style, cells1[r][c][1])
                break
            if c > previous + 1:
                total += min(4, c - previous - 1)
            if cells1[r][c][1] != style:
                total += sgr_bytes(style, cells1[r][c][1])
                style = cells1[r][c][1]
            total += len(cells1[r][c][0].encode())
            previous = c
    return total


# xterm's sixteen colours, set to values that tell them apart in its screen dump.
XTERM_COLOURS = ["#000000", "#aa0000", "#00aa00", "#aa5500", "#0000aa", "#aa00aa", "#00aaaa",
                 "#aaaaaa", "#555555", "#ff5555", "#55ff55", "#ffff55", "#5555ff", "#ff55ff",
                 "#55ffff", "#ffffff"]
# Its own foreground and background, which no cell of docshow's screen may show.
XTERM_DEFAULTS = ["#123456", "#654321"]


def relay(result_path, runs, marker, argv):
    """Runs inside xterm: measures argv as in a bare pty, showing every byte it writes in this
    xterm, and after the first screen and each key has xterm dump its screen (the dumps are
    xterm's HTML screen dumps, written to the current folder as dump-N.xhtml)."""
    import json
    import tty
    tty.setraw(0)  # the bytes go to xterm as they are
    import re
    dumps = []
    region = [b"\x1b[r"]  # the scroll region the program set last

    def shown(data):
        if data is not None:
            os.write(1, data)
            region[:] = re.findall(rb"\x1b\[(?:\d+;\d+)?r", data)[-1:] or region
            return
        before = set(os.listdir("."))
        # xterm dumps only the rows of the scroll region: the whole screen for the dump, then
        # the program's region and cursor again (a region homes the cursor; DECRC puts it back).
        os.write(1, b"\x1b7\x1b[r\x1b[10i" + region[0] + b"\x1b8")
        end = time.monotonic() + 10
        while time.monotonic() < end:
            new = [n for n in set(os.listdir(".")) - before if n.endswith(".xhtml")]
            if new:
                with open(new[0], "rb") as f:
                    if f.read().rstrip().endswith(b"</html>"):
                        name = f"dump-{len(dumps)}.xhtml"
                        os.rename(new[0], name)
                        dumps.append(name)
                        return
            time.sleep(0.02)

    ms, sizes, kb, cpu = measure(argv, "xterm-256color", marker.encode(), runs, shown)
    with open(result_path, "w") as f:
        json.dump({"ms": ms, "sizes": sizes, "kb": kb, "cpu": cpu, "dumps": dumps}, f)


def start_xvfb():
    """A virtual X display of its own; returns the server and the display's name."""
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24",
                               "-nolisten", "tcp"], pass_fds=[write],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            break
        number += chunk
    os.close(read)
    return server, ":" + number.decode().strip()


def in_xterm(display, folder, argv, marker, runs):
    import json
    result = os.path.join(folder, "result.json")
    resources = [f"*color{i}: {c}" for i, c in enumerate(XTERM_COLOURS)]
    resources += [f"*foreground: {XTERM_DEFAULTS[0]}", f"*background: {XTERM_DEFAULTS[1]}",
                  "*boldColors: false", "*colorBDMode: false", "*colorBLMode: false"]
    command = ["xterm", "-display", display, "-geometry", "80x25", "-u8"]
    for resource in resources:
        command += ["-xrm", resource]
    command += ["-e", sys.executable, os.path.realpath(__file__), "--relay", result, str(runs),
                marker, *argv]
    subprocess.run(command, cwd=folder, env=dict(os.environ, LANG="C.UTF-8"), timeout=300,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(result) as f:
        measured = json.load(f)
    dumps = [os.path.join(folder, name) for name in measured["dumps"]]
    return (measured["ms"], measured["sizes"], measured["kb"], measured["cpu"]), dumps


def dumped_cells(path):
    """The cells of an xterm HTML screen dump: rows of (character, foreground, background), the
    colours as indices of XTERM_COLOURS (-1 for xterm's defaults or any other colour)."""
    import html.parser
    import re
    palette = [tuple(int(c[i:i + 2], 16) for i in (1, 3, 5)) for c in XTERM_COLOURS]

    def index(text):
        match = re.match(r"rgb\(([\d.]+)%, ([\d.]+)%, ([\d.]+)%\)", text.strip())
        rgb = tuple(round(float(v) * 255 / 100) for v in match.groups())
        return palette.index(rgb) if rgb in palette else -1

    class Dump(html.parser.HTMLParser):
        def __init__(self):
            super().__init__()
            self.rows, self.style, self.inside = [], None, False

        def handle_starttag(self, tag, attrs):
            if tag == "pre":
                self.inside, self.rows = True, [[]]
            elif tag == "span" and self.inside:
                parts = [p.split(":", 1) for p in dict(attrs).get("style", "").split(";")]
                style = {key.strip(): value for key, value in (p for p in parts if len(p) == 2)}
                self.style = (index(style["color"]), index(style["background"]))

        def handle_endtag(self, tag):
            if tag == "pre":
                self.inside = False

        def handle_data(self, data):
            if not self.inside:
                return
            for character in data:
                if character == "\xa0":
                    character = " "  # how xterm dumps a cell that was erased, not written
                if character == "\n":
                    self.rows.append([])
                else:
                    self.rows[-1].append((character, *self.style))

    dump = Dump()
    with open(path, encoding="utf-8") as f:
        dump.feed(f.read())
    return [row for row in dump.rows if row][:25]


def terminal_colour(pc_colour):
    return [0, 4, 2, 6, 1, 5, 3, 7][pc_colour & 7] | (pc_colour & 8)


def screen_differences(cells, snapshot_rows):
    """Where xterm's screen is not the player's snapshot: the character of each cell, and its
    colours in 16 colours (a blank's foreground does not show, text in its own background is a
    blank). Returns a list of descriptions, empty where every cell matches."""
    rows, attributes = snapshot_rows
    wrong = []
    if len(cells) != 25:
        return [f"the dump has {len(cells)} rows"]
    for r in range(25):
        for c in range(80):
            attribute = int(attributes[r][2 * c:2 * c + 2], 16)
            want_fg, want_bg = terminal_colour(attribute & 15), terminal_colour(attribute >> 4 & 7)
            want = rows[r][c] if c < len(rows[r]) else " "
            if want_fg == want_bg:
                want = " "
            got, fg, bg = cells[r][c] if c < len(cells[r]) else ("?", -1, -1)
            if got != want or bg != want_bg or (want != " " and fg != want_fg):
                wrong.append(f"({r},{c}) shows {got!r} {fg}/{bg}, want {want!r} {want_fg}/{want_bg}")
    return wrong


def make_document(docshow, folder):
    """Makes the benchmark's 1,000-line document in `folder`: returns the text's and the image's
    paths (less reads the text, docshow the image)."""
    text = os.path.join(folder, "long.txt")
    with open(text, "w") as f:
        words = "the quick brown fox jumps over a lazy dog while five wizards box".split()
        for line in range(1, 1001):
            picked = [words[(line * 7 + k * 3) % len(words)] for k in range(1 + line % 8)]
            f.write(f"Line {line}: {' '.join(picked)}.\n")
    image = os.path.join(folder, "LONG.EXE")
    subprocess.run([docshow, "make", text, "-o", image], check=True, capture_output=True)
    return text, image


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "--relay":
        relay(sys.argv[2], int(sys.argv[3]), sys.argv[4], sys.argv[5:])
        return
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    docshow = os.path.realpath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 9
    work = tempfile.mkdtemp()
    text, image = make_document(docshow, work)
    first = snapshot(docshow, image, "")
    page = snapshot(docshow, image, "PgDn")
    line = snapshot(docshow, image, "PgDn Down")
    lines = [line] + [snapshot(docshow, image, "PgDn" + " Down" * k) for k in range(2, 11)]
    have_xterm = shutil.which("xterm") and shutil.which("Xvfb")
    if not have_xterm:
        print("(no xterm and Xvfb here: the bce half runs in a bare pty, and no screen is checked)")
    xvfb, display = start_xvfb() if have_xterm else (None, None)
    try:
        print(f"{'':26} {'first screen':>12} {'(CPU)':>8} {'peak':>8} {'PgDn':>6} {'Down':>6}"
              f" {'10 Downs':>8}   floor PgDn, Down, 10 Downs")
        checks = []
        for term, bce in (("tmux-256color", False), ("xterm-256color", True)):
            floors = (floor_bytes(first, page, bce), floor_bytes(page, line, bce),
                      floor_bytes(page, line, bce) +
                      sum(floor_bytes(a, b, bce, True) for a, b in zip(lines, lines[1:])))
            programs = [("docshow", [docshow, "view", image], "Row=0001"),
                        ("less", ["less", text], "Line 24:")]
            times = start_times(programs, term, runs)
            figures = {}
            for name, argv, marker in programs:
                ms, cpu = times[name]
                if bce and have_xterm:
                    # The bytes shown in xterm, which erases in the current colour.
                    folder = tempfile.mkdtemp(dir=work)
                    (_, sizes, kb, _), dumps = in_xterm(display, folder, argv, marker, 1)
                    if name == "docshow":
                        checks.append(dumps)
                    where = "xterm"
                else:
                    _, sizes, kb, _ = measure(argv, term, marker.encode(), 1)
                    where = term
                extra = ""
                if name == "docshow":
                    extra = (f"   {floors[0]} B, {floors[1]} B, {floors[2]} B ("
                             f"{sizes['PgDn'] / floors[0]:.2f}x, {sizes['Down'] / floors[1]:.2f}x,"
                             f" {sizes['10 Downs'] / floors[2]:.2f}x)")
                print(f"{name + ' ' + where:26} {ms:9.1f} ms {cpu:5.1f} ms {kb / 1024:5.1f} MB "
                      f"{sizes['PgDn']:4} B {sizes['Down']:4} B {sizes['10 Downs']:6} B{extra}",
                      flush=True)
                figures[name] = (ms, cpu, kb, sizes["PgDn"], sizes["Down"], sizes["10 Downs"])
            ratios = [d / l if l else float("nan")
                      for d, l in zip(figures["docshow"], figures["less"])]
            print(f"{'  docshow / less':26} {ratios[0]:9.2f}x {ratios[1]:6.2f}x {ratios[2]:6.2f}x "
                  f"{ratios[3]:5.2f}x {ratios[4]:5.2f}x {ratios[5]:7.2f}x", flush=True)
        for dumps in checks:
            if len(dumps) != 3:
                print(f"xterm's screen: {len(dumps)} of 3 screen dumps came back")
                continue
            for dump, shot, keys in zip(dumps, (first, page, line), ("first", "PgDn", "Down")):
                wrong = screen_differences(dumped_cells(dump), shot)
                print(f"xterm's screen after {keys}: "
                      + ("every cell as docshow play shows it" if not wrong
                         else f"{len(wrong)} cells differ: " + "; ".join(wrong[:3])))
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()


if __name__ == "__main__":
    main()
