# shellcheck shell=bash
# tests/TwoDevices/lesson-lib.sh, sourced by the lessons that run two `kvr` processes (the
# student's phone and the teacher's tablet) against one sandbox: the start of both runs,
# their stop on any exit and the reading of how they ended. The sourcing script sets
# `build`, `source_dir` and `deadline` (its own limit, in $SECONDS) and keeps its steps and
# checks. Optional hooks: lesson_on_fail (more to print on a failure) and lesson_on_exit
# (more to clear away after both runs are stopped).

# lesson_teacher_filter NAME TABLE GROUP, in a network namespace of the test's own: its
# loopback up and an nftables table TABLE (input and output chains) in which every
# connection a process of group GROUP (the teacher's) takes part in is marked 2, so that a
# cut of everything but the teacher drops the student's connections, old and new. Exits
# with a message headed NAME where it cannot. Needs no lesson_setup before it.
lesson_teacher_filter() {
    local name="$1" table="$2" group="$3"
    ip link set lo up || { echo "$name: cannot bring up the namespace's loopback" >&2; exit 1; }
    nft add table inet "$table" && nft add chain inet "$table" input '{ type filter hook input priority 0; }' &&
        nft add chain inet "$table" output '{ type filter hook output priority 0; }' &&
        nft add rule inet "$table" output meta skgid "$group" ct mark set 2 ||
        { echo "$name: the packet filter takes no rules here" >&2; exit 1; }
}

# The test's output folder (test-output/NAME, fresh) and the names every lesson uses.
lesson_setup() {
    lesson_name="$1"
    out="${KVR_TEST_OUTPUT:-$build/test-output}/$lesson_name"
    rm -rf "$out"
    mkdir -p "$out/share"
    export KVR_RUN_ROOT="$out/run"
    share="$out/share"
    student_account="40001_4_640001"
    teacher_account="10001_1_610001"
    run=("$source_dir/scripts/run" "$build" --headless)
    lesson_pids=()
    lesson_fail_files=(student.out teacher.out)
    lesson_fail_lines=40
    # Each background job in a process group of its own (its pid), so a stop reaches a
    # run's sandbox and kvr too: scripts/run waits for its client and only then stops its
    # sandbox.
    set -m
    trap lesson_cleanup EXIT
    trap 'exit 1' INT TERM
}

fail() {
    echo "$lesson_name: $*" >&2
    if declare -F lesson_on_fail >/dev/null; then lesson_on_fail; fi
    local f
    for f in "${lesson_fail_files[@]}"; do
        [[ -f "$out/$f" ]] && { echo "---- $f" >&2; tail -n "$lesson_fail_lines" "$out/$f" >&2; }
    done
    exit 1
}

# TERM to the job's group (or the job alone where it leads none), KILL after 5 s.
stop_group() {
    local pid="$1" i
    [[ -n "$pid" ]] || return 0
    kill -TERM -- "-$pid" 2>/dev/null || kill -TERM "$pid" 2>/dev/null || return 0
    for ((i = 0; i < 50; i++)); do
        kill -0 -- "-$pid" 2>/dev/null || kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.1
    done
    kill -KILL -- "-$pid" 2>/dev/null || kill -KILL "$pid" 2>/dev/null || true
}

