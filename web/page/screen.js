// The page's screen: the canvas, its size, the pictures the machine presents on it, and full
// screen.
'use strict';

(function () {
  const page = window.Module.page;
  const monitor = document.getElementById('monitor');
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });

  // The screen takes the largest 4:3 area of whole device pixels that fits, scaled sharply as the
  // window does: the picture (the plane, one pixel a screen pixel) is enlarged by whole factors
  // to at least the area, then smoothly reduced to it, so every screen pixel is the same size,
  // only its edges blended, and a whole factor is shown exactly.
  const plane = document.createElement('canvas');
  const planeContext = plane.getContext('2d', { alpha: false });
  const enlarged = document.createElement('canvas');
  const enlargedContext = enlarged.getContext('2d', { alpha: false });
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
    }
    canvas.style.width = areaWidth / ratio + 'px';
    canvas.style.height = areaHeight / ratio + 'px';
    drawScreen();
  }
  function drawScreen() {
    const across = Math.ceil(canvas.width / plane.width), down = Math.ceil(canvas.height / plane.height);
    if (enlarged.width !== across * plane.width || enlarged.height !== down * plane.height) {
      enlarged.width = across * plane.width;
      enlarged.height = down * plane.height;
    }
    enlargedContext.imageSmoothingEnabled = false;
    enlargedContext.drawImage(plane, 0, 0, enlarged.width, enlarged.height);
    context.imageSmoothingEnabled = true;
    context.imageSmoothingQuality = 'low';  // bilinear: within a screen pixel, its own colour
    context.drawImage(enlarged, 0, 0, canvas.width, canvas.height);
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

  page.plane = plane;  // the screen as the machine last presented it, one pixel a screen pixel
  page.layout = layout;
  page.toggleFullScreen = toggleFullScreen;
  page.present = function (rgba, width, height) {
    if (plane.width !== width || plane.height !== height) {
      plane.width = width;
      plane.height = height;
    }
    planeContext.putImageData(new ImageData(new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length), width, height), 0, 0);
    drawScreen();
    if (page.frames++ === 0) page.firstPictureShown();
  };
  layout();
})();
