// Runs inside keno.js before the program starts: the data files fetched from beside the page
// into the program's folder, and the files the program wrote on earlier visits brought back
// from the browser's storage (IndexedDB) into the same folder.
(function () {
  var GAME = "/game", SAVED = "/saved", SCORECARD = "SCORECRD.BMR";

  function name(path) {
    return path.substring(path.lastIndexOf("/") + 1);
  }

  // The stored files into the IndexedDB folder, once, before the program starts.
  function populate() {
    return new Promise(function (resolve) {
      FS.syncfs(true, function (err) {
        resolve(err ? err : null);
      });
    });
  }

  // The stored files, one record each in the database that the IndexedDB folder of the
  // program's first start reads (IDBFS's own layout), written and read one file at a time: a
  // tab never writes back a copy of a file it did not change.
  var DB = SAVED, STORE = "FILE_DATA", LOCK = "keno-scorecard", HISTORY_LOCK = "keno-history";
  var REGULAR_FILE = 33188; // 0100644

  function database() {
    return new Promise(function (resolve, reject) {
      IDBFS.getDB(DB, function (err, db) {
        if (err) return reject(err);
        // Closed under us (the site's data cleared): the next use opens the database anew.
        db.onclose = function () {
          if (IDBFS.dbs[DB] === db) delete IDBFS.dbs[DB];
        };
        resolve(db);
      });
    });
  }

  // Runs fn(store) in one transaction; resolves with what fn's request gave once it is done.
  // A connection closed under the page (the site's data cleared) is opened anew, once.
  function transact(mode, fn, again) {
    return database().then(function (db) {
      return new Promise(function (resolve, reject) {
        var transaction, result;
        try {
          transaction = db.transaction([STORE], mode);
        } catch (e) {
          delete IDBFS.dbs[DB];
          return again ? reject(e) : resolve(transact(mode, fn, true));
        }
        var request = fn(transaction.objectStore(STORE));
        request.onsuccess = function () {
          result = request.result;
        };
        transaction.oncomplete = function () {
          resolve(result);
        };
        transaction.onerror = transaction.onabort = function () {
          delete IDBFS.dbs[DB];
          reject(transaction.error || new Error("the transaction was aborted"));
        };
      });
    });
  }

  // What the page says about the storage: a problem stays on the page until a store succeeds.
  function say(text, trouble) {
    if (Module.kenoStorageNotice) Module.kenoStorageNotice(text, trouble);
  }

  // The problems on the page, by file: the history's store succeeding says nothing of a
  // scorecard that storage still refuses, so only the file that stored clears its own.
  var troubles = {};

  function trouble(file, text) {
    troubles[file] = text;
    say(text, true);
  }

  function settled(file) {
    if (!(file in troubles)) return;
    delete troubles[file];
    var left = Object.keys(troubles);
    say(left.length ? troubles[left[0]] : "", left.length > 0);
  }

  function problem(verb, file, e) {
    var full = e && (e.name === "QuotaExceededError" || /quota/i.test(String(e)));
    console.warn("keno: the browser's storage refused to " + verb + " " + file + ": " + e);
    trouble(
      file,
      (full
        ? "The browser's storage for this site is full."
        : "The browser's storage refused the game's " + file + ".") +
        (file === SCORECARD ? " The run is kept." : "") +
        (full ? " Free some space, then press" : " Press") +
        " a key to try again (Esc gives up)."
    );
    return -1;
  }

  var stored = {}; // the names of the files storage holds, as far as this tab knows
  var historyKept = {}; // the length of each history as this tab last found or stored it
  var loadedScorecard = null; // the scorecard as this tab found it at its start
  var release = null;

  Module.kenoStorage = {
    // Replaced by tests to see a refusing or a full browser storage.
    put: function (file, bytes) {
      return transact("readwrite", function (store) {
        return store.put(
          { timestamp: new Date(), mode: REGULAR_FILE, contents: bytes },
          SAVED + "/" + file
        );
      });
    },
    remove: function (file) {
      return transact("readwrite", function (store) {
        return store.delete(SAVED + "/" + file);
      });
    },
    get: function (file) {
      return transact("readonly", function (store) {
        return store.get(SAVED + "/" + file);
      }).then(function (entry) {
        return entry && entry.contents ? new Uint8Array(entry.contents) : null;
      });
    },
    // Before the program's new copy of a file takes the file's name: the copy is stored
    // first, so a refusal leaves the program's folder as it was and the step that failed can
    // run again without adding anything twice. Resolves to 0, or -1 when storage refused.
    keep: async function (from, to) {
      var file = name(to);
      try {
        await Module.kenoStorage.put(file, FS.readFile(from));
      } catch (e) {
        return problem("store", file, e);
      }
      stored[file] = true;
      settled(file);
      return 0;
    },
    forget: async function (path) {
      var file = name(path);
      if (!stored[file]) return 0;
      try {
        await Module.kenoStorage.remove(file);
      } catch (e) {
        return problem("remove", file, e);
      }
      delete stored[file];
      settled(file);
      return 0;
    },
    // The scorecard's update, from the append of a run through the rewrite that ranks it,
    // holds a lock shared by every tab of the site, and starts from the scorecard as storage
    // holds it now, so two tabs quitting in either order keep both runs. Resolves to 0, or -1
    // when another tab held the lock for longer than the wait.
    lock: async function (seconds) {
      if (navigator.locks && !release) {
        try {
          await new Promise(function (acquired, failed) {
            var options = { signal: AbortSignal.timeout(seconds * 1000) };
            navigator.locks
              .request(LOCK, options, function () {
                acquired();
                return new Promise(function (done) {
                  release = done;
                });
              })
              .catch(failed);
          });
        } catch (e) {
          return -1;
        }
      }
      var path = GAME + "/" + SCORECARD;
      try {
        var now = await Module.kenoStorage.get(SCORECARD);
        if (now) {
          FS.writeFile(path, now);
          stored[SCORECARD] = true;
        } else if (FS.analyzePath(path).exists) {
          // Cleared since this tab started: the run goes into a new scorecard.
          FS.unlink(path);
          delete stored[SCORECARD];
          if (loadedScorecard) {
            say("The browser's data for this site was cleared: the scorecard starts anew.");
          }
        }
      } catch (e) {
        // Unread, the tab's own copy is the best there is; a refused store will say so.
        console.warn("keno: cannot read the stored scorecard: " + e);
      }
      return 0;
    },
    unlock: function () {
      if (release) release();
      release = null;
    },
    // The history, which every tab of the site appends to: what this tab added since it last
    // stored it goes onto the end of the history as storage holds it now, under a lock of its
    // own, and the tab's copy becomes that, so two tabs playing at once keep each other's
    // games. A copy shorter than at its last store was begun anew (rotated) and is stored
    // whole. Resolves to 0, or -1 when storage refused (the next game stores it again).
    keepHistory: async function (path) {
      var file = name(path);
      var merge = async function () {
        var mine = FS.readFile(path);
        var kept = historyKept[file] || 0;
        var merged = mine;
        if (mine.length >= kept) {
          var now = await Module.kenoStorage.get(file);
          if (now && now.length) {
            var added = mine.subarray(kept);
            // A copy begun in this tab opens with the header line storage already has.
            if (kept === 0) added = added.subarray(added.indexOf(10) + 1);
            merged = new Uint8Array(now.length + added.length);
            merged.set(now);
            merged.set(added, now.length);
          }
        }
        await Module.kenoStorage.put(file, merged);
        if (merged !== mine) FS.writeFile(path, merged);
        historyKept[file] = merged.length;
        stored[file] = true;
      };
      try {
        if (navigator.locks) {
          await navigator.locks.request(HISTORY_LOCK, merge);
        } else {
          await merge();
        }
      } catch (e) {
        console.warn("keno: the browser's storage refused the history: " + e);
        trouble(
          file,
          "The browser's storage refused the history of your games; the next game stores it again."
        );
        return -1;
      }
      settled(file);
      return 0;
    },
  };

  // The report of the history kept in storage, as a page of its own.
  Module.kenoHistoryReport = function () {
    return new Blob([UTF8ToString(Module._KenoHistoryReport())], { type: "text/html" });
  };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(GAME);
    FS.mkdir(SAVED);
    FS.mount(IDBFS, {}, SAVED);
    FS.chdir(GAME);
    addRunDependency("keno-saved");
    populate().then(function (err) {
      if (err) console.warn("keno: cannot read the browser's storage: " + err);
      FS.readdir(SAVED).forEach(function (entry) {
        var path = SAVED + "/" + entry;
        if (FS.isFile(FS.stat(path).mode)) {
          var bytes = FS.readFile(path);
          FS.writeFile(GAME + "/" + entry, bytes);
          stored[entry] = true;
          historyKept[entry] = bytes.length;
          if (entry === SCORECARD) loadedScorecard = true;
        }
      });
      removeRunDependency("keno-saved");
    });
    // A data file missing from the site is missing for the program, which says so itself.
    (Module.kenoDataFiles || []).forEach(function (file) {
      addRunDependency("keno-data-" + file);
      // Asked again each visit (answered by "not modified" mostly): a changed site is seen.
      fetch("data/" + file, { cache: "no-cache" })
        .then(function (response) {
          return response.ok ? response.arrayBuffer() : null;
        })
        .catch(function () {
          return null;
        })
        .then(function (bytes) {
          if (bytes) FS.writeFile(GAME + "/" + file, new Uint8Array(bytes));
          removeRunDependency("keno-data-" + file);
        });
    });
  });
})();
