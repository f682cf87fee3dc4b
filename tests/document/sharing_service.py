#!/usr/bin/env python3
"""A stand-in for the web sharing service on 127.0.0.1: its HTTPS endpoint and an FTPS server.

Makes a test CA in --dir (DIR/ca.crt is the CA the client must trust), serves
/Customer/ProcessUpload.aspx with the service's reply texts and an FTPS server (explicit TLS
required) whose files land in DIR/ftp. Every request's decoded record is appended to
DIR/requests.log as "record<TAB>rest of the query". Prints "PORTS <https> <ftp>" once both listen
and runs until its standard input closes. --scenario picks the replies (see REPLIES below).
"""
import argparse
import base64
import http.server
import os
import socket
import ssl
import sys
import threading
import urllib.parse

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from test_certificates import make_test_ca  # noqa: E402

FTP_USER = "tourist"
FTP_PASSWORD = "pa55word"
TOUR_KEY = "T-42:b"  # a key that holds a ':'


def encode(text):
    raw = bytes(b ^ 0xFF for b in text.encode("utf-8"))
    return base64.urlsafe_b64encode(raw).decode("ascii")


def decode(text):
    raw = base64.urlsafe_b64decode(text.encode("ascii"))
    return bytes(b ^ 0xFF for b in raw).decode("utf-8")


def unused_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def slot(ftp_port, host="127.0.0.1", user=FTP_USER, password=FTP_PASSWORD):
    return "KVServerResponse:" + encode(f"{host}:{ftp_port}:{user}:{password}:{TOUR_KEY}") + "\r\n"


TRUE = "KVServerResponse:" + encode("true") + "\r\n"
FALSE = "KVServerResponse:" + encode("false") + "\r\n"
ERRORS = "KVServerResponse:\r\nKVErrorsResponse:\r\nThe account is closed.\r\nNo quota left.\r\n"

# scenario -> (reply to the upload request, reply to a status request[, reply to the completion
# status when it differs]); {ftp} is the FTP port.
REPLIES = {
    "ok": (lambda s: slot(s.ftp_port), lambda s: TRUE),
    "errors": (lambda s: ERRORS, lambda s: TRUE),
    "nolines": (lambda s: "", lambda s: TRUE),
    "novalue": (lambda s: "Nothing to see\r\n", lambda s: TRUE),
    "badvalue": (lambda s: "KVServerResponse:@@not*encoded\r\n", lambda s: TRUE),
    "fewfields": (lambda s: "KVServerResponse:" + encode("127.0.0.1:21:user:pw") + "\r\n", lambda s: TRUE),
    "refuse": (lambda s: slot(s.ftp_port), lambda s: FALSE),
    "noftp": (lambda s: slot(s.closed_port), lambda s: TRUE),
    "badlogin": (lambda s: slot(s.ftp_port, password="wrong"), lambda s: TRUE),
    "nohost": (lambda s: slot(s.ftp_port, host=""), lambda s: TRUE),
    "statuserrors": (lambda s: slot(s.ftp_port), lambda s: ERRORS),
    "unconfirmed": (lambda s: slot(s.ftp_port), lambda s: TRUE, lambda s: FALSE),
}


class ServiceHandler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        server = self.server.service
        path, _, query = self.path.partition("?")
        if path != "/Customer/ProcessUpload.aspx" or not query.startswith("req="):
            self.send_error(404)
            return
        encoded, _, rest = query[4:].partition("&")
        try:
            record = decode(encoded)
        except Exception:
            self.send_error(400)
            return
        with server.lock:
            with open(os.path.join(server.directory, "requests.log"), "a", encoding="utf-8") as log:
                log.write(record + "\t" + urllib.parse.unquote(rest) + "\n")
        upload_reply, status_reply, *completion = REPLIES[server.scenario]
        if completion and record.startswith("user2:"):
            status_reply = completion[0]
        body = (upload_reply if record.startswith("user1:") else status_reply)(server).encode("latin-1")
        self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


class EarlyHandshakeDTPHandler(TLS_DTPHandler):
    """Lets a client finish the data connection's TLS handshake before it sends STOR."""

    def readable(self):
        if self._ssl_accepting:
            return True
        return super().readable()


class ImplicitHandler(TLS_FTPHandler):
    """TLS from the first byte: the handshake comes before the greeting."""

    def handle(self):
        self.secure_connection(self.ssl_context)

    def handle_ssl_established(self):
        TLS_FTPHandler.handle(self)


class StallingHandler(TLS_FTPHandler):
    """Never answers a store of a .pdf file, as a server that hangs."""

    def ftp_STOR(self, file, mode="w"):
        if file.endswith(".pdf"):
            return None
        return super().ftp_STOR(file, mode)


class Service:
    def __init__(self, directory, scenario, stall_pdf, implicit):
        self.directory = directory
        self.scenario = scenario
        self.lock = threading.Lock()
        certificate, key = make_test_ca(directory, "Sharing Test CA")
        ftp_root = os.path.join(directory, "ftp")
        os.makedirs(ftp_root, exist_ok=True)

        authorizer = DummyAuthorizer()
        authorizer.add_user(FTP_USER, FTP_PASSWORD, ftp_root, perm="elradfmw")
        handler = StallingHandler if stall_pdf else ImplicitHandler if implicit else TLS_FTPHandler
        handler.certfile = certificate
        handler.keyfile = key
        handler.tls_control_required = True
        handler.tls_data_required = True
        handler.authorizer = authorizer
        handler.dtp_handler = EarlyHandshakeDTPHandler
        handler.banner = "sharing test server"
        handler.auth_failed_timeout = 0
        self.ftp = FTPServer(("127.0.0.1", 0), handler)
        self.ftp_port = self.ftp.socket.getsockname()[1]
        self.closed_port = unused_port()

        self.http = http.server.ThreadingHTTPServer(("127.0.0.1", 0), ServiceHandler)
        self.http.daemon_threads = True
        self.http.service = self
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(certificate, key)
        self.http.socket = context.wrap_socket(self.http.socket, server_side=True)
        self.https_port = self.http.server_address[1]

    def start(self):
        threading.Thread(target=self.http.serve_forever, kwargs={"poll_interval": 0.05}, daemon=True).start()
        threading.Thread(target=self.ftp.serve_forever, kwargs={"timeout": 0.05}, daemon=True).start()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dir", required=True)
    parser.add_argument("--scenario", default="ok", choices=sorted(REPLIES))
    parser.add_argument("--stall-pdf", action="store_true", help="never answer a store of a .pdf file")
    parser.add_argument("--implicit", action="store_true", help="FTP with TLS from the first byte")
    args = parser.parse_args()
    import logging
    logging.disable(logging.CRITICAL) if not os.environ.get("SHARING_DEBUG") else logging.basicConfig(level=logging.DEBUG, format="%(relativeCreated)d %(message)s", filename=os.environ["SHARING_DEBUG"])
    service = Service(args.dir, args.scenario, args.stall_pdf, args.implicit)
    service.start()
    print(f"PORTS {service.https_port} {service.ftp_port}", flush=True)
    sys.stdin.read()
    os._exit(0)


if __name__ == "__main__":
    main()
