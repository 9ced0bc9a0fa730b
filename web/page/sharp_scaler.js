// Sharp scaling in one pass: the picture enlarged by the smallest whole factors that reach the
// canvas, nearest-neighbour, then smoothly (bilinearly) reduced to the canvas, done at once from
// the picture to the canvas's own pixels. Each canvas column and row takes two picture pixels and
// the weight of the second, worked out once a size; a picture row that changed is blended across
// once, and only the canvas rows it reaches are blended down and put on the canvas again.
'use strict';

(function () {
  // For `to` canvas pixels from `from` picture pixels: the two picture pixels and the second's
  // weight in 256ths, as the two passes give them (a canvas pixel's centre in the enlargement,
  // between the centres of its two nearest enlarged pixels), the weight in whole 16ths as the
  // browser's own bilinear filtering takes it, so that the picture is the one it drew.
  function axis(from, to) {
    const factor = Math.max(1, Math.ceil(to / from)), enlarged = factor * from;
    const first = new Int32Array(to), second = new Int32Array(to), weight = new Int32Array(to);
    for (let i = 0; i < to; ++i) {
      const centre = Math.min(Math.max(((i + 0.5) * enlarged) / to - 0.5, 0), enlarged - 1);
      const left = Math.floor(centre);
      first[i] = Math.floor(left / factor);
      second[i] = Math.floor(Math.min(left + 1, enlarged - 1) / factor);
      weight[i] = first[i] === second[i] ? 0 : Math.floor((centre - left) * 16) * 16;
    }
    return { first: first, second: second, weight: weight };
  }

  function SharpScaler(width, height, toWidth, toHeight) {
    this.width = width;
    this.height = height;
    this.image = new ImageData(toWidth, toHeight);
    this.across = axis(width, toWidth);
    this.down = axis(height, toHeight);
    this.picture = new Uint32Array(width * height);  // the picture as last drawn
    this.blended = new Uint8ClampedArray(height * toWidth * 4);  // each picture row across the canvas
    this.fresh = true;
  }

  // Draws `rgba` (the picture's RGBA bytes) into this.image; gives the canvas rows [top, bottom)
  // that changed, or null when none did.
  SharpScaler.prototype.draw = function (rgba) {
    const width = this.width, height = this.height, toWidth = this.image.width, toHeight = this.image.height;
    const words = new Uint32Array(rgba.buffer, rgba.byteOffset, width * height);
    const changedRows = new Uint8Array(height);
    let any = false;
    for (let y = 0; y < height; ++y) {
      const start = y * width;
      let same = !this.fresh;
      for (let x = 0; same && x < width; ++x) same = words[start + x] === this.picture[start + x];
      if (same) continue;
      changedRows[y] = 1;
      any = true;
      this.picture.set(words.subarray(start, start + width), start);
      this.blendAcross(rgba, y);
    }
    this.fresh = false;
    if (!any) return null;
    const down = this.down, out = this.image.data, blended = this.blended, rowBytes = toWidth * 4;
    let top = -1, bottom = -1;
    for (let y = 0; y < toHeight; ++y) {
      const a = down.first[y], b = down.second[y], w = down.weight[y];
      if (!changedRows[a] && !changedRows[b]) continue;
      if (top < 0) top = y;
      bottom = y + 1;
      const target = y * rowBytes, from = a * rowBytes, to = b * rowBytes;
      if (w === 0) {
        out.set(blended.subarray(from, from + rowBytes), target);
      } else {
        const keep = 256 - w;
        for (let i = 0; i < rowBytes; ++i) out[target + i] = (blended[from + i] * keep + blended[to + i] * w + 128) >> 8;
      }
    }
    return [top, bottom];
  };

  SharpScaler.prototype.blendAcross = function (rgba, y) {
    const across = this.across, toWidth = this.image.width, blended = this.blended;
    const row = y * this.width * 4;
    let target = y * toWidth * 4;
    for (let x = 0; x < toWidth; ++x, target += 4) {
      const a = row + across.first[x] * 4, b = row + across.second[x] * 4, w = across.weight[x];
      if (w === 0) {
        blended[target] = rgba[a];
        blended[target + 1] = rgba[a + 1];
        blended[target + 2] = rgba[a + 2];
      } else {
        const keep = 256 - w;
        blended[target] = (rgba[a] * keep + rgba[b] * w + 128) >> 8;
        blended[target + 1] = (rgba[a + 1] * keep + rgba[b + 1] * w + 128) >> 8;
        blended[target + 2] = (rgba[a + 2] * keep + rgba[b + 2] * w + 128) >> 8;
      }
      blended[target + 3] = 255;
    }
  };

  window.Module.page.SharpScaler = SharpScaler;
})();
