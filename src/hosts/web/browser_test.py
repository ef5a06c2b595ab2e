#!/usr/bin/python3
"""The web page of docshow html in a headless browser, driven as a reader drives it.

Usage: browser_test.py [--browser chromium|firefox] [--firefox-profile FOLDER] DOCSHOW SAMPLE.txt

Chromium is driven through chromium-driver with selenium, Firefox (Debian's firefox-esr, which has
no WebDriver of its own in Debian) through puppeteer-core over WebDriver BiDi, from the small Node
program in firefox/. Both run the same tests. Each scene opens a fresh page from disk, types real
key events (each once the viewer waits for a key, as docshow play types them), and compares
window.docshow.snapshot() with what `docshow play --json` prints for the same keys. The sample's
first screen is checked in a screenshot against `docshow shot`, pixel by pixel and at known cells.
Without firefox-esr the Firefox run is skipped (exit code 77).
"""
import argparse
import base64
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

PARSER = argparse.ArgumentParser(description="The web page of docshow html in a browser.")
PARSER.add_argument("--browser", choices=["chromium", "firefox"], default="chromium")
PARSER.add_argument("--firefox-profile", metavar="FOLDER",
                    help="a Firefox profile kept between runs, which starts faster than a new one")
PARSER.add_argument("docshow", nargs="?", default="docshow")
PARSER.add_argument("sample", nargs="?", default="samples/tour.txt")
OPTIONS = PARSER.parse_args()
BROWSER = OPTIONS.browser
DOCSHOW = os.path.abspath(OPTIONS.docshow)
SAMPLE = os.path.abspath(OPTIONS.sample)
FIREFOX_DRIVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "firefox",
                              "firefox_driver.mjs")
SKIPPED = 77  # ctest's SKIP_RETURN_CODE for this test
IDLE_AFTER_READY = "window.docshow.ready.then(() => window.docshow.idle())"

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

# Key names of the player's script and the browser's names for them (KeyboardEvent.key).
DOM_KEYS = {
    "Esc": "Escape", "Enter": "Enter", "Up": "ArrowUp", "Down": "ArrowDown",
    "Left": "ArrowLeft", "Right": "ArrowRight", "PgUp": "PageUp", "PgDn": "PageDown",
    "Home": "Home", "End": "End", "Backspace": "Backspace", "Space": " ",
    **{"F%d" % n: "F%d" % n for n in range(1, 11)},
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


class Chromium:
    """Headless Chromium through chromium-driver."""

    def __init__(self, folder):
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service
        from selenium.webdriver.common.keys import Keys
        self.keys = {"Escape": Keys.ESCAPE, "Enter": Keys.ENTER, "ArrowUp": Keys.UP,
                     "ArrowDown": Keys.DOWN, "ArrowLeft": Keys.LEFT, "ArrowRight": Keys.RIGHT,
                     "PageUp": Keys.PAGE_UP, "PageDown": Keys.PAGE_DOWN, "Home": Keys.HOME,
                     "End": Keys.END, "Backspace": Keys.BACKSPACE, "Control": Keys.CONTROL,
                     **{"F%d" % n: getattr(Keys, "F%d" % n) for n in range(1, 11)}}
        options = webdriver.ChromeOptions()
        options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
        for argument in ("--headless=new", "--disable-gpu", "--window-size=1280,800",
                         "--allow-file-access-from-files"):
            options.add_argument(argument)
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        service = Service(shutil.which("chromedriver") or "/usr/bin/chromedriver")
        self.driver = webdriver.Chrome(service=service, options=options)
        self.driver.set_script_timeout(20)

    def open(self, url):
        self.driver.get(url)

    def evaluate(self, expression):
        """The value of a JavaScript expression, once a Promise it gives has resolved."""
        return self.driver.execute_async_script(
            "const done = arguments[arguments.length - 1]; Promise.resolve(%s).then(done);"
            % expression)

    def press(self, key, with_control=False):
        from selenium.webdriver.common.action_chains import ActionChains
        actions = ActionChains(self.driver)
        if with_control:
            actions.key_down(self.keys["Control"]).send_keys(key).key_up(self.keys["Control"])
        else:
            actions.send_keys(self.keys.get(key, key))
        actions.perform()

    def click(self, selector):
        self.driver.find_element("css selector", selector).click()

    def title(self):
        return self.driver.title

    def screenshot(self, url):
        """A PNG of the page at `url` once the viewer waits, in a window of 1280x800 CSS pixels
        of one device pixel each."""
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                    {"width": 1280, "height": 800, "deviceScaleFactor": 1,
                                     "mobile": False})
        try:
            self.open(url)
            self.evaluate(IDLE_AFTER_READY)
            return self.driver.get_screenshot_as_png()
        finally:
            self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

    def quit(self):
        self.driver.quit()


