# shellcheck shell=bash
# tests/NetFaults/long-line-lib.sh, sourced by the tests of a long line: the sandbox's
# network namespace and each device's behind a link that vde2's hub and wirefilter delay
# both ways (the kernel has no netem), on one bridge, with addresses of their own.
#
#   long_line_isolate NAME SCRIPT ARGS...  (before anything else) runs SCRIPT again as the
#       first process of network, process and mount namespaces of its own, so nothing it
#       starts outlives it and no packet leaves it, and exits with its status; inside them
#       it returns. Needs root, unshare, nsenter, ip, ping and vde2; it says which is missing.
#   long_line_setup DEVICE...  (after lesson_setup) the namespaces "sandbox" and each DEVICE
#       (student, teacher) with its address in address[] and a 200 ms +-50 one-way delay;
#       in_ns HOST COMMAND... runs a command in one of them.
#   long_line_set_delay MS[+JITTER] and long_line_check_round_trip LOW HIGH (ms, ping's
#       average of each device to the sandbox; figures in rtt_DEVICE, text in rtt_text).
#   long_line_cleanup and long_line_logs: for the script's lesson_on_exit and lesson_on_fail.

long_line_isolate() {
    local name="$1" script="$2"
    shift 2
    [[ -n "${KVR_LONG_LINE_INSIDE:-}" ]] && return 0
    [[ "$(id -u)" == 0 ]] || { echo "$name: needs root for network namespaces and tap devices" >&2; exit 1; }
    local tool
    for tool in unshare nsenter ip ping vde_switch wirefilter; do
        if ! command -v "$tool" >/dev/null; then
            case "$tool" in
            vde_switch | wirefilter) echo "$name: $tool is missing (vde2)" >&2 ;;
            *) echo "$name: $tool is missing" >&2 ;;
            esac
            exit 1
        fi
    done
    [[ -c /dev/net/tun ]] || { echo "$name: /dev/net/tun is missing (tap devices)" >&2; exit 1; }
    # The test is the first process of its own process namespace: once it ends, however it
    # ends, the kernel ends everything it started (switches, filters, namespace holders).
    # unshare waits for it with TERM and INT blocked: they are handed on to the test.
    KVR_LONG_LINE_INSIDE=1 unshare --net --pid --fork --kill-child --mount-proc -- bash "$script" "$@" &
    long_line_unshare_pid=$!
    long_line_hand_on() {
        local child
        child="$(cat "/proc/$long_line_unshare_pid/task/$long_line_unshare_pid/children" 2>/dev/null)"
        [[ -n "$child" ]] && kill -TERM $child 2>/dev/null
    }
    trap long_line_hand_on TERM INT
    local status
    while :; do
        wait "$long_line_unshare_pid"
        status=$?
        kill -0 "$long_line_unshare_pid" 2>/dev/null || break
    done
    exit "$status"
}

# The test's own addresses, from the range set aside for network tests; they exist only in
# the namespaces made here.
declare -gA address=([sandbox]=198.18.82.1 [student]=198.18.82.2 [teacher]=198.18.82.3)
declare -gA long_line_mac=([sandbox]=02:82:00:00:00:01 [student]=02:82:00:00:00:02 [teacher]=02:82:00:00:00:03)
declare -gA holder
long_line_devices=()
long_line_holders=()
long_line_filters=()

in_ns() {
    local who="$1"
    shift
    nsenter --net="/proc/${holder[$who]}/ns/net" -- "$@"
}

