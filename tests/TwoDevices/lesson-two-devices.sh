#!/usr/bin/env bash
# tests/TwoDevices/lesson-two-devices.sh BUILD_DIR
# The live lesson between two devices: the student's phone and the teacher's tablet as two
# `kvr` processes, each with its own home, against one sandbox (scripts/run starts it with
# the first and the second joins it), each walking into the lesson in progress and taking
# the steps of its own lesson script. The sandbox cuts the student's connection when its
# script says it has drawn. Checked from the outside: each process's exit status and step
# lines, the sandbox's records and each process's pictures.
set -uo pipefail

build="$(cd "${1:?usage: lesson-two-devices.sh BUILD_DIR}" && pwd)"
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
source "$source_dir/tests/TwoDevices/lesson-lib.sh"
lesson_setup lesson-two-devices

cat >"$out/student.steps" <<STEPS
wait-member $teacher_account
wait-strokes 1
draw
# The page with both strokes stays a while, so the replay finds it.
sleep 4
mark drawn
# Cut here; the teacher turns two pages while the student is away.
wait-page-of $share/teacher-page
wait-member $teacher_account
wait-ended
wait-file $share/teacher-done
STEPS
cat >"$out/teacher.steps" <<STEPS
wait-member $student_account
start
chat 今天讲二元一次方程组
draw
wait-strokes 2
wait-gone $student_account
next-page
next-page
note-page $share/teacher-page
wait-member $student_account
sleep 6
finish
replay
STEPS

# The whole run's limit: past it the test fails and stops both devices itself, well before
# ctest's own timeout would kill this script and leave them running.
deadline=$((SECONDS + ${KVR_TWO_DEVICES_SECONDS:-240}))

lesson_run student "${run[@]}" --lesson-script "$out/student.steps"
lesson_wait_sandbox
lesson_run teacher "${run[@]}" --account teacher --lesson-script "$out/teacher.steps"

# The cut, as a lost network: once the student has drawn.
cut=0
while kill -0 "$student_pid" 2>/dev/null; do
    ((SECONDS < deadline)) || fail "the lesson did not end in time ($(lesson_last_lines))"
    if ((cut == 0)) && grep -q "^标记: drawn" "$out/student.out" 2>/dev/null; then
        echo "drop $student_account" >"$run_dir/control"
        cut=1
    fi
    lesson_note_teacher_end
    sleep 0.2
done
lesson_collect

((cut == 1)) || fail "the student never said it had drawn"
lesson_check_statuses
grep -q "control: dropped $student_account" "$run_dir/sandbox.log" || fail "the sandbox did not cut the student"
grep -q "课堂步骤 .* replay: 完成" "$out/teacher.out" || fail "the teacher's replay did not play"
# Both ended on the teacher's page.
lesson_check_same_page
[[ -s "$run_dir/data/recordings/CR1004/voice.mp4" ]] || fail "the service recorded no voice"
ls "$KVR_RUN_ROOT"/screens/*-lesson.png "$KVR_RUN_ROOT"/screens-teacher/*-lesson.png >/dev/null 2>&1 ||
    fail "no picture of the lesson on each device"
echo "lesson-two-devices: both devices taught and learned the lesson; the replay plays"
