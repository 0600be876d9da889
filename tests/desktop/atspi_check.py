#!/usr/bin/env python3
"""Reads the running program through the AT-SPI bus, as a Linux screen reader does.

Usage: atspi_check.py <path to jov433>. Starts its own X display and session bus (xvfb-run,
dbus-run-session), starts the program with accessibility on, and checks what the bus shows: the
main window, the bank tabs as page tabs of a page-tab list with the shown bank selected, and the
grid as a table named as the shown bank whose cells are reached by row and column. Exits 77
(skipped) when the machine lacks the bus, the bindings or a display server.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77


def outer(prog):
    tools = [shutil.which(t) for t in ("xvfb-run", "dbus-run-session")]
    if not all(tools):
        print("skipped: xvfb-run or dbus-run-session is missing")
        return SKIP
    # The bindings come with the system's Python; another interpreter first on PATH lacks them.
    python = next((p for p in (sys.executable, "/usr/bin/python3") if os.path.exists(p) and
                   subprocess.call([p, "-c", "import gi"], stderr=subprocess.DEVNULL) == 0),
                  sys.executable)
    env = dict(os.environ, JOV_ATSPI_INNER="1")
    env.pop("DBUS_SESSION_BUS_ADDRESS", None)
    return subprocess.call([tools[0], "-a", tools[1], "--", python, __file__, prog], env=env,
                           timeout=240)


def bus_registered():
    """True once the accessibility bus launcher owns its name on the session bus."""
    r = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                        "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                        "string:org.a11y.Bus"], capture_output=True, text=True)
    return r.returncode == 0 and "boolean true" in r.stdout


def walk(node, depth=0, limit=12):
    """Every accessible below node (breadth of a window's tree, depth-limited)."""
    if node is None or depth > limit:
        return
    yield node
    try:
        count = node.get_child_count()
    except Exception:
        return
    for i in range(count):
        try:
            child = node.get_child_at_index(i)
        except Exception:
            continue
        yield from walk(child, depth + 1, limit)


def inner(prog):
    try:
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi
    except (ImportError, ValueError) as e:
        print("skipped: no AT-SPI bindings (python3-pyatspi):", e)
        return SKIP
    launcher = next((p for p in ("/usr/libexec/at-spi-bus-launcher",
                                 "/usr/lib/at-spi2-core/at-spi-bus-launcher") if os.path.exists(p)),
                    None)
    if launcher is None:
        print("skipped: at-spi2-core is not installed")
        return SKIP
    bus = subprocess.Popen([launcher, "--launch-immediately"])
    home = tempfile.mkdtemp(prefix="jov-atspi-")
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_DATA_HOME=os.path.join(home, ".local/share"), QT_QPA_PLATFORM="xcb",
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
    app_proc = None
    try:
        # The program joins the accessibility bus only if the launcher has registered it by then:
        # on a busy machine that takes more than a moment.
        deadline = time.time() + 30
        while time.time() < deadline and not bus_registered():
            time.sleep(0.2)
        app_proc = subprocess.Popen([prog], env=env)
        Atspi.init()
        app = None
        deadline = time.time() + 120
        while app is None and time.time() < deadline:
            desktop = Atspi.get_desktop(0)
            for i in range(desktop.get_child_count()):
                a = desktop.get_child_at_index(i)
                if a is not None and "jov433" in (a.get_name() or "").lower():
                    app = a
            if app is None:
                time.sleep(0.5)
        if app is None:
            print("FAIL: the program never appeared on the accessibility bus")
            return 1

        problems = []
        # The tree fills as the main window shows; wait for the bank tabs.
        tabs = []
        deadline = time.time() + 30
        while time.time() < deadline:
            nodes = list(walk(app))
            lists = [n for n in nodes if n.get_role() == Atspi.Role.PAGE_TAB_LIST]
            tabs = [c for l in lists for c in walk(l, limit=1)
                    if c.get_role() == Atspi.Role.PAGE_TAB]
            if len(tabs) >= 11:
                break
            time.sleep(0.5)
        names = [t.get_name() for t in tabs]
        print("page tabs:", names)
        if len(tabs) < 11:
            problems.append("expected the 11 bank tabs as page tabs, found %d" % len(tabs))
        selected = [t.get_name() for t in tabs
                    if t.get_state_set().contains(Atspi.StateType.SELECTED)]
        if len(tabs) >= 11 and selected != [names[0]]:
            problems.append("expected the first bank tab selected, got %r" % selected)
        windows = [n for n in walk(app, limit=1)
                   if n.get_role() in (Atspi.Role.FRAME, Atspi.Role.WINDOW, Atspi.Role.DIALOG)]
        if not windows:
            problems.append("no window or frame below the application")

        def rows(table):
            try:
                return Atspi.Table.get_n_rows(table)
            except Exception:
                return -1

        tables = [n for n in walk(app) if n.get_role() == Atspi.Role.TABLE]
        grid = next((t for t in tables if rows(t) >= 100), None)
        if grid is None:
            problems.append("no table of 100 channels (the grid); tables: %r" %
                            [(t.get_name(), rows(t)) for t in tables])
        else:
            # The grid is named as the shown bank's tab; its cells are reached by row and column.
            if not names or grid.get_name() != names[0]:
                problems.append("grid named %r, not as the shown bank" % grid.get_name())
            cell = Atspi.Table.get_accessible_at(grid, 2, 0)
            if cell is None or cell.get_role() not in (Atspi.Role.TABLE_CELL,):
                problems.append("no cell at row 3, column 1 of the grid")

        for p in problems:
            print("FAIL:", p)
        return 1 if problems else 0
    finally:
        if app_proc is not None:
            app_proc.terminate()
            try:
                app_proc.wait(10)
            except subprocess.TimeoutExpired:
                app_proc.kill()
        bus.terminate()
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print(__doc__)
        sys.exit(2)
    sys.exit(inner(sys.argv[1]) if os.environ.get("JOV_ATSPI_INNER") else outer(sys.argv[1]))
