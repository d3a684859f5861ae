#!/usr/bin/env bash
# Resident memory after a while (AFTER=60 s) of the real program in four
# states against a bare Material window from the same Qt (tools/bench_baseline),
# all started at once under Xvfb in a private network namespace: not
# connected; connected to a fake player; connected to one that reports a
# playing track. A veth pair inside the namespace gives the program a LAN-like
# interface (10.213.13.2/24); the two fake players (python, HTTP only) answer
# on its other end. Prints VmRSS of each and the ratio to the bare window, and
# to the same bare window drawn by Qt Quick's software renderer (started beside
# them), which the program itself draws with where the machine has no GPU.
# The players serve covers as a user's player does: Home's summary (six recent
# plays, ten favourite albums and ten artists) and the playing track each name a
# picture on "/music/cover", answered with a photo-like JPEG of SIDE px (440,
# 1400 or 3000: about 37 KB, 320 KB and 1.3 MB; plasma and noise, which JPEG
# cannot squeeze as it does a smooth gradient), made afresh from a fixed seed
# with ImageMagick. COVERS=0: no pictures, no summary (the players before they
# served covers).
# A fifth program, on the playing player, opens the now-playing page as a user
# does (a click on the mini player's title) and is measured with the page open.
# Usage: bench-memory.sh [program]   (AFTER=60, RUNS=1, COVERS=1, SIDE=440, COVER=<picture> served in place of
# the generated one, SHOTS=<folder>: a picture of each program's window, MAPS=<n>: the n largest mappings of the
# bare window and the program in each state)
# The program should be optimised and unsanitised:
#   cmake -S . -B build-rel -G Ninja --toolchain cmake/clang-16.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVSN_SANITIZE=OFF
#   cmake --build build-rel --parallel 2 -- VessanyHome
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/tools/private-network.sh"

case "${1:-}" in
  --player)  # address serial playing log covers: a fake player until killed
    exec python3 - "$2" "$3" "$4" "$5" "$6" <<'PY'
import json, sys, urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
address, sn, playing, log, covers = sys.argv[1], sys.argv[2], sys.argv[3] == "1", sys.argv[4], sys.argv[5]
picture = open(covers, "rb").read() if covers else None
def cover(path):  # the player's own picture route for a file on it
    return "/music/cover?path=" + urllib.parse.quote(path, safe="")
snapshot = {"code": 1, "serviceInstanceId": "svc", "snapshotRevision": 3, "controlContextId": "ctx-7",
            "source": {"packageName": "com.vessany.vsnplayer", "kind": "local"}, "active": True,
            "capabilities": {"canPlay": True, "canPause": True, "canNext": True, "canPrevious": True, "canSeek": True,
                             "canChangePlayMode": True, "canBrowseQueue": True, "supportedPlayModes": [0, 1, 2]},
            "track": {"title": "Blue in Green", "artist": "Miles Davis", "album": "Kind of Blue",
                      "path": "/music/kind_of_blue/03.flac"},
            "playback": {"isPlaying": True, "positionMs": 60000, "durationMs": 200000}}
features = {"httpNowPlayingV2": True}
routes = {"/service/connection": {"code": 1, "sn": sn, "deviceName": "Den"},
          "/service/ping": {"code": 200},
          "/service/capabilities": {"code": 200, "sn": sn, "phoneIp": "10.213.13.2", "features": features}}
if picture:
    snapshot["track"]["artworkProxyPath"] = cover("/music/kind_of_blue/cover.jpg")
    features["httpMusicHomeSummaryV1"] = True
    albums = ["Album %02d" % i for i in range(10)]
    played = [{"recordId": 101 + i, "id": 1 + i, "name": "Song %d" % i, "title": "Song %d" % i,
               "artist": "Artist %d" % i, "album": albums[i], "format": "FLAC",
               "path": "/music/%s/%02d.flac" % (albums[i], i + 1),
               "coverArt": "/music/%s/cover.jpg" % albums[i], "lastPlayTime": 1700000000 + i} for i in range(6)]
    routes["/music/home_summary"] = {"code": 200, "data": {
        "recentPlayed": played, "recentCollected": [],
        "favoriteAlbums": [{"album": a, "artist": "Artist %d" % i, "coverArt": "/music/%s/cover.jpg" % a,
                            "songCount": 10 + i} for i, a in enumerate(albums)],
        "favoriteArtists": [{"artist": "Artist %d" % i, "singerPhoto": "/data/singer/%d.jpg" % (i + 1),
                             "songNum": 5 + i} for i in range(10)]}}
