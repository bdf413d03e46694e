#!/usr/bin/env python3
"""Figures of the window seen from outside, by an X client of its own: the time from the
program's start to its first presented frame, and the time from a key press to the change of
the window's content. The X DAMAGE extension reports every drawing into a window, so no
screenshots are taken; keys go in through XTEST, as xdotool sends them. The measuring cost
(drawing into a window of our own and hearing of it) is measured the same way and subtracted.

usage: window_latency.py first-frame COMMAND...      starts COMMAND; prints "first_frame_s S"
                                                     and "pid PID"
       window_latency.py keys PID KEY,KEY... COUNT   COUNT keys, in turn; prints the figures
       window_latency.py quiet PID SECONDS           waits until the window has not changed for
                                                     SECONDS (at most 30 s)
       window_latency.py press PID KEY               one key
DISPLAY comes from the environment."""
import ctypes
import ctypes.util
import select
import statistics
import subprocess
import sys
import time

x = ctypes.CDLL("libX11.so.6")
xd = ctypes.CDLL("libXdamage.so.1")
xt = ctypes.CDLL("libXtst.so.6")
c_ulong, c_int, c_void_p = ctypes.c_ulong, ctypes.c_int, ctypes.c_void_p
x.XOpenDisplay.restype = c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = c_ulong
x.XDefaultRootWindow.argtypes = [c_void_p]
x.XConnectionNumber.argtypes = [c_void_p]
x.XPending.argtypes = [c_void_p]
x.XNextEvent.argtypes = [c_void_p, c_void_p]
x.XFlush.argtypes = [c_void_p]
x.XSync.argtypes = [c_void_p, c_int]
x.XSelectInput.argtypes = [c_void_p, c_ulong, ctypes.c_long]
x.XInternAtom.restype = c_ulong
x.XInternAtom.argtypes = [c_void_p, ctypes.c_char_p, c_int]
x.XStringToKeysym.restype = c_ulong
x.XStringToKeysym.argtypes = [ctypes.c_char_p]
x.XKeysymToKeycode.restype = ctypes.c_ubyte
x.XKeysymToKeycode.argtypes = [c_void_p, c_ulong]
x.XCreateSimpleWindow.restype = c_ulong
x.XCreateSimpleWindow.argtypes = [c_void_p, c_ulong, c_int, c_int, ctypes.c_uint, ctypes.c_uint,
                                  ctypes.c_uint, c_ulong, c_ulong]
x.XMapWindow.argtypes = [c_void_p, c_ulong]
x.XDefaultGC.restype = c_void_p
x.XDefaultGC.argtypes = [c_void_p, c_int]
x.XSetForeground.argtypes = [c_void_p, c_void_p, c_ulong]
x.XFillRectangle.argtypes = [c_void_p, c_ulong, c_void_p, c_int, c_int, ctypes.c_uint,
                             ctypes.c_uint]
x.XGetWindowProperty.argtypes = [c_void_p, c_ulong, c_ulong, ctypes.c_long, ctypes.c_long, c_int,
                                 c_ulong, ctypes.POINTER(c_ulong), ctypes.POINTER(c_int),
                                 ctypes.POINTER(c_ulong), ctypes.POINTER(c_ulong),
                                 ctypes.POINTER(c_void_p)]
x.XQueryTree.argtypes = [c_void_p, c_ulong, ctypes.POINTER(c_ulong), ctypes.POINTER(c_ulong),
                         ctypes.POINTER(ctypes.POINTER(c_ulong)), ctypes.POINTER(ctypes.c_uint)]
x.XFree.argtypes = [c_void_p]
x.XSetInputFocus.argtypes = [c_void_p, c_ulong, c_int, c_ulong]
xd.XDamageQueryExtension.argtypes = [c_void_p, ctypes.POINTER(c_int), ctypes.POINTER(c_int)]
xd.XDamageCreate.restype = c_ulong
xd.XDamageCreate.argtypes = [c_void_p, c_ulong, c_int]
xt.XTestFakeKeyEvent.argtypes = [c_void_p, ctypes.c_uint, c_int, c_ulong]

