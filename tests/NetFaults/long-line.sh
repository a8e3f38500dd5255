#!/usr/bin/env bash
# tests/NetFaults/long-line.sh BUILD_DIR
# The lesson on a long line: the student's phone and the teacher's tablet as two `kvr`
# processes, each in a network namespace of its own, and the sandbox in a third listening
# on its namespace's address. Each device's link runs through vde2's hub and wirefilter,
# which delay it both ways (a phone network, another continent):
#   1. at 400 ms +-100 round trip to the sandbox, every stroke the teacher draws reaches the
#      student within the line's device-to-device one-way delay (both links) + 100 ms;
#   2. at 800 ms, a quiet stretch with nothing but keep-alives, longer than every heartbeat
#      and idle hang-up of the signalling: no device is told its network is gone and neither
#      signalling connection is replaced;
#   3. back at 400 ms +-100, the student closes the classroom and enters again, time after
#      time (KVR_LONG_LINE_ENTRIES, 6 by default to keep within the suite's budget): every
#      entry succeeds;
#   4. the teacher's 下课 and the replay: how long the tablet's uploads took, for information.
# Each round trip is checked with ping before a figure is trusted. Everything runs in a
# network, process and mount namespace of the test's own, so nothing it starts outlives it
# and no packet leaves it. Needs root, unshare, nsenter, ip, ping and vde2; it fails saying
# which is missing.
set -uo pipefail

build="$(cd "${1:?usage: long-line.sh BUILD_DIR}" && pwd)"
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"

if [[ -z "${KVR_LONG_LINE_INSIDE:-}" ]]; then
    source "$source_dir/tests/NetFaults/line-lib.sh"
    line_require long-line ping
    line_contain KVR_LONG_LINE_INSIDE "$0" "$@"
fi

source "$source_dir/tests/TwoDevices/lesson-lib.sh"
source "$source_dir/tests/NetFaults/line-lib.sh"
lesson_setup long-line
lesson_on_exit() { line_stop; }
lesson_on_fail() { line_show_logs; }
line_setup kl 82 200+50

# set_delay MS[+JITTER]: each device link's one-way delay.
set_delay() {
    local h
    line_filter "delay $1"
    # What was queued at the old delay holds back what follows (the filter keeps the
    # order): one round trip each drains it before the line is measured.
    for h in student teacher; do in_ns "$h" ping -n -q -c 1 -W 3 "${address[sandbox]}" >/dev/null; done
}
line_check_round_trip 300 500
echo "long-line: at 400 ms +-100: ${rtt_text%, }"
rtt400_text="$rtt_text"
# The line between the devices: both links, one way.
path_ms=$(((rtt_student + rtt_teacher) / 2))

strokes="${KVR_LONG_LINE_STROKES:-5}"
entries="${KVR_LONG_LINE_ENTRIES:-6}"
quiet_seconds="${KVR_LONG_LINE_QUIET_SECONDS:-30}"
{
    echo "wait-member $teacher_account"
    echo "wait-page-of $share/teacher-page"
    echo "mark in"
    for ((k = 1; k <= strokes; k++)); do
        echo "wait-strokes $k"
        echo "mark-time got-$k"
    done
    echo "mark strokes"
    echo "wait-file $share/quiet-done"
    echo "wait-member $teacher_account"
    echo "mark quiet"
    for ((k = 1; k <= entries; k++)); do
        echo "mark-time leave-$k"
        echo "reenter"
        echo "mark-time entered-$k"
        echo "wait-member $teacher_account"
    done
    echo "mark entries"
    echo "wait-ended"
    echo "wait-file $share/teacher-done"
} >"$out/student.steps"
{
    echo "wait-member $student_account"
    echo "start"
    echo "next-page"
    echo "note-page $share/teacher-page"
    echo "wait-file $share/draw"
    for ((k = 1; k <= strokes; k++)); do
        echo "sleep 1.5"
        echo "mark-time stroke-$k"
        echo "draw"
    done
    echo "wait-file $share/quiet-done"
    echo "wait-member $student_account"
    echo "wait-file $share/entries-done"
    echo "finish"
    # Waits for the tablet's uploads of the lesson (its board files) before it plays.
    echo "replay"
} >"$out/teacher.steps"

