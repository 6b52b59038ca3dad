#!/usr/bin/env python3
"""Plays the web build in headless Chromium (SwiftShader's WebGL 2), driven through the DevTools
protocol over a pipe: Python's standard library only.

    browser_test.py WEB_DIR SCRIPTS_DIR OUT_DIR [--chromium PATH] [--only STEP,...]

At a phone's viewport (915 x 412 CSS pixels at a pixel ratio of 2.6, touch): a fresh page reaches
the profile form, is played through it by taps to the main menu and on to the city, and the hero
walks by the touch joystick; a second tab is told the game is open elsewhere; a reload finds the
store kept. Then a level's play script runs in the page to its end, and a failing one reports its
failure as a native run does. Screenshots (PNG) go to OUT_DIR. Exits 0 when every step passed.
"""
import argparse
import base64
import fcntl
import functools
import http.server
import json
import os
import queue
import shutil
import subprocess
import sys
import tempfile
import threading
import time

PHONE = {"width": 915, "height": 412, "deviceScaleFactor": 2.6, "mobile": True,
         "screenOrientation": {"type": "landscapePrimary", "angle": 90}}
DESKTOP = {"width": 1280, "height": 720, "deviceScaleFactor": 1, "mobile": False}
# Play scripts run at a small canvas and low quality: SwiftShader draws on the CPU, and a script's
# checks and waits do not depend on the picture.
SCRIPT_VIEW = {"width": 640, "height": 360, "deviceScaleFactor": 1, "mobile": False}


class Failure(Exception):
    pass


# --- the page's files on 127.0.0.1 ---------------------------------------------------------------

class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream",
                      ".play": "text/plain"}
    scripts = None

    def translate_path(self, path):
        # /scripts/NAME.play is the play scripts' folder; everything else the build's.
        clean = path.split("?", 1)[0].split("#", 1)[0]
        if clean.startswith("/scripts/"):
            return os.path.join(self.scripts, os.path.basename(clean))
        return super().translate_path(path)

    def log_message(self, *args):
        pass


def serve(web_dir, scripts_dir):
    Handler.scripts = scripts_dir
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=web_dir))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


# --- Chromium over --remote-debugging-pipe ---------------------------------------------------------

class Browser:
    """Commands go to the browser's fd 3 and answers come from its fd 4, NUL-terminated JSON."""

    def __init__(self, chromium, log_path):
        self.profile = tempfile.mkdtemp(prefix="veltram-chromium-")
        cmd_r, cmd_w = os.pipe()
        out_r, out_w = os.pipe()
        # Above 4, so putting them at 3 and 4 in the child cannot overwrite one with the other.
        cmd_r2 = fcntl.fcntl(cmd_r, fcntl.F_DUPFD, 10)
        out_w2 = fcntl.fcntl(out_w, fcntl.F_DUPFD, 10)
        os.close(cmd_r)
        os.close(out_w)

        def child():
            os.dup2(cmd_r2, 3)
            os.dup2(out_w2, 4)

        args = [chromium, "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                "--enable-logging=stderr", "--v=0", "--no-first-run", "--no-default-browser-check",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--disable-extensions", "--mute-audio", "--autoplay-policy=no-user-gesture-required",
                "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
                "--disable-backgrounding-occluded-windows",
                "--user-data-dir=" + self.profile, "--remote-debugging-pipe", "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # Chromium's sandbox refuses to run as root
        self.log = open(log_path, "w")
        self.proc = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log,
                                     preexec_fn=child, pass_fds=(3, 4))
        os.close(cmd_r2)
        os.close(out_w2)
        self.out = os.fdopen(cmd_w, "wb", buffering=0)
        self.inp = os.fdopen(out_r, "rb", buffering=0)
        self.next_id = 0
        self.answers = {}
        self.answered = threading.Condition()
        self.events = queue.Queue()
        self.console = []  # (session, text)
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        buf = b""
        while True:
            chunk = self.inp.read(65536)
            if not chunk:
                with self.answered:
                    self.answers[None] = None
                    self.answered.notify_all()
                return
            buf += chunk
            while b"\0" in buf:
                raw, buf = buf.split(b"\0", 1)
                msg = json.loads(raw)
                if "id" in msg:
                    with self.answered:
                        self.answers[msg["id"]] = msg
                        self.answered.notify_all()
                else:
                    self._event(msg)

    def _event(self, msg):
        method, params = msg.get("method"), msg.get("params", {})
        if method == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in params.get("args", []))
            self.console.append((msg.get("sessionId"), text))
        elif method == "Runtime.exceptionThrown":
            d = params.get("exceptionDetails", {})
            text = "exception: " + d.get("text", "") + " " + d.get("exception", {}).get("description", "")
            self.console.append((msg.get("sessionId"), text))

    def send(self, method, params=None, session=None, timeout=60):
        self.next_id += 1
        mid = self.next_id
        msg = {"id": mid, "method": method, "params": params or {}}
        if session:
            msg["sessionId"] = session
        self.out.write(json.dumps(msg).encode() + b"\0")
        deadline = time.time() + timeout
        with self.answered:
            while mid not in self.answers:
                if None in self.answers:
                    raise Failure("the browser closed its pipe")
                left = deadline - time.time()
                if left <= 0:
                    raise Failure(method + ": no answer in %d s" % timeout)
                self.answered.wait(left)
            msg = self.answers.pop(mid)
        if "error" in msg:
            raise Failure(method + ": " + json.dumps(msg["error"]))
        return msg.get("result", {})

    def close(self):
        try:
            self.send("Browser.close", timeout=10)
        except Failure:
            pass
        try:
            self.proc.wait(timeout=15)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        self.log.close()
        shutil.rmtree(self.profile, ignore_errors=True)


