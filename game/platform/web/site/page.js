// The page around the game: checks what the browser can do, shows the loading bar while the files
// arrive, keeps the browser's own touch gestures away from the game, and starts tiderun.js.
'use strict';

const canvas = document.getElementById('canvas');
const loading = document.getElementById('loading');
const barFill = document.getElementById('bar-fill');
const messageBox = document.getElementById('message');

// A line for the player over the game, with a button when there is something to choose.
function showMessage(text, buttonLabel, onButton) {
  messageBox.textContent = text;
  if (buttonLabel) {
    const button = document.createElement('button');
    button.textContent = buttonLabel;
    button.addEventListener('click', onButton);
    messageBox.appendChild(document.createElement('br'));
    messageBox.appendChild(button);
  }
  messageBox.hidden = false;
}

// What draws WebGL here: 'none', 'software' (a CPU rasteriser such as SwiftShader or llvmpipe,
// where SDL's own software renderer costs a fraction of the time, as on the desktop) or 'gpu'.
function webGLKind() {
  try {
    const probe = document.createElement('canvas');
    const gl = probe.getContext('webgl2') || probe.getContext('webgl');
    if (!gl) return 'none';
    const info = gl.getExtension('WEBGL_debug_renderer_info');
    const name = info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) : '';
    return /swiftshader|llvmpipe|softpipe|software/i.test(name) ? 'software' : 'gpu';
  } catch (e) {
    return 'none';
  }
}
const webGL = webGLKind();

// No zoom, scroll, pull-to-refresh, long-press menu or double-tap zoom while playing.
for (const type of ['touchmove', 'gesturestart', 'dblclick', 'contextmenu', 'selectstart'])
  document.addEventListener(type, event => event.preventDefault(), { passive: false });

// On a phone the first tap asks for the full screen and a portrait lock, where the browser allows.
function enterFullScreenOnce() {
  document.removeEventListener('touchend', enterFullScreenOnce);
  const root = document.documentElement;
  const request = root.requestFullscreen || root.webkitRequestFullscreen;
  if (!request) return;
  Promise.resolve(request.call(root, { navigationUI: 'hide' }))
    .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('portrait'))
    .catch(() => {});
}
// (?fullscreen=0 leaves it out: headless Chromium's full screen makes its later touches
// uncancellable, which it reports as console errors.)
const params = new URLSearchParams(location.search);
if (window.matchMedia && matchMedia('(pointer: coarse)').matches && params.get('fullscreen') !== '0')
  document.addEventListener('touchend', enterFullScreenOnce);

// Out of sight the game pauses itself (SDL tells it with the page's visibility and focus); the
// sound stops at once here, as no frame runs in a hidden tab to hold it, and plays on when the
// page is back (a paused level keeps its loops held until the player resumes).
document.addEventListener('visibilitychange', () => {
  const audio = Module.SDL2 && Module.SDL2.audioContext;
  if (!audio) return;
  if (document.hidden) audio.suspend().catch(() => {});
  else audio.resume().catch(() => {});
});

// Saved progress: SDL's preference folder (/libsdl) is kept on IndexedDB. It is read back before
// the game starts, and written out after every write of the store (the game asks through
// tiderunKeepStore); a write asked for while one is under way follows it. When IndexedDB cannot
// be used (private mode, no space left) the game plays on in memory and says so once.
const store = { folder: '/libsdl', writing: false, again: false, failed: false };
function storeUnavailable(why) {
  if (store.failed) return;
  store.failed = true;
  console.warn(`tiderun: the saved progress cannot be kept: ${why}`);
  showMessage('This browser does not let Tiderun keep its progress (private browsing, or no space left): ' +
    'you can play, but what you reach is forgotten when the page closes.');
  setTimeout(() => { messageBox.hidden = true; }, 8000);
}
function mountStore() {
  const FS = Module.FS;
  try {
    FS.mkdir(store.folder);
    FS.mount(FS.filesystems.IDBFS, {}, store.folder);
  } catch (error) {
    storeUnavailable(error);
    return;
  }
  Module.addRunDependency('tiderun-store');
  FS.syncfs(true, error => {
    if (error) storeUnavailable(error);
    Module.removeRunDependency('tiderun-store');
  });
}
function keepStore() {
  if (store.failed || !store.mounted) return;
  if (store.writing) {
    store.again = true;
    return;
  }
  store.writing = true;
  Module.FS.syncfs(false, error => {
    store.writing = false;
    if (error) storeUnavailable(error);
    if (store.again) {
      store.again = false;
      keepStore();
    }
  });
}

