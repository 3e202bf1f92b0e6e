#!/usr/bin/python3
"""A small stand-in for the print service's web service, for tests and trying orders.

Answers GET requests on 127.0.0.1:
  /                            the site root (the offline probe): a small HTML page
  any path ?ACTION=CLIENTERROR an empty reply
  any path ?ACTION=UPDATECHECK2 the reply given with --update-reply
  any path ?ACTION=album.submit the reply given with --submit-reply (of the type given
                               with --submit-type); with --submit-script FILE, a JSON
                               list of reply bodies, answered one per request in turn
                               (the last one repeated): a text is sent in UTF-8, an
                               object {"base64": "..."} as the raw bytes it encodes
  any path ?ACTION=BYTES&N=n   n bytes of "x" (a reply of any length, sent in pieces;
                               with &LENGTH=1 its length is announced)
Every request is recorded as one JSON line in the --log file: the path, the raw
query, the decoded fields and the action. Prints the port on stdout when ready and
stops by itself after --lifetime seconds.
"""

import argparse
import base64
import json
import sys
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qsl, urlsplit


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--port", type=int, default=0, help="port to bind (0: a free one)")
    p.add_argument("--log", default="", help="JSON-lines file receiving every request")
    p.add_argument("--update-reply", default='<UPDATE TYPE="OK"></UPDATE>',
                   help="reply body for ACTION=UPDATECHECK2")
    p.add_argument("--submit-reply", default='<ORDER TYPE="OK">1000</ORDER>',
                   help="reply body for ACTION=album.submit")
    p.add_argument("--submit-script", default="",
                   help="JSON file: a list of ACTION=album.submit reply bodies, one per request")
    p.add_argument("--submit-type", default="text/xml",
                   help="content type of the ACTION=album.submit reply (an error page: text/html)")
    p.add_argument("--status", type=int, default=200, help="HTTP status of action replies")
    p.add_argument("--lifetime", type=float, default=120.0, help="seconds before the server stops")
    a = p.parse_args()

    lock = threading.Lock()
    script = []
    if a.submit_script:
        with open(a.submit_script, encoding="utf-8") as f:
            script = json.load(f)
    submits = [0]  # album.submit requests answered so far

    def submit_reply():
        if not script:
            return a.submit_reply
        with lock:
            n = submits[0]
            submits[0] += 1
        reply = script[min(n, len(script) - 1)]
        return base64.b64decode(reply["base64"]) if isinstance(reply, dict) else reply

    class Handler(BaseHTTPRequestHandler):
        def log_message(self, fmt, *args):  # keep stderr quiet
            pass

        def do_GET(self):
            parts = urlsplit(self.path)
            fields = dict(parse_qsl(parts.query, keep_blank_values=True))
            action = fields.get("ACTION", "")
            record = {"path": parts.path, "query": parts.query, "fields": fields, "action": action}
            if a.log:
                with lock, open(a.log, "a", encoding="utf-8") as f:
                    f.write(json.dumps(record, ensure_ascii=False) + "\n")
            status = a.status
            if action == "BYTES":
                self.send_bytes(int(fields.get("N", "0")), fields.get("LENGTH") == "1")
                return
            if not parts.query:
                body, ctype, status = "<html><body>Print service</body></html>", "text/html", 200
            elif action == "UPDATECHECK2":
                body, ctype = a.update_reply, "text/xml"
            elif action == "album.submit":
                body, ctype = submit_reply(), a.submit_type
            else:
                body, ctype = "", "text/plain"
            data = body if isinstance(body, bytes) else body.encode("utf-8")
            self.send_response(status)
            self.send_header("Content-Type", ctype + "; charset=utf-8")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)

        def send_bytes(self, n, announced):
            self.send_response(200)
            self.send_header("Content-Type", "text/plain")
            if announced:
                self.send_header("Content-Length", str(n))
            self.end_headers()  # without a length the reply ends when the connection closes
            self.close_connection = True
            piece = b"x" * 65536
            try:
                while n > 0:
                    self.wfile.write(piece[:n])
                    n -= len(piece)
            except OSError:
                pass  # the client hung up

    server = ThreadingHTTPServer(("127.0.0.1", a.port), Handler)
    server.daemon_threads = True
    timer = threading.Timer(a.lifetime, server.shutdown)
    timer.daemon = True
    timer.start()
    print(server.server_address[1], flush=True)
    try:
        server.serve_forever(poll_interval=0.2)
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
