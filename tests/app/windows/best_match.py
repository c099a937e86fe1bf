#!/usr/bin/env python3
"""Finds where small pictures look most alike inside a larger one.

Usage: best_match.py PICTURE SMALL...
All are read through ImageMagick as 8-bit RGB. Prints "x y score" for each
SMALL, a line each in their order: the top left corner of the place where it
differs least from PICTURE, and the root mean square of that difference over
the full range (0 the same, 1 the opposite), as `compare -metric RMSE
-subimage-search` scores it, in a fraction of its time. PICTURE is read and
transformed once for them all.
"""
import subprocess
import sys

import numpy


def read_rgb(path):
    size = subprocess.run(["identify", "-format", "%w %h", path], check=True, capture_output=True, text=True).stdout
    width, height = (int(n) for n in size.split())
    pixels = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
    return numpy.frombuffer(pixels, dtype=numpy.uint8).reshape(height, width, 3).astype(numpy.float64)


def best_place(picture, spectra, squares, small):
    """"x y score" of `small` in `picture` (spectra: the picture's channels'
    Fourier transforms; squares: its summed squares from the top left)."""
    rows, cols = picture.shape[0] - small.shape[0] + 1, picture.shape[1] - small.shape[1] + 1
    if rows < 1 or cols < 1:
        sys.exit("the small picture is larger than the picture")
    # The squared differences of every placing: the picture's squares under
    # the small one, less twice their products (by Fourier transforms), plus
    # the small one's squares.
    h, w = small.shape[:2]
    under = squares[h:, w:] - squares[:-h, w:] - squares[h:, :-w] + squares[:-h, :-w]
    shape = picture.shape[:2]
    products = sum(numpy.fft.irfft2(spectra[c] * numpy.fft.rfft2(small[::-1, ::-1, c], shape),
                                    shape)[h - 1:, w - 1:] for c in range(3))
    sums = numpy.maximum(under - 2 * products + (small * small).sum(), 0)
    y, x = numpy.unravel_index(numpy.argmin(sums), sums.shape)
    score = float(numpy.sqrt(sums[y, x] / small.size)) / 255.0
    return f"{x} {y} {score:.6f}"


def main():
    picture = read_rgb(sys.argv[1])
    spectra = [numpy.fft.rfft2(picture[:, :, c]) for c in range(3)]
    squares = numpy.pad((picture * picture).sum(axis=2), ((1, 0), (1, 0))).cumsum(0).cumsum(1)
    for path in sys.argv[2:]:
        print(best_place(picture, spectra, squares, read_rgb(path)))


if __name__ == "__main__":
    main()
