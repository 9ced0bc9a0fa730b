// The line's input of a program page: while the program reads a typed line (a file name, a
// noun, a number) and the on-screen keys are shown, a text input brings up the device's own
// keyboard. What is typed there reaches the program as the keys that make the same line:
// characters as they come, Backspace for what is taken back, Enter to end the line. The input
// sits right under the screen and is kept within what the visitor sees of the page (the visual
// viewport) above the device's keyboard: where its place is out of sight, it is drawn at the
// bottom of the visible part, over the screen.
'use strict';

(function () {
  const entry = document.getElementById('line-entry');
  const input = document.getElementById('line-input');
  const keys = document.getElementById('touch-keys');
  const canvas = document.getElementById('screen');
  const page = window.Module.page;
  let sent = '';  // the line as the program has been given it

  // The entry moved up, from its place, just enough to lie within the visible part of the page.
  function keepInView() {
    entry.style.transform = '';
    if (entry.hidden) return;
    const seen = window.visualViewport || { offsetTop: 0, height: document.documentElement.clientHeight };
    const place = entry.getBoundingClientRect();
    const lowest = seen.offsetTop + seen.height - place.height;
    const top = Math.max(seen.offsetTop, Math.min(place.top, lowest));
    if (top !== place.top) entry.style.transform = 'translateY(' + (top - place.top) + 'px)';
  }
  if (window.visualViewport) {
    window.visualViewport.addEventListener('resize', keepInView);
    window.visualViewport.addEventListener('scroll', keepInView);
  }
  window.addEventListener('scroll', keepInView);
  window.addEventListener('resize', keepInView);

  function offer(reading) {
    const wanted = reading && !keys.hidden;
    if (wanted === !entry.hidden) return;
    entry.hidden = !wanted;
    input.value = sent = '';
    keepInView();
    if (wanted) input.focus({ preventScroll: true });  // the page stays as it is: the keys stay in view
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
