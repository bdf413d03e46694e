#!/usr/bin/env python3
"""Key-to-screen and key-to-sound times of the running window, from outside the program.

Keys go in through the X server's XTEST extension, as a keyboard's would. The screen is read
back with XGetImage as fast as the server answers; the first picture that differs from the one
before the key gives the key's screen time. The sound is read from a sound server's monitor of
the sink the game plays into (pacat --record); a chunk's samples are placed in time by the
moment the chunk arrived, so the onset is an upper bound that includes the monitor's own
delay.

usage: key_latency.py screen WINDOW_ID COUNT INTERVAL_SECONDS KEY [KEY...]
       key_latency.py sound WINDOW_ID COUNT QUIET_SECONDS MONITOR KEY
Prints one time in milliseconds per line, then a summary line."""
import ctypes
import ctypes.util
import statistics
import subprocess
import sys
import threading
import time

x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
xtst = ctypes.CDLL(ctypes.util.find_library("Xtst"))
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XGetImage.restype = ctypes.c_void_p
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                          ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong),
                ("obdata", ctypes.c_void_p), ("create_image", ctypes.c_void_p),
                ("destroy_image", ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p))]


display = x11.XOpenDisplay(None)
if not display:
    sys.exit("key_latency: cannot open the display")
ZPIXMAP, ALL_PLANES = 2, 0xFFFFFFFF


def picture(window, width, height):
    image = x11.XGetImage(display, window, 0, 0, width, height, ALL_PLANES, ZPIXMAP)
    if not image:
        sys.exit("key_latency: cannot read the window")
    img = ctypes.cast(image, ctypes.POINTER(XImage)).contents
    data = ctypes.string_at(img.data, img.bytes_per_line * img.height)
    img.destroy_image(image)  # XDestroyImage is a macro calling this
    return data


def press(name):
    code = x11.XKeysymToKeycode(display, x11.XStringToKeysym(name.encode()))
    xtst.XTestFakeKeyEvent(display, code, 1, 0)
    xtst.XTestFakeKeyEvent(display, code, 0, 0)
    x11.XFlush(display)


def summary(what, times):
    times = sorted(times)
    p95 = times[min(len(times) - 1, int(round(0.95 * (len(times) - 1))))]
    print(f"{what}: median {statistics.median(times):.1f} ms, 95th percentile {p95:.1f} ms, "
          f"worst {times[-1]:.1f} ms over {len(times)}")


def screen(window, count, interval, keys, width=640, height=480):
    times = []
    before = picture(window, width, height)
    for i in range(count):
        next_at = time.monotonic() + interval
        sent = time.monotonic()
        press(keys[i % len(keys)])
        while True:
            now = picture(window, width, height)
            if now != before:
                times.append((time.monotonic() - sent) * 1000)
                break
            if time.monotonic() - sent > 5:
                times.append(5000.0)
                break
        before = now
        time.sleep(max(0.0, next_at - time.monotonic()))
    return times


def sound(count, quiet, monitor, key, rate=48000):
    record = subprocess.Popen(
        ["pacat", "--record", "-d", monitor, "--raw", "--format=s16le", f"--rate={rate}",
         "--channels=1", "--latency-msec=2"], stdout=subprocess.PIPE)
    chunks = []  # (arrival time, bytes)

    def reader():
        while True:
            data = record.stdout.read1(4096)
            if not data:
                return
            chunks.append((time.monotonic(), data))

    thread = threading.Thread(target=reader, daemon=True)
    thread.start()
    time.sleep(quiet)
    times = []
    for _ in range(count):
        start_chunk = len(chunks)
        sent = time.monotonic()
        press(key)
        onset = None
        while onset is None and time.monotonic() - sent < 2:
            time.sleep(0.005)
            for arrived, data in chunks[start_chunk:]:
                samples = memoryview(data).cast("h")
                loud = next((j for j, v in enumerate(samples) if abs(v) > 1000), None)
                if loud is not None:
                    onset = arrived - (len(samples) - loud) / rate
                    break
        times.append((onset - sent) * 1000 if onset is not None else 2000.0)
        time.sleep(quiet)
    record.terminate()
    return times


def main():
    mode, window, count = sys.argv[1], int(sys.argv[2], 0), int(sys.argv[3])
    if mode == "screen":
        times = screen(window, count, float(sys.argv[4]), sys.argv[5:])
        summary(f"key to screen, keys {sys.argv[4]} s apart", times)
    else:
        times = sound(count, float(sys.argv[4]), sys.argv[5], sys.argv[6])
        summary(f"key to sound after {sys.argv[4]} s of silence", times)


main()
