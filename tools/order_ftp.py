#!/usr/bin/python3
"""A small stand-in for the print service's order FTP server, for tests and trying orders.

Serves --root on 127.0.0.1 for one account (--user, --password) with full rights; with
--text-ini the account and the port are the partner's order settings of that language file
(sOrderUser, sOrderPassword, sOrderPort of the section named by sPartner).
--fail PATTERN:N refuses the first N uploads of files whose name matches PATTERN
(shell wildcards, any folder), to try
retries and failures; it may be given more than once. --slow N reads uploads at about N
bytes a second, as a peer on a poor line would. --silent-after-226 stops answering
on a control connection once a file's transfer there has been confirmed (226), keeping
the connection open, as a server that hangs between files does; a new connection is
answered again. --close-after-226 closes a control connection without a goodbye once a
file's transfer there has been confirmed (226): the next command on it is read and the
connection closed instead of an answer, as a server that keeps no idle connections
does. --log FILE
appends a line for each login ("login <user>"). Prints the port on stdout when ready and
stops by itself after --lifetime seconds (0: never).
"""

import argparse
import fnmatch
import os
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


def read_ini(path):
    """Sections -> keys -> values, names without regard to letter case."""
    sections, current = {}, None
    with open(path, encoding="utf-8-sig") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith(";"):
                continue
            if line.startswith("[") and line.endswith("]"):
                current = sections.setdefault(line[1:-1].strip().lower(), {})
            elif "=" in line and current is not None:
                key, _, value = line.partition("=")
                value = value.strip()
                if len(value) >= 2 and value[0] == value[-1] == '"':
                    value = value[1:-1]
                current.setdefault(key.strip().lower(), value)
    return sections


def partner_settings(path):
    sections = read_ini(path)
    partner = sections.get("partner", {}).get("spartner", "").lower()
    return sections.get(partner, {})


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--port", type=int, default=0, help="port to bind (0: a free one)")
    p.add_argument("--root", required=True, help="folder the account logs into")
    p.add_argument("--user", default="albumsubmit")
    p.add_argument("--password", default="mintorac842")
    p.add_argument("--fail", action="append", default=[], help="PATTERN:N refuse N uploads of matching files")
    p.add_argument("--slow", type=int, default=0, help="read uploads at about this many bytes a second")
    p.add_argument("--silent-after-226", action="store_true",
                   help="stop answering on a connection after its first confirmed transfer")
    p.add_argument("--close-after-226", action="store_true",
                   help="close a connection, without a goodbye, after a confirmed transfer")
    p.add_argument("--log", default="", help="append a line per login to this file")
    p.add_argument("--lifetime", type=float, default=120.0, help="seconds before the server stops (0: never)")
    p.add_argument("--text-ini", default="", help="take account and port from this language file")
    a = p.parse_args()
    if a.text_ini:
        settings = partner_settings(a.text_ini)
        a.user = settings.get("sorderuser", a.user)
        a.password = settings.get("sorderpassword", a.password)
        if settings.get("sorderport", "").isdigit():
            a.port = int(settings["sorderport"])

    os.makedirs(a.root, exist_ok=True)
    failures = {}
    for f in a.fail:
        name, _, n = f.rpartition(":")
        failures[name] = int(n)
    lock = threading.Lock()

    authorizer = DummyAuthorizer()
    authorizer.add_user(a.user, a.password, a.root, perm="elradfmwMT")

    class Handler(FTPHandler):
        def ftp_STOR(self, file, mode="w"):
            name = os.path.basename(file)
            with lock:
                for pattern, left in failures.items():
                    if left > 0 and fnmatch.fnmatchcase(name, pattern):
                        failures[pattern] = left - 1
                        self.respond("451 Upload refused for a test.")
                        return
            return super().ftp_STOR(file, mode)

        silent = False

        def respond(self, resp, *args, **kwargs):
            if self.silent:
                return
            super().respond(resp, *args, **kwargs)
            if a.silent_after_226 and resp.startswith("226"):
                self.silent = True
            if a.close_after_226 and resp.startswith("226"):
                self.closing = True

        closing = False

        def found_terminator(self):
            if self.silent:  # the command is read and left without an answer
                self._in_buffer = []
                self._in_buffer_len = 0
                return
            if self.closing:  # the command is read and the connection closed
                self.close()
                return
            super().found_terminator()

        def on_login(self, username):
            if a.log:
                with lock, open(a.log, "a", encoding="utf-8") as f:
                    f.write("login %s\n" % username)

    if a.slow > 0:
        class SlowDTP(ThrottledDTPHandler):
            # Small reads, each followed by the pause its size takes at the given
            # rate, so that the upload moves evenly instead of in bursts.
            read_limit = a.slow
            ac_in_buffer_size = 16384

            def _throttle_bandwidth(self, len_chunk, max_speed):
                if len_chunk <= 0:
                    return

                def unsleep():
                    self.add_channel(events=self.ioloop.READ if self.receive else self.ioloop.WRITE)

                self.del_channel()
                self._cancel_throttler()
                self._throttler = self.ioloop.call_later(len_chunk / max_speed, unsleep,
                                                         _errback=self.handle_error)

        Handler.dtp_handler = SlowDTP

    Handler.authorizer = authorizer
    Handler.banner = "220 order server ready"
    Handler.passive_ports = None
    server = FTPServer(("127.0.0.1", a.port), Handler)
    server.max_cons = 64
    print(server.address[1], flush=True)
    if a.lifetime > 0:
        threading.Timer(a.lifetime, lambda: os._exit(0)).start()
    import logging
    logging.basicConfig(level=logging.ERROR)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
