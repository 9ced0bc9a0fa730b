#!/usr/bin/python3
"""Test support: decodes an image file with Pillow, an encoder-independent reader, and writes
each of its frames to standard output as a line "WIDTH HEIGHT DURATION_MS" followed by the
frame's RGB bytes, row by row, as a viewer shows the frame (earlier frames composited below).

    decode_images.py FILE
"""
import sys

from PIL import Image, ImageSequence


def main(path):
    out = sys.stdout.buffer
    with Image.open(path) as image:
        for frame in ImageSequence.Iterator(image):
            rgb = frame.convert("RGB")
            out.write(f"{rgb.width} {rgb.height} {frame.info.get('duration', 0)}\n".encode())
            out.write(rgb.tobytes())


if __name__ == "__main__":
    main(sys.argv[1])
