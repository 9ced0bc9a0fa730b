// What a program page says when its program cannot run as it should: one plain sentence each,
// with what to do, in the page's messages; one that stops the program stands in place of the
// screen as well, where the visitor is looking. The page fetches the program's WebAssembly itself
// (Module.instantiateWasm), so that a missing file, a refused fetch or a server's wrong type
// is told in those words; once something has been told, the runtime's own reports of the same
// failure are left out.
'use strict';

(function () {
  const page = window.Module.page;
  const state = document.getElementById('state');
  const serve = 'serve the site\'s folder with make web-serve or any static web server, and open the page at its http:// address';
  let stopped = false;  // told why the program cannot run

  function stop(sentence) {
    if (stopped) return;
    stopped = true;
    page.tell(sentence);
    const failure = document.createElement('p');
    failure.id = 'failure';
    failure.setAttribute('role', 'alert');
    failure.textContent = sentence;
    const canvas = document.getElementById('screen');
    failure.style.width = canvas.style.width;  // the screen's place, as the page laid it out
    failure.style.height = canvas.style.height;
    canvas.classList.add('failed');
    canvas.after(failure);
    state.textContent = page.frames > 0 ? 'Stopped.' : 'Not started.';
  }

  if (typeof WebAssembly !== 'object') {
    stop('This browser runs no WebAssembly, which the programs are made of: open the page in a current browser, with WebAssembly allowed.');
  }

  window.Module.instantiateWasm = function (imports, receive) {
    const file = 'quillwork.wasm';  // the six programs' one module
    fetch(file, { credentials: 'same-origin' })
      .then(function (response) {
        if (!response.ok) throw { told: 'The program\'s file ' + file + ' is not on the server (HTTP ' + response.status + '): ' + serve + '.' };
        const type = (response.headers.get('Content-Type') || '').split(';')[0].trim();
        if (type === 'application/wasm' && WebAssembly.instantiateStreaming) return WebAssembly.instantiateStreaming(response, imports);
        page.tell('The server gives ' + file + ' the type "' + (type || 'none') + '" rather than application/wasm: the program runs, but to have it start sooner, ' + serve + ' (or give .wasm files that type).');
        return response.arrayBuffer().then(function (bytes) { return WebAssembly.instantiate(bytes, imports); });
      }, function () {
        throw {
          told: location.protocol === 'file:'
            ? 'Opened as a file, this page may not fetch its program (the browser refuses it): ' + serve + '.'
            : 'The program\'s file ' + file + ' could not be fetched (the network or the server refused it): reload the page, or ' + serve + '.',
        };
      })
      .then(function (made) {
        receive(made.instance, made.module);
      }, function (failure) {
        stop(failure.told || 'The program\'s file ' + file + ' is damaged and cannot run (' + (failure.message || failure) + '): build the site again with make web.');
      });
    return {};
  };

  const printErr = window.Module.printErr;
  window.Module.printErr = function (text) {
    if (!stopped) printErr(text);
  };
  window.Module.onAbort = function (what) {
    stop('The program stopped (' + String(what).replace(/\. Build with.*$/, '') + '): run it again, or reload the page.');
    document.getElementById('run-again').hidden = false;
  };
  // An error nothing else caught: the runtime's throw after a stop is the stop itself.
  function uncaught(message) {
    if (stopped) return;
    page.say('Error: ' + String(message).replace(/\. Build with.*$/, ''));
  }
  window.addEventListener('error', function (event) {
    uncaught(event.message);
  });
  window.addEventListener('unhandledrejection', function (event) {
    uncaught(event.reason && event.reason.message ? event.reason.message : event.reason);
  });
  page.stop = stop;  // also for a link that cannot be opened (web/page/links.js)
})();
