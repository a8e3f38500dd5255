#!/usr/bin/env bash
# tests/NetFaults/net-faults.sh BUILD_DIR
# The live lesson of the two-device test on a bad network: the student's phone and the
# teacher's tablet as two `kvr` processes against one sandbox, all inside a network
# namespace of this test's own (loopback only), where the kernel's packet filter drops
# packets where they arrive, so the sender's TCP is told nothing, as on a real network:
#   1. the student's signalling connection alone, both ways, for good (a router that forgot
#      it): the student notices, comes back on the teacher's page and sees the stroke
#      drawn after its return, and the teacher hears the student leave and return;
#   2. a fifth of every packet for a while: the lesson goes on (the page turn arrives).
# Needs root and unshare (CI has both); it fails saying why where it cannot start.
set -uo pipefail

build="$(cd "${1:?usage: net-faults.sh BUILD_DIR}" && pwd)"
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"

if [[ -z "${KVR_NET_FAULTS_INSIDE:-}" ]]; then
    [[ "$(id -u)" == 0 ]] || { echo "net-faults: needs root for a network namespace and its packet filter" >&2; exit 1; }
    command -v unshare >/dev/null || { echo "net-faults: unshare is missing (util-linux)" >&2; exit 1; }
    command -v nft >/dev/null || { echo "net-faults: nft is missing (nftables)" >&2; exit 1; }
    command -v ip >/dev/null || { echo "net-faults: ip is missing (iproute2)" >&2; exit 1; }
    KVR_NET_FAULTS_INSIDE=1 exec unshare --net -- bash "$0" "$@"
    echo "net-faults: cannot enter a network namespace of its own" >&2
    exit 1
fi

ip link set lo up || { echo "net-faults: cannot bring up the namespace's loopback" >&2; exit 1; }
nft add table inet kvrfaults && nft add chain inet kvrfaults input '{ type filter hook input priority 0; }' ||
    { echo "net-faults: the packet filter takes no rules here" >&2; exit 1; }

out="${KVR_TEST_OUTPUT:-$build/test-output}/net-faults"
rm -rf "$out"
mkdir -p "$out/share"
export KVR_RUN_ROOT="$out/run"
share="$out/share"
student_account="40001_4_640001"
teacher_account="10001_1_610001"

cat >"$out/student.steps" <<STEPS
wait-member $teacher_account
mark in
wait-page-of $share/teacher-page
wait-strokes 1
mark back
wait-page-of $share/teacher-page-lossy
mark lossy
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
sleep 8
finish
STEPS

deadline=$((SECONDS + ${KVR_NET_FAULTS_SECONDS:-200}))
set -m

fail() {
    echo "net-faults: $*" >&2
    nft list ruleset >&2
    for f in student.out teacher.out; do
        [[ -f "$out/$f" ]] && { echo "---- $f" >&2; tail -n 40 "$out/$f" >&2; }
    done
    exit 1
}

"$source_dir/scripts/run" "$build" --headless --lesson-script "$out/student.steps" >"$out/student.out" 2>"$out/student.err" &
student_pid=$!
stop_group() {
    local pid="$1" i
    [[ -n "$pid" ]] || return 0
    kill -TERM -- "-$pid" 2>/dev/null || return 0
    for ((i = 0; i < 50; i++)); do
        kill -0 -- "-$pid" 2>/dev/null || return 0
        sleep 0.1
    done
    kill -KILL -- "-$pid" 2>/dev/null || true
}
cleanup() {
    stop_group "${teacher_pid:-}"
    stop_group "$student_pid"
    wait 2>/dev/null || true
}
trap cleanup EXIT
trap 'exit 1' INT TERM

until [[ -f "$KVR_RUN_ROOT/live" ]]; do
    sleep 0.2
    kill -0 "$student_pid" 2>/dev/null || fail "the student's run ended before its sandbox listened"
    ((SECONDS < deadline)) || fail "no sandbox"
done
read -r _ run_dir <"$KVR_RUN_ROOT/live"
until [[ -f "$run_dir/client.json" ]]; do
    sleep 0.2
    ((SECONDS < deadline)) || fail "the sandbox wrote no client settings"
done
relay_port="$(grep -o 'ws://127\.0\.0\.1:[0-9]*' "$run_dir/client.json" | head -n 1 | sed 's/.*://')"
[[ -n "$relay_port" ]] || fail "no signalling relay in the client settings"

"$source_dir/scripts/run" "$build" --headless --account teacher --lesson-script "$out/teacher.steps" \
    >"$out/teacher.out" 2>"$out/teacher.err" &
teacher_pid=$!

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
    ((SECONDS < deadline)) || fail "the lesson did not end in time (phase $phase; student: $(tail -n 1 "$out/student.out" 2>/dev/null); teacher: $(tail -n 1 "$out/teacher.out" 2>/dev/null))"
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
        if grep -q "^标记: lossy" "$out/student.out" 2>/dev/null; then
            lossy_after=$((SECONDS - lossy_at))
            nft flush chain inet kvrfaults input
            phase=clean
        fi
        ;;
    esac
    if ! kill -0 "$teacher_pid" 2>/dev/null && [[ ! -f "$share/teacher-done" ]]; then
        wait "$teacher_pid"
        teacher_status=$?
        touch "$share/teacher-done"
    fi
    sleep 0.2
done
wait "$student_pid"
student_status=$?
if [[ ! -f "$share/teacher-done" ]]; then
    while kill -0 "$teacher_pid" 2>/dev/null; do
        ((SECONDS < deadline)) || fail "the teacher's process did not end in time"
        sleep 0.2
    done
    wait "$teacher_pid"
    teacher_status=$?
fi

[[ "$phase" == clean ]] || fail "the lesson ended in phase $phase"
[[ "${teacher_status:-1}" == 0 ]] || fail "the teacher's process ended with ${teacher_status:-?}"
[[ "$student_status" == 0 ]] || fail "the student's process ended with $student_status"
# Noticed within about 15 s, then the reconnect, the rejoin and the page asked for.
((back_after <= 40)) || fail "the student was back on the teacher's page only $back_after s after its connection went silent"
student_page="$(grep "^课堂页:" "$out/student.out" | tail -n 1)"
teacher_page="$(grep "^课堂页:" "$out/teacher.out" | tail -n 1)"
[[ -n "$student_page" && "$student_page" == "$teacher_page" ]] || fail "pages differ: $student_page / $teacher_page"
echo "net-faults: a silent connection was noticed and left behind (back on the teacher's page $back_after s after the cut); the page turned under 20% loss reached the student in $lossy_after s"
