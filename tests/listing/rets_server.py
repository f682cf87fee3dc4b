#!/usr/bin/env python3
"""A RETS 1.x test server on 127.0.0.1 (standard library only).

Started by the tests: it binds a random port, prints "PORT <n>" and serves until its standard
input closes. With --tls-dir DIR it serves https with a certificate from a test CA that it makes
in DIR with the openssl command (DIR/ca.crt is the CA the client must trust).

The first path segment picks the server's behaviour ("rets": Digest login; "basic": Basic login
only; "refuse", "broken", "noprop", "absolute": see LOGIN_VARIANTS). Search replies are chosen by
the ListingID of the query and GetObject replies by the object entity (see SEARCH_SCENARIOS and
OBJECT_SCENARIOS).
"""

import argparse
import base64
import hashlib
import hmac
import http.server
import os
import re
import secrets
import ssl
import sys
import threading
import time
import urllib.parse
from xml.sax.saxutils import escape, quoteattr

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from test_certificates import make_test_ca  # noqa: E402

USER = "agent"
PASSWORD = "s3cret pass"
REALM = "rets-test"
AGENT = "A1"

LOGIN_VARIANTS = {
    "rets": "Digest login with relative capability addresses",
    "basic": "Basic login only",
    "refuse": "login answered with ReplyCode 20036",
    "broken": "login reply that is not well-formed XML",
    "noprop": "metadata without a Property resource",
    "absolute": "capability addresses given as absolute URLs",
}

LISTING = [
    ("ListingID", "L100"),
    ("ListPrice", "250000"),
    ("Beds", "3"),
    ("Baths", "2"),
    ("PublicNotes", "Sunny caf\u00e9 & garden <3"),
    ("StreetNumber", "12"),
    ("StreetDirPrefix", ""),
    ("StreetName", "Elm Street"),
    ("City", "Springfield"),
    ("StateOrProvince", "IL"),
    ("PostalCode", "62701"),
    ("YearBuilt", "1999"),
]

# Photo bytes that look like a boundary line inside the data without being one.
PHOTOS = [
    (1, "image/jpeg", b"Front view", b"\xff\xd8\xff\xe0photo-one\r\n--not-the-boundary\r\n\x00\xff\xd9"),
    (2, "image/jpeg", "Fa\u00e7ade".encode("latin-1"), b"\xff\xd8photo-two\n\n\xff\xd9"),
    (3, "image/png", "Garden \u2013 east".encode("utf-8"), b"\x89PNG\r\n\x1a\nphoto-three"),
]
BOUNDARY = "rets-part-boundary.42"


def png_bytes(width, height, rgb):
    """A small truecolour PNG of one colour, written byte by byte."""
    import struct
    import zlib

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    row = b"\x00" + bytes(rgb) * width
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(row * height)) +
            chunk(b"IEND", b""))


# A listing with every column the listing fetch reads, and real pictures among its photos.
FULL_LISTING = [
    ("ListingID", "L400"),
    ("ListPrice", "250000"),
    ("Beds", "4"),
    ("Baths", "2.5"),
    ("PublicNotes", "Harbour view\u2014quiet street"),
    ("StreetNumber", "7"),
    ("StreetDirPrefix", "N"),
    ("StreetName", "Quay Road"),
    ("City", "Portsmouth"),
    ("StateOrProvince", "NH"),
    ("PostalCode", "03801"),
    ("Property.Type.Condo", "Condominium"),
    ("Community.CommunityName", "Old Harbour"),
    ("SchoolDistrict", "District 9"),
    ("YearBuilt", "1925"),
    ("LivingArea", "1850"),
    ("Garage", "1"),
]
REAL_PHOTOS = [
    (1, "image/png", b"Front", png_bytes(80, 60, (200, 40, 40))),
    (2, "image/jpeg", b"Broken", b"\xff\xd8\xff\xe0 not a picture at all"),
    (3, "image/png", b"Garden", png_bytes(60, 80, (40, 160, 40))),
]


def md5(text):
    return hashlib.md5(text.encode("utf-8")).hexdigest()


def rets_reply(code, text, inner=""):
    return f'<RETS ReplyCode="{code}" ReplyText={quoteattr(text)}>{inner}</RETS>\n'


