#!/usr/bin/env bash
# tests/NetFaults/lossy-voice.sh BUILD_DIR
# The lesson's voice on a phone's line: the student's phone and the teacher's tablet as two
# `kvr` processes, each in a network namespace of its own with the desktop's sound (--sound)
# on a PulseAudio server of its own, the sandbox in a third namespace. Each device's
# microphone hears a tone played on its server (the student's 440 Hz, the teacher's 660 Hz)
# in a sound card's small blocks, its speakers a null sink that is recorded. Each device's link runs through vde2's hub and
# wirefilter:
#   1. 150 ms +-40 each way (the classroom entered on it), then for the class 3% of the
#      packets lost in bursts of 3;
#   2. 200 ms +-200 each way with the packets' order not kept (a line that reorders).
# On both lines, both ways, the other side's tone is heard in 99% of the seconds (a second
# counts when 90 of its 100 10 ms windows are loud). On the lossy line a second may go
# unheard only for a run of more than 8 frames (160 ms) that the line lost in a row, as the
# listener's engine lists them: its bursts are of 3 on average, so now and then a much
# longer one comes, and no call fills that much with a voice it never heard. Not where a
# host dropped datagrams itself, nor for a second quieter than the longest run leaves it.
# Everything runs in a network,
# process and mount namespace of the test's own. Needs root, unshare, nsenter, ip, vde2 and
# PulseAudio; exits 77 (skipped) where PulseAudio is missing.
set -uo pipefail

build="$(cd "${1:?usage: lossy-voice.sh BUILD_DIR}" && pwd)"
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"

if [[ -z "${KVR_LOSSY_VOICE_INSIDE:-}" ]]; then
    for tool in pulseaudio pactl parecord od awk; do
        command -v "$tool" >/dev/null 2>&1 || { echo "lossy-voice: $tool is missing: skipped"; exit 77; }
    done
    source "$source_dir/tests/NetFaults/line-lib.sh"
    line_require lossy-voice
    line_contain KVR_LOSSY_VOICE_INSIDE "$0" "$@"
fi

source "$source_dir/tests/TwoDevices/lesson-lib.sh"
source "$source_dir/tests/NetFaults/line-lib.sh"
lesson_setup lossy-voice
lesson_fail_files=(student.out teacher.out student.err teacher.err)
lesson_fail_lines=25
phase_seconds="${KVR_LOSSY_VOICE_PHASE_SECONDS:-16}"
# Past a change of the line, the buffers' depth settles before seconds are counted.
settle_seconds=3
lesson_on_exit() { line_stop; }
lesson_on_fail() { line_show_logs; }
line_setup kv 87 150+40

# Each device's sound: a tone for its microphone, recorded speakers.
declare -A pulse tone=([student]=440 [teacher]=660)
for h in student teacher; do
    lesson_start_pulse "$h" "${tone[$h]}" || { echo "lossy-voice: pulseaudio did not start: skipped"; exit 77; }
    pulse[$h]="$pulse_dir"
    pactl --server="unix:$pulse_dir/native" set-default-source kvr_mic.monitor || fail "no microphone for the $h"
    pactl --server="unix:$pulse_dir/native" set-default-sink kvr_quiet || fail "no speakers for the $h"
    # Written as it is heard (a short latency), so its length tells where the recording is.
    parecord --server="unix:$pulse_dir/native" -d kvr_quiet.monitor --raw --format=s16le --rate=16000 \
        --channels=1 --latency-msec=20 "$out/$h.heard.raw" 2>"$out/$h.parecord.err" &
    lesson_pids+=("$!")
