// The browser build in headless Chromium on 127.0.0.1: the autoplayer juggles through the
// page's address parameters and the page writes the same report as the desktop; progress
// written to the browser's storage is there again after a reload.
//
//   node web/test/browser-test.mjs SITE [--desktop JUGGLESTAGE] [--screenshots DIR]
//
// With --desktop, each act is also played by the desktop's headless run with the same
// arguments and the two reports must agree. With --screenshots, the menu, a level's
// description and an act are pictured at a phone's shape. Exits 0 when every check holds.
import { execFileSync } from "node:child_process";
import { accessSync, constants, mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { delimiter, join } from "node:path";
import { chromium } from "playwright-core";

import { startServer } from "../serve.mjs";

const ACTS = [
  { name: "3-ball cascade", query: { bot: "cascade", props: 3, seconds: 30, seed: 1, report: 1 } },
  { name: "5-ball cascade", query: { bot: "cascade", props: 5, seconds: 30, seed: 1, report: 1 } },
];
// Fingers on the practice act's touch zones, as fractions of the screen: the cross zones sit
// in the middle row of the two columns at the bottom.
const LEFT_CROSS = [0.19, 0.82];
const RIGHT_CROSS = [0.81, 0.82];
const PRESSES = [
  // A single prop starts in the hand whose zones are on the right of the screen (key J).
  { name: "1 prop, a finger on its hand's cross zone", props: 1, fingers: [RIGHT_CROSS], catches: 1 },
  { name: "2 props, two fingers at once on both cross zones", props: 2, fingers: [LEFT_CROSS, RIGHT_CROSS], catches: 2 },
  { name: "1 prop, a mouse click on its hand's cross zone", props: 1, click: RIGHT_CROSS, catches: 1 },
  { name: "1 prop, its hand's cross key", props: 1, key: "KeyJ", catches: 1 },
];
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
// The autoplayer's acts compare the simulation with the desktop's, which the pixel ratio does
// not touch; at the phone's shape but one pixel per point their 1800 frames render in a
// fraction of the time (the presses and pictures keep the phone's own ratio).
const ACT_SCREEN = { ...PHONE, deviceScaleFactor: 1 };
const PICTURES = [
  { file: "web-menu.png", query: { preserve: 1 }, settle: 3000 },
  { file: "web-description.png", query: { screen: "description", preserve: 1 }, settle: 3000 },
  { file: "web-act.png", query: { bot: "cascade", props: 5, seed: 1, preserve: 1 }, settle: 8000 },
];

function parseArguments(argv) {
  const options = { site: null, desktop: null, screenshots: null };
  for (let i = 0; i < argv.length; ++i) {
    if (argv[i] === "--desktop") options.desktop = argv[++i];
    else if (argv[i] === "--screenshots") options.screenshots = argv[++i];
    else if (!options.site) options.site = argv[i];
    else throw new Error(`unknown argument '${argv[i]}'`);
  }
  if (!options.site) throw new Error("usage: browser-test.mjs SITE [--desktop BIN] [--screenshots DIR]");
  return options;
}

// Chromium from $CHROMIUM or the PATH: players' browsers live in different places.
function findChromium() {
  const candidates = process.env.CHROMIUM ? [process.env.CHROMIUM] : [];
  for (const dir of (process.env.PATH || "").split(delimiter))
    for (const name of ["chromium", "chromium-browser", "google-chrome"]) candidates.push(join(dir, name));
  for (const candidate of candidates) {
    try {
      accessSync(candidate, constants.X_OK);
      return candidate;
    } catch {}
  }
  throw new Error("no Chromium found: install Debian's chromium or set CHROMIUM");
}

async function launch() {
  return chromium.launch({
    executablePath: findChromium(),
    headless: true,
    args: [
      "--disable-gpu", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
      "--disable-background-networking", "--disable-component-update", "--disable-sync",
      "--no-first-run", "--disable-quic",
    ],
  });
}

function address(base, query) {
  return base + "?" + new URLSearchParams(Object.entries(query).map(([k, v]) => [k, String(v)]));
}

// Opens the page and waits for the report: the page's element and the console's line.
async function playAct(context, base, query) {
  const page = await context.newPage();
  const lines = [];
  const problems = [];
  page.on("console", (m) => lines.push(m.text()));
  page.on("pageerror", (e) => problems.push(String(e)));
  await page.goto(address(base, query));
  await page.waitForFunction(() => document.getElementById("report").textContent.length > 0, null,
    { timeout: 240000, polling: 250 });
  const text = await page.locator("#report").textContent();
  await page.close();
  if (problems.length) throw new Error("page errors: " + problems.join("; "));
  return { report: JSON.parse(text), logged: lines.includes(text) };
}

function desktopReport(binary, query) {
  const args = ["--headless"];
  for (const [k, v] of Object.entries(query)) args.push(...(k === "report" ? ["--report"] : ["--" + k, String(v)]));
  const data = mkdtempSync(join(tmpdir(), "jugglestage-web-test-"));
  try {
    const out = execFileSync(binary, [...args, "--data-dir", data], { encoding: "utf8" });
    return JSON.parse(out.trim().split("\n").pop());
  } finally {
    rmSync(data, { recursive: true, force: true });
  }
}

// Practice on a phone: fingers, the mouse or a key press the zones once, and the props thrown
// must be caught by the other hands.
async function pressAct(context, base, press) {
  const page = await context.newPage();
  await page.goto(address(base, { practice: 1, props: press.props, seconds: 6, report: 1, seed: 1 }));
  await page.waitForFunction(() => document.getElementById("loading").style.display === "none", null, { timeout: 60000 });
  await page.waitForTimeout(1500);
  const { width, height } = PHONE.viewport;
  if (press.fingers) {
    const cdp = await context.newCDPSession(page);
    const touchPoints = press.fingers.map(([x, y], id) => ({ x: x * width, y: y * height, id }));
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints });
    await page.waitForTimeout(150);
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  } else if (press.click) {
    await page.mouse.click(press.click[0] * width, press.click[1] * height, { delay: 150 });
  } else {
    await page.keyboard.press(press.key, { delay: 150 });
  }
  await page.waitForFunction(() => document.getElementById("report").textContent.length > 0, null, { timeout: 120000 });
  const report = JSON.parse(await page.locator("#report").textContent());
  await page.close();
  return report;
}

