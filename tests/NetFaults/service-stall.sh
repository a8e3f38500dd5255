#!/usr/bin/env bash
# tests/NetFaults/service-stall.sh BUILD_DIR
# The service frozen under two signed-in devices: the student's phone and the teacher's
# tablet as two `kvr` processes against one sandbox walk to their course homes and wait
# there; the whole sandbox is stopped (SIGSTOP) for longer than every keep-alive and
# time-out of the line (the devices' signalling heartbeat, a connection's handshake, the
# relay's own idle hang-up, the fifth reconnect attempt after which a device outside a
# lesson logs out and asks "重新连接"), then let go (SIGCONT); then both enter the lesson
# in progress and each must see the other in it. Its HTTP, its signalling relay and its
# media relay freeze together, as a server the system stopped or swapped out does: the
# kernel still takes connections and bytes for it, and nothing answers.
set -uo pipefail

build="$(cd "${1:?usage: service-stall.sh BUILD_DIR}" && pwd)"
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
source "$source_dir/tests/TwoDevices/lesson-lib.sh"
lesson_setup service-stall
lesson_on_exit() {
    # A frozen sandbox takes no TERM: let it go first.
    [[ -n "${sandbox_pid:-}" ]] && kill -CONT "$sandbox_pid" 2>/dev/null
    return 0
}

stall_seconds="${KVR_STALL_SECONDS:-50}"
cat >"$out/student.steps" <<STEPS
wait-member $teacher_account
mark in
wait-file $share/teacher-done
STEPS
# The teacher stays until the student has seen it: leaving at once could take it away between
# two looks of the student's, and the student would wait for someone already gone.
cat >"$out/teacher.steps" <<STEPS
wait-member $student_account
mark in
wait-file $share/student-in
STEPS

deadline=$((SECONDS + ${KVR_SERVICE_STALL_LIMIT:-300}))

lesson_run student "${run[@]}" --lesson-script "$out/student.steps" --enter-after "$share/enter"
lesson_wait_sandbox
read -r sandbox_pid _ <"$KVR_RUN_ROOT/live"
lesson_run teacher "${run[@]}" --account teacher --lesson-script "$out/teacher.steps" --enter-after "$share/enter"

# Both signed in and on their course homes, waiting to enter.
until grep -q "^等待进入课堂" "$out/student.out" 2>/dev/null && grep -q "^等待进入课堂" "$out/teacher.out" 2>/dev/null; do
    kill -0 "$student_pid" 2>/dev/null || fail "the student's run ended before it reached its course home"
    kill -0 "$teacher_pid" 2>/dev/null || fail "the teacher's run ended before it reached its course home"
    ((SECONDS < deadline)) || fail "the devices did not reach their course homes in time ($(lesson_last_lines))"
    sleep 0.5
done

kill -STOP "$sandbox_pid" || fail "the sandbox cannot be stopped"
stopped_at=$SECONDS
while ((SECONDS - stopped_at < stall_seconds)); do
    kill -0 "$student_pid" 2>/dev/null || fail "the student's run ended while the service was frozen"
    kill -0 "$teacher_pid" 2>/dev/null || fail "the teacher's run ended while the service was frozen"
    sleep 1
done
kill -CONT "$sandbox_pid"
thawed_at=$SECONDS
touch "$share/enter"

while kill -0 "$student_pid" 2>/dev/null; do
    ((SECONDS < deadline)) || fail "the lesson did not end in time ($(lesson_last_lines))"
    grep -q "^标记: in" "$out/student.out" 2>/dev/null && touch "$share/student-in"
    lesson_note_teacher_end
    sleep 0.2
done
lesson_collect

for who in student teacher; do
    grep -q "^步骤 .* 进入课堂: 完成" "$out/$who.out" || fail "the $who did not enter the classroom after the freeze"
    grep -q "^标记: in" "$out/$who.out" || fail "the $who did not see the other device in the classroom"
done
lesson_check_statuses
echo "service-stall: after the service was frozen for $stall_seconds s both devices entered the lesson and met there ($((SECONDS - thawed_at)) s after the thaw)"