# The jobs stopped last started first: the teacher before the student, whose run holds the
# sandbox, and both before what serves them.
lesson_cleanup() {
    local i
    for ((i = ${#lesson_pids[@]} - 1; i >= 0; i--)); do stop_group "${lesson_pids[i]}"; done
    wait 2>/dev/null || true
    # The sound servers' folders, once the servers have stopped.
    for i in "${lesson_pulse_dirs[@]}"; do rm -rf "$i"; done
    if declare -F lesson_on_exit >/dev/null; then lesson_on_exit; fi
}

# lesson_run NAME COMMAND...: COMMAND in the background, its output in NAME.out and
# NAME.err, its pid in NAME_pid, stopped on exit.
lesson_run() {
    local name="$1"
    shift
    "$@" >"$out/$name.out" 2>"$out/$name.err" &
    declare -g "${name}_pid=$!"
    lesson_pids+=("$!")
}

# The student's run starts the sandbox: wait for its live file and its client settings,
# and name its folder in run_dir.
lesson_wait_sandbox() {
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
}

# lesson_wait NAME MESSAGE: wait for NAME's run to end (MESSAGE past the deadline), its
# exit status in NAME_status.
lesson_wait() {
    local pid_var="$1_pid"
    local pid="${!pid_var}"
    while kill -0 "$pid" 2>/dev/null; do
        ((SECONDS < deadline)) || fail "$2"
        sleep 0.2
    done
    wait "$pid"
    declare -g "$1_status=$?"
}

# The last line each run printed, for a lesson that did not end in time.
lesson_last_lines() {
    echo "student: $(tail -n 1 "$out/student.out" 2>/dev/null); teacher: $(tail -n 1 "$out/teacher.out" 2>/dev/null)"
}

# Polled while the student's run goes on: once the teacher's run has ended, its status, and
# share/teacher-done tells the student's script so.
lesson_note_teacher_end() {
    if ! kill -0 "$teacher_pid" 2>/dev/null && [[ ! -f "$share/teacher-done" ]]; then
        wait "$teacher_pid"
        teacher_status=$?
        touch "$share/teacher-done"
    fi
}

# After the student's run has ended: both statuses.
lesson_collect() {
    wait "$student_pid"
    student_status=$?
    [[ -f "$share/teacher-done" ]] || lesson_wait teacher "the teacher's process did not end in time"
}

lesson_check_statuses() {
    [[ "${teacher_status:-1}" == 0 ]] || fail "the teacher's process ended with ${teacher_status:-?}"
    [[ "$student_status" == 0 ]] || fail "the student's process ended with $student_status"
}

# Both devices ended on the same page.
lesson_check_same_page() {
    local student_page teacher_page
    student_page="$(grep "^课堂页:" "$out/student.out" | tail -n 1)"
    teacher_page="$(grep "^课堂页:" "$out/teacher.out" | tail -n 1)"
    [[ -n "$student_page" && "$student_page" == "$teacher_page" ]] || fail "pages differ: $student_page / $teacher_page"
}

# lesson_start_pulse NAME [FREQUENCY]: a PulseAudio server of the test's own in a fresh
# folder (its socket path stays short), its folder in pulse_dir (removed on exit), with two null sinks (kvr_quiet, kvr_mute) and a sine source kvr_tone
# at FREQUENCY Hz (440 by default). kvr_tone hands its sound over two seconds at once, as
# a sound server may; kvr_mic.monitor hears the same tone played into a null sink, in the
# small blocks a sound card's microphone gives. Fails (status 1) where it does not start.
lesson_pulse_dirs=()
lesson_start_pulse() {
    local dir i
    dir="$(mktemp -d -t kvr-voice-XXXXXX)" || return 1
    pulse_dir="$dir"
    lesson_pulse_dirs+=("$dir")
    HOME="$dir" XDG_RUNTIME_DIR="$dir" PULSE_RUNTIME_PATH="$dir/run" XDG_CONFIG_HOME="$dir/config" \
        pulseaudio -n --daemonize=no --exit-idle-time=-1 --disable-shm=yes --use-pid-file=no --realtime=no \
        --high-priority=no --log-target=stderr \
        -L "module-native-protocol-unix socket=$dir/native auth-anonymous=1" \
        -L "module-null-sink sink_name=kvr_quiet rate=48000" \
        -L "module-null-sink sink_name=kvr_mute rate=48000" \
        -L "module-sine-source source_name=kvr_tone rate=48000 frequency=${2:-440}" \
        -L "module-null-sink sink_name=kvr_mic rate=48000" \
        -L "module-sine sink=kvr_mic frequency=${2:-440}" \
        </dev/null >"$dir/server.log" 2>&1 &
    lesson_pids+=("$!")
    for ((i = 0; i < 150; i++)); do
        pactl --server="unix:$dir/native" info >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

# lesson_seconds_heard FILE FROM TO: of 16-bit mono at 16 kHz, the whole seconds from window
# FROM to window TO (10 ms windows) in which at least 90 of the 100 windows are loud (root
# mean square over 0.05 of full scale): "heard all", and the quietest second's loud windows.
lesson_seconds_heard() {
    od -An -v -td2 -w320 "$1" | awk -v from="$2" -v to="$3" '
        { n++; if (n <= from || n > to) next; s = 0; for (i = 1; i <= NF; i++) s += $i * $i
          if (sqrt(s / NF) / 32768 > 0.05) loud[int((n - from - 1) / 100)]++ }
        END { seconds = int((to - from) / 100); heard = 0; least = 100
              for (k = 0; k < seconds; k++) { if (loud[k] >= 90) heard++; if (loud[k] + 0 < least) least = loud[k] + 0 }
              printf "%d %d %d\n", heard, seconds, least }'
}
