// The page around the game: checks what the browser can do, shows the loading bar while the files
// arrive, keeps the browser's own touch gestures away from the game, and starts tiderun.js.
'use strict';

const canvas = document.getElementById('canvas');
const loading = document.getElementById('loading');
const barFill = document.getElementById('bar-fill');
const messageBox = document.getElementById('message');

function showMessage(text) {
  messageBox.textContent = text;
  messageBox.hidden = false;
}

function hasWebGL() {
  try {
    const probe = document.createElement('canvas');
    return !!(probe.getContext('webgl2') || probe.getContext('webgl'));
  } catch (e) {
    return false;
  }
}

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

var Module = {
  canvas,
  // Read by the game at start: draw without WebGL when the browser has none.
  tiderunSoftwareRenderer: !hasWebGL(),
  tiderunVerbose: params.has('verbose'),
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
  },
  onAbort: what => showMessage(`Tiderun stopped: ${what}. Reloading the page starts it again.`),
};

if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
  loading.hidden = true;
  showMessage('Tiderun needs WebAssembly, which this browser does not offer (or has switched off). ' +
    'A current Chrome, Firefox, Safari or Edge plays it.');
} else {
  if (Module.tiderunSoftwareRenderer)
  {
    showMessage('This browser offers no WebGL: Tiderun draws without it, more slowly.');
    setTimeout(() => { messageBox.hidden = true; }, 6000);
  }
  const script = document.createElement('script');
  script.src = 'tiderun.js';
  script.async = true;
  script.onerror = () => showMessage('Tiderun could not be loaded. Check the connection and reload the page.');
  document.body.appendChild(script);
}
