#!/usr/bin/env python3
"""The web build played in headless Chromium over its DevTools protocol, from a local server: the
main menu looks like the desktop's headless screenshot, today's levels of a few days are the
native fixture's bytes, season 1 level 1 is cleared by touches from the main menu, the progress
and a level drawn in the editor survive a reload, two tabs never lose each other's saves (one
plays, the other offers to play there instead), the back key (Escape) goes back and asks before
quitting, ?script= runs only with the token of web/serve.py --automation, and the console shows no
error.

Environment: VORDA_WEB_DIR (the web build), VORDA_BIN and VORDA_LEVELS_BIN (the desktop game and
the level tool), VORDA_SOURCE_DIR. Exits 77 (skipped) when there is no browser, no Emscripten
to build the page with, or no way for Chromium to make its sandbox."""
import base64
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.error
import urllib.parse
import urllib.request
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web"))
import devtools  # noqa: E402
import serve  # noqa: E402

WIDTH, HEIGHT = 480, 800
SKIPPED = 77
# The menu's pictures are the same files, decoded and scaled by other code, and its one label is
# drawn by another font engine: most pixels match closely, a few around the text do not.
MAX_MEAN_DIFFERENCE = 4.0        # per channel, of 255
MAX_DIFFERING_SHARE = 0.02       # pixels with a channel off by more than DIFFERING_STEP
DIFFERING_STEP = 48

# Design points of the buttons (480 x 800, y up), as the scenario scripts use them.
START_NORMAL = (240, 399)
START_CUSTOM = (240, 267)
SEASON_1 = (84, 550)
FIRST_CELL = (50, 660)
# Days of today's levels checked in under tests/data/daily: file, date, kinds.
DAILY_FIXTURE = [
    ("daily_20261225_all.xml", "2026-12-25", "all"),
    ("daily_20270101_cleared0.xml", "2027-01-01", "plain"),
    ("daily_20270228_cleared100.xml", "2027-02-28", "double,oneside,warp,green"),
    ("daily_20280229_red_double.xml", "2028-02-29", "red,double"),
]
EDITOR_SAVE = (360, 35)
HELP_OK = (240, 103)
MESSAGE_OK = (240, 315)
CLOUD = (277, 72)
FEEDBACK = (351, 72)
OVERLAY_SHARE = (240, 340)
SPEAKER = (55, 72)
VIBRATOR = (129, 72)
# A name for this machine that is not a loopback address, as the browser is told to resolve it.
ELSEWHERE = "vorda.test"

# The effects the game preloads, as the browser decoded them.
SOUNDS = ["/res/clear.mp3", "/res/clear_all.mp3", "/res/click.wav", "/res/game_over.mp3", "/res/menu_sel.mp3"]

failures = []


def check(condition, message):
    print(("ok   " if condition else "FAIL ") + message, flush=True)
    if not condition:
        failures.append(message)
    return condition


