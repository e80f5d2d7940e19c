// The page's side of platform/web/BrowserSaves.cpp. IndexedDB is
// asynchronous, so all of it lives here. SQLite writes each commit as a few
// writes within one frame, so whatever is copied between frames is a
// committed state.
mergeInto(LibraryManager.library, {
  // SDL 2.26's audio code calls autoResumeAudioContext without asking for it.
  stampede_mount_saves__deps: ['$dynCall', '$autoResumeAudioContext'],
  stampede_mount_saves: function(folder, readyCall) {
    const path = UTF8ToString(folder);
    const ready = function(keeping) { dynCall('vi', readyCall, [keeping]); };
    const kBrowser = 0, kNoIndexedDb = 1, kOtherTab = 2;
    FS.mkdirTree(path);
    let indexedDbThere = false;
    try { indexedDbThere = typeof indexedDB !== 'undefined' && indexedDB !== null; } catch (e) {}
    if (!indexedDbThere) { ready(kNoIndexedDb); return; }
    try {
        FS.mount(IDBFS, {}, path);
    } catch (e) {
        ready(kNoIndexedDb);
        return;
    }
    FS.syncfs(true, function(readError) {
        if (readError) {
            try { FS.unmount(path); FS.mkdirTree(path); } catch (e) {}
            ready(kNoIndexedDb);
            return;
        }
        // One tab writes the saves back; a second one plays on what it read.
        const keepWriting = function() {
            let dirty = false, writing = false, timer = null, lastWrite = 0, reported = false;
            const write = function() {
                timer = null;
                if (writing) { dirty = true; return; }
                dirty = false;
                writing = true;
                FS.syncfs(false, function(writeError) {
                    writing = false;
                    lastWrite = Date.now();
                    if (writeError && !reported) {
                        reported = true;
                        err('stampede: cannot write the saves to the browser storage (' + writeError +
                            '); progress may be lost when the page closes');
                    }
                    if (dirty) schedule();
                });
            };
            const schedule = function() {
                dirty = true;
                if (timer !== null || writing) return;
                timer = setTimeout(write, Math.max(0, lastWrite + 1000 - Date.now()));
            };
            // Every way a file in the folder changes goes through one of these.
            const under = function(target) {
                const where = typeof target === 'string' ? target : (target && FS.getPath(target));
                return !!where && (where === path || where.startsWith(path + '/'));
            };
            const watch = function(name, changedBy) {
                const original = FS[name];
                FS[name] = function() {
                    const result = original.apply(this, arguments);
                    if (changedBy(arguments)) schedule();
                    return result;
                };
            };
            watch('write', function(args) { return under(args[0].path); });
            watch('truncate', function(args) { return under(args[0]); });
            watch('ftruncate', function(args) { const stream = FS.getStream(args[0]); return !!stream && under(stream.path); });
            watch('unlink', function(args) { return under(args[0]); });
            watch('rename', function(args) { return under(args[0]) || under(args[1]); });
            const now = function() {
                if (!dirty) return;
                if (timer !== null) { clearTimeout(timer); timer = null; }
                write();
            };
            addEventListener('pagehide', now);
            document.addEventListener('visibilitychange', function() {
                if (document.visibilityState === 'hidden') now();
            });
        };
        if (!navigator.locks) { keepWriting(); ready(kBrowser); return; }
        navigator.locks.request('stampede-saves', {ifAvailable: true}, function(lock) {
            if (!lock) { ready(kOtherTab); return; }
            keepWriting();
            ready(kBrowser);
            return new Promise(function() {});  // held while the page lives
        });
    });
  },
});
