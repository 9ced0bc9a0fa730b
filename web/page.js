// A program page of the site: the canvas and its size, full screen, the keys typed on the
// canvas, the speaker (WebAudio), the files panel, messages, and the end of the program. The
// programs' module (quillwork.js, the same for every page) runs the program this page names; its
// machine calls the functions of `page` (services/backends/web/web_page.cpp), and its files are
// the storage of web/storage.js.
'use strict';

(function () {
  const program = document.body.dataset.program;
  const monitor = document.getElementById('monitor');
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const state = document.getElementById('state');
  const messages = document.getElementById('messages');
  const soundButton = document.getElementById('sound');
  const runAgain = document.getElementById('run-again');

  const running = 'Running. Click the screen if it does not take the keys.';
  function say(text) {
    messages.hidden = false;
    messages.textContent += text + '\n';
    // A message before the first picture is the machine refusing to start (a setting, say).
    if (window.Module && Module.page.frames === 0 && !Module.page.ended) state.textContent = 'Not started: see the message below.';
  }

  // The screen takes the largest 4:3 area of whole device pixels that fits, scaled sharply as the
  // window does: the picture (the plane, one pixel a screen pixel) is enlarged by whole factors
  // to at least the area, then smoothly reduced to it, so every screen pixel is the same size,
  // only its edges blended, and a whole factor is shown exactly.
  const plane = document.createElement('canvas');
  const planeContext = plane.getContext('2d', { alpha: false });
  const enlarged = document.createElement('canvas');
  const enlargedContext = enlarged.getContext('2d', { alpha: false });
  plane.width = 640;
  plane.height = 200;
  function layout() {
    const ratio = window.devicePixelRatio || 1;
    const full = document.fullscreenElement === monitor;
    const room = full ? window.innerHeight : window.innerHeight - monitor.getBoundingClientRect().top - (document.body.classList.contains('touch') ? 8 : 96);
    const width = Math.floor((full ? window.innerWidth : monitor.clientWidth) * ratio);
    const height = Math.floor(Math.max(full ? 0 : 240, room) * ratio);
    const areaWidth = Math.max(4, Math.min(width, Math.floor((height * 4) / 3)));
    const areaHeight = Math.max(3, Math.min(height, Math.floor((width * 3) / 4)));
    if (canvas.width !== areaWidth || canvas.height !== areaHeight) {
      canvas.width = areaWidth;
      canvas.height = areaHeight;
    }
    canvas.style.width = areaWidth / ratio + 'px';
    canvas.style.height = areaHeight / ratio + 'px';
    drawScreen();
  }
  function drawScreen() {
    const across = Math.ceil(canvas.width / plane.width), down = Math.ceil(canvas.height / plane.height);
    if (enlarged.width !== across * plane.width || enlarged.height !== down * plane.height) {
      enlarged.width = across * plane.width;
      enlarged.height = down * plane.height;
    }
    enlargedContext.imageSmoothingEnabled = false;
    enlargedContext.drawImage(plane, 0, 0, enlarged.width, enlarged.height);
    context.imageSmoothingEnabled = true;
    context.imageSmoothingQuality = 'low';  // bilinear: within a screen pixel, its own colour
    context.drawImage(enlarged, 0, 0, canvas.width, canvas.height);
  }
  window.addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', function () {
    layout();
    canvas.focus();
  });

  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (monitor.requestFullscreen) monitor.requestFullscreen().catch(function (error) { say('No full screen: ' + error.message); });
  }
  document.getElementById('full-screen').addEventListener('click', toggleFullScreen);

  // The speaker: square waves one after the other, as the machine paces them. WebAudio may
  // start only after a person's action, so it starts with the first key or click on the canvas.
  const speaker = {
    audio: null,
    volume: null,
    queueEnd: 0,
    sounding: new Set(),
    heard: 0,  // tones handed to WebAudio
    muted: localStorage.getItem('quillwork-muted') === 'yes',
    failed: false,
    start: function () {
      if (this.audio || this.failed || !window.AudioContext) return;
      try {
        this.audio = new AudioContext();
      } catch (error) {  // the program goes on without its tones
        this.failed = true;
        tell('This browser would not give the page its sound (' + (error.message || error) + '): the program runs silent.');
        return;
      }
      this.volume = this.audio.createGain();
      this.volume.gain.value = this.muted ? 0 : 0.12;
      this.volume.connect(this.audio.destination);
    },
    mute: function (muted) {
      this.muted = muted;
      localStorage.setItem('quillwork-muted', muted ? 'yes' : 'no');
      if (this.volume) this.volume.gain.value = muted ? 0 : 0.12;
      soundButton.textContent = muted ? 'Sound: off' : 'Sound: on';
    },
    // A tone is heard a little after the machine plays it, so that the next one, played when
    // the machine's clock says this one ends, joins it without a gap.
    lead: 0.03,
    play: function (frequency, seconds) {
      const audio = this.audio;
      if (!audio) return;
      const now = audio.currentTime;
      if (seconds === 0) {
        for (const tone of this.sounding) tone.stop();
        this.sounding.clear();
        this.queueEnd = now;
        return;
      }
      const start = Math.max(this.queueEnd, now + this.lead);
      if (frequency >= 37 && frequency < audio.sampleRate / 2) {
        const tone = audio.createOscillator();
        tone.type = 'square';
        tone.frequency.value = frequency;
        tone.connect(this.volume);
        tone.start(start);
        tone.stop(start + seconds);
        this.sounding.add(tone);
        ++this.heard;
        const sounding = this.sounding;
        tone.onended = function () { sounding.delete(tone); };
      }
      this.queueEnd = start + seconds;
    },
  };
  soundButton.addEventListener('click', function () {
    speaker.mute(!speaker.muted);
    canvas.focus();
  });
  speaker.mute(speaker.muted);

  // Keys that mean something to the program are the program's while the canvas has focus:
  // the browser's own use of them (scrolling, moving the focus, shortcuts) is held back.
  const programKeys = new Set(['Enter', 'Tab', 'Backspace', 'Escape', 'ArrowUp', 'ArrowDown', 'ArrowLeft',
    'ArrowRight', 'Home', 'End', 'PageUp', 'PageDown', 'Insert', 'Delete', 'F1', 'F2', 'F3', 'F4', 'F5', 'F6', 'F7',
    'F8', 'F9', 'F10']);
  function isProgramKey(event) {
    if (event.metaKey) return false;
    return programKeys.has(event.key) || Array.from(event.key).length === 1;
  }

  let wake = null;  // ends the machine's current wait
  let paused = null;  // while paused: what lets the machine go on, once it has stopped
  const page = {
    keyScript: '',
    tones: [],      // [frequency in Hz, seconds] of every tone the machine played
    speaker: speaker,
    typed: [],      // keydown events the machine has not taken yet
    pointerChanges: [],  // pointer events on the canvas, {kind: 0 down, 1 moved while down, 2 up; x, y: screen pixel}
    frames: 0,      // presented
    firstPicture: null,
    turns: 0,       // given back to the browser by the machine's loop
    ended: false,

    plane: plane,   // the screen as the machine last presented it, one pixel a screen pixel
    paused: false,

    present: function (rgba, width, height) {
      if (plane.width !== width || plane.height !== height) {
        plane.width = width;
        plane.height = height;
      }
      planeContext.putImageData(new ImageData(new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length), width, height), 0, 0);
      drawScreen();
      if (this.frames++ === 0) {
        state.textContent = running;
        this.firstPicture = performance.now();  // since the navigation began
        window.dispatchEvent(new Event('quillwork-first-picture'));
      }
    },
    // A key pressed on the page (a keydown on the canvas, an on-screen key, the line's input),
    // as a KeyboardEvent's key and modifiers.
    press: function (typed) {
      if (page.ended) return;
      if (page.paused) {  // as a key on the canvas: it goes on, and no further
        page.resume();
        return;
      }
      speaker.start();
      page.typed.push({ key: typed.key, shiftKey: !!typed.shiftKey, ctrlKey: !!typed.ctrlKey, altKey: !!typed.altKey, metaKey: false });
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
      if (speaker.audio) speaker.audio.suspend();
      state.textContent = 'Paused: any key goes on.';
    },
    resume: function () {
      this.paused = false;
      if (speaker.audio) speaker.audio.resume();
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
    // The program has a grid that a tap or a drag walks its cursor over: a drag on the canvas
    // then draws instead of scrolling the page.
    wantPointer: function (wanted) {
      canvas.style.touchAction = wanted ? 'none' : '';
    },
    tone: function (frequency, seconds) {
      this.tones.push([frequency, seconds]);
      speaker.play(frequency, seconds);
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
    // A PNG of `rgba` (width × height) spread nearest-neighbour over imageWidth × imageHeight,
    // to `path` in the storage: 0, or the errno of the failure.
    writePng: function (path, rgba, width, height, imageWidth, imageHeight) {
      const picture = document.createElement('canvas');
      picture.width = imageWidth;
      picture.height = imageHeight;
      const drawing = picture.getContext('2d');
      const plane = document.createElement('canvas');
      plane.width = width;
      plane.height = height;
      plane.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(rgba), width, height), 0, 0);
      drawing.imageSmoothingEnabled = false;
      drawing.drawImage(plane, 0, 0, imageWidth, imageHeight);
      const text = atob(picture.toDataURL('image/png').split(',')[1]);
      const bytes = new Uint8Array(text.length);
      for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
      try {
        Module.FS.writeFile(path, bytes);
        return 0;
      } catch (error) {
        return error.errno || 5;
      }
    },
  };
  const turnChannel = new MessageChannel();

  const modifiers = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'CapsLock', 'NumLock', 'ScrollLock', 'OS']);
  canvas.addEventListener('keydown', function (event) {
    speaker.start();
    if (event.key === 'F11' || (event.key === 'Enter' && event.altKey)) {  // as in the window
      event.preventDefault();
      if (!event.repeat) toggleFullScreen();
      return;
    }
    // Ctrl+M (the program's second Enter) leaves the screen for the page's buttons.
    if (event.ctrlKey && !event.altKey && !event.metaKey && (event.key === 'm' || event.key === 'M')) {
      event.preventDefault();
      document.getElementById('full-screen').focus();
      return;
    }
    if (page.paused) {
      if (modifiers.has(event.key)) return;
      event.preventDefault();
      page.resume();
      return;
    }
    if (event.key === 'Pause') {
      event.preventDefault();
      if (!event.repeat && !page.ended) page.pause();
      return;
    }
    if (!isProgramKey(event)) return;
    event.preventDefault();
    if (event.isComposing || page.ended) return;
    page.press(event);
  });
  // The pointer on the canvas (a mouse's main button, a pen, the first finger) goes to the
  // machine as screen pixels, through whatever size the canvas is shown at; the canvas keeps
  // the pointer while it is down, so a drag that leaves it is still followed.
  function tellPointer(kind, event) {
    const box = canvas.getBoundingClientRect();
    if (box.width === 0 || box.height === 0) return;
    page.pointerChanges.push({
      kind: kind,
      x: Math.floor(((event.clientX - box.left) * plane.width) / box.width),  // the screen's pixels, not the canvas's
      y: Math.floor(((event.clientY - box.top) * plane.height) / box.height),
    });
    if (wake) wake();
  }
  canvas.addEventListener('pointerdown', function (event) {
    speaker.start();
    canvas.focus();
    if (!event.isPrimary || event.button !== 0 || page.ended) return;
    if (canvas.setPointerCapture) canvas.setPointerCapture(event.pointerId);
    tellPointer(0, event);
  });
  canvas.addEventListener('pointermove', function (event) {
    if (event.isPrimary && canvas.hasPointerCapture && canvas.hasPointerCapture(event.pointerId)) tellPointer(1, event);
  });
  for (const ending of ['pointerup', 'pointercancel']) {
    canvas.addEventListener(ending, function (event) {
      if (event.isPrimary) tellPointer(2, event);
    });
  }
  runAgain.addEventListener('click', function () { location.reload(); });

  // The files panel: what the storage holds, each to download, and a file to put there.
  const fileList = document.getElementById('file-list');
  function showFiles() {
    fileList.textContent = '';
    const files = Module.storage.list();
    for (const file of files) {
      const item = document.createElement('li');
      const link = document.createElement('a');
      link.href = '#';
      link.textContent = file.name;
      link.className = 'download';
      link.addEventListener('click', function (event) {
        event.preventDefault();
        download(file.name, Module.storage.read(file.name));
      });
      const remove = document.createElement('button');
      remove.type = 'button';
      remove.className = 'delete';
      remove.textContent = 'Delete';
      remove.setAttribute('aria-label', 'Delete ' + file.name);
      remove.addEventListener('click', function () {
        try {
          Module.storage.remove(file.name);
        } catch (error) {
          say('Could not delete ' + file.name + ': ' + (error.message || error));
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
        Module.storage.write(file.name, new Uint8Array(await file.arrayBuffer()));
        say('Put ' + file.name + ' (' + file.size + ' bytes) into the storage.');
      } catch (error) {
        say('Could not put ' + file.name + ' into the storage: ' + (error.message || error));
      }
    }
    event.target.value = '';
    showFiles();
    canvas.focus();
  });
  document.getElementById('key-script').addEventListener('click', function (event) {
    event.preventDefault();
    download(program + '.keys', new TextEncoder().encode(page.keyScript));
  });

  // One plain sentence about what went wrong and what to do (web/page_failures.js).
  function tell(sentence) {
    messages.hidden = false;
    messages.textContent += sentence + '\n';
  }
  page.tell = tell;
  page.say = say;
  page.layout = layout;

  // The storage holds something new, or could not take it (web/storage.js).
  const storage = window.QuillworkStorage;
  storage.changed = function () {
    if (Module.calledRun) showFiles();
  };
  storage.refused = function (error) {
    say('The browser\'s storage refused the files (' + (error.message || error) + '): they last only while this page is open.');
  };

  window.Module = {
    page: page,
    storage: storage,
    thisProgram: program,
    print: say,
    printErr: say,
    onRuntimeInitialized: function () {
      state.textContent = 'Starting…';
      showFiles();
      if (!page.readingLine) canvas.focus();
    },
  };
  layout();
})();
