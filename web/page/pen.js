// Whether a step of the program's cursor draws (tilepad's pen, which Space turns on and off),
// as the program tells the machine: shown beside the on-screen keys, so that a visitor knows
// whether a tap on the drawing will draw or only move the cursor there.
'use strict';

(function () {
  const page = window.Module.page;
  const pen = document.getElementById('pen');

  // 1: the pen is down, 0: up, -1: the program has not said (or has no drawing).
  page.pointerPen = function (down) {
    pen.hidden = down < 0;
    pen.dataset.down = down > 0 ? 'yes' : 'no';
    pen.textContent = down > 0 ? 'Pen: on (a tap or a step draws)' : 'Pen: off (a tap or a step only moves)';
  };
})();
