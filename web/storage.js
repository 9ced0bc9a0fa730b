// The files of the site in the browser's storage: one IndexedDB record a file, kept in step
// with the machine's folder /files one file at a time. A file that a program saves (written and
// closed, or renamed into place), a file put there from the computer and a file deleted go to
// the storage at once, alone, and the other open pages of the site hear of it on a
// BroadcastChannel and take that one file into their own folder. So no page ever writes back a
// file it did not change, and a save in one tab cannot undo a save in another.
//
// The database and the channel are named by the site's folder on its host, so two copies of
// the site on one host keep their files apart. Names starting with "." are a save's temporaries
// and stay out of the storage.
'use strict';

window.QuillworkStorage = (function () {
  const siteFolder = location.pathname.replace(/[^/]*$/, '');
  const databaseName = 'quillwork-files:' + siteFolder;
  const records = 'files';  // name → { bytes: Uint8Array, time: milliseconds since 1970 }

  function request(operation) {
    return new Promise(function (resolve, reject) {
      operation.onsuccess = function () { resolve(operation.result); };
      operation.onerror = function () { reject(operation.error); };
    });
  }
  // The database, and whether it is new.
  function openDatabase() {
    if (!window.indexedDB) return Promise.reject(new Error('this browser keeps no IndexedDB'));
    const opening = indexedDB.open(databaseName, 1);
    let created = false;
    opening.onupgradeneeded = function (event) {
      opening.result.createObjectStore(records);
      created = event.oldVersion === 0;
    };
    return request(opening).then(function (database) { return { database: database, created: created }; });
  }

  // The files that the site's earlier builds kept, all together in the origin's database
  // "/files" (Emscripten's IDBFS: a record a path, "/files/NAME", a file's with its contents),
  // as [name, record] pairs. They come into a new storage once, and stay where they were.
  const earlierDatabase = '/files', earlierRecords = 'FILE_DATA';
  function earlierFiles() {
    if (!indexedDB.databases) return Promise.resolve([]);
    return indexedDB.databases().then(function (all) {
      if (!all.some(function (found) { return found.name === earlierDatabase; })) return [];  // opening would make it
      return request(indexedDB.open(earlierDatabase)).then(function (earlier) {
        if (!earlier.objectStoreNames.contains(earlierRecords)) {
          earlier.close();
          return [];
        }
        const reading = earlier.transaction(earlierRecords).objectStore(earlierRecords);
        return Promise.all([request(reading.getAllKeys()), request(reading.getAll())]).then(function (found) {
          earlier.close();
          const files = [];
          found[0].forEach(function (path, i) {
            const entry = found[1][i];
            const name = /^\/files\/([^/]+)$/.exec(path);
            if (!name || name[1].startsWith('.') || !(entry.contents instanceof Uint8Array)) return;
            if ((entry.mode & 0o170000) !== 0o100000) return;  // a regular file's mode only
            files.push([name[1], { bytes: entry.contents, time: entry.timestamp.getTime() }]);
          });
          return files;
        });
      });
    }).catch(function () { return []; });  // unreadable: there is nothing to bring over
  }
  function keepEarlierFiles(database) {
    return earlierFiles().then(function (files) {
      if (files.length === 0) return;
      const transaction = database.transaction(records, 'readwrite');
      const store = transaction.objectStore(records);
      files.forEach(function (file) { store.put(file[1], file[0]); });
      return new Promise(function (resolve, reject) {
        transaction.oncomplete = function () { resolve(); };
        transaction.onerror = transaction.onabort = function () { reject(transaction.error); };
      });
    });
  }

  const storage = {
    folder: '/files',
    databaseName: databaseName,
    stored: new Set(),  // the names the browser's storage holds, as far as this page knows
    database: null,
    FS: null,           // the module's file system
    attached: false,    // its folder holds the storage's files
    channel: null,
    unheard: [],        // what the other pages said before the folder was there
    quiet: false,       // the page's own changes to the folder, which the storage gave it
    pending: 0,         // writes to the storage not yet finished
    changed: function () {},  // the page's files panel: the folder or the storage changed
    refused: function () {},  // the storage could not take a file

    // As the page loads, while the module is still on its way: the storage opened and read,
    // and the other pages heard from then on (kept until the folder is there to take them).
    load: function () {
      const storage = this;
      if (window.BroadcastChannel) {
        this.channel = new BroadcastChannel(databaseName);
        this.channel.onmessage = function (message) {
          if (storage.attached) storage.heard(message.data);
          else storage.unheard.push(message.data);
        };
      }
      this.loaded = openDatabase().then(function (opened) {
        const database = opened.database;
        storage.database = database;
        database.onversionchange = function () { database.close(); };  // the site's storage is being emptied
        return opened.created ? keepEarlierFiles(database) : null;
      }).then(function () {
        const reading = storage.database.transaction(records).objectStore(records);
        return Promise.all([request(reading.getAllKeys()), request(reading.getAll())]);
      });
      this.loaded.catch(function () {});  // attach() tells of a failure, once the page can show it
    },

    // In the module's preRun: the folder with what the storage holds, then the watch on it.
    attach: function (FS, addRunDependency, removeRunDependency) {
      this.FS = FS;
      FS.mkdir(this.folder);
      FS.chdir(this.folder);
      this.watch(FS);
      addRunDependency('storage');
      const storage = this;
      this.loaded.then(function (found) {
        found[0].forEach(function (name, i) { storage.take(name, found[1][i]); });
      }).catch(function (error) {
        storage.database = null;
        storage.refused(error);
      }).then(function () {
        storage.attached = true;
        storage.unheard.splice(0).forEach(function (message) { storage.heard(message); });
        storage.changed();
        removeRunDependency('storage');
      });
    },

    // The file operations through which the programs and the page change the folder.
    watch: function (FS) {
      const storage = this;
      const write = FS.write, close = FS.close, rename = FS.rename, unlink = FS.unlink;
      FS.write = function (stream) {
        const written = write.apply(this, arguments);
        stream.quillworkWritten = true;
        return written;
      };
      FS.close = function (stream) {
        const path = stream.node ? FS.getPath(stream.node) : '';
        close.apply(this, arguments);
        if (stream.quillworkWritten) storage.saved(path);
      };
      FS.rename = function (from, to) {
        const fromPath = storage.absolute(from);
        rename.apply(this, arguments);
        storage.deleted(fromPath);
        storage.saved(storage.absolute(to));
      };
      FS.unlink = function (path) {
        const absolute = storage.absolute(path);
        unlink.apply(this, arguments);
        storage.deleted(absolute);
      };
    },
    absolute: function (path) {
      return path.startsWith('/') ? path : this.FS.cwd().replace(/\/$/, '') + '/' + path;
    },
    // The name of a file of the storage at `path`, or null for anything else.
    nameAt: function (path) {
      const prefix = this.folder + '/';
      if (this.quiet || !path.startsWith(prefix)) return null;
      const name = path.slice(prefix.length);
      return name === '' || name.includes('/') || name.startsWith('.') ? null : name;
    },

    saved: function (path) {
      const name = this.nameAt(path);
      if (name === null) return;
      let record;
      try {
        const info = this.FS.stat(path);
        if (!this.FS.isFile(info.mode)) return;
        record = { bytes: this.FS.readFile(path), time: info.mtime.getTime() };
      } catch (error) {
        return;  // gone again already: its unlink tells the storage
      }
      this.change(name, function (files) { files.put(record, name); }, 'saved');
      this.changed();
    },
    deleted: function (path) {
      const name = this.nameAt(path);
      if (name === null) return;
      this.change(name, function (files) { files.delete(name); }, 'deleted');
      this.changed();
    },
    // One file's change in a transaction of its own; once it is done, the other pages hear of it.
    change: function (name, operation, what) {
      if (!this.database) return;
      const storage = this;
      let transaction;
      try {
        transaction = this.database.transaction(records, 'readwrite');
        operation(transaction.objectStore(records));
      } catch (error) {
        this.refused(error);
        return;
      }
      ++this.pending;
      transaction.oncomplete = function () {
        --storage.pending;
        if (what === 'saved') storage.stored.add(name);
        else storage.stored.delete(name);
        if (what === 'saved' && storage.waiting.has(name)) {
          const then = storage.waiting.get(name);
          storage.waiting.delete(name);
          then();
        }
        if (storage.channel) storage.channel.postMessage({ name: name, what: what });
        storage.changed();
      };
      transaction.onerror = transaction.onabort = function () {
        --storage.pending;
        storage.refused(transaction.error || new Error('the storage took nothing'));
      };
    },

    // A file the storage holds, into the folder (written aside and renamed over the old one, so
    // that a program reading the old file meanwhile reads it whole).
    take: function (name, record) {
      const path = this.folder + '/' + name;
      const aside = this.folder + '/.taking-' + name;
      this.quiet = true;
      try {
        this.FS.writeFile(aside, record.bytes);
        this.FS.utime(aside, record.time, record.time);
        this.FS.rename(aside, path);
        this.stored.add(name);
      } finally {
        this.quiet = false;
      }
    },
    drop: function (name) {
      this.quiet = true;
      try {
        this.FS.unlink(this.folder + '/' + name);
      } catch (ignored) {
        // not in this page's folder: nothing to drop
      } finally {
        this.quiet = false;
      }
      this.stored.delete(name);
    },
    // What another page of the site saved or deleted.
    heard: function (message) {
      if (!this.database) return;
      const storage = this;
      const name = message.name;
      if (message.what === 'deleted') {
        this.drop(name);
        this.changed();
        return;
      }
      request(this.database.transaction(records).objectStore(records).get(name)).then(function (record) {
        if (record) storage.take(name, record);
        else storage.drop(name);
        storage.changed();
      }, function (error) { storage.refused(error); });
    },

    // The files a person can see: regular files, not the hidden temporaries of a save.
    list: function () {
      const files = [];
      for (const name of this.FS.readdir(this.folder)) {
        if (name.startsWith('.')) continue;
        const info = this.FS.stat(this.folder + '/' + name);
        if (this.FS.isFile(info.mode)) files.push({ name: name, size: info.size, time: info.mtime.getTime() });
      }
      return files.sort(function (a, b) { return a.name < b.name ? -1 : a.name > b.name ? 1 : 0; });
    },
    // `then` once the browser's storage holds the file `name` (written by this page).
    waiting: new Map(),
    whenStored: function (name, then) {
      this.waiting.set(name, then);
    },
    read: function (name) {
      return this.FS.readFile(this.folder + '/' + name);
    },
    // Writes a whole file and then renames it over the old one, so a failed upload leaves an
    // old file of that name as it was; the rename takes it to the storage.
    // `time` (milliseconds since 1970), when given, is the file's time: a file put back keeps its own.
    write: function (name, bytes, time) {
      if (!/^[^/\u0000]+$/.test(name) || name.startsWith('.')) throw new Error('"' + name + '" cannot be a file name here');
      const temporary = this.folder + '/.upload-' + name;
      try {
        this.FS.writeFile(temporary, bytes);
        if (time !== undefined) this.FS.utime(temporary, time, time);
        this.FS.rename(temporary, this.folder + '/' + name);
      } catch (error) {
        try { this.FS.unlink(temporary); } catch (ignored) {}
        throw error;
      }
    },
    // Deletes a file, giving back what it was ({ bytes, time }), so that the delete can be undone.
    remove: function (name) {
      const path = this.folder + '/' + name;
      const kept = { bytes: this.FS.readFile(path), time: this.FS.stat(path).mtime.getTime() };
      this.FS.unlink(path);
      return kept;
    },
    exists: function (name) {
      try {
        return this.FS.isFile(this.FS.stat(this.folder + '/' + name).mode);
      } catch (missing) {
        return false;
      }
    },
    // A free name for a new file: `wanted`, else `wanted` with the first number that is free.
    freeName: function (wanted) {
      if (!this.exists(wanted)) return wanted;
      for (let number = 2; ; ++number)
        if (!this.exists(wanted + number)) return wanted + number;
    },
  };
  storage.load();
  return storage;
})();
