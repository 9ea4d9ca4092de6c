// The browser build played in headless Chromium as on a phone: a portrait viewport with touch,
// the site served from this machine only (127.0.0.1; any other address is refused and fails the
// run). Each check prints "ok" or "FAILED" with what it saw; the last line is "N passed, N failed".
//   node tools/web/browser-test.mjs --site FOLDER --browser PATH   (TIDERUN_DRIVER: puppeteer-core's folder)
import { createRequire } from 'node:module';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { spawnSync } from 'node:child_process';
import zlib from 'node:zlib';

const require = createRequire(path.join(process.env.TIDERUN_DRIVER, 'node_modules') + '/');
const puppeteer = require('puppeteer-core');

const args = Object.fromEntries(process.argv.slice(2).reduce((pairs, arg, i, all) =>
  (arg.startsWith('--') ? [...pairs, [arg.slice(2), all[i + 1]]] : pairs), []));
const site = path.resolve(args.site ?? 'build-web/site');

const kinds = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.json': 'application/json', '.webmanifest': 'application/manifest+json',
  '.png': 'image/png', '.svg': 'image/svg+xml', '.css': 'text/css' };

// The size of the site's files named by their paths, as they are and compressed as a host would.
function siteBytes(paths) {
  let bytes = 0;
  let compressed = 0;
  for (const name of new Set(paths)) {
    const file = path.join(site, name === '/' ? 'index.html' : name);
    if (!fs.existsSync(file)) continue;
    const body = fs.readFileSync(file);
    bytes += body.length;
    compressed += zlib.gzipSync(body, { level: 9 }).length;
  }
  return { bytes, compressed };
}

// The site as any static host serves it.
function serve() {
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    const file = path.join(site, decodeURIComponent(url.pathname === '/' ? '/index.html' : url.pathname));
    if (!file.startsWith(site) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    const body = fs.readFileSync(file);
    response.writeHead(200, { 'Content-Type': kinds[path.extname(file)] ?? 'application/octet-stream',
      'Cache-Control': 'no-cache' });
    response.end(body);
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

let passed = 0;
let failed = 0;
function check(what, ok, saw = '') {
  if (ok) passed++; else failed++;
  console.log(`${ok ? 'ok' : 'FAILED'}: ${what}${saw ? ` (${saw})` : ''}`);
  return ok;
}

const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

async function probe(page, entityPath = '') {
  return page.evaluate(p => {
    if (!window.Module || !Module.calledRun) return {};
    return JSON.parse(Module.ccall('tiderun_probe', 'string', ['string'], [p]));
  }, entityPath);
}

// Waits until `holds(answer)` for the probe of `entityPath`, at most `ms`; the last answer.
async function waitFor(page, entityPath, holds, ms) {
  const until = Date.now() + ms;
  let answer = {};
  while (Date.now() < until) {
    answer = await probe(page, entityPath);
    if (holds(answer)) return answer;
    await sleep(50);
  }
  return answer;
}

// Where a point of the game's window is on the page.
async function pagePoint(page, answer) {
  const box = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const r = canvas.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height,
      windowWidth: Module.tiderunWindow?.width ?? r.width, windowHeight: Module.tiderunWindow?.height ?? r.height };
  });
  return { x: box.left + answer.windowX * box.width / box.windowWidth,
    y: box.top + answer.windowY * box.height / box.windowHeight };
}

// Taps the middle of a shown UI element once it is shown.
async function tap(page, entityPath, ms = 10000) {
  const answer = await waitFor(page, entityPath, a => a.shown && a.windowX !== undefined, ms);
  if (!check(`${entityPath} is shown to be tapped`, answer.shown && answer.windowX !== undefined, JSON.stringify(answer)))
    return false;
  const point = await pagePoint(page, answer);
  await page.touchscreen.tap(point.x, point.y);
  return true;
}

async function frameStats(page, reset) {
  return page.evaluate(r => JSON.parse(Module.ccall('tiderun_frame_stats', 'string', ['number'], [r])), reset ? 1 : 0);
}

