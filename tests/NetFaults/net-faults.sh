#!/usr/bin/env bash
# tests/NetFaults/net-faults.sh BUILD_DIR
# The live lesson of the two-device test on a bad network: the student's phone and the
# teacher's tablet as two `kvr` processes against one sandbox, all inside a network
# namespace of this test's own (loopback only), where the kernel's packet filter drops
# packets where they arrive, so the sender's TCP is told nothing, as on a real network:
#   1. the student's signalling connection alone, both ways, for good (a router that forgot
#      it): the student notices, comes back on the teacher's page and sees the stroke
#      drawn after its return, and the teacher hears the student leave and return;
#   2. a fifth of every packet for 15 s: the lesson goes on (the page turn and the strokes
#      drawn meanwhile reach the student) and neither device is told its network is gone;
#   3. every packet of the student for 15 s, new connections too: the student is told its
#      network is gone within about 10 s, and after the cut comes back on the page the
#      teacher turned to meanwhile and sees the stroke drawn after its return.
# Both runs print each toast they show ("提示: ..."), which the checks read. Needs root,
# unshare and setpriv (CI has them); it fails saying why where it cannot start.
set -uo pipefail

build="$(cd "${1:?usage: net-faults.sh BUILD_DIR}" && pwd)"
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"

if [[ -z "${KVR_NET_FAULTS_INSIDE:-}" ]]; then
    [[ "$(id -u)" == 0 ]] || { echo "net-faults: needs root for a network namespace and its packet filter" >&2; exit 1; }
    command -v unshare >/dev/null || { echo "net-faults: unshare is missing (util-linux)" >&2; exit 1; }
    command -v setpriv >/dev/null || { echo "net-faults: setpriv is missing (util-linux)" >&2; exit 1; }
    command -v nft >/dev/null || { echo "net-faults: nft is missing (nftables)" >&2; exit 1; }
    command -v ip >/dev/null || { echo "net-faults: ip is missing (iproute2)" >&2; exit 1; }
    KVR_NET_FAULTS_INSIDE=1 exec unshare --net -- bash "$0" "$@"
    echo "net-faults: cannot enter a network namespace of its own" >&2
    exit 1
fi

source "$source_dir/tests/TwoDevices/lesson-lib.sh"
# The teacher's process runs under a group of its own; every connection it takes part in
# is marked, so a cut of "everything but the teacher" drops the student's connections,
# old and new, and nothing of the teacher's (the sandbox opens no connections itself).
teacher_group=47211
lesson_teacher_filter net-faults kvrfaults "$teacher_group"
lesson_setup net-faults
lesson_on_fail() { nft list ruleset >&2; }

cat >"$out/student.steps" <<STEPS
wait-member $teacher_account
mark in
wait-page-of $share/teacher-page
wait-strokes 1
mark back
wait-page-of $share/teacher-page-lossy
mark lossy
wait-strokes 3
mark lossy-strokes
wait-page-of $share/teacher-page-cut
mark returned
wait-strokes 1
mark drawn
wait-ended
wait-file $share/teacher-done
STEPS
cat >"$out/teacher.steps" <<STEPS
wait-member $student_account
start
wait-file $share/cut
next-page
note-page $share/teacher-page
wait-gone $student_account
wait-member $student_account
draw
mark back
wait-file $share/lossy
next-page
note-page $share/teacher-page-lossy
draw
sleep 3
draw
sleep 3
draw
wait-file $share/cut-all
next-page
note-page $share/teacher-page-cut
wait-file $share/student-back
draw
wait-file $share/student-drawn
finish
STEPS

deadline=$((SECONDS + ${KVR_NET_FAULTS_SECONDS:-200}))

lesson_run student "${run[@]}" --lesson-script "$out/student.steps"
lesson_wait_sandbox
relay_port="$(grep -o 'ws://127\.0\.0\.1:[0-9]*' "$run_dir/client.json" | head -n 1 | sed 's/.*://')"
[[ -n "$relay_port" ]] || fail "no signalling relay in the client settings"

lesson_run teacher setpriv --regid "$teacher_group" --clear-groups \
    "${run[@]}" --account teacher --lesson-script "$out/teacher.steps"

# The student's signalling connection: its own port, of the student's kvr process.
student_port() {
    local pid
    for pid in $(pgrep -g "$student_pid" -x kvr); do
        ss -tnpH state established "( dport = :$relay_port )" 2>/dev/null | grep "pid=$pid," |
            awk '{ n = split($3, a, ":"); print a[n] }' | head -n 1
    done
}

