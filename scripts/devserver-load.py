#!/usr/bin/env python3
"""Puts the development server under hostile load and prints what it cost.

  scripts/devserver-load.py [--program PATH] login-memory [--clients 120] [-- SERVER-OPTIONS]
      Many parallel LOGINs with a wrong password for an existing user; prints
      the server's peak resident memory (VmHWM) and how long one failed login
      takes for a known and for an unknown user name.

  scripts/devserver-load.py [--program PATH] fd-exhaustion [--nofile 64] [--clients 100] [-- SERVER-OPTIONS]
      Runs the server with a small open-file limit, opens more connections
      than the limit at once, closes them all, then checks that a new client
      can still log in and how much processor time the idle server burns.

PATH defaults to build/release/bin/torvane-devserver. Options after "--" go
to the server (for example "--max-address-failures 1000", so that the
per-address block does not spare the password checks being measured).
"""
import argparse
import os
import re
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time

CMD_LOGIN = 0x18
USER, PASSWORD = "loadtest", "right-password"


def short_string(text):
    data = text.encode("latin-1")
    pad = b"\0" if len(data) % 2 else b""
    return struct.pack("<h", len(data)) + data + pad


def login_packet(user, password):
    payload = short_string(user) + short_string(password)
    return struct.pack("<ih", 6 + len(payload), CMD_LOGIN) + payload


def receive_exact(sock, count):
    data = b""
    while len(data) < count:
        chunk = sock.recv(count - len(data))
        if not chunk:
            return None
        data += chunk
    return data


def try_login(port, user, password, timeout=30.0):
    """Answers the reply status of one LOGIN, or None when the server closed."""
    with socket.create_connection(("127.0.0.1", port), timeout=timeout) as sock:
        if receive_exact(sock, 1) != b"\x06":
            return None
        sock.sendall(login_packet(user, password))
        header = receive_exact(sock, 10)
        if header is None:
            return None
        length, status, _ = struct.unpack("<ihi", header)
        receive_exact(sock, length - 10)
        return status


def start_server(program, root, extra, nofile=None):
    subprocess.run([program, "--root", root, "--set-password", USER],
                   input=(PASSWORD + "\n").encode(), check=True, capture_output=True)
    command = [program, "--root", root, "--port", "0"] + extra
    if nofile:
        command = ["prlimit", f"--nofile={nofile}", "--"] + command
    server = subprocess.Popen(command, stderr=subprocess.PIPE)
    banner = server.stderr.readline().decode()
    match = re.search(r":(\d+)", banner)
    if not match:
        server.kill()
        sys.exit(f"The server did not start: {banner}")
    threading.Thread(target=server.stderr.read, daemon=True).start()  # keep the log pipe drained
    return server, int(match.group(1))


def proc_status(pid, field):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(field + ":"):
                return line.split()[1] + " " + line.split()[2]
    return "?"


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def login_memory(program, root, args):
    server, port = start_server(program, root, args.server_options)
    try:
        timings = {}
        for label, user in (("known user", USER), ("unknown user", "nobody")):
            started = time.monotonic()
            try_login(port, user, "wrong")
            timings[label] = time.monotonic() - started
        threads = [threading.Thread(target=try_login, args=(port, USER, "wrong", 600.0))
                   for _ in range(args.clients)]
        started = time.monotonic()
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        elapsed = time.monotonic() - started
        print(f"{args.clients} parallel wrong passwords: peak server memory (VmHWM) "
              f"{proc_status(server.pid, 'VmHWM')}, all answered in {elapsed:.1f} s")
        for label, seconds in timings.items():
            print(f"one failed login, {label}: {seconds * 1000:.0f} ms")
    finally:
        server.terminate()
        server.wait()


def fd_exhaustion(program, root, args):
    server, port = start_server(program, root, args.server_options, nofile=args.nofile)
    try:
        clients = []
        for _ in range(args.clients):
            try:
                clients.append(socket.create_connection(("127.0.0.1", port), timeout=5))
            except OSError:
                break
        time.sleep(1)
        for client in clients:
            client.close()
        print(f"opened and closed {len(clients)} connections (open-file limit {args.nofile})")
        time.sleep(1)
        before = cpu_seconds(server.pid)
        time.sleep(2)
        print(f"server processor time while idle for 2 s afterwards: {cpu_seconds(server.pid) - before:.2f} s")
        try:
            status = try_login(port, USER, PASSWORD, timeout=10.0)
            print("a new login afterwards:", "succeeds" if status == 0 else f"fails (status {status})")
        except OSError as error:
            print("a new login afterwards: fails,", error)
    finally:
        server.terminate()
        try:
            server.wait(timeout=10)
        except subprocess.TimeoutExpired:
            server.kill()
            server.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", default=os.path.join(os.path.dirname(__file__), "..", "build", "release",
                                                          "bin", "torvane-devserver"))
    commands = parser.add_subparsers(dest="command", required=True)
    memory = commands.add_parser("login-memory")
    memory.add_argument("--clients", type=int, default=120)
    files = commands.add_parser("fd-exhaustion")
    files.add_argument("--nofile", type=int, default=64)
    files.add_argument("--clients", type=int, default=100)
    argv = sys.argv[1:]
    server_options = argv[argv.index("--") + 1:] if "--" in argv else []
    args = parser.parse_args(argv[:argv.index("--")] if "--" in argv else argv)
    args.server_options = server_options
    with tempfile.TemporaryDirectory() as root:
        (login_memory if args.command == "login-memory" else fd_exhaustion)(args.program, root, args)


if __name__ == "__main__":
    main()
