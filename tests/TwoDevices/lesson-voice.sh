#!/usr/bin/env bash
# tests/TwoDevices/lesson-voice.sh BUILD_DIR
# The lesson's voice between two devices with a real microphone: the student's phone and
# the teacher's tablet as two `kvr` processes against one sandbox, each with the desktop's
# sound (--sound) on a PulseAudio server of its own. The student's microphone is the
# server's 440 Hz sine source, which hands its sound over two seconds at a time; the
# teacher's is a silent monitor, and what the teacher's speakers play is recorded. Checked:
# the teacher hears the tone nearly all the time from its first sound to the class's end,
# and the sandbox's recording of the lesson (voice.mp4) holds it for the whole class,
# unclipped. Exits 77 (skipped) where PulseAudio or ffmpeg is missing.
set -uo pipefail

build="$(cd "${1:?usage: lesson-voice.sh BUILD_DIR}" && pwd)"
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
source "$source_dir/tests/TwoDevices/lesson-lib.sh"
lesson_setup lesson-voice
lesson_fail_files=(student.out teacher.out student.err teacher.err)
lesson_fail_lines=25
class_seconds="${KVR_VOICE_CLASS_SECONDS:-16}"

for tool in pulseaudio pactl parecord ffmpeg od awk; do
    command -v "$tool" >/dev/null 2>&1 || { echo "lesson-voice: $tool is missing: skipped"; exit 77; }
done

# The student's run hosts the sandbox: it ends only after the teacher's run has, or the
# teacher's last requests find no server.
cat >"$out/student.steps" <<STEPS
wait-member $teacher_account
wait-ended
wait-file $share/teacher-done
STEPS
cat >"$out/teacher.steps" <<STEPS
wait-member $student_account
start
sleep $class_seconds
finish
STEPS

deadline=$((SECONDS + ${KVR_VOICE_SECONDS:-200}))
lesson_start_pulse student || { echo "lesson-voice: pulseaudio did not start: skipped"; exit 77; }
student_pulse="$pulse_dir"
lesson_start_pulse teacher || { echo "lesson-voice: pulseaudio did not start: skipped"; exit 77; }
teacher_pulse="$pulse_dir"
pactl --server="unix:$student_pulse/native" set-default-source kvr_tone || fail "no sine source"
pactl --server="unix:$teacher_pulse/native" set-default-source kvr_mute.monitor || fail "no silent source"
pactl --server="unix:$teacher_pulse/native" set-default-sink kvr_quiet || fail "no speakers"

# The teacher's speakers, from before either device joins.
parecord --server="unix:$teacher_pulse/native" -d kvr_quiet.monitor --raw --format=s16le --rate=16000 \
    --channels=1 "$out/heard.raw" 2>"$out/parecord.err" &
recorder_pid=$!
lesson_pids+=("$recorder_pid")

PULSE_SERVER="unix:$student_pulse/native" SDL_AUDIODRIVER=pulse \
    lesson_run student "${run[@]}" --sound --lesson-script "$out/student.steps"
lesson_wait_sandbox
PULSE_SERVER="unix:$teacher_pulse/native" SDL_AUDIODRIVER=pulse \
    lesson_run teacher "${run[@]}" --sound --account teacher --lesson-script "$out/teacher.steps"

lesson_wait teacher "the lesson did not end in time"
touch "$share/teacher-done"
kill -TERM "$recorder_pid" 2>/dev/null
# The student's run ends with its sandbox, which writes the lesson's voice as it stops.
lesson_wait student "the student's process did not end in time"
lesson_check_statuses
grep -q 'microphone "' "$out/student.err" || fail "the student's process found no microphone"

# Of 16-bit mono at 16 kHz in windows of `window` samples: how many, the first and last
# loud one (root mean square over `level` of full scale), the loud ones between them, and
# the highest peak.
levels() {
    od -An -v -td2 -w$(($2 * 2)) "$1" | awk -v level="$3" '
        { s = 0; for (i = 1; i <= NF; i++) { s += $i * $i; if ($i > peak || -$i > peak) peak = ($i > 0 ? $i : -$i) } }
        { n++; if (sqrt(s / NF) / 32768 > level) { loud[n] = 1; if (!first) first = n; last = n } }
        END { between = 0; for (i = first; i <= last; i++) between += loud[i];
              printf "%d %d %d %d %d\n", n, first, last, between, peak }'
}

[[ -s "$out/heard.raw" ]] || fail "the teacher's speakers were not recorded: $(cat "$out/parecord.err")"
read -r windows first last loud peak < <(levels "$out/heard.raw" 160 0.05)
span=$((last - first + 1))
echo "lesson-voice: the teacher heard the tone in $loud of $span 10 ms windows from its first sound ($windows recorded)"
((first > 0)) || fail "the teacher heard nothing"
((span >= (class_seconds - 4) * 100)) || fail "the teacher heard the tone for $((span / 100)) s of a $class_seconds s class"
((loud * 100 >= span * 90)) || fail "the teacher heard the tone in only $loud of $span windows"

voice="$run_dir/data/recordings/CR1004/voice.mp4"
[[ -s "$voice" ]] || fail "the service recorded no voice"
ffmpeg -v error -i "$voice" -f s16le -ac 1 -ar 16000 -y "$out/voice.raw" || fail "the voice file does not decode"
read -r windows first last loud peak < <(levels "$out/voice.raw" 1600 0.05)
span=$((last - first + 1))
echo "lesson-voice: the recording holds the tone in $loud of $span 100 ms windows from its first sound ($windows in all), peak $peak"
((first > 0)) || fail "the recording is silent"
((span >= (class_seconds - 4) * 10)) || fail "the recording holds the tone for $((span / 10)) s of a $class_seconds s class"
((loud * 100 >= span * 95)) || fail "the recording holds the tone in only $loud of $span windows"
((peak < 32000)) || fail "the recording clips (peak $peak): frames were piled"
echo "lesson-voice: the student's microphone was heard and recorded for the whole class"
