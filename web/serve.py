#!/usr/bin/env python3
"""Serves the web build on 127.0.0.1 for a try: python3 web/serve.py [DIR] [PORT]."""
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}

    def end_headers(self):
        # A rebuilt page is picked up on the next reload.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()


def main():
    directory = sys.argv[1] if len(sys.argv) > 1 else "build-web"
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8000
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Handler, directory=directory))
    except OSError as error:
        sys.exit(f"vorda: cannot serve on port {port}: {error.strerror or error}; choose another one,"
                 f" for example make web-serve WEB_PORT={port + 1}")
    print(f"vorda: serving {directory} on http://127.0.0.1:{server.server_port}/ (Ctrl-C ends)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
