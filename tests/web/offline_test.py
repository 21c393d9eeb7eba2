#!/usr/bin/env python3
"""The web build as an installable web app, played in headless Chromium: its manifest reads without
errors; after a first load the service worker keeps the page's files, so with the server gone and
the network cut (the DevTools protocol's offline emulation) a reload starts the game and season 1
level 1 is played and cleared; then a new build is served and, back online, the page takes it by
itself while the player's progress stays. Once with the page at the root of its site and once
under a sub-path.

Skipped (exit 77) where Chromium or the web build is missing, as the browser test is."""
import functools
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import devtools  # noqa: E402
from browser_test import (FIRST_CELL, HEIGHT, SEASON_1, SKIPPED, START_NORMAL, WIDTH, Page,  # noqa: E402
                          cannot_run, level_solution_points, nodes_with)

failures = []
# The files the service worker must keep for the game to start offline.
KEPT = ["index.html", "vorda.js", "vorda.wasm", "vorda.data", "manifest.webmanifest"]


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    """Any static web server: the files as they are, WebAssembly with its type."""
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}

    def log_message(self, *args):
        pass


def check(condition, message):
    print(("ok   " if condition else "FAIL ") + message, flush=True)
    if not condition:
        failures.append(message)
    return condition


class Site:
    """A copy of the web build served at BASE of its own origin; it can be stopped and started
    again on the same port, and given a new build."""

    def __init__(self, web_dir, work, base):
        self.root = os.path.join(work, "site" + base.replace("/", "_"))
        self.dir = os.path.join(self.root, base.strip("/"))
        shutil.copytree(web_dir, self.dir, ignore=shutil.ignore_patterns("CMake*", "*.cmake", "Makefile", "web", "include", "compile_commands.json"))
        self.base = base
        self.port = 0
        self.server = None
        self.start()
        self.origin = f"http://127.0.0.1:{self.port}"

    def start(self):
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", self.port), functools.partial(QuietHandler, directory=self.root))
        self.port = self.server.server_port
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()

    def new_build(self, source_dir):
        """A build whose page differs (a mark in index.html), stamped as the web build stamps its
        service worker."""
        index = os.path.join(self.dir, "index.html")
        with open(index, encoding="utf-8") as f:
            text = f.read()
        with open(index, "w", encoding="utf-8") as f:
            f.write(text.replace("<head>", '<head>\n<meta name="vorda-build" content="next">', 1))
        subprocess.run(["cmake", f"-DDIR={self.dir}", f"-DTEMPLATE={source_dir}/web/sw.js.in",
                        "-P", f"{source_dir}/web/StampServiceWorker.cmake"], check=True)