DAMAGE_REPORT_RAW = 0
SUBSTRUCTURE_NOTIFY = 1 << 19
CREATE_NOTIFY = 16


class Event(ctypes.Union):
    _fields_ = [("type", c_int), ("pad", ctypes.c_long * 24)]


class CreateEvent(ctypes.Structure):
    _fields_ = [("type", c_int), ("serial", c_ulong), ("send_event", c_int),
                ("display", c_void_p), ("parent", c_ulong), ("window", c_ulong)]


class DamageEvent(ctypes.Structure):
    _fields_ = [("type", c_int), ("serial", c_ulong), ("send_event", c_int),
                ("display", c_void_p), ("drawable", c_ulong), ("damage", c_ulong),
                ("level", c_int), ("more", c_int), ("timestamp", c_ulong), ("ax", ctypes.c_short),
                ("ay", ctypes.c_short), ("aw", ctypes.c_ushort), ("ah", ctypes.c_ushort)]


class Display:
    def __init__(self):
        self.d = x.XOpenDisplay(None)
        if not self.d:
            sys.exit("cannot open display")
        base, error = c_int(), c_int()
        if not xd.XDamageQueryExtension(self.d, ctypes.byref(base), ctypes.byref(error)):
            sys.exit("the X server has no DAMAGE extension")
        self.damage_notify = base.value  # XDamageNotify is event 0 of the extension
        self.root = x.XDefaultRootWindow(self.d)
        self.fd = x.XConnectionNumber(self.d)

    def next_event(self, timeout):
        """The next event, or None once timeout seconds pass without one."""
        end = time.perf_counter() + timeout
        while not x.XPending(self.d):
            left = end - time.perf_counter()
            if left <= 0 or not select.select([self.fd], [], [], left)[0]:
                if not x.XPending(self.d):
                    return None
        e = Event()
        x.XNextEvent(self.d, ctypes.byref(e))
        return e

    def damage(self, window):
        xd.XDamageCreate(self.d, window, DAMAGE_REPORT_RAW)
        x.XSync(self.d, 0)

    def wait_damage(self, timeout):
        """Seconds until a drawing is reported (None after timeout); other events pass."""
        start = time.perf_counter()
        while True:
            left = timeout - (time.perf_counter() - start)
            e = self.next_event(max(left, 0))
            if e is None:
                return None
            if e.type == self.damage_notify:
                return time.perf_counter()

    def drain(self, quiet):
        """Returns once nothing has been drawn for quiet seconds."""
        while self.wait_damage(quiet) is not None:
            pass

    def press(self, key):
        code = x.XKeysymToKeycode(self.d, x.XStringToKeysym(key.encode()))
        xt.XTestFakeKeyEvent(self.d, code, 1, 0)
        xt.XTestFakeKeyEvent(self.d, code, 0, 0)
        x.XFlush(self.d)

    def focus(self, window):
        x.XSetInputFocus(self.d, window, 2, 0)  # RevertToParent, CurrentTime
        x.XSync(self.d, 0)

    def window_of(self, pid):
        """The top-level window whose _NET_WM_PID is pid."""
        atom = x.XInternAtom(self.d, b"_NET_WM_PID", 0)
        stack = [self.root]
        while stack:
            w = stack.pop()
            kind, fmt, n, after, data = c_ulong(), c_int(), c_ulong(), c_ulong(), c_void_p()
            if x.XGetWindowProperty(self.d, w, atom, 0, 1, 0, 0, ctypes.byref(kind),
                                    ctypes.byref(fmt), ctypes.byref(n), ctypes.byref(after),
                                    ctypes.byref(data)) == 0 and data.value:
                value = ctypes.cast(data, ctypes.POINTER(c_ulong))[0] if n.value else None
                x.XFree(data)
                if value == pid:
                    return w
            root, parent = c_ulong(), c_ulong()
            children, count = ctypes.POINTER(c_ulong)(), ctypes.c_uint()
            if x.XQueryTree(self.d, w, ctypes.byref(root), ctypes.byref(parent),
                            ctypes.byref(children), ctypes.byref(count)):
                stack.extend(children[i] for i in range(count.value))
                if children:
                    x.XFree(children)
        sys.exit(f"no window of process {pid}")


