// The files panel: what the storage (web/storage.js) holds, each to download or delete, files
// put there from the computer, and this run's key script to download.
'use strict';

(function () {
  const page = window.Module.page;
  const canvas = document.getElementById('screen');
  const fileList = document.getElementById('file-list');
  const storage = window.QuillworkStorage;

  function showFiles() {
    fileList.textContent = '';
    const files = storage.list();
    for (const file of files) {
      const item = document.createElement('li');
      const link = document.createElement('a');
      link.href = '#';
      link.textContent = file.name;
      link.className = 'download';
      link.addEventListener('click', function (event) {
        event.preventDefault();
        download(file.name, storage.read(file.name));
      });
      const remove = document.createElement('button');
      remove.type = 'button';
      remove.className = 'delete';
      remove.textContent = 'Delete';
      remove.setAttribute('aria-label', 'Delete ' + file.name);
      remove.addEventListener('click', function () {
        try {
          storage.remove(file.name);
        } catch (error) {
          page.say('Could not delete ' + file.name + ': ' + (error.message || error));
        }
        showFiles();
      });
      item.append(link, ' (' + file.size + ' bytes) ', remove);
      fileList.append(item);
    }
    document.getElementById('no-files').hidden = files.length > 0;
  }
  function download(name, bytes) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    canvas.focus();  // the keys are the program's again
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
    if (Module.calledRun) showFiles();
  };
  storage.refused = function (error) {
    page.say('The browser\'s storage refused the files (' + (error.message || error) + '): they last only while this page is open.');
  };
  page.showFiles = showFiles;
  window.Module.storage = storage;
})();