async function reportSwitches(page, what) {
  const all = await frameStats(page, false);
  console.log(`measured (${what}): longest frame at a scene switch ${all.longestSwitchMs.toFixed(1)} ms ` +
    `(into ${all.longestSwitchTo}); longest frame after the first ${all.longestAfterFirstMs.toFixed(1)} ms ` +
    `(${all.longestAfterFirstIn})`);
}

// Plays for four seconds (holding and letting go, or tapping to jump) and reports the main
// thread's time inside the game's frame function meanwhile.
async function measurePlay(page, what, hold) {
  await sleep(1000);
  await frameStats(page, true);
  const view = page.viewport();
  for (let i = 0; i < 4; i++) {
    if (hold) {
      await page.touchscreen.touchStart(view.width / 2, view.height / 2);
      await sleep(500);
      await page.touchscreen.touchEnd();
      await sleep(500);
    } else {
      await page.touchscreen.tap(view.width / 2, view.height / 2);
      await sleep(1000);
    }
  }
  const stats = await frameStats(page, false);
  console.log(`measured: ${what}: ${stats.frames} frames in 4 s, frame function ${stats.meanMs.toFixed(2)} ms ` +
    `on average, longest ${stats.longestMs.toFixed(2)} ms`);
}

// The same scene, seed and frame drawn by the desktop build, headless, and by the browser build
// must look the same. Both pictures are of the 720 x 1200 frame; a pixel matches when one of
// the other picture's within a pixel of it (shifts of one pixel are allowed) is within
// kPixelTolerance in every channel. At most kMismatchedShare of the pixels may miss.
const kPixelTolerance = 40;
const kMismatchedShare = 0.01;
// Each scene with WebGL (here SwiftShader's) and one with SDL's software renderer, which the page
// takes by itself where WebGL is drawn by the CPU.
const stills = [['Menu', 60, 'gpu'], ['UnderWaterKingdomLevel1', 120, 'gpu'], ['SunnyForestLevel1', 120, 'gpu'],
  ['Endless', 120, 'gpu'], ['Endless', 120, 'software']];

async function compareStills(browser, origin, native, scratch) {
  const buildList = JSON.parse(fs.readFileSync(path.join(path.dirname(native), 'content/scenes/build_list.json')));
  const context = await browser.createBrowserContext();  // its own storage and locks
  try {
    for (const [scene, frames, renderer] of stills) {
      const index = (buildList.scenes ?? buildList).find(entry => entry.name === scene)?.index;
      const nativePng = path.join(scratch, `${scene}-native.png`);
      const run = spawnSync(native, ['--headless', '--scene', scene, '--seed', '7', '--frames', String(frames),
        '--screenshot', nativePng, '--prefs', path.join(scratch, `${scene}.sqlite`)], { encoding: 'utf8' });
      if (!check(`the desktop build draws ${scene}`, run.status === 0 && fs.existsSync(nativePng), run.stderr)) continue;
      const page = await context.newPage();
      await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
      await page.goto(`${origin}/?fullscreen=0&still=${index}&seed=7&frames=${frames}&renderer=${renderer}`);
      await page.evaluate(() => {
        Module.tiderunOfferDownload = file => { window.stillPicture = Array.from(Module.FS.readFile(file)); };
      });
      await page.waitForFunction(() => window.stillPicture, { timeout: 30000 });
      const result = await page.evaluate(async (nativeBase64, tolerance) => {
        const decode = async bytes => {
          const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
          const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
          const context2d = canvas.getContext('2d');
          context2d.drawImage(bitmap, 0, 0);
          return context2d.getImageData(0, 0, bitmap.width, bitmap.height);
        };
        const web = await decode(new Uint8Array(window.stillPicture));
        const native = await decode(Uint8Array.from(atob(nativeBase64), c => c.charCodeAt(0)));
        if (web.width !== native.width || web.height !== native.height)
          return { size: `${web.width}x${web.height} against ${native.width}x${native.height}` };
        const { width, height } = web;
        let missed = 0;
        let total = 0;
        for (let y = 0; y < height; y++)
          for (let x = 0; x < width; x++) {
            let best = 255;
            for (let dy = -1; dy <= 1 && best > tolerance; dy++)
              for (let dx = -1; dx <= 1 && best > tolerance; dx++) {
                const nx = x + dx;
                const ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                const a = 4 * (y * width + x);
                const b = 4 * (ny * width + nx);
                best = Math.min(best, Math.max(Math.abs(web.data[a] - native.data[b]),
                  Math.abs(web.data[a + 1] - native.data[b + 1]), Math.abs(web.data[a + 2] - native.data[b + 2])));
              }
            if (best > tolerance) missed++;
            total++;
          }
        return { size: `${width}x${height}`, share: missed / total };
      }, fs.readFileSync(nativePng).toString('base64'), kPixelTolerance);
      await page.close();
      check(`${scene} frame ${frames}, seed 7, looks the same in the browser (${renderer}) as on the desktop`,
        result.share !== undefined && result.share <= kMismatchedShare,
        `${result.size}, ${result.share === undefined ? 'sizes differ' : `${(100 * result.share).toFixed(3)}% of pixels differ`}`);
    }
  } finally {
    await context.close();
  }
}

