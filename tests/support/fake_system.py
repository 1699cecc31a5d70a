#!/usr/bin/python3
"""What the system bus says, for a test that runs on a private one.

  fake_system.py session MODE   tell the fake logind (dbusmock's template) what session
                                this process belongs to: desk, remote, inactive, seatless,
                                none (no session at all)
  fake_system.py modem-manager  own ModemManager's name until killed (prints "ready")
"""
import sys

import dbus
import dbus.mainloop.glib

LOGIND = "org.freedesktop.login1"
MOCK = "org.freedesktop.DBus.Mock"
MANAGER = "org.freedesktop.login1.Manager"
SESSION = "org.freedesktop.login1.Session"

# mode: (active, remote, seat)
SESSIONS = {
    "desk": (True, False, "seat0"),
    "remote": (True, True, ""),
    "inactive": (False, False, "seat0"),
    "seatless": (True, False, ""),
}


def session(mode):
    bus = dbus.SystemBus()
    logind = bus.get_object(LOGIND, "/org/freedesktop/login1")
    if mode == "none":
        code = ('raise dbus.exceptions.DBusException("no session", '
                'name="org.freedesktop.login1.NoSuchSession")')
    else:
        active, remote, seat = SESSIONS[mode]
        path = f"/org/freedesktop/login1/session/{mode}"
        try:
            logind.AddSession(mode, seat or "seat0", dbus.UInt32(1000), "radio", active,
                              dbus_interface=MOCK)
        except dbus.exceptions.DBusException as e:
            if not e.get_dbus_name().endswith("SessionExists"):
                raise
        props = bus.get_object(LOGIND, path)
        props.Set(SESSION, "Remote", dbus.Boolean(remote),
                  dbus_interface="org.freedesktop.DBus.Properties")
        props.Set(SESSION, "Active", dbus.Boolean(active),
                  dbus_interface="org.freedesktop.DBus.Properties")
        props.Set(SESSION, "Seat", dbus.Struct((seat, dbus.ObjectPath(
            f"/org/freedesktop/login1/seat/{seat}" if seat else "/")), signature="so"),
                  dbus_interface="org.freedesktop.DBus.Properties")
        code = f'ret = dbus.ObjectPath("{path}")'
    # Only the caller's own session ("auto") is asked for.
    code = f'if args[0] != "auto": raise dbus.exceptions.DBusException("no", name="org.freedesktop.login1.NoSuchSession")\n' + code
    logind.AddMethod(MANAGER, "GetSession", "s", "o", code, dbus_interface=MOCK)


def modem_manager():
    from gi.repository import GLib
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SystemBus()
    name = dbus.service.BusName("org.freedesktop.ModemManager1", bus)  # noqa: F841
    print("ready", flush=True)
    GLib.MainLoop().run()


if __name__ == "__main__":
    import dbus.service
    if sys.argv[1] == "session":
        session(sys.argv[2])
    elif sys.argv[1] == "modem-manager":
        modem_manager()
    else:
        sys.exit(f"unknown: {sys.argv[1]}")
