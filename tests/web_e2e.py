#!/usr/bin/python3
"""The browser build end to end in Chromium, as a player uses it.

The site is served from a sub-path of a local server. A whole session is played with key
presses sent to the page; at each moment a headless run of the same keys takes a shot, the
canvas must hold exactly that picture. The page is reloaded and the scorecard written by the
first visit is there; with the browser's storage refusing a write the game shows its own disk
error; with a data file taken off the site it shows its own missing-file error.

The page runs with --virtual-clock, the headless runner's clock, so that the draws (seeded by
the time of day) and the clock texts on the screens are those of the headless run.

Usage: web_e2e.py KENO_BINARY GAME_DIR SITE_DIR
"""
import base64
import functools
import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
OPTIONS = ["--date=2026-01-15", "--time=12:00:04"]
SESSION = (
    "shot:w_sound ENTER shot:w_bet 1 shot:w_marking SPACE RIGHT SPACE shot:w_marked ENTER"
    " shot:w_revealed F1 shot:w_same 1 shot:w_again F2 shot:w_new 1 SPACE ENTER shot:w_played"
    " F3 shot:w_stats x ESC shot:w_scorecard x"
)
# The second visit: the scorecard now holds the first visit's run.
KEPT = "ENTER 1 ESC shot:w_kept x"
# The browser's storage refuses the screen-save file that the statistics screen writes: the
# screen of the same keys on a full disk (its golden), as both are the game's disk problems.
REFUSED = "d 1 F3 shot:error_disk ESC"
# A font taken off the site.
MISSING_FILE = "helva.fon"
MISSING = "shot:w_missing ESC"
KEY_WAIT_SECONDS = 30


def fail(message):
    print("web_e2e: FAIL: " + message, flush=True)
    sys.exit(1)


def skip(message):
    print("web_e2e: skipped: " + message, flush=True)
    sys.exit(77)


def step(message):
    print("web_e2e: " + message, flush=True)


def headless_shots(keno, game_dir, folder, script, remove=None):
    """Runs the script headless in folder (made from the game folder once) and returns the
    shots as RGB bytes by name."""
    if not os.path.isdir(folder):
        shutil.copytree(game_dir, folder)
        for name in os.listdir(folder):
            if name == "keno" or name.endswith(".png"):
                os.remove(os.path.join(folder, name))
    if remove:
        os.remove(os.path.join(folder, remove))
    with open(os.path.join(folder, "run.keys"), "w") as f:
        f.write(script + "\n")
    date, clock = (o.split("=")[1] for o in OPTIONS)
    subprocess.run([keno, "--headless", "--script", "run.keys", "--date", date, "--time", clock],
                   cwd=folder, check=False, stdout=subprocess.DEVNULL)
    shots = {}
    for token in script.split():
        if token.startswith("shot:"):
            name = token[5:]
            png = os.path.join(folder, name + ".png")
            if not os.path.exists(png):
                fail("the headless run made no " + name)
            shots[name] = rgb_of_png(png)
    return shots


def rgb_of_png(path):
    return subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True,
                          stdout=subprocess.PIPE).stdout


CANVAS_RGB = """
var data = Module.canvas.getContext("2d").getImageData(0, 0, 640, 480).data;
var parts = [];
for (var at = 0; at < data.length; at += 4 * 4096) {
  var chars = [];
  for (var i = at; i < Math.min(at + 4 * 4096, data.length); i += 4) {
    chars.push(data[i], data[i + 1], data[i + 2]);
  }
  parts.push(String.fromCharCode.apply(null, chars));
}
return btoa(parts.join(""));
"""


