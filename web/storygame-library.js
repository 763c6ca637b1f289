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
    var run = function() {
      var now = signature();
      if (now === state.last) return;
      state.running = true;
      FS.syncfs(false, function(err) {
        state.running = false;
        if (err) {
          state.failed++;
          console.warn('storygame: saving to IndexedDB failed: ' + err);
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
