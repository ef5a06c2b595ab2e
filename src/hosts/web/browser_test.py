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
import functools
import http.server
import io
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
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

    def viewport(self, width, height, scale=1, mobile=False):
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                    {"width": width, "height": height,
                                     "deviceScaleFactor": scale, "mobile": mobile})
        self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                                    {"enabled": mobile, "maxTouchPoints": 1})

    def wheel(self, x, y, delta_y):
        self.cdp("Input.dispatchMouseEvent", {"type": "mouseWheel", "x": x, "y": y,
                                              "deltaX": 0, "deltaY": delta_y})

    def cdp(self, command, parameters=None):
        """A command of the DevTools protocol."""
        return self.driver.execute_cdp_cmd(command, parameters or {})

    def screenshot(self):
        return self.driver.get_screenshot_as_png()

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

    def viewport(self, width, height, scale=1, mobile=False):
        self.request("viewport", {"width": width, "height": height, "scale": scale})

    def wheel(self, x, y, delta_y):
        self.request("wheel", {"x": x, "y": y, "deltaY": delta_y})

    cdp = None  # no DevTools protocol: what needs it is tested in Chromium

    def screenshot(self):
        return base64.b64decode(self.request("screenshot"))

    def quit(self):
        self.driver.stdin.close()
        try:
            self.driver.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.driver.kill()


# The window most tests read in: the screen at twice its size with the panel below it.
WINDOW = (1280, 900)

# Keys dispatched as keydown events in each of the viewer's waits, and whether the page keeps
# them from the browser (prevents their default): (key, code, modifiers, kept), modifiers a
# string of "c" (Ctrl), "a" (Alt), "s" (Shift). In each group, the keys that change the wait
# come last.
KEPT_KEYS = {
    "commands": ([], [
        ("F11", "F11", "", False), ("F12", "F12", "", False), ("I", "KeyI", "cs", False),
        ("r", "KeyR", "c", False), ("l", "KeyL", "c", False), ("d", "KeyD", "a", False),
        ("ArrowLeft", "ArrowLeft", "a", False), ("p", "KeyP", "c", False),
        ("PageDown", "PageDown", "c", False), ("-", "Minus", "c", False),
        ("f", "KeyF", "c", False), ("Tab", "Tab", "", False), ("Tab", "Tab", "s", False),
        ("x", "KeyX", "", False),
        ("PageDown", "PageDown", "", True), ("ArrowUp", "ArrowUp", "", True),
        ("F1", "F1", "", True), ("Home", "Home", "", True), ("s", "KeyS", "", True),
        ("s", "KeyS", "", True), ("f", "KeyF", "", True)]),
    "a prompt": (["F"], [
        ("F12", "F12", "", False), ("r", "KeyR", "c", False), ("PageDown", "PageDown", "", False),
        ("a", "KeyA", "", True), ("Tab", "Tab", "", True), ("Backspace", "Backspace", "", True),
        ("ArrowLeft", "ArrowLeft", "", True), ("Escape", "Escape", "", True)]),
    "press any key": (["F2"], [
        ("F12", "F12", "", False), ("Tab", "Tab", "", False), ("l", "KeyL", "c", False),
        ("x", "KeyX", "", True)]),
}

# Touch gestures on the screen and the keys they stand for: (name, keys before, gesture, keys).
# A gesture is ("swipe", rows, steps) (rows > 0 upwards, slowly, in steps), ("fling", rows) or
# ("sideways", columns) (> 0 leftwards).
SWIPES = [
    ("a slow swipe up of three rows", [], ("swipe", 3, 3), ["Down", "Down", "Down"]),
    ("a slow swipe down of two rows", ["PgDn"], ("swipe", -2, 2), ["Up", "Up"]),
    ("a fling up", [], ("fling", 4), ["PgDn"]),
    ("a fling down", ["PgDn", "PgDn"], ("fling", -4), ["PgUp"]),
    ("a swipe of half the screen", [], ("swipe", 13, 6), ["PgDn"]),
    ("a swipe leftwards", [], ("sideways", 10), ["Right"]),
]

