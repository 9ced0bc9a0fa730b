#!/usr/bin/python3
"""web/c_number.js, the browser's reading of the settings' numbers, against the C library's
strtod of the same texts: a table of the grammar's cases and edges (blanks, signs, decimal and
hexadecimal literals, halves to even, the ends of the doubles and below them, inf and nan, and
texts that are more than a number), then seeded random literals of both kinds; each reads as
the same double, bit for bit, or as no number (NaN) where strtod stops before the text's end.

Usage: c_number_test.py C_NUMBER_JS
Exit status 77 (a skip) when Node.js is not installed."""
import ctypes
import json
import math
import random
import shutil
import struct
import subprocess
import sys

SCRIPT, = sys.argv[1:]
NODE = shutil.which("node") or shutil.which("nodejs")
if not NODE:
    print("skipped: no Node.js (node) to run web/c_number.js")
    sys.exit(77)

CASES = ["1", "0.5", " 0.5", "\t\n\v\f\r3", "-0", "+7", "1.", ".5", ".", "", " ", "-", "1e3", "1e", "1e+",
         "1E-3", "1e400", "-1e400", "1e-400", "2.4703282292062327e-324", "2.4703282292062328e-324", "0.1",
         "3.14159265358979323846264338327950288", "1,5", "1 ", "12abc", "abc", "0x10", "0X1.8p1", "0x", "0x.",
         "0x.8", "0x1p", "0x1p-1074", "0x1p-1075", "0x1.8p-1074", "0x3p-1075", "0x1.0000000000001p-1060",
         "0x1.00000000000008p0", "0x1.00000000000018p0", "0x1.000000000000080000001p0", "0xffffffffffffffffffffffp0",
         "0x1p1024", "0x1.fffffffffffffp1023", "0x1.fffffffffffff8p1023", "-0x0", "0x1p99999999999", "0x1p-99999999999",
         "inf", "-Infinity", "INF", "infinit", "nan", "-nan", "nan(abc_1)", "nan(", "0x1.2.3", "1.2.3", "++1", "1e+-2"]


def random_literals(generator, count):
    hex_digits = "0123456789abcdefABCDEF"
    for _ in range(count):
        sign = generator.choice(["", "-", "+"])
        if generator.random() < 0.5:
            whole = "".join(generator.choice("0123456789") for _ in range(generator.randint(0, 25)))
            fraction = "".join(generator.choice("0123456789") for _ in range(generator.randint(0, 25)))
            exponent = "e%d" % generator.randint(-340, 320) if generator.random() < 0.7 else ""
        else:
            whole = "0x" + "".join(generator.choice(hex_digits) for _ in range(generator.randint(1, 20)))
            fraction = "".join(generator.choice(hex_digits) for _ in range(generator.randint(0, 20)))
            exponent = "p%d" % generator.randint(-1160, 1030) if generator.random() < 0.8 else ""
        yield sign + whole + ("." + fraction if fraction or generator.random() < 0.3 else "") + exponent


def c_reading(text):
    libc = ctypes.CDLL(None)
    libc.strtod.restype = ctypes.c_double
    libc.strtod.argtypes = [ctypes.c_char_p, ctypes.POINTER(ctypes.c_char_p)]
    raw = text.encode()
    buffer = ctypes.create_string_buffer(raw)
    end = ctypes.c_char_p()
    value = libc.strtod(buffer, ctypes.byref(end))
    consumed = ctypes.cast(end, ctypes.c_void_p).value - ctypes.addressof(buffer)
    return math.nan if consumed == 0 or consumed != len(raw) else value


def bits(value):
    return "nan" if math.isnan(value) else struct.pack("<d", value).hex()


texts = CASES + list(random_literals(random.Random(1984), 20000))
program = open(SCRIPT).read() + """
const texts = JSON.parse(require('fs').readFileSync(0, 'utf8'));
const out = Buffer.alloc(8);
console.log(JSON.stringify(texts.map(t => { const v = quillworkCNumber(t); if (v !== v) return 'nan';
  out.writeDoubleLE(v); return out.toString('hex'); })));"""
read = json.loads(subprocess.run([NODE, "-e", program], input=json.dumps(texts), capture_output=True, text=True, check=True).stdout)
faults = ["%r: strtod %s, c_number.js %s" % (t, bits(c_reading(t)), r) for t, r in zip(texts, read) if bits(c_reading(t)) != r]
for fault in faults[:20]:
    print(fault)
print("%d texts, %d read differently" % (len(texts), len(faults)))
sys.exit(1 if faults else 0)