// Where IndexedDB cannot be used (private browsing, no space left) the game plays on with its
// progress in memory and the page says so.
async function playWithoutIndexedDB(browser, origin) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await page.evaluateOnNewDocument(() => {
      Object.defineProperty(window, 'indexedDB', { get: () => { throw new DOMException('refused', 'SecurityError'); } });
    });
    await page.goto(origin + '/?fullscreen=0');
    const menu = await waitFor(page, 'Menu/Story', a => a.scene === 'Menu' && a.shown, 30000);
    const said = await page.evaluate(() => document.getElementById('message').textContent);
    check('without IndexedDB the game plays and the page says its progress is not kept',
      menu.scene === 'Menu' && /does not let Tiderun keep its progress/.test(said), `${JSON.stringify(menu)}; ${said}`);
  } finally {
    await context.close();
  }
}

// Opens the stage select from the menu and tells whether the first level's card shows two gems
// of three.
async function cardGems(page, fromMenu = true) {
  const card = 'Menu/StoryPanel/Content/Cards/UnderWaterKingdom/Content/Level1/Gems/Gem';
  await waitFor(page, 'Menu/Story', a => a.scene === 'Menu' && a.shown, 30000);
  await tap(page, 'Menu/Story');
  await sleep(1500);
  const shown = [];
  for (const gem of [1, 2, 3]) shown.push((await probe(page, card + gem)).shown);
  const ok = shown.join() === 'true,true,false';
  if (!ok) console.log(`  gems shown: ${shown.join()}`);
  return ok;
}

