#!/usr/bin/env python3
"""Serves the web build on 127.0.0.1 for a try:

    python3 web/serve.py [--automation] [DIR] [PORT]

Every answer forbids other pages to frame this one, and only requests for a loopback name
(127.0.0.1, localhost, [::1]) are answered, so that another site cannot reach the page under a
name of its own. The page's automation (?script=) is off unless --automation is given: then a
token made afresh at this start goes into the page, and ?script= runs only in an address that
carries it as &automation=TOKEN. The token is printed here, and nowhere else, so a link from
anywhere else cannot play the game."""
import argparse
import functools
import http.server
import os
import secrets
import sys

# The page's placeholder for the token; an empty token (a hosted page) never runs ?script=.
TOKEN_PLACEHOLDER = b'<meta name="vorda-automation" content="">'
PAGE_PATHS = ("/", "/index.html")
LOOPBACK_NAMES = ("127.0.0.1", "localhost", "[::1]")


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}

    def __init__(self, *args, token="", quiet=False, **kwargs):
        self.token = token
        self.quiet = quiet
        super().__init__(*args, **kwargs)

    def end_headers(self):
        # A rebuilt page is picked up on the next reload.
        self.send_header("Cache-Control", "no-store" if self.token else "no-cache")
        # No other page may show this one in a frame (and so drive it under the player's eyes).
        self.send_header("X-Frame-Options", "DENY")
        self.send_header("Content-Security-Policy", "frame-ancestors 'none'")
        super().end_headers()

    def log_message(self, *args):
        if not self.quiet:
            super().log_message(*args)

    def _loopback_host(self):
        host = self.headers.get("Host", "")
        name = host.rsplit(":", 1)[0] if not host.endswith("]") else host
        return name in LOOPBACK_NAMES

    def _serve(self, with_body):
        if not self._loopback_host():
            self.send_error(403, "this server answers only to 127.0.0.1, localhost or [::1]")
            return
        path = self.path.split("?", 1)[0].split("#", 1)[0]
        if not self.token or path not in PAGE_PATHS:
            if with_body:
                super().do_GET()
            else:
                super().do_HEAD()
            return
        with open(os.path.join(self.directory, "index.html"), "rb") as f:
            page = f.read()
        if TOKEN_PLACEHOLDER not in page:
            self.send_error(500, "the page has no place for the automation token")
            return
        page = page.replace(TOKEN_PLACEHOLDER, f'<meta name="vorda-automation" content="{self.token}">'.encode())
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(page)))
        self.end_headers()
        if with_body:
            self.wfile.write(page)

    def do_GET(self):
        self._serve(True)

    def do_HEAD(self):
        self._serve(False)


def make_server(directory, port=0, automation=False, quiet=False):
    """A server of the web build in `directory` on 127.0.0.1 (port 0: any free one). With
    `automation`, its token is server.automation_token; otherwise that is empty."""
    token = secrets.token_urlsafe(24) if automation else ""
    handler = functools.partial(Handler, directory=directory, token=token, quiet=quiet)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    server.automation_token = token
    return server


def main():
    parser = argparse.ArgumentParser(description="Serves the web build on 127.0.0.1.")
    parser.add_argument("--automation", action="store_true",
                        help="let ?script= run, in addresses that carry the token printed at the start")
    parser.add_argument("directory", nargs="?", default="build-web")
    parser.add_argument("port", nargs="?", type=int, default=8000)
    options = parser.parse_args()
    try:
        server = make_server(options.directory, options.port, options.automation)
    except OSError as error:
        sys.exit(f"vorda: cannot serve on port {options.port}: {error.strerror or error}; choose another one,"
                 f" for example make web-serve WEB_PORT={options.port + 1}")
    address = f"http://127.0.0.1:{server.server_port}/"
    print(f"vorda: serving {options.directory} on {address} (Ctrl-C ends)", flush=True)
    if server.automation_token:
        print(f"vorda: automation on: {address}?automation={server.automation_token}&script=COMMANDS", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
