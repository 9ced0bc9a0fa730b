// Sharing from a program page: "Share picture" (on the editor's and the viewer's pages) makes a
// link to the site's viewer page carrying the picture the program last saved or showed, "Share
// this run" a link to this page carrying the run's key script. The links are the module's
// (page.links); where the browser has a share sheet it opens, else the link is copied and shown.
'use strict';

(function () {
  const page = window.Module.page;
  const controls = document.getElementById('controls');
  const program = document.body.dataset.program;

  function button(id, text) {
    const made = document.createElement('button');
    made.type = 'button';
    made.id = id;
    made.className = 'page-action';
    made.textContent = text;
    return made;
  }
  const sharePicture = button('share-picture', 'Share picture');
  const shareRun = button('share-run', 'Share this run');
  sharePicture.hidden = program !== 'tilepad' && program !== 'tileview';
  controls.insertBefore(shareRun, document.getElementById('run-again'));
  controls.insertBefore(sharePicture, shareRun);

  // Where a link made without a share sheet is shown, selectable, with what became of it.
  const shown = document.createElement('p');
  shown.id = 'shared-link';
  shown.hidden = true;
  const said = document.createElement('span');
  const field = document.createElement('input');
  field.type = 'text';
  field.readOnly = true;
  field.setAttribute('aria-label', 'the link');
  field.addEventListener('focus', function () { field.select(); });
  shown.append(said, ' ', field);
  controls.after(shown);

  function show(sentence, link) {
    said.textContent = sentence;
    field.value = link || '';
    field.hidden = !link;
    shown.hidden = false;
    shown.scrollIntoView({ block: 'nearest' });
  }

  // Hands `link` on: shown at once, then the share sheet where there is one, else the clipboard.
  async function hand(link, title) {
    show('The link:', link);
    if (navigator.share) {
      try {
        await navigator.share({ title: title, url: link });
        show('Shared.', link);
        return;
      } catch (error) {
        if (error && error.name === 'AbortError') {  // the person closed the sheet
          show('Not shared. The link:', link);
          return;
        }  // else no sheet for this: copied, as without one
      }
    }
    try {
      await navigator.clipboard.writeText(link);
      show('Link copied:', link);
    } catch (error) {
      show('Copy this link:', link);
    }
    field.focus();
  }

  // The link of a picture file's bytes (named `name` where known), or the codec's sentence.
  function picture(bytes, name) {
    const made = page.links.pictureLink(bytes);
    if (made.failure) {
      show(made.failure);
      return;
    }
    return hand(made.link, name ? name + ' · Quillwork' : 'A picture · Quillwork');
  }
  sharePicture.addEventListener('click', function () {
    const name = page.document && Module.storage.exists(page.document) ? page.document : null;
    if (!page.links) return show('The programs are not loaded yet.');
    if (page.documentBytes) return picture(page.documentBytes, null);  // a picture opened from a link
    if (!name) return show(program === 'tilepad' ? 'Save the picture first (S), then share it.' : 'Load a picture first, then share it.');
    return picture(Module.storage.read(name), name);
  });
  shareRun.addEventListener('click', function () {
    if (!page.links) return show('The programs are not loaded yet.');
    const made = page.links.runLink(program, page.replayScript !== undefined ? page.replayScript : page.keyScript);
    if (made.failure) return show(made.failure);
    return hand(made.link, program + ', a run · Quillwork');
  });

  // The machine names the file its program last saved or showed: the picture to share.
  page.document = null;
  page.documentNamed = function (path) {
    page.document = Module.storage.nameAt(Module.storage.absolute(path));
  };
  page.share = { picture: picture, show: show };
})();
