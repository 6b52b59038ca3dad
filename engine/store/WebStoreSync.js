// Before the program starts: the store's folder is mounted on IndexedDB and read from it, so the
// store opens what the last visit saved. The state the C++ side reads lives on Module.veltramStore.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var dir = '/persist';
  var s = Module['veltramStore'] = {
    folder: dir, loaded: false, busy: false, dirty: false, error: '', savedAt: 0, startedAt: 0, saves: 0,
    // Resolves once every change made so far is in IndexedDB.
    whenSaved: function () {
      return new Promise(function (resolve) {
        (function wait() {
          if (!s.busy && !s.dirty) resolve(true);
          else if (!s.busy && s.error !== '') resolve(false);
          else setTimeout(wait, 20);
        })();
      });
    }
  };
  try { FS.mkdir(dir); } catch (e) {}
  FS.mount(IDBFS, {}, dir);
  addRunDependency('veltram-store');
  FS.syncfs(true, function (err) {
    s.loaded = !err;
    if (err) console.warn('store: cannot read the saved game from IndexedDB: ' + err);
    removeRunDependency('veltram-store');
  });
});