def first_frame(command):
    dpy = Display()
    x.XSelectInput(dpy.d, dpy.root, SUBSTRUCTURE_NOTIFY)
    x.XSync(dpy.d, 0)
    start = time.perf_counter()
    game = subprocess.Popen(command, stdout=subprocess.DEVNULL)
    end = start + 30
    while time.perf_counter() < end:
        e = dpy.next_event(end - time.perf_counter())
        if e is None:
            break
        if e.type == CREATE_NOTIFY:
            dpy.damage(ctypes.cast(ctypes.byref(e), ctypes.POINTER(CreateEvent))[0].window)
        elif e.type == dpy.damage_notify:
            d = ctypes.cast(ctypes.byref(e), ctypes.POINTER(DamageEvent))[0]
            # The whole picture at once: a frame, not a window manager's border.
            if d.aw * d.ah >= 320 * 240:
                print(f"first_frame_s {time.perf_counter() - start:.3f}")
                return game
    sys.exit("no frame within 30 s")


def measuring_cost(dpy, count):
    """Drawing into a window of our own until we hear of it, the way a key's change is heard."""
    w = x.XCreateSimpleWindow(dpy.d, dpy.root, 0, 0, 64, 64, 0, 0, 0)
    x.XMapWindow(dpy.d, w)
    dpy.damage(w)
    dpy.drain(0.2)
    gc = x.XDefaultGC(dpy.d, 0)
    costs = []
    for i in range(count):
        x.XSetForeground(dpy.d, gc, 0xFFFFFF if i % 2 else 0)
        start = time.perf_counter()
        x.XFillRectangle(dpy.d, w, gc, 0, 0, 64, 64)
        x.XFlush(dpy.d)
        heard = dpy.wait_damage(1.0)
        if heard is not None:
            costs.append(heard - start)
    return statistics.median(costs)


def percentile(values, p):
    values = sorted(values)
    return values[min(len(values) - 1, int(round(p / 100 * (len(values) - 1))))]


def measure_keys(pid, keys, count):
    dpy = Display()
    window = dpy.window_of(pid)
    dpy.focus(window)
    dpy.damage(window)
    dpy.drain(0.3)
    latencies, missed = [], 0
    for i in range(count):
        start = time.perf_counter()
        dpy.press(keys[i % len(keys)])
        heard = dpy.wait_damage(1.0)
        if heard is None:
            missed += 1
        else:
            latencies.append(heard - start)
        dpy.drain(0.15)  # the key's sound and any later frame settle first
    cost = measuring_cost(dpy, count)
    if not latencies:
        sys.exit("no key changed the window")
    net = [max(v - cost, 0) for v in latencies]
    ms = lambda v: f"{v * 1000:.1f}"
    print(f"key_to_screen_ms median {ms(statistics.median(net))} p95 {ms(percentile(net, 95))} "
          f"max {ms(max(net))} (keys {len(net)}, no change seen {missed}; measuring cost "
          f"{ms(cost)} subtracted; target median <= 16.7)")


def main():
    what = sys.argv[1] if len(sys.argv) > 1 else ""
    if what == "first-frame":
        game = first_frame(sys.argv[2:])
        print(f"pid {game.pid}", flush=True)
    elif what == "keys":
        measure_keys(int(sys.argv[2]), sys.argv[3].split(","), int(sys.argv[4]))
    elif what == "quiet":
        dpy = Display()
        dpy.damage(dpy.window_of(int(sys.argv[2])))
        end = time.perf_counter() + 30
        quiet = float(sys.argv[3])
        while time.perf_counter() < end and dpy.wait_damage(quiet) is not None:
            pass
    elif what == "press":
        dpy = Display()
        dpy.focus(dpy.window_of(int(sys.argv[2])))
        dpy.press(sys.argv[3])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
