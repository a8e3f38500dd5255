#!/usr/bin/env bash
# tests/TwoDevices/lesson-clock-set.sh BUILD_DIR
# A lesson between two `kvr` processes (the student's phone and the teacher's tablet, as in
# lesson-two-devices.sh) in which the tablet's wall clock is set one hour forward after the
# class has started, as the network sets a device's time; its monotonic clock and the
# sandbox keep true time. The teacher then draws, chats, finishes and opens the replay.
# Checked from the outside: the stroke in the tablet's record is where the lesson's voice
# has it (not an hour on), the teacher's replay plays to it, and the chat line sent after
# the setting carries the tablet's set time (so the clock did move inside `kvr`).
set -uo pipefail

build="$(cd "${1:?usage: lesson-clock-set.sh BUILD_DIR}" && pwd)"
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
source "$source_dir/tests/TwoDevices/lesson-lib.sh"
lesson_setup lesson-clock-set
course="CR1004"
jump_seconds=3600
after_text="拨钟之后画的一笔"

# Debian's libfaketime sets the tablet's wall clock (scripts/install-deps installs it).
faketime_lib="${KVR_LIBFAKETIME:-}"
if [[ -z "$faketime_lib" ]]; then
    for f in /usr/lib/*/faketime/libfaketime.so.1 /usr/lib/faketime/libfaketime.so.1; do
        [[ -f "$f" ]] && { faketime_lib="$f"; break; }
    done
fi
[[ -n "$faketime_lib" && -f "$faketime_lib" ]] || fail "libfaketime is not installed (scripts/install-deps)"

cat >"$out/student.steps" <<STEPS
wait-member $teacher_account
wait-ended
wait-file $share/teacher-done
STEPS
cat >"$out/teacher.steps" <<STEPS
wait-member $student_account
start
mark started
wait-file $share/clock-set
# The faked clock is read again each second.
sleep 2
draw
chat $after_text
sleep 3
finish
replay
STEPS

deadline=$((SECONDS + ${KVR_TWO_DEVICES_SECONDS:-240}))

lesson_run student "${run[@]}" --lesson-script "$out/student.steps"
lesson_wait_sandbox

# The tablet's clock: true time until the class runs, then an hour on. The monotonic clock
# is left alone. ASan's allocator asks the time while it holds its lock, and libfaketime's
# first call then allocates and waits on that lock for good; without the allocator's
# periodic release it does not ask.
clock_file="$out/teacher-clock"
echo "+0" >"$clock_file"
LD_PRELOAD="$faketime_lib${LD_PRELOAD:+:$LD_PRELOAD}" FAKETIME_TIMESTAMP_FILE="$clock_file" \
    FAKETIME_CACHE_DURATION=1 FAKETIME_DONT_FAKE_MONOTONIC=1 \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}allocator_release_to_os_interval_ms=-1" \
    lesson_run teacher "${run[@]}" --account teacher --lesson-script "$out/teacher.steps"

jumped_ms=""
while kill -0 "$student_pid" 2>/dev/null; do
    ((SECONDS < deadline)) || fail "the lesson did not end in time ($(lesson_last_lines))"
    if [[ -z "$jumped_ms" ]] && grep -q "^标记: started" "$out/teacher.out" 2>/dev/null; then
        jumped_ms="$(date +%s%3N)"
        echo "+$jump_seconds" >"$clock_file"
        touch "$share/clock-set"
    fi
    lesson_note_teacher_end
    sleep 0.2
done
lesson_collect

[[ -n "$jumped_ms" ]] || fail "the teacher never started the class"
replay_line="$(grep "课堂步骤 .* replay: " "$out/teacher.out" | tail -n 1)"
[[ "$replay_line" == *"replay: 完成"* ]] || fail "the teacher's replay did not play: ${replay_line:-no replay step}"
lesson_check_statuses

# The chat line sent after the setting is stamped with the tablet's wall time: an hour on.
teacher_record=""
for d in "$KVR_RUN_ROOT"/*/home/Documents/PlaybackData/"$course"; do
    [[ "$d" == "$run_dir"/* ]] || teacher_record="$d"
done
[[ -n "$teacher_record" && -s "$teacher_record/doodle_index" ]] || fail "the tablet recorded no board"
dt="$(awk -v text="$after_text" 'index($0, text) { found = 1 } found && /"dt"/ { gsub(/[^0-9]/, ""); print; exit }' \
    "$teacher_record/im_body")"
[[ -n "$dt" ]] || fail "the tablet recorded no chat line after the setting"
ahead=$((dt - jumped_ms))
((ahead >= jump_seconds * 1000 && ahead < (jump_seconds + 600) * 1000)) ||
    fail "the tablet's clock was not set: its chat line is ${ahead} ms from the moment of the setting"

# The stroke, the only one, drawn seconds before the finish: its offset lies just before the
# end of the lesson's voice, which the service recorded on true time.
stroke_ms="$(od -An -t u8 -N 8 "$teacher_record/doodle_index" | tr -d ' ')"
voice_s="$(sed -n 's/.*录音 \([0-9]*\) 秒.*/\1/p' <<<"$replay_line")"
[[ -n "$stroke_ms" && -n "$voice_s" ]] || fail "no stroke offset or voice length ($replay_line)"
((stroke_ms <= (voice_s + 1) * 1000 && stroke_ms >= (voice_s - 60) * 1000)) ||
    fail "the stroke is at ${stroke_ms} ms on a voice of ${voice_s} s"
echo "lesson-clock-set: the tablet's clock set an hour on; the stroke at ${stroke_ms} ms of ${voice_s} s, and the replay plays"
