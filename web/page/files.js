// The files panel as a gallery: what the storage (web/storage.js) holds, a picture with its
// thumbnail (drawn by the module, as tilepng draws it) and Open, Share, Download PNG and Delete,
// any other file to download or delete; a delete that can be undone for a while; files put there
// from the computer; and this run's key script to download.
'use strict';

(function () {
  const page = window.Module.page;
  const canvas = document.getElementById('screen');
  const fileList = document.getElementById('file-list');
  const undoLine = document.getElementById('undo-delete');
  const storage = window.QuillworkStorage;
  const undoSeconds = 30;  // how long a deleted file can be put back

  function button(text, label, action) {
    const made = document.createElement('button');
    made.type = 'button';
    made.textContent = text;
    made.setAttribute('aria-label', label);
    made.addEventListener('click', action);
    return made;
  }

  // The page the gallery opens a picture in: the editor on its own page, else the viewer.
  function openPage(name) {
    const program = document.body.dataset.program === 'tilepad' ? 'tilepad' : 'tileview';
    return program + '.html?open=' + encodeURIComponent(name);
  }

  // The thumbnails drawn so far, by name and version, so that a change draws only what changed.
  const thumbnails = new Map();
  function versionOf(file) {
    return file.name + '\n' + file.time + '\n' + file.size;
  }
  function thumbnailOf(file, bytes) {
    const key = versionOf(file);
    if (!thumbnails.has(key)) thumbnails.set(key, page.links ? page.links.thumbnail(bytes) : null);
    return thumbnails.get(key);
  }

  function showFiles() {
    fileList.textContent = '';
    const files = storage.list();
    for (const file of files) {
      const item = document.createElement('li');
      const bytes = storage.read(file.name);
      const link = document.createElement('a');
      link.href = '#';
      link.textContent = file.name;
      link.className = 'download';
      link.addEventListener('click', function (event) {
        event.preventDefault();
        download(file.name, storage.read(file.name));
      });
      const about = document.createElement('span');
      about.className = 'about';
      about.append(link, ' (' + file.size + ' bytes)');
      const picture = thumbnailOf(file, bytes);
      const actions = document.createElement('span');
      actions.className = 'actions';
      if (picture) {
        item.className = 'picture';
        const thumbnail = picture;
        thumbnail.className = 'thumbnail';
        thumbnail.setAttribute('role', 'img');
        thumbnail.setAttribute('aria-label', 'the picture ' + file.name);
        item.append(thumbnail);
        actions.append(
          button('Open', 'Open ' + file.name, function () { location.href = openPage(file.name); }),
          button('Share', 'Share ' + file.name, function () { page.share.picture(storage.read(file.name), file.name); }),
          button('Download PNG', 'Download ' + file.name + ' as PNG', function () {
            page.links.downloadPng(file.name + '.png', page.links.drawPicture(storage.read(file.name)));
          }));
      }
      actions.append(button('Delete', 'Delete ' + file.name, function () { remove(file.name); }));
      item.append(about, actions);
      fileList.append(item);
    }
    document.getElementById('no-files').hidden = files.length > 0;
    const current = new Set(files.map(versionOf));
    for (const key of Array.from(thumbnails.keys())) if (!current.has(key)) thumbnails.delete(key);
  }
  // Told during a file operation of the program, the panel is drawn once that is over.
  let showing = false;
  function showFilesSoon() {
    if (showing) return;
    showing = true;
    setTimeout(function () {
      showing = false;
      showFiles();
    }, 0);
  }

  // A delete takes the file out of the storage at once; the panel keeps it for a while to put
  // back. Only the last delete can be undone, and not over a file saved since under its name.
  let deleted = null;  // { name, record, timer }
  function remove(name) {
    let record;
    try {
      record = storage.remove(name);
    } catch (error) {
      page.say('Could not delete ' + name + ': ' + (error.message || error));
      showFiles();
      return;
    }
    forgetDeleted();
    deleted = { name: name, record: record, timer: setTimeout(forgetDeleted, undoSeconds * 1000) };
    undoLine.querySelector('span').textContent = 'Deleted ' + name + '.';
    undoLine.hidden = false;
    showFiles();
  }
  function forgetDeleted() {
    if (deleted) clearTimeout(deleted.timer);
    deleted = null;
    undoLine.hidden = true;
  }
  document.getElementById('undo').addEventListener('click', function () {
    if (!deleted) return;
    const name = deleted.name, record = deleted.record;
    forgetDeleted();
    if (storage.exists(name)) {
      page.say('Not put back: a file ' + name + ' was saved since.');
      return;
    }
    try {
      storage.write(name, record.bytes, record.time);
    } catch (error) {
      page.say('Could not put back ' + name + ': ' + (error.message || error));
    }
    showFiles();
  });

  function download(name, bytes, type) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(bytes instanceof Blob ? bytes : new Blob([bytes], { type: type || 'application/octet-stream' }));
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    if (!page.replaying) canvas.focus();  // the keys are the program's again
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
  }
  document.getElementById('upload').addEventListener('change', async function (event) {
    for (const file of event.target.files) {
      try {
        storage.write(file.name, new Uint8Array(await file.arrayBuffer()));
        page.say('Put ' + file.name + ' (' + file.size + ' bytes) into the storage.');
      } catch (error) {
        page.say('Could not put ' + file.name + ' into the storage: ' + (error.message || error));
      }
    }
    event.target.value = '';
    showFiles();
    canvas.focus();
  });
  document.getElementById('key-script').addEventListener('click', function (event) {
    event.preventDefault();
    download(document.body.dataset.program + '.keys', new TextEncoder().encode(page.keyScript));
  });

  // The storage holds something new, or could not take it.
  storage.changed = function () {
    if (Module.calledRun) showFilesSoon();
  };
  storage.refused = function (error) {
    page.say('The browser\'s storage refused the files (' + (error.message || error) + '): they last only while this page is open.');
  };
  page.showFiles = showFiles;
  page.download = download;
  window.Module.storage = storage;
})();
