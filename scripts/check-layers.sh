#!/usr/bin/env bash
# Reads every include under a source folder (default: src/) and fails when one runs against the
# layers: the rules (levels/, state/, rules/) need no scene, renderer, shell, screens or engine
# scene; the scene content includes no controller; the engine includes no game header; nothing
# above the platform side includes SDL or a backend. Each offending line is printed.
set -uo pipefail
src="${1:-$(dirname "$0")/../src}"
cd "$src" || exit 2
status=0

# check FOLDERS... -- PATTERN REASON: fails on any include in FOLDERS matching PATTERN.
check() {
    local folders=() pattern reason
    while [[ $1 != -- ]]; do folders+=("$1"); shift; done
    pattern=$2 reason=$3
    local present=()
    for f in "${folders[@]}"; do [[ -d $f ]] && present+=("$f"); done
    ((${#present[@]})) || return 0
    local hits
    hits=$(grep -rnE --include='*.h' --include='*.cpp' "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($pattern)" "${present[@]}")
    if [[ -n $hits ]]; then
        echo "$reason:"
        echo "$hits" | sed 's/^/  /'
        status=1
    fi
}

game='levels/|state/|rules/|play/|render/|scene/|shell/|screens/|services/|tutorial/|rewards/|app/'
controllers='play/|render/|shell/|screens/|tutorial/|rewards/|app/|backend/'
platform='SDL|backend/'

check levels state rules -- "scene/|render/|shell/|screens/|play/|tutorial/|rewards/|app/|backend/|engine/scene/|engine/render/" \
    "the rules include the scene, a renderer or a controller"
check scene -- "$controllers" "the scene content includes a controller"
check engine -- "$game" "the engine includes a game header"
for top in *; do
    [[ -d $top && $top != backend && $top != app ]] || continue
    check "$top" -- "$platform" "$top/ includes the platform side"
done
check app -- "SDL" "the entry points include SDL (the backend does that)"

((status == 0)) && echo "layers: every include runs one way"
exit $status