class Browser:
    def __init__(self, profile):
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service

        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for arg in ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
                    "--no-first-run", "--disable-background-networking",
                    "--disable-component-update", "--disable-sync", "--window-size=800,640",
                    "--user-data-dir=" + profile]:
            options.add_argument(arg)
        self.driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)

    def quit(self):
        self.driver.quit()

    def js(self, script):
        return self.driver.execute_script(script)

    def open(self, url):
        self.driver.get(url)
        self.wait_for_key_wait(0)

    def key_waits(self):
        return self.js("return typeof Module == 'object' && Module.kenoKeyWaits || 0")

    def wait_for_key_wait(self, before):
        """Until the program waits for a key again (or has ended)."""
        deadline = time.monotonic() + KEY_WAIT_SECONDS
        while time.monotonic() < deadline:
            state = self.js("return typeof Module == 'object' ? "
                            "[Module.kenoKeyWaits || 0, Module.kenoExit] : [0, undefined]")
            if state[0] > before or state[1] is not None:
                return
            time.sleep(0.02)
        fail("the page did not come to wait for a key within %d s" % KEY_WAIT_SECONDS)

    def press(self, token):
        from selenium.webdriver.common.by import By
        from selenium.webdriver.common.keys import Keys

        names = {"ENTER": Keys.ENTER, "SPACE": Keys.SPACE, "ESC": Keys.ESCAPE,
                 "RIGHT": Keys.ARROW_RIGHT, "LEFT": Keys.ARROW_LEFT, "UP": Keys.ARROW_UP,
                 "DOWN": Keys.ARROW_DOWN, "F1": Keys.F1, "F2": Keys.F2, "F3": Keys.F3}
        before = self.key_waits()
        self.driver.find_element(By.TAG_NAME, "body").send_keys(names.get(token, token))
        self.wait_for_key_wait(before)

    def canvas_rgb(self):
        return base64.b64decode(self.js(CANVAS_RGB))

    def play(self, script, expected, evidence):
        for token in script.split():
            if not token.startswith("shot:"):
                self.press(token)
                continue
            name = token[5:]
            got = self.canvas_rgb()
            want = expected[name]
            if got != want:
                differing = sum(1 for i in range(0, len(want), 3) if got[i:i + 3] != want[i:i + 3])
                path = os.path.join(evidence, name + ".canvas.rgb")
                with open(path, "wb") as f:
                    f.write(got)
                fail("%s: %d pixels of the canvas differ from the headless shot (canvas in %s)"
                     % (name, differing, path))
            step("%s: the canvas equals the headless shot" % name)


def serve(root):
    handler = functools.partial(QuietHandler, directory=root)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def main():
    keno, game_dir, site = (os.path.abspath(a) for a in sys.argv[1:4])
    if not os.path.exists(os.path.join(site, "keno.wasm")):
        fail("no browser build in %s (make web builds it)" % site)
    for tool in (CHROMIUM, CHROMEDRIVER):
        if not os.path.exists(tool):
            skip(tool + " is missing (make deps installs it)")
    try:
        import selenium  # noqa: F401
    except ImportError:
        skip("python3-selenium is missing (make deps installs it)")

    work = tempfile.mkdtemp(prefix="web_e2e.")
    evidence = os.environ.get("KEEP_DIR") or work
    server = None
    browser = None
    try:
        # Any sub-path of any server: the page's own address finds everything.
        www = os.path.join(work, "www")
        shutil.copytree(site, os.path.join(www, "games", "keno"))
        server = serve(www)
        query = "?" + "&".join(OPTIONS + ["--virtual-clock"])
        url = "http://127.0.0.1:%d/games/keno/%s" % (server.server_address[1], query)

        game = os.path.join(work, "game")
        session = headless_shots(keno, game_dir, game, SESSION)
        kept = headless_shots(keno, game_dir, game, KEPT)
        golden = os.path.join(os.path.dirname(os.path.abspath(__file__)), "golden")
        refused = {"error_disk": rgb_of_png(os.path.join(golden, "error_disk.png"))}
        missing = headless_shots(keno, game_dir, os.path.join(work, "missing"), MISSING,
                                 remove=MISSING_FILE)

        browser = Browser(os.path.join(work, "profile"))
        step("a whole session")
        browser.open(url)
        browser.play(SESSION, session, evidence)

        step("a second visit finds the scorecard of the first")
        browser.open(url)
        browser.play(KEPT, kept, evidence)

        step("the browser's storage refuses a write")
        browser.open(url)
        browser.js("Module.kenoStorage.sync = function (populate, done) {"
                   " done(new Error('refused by the test')); };")
        browser.play(REFUSED, refused, evidence)
        if browser.js("return Module.kenoExit") != 1:
            fail("the refused write did not end the program through its error handling")

        step("a data file missing from the site")
        os.remove(os.path.join(www, "games", "keno", "data", MISSING_FILE))
        browser.open(url)
        browser.play(MISSING, missing, evidence)
    finally:
        if browser:
            browser.quit()
        if server:
            server.shutdown()
        if evidence == work and not os.environ.get("KEEP_DIR"):
            shutil.rmtree(work, ignore_errors=True)
    step("passed")


if __name__ == "__main__":
    main()
