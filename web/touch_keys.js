// The on-screen keys of a program page: a button for each key of the program's keys table
// (made by web/touch_keys.cmake), shown on touch screens and wherever a person asks for them.
// A press is the key's keydown; a held arrow repeats as a held key does.
'use strict';

(function () {
  const keys = document.getElementById('touch-keys');
  const toggle = document.getElementById('touch-toggle');
  const page = window.Module.page;
  const buttons = keys.querySelectorAll('button.touch-key');
  if (buttons.length === 0) {  // a program that reads no key
    toggle.hidden = true;
    return;
  }

  // Shown by default on a device with touch, else only when asked for; the choice is kept.
  const chosen = localStorage.getItem('quillwork-touch-keys');
  const touch = matchMedia('(any-pointer: coarse)').matches || navigator.maxTouchPoints > 0;
  function show(shown) {
    keys.hidden = !shown;
    document.body.classList.toggle('touch', shown);
    toggle.textContent = shown ? 'On-screen keys: on' : 'On-screen keys: off';
    toggle.setAttribute('aria-pressed', shown ? 'true' : 'false');
    page.layout();
  }
  toggle.addEventListener('click', function () {
    const shown = keys.hidden;
    localStorage.setItem('quillwork-touch-keys', shown ? 'yes' : 'no');
    show(shown);
  });
  show(chosen ? chosen === 'yes' : touch);

  // The typematic rate of a PC keyboard: half a second before the first repeat, then 30 a second.
  const repeatDelay = 500, repeatEvery = 33;
  let held = null;  // the timer of the held key's repeats
  function release() {
    clearTimeout(held);
    clearInterval(held);
    held = null;
  }
  for (const button of buttons) {
    const key = button.dataset.key;
    button.addEventListener('pointerdown', function (event) {
      event.preventDefault();  // the focus stays where it is (the line's input keeps the keyboard up)
      release();
      page.press({ key: key });
      if (!button.classList.contains('arrow')) return;
      button.setPointerCapture(event.pointerId);
      held = setTimeout(function () {
        held = setInterval(function () { page.press({ key: key }); }, repeatEvery);
      }, repeatDelay);
    });
    for (const end of ['pointerup', 'pointercancel', 'lostpointercapture']) button.addEventListener(end, release);
    button.addEventListener('contextmenu', function (event) { event.preventDefault(); });  // a long press is a held key
    // Enter or Space on a focused button (a keyboard's press, with no pointer) is one key.
    button.addEventListener('click', function (event) {
      if (event.detail === 0) page.press({ key: key });
    });
  }
})();
