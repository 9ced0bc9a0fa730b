// The Install button: where the browser offers to install the site as an app (its
// beforeinstallprompt, once the page has named its manifest), the page offers it too; where it
// does not, or once the site is installed, the button stays hidden.
'use strict';

(function () {
  const button = document.getElementById('install');
  let offer = null;  // the browser's offer, until it is taken

  window.addEventListener('beforeinstallprompt', function (event) {
    event.preventDefault();  // the page's own button asks, when the visitor wants
    offer = event;
    button.hidden = false;
  });
  button.addEventListener('click', function () {
    if (!offer) return;
    const taken = offer;
    offer = null;
    button.hidden = true;  // an offer can be shown once; the browser makes another if declined
    taken.prompt();
  });
  window.addEventListener('appinstalled', function () {
    offer = null;
    button.hidden = true;
  });
})();
