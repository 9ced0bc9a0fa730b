// The machine's PNG dumps in the browser (services/backends/web/web_png.cpp): the canvas makes
// the PNG, which goes to the machine's files and so to the storage.
'use strict';

(function () {
  // A PNG of `rgba` (width × height) spread nearest-neighbour over imageWidth × imageHeight,
  // to `path` in the storage: 0, or the errno of the failure.
  window.Module.page.writePng = function (path, rgba, width, height, imageWidth, imageHeight) {
    const picture = document.createElement('canvas');
    picture.width = imageWidth;
    picture.height = imageHeight;
    const drawing = picture.getContext('2d');
    const plane = document.createElement('canvas');
    plane.width = width;
    plane.height = height;
    plane.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(rgba), width, height), 0, 0);
    drawing.imageSmoothingEnabled = false;
    drawing.drawImage(plane, 0, 0, imageWidth, imageHeight);
    const text = atob(picture.toDataURL('image/png').split(',')[1]);
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    try {
      Module.FS.writeFile(path, bytes);
      return 0;
    } catch (error) {
      return error.errno || 5;
    }
  };
})();
