"""The bell the sound tests ring. The sound player looks for the sound
theme's bell in the data folders at each ring; a test's own data folder comes
first in XDG_DATA_DIRS, so that a short bell written there (60 ms) is found
before the installed one (about 0.14 s). A ring is one hundred plays, each
the bell's length and a pause apart: about 16 s with the short bell, 24 s
with the installed one.

    bell = Bell(d)                 # before the program starts: the short bell
    bell = Bell(d, short=False)    # the installed bell, until bell.use_short()
"""

import math
import os
import struct
import subprocess
import wave

# The program's pause between the end of one sound and the next play.
PAUSE = 0.1
# The short bell: 60 ms of 880 Hz, loud enough to be found in a recording;
# long enough that a ring paced by the pause alone (a player that did not
# wait for the sound) is clearly shorter than one paced by both.
SHORT = 0.06
RATE = 44100
THEME = os.path.join("sounds", "freedesktop", "stereo")
NAMES = ("bell.oga", "bell.ogg", "bell.wav")


def installed_bell(folders):
    """The bell the player finds in the system's data folders."""
    for folder in folders.split(":"):
        for name in NAMES:
            path = os.path.join(folder, THEME, name)
            if os.path.isfile(path):
                return path
    raise RuntimeError("no bell installed in %s" % folders)


def sound_length(path):
    """Seconds a sound file plays, as sox reads it."""
    out = subprocess.run(["soxi", "-D", path], capture_output=True, text=True, check=True).stdout
    return float(out)


class Bell:
    def __init__(self, d, short=True):
        """Puts the test's data folder first for everything started from now
        on, with an empty user data folder, so that no user's bell is found."""
        self.folder = os.path.join(d.tmp, "bell-data")
        home = os.path.join(d.tmp, "bell-data-home")
        os.makedirs(home, exist_ok=True)
        system = os.environ.get("XDG_DATA_DIRS") or "/usr/local/share:/usr/share"
        d.env["XDG_DATA_DIRS"] = self.folder + ":" + system
        d.env["XDG_DATA_HOME"] = home
        self.length = sound_length(installed_bell(system))
        if short:
            self.use_short()

    def use_short(self):
        """Writes the short bell; the next ring plays it."""
        themed = os.path.join(self.folder, THEME)
        os.makedirs(themed, exist_ok=True)
        frames = int(RATE * SHORT)
        samples = b"".join(struct.pack("<hh", value, value) for value in (
            int(16000 * math.sin(2 * math.pi * 880 * i / RATE)) for i in range(frames)))
        path = os.path.join(themed, "bell.wav")
        with wave.open(path + ".new", "wb") as out:
            out.setnchannels(2)
            out.setsampwidth(2)
            out.setframerate(RATE)
            out.writeframes(samples)
        os.replace(path + ".new", path)
        self.length = sound_length(path)

    def pace(self):
        """Seconds from one play to the next."""
        return self.length + PAUSE
