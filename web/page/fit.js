// The height the screen may take. On a desktop the page's first view holds the screen and,
// below it, what a visitor needs next: the page's controls, the program's keys and the hint of
// the way out of the screen. With the on-screen keys (a phone) the screen takes the rest of the
// view's height, the keys beside it or below. The screen's top is taken on the page, not in the
// view, so scrolling never changes its size; and while the on-screen keys are shown the view's
// height is the one it had when its width last changed, so that a phone's address bar sliding
// away or its keyboard coming up leave the screen as it is (a turn of the phone changes the
// width, and the screen follows).
'use strict';

(function () {
  const page = window.Module.page;
  const monitor = document.getElementById('monitor');
  const lastOfTheFirstView = document.getElementById('page-keys');
  let view = { width: 0, height: 0 };

  function onScreenKeys() {
    return document.body.classList.contains('touch');
  }
  function viewHeight() {
    const width = document.documentElement.clientWidth;
    if (!onScreenKeys() || width !== view.width) view = { width: width, height: document.documentElement.clientHeight };
    return view.height;
  }
  page.screenRoom = function () {
    const screenBox = monitor.getBoundingClientRect();
    const top = screenBox.top + window.scrollY;
    if (onScreenKeys()) return viewHeight() - top - 8;
    const below = lastOfTheFirstView.getBoundingClientRect().bottom - screenBox.bottom +
      parseFloat(getComputedStyle(lastOfTheFirstView).marginBottom);
    return viewHeight() - top - below;
  };
  // What lies below the screen changes its height (a longer sentence of the program's state
  // wrapping to a second line, say): the screen makes room for it.
  if (window.ResizeObserver) {
    const watch = new ResizeObserver(function () {
      if (page.layout && !onScreenKeys()) page.layout();
    });
    for (const below of document.querySelectorAll('#controls, main > .keys')) watch.observe(below);
  }
})();
