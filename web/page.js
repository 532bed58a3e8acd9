// The page around the game: checks what the browser offers, shows the loading bar, feeds
// touches, the mouse and the back key to the game, starts sound on the first touch, and hands
// tests and measurements the dump and the frame figures as window.quorvel.
'use strict';
(function () {
  var canvas = document.getElementById('canvas');
  var cover = document.getElementById('cover');
  var fill = document.getElementById('fill');
  var message = document.getElementById('message');

  function fail(text) {
    cover.style.display = 'flex';
    document.getElementById('bar').style.display = 'none';
    message.textContent = text;
  }

  function missing() {
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function')
      return 'This browser cannot run Quorvel: it has no WebAssembly. Please open the game in an up-to-date browser.';
    var probe = document.createElement('canvas');
    if (!(probe.getContext('webgl2') || probe.getContext('webgl')))
      return 'This browser cannot draw Quorvel: WebGL is switched off or missing. Please turn on hardware acceleration or try another browser.';
    return null;
  }

  var problem = missing();
  if (problem) { fail(problem); return; }

  var Module = window.Module = {
    canvas: canvas,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) {
      // "Downloading data... (loaded/total)" while the packed assets arrive.
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) fill.style.width = Math.min(100, 100 * m[1] / m[2]) + '%';
    },
    onRuntimeInitialized: function () { fill.style.width = '100%'; },
    quorvelFailed: function (text) {
      console.error('QuorvelLog: ' + text);
      fail('Quorvel stopped: ' + text);
    },
    postRun: [function () { cover.style.display = 'none'; }]
  };

  function rect() { return canvas.getBoundingClientRect(); }

  // Touches: every finger, by the browser's identifier; no scrolling, zooming or menus.
  var phases = { touchstart: 0, touchmove: 1, touchend: 2, touchcancel: 3 };
  function onTouch(e) {
    e.preventDefault();
    if (!Module._qv_touch) return;
    var r = rect(), phase = phases[e.type];
    for (var i = 0; i < e.changedTouches.length; ++i) {
      var t = e.changedTouches[i];
      Module._qv_touch(phase, t.identifier, t.clientX - r.left, t.clientY - r.top);
    }
  }
  for (var type in phases) canvas.addEventListener(type, onTouch, { passive: false });

  // The mouse of a desktop browser is one finger.
  var mouseDown = false;
  function onMouse(phase) {
    return function (e) {
      if (e.button !== 0 || !Module._qv_mouse) return;
      if (phase === 0) mouseDown = true;
      else if (!mouseDown) return;
      if (phase === 2) mouseDown = false;
      var r = rect();
      Module._qv_mouse(phase, e.clientX - r.left, e.clientY - r.top);
    };
  }
  canvas.addEventListener('mousedown', onMouse(0));
  window.addEventListener('mousemove', onMouse(1));
  window.addEventListener('mouseup', onMouse(2));

  // Escape, and a phone's back button (a history step the page keeps in hand), are the
  // game's back button.
  window.addEventListener('keydown', function (e) {
    if (e.key === 'Escape' && Module._qv_back) Module._qv_back();
  });
  history.replaceState({ quorvel: 'base' }, '');
  history.pushState({ quorvel: 'game' }, '');
  window.addEventListener('popstate', function () {
    history.pushState({ quorvel: 'game' }, '');
    if (Module._qv_back) Module._qv_back();
  });

  // Browsers allow sound only from a touch or a key: the first one makes the audio context.
  function unlockAudio() {
    var AudioContextClass = window.AudioContext || window.webkitAudioContext;
    if (!AudioContextClass || Module.quorvelAudio) return;
    var context = new AudioContextClass();
    Module.quorvelAudio = { context: context, buffers: {} };
    context.resume().then(function () {
      if (Module._qv_audio_unlocked) Module._qv_audio_unlocked();
    });
    ['touchend', 'mousedown', 'keydown'].forEach(function (t) {
      window.removeEventListener(t, unlockAudio, true);
    });
  }
  ['touchend', 'mousedown', 'keydown'].forEach(function (t) {
    window.addEventListener(t, unlockAudio, true);
  });

  function text(pointer) { return JSON.parse(Module.UTF8ToString(pointer)); }
  window.quorvel = {
    // The runner's dump, every position in CSS pixels from the page's top-left corner.
    dump: function () { var r = rect(); return text(Module._qv_dump(r.left, r.top)); },
    // Frames run and drawn, draw calls, the first drawn frame and the cost of a frame.
    figures: function () { return text(Module._qv_figures()); },
    resetFigures: function () { Module._qv_reset_figures(); },
    playLevel: function (level) { Module._qv_play_level(level); },
    // Resolves once every save so far is kept by the browser.
    saved: function () { return Module.quorvelSaves.synced(); },
    ready: function () { return !!Module._qv_dump && cover.style.display === 'none'; }
  };

  if ('serviceWorker' in navigator && location.protocol !== 'file:')
    navigator.serviceWorker.register('sw.js').catch(function (e) {
      console.warn('QuorvelLog: no offline copy: ' + e);
    });

  var script = document.createElement('script');
  script.src = 'quorvel.js';
  script.onerror = function () { fail('Quorvel could not be downloaded. Check the connection and reload.'); };
  document.body.appendChild(script);
})();
