// The site's service worker (its file list and version written by web/make_service_worker.cmake
// as the site is built): the whole site in one cache, so that after one visit every page opens
// and runs with no network. The version is a hash of the site's files, so a new build is a new
// worker with a new cache, which replaces the old one once it holds every file.
'use strict';

const version = '@VERSION@';
const files = [@FILES@];
// One cache a build for this copy of the site: another copy on the same host has a scope of its own.
const cachePrefix = 'quillwork-site ' + self.registration.scope + ' ';
const cacheName = cachePrefix + version;

// Every file fetched anew for this build (its address names the build, so no cache between here
// and the server can answer with an older copy), then kept under its plain name.
self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(cacheName)
    .then(function (cache) {
      return Promise.all(files.map(function (file) {
        return fetch(file + '?build=' + version, { cache: 'no-store' }).then(function (response) {
          if (!response.ok) throw new Error(file + ': ' + response.status);
          return cache.put(file, response);
        });
      }));
    })
    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys()
    .then(function (names) {
      return Promise.all(names.filter(function (name) { return name.startsWith(cachePrefix) && name !== cacheName; })
        .map(function (name) { return caches.delete(name); }));
    })
    .then(function () { return self.clients.claim(); }));
});

// The site's own files from the cache (a page's address with its settings, ?QUILLWORK_SPEED=2,
// is the page; the site's folder is its index); anything else from the network.
self.addEventListener('fetch', function (event) {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || !request.url.startsWith(self.registration.scope)) return;
  const wanted = url.href.split(/[?#]/)[0] === self.registration.scope ? 'index.html' : request;
  // (caches.match, not caches.open: a worker that a new build replaced must not make its old
  // cache again.)
  event.respondWith(caches.match(wanted, { cacheName: cacheName, ignoreSearch: true })
    .then(function (found) { return found || fetch(request); }));
});
