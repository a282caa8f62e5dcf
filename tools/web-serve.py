#!/usr/bin/env python3
"""Serves the web build's page (make serve-web).

Usage: web-serve.py SITE_DIR [--host 127.0.0.1] [--port 8080]

Files are sent compressed when the browser takes it (a .br or .gz copy beside the file,
made by make web), with the right types for .wasm and .data. Only the files of SITE_DIR are
served. It binds 127.0.0.1 unless told another address: --host 0.0.0.0 puts it on the
local network, for a phone.
"""
import argparse
import functools
import http.server
import os
import sys

TYPES = {".wasm": "application/wasm", ".data": "application/octet-stream", ".js": "text/javascript",
         ".html": "text/html; charset=utf-8", ".json": "application/manifest+json"}


class Handler(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        accepted = self.headers.get("Accept-Encoding", "")
        for encoding, suffix in (("br", ".br"), ("gzip", ".gz")):
            if encoding in accepted and os.path.isfile(path + suffix):
                return self.send_file(path, path + suffix, encoding)
        if os.path.isfile(path):
            return self.send_file(path, path, None)
        self.send_error(404, "not found")
        return None

    def send_file(self, path, body_path, encoding):
        f = open(body_path, "rb")
        self.send_response(200)
        ext = os.path.splitext(path)[1]
        self.send_header("Content-Type", TYPES.get(ext, self.guess_type(path)))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
        self.send_header("Vary", "Accept-Encoding")
        # A fresh build must reach the page on the next load.
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        return f

    def log_message(self, fmt, *args):
        pass


def main():
    p = argparse.ArgumentParser(description="Serves the web build's page.")
    p.add_argument("site")
    p.add_argument("--host", default="127.0.0.1")
    p.add_argument("--port", type=int, default=8080)
    a = p.parse_args()
    if not os.path.isfile(os.path.join(a.site, "index.html")):
        sys.exit(f"web-serve: no page in {a.site} (make web builds it)")
    handler = functools.partial(Handler, directory=a.site)
    try:
        server = http.server.ThreadingHTTPServer((a.host, a.port), handler)
    except OSError as e:
        sys.exit(f"web-serve: cannot listen on {a.host}:{a.port}: {e.strerror} (WEB_PORT=... picks another port)")
    host = "127.0.0.1" if a.host in ("", "0.0.0.0") else a.host
    print(f"saurhunt is served at http://{host}:{server.server_port}/ (Ctrl+C stops it)", flush=True)
    if a.host == "0.0.0.0":
        print("on the local network: open http://<this machine's address>:%d/ on the phone" % server.server_port,
              flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
