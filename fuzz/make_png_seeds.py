#!/usr/bin/env python3
# Writes the seed pictures of fuzz_png into fuzz/seeds/png/: every colour type
# and depth the decoder takes, palettes with tRNS, every row filter, image data
# over several chunks, and a few forms it refuses.
# Usage: fuzz/make_png_seeds.py [out-dir]
import os, struct, sys, zlib
out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds", "png")
os.makedirs(out, exist_ok=True)
def chunk(t, d):
    return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
def ihdr(w, h, depth, colour, interlace=0):
    return chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, depth, colour, 0, 0, interlace))
def png(*chunks):
    return b'\x89PNG\r\n\x1a\n' + b''.join(chunks) + chunk(b'IEND', b'')
def rows(w, h, bytes_per_row, filters):
    data = b''
    for y in range(h):
        data += bytes([filters[y % len(filters)]]) + bytes((x * 7 + y * 13) & 255 for x in range(bytes_per_row))
    return zlib.compress(data, 9)
def write(name, data):
    open(os.path.join(out, name), 'wb').write(data)
for colour, channels in ((0, 1), (2, 3), (4, 2), (6, 4)):
    write(f'colour{colour}.png', png(ihdr(5, 4, 8, colour), chunk(b'IDAT', rows(5, 4, 5 * channels, [0, 1, 2, 3, 4]))))
palette = chunk(b'PLTE', bytes(range(48)))
for depth in (1, 2, 4, 8):
    row = (6 * depth + 7) // 8
    body = bytes([0]) + bytes([0]) * row
    write(f'palette{depth}.png', png(ihdr(6, 3, depth, 3), palette, chunk(b'tRNS', b'\x00\x80'),
                                     chunk(b'IDAT', zlib.compress(body * 3))))
data = rows(4, 4, 12, [4, 3])
write('split.png', png(ihdr(4, 4, 8, 2), chunk(b'IDAT', data[:5]), chunk(b'tEXt', b'a\0b'), chunk(b'IDAT', data[5:])))
write('interlaced.png', png(ihdr(2, 2, 8, 2, 1), chunk(b'IDAT', rows(2, 2, 6, [0]))))
write('sixteen.png', png(ihdr(2, 2, 16, 2), chunk(b'IDAT', rows(2, 2, 12, [0]))))
