// The two save files live in /data, kept in the browser's IndexedDB. The folder is read back
// before the game starts; every save renames a finished temporary file over the old one, and
// each such rename into /data is written through to IndexedDB at once, in one transaction, so
// closing the tab right after a move loses nothing and never leaves half a save.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var folder = '/data';
  var syncing = false, again = false, waiting = [];
  function settled() {
    var done = waiting;
    waiting = [];
    done.forEach(function (resolve) { resolve(); });
  }
  function persist() {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.warn('QuorvelLog: saves not kept by the browser: ' + err);
      if (again) { again = false; persist(); } else settled();
    });
  }
  Module.quorvelSaves = {
    // Resolves once every save made so far is in IndexedDB.
    synced: function () {
      return new Promise(function (resolve) {
        if (!syncing) resolve(); else waiting.push(resolve);
      });
    }
  };
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);
  var rename = FS.rename;
  FS.rename = function (from, to) {
    rename(from, to);
    if (to.indexOf(folder + '/') === 0) persist();
  };
  addRunDependency('quorvel-saves');
  FS.syncfs(true, function (err) {
    // Without storage (a private window that refuses it) the game plays on, unsaved.
    if (err) console.warn('QuorvelLog: no saved game could be read: ' + err);
    removeRunDependency('quorvel-saves');
  });
  addEventListener('pagehide', persist);
});
