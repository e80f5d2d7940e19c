#!/usr/bin/env bash
# Plants includes in a small tree governed by the real README and checks that
# tools/check-includes reports exactly the ones the layer table forbids.
set -euo pipefail
source_dir="$1"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT

cp "$source_dir/README.md" "$tree/"
plant() { mkdir -p "$tree/$(dirname "$1")"; printf '%s\n' "${@:2}" >"$tree/$1"; }
plant engine/Clock.h '#include "engine/Time.h"' '#include <vector>'
plant engine/Wrong.h '#include "core/GameController.h"'
plant sdk/Interface.h '#include "engine/Event.h"' '#include "ads/Handler.h"'
plant ui/Overlay.h '#include "core/GameStatus.h"'
plant ui/Overlay.cpp '#include "core/GameStatus.h"' '#include "ui/Overlay.h"' '#include "Local.h"'
plant ads/Manager.cpp '#include "sdk/Admob.h"' '#include "scenes/SceneKit.h"' '#include <sqlite3.h>' \
    '#include "sdk/simulated/Simulation.h"'
plant sdk/simulated/Network.cpp '#include "sdk/Admob.h"' '#include "engine/Log.h"'
plant sdk/Binding.cpp '#include "sdk/simulated/Network.h"'
plant scenes/Menu.cpp '#include "ui/MenuController.h"' '#include "app/Trace.h"'
plant platform/sqlite/Store.cpp '#include <sqlite3.h>' '#include "engine/Log.h"'
plant app/Main.cpp '#include "scenes/SceneKit.h"' '#include "platform/sqlite/Store.h"'
plant tests/AnyTest.cpp '#include "app/Main.h"' '#include <sqlite3.h>'
plant engine/physics/Body.cpp '#include "engine/detail/Lifecycle.h"'
plant ui/Peek.cpp '#include "engine/detail/Lifecycle.h"' '#include "ads/AdmobAdsManager.h"' '#include "ads/AdsCall.h"'
plant scenes/Splash.cpp '#include "ads/AdmobAdsManager.h"'

set +e
output="$("$source_dir/tools/check-includes" "$tree" 2>&1)"
status=$?
set -e

expected='ads/Manager.cpp:2: a source file in ads/ may not include "scenes/SceneKit.h"
ads/Manager.cpp:3: <sqlite3.h> may only be included in platform/sqlite, tests, bench
ads/Manager.cpp:4: a source file in ads/ may not include "sdk/simulated/Simulation.h"
engine/Wrong.h:1: a header in engine/ may not include "core/GameController.h"
scenes/Menu.cpp:2: a source file in scenes/ may not include "app/Trace.h"
sdk/Binding.cpp:1: a source file in sdk/ may not include "sdk/simulated/Network.h"
sdk/Interface.h:2: a header in sdk/ may not include "ads/Handler.h"
ui/Overlay.h:1: a header in ui/ may not include "core/GameStatus.h"
ui/Peek.cpp:1: "engine/detail/Lifecycle.h" may only be included in engine, tests, bench
ui/Peek.cpp:2: "ads/AdmobAdsManager.h" may only be included in ads, scenes, app, tests, bench*
check-includes: 10 include(s) against the table in README.md'

# A trailing * stands for the files a row still allows besides its folders.
# shellcheck disable=SC2053
if [[ $status -ne 1 || "$output" != $expected ]]; then
    echo "exit status $status, output:"
    echo "$output"
    echo "expected exit status 1 and:"
    echo "$expected"
    exit 1
fi

# The real tree passes.
"$source_dir/tools/check-includes" "$source_dir"
