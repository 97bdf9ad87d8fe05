#!/usr/bin/env bash
# Plays the look scenarios in the desktop window at 1280x720, each on an X server (Xvfb) of its own and from a
# fresh data folder, and keeps the screens the README shows (scaled to half size unless CROP or STACK at the
# end says otherwise). A shot that fails is named with the end of its log and the others go on; the pictures
# of a failed shot are left as they were, and the script ends with an error. Needs a built tree
# (build/default) and python3-pil.
#   tools/take_screenshots.sh [BUILD_DIR [OUT_DIR]] [--only NAME,...]
# OUT_DIR defaults to docs/screenshots; --only takes just the shots with a picture or scenario of those names.
# To add a shot: a `run` line in the list below ($shots/NAME.png is where a picture goes; FRAME:FILE takes
# frame FRAME, counted from 1, and last:FILE the run's last frame). VAR=VALUE before `run` sets up that run.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/default
out=$root/docs/screenshots
only=""
positional=()
while [ $# -gt 0 ]; do
  case $1 in
    --only) only=,$2,; shift 2 ;;
    *) positional+=("$1"); shift ;;
  esac
done
[ ${#positional[@]} -ge 1 ] && build=$(cd "${positional[0]}" && pwd)
[ ${#positional[@]} -ge 2 ] && out=${positional[1]}
game=$build/app/undersea
[ -x "$game" ] || { echo "take_screenshots: no game at $game: build it first" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "take_screenshots: no Xvfb (apt-get install xvfb)" >&2; exit 2; }
work=$(mktemp -d -t undersea-shots.XXXXXX)
shots=$work/taken
mkdir -p "$shots"
servers=()
failed=()
taken=0
cleanup() {
  local pid
  for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null; done
  if [ ${#failed[@]} -eq 0 ]; then rm -rf "$work"; else echo "take_screenshots: the logs stay in $work"; fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Serves a folder over loopback on a free port; the variable named gets the address once the server listens.
serve() {  # variable, folder
  local ready=$work/serve-$RANDOM i
  /usr/bin/python3 - "$2" "$ready" >/dev/null 2>&1 <<'PY' &
import functools, http.server, os, sys
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=sys.argv[1])
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
with open(sys.argv[2] + ".part", "w") as f:
    f.write(f"http://127.0.0.1:{server.server_address[1]}\n")
os.rename(sys.argv[2] + ".part", sys.argv[2])
server.serve_forever()
PY
  servers+=($!)
  for i in $(seq 100); do
    [ -s "$ready" ] && { printf -v "$1" '%s' "$(cat "$ready")"; return 0; }
    sleep 0.1
  done
  echo "take_screenshots: the server for $2 did not start" >&2
  return 1
}

# Runs a command with DISPLAY on a new Xvfb, its output in the log. The server picks a free display itself
# (-displayfd), so nothing races for a number; three starts at most, each given 20 s.
in_window() {  # log, command...
  local log=$1 attempt i answer pid status
  shift
  for attempt in 1 2 3; do
    answer=$work/display-$RANDOM
    Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp -noreset 3>"$answer" >>"$log.xvfb" 2>&1 &
    pid=$!
    for i in $(seq 200); do
      # The number is complete once its line ends.
      if [ -s "$answer" ] && [ -z "$(tail -c 1 "$answer")" ]; then
        DISPLAY=":$(head -n 1 "$answer")" "$@" >"$log" 2>&1
        status=$?
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        return $status
      fi
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    echo "take_screenshots: Xvfb start $attempt of 3 gave no display" >>"$log.xvfb"
  done
  cat "$log.xvfb" >"$log"
  return 1
}

fail() {  # why, log
  failed+=("$shot_name")
  shot_ok=0
  echo "FAILED $shot_name: $1"
  [ -f "${2:-}" ] && tail -n 30 "$2" | sed 's/^/    /'
  # Half a shot is none: what it took stays out.
  rm -f "${shot_files[@]}"
}

# One game run in the current shot's data folder: the scenario and its FRAME:FILE,... list.
play() {  # scenario, shots
  local scenario=$1 list=$2 at="" last="" item log items
  local files=()
  IFS=, read -ra items <<<"$list"
  for item in "${items[@]}"; do
    if [ "${item%%:*}" = last ]; then last=${item#*:}; else at+="${at:+,}$item"; fi
    files+=("${item#*:}")
  done
  shot_files+=("${files[@]}")
  run_count=$((run_count + 1))
  log=$shot_dir/run-$run_count.txt
  rm -f "${files[@]}"
  # A test's scenario gets the ad network its test gives it (tests/scenarios/run_scenario.py): none unless a
  # header line asks for it, so no interstitial comes where the road does not expect one.
  local ads=()
  if [[ $scenario == "$root/tests/scenarios/"* ]]; then
    case $(sed -n '/^#/!q; s/^#[[:space:]]*ads:[[:space:]]*\([a-z]*\)[[:space:]]*$/\1/p' "$scenario") in
      desktop) ;;
      rewarded) ads=(UNDERSEA_ADS_FORMATS=rewarded) ;;
      *) ads=(UNDERSEA_ADS_SERVICE=dummy) ;;
    esac
  fi
  if ! in_window "$log" env "${ads[@]}" UNDERSEA_DESKTOP_SCRIPT="$scenario" ${at:+UNDERSEA_DESKTOP_SHOT_AT="$at"} \
    ${last:+UNDERSEA_DESKTOP_SCREENSHOT="$last"} timeout 900 "$game" --data-dir "$shot_dir/data"; then
    fail "the game ended with an error (log: $log) playing $(basename "$scenario")" "$log"
    return 1
  fi
  for item in "${files[@]}"; do
    [ -f "$item" ] || { fail "$(basename "$item") was not taken: the run ended before its frame" "$log"; return 1; }
  done
}

# A shot: a new game (or SAVE imported first) in a fresh data folder, named after its pictures.
shot() {  # scenario, shots, save or ""
  local scenario=$1 list=$2 save=$3 item names=""
  IFS=, read -ra items <<<"$list"
  for item in "${items[@]}"; do names+="${names:+,}$(basename "${item#*:}" .png)"; done
  shot_name=${names:-$(basename "$scenario")}
  shot_files=()
  shot_ok=0
  if [ -n "$only" ]; then
    local wanted=0
    for item in ${names//,/ } "$(basename "$scenario" .scenario)"; do [[ $only == *",$item,"* ]] && wanted=1; done
    [ $wanted = 1 ] || return 0
  fi
  shot_dir=$work/shot-$((taken + ${#failed[@]} + 1))
  run_count=0
  mkdir -p "$shot_dir/data"
  echo "shot $shot_name"
  if [ -n "$save" ] && ! "$game" --import-save "$save" --data-dir "$shot_dir/data" >"$shot_dir/import.txt" 2>&1; then
    fail "the save $(basename "$save") did not import" "$shot_dir/import.txt"
    return 0
  fi
  shot_ok=1
  play "$scenario" "$list" && taken=$((taken + 1))
  return 0
}

# The list's words: a new game, or from a save; run_scenario_save imports the scenario's own .save.json and
# closes the window after FRAMES frames.
run() { shot "$1" "$2" "${3:-}"; }  # scenario, shots[, save]
run_from_save() { shot "$2" "$3" "$1"; }  # save, scenario, shots
run_scenario_save() { UNDERSEA_DESKTOP_FRAMES=$3 shot "$1" "$2" "${1%.scenario}.save.json"; }  # scenario, shots, frames
# The game of the shot above started again in its data folder (a restart): scenario, shots.
again() {
  [ "$shot_ok" = 1 ] || return 0
  taken=$((taken - 1))
  play "$1" "$2" && taken=$((taken + 1))
  return 0
}

mkdir -p "$work/remote-config"
cp "$root/tests/scenarios/pre_registration.config.json" "$work/remote-config/config_android"
serve config_url "$work/remote-config" || exit 1
serve house_ads_url "$root/tests/fixtures/house_ads" || exit 1
serve our_games_url "$root/tests/fixtures/our-games" || exit 1

run "$root/tools/screenshots.scenario" "110:$shots/privacy.png,160:$shots/tutorial.png,438:$shots/surface.png,618:$shots/underwater.png"
run "$root/tests/scenarios/craft_research.scenario" "1096:$shots/craft.png"
run "$root/tests/scenarios/home_chest.scenario" "600:$shots/chest.png"
run "$root/tools/lost_items_screenshots.scenario" "235:$shots/lost_items.png" "$root/tools/lost_items_screenshots.save.json"
run "$root/tools/factory_screenshots.scenario" "765:$shots/rig.png,1405:$shots/factory.png" \
  "$root/tests/scenarios/factory_window.save.json"
run "$root/tests/scenarios/beacons_radar.scenario" "236:$shots/beacons.png,100:$shots/beacon_window.png" \
  "$root/tests/scenarios/beacons_radar.save.json"
run "$root/tools/room_screenshots.scenario" \
  "118:$shots/room_home_ship.png,148:$shots/room_ship.png,360:$shots/room.png,420:$shots/room_craft.png,510:$shots/room_storage.png,600:$shots/room_medkit.png,690:$shots/room_rigs.png,774:$shots/room_hatch.png,804:$shots/room_overview.png" \
  "$root/tests/scenarios/factory_window.save.json"
run "$root/tools/wiki_screenshots.scenario" "150:$shots/databank.png" "$root/tools/wiki_screenshots.save.json"
run "$root/tools/hud_screenshots.scenario" "140:$shots/character.png,470:$shots/hud_surface.png,1400:$shots/hud_depth.png"
run_from_save "$root/tests/scenarios/flashlight_depth.save.json" "$root/tools/gear_screenshots.scenario" \
  "140:$shots/flashlight_off.png,200:$shots/flashlight.png,400:$shots/warning.png"
run_scenario_save "$root/tests/scenarios/upgrade_fins.scenario" "1453:$shots/upgrade.png" 1462
run_scenario_save "$root/tests/scenarios/keys_boosters_chest.scenario" "430:$shots/keys.png,1400:$shots/boosters.png" 1401
run_from_save "$root/tools/fish_screenshots.save.json" "$root/tools/sea_floor_screenshots.scenario" \
  "657:$shots/sea_floor_objects.png,972:$shots/sea_floor_research.png,1293:$shots/sea_floor_fenders.png,1528:$shots/sea_floor_finds.png,1881:$shots/sea_floor_clam.png,2067:$shots/sea_floor_deposits.png,2164:$shots/sea_floor_salt.png,2577:$shots/sea_floor_rockfall.png,3177:$shots/sea_floor_gate.png"
run_from_save "$root/tools/fish_screenshots.save.json" "$root/tools/fish_school.scenario" "680:$shots/school.png"
run_from_save "$root/tools/fish_screenshots.save.json" "$root/tools/fish_close.scenario" "400:$shots/snappers.png"
run_from_save "$root/tools/fish_screenshots.save.json" "$root/tools/fish_hunter.scenario" "520:$shots/grouper.png"
run_from_save "$root/tools/sardine_screenshots.save.json" "$root/tools/sardine_close.scenario" "140:$shots/sardine.png"
run_from_save "$root/tools/mackerel_screenshots.save.json" "$root/tools/mackerel_close.scenario" "180:$shots/mackerel.png"
run_from_save "$root/tools/tuna_screenshots.save.json" "$root/tools/tuna_close.scenario" "280:$shots/tuna.png"
run "$root/tools/settings_screenshots.scenario" \
  "118:$shots/settings.png,148:$shots/settings_graphics.png,178:$shots/settings_other.png,240:$shots/settings_general_de.png,270:$shots/settings_graphics_de.png,300:$shots/settings_other_de.png" \
  "$root/tests/scenarios/settings_window.save.json"
# The main windows in other languages: each window 20 frames open, one language after the other (the
# scenario walks six windows per language; the README shows two of each).
lang_shots=""
for language in de:0 ru:166 ja:332; do
  for window in chest:348 craft:374 upgrade:396 inventory:420 databank:444 character:466; do
    case ${window%:*}_${language%:*} in
      craft_de | inventory_de | upgrade_ru | character_ru | databank_ja | chest_ja)
        lang_shots="$lang_shots,$((${window#*:} + ${language#*:})):$shots/${window%:*}_${language%:*}.png" ;;
    esac
  done
done
run "$root/tools/languages_screenshots.scenario" "${lang_shots#,}" "$root/tools/languages_screenshots.save.json"
run_scenario_save "$root/tests/scenarios/inventory_window.scenario" "93:$shots/inventory.png" 94
run_scenario_save "$root/tests/scenarios/rate_us.scenario" "153:$shots/rate_us.png" 154
# The promotion needs the remote configuration that switches it on.
UNDERSEA_REMOTE_CONFIG_URL="$config_url/config" UNDERSEA_NETWORK_REACHABLE=1 \
  run "$root/tools/pre_registration_screenshots.scenario" "100:$shots/pre_registration_button.png,140:$shots/pre_registration.png" \
  "$root/tests/scenarios/pre_registration.save.json"
# The house ad, its catalog served from the test fixture.
UNDERSEA_HOUSE_ADS_URL="$house_ads_url" UNDERSEA_URL_LAUNCHER=none run "$root/tools/house_ad_screenshots.scenario" \
  "700:$shots/house_ad.png,2100:$shots/house_ad_end_card.png" "$root/tools/house_ad_screenshots.save.json"
# The our-games window against the catalog and reward server of tests/fixtures/our-games.
UNDERSEA_OUR_GAMES_URL="$our_games_url/games-data/our-games" UNDERSEA_REWARD_TASKS_URL="$our_games_url/gametaskreward/" \
  run "$root/tools/our_games_screenshots.scenario" "445:$shots/our_games.png" "$root/tools/wiki_screenshots.save.json"
run "$root/tools/salvage_screenshots.scenario" "last:$shots/salvage_wreck.png" "$root/tests/app/desktop/views/noon_surface.save.json"
run "$root/tools/deposits_screenshots.scenario" "last:$shots/salvage_deposits.png" \
  "$root/tests/app/desktop/views/noon_surface.save.json"
# The tutorial's whole road with its three restarts, as its scenario test plays them.
run "$root/tests/scenarios/tutorial_full.scenario" ""
again "$root/tests/scenarios/tutorial_full.rerun" ""
again "$root/tests/scenarios/tutorial_full.rerun2" "1010:$shots/quest_beacon.png"
again "$root/tests/scenarios/tutorial_full.rerun3" ""
again "$root/tools/tutorial_done_screenshots.scenario" "last:$shots/tutorial_done.png"

mkdir -p "$out"
/usr/bin/python3 - "$shots" "$out" <<'PY'
import os, sys
from PIL import Image
source, target = sys.argv[1], sys.argv[2]
# The open water's catches keep the window's own pixels: a half-size piece round the fish.
CROP = {"sardine": (400, 250, 1040, 610), "mackerel": (640, 110, 1280, 470), "tuna": (190, 220, 830, 580),
        "room_ship": (350, 170, 990, 530), "pre_registration_button": (0, 0, 600, 338)}
# Half-size pictures one above the other in one file, written when every part was taken.
STACK = {"salvage": ("salvage_wreck", "salvage_deposits")}
def half(name):
    return Image.open(os.path.join(source, name + ".png")).convert("RGB").resize((640, 360), Image.LANCZOS)
def save(picture, name):
    picture.save(os.path.join(target, name + ".png"), optimize=True)
    print(f"  {target}/{name}.png")
taken = sorted(file[:-4] for file in os.listdir(source) if file.endswith(".png"))
parts = {part for group in STACK.values() for part in group}
for name in taken:
    if name in CROP:
        save(Image.open(os.path.join(source, name + ".png")).convert("RGB").crop(CROP[name]), name)
    elif name not in parts:
        save(half(name), name)
for name, group in STACK.items():
    if all(part in taken for part in group):
        pictures = [half(part) for part in group]
        stack = Image.new("RGB", (640, 360 * len(pictures)))
        for i, picture in enumerate(pictures):
            stack.paste(picture, (0, 360 * i))
        save(stack, name)
PY
summary="take_screenshots: $taken shots taken, ${#failed[@]} failed"
[ ${#failed[@]} -eq 0 ] || summary+=": ${failed[*]}"
echo "$summary"
[ ${#failed[@]} -eq 0 ]
