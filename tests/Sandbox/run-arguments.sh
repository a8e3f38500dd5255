#!/usr/bin/env bash
# tests/Sandbox/run-arguments.sh BUILD_DIR
# A wrong --listen or --host, given to the run a person starts (scripts/run, what
# `make run` runs): each refused at once with the argument named and what it needs, the
# sandbox's usage line not standing in for it, and nothing left running. A name that
# resolves is taken by --listen.
set -uo pipefail

build="$(cd "${1:?usage: run-arguments.sh BUILD_DIR}" && pwd)"
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
out="${KVR_TEST_OUTPUT:-$build/test-output}/run-arguments"
rm -rf "$out"
mkdir -p "$out"
export KVR_RUN_ROOT="$out/run"
unset DISPLAY WAYLAND_DISPLAY

failures=0
# ARGS | what the message must hold
cases=(
    "--listen kvr-no-such-name.invalid|--listen kvr-no-such-name.invalid: needs an IPv4 address of this machine"
    "--listen 300.1.2.3|--listen 300.1.2.3: needs an IPv4 address of this machine"
    "--listen 198.51.100.7|cannot listen on 198.51.100.7:0 (--listen needs an IPv4 address of this machine"
    "--host bad_name|--host bad_name: needs the host name or IPv4 address the devices dial"
    "--host kvr-no-such-name.invalid|--host kvr-no-such-name.invalid: does not resolve to an IPv4 address"
    "--listen 0.0.0.0|--listen 0.0.0.0 needs --host"
    "--listen|--listen needs a value: an IPv4 address of this machine"
)
for c in "${cases[@]}"; do
    args="${c%%|*}"
    want="${c#*|}"
    # shellcheck disable=SC2086
    bash "$source_dir/scripts/run" "$build" $args >"$out/case.out" 2>&1
    status=$?
    if ((status == 0)) || ! grep -qF -- "$want" "$out/case.out" || grep -q "^usage:" "$out/case.out"; then
        echo "run-arguments: $args: status $status, not \"$want\":" >&2
        cat "$out/case.out" >&2
        failures=$((failures + 1))
    fi
done

# A name of this machine's loopback is looked up and listened on.
printf '{}\n' >"$out/sandbox.json"
mkdir -p "$out/data"
"$build/kvr-sandbox" --config "$out/sandbox.json" --data "$out/data" --listen localhost >"$out/named.out" 2>&1 &
named=$!
for _ in $(seq 1 300); do
    grep -q "listening on" "$out/named.out" && break
    kill -0 "$named" 2>/dev/null || break
    sleep 0.1
done
if ! grep -q "listening on http://localhost:" "$out/named.out"; then
    echo "run-arguments: --listen localhost was not taken:" >&2
    cat "$out/named.out" >&2
    failures=$((failures + 1))
fi
kill -TERM "$named" 2>/dev/null
wait "$named" 2>/dev/null

left="$(pgrep -a -f "$KVR_RUN_ROOT" | grep -v pgrep)"
if [[ -n "$left" ]]; then
    echo "run-arguments: left running: $left" >&2
    failures=$((failures + 1))
fi
((failures == 0)) || exit 1
echo "run-arguments: ${#cases[@]} wrong arguments each named with what it needs; a name taken by --listen"
