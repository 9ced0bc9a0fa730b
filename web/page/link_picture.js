// A picture opened from a link, on the viewer's page: shown from a throwaway folder, with "Edit a
// copy in tilepad", which saves it under a free name among the saved files and opens the editor
// on it, and "Download PNG", the picture as tilepng draws it.
'use strict';

(function () {
  const page = window.Module.page;

  function button(id, text, action) {
    const made = document.createElement('button');
    made.type = 'button';
    made.id = id;
    made.className = 'page-action';
    made.textContent = text;
    made.addEventListener('click', action);
    return made;
  }

  page.linkPicture = {
    show: function (bytes) {
      const actions = document.createElement('p');
      actions.id = 'link-picture';
      actions.append('A shared picture: ',
        button('edit-copy', 'Edit a copy in tilepad', function () {
          const storage = window.Module.storage;
          let name;
          try {
            name = storage.freeName('shared');
            storage.write(name, bytes);
          } catch (error) {
            page.say('Could not keep a copy: ' + (error.message || error));
            return;
          }
          // Opened once the storage holds it, so the editor's page finds it there.
          const open = function () { location.href = 'tilepad.html?open=' + encodeURIComponent(name); };
          if (storage.stored.has(name) || !storage.database) open();
          else storage.whenStored(name, open);
        }),
        ' ',
        button('download-picture', 'Download PNG', function () {
          page.links.downloadPng('shared.png', page.links.drawPicture(bytes));
        }));
      document.getElementById('controls').after(actions);
    },
  };
})();
