#!/usr/bin/env python3
"""A loopback HTTPS server for the tests.

It makes a throw-away CA and a server certificate for 127.0.0.1 with openssl in --cert-dir
(the CA is ca.pem there), listens on 127.0.0.1 on a port the system picks, prints "PORT <n>" and serves files of
--root. A routes file (JSON) may give paths their own answer:
    {"/path": {"status": 302, "headers": {"Location": "..."}, "body": "text"}}
("{port}" in a header value becomes the server's port)
    {"/path": {"hang": true}}          accepts the request and never answers
    {"/path": {"drip": 0.5, "chunk": 16}}  sends the file of --root at the path slowly
Each request is logged as "METHOD PATH" to --log. The server stops by itself after
--max-requests requests or --lifetime seconds, whichever comes first.
"""

import argparse
import functools
import http.server
import json
import os
import ssl
import subprocess
import sys
import threading


def make_certificates(folder):
    def openssl(*args):
        subprocess.run(["openssl", *args], check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)

    ca_key = os.path.join(folder, "ca.key")
    ca_pem = os.path.join(folder, "ca.pem")
    key = os.path.join(folder, "server.key")
    csr = os.path.join(folder, "server.csr")
    pem = os.path.join(folder, "server.pem")
    ext = os.path.join(folder, "server.ext")
    openssl("req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
            "-nodes", "-keyout", ca_key, "-out", ca_pem, "-days", "2", "-subj", "/CN=Test CA",
            "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    openssl("req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
            "-keyout", key, "-out", csr, "-subj", "/CN=127.0.0.1")
    with open(ext, "w") as f:
        f.write("basicConstraints=CA:FALSE\n"
                "subjectAltName=IP:127.0.0.1,DNS:localhost\n"
                "extendedKeyUsage=serverAuth\n")
    openssl("x509", "-req", "-in", csr, "-CA", ca_pem, "-CAkey", ca_key, "-CAcreateserial",
            "-out", pem, "-days", "2", "-extfile", ext)
    return ca_pem, pem, key


class Handler(http.server.SimpleHTTPRequestHandler):
    routes = {}
    log_path = None
    on_request = None
    stopping = None

    def log_message(self, format, *args):
        pass

    def record(self):
        if self.log_path:
            with open(self.log_path, "a") as f:
                f.write(f"{self.command} {self.path}\n")
        self.on_request()

    def answer(self, head_only):
        self.record()
        route = self.routes.get(self.path.split("?")[0])
        if route is None:
            return False
        if route.get("hang"):
            self.stopping.wait()
            self.close_connection = True
            return True
        if route.get("drip", 0) > 0:
            self.drip(route, head_only)
            return True
        body = route.get("body", "").encode("utf-8")
        self.send_response(route.get("status", 200))
        for name, value in route.get("headers", {}).items():
            self.send_header(name, value.replace("{port}", str(self.server.server_address[1])))
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if not head_only:
            self.wfile.write(body)
        return True

    def drip(self, route, head_only):
        with open(self.translate_path(self.path), "rb") as f:
            data = f.read()
        self.send_response(200)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.close_connection = True
        if head_only:
            return
        chunk = max(1, int(route.get("chunk", 1)))
        for start in range(0, len(data), chunk):
            if self.stopping.wait(route["drip"]):
                return
            try:
                self.wfile.write(data[start:start + chunk])
                self.wfile.flush()
            except OSError:
                return

    def do_GET(self):
        if not self.answer(False):
            super().do_GET()

    def do_HEAD(self):
        if not self.answer(True):
            super().do_HEAD()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--cert-dir", required=True)
    parser.add_argument("--routes")
    parser.add_argument("--log")
    parser.add_argument("--max-requests", type=int, default=20)
    parser.add_argument("--lifetime", type=float, default=60.0)
    args = parser.parse_args()

    routes = {}
    if args.routes:
        with open(args.routes) as f:
            routes = json.load(f)

    count = [0]
    lock = threading.Lock()
    done = threading.Event()
    stopping = threading.Event()

    def on_request():
        with lock:
            count[0] += 1
            if count[0] >= args.max_requests:
                done.set()

    Handler.routes = routes
    Handler.log_path = args.log
    Handler.on_request = staticmethod(on_request)
    Handler.stopping = stopping

    _, pem, key = make_certificates(args.cert_dir)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(pem, key)
    handler = functools.partial(Handler, directory=args.root)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    # Clients that give up in the middle of an answer are part of the tests.
    server.handle_error = lambda request, client_address: None
    # Answers still being written are waited for when the server closes.
    server.daemon_threads = False
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print(f"PORT {server.server_address[1]}", flush=True)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    done.wait(args.lifetime)
    stopping.set()
    server.shutdown()
    server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
