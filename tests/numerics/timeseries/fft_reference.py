#!/usr/bin/python3
# numpy's FFT of an input built from integers (so both sides hold the same doubles), at the
# lengths where a running twiddle product loses the most: its round-trip error relative to
# the largest |y|, its largest |Y| and the transform at a spread of bins.
# Run: /usr/bin/python3 fft_reference.py > fft_reference.txt
import numpy as np

LENGTHS = [7, 2**16, 65537, 10**6 + 3]
BINS = 48


def series(n):
    j = np.arange(n, dtype=np.int64)
    re = ((j * 7919 + 13) % 1009).astype(float) / 1009.0 - 0.5
    im = ((j * 104729 + 7) % 997).astype(float) / 997.0 - 0.5
    return re + 1j * im


def bins(n):
    picked = sorted({0, 1, 2, n // 3, n // 2, n - 2, n - 1} |
                    {(k * 2654435761) % n for k in range(BINS)})
    return [k for k in picked if 0 <= k < n]


print("# n roundtrip_error_over_max_y max_abs_Y, then bin re im lines")
for n in LENGTHS:
    y = series(n)
    Y = np.fft.fft(y)
    back = np.fft.ifft(Y)
    err = max(np.max(np.abs(back.real - y.real)), np.max(np.abs(back.imag - y.imag)))
    size = max(np.max(np.abs(y.real)), np.max(np.abs(y.imag)))
    ks = bins(n)
    print("length %d %.3e %.17g %d" % (n, err / size, np.max(np.abs(Y)), len(ks)))
    for k in ks:
        print("%d %.17g %.17g" % (k, Y[k].real, Y[k].imag))
