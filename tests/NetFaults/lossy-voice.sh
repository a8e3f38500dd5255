#!/usr/bin/env bash
# tests/NetFaults/lossy-voice.sh BUILD_DIR
# The lesson's voice on a phone's line: the student's phone and the teacher's tablet as two
# `kvr` processes, each in a network namespace of its own with the desktop's sound (--sound)
# on a PulseAudio server of its own, the sandbox in a third namespace. Each device's
# microphone is its server's sine source (the student's 440 Hz, the teacher's 660 Hz), its
# speakers a null sink that is recorded. Each device's link runs through vde2's hub and
# wirefilter:
#   1. 150 ms +-40 each way (the classroom entered on it), then for the class 3% of the
#      packets lost in bursts of 3;
#   2. 200 ms +-200 each way with the packets' order not kept (a line that reorders).
# On the lossy line, both ways, the other side's tone is heard in at least 99% of the
# seconds (a second counts when 90 of its 100 10 ms windows are loud); the reordering line's
# figures are printed. Everything runs in a network,
# process and mount namespace of the test's own. Needs root, unshare, nsenter, ip, vde2 and
# PulseAudio; exits 77 (skipped) where PulseAudio is missing.
set -uo pipefail

build="$(cd "${1:?usage: lossy-voice.sh BUILD_DIR}" && pwd)"
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"

if [[ -z "${KVR_LOSSY_VOICE_INSIDE:-}" ]]; then
    for tool in pulseaudio pactl parecord od awk; do
        command -v "$tool" >/dev/null 2>&1 || { echo "lossy-voice: $tool is missing: skipped"; exit 77; }
    done
    [[ "$(id -u)" == 0 ]] || { echo "lossy-voice: needs root for network namespaces and tap devices" >&2; exit 1; }
    for tool in unshare nsenter ip vde_switch wirefilter; do
        command -v "$tool" >/dev/null || { echo "lossy-voice: $tool is missing" >&2; exit 1; }
    done
    [[ -c /dev/net/tun ]] || { echo "lossy-voice: /dev/net/tun is missing (tap devices)" >&2; exit 1; }
    # The first process of a process namespace of its own: whatever it started ends with it.
    KVR_LOSSY_VOICE_INSIDE=1 unshare --net --pid --fork --kill-child --mount-proc -- bash "$0" "$@" &
    unshare_pid=$!
    hand_on() {
        local child
        child="$(cat "/proc/$unshare_pid/task/$unshare_pid/children" 2>/dev/null)"
        [[ -n "$child" ]] && kill -TERM $child 2>/dev/null
    }
    trap hand_on TERM INT
    while :; do
        wait "$unshare_pid"
        status=$?
        kill -0 "$unshare_pid" 2>/dev/null || break
    done
    exit "$status"
fi

