#!/usr/bin/env python3
"""A local stand-in for the online data services, for tests and benchmarks.

It listens on 127.0.0.1 on a port the system picks and writes that port to a file once it
is ready. Replies come from a routes file, one route a line:

    <path>[?<query>] <reply> [<file>]

The request's path and query are matched with the api_key query value left out (it is the
caller's secret, which tests pass in several forms). <reply> is "200" (the file's bytes),
another status ("404", "400", ...: the file's bytes when a file is named), "short" (the
file's bytes under a Content-Length they fall short of), "302:<location>" ("{port}" in the
location becomes the port), "delay:<seconds>" (the file's bytes, after the pause; a
client that gives up meanwhile is logged as "closed <path>"),
"drip:<bytes>" (the file's bytes, that many a second) or "huge:<bytes>" (that many bytes
of "x", streamed). A request without a route gets 404.
Every request line is appended to the log as it arrives. With --tls the server speaks TLS
with a self-signed certificate that openssl makes for 127.0.0.1 at start; the certificate
goes to <work>/server.pem for the client to trust. The server ends by itself after
--lifetime seconds.
"""

import argparse
import http.server
import os
import select
import ssl
import subprocess
import sys
import threading
import time


def route_key(target):
    """The request target without the api_key query value."""
    path, _, query = target.partition("?")
    if not query:
        return path
    kept = [part for part in query.split("&") if not part.startswith("api_key=")]
    return path + ("?" + "&".join(kept) if kept else "")


def read_routes(path):
    routes = {}
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            fields = line.split()
            routes[fields[0]] = (fields[1], fields[2] if len(fields) > 2 else None)
    return routes


def make_certificate(work):
    key = os.path.join(work, "server.key")
    certificate = os.path.join(work, "server.pem")
    subprocess.run(
        ["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1",
         "-keyout", key, "-out", certificate, "-subj", "/CN=127.0.0.1",
         "-addext", "subjectAltName=IP:127.0.0.1"],
        check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return key, certificate


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--routes", required=True)
    parser.add_argument("--root", help="folder the route files are in (default: the routes file's)")
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--tls", action="store_true")
    parser.add_argument("--work", help="folder for the certificate (default: the port file's)")
    parser.add_argument("--lifetime", type=float, default=300)
    args = parser.parse_args()

    routes = read_routes(args.routes)
    root = args.root or os.path.dirname(os.path.abspath(args.routes))
    log_lock = threading.Lock()
    log = open(args.log, "a", encoding="utf-8")

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"
        # Head and body go out in two writes: without this each reply on a kept-alive
        # connection would wait out the client's delayed acknowledgement.
        disable_nagle_algorithm = True

        def log_message(self, *unused):
            pass

        def reply(self, status, body=b"", headers=()):
            self.send_response(status)
            for name, value in headers:
                self.send_header(name, value)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            if body:
                self.wfile.write(body)

        def closed_within(self, seconds):
            """Waits the pause out; true as soon as the client closes the connection."""
            until = time.monotonic() + seconds
            while time.monotonic() < until:
                ready, _, _ = select.select([self.connection], [], [], 0.1)
                if not ready:
                    continue
                try:
                    if not self.connection.recv(1):
                        return True
                except (OSError, ssl.SSLError):
                    return True
            return False

        def stream(self, kind, name):
            """A body sent in pieces: a trickle of the file, or a long run of bytes."""
            step = int(kind[5:])
            if kind.startswith("drip:"):
                with open(os.path.join(root, name), "rb") as data:
                    body = data.read()
                size = len(body)
            else:
                size = step
                step = 1 << 20
            self.send_response(200)
            self.send_header("Content-Type", "text/xml")
            self.send_header("Content-Length", str(size))
            self.end_headers()
            self.close_connection = True
            try:
                for at in range(0, size, step):
                    if kind.startswith("drip:"):
                        self.wfile.write(body[at:at + step])
                        self.wfile.flush()
                        time.sleep(1)
                    else:
                        self.wfile.write(b"x" * min(step, size - at))
            except (BrokenPipeError, ConnectionResetError):
                pass  # the client gave up, as it should

        def do_GET(self):
            with log_lock:
                log.write(self.requestline + "\n")
                log.flush()
            kind, name = routes.get(route_key(self.path), ("404", None))
            if kind.startswith("302:"):
                location = kind[4:].replace("{port}", str(self.server.server_port))
                self.reply(302, headers=[("Location", location)])
                return
            if kind.isdigit() and kind != "200":
                if name:
                    with open(os.path.join(root, name), "rb") as data:
                        self.reply(int(kind), data.read(), [("Content-Type", "text/xml")])
                else:
                    self.reply(int(kind), b"no such fixture\n")
                return
            if kind == "short":
                # A Content-Length the body never reaches: the connection closes first.
                self.send_response(200)
                self.send_header("Content-Length", "100000")
                self.end_headers()
                with open(os.path.join(root, name), "rb") as data:
                    self.wfile.write(data.read())
                self.close_connection = True
                return
            if kind.startswith("drip:") or kind.startswith("huge:"):
                self.stream(kind, name)
                return
            if kind.startswith("delay:") and self.closed_within(float(kind[6:])):
                with log_lock:
                    log.write("closed " + self.path + "\n")
                    log.flush()
                return
            body = b""
            if name:
                with open(os.path.join(root, name), "rb") as data:
                    body = data.read()
            try:
                self.reply(200, body, [("Content-Type", "text/xml")])
            except (BrokenPipeError, ConnectionResetError):
                pass  # the client gave up (a stop during a delay)

    class Server(http.server.ThreadingHTTPServer):
        def handle_error(self, request, client_address):
            # A client that gave up or refused the certificate is no fault of the server's.
            if not isinstance(sys.exc_info()[1], (ConnectionError, ssl.SSLError)):
                super().handle_error(request, client_address)

    server = Server(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    if args.tls:
        work = args.work or os.path.dirname(os.path.abspath(args.port_file))
        key, certificate = make_certificate(work)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(certificate, key)
        server.socket = context.wrap_socket(server.socket, server_side=True)

    # A bounded life: the server never outlives a test that forgot it.
    timer = threading.Timer(args.lifetime, lambda: os._exit(0))
    timer.daemon = True
    timer.start()

    ready = args.port_file + ".part"
    with open(ready, "w", encoding="utf-8") as port:
        port.write(str(server.server_port) + "\n")
    os.replace(ready, args.port_file)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