# Key bar buttons (by their key) and the keys they type.
KEY_BAR = [
    ("PageDown", ["PgDn"]), ("ArrowDown", ["Down"]), ("End", ["End"]), ("F2", ["F2"]),
    ("ArrowRight", ["Right"]),
]

# The entry field of each prompt, opened from the key bar: (prompt, keys before, the key bar's
# key, the field's label, typed into the field, then Enter?, the keys the PC gets).
FIELD_PROMPTS = [
    ("find", [], "f", "Enter string:", "needle", True, ["F", "Home", '"needle"', "Enter"]),
    ("goto line", [], "n", "Enter line number:", "12", True, ["N", "Home", '"12"', "Enter"]),
    ("write", [], "t",
     "If you want to write to a file enter the file name. If you want to print the file enter "
     "LPT1 or LPT2 ENTER:", "OUT.TXT", False, ["T", "Home", '"OUT.TXT"']),
    ("press any key", ["F2"], None, "Press any key to continue.......", "x", False,
     ["F2", "x"]),
]

# (window width, height, device pixels per CSS pixel, a phone?) and the screen's width in device
# pixels: a whole multiple of 640 where the window holds 640 CSS pixels, else the window's width.
SCALES = [
    ((1920, 1080, 1, False), 1280), ((1536, 864, 1.25, False), 1280),
    ((1280, 900, 2, False), 2560), ((1000, 700, 1, False), 640), ((500, 800, 1, False), 500),
    ((390, 844, 3, True), 1170),
]