def compact(columns, rows, delimiter="\t"):
    out = f"<COLUMNS>{delimiter}{delimiter.join(escape(c) for c in columns)}{delimiter}</COLUMNS>\n"
    for row in rows:
        out += f"<DATA>{delimiter}{delimiter.join(escape(v) for v in row)}{delimiter}</DATA>\n"
    return out


def parse_auth_params(text):
    params = {}
    for match in re.finditer(r'(\w+)=("(?:[^"\\]|\\.)*"|[^,\s]*)', text):
        value = match.group(2)
        if value.startswith('"'):
            value = value[1:-1].replace('\\"', '"')
        params[match.group(1)] = value
    return params


class RetsServer(http.server.ThreadingHTTPServer):
    daemon_threads = True
    block_on_close = False

    def __init__(self, tls_context=None):
        super().__init__(("127.0.0.1", 0), RetsHandler)
        self.tls_context = tls_context
        self.nonces = set()
        self.sessions = {}
        self.lock = threading.Lock()

    @property
    def port(self):
        return self.server_address[1]

    @property
    def scheme(self):
        return "https" if self.tls_context else "http"


class RetsHandler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    disable_nagle_algorithm = True  # headers and body go out as separate writes
    timeout = 5

    def log_message(self, *args):
        if os.environ.get("RETS_SERVER_LOG"):
            super().log_message(*args)

    def handle(self):
        try:
            if self.server.tls_context:
                self.request = self.server.tls_context.wrap_socket(self.request, server_side=True)
                self.rfile = self.request.makefile("rb")
                self.wfile = self.request.makefile("wb", 0)
            super().handle()
        except (ssl.SSLError, OSError):
            pass  # a client that refused our certificate, or went away

    # --- plumbing -----------------------------------------------------------------------------

    def send(self, status, body, content_type="text/xml", headers=()):
        if isinstance(body, str):
            body = body.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("RETS-Version", "RETS/1.7.2")
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    def send_raw_head(self, status, content_type, headers=()):
        """Headers for a reply that breaks off: no length, the connection closes after it."""
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Connection", "close")
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        self.close_connection = True

    def challenge(self, variant):
        if variant == "basic":
            value = f'Basic realm="{REALM}"'
        else:
            nonce = secrets.token_hex(16)
            with self.server.lock:
                self.server.nonces.add(nonce)
            value = f'Digest realm="{REALM}", qop="auth", nonce="{nonce}", opaque="0a1b", algorithm=MD5'
        self.send(401, "<html>Unauthorized</html>", "text/html", [("WWW-Authenticate", value)])

    def authorised(self, variant):
        header = self.headers.get("Authorization", "")
        if variant == "basic":
            if not header.startswith("Basic "):
                return False
            expected = base64.b64encode(f"{USER}:{PASSWORD}".encode()).decode()
            return hmac.compare_digest(header[6:], expected)
        if not header.startswith("Digest "):
            return False
        p = parse_auth_params(header[7:])
        with self.server.lock:
            known = p.get("nonce") in self.server.nonces
        if not known or p.get("username") != USER or p.get("realm") != REALM:
            return False
        if p.get("uri") != self.path or p.get("qop") != "auth" or not p.get("cnonce") or not p.get("nc"):
            return False
        ha1 = md5(f"{USER}:{REALM}:{PASSWORD}")
        ha2 = md5(f"{self.command}:{p['uri']}")
        expected = md5(f"{ha1}:{p['nonce']}:{p['nc']}:{p['cnonce']}:auth:{ha2}")
        return hmac.compare_digest(expected, p.get("response", ""))

    def session_id(self):
        for part in self.headers.get("Cookie", "").split(";"):
            name, _, value = part.strip().partition("=")
            if name == "RETS-Session-ID":
                with self.server.lock:
                    if value in self.server.sessions:
                        return value
        return None

    def base_url(self):
        return f"{self.server.scheme}://127.0.0.1:{self.server.port}"

    # --- requests -----------------------------------------------------------------------------

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        segments = url.path.strip("/").split("/")
        if len(segments) != 2 or segments[0] not in LOGIN_VARIANTS:
            self.send(404, "not found", "text/plain")
            return
        variant, transaction = segments
        self.query = dict(urllib.parse.parse_qsl(url.query, keep_blank_values=True))
        if not self.headers.get("RETS-Version", "").startswith("RETS/1.") or not self.headers.get("User-Agent"):
            self.send(400, "RETS-Version and User-Agent are required", "text/plain")
            return
        if not self.authorised(variant):
            self.challenge(variant)
            return
        if transaction == "login":
            self.login(variant)
            return
        session = self.session_id()
        if session is None:
            self.challenge(variant)
            return
        handler = {
            "search": self.search,
            "getobject": self.get_object,
            "getmetadata": self.get_metadata,
            "logout": self.logout,
            "action": lambda variant, session: self.send(200, "Welcome", "text/plain"),
        }.get(transaction)
        if handler is None:
            self.send(404, "not found", "text/plain")
        else:
            handler(variant, session)

    def login(self, variant):
        if variant == "refuse":
            self.send(200, rets_reply(20036, "Miscellaneous server login error"))
            return
        if variant == "broken":
            self.send(200, '<RETS ReplyCode="0" ReplyText="OK"><RETS-RESPONSE>Search=/rets/search')
            return
        session = secrets.token_hex(12)
        with self.server.lock:
            self.server.sessions[session] = variant
        prefix = f"{self.base_url()}/rets" if variant == "absolute" else f"/{variant}"
        lines = [
            "MemberName=Test Agent",
            "User=agent,1,IDX,A1",
            f"Search={prefix}/search",
            f"GetObject={prefix}/getobject",
            f"GetMetadata={prefix}/getmetadata",
            f"Logout={prefix}/logout",
            f"Action={prefix}/action",
        ]
        body = rets_reply(0, "Login successful", "<RETS-RESPONSE>\n" + "\n".join(lines) + "\n</RETS-RESPONSE>")
        self.send(200, body, headers=[("Set-Cookie", f"RETS-Session-ID={session}; Path=/")])

    def logout(self, variant, session):
        with self.server.lock:
            self.server.sessions.pop(session, None)
        self.send(200, rets_reply(0, "Logged out", "<RETS-RESPONSE>\nConnectTime=1\n</RETS-RESPONSE>"))

    def get_metadata(self, variant, session):
        if self.query.get("Type") != "METADATA-RESOURCE" or self.query.get("Format") != "COMPACT":
            self.send(200, rets_reply(20502, "Invalid metadata request"))
            return
        rows = [["Agent", "Agent"], ["Office", "Office"]]
        if variant != "noprop":
            rows.insert(0, ["Property", "Property"])
        table = compact(["ResourceID", "StandardName"], rows)
        body = rets_reply(0, "OK", f'<METADATA><METADATA-RESOURCE Version="1.0" Date="2024-01-01">{table}'
                                   "</METADATA-RESOURCE></METADATA>")
        self.send(200, body)

    # --- search -------------------------------------------------------------------------------

    def search(self, variant, session):
        query = self.query.get("Query", "")
        listing = (re.search(r"ListingID=([^)]*)", query) or [None, ""])[1]
        agent = (re.search(r"AgentID=([^)]*)", query) or [None, ""])[1]
        scenario = SEARCH_SCENARIOS.get(listing)
        if scenario is not None:
            scenario(self, session)
        elif listing == "L400" and agent == AGENT:
            self.send(200, rets_reply(0, "Success", compact([c for c, _ in FULL_LISTING],
                                                            [[v for _, v in FULL_LISTING]])))
        elif listing == "L100" and agent == AGENT:
            self.send(200, rets_reply(0, "Success", compact([c for c, _ in LISTING], [[v for _, v in LISTING]])))
        else:
            self.send(200, rets_reply(20201, "No Records Found"))

    def search_echo(self, session):
        columns = sorted(self.query)
        values = [self.query[c] for c in columns]
        for header in ("RETS-Version", "User-Agent", "Accept"):
            columns.append("Header." + header)
            values.append(self.headers.get(header, ""))
        columns.append("Auth")
        values.append(self.headers.get("Authorization", "").split(" ")[0])
        self.send(200, rets_reply(0, "Success", compact(columns, [values])))

    def search_encoded(self, body, content_type="text/xml"):
        self.send(200, body, content_type)

    def search_huge(self, session):
        self.send_raw_head(200, "text/xml")
        try:
            self.wfile.write(b'<RETS ReplyCode="0" ReplyText="OK"><COLUMNS>\tA\t</COLUMNS>')
            row = b"<DATA>\t" + b"x" * 4000 + b"\t</DATA>\n"
            for _ in range(8 * 1024 * 1024 // len(row)):
                self.wfile.write(row)
        except OSError:
            pass

    def truncated(self, body, content_type="text/xml"):
        self.send_response(200)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body) + 5000))
        self.end_headers()
        self.wfile.write(body)
        self.wfile.flush()
        self.close_connection = True

    def header_flood(self, session):
        self.send_raw_head(200, "text/xml", [(f"X-Filler-{i}", "f" * 200) for i in range(2000)])

    def cut_xml(self, session):
        self.send_raw_head(200, "text/xml")
        self.wfile.write(b'<RETS ReplyCode="0" ReplyText="OK"><COLUMNS>\tA\t</COLUMNS><DATA>\tx')

    def drop(self, session):
        self.close_connection = True

    def stall(self, session):
        time.sleep(3)
        self.send(200, rets_reply(20201, "No Records Found"))

    # --- objects ------------------------------------------------------------------------------

    def get_object(self, variant, session):
        if self.query.get("Resource") != "Property" or self.query.get("Type") != "Photo":
            self.send(200, rets_reply(20400, "Invalid Resource or Type"))
            return
        entity, _, objects = self.query.get("ID", "").partition(":")
        if objects != "*":
            self.send(200, rets_reply(20401, "Invalid Identifier"))
            return
        scenario = OBJECT_SCENARIOS.get(entity)
        if scenario is not None:
            scenario(self, entity)
        else:
            self.send(200, rets_reply(20403, "No Object Found"))

    def multipart(self, parts, closing=True, preamble=b"This is a multipart reply.\r\n"):
        body = preamble
        for headers, data in parts:
            body += f"--{BOUNDARY}\r\n".encode()
            for name, value in headers:
                body += name.encode() + b": " + (value if isinstance(value, bytes) else value.encode()) + b"\r\n"
            body += b"\r\n" + data + b"\r\n"
        if closing:
            body += f"--{BOUNDARY}--\r\n".encode()
        return body

    def photo_parts(self, entity, photos):
        return [([("Content-ID", entity), ("Object-ID", str(oid)), ("Content-Type", ctype),
                  ("Content-Description", desc)], data) for oid, ctype, desc, data in photos]

    def send_multipart(self, body):
        self.send(200, body, f'multipart/related; type="image/jpeg"; boundary="{BOUNDARY}"')

    def objects_all(self, entity):
        self.send_multipart(self.multipart(self.photo_parts(entity, PHOTOS)))

    def objects_single(self, entity):
        self.send(200, b"\x89PNG single", "image/png",
                  [("Content-ID", entity), ("Object-ID", "7"), ("Content-Description", "Only one")])

    def objects_mixed(self, entity):
        parts = self.photo_parts(entity, PHOTOS)
        parts[1] = ([("Content-ID", entity), ("Object-ID", "2"), ("Content-Type", "text/xml")],
                    rets_reply(20403, "No Object Found").encode())
        self.send_multipart(self.multipart(parts))

    def objects_unclosed(self, entity):
        self.send_multipart(self.multipart(self.photo_parts(entity, PHOTOS), closing=False))

    def objects_huge(self, entity):
        big = [(1, "image/jpeg", b"Big", b"\xff" * (2 * 1024 * 1024))]
        self.send_multipart(self.multipart(self.photo_parts(entity, big)))

    def objects_dropped(self, entity):
        self.truncated(self.multipart(self.photo_parts(entity, PHOTOS))[:200], f'multipart/related; boundary="{BOUNDARY}"')

    def objects_bad_id(self, entity):
        parts = self.photo_parts(entity, PHOTOS[:1])
        parts[0][0][1] = ("Object-ID", "one")
        self.send_multipart(self.multipart(parts))


