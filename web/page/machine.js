// A program page as the programs' module (quillwork.js, the same for every page) sees it: the
// module's settings, and Module.page, whose functions the machine calls
// (services/backends/web/web_page.cpp). The page's parts (web/page/*.js, joined into page.js by
// the build, this one first) each add their share to Module.page: the screen, the speaker, the
// keys, the pointer, the files and the PNG writer. This part holds what waits for the machine
// (the keys and pointer changes given to it), its turns back to the browser, Pause, the line it
// reads, its key script, the page's messages and the end.
'use strict';

(function () {
  const canvas = document.getElementById('screen');
  const state = document.getElementById('state');
  const messages = document.getElementById('messages');
  const runAgain = document.getElementById('run-again');

  // A click on the screen that gives it the keys does only that (web/page/pointer.js).
  const running = 'Running. A click on the screen gives it the keys; later clicks reach the program.';
  function say(text) {
    messages.hidden = false;
    messages.textContent += text + '\n';
    // A message before the first picture is the machine refusing to start (a setting, say).
    if (page.frames === 0 && !page.ended) state.textContent = 'Not started: see the message below.';
  }
  // One plain sentence about what went wrong and what to do (web/page_failures.js).
  function tell(sentence) {
    messages.hidden = false;
    messages.textContent += sentence + '\n';
  }

  let wake = null;  // ends the machine's current wait
  let paused = null;  // while paused: what lets the machine go on, once it has stopped
  const turnChannel = new MessageChannel();
  const page = {
    keyScript: '',
    typed: [],      // keydown events the machine has not taken yet
    pointerChanges: [],  // pointer events on the canvas, {kind: 0 down, 1 moved while down, 2 up; x, y: screen pixel}
    frames: 0,      // presented
    firstPicture: null,
    turns: 0,       // given back to the browser by the machine's loop
    ended: false,
    paused: false,
    say: say,
    tell: tell,

    // The first picture is on the canvas: the program runs.
    firstPictureShown: function () {
      state.textContent = running;
      this.firstPicture = performance.now();  // since the navigation began
      window.dispatchEvent(new Event('quillwork-first-picture'));
      // The manifest and the service worker (site.js) only now, off the first picture's path.
      const site = document.createElement('script');
      site.src = 'site.js';
      document.body.append(site);
    },
    // A key pressed on the page (a keydown on the canvas, an on-screen key, the line's input),
    // as a KeyboardEvent's key and modifiers.
    press: function (typed) {
      if (page.ended) return;
      if (page.paused) {  // as a key on the canvas: it goes on, and no further
        page.resume();
        return;
      }
      page.speaker.start();
      page.typed.push({ key: typed.key, shiftKey: !!typed.shiftKey, ctrlKey: !!typed.ctrlKey, altKey: !!typed.altKey, metaKey: false });
      if (wake) wake();
    },
    // The pointer went down (kind 0), moved while down (1) or came up (2) at screen pixel x, y.
    point: function (kind, x, y) {
      page.pointerChanges.push({ kind: kind, x: x, y: y });
      if (wake) wake();
    },
    // The machine reads a typed line (true) or has read it (false).
    lineReading: function (reading) {
      this.readingLine = reading;
      if (this.onLineReading) this.onLineReading(reading);
    },
    readingLine: false,
    onLineReading: null,
    // Pause holds the machine in its next turn: its clock, its tones and its picture stand
    // still until the next key, which goes no further.
    pause: function () {
      this.paused = true;
      if (page.speaker.audio) page.speaker.audio.suspend();
      state.textContent = 'Paused: any key goes on.';
    },
    resume: function () {
      this.paused = false;
      if (page.speaker.audio) page.speaker.audio.resume();
      state.textContent = running;
      if (paused) paused();
      paused = null;
    },
    // The browser's turn: `milliseconds` at most, less when a key is typed. Without a wait,
    // a message to ourselves comes back sooner than a timer, which waits 4 ms at least.
    yieldTurn: function (milliseconds) {
      ++this.turns;
      if (this.typed.length > 0 || this.pointerChanges.length > 0) milliseconds = 0;
      return new Promise(function (finish) {
        function resolve() {
          if (page.paused) paused = finish;
          else finish();
        }
        if (milliseconds <= 0) {
          turnChannel.port1.onmessage = function () { resolve(); };
          turnChannel.port2.postMessage(0);
          return;
        }
        const timer = setTimeout(function () {
          wake = null;
          resolve();
        }, Math.ceil(milliseconds));  // a timer rounds down, and woken early the machine asks again
        wake = function () {
          clearTimeout(timer);
          wake = null;
          resolve();
        };
      });
    },
    takeTypedKey: function () {
      return this.typed.length > 0 ? this.typed.shift() : null;
    },
    takePointerChange: function () {
      return this.pointerChanges.length > 0 ? this.pointerChanges.shift() : null;
    },
    addToKeyScript: function (text) {
      this.keyScript += text;
    },
    programEnded: function () {
      this.ended = true;
      this.lineReading(false);
      state.textContent = 'The program has ended.';
      runAgain.hidden = false;
      runAgain.focus();
    },
  };
  runAgain.addEventListener('click', function () { location.reload(); });

  window.Module = {
    page: page,
    thisProgram: document.body.dataset.program,
    print: say,
    printErr: say,
    onRuntimeInitialized: function () {
      state.textContent = 'Starting…';
      page.showFiles();
      if (!page.readingLine) canvas.focus();
    },
  };
})();
