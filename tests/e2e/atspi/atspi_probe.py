#!/usr/bin/python3
"""Reads a running program's accessibility tree over AT-SPI, as a screen
reader does, for the end-to-end tests.

  atspi_probe.py ready               waits until the registry answers
  atspi_probe.py tree PID FILE       writes the whole tree to FILE as JSON
  atspi_probe.py events PID EVENT... one JSON line per event of those kinds,
                                     after a line {"ready": true}
"""
import json
import os
import sys
import time

import pyatspi


def application(pid, timeout=20.0):
    end = time.monotonic() + timeout
    while True:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == pid:
                    return app
            except Exception:
                pass
        if time.monotonic() > end:
            raise SystemExit("no application with pid %d on the accessibility bus" % pid)
        time.sleep(0.1)


def node_id(node):
    # The object path names a node uniquely within its application.
    return node.path


def describe(node):
    entry = {
        "id": node_id(node),
        "role": node.getRoleName(),
        "name": node.name or "",
        "description": node.description or "",
    }
    states = node.getState()
    entry["states"] = sorted(pyatspi.stateToString(s) for s in states.getStates())
    relations = []
    for relation in node.getRelationSet():
        kind = pyatspi.relationToString(relation.getRelationType())
        for t in range(relation.getNTargets()):
            target = relation.getTarget(t)
            relations.append({"type": kind, "target": node_id(target) if target else ""})
    entry["relations"] = relations
    entry["interfaces"] = sorted(pyatspi.listInterfaces(node))
    if "Value" in entry["interfaces"]:
        entry["value"] = node.queryValue().currentValue
    if "Action" in entry["interfaces"]:
        action = node.queryAction()
        entry["actions"] = [action.getName(i) for i in range(action.nActions)]
    if "Component" in entry["interfaces"]:
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        entry["extents"] = [box.x, box.y, box.width, box.height]
    return entry


def tree(node, depth=0):
    entry = describe(node)
    children = []
    if depth < 40:
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is not None:
                children.append(tree(child, depth + 1))
    entry["children"] = children
    return entry


def events(pid, kinds):
    application(pid)

    def heard(event):
        source = event.source
        try:
            line = {
                "type": event.type,
                "source": source.name if source else "",
                "role": source.getRoleName() if source else "",
                "description": (source.description or "") if source else "",
                "detail1": event.detail1,
            }
            if source is not None and "Value" in pyatspi.listInterfaces(source):
                line["value"] = source.queryValue().currentValue
        except Exception as fault:  # the source may be gone already
            line = {"type": event.type, "error": str(fault)}
        print(json.dumps(line, ensure_ascii=False), flush=True)

    for kind in kinds:
        pyatspi.Registry.registerEventListener(heard, kind)
    # Registering reaches the program through the registry; a round trip to
    # the program's tree after it makes sure the program knows.
    application(pid).childCount
    print(json.dumps({"ready": True}), flush=True)
    pyatspi.Registry.start()


def ready(timeout=20.0):
    end = time.monotonic() + timeout
    while True:
        try:
            pyatspi.Registry.getDesktop(0).childCount
            return
        except Exception:
            if time.monotonic() > end:
                raise
            time.sleep(0.05)


def main():
    if len(sys.argv) == 2 and sys.argv[1] == "ready":
        ready()
    elif len(sys.argv) == 4 and sys.argv[1] == "tree":
        text = json.dumps(tree(application(int(sys.argv[2]))), ensure_ascii=False, indent=1)
        with open(sys.argv[3] + ".part", "w", encoding="utf-8") as out:
            out.write(text)
        os.replace(sys.argv[3] + ".part", sys.argv[3])
    elif len(sys.argv) >= 4 and sys.argv[1] == "events":
        events(int(sys.argv[2]), sys.argv[3:])
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main()
