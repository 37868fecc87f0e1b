#!/usr/bin/env python3
"""Counts how often regular files below some folders are opened while a
command runs, by any process (Wine opens files in its server, not in the
program): count-opens.py FOLDER... -- COMMAND...

Prints the number of file opens and up to five of the opened names."""
import ctypes
import os
import select
import struct
import subprocess
import sys

IN_OPEN = 0x00000020
IN_ISDIR = 0x40000000
IN_NONBLOCK = 0o4000

libc = ctypes.CDLL("libc.so.6", use_errno=True)


def main():
    split = sys.argv.index("--")
    folders, command = sys.argv[1:split], sys.argv[split + 1:]
    fd = libc.inotify_init1(IN_NONBLOCK)
    if fd < 0:
        sys.exit("inotify_init1 failed")
    watches = {}
    for top in folders:
        for root, _, _ in os.walk(top):
            wd = libc.inotify_add_watch(fd, root.encode(), IN_OPEN)
            if wd < 0:
                sys.exit(f"cannot watch {root} (errno {ctypes.get_errno()}); raise fs.inotify.max_user_watches")
            watches[wd] = root

    opened = []

    def drain():
        while select.select([fd], [], [], 0)[0]:
            data = os.read(fd, 65536)
            pos = 0
            while pos < len(data):
                wd, mask, _, length = struct.unpack_from("iIII", data, pos)
                name = data[pos + 16:pos + 16 + length].rstrip(b"\0").decode(errors="replace")
                pos += 16 + length
                if not mask & IN_ISDIR:
                    opened.append(os.path.join(watches.get(wd, "?"), name))

    process = subprocess.Popen(command)
    while process.poll() is None:
        select.select([fd], [], [], 0.1)
        drain()
    drain()
    print(len(opened))
    for name in opened[:5]:
        print("  " + name)
    sys.exit(process.returncode)


if __name__ == "__main__":
    main()