class Page:
    def __init__(self, browser, metrics, separate=False):
        """`separate`: in a browser context of its own (its own storage and locks)."""
        self.b = browser
        params = {"url": "about:blank"}
        self.context = None
        if separate:
            self.context = browser.send("Target.createBrowserContext")["browserContextId"]
            params["browserContextId"] = self.context
        target = browser.send("Target.createTarget", params)["targetId"]
        self.target = target
        self.s = browser.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        for m in ("Page.enable", "Runtime.enable"):
            self.send(m)
        self.metrics = metrics
        self.send("Emulation.setDeviceMetricsOverride", metrics)
        self.send("Emulation.setTouchEmulationEnabled", {"enabled": bool(metrics.get("mobile")), "maxTouchPoints": 5})

    def send(self, method, params=None, timeout=60):
        return self.b.send(method, params, self.s, timeout)

    def console(self):
        return [t for s, t in self.b.console if s == self.s]

    def open(self, url):
        self.send("Page.navigate", {"url": url})

    def eval(self, expression, timeout=60):
        r = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True, "awaitPromise": True},
                      timeout)
        if "exceptionDetails" in r:
            raise Failure("page: " + json.dumps(r["exceptionDetails"].get("exception", {}).get("description", r)))
        return r.get("result", {}).get("value")

    def state(self, keys):
        return self.eval("typeof Module !== 'undefined' && Module.calledRun ? Module.veltramState(%s) : {}"
                         % json.dumps(keys)) or {}

    def part(self, key, timeout=10):
        """One top-level part of the state report, once the game reports it."""
        return self.wait("the state's " + key, lambda: self.state(key).get(key), timeout)

    def scene(self):
        return self.state("scene").get("scene", {}).get("name", "")

    def wait(self, what, check, timeout):
        deadline = time.time() + timeout
        last = None
        while time.time() < deadline:
            try:
                last = check()
            except Failure as e:  # the page is navigating, or not yet running the game
                last = str(e)
                if "navigated" not in last and "context" not in last and "not defined" not in last:
                    raise
            else:
                if last:
                    return last
            time.sleep(0.1)
        raise Failure("waited %d s for %s (last seen: %r)" % (timeout, what, last))

    def wait_scene(self, name, timeout=60):
        self.wait("scene " + name, lambda: self.scene() == name or None, timeout)
        time.sleep(1.0)  # its canvases fade in before they take presses

    def tap_until(self, name, *shown, scene=None, tries=3):
        """Taps `name` until one of the widgets `shown` appears or `scene` is loaded (a press
        made during a transition is lost, as a player's would be)."""
        def done():
            return (scene and self.scene() == scene) or any(self.widget_css(w) for w in shown)
        for _ in range(tries):
            self.tap(name)
            try:
                self.wait("after %s: %s" % (name, scene or " or ".join(shown)), done, 6)
                if scene:
                    self.wait_scene(scene, 10)
                return
            except Failure:
                if not self.widget_css(name):  # gone: what it started is under way
                    self.wait("after %s: %s" % (name, scene or " or ".join(shown)), done, 30)
                    if scene:
                        self.wait_scene(scene, 60)
                    return
        raise Failure("tapping %s never led to %s" % (name, scene or " or ".join(shown)))

    def widget_css(self, name):
        """A shown widget's centre in CSS pixels, or None."""
        w = self.eval("Module.veltramWidget(%s)" % json.dumps(name))
        if not w:
            return None
        css_w, css_h = self.eval("[window.innerWidth, window.innerHeight]")
        return w["x"] * css_w / w["width"], w["y"] * css_h / w["height"]

    def touch(self, kind, points):
        self.send("Input.dispatchTouchEvent", {"type": kind, "touchPoints": [
            {"x": x, "y": y, "id": i, "radiusX": 4, "radiusY": 4, "force": 1} for i, (x, y) in points]})

    def close_ads(self):
        """A full-screen ad in front (the game shows them on its own) is closed as a player does:
        its close button, once the countdown lets it show."""
        deadline = time.time() + 30
        while self.widget_css("AdOverlay_FullScreen") and time.time() < deadline:
            close = self.widget_css("AdOverlay_Close")
            if close:
                self.press_at(*close)
                print("  (closed a full-screen ad)")
            time.sleep(0.2)

    def press_at(self, x, y):
        self.touch("touchStart", [(1, (x, y))])
        time.sleep(0.12)
        self.touch("touchEnd", [])
        time.sleep(0.25)

    def tap(self, name, timeout=15):
        """A finger on the widget where it shows, a moment, and off."""
        self.close_ads()
        at = self.widget_css(name)
        if not at:
            # Just shown: panels fade and slide in before they take presses.
            self.wait("widget " + name, lambda: self.widget_css(name), timeout)
            time.sleep(0.8)
            at = self.widget_css(name)
        self.close_ads()
        self.press_at(*at)

    def key(self, key, code, vk, down=True):
        self.send("Input.dispatchKeyEvent", {"type": "keyDown" if down else "keyUp", "key": key, "code": code,
                                             "windowsVirtualKeyCode": vk})

    def type_text(self, text):
        """Typed on the keyboard: a key down (its character with it) and up for each."""
        for ch in text:
            self.send("Input.dispatchKeyEvent", {"type": "keyDown", "key": ch, "text": ch, "unmodifiedText": ch})
            self.send("Input.dispatchKeyEvent", {"type": "keyUp", "key": ch})
            time.sleep(0.05)
        time.sleep(0.3)

    def screenshot(self, path):
        data = self.send("Page.captureScreenshot", {"format": "png"})["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
        print("  screenshot: " + path)

    def close(self):
        self.b.send("Target.closeTarget", {"targetId": self.target})
        if self.context:
            self.b.send("Target.disposeBrowserContext", {"browserContextId": self.context})


# --- the steps -------------------------------------------------------------------------------------

def started(page, timeout=90):
    """The page has loaded, read the store and runs frames."""
    return page.wait("the game to start", lambda: page.eval(
        "typeof Module !== 'undefined' && !!Module.calledRun && document.getElementById('loading').className === 'gone'"),
        timeout)


def city_first_frame(ctx):
    """How long a player waits for the city: from opening the page (`?scene=City`) to its first
    drawn frame. Reported, not judged (a timed assertion would fail on a busy machine). In a
    browser context of its own, so the player's first visit that follows finds a fresh store."""
    page = Page(ctx.browser, PHONE, separate=True)
    try:
        t0 = time.time()
        page.open(ctx.url + "index.html?scene=City")
        page.wait("the city's first frame", lambda: page.state("scene").get("scene", {}).get("name") == "City" and
                  page.state("scene")["scene"].get("frame", 0) >= 1, 120)
        print("  first frame of the city %.1f s after the page opened" % (time.time() - t0))
        page.screenshot(os.path.join(ctx.out, "web-city-start.png"))
    finally:
        page.close()


def play_by_touch(ctx):
    page = ctx.page
    t0 = time.time()
    page.open(ctx.url + "index.html")
    started(page)
    print("  started %.1f s after the page opened" % (time.time() - t0))
    page.wait_scene("Profile", 60)
    page.screenshot(os.path.join(ctx.out, "web-profile.png"))
    page.tap_until("Accept", "_name")
    page.tap("_name")
    page.type_text("Tester")
    if not page.part("menu").get("widgets", {}).get("age", {}).get("text"):
        page.tap("age")
        page.type_text("30")
    page.tap("SelectGender_1")
    # A short ad's panel may come first.
    page.tap_until("ProfileToAvatar", "Fillbar", "SelectAvatar_4")
    page.tap("SelectAvatar_4", 30)
    page.tap_until("AvatarToFlag", "SelectCountry_3")
    page.tap("SelectCountry_3")
    page.tap_until("FlagToMenu", "Fillbar", scene="MainMenu")
    page.wait_scene("MainMenu", 30)
    if page.widget_css("toClaimBtn"):
        page.tap_until("toClaimBtn", "claimNowButton")
        page.tap("claimNowButton")
    page.close_ads()
    page.screenshot(os.path.join(ctx.out, "web-menu.png"))
    page.tap_until("Click_PlayGame", scene="Garage")
    page.tap_until("SelectButton", scene="Levels")
    page.tap_until("LevelButton_0", "SelectWeather_3")
    page.tap("SelectWeather_3")
    time.sleep(0.3)
    t_city = time.time()
    try:
        page.tap_until("Next", "Panel_Loading", scene="City")
    except Failure:
        pass  # gone before the finger came: the city may be loading already (judged next)
    page.wait_scene("City", 90)
    page.wait("the city's first frames", lambda: page.state("hero").get("hero", {}).get("position"), 30)
    print("  city reached %.1f s after Next" % (time.time() - t_city))
    time.sleep(1.0)
    page.close_ads()
    time.sleep(0.5)
    before = page.part("hero")["position"]
    # The joystick pushed up (forwards) for a few seconds.
    x, y = page.wait("the joystick", lambda: page.widget_css("Joystick"), 15)
    page.touch("touchStart", [(1, (x, y))])
    for i in range(1, 9):
        page.touch("touchMove", [(1, (x, y - 6 * i))])
        time.sleep(0.05)
    time.sleep(3.0)
    after = page.part("hero")["position"]
    page.screenshot(os.path.join(ctx.out, "web-city-phone.png"))
    page.touch("touchEnd", [])
    moved = ((after[0] - before[0]) ** 2 + (after[2] - before[2]) ** 2) ** 0.5
    print("  the hero walked %.1f m by touch" % moved)
    if moved < 1.0:
        raise Failure("the hero did not walk by touch (moved %.2f m)" % moved)
    # Frames the page ran in a few seconds of the city, standing.
    f0, t0 = page.part("scene")["frame"], time.time()
    time.sleep(4.0)
    f1, t1 = page.part("scene")["frame"], time.time()
    print("  frames in the city at the phone's viewport: %.1f per second (%.0f ms each)"
          % ((f1 - f0) / (t1 - t0), 1000.0 * (t1 - t0) / max(1, f1 - f0)))


def second_tab(ctx):
    other = Page(ctx.browser, DESKTOP)
    try:
        other.open(ctx.url + "index.html")
        text = other.wait("the second tab's notice", lambda: "another tab" in (other.eval(
            "document.getElementById('status') ? document.getElementById('status').textContent : ''") or "") and
            other.eval("document.getElementById('status').textContent"), 30)
        print("  second tab: " + text)
        if other.eval("typeof Module !== 'undefined' && !!Module.calledRun"):
            raise Failure("the second tab started the game as well")
    finally:
        other.close()


def store_kept(ctx):
    page = ctx.page
    saved = page.eval("Module.veltramStore.whenSaved()", 30)
    if saved is not True:
        raise Failure("the store did not reach IndexedDB: " + str(page.eval("Module.veltramStore.error")))
    page.send("Page.reload")
    started(page)
    page.wait_scene("MainMenu", 60)
    name = page.part("store").get("Name", {}).get("value")
    print("  after the reload: the store holds Name = %r" % name)
    if name != "Tester":
        raise Failure("the reload lost the store (Name is %r)" % name)
    page.screenshot(os.path.join(ctx.out, "web-menu-reloaded.png"))


def run_script(ctx, name, want_code, want_line=None, timeout=1200):
    page = Page(ctx.browser, SCRIPT_VIEW)
    try:
        t0 = time.time()
        page.open(ctx.url + "index.html?quality=0&script=scripts/" + name)
        try:  # a picture of the run on its way (a short script may be over before)
            page.wait("the run's frames", lambda: page.state("scene").get("scene", {}).get("frame", 0) >= 120, 60)
            page.screenshot(os.path.join(ctx.out, "web-script-" + name.replace(".play", "") + "-running.png"))
        except Failure:
            pass
        code = page.wait("the script " + name + " to end", lambda: page.eval(
            "typeof Module !== 'undefined' && Module.veltramScriptResult !== undefined ? String(Module.veltramScriptResult) : ''"),
            timeout)
        lines = page.console()
        print("  %s: exit code %s after %.0f s" % (name, code, time.time() - t0))
        if int(code) != want_code:
            raise Failure("%s ended with %s, not %d:\n    %s" % (name, code, want_code, "\n    ".join(lines[-15:])))
        if want_line and not any(want_line in line for line in lines):
            raise Failure("%s printed no line with %r:\n    %s" % (name, want_line, "\n    ".join(lines[-15:])))
    finally:
        page.close()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("web_dir")
    ap.add_argument("scripts_dir")
    ap.add_argument("out_dir")
    ap.add_argument("--chromium", default=shutil.which("chromium") or "chromium")
    ap.add_argument("--only", default="")
    args = ap.parse_args()
    os.makedirs(args.out_dir, exist_ok=True)

    class Ctx:
        pass

    ctx = Ctx()
    ctx.out = args.out_dir
    server = serve(args.web_dir, args.scripts_dir)
    ctx.url = "http://127.0.0.1:%d/" % server.server_address[1]
    ctx.browser = Browser(args.chromium, os.path.join(args.out_dir, "chromium.log"))
    steps = [
        ("the city's first frame", city_first_frame),
        ("phone: profile, menus and the city by touch", play_by_touch),
        ("a second tab waits", second_tab),
        ("a reload keeps the store", store_kept),
        ("a level's play script in the page", lambda c: run_script(c, "level_0.play", 0)),
        ("a failed expectation reported as natively", lambda c: run_script(
            c, "failed_expectation.play", 1, "expected")),
    ]
    only = [s for s in args.only.split(",") if s]
    passed = failed = 0
    try:
        ctx.page = Page(ctx.browser, PHONE)
        for i, (title, step) in enumerate(steps):
            if only and str(i) not in only:
                continue
            print("web: " + title)
            try:
                step(ctx)
                passed += 1
            except Exception as e:  # a step's fault is reported and the next step runs
                failed += 1
                print("  FAILED: %s" % e)
                try:
                    ctx.page.screenshot(os.path.join(ctx.out, "web-failed-%d.png" % i))
                except Failure:
                    pass
                for line in ctx.page.console()[-20:]:
                    print("    console: " + line)
    finally:
        ctx.browser.close()
        server.shutdown()
    print("%d passed, %d failed" % (passed, failed))
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
