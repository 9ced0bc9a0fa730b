#!/usr/bin/python3
"""The page's sharp scaling in one pass (web/page/sharp_scaler.js) against the two drawings it
replaces, done by the browser itself: the picture enlarged by whole factors, nearest-neighbour,
then smoothly reduced to the canvas. For a table of canvas sizes (whole factors, fractional ones,
a desktop's and a phone's, a reduction) and both widths of the picture, every canvas pixel is
within one level of the two-pass picture (but for a column or row on a tie of the browser's
rounding, a sixteenth's blend at most), and a picture row changed alone redraws only the canvas
rows it reaches, the same as a picture drawn afresh.

Usage: sharp_scaling_test.py SITE_DIRECTORY
Exit status 77 (a skip) when Chromium, ChromeDriver or Selenium is not installed."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import web_test  # noqa: E402 (first: a skip without Selenium)

SITE, = web_test.folders(1)

# A picture of the CGA's colours where almost every pixel differs from its neighbours, so that
# every canvas pixel between two is blended; then both ways of scaling it, and their differences.
COMPARE = """
const [width, height, toWidth, toHeight] = arguments;
const colours = [[0,0,0],[0,0,170],[0,170,0],[0,170,170],[170,0,0],[170,0,170],[170,85,0],[170,170,170],
  [85,85,85],[85,85,255],[85,255,85],[85,255,255],[255,85,85],[255,85,255],[255,255,85],[255,255,255]];
const picture = new Uint8Array(width * height * 4);
let seed = 12345;
for (let i = 0; i < width * height; ++i) {
  seed = (seed * 1103515245 + 12345) % 2147483648;
  const c = colours[(seed >> 16) % 16];
  picture.set([c[0], c[1], c[2], 255], i * 4);
}
function twoPass(rgba) {
  const plane = document.createElement('canvas'), enlarged = document.createElement('canvas'), shown = document.createElement('canvas');
  plane.width = width; plane.height = height;
  plane.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(rgba), width, height), 0, 0);
  enlarged.width = Math.ceil(toWidth / width) * width; enlarged.height = Math.ceil(toHeight / height) * height;
  const e = enlarged.getContext('2d', { alpha: false });
  e.imageSmoothingEnabled = false;
  e.drawImage(plane, 0, 0, enlarged.width, enlarged.height);
  shown.width = toWidth; shown.height = toHeight;
  const s = shown.getContext('2d', { alpha: false });
  s.imageSmoothingEnabled = true;
  s.imageSmoothingQuality = 'low';
  s.drawImage(enlarged, 0, 0, toWidth, toHeight);
  return s.getImageData(0, 0, toWidth, toHeight).data;
}
function furthest(a, b, skip) {
  let most = 0;
  for (let i = 0; i < a.length; ++i) if (!(skip && skip(i >> 2))) most = Math.max(most, Math.abs(a[i] - b[i]));
  return most;
}
// A canvas column or row whose centre in the enlargement lies exactly on a sixteenth of a pixel
// between two, where the browser's own arithmetic takes either sixteenth beside it: in whole
// numbers, 16 · ((2i + 1) · enlarged − to) is a multiple of 2 · to, and not 16 times one.
const onSixteenth = (i, from, to) => {
  const twice = (2 * i + 1) * Math.ceil(to / from) * from - to;
  return (16 * twice) % (2 * to) === 0 && twice % (2 * to) !== 0;
};
const onTie = pixel => onSixteenth(pixel % toWidth, width, toWidth) || onSixteenth(Math.floor(pixel / toWidth), height, toHeight);
const scaler = new Module.page.SharpScaler(width, height, toWidth, toHeight);
const first = scaler.draw(picture);
const reference = twoPass(picture);
const fromTwoPasses = [furthest(scaler.image.data, reference, onTie), furthest(scaler.image.data, reference)];
// One picture row changed: the canvas rows drawn again are those whose pixels change, and they are
// as a fresh scaler draws them.
const before = scaler.image.data.slice();
const row = Math.floor(height / 3);
for (let x = 0; x < width; ++x) picture.set([255, 255, 85, 255], (row * width + x) * 4);
const changed = scaler.draw(picture);
const fresh = new Module.page.SharpScaler(width, height, toWidth, toHeight);
fresh.draw(picture);
const differing = [toHeight, 0], rowBytes = toWidth * 4;
for (let y = 0; y < toHeight; ++y)
  if (furthest(before.subarray(y * rowBytes, (y + 1) * rowBytes), fresh.image.data.subarray(y * rowBytes, (y + 1) * rowBytes)) > 0) {
    differing[0] = Math.min(differing[0], y);
    differing[1] = Math.max(differing[1], y + 1);
  }
return [first, fromTwoPasses, changed, differing, furthest(scaler.image.data, fresh.image.data), scaler.draw(picture)];
"""

SIZES = [  # canvas sizes: whole factors on both axes, one, neither; a desktop's, a phone's; smaller
    (640, 200), (1280, 400), (1920, 1000), (1280, 960), (902, 677), (1024, 768), (1170, 877), (2560, 1920), (480, 360),
]


class SharpScalingTest(web_test.SiteCase):
    def test_one_pass_is_the_two_passes_within_one_level(self):
        self.browser.open("credits.html")
        for width in (640, 320):
            for to_width, to_height in SIZES:
                with self.subTest(picture=width, canvas=(to_width, to_height)):
                    first, furthest, changed, differing, against_fresh, again = self.browser.script(
                        COMPARE, width, 200, to_width, to_height)
                    self.assertEqual(first, [0, to_height], "a new scaler draws every row")
                    self.assertLessEqual(furthest[0], 1, "within one level of the two passes")
                    self.assertLessEqual(furthest[1], 17, "a sixteenth's blend apart at most, on a tie")
                    self.assertEqual(against_fresh, 0, "a changed row redrawn as a fresh picture")
                    (top, bottom), (first_differing, end_differing) = changed, differing
                    self.assertLessEqual((top, end_differing), (first_differing, bottom), "every canvas row that changes is drawn")
                    self.assertLessEqual(bottom - top, end_differing - first_differing + 2, "and hardly any other")
                    self.assertIsNone(again, "an unchanged picture draws nothing")


if __name__ == "__main__":
    web_test.run(SITE)