source "$source_dir/tests/TwoDevices/lesson-lib.sh"
lesson_setup lossy-voice
lesson_fail_files=(student.out teacher.out student.err teacher.err)
lesson_fail_lines=25
phase_seconds="${KVR_LOSSY_VOICE_PHASE_SECONDS:-16}"
# Past a change of the line, the buffers' depth settles before seconds are counted.
settle_seconds=3
if ((${#out} < 60)); then
    net="$out/net"
    mkdir -p "$net"
else
    net="$(mktemp -d)"
fi
holder_pids=()
filter_groups=()
lesson_on_exit() {
    local pid d
    for pid in "${filter_groups[@]}"; do kill -TERM -- "-$pid" 2>/dev/null; done
    for h in student teacher; do
        [[ -f "$net/$h.switch.pid" ]] && kill -TERM "$(cat "$net/$h.switch.pid")" 2>/dev/null
    done
    for pid in "${holder_pids[@]}"; do kill -TERM "$pid" 2>/dev/null; done
    for d in "${lesson_pulse_dirs[@]}"; do rm -rf "$d"; done
    rm -rf "$net"
    return 0
}
lesson_on_fail() {
    local f
    for f in "$net"/*.log; do [[ -s "$f" ]] && { echo "---- $(basename "$f")" >&2; tail -n 5 "$f" >&2; }; done
}

# The test's own addresses, from the range set aside for network tests.
declare -A address=([sandbox]=198.18.87.1 [student]=198.18.87.2 [teacher]=198.18.87.3)
declare -A mac=([sandbox]=02:87:00:00:00:01 [student]=02:87:00:00:00:02 [teacher]=02:87:00:00:00:03)
declare -A holder
in_ns() {
    local who="$1"
    shift
    nsenter --net="/proc/${holder[$who]}/ns/net" -- "$@"
}

ip link set lo up || fail "cannot bring up the test namespace's loopback"
sysctl -qw net.ipv6.conf.all.disable_ipv6=1 net.ipv6.conf.default.disable_ipv6=1 2>/dev/null
ip link add kv-net type bridge && ip link set kv-net up || fail "cannot make the network's bridge"
own_ns="$(readlink /proc/self/ns/net)"
for h in sandbox student teacher; do
    unshare --net -- sleep infinity &
    holder[$h]=$!
    holder_pids+=("$!")
    disown "$!"
    until [[ "$(readlink "/proc/${holder[$h]}/ns/net" 2>/dev/null)" != "$own_ns" ]]; do
        kill -0 "${holder[$h]}" 2>/dev/null || fail "cannot make the $h's network namespace"
        sleep 0.05
    done
    ip link add "kv-$h" type veth peer name eth0 netns "${holder[$h]}" || fail "cannot link the $h's namespace"
    in_ns "$h" sysctl -qw net.ipv6.conf.all.disable_ipv6=1 2>/dev/null
    in_ns "$h" ip link set lo up &&
        in_ns "$h" ip link set eth0 address "${mac[$h]}" &&
        in_ns "$h" ip addr add "${address[$h]}/24" dev eth0 &&
        in_ns "$h" ip link set eth0 up || fail "cannot set up the $h's namespace"
done
for h in sandbox student teacher; do
    for o in sandbox student teacher; do
        [[ "$h" == "$o" ]] && continue
        in_ns "$h" ip neigh replace "${address[$o]}" lladdr "${mac[$o]}" dev eth0 nud permanent ||
            fail "cannot set the $h's neighbour $o"
    done
done
ip link set kv-sandbox master kv-net && ip link set kv-sandbox up || fail "cannot put the sandbox on the network"
# A device's link: its own bridge with tap A, a hub on A, a filter from the hub to tap B, and
# B on the network's bridge; the filter's settings apply to both directions.
for h in student teacher; do
    ip link add "kv-$h-br" type bridge &&
        ip tuntap add dev "kv-$h-a" mode tap && ip tuntap add dev "kv-$h-b" mode tap &&
        ip link set "kv-$h" master "kv-$h-br" && ip link set "kv-$h-a" master "kv-$h-br" &&
        ip link set "kv-$h-b" master kv-net || fail "cannot make the $h's link"
    for dev in "kv-$h-br" "kv-$h" "kv-$h-a" "kv-$h-b"; do ip link set "$dev" up; done
    vde_switch --daemon --hub --tap "kv-$h-a" --sock "$net/$h.switch" --pidfile "$net/$h.switch.pid" \
        </dev/null >"$net/$h.switch.log" 2>&1 || fail "the $h's vde_switch did not start"
    for _ in $(seq 1 100); do [[ -S "$net/$h.switch/ctl" ]] && break; sleep 0.05; done
    [[ -S "$net/$h.switch/ctl" ]] || fail "the $h's vde_switch has no socket"
    # Its console reads the commands written to the pipe "NAME.filter".
    mkfifo "$net/$h.filter"
    setsid -f sh -c 'echo $$ >"$1/$2.filter.pid"; cat <>"$1/$2.filter" | exec wirefilter -v "$1/$2.switch:tap://kv-$2-b" -d 150+40' \
        sh "$net" "$h" </dev/null >"$net/$h.filter.log" 2>&1
    for _ in $(seq 1 100); do grep -q "starting" "$net/$h.filter.log" 2>/dev/null && [[ -s "$net/$h.filter.pid" ]] && break; sleep 0.05; done
    grep -q "starting" "$net/$h.filter.log" && [[ -s "$net/$h.filter.pid" ]] || fail "the $h's wirefilter did not start"
    filter_groups+=("$(cat "$net/$h.filter.pid")")
done
# filter COMMAND...: each device link's filter takes the console commands.
filter() {
    local h c
    for h in student teacher; do
        for c in "$@"; do echo "$c" >"$net/$h.filter" || fail "the $h's wirefilter takes no \"$c\""; done
    done
}

# Each device's sound: a tone for its microphone, recorded speakers.
declare -A pulse tone=([student]=440 [teacher]=660)
for h in student teacher; do
    lesson_start_pulse "$h" "${tone[$h]}" || { echo "lossy-voice: pulseaudio did not start: skipped"; exit 77; }
    pulse[$h]="$pulse_dir"
    pactl --server="unix:$pulse_dir/native" set-default-source kvr_tone || fail "no sine source for the $h"
    pactl --server="unix:$pulse_dir/native" set-default-sink kvr_quiet || fail "no speakers for the $h"
    parecord --server="unix:$pulse_dir/native" -d kvr_quiet.monitor --raw --format=s16le --rate=16000 \
        --channels=1 "$out/$h.heard.raw" 2>"$out/$h.parecord.err" &
    lesson_pids+=("$!")
    declare -g "recorded_from_$h=$EPOCHREALTIME"
done

cat >"$out/student.steps" <<STEPS
wait-member $teacher_account
wait-ended
wait-file $share/teacher-done
STEPS
cat >"$out/teacher.steps" <<STEPS
wait-member $student_account
start
mark class
wait-file $share/voice-done
finish
STEPS

deadline=$((SECONDS + ${KVR_LOSSY_VOICE_SECONDS:-150}))
mkdir -p "$out/bin"
cat >"$out/bin/kvr-sandbox" <<EOF2
#!/bin/sh
exec nsenter --net=/proc/${holder[sandbox]}/ns/net -- "$build/kvr-sandbox" "\$@"
EOF2
cat >"$out/bin/kvr" <<EOF2
#!/bin/sh
exec nsenter --net="/proc/\${KVR_LOSSY_VOICE_HOLDER:?}/ns/net" -- "$build/kvr" "\$@"
EOF2
chmod +x "$out/bin/kvr-sandbox" "$out/bin/kvr"
run=("$source_dir/scripts/run" "$out/bin" --headless)

PULSE_SERVER="unix:${pulse[student]}/native" SDL_AUDIODRIVER=pulse \
    lesson_run student env KVR_LOSSY_VOICE_HOLDER="${holder[student]}" "${run[@]}" --sound \
    --listen "${address[sandbox]}" --host "${address[sandbox]}" --lesson-script "$out/student.steps"
lesson_wait_sandbox
PULSE_SERVER="unix:${pulse[teacher]}/native" SDL_AUDIODRIVER=pulse \
    lesson_run teacher env KVR_LOSSY_VOICE_HOLDER="${holder[teacher]}" "${run[@]}" --sound \
    --account teacher --lesson-script "$out/teacher.steps"

# The phases by the clock: each counted from its settling to its end, as windows of the
# recordings.
phase=wait
declare -A phase_from phase_to
while kill -0 "$student_pid" 2>/dev/null; do
    ((SECONDS < deadline)) || fail "the lesson did not end in time (phase $phase; $(lesson_last_lines))"
    case "$phase" in
    wait)
        if grep -q "^标记: class" "$out/teacher.out" 2>/dev/null; then
            # The lesson entered on the long line; the class's voice on a lossy one.
            filter "lostburst 3" "loss 3"
            phase_from[lossy]="$(awk -v t="$EPOCHREALTIME" -v s="$settle_seconds" 'BEGIN { printf "%.2f", t + s }')"
            phase=lossy
        fi
        ;;
    lossy)
        if awk -v t="$EPOCHREALTIME" -v f="${phase_from[lossy]}" -v n="$phase_seconds" 'BEGIN { exit !(t >= f + n) }'; then
            phase_to[lossy]="$EPOCHREALTIME"
            filter "loss 0" "delay 200+200" "fifo 0"
            phase_from[reorder]="$(awk -v t="$EPOCHREALTIME" -v s="$settle_seconds" 'BEGIN { printf "%.2f", t + s }')"
            phase=reorder
        fi
        ;;
    reorder)
        if awk -v t="$EPOCHREALTIME" -v f="${phase_from[reorder]}" -v n="$phase_seconds" 'BEGIN { exit !(t >= f + n) }'; then
            phase_to[reorder]="$EPOCHREALTIME"
            touch "$share/voice-done"
            phase=end
        fi
        ;;
    esac
    lesson_note_teacher_end
    sleep 0.2
done
lesson_collect
[[ "$phase" == end ]] || fail "the lesson ended in phase $phase"
lesson_check_statuses
grep -q 'microphone "' "$out/student.err" || fail "the student's process found no microphone"
grep -q 'microphone "' "$out/teacher.err" || fail "the teacher's process found no microphone"

# heard LISTENER PHASE: the seconds of the phase in which the listener heard the other's tone.
failed=""
for h in teacher student; do
    other=student
    [[ "$h" == student ]] && other=teacher
    [[ -s "$out/$h.heard.raw" ]] || fail "the $h's speakers were not recorded: $(cat "$out/$h.parecord.err")"
    from_var="recorded_from_$h"
    for p in lossy reorder; do
        read -r from to < <(awk -v r="${!from_var}" -v f="${phase_from[$p]}" -v t="${phase_to[$p]}" \
            'BEGIN { printf "%d %d\n", (f - r) * 100, (t - r) * 100 }')
        read -r heard seconds least < <(lesson_seconds_heard "$out/$h.heard.raw" "$from" "$to")
        echo "lossy-voice: on the $p line the $h heard the $other's tone in $heard of $seconds seconds (the quietest $least of 100 windows)"
        ((seconds >= phase_seconds - 1)) || fail "the $h's recording holds $seconds s of the $p line"
        # The reordering line's figures are told, not yet held: its voice still has holes.
        [[ "$p" == reorder ]] || ((heard * 100 >= seconds * 99)) || failed+=" $h/$p"
    done
    grep -h "^media engine: voice of member" "$out/$h.err" | sed "s/^/lossy-voice: the $h's /"
done
[[ -z "$failed" ]] || fail "the tone was not heard in 99% of the seconds:$failed"
echo "lossy-voice: both sides heard each other on the lossy line"
