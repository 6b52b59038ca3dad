// The page around the game, before the program starts: one tab plays at a time, `?script=NAME.play`
// is fetched for the scripted run, and the first tap brings fullscreen, landscape and sound.
(function () {
  var params = new URLSearchParams(location.search);
  var script = params.get('script');

  function status(text) { if (Module['setStatus']) Module['setStatus'](text); }

  // Files the program wrote (a script's report), for whoever drives the page.
  Module['veltramReadFile'] = function (path) {
    try { return FS.readFile(path, { encoding: 'utf8' }); } catch (e) { return null; }
  };
  // The game's answers (WebProbe.cpp), called straight: ccall would wait for a play script's
  // pause between frames to end, taking it for a pause of its own.
  function ask(fn, arg) {
    var n = lengthBytesUTF8(arg) + 1;
    var p = _malloc(n);
    stringToUTF8(arg, p, n);
    try { return UTF8ToString(Module[fn](p)); } finally { _free(p); }
  }
  Module['veltramState'] = function (keys) { return JSON.parse(ask('_veltram_state', keys)); };
  Module['veltramWidget'] = function (name) { return JSON.parse(ask('_veltram_widget', name)); };
  Module['veltramScriptDone'] = function (code) {
    Module['veltramScriptResult'] = code;
    console.log('veltram: script finished with exit code ' + code);
  };

  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    if (script) {
      // The script's URL is relative to the page; it runs on a fresh store of its own.
      addRunDependency('veltram-script');
      fetch(new URL(script, location.href)).then(function (r) {
        if (!r.ok) throw new Error('HTTP ' + r.status);
        return r.text();
      }).then(function (text) {
        var name = script.split('/').pop().split('?')[0] || 'script.play';
        try { FS.mkdir('/play'); } catch (e) {}
        FS.writeFile('/play/' + name, text);
        Module['veltramScript'] = '/play/' + name;
        removeRunDependency('veltram-script');
      }).catch(function (e) {
        console.error('veltram: cannot fetch the play script ' + script + ': ' + e);
        status('Cannot fetch ' + script);
      });
      return;
    }
    // A second tab must not write the same saved game: it waits and says why.
    addRunDependency('veltram-tab');
    var elsewhere = function () {
      status('Veltram is open in another tab. Close it there to play here.');
      console.warn('veltram: the game is open in another tab');
    };
    if (navigator.locks && navigator.locks.request) {
      navigator.locks.request('veltram-game', { ifAvailable: true }, function (lock) {
        if (!lock) { elsewhere(); return; }
        removeRunDependency('veltram-tab');
        return new Promise(function () {});  // held for the page's life
      });
    } else if (typeof BroadcastChannel !== 'undefined') {
      // No Web Locks (a page not served from a secure origin): ask the other tabs.
      var channel = new BroadcastChannel('veltram-game');
      var answered = false;
      channel.onmessage = function (e) {
        if (e.data === 'here') answered = true;
        else if (e.data === 'who' && Module['veltramPlaying']) channel.postMessage('here');
      };
      channel.postMessage('who');
      setTimeout(function () {
        if (answered) { elsewhere(); return; }
        Module['veltramPlaying'] = true;
        removeRunDependency('veltram-tab');
      }, 300);
    } else {
      removeRunDependency('veltram-tab');
    }
  });

  // Browsers allow fullscreen, orientation and sound only from a user's gesture.
  var phone = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
  var wentFullscreen = false;
  function gesture() {
    var ctx = Module['SDL2'] && Module['SDL2'].audioContext;
    if (ctx && ctx.state === 'suspended') ctx.resume();
    if (phone && !wentFullscreen && !script) {
      wentFullscreen = true;
      var el = document.documentElement;
      var go = el.requestFullscreen || el.webkitRequestFullscreen;
      if (go) {
        Promise.resolve(go.call(el)).then(function () {
          if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
        }).catch(function () {});
      }
    }
  }
  ['touchend', 'pointerup', 'keydown', 'mousedown'].forEach(function (type) {
    window.addEventListener(type, gesture, { capture: true, passive: true });
  });
})();
