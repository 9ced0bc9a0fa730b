// The keys typed on the canvas. The display's keys act on the page as their table says
// (display_keys.js, which the build writes from services/backends/shared/display_keys.cpp, the
// window's and the terminal's table too); the keys that mean something to the program are the
// program's while the canvas has the focus, the browser's own use of them (scrolling, moving
// the focus, shortcuts) held back.
'use strict';

(function () {
  const page = window.Module.page;
  const canvas = document.getElementById('screen');

  const programKeys = new Set(['Enter', 'Tab', 'Backspace', 'Escape', 'ArrowUp', 'ArrowDown', 'ArrowLeft',
    'ArrowRight', 'Home', 'End', 'PageUp', 'PageDown', 'Insert', 'Delete', 'F1', 'F2', 'F3', 'F4', 'F5', 'F6', 'F7',
    'F8', 'F9', 'F10']);
  function isProgramKey(event) {
    if (event.metaKey) return false;
    return programKeys.has(event.key) || Array.from(event.key).length === 1;
  }
  const modifiers = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'CapsLock', 'NumLock', 'ScrollLock', 'OS']);

  // The row of the display's keys that a keydown is, found as the table finds a key: by its
  // name with its letters in either case, with Alt held for an Alt row, and Ctrl without Alt
  // or Meta for a Ctrl row.
  function folded(name) {
    return name.replace(/[A-Z]/g, function (letter) { return letter.toLowerCase(); });
  }
  function displayKeyOf(event) {
    const key = folded(event.key);
    return page.displayKeys.find(function (row) {
      if (folded(row.key) !== key) return false;
      if (row.modifier === 'alt') return event.altKey;
      if (row.modifier === 'control') return event.ctrlKey && !event.altKey && !event.metaKey;
      return true;
    });
  }
  const actions = {
    'full-screen': function () { page.toggleFullScreen(); },
    'leave-screen': function () { document.getElementById('full-screen').focus(); },  // to the page's first button
    'pause': function () { if (!page.ended) page.pause(); },
  };
  // A display's key is the page's alone, and a held one acts once.
  function act(event, row) {
    event.preventDefault();
    if (!event.repeat) actions[row.action]();
  }

  canvas.addEventListener('keydown', function (event) {
    page.speaker.start();
    const display = displayKeyOf(event);
    if (display && display.keptWhilePaused) return act(event, display);
    if (page.paused) {
      if (modifiers.has(event.key)) return;
      event.preventDefault();
      page.resume();
      return;
    }
    if (display) return act(event, display);
    if (!isProgramKey(event)) return;
    event.preventDefault();
    if (event.isComposing || page.ended) return;
    page.press(event);
  });
})();
