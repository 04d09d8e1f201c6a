#!/usr/bin/env bash
# tavrel-css --lint as a whole process beside stylelint (tests/npm) with a
# rule set of the same size (the two standard properties disallowed unless
# auto), on a 10 MB stylesheet and a 10 MB page; and its peak memory on a
# 1 MB and a 10 MB sheet of the same rules, to show what grows with the file.
#
# Usage: tests/bench/measure_lint.sh [build folder] [runs]
# Needs farm-bench and `npm ci` in tests/npm (tools/install-deps.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-build}" && pwd)
runs=${2:-5}
tool="$build/tavrel-css"
stylelint="$root/tests/npm/node_modules/.bin/stylelint"
# stylelint runs under the tests' Node (tools/install-test-npm).
export PATH="$root/tests/npm/node/node_modules/.bin:$PATH"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Sheets shaped like a large site's: resets, components, themes, drawing
# rules in their guards, a few standard properties, comments and strings;
# the largest rule is a 4 KiB data address.
python3 - "$work" <<'EOF'
import sys, random
work = sys.argv[1]
random.seed(1)
svg = "url(\"data:image/svg+xml,%3Csvg xmlns='http://www.w3.org/2000/svg'%3E" + "%3Crect width='1' height='1' fill='%23000000'/%3E" * 80 + "%3C/svg%3E\")"
def rule(i):
    # Scroll-bar rules are a few in a large site's sheet.
    k = {1: 1, 2: 2}.get(i % 200, (0, 3, 4, 5, 6, 7, 8)[i % 7])
    if k == 0:
        return "/* component %d: the card's header, see the design notes */\n.card-%d > .header { padding: 4px 8px; color: #333; font: 12px/1.4 \"Helvetica Neue\", sans-serif }\n" % (i, i)
    if k == 1:
        return "@media (forced-colors: none) { .list-%d::-webkit-scrollbar-thumb { background-color: #%06X; box-shadow: inset 1px 1px #fff } }\n" % (i, random.randrange(1 << 24))
    if k == 2:
        return "@supports not selector(::-webkit-scrollbar-thumb) { .list-%d { scrollbar-color: #555 #eee; scrollbar-width: thin } }\n" % i
    if k == 3:
        return ".btn-%d:hover, .btn-%d:focus-visible { background: linear-gradient(#fafafa, #e0e0e0); border: 1px solid rgb(0 0 0 / 20%%); content: \"}{;\" }\n" % (i, i)
    if k == 4:
        return "@media screen and (max-width: %dpx) { .grid-%d { display: grid; grid-template-columns: repeat(3, 1fr); gap: 12px } }\n" % (400 + i % 800, i)
    if k == 5:
        return ".icon-%d { background-image: %s }\n" % (i, svg) if i % 490 == 3 else ".icon-%d { width: 16px; height: 16px }\n" % i
    if k == 6:
        return "@media (prefers-color-scheme: dark) { .panel-%d { color: #ddd; background: #222; scrollbar-color: auto } }\n" % i
    if k == 7:
        return ".nav-%d { &:hover { text-decoration: underline } & > a { color: inherit } }\n" % i
    return "html body .text-%d p::first-line { letter-spacing: .01em; text-transform: none }\n" % i
def sheet(size):
    out, i, total = [], 0, 0
    while total < size:
        r = rule(i); out.append(r); total += len(r); i += 1
    return "".join(out)
css10 = sheet(10 * 1000 * 1000)
open(work + "/big.css", "w").write(css10)
open(work + "/mid.css", "w").write(sheet(1000 * 1000))
open(work + "/tiny.css", "w").write(sheet(1000))
# The page: style elements between markup, style attributes, scripts and comments.
parts, total, i = ["<!DOCTYPE html><html><head><title>A large page</title>\n"], 0, 0
while total < 10 * 1000 * 1000:
    block = "<style>\n" + "".join(rule(i + j) for j in range(20)) + "</style>\n"
    block += "<div class=\"card-%d\" style=\"padding: 2px; color: #444\"><p>Ordinary text of a long page, with a <a href=\"next-%d.htm\">link</a>.</p></div>\n" % (i, i) * 10
    block += "<script>var s = \"<style>html{scrollbar-color:red blue}</style>\";</script><!-- <link rel=stylesheet href=x.css> -->\n"
    parts.append(block); total += len(block); i += 20
parts.append("</head><body></body></html>\n")
open(work + "/big.html", "w").write("".join(parts))
EOF
ls -l "$work"

cat >"$work/stylelint.json" <<'EOF'
{
  "rules": {
    "declaration-property-value-disallowed-list": {
      "scrollbar-color": ["/^(?!auto$).*/"],
      "scrollbar-width": ["/^(?!auto$).*/"]
    }
  },
  "overrides": [{ "files": ["**/*.html"], "customSyntax": "postcss-html" }]
}
EOF

cd "$work"
for file in big.css big.html; do
  echo "== $file"
  farm-bench -n "$runs" --timeout 1800 \
    --vs "sh -c '$stylelint --config stylelint.json --no-cache $file >/dev/null || true'" \
    -- sh -c "exec $tool --lint $file >/dev/null"
done
echo "== peak memory by sheet size (tiny, 1 MB, 10 MB)"
for file in tiny.css mid.css big.css; do
  farm-bench -n 3 -- sh -c "exec $tool --lint $file >/dev/null"
done
