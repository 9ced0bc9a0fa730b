// The links of the page: a picture link opened on the viewer's page shows its picture from a
// throwaway folder, never the saved files; a run link opened on its program's page plays the
// run back (web/page/replay.js); a link that cannot be read shows the codec's sentence in place
// of the screen, and nothing runs. Links are read and made by the module's codec alone; this
// part holds page.links, what the other parts use of it (making links, drawing a picture as
// tilepng does, its PNG), and PROGRAM.html?open=NAME, which opens a saved picture at once.
'use strict';

(function () {
  const page = window.Module.page;
  const program = document.body.dataset.program;
  const fragment = location.hash.slice(1);
  const opened = new URLSearchParams(location.search).get('open');
  const linkFolder = '/link';  // a link's picture, and the files a replayed program saves
  const pictureName = 'picture';

  // The program's argument, filled in once the link is read: the runtime takes this array as
  // it is when it calls main, after onRuntimeInitialized.
  const programArguments = [];
  if (opened) programArguments.push(opened);
  window.Module.arguments = programArguments;

  function pictureCanvas(drawn) {
    const made = document.createElement('canvas');
    made.width = drawn.width;
    made.height = drawn.height;
    made.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(drawn.rgba), drawn.width, drawn.height), 0, 0);
    return made;
  }
  function pngOf(source) {
    return new Promise(function (done) { source.toBlob(done, 'image/png'); });
  }

  page.links = {
    // {link} to the site's viewer page carrying the picture file's bytes, or {failure}.
    pictureLink: function (bytes) {
      const made = page.codec.pictureFragment(bytes);
      return made.failure ? made : { link: new URL('tileview.html#' + made.fragment, location.href).href };
    },
    // {link} to the program's page carrying the run's key script, or {failure}.
    runLink: function (runProgram, keyScript) {
      const made = page.codec.runFragment(runProgram, keyScript);
      return made.failure ? made : { link: new URL(runProgram + '.html#' + made.fragment, location.href).href };
    },
    // The picture file drawn as tilepng draws it, {rgba, width, height}, or null when it is none.
    drawPicture: function (bytes) {
      return page.codec.drawPicture(bytes);
    },
    // A saved file's thumbnail: a canvas of its picture, or null for a file that is no picture.
    thumbnail: function (bytes) {
      const drawn = page.codec.drawPicture(bytes);
      return drawn ? pictureCanvas(drawn) : null;
    },
    downloadPng: function (name, drawn) {
      return pngOf(pictureCanvas(drawn)).then(function (png) { page.download(name, png); });
    },
    // The screen as the machine last presented it, one pixel a screen pixel, as a PNG.
    downloadScreen: function (name) {
      return pngOf(page.plane).then(function (png) { page.download(name, png); });
    },
  };

  // Reads the address's link once the module is there, before the program starts.
  function readLink(FS) {
    if (!fragment) return true;
    const read = page.codec.readFragment(fragment);
    if (read.failure) {
      page.stop(read.failure);  // the codec's one sentence, in place of the screen (page_failures.js)
      return false;
    }
    FS.mkdir(linkFolder);
    if (read.picture) {
      if (program !== 'tileview') {  // a picture link names the viewer's page; shown there
        location.replace('tileview.html#' + fragment);
        return false;
      }
      FS.writeFile(linkFolder + '/' + pictureName, read.picture);
      FS.chdir(linkFolder);
      programArguments.push(pictureName);
      page.documentBytes = read.picture;
      page.linkPicture.show(read.picture);
      return true;
    }
    if (read.program !== program) {
      location.replace(read.program + '.html#' + fragment);
      return false;
    }
    FS.mkdir('/replay-shots');
    FS.chdir(linkFolder);
    page.player.load(read.keyScript);
    return true;
  }

  // Whether main may run the program: not when the address's link could not be read.
  let mayRun = true;
  page.mayRun = function () { return mayRun; };
  const initialized = window.Module.onRuntimeInitialized;
  window.Module.onRuntimeInitialized = function () {
    page.codec = page.makeCodec(window.Module);
    mayRun = readLink(window.Module.FS);
    if (mayRun) initialized();
    else page.showFiles();
  };
  // A link opened by its address after the page loaded (pasted into the same tab) is a new page.
  window.addEventListener('hashchange', function () { location.reload(); });
})();