def cell_point(cell):
    return (30 + 35 * (cell % 13), 685 - 35 * (cell // 13))


def read_png(data):
    """Pixels of an 8-bit, non-interlaced RGB or RGBA PNG as (width, height, RGBA bytes)."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, color, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or color not in (2, 6) or interlace:
                raise ValueError(f"unsupported PNG (depth {depth}, colour type {color})")
            channels = 4 if color == 6 else 3
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    raw = zlib.decompress(idat)
    stride = width * channels
    out = bytearray()
    previous = bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, row = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = row[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                row[i] = (row[i] + a) & 255
            elif kind == 2:
                row[i] = (row[i] + b) & 255
            elif kind == 3:
                row[i] = (row[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        previous = row
        if channels == 4:
            out += row
        else:
            for x in range(width):
                out += row[x * 3:x * 3 + 3] + b"\xff"
    return width, height, bytes(out)


def compare(a, b):
    """Mean channel difference and the share of pixels off by more than DIFFERING_STEP."""
    total, differing = 0, 0
    for i in range(0, len(a), 4):
        d = max(abs(a[i] - b[i]), abs(a[i + 1] - b[i + 1]), abs(a[i + 2] - b[i + 2]))
        total += abs(a[i] - b[i]) + abs(a[i + 1] - b[i + 1]) + abs(a[i + 2] - b[i + 2])
        if d > DIFFERING_STEP:
            differing += 1
    pixels = len(a) // 4
    return total / (pixels * 3), differing / pixels


class SecondTab(devtools.Browser):
    """Another tab of the same browser, driven over a DevTools connection of its own."""

    def __init__(self, browser):
        with open(os.path.join(browser.profile, "DevToolsActivePort")) as f:
            self.port = int(f.readline())
        request = urllib.request.Request(f"http://127.0.0.1:{self.port}/json/new?about:blank", method="PUT")
        with urllib.request.urlopen(request, timeout=30) as reply:
            target = json.load(reply)
        self.target_id = target["id"]
        self.events = []
        self.next_id = 1
        self.ws = devtools.WebSocket(target["webSocketDebuggerUrl"], 30)

    def close(self):
        self.ws.close()
        with urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/close/{self.target_id}", timeout=30) as reply:
            reply.read()


def wait_until(tab, expression, seconds):
    """Pumps the tab's events until the expression is true (or the time is up); its last value.
    While the page is still loading the expression may not run yet: that counts as not yet true."""
    deadline = time.monotonic() + seconds

    def value_now():
        try:
            return tab.evaluate(expression)
        except devtools.DevToolsError:
            return None
    value = value_now()
    while not value and time.monotonic() < deadline:
        tab.pump(0.1)
        value = value_now()
    return value


def start_server(directory, automation):
    server = serve.make_server(directory, 0, automation=automation, quiet=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def answer(url, host=None):
    """The status and headers of a GET of the URL, sent under another Host name when given."""
    request = urllib.request.Request(url, headers={"Host": host} if host else {})
    try:
        with urllib.request.urlopen(request, timeout=30) as reply:
            return reply.status, reply.headers, reply.read()
    except urllib.error.HTTPError as e:
        return e.code, e.headers, b""


class Page:
    """The game's page in the browser: loads, touches, script runs, and what the console said."""

    def __init__(self, browser, url):
        self.browser = browser
        self.url = url
        self.seen = 0  # console events already looked at
        self.area = (0, 0, WIDTH, HEIGHT)  # where the canvas is on the page: left, top, width, height

    def load(self, reload=False):
        started = time.monotonic()
        self.browser.events.clear()
        self.seen = 0
        if reload:
            self.browser.call("Page.reload", {"ignoreCache": False})
        else:
            self.browser.call("Page.navigate", {"url": self.url})
        deadline = started + 30
        while time.monotonic() < deadline:
            self.browser.pump(0.1)
            if any('"web":"first-frame"' in line for line in self.console_lines()):
                break
        return self.browser.evaluate("window.vorda ? vorda.firstFrameMs() : -1")

    def console_lines(self, events=None):
        lines = []
        for e in self.browser.events if events is None else events:
            if e["method"] == "Runtime.consoleAPICalled":
                lines.append(" ".join(str(a.get("value", a.get("description", ""))) for a in e["params"]["args"]))
        return lines

    def problems(self):
        """Console errors, uncaught exceptions, error log entries and script errors since the last
        call."""
        events = self.browser.events[self.seen:]
        self.seen = len(self.browser.events)
        found = []
        for e in events:
            params = e["params"]
            if e["method"] == "Runtime.consoleAPICalled" and params["type"] in ("error", "assert"):
                found.append("console: " + " ".join(str(a.get("value", a.get("description"))) for a in params["args"]))
            elif e["method"] == "Runtime.exceptionThrown":
                details = params["exceptionDetails"]
                found.append("exception: " + details.get("exception", {}).get("description", details.get("text", "")))
            elif e["method"] == "Log.entryAdded" and params["entry"]["level"] == "error":
                found.append("log: " + params["entry"]["text"])
        found += [line for line in self.console_lines(events) if line.startswith('{"error"')]
        return found

    def run(self, script):
        """The JSON lines the script commands printed."""
        lines = self.browser.evaluate(f"vorda.run({json.dumps(script)})", timeout=60)
        return [json.loads(line) for line in lines]

    def dump(self):
        return [line["node"] for line in self.run("dump") if "node" in line]

    def settings(self):
        return next(line["settings"] for line in self.run("settings") if "settings" in line)

    def touch(self, kind, point=None):
        params = {"type": kind, "touchPoints": []}
        if point is not None:
            x, y = point
            left, top, width, height = self.area
            params["touchPoints"] = [{"x": left + x * width / 480.0, "y": top + (800 - y) * height / 800.0, "id": 1}]
        self.browser.call("Input.dispatchTouchEvent", params)

    def tap(self, point, settle=0.0):
        self.touch("touchStart", point)
        self.touch("touchEnd")
        if settle:
            self.wait(settle)

    def stroke(self, points, steps=4):
        """One finger down on the first point, moving through the others in small steps, lifted on
        the last."""
        self.touch("touchStart", points[0])
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            for i in range(1, steps + 1):
                t = i / steps
                self.touch("touchMove", (x0 + (x1 - x0) * t, y0 + (y1 - y0) * t))
            self.browser.pump(0.04)
        self.touch("touchEnd")

    def key(self, name, code):
        for kind in ("keyDown", "keyUp"):
            self.browser.call("Input.dispatchKeyEvent", {"type": kind, "key": name, "code": name,
                                                         "windowsVirtualKeyCode": code})

    def wait(self, seconds):
        self.browser.pump(seconds)

    def wait_for_storage(self):
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline and self.browser.evaluate("vorda.flushesPending()") != 0:
            self.wait(0.05)


def nodes_with(nodes, **fields):
    return [n for n in nodes if all(n.get(k) == v for k, v in fields.items())]


def desktop_menu_screenshot(bin_path, work):
    path = os.path.join(work, "desktop-menu.png")
    script = f"wait 1.0\nscreenshot {path}\n"
    subprocess.run([bin_path, "--headless", "--lang", "en", "--data-dir", os.path.join(work, "desktop-data"),
                    "--script", "-"], input=script.encode(), check=True, stdout=subprocess.DEVNULL, timeout=60)
    with open(path, "rb") as f:
        return read_png(f.read())


def level_solution_points(levels_bin, source_dir, season, level):
    season_file = os.path.join(source_dir, "assets", "res", f"[level]rseason_{season}.xml")
    out = subprocess.run([levels_bin, "show", season_file, "--level", str(level)], check=True,
                         capture_output=True, text=True, timeout=60).stdout
    data = next(json.loads(line) for line in out.splitlines() if line.startswith('{"level":'))
    cell_of_dot = {idx: pos for idx, _, pos in data["dots"]}
    return [cell_point(cell_of_dot[idx]) for idx in data["solution"]]


def cannot_run(web_dir, built_file):
    """Why a test of the web build cannot run here, with its one line printed: the exit status
    (SKIPPED where Chromium or Emscripten is missing, 1 where the build is), or None when it can."""
    if devtools.find_chromium() is None:
        print("skipped: no Chromium on PATH (scripts/install-deps.sh --web installs it)")
        return SKIPPED
    if not os.path.isfile(os.path.join(web_dir, built_file)):
        if shutil.which("em++") is None:
            print("skipped: no Emscripten to build the page with (scripts/install-deps.sh --web installs it)")
            return SKIPPED
        print(f"FAIL no web build in {web_dir!r}: run make web")
        return 1
    return None


def main():
    web_dir = os.environ.get("VORDA_WEB_DIR", "")
    status = cannot_run(web_dir, "vorda.wasm")
    if status is not None:
        return status
    chromium = devtools.find_chromium()

    work = tempfile.mkdtemp(prefix="vorda-web-test-")
    # Served as web/serve.py --automation serves it, with the token that lets ?script= run.
    server = start_server(web_dir, automation=True)
    token = server.automation_token
    hosted = None
    try:
        browser = devtools.Browser(chromium, WIDTH, HEIGHT,
                                   extra_args=[f"--host-resolver-rules=MAP {ELSEWHERE} 127.0.0.1"])
    except devtools.DevToolsError as error:
        server.shutdown()
        shutil.rmtree(work, ignore_errors=True)
        if isinstance(error, devtools.NoSandbox):
            # The sandbox stays on: a user who is not root never runs Chromium without it.
            print("skipped: Chromium cannot make its sandbox here (no user namespaces for this user, and"
                  " no working setuid helper: scripts/install-deps.sh --web installs chromium-sandbox)")
            return SKIPPED
        print(f"FAIL Chromium did not start: {error}")
        return 1
    try:
        for domain in ("Runtime.enable", "Log.enable", "Page.enable"):
            browser.call(domain)
        browser.call("Emulation.setDeviceMetricsOverride", {"width": WIDTH, "height": HEIGHT,
                                                            "deviceScaleFactor": 1, "mobile": False})
        browser.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 1})
        browser.call("Emulation.setFocusEmulationEnabled", {"enabled": True})
        origin = f"http://127.0.0.1:{server.server_port}"
        browser.call("Browser.grantPermissions", {"origin": origin,
                                                  "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        page = Page(browser, origin + "/index.html?lang=en")
        problems = []

        # --- The main menu, as the desktop shows it -------------------------------------------
        first_frame = page.load()
        check(first_frame > 0, f"the page draws its first frame ({first_frame:.0f} ms after navigation)")

        # --- Today's levels: the same bytes as the native fixture (tests/data/daily) ------------
        for name, date, kinds in DAILY_FIXTURE:
            with open(os.path.join(os.environ["VORDA_SOURCE_DIR"], "tests", "data", "daily", name), encoding="utf-8") as f:
                expected = f.read()
            made = browser.evaluate(
                "(() => { const start = performance.now(); const text = Module.ccall('vorda_web_daily_season', "
                f"'string', ['string', 'string'], [{json.dumps(date)}, {json.dumps(kinds)}]); "
                "return {text: text, ms: performance.now() - start}; })()", timeout=120)
            check(made["text"] == expected,
                  f"the levels of {date} ({kinds}) are the fixture's {name} ({made['ms']:.0f} ms to generate)")
        page.wait(1.0)
        shot = page.run("screenshot menu")
        check({"screenshot": "menu", "width": WIDTH, "height": HEIGHT} in shot, "the script takes a screenshot")
        url = browser.evaluate("vorda.screenshots.menu")
        w, h, web_pixels = read_png(base64.b64decode(url.split(",", 1)[1]))
        dw, dh, desktop_pixels = desktop_menu_screenshot(os.environ["VORDA_BIN"], work)
        if check((w, h) == (dw, dh) == (WIDTH, HEIGHT), f"both menus are {WIDTH} x {HEIGHT} ({w} x {h}, {dw} x {dh})"):
            mean, share = compare(web_pixels, desktop_pixels)
            check(mean <= MAX_MEAN_DIFFERENCE and share <= MAX_DIFFERING_SHARE,
                  f"the menu matches the desktop's (mean difference {mean:.2f}, {share * 100:.2f} % of pixels differ)")

            # A lost WebGL context (the browser may drop it at any time): once it is back, the
            # renderer makes its objects again and the menu looks as it did.
            browser.evaluate("(() => { window.loseContext = document.getElementById('canvas')"
                             ".getContext('webgl').getExtension('WEBGL_lose_context'); loseContext.loseContext(); })()")
            page.wait(0.3)
            browser.evaluate("loseContext.restoreContext()")
            page.wait(0.5)
            page.run("screenshot restored")
            _, _, restored = read_png(base64.b64decode(browser.evaluate("vorda.screenshots.restored").split(",", 1)[1]))
            mean, share = compare(restored, desktop_pixels)
            check(mean <= MAX_MEAN_DIFFERENCE and share <= MAX_DIFFERING_SHARE,
                  f"after a lost and restored context too (mean difference {mean:.2f}, {share * 100:.2f} % differ)")

        # --- The host's services: links, sharing and vibration as the page offers them --------------
        # Nothing leaves the machine: the page's window.open and link clicks are only recorded.
        browser.evaluate("""(() => {
            window.hostSeen = {opened: [], clicked: [], vibrations: 0};
            window.open = (url, target, features) => { hostSeen.opened.push([url, target, features]); return null; };
            HTMLAnchorElement.prototype.click = function() { hostSeen.clicked.push(this.href); };
            navigator.vibrate = () => { hostSeen.vibrations++; return true; };
        })()""")
        page.tap(CLOUD, 0.2)
        page.tap(FEEDBACK, 0.2)
        seen = browser.evaluate("hostSeen")
        check(len(seen["opened"]) == 1 and seen["opened"][0][0].startswith("https://") and seen["opened"][0][1] == "_blank",
              f"the cloud page opens in a new tab ({seen['opened']})")
        check(len(seen["clicked"]) == 1 and seen["clicked"][0].startswith("mailto:"), f"feedback is a mail ({seen['clicked']})")

        # --- Season 1 level 1 by touch from the main menu ---------------------------------------
        solution = level_solution_points(os.environ["VORDA_LEVELS_BIN"], os.environ["VORDA_SOURCE_DIR"], 1, 1)
        page.tap(START_NORMAL, 0.5)
        page.tap(SEASON_1, 0.5)
        page.tap(FIRST_CELL, 0.8)
        opened = page.dump()
        check(nodes_with(opened, text="S1-1"), "the first cell opens S1-1")
        page.stroke(solution)
        page.wait(1.2)
        cleared = page.dump()
        check(nodes_with(cleared, tag=901, picture="level_clear.png"), "the stroke clears the level")
        check(page.settings().get("gLevelCleared") == 1, "the progress is stored")
        check(browser.evaluate("hostSeen.vibrations") >= len(solution) - 1, "every dot reached vibrates")
        page.tap(OVERLAY_SHARE, 0.5)
        check(browser.evaluate("navigator.clipboard.readText()") == "I solved level 1 of season 1 in vorda!",
              "sharing puts the text on the clipboard")
        check(browser.evaluate("document.getElementById('vorda-toast').textContent") == "Copied to the clipboard.",
              "and says so")
        sound = browser.evaluate("vorda.sound()")
        check(sound["state"] == "running" and sound["started"] > 0 and sound["decoded"] == SOUNDS,
              f"the first touch starts the sound: every effect decoded, {sound['started']} played ({sound})")
        page.wait_for_storage()
        problems += page.problems()

        # --- The progress after a reload ---------------------------------------------------------
        page.load(reload=True)
        check(page.settings().get("gLevelCleared") == 1, "the progress survives a reload")

        # --- The back key: one step back, and the exit question on the main menu ---------------------
        page.tap(START_NORMAL, 0.5)
        check(any(n.get("class") == "SeasonSelectionLayer" for n in page.dump()), "normal opens the seasons")
        page.key("Escape", 27)
        page.wait(0.3)
        check(any(n.get("class") == "MainMenuLayer" for n in page.dump()), "Escape goes back to the main menu")
        page.tap(START_NORMAL, 0.5)
        browser.evaluate("history.back()")
        page.wait(0.4)
        check(any(n.get("class") == "MainMenuLayer" for n in page.dump()), "the browser's back goes back too")
        check(browser.evaluate("location.href") == page.url, "and the page stays")
        page.key("Escape", 27)
        page.wait(0.2)
        check(browser.evaluate("document.getElementById('vorda-exit').open") is True,
              "Escape on the main menu asks in a dialog of the page")
        check(browser.evaluate("[...document.querySelectorAll('#vorda-exit button')].map(b => b.textContent)")
              == ["Cancel", "OK"], "its buttons come from the game's texts")
        browser.evaluate("document.querySelector('#vorda-exit button[value=cancel]').click()")
        page.wait(0.2)
        check(browser.evaluate("document.getElementById('vorda-exit').open") is False, "cancel closes it")
        problems += page.problems()

        # --- A level drawn in the editor, after a reload -------------------------------------------
        page.tap(START_CUSTOM, 0.5)
        page.tap(FIRST_CELL, 1.0)
        editor = page.dump()
        check(any(n.get("class") == "LevelEditorLayer" for n in editor) and nodes_with(editor, text="C1-1"),
              "the empty custom season's first cell opens the editor on C1-1")
        page.tap(HELP_OK, 0.2)
        a, b, c = cell_point(28), cell_point(32), cell_point(80)
        page.tap(a, 0.1)
        for start, end in ((a, b), (b, c), (c, a)):
            page.stroke([start, end], steps=8)
            page.wait(0.1)
        page.wait(0.3)
        page.tap(EDITOR_SAVE, 0.3)
        check(any("Level saved." in n.get("text", "") for n in page.dump()), "the editor saves the level")
        page.tap(MESSAGE_OK, 0.2)
        page.wait_for_storage()
        problems += page.problems()

        page.load(reload=True)
        page.tap(START_CUSTOM, 0.5)
        page.tap(FIRST_CELL, 0.8)
        played = page.dump()
        check(nodes_with(played, text="C1-1") and any(n.get("class") == "PlayLayer" for n in played),
              "after a reload the custom level opens in play")
        check(len(nodes_with(played, picture="dot_normal.png", z=3)) == 3, "with its three dots")
        page.stroke([a, b, c, a])
        page.wait(1.2)
        check(nodes_with(page.dump(), tag=901), "and its stroke clears it")
        problems += page.problems()

        # --- Two tabs of one origin: one plays, the other offers to play there instead -------------
        # Each tab writes its whole copy of the stored files back after a save, so two playing at
        # once would undo each other's saves. The second tab waits, in the player's language;
        # "play here" makes the first write its files back and stop, and the second reads them afresh.
        page.load(reload=True)
        alone = page.settings()
        page.tap(SPEAKER, 0.3)
        page.wait_for_storage()
        first_saved = page.settings()
        check(first_saved.get("gSpeakerOn") is (not alone.get("gSpeakerOn", True)), "the first tab switches the sound")
        tab = SecondTab(browser)
        try:
            for domain in ("Runtime.enable", "Page.enable"):
                tab.call(domain)
            tab.call("Page.navigate", {"url": origin + "/index.html?lang=ko"})
            waiting = "document.getElementById('vorda-elsewhere').hidden ? null" \
                      " : document.querySelector('#vorda-elsewhere p').textContent"
            said = wait_until(tab, waiting, 10)
            check(said == "게임이 다른 탭에서 열려 있습니다." and tab.evaluate("typeof window.vorda") == "undefined",
                  f"a second tab does not start the game and says, in Korean, that it is open elsewhere ({said!r})")
            tab.evaluate("document.querySelector('#vorda-elsewhere button').click()")
            started = wait_until(tab, "window.vorda ? vorda.firstFrameMs() > 0 : false", 30)
            check(started, "its button plays the game there")
            said = wait_until(browser, waiting, 10)
            check(said == "The game is open in another tab.", f"and the first tab now says so, in English ({said!r})")
            second = Page(tab, "")
            check(second.settings() == first_saved, "the second tab starts from the first tab's saves")
            second.run(f"tap {VIBRATOR[0]} {VIBRATOR[1]}\nwait 0.3")
            second.wait_for_storage()
            # The first tab's game is stopped; a change made in it anyway is never stored.
            page.run(f"tap {SPEAKER[0]} {SPEAKER[1]}")
            check(page.settings().get("gSpeakerOn") is alone.get("gSpeakerOn", True),
                  "the stopped tab's game takes a change in its memory")
            page.wait(1.0)
            tab.call("Page.reload", {"ignoreCache": False})
            wait_until(tab, "window.vorda ? vorda.firstFrameMs() > 0 : false", 30)
            stored = second.settings()
            check(stored == {**first_saved, "gVibratorOn": not first_saved.get("gVibratorOn", True)},
                  f"after a reload both tabs' saves are kept, and nothing from the stopped tab ({stored})")
            problems += second.problems()
        finally:
            tab.close()
        page.load(reload=True)
        check(page.settings() == stored, "with the second tab closed, the first plays again from the same saves")
        problems += page.problems()

        # --- A script from the page's address, only with the server's token ---------------------------
        status, headers, body = answer(origin + "/index.html")
        check(status == 200 and headers.get("X-Frame-Options") == "DENY" and
              headers.get("Content-Security-Policy") == "frame-ancestors 'none'",
              f"the server forbids framing the page ({headers.get('X-Frame-Options')}, "
              f"{headers.get('Content-Security-Policy')})")
        check(f'content="{token}"'.encode() in body, "and puts its token into the page")
        status, _, _ = answer(origin + "/index.html", host=f"{ELSEWHERE}:{server.server_port}")
        check(status == 403, f"it answers no request for another name, as a rebound address would make ({status})")
        query = "&script=" + urllib.parse.quote("wait 0.2\nsettings")
        base = page.url
        hosted = start_server(web_dir, automation=False)
        hosted_url = f"http://127.0.0.1:{hosted.server_port}/index.html?lang=en"
        for url, what in ((base + query, "without the token"), (base + query + "&automation=x" + token, "with a wrong token"),
                          (hosted_url + query + "&automation=" + token, "on a page served without --automation")):
            page.url = url
            page.load()
            page.wait(0.5)
            lines = page.console_lines()
            check(not any(l.startswith('{"settings"') for l in lines) and
                  any("runs only with the token of web/serve.py --automation" in l for l in lines),
                  f"?script= {what} runs nothing and says so")
        problems += page.problems()
        page.url = base + query + "&automation=" + token
        page.load()
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline and not any(l.startswith('{"settings"') for l in page.console_lines()):
            page.wait(0.1)
        check(any(l.startswith('{"settings":{') and '"gLevelCleared":1' in l for l in page.console_lines()),
              "?script= with the token runs its commands, the JSON lines go to the console")
        problems += page.problems()
        geometry = "(c => [c.clientWidth, c.clientHeight, c.getBoundingClientRect().left, c.width, c.height])" \
                   "(document.getElementById('canvas'))"
        for (width, height), want, shape in (((400, 900), [400, 900, 0, 400, 900], "a tall portrait window"),
                                              ((800, 480), [288, 480, 256, 288, 480], "a landscape window")):
            browser.call("Emulation.setDeviceMetricsOverride", {"width": width, "height": height,
                                                                "deviceScaleFactor": 1, "mobile": False})
            page.wait(0.3)
            got = browser.evaluate(geometry)
            check(got == want, f"{shape} shows the canvas as [width, height, left, buffer width, buffer height] "
                               f"{want}" + ("" if got == want else f", not {got}"))
            page.area = (want[2], 0, want[0], want[1])
            page.tap(START_NORMAL, 0.5)
            check(any(n.get("class") == "SeasonSelectionLayer" for n in page.dump()), f"{shape}: touches hit the buttons")
            page.key("Escape", 27)
            page.wait(0.3)
        problems += page.problems()

        # --- Quitting: the exit question confirmed ---------------------------------------------------
        page.key("Escape", 27)
        page.wait(0.2)
        browser.evaluate("document.querySelector('#vorda-exit button[value=ok]').click()")
        page.wait(0.3)
        check(browser.evaluate("!document.getElementById('vorda-ended').hidden && document.getElementById('canvas').hidden"),
              "OK ends the game: the page says so instead of showing it")
        problems += page.problems()

        # --- A Korean page: the exit question and its buttons in Korean ----------------------------
        page = Page(browser, origin + "/index.html?lang=ko")
        page.load()
        page.key("Escape", 27)
        page.wait(0.2)
        check(browser.evaluate("[...document.querySelectorAll('#vorda-exit button')].map(b => b.textContent)")
              == ["취소", "확인"], "a Korean page asks with Korean buttons")
        browser.evaluate("document.querySelector('#vorda-exit button[value=cancel]').click()")
        problems += page.problems()

        check(not problems, "the console shows no error" + "".join("\n     " + p for p in problems))
        browser.close()

        # --- A browser without WebGL: the page says why it cannot run the game ----------------------
        browser = devtools.Browser(chromium, WIDTH, HEIGHT, extra_args=["--disable-3d-apis"])
        for domain in ("Runtime.enable", "Page.enable"):
            browser.call(domain)
        browser.call("Page.navigate", {"url": origin + "/index.html"})
        deadline = time.monotonic() + 20
        message = None
        while time.monotonic() < deadline and not message:
            browser.pump(0.1)
            message = browser.evaluate("document.getElementById('vorda-ended').hidden ? null"
                                       " : document.getElementById('vorda-ended').textContent")
        check(message is not None and "WebGL" in message, f"without WebGL the page says so ({message!r})")
    finally:
        browser.close()
        server.shutdown()
        if hosted is not None:
            hosted.shutdown()
        shutil.rmtree(work, ignore_errors=True)
    print(f"{len(failures)} failed" if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
