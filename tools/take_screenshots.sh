#!/usr/bin/env bash
# Plays the look scenarios in the desktop window under Xvfb at 1280x720 and keeps the screens the README
# shows, scaled to half size: docs/screenshots/*.png. Needs a built tree (build/default) and python3-pil.
#   tools/take_screenshots.sh [build dir]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/default}
out=${2:-$root/docs/screenshots}
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
run() {  # scenario, SHOT_AT list[, save document to start from]
  local data="$shots/data-$RANDOM"
  mkdir -p "$data"
  if [ -n "${3:-}" ]; then "$build/app/undersea" --import-save "$3" --data-dir "$data" >/dev/null; fi
  UNDERSEA_DESKTOP_SCRIPT="$1" UNDERSEA_DESKTOP_SHOT_AT="$2" \
    xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp" "$build/app/undersea" --data-dir "$data" >"$shots/log.txt" 2>&1 \
    || { cat "$shots/log.txt"; exit 1; }
}
run_from_save() {  # save, scenario, SHOT_AT list
  local data="$shots/data-$RANDOM"
  mkdir -p "$data"
  "$build/app/undersea" --import-save "$1" --data-dir "$data" >"$shots/log.txt" 2>&1 || { cat "$shots/log.txt"; exit 1; }
  UNDERSEA_DESKTOP_SCRIPT="$2" UNDERSEA_DESKTOP_SHOT_AT="$3" \
    xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp" "$build/app/undersea" --data-dir "$data" >"$shots/log.txt" 2>&1 \
    || { cat "$shots/log.txt"; exit 1; }
}
run_scenario_save() {  # scenario whose .save.json is imported first, SHOT_AT list
  local data="$shots/data-$RANDOM"
  mkdir -p "$data"
  "$build/app/undersea" --import-save "${1%.scenario}.save.json" --data-dir "$data" >/dev/null
  UNDERSEA_DESKTOP_SCRIPT="$1" UNDERSEA_DESKTOP_SHOT_AT="$2" UNDERSEA_DESKTOP_FRAMES="$3" \
    xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp" "$build/app/undersea" --data-dir "$data" >"$shots/log.txt" 2>&1 \
    || { cat "$shots/log.txt"; exit 1; }
}
run "$root/tools/screenshots.scenario" "110:$shots/privacy.png,160:$shots/tutorial.png,438:$shots/surface.png,618:$shots/underwater.png"
run "$root/tests/scenarios/craft_research.scenario" "1105:$shots/craft.png"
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
run_scenario_save "$root/tests/scenarios/upgrade_fins.scenario" "1461:$shots/upgrade.png" 1462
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
# The main windows in other languages: each window 20 frames open, one language after the other.
lang_shots=""
for language in de:0 ru:166 ja:332; do
  for window in chest:348 craft:374 upgrade:396 inventory:420 databank:444 character:466; do
    lang_shots="$lang_shots,$((${window#*:} + ${language#*:})):$shots/${window%:*}_${language%:*}.png"
  done
done
run "$root/tools/languages_screenshots.scenario" "${lang_shots#,}" "$root/tools/languages_screenshots.save.json"
run_scenario_save "$root/tests/scenarios/inventory_window.scenario" "93:$shots/inventory.png" 94
run_scenario_save "$root/tests/scenarios/rate_us.scenario" "153:$shots/rate_us.png" 154
# The promotion needs the remote configuration that switches it on, served over loopback.
mkdir -p "$shots/config"
cp "$root/tests/scenarios/pre_registration.config.json" "$shots/config/config_android"
port=$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
/usr/bin/python3 -m http.server --bind 127.0.0.1 --directory "$shots/config" "$port" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; rm -rf "$shots"' EXIT
sleep 0.5
UNDERSEA_REMOTE_CONFIG_URL="http://127.0.0.1:$port/config" UNDERSEA_NETWORK_REACHABLE=1 \
  run "$root/tools/pre_registration_screenshots.scenario" "100:$shots/pre_registration_button.png,140:$shots/pre_registration.png" \
  "$root/tests/scenarios/pre_registration.save.json"
# The house ad, its catalog served from the test fixture on a loopback port of its own.
port=$(python3 -c "import socket; s = socket.socket(); s.bind(('127.0.0.1', 0)); print(s.getsockname()[1])")
python3 -m http.server -b 127.0.0.1 "$port" -d "$root/tests/fixtures/house_ads" >/dev/null 2>&1 &
house_ads_server=$!
sleep 1
UNDERSEA_HOUSE_ADS_URL="http://127.0.0.1:$port" UNDERSEA_URL_LAUNCHER=none run "$root/tools/house_ad_screenshots.scenario" \
  "700:$shots/house_ad.png,2100:$shots/house_ad_end_card.png" "$root/tools/house_ad_screenshots.save.json"
kill "$house_ads_server"
mkdir -p "$out"
/usr/bin/python3 - "$shots" "$out" <<'PY'
import sys
from PIL import Image
source, target = sys.argv[1], sys.argv[2]
for name in ("privacy", "tutorial", "surface", "underwater", "craft", "chest", "lost_items", "character", "hud_surface",
             "hud_depth", "rig", "factory", "flashlight_off", "flashlight", "warning", "upgrade", "keys", "boosters",
             "beacons", "beacon_window", "school", "snappers", "grouper",
             "settings", "settings_graphics", "settings_other", "settings_general_de", "settings_graphics_de",
             "settings_other_de", "databank", "inventory", "rate_us", "pre_registration", "house_ad",
             "house_ad_end_card", "room", "room_home_ship", "room_craft", "room_storage", "room_medkit", "room_rigs",
             "room_hatch", "room_overview",
             "sea_floor_objects", "sea_floor_research", "sea_floor_fenders", "sea_floor_finds",
             "sea_floor_clam", "sea_floor_salt", "sea_floor_deposits", "sea_floor_rockfall", "sea_floor_gate",
             "craft_de", "inventory_de", "upgrade_ru", "character_ru", "databank_ja", "chest_ja"):
    Image.open(f"{source}/{name}.png").convert("RGB").resize((640, 360), Image.LANCZOS).save(
        f"{target}/{name}.png", optimize=True)
# The promotion's button with its dot, at the window's own pixels.
Image.open(f"{source}/pre_registration_button.png").convert("RGB").crop((0, 0, 600, 338)).save(
    f"{target}/pre_registration_button.png", optimize=True)
# The open water's catches keep the window's own pixels: a half-size piece round the fish.
for name, box in (("sardine", (400, 250, 1040, 610)), ("mackerel", (640, 110, 1280, 470)),
                  ("tuna", (190, 220, 830, 580)), ("room_ship", (350, 170, 990, 530))):
    Image.open(f"{source}/{name}.png").convert("RGB").crop(box).save(f"{target}/{name}.png", optimize=True)
PY
ls -la "$out"
