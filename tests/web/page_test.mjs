// The page in headless Chromium on a phone-sized screen (844 x 390 at pixel ratio 3, touch):
// the main menu after a loading bar that counted both downloads; the settings screen and
// its controls page by taps, the text size, colours and sound cues set on their rows;
// every write acknowledged by the browser's storage and a reload that finds the saved
// progress and the settings; then from the main menu into level 1 by taps (closing the
// full-screen ads on the way), the joystick dragged by one finger while a second one
// touches the screen, and the dinosaur seen to move (its place and the picture); the tab
// hidden (game time and sound stop) and shown (both go on); the settings from the pause
// screen; the phone turned upright. Prints the time to the main menu and the frame rate in the level.
//
// Usage: node page_test.mjs SITE_DIR [SHOTS_DIR]; CHROMIUM picks the browser (default: the
// chromium on PATH).
import { mkdtempSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { openPage } from "./page_driver.mjs";

const site = process.argv[2];
const shots = process.argv[3] || mkdtempSync(path.join(tmpdir(), "saurhunt-web-"));
if (!site) throw new Error("usage: node page_test.mjs SITE_DIR [SHOTS_DIR]");

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? "ok" : "FAILED"}: ${what}`);
  if (!ok) failures++;
}

const driver = await openPage(site);
const { page, log, touch, query, waitFor, waitGone, centre, tapAt, tap, tapInto, status, frames, open, mainMenu,
        intoLevel1 } = driver;
try {
  // A tap at a fraction of a slider's width, on its middle line.
  async function tapSlider(p, fraction) {
    const o = await waitFor(p, 10);
    const c = await centre(o);
    await tapAt({ x: (o.screenRect.x + o.screenRect.width * fraction) / 3, y: c.y });
  }
  const text = async (p) => (await query(p))?.text;
  // Waits for every write so far to be acknowledged by the browser's storage.
  const synced = () => page.evaluate(async () => {
    const s = Module.saurhuntSaves;
    for (let i = 0; i < 100 && (s.busy || s.stored < s.asked); i++) await new Promise((r) => setTimeout(r, 50));
    return { asked: s.asked, stored: s.stored };
  });
  // The tab hidden or shown as the browser does it (headless Chromium has no other tab to
  // switch to): the document's state changed, then its event.
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  const rows = "/MenuCanvas/GameSettings/Box";
  const openSettings = async () => {
    await tapInto("/MenuCanvas/SettingsButton", "/MenuCanvas/SettingPanel/Box/MoreButton");
    await tapInto("/MenuCanvas/SettingPanel/Box/MoreButton", `${rows}/textSize/Slider`);
  };
  // BACK on the settings screen, then on the panel it was opened from.
  const closeSettings = async () => {
    await tap(`${rows}/BackButton`);
    await waitGone("/MenuCanvas/GameSettings", 5);
    await tap("/MenuCanvas/SettingPanel/Box/BackButton");
    await waitGone("/MenuCanvas/SettingPanel", 5);
  };

  const opened = Date.now();
  await open();
  await mainMenu();
  console.log(`web: main menu ready ${((Date.now() - opened) / 1000).toFixed(2)} s after opening the page`);
  await page.screenshot({ path: path.join(shots, "menu.png") });
  const loaded = await page.evaluate(() => Module.saurhuntLoad);
  check(loaded.wasm === 1 && loaded.data === 1 && loaded.wasmBytes > 0,
        `the loading bar counted the program's download (${loaded.wasmBytes} bytes) and the data's`);

  // The settings screen and its controls page by taps; text size, colours and sound cues
  // changed on their rows.
  await openSettings();
  // The page sets no quality of its own: the row shows the setting (AUTO, low in a browser).
  check((await text(`${rows}/quality/Value`)) === "AUTO", `the quality row says AUTO (${await text(`${rows}/quality/Value`)})`);
  await tapSlider(`${rows}/quality/Slider`, 0.36);
  await tapSlider(`${rows}/textSize/Slider`, 0.97);
  await tapSlider(`${rows}/palette/Slider`, 0.97);
  await tapSlider(`${rows}/soundCues/Slider`, 0.5);
  const chosen = { quality: "LOW", textSize: "200 %", palette: "HIGH-CONTRAST", soundCues: "ON" };
  for (const [row, words] of Object.entries(chosen))
    check((await text(`${rows}/${row}/Value`)) === words, `the ${row} row says ${words} after a tap (${await text(`${rows}/${row}/Value`)})`);
  await page.screenshot({ path: path.join(shots, "settings.png") });
  await tapInto(`${rows}/ControlsButton`, "/MenuCanvas/GameSettings/Controls/ResetButton");
  check(!(await query(`${rows}/ControlsButton`))?.active, "CONTROLS turned to the controls page");
  // A key cell tapped waits for a key; tapped again (a phone has no Escape) it keeps its key.
  const forwardKey = "/MenuCanvas/GameSettings/Controls/forward/Key";
  const keyBefore = await text(`${forwardKey}/Label`);
  await tap(forwardKey);
  const waiting = await text(`${forwardKey}/Label`);
  await page.screenshot({ path: path.join(shots, "controls.png") });
  await tap(forwardKey);
  const keyAfter = await text(`${forwardKey}/Label`);
  check(waiting === "PRESS A KEY" && keyAfter === keyBefore,
        `a tapped key cell waited for a key (${waiting}) and a second tap kept it (${keyBefore} -> ${keyAfter})`);
  await tapInto("/MenuCanvas/GameSettings/Controls/BackButton", `${rows}/BackButton`);
  await closeSettings();

  // Every commit acknowledged by the browser's storage, then a reload: the first-run
  // defaults must not be written again, and the settings are as they were left.
  const saves = await synced();
  check(saves.asked > 0 && saves.stored === saves.asked,
        `every write was acknowledged by the browser's storage (${saves.stored} of ${saves.asked})`);
  check(log.includes("Init Prefs"), "the first run wrote the first-run defaults");
  log.length = 0;
  await page.reload();
  await mainMenu();
  check(!log.includes("Init Prefs") && !log.some((l) => l.includes("damaged")),
        "after a reload the saved progress was there (no first-run defaults, nothing damaged)");
  const kept = await page.evaluate(() => JSON.parse(FS.readFile("/save/settings.json", { encoding: "utf8" })).settings);
  check(kept.quality === "low" && kept.textSize === 200 && kept.palette === "high-contrast" && kept.soundCues === "on",
        `after a reload settings.json in the browser's storage holds the settings (${JSON.stringify(kept)})`);
  await page.screenshot({ path: path.join(shots, "menu-after-reload.png") });
  await openSettings();
  for (const [row, words] of Object.entries(chosen))
    check((await text(`${rows}/${row}/Value`)) === words, `after a reload the ${row} row still says ${words}`);
  await closeSettings();

  await intoLevel1();
  await page.waitForTimeout(1500);
  const before = (await query("/Dilo")).position;
  const shotBefore = await page.screenshot({ path: path.join(shots, "level1-before.png") });

  // One finger holds the joystick pushed up while a second lands on the right half and
  // lifts: the stick must keep its own finger.
  const stick = await centre(await waitFor("/DinoHud/Joystick", 10));
  const f0 = (dy) => ({ x: stick.x, y: stick.y - dy, id: 0 });
  const f1 = { x: 640, y: 200, id: 1 };
  await touch("touchStart", [f0(0)]);
  for (let dy = 10; dy <= 50; dy += 10) {
    await touch("touchMove", [f0(dy)]);
    await page.waitForTimeout(30);
  }
  await touch("touchStart", [f0(50), f1]);
  await page.waitForTimeout(200);
  await touch("touchEnd", [f0(50)]);
  const frames0 = await frames();
  const t0 = Date.now();
  await page.waitForTimeout(2500);
  const after = (await query("/Dilo")).position;
  const shotAfter = await page.screenshot({ path: path.join(shots, "level1-after.png") });
  await touch("touchEnd", []);
  const fps = ((await frames()) - frames0) / ((Date.now() - t0) / 1000);

  const moved = Math.hypot(after[0] - before[0], after[2] - before[2]);
  check(moved > 1, `the joystick moved the dinosaur ${moved.toFixed(2)} units`);
  const changed = await page.evaluate(async ([a, b]) => {
    const load = (d) => new Promise((ok) => { const i = new Image(); i.onload = () => ok(i); i.src = d; });
    const [ia, ib] = await Promise.all([load(a), load(b)]);
    const c = document.createElement("canvas");
    c.width = ia.width; c.height = ia.height;
    const g = c.getContext("2d");
    g.drawImage(ia, 0, 0); const pa = g.getImageData(0, 0, c.width, c.height).data;
    g.drawImage(ib, 0, 0); const pb = g.getImageData(0, 0, c.width, c.height).data;
    let n = 0;
    for (let i = 0; i < pa.length; i += 4)
      if (Math.abs(pa[i] - pb[i]) + Math.abs(pa[i + 1] - pb[i + 1]) + Math.abs(pa[i + 2] - pb[i + 2]) > 48) n++;
    return n / (pa.length / 4);
  }, ["data:image/png;base64," + shotBefore.toString("base64"), "data:image/png;base64," + shotAfter.toString("base64")]);
  check(changed > 0.05, `the picture changed as it moved (${(100 * changed).toFixed(1)}% of the pixels)`);

  // The tab hidden: no frame runs, game time stops and the sound is held; shown again,
  // both go on, and the time it was hidden is not counted as game time.
  const sound = await page.evaluate(() => Module.saurhuntSound());
  const shown0 = await status();
  await setHidden(true);
  const hidden0 = await status();
  await page.waitForTimeout(1000);
  const hidden1 = await status();
  const heldSound = await page.evaluate(() => Module.saurhuntSound());
  check(hidden1.hidden && hidden1.time === hidden0.time && hidden1.frame === hidden0.frame && hidden0.time >= shown0.time,
        `while the tab was hidden game time stood at ${hidden1.time.toFixed(3)} s (frame ${hidden1.frame})`);
  check(sound.length > 0 && !heldSound.includes("running"),
        `while the tab was hidden the sound was held (${sound.join(",")} -> ${heldSound.join(",")})`);
  const shownAt = Date.now();
  await setHidden(false);
  await page.waitForTimeout(500);
  const shown1 = await status();
  const wall = (Date.now() - shownAt) / 1000;
  const resumedSound = await page.evaluate(() => Module.saurhuntSound());
  check(!shown1.hidden && shown1.frame > hidden1.frame && shown1.time > hidden1.time && shown1.time - hidden1.time <= wall + 0.02,
        `shown again the game went on: ${(shown1.time - hidden1.time).toFixed(3)} s of game time in ${wall.toFixed(3)} s`);
  check(JSON.stringify(resumedSound) === JSON.stringify(sound), `shown again the sound went on (${resumedSound.join(",")})`);

  // The settings in a level: PAUSE, SETTINGS, the sound cues turned off on their row, BACK to
  // the pause screen and RESUME; the change is in the browser's storage.
  const inLevel = "/GameUI/GameSettings/Box";
  await tapInto("/GameUI/InPlay/PauseButton", "/GameUI/Pause/Box/SettingsButton");
  await tapInto("/GameUI/Pause/Box/SettingsButton", `${inLevel}/soundCues/Slider`);
  await tapSlider(`${inLevel}/soundCues/Slider`, 0.97);
  check((await text(`${inLevel}/soundCues/Value`)) === "OFF", "in the level the sound cues row says OFF after a tap");
  await page.screenshot({ path: path.join(shots, "level1-settings.png") });
  await tapInto(`${inLevel}/BackButton`, "/GameUI/Pause/Box/ResumeButton");
  await tapInto("/GameUI/Pause/Box/ResumeButton", "/GameUI/InPlay/PauseButton");
  await synced();
  const inLevelKept = await page.evaluate(() => JSON.parse(FS.readFile("/save/settings.json", { encoding: "utf8" })).settings);
  check(inLevelKept.soundCues === "off", `the level's settings change is in the browser's storage (soundCues ${inLevelKept.soundCues})`);

  // The phone turned upright: the canvas follows at the pixel ratio and the HUD's controls
  // stay on the screen.
  await page.setViewportSize({ width: 390, height: 844 });
  await page.waitForTimeout(600);
  const upright = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  const inside = async (p) => {
    const r = (await waitFor(p, 5)).screenRect;
    return r.x >= 0 && r.y >= 0 && r.x + r.width <= upright[0] + 0.5 && r.y + r.height <= upright[1] + 0.5;
  };
  const stickIn = await inside("/DinoHud/Joystick"), pauseIn = await inside("/GameUI/InPlay/PauseButton");
  await page.screenshot({ path: path.join(shots, "level1-upright.png") });
  check(upright[0] === 1170 && upright[1] === 2532 && stickIn && pauseIn,
        `turned upright the canvas is ${upright.join(" x ")} and the joystick and pause button are on it`);
  if (fps > 0) console.log(`web: ${fps.toFixed(1)} frames a second in level 1 (SwiftShader, quality low, 2532x1170)`);
} catch (e) {
  console.log("FAILED: " + e.message);
  await page.screenshot({ path: path.join(shots, "failure.png") }).catch(() => {});
  failures++;
} finally {
  await driver.close();
}
console.log(`web page: ${failures ? "failed" : "passed"} (screenshots in ${shots})`);
process.exit(failures ? 1 : 0);