phase=in
while kill -0 "$student_pid" 2>/dev/null; do
    ((SECONDS < deadline)) || fail "the lesson did not end in time (phase $phase; $(lesson_last_lines))"
    case "$phase" in
    in)
        if grep -q "^标记: in" "$out/student.out" 2>/dev/null; then
            port="$(student_port)"
            [[ -n "$port" ]] || fail "the student's signalling connection is not to be found"
            nft add rule inet kvrfaults input tcp sport "$port" tcp dport "$relay_port" drop
            nft add rule inet kvrfaults input tcp sport "$relay_port" tcp dport "$port" drop
            cut_at=$SECONDS
            touch "$share/cut"
            phase=silent
        fi
        ;;
    silent)
        if grep -q "^标记: back" "$out/student.out" 2>/dev/null; then
            back_after=$((SECONDS - cut_at))
            nft add rule inet kvrfaults input numgen random mod 100 '<' 20 drop
            lossy_at=$SECONDS
            touch "$share/lossy"
            phase=lossy
        fi
        ;;
    lossy)
        # 20% loss held 15 s while the teacher turns the page and draws.
        if ((SECONDS - lossy_at >= 15)) && grep -q "^标记: lossy-strokes" "$out/student.out" 2>/dev/null; then
            grep -q "^标记: lossy" "$out/student.out" || fail "the page turned under loss did not reach the student"
            nft flush chain inet kvrfaults input
            lossy_for=$((SECONDS - lossy_at))
            # Every packet of the student, both ways, new connections too.
            nft add rule inet kvrfaults input ct mark != 2 drop
            student_lines_before_cut="$(wc -l <"$out/student.out")"
            teacher_toasts_before_cut="$(grep -c "^提示: 您的网络已经断开" "$out/teacher.out")"
            student_toasts_before_cut="$(grep -c "^提示: 您的网络已经断开" "$out/student.out")"
            cut_all_at=$SECONDS
            touch "$share/cut-all"
            phase=cut
        fi
        ;;
    cut)
        if [[ -z "${told_after:-}" ]] && awk -v n="$student_lines_before_cut" \
            'NR > n && /^提示: 您的网络已经断开/ { found = 1 } END { exit !found }' "$out/student.out"; then
            told_after=$((SECONDS - cut_all_at))
        fi
        if ((SECONDS - cut_all_at >= 15)); then
            nft flush chain inet kvrfaults input
            returned_at=$SECONDS
            phase=returned
        fi
        ;;
    returned)
        if grep -q "^标记: returned" "$out/student.out" 2>/dev/null; then
            returned_after=$((SECONDS - returned_at))
            touch "$share/student-back"
            phase=drawn
        fi
        ;;
    drawn)
        if grep -q "^标记: drawn" "$out/student.out" 2>/dev/null; then
            touch "$share/student-drawn"
            phase=clean
        fi
        ;;
    esac
    lesson_note_teacher_end
    sleep 0.2
done
lesson_collect

[[ "$phase" == clean ]] || fail "the lesson ended in phase $phase"
lesson_check_statuses
# Noticed within about 15 s, then the reconnect, the rejoin and the page asked for.
((back_after <= 40)) || fail "the student was back on the teacher's page only $back_after s after its connection went silent"
# Under 20% loss neither device was told its network is gone.
((student_toasts_before_cut == 0)) || fail "the student was told 您的网络已经断开 $student_toasts_before_cut times before its network was cut"
((teacher_toasts_before_cut == 0)) || fail "the teacher was told 您的网络已经断开 $teacher_toasts_before_cut times under loss"
# The full cut is told within about 10 s; the teacher, never cut, is told nothing.
[[ -n "${told_after:-}" ]] || fail "the student was not told 您的网络已经断开 during the 15 s its network was cut"
((told_after <= 12)) || fail "the student was told its network is gone only $told_after s into the cut"
grep -q "^提示: 您的网络已经断开" "$out/teacher.out" && fail "the teacher, never cut, was told 您的网络已经断开"
((returned_after <= 25)) || fail "the student was back on the teacher's page only $returned_after s after its network came back"
lesson_check_same_page
echo "net-faults: a silent connection was noticed and left behind (back on the teacher's page $back_after s after the cut); the lesson went on under 20% loss for $lossy_for s with no false alarm; a full cut was told after $told_after s and the student was back $returned_after s after it ended"
