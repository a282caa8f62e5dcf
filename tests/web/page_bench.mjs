// The page's figures (make bench-web): what a browser downloads, the time from opening the
// page to the main menu, and the frame rate in level 1 in headless Chromium (SwiftShader) on
// the phone-sized screen at the phone quality, standing and walking. Figures only: nothing
// here passes or fails on a time.
//
// Usage: node page_bench.mjs SITE_DIR. In the environment: WEB_BENCH_SECONDS (5) the length
// of each frame-rate measure, WEB_BENCH_LOADS (3) how many times the page is opened (the
// first on empty storage, then reloads), WEB_BENCH_QUALITY (low) the page's ?quality.
import { readdirSync, statSync, existsSync } from "node:fs";
import path from "node:path";
import { openPage } from "./page_driver.mjs";

const site = process.argv[2];
if (!site) throw new Error("usage: node page_bench.mjs SITE_DIR");
const seconds = Number(process.env.WEB_BENCH_SECONDS || 5);
const loads = Math.max(1, Number(process.env.WEB_BENCH_LOADS || 3));
const quality = process.env.WEB_BENCH_QUALITY || "low";

const row = (name, value, unit, note = "") => {
  console.log(`${name.padEnd(34)} ${String(value).padStart(10)} ${unit.padEnd(6)} ${note}`);
};
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor((xs.length - 1) / 2)];
const percentile = (xs, p) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(p * xs.length))];

console.log(`${"figure".padEnd(34)} ${"value".padStart(10)} unit`);
let raw = 0, brotli = 0, gzip = 0;
for (const name of readdirSync(site)) {
  if (name.endsWith(".br") || name.endsWith(".gz")) continue;
  const f = path.join(site, name);
  raw += statSync(f).size;
  brotli += existsSync(f + ".br") ? statSync(f + ".br").size : statSync(f).size;
  gzip += existsSync(f + ".gz") ? statSync(f + ".gz").size : statSync(f).size;
}
row("web/download/brotli", (brotli / 1024).toFixed(0), "KiB");
row("web/download/gzip", (gzip / 1024).toFixed(0), "KiB");
row("web/download/uncompressed", (raw / 1024).toFixed(0), "KiB");

const driver = await openPage(site, `?quality=${quality}`);
const { page, touch, centre, waitFor, mainMenu, intoLevel1, open } = driver;
// Game frames and the display's frame intervals over `s` seconds.
const sample = (s) => page.evaluate((span) => new Promise((done) => {
  const times = [];
  const f0 = Module.saurhuntFrames || 0;
  function tick(t) {
    times.push(t);
    if (t - times[0] < span * 1000) requestAnimationFrame(tick);
    else done({ frames: (Module.saurhuntFrames || 0) - f0, seconds: (t - times[0]) / 1000,
                gaps: times.slice(1).map((x, i) => x - times[i]) });
  }
  requestAnimationFrame(tick);
}), s);
function frameRows(name, m) {
  row(`web/level1/${name}/fps`, (m.frames / m.seconds).toFixed(1), "1/s", `${m.frames} frames in ${m.seconds.toFixed(2)} s`);
  row(`web/level1/${name}/frame_p50`, percentile(m.gaps, 0.5).toFixed(1), "ms");
  row(`web/level1/${name}/frame_p95`, percentile(m.gaps, 0.95).toFixed(1), "ms");
}
try {
  const menu = [];
  for (let i = 0; i < loads; i++) {
    const t = Date.now();
    if (i === 0) await open();
    else await page.reload();
    await mainMenu();
    menu.push((Date.now() - t) / 1000);
  }
  row("web/menu/first_open", menu[0].toFixed(2), "s", "empty storage");
  if (menu.length > 1)
    row("web/menu/reload", median(menu.slice(1)).toFixed(2), "s", `median of ${menu.length - 1}: ${menu.slice(1).map((x) => x.toFixed(2)).join(" ")}`);

  await intoLevel1();
  await page.waitForTimeout(1000);
  const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  console.log(`(level 1 at quality ${quality}, ${size[0]} x ${size[1]} drawable pixels)`);
  frameRows("standing", await sample(seconds));
  // Walking: the joystick held pushed up by one finger for the whole measure.
  const stick = await centre(await waitFor("/DinoHud/Joystick", 10));
  await touch("touchStart", [{ x: stick.x, y: stick.y, id: 0 }]);
  for (let dy = 10; dy <= 50; dy += 10) await touch("touchMove", [{ x: stick.x, y: stick.y - dy, id: 0 }]);
  frameRows("walking", await sample(seconds));
  await touch("touchEnd", []);
} finally {
  await driver.close();
}
