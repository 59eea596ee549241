#!/usr/bin/python3
"""A time-stamp authority (RFC 3161 over HTTP) on 127.0.0.1 for the signing tests: each
POSTed query is answered by `openssl ts -reply` with the given TSA certificate and key.
Prints the URL it serves on its first line, then serves until it has answered MAX
queries or LIFETIME seconds have passed, whichever comes first.

usage: local_tsa.py CONFIG CERT KEY MAX LIFETIME
"""
import http.server
import os
import subprocess
import sys
import tempfile
import threading


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    config, cert, key = sys.argv[1:4]
    remaining, lifetime = int(sys.argv[4]), float(sys.argv[5])

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_POST(self):
            nonlocal remaining
            query = self.rfile.read(int(self.headers.get("Content-Length", 0)))
            with tempfile.TemporaryDirectory() as work:
                path = os.path.join(work, "query.tsq")
                with open(path, "wb") as f:
                    f.write(query)
                reply = subprocess.run(
                    ["openssl", "ts", "-reply", "-config", config, "-queryfile", path,
                     "-signer", cert, "-inkey", key, "-out", "-"],
                    capture_output=True, timeout=30).stdout
            self.send_response(200 if reply else 500)
            self.send_header("Content-Type", "application/timestamp-reply")
            self.send_header("Content-Length", str(len(reply)))
            self.end_headers()
            self.wfile.write(reply)
            remaining -= 1
            if remaining <= 0:
                threading.Thread(target=server.shutdown).start()

        def log_message(self, *args):
            pass

    server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
    print(f"http://127.0.0.1:{server.server_port}/", flush=True)
    threading.Timer(lifetime, server.shutdown).start()
    server.serve_forever()


if __name__ == "__main__":
    main()
