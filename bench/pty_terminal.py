"""A program on a pseudo-terminal of 80 x 25, and a small emulator of the
xterm controls that ncurses sends, so that the benchmark knows what the
screen shows at the moment the bytes arrive and how many there were."""

import codecs
import fcntl
import os
import pty
import re
import select
import signal
import struct
import termios
import time

ROWS, COLUMNS = 25, 80

# One token of terminal output: a control sequence, an OSC string, a
# character-set choice, another escape, a control character, or text.
TOKEN = re.compile(
    r"\x1b\[([?>=]?)([0-9;:]*)([ -/]*)([@-~])"
    r"|\x1b\][^\x07\x1b]*(?:\x07|\x1b\\)"
    r"|\x1b[()*+-./].|\x1b[ #%]."
    r"|\x1b([^\[\]])"
    r"|([\x00-\x1f])"
    r"|([^\x00-\x1f\x1b]+)", re.S)
COMPLETE_ESCAPE = re.compile(
    r"\x1b(?:\[[?>=]?[0-9;:]*[ -/]*[@-~]|\][^\x07\x1b]*(?:\x07|\x1b\\)|[()*+\-./ #%].|[^\[\]()*+\-./ #%])", re.S)


class Screen:
    """The cells of the terminal; attributes are not kept."""

    def __init__(self):
        self.cells = [[" "] * COLUMNS for _ in range(ROWS)]
        self.row = self.column = 0
        self.top, self.bottom = 0, ROWS - 1
        self.wrap_pending = False
        self.saved = (0, 0)
        self.last = " "
        self.decoder = codecs.getincrementaldecoder("utf-8")("replace")
        self.rest = ""  # the start of an escape sequence not yet complete

    def text(self):
        return "\n".join("".join(row) for row in self.cells)

    def shows(self, text):
        return any(text in "".join(row) for row in self.cells)

    def feed(self, data):
        text = self.rest + self.decoder.decode(data)
        # An escape sequence cut by the end of a read waits for the rest.
        cut = text.rfind("\x1b")
        if cut >= 0 and not COMPLETE_ESCAPE.match(text, cut):
            text, self.rest = text[:cut], text[cut:]
        else:
            self.rest = ""
        for token in TOKEN.finditer(text):
            self.apply(token)

    def apply(self, token):
        if token.group(4):
            self.control_sequence(token.group(1), token.group(2), token.group(3), token.group(4))
        elif token.group(5):
            self.escape(token.group(5))
        elif token.group(6):
            self.control(token.group(6))
        elif token.group(7):
            for char in token.group(7):
                self.put(char)

    # --- text and the cursor ---

    def put(self, char):
        if self.wrap_pending:
            self.column = 0
            self.line_feed()
        self.cells[self.row][self.column] = char
        self.last = char
        if self.column == COLUMNS - 1:
            self.wrap_pending = True
        else:
            self.column += 1

    def move(self, row, column):
        self.row = min(max(row, 0), ROWS - 1)
        self.column = min(max(column, 0), COLUMNS - 1)
        self.wrap_pending = False

    def line_feed(self):
        if self.row == self.bottom:
            self.scroll_up(1)
        elif self.row < ROWS - 1:
            self.row += 1
        self.wrap_pending = False

    def scroll_up(self, count):
        for _ in range(count):
            del self.cells[self.top]
            self.cells.insert(self.bottom, [" "] * COLUMNS)

    def scroll_down(self, count):
        for _ in range(count):
            del self.cells[self.bottom]
            self.cells.insert(self.top, [" "] * COLUMNS)

    def control(self, char):
        if char == "\r":
            self.move(self.row, 0)
        elif char in "\n\x0b\x0c":
            self.line_feed()
        elif char == "\b":
            self.move(self.row, self.column - 1)
        elif char == "\t":
            self.move(self.row, (self.column // 8 + 1) * 8)

    def escape(self, final):
        if final == "7":
            self.saved = (self.row, self.column)
        elif final == "8":
            self.move(*self.saved)
        elif final == "M":
            if self.row == self.top:
                self.scroll_down(1)
            else:
                self.move(self.row - 1, self.column)
        elif final == "D":
            self.line_feed()
        elif final == "E":
            self.move(self.row, 0)
            self.line_feed()
        elif final == "c":
            self.__init__()

    # --- control sequences ---

    def control_sequence(self, private, parameters, intermediate, final):
        if private or intermediate:
            return  # modes and queries: nothing on the screen changes
        numbers = [int(p) if p else 0 for p in parameters.replace(":", ";").split(";")]
        first = numbers[0]
        count = max(first, 1)
        row, column = self.row, self.column
        if final in "Hf":
            self.move(count - 1, max(numbers[1] if len(numbers) > 1 else 1, 1) - 1)
        elif final == "d":
            self.move(count - 1, column)
        elif final in "G`":
            self.move(row, count - 1)
        elif final == "A":
            self.move(row - count, column)
        elif final in "Be":
            self.move(row + count, column)
        elif final in "Ca":
            self.move(row, column + count)
        elif final == "D":
            self.move(row, column - count)
        elif final == "E":
            self.move(row + count, 0)
        elif final == "F":
            self.move(row - count, 0)
        elif final == "K":
            self.erase_line(first)
        elif final == "J":
            self.erase_screen(first)
        elif final == "X":
            for c in range(column, min(column + count, COLUMNS)):
                self.cells[row][c] = " "
        elif final == "b":
            for _ in range(count):
                self.put(self.last)
        elif final == "@":
            line = self.cells[row]
            self.cells[row] = (line[:column] + [" "] * count + line[column:])[:COLUMNS]
        elif final == "P":
            line = self.cells[row]
            self.cells[row] = line[:column] + line[column + count:] + [" "] * min(count, COLUMNS - column)
        elif final in "LM" and self.top <= row <= self.bottom:
            saved_top, self.top = self.top, row
            (self.scroll_down if final == "L" else self.scroll_up)(count)
            self.top = saved_top
        elif final == "S":
            self.scroll_up(count)
        elif final == "T":
            self.scroll_down(count)
        elif final == "r":
            self.top = count - 1
            self.bottom = (numbers[1] if len(numbers) > 1 and numbers[1] else ROWS) - 1
            self.move(0, 0)

    def erase_line(self, mode):
        line = self.cells[self.row]
        start, end = {0: (self.column, COLUMNS), 1: (0, self.column + 1), 2: (0, COLUMNS)}.get(mode, (0, 0))
        for c in range(start, end):
            line[c] = " "

    def erase_screen(self, mode):
        if mode == 0:
            self.erase_line(0)
            rows = range(self.row + 1, ROWS)
        elif mode == 1:
            self.erase_line(1)
            rows = range(0, self.row)
        else:
            rows = range(ROWS)
        for r in rows:
            self.cells[r] = [" "] * COLUMNS


class Stalled(Exception):
    pass


class Terminal:
    """The program on a pseudo-terminal of 80 x 25, read as fast as it writes."""

    def __init__(self, binary, folder, env):
        pid, fd = pty.fork()
        if pid == 0:
            try:
                os.chdir(folder)
                fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
                os.execve(binary, [str(binary)], env)
            finally:
                os._exit(127)
        self.pid = pid
        self.fd = fd
        self.screen = Screen()

    def send(self, keys):
        os.write(self.fd, keys.encode())

    def wait_for(self, text, timeout):
        """Reads until the screen shows the text; returns the moment it did
        and the bytes read meanwhile."""
        received = 0
        deadline = time.monotonic() + timeout
        while not self.screen.shows(text):
            chunk = self.read(deadline)
            if chunk is None:
                raise Stalled(f"no {text!r} on the screen:\n{self.screen.text()}")
            received += len(chunk)
            self.screen.feed(chunk)
        return time.perf_counter(), received

    def read(self, deadline):
        while time.monotonic() < deadline:
            ready, _, _ = select.select([self.fd], [], [], 0.5)
            if not ready:
                continue
            try:
                chunk = os.read(self.fd, 1 << 16)
            except OSError:
                return None
            return chunk or None
        return None

    def peak_memory_kb(self):
        with open(f"/proc/{self.pid}/status") as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
        raise Stalled("no VmHWM in /proc status")

    def finish(self, timeout):
        """Reads what is left until the program ends; returns its exit code."""
        deadline = time.monotonic() + timeout
        while self.read(deadline) is not None:
            pass
        _, status = os.waitpid(self.pid, 0)
        os.close(self.fd)
        return os.waitstatus_to_exitcode(status)

    def kill(self):
        try:
            os.kill(self.pid, signal.SIGKILL)
            os.waitpid(self.pid, 0)
        except (ProcessLookupError, ChildProcessError):
            pass
