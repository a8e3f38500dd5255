#!/usr/bin/env bash
# tests/NetFaults/crowd-long-line.sh BUILD_DIR
# A crowd over a long line: the sandbox in a network namespace of its own, listening on
# its namespace's address, and a device's namespace behind a link delayed 200 ms +-50 each
# way (line-lib.sh). From the device, ApacheBench sends 200 and then 1,000 requests at
# once, each on a connection of its own whose request reaches the sandbox a round trip
# after the connection did, far more than the sandbox's HTTP workers: every one is
# answered in full, none refused, cut or timed out.
set -uo pipefail

build="$(cd "${1:?usage: crowd-long-line.sh BUILD_DIR}" && pwd)"
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"

if [[ -z "${KVR_CROWD_LINE_INSIDE:-}" ]]; then
    source "$source_dir/tests/NetFaults/line-lib.sh"
    line_require crowd-long-line ping ab
    line_contain KVR_CROWD_LINE_INSIDE "$0" "$@"
fi

source "$source_dir/tests/TwoDevices/lesson-lib.sh"
source "$source_dir/tests/NetFaults/line-lib.sh"
lesson_setup crowd-long-line
lesson_fail_files=(sandbox.err)
lesson_fail_lines=10
lesson_on_exit() { line_stop; }
lesson_on_fail() { line_show_logs; }

line_setup kc 84 200+50
line_check_round_trip 300 500 student
echo "crowd-long-line: the device's round trip to the sandbox: ${rtt_text%, }"

printf '{}\n' >"$out/sandbox.json"
mkdir -p "$out/data"
# Stopped with the test's other jobs.
lesson_run sandbox in_ns sandbox "$build/kvr-sandbox" --config "$out/sandbox.json" --data "$out/data" \
    --listen "${address[sandbox]}"
deadline=$((SECONDS + 60))
until base="$(grep -o "listening on http://[0-9.]*:[0-9]*" "$out/sandbox.out" 2>/dev/null | sed 's/^listening on //')" && [[ -n "$base" ]]; do
    kill -0 "$sandbox_pid" 2>/dev/null || fail "the sandbox ended before it listened"
    ((SECONDS < deadline)) || fail "the sandbox did not listen"
    sleep 0.1
done
# A file of the sample lessons, the same bytes each time: a reply cut short shows in its length.
url="$base/static/avatar/10001.png"
in_ns student ab -q -n 1 "$url" >"$out/ab-1.out" 2>&1 && ! grep -q "^Non-2xx responses" "$out/ab-1.out" ||
    fail "the sandbox does not serve $url ($(tail -n 1 "$out/ab-1.out"))"
# A connection each, and the ends of all of them in this process.
ulimit -n 8192 2>/dev/null || ulimit -n 4096 || fail "cannot raise the open-file limit for the crowd"

summary=()
for crowd in 200 1000; do
    # -r: a cut connection is counted, not the end of the run; -s: how long each may wait.
    in_ns student ab -q -r -s 60 -n "$crowd" -c "$crowd" "$url" >"$out/ab-$crowd.out" 2>&1 ||
        { cat "$out/ab-$crowd.out" >&2; fail "ApacheBench gave up on $crowd requests at once"; }
    complete="$(awk '/^Complete requests:/ { print $3 }' "$out/ab-$crowd.out")"
    failed="$(awk '/^Failed requests:/ { print $3 }' "$out/ab-$crowd.out")"
    non2xx="$(awk '/^Non-2xx responses:/ { print $3 }' "$out/ab-$crowd.out")"
    took="$(awk '/^Time taken for tests:/ { print $5 }' "$out/ab-$crowd.out")"
    if [[ "$complete" != "$crowd" || "$failed" != 0 || -n "$non2xx" ]]; then
        grep -A4 "^Complete requests\|^Failed requests\|^Non-2xx" "$out/ab-$crowd.out" >&2
        fail "of $crowd requests at once: ${complete:-none} complete, ${failed:-?} failed, ${non2xx:-0} not 2xx"
    fi
    summary+=("$crowd in $took s")
done
echo "crowd-long-line: every request of a crowd at once answered over the line: ${summary[*]}"