deadline=$((SECONDS + ${KVR_LONG_LINE_SECONDS:-200}))
mkdir -p "$out/bin"
# scripts/run as it is, its sandbox and each client in a namespace of their own.
cat >"$out/bin/kvr-sandbox" <<EOF
#!/bin/sh
exec nsenter --net=/proc/${holder[sandbox]}/ns/net -- "$build/kvr-sandbox" "\$@"
EOF
cat >"$out/bin/kvr" <<EOF
#!/bin/sh
exec nsenter --net="/proc/\${KVR_LONG_LINE_HOLDER:?}/ns/net" -- "$build/kvr" "\$@"
EOF
chmod +x "$out/bin/kvr-sandbox" "$out/bin/kvr"
run=("$source_dir/scripts/run" "$out/bin" --headless)

started_at=$SECONDS
lesson_run student env KVR_LONG_LINE_HOLDER="${holder[student]}" "${run[@]}" \
    --listen "${address[sandbox]}" --host "${address[sandbox]}" --lesson-script "$out/student.steps"
lesson_wait_sandbox
relay_port="$(grep -o "ws://${address[sandbox]//./\\.}:[0-9]*" "$run_dir/client.json" | head -n 1 | sed 's/.*://')"
[[ -n "$relay_port" ]] || fail "no signalling relay on ${address[sandbox]} in the client settings"
lesson_run teacher env KVR_LONG_LINE_HOLDER="${holder[teacher]}" "${run[@]}" \
    --account teacher --lesson-script "$out/teacher.steps"

# The device's signalling connections to the relay: their local ports.
relay_ports() {
    in_ns "$1" ss -tnH state established "( dport = :$relay_port )" 2>/dev/null |
        awk '{ n = split($3, a, ":"); print a[n] }' | sort | tr '\n' ' '
}
toasts() { grep -c "^提示: 您的网络已经断开" "$out/$1.out"; }
mark_time() { awk -v m="$2" '$1 == "标记:" && $2 == m && $3 == "于" { print $4; exit }' "$out/$1.out"; }

phase=in
while kill -0 "$student_pid" 2>/dev/null; do
    ((SECONDS < deadline)) || fail "the lesson did not end in time (phase $phase; $(lesson_last_lines))"
    case "$phase" in
    in)
        if grep -q "^标记: in" "$out/student.out" 2>/dev/null; then
            entered_after=$((SECONDS - started_at))
            touch "$share/draw"
            phase=strokes
        fi
        ;;
    strokes)
        if grep -q "^标记: strokes" "$out/student.out" 2>/dev/null; then
            set_delay 400
            line_check_round_trip 760 880
            echo "long-line: at 800 ms: ${rtt_text%, }"
            rtt800_text="$rtt_text"
            quiet_student_ports="$(relay_ports student)"
            quiet_teacher_ports="$(relay_ports teacher)"
            [[ -n "$quiet_student_ports" && -n "$quiet_teacher_ports" ]] ||
                fail "no signalling connection to the relay (student: $quiet_student_ports; teacher: $quiet_teacher_ports)"
            quiet_toasts="$(toasts student) $(toasts teacher)"
            quiet_at=$SECONDS
            phase=quiet
        fi
        ;;
    quiet)
        if ((SECONDS - quiet_at >= quiet_seconds)); then
            [[ "$(toasts student) $(toasts teacher)" == "$quiet_toasts" ]] ||
                fail "a device was told 您的网络已经断开 on the quiet 800 ms line (before: $quiet_toasts; after: $(toasts student) $(toasts teacher))"
            [[ "$(relay_ports student)" == "$quiet_student_ports" ]] ||
                fail "the student's signalling connection was replaced on the quiet 800 ms line (ports $quiet_student_ports, then $(relay_ports student))"
            [[ "$(relay_ports teacher)" == "$quiet_teacher_ports" ]] ||
                fail "the teacher's signalling connection was replaced on the quiet 800 ms line (ports $quiet_teacher_ports, then $(relay_ports teacher))"
            set_delay 200+50
            line_check_round_trip 300 500
            echo "long-line: back at 400 ms +-100: ${rtt_text%, }"
            touch "$share/quiet-done"
            phase=entries
        fi
        ;;
    entries)
        if grep -q "^标记: entries" "$out/student.out" 2>/dev/null; then
            touch "$share/entries-done"
            phase=clean
        fi
        ;;
    esac
    if [[ -z "${finished_at:-}" ]] && grep -q "^课堂步骤 .* finish: 完成" "$out/teacher.out" 2>/dev/null; then
        finished_at="$EPOCHREALTIME"
    fi
    lesson_note_teacher_end
    sleep 0.2
