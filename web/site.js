// Every page of the site: the manifest that lets the browser install the site as an app, and
// the service worker (web/service-worker.js), which keeps the whole site in the browser's cache
// so that after one visit every page opens without a network. Both come once the page has what
// it came for (the index loaded; a program page loads this script at its first picture), so
// that neither the manifest's icons nor filling the cache slows the first visit down.
'use strict';

(function () {
  function register() {
    const manifest = document.createElement('link');
    manifest.rel = 'manifest';
    manifest.href = 'manifest.webmanifest';
    document.head.append(manifest);
    if (!('serviceWorker' in navigator) || location.protocol === 'file:') return;
    navigator.serviceWorker.register('service-worker.js').catch(function () {
      // no cache for the site (a private window, say): the pages load from the server as before
    });
  }
  if (document.body.dataset.program || document.readyState === 'complete') register();
  else window.addEventListener('load', register, { once: true });
})();
