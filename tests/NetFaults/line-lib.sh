# tests/NetFaults/line-lib.sh: the two-device lesson on a line of vde2's making, sourced by
# the tests here. The sandbox and the two devices (student, teacher) each in a network
# namespace of their own; each device's link through a hub and a wirefilter whose delay,
# loss and order the test sets while it runs.

# line_contain VAR SCRIPT ARGS...: runs SCRIPT again with VAR=1 as the first process of a
# network, process and mount namespace of its own, and exits with its status. Once it ends,
# however it ends, the kernel ends everything it started (switches, filters, namespace
# holders); TERM and INT are handed on to it.
line_contain() {
    local var="$1" status unshare_pid
    shift
    env "$var=1" unshare --net --pid --fork --kill-child --mount-proc -- bash "$@" &
    unshare_pid=$!
    line_unshare_pid="$unshare_pid"
    line_hand_on() {
        local child
        child="$(cat "/proc/$line_unshare_pid/task/$line_unshare_pid/children" 2>/dev/null)"
        [[ -n "$child" ]] && kill -TERM $child 2>/dev/null
    }
    trap line_hand_on TERM INT
    while :; do
        wait "$unshare_pid"
        status=$?
        kill -0 "$unshare_pid" 2>/dev/null || break
    done
    exit "$status"
}

# line_require NAME [TOOL...]: before line_contain. Root, unshare, nsenter, ip, vde2, the tap
# device and each further TOOL, or the test ends saying which is missing.
line_require() {
    local name="$1" tool
    shift
    [[ "$(id -u)" == 0 ]] || { echo "$name: needs root for network namespaces and tap devices" >&2; exit 1; }
    for tool in unshare nsenter ip vde_switch wirefilter "$@"; do
        if ! command -v "$tool" >/dev/null; then
            case "$tool" in
            vde_switch | wirefilter) echo "$name: $tool is missing (vde2)" >&2 ;;
            *) echo "$name: $tool is missing" >&2 ;;
            esac
            exit 1
        fi
    done
    [[ -c /dev/net/tun ]] || { echo "$name: /dev/net/tun is missing (tap devices)" >&2; exit 1; }
}

