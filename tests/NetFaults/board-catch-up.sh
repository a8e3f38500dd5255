#!/usr/bin/env bash
# tests/NetFaults/board-catch-up.sh BUILD_DIR
# The board a student comes back to, with the student's phone and the teacher's tablet as
# two `kvr` processes against one sandbox in a network namespace of this test's own
# (loopback only), where nftables drops every packet of the student for 15 s:
#   1. the teacher draws before the cut; during it draws again on that page and clears it,
#      adds a photo page from its album and draws twice on it, and once more right as the
#      cut ends, while the student draws once on the page it shows (the cleared one): once
#      back, the student's board is the teacher's, page for page and stroke for stroke (the
#      clear and the photo page came over, and the student's own stroke reached the teacher);
#   2. the student closes the classroom and enters again while the teacher draws once
#      more: the new classroom holds the whole board;
#   3. a parent enters late by class code (a third `kvr`, walking the sign-in screen's
#      "更多", "家长登录", the code and "进入旁听"): its board is the teacher's too.
# Needs root, unshare, setpriv, nft and ip; it fails saying which is missing.
set -uo pipefail

build="$(cd "${1:?usage: board-catch-up.sh BUILD_DIR}" && pwd)"
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"

if [[ -z "${KVR_NET_FAULTS_INSIDE:-}" ]]; then
    [[ "$(id -u)" == 0 ]] || { echo "board-catch-up: needs root for a network namespace and its packet filter" >&2; exit 1; }
    for tool in unshare setpriv nft ip; do
        command -v "$tool" >/dev/null || { echo "board-catch-up: $tool is missing" >&2; exit 1; }
    done
    KVR_NET_FAULTS_INSIDE=1 exec unshare --net -- bash "$0" "$@"
    echo "board-catch-up: cannot enter a network namespace of its own" >&2
    exit 1
fi

source "$source_dir/tests/TwoDevices/lesson-lib.sh"
# Every connection the teacher's process takes part in is marked: a cut of everything
# but the teacher drops the student's connections, old and new.
teacher_group=47212
lesson_teacher_filter board-catch-up kvrboard "$teacher_group"
lesson_setup board-catch-up
lesson_on_fail() { nft list ruleset >&2; }
lesson_fail_files+=(parent.out)

cat >"$out/student.steps" <<STEPS
wait-member $teacher_account
wait-page-of $share/teacher-page
wait-strokes 1
mark in
wait-file $share/cut
draw
wait-file $share/returning
wait-board-of $share/teacher-board-back
wait-page-of $share/teacher-page
mark caught-up
reenter
wait-board-of $share/teacher-board-reentered
wait-page-of $share/teacher-page
mark reentered
wait-ended
wait-file $share/teacher-done
STEPS
cat >"$out/teacher.steps" <<STEPS
wait-member $student_account
start
next-page
note-page $share/teacher-page
draw
wait-file $share/cut
draw
# the page the student saw with a stroke, emptied while it cannot hear
clear-page
photo-page
note-page $share/teacher-page
draw
draw
mark in-cut
wait-file $share/returning
draw
# the three on the photo page and the student's own on the cleared page
wait-board-strokes 4
note-board $share/teacher-board-back
wait-file $share/student-caught-up
wait-gone $student_account
draw
wait-member $student_account
note-board $share/teacher-board-reentered
wait-file $share/student-reentered
wait-file $share/parent-in
note-board $share/teacher-board-parent
wait-file $share/parent-listened
finish
STEPS
cat >"$out/parent.steps" <<STEPS
mark in
wait-board-of $share/teacher-board-parent
wait-page-of $share/teacher-page
mark listened
STEPS

deadline=$((SECONDS + ${KVR_NET_FAULTS_SECONDS:-240}))

lesson_run student "${run[@]}" --lesson-script "$out/student.steps"
lesson_wait_sandbox
lesson_run teacher setpriv --regid "$teacher_group" --clear-groups \
    "${run[@]}" --account teacher --lesson-script "$out/teacher.steps"

phase=in
while kill -0 "$student_pid" 2>/dev/null; do
    ((SECONDS < deadline)) || fail "the lesson did not end in time (phase $phase; $(lesson_last_lines))"
    case "$phase" in
    in)
        if grep -q "^标记: in" "$out/student.out" 2>/dev/null; then
            # Every packet of the student, both ways, new connections too.
            nft add rule inet kvrboard input ct mark != 2 drop
            cut_at=$SECONDS
            touch "$share/cut"
            phase=cut
        fi
        ;;
    cut)
        # At least 15 s, and until what the catch-up is to hand over was all done while the
        # student could not hear (on a busy machine the teacher's steps take longer).
        if ((SECONDS - cut_at >= 15)) && grep -q "^标记: in-cut" "$out/teacher.out" 2>/dev/null; then
            nft flush chain inet kvrboard input
            returned_at=$SECONDS
            touch "$share/returning"
            phase=returned
        fi
        ;;
    returned)
        if grep -q "^标记: caught-up" "$out/student.out" 2>/dev/null; then
            caught_after=$((SECONDS - returned_at))
            touch "$share/student-caught-up"
            phase=reenter
        fi
        ;;
    reenter)
        if grep -q "^标记: reentered" "$out/student.out" 2>/dev/null; then
            touch "$share/student-reentered"
            # The parent comes late, in the lesson that runs on.
            lesson_run parent "${run[@]}" --account parent --lesson-script "$out/parent.steps"
            phase=parent
        fi
        ;;
    parent)
        if grep -q "^标记: in" "$out/parent.out" 2>/dev/null; then
            touch "$share/parent-in"
            phase=listening
        fi
        kill -0 "$parent_pid" 2>/dev/null || fail "the parent's run ended before it was in the classroom"
        ;;
    listening)
        if grep -q "^标记: listened" "$out/parent.out" 2>/dev/null; then
            touch "$share/parent-listened"
            phase=clean
        fi
        ;;
    esac
    lesson_note_teacher_end
    sleep 0.2
done
if [[ "$phase" != clean ]]; then
    # The student's script stopped at a step that failed: said at once, not after the
    # teacher's own waits have run out.
    wait "$student_pid"
    fail "the student's run ended with $? in phase $phase"
fi
lesson_collect
lesson_wait parent "the parent's process did not end in time"

lesson_check_statuses
[[ "$parent_status" == 0 ]] || fail "the parent's process ended with $parent_status"
((caught_after <= 30)) || fail "the student had the teacher's board only $caught_after s after its network came back"
lesson_check_same_page
echo "board-catch-up: back $caught_after s after a 15 s cut with the teacher's board ($(cat "$share/teacher-board-back")); after a re-entry too ($(cat "$share/teacher-board-reentered")); and a parent entering late by class code ($(cat "$share/teacher-board-parent"))"
