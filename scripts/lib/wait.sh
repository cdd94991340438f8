# Sourced by the check scripts.
# Tries the command every 0.2 s for up to $1 seconds; false when it never held.
wait_until() {
    local seconds=$1
    shift
    for _ in $(seq 1 $((seconds * 5))); do
        "$@" && return 0
        sleep 0.2
    done
    return 1
}
