// Every page of the site: the service worker (web/service-worker.js), which keeps the whole
// site in the browser's cache so that after one visit every page opens without a network.
'use strict';

if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  navigator.serviceWorker.register('service-worker.js').catch(function () {
    // no cache for the site (a private window, say): the pages load from the server as before
  });
}
