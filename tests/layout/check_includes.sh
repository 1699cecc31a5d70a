#!/usr/bin/env bash
# No room includes a header from a room above it: every "#include" of a project header in
# a room's sources must name a header of that room or of one it may include. The table is
# the layout in docs/development.md, bottom up. Usage: check_includes.sh PROJECT_ROOT
set -euo pipefail
cd "$1"

declare -A may=(
  [texts]=""
  [cable]=""
  [port_access]=""
  [firmware]=""
  [devices]=""
  [power]=""
  [sound]=""
  [sockets]="texts"
  [keyboard]=""
  [diagnosis]="texts cable sockets"
  [engine]="texts cable port_access firmware diagnosis"
  [ports]="texts cable"
  [report]="texts diagnosis engine"
  [radio_numbers]="texts sockets"
  [journal]="texts cable port_access firmware diagnosis engine sockets radio_numbers"
  [system_log]="texts cable port_access firmware diagnosis engine sockets journal"
  [result_command]="texts cable port_access firmware diagnosis engine sockets journal"
  [ui]="texts cable port_access firmware devices power diagnosis engine ports report"
  [station]="texts cable port_access firmware devices sockets diagnosis engine ports radio_numbers journal system_log result_command"
  [station_ui]="texts cable port_access firmware devices power sound sockets keyboard diagnosis engine ports report radio_numbers journal system_log result_command station ui"
  [cli]="texts cable port_access firmware devices power sockets diagnosis engine ports report radio_numbers journal system_log result_command station"
)

declare -A home=()  # header name -> its room
for room in "${!may[@]}"; do
  for header in "$room"/*.h; do
    [ -e "$header" ] && home[$(basename "$header")]=$room
  done
done

bad=0
for room in "${!may[@]}"; do
  for file in "$room"/*.h "$room"/*.cpp; do
    [ -e "$file" ] || continue
    while IFS= read -r name; do
      other=${home[$name]:-}
      [ -z "$other" ] || [ "$other" = "$room" ] && continue
      case " ${may[$room]} " in
        *" $other "*) ;;
        *) echo "$file includes $name from $other/, a room $room/ may not include"; bad=1 ;;
      esac
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
  done
done
[ "$bad" -eq 0 ] && echo "every room includes only the rooms below it"
exit "$bad"
