#!/usr/bin/python3
"""Drives the shipped program's window as a user does, for scripts/kill-restart and the tests that run the
program itself (tests/e2e/tst_e2e_sessionend): through the accessibility interface (AT-SPI, as screen readers
and UI testers do on Linux) it finds widgets by their accessible role and name, presses buttons through their
action, and clicks list rows and types with xdotool where a user clicks and types (at the places the
accessibility tree gives). Every wait is bounded; a failure prints "FAILED: ..." and exits with 1.

  drive_window.py recording <pid>
      opens the front door's live view from the camera list, records three seconds and saves them (choosing
      ~/Live clips as the folder when the program asks for one), notes the saved file with its SHA-256 digest
      in ~/faults-manifest.json (which tests/soak/faults_client check reads), starts the next recording and
      prints READY once its part file is being written
  drive_window.py groupsave <pid>
      makes the group "Kept" (front door and porch) through the group dialogs and notes it in the manifest once
      its file is saved; then makes the group "Busy" (three cameras) with its save held before its last step
      (the file named by LUMADESK_HOLD_SAVES, which tests/soak/hold_saves.c preloaded into the program
      obeys) and kills the program's process group with SIGKILL once the save's temporary file is there
  drive_window.py open-view <pid>
      opens the front door's live view from the camera list and waits until its picture plays
  drive_window.py record <pid>
      signs in, opens the front door's live view and records, choosing ~/Live clips as the folder when the
      program asks for one; prints READY once three seconds are recorded, with the recording going on
  drive_window.py sign-in <pid>
      types the account and the password into the sign-in page, checking what each field then holds, signs in
      and prints READY once the main page is shown
  drive_window.py sign-in-remembered <pid>
      the same where the page shows the account remembered: waits for it there and types the password alone
  drive_window.py show-<what> <pid>
      brings up what a user can have on the screen (SHOWN below: a dialog, a popup, a page or a menu), signing
      in first where it needs the main page, and prints READY once it is shown; show-folder-chooser-closed
      opens the settings' folder chooser and closes it and the settings again

The program runs with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 on the session bus of DBUS_SESSION_BUS_ADDRESS,
which this driver joins too, with the program's HOME and XDG folders.
"""

import hashlib
import json
import os
import signal
import subprocess
import sys
import time

import pyatspi

FRONT_DOOR = "Front door"


class Failure(Exception):
    pass


def wait(what, condition, seconds):
    """The condition's first true value, asked every 0.1 s for at most the given seconds."""
    end = time.monotonic() + seconds
    while True:
        try:
            value = condition()
        except Failure:
            raise
        except Exception:  # a widget that went away between two calls: ask again
            value = None
        if value:
            return value
        if time.monotonic() > end:
            raise Failure(f"no {what} within {seconds} s")
        time.sleep(0.1)


def application(pid):
    def find():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == pid:
                return app
        return None

    return wait(f"accessible application of pid {pid}", find, 60)


def showing(node):
    states = node.getState()
    return states.contains(pyatspi.STATE_SHOWING) and states.contains(pyatspi.STATE_VISIBLE)


def nodes(root):
    """The shown nodes under root, breadth first; a hidden node's children are not looked at."""
    queue = [root]
    while queue:
        node = queue.pop(0)
        for child in node:
            if child is not None and showing(child):
                yield child
                queue.append(child)


def matches(node, name, roles):
    return node.name == name and (roles is None or node.getRoleName() in roles)


def find_all(root, name, roles=None):
    return [node for node in nodes(root) if matches(node, name, roles)]


def find_one(root, name, roles=None, seconds=30, enabled=False):
    """The one shown node of that name (and role) under root, waited for; enabled: also sensitive."""

    def find():
        found = [node for node in find_all(root, name, roles)
                 if not enabled or node.getState().contains(pyatspi.STATE_SENSITIVE)]
        if len(found) > 1:
            raise Failure(f"{len(found)} shown widgets named \"{name}\"")
        return found[0] if found else None

    return wait(f"shown {'enabled ' if enabled else ''}widget named \"{name}\"", find, seconds)


