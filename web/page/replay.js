// The player of a shared run: the module types the run's key script as the scripted machine's
// typist does (web_backend.cpp), at the machine's pace, so the screens and tones are the
// original run's; the page's keys reach no program meanwhile. Play and pause hold the machine
// as Pause does; the speed scales the machine's clock (the page's clock for the module,
// installed by web/runtime.js), so that at ×4 the same run plays in a quarter of the time;
// restart plays it again from the start; the run is recorded as a GIF as the scripted machine
// records one (QUILLWORK_RECORD), to download once it has ended. With ?screens in the address the module keeps the
// screen at each key in /replay-shots, as a {shot} before each key would.
'use strict';

(function () {
  const page = window.Module.page;
  const speeds = [1, 2, 4];
  const recordingPath = '/link/replay.gif';  // outside the saved files' folder: never stored

  // The machine's clock: the real one, scaled by the speed, standing still while paused.
  const clock = { speed: 1, base: 0, realBase: 0, frozen: null };
  function now() {
    if (clock.frozen !== null) return clock.frozen;
    return clock.base + (performance.now() - clock.realBase) * clock.speed;
  }
  function rebase() {
    clock.base = now();
    clock.realBase = performance.now();
  }

  function button(text, label) {
    const made = document.createElement('button');
    made.type = 'button';
    made.className = 'page-action';
    made.textContent = text;
    if (label) made.setAttribute('aria-label', label);
    return made;
  }

  function load(keyScript) {
    page.replay = { keyScript: keyScript, recordingPath: recordingPath, screensAtKeys: new URLSearchParams(location.search).has('screens') };
    page.replayScript = keyScript;  // what "Share this run" shares again
    page.replaying = true;
    page.clock = now;
    page.press = function () {};  // the run's keys are the script's
    page.point = function () {};

    const bar = document.createElement('p');
    bar.id = 'player';
    bar.setAttribute('role', 'group');
    bar.setAttribute('aria-label', 'the replay');
    const play = button('Pause', 'Play or pause');
    play.id = 'play';
    const speedButtons = speeds.map(function (speed) {
      const made = button('×' + speed, 'speed ×' + speed);
      made.className += ' speed';
      made.dataset.speed = speed;
      made.setAttribute('aria-pressed', speed === 1 ? 'true' : 'false');
      made.addEventListener('click', function () {
        rebase();
        clock.speed = speed;
        page.replaySpeed = speed;
        speedButtons.forEach(function (other) { other.setAttribute('aria-pressed', other === made ? 'true' : 'false'); });
      });
      return made;
    });
    const restart = button('Restart');
    restart.id = 'restart';
    restart.addEventListener('click', function () { location.reload(); });
    const progress = document.createElement('progress');
    progress.id = 'replay-progress';
    progress.max = 1;
    progress.value = 0;
    progress.setAttribute('aria-label', 'keys played');
    const png = button('Download PNG', 'Download the screen as PNG');
    png.id = 'replay-png';
    png.addEventListener('click', function () { page.links.downloadScreen(document.body.dataset.program + '.png'); });
    // The GIF is whole once the run has been played to its end.
    const gif = button('Download GIF', 'Download the replay as GIF');
    gif.id = 'replay-gif';
    gif.disabled = true;
    gif.title = 'Once the run has been played to its end';
    gif.addEventListener('click', function () {
      page.download(document.body.dataset.program + '.gif', Module.FS.readFile(recordingPath), 'image/gif');
    });
    bar.append('A shared run: ', play, ' ', ...speedButtons, ' ', restart, ' ', progress, ' ', png, ' ', gif);
    document.getElementById('controls').after(bar);

    // Play and pause are the machine's Pause, and its clock stands still meanwhile.
    const pause = page.pause, resume = page.resume;
    page.pause = function () {
      clock.frozen = now();
      pause.call(page);
      play.textContent = 'Play';
    };
    page.resume = function () {
      clock.base = clock.frozen;
      clock.realBase = performance.now();
      clock.frozen = null;
      resume.call(page);
      play.textContent = 'Pause';
    };
    play.addEventListener('click', function () {
      page.speaker.start();  // sound comes with a person's action
      if (page.ended) return;
      if (page.paused) page.resume();
      else page.pause();
    });
    // A turn of so many milliseconds of the machine's clock is fewer of the browser's.
    const yieldTurn = page.yieldTurn;
    page.yieldTurn = function (milliseconds) {
      return yieldTurn.call(page, milliseconds / clock.speed);
    };
    // The tone log keeps the machine's lengths; the speaker sounds them at the speed.
    page.tone = function (frequency, seconds) {
      page.tones.push([frequency, seconds]);
      page.speaker.play(frequency, seconds / clock.speed);
    };
    page.replayProgress = function (pressed, total) {
      page.replayPressed = pressed;
      page.replayTotal = total;
      progress.max = Math.max(total, 1);
      progress.value = pressed;
    };
    const ended = page.programEnded;
    page.programEnded = function () {
      ended.call(page);
      play.disabled = true;
      play.textContent = 'Played';
      gif.disabled = !Module.FS.analyzePath(recordingPath).exists;
      document.getElementById('state').textContent = 'The run has been played to its end.';
    };
  }

  page.replaySpeed = 1;
  page.replayPressed = 0;
  page.replayTotal = 0;
  page.player = { load: load };
})();
