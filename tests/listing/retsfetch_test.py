#!/usr/bin/env python3
"""retsfetch end to end against the RETS test server on 127.0.0.1.

usage: retsfetch_test.py PATH_TO_RETSFETCH
"""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import rets_server  # noqa: E402

FAILURES = []


def check(condition, what, result=None):
    if not condition:
        detail = f"\n  exit {result.returncode}\n  stdout: {result.stdout!r}\n  stderr: {result.stderr!r}" if result else ""
        FAILURES.append(what + detail)


def main():
    tool = sys.argv[1]
    for name in ("http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"):
        os.environ.pop(name, None)
    server = rets_server.start_server()
    login = f"http://127.0.0.1:{server.port}/rets/login"
    user, password = rets_server.USER, rets_server.PASSWORD

    def run(*args, env_password=None):
        env = dict(os.environ)
        env.pop("RETS_PASSWORD", None)
        if env_password is not None:
            env["RETS_PASSWORD"] = env_password
        return subprocess.run([tool, *args], capture_output=True, encoding="utf-8", errors="replace",
                              env=env, timeout=30)

    expected = "".join(f"{name}={value}\n" for name, value in sorted(rets_server.LISTING))

    with tempfile.TemporaryDirectory() as folder:
        photos = os.path.join(folder, "photos")
        result = run(login, user, password, "L100", "A1", "--photos", photos)
        check(result.returncode == 0, "fetch with photos succeeds", result)
        check(result.stdout == expected, "fields printed sorted by name", result)
        names = sorted(os.listdir(photos)) if os.path.isdir(photos) else []
        check(names == ["1.jpg", "2.jpg", "3.png"], f"photo files written, got {names}")
        for index, (_, _, _, data) in enumerate(rets_server.PHOTOS, start=1):
            path = os.path.join(photos, f"{index}.{'png' if index == 3 else 'jpg'}")
            if os.path.exists(path):
                with open(path, "rb") as photo:
                    check(photo.read() == data, f"photo {index} holds the server's bytes")

    result = run(login, user, "L100", "A1", env_password=password)
    check(result.returncode == 0 and result.stdout == expected, "password from RETS_PASSWORD", result)

    result = run(login, user, "wrong password", "L100", "A1")
    check(result.returncode == 1 and "refused the login" in result.stderr, "wrong password fails clearly", result)

    result = run(login, user, password, "L999", "A1")
    check(result.returncode == 1 and "no listing" in result.stderr and result.stdout == "",
          "missing listing fails clearly", result)

    result = run(login, user, password, "L100),(AgentID=*", "A1")
    check(result.returncode == 1 and "may hold only" in result.stderr, "query value is checked", result)

    result = run(login, user, password, "ERROR", "A1")
    check(result.returncode == 1 and "20203" in result.stderr and password not in result.stderr,
          "server error reported without the password", result)

    result = run(login, user, "L100", "A1")
    check(result.returncode == 1 and "RETS_PASSWORD" in result.stderr, "missing password is a usage error", result)

    server.shutdown()
    server.server_close()
    for failure in FAILURES:
        print("FAILED:", failure)
    print(f"retsfetch end to end: {'FAILED' if FAILURES else 'passed'}")
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
