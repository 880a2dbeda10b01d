# Walks the running program's window as a screen reader does, through the desktop's
# accessibility bus (AT-SPI): every control of the entry screen named, the picks and the start
# pressed through their actions, every control of the turn screen named, and the status
# panel's lines as the window's description. Prints one line per fault; exit 1 when any.
import sys
import time

import pyatspi

faults = []


def wait_for(find, what, timeout=20):
    end = time.time() + timeout
    while time.time() < end:
        found = find()
        if found:
            return found
        time.sleep(0.2)
    print('timed out waiting for ' + what)
    sys.exit(1)


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == 'battlenote' and app.childCount > 0:
            return app
    return None


def controls(node, out):
    for child in node:
        if child is None:
            continue
        if child.getRoleName() in ('push button', 'text', 'combo box'):
            out.append(child)
        else:
            controls(child, out)
    return out


def names(frame):
    return [(c.getRoleName(), c.name) for c in controls(frame, [])]


def press(frame, name):
    for c in controls(frame, []):
        if c.name == name:
            c.queryAction().doAction(0)
            return
    faults.append('no control named ' + name)


def check(condition, what):
    if not condition:
        faults.append(what)


frame = wait_for(application, 'the program on the accessibility bus')[0]
check(frame.name == 'たいせんき ver0.05', 'window name ' + frame.name)
check(frame.description == '0ターン目', 'entry description ' + repr(frame.description))
entry = names(frame)
check(len(entry) == 35, '%d entry controls' % len(entry))
check(all(name for _, name in entry), 'an entry control without a name: %r' % entry)
check(len(set(name for _, name in entry)) == 35, 'entry names not distinct')
check(('text', '自分の名前') in entry and ('text', '自分の6匹目の持ち物') in entry, 'entry edits: %r' % entry)

for k in (5, 2, 4):
    press(frame, '自分の%d匹目を選出: 控え' % k)
wait_for(lambda: ('push button', '自分の4匹目を選出: 3番目') in names(frame), 'the third pick')
press(frame, '勝負開始')
wait_for(lambda: frame.description.startswith('1ターン目'), 'the turn screen')
turn = names(frame)
check(len(turn) == 27, '%d turn controls' % len(turn))
check(all(name for _, name in turn), 'a turn control without a name: %r' % turn)
expected = [('combo box', '天気'), ('push button', '先攻: 自分'), ('text', '先攻の行動 (自分)'),
            ('combo box', '行動後の自分の手持ち'), ('text', '行動後の相手のHP'), ('text', 'コメント'),
            ('push button', 'ターンを進める'), ('push button', '技1: 未設定')]
for entry_name in expected:
    check(entry_name in turn, 'missing %r' % (entry_name,))
check(frame.description.split('\n')[:2] == ['1ターン目', '行動前'], 'turn description ' + repr(frame.description))

press(frame, '後攻: 相手')
wait_for(lambda: ('text', '先攻の行動 (相手)') in names(frame), 'the flipped rows')

for fault in faults:
    print(fault)
print('%d faults' % len(faults))
sys.exit(1 if faults else 0)
