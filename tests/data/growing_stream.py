#!/usr/bin/python3
# Writes a valid packed stream of some 98 KB in which every code is the next
# free one, each string one byte longer than the last: gigabytes once
# unpacked, if nothing stopped it.  Usage: growing_stream.py OUT
import sys

bits, nxt, width = [], 259, 9


def put(code, w):
    bits.append(format(code, f"0{w}b"))


put(ord("a"), 9)
for _ in range(68000):
    if nxt == 4096:
        put(258, width)  # reset
        nxt, width = 259, 9
    while nxt >= 1 << width:
        put(257, width)  # widen
        width += 1
    put(nxt, width)
    nxt += 1
put(256, width)  # end
s = "".join(bits)
s += "0" * (-len(s) % 8)
open(sys.argv[1], "wb").write(int(s, 2).to_bytes(len(s) // 8, "big"))