def _entity_declaration(handler, session):
    handler.send(200, '<?xml version="1.0"?>\n<!DOCTYPE RETS [<!ENTITY a "aaaaaaaaaa">'
                      '<!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">]>\n'
                      '<RETS ReplyCode="0" ReplyText="&b;"/>')


SEARCH_SCENARIOS = {
    "ECHO": RetsHandler.search_echo,
    "MULTI": lambda h, s: h.send(200, rets_reply(0, "Success", '<COUNT Records="2"/><DELIMITER value="7C"/>' +
                                                 compact(["ListingID", "Beds"], [["M1", "2"], ["M2", ""]], "|") +
                                                 "<MAXROWS/>")),
    "COUNTONLY": lambda h, s: h.send(200, rets_reply(0, "Success", '<COUNT Records="17"/>')),
    "L300": lambda h, s: h.search_encoded(
        ('<?xml version="1.0" encoding="ISO-8859-1"?>' +
         rets_reply(0, "Success", compact(["City"], [["Montr\u00e9al"]]))).encode("latin-1")),
    "L301": lambda h, s: h.search_encoded(
        rets_reply(0, "Success", compact(["PublicNotes"], [["\u201cQuoted\u201d \u20ac5"]])).encode("cp1252")),
    "L302": lambda h, s: h.search_encoded(
        rets_reply(0, "Success", compact(["City"], [["Z\u00fcrich"]])).encode("latin-1"),
        "text/xml; charset=ISO-8859-1"),
    "ERROR": lambda h, s: h.send(200, rets_reply(20203, f"Bad query for session {s} (password {PASSWORD})")),
    "HTTP500": lambda h, s: h.send(500, "Internal error", "text/plain"),
    "HTTP500RETS": lambda h, s: h.send(503, rets_reply(20050, "Server temporarily disabled")),
    "MALFORMED": lambda h, s: h.send(200, '<RETS ReplyCode="0" ReplyText="OK"><COLUMNS>\tA\t</COLUMNS><DATA>'),
    "BADROW": lambda h, s: h.send(200, rets_reply(0, "OK", "<COLUMNS>\tA\tB\t</COLUMNS><DATA>\tx\t</DATA>")),
    "UNFRAMED": lambda h, s: h.send(200, rets_reply(0, "OK", "<COLUMNS>A\tB</COLUMNS><DATA>\tx\ty\t</DATA>")),
    "NOCOLUMNS": lambda h, s: h.send(200, rets_reply(0, "OK", "<DATA>\tx\t</DATA>")),
    "BADDELIM": lambda h, s: h.send(200, rets_reply(0, "OK", '<DELIMITER value="zz"/><COLUMNS>\tA\t</COLUMNS>')),
    "NOCODE": lambda h, s: h.send(200, '<RETS ReplyText="OK"><COLUMNS>\tA\t</COLUMNS></RETS>'),
    "NOTRETS": lambda h, s: h.send(200, "<html><body>Maintenance</body></html>"),
    "ENTITY": _entity_declaration,
    "DEEP": lambda h, s: h.send(200, '<RETS ReplyCode="0" ReplyText="OK">' + "<a>" * 100 + "</a>" * 100 + "</RETS>"),
    "HUGE": RetsHandler.search_huge,
    "TRUNCATED": lambda h, s: h.truncated(rets_reply(0, "OK", compact(["A"], [["x"]])).encode()),
    "CUTXML": RetsHandler.cut_xml,
    "HEADERS": RetsHandler.header_flood,
    "DROP": RetsHandler.drop,
    "STALL": RetsHandler.stall,
}

