// The page's screen: the canvas, its size, the pictures the machine presents on it, and full
// screen.
'use strict';

(function () {
  const page = window.Module.page;
  const monitor = document.getElementById('monitor');
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });

  // The screen takes the largest 4:3 area of whole device pixels that fits, scaled sharply as the
  // window does (page.SharpScaler, in one pass): every screen pixel the same size, only its edges
  // blended, and a whole factor shown exactly. The picture itself (one pixel a screen pixel) is
  // kept as it came, and put on the page's plane canvas only when something asks for the plane.
  let picture = new Uint8Array(640 * 200 * 4), pictureWidth = 640, pictureHeight = 200;
  let scaler = null, planeDrawn = false;
  const plane = document.createElement('canvas');
  plane.width = 640;
  plane.height = 200;
  function layout() {
    const ratio = window.devicePixelRatio || 1;
    const full = document.fullscreenElement === monitor;
    const room = full ? window.innerHeight : page.screenRoom();
    const width = Math.floor((full ? window.innerWidth : monitor.clientWidth) * ratio);
    const height = Math.floor(Math.max(full ? 0 : 240, room) * ratio);
    const areaWidth = Math.max(4, Math.min(width, Math.floor((height * 4) / 3)));
    const areaHeight = Math.max(3, Math.min(height, Math.floor((width * 3) / 4)));
    if (canvas.width !== areaWidth || canvas.height !== areaHeight) {
      canvas.width = areaWidth;
      canvas.height = areaHeight;
      scaler = null;
    }
    canvas.style.width = areaWidth / ratio + 'px';
    canvas.style.height = areaHeight / ratio + 'px';
    drawScreen();
  }
  function drawScreen() {
    if (!scaler || scaler.width !== pictureWidth || scaler.height !== pictureHeight)
      scaler = new page.SharpScaler(pictureWidth, pictureHeight, canvas.width, canvas.height);
    const changed = scaler.draw(picture);
    if (changed) context.putImageData(scaler.image, 0, 0, 0, changed[0], canvas.width, changed[1] - changed[0]);
  }
  window.addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', function () {
    layout();
    canvas.focus();
  });

  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (monitor.requestFullscreen) monitor.requestFullscreen().catch(function (error) { page.say('No full screen: ' + error.message); });
  }
  document.getElementById('full-screen').addEventListener('click', toggleFullScreen);

  // The screen as the machine last presented it, one pixel a screen pixel.
  Object.defineProperty(page, 'plane', {
    get: function () {
      if (!planeDrawn) {
        plane.width = pictureWidth;
        plane.height = pictureHeight;
        plane.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(picture.buffer, 0, picture.length), pictureWidth, pictureHeight), 0, 0);
        planeDrawn = true;
      }
      return plane;
    },
  });
  page.layout = layout;
  page.toggleFullScreen = toggleFullScreen;
  page.present = function (rgba, width, height) {
    if (picture.length !== rgba.length) picture = new Uint8Array(rgba.length);
    picture.set(rgba);
    pictureWidth = width;
    pictureHeight = height;
    planeDrawn = false;
    drawScreen();
    if (page.frames++ === 0) page.firstPictureShown();
  };
  layout();
})();
