# Sourced by the benchmarks that wait for the real kyrel's cabin to be ready in an X window.
# The window sits at (192, 144) on the screen; the power switch's centre is at (103, 175) in
# it. A point of the monitor's frame that the lit picture shows only when the cabin is ready,
# and the colours the window shows there when off and when ready.
probe() { # CD_DIR -> "X Y DARK LIT"
  python3 - "$1/BMP" <<'PY'
import struct, sys
def bmp(path):
    d = open(path, 'rb').read()
    off, = struct.unpack_from('<I', d, 10)
    size, w, h, _, bpp = struct.unpack_from('<IiiHH', d, 14)
    pal = [d[14 + size + 4 * i:14 + size + 4 * i + 3] for i in range(256)] if bpp == 8 else None
    stride = (w * bpp + 31) // 32 * 4
    def px(x, y):
        row = off + (h - 1 - y if h > 0 else y) * stride
        bgr = pal[d[row + x]] if pal else d[row + 3 * x:row + 3 * x + 3]
        return '%02X%02X%02X' % (bgr[2], bgr[1], bgr[0])
    return px
lit, cabin, dark = (bmp(sys.argv[1] + '/' + f) for f in ('CABINAH.BMP', 'CABINAL.BMP', 'NEGRO.BMP'))
for y in range(129, 253):
    for x in range(500, 531):
        if lit(x, y) != cabin(x, y) and lit(x, y) != dark(x, y):
            print(x, y, dark(x, y), lit(x, y)); sys.exit(0)
sys.exit('no point of the monitor frame tells the ready cabin')
PY
}