OBJECT_SCENARIOS = {
    "L100": RetsHandler.objects_all,
    "L400": lambda h, e: h.send_multipart(h.multipart(h.photo_parts(e, REAL_PHOTOS))),
    "SINGLE": RetsHandler.objects_single,
    "MIXED": RetsHandler.objects_mixed,
    "PUNCLOSED": RetsHandler.objects_unclosed,
    "PHUGE": RetsHandler.objects_huge,
    "PDROP": RetsHandler.objects_dropped,
    "PBADID": RetsHandler.objects_bad_id,
    "PERROR": lambda h, e: h.send(200, rets_reply(20400, "Invalid Resource")),
}


def server_context(directory):
    """A TLS server context with the test CA's certificate for 127.0.0.1."""
    certificate, key = make_test_ca(directory, "RETS Test CA")
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(certificate, key)
    return context

def start_server(tls_dir=None):
    server = RetsServer(server_context(tls_dir) if tls_dir else None)
    threading.Thread(target=server.serve_forever, kwargs={"poll_interval": 0.05}, daemon=True).start()
    return server


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tls-dir", help="serve https with a test CA made in this folder")
    args = parser.parse_args()
    server = start_server(args.tls_dir)
    print(f"PORT {server.port}", flush=True)
    sys.stdin.read()  # the test closes our input when it is done, or dies
    server.shutdown()
    server.server_close()


if __name__ == "__main__":
    main()
