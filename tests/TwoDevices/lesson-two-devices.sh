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
out="${KVR_TEST_OUTPUT:-$build/test-output}/lesson-two-devices"
rm -rf "$out"
mkdir -p "$out/share"
export KVR_RUN_ROOT="$out/run"
share="$out/share"
student_account="40001_4_640001"
teacher_account="10001_1_610001"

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
# Each run in a process group of its own (its pid), so a stop reaches its sandbox and kvr
# too: scripts/run waits for its client and only then stops its sandbox.
set -m

fail() {
    echo "lesson-two-devices: $*" >&2
    for f in student.out teacher.out; do
        [[ -f "$out/$f" ]] && { echo "---- $f" >&2; tail -n 40 "$out/$f" >&2; }
    done
    exit 1
}

# The student's run starts the sandbox.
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

waited=0
until [[ -f "$KVR_RUN_ROOT/live" ]]; do
    sleep 0.2
    waited=$((waited + 1))
    kill -0 "$student_pid" 2>/dev/null || fail "the student's run ended before its sandbox listened"
    ((waited < 300)) || fail "no sandbox"
done
read -r _ run_dir <"$KVR_RUN_ROOT/live"
until [[ -f "$run_dir/client.json" ]]; do
    sleep 0.2
    ((SECONDS < deadline)) || fail "the sandbox wrote no client settings"
done

"$source_dir/scripts/run" "$build" --headless --account teacher --lesson-script "$out/teacher.steps" \
    >"$out/teacher.out" 2>"$out/teacher.err" &
teacher_pid=$!

# The cut, as a lost network: once the student has drawn.
cut=0
while kill -0 "$student_pid" 2>/dev/null; do
    ((SECONDS < deadline)) || fail "the lesson did not end in time (student: $(tail -n 1 "$out/student.out" 2>/dev/null); teacher: $(tail -n 1 "$out/teacher.out" 2>/dev/null))"
    if ((cut == 0)) && grep -q "^标记: drawn" "$out/student.out" 2>/dev/null; then
        echo "drop $student_account" >"$run_dir/control"
        cut=1
    fi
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

((cut == 1)) || fail "the student never said it had drawn"
[[ "${teacher_status:-1}" == 0 ]] || fail "the teacher's process ended with ${teacher_status:-?}"
[[ "$student_status" == 0 ]] || fail "the student's process ended with $student_status"
grep -q "control: dropped $student_account" "$run_dir/sandbox.log" || fail "the sandbox did not cut the student"
grep -q "课堂步骤 .* replay: 完成" "$out/teacher.out" || fail "the teacher's replay did not play"
# Both ended on the teacher's page.
student_page="$(grep "^课堂页:" "$out/student.out" | tail -n 1)"
teacher_page="$(grep "^课堂页:" "$out/teacher.out" | tail -n 1)"
[[ -n "$student_page" && "$student_page" == "$teacher_page" ]] || fail "pages differ: $student_page / $teacher_page"
[[ -s "$run_dir/data/recordings/CR1004/voice.mp4" ]] || fail "the service recorded no voice"
ls "$KVR_RUN_ROOT"/screens/*-lesson.png "$KVR_RUN_ROOT"/screens-teacher/*-lesson.png >/dev/null 2>&1 ||
    fail "no picture of the lesson on each device"
echo "lesson-two-devices: both devices taught and learned the lesson; the replay plays"