async function main() {
  const server = await serve();
  const origin = `http://127.0.0.1:${server.address().port}`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tiderun-chromium-'));
  const flags = ['--headless', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--disable-quic',
    '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  // Chromium's sandbox refuses to start as root; an ordinary user keeps it.
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: args.browser, userDataDir: profile, args: flags,
    headless: true, defaultViewport: null });
  const problems = [];
  const gameLines = [];
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    // Watched, not intercepted: Chromium lets no service worker serve an intercepted page.
    const watch = watched => {
      watched.on('request', request => {
        const url = request.url();
        if (!(url.startsWith(origin + '/') || url.startsWith('data:') || url.startsWith('blob:')))
          problems.push(`asked for ${url}`);
      });
      watched.on('console', message => {
        if (message.type() === 'error') problems.push(`console error: ${message.text()}`);
        if (message.type() === 'log') gameLines.push(message.text());
      });
      watched.on('response', response => {
        if (response.status() >= 400) problems.push(`${response.status()} for ${response.url()}`);
      });
      watched.on('pageerror', error => problems.push(`page error: ${error.message}`));
    };
    watch(page);
    const downloads = [];
    const session = await browser.target().createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: profile, eventsEnabled: true });
    session.on('Browser.downloadWillBegin', event => downloads.push(event.suggestedFilename));

    if (args.native) await compareStills(browser, origin, path.resolve(args.native), profile);
    await playWithoutIndexedDB(browser, origin);
    await page.goto(origin + '/?fullscreen=0');
    const menu = await waitFor(page, 'Menu/Story', a => a.scene === 'Menu' && a.shown, 30000);
    check('the menu appears', menu.scene === 'Menu' && menu.shown, JSON.stringify(menu));
    const firstFrame = await page.evaluate(() => ({ ms: Module.tiderunFirstFrameMs,
      files: [location.pathname, ...performance.getEntriesByType('resource')
        .filter(entry => entry.responseEnd <= Module.tiderunFirstFrameMs).map(entry => new URL(entry.name).pathname)] }));
    const downloaded = siteBytes(firstFrame.files);
    console.log(`measured: first menu frame ${Math.round(firstFrame.ms)} ms after navigation with an empty cache; ` +
      `${downloaded.bytes} bytes downloaded before it (${downloaded.compressed} gzip -9 compressed): ${firstFrame.files.join(' ')}`);

    // (Headless Chromium lets sound start before a gesture; a phone's browser waits for the tap,
    // on which SDL resumes it.)
    const soundBefore = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
    await tap(page, 'Menu/Story');
    await sleep(300);
    const sound = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
    check('sound plays after the first tap', sound === 'running', `${soundBefore} before it, ${sound} after`);
    const panel = await waitFor(page, 'Menu/StoryPanel/Content', a => a.shown, 5000);
    check('Story opens the stage select', panel.shown, JSON.stringify(panel));
    await sleep(1000);  // the cards slide in
    await tap(page, 'Menu/StoryPanel/Content/Cards/UnderWaterKingdom/Content/Level1');
    const intro = await waitFor(page, '', a => a.scene === 'CutScene', 20000);
    check('level 1 opens with its intro', intro.scene === 'CutScene', JSON.stringify(intro));
    for (let pageNumber = 1; pageNumber <= 3; pageNumber++) {
      await sleep(700);  // the page fades in before its Next shows
      await tap(page, 'CutSceneCanvas/Stage1Intro/Next');
    }
    const level = await waitFor(page, 'Swimmer', a => a.scene === 'UnderWaterKingdomLevel1' && a.y !== undefined, 20000);
    check('the intro leads into the first level', level.scene === 'UnderWaterKingdomLevel1', JSON.stringify(level));

    // Holding the screen dives, letting go rises.
    await sleep(1500);
    const view = page.viewport();
    const before = (await probe(page, 'Swimmer')).y;
    await page.touchscreen.touchStart(view.width / 2, view.height / 2);
    await sleep(1200);
    const held = (await probe(page, 'Swimmer')).y;
    await page.touchscreen.touchEnd();
    await sleep(1200);
    const released = (await probe(page, 'Swimmer')).y;
    check('holding dives', held < before - 0.5, `y ${before} -> ${held}`);
    check('releasing rises', released > held + 0.5, `y ${held} -> ${released}`);

    const pausePanel = 'HUD/Menu/PausePanel';
    await tap(page, 'HUD/Menu/PauseButton');
    const paused = await waitFor(page, pausePanel, a => a.shown, 3000);
    check('the pause button pauses', paused.shown, JSON.stringify(paused));
    await tap(page, pausePanel + '/Card/Resume');
    const resumed = await waitFor(page, pausePanel, a => a.shown === false, 3000);
    check('resume plays on', resumed.shown === false, JSON.stringify(resumed));

    // Another tab in front hides this one; back in front, the level is paused.
    await sleep(500);
    const other = await browser.newPage();
    await other.bringToFront();
    const hidden = await page.evaluate(() => document.visibilityState);
    await sleep(500);
    await page.bringToFront();
    await other.close();
    const pausedByHiding = await waitFor(page, pausePanel, a => a.shown, 3000);
    check('hiding the page pauses the level', pausedByHiding.shown, `${hidden}, ${JSON.stringify(pausedByHiding)}`);
    await tap(page, pausePanel + '/Card/Resume');

    // A finished level's gems survive a reload: two of its three show on its card.
    const levelDone = await page.evaluate(() => Module.ccall('tiderun_finish_level', 'number', ['number'], [2]));
    check('the level is finished with two gems', levelDone === 1);
    await sleep(1000);  // the write reaches IndexedDB
    await reportSwitches(page, 'the menu, the stage select, the intro and the first level');

    // (After the figures: writing the PNG takes a frame of about 100-200 ms.)
    // The screenshot key offers the picture as a download under the name the game logs.
    await page.keyboard.press('KeyF');
    for (let i = 0; i < 60 && downloads.length === 0; i++) await sleep(50);
    const logged = gameLines.find(line => /^File .* saved!$/.test(line)) ?? '';
    check('the screenshot key offers the picture as a download under the logged name',
      downloads.length === 1 && logged === `File ${downloads[0]} saved!`, `${downloads.join()}; ${logged}`);

    await page.reload();
    check('after a reload the card shows the gems kept', await cardGems(page), '');

    // A second tab does not start a second game over the same progress; taking over moves it.
    const second = await browser.newPage();
    watch(second);
    await second.setViewport(page.viewport());
    await second.goto(origin + '/?fullscreen=0');
    await sleep(2000);
    const offer = await second.evaluate(() => ({ text: document.getElementById('message').textContent,
      started: !!(window.Module && Module.calledRun) }));
    check('a second tab says the game is open in another and does not start it',
      /open in another tab/.test(offer.text) && !offer.started, JSON.stringify(offer));
    check('the first tab plays on', (await probe(page, '')).scene === 'Menu');
    await second.click('#message button');
    const taken = await waitFor(second, 'Menu/Story', a => a.scene === 'Menu' && a.shown, 30000);
    check('taking over starts the game in the second tab', taken.scene === 'Menu', JSON.stringify(taken));
    const firstTab = await page.evaluate(() => document.getElementById('message').textContent);
    check('the first tab says the game plays in the other now', /playing in another tab/.test(firstTab), firstTab);
    check('the second tab has the first one\'s progress', await cardGems(second, false), '');

    for (const [scene, what] of [['UnderWaterKingdomLevel1', 'the water level (UnderWaterKingdomLevel1)'],
      ['SunnyForestLevel1', 'a land level (SunnyForestLevel1)'], ['Endless', 'Endless']]) {
      await second.evaluate(name => Module.ccall('tiderun_open_scene', 'number', ['string'], [name]), scene);
      const opened = await waitFor(second, '', a => a.scene === scene, 20000);
      if (check(`${scene} opens`, opened.scene === scene, JSON.stringify(opened)))
        await measurePlay(second, what, scene !== 'SunnyForestLevel1');
    }
    await reportSwitches(second, 'opening the levels and Endless directly');

    // After one visit the game starts with the network off, from the service worker's copy.
    const kept = await second.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    await page.close();
    await second.setOfflineMode(true);
    server.closeAllConnections();
    server.close();
    await second.reload();
    const offline = await waitFor(second, 'Menu/Story', a => a.scene === 'Menu' && a.shown, 30000);
    const cachedFirstFrame = await second.evaluate(() => Module.tiderunFirstFrameMs);
    console.log(`measured: first menu frame ${Math.round(cachedFirstFrame)} ms after navigation from the filled cache`);
    check('the game starts offline after one visit', kept && offline.scene === 'Menu', JSON.stringify(offline));
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  check('no console error, page error or request off this machine', problems.length === 0, problems.join('; '));
}

try {
  await main();
} catch (error) {
  check('the browser test ran to its end', false, error.stack ?? String(error));
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