if playing:
    routes["/music/now_playing/v2"] = snapshot
class Handler(BaseHTTPRequestHandler):
    def answer(self):
        path = self.path.split("?")[0]
        with open(log, "a") as f:
            f.write(path + "\n")
        if path == "/music/cover" and picture:
            body, kind = picture, "image/jpeg"
        else:
            body, kind = json.dumps(routes.get(path, {"code": 200, "status": "success"})).encode(), "application/json"
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    do_GET = do_POST = answer
    def log_message(self, *args):
        pass
ThreadingHTTPServer((address, 5000), Handler).serve_forever()
PY
    ;;
  --measure)  # program bare after work: inside the namespace, under Xvfb
    app="$2"; bare="$3"; after="$4"; work="$5"; pids=(); open_after=$((after < 30 ? after / 2 : 15))
    seed() {  # home [address serial]
      mkdir -p "$1/d/Vessany/VessanyHome"
      if [ -n "${2:-}" ]; then
        local record="{\\\"name\\\":\\\"Den\\\",\\\"address\\\":\\\"$2\\\",\\\"port\\\":5000,\\\"lastConnectedTime\\\":\\\"2026-12-18T01:00:00.000\\\",\\\"model\\\":\\\"VSN-X1\\\",\\\"sn\\\":\\\"$3\\\"}"
        printf '{"privacy_policy_accepted_version":1,"last_connected_device":"%s","recent_devices":"[%s]"}' "$record" "$record"
      else
        printf '{"privacy_policy_accepted_version":1}'
      fi >"$1/d/Vessany/VessanyHome/preferences.json"
    }
    start() {  # home program [VARIABLE=value…]
      HOME="$1" XDG_DATA_HOME="$1/d" XDG_CONFIG_HOME="$1/c" XDG_CACHE_HOME="$1/k" env "${@:3}" "$2" >"$1/log" 2>&1 &
      pids+=($!)
    }
    covers="${COVER:-$work/cover.jpg}"; [ "${COVERS:-1}" = 0 ] && covers=""
    if [ -n "$covers" ] && [ -z "${COVER:-}" ]; then
      side="${SIDE:-440}"
      convert -size "${side}x${side}" -seed 118 plasma:fractal -attenuate 0.15 +noise Gaussian -strip -quality 85 "$covers"
      echo "covers: $side px photo-like JPEG, $(stat -c %s "$covers") bytes"
    fi
    bash "$0" --player 10.213.13.20 SN-MEM-1 0 "$work/connected.requests" "$covers" & players=($!)
    bash "$0" --player 10.213.13.21 SN-MEM-2 1 "$work/playing.requests" "$covers" & players+=($!)
    sleep 1
    names=("bare window" "not connected" "connected" "playing" "bare window, software renderer" "now playing open")
    for i in 0 1 2 3 4 5; do mkdir -p "$work/$i"; done
    seed "$work/1"; seed "$work/2" 10.213.13.20 SN-MEM-1; seed "$work/3" 10.213.13.21 SN-MEM-2
    seed "$work/5" 10.213.13.21 SN-MEM-2
    # A profiling build (tools/gen-startup-order.sh) records the programs on Home apart from the playing ones.
    home=() playing=()
    [ -n "${VSN_STARTUP_ORDER_OUT:-}" ] && home=("VSN_STARTUP_ORDER_OUT=$VSN_STARTUP_ORDER_OUT.home") \
      playing=("VSN_STARTUP_ORDER_OUT=$VSN_STARTUP_ORDER_OUT.playing")
    start "$work/0" "$bare"; start "$work/1" "$app" "${home[@]}"; start "$work/2" "$app" "${home[@]}"
    start "$work/3" "$app" "${playing[@]}"; start "$work/4" "$bare" QT_QUICK_BACKEND=software; start "$work/5" "$app" "${playing[@]}"
    # The last one opens the now-playing page as a user does: a click on the mini player's title.
    sleep "$open_after"
    window="$(xdotool search --sync --onlyvisible --pid "${pids[5]}" | tail -1)"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool windowraise "$window" mousemove --window "$window" 140 $((HEIGHT - 100)) click 1
    sleep $((after - open_after))
    if [ -n "${SHOTS:-}" ]; then
      for i in 1 2 3 5; do
        w="$(xdotool search --onlyvisible --pid "${pids[$i]}" | tail -1)"
        [ -n "$w" ] || continue
        xdotool windowraise "$w"; sleep 1  # a window under another draws nothing of its own to grab
        eval "$(xdotool getwindowgeometry --shell "$w")"
        import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$SHOTS/memory-$i.png" || true
      done
    fi
    rss=()
    for i in 0 1 2 3 4 5; do
      kill -0 "${pids[$i]}" 2>/dev/null || { cat "$work/$i/log" >&2; echo "${names[$i]} ended early" >&2; exit 1; }
      rss+=("$(awk '/^VmRSS:/ {print $2}' "/proc/${pids[$i]}/status")")
    done
    if [ -n "${MAPS:-}" ]; then  # where the resident memory of each program sits, largest first
      for i in 0 1 2 3 4 5; do
        echo "${names[$i]}: $(grep -c '\.so' "/proc/${pids[$i]}/maps" | tr -d ' ') mappings of shared objects, $(awk '{print $6}' "/proc/${pids[$i]}/maps" | grep '\.so' | sort -u | wc -l) files"
        awk '/^[0-9a-f]+-[0-9a-f]+ / { name = NF >= 6 ? $6 : "[anonymous]" } /^Rss:/ { rss[name] += $2 }
             END { for (n in rss) printf "%8d kB  %s\n", rss[n], n }' "/proc/${pids[$i]}/smaps" | sort -rn | awk -v n="$MAPS" 'NR <= n'
      done
    fi
    kill -TERM "${pids[@]}" "${players[@]}" 2>/dev/null || true
    wait "${pids[@]}" 2>/dev/null || true
    grep -qx /service/connection "$work/connected.requests" 2>/dev/null || echo "warning: the connected program never connected" >&2
    grep -qx /music/now_playing/v2 "$work/playing.requests" 2>/dev/null || echo "warning: the playing program never read the track" >&2
    if [ -n "$covers" ]; then
      for state in connected playing; do
        echo "$state: $(grep -cx /music/cover "$work/$state.requests" || true) pictures fetched"
        grep -qx /music/cover "$work/$state.requests" 2>/dev/null || echo "warning: the $state program fetched no picture" >&2
      done
    fi
    awk -v s="$after" -v b="${rss[0]}" -v n="${rss[1]}" -v c="${rss[2]}" -v p="${rss[3]}" -v w="${rss[4]}" -v o="${rss[5]}" 'BEGIN {
      printf "resident memory after %d s: bare window %.1f MiB; not connected %.1f MiB (%.2fx); connected %.1f MiB (%.2fx); playing %.1f MiB (%.2fx); now playing open %.1f MiB (%.2fx)\n",
        s, b / 1024, n / 1024, n / b, c / 1024, c / b, p / 1024, p / b, o / 1024, o / b
      printf "against the bare window drawn by the software renderer, %.1f MiB: %.2fx / %.2fx / %.2fx / %.2fx\n", w / 1024, n / w, c / w, p / w, o / w }'
    exit ;;
