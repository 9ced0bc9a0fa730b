// The machine's side of a program page, run inside the programs' module (--pre-js): the
// program the page names, the machine's settings from the page's address, and its files.
//
// tilepad.html?QUILLWORK_SPEED=2 sets the machine's QUILLWORK_SPEED, as the environment does on
// the desktop. (Plain older JavaScript here: the packaged minifier drops newer syntax.) Files
// live in /files, the programs' current directory, which the page's storage (web/storage.js)
// fills from the browser's storage before the program starts and keeps in step with it.
Module.preRun = [].concat(Module.preRun || [], function () {
  new URLSearchParams(location.search).forEach(function (value, name) {
    if (/^QUILLWORK_[A-Z_]+$/.test(name)) ENV[name] = value;
  });
  Module.storage.attach(FS, addRunDependency, removeRunDependency);
  // A page opened by a link may play a run at another speed: the machine's clock is then the
  // page's (web/page/replay.js), the real one until the page sets one.
  if (location.hash) {
    var realNow = _emscripten_get_now;
    _emscripten_get_now = function () { return Module.page.clock ? Module.page.clock() : realNow(); };
  }
});