def wait_for(browser, expression, seconds):
    """Waits until the expression is true in the page; the page may be reloading meanwhile."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            if browser.evaluate(expression, timeout=10):
                return True
        except devtools.DevToolsError:
            pass
        browser.pump(0.2)
    return False


def kept_files(browser):
    return browser.evaluate("""(async () => {
        await navigator.serviceWorker.ready;
        const names = (await caches.keys()).filter((n) => n.startsWith('vorda ' + location.href.replace(/[^/]*$/, '')));
        const files = [];
        for (const name of names) for (const r of await (await caches.open(name)).keys()) files.push(new URL(r.url).pathname);
        return {caches: names, files: files};
    })()""")


def play_offline_and_update(chromium, web_dir, source_dir, work, base):
    site = Site(web_dir, work, base)
    try:
        browser = devtools.Browser(chromium, WIDTH, HEIGHT)
    except devtools.DevToolsError:
        site.stop()
        raise
    label = f"at {base}"
    try:
        for domain in ("Runtime.enable", "Log.enable", "Page.enable", "Network.enable"):
            browser.call(domain)
        browser.call("Emulation.setDeviceMetricsOverride", {"width": WIDTH, "height": HEIGHT,
                                                            "deviceScaleFactor": 1, "mobile": False})
        browser.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 1})
        page = Page(browser, site.origin + base)

        # --- First load: the manifest, and the worker keeps the build ---------------------------
        first = page.load()
        check(first > 0, f"{label}: the page starts ({first:.0f} ms)")
        manifest = browser.call("Page.getAppManifest")
        data = json.loads(manifest.get("data") or "{}")
        check(manifest.get("errors") == [] and manifest.get("url", "").endswith(base + "manifest.webmanifest"),
              f"{label}: the web manifest reads without errors ({manifest.get('errors')})")
        icons = {icon["sizes"] for icon in data.get("icons", [])}
        check(data.get("orientation") == "portrait" and data.get("theme_color") and {"192x192", "512x512"} <= icons,
              f"{label}: it names a portrait window, a theme colour and icons of 192 and 512 pixels ({icons})")
        if not check(wait_for(browser, "Promise.race([navigator.serviceWorker.ready.then(() => true), "
                                       "new Promise((done) => setTimeout(() => done(false), 5000))])", 20),
                     f"{label}: the service worker is ready"):
            return
        kept = kept_files(browser)
        missing = [f for f in KEPT if base + f not in kept["files"]]
        check(len(kept["caches"]) == 1 and not missing,
              f"{label}: it keeps the page's files in one cache of the build ({len(kept['files'])} files; missing {missing})")

        # --- Offline: the server is gone and the network cut; the game still starts and plays ------
        site.stop()
        browser.call("Network.emulateNetworkConditions", {"offline": True, "latency": 0,
                                                          "downloadThroughput": -1, "uploadThroughput": -1})
        offline = page.load(reload=True)
        check(offline > 0, f"{label}: offline, a reload starts the game ({offline:.0f} ms)")
        check(browser.evaluate("!!navigator.serviceWorker.controller"), f"{label}: served by the service worker")
        solution = level_solution_points(os.environ["VORDA_LEVELS_BIN"], source_dir, 1, 1)
        page.tap(START_NORMAL, 0.5)
        page.tap(SEASON_1, 0.5)
        page.tap(FIRST_CELL, 0.8)
        page.stroke(solution)
        page.wait(1.2)
        check(nodes_with(page.dump(), tag=901, picture="level_clear.png"), f"{label}: offline, level 1 is cleared")
        page.wait_for_storage()
        check(page.settings().get("gLevelCleared") == 1, f"{label}: and the progress is stored")

        # --- A new build is served: back online, the page takes it and the progress stays -----------
        site.new_build(source_dir)
        site.start()
        browser.call("Network.emulateNetworkConditions", {"offline": False, "latency": 0,
                                                          "downloadThroughput": -1, "uploadThroughput": -1})
        page.load(reload=True)
        took = wait_for(browser, "!!document.querySelector('meta[name=vorda-build]') && !!window.vorda && vorda.firstFrameMs() > 0", 90)
        state = None if took else browser.evaluate(
            "JSON.stringify({build: !!document.querySelector('meta[name=vorda-build]'), game: !!window.vorda, "
            "elsewhere: !!document.getElementById('vorda-elsewhere') && !document.getElementById('vorda-elsewhere').hidden, "
            "controlled: !!navigator.serviceWorker.controller})")
        check(took, f"{label}: back online, the page takes the new build by itself{'' if took else ' ' + state}")
        if took:
            check(page.settings().get("gLevelCleared") == 1, f"{label}: the progress stays across the update")
            kept = kept_files(browser)
            check(len(kept["caches"]) == 1, f"{label}: the old build's files are dropped ({kept['caches']})")
        problems = [p for p in page.problems() if "ERR_INTERNET_DISCONNECTED" not in p and "Failed to fetch" not in p]
        check(not problems, f"{label}: no errors in the console ({problems[:3]})")
    finally:
        browser.close()
        site.stop()


def main():
    web_dir = os.environ.get("VORDA_WEB_DIR", "")
    status = cannot_run(web_dir, "sw.js")
    if status is not None:
        return status
    chromium = devtools.find_chromium()
    work = tempfile.mkdtemp(prefix="vorda-offline-test-")
    try:
        for base in ("/", "/games/vorda/"):
            play_offline_and_update(chromium, web_dir, os.environ["VORDA_SOURCE_DIR"], work, base)
    except devtools.NoSandbox:
        # The sandbox stays on: a user who is not root never runs Chromium without it.
        print("skipped: Chromium cannot make its sandbox here (scripts/install-deps.sh --web installs chromium-sandbox)")
        return SKIPPED
    except devtools.DevToolsError as error:
        print(f"FAIL Chromium did not start: {error}")
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print(f"{len(failures)} failures" if failures else "all checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
