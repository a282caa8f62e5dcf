// Drives the game's page in headless Chromium as a player would, for the page test and the
// page benchmark: the site served on a free port, the browser on a phone-sized touch screen
// (844 x 390 at pixel ratio 3), taps at the places the game says its objects are.
import { spawn, execFileSync } from "node:child_process";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const here = path.dirname(fileURLToPath(import.meta.url));

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
    } catch {}
  }
  throw new Error("no chromium on PATH (set CHROMIUM to the browser's path)");
}

// The server on a free port; resolves to its address.
function serve(site) {
  const server = spawn("python3", [path.join(here, "../../tools/web-serve.py"), site, "--port", "0"],
                       { stdio: ["ignore", "pipe", "inherit"] });
  return new Promise((resolve, reject) => {
    server.stdout.on("data", (d) => {
      const m = d.toString().match(/http:\/\/[0-9.]+:\d+\//);
      if (m) resolve({ server, url: m[0] });
    });
    server.on("exit", (code) => reject(new Error(`the server stopped (${code})`)));
  });
}

// The page at SITE_DIR opened in the browser (`search` is added to the address, e.g.
// "?quality=medium"); returns the page and the helpers that drive it. `close` ends both
// the browser and the server.
export async function openPage(site, search = "") {
  const { server, url } = await serve(site);
  const root = process.getuid?.() === 0;
  const browser = await chromium.launch({
    executablePath: findChromium(),
    // Chromium will not start as root inside its sandbox; a user keeps it.
    chromiumSandbox: !root,
    args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
           "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run"],
  });
  const close = async () => {
    await browser.close().catch(() => {});
    server.kill();
  };
  try {
    const context = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 3,
                                               hasTouch: true, isMobile: true });
    const page = await context.newPage();
    const log = [];
    page.on("console", (m) => log.push(m.text()));
    page.on("pageerror", (e) => log.push("page error: " + e.message));
    const cdp = await context.newCDPSession(page);
    const touch = (type, points) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });

    const query = (p) => page.evaluate((q) => {
      if (!window.Module || !Module.calledRun) return null;
      return JSON.parse(Module.ccall("saurhunt_web_query", "string", ["string"], [q]));
    }, p).catch(() => null);
    async function waitGone(p, seconds) {
      const end = Date.now() + seconds * 1000;
      while (Date.now() < end) {
        const o = await query(p);
        if (!o || !o.active) return;
        await page.waitForTimeout(100);
      }
      throw new Error(`${p} did not go within ${seconds} s`);
    }
    // Waits for an object to show; a full-screen ad on the way is closed as a player would.
    const adClose = "/TestAdOverlay/FullScreen/CloseButton";
    async function waitFor(p, seconds) {
      const end = Date.now() + seconds * 1000;
      while (Date.now() < end) {
        // An ad over the object is closed first: a tap meant for the object would land on it.
        const ad = p === adClose ? null : await query(adClose);
        if (ad && ad.active) {
          await tapAt(await centre(ad));
          continue;
        }
        const o = await query(p);
        if (o && o.active) return o;
        await page.waitForTimeout(100);
      }
      throw new Error(`${p} did not show within ${seconds} s; the page said:\n${log.slice(-15).join("\n")}`);
    }
    // The centre of a UI element in the page's CSS pixels (its rect is in drawable pixels, y up).
    async function centre(o) {
      const h = await page.evaluate(() => Module.canvas.height);
      const r = o.screenRect;
      return { x: (r.x + r.width / 2) / 3, y: (h - (r.y + r.height / 2)) / 3 };
    }
    // A finger held for a few frames, as a player's tap is.
    async function tapAt(c) {
      await touch("touchStart", [{ x: c.x, y: c.y, id: 0 }]);
      await page.waitForTimeout(120);
      await touch("touchEnd", []);
      await page.waitForTimeout(200);
    }
    const tap = async (p, seconds = 20) => tapAt(await centre(await waitFor(p, seconds)));
    // Taps `p` until `next` shows (a tap that landed on an ad coming up is tried again).
    async function tapInto(p, next, seconds = 30) {
      for (let i = 0; i < 5; i++) {
        await tap(p, seconds);
        try {
          return await waitFor(next, 4);
        } catch {}
      }
      return waitFor(next, seconds);
    }


    const status = () => page.evaluate(() => JSON.parse(Module.ccall("saurhunt_web_status", "string", [], [])));
    const frames = () => page.evaluate(() => Module.saurhuntFrames || 0);
    const open = () => page.goto(url + search);
    // Waits for the main menu, its loading cover lifted.
    async function mainMenu() {
      await waitFor("/MenuCanvas/PlayButton", 60);
      // The menu opens under its loading cover, which lifts after a moment of game time.
      await waitGone("/MenuCanvas/LoadingPanel", 30);
    }
    // From the main menu into level 1, past its how-to card.
    async function intoLevel1() {
      await tapInto("/MenuCanvas/PlayButton", "/SelectionCanvas/SelectButton");
      await tapInto("/SelectionCanvas/SelectButton", "/LevelCanvas/Grid/Level1/Button");
      // The first level opens on its how-to card.
      await tapInto("/LevelCanvas/Grid/Level1/Button", "/GameUI/HowToHunt/Box/HuntButton", 60);
      await tap("/GameUI/HowToHunt/Box/HuntButton");
    }
    return { page, log, touch, query, waitFor, waitGone, centre, tapAt, tap, tapInto, status, frames, open,
             mainMenu, intoLevel1, close };
  } catch (e) {
    await close();
    throw e;
  }
}
