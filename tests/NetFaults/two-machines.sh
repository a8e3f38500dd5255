#!/usr/bin/env bash
# tests/NetFaults/two-machines.sh BUILD_DIR
# The README's two machines, by its own two commands: two network namespaces on one bridge,
# each with only its own address and a hosts file that names the first "kvr-lesson-server".
# On the first, `make run ARGS="--listen ADDRESS --host NAME"` (no display): it prints the
# settings file to copy and how to end it, and its phone walks into the lesson under way and
# stays there. The file copied, on the second `make run ARGS="--join PATH/client.json
# --account teacher"`: the tablet enters the same lesson and finds the phone in it
# ("2 位成员"), and ends well. Then the first run is ended as it says, and nothing of it is
# left running. Both run the programs of BUILD_DIR (`make run RUN_TREE=BUILD_DIR`). It runs in
# a network, process and mount namespace of its own; it needs root, unshare, nsenter, ip and
# mount, and fails saying which is missing.
set -uo pipefail

build="$(cd "${1:?usage: two-machines.sh BUILD_DIR}" && pwd)"
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"

if [[ -z "${KVR_TWO_MACHINES_INSIDE:-}" ]]; then
    [[ "$(id -u)" == 0 ]] || { echo "two-machines: needs root for network namespaces" >&2; exit 1; }
    for tool in unshare nsenter ip mount make; do
        command -v "$tool" >/dev/null || { echo "two-machines: $tool is missing" >&2; exit 1; }
    done
    # The first process of a process namespace of its own: whatever it started ends with it.
    source "$source_dir/tests/NetFaults/line-lib.sh"
    line_contain KVR_TWO_MACHINES_INSIDE "$0" "$@"
fi

source "$source_dir/tests/TwoDevices/lesson-lib.sh"
lesson_setup two-machines
lesson_fail_files=(first.out first.err second.out second.err)
holder_pids=()
lesson_on_exit() {
    local pid
    for pid in "${holder_pids[@]}"; do kill -TERM "$pid" 2>/dev/null; done
    return 0
}
deadline=$((SECONDS + ${KVR_TWO_MACHINES_SECONDS:-240}))

# Addresses of the range set aside for network tests, in the namespaces made here alone.
declare -A address=([first]=198.18.83.1 [second]=198.18.83.2)
declare -A holder
server_name=kvr-lesson-server
{
    echo "127.0.0.1 localhost"
    echo "${address[first]} $server_name"
} >"$out/hosts"
mount --bind "$out/hosts" /etc/hosts || fail "cannot give the machines their hosts file"

ip link set lo up || fail "cannot bring up the test namespace's loopback"
ip link add kt-net type bridge && ip link set kt-net up || fail "cannot make the network's bridge"
own_ns="$(readlink /proc/self/ns/net)"
for h in first second; do
    unshare --net -- sleep infinity &
    holder[$h]=$!
    holder_pids+=("$!")
    disown "$!"
    until [[ "$(readlink "/proc/${holder[$h]}/ns/net" 2>/dev/null)" != "$own_ns" ]]; do
        kill -0 "${holder[$h]}" 2>/dev/null || fail "cannot make the $h machine's network namespace"
        sleep 0.05
    done
    ip link add "kt-$h" type veth peer name eth0 netns "${holder[$h]}" || fail "cannot link the $h machine"
    nsenter --net="/proc/${holder[$h]}/ns/net" -- sh -c "
        sysctl -qw net.ipv6.conf.all.disable_ipv6=1 2>/dev/null
        ip link set lo up && ip addr add ${address[$h]}/24 dev eth0 && ip link set eth0 up" ||
        fail "cannot set up the $h machine's network"
    ip link set "kt-$h" master kt-net && ip link set "kt-$h" up || fail "cannot put the $h machine on the network"
done

# make run as a person types it on each machine, with no display; only the tree and the
# runs' folder are chosen here.
machine() {
    local h="$1"
    shift
    nsenter --net="/proc/${holder[$h]}/ns/net" -- env -u DISPLAY -u WAYLAND_DISPLAY -u MAKEFLAGS -u MAKELEVEL \
        -u MFLAGS KVR_RUN_ROOT="$out/$h" make --no-print-directory -C "$source_dir" run RUN_TREE="$build" "$@"
}

lesson_run first machine first ARGS="--listen ${address[first]} --host $server_name"
settings=""
until [[ -n "$settings" ]]; do
    kill -0 "$first_pid" 2>/dev/null || fail "the first machine's run ended before it named its settings file"
    ((SECONDS < deadline)) || fail "the first machine's run named no settings file in time"
    settings="$(sed -n 's/^run: the other machine.s settings: //p' "$out/first.out" 2>/dev/null)"
    sleep 0.2
done
end_line="$(grep -m 1 "keeps the sandbox up until you end it" "$out/first.out")"
end_pid="$(grep -o 'kill -TERM [0-9]*' <<<"$end_line" | grep -o '[0-9]*$')"
[[ -n "$end_pid" ]] || fail "the first machine's run does not say how to end it ($end_line)"
[[ -f "$settings" ]] || fail "the settings file the first machine named is not there: $settings"
mkdir -p "$out/copied"
cp "$settings" "$out/copied/client.json"

# The phone in the lesson first, as a person would have it before the tablet comes.
until grep -q "^步骤 .* 进入课堂: 完成" "$out/first.out" 2>/dev/null; do
    kill -0 "$first_pid" 2>/dev/null || fail "the first machine's run ended before its phone entered the lesson"
    ((SECONDS < deadline)) || fail "the first machine's phone did not enter the lesson in time"
    sleep 0.2
done
lesson_run second machine second ARGS="--join $out/copied/client.json --account teacher"
lesson_wait second "the second machine's run did not end in time ($(tail -n 1 "$out/second.out" 2>/dev/null))"
[[ "$second_status" == 0 ]] || fail "the second machine's run ended with $second_status"
entry="$(grep -m 1 "^步骤 .* 进入课堂: " "$out/second.out")"
[[ "$entry" == *"2 位成员"* ]] || fail "the tablet did not find the phone in the lesson: $entry"
kill -0 "$first_pid" 2>/dev/null || fail "the first machine's run did not keep its sandbox up"

# Ended as it says; then nothing of it is left.
kill -TERM "$end_pid" 2>/dev/null || fail "the first machine's run is not process $end_pid"
lesson_wait first "the first machine's run did not end once told to"
left="$(pgrep -a -f "kvr-sandbox|$build/kvr " | grep -v pgrep)"
[[ -z "$left" ]] || fail "left running after the first machine's run was ended: $left"
echo "two-machines: the tablet on the second machine met the phone of the first in the lesson ($entry); the first ended by kill -TERM as it said, nothing left running; $SECONDS s"
