# Sourced by every tool that runs something which must not reach the LAN.
#
#   private_network [--setup 'shell commands'] COMMAND [ARG...]
#
# runs COMMAND in a network namespace of its own with only loopback up; the
# setup commands (more interfaces, addresses) run there first, with the
# rights to make them. Root makes the namespace at once; a user makes it in a
# user namespace of their own where the system allows one, else through sudo,
# COMMAND then running under the user's own ids and environment again.
private_network() {
  local setup=""
  if [ "${1:-}" = --setup ]; then
    setup="$2"
    shift 2
  fi
  local namespace=(unshare -n) as_user=() environment=()
  if [ "$(id -u)" != 0 ]; then
    if unshare -rn true 2>/dev/null; then
      namespace=(unshare -rn)
    else
      mapfile -d '' environment < <(env -0)
      namespace=(sudo unshare -n)
      as_user=(setpriv "--reuid=$(id -u)" "--regid=$(id -g)" --init-groups env -i "${environment[@]}")
    fi
  fi
  "${namespace[@]}" bash -c 'set -euo pipefail; ip link set lo up; eval "$1"; shift; exec "$@"' \
    private_network "$setup" "${as_user[@]}" "$@"
}
