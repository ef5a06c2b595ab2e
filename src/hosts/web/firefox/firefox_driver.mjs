// Drives Debian's firefox-esr for browser_test.py, which has no WebDriver for Firefox to speak
// to (Debian has no geckodriver). puppeteer-core talks to Firefox over WebDriver BiDi and
// downloads no browser.
//
// Usage: node firefox_driver.mjs FIREFOX DOWNLOAD-FOLDER [PROFILE-FOLDER]
// A profile folder kept between runs makes Firefox start in about half the time of a new one.
// Reads one request a line on standard input, {"op": NAME, "arg": VALUE}, and answers each with
// one line on standard output, {"value": ...} or {"error": MESSAGE}. Key names are the DOM's
// (KeyboardEvent.key), typed as real key events.
import { mkdir } from "node:fs/promises";
import { createInterface } from "node:readline";
import puppeteer from "puppeteer-core";

const [firefox, downloads, profile] = process.argv.slice(2);
if (profile !== undefined) await mkdir(profile, { recursive: true });

const browser = await puppeteer.launch({
  browser: "firefox",
  executablePath: firefox,
  headless: true,
  userDataDir: profile,
  extraPrefsFirefox: {
    // What the page offers as a download is saved quietly, never asked about.
    "browser.download.folderList": 2,
    "browser.download.dir": downloads,
    "browser.download.useDownloadDir": true,
    "browser.download.always_ask_before_handling_new_types": false,
  },
});
const page = (await browser.pages())[0] ?? (await browser.newPage());
// The screen at twice its size fills this window exactly (see the screenshot test).
await page.setViewport({ width: 1280, height: 800, deviceScaleFactor: 1 });
page.on("pageerror", (error) => process.stderr.write("page error: " + error.message + "\n"));

const requests = {
  open: (url) => page.goto(url).then(() => null),
  // A JavaScript expression; a Promise is waited for.
  evaluate: (expression) => page.evaluate(expression),
  press: (key) => page.keyboard.press(key),
  down: (key) => page.keyboard.down(key),
  up: (key) => page.keyboard.up(key),
  click: (selector) => page.click(selector),
  // {width, height, scale}: the window's size in CSS pixels and device pixels per CSS pixel.
  viewport: ({ width, height, scale }) =>
    page.setViewport({ width, height, deviceScaleFactor: scale }).then(() => null),
  // {x, y, deltaY}: the wheel turned with the pointer at (x, y).
  wheel: ({ x, y, deltaY }) => page.mouse.move(x, y).then(() => page.mouse.wheel({ deltaY })),
  title: () => page.title(),
  screenshot: () => page.screenshot({ encoding: "base64" }),
};

const lines = createInterface({ input: process.stdin });
for await (const line of lines) {
  const { op, arg } = JSON.parse(line);
  let answer;
  try {
    const value = await requests[op](arg);
    answer = { value: value === undefined ? null : value };
  } catch (error) {
    answer = { error: String(error && error.message ? error.message : error) };
  }
  process.stdout.write(JSON.stringify(answer) + "\n");
}
await browser.close();