# line_check_round_trip LOW HIGH [DEVICE...]: each device's ping round trip to the sandbox
# (average, ms; student and teacher by default) within LOW..HIGH; the figures in rtt_DEVICE,
# their text (min/avg/max) in rtt_text.
line_check_round_trip() {
    local low="$1" high="$2" h line avg devices=("${@:3}")
    ((${#devices[@]})) || devices=(student teacher)
    rtt_text=""
    for h in "${devices[@]}"; do
        line="$(in_ns "$h" ping -n -q -c 8 -i 0.2 -W 3 "${address[sandbox]}" | grep -E '^(rtt|round-trip)')"
        [[ -n "$line" ]] || fail "no ping from the $h to the sandbox"
        avg="$(echo "$line" | awk -F'= ' '{ split($2, v, "/"); printf "%d", v[2] }')"
        ((avg >= low && avg <= high)) || fail "the $h's round trip to the sandbox is $avg ms, not $low..$high ms ($line)"
        declare -g "rtt_$h=$avg"
        rtt_text+="$h $(echo "$line" | awk -F'= ' '{ split($2, v, "/"); printf "%d/%d/%d", v[1], v[2], v[3] }') ms, "
    done
}

# line_setup PREFIX NET DELAY: after lesson_setup, inside line_contain. The addresses
# 198.18.NET.1 (sandbox), .2 (student) and .3 (teacher), from the range set aside for
# network tests, exist only in the namespaces made here; interface names begin with PREFIX.
# Each device's link starts at DELAY (wirefilter's "MS+JITTER") both ways. Sets address,
# holder and net; in_ns WHO COMMAND... runs a command in WHO's namespace. The test's
# lesson_on_exit calls line_stop, its lesson_on_fail line_show_logs.
line_setup() {
    local prefix="$1" subnet="$2" delay="$3" h o dev own_ns
    # The switches' and filters' sockets: in the output folder where the path is short
    # enough for a socket's name.
    if ((${#out} < 60)); then
        net="$out/net"
        mkdir -p "$net"
    else
        net="$(mktemp -d)"
    fi
    line_holder_pids=()
    line_filter_groups=()
    declare -gA address=([sandbox]="198.18.$subnet.1" [student]="198.18.$subnet.2" [teacher]="198.18.$subnet.3")
    declare -gA mac=([sandbox]="02:$subnet:00:00:00:01" [student]="02:$subnet:00:00:00:02" [teacher]="02:$subnet:00:00:00:03")
    declare -gA holder=()

    ip link set lo up || fail "cannot bring up the test namespace's loopback"
    sysctl -qw net.ipv6.conf.all.disable_ipv6=1 net.ipv6.conf.default.disable_ipv6=1 2>/dev/null
    ip link add "$prefix-net" type bridge && ip link set "$prefix-net" up || fail "cannot make the network's bridge"
    own_ns="$(readlink /proc/self/ns/net)"
    for h in sandbox student teacher; do
        unshare --net -- sleep infinity &
        holder[$h]=$!
        line_holder_pids+=("$!")
        disown "$!"
        until [[ "$(readlink "/proc/${holder[$h]}/ns/net" 2>/dev/null)" != "$own_ns" ]]; do
            kill -0 "${holder[$h]}" 2>/dev/null || fail "cannot make the $h's network namespace"
            sleep 0.05
        done
        ip link add "$prefix-$h" type veth peer name eth0 netns "${holder[$h]}" || fail "cannot link the $h's namespace"
        in_ns "$h" sysctl -qw net.ipv6.conf.all.disable_ipv6=1 2>/dev/null
        in_ns "$h" ip link set lo up &&
            in_ns "$h" ip link set eth0 address "${mac[$h]}" &&
            in_ns "$h" ip addr add "${address[$h]}/24" dev eth0 &&
            in_ns "$h" ip link set eth0 up || fail "cannot set up the $h's namespace"
    done
    for h in sandbox student teacher; do
        for o in sandbox student teacher; do
            [[ "$h" == "$o" ]] && continue
            in_ns "$h" ip neigh replace "${address[$o]}" lladdr "${mac[$o]}" dev eth0 nud permanent ||
                fail "cannot set the $h's neighbour $o"
        done
    done
    ip link set "$prefix-sandbox" master "$prefix-net" && ip link set "$prefix-sandbox" up ||
        fail "cannot put the sandbox on the network"
    # A device's link: its own bridge with tap A, a hub on A, a filter from the hub to tap
    # B, and B on the network's bridge; the filter's settings apply to both directions.
    for h in student teacher; do
        ip link add "$prefix-$h-br" type bridge &&
            ip tuntap add dev "$prefix-$h-a" mode tap && ip tuntap add dev "$prefix-$h-b" mode tap &&
            ip link set "$prefix-$h" master "$prefix-$h-br" && ip link set "$prefix-$h-a" master "$prefix-$h-br" &&
            ip link set "$prefix-$h-b" master "$prefix-net" || fail "cannot make the $h's link"
        for dev in "$prefix-$h-br" "$prefix-$h" "$prefix-$h-a" "$prefix-$h-b"; do ip link set "$dev" up; done
        vde_switch --daemon --hub --tap "$prefix-$h-a" --sock "$net/$h.switch" --pidfile "$net/$h.switch.pid" \
            </dev/null >"$net/$h.switch.log" 2>&1 || fail "the $h's vde_switch did not start"
        for _ in $(seq 1 100); do [[ -S "$net/$h.switch/ctl" ]] && break; sleep 0.05; done
        [[ -S "$net/$h.switch/ctl" ]] || fail "the $h's vde_switch has no socket"
        # Never through dpipe, which damages packets: the filter plugs both ends itself.
        # Its console reads the commands written to the pipe "NAME.filter" (opened both
        # ways, so it never ends).
        mkfifo "$net/$h.filter"
        setsid -f sh -c 'echo $$ >"$1/$2.filter.pid"; cat <>"$1/$2.filter" | exec wirefilter -v "$1/$2.switch:tap://$3-$2-b" -d "$4"' \
            sh "$net" "$h" "$prefix" "$delay" </dev/null >"$net/$h.filter.log" 2>&1
        for _ in $(seq 1 100); do
            grep -q "starting" "$net/$h.filter.log" 2>/dev/null && [[ -s "$net/$h.filter.pid" ]] && break
            sleep 0.05
        done
        grep -q "starting" "$net/$h.filter.log" && [[ -s "$net/$h.filter.pid" ]] || fail "the $h's wirefilter did not start"
        line_filter_groups+=("$(cat "$net/$h.filter.pid")")
    done
}

in_ns() {
    local who="$1"
    shift
    nsenter --net="/proc/${holder[$who]}/ns/net" -- "$@"
}

# line_filter COMMAND...: each device link's filter takes the console commands, one at a
# time: the console reads a command per read of its input, so the next is written only once
# the last one's answer ("1000 Success") is in its log.
line_filter() {
    local h c answers i
    for h in student teacher; do
        for c in "$@"; do
            answers="$(line_answers "$h" | wc -l)"
            echo "$c" >"$net/$h.filter" || fail "the $h's wirefilter takes no \"$c\""
            for ((i = 0; i < 200; i++)); do
                (($(line_answers "$h" | wc -l) > answers)) && break
                sleep 0.02
            done
            [[ "$(line_answers "$h" | tail -n 1)" == 1000* ]] ||
                fail "the $h's wirefilter did not take \"$c\": $(line_answers "$h" | tail -n 1)"
        done
    done
}

# The answers in a filter's console log, one a line ("1000 Success"), each after a prompt.
line_answers() { grep -oE '(^|\$ )[0-9]{4} [[:alpha:]][[:alpha:] ]*' "$net/$1.filter.log" | sed 's/^\$ //'; }

line_holder_pids=()
line_filter_groups=()
line_stop() {
    local pid h
    for pid in "${line_filter_groups[@]}"; do kill -TERM -- "-$pid" 2>/dev/null; done
    for h in student teacher; do
        [[ -f "$net/$h.switch.pid" ]] && kill -TERM "$(cat "$net/$h.switch.pid")" 2>/dev/null
    done
    for pid in "${line_holder_pids[@]}"; do kill -TERM "$pid" 2>/dev/null; done
    [[ -n "${net:-}" ]] && rm -rf "$net"
    return 0
}

line_show_logs() {
    local f
    for f in "${net:-/nonexistent}"/*.log; do [[ -s "$f" ]] && { echo "---- $(basename "$f")" >&2; tail -n 5 "$f" >&2; }; done
}
