#!/usr/bin/python3
# The second judge of where a page's head is: the standard's tree building
# (html5lib). For each page named, prints "head" where the first comment
# "start insert tavrel" is a child of the head element that the parser
# builds, "elsewhere PARENT" where it is a child of another element, and
# "none" where no such comment is built.
import sys
import xml.etree.ElementTree as ElementTree

import html5lib


def parent_of_marker(root):
    for parent in root.iter():
        for child in parent:
            if child.tag is ElementTree.Comment and (child.text or "").strip().lower() == "start insert tavrel":
                return parent
    return None


for name in sys.argv[1:]:
    with open(name, "rb") as page:
        document = html5lib.parse(page.read(), treebuilder="etree", namespaceHTMLElements=False)
    # The document's own comments (before <html>) are not in the tree html5lib's
    # etree gives; a marker there is no child of the head either.
    parent = parent_of_marker(document)
    if parent is None:
        print("none")
    elif parent.tag == "head":
        print("head")
    else:
        print("elsewhere " + str(parent.tag))