done
# mark_windows PHASE SIDE [SECONDS]: the 10 ms window each recording is at now, SECONDS on,
# as the phase's SIDE (from, to). The recordings begin when their streams do, later than
# their processes, so a phase is placed by the recordings' own length, not by the clock.
declare -A windows_at
mark_windows() {
    local h size
    for h in student teacher; do
        size="$(stat -c %s "$out/$h.heard.raw" 2>/dev/null || echo 0)"
        windows_at[$h.$1.$2]=$((size / 320 + ${3:-0} * 100))
    done
}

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
            line_filter "lostburst 3" "loss 3"
            mark_windows lossy from "$settle_seconds"
            phase_from[lossy]="$(awk -v t="$EPOCHREALTIME" -v s="$settle_seconds" 'BEGIN { printf "%.2f", t + s }')"
            phase=lossy
        fi
        ;;
    lossy)
        if awk -v t="$EPOCHREALTIME" -v f="${phase_from[lossy]}" -v n="$phase_seconds" 'BEGIN { exit !(t >= f + n) }'; then
            phase_to[lossy]="$EPOCHREALTIME"
            mark_windows lossy to
            line_filter "loss 0" "delay 200+200" "fifo 0"
            mark_windows reorder from "$settle_seconds"
            phase_from[reorder]="$(awk -v t="$EPOCHREALTIME" -v s="$settle_seconds" 'BEGIN { printf "%.2f", t + s }')"
            phase=reorder
        fi
        ;;
    reorder)
        if awk -v t="$EPOCHREALTIME" -v f="${phase_from[reorder]}" -v n="$phase_seconds" 'BEGIN { exit !(t >= f + n) }'; then
            phase_to[reorder]="$EPOCHREALTIME"
            mark_windows reorder to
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

# The UDP datagrams each host dropped itself (not the line's loss).
host_drops=0
host_drop_text=""
for h in student teacher sandbox; do
    n="$(in_ns "$h" awk '$1 == "Udp:" { if (!seen++) { for (i = 2; i <= NF; i++) key[i] = $i; next }
        for (i = 2; i <= NF; i++) if (key[i] ~ /^(InErrors|RcvbufErrors|SndbufErrors)$/) s += $i }
        END { print s + 0 }' /proc/net/snmp)"
    host_drops=$((host_drops + n))
    host_drop_text+="${host_drop_text:+, }$h $n"
done
echo "lossy-voice: UDP datagrams the hosts dropped themselves: $host_drop_text"

# heard LISTENER PHASE: the seconds of the phase in which the listener heard the other's tone.
failed=""
for h in teacher student; do
    other=student
    [[ "$h" == student ]] && other=teacher
    [[ -s "$out/$h.heard.raw" ]] || fail "the $h's speakers were not recorded: $(cat "$out/$h.parecord.err")"
    voice_lines="$(grep -h "^media engine: voice of member" "$out/$h.err")"
    [[ -n "$voice_lines" ]] || fail "the $h's engine did not count the $other's voice"
    sed "s/^/lossy-voice: the $h's /" <<<"$voice_lines"
    # The runs of more than 8 frames the line lost, over all the member's streams, and the
    # longest of them.
    read -r outages longest_outage < <(sed -n 's/.*runs longer than the concealment reaches (frames): //p' <<<"$voice_lines" |
        tr ',' '\n' | awk '$1 + 0 > 8 { n++; if ($1 + 0 > m) m = $1 + 0 } END { print n + 0, m + 0 }')
    # A run is the line's only where no host's own network stack dropped a datagram (a
    # socket not read in time, a send that failed): those look the same to the listener.
    if ((outages > 0 && host_drops > 0)); then
        echo "lossy-voice: the hosts dropped $host_drops datagrams themselves ($host_drop_text): the $h's $outages runs are not excused"
        outages=0
    fi
    for p in lossy reorder; do
        from="${windows_at[$h.$p.from]}"
        to="${windows_at[$h.$p.to]}"
        read -r heard seconds least < <(lesson_seconds_heard "$out/$h.heard.raw" "$from" "$to")
        # The reordering line loses nothing, so nothing is excused there.
        excused=0
        [[ "$p" == lossy ]] && excused="$outages"
        ((excused > seconds)) && excused="$seconds"
        # A run of N frames leaves at most N turns (2N windows) unheard: a quieter second
        # was a hole of the client's own.
        if ((excused > 0 && heard < seconds && least < 100 - 2 * longest_outage - 4)); then
            echo "lossy-voice: the $h's quietest second ($least of 100 windows) is more than a run of $longest_outage frames leaves unheard"
            excused=0
        fi
        echo "lossy-voice: on the $p line the $h heard the $other's tone in $heard of $seconds seconds (the quietest $least of 100 windows; $excused excused)"
        ((seconds >= phase_seconds - 1)) || fail "the $h's recording holds $seconds s of the $p line"
        (((heard + excused) * 100 >= seconds * 99)) || failed+=" $h/$p"
    done
done
[[ -z "$failed" ]] || fail "the tone was not heard in enough of the seconds:$failed"
echo "lossy-voice: both sides heard each other on the lossy and the reordering line"
