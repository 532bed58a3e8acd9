// The two save files live in /data, kept in the browser's IndexedDB. The folder is read back
// before the game starts. Every save renames a finished temporary file over the old one; each
// such rename into /data writes the changed files at once, in the save call itself: to
// IndexedDB in one transaction, with no read first, and to localStorage as a synchronous
// mirror of the small records. A tab closed right after a move may drop the IndexedDB write but
// not the mirror, and the load takes whichever copy of a file is newer.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var folder = '/data';
  var store = 'FILE_DATA';                // IDBFS's own store, so its read at start finds our writes
  var mirrorKey = 'quorvel-save:';
  var mirrorLimit = 1 << 20;              // bigger records are kept by IndexedDB alone
  var db = null, pending = 0, waiting = [];
  var written = {};                        // path -> the time stamp last written for it

  function warn(text) { console.warn('QuorvelLog: ' + text); }
  function settled() {
    if (pending) return;
    var done = waiting;
    waiting = [];
    done.forEach(function (resolve) { resolve(); });
  }

  function files() {
    var found = {};
    FS.readdir(folder).forEach(function (name) {
      var path = folder + '/' + name, stat = FS.stat(path);
      if (FS.isFile(stat.mode)) found[path] = stat;
    });
    return found;
  }

  function toBase64(bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; i += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }
  function fromBase64(text) {
    var raw = atob(text), bytes = new Uint8Array(raw.length);
    for (var i = 0; i < raw.length; ++i) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }

  function mirror(path, stamp, bytes) {
    try {
      if (bytes && bytes.length <= mirrorLimit)
        localStorage.setItem(mirrorKey + path, JSON.stringify({ t: stamp, b: toBase64(bytes) }));
      else
        localStorage.removeItem(mirrorKey + path);
    } catch (e) {
      // Full or refused: a stale mirror must not outlive a newer file.
      try { localStorage.removeItem(mirrorKey + path); } catch (ignored) {}
    }
  }

  // Writes every file of /data that changed since the last write, and forgets removed ones.
  // `renamed` was just replaced: its time stamp alone cannot tell, as a second save within the
  // same millisecond leaves the stamp as it was.
  function persist(renamed) {
    var now = files(), changes = [];
    Object.keys(now).forEach(function (path) {
      var stamp = now[path].mtime.getTime();
      if (written[path] === stamp && path !== renamed) return;
      // Two saves in one millisecond still get distinct, growing stamps.
      if (written[path] !== undefined && stamp <= written[path]) {
        stamp = written[path] + 1;
        FS.utime(path, stamp, stamp);
      }
      written[path] = stamp;
      var bytes = FS.readFile(path);
      mirror(path, stamp, bytes);
      changes.push({ path: path, entry: { timestamp: new Date(stamp), mode: now[path].mode, contents: bytes } });
    });
    Object.keys(written).forEach(function (path) {
      if (now[path]) return;
      delete written[path];
      mirror(path, 0, null);
      changes.push({ path: path, entry: null });
    });
    if (!changes.length || !db) return;
    try {
      var transaction = db.transaction([store], 'readwrite');
      var records = transaction.objectStore(store);
      changes.forEach(function (c) {
        if (c.entry) records.put(c.entry, c.path); else records.delete(c.path);
      });
      ++pending;
      transaction.oncomplete = function () { --pending; settled(); };
      transaction.onabort = function () {
        --pending;
        warn('saves not kept by the browser: ' + transaction.error);
        settled();
      };
      if (transaction.commit) transaction.commit();
    } catch (e) {
      warn('saves not kept by the browser: ' + e);
    }
  }

  // After IndexedDB's copy is in /data: a mirrored file newer than it (its write was cut off by
  // a closing tab) replaces it, and goes back to IndexedDB.
  function restoreMirror() {
    var now = files();
    Object.keys(now).forEach(function (path) { written[path] = now[path].mtime.getTime(); });
    var restored = false;
    for (var i = 0; i < localStorage.length; ++i) {
      var key = localStorage.key(i);
      if (key.indexOf(mirrorKey + folder + '/') !== 0) continue;
      var path = key.slice(mirrorKey.length), copy;
      try { copy = JSON.parse(localStorage.getItem(key)); } catch (e) { continue; }
      if (!copy || typeof copy.t !== 'number' || (now[path] && copy.t <= written[path])) continue;
      FS.writeFile(path, fromBase64(copy.b));
      FS.utime(path, copy.t, copy.t);
      restored = true;
    }
    if (restored) persist();
  }

  Module.quorvelSaves = {
    // Resolves once every save made so far is in IndexedDB.
    synced: function () {
      return new Promise(function (resolve) {
        waiting.push(resolve);
        settled();
      });
    }
  };
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);
  var rename = FS.rename;
  FS.rename = function (from, to) {
    rename(from, to);
    if (to.indexOf(folder + '/') === 0) persist(to);
  };
  addRunDependency('quorvel-saves');
  FS.syncfs(true, function (err) {
    // Without storage (a private window that refuses it) the game plays on, unsaved.
    if (err) warn('no saved game could be read: ' + err);
    db = IDBFS.dbs[folder] || null;
    try {
      restoreMirror();
    } catch (e) {
      warn('the saves mirrored in localStorage could not be read: ' + e);
    }
    removeRunDependency('quorvel-saves');
  });
  addEventListener('pagehide', function () { persist(); });
  addEventListener('visibilitychange', function () { if (document.hidden) persist(); });
});
