// The pointer on the canvas (a mouse's main button, a pen, the first finger) goes to the
// machine as screen pixels, through whatever size the canvas is shown at; the canvas keeps
// the pointer while it is down, so a drag that leaves it is still followed. A press that gives
// the canvas the keys does only that: the pointer reaches the machine once the canvas has them.
'use strict';

(function () {
  const page = window.Module.page;
  const canvas = document.getElementById('screen');

  function tellPointer(kind, event) {
    const box = canvas.getBoundingClientRect();
    if (box.width === 0 || box.height === 0) return;
    page.point(kind,
      Math.floor(((event.clientX - box.left) * page.plane.width) / box.width),  // the screen's pixels, not the canvas's
      Math.floor(((event.clientY - box.top) * page.plane.height) / box.height));
  }
  let following = null;  // the pointer told to the machine while it is down
  canvas.addEventListener('pointerdown', function (event) {
    page.speaker.start();
    const hadTheKeys = document.activeElement === canvas && document.hasFocus();
    canvas.focus();
    if (!hadTheKeys || !event.isPrimary || event.button !== 0 || page.ended) return;
    if (canvas.setPointerCapture) canvas.setPointerCapture(event.pointerId);
    following = event.pointerId;
    tellPointer(0, event);
  });
  canvas.addEventListener('pointermove', function (event) {
    if (event.pointerId === following) tellPointer(1, event);
  });
  for (const ending of ['pointerup', 'pointercancel']) {
    canvas.addEventListener(ending, function (event) {
      if (event.pointerId !== following) return;
      following = null;
      tellPointer(2, event);
    });
  }

  // The program has a grid that a tap or a drag walks its cursor over: a drag on the canvas
  // then draws instead of scrolling the page.
  page.wantPointer = function (wanted) {
    canvas.style.touchAction = wanted ? 'none' : '';
  };
})();
