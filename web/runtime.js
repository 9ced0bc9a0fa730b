// The machine's side of a program page, run inside the program's module (--pre-js): the
// machine's settings from the page's address, and its files in the browser's storage.
//
// tilepad.html?QUILLWORK_SPEED=2 sets the machine's QUILLWORK_SPEED, as the environment does on
// the desktop. (Plain older JavaScript here: the packaged minifier drops newer syntax.) Files live in /files, kept in the browser's IndexedDB (IDBFS) for this site and
// shared by every program page; the programs' current directory is /files. What the programs
// write is copied to the storage at the browser's next turn after the change.
Module.preRun = [].concat(Module.preRun || [], function () {
  new URLSearchParams(location.search).forEach(function (value, name) {
    if (/^QUILLWORK_[A-Z_]+$/.test(name)) ENV[name] = value;
  });
  FS.mkdir(Module.storage.folder);
  FS.mount(IDBFS, {}, Module.storage.folder);
  FS.chdir(Module.storage.folder);
  addRunDependency('storage');
  FS.syncfs(true, function (error) {
    Module.storage.stored = error ? null : Module.storage.signature();
    if (error) Module.storage.refused(error);
    Module.storage.changed();
    removeRunDependency('storage');
  });
});

Module.storage = {
  folder: '/files',
  stored: null,     // the signature of what the storage holds, once known
  syncing: false,
  lastLook: 0,
  changed: function () {
    if (Module.page) Module.page.filesChanged();
  },
  refused: function (error) {
    if (Module.page) Module.page.storageRefused(error);
  },

  // The files a person can see: regular files, not the hidden temporaries of a save.
  list: function () {
    const files = [];
    for (const name of FS.readdir(this.folder)) {
      if (name.startsWith('.')) continue;
      const info = FS.stat(this.folder + '/' + name);
      if (FS.isFile(info.mode)) files.push({ name: name, size: info.size, time: info.mtime.getTime() });
    }
    return files.sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
  },
  signature: function () {
    let text = '';
    for (const name of FS.readdir(this.folder)) {
      if (name === '.' || name === '..') continue;
      const info = FS.stat(this.folder + '/' + name);
      text += name + '\u0000' + info.size + '\u0000' + info.mtime.getTime() + '\u0000';
    }
    return text;
  },
  read: function (name) {
    return FS.readFile(this.folder + '/' + name);
  },
  // Writes a whole file and then renames it over the old one, so a failed upload leaves an
  // old file of that name as it was.
  write: function (name, bytes) {
    if (!/^[^/\u0000]+$/.test(name) || name.startsWith('.')) throw new Error('"' + name + '" cannot be a file name here');
    const temporary = this.folder + '/.upload-' + name;
    try {
      FS.writeFile(temporary, bytes);
      FS.rename(temporary, this.folder + '/' + name);
    } catch (error) {
      try { FS.unlink(temporary); } catch (ignored) {}
      throw error;
    }
    this.keep(true);
  },
  // Copies changed files to the browser's storage: looked at most every 200 ms unless `now`.
  keep: function (now) {
    if (this.stored === null || this.syncing) return;
    const time = performance.now();
    if (!now && time - this.lastLook < 200) return;
    this.lastLook = time;
    const signature = this.signature();
    if (signature === this.stored) return;
    this.syncing = true;
    const storage = this;
    FS.syncfs(false, function (error) {
      storage.syncing = false;
      if (error) {
        storage.lastLook = performance.now() + 5000;  // try again in a while
        storage.refused(error);
      } else {
        storage.stored = signature;
      }
      storage.changed();
    });
  },
};
