"""What a screen reader or a voice control can put into the configurator's fields over AT-SPI:
no more than the keyboard and the clipboard can, and a value set on a hidden page stays there."""

import sys
import time

import pyatspi

failures = []


def check(what, got, expected):
    if got != expected:
        failures.append(f"{what}: got {got!r}, expected {expected!r}")


def application(name, seconds=60):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == name and app.childCount > 0:
                return app
        time.sleep(0.2)
    sys.exit(f"{name} did not appear on the accessibility bus")


def find(root, role, name):
    found = pyatspi.findDescendant(
        root, lambda node: node is not None and node.getRole() == role and node.name == name)
    if found is None:
        sys.exit(f"no {pyatspi.Role(role)} named {name!r}")
    return found


def text_of(node):
    return node.queryText().getText(0, -1)


def set_contents(node, text):
    node.queryEditableText().setTextContents(text)


app = application("tkx40cfg")
field = lambda name: find(app, pyatspi.ROLE_TEXT, name)


def show_page(name):
    """Selects a page by its tab's action, as a screen reader's user does."""
    find(app, pyatspi.ROLE_PAGE_TAB, name).queryAction().doAction(0)
    time.sleep(0.2)


# Values the keyboard could not type come in as a paste would: what the field refuses is left
# out, and nothing of the old value stays.
phone = field("Номер телефона SIM-карты №1")
set_contents(phone, "+7900 12x")
check("phone", text_of(phone), "+790012")
key = field("Ключ шифрования конфигурации")
set_contents(key, "abc$%^ 123")
check("configuration key", text_of(key), "abc 123")

# A field of a page that is not shown: the value stays when the page is shown.
show_page("GPRS")
show_page("Общие")
address = field("Сервер №1")
check("server 1 hidden", address.getState().contains(pyatspi.STATE_SHOWING), False)
set_contents(address, "10.20.30.40:5000")
login = field("Логин SIM-карты №1")
login.queryEditableText().insertText(0, "us\ter", 5)
show_page("GPRS")
check("server 1 on show", field("Сервер №1").getState().contains(pyatspi.STATE_SHOWING), True)
check("server 1 shown", text_of(field("Сервер №1")), "010.020.030.040")
check("port 1 shown", text_of(field("порт сервера №1")), "05000")
check("login shown", text_of(field("Логин SIM-карты №1")), "userТест")

# Every list, field, box and button has a name to be read out, those of the file list view too
# (made when it is first opened).
find(app, pyatspi.ROLE_PUSH_BUTTON, "Открыть").queryAction().doAction(0)
time.sleep(0.5)
for node in pyatspi.findAllDescendants(
        app, lambda n: n is not None and n.getRole() in (
            pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TREE, pyatspi.ROLE_TREE_TABLE,
            pyatspi.ROLE_LIST, pyatspi.ROLE_TABLE, pyatspi.ROLE_TEXT, pyatspi.ROLE_CHECK_BOX)):
    if not node.name.strip():
        failures.append(f"a {node.getRoleName()} without a name")
find(app, pyatspi.ROLE_TREE, "Список конфигураций")

if failures:
    sys.exit("\n".join(failures))
print("edits over AT-SPI follow the field rules")