def window_with(app, name, roles=None, seconds=30):
    """The top-level window of the application that shows a widget of that name."""

    def find():
        for window in app:
            if window is not None and showing(window) and find_all(window, name, roles):
                return window
        return None

    return wait(f"window showing \"{name}\"", find, seconds)


def shown_with(app, name, roles=None):
    """Whether a top-level window of the application shows a widget of that name."""
    return any(window is not None and showing(window) and find_all(window, name, roles) for window in app)


# Qt shows a checkable push button as a check box.
BUTTONS = ("push button", "toggle button", "check box")


def press(root, name, seconds=30):
    """Presses the enabled button of that name through its accessible action, as a screen reader does ("Press",
    or "Toggle" for a checkable one: the program clicks the button for either), or clicks it where it is when it
    offers neither."""
    button = find_one(root, name, BUTTONS, seconds, enabled=True)
    action = button.queryAction()
    for i in range(action.nActions):
        if action.getName(i).lower() in ("press", "click", "toggle"):
            action.doAction(i)
            return
    click(button)


def extents(node):
    return node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)


def click_at(node, button):
    x, y, width, height = extents(node)
    subprocess.run(["xdotool", "mousemove", "--sync", str(x + width // 2), str(y + height // 2), "click", button],
                   check=True)


def click(node):
    """A left click at the middle of the node, where the accessibility tree places it on the screen."""
    click_at(node, "1")


def click_row(root, name):
    """Clicks the list row of that name, first turning the mouse wheel over its list until the whole row is in
    the list's view."""
    for _ in range(50):
        row = find_one(root, name, ("list item",))
        _, top, _, height = extents(row)
        _, list_top, _, list_height = extents(row.parent)
        if top >= list_top and top + height <= list_top + list_height:
            click(row)
            return
        click_at(row.parent, "5" if top + height > list_top + list_height else "4")
        time.sleep(0.1)
    raise Failure(f"the list row \"{name}\" did not come into view")


def holds(node, text):
    """Whether the text field holds the text; of a password field only its length can be read."""
    field = node.queryText()
    if node.getRoleName() == "password text":
        return field.characterCount == len(text)
    return field.getText(0, -1) == text


def type_into(node, text):
    """Clicks into the text field and replaces what it holds with the keyboard; typed again (three times at
    most) when the field then holds something else, as keys typed while a new window takes the focus from the
    window manager can go astray."""
    for _ in range(3):
        click(node)
        wait("focus in the text field", lambda: node.getState().contains(pyatspi.STATE_FOCUSED), 10)
        subprocess.run(["xdotool", "key", "ctrl+a", "BackSpace"], check=True)
        subprocess.run(["xdotool", "type", "--delay", "30", text], check=True)
        try:
            wait("the typed text in the text field", lambda: holds(node, text), 3)
            return
        except Failure:
            pass
    raise Failure(f"the text field \"{node.name}\" does not hold what was typed")


def sha256(path):
    digest = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()


def note(key, value):
    manifest = os.path.join(os.environ["HOME"], "faults-manifest.json")
    notes = {}
    if os.path.exists(manifest):
        with open(manifest) as f:
            notes = json.load(f)
    notes[key] = value
    with open(manifest, "w") as f:
        json.dump(notes, f, indent=4)


def say(text):
    print(text, flush=True)


# ---- recording

def live_dir():
    return os.path.join(os.environ["HOME"], "Live clips")


def live_files(suffix):
    return sorted(name for name in os.listdir(live_dir()) if name.endswith(suffix))


def recorded_seconds(tip):
    """The seconds of the recording tip's "hh:mm:ss" at its end; -1 when it has none."""
    parts = tip.rsplit(" ", 1)[-1].split(":")
    if len(parts) != 3 or not all(part.isdigit() for part in parts):
        return -1
    hours, minutes, secs = (int(part) for part in parts)
    return hours * 3600 + minutes * 60 + secs


def record_seconds(app, seconds):
    """Presses the record button and waits until the recording tip has counted the seconds."""
    press(app, "Recording")

    def tip_or_chooser():
        for node in nodes(app):
            if node.getRoleName() == "label" and node.name.startswith("The video has recorded"):
                return "tip"
            if node.name == "Choose" and node.getRoleName() in BUTTONS:
                return "chooser"
        return None

    if wait("recording tip or folder chooser", tip_or_chooser, 30) == "chooser":
        # The first recording asks for the folder recordings go to (the program's own folder chooser).
        chooser = window_with(app, "Choose", BUTTONS, 15)
        field = wait("folder name field",
                     lambda: [n for n in nodes(chooser) if n.getRoleName() == "text"
                              and n.getState().contains(pyatspi.STATE_EDITABLE)][0], 10)
        type_into(field, live_dir())
        press(chooser, "Choose")
    # The tip counts every second, and a walk of the tree can take longer than one: any count from the
    # seconds up.
    wait(f"recording tip at {seconds} s or more",
         lambda: [n for n in nodes(app) if n.getRoleName() == "label"
                  and n.name.startswith("The video has recorded") and recorded_seconds(n.name) >= seconds], 60)


def open_front_door(app):
    """Opens the front door's live view from the camera list and waits until its picture plays (its record
    button is enabled then)."""
    wait("camera list row of the front door", lambda: find_all(app, FRONT_DOOR, ("list item",)), 60)
    click_row(app, FRONT_DOOR)
    find_one(app, "Recording", BUTTONS, 60, enabled=True)


def open_view(pid):
    open_front_door(application(pid))
    say("open-view: the front door's live view plays")


def record(pid):
    app = application(pid)
    sign_in(app)
    open_front_door(app)
    record_seconds(app, 3)


def recording(pid):
    app = application(pid)
    open_front_door(app)
    record_seconds(app, 3)
    press(app, "Save")
    # The message that the video was saved: the folder is not opened.
    saved = window_with(app, "Opening folder", BUTTONS, 30)
    press(saved, "Cancel")
    whole = wait("saved recording", lambda: live_files("_Record.mp4"), 30)
    if len(whole) != 1 or live_files(".part.mp4"):
        raise Failure(f"after the save the folder holds {os.listdir(live_dir())}")
    path = os.path.join(live_dir(), whole[0])
    note("recording", {path: sha256(path)})
    say(f"recording: saved {whole[0]}")
    record_seconds(app, 3)
    part = wait("part file being written",
                lambda: [n for n in live_files(".part.mp4") if os.path.getsize(os.path.join(live_dir(), n)) > 0],
                30)
    say(f"recording: {part[0]} being written")


# ---- group save

def groups_dir():
    root = os.environ.get("XDG_DATA_HOME", os.path.join(os.environ["HOME"], ".local/share"))
    for folder, _, _ in os.walk(root):
        if folder.endswith("/users/cameragroups"):
            return folder
    return None


def make_group(app, name, cameras, pressed=None, hold=None):
    """Makes a 2x2 group through the grid choice and the group dialog; pressed() runs right after its OK. With
    hold (a path), that file is made right before the OK: the program's saves wait while it exists."""
    press(app, "Live Feed Group", 60)
    choice = window_with(app, "Choose your viewing preference", ("label",))
    press(choice, "OK")
    dialog = window_with(app, "Enter the group name", ("text", "entry"))
    type_into(find_one(dialog, "Enter the group name", ("text", "entry")), name)
    for camera in cameras:
        click_row(dialog, camera)
    picked = "%d/4" % len(cameras)
    find_one(dialog, picked, ("label",), 10)
    if hold:
        open(hold, "w").close()
    press(dialog, "OK")
    if pressed:
        pressed()


def group_file_state(folder):
    """The group file's identity and the names of the temporary files beside it."""
    names = os.listdir(folder)
    main = [n for n in names if n.endswith(".dat")]
    stat = os.stat(os.path.join(folder, main[0])) if main else None
    return ((stat.st_ino, stat.st_mtime_ns, stat.st_size) if stat else None,
            [n for n in names if not n.endswith(".dat")])


def groupsave(pid):
    app = application(pid)
    folder = wait("group folder", groups_dir, 30)
    make_group(app, "Kept", [FRONT_DOOR, "Porch"])
    find_one(app, "Kept", ("list item",), 30)
    wait("group file", lambda: group_file_state(folder)[0], 10)
    note("groupsave", {"name": "Kept", "members": 2, "interrupted": "Busy", "interrupted_members": 3})
    say("groupsave: the group \"Kept\" was saved")

    before = group_file_state(folder)
    # The save's last step (the rename of its temporary file over the group file) waits while the hold file
    # exists (tests/soak/hold_saves.c, preloaded into the program): the kill lands inside the save.
    hold = os.environ.get("LUMADESK_HOLD_SAVES")
    if not hold:
        raise Failure("LUMADESK_HOLD_SAVES is not set: the save of the group \"Busy\" cannot be held")

    def kill_at_save():
        temporary = wait("temporary file of the group \"Busy\"'s save", lambda: group_file_state(folder)[1], 30)
        if group_file_state(folder)[0] != before[0]:
            raise Failure(f"the group file was replaced while its save was held (the folder holds "
                          f"{os.listdir(folder)})")
        os.killpg(pid, signal.SIGKILL)
        say(f"groupsave: the kill was sent during the save (its temporary file {temporary[0]} was there)")

    try:
        make_group(app, "Busy", [FRONT_DOOR, "Porch", "Hallway"], kill_at_save, hold)
    finally:
        if os.path.exists(hold):
            os.remove(hold)


# ---- a window held open: what a user has on the screen when the session ends

ACCOUNT = "demo@lumadesk.test"
PASSWORD = "Demo-2026"
# A service code of the simulated service's fixture, for any camera, not used yet.
SERVICE_CODE = "100200300400500600"


def sign_in(app, remembered=False):
    """Signs in with the simulated service's first account through the sign-in page and waits for the main
    page. remembered: the page shows the account by itself (masked), and only the password is typed."""
    page = window_with(app, "E-mail", ("text",), 60)
    account = find_one(page, "E-mail", ("text",))
    if remembered:
        wait("remembered account in the text field \"E-mail\"", lambda: account.queryText().characterCount > 0, 30)
    else:
        type_into(account, ACCOUNT)
    type_into(find_one(page, "Password", ("password text",)), PASSWORD)
    press(page, "Login")
    find_one(app, "Feedback", BUTTONS, 60)


def update_offer(app):
    """The update's question, which comes by itself once the service has offered an update."""
    return window_with(app, "New Versional Available", ("label",), 60)


def held_download(app):
    press(update_offer(app), "Download")
    find_one(app, "Downloading to the latest version", ("label",), 60)


def installer_not_opened(app):
    press(update_offer(app), "Download")
    find_one(app, "The installer could not be opened", ("label",), 60)


def viewing_front_door(app):
    sign_in(app)
    open_front_door(app)


def signed_in_press(button, shown, roles=None, first=sign_in):
    """The action that signs in (and what else first does), presses the button and waits for what that shows."""
    def show(app):
        first(app)
        press(app, button)
        find_one(app, shown, roles, 60)
    return show


feedback = signed_in_press("Feedback", "Please enter your questions or suggestions")


def account(app):
    """The account popup, opened by the photo's action as a screen reader opens it: the call returns while the
    popup is open."""
    sign_in(app)
    press(app, "Account")
    find_one(app, "Log out", BUTTONS, 30)


def location(app):
    press(window_with(app, "Change Location", BUTTONS, 60), "Change Location")
    find_one(app, "Select your current country", ("label",), 30)


def session_expired(app):
    """Sends feedback, which the service answers as a session it no longer knows: the message says so."""
    feedback(app)
    type_into(find_one(app, "Please enter your questions or suggestions", ("text",)), "Hello")
    type_into(find_one(app, "Contact info required!", ("text",)), "me@x.test")
    press(app, "Submit")
    find_one(app, "Your login session has expired, please log in again", ("label",), 30)


def shown_windows(app):
    """The program's windows on the screen, as the X server has them."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(app.get_process_id())],
                           capture_output=True, text=True)
    return set(found.stdout.split())


def group_menu(app):
    """Makes the group "Kept" and opens its menu with the button at the bottom right of its row (a 34 x 20
    button 6 pixels inside the row's corner): one window more is on the screen, and its items are found walking
    down from the application, as a screen reader finds them."""
    sign_in(app)
    make_group(app, "Kept", [FRONT_DOOR, "Porch"])
    x, y, width, height = extents(find_one(app, "Kept", ("list item",), 30))
    before = wait("the main window alone on the screen",
                  lambda: len(shown_windows(app)) == 1 and shown_windows(app), 30)
    subprocess.run(["xdotool", "mousemove", "--sync", str(x + width - 23), str(y + height - 16), "click", "1"],
                   check=True)
    wait("the group's menu", lambda: shown_windows(app) - before, 30)
    for item in ("Edit group", "Cancel group"):
        find_one(app, item, ("menu item",), 30)


def quality_menu(app):
    """The front door's live view with its quality menu open, its items found walking down from the application,
    as a screen reader finds them."""
    viewing_front_door(app)
    press(app, "Quality")
    for item in ("HD", "SD", "Auto"):
        find_one(app, item, BUTTONS, 30)


# The front door's cloud videos, whose plan ends within days: the prompt to renew it.
renew_prompt = signed_in_press("Cloud Videos", "Renew", BUTTONS, viewing_front_door)


def service_code(app):
    """The purchase page from the renew prompt, a service code typed and redeemed: the question whether to
    use it."""
    renew_prompt(app)
    press(app, "Renew")
    press(app, "Redeem a service code >", 60)
    field = wait("service code field", lambda: [node for node in nodes(app) if node.getRoleName() == "text"
                                                and node.getState().contains(pyatspi.STATE_EDITABLE)], 30)
    type_into(field[0], SERVICE_CODE)
    press(app, "Redeem")
    find_one(app, "Use the service code?", BUTTONS, 30)


def folder_chooser(app):
    """The settings dialog's folder chooser for live recordings opened and cancelled (the chooser keeps its
    history as it closes), then the settings dialog closed without saving."""
    signed_in_press("Settings", "Select the activity alerts path:", ("label",))(app)
    settings = window_with(app, "Select the activity alerts path:", ("label",))
    press(settings, "Choose the folder of live video photos and recordings")
    chooser = window_with(app, "Look in:", ("label",), 30)
    press(chooser, "Cancel")
    wait("the folder chooser closed", lambda: not shown_with(app, "Look in:", ("label",)), 30)
    press(settings, "Close")
    wait("the settings closed", lambda: not shown_with(app, "Select the activity alerts path:", ("label",)), 30)


# What each "show-..." action leaves on the screen.
SHOWN = {
    "update-offer": update_offer,
    "download": held_download,
    "installer-not-opened": installer_not_opened,
    "feedback": feedback,
    "settings": signed_in_press("Settings", "Select the activity alerts path:", ("label",)),
    "folder-chooser-closed": folder_chooser,
    "account": account,
    "location": location,
    "session-expired": session_expired,
    "renew-prompt": renew_prompt,
    "service-code": service_code,
    "wizard": signed_in_press("Tap here to add a camera", 'I heard "Waiting to connect"', BUTTONS),
    "group-menu": group_menu,
    "quality-menu": quality_menu,
    "full-screen": signed_in_press("Full screen", "Restore", BUTTONS, viewing_front_door),
}


def main():
    actions = {"recording": recording, "groupsave": groupsave, "open-view": open_view, "record": record,
               "sign-in": lambda pid: sign_in(application(pid)),
               "sign-in-remembered": lambda pid: sign_in(application(pid), remembered=True)}
    for name, show in SHOWN.items():
        actions["show-" + name] = lambda pid, show=show: show(application(pid))
    if len(sys.argv) != 3 or sys.argv[1] not in actions:
        print(f"usage: drive_window.py {'|'.join(actions)} <pid>", file=sys.stderr)
        return 2
    try:
        actions[sys.argv[1]](int(sys.argv[2]))
    except Failure as failure:
        say(f"FAILED: {failure}")
        return 1
    say("READY")
    return 0


if __name__ == "__main__":
    sys.exit(main())
