#!/usr/bin/env bash
# Builds the fuzz targets (tests/fuzz/fuzz_*.cpp) with clang's libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer, and runs each one.
# Opt-in and slow; every test run already replays the committed corpus
# (tst_fuzz_corpus).
#
#   tools/fuzz.sh [target ...]      targets: dns_message_parser json_reader
#                                            ndjson_line_reader log_redactor
#                                            dac_net_remote_xml multi_room_replies
#                                            qr_pairing_code offer_sdp ice_candidate
#                                            sound_replies
#   FUZZ_SECONDS=60                 time per target (FUZZ_SECONDS=20 for a short run)
#   FUZZ_BUILD_DIR=build-fuzz       binaries and the growing corpora
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out=${FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${FUZZ_SECONDS:-60}
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(dns_message_parser json_reader ndjson_line_reader log_redactor
                                     dac_net_remote_xml multi_room_replies qr_pairing_code offer_sdp
                                     ice_candidate sound_replies)

# clang-16 where installed (the build's compiler), else the default clang.
CXX=${CXX:-$(command -v clang++-16 || command -v clang++ || true)}
if [ -z "$CXX" ] || ! compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null; then
  apt-get install -y clang libclang-rt-14-dev
fi

# The App sources each target needs, built with the same instrumentation.
sources_for() {
  case "$1" in
    dns_message_parser) echo src/app/data/services/discovery/dns_message_parser.cpp ;;
    json_reader) echo src/app/core/json/json_reader.cpp ;;
    ndjson_line_reader) echo src/app/data/services/device_api/ndjson_line_reader.cpp ;;
    log_redactor) echo src/app/core/log/log_redactor.cpp src/app/core/log/secret_keys.cpp ;;
    dac_net_remote_xml) echo src/app/data/services/dac/dac_net_remote_xml.cpp ;;
    multi_room_replies) echo src/app/data/services/multiroom/multi_room_json.cpp src/app/data/services/multiroom/multi_room_state.cpp \
                             src/app/data/services/multiroom/multi_room_peer.cpp src/app/core/json/json_reader.cpp ;;
    qr_pairing_code) echo src/app/presentation/screens/devices/qr_pairing_code.cpp \
                          src/app/presentation/screens/devices/manual_ip_address_rule.cpp ;;
    offer_sdp) echo src/app/features/remote_screen/domain/offer_sdp_rules.cpp src/app/core/log/log_categories.cpp ;;
    ice_candidate) r=src/app/features/remote_screen/domain
                   echo $r/remote_signaling_messages.cpp src/app/core/json/json_reader.cpp \
                        src/app/core/json/ordered_json.cpp src/app/core/log/log_categories.cpp ;;
    sound_replies) m=src/app/data/models/sound
                   echo $m/eq_editor_snapshot.cpp $m/eq_editor_mode.cpp $m/peq_codec.cpp $m/peq_preset.cpp $m/peq_band.cpp \
                        $m/peq_values.cpp $m/sound_processing_values.cpp $m/sound_processing_state.cpp \
                        $m/room_correction_report.cpp $m/room_correction_profile_summary.cpp \
                        src/app/data/services/device_api/sound_processing_records.cpp src/app/core/json/json_reader.cpp \
                        src/app/core/json/ordered_json.cpp ;;
    *) echo "unknown target: $1" >&2; exit 2 ;;
  esac
}

mkdir -p "$out"
read -r -a qt_flags <<<"$(pkg-config --cflags --libs Qt6Core Qt6Network)"
for target in "${targets[@]}"; do
  binary="$out/fuzz_$target"
  read -r -a app_sources <<<"$(sources_for "$target")"
  echo "== building $binary"
  (cd "$root" && "$CXX" -std=c++20 -g -O1 -fPIC -DVSN_LIBFUZZER -DAPP_LIBRARY \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -Isrc/app -Itests/fuzz "tests/fuzz/fuzz_$target.cpp" "${app_sources[@]}" "${qt_flags[@]}" -o "$binary")
  corpus="$out/corpus/$target"
  mkdir -p "$corpus"
  echo "== running $target for ${seconds}s"
  "$binary" -max_total_time="$seconds" -timeout=5 -max_len=70000 "$corpus" "$root/tests/fuzz/corpus/$target"
done