def modifier_flags(modifiers):
    return {"ctrlKey": "c" in modifiers, "altKey": "a" in modifiers, "shiftKey": "s" in modifiers}


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class Server(threading.Thread):
    """The test's folder over HTTP on a port of localhost, for pages in frames."""

    def __init__(self, folder):
        super().__init__(daemon=True)
        handler = functools.partial(QuietHandler, directory=folder)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_address[1]

    def run(self):
        self.httpd.serve_forever()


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
        cls.server = Server(cls.folder)
        cls.server.start()
        cls.browser = (Firefox if BROWSER == "firefox" else Chromium)(cls.folder)

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.server.httpd.shutdown()
        shutil.rmtree(cls.folder)

    def open(self, page, window=WINDOW, scale=1, mobile=False):
        self.browser.viewport(window[0], window[1], scale, mobile)
        self.browser.open(page if "://" in page else "file://" + page)
        self.wait("ready")

    def wait(self, what):
        """Waits for window.docshow.ready or for the viewer to be idle (see page.html)."""
        self.browser.evaluate("window.docshow.ready" if what == "ready" else
                              "window.docshow.idle()")

    def snapshot(self):
        return self.browser.evaluate("window.docshow.snapshot()")

    def notice(self):
        return self.browser.evaluate("document.getElementById('notices').innerText")

    def rect(self, selector):
        return self.browser.evaluate(
            "(() => { const r = document.querySelector(%s).getBoundingClientRect(); "
            "return [r.left, r.top, r.width, r.height]; })()" % json.dumps(selector))

    def type(self, key):
        if key.startswith("Ctrl-"):
            self.browser.press(key[5:].lower(), with_control=True)
            return
        # One key at a time, each once the viewer waits, as the player types them.
        for k in key[1:-1] if key.startswith('"') else [DOM_KEYS.get(key, key.lower())]:
            self.browser.press(k)
            self.wait("idle")

    def chromium_only(self, what):
        if self.browser.cdp is None:
            self.skipTest(what + " are tested through the DevTools protocol, in Chromium")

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

    def test_the_screen_is_drawn_again_only_when_it_changed(self):
        self.open(self.page)
        self.type("End")
        # Scrolling at the last page waits out tick after tick with nothing to move.
        self.type("Ctrl-S")
        time.sleep(0.3)
        before = self.browser.evaluate("window.docshow.shows")
        time.sleep(1.0)
        self.assertEqual(self.browser.evaluate("window.docshow.shows"), before)
        self.type("Up")
        self.assertGreater(self.browser.evaluate("window.docshow.shows"), before)

    def test_after_the_end_the_page_starts_again_at_the_top_or_where_the_reader_was(self):
        self.open(self.page)
        first = self.snapshot()
        self.type("Esc")
        self.wait("idle")
        self.assertEqual(self.snapshot()["state"], "ended")
        self.assertEqual(self.browser.evaluate(
            "document.querySelectorAll(\"[data-kind='ended'] button:not(.dismiss)\").length"), 1)
        self.browser.click("[data-kind='ended'] button")
        self.wait("ready")
        self.wait("idle")
        self.assertEqual(self.snapshot(), first)
        # Further down and to the right, the first button goes back there.
        for key in ["Down", "Down", "Down", "Right"]:
            self.type(key)
        there = self.snapshot()
        self.type("Esc")
        self.wait("idle")
        self.assertIn("Start again at line 4, column 21", self.notice())
        self.browser.click("[data-kind='ended'] button")
        self.wait("idle")
        self.assertEqual(self.snapshot()["rows"], there["rows"])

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
        self.open(self.sample_page)
        self.wait("idle")
        left, top, width, height = self.rect("#screen")
        self.assertEqual((width, height), (1280, 800))  # twice its size
        seen = Image.open(io.BytesIO(self.browser.screenshot())).convert("RGB")
        shot_path = os.path.join(self.folder, "tour.png")
        subprocess.run([DOCSHOW, "shot", self.sample_image, "-o", shot_path], check=True)
        shot = Image.open(shot_path).convert("RGB")
        left, top = int(left), int(top)
        # Known cells, at (row, pixel x, pixel y in the cell): the title bar's grey, the blue text
        # area, the yellow corner of the box (its outer line runs along y 6, from x 2 of column 2),
        # the black 'F' of the status line (its stem at x 1, from y 2 to 11).
        known = {(0, 0, 8): (170, 170, 170), (1, 0, 8): (0, 0, 170),
                 (2, 2 * 8 + 2, 6): (255, 255, 85), (2, 2 * 8 + 2, 5): (0, 0, 170),
                 (24, 1, 8): (0, 0, 0), (24, 4, 8): (170, 170, 170)}
        for (row, x, dy), colour in known.items():
            y = row * 16 + dy
            self.assertEqual(shot.getpixel((x, y)), colour, (row, x))
            self.assertEqual(seen.getpixel((left + 2 * x + 1, top + 2 * y + 1)), colour, (row, x))
        # Every pixel but those of the blinking cursor's cell (24, 79).
        wrong = [(x, y) for y in range(400) for x in range(640)
                 if not (y >= 24 * 16 and x >= 79 * 8)
                 and seen.getpixel((left + 2 * x + 1, top + 2 * y + 1)) != shot.getpixel((x, y))]
        self.assertEqual(wrong[:5], [])

    def test_the_screen_is_an_integer_multiple_of_its_pixels_whenever_it_can_be(self):
        for (width, height, scale, phone), device_width in SCALES:
            with self.subTest(window=(width, height, scale, phone)):
                if phone and self.browser.cdp is None:
                    continue  # a phone's viewport is the DevTools protocol's
                self.open(self.page, (width, height), scale, mobile=phone)
                left, top, shown_width, shown_height = self.rect("#screen")
                self.assertAlmostEqual(shown_width * scale, device_width, delta=0.01)
                self.assertAlmostEqual(shown_height * 640, shown_width * 400, delta=0.01)
                self.assertLessEqual(left + shown_width, width + 0.01)
                self.assertLessEqual(top + shown_height, height + 0.01)

    def test_notices_stand_beside_or_below_the_screen_and_go_when_dismissed(self):
        for window in [(1920, 960), (1280, 900), (390, 844), (844, 390)]:
            with self.subTest(window=window):
                self.open(self.page, window)
                for key in ["F2", "Down"]:
                    self.type(key)
                notice = self.rect("[data-kind='refused']")
                screen = self.rect("#screen")
                apart = (notice[0] >= screen[0] + screen[2] or notice[1] >= screen[1] + screen[3])
                self.assertTrue(apart, (notice, screen))
                self.assertLessEqual(notice[1] + notice[3], window[1] + 1)
                self.browser.click("[data-kind='refused'] button.dismiss")
                self.assertEqual(self.browser.evaluate(
                    "document.querySelectorAll(\"[data-kind='refused']\").length"), 0)

    def test_the_hint_goes_once_the_reader_has_pressed_a_key(self):
        self.open(self.page)
        hint = "click or press a key to read; Esc ends the document"
        shown = "document.getElementById('hint').hidden ? '' : " \
                "document.getElementById('hint').textContent"
        self.assertEqual(self.browser.evaluate(shown), hint)
        self.type("Down")
        self.assertEqual(self.browser.evaluate(shown), "")
        # The key bar stays on request where the window has room to spare.
        self.assertFalse(self.browser.evaluate("document.getElementById('keys-toggle').hidden"))

    def test_the_browser_keeps_its_keys_and_the_viewer_its_own(self):
        for wait, (before, cases) in KEPT_KEYS.items():
            self.open(self.page)
            for key in before:
                self.type(key)
            for key, code, modifiers, kept in cases:
                with self.subTest(wait=wait, key=key, modifiers=modifiers):
                    event = dict(key=key, code=code, bubbles=True, cancelable=True,
                                 **modifier_flags(modifiers))
                    prevented = self.browser.evaluate(
                        "!document.activeElement.dispatchEvent(new KeyboardEvent('keydown', %s))"
                        % json.dumps(event))
                    self.wait("idle")
                    self.assertEqual(prevented, kept)
                if not kept and wait == "commands":
                    # What the browser gets, the viewer does not.
                    self.assertEqual(self.snapshot(), play(self.image, before, self.folder))

    def test_the_rows_are_text_to_select_copy_and_find(self):
        self.open(self.page)
        expected = play(self.image, [], self.folder)["rows"]
        # Each row's text ends in a line feed, so that a selection of rows is one line a row.
        rows = self.browser.evaluate(
            "Array.from(document.getElementById('text').children, (row) => row.textContent)")
        self.assertEqual(rows, [row + "\n" for row in expected])
        # A selection of the text area's rows gives their text.
        selected = self.browser.evaluate("""(() => {
            const rows = document.getElementById('text').children;
            const range = document.createRange();
            range.setStart(rows[1].firstChild, 0);
            range.setEnd(rows[4].firstChild, rows[4].textContent.length - 1);
            getSelection().removeAllRanges();
            getSelection().addRange(range);
            return getSelection().toString();
          })()""")
        self.assertEqual(selected.replace("\r\n", "\n").split("\n"), expected[1:5])
        # The browser's find finds what the screen shows.
        self.assertTrue(self.browser.evaluate(
            "getSelection().removeAllRanges() || window.find('needle in the hay')"))
        self.assertEqual(self.browser.evaluate(
            "getSelection().anchorNode.parentNode.parentNode.id"), "text")
        # Each character stands over its cell.
        left, top, width, height = self.rect("#screen")
        for row, column in [(1, 0), (3, 40), (3, 79), (24, 70)]:
            box = self.browser.evaluate("""(() => {
                const node = document.getElementById('text').children[%d].firstChild;
                const range = document.createRange();
                range.setStart(node, %d);
                range.setEnd(node, %d);
                const r = range.getBoundingClientRect();
                return [r.left, r.top, r.width];
              })()""" % (row, column, column + 1))
            self.assertAlmostEqual(box[0], left + column * width / 80, delta=1.5)
            self.assertAlmostEqual(box[2], width / 80, delta=1)
            self.assertAlmostEqual(box[1], top + row * height / 25, delta=height / 25 / 2)

    def test_the_key_bar_types_the_viewers_keys(self):
        for button, keys in KEY_BAR:
            with self.subTest(button):
                self.open(self.page)
                self.browser.click("#keys-toggle")
                self.browser.click("#keybar button[data-key='%s']" % button)
                self.wait("idle")
                self.assertEqual(self.snapshot(), play(self.image, keys, self.folder))

    def test_each_prompt_has_a_labelled_field_that_types_into_it(self):
        for name, before, bar_key, label, typed, enter, keys in FIELD_PROMPTS:
            with self.subTest(name):
                self.open(self.page)
                self.browser.click("#keys-toggle")
                for key in before:
                    self.type(key)
                if bar_key is not None:
                    self.browser.click("#keybar button[data-key='%s']" % bar_key)
                    self.wait("idle")
                field = self.browser.evaluate("""(() => {
                    const entry = document.getElementById('entry');
                    return [entry.labels[0].textContent, document.activeElement === entry,
                            document.getElementById('prompt').hidden];
                  })()""")
                self.assertEqual(field, [label, True, False])
                for k in typed:
                    self.browser.press(k)
                    self.wait("idle")
                if enter:
                    self.browser.press("Enter")
                    self.wait("idle")
                self.assertEqual(self.snapshot(), play(self.image, keys, self.folder))

    def test_a_prompt_key_the_viewer_drops_leaves_no_field(self):
        # ~/P locks the keyboard down to F1-F10 and Esc: Find is dropped.
        text = os.path.join(self.folder, "locked.txt")
        with open(text, "w") as f:
            f.write("~/PLocked\nSecond line\n")
        image = os.path.join(self.folder, "LOCKED.EXE")
        page = os.path.join(self.folder, "locked.html")
        for command in (["make", text, "-o", image], ["html", image, "-o", page]):
            subprocess.run([DOCSHOW] + command, check=True)
        self.open(page)
        self.browser.click("#keys-toggle")
        self.browser.click("#keybar button[data-key='f']")
        self.wait("idle")
        self.assertTrue(self.browser.evaluate("document.getElementById('prompt').hidden"))
        self.assertEqual(self.snapshot(), play(image, ["F"], self.folder))

    def test_the_wheel_moves_a_line_per_rows_height(self):
        self.open(self.page)
        left, top, width, height = self.rect("#screen")
        self.browser.wheel(left + width / 2, top + height / 2, 3 * height / 25)
        time.sleep(0.2)
        self.wait("idle")
        self.assertEqual(self.snapshot(), play(self.image, ["Down"] * 3, self.folder))

    def test_touch_moves_the_screen_as_the_keys_do(self):
        self.chromium_only("Touch gestures")
        for name, before, gesture, keys in SWIPES:
            with self.subTest(name):
                self.open(self.page, (390, 844), 3, mobile=True)
                for key in before:
                    self.type(key)
                left, top, width, height = self.rect("#screen")
                self.swipe(left + width / 2, top + height / 2, width / 80, height / 25, gesture)
                self.wait("idle")
                self.assertEqual(self.snapshot(), play(self.image, before + keys, self.folder))

    def test_a_tap_in_a_prompt_gives_the_field_the_focus(self):
        self.chromium_only("Touch gestures")
        self.open(self.page, (390, 844), 3, mobile=True)
        self.type("F")
        self.browser.evaluate("document.getElementById('screen').focus()")
        left, top, width, height = self.rect("#screen")
        for event in ("touchStart", "touchEnd"):
            self.browser.cdp("Input.dispatchTouchEvent",
                             {"type": event, "touchPoints": [{"x": left + width / 2,
                                                              "y": top + height / 2}]
                              if event == "touchStart" else []})
        time.sleep(0.2)  # no mouse events after it take the focus away
        self.assertEqual(self.browser.evaluate("document.activeElement.id"), "entry")

    def swipe(self, x, y, cell_width, cell_height, gesture):
        """Touch events with the times they would have: the events' own timestamps, so that a
        busy machine does not turn a fling into a slow swipe."""
        kind, amount = gesture[0], gesture[1]
        at = [time.time()]

        def touch(event, points, after_ms=0):
            at[0] += after_ms / 1000
            self.browser.cdp("Input.dispatchTouchEvent",
                             {"type": event, "timestamp": at[0],
                              "touchPoints": [{"x": px, "y": py} for px, py in points]})
        touch("touchStart", [(x, y)])
        if kind == "sideways":
            touch("touchMove", [(x - amount * cell_width, y)], 100)
            touch("touchEnd", [], 100)
        elif kind == "fling":
            for step in range(1, 4):
                touch("touchMove", [(x, y - amount * cell_height * step / 3)], 16)
            touch("touchEnd", [], 16)
        else:
            steps = gesture[2]
            for step in range(1, steps + 1):
                touch("touchMove", [(x, y - amount * cell_height * step / steps)], 80)
            touch("touchEnd", [], 150)  # held still before it is let go: no fling

    def test_the_accessibility_tree_holds_the_rows_the_place_and_the_prompts(self):
        self.chromium_only("Accessibility trees")
        self.open(self.page)
        rows = play(self.image, [], self.folder)["rows"]

        def tree():
            nodes = self.browser.cdp("Accessibility.getFullAXTree")["nodes"]
            return [(n.get("role", {}).get("value"), n.get("name", {}).get("value", ""))
                    for n in nodes if not n.get("ignored")]
        nodes = tree()
        self.assertIn(("region", "A test & more"), nodes)
        texts = [name for role, name in nodes if role == "StaticText"]
        for row in (1, 2, 4):
            self.assertIn(rows[row].rstrip(), [t.rstrip() for t in texts], row)
        live = "document.getElementById('position')"
        self.assertEqual(self.browser.evaluate(live + ".getAttribute('aria-live')"), "polite")
        self.assertEqual(self.browser.evaluate(live + ".textContent"), "Row 1, Col 1")
        self.type("Down")
        self.assertEqual(self.browser.evaluate(live + ".textContent"), "Row 2, Col 1")
        self.type("F")
        self.assertIn(("textbox", "Enter string:"), tree())

    def test_a_page_in_a_frame_leaves_the_focus_where_it_is(self):
        with open(os.path.join(self.folder, "host.html"), "w") as f:
            f.write('<!DOCTYPE html><input id="typed" autofocus>'
                    '<iframe id="frame" src="doc.html" width="700" height="520"></iframe>')
        self.browser.viewport(*WINDOW)
        self.browser.open(self.server.url + "host.html")
        self.browser.evaluate("document.getElementById('typed').focus()")
        self.browser.evaluate("new Promise((resolve) => { const frame = "
                              "document.getElementById('frame'); const look = () => "
                              "frame.contentWindow.docshow ? "
                              "frame.contentWindow.docshow.ready.then(resolve) : "
                              "setTimeout(look, 20); look(); })")
        self.assertEqual(self.browser.evaluate("document.activeElement.id"), "typed")
        self.assertEqual(self.browser.evaluate("document.getElementById('frame').contentDocument"
                                               ".getElementById('hint').textContent"),
                         "click to read")
        for k in "abc":
            self.browser.press(k)
        self.assertEqual(self.browser.evaluate("document.getElementById('typed').value"), "abc")

    def test_without_webassembly_the_page_says_why(self):
        with open(self.page) as f:
            page = f.read()
        variants = {
            "no WebAssembly": "<script>delete window.WebAssembly;</script>",
            "a policy that forbids it": '<meta http-equiv="Content-Security-Policy" '
                                        "content=\"script-src 'unsafe-inline'\">",
        }
        for name, head in variants.items():
            with self.subTest(name):
                path = os.path.join(self.folder, "variant.html")
                with open(path, "w") as f:
                    f.write(page.replace("<head>", "<head>" + head, 1))
                self.browser.viewport(*WINDOW)
                self.browser.open("file://" + path)
                message = self.browser.evaluate("""new Promise((resolve) => {
                    const look = () => {
                      const m = document.querySelector('p.message[role=alert]');
                      if (m) resolve(m.textContent); else setTimeout(look, 20);
                    };
                    look();
                  })""")
                self.assertIn("cannot run here", message)

    def test_without_scripts_the_page_says_so(self):
        self.chromium_only("Pages without scripts")
        self.browser.viewport(*WINDOW)
        self.browser.cdp("Emulation.setScriptExecutionDisabled", {"value": True})
        try:
            self.browser.open("file://" + self.page)
            text = self.browser.driver.find_element("tag name", "body").text
        finally:
            self.browser.cdp("Emulation.setScriptExecutionDisabled", {"value": False})
        self.assertIn("allow JavaScript", text.replace("\n", " "))


if __name__ == "__main__":
    if BROWSER == "firefox" and not shutil.which("firefox-esr"):
        print("firefox-esr is not installed (scripts/setup installs it): the page is not tested "
              "in Firefox")
        sys.exit(SKIPPED)
    unittest.main(argv=sys.argv[:1], verbosity=2)