done
lesson_collect

entered_count="$(grep -c "^标记: entered-" "$out/student.out")"
if [[ "$phase" != clean ]]; then
    if [[ "$phase" == entries ]] && grep -q -- "-1005\|The network connection was lost" "$out/student.out" "$out/student.err"; then
        fail "entry $((entered_count + 1)) of $entries at 400 ms +-100 was lost to a kept connection the server had closed (-1005 \"The network connection was lost\")"
    fi
    walk="$(grep -h "^kvr: 启动流程未完成" "$out/student.err" "$out/teacher.err" | tr '\n' ' ')"
    fail "the lesson ended in phase $phase (entries made: $entered_count of $entries)${walk:+; $walk}"
fi
lesson_check_statuses

# 1. Each stroke: from the teacher's draw to the student's board, against the line.
delays=()
for ((k = 1; k <= strokes; k++)); do
    drawn="$(mark_time teacher "stroke-$k")"
    got="$(mark_time student "got-$k")"
    [[ -n "$drawn" && -n "$got" ]] || fail "stroke $k has no time on both sides"
    delays+=("$(awk -v a="$drawn" -v b="$got" 'BEGIN { printf "%d", (b - a) * 1000 }')")
done
sorted=($(printf '%s\n' "${delays[@]}" | sort -n))
median="${sorted[$((strokes / 2))]}"
slowest="${sorted[$((strokes - 1))]}"
# The median within the line's one-way delay + 100 ms; the slowest may also take the
# links' jitter (+-50 ms each).
((median <= path_ms + 100)) ||
    fail "strokes reached the student in a median $median ms over a $path_ms ms line (${delays[*]} ms)"
((slowest <= path_ms + 200)) ||
    fail "a stroke reached the student only after $slowest ms over a $path_ms ms line (${delays[*]} ms)"

# 3. The entries: every one, from leaving the classroom to being in it again.
entry_times=()
for ((k = 1; k <= entries; k++)); do
    left="$(mark_time student "leave-$k")"
    back="$(mark_time student "entered-$k")"
    [[ -n "$left" && -n "$back" ]] || fail "entry $k of $entries was not made"
    entry_times+=("$(awk -v a="$left" -v b="$back" 'BEGIN { printf "%.1f", b - a }')")
done

# 4. For information: the tablet's uploads after 下课, as the sandbox stored them.
upload_text="no upload seen after 下课"
if [[ -n "${finished_at:-}" && -d "$run_dir/data/objects" ]]; then
    upload_text="$(find "$run_dir/data/objects" -type f -printf '%T@ %s\n' | awk -v t="$finished_at" '
        $1 > t { n++; bytes += $2; if ($1 > last) last = $1 }
        END { if (n) printf "%d objects (%d KB) stored within %.1f s after 下课", n, bytes / 1024, last - t; else print "no upload seen after 下课" }')"
fi

echo "long-line: round trips to the sandbox (min/avg/max) at 400 ms +-100: ${rtt400_text%, }; at 800 ms: ${rtt800_text%, }"
echo "long-line: the first entry $entered_after s after the start; $strokes strokes over a $path_ms ms line (one way, both links) in ${delays[*]} ms (median $median ms)"
echo "long-line: $quiet_seconds s at 800 ms with only keep-alives: no toast, the same signalling connections"
echo "long-line: $entries of $entries classroom entries at 400 ms +-100 (close and enter again: ${entry_times[*]} s); $((SECONDS - started_at)) s for the lesson"
echo "long-line: the recording's upload at 400 ms +-100: $upload_text (the 下课 seen within 0.2 s; for information)"