esac

app="$(realpath "${1:-$root/build-rel/bin/VessanyHome}")"
build_type="$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$(dirname "$app")/../CMakeCache.txt" 2>/dev/null || true)"
bare_dir="$root/build/bench-baseline"
cmake -S "$root/tools/bench_baseline" -B "$bare_dir" -G Ninja -DCMAKE_BUILD_TYPE="${build_type:-RelWithDebInfo}" >/dev/null
cmake --build "$bare_dir" >/dev/null
echo "program build: ${build_type:-unknown}; $(nproc) cores; load $(cut -d' ' -f1-3 /proc/loadavg)"
for _ in $(seq 1 "${RUNS:-1}"); do
  work="$(mktemp -d)"
  private_network --setup '
    ip link add eth0 type veth peer name eth1
    ip addr add 10.213.13.2/24 dev eth0
    ip addr add 10.213.13.20/24 dev eth1
    ip addr add 10.213.13.21/24 dev eth1
    ip link set eth0 up
    ip link set eth1 up
  ' bash -c '
    set -euo pipefail
    xvfb-run -a -s "-screen 0 1600x1100x24 -nolisten tcp" env QT_QPA_PLATFORM=xcb \
      bash "$0" --measure "$1" "$2" "$3" "$4"
  ' "$(realpath "$0")" "$app" "$bare_dir/bare_window" "${AFTER:-60}" "$work"
  rm -rf "$work"
done
