#!/usr/bin/env python3
# small-tree.py TOP FOLDERS PER_FOLDER: FOLDERS folders of PER_FOLDER small
# files of random bytes (512 bytes and up), the first-copy benches' tree.
import os, sys
top, folders, files = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
for d in range(folders):
    folder = os.path.join(top, f"d{d:04d}")
    os.makedirs(folder)
    for f in range(files):
        with open(os.path.join(folder, f"f{f:02d}.txt"), "wb") as out:
            out.write(os.urandom(512 + 97 * f))
