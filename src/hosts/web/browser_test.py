#!/usr/bin/python3
"""The web page of docshow html in headless Chromium, driven as a reader drives it.

Usage: browser_test.py DOCSHOW SAMPLE.txt

Each scene opens a fresh page from disk, types real key events through WebDriver (each once the
viewer waits for a key, as docshow play types them), and compares window.docshow.snapshot() with
what `docshow play --json` prints for the same keys. The sample's first screen is checked in a
screenshot against `docshow shot`, pixel by pixel and at known cells.
"""
import io
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from PIL import Image
from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

DOCSHOW = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else "docshow"
SAMPLE = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else "samples/tour.txt"

# A small document with something for every scene: colours, labels, a long line, a word to find
# twice, a command that the browser refuses, and enough lines to page.
DOCUMENT = "\n".join(
    ["~1EFirst line in yellow~1F, then white",
     "~#1Label one is here",
     "A long line: " + "0123456789" * 12,
     "needle in the hay",
     "~4Ered background~1F and back"]
    + ["Line %d of the filler" % n for n in range(6, 40)]
    + ["~#2Label two: a needle again", "~/X{echo hi}after the command", "The end"]) + "\n"

# Key names of the player's script and the keys that WebDriver types for them.
WEB_KEYS = {
    "Esc": Keys.ESCAPE, "Enter": Keys.ENTER, "Up": Keys.UP, "Down": Keys.DOWN,
    "Left": Keys.LEFT, "Right": Keys.RIGHT, "PgUp": Keys.PAGE_UP, "PgDn": Keys.PAGE_DOWN,
    "Home": Keys.HOME, "End": Keys.END, "Backspace": Keys.BACKSPACE, "Space": " ",
    **{"F%d" % n: getattr(Keys, "F%d" % n) for n in range(1, 11)},
}

# (name, keys): a key is a script name above, a "quoted" text typed key by key, or Ctrl-X.
SCENES = [
    ("first screen", []),
    ("movement", ["PgDn", "Down", "Down", "Right", "PgUp", "Up", "End", "Left", "Home"]),
    ("colours and labels", ["F2", "F1", "F1"]),
    ("find and continue", ["F", '"NEEDLE"', "Enter", "C"]),
    ("goto line", ["N", '"12"', "Enter"]),
    ("goto line, edited", ["N", '"129"', "Backspace", "Enter"]),
    ("write prompt", ["T", '"OUT.TXT"']),
    ("write prompt, cancelled", ["T", '"X"', "Esc"]),
    ("embedded command refused", ["F2", "Down"]),
    ("Esc ends the program", ["Esc"]),
]


def play(image, keys, folder):
    """The last snapshot of docshow play for `keys`, run in `folder`."""
    script = " ".join(keys)
    result = subprocess.run([DOCSHOW, "play", image, "--no-commands", "--json", "--keys", script],
                            cwd=folder, check=True, capture_output=True, text=True)
    return json.loads(result.stdout.strip().splitlines()[-1])


class BrowserTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="docshow_browser_")
        text = os.path.join(cls.folder, "doc.txt")
        with open(text, "w") as f:
            f.write(DOCUMENT)
        cls.image = os.path.join(cls.folder, "DOC.EXE")
        cls.page = os.path.join(cls.folder, "doc.html")
        cls.sample_image = os.path.join(cls.folder, "TOUR.EXE")
        cls.sample_page = os.path.join(cls.folder, "tour.html")
        for command in (["make", text, "-o", cls.image, "--title", "A test & more"],
                        ["html", cls.image, "-o", cls.page],
                        ["make", SAMPLE, "-o", cls.sample_image],
                        ["html", cls.sample_image, "-o", cls.sample_page]):
            subprocess.run([DOCSHOW] + command, check=True)
        options = webdriver.ChromeOptions()
        options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
        for argument in ("--headless=new", "--disable-gpu", "--window-size=1280,800",
                         "--allow-file-access-from-files"):
            options.add_argument(argument)
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        service = Service(shutil.which("chromedriver") or "/usr/bin/chromedriver")
        cls.browser = webdriver.Chrome(service=service, options=options)
        cls.browser.set_script_timeout(20)

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        shutil.rmtree(cls.folder)

    def open(self, page):
        self.browser.get("file://" + page)
        self.wait("ready")

    def wait(self, what):
        """Waits for window.docshow.ready or for the viewer to be idle (see page.html)."""
        promise = "window.docshow.ready" if what == "ready" else "window.docshow.idle()"
        self.browser.execute_async_script(
            "const done = arguments[arguments.length - 1]; %s.then(() => done(true));" % promise)

    def snapshot(self):
        return self.browser.execute_script("return window.docshow.snapshot();")

    def type(self, key):
        if key.startswith('"'):
            text = key[1:-1]
        elif key.startswith("Ctrl-"):
            ActionChains(self.browser).key_down(Keys.CONTROL).send_keys(key[5:].lower()) \
                .key_up(Keys.CONTROL).perform()
            return
        else:
            text = WEB_KEYS.get(key, key.lower())
        # One key at a time, each once the viewer waits, as the player types them.
        for k in text if key.startswith('"') else [text]:
            ActionChains(self.browser).send_keys(k).perform()
            self.wait("idle")

    def test_scenes_show_what_the_player_shows(self):
        for name, keys in SCENES:
            with self.subTest(name):
                self.open(self.page)
                for key in keys:
                    self.type(key)
                self.wait("idle")
                expected = play(self.image, keys, self.folder)
                self.assertEqual(self.snapshot(), expected)
                notice = self.browser.find_element("id", "notice").text
                if name == "embedded command refused":
                    # The page says, outside the PC's screen, which command it refused.
                    self.assertIn("refused", notice)
                    self.assertIn("echo hi", notice)

    def test_the_page_title_is_the_documents(self):
        self.open(self.page)
        self.assertEqual(self.browser.title, "A test & more")

    def test_the_write_prompt_offers_the_text_as_a_download(self):
        self.open(self.page)
        for key in ["T", '"OUT.TXT"', "Enter"]:
            self.type(key)
        self.wait("idle")
        downloads = self.browser.execute_script("return window.docshow.downloads;")
        play(self.image, ["T", '"OUT.TXT"', "Enter"], self.folder)
        with open(os.path.join(self.folder, "OUT.TXT"), "rb") as f:
            written = f.read()
        self.assertEqual([(d["name"], bytes(d["bytes"])) for d in downloads],
                         [("OUT.TXT", written)])

    def test_automatic_scrolling_moves_the_text_in_real_time(self):
        self.open(self.page)
        self.type("Ctrl-S")
        time.sleep(1.5)  # a step every 8 ticks of 55 ms: three or more steps
        self.type("Up")  # stops the scroll, shows the Row, and goes one line up
        shown = self.snapshot()
        row = int(shown["rows"][24][67:71])
        self.assertGreater(row, 1)
        # What does not depend on the timing: the title, the help line, and the text at that row.
        expected = play(self.image, ["N", '"%d"' % row, "Enter"], self.folder)
        self.assertEqual(shown["rows"][0], expected["rows"][0])
        self.assertEqual(shown["rows"][24][:60], expected["rows"][24][:60])
        self.assertEqual(shown["rows"][1:24], expected["rows"][1:24])
        self.assertEqual(shown["state"], "waiting")

    def test_after_the_end_the_page_starts_again(self):
        self.open(self.page)
        first = self.snapshot()
        self.type("Esc")
        self.wait("idle")
        self.assertEqual(self.snapshot()["state"], "ended")
        self.browser.find_element("css selector", "#notice button").click()
        self.wait("idle")
        self.assertEqual(self.snapshot(), first)

    def test_the_first_screen_looks_like_the_pcs(self):
        self.browser.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                     {"width": 1280, "height": 800, "deviceScaleFactor": 1,
                                      "mobile": False})
        try:
            self.open(self.sample_page)
            self.wait("idle")
            seen = Image.open(io.BytesIO(self.browser.get_screenshot_as_png())).convert("RGB")
        finally:
            self.browser.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
        shot_path = os.path.join(self.folder, "tour.png")
        subprocess.run([DOCSHOW, "shot", self.sample_image, "-o", shot_path], check=True)
        shot = Image.open(shot_path).convert("RGB")
        self.assertEqual(seen.size, (1280, 800))  # the screen at twice its size, filling it
        # Known cells, at (row, pixel x, pixel y in the cell): the title bar's grey, the blue text
        # area, the yellow corner of the box (its outer line runs along y 6, from x 2 of column 2),
        # the black 'F' of the status line (its stem at x 1, from y 2 to 11).
        known = {(0, 0, 8): (170, 170, 170), (1, 0, 8): (0, 0, 170),
                 (2, 2 * 8 + 2, 6): (255, 255, 85), (2, 2 * 8 + 2, 5): (0, 0, 170),
                 (24, 1, 8): (0, 0, 0), (24, 4, 8): (170, 170, 170)}
        for (row, x, dy), colour in known.items():
            y = row * 16 + dy
            self.assertEqual(shot.getpixel((x, y)), colour, (row, x))
            self.assertEqual(seen.getpixel((2 * x + 1, 2 * y + 1)), colour, (row, x))
        # Every pixel but those of the blinking cursor's cell (24, 79).
        wrong = [(x, y) for y in range(400) for x in range(640)
                 if not (y >= 24 * 16 and x >= 79 * 8)
                 and seen.getpixel((2 * x + 1, 2 * y + 1)) != shot.getpixel((x, y))]
        self.assertEqual(wrong[:5], [])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