// Files of the data folder as the page sees them, name -> bytes.
async function dataFolder(page) {
  await page.waitForFunction(() => window.Module && Module.dataMounted && typeof FS !== "undefined", null, { timeout: 60000 });
  return page.evaluate(() => {
    const out = {};
    for (const name of FS.readdir("/data")) {
      if (name === "." || name === "..") continue;
      const path = "/data/" + name;
      if (FS.isFile(FS.stat(path).mode)) out[name] = Array.from(FS.readFile(path)).join(",");
    }
    return out;
  });
}

async function main() {
  const options = parseArguments(process.argv.slice(2));
  const server = await startServer(options.site, "127.0.0.1", 0);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launch();
  const failures = [];
  let passed = 0;
  const check = (ok, what) => {
    console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
    if (ok) ++passed;
    else failures.push(what);
  };
  try {
    const actContext = await browser.newContext(ACT_SCREEN);
    for (const act of ACTS) {
      const { report, logged } = await playAct(actContext, base, act.query);
      console.log(`     ${act.name}: ${JSON.stringify(report)}`);
      check(["catches", "drops", "result", "tricks"].every((k) => k in report), `${act.name}: the report has catches, drops, result and tricks`);
      check(logged, `${act.name}: the report is also on the console`);
      check(report.drops === 0 && report.result === "running" && report.catches > 0, `${act.name}: holds for 30 s with no drop`);
      if (options.desktop) {
        const desktop = desktopReport(options.desktop, act.query);
        const same = ["catches", "drops", "result", "releases"].every((k) => desktop[k] === report[k]) &&
          JSON.stringify(desktop.tricks) === JSON.stringify(report.tricks);
        check(same, `${act.name}: the desktop's report is the same (${JSON.stringify(desktop)})`);
      }
    }
    await actContext.close();
    const context = await browser.newContext(PHONE);
    for (const press of PRESSES) {
      const report = await pressAct(context, base, press);
      check(report.catches >= press.catches && report.drops === 0,
        `${press.name}: ${press.catches} caught, none dropped (${JSON.stringify(report)})`);
    }
    // A bad parameter is a bad flag: one line on the page and the console, no game.
    const bad = await context.newPage();
    const errors = [];
    bad.on("console", (m) => errors.push(m.text()));
    await bad.goto(address(base, { props: 99 }));
    await bad.waitForFunction(() => document.getElementById("loading").classList.contains("failed"), null, { timeout: 60000 });
    const shown = await bad.locator("#status").textContent();
    await bad.close();
    const expected = "jugglestage: --props: expected a whole number from 1 to 14, got '99'";
    check(shown === expected && errors.includes(expected), `?props=99 is refused with the command line's message (${shown})`);

    // A run that ends saves as a phone's app does when it quits; a reload of the page must
    // find the same files in the browser's storage.
    const page = await context.newPage();
    await page.goto(address(base, { seconds: 2 }));
    await page.waitForFunction(() => window.Module && Module.finished === true, null, { timeout: 60000 });
    const before = await dataFolder(page);
    await page.goto(base);
    const after = await dataFolder(page);
    await page.close();
    const names = Object.keys(before);
    check(names.includes("version.dat") && names.some((n) => n.endsWith(".dat") && n !== "version.dat"),
      `the save and version files are in the browser's storage (${names.join(", ")})`);
    check(names.every((n) => after[n] === before[n]), "they are there again, unchanged, after a reload");
    await context.close();

    if (options.screenshots) {
      mkdirSync(options.screenshots, { recursive: true });
      const phone = await browser.newContext(PHONE);
      for (const picture of PICTURES) {
        const shot = await phone.newPage();
        await shot.goto(address(base, picture.query));
        await shot.waitForFunction(() => document.getElementById("loading").style.display === "none", null, { timeout: 60000 });
        await shot.waitForTimeout(picture.settle);
        await shot.screenshot({ path: join(options.screenshots, picture.file) });
        await shot.close();
        console.log(`     wrote ${join(options.screenshots, picture.file)}`);
      }
      await phone.close();
    }
  } finally {
    await browser.close();
    server.close();
  }
  console.log(`${passed} passed, ${failures.length} failed`);
  process.exit(failures.length ? 1 : 0);
}

main().catch((e) => {
  console.error("browser test: " + (e && e.stack ? e.stack : e));
  process.exit(1);
});
