// The game's own calls into the page (linked with --js-library). Main thread only.
mergeInto(LibraryManager.library, {
  // Writes the data folder's changed files to IndexedDB. The folder is small, so a
  // walk over it each frame is cheap; IndexedDB is only asked when a file's size or
  // time changed (or one went). One sync runs at a time: a change while one runs is
  // written by another right after it.
  // SDL's audio calls the last two from its own JavaScript, which does not say so.
  storygame_sync_data_folder__deps: ['$FS', '$IDBFS', '$autoResumeAudioContext', '$dynCall'],
  storygame_sync_data_folder: function(folderPtr) {
    var folder = UTF8ToString(folderPtr);
    var state = Module.storygameSync || (Module.storygameSync = {
      last: '', running: false, again: false, done: 0, failed: 0
    });
    var signature = function() {
      var parts = [];
      var walk = function(path) {
        var names;
        try { names = FS.readdir(path); } catch (e) { return; }
        names.sort();
        for (var i = 0; i < names.length; i++) {
          if (names[i] === '.' || names[i] === '..') continue;
          var child = path + '/' + names[i];
          var st = FS.stat(child);
          if (FS.isDir(st.mode)) {
            parts.push(child + '/');
            walk(child);
          } else {
            parts.push(child + ':' + st.size + ':' + st.mtime.getTime());
          }
        }
      };
      walk(folder);
      return parts.join('\n');
    };
    // IDBFS's own sync, less one fault: a file that goes between its look at the folder
    // and the copying (a download's partial file renamed into the cache) fails the
    // whole sync there, so nothing at all would be saved while a download runs. Such
    // a file is left out here (the next sync sees where it went). The copies are taken
    // in one go and written in one transaction, as IDBFS does.
    var sync = function(done) {
      var mount = FS.lookupPath(folder).node.mount;
      IDBFS.getLocalSet(mount, function(err, local) {
        if (err) return done(err);
        IDBFS.getRemoteSet(mount, function(err, remote) {
          if (err) return done(err);
          var create = Object.keys(local.entries).filter(function(path) {
            var there = remote.entries[path];
            return !there || there.timestamp.getTime() !== local.entries[path].timestamp.getTime();
          });
          var remove = Object.keys(remote.entries).filter(function(path) { return !local.entries[path]; });
          if (!create.length && !remove.length) return done(null);
          var failed = null;
          var transaction = remote.db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
          var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
          var note = function(e) { if (e && !failed) failed = e; };
          transaction.onerror = function(e) { note(transaction.error || 'the transaction failed'); e.preventDefault(); };
          transaction.onabort = function() { done(failed || transaction.error || 'the transaction was aborted'); };
          transaction.oncomplete = function() { done(failed); };
          create.sort().forEach(function(path) {
            IDBFS.loadLocalEntry(path, function(gone, entry) {
              if (!gone) IDBFS.storeRemoteEntry(store, path, entry, note);
            });
          });
          remove.sort().reverse().forEach(function(path) { IDBFS.removeRemoteEntry(store, path, note); });
        });
      });
    };
    var run = function() {
      var now = signature();
      if (now === state.last) return;
      state.running = true;
      sync(function(err) {
        state.running = false;
        if (err) {
          state.failed++;
          console.warn('storygame: saving to IndexedDB failed: ' + err);
          state.last = '';  // try again on the next call
        } else {
          state.last = now;
          state.done++;
        }
        if (state.again) {
          state.again = false;
          run();
        }
      });
    };
    if (state.running) {
      state.again = true;
      return;
    }
    run();
  },
});