class Firefox:
    """Headless firefox-esr through firefox/firefox_driver.mjs (puppeteer-core), one request a
    line."""

    def __init__(self, folder):
        firefox = shutil.which("firefox-esr")
        modules = os.path.join(os.path.dirname(FIREFOX_DRIVER), "node_modules")
        if not os.path.isdir(modules):
            raise RuntimeError("puppeteer-core is not installed in %s: run scripts/setup"
                               % os.path.dirname(modules))
        downloads = os.path.join(folder, "downloads")
        os.mkdir(downloads)
        profile = [os.path.abspath(OPTIONS.firefox_profile)] if OPTIONS.firefox_profile else []
        self.driver = subprocess.Popen(["node", FIREFOX_DRIVER, firefox, downloads] + profile,
                                       stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def request(self, op, arg=None):
        self.driver.stdin.write(json.dumps({"op": op, "arg": arg}) + "\n")
        self.driver.stdin.flush()
        line = self.driver.stdout.readline()
        if not line:
            raise RuntimeError("the Firefox driver has stopped")
        answer = json.loads(line)
        if "error" in answer:
            raise RuntimeError("Firefox: %s: %s" % (op, answer["error"]))
        return answer["value"]

    def open(self, url):
        self.request("open", url)

    def evaluate(self, expression):
        return self.request("evaluate", expression)

    def press(self, key, with_control=False):
        if with_control:
            self.request("down", "Control")
            self.request("press", key)
            self.request("up", "Control")
        else:
            self.request("press", key)

    def click(self, selector):
        self.request("click", selector)

    def title(self):
        return self.request("title")

    def screenshot(self, url):
        """A PNG of the page at `url` once the viewer waits; the driver's window is 1280x800 CSS
        pixels of one device pixel each."""
        self.open(url)
        self.evaluate(IDLE_AFTER_READY)
        return base64.b64decode(self.request("screenshot"))

    def quit(self):
        self.driver.stdin.close()
        try:
            self.driver.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.driver.kill()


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
        cls.browser = (Firefox if BROWSER == "firefox" else Chromium)(cls.folder)

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        shutil.rmtree(cls.folder)

    def open(self, page):
        self.browser.open("file://" + page)
        self.wait("ready")

    def wait(self, what):
        """Waits for window.docshow.ready or for the viewer to be idle (see page.html)."""
        self.browser.evaluate("window.docshow.ready" if what == "ready" else
                              "window.docshow.idle()")

    def snapshot(self):
        return self.browser.evaluate("window.docshow.snapshot()")

    def notice(self):
        return self.browser.evaluate("document.getElementById('notice').innerText")

    def type(self, key):
        if key.startswith("Ctrl-"):
            self.browser.press(key[5:].lower(), with_control=True)
            return
        # One key at a time, each once the viewer waits, as the player types them.
        for k in key[1:-1] if key.startswith('"') else [DOM_KEYS.get(key, key.lower())]:
            self.browser.press(k)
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
                notice = self.notice()
                if name == "embedded command refused":
                    # The page says, outside the PC's screen, which command it refused.
                    self.assertIn("refused", notice)
                    self.assertIn("echo hi", notice)

    def test_the_page_title_is_the_documents(self):
        self.open(self.page)
        self.assertEqual(self.browser.title(), "A test & more")

    def test_the_write_prompt_offers_the_text_as_a_download(self):
        self.open(self.page)
        for key in ["T", '"OUT.TXT"', "Enter"]:
            self.type(key)
        self.wait("idle")
        downloads = self.browser.evaluate("window.docshow.downloads")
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
        self.browser.click("#notice button")
        self.wait("idle")
        self.assertEqual(self.snapshot(), first)

    def test_the_cursor_blinks_with_nothing_redrawn_between(self):
        self.open(self.page)
        # A running CSS animation would have the browser redraw the page at its frame rate.
        self.assertEqual(self.browser.evaluate("document.getAnimations().length"), 0)
        # The cursor's visibility, now and after each of its next two changes.
        seen = self.browser.evaluate("""new Promise((resolve) => {
            const cursor = document.getElementById("cursor");
            const seen = [getComputedStyle(cursor).visibility];
            const observer = new MutationObserver(() => {
              const now = getComputedStyle(cursor).visibility;
              if (now !== seen[seen.length - 1]) seen.push(now);
              if (seen.length === 3) { observer.disconnect(); resolve(seen); }
            });
            observer.observe(document.getElementById("screen"), { attributes: true });
          })""")
        self.assertIn(seen, (["visible", "hidden", "visible"], ["hidden", "visible", "hidden"]))

    def test_the_first_screen_looks_like_the_pcs(self):
        png = self.browser.screenshot("file://" + self.sample_page)
        seen = Image.open(io.BytesIO(png)).convert("RGB")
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
    if BROWSER == "firefox" and not shutil.which("firefox-esr"):
        print("firefox-esr is not installed (scripts/setup installs it): the page is not tested "
              "in Firefox")
        sys.exit(SKIPPED)
    unittest.main(argv=sys.argv[:1], verbosity=2)
