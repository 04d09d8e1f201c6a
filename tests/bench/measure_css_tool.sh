#!/usr/bin/env bash
# tavrel-css as a whole process, start to exit, beside the plain tools that
# do the least of the same work: the export of one scheme file beside `cat`
# of that file, and an insert into a 100 MB page beside `cp` (and `cp` with
# the flush to disk that the tool's safe write makes).
#
# Usage: tests/bench/measure_css_tool.sh [build folder] [runs]
# Needs hyperfine. The files go to a temporary folder on the disk of /tmp.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-100}
tool="$build/tavrel-css"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf 'FFFFFF\r\n000000\r\n000000\r\nD4D0C8\r\nD4D0C8\r\n808080\r\nC0C0C0\r\n' >"$work/grey.tvf"
hyperfine -N --warmup 20 --runs "$runs" --export-json "$work/export.json" \
  "cat $work/grey.tvf" "$tool $work/grey.tvf"

# The page the insert measurements use elsewhere: an earlier block in its
# head, so every run replaces it, then 100 MiB of ordinary text.
{
  printf '<html>\r\n<head>\r\n<!--start insert tavrel-->\r\n<STYLE>\r\nBODY {\r\n'
  printf 'SCROLLBAR-FACE-COLOR:#000000;\r\n}\r\n</STYLE>\r\n<!--end insert tavrel-->\r\n'
  printf '<title>A long page</title>\r\n</head>\r\n<body>\r\n'
  # (yes ends on the broken pipe, which is no failure here)
  head -c $((100 * 1024 * 1024 - 200)) < <(yes '<p class="note">Ordinary text of a long page, with a link <a href="next.htm">onwards</a>.</p>')
  printf '</body>\r\n</html>\r\n'
} >"$work/page.htm"
insert_runs=$((runs / 5 > 5 ? runs / 5 : 5))
hyperfine -N --warmup 2 --runs "$insert_runs" --export-json "$work/insert.json" \
  "cp $work/page.htm $work/copy.htm" \
  "sh -c 'cp $work/page.htm $work/copy.htm && sync $work/copy.htm'" \
  "$tool --insert $work/page.htm --colours ,,,000000,,,"

# Medians, and the ratios the targets are set in.
python3 - "$work/export.json" "$work/insert.json" <<'EOF'
import json, sys
export = [r["median"] for r in json.load(open(sys.argv[1]))["results"]]
insert = [r["median"] for r in json.load(open(sys.argv[2]))["results"]]
print(f"export of one scheme file: {export[1]*1e3:.2f} ms, cat {export[0]*1e3:.2f} ms, "
      f"ratio {export[1]/export[0]:.2f} (target < 5)")
print(f"insert into 100 MiB: {insert[2]*1e3:.1f} ms, cp {insert[0]*1e3:.1f} ms, cp + sync {insert[1]*1e3:.1f} ms, "
      f"ratios {insert[2]/insert[0]:.2f} (target < 2), {insert[2]/insert[1]:.2f}")
EOF