var Module = {
  canvas,
  // Read by the game at start: draw with SDL's software renderer when WebGL is missing or itself
  // drawn by the CPU; ?renderer=software or ?renderer=gpu choose, to compare the two.
  tiderunSoftwareRenderer: params.get('renderer') === 'software' || (params.get('renderer') !== 'gpu' && webGL !== 'gpu'),
  tiderunVerbose: params.has('verbose'),
  // ?still=INDEX&seed=N&frames=N: a still picture of a scene, to compare with the desktop build's.
  tiderunStill: params.has('still') ? { scene: Number(params.get('still')) || 0,
    seed: Number(params.get('seed')) || 0, frames: Number(params.get('frames')) || 1 } : undefined,
  preRun: [() => {
    mountStore();
    store.mounted = !store.failed;
  }],
  tiderunKeepStore: keepStore,
  // A screenshot (the F key), offered as a download under the name the game logged.
  tiderunOfferDownload: (file, name) => {
    const bytes = Module.FS.readFile(file);
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  },
  print: line => console.log(line),
  printErr: line => (line.startsWith('tiderun: error') ? console.error(line) : console.warn(line)),
  setStatus: status => {
    const progress = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(status);
    if (progress) barFill.style.width = `${(100 * Number(progress[1])) / Number(progress[2])}%`;
  },
  // Called by the game once its first frame is drawn.
  tiderunFirstFrame: () => {
    loading.hidden = true;
    Module.tiderunFirstFrameMs = performance.now();
    keepForOffline();
  },
  onAbort: what => showMessage(`Tiderun stopped: ${what}. Reloading the page starts it again.`),
};

function startGame() {
  messageBox.hidden = true;
  loading.hidden = false;
  if (webGL === 'none') {
    showMessage('This browser offers no WebGL: Tiderun draws without it, more slowly.');
    setTimeout(() => { messageBox.hidden = true; }, 6000);
  }
  const script = document.createElement('script');
  script.src = 'tiderun.js';
  script.async = true;
  script.onerror = () => showMessage('Tiderun could not be loaded. Check the connection and reload the page.');
  document.body.appendChild(script);
}

// One tab owns the saved progress: the first to hold the lock plays. Another tab offers to take
// the game over; the tab it is taken from stops (its progress is already written out) and can
// take it back by reloading.
const kLock = 'tiderun-game';
const heldForever = () => new Promise(() => {});
function lostToAnotherTab() {
  if (Module.pauseMainLoop) Module.pauseMainLoop();
  store.failed = true;  // writes nothing more: the other tab owns the progress now
  showMessage('Tiderun is now playing in another tab.', 'Play here', () => location.reload());
}
function holdLock(options, onHeld) {
  navigator.locks.request(kLock, options, lock => {
    if (!lock) return onHeld(false);
    onHeld(true);
    return heldForever();
  }).catch(error => {
    if (error && error.name === 'AbortError') lostToAnotherTab();
  });
}
function offerTakeOver() {
  loading.hidden = true;
  showMessage('Tiderun is open in another tab.', 'Play here', () => holdLock({ steal: true }, startGame));
}

// Every file kept for offline play and installing to the home screen (sw.js): registered once
// the game shows its first frame, so its copy of the files does not delay that frame.
function keepForOffline() {
  if ('serviceWorker' in navigator && location.protocol !== 'file:')
    navigator.serviceWorker.register('sw.js').catch(error => console.warn(`tiderun: no offline copy: ${error}`));
}

if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
  loading.hidden = true;
  showMessage('Tiderun needs WebAssembly, which this browser does not offer (or has switched off). ' +
    'A current Chrome, Firefox, Safari or Edge plays it.');
} else if (navigator.locks && navigator.locks.request) {
  holdLock({ ifAvailable: true }, held => (held ? startGame() : offerTakeOver()));
} else {
  startGame();  // no Web Locks: an older browser, where two tabs are rare
}