long_line_setup() {
    long_line_devices=("$@")
    local hosts=(sandbox "$@") h o dev
    # The switches' and filters' sockets: in the output folder where the path is short
    # enough for a socket's name.
    if ((${#out} < 60)); then
        net="$out/net"
        mkdir -p "$net"
    else
        net="$(mktemp -d)"
    fi
    ip link set lo up || fail "cannot bring up the test namespace's loopback"
    sysctl -qw net.ipv6.conf.all.disable_ipv6=1 net.ipv6.conf.default.disable_ipv6=1 2>/dev/null
    ip link add kl-net type bridge && ip link set kl-net up || fail "cannot make the network's bridge"
    local own_ns
    own_ns="$(readlink /proc/self/ns/net)"
    for h in "${hosts[@]}"; do
        unshare --net -- sleep infinity &
        holder[$h]=$!
        long_line_holders+=("$!")
        # Not a job of this shell: the runs' stop waits for its jobs.
        disown "$!"
        until [[ "$(readlink "/proc/${holder[$h]}/ns/net" 2>/dev/null)" != "$own_ns" ]]; do
            kill -0 "${holder[$h]}" 2>/dev/null || fail "cannot make the $h's network namespace"
            sleep 0.05
        done
        ip link add "kl-$h" type veth peer name eth0 netns "${holder[$h]}" || fail "cannot link the $h's namespace"
        in_ns "$h" sysctl -qw net.ipv6.conf.all.disable_ipv6=1 2>/dev/null
        in_ns "$h" ip link set lo up &&
            in_ns "$h" ip link set eth0 address "${long_line_mac[$h]}" &&
            in_ns "$h" ip addr add "${address[$h]}/24" dev eth0 &&
            in_ns "$h" ip link set eth0 up || fail "cannot set up the $h's namespace"
    done
    # Static neighbours: no ARP exchange on a delayed line before the first packet.
    for h in "${hosts[@]}"; do
        for o in "${hosts[@]}"; do
            [[ "$h" == "$o" ]] && continue
            in_ns "$h" ip neigh replace "${address[$o]}" lladdr "${long_line_mac[$o]}" dev eth0 nud permanent ||
                fail "cannot set the $h's neighbour $o"
        done
    done
    ip link set kl-sandbox master kl-net && ip link set kl-sandbox up || fail "cannot put the sandbox on the network"
    # A device's link: its own bridge with tap A, a hub on A, a filter from the hub to tap
    # B, and B on the network's bridge. The filter's delay applies to both directions.
    for h in "${long_line_devices[@]}"; do
        ip link add "kl-$h-br" type bridge &&
            ip tuntap add dev "kl-$h-a" mode tap && ip tuntap add dev "kl-$h-b" mode tap &&
            ip link set "kl-$h" master "kl-$h-br" && ip link set "kl-$h-a" master "kl-$h-br" &&
            ip link set "kl-$h-b" master kl-net || fail "cannot make the $h's link"
        for dev in "kl-$h-br" "kl-$h" "kl-$h-a" "kl-$h-b"; do ip link set "$dev" up; done
        vde_switch --daemon --hub --tap "kl-$h-a" --sock "$net/$h.switch" --pidfile "$net/$h.switch.pid" \
            </dev/null >"$net/$h.switch.log" 2>&1 || fail "the $h's vde_switch did not start"
        for _ in $(seq 1 100); do [[ -S "$net/$h.switch/ctl" ]] && break; sleep 0.05; done
        [[ -S "$net/$h.switch/ctl" ]] || fail "the $h's vde_switch has no socket"
        # Never through dpipe, which damages packets: the filter plugs both ends itself. Its
        # console reads the commands written to the pipe "NAME.filter" (opened both ways,
        # so it never ends).
        mkfifo "$net/$h.filter"
        setsid -f sh -c 'echo $$ >"$1/$2.filter.pid"; cat <>"$1/$2.filter" | exec wirefilter -v "$1/$2.switch:tap://kl-$2-b" -d 200+50' \
            sh "$net" "$h" </dev/null >"$net/$h.filter.log" 2>&1
        for _ in $(seq 1 100); do grep -q "starting" "$net/$h.filter.log" 2>/dev/null && [[ -s "$net/$h.filter.pid" ]] && break; sleep 0.05; done
        grep -q "starting" "$net/$h.filter.log" && [[ -s "$net/$h.filter.pid" ]] || fail "the $h's wirefilter did not start"
        long_line_filters+=("$(cat "$net/$h.filter.pid")")
    done
}

long_line_cleanup() {
    local pid h
    for pid in "${long_line_filters[@]}"; do kill -TERM -- "-$pid" 2>/dev/null; done
    for h in "${long_line_devices[@]}"; do
        [[ -f "$net/$h.switch.pid" ]] && kill -TERM "$(cat "$net/$h.switch.pid")" 2>/dev/null
    done
    for pid in "${long_line_holders[@]}"; do kill -TERM "$pid" 2>/dev/null; done
    [[ -n "${net:-}" ]] && rm -rf "$net"
    return 0
}

long_line_logs() {
    local f
    for f in "$net"/*.log; do [[ -s "$f" ]] && { echo "---- $(basename "$f")" >&2; tail -n 5 "$f" >&2; }; done
}

long_line_set_delay() {
    local h
    for h in "${long_line_devices[@]}"; do
        echo "delay $1" >"$net/$h.filter" || fail "the $h's wirefilter takes no new delay"
    done
    # What was queued at the old delay holds back what follows (the filter keeps the
    # order): one round trip each drains it before the line is measured.
    for h in "${long_line_devices[@]}"; do in_ns "$h" ping -n -q -c 1 -W 3 "${address[sandbox]}" >/dev/null; done
}

long_line_check_round_trip() {
    local h line avg
    rtt_text=""
    for h in "${long_line_devices[@]}"; do
        line="$(in_ns "$h" ping -n -q -c 8 -i 0.2 -W 3 "${address[sandbox]}" | grep -E '^(rtt|round-trip)')"
        [[ -n "$line" ]] || fail "no ping from the $h to the sandbox"
        avg="$(echo "$line" | awk -F'= ' '{ split($2, v, "/"); printf "%d", v[2] }')"
        ((avg >= $1 && avg <= $2)) || fail "the $h's round trip to the sandbox is $avg ms, not $1..$2 ms ($line)"
        declare -g "rtt_$h=$avg"
        rtt_text+="$h $(echo "$line" | awk -F'= ' '{ split($2, v, "/"); printf "%d/%d/%d", v[1], v[2], v[3] }') ms, "
    done
}
