// The line's input of a program page: while the program reads a typed line (a file name, a
// noun, a number) and the on-screen keys are shown, a text input brings up the device's own
// keyboard. What is typed there reaches the program as the keys that make the same line:
// characters as they come, Backspace for what is taken back, Enter to end the line.
'use strict';

(function () {
  const entry = document.getElementById('line-entry');
  const input = document.getElementById('line-input');
  const keys = document.getElementById('touch-keys');
  const canvas = document.getElementById('screen');
  const page = window.Module.page;
  let sent = '';  // the line as the program has been given it

  function offer(reading) {
    const wanted = reading && !keys.hidden;
    if (wanted === !entry.hidden) return;
    entry.hidden = !wanted;
    input.value = sent = '';
    if (wanted) input.focus();
    else if (document.activeElement === input) canvas.focus();
    page.layout();
  }
  page.onLineReading = offer;
  // The on-screen keys shown or hidden during a line read.
  new MutationObserver(function () { offer(page.readingLine); }).observe(keys, { attributes: true, attributeFilter: ['hidden'] });

  // The value against what was sent: Backspaces back to where they part, then the new rest.
  input.addEventListener('input', function () {
    const typed = input.value;
    let same = 0;
    while (same < sent.length && same < typed.length && sent[same] === typed[same]) ++same;
    for (let i = sent.length; i > same; --i) page.press({ key: 'Backspace' });
    for (const character of Array.from(typed.slice(same))) page.press({ key: character });
    sent = typed;
  });
  function lineEnded() {
    input.value = sent = '';  // the next line, if the program reads one at once, starts empty
  }
  input.addEventListener('keydown', function (event) {
    if (event.key !== 'Enter' || event.isComposing) return;
    event.preventDefault();
    page.press({ key: 'Enter' });
    lineEnded();
  });
  // The on-screen Enter ends the line as well.
  keys.addEventListener('pointerdown', function (event) {
    if (event.target.dataset && event.target.dataset.key === 'Enter') lineEnded();
  });
})();
