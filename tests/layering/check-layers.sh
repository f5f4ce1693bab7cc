#!/usr/bin/env bash
# Fails when a file of the logic (src/core) includes a window header, or a CMakeLists of the logic
# links a window library: the core must build and run without Qt Widgets, Charts or PrintSupport.
# Also fails when the engine's C interface (sqlite3_*) is called outside src/core/db, which holds
# the one statement wrapper and transaction guard.
# Usage: check-layers.sh SRC_DIR QT_HEADERS_DIR
set -euo pipefail
src=${1:?source folder}
qt=${2:?Qt headers folder}
window_modules=(QtWidgets QtCharts QtPrintSupport QtOpenGLWidgets)
logic_modules=(QtCore QtGui)

[[ -d $src/core ]] || { echo "no $src/core"; exit 2; }
[[ -d $qt/QtWidgets ]] || { echo "no Qt Widgets headers under $qt"; exit 2; }

# A header name counts as a window header when only a window module ships it.
declare -A logic_header window_header
for m in "${logic_modules[@]}"; do
    [[ -d $qt/$m ]] || continue
    for f in "$qt/$m"/*; do logic_header[${f##*/}]=1; done
done
for m in "${window_modules[@]}"; do
    [[ -d $qt/$m ]] || continue
    window_header[$m]=$m
    for f in "$qt/$m"/*; do
        name=${f##*/}
        [[ -n ${logic_header[$name]:-} ]] || window_header[$name]=$m
    done
done
(( ${#window_header[@]} > 100 )) || { echo "too few window headers found under $qt"; exit 2; }

failures=0
while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    line=${rest%%:*}
    target=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]+)[>"].*/\1/' <<<"${rest#*:}")
    module=
    if [[ $target == gui/* ]]; then
        module="the window library"
    elif [[ $target == */* && -n ${window_header[${target%%/*}]:-} ]]; then
        module=${target%%/*}
    elif [[ $target != */* && -n ${window_header[$target]:-} ]]; then
        module=${window_header[$target]}
    fi
    if [[ -n $module ]]; then
        echo "$file:$line: includes $target ($module)"
        failures=$((failures + 1))
    fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "$src/core" \
             --include='*.h' --include='*.cpp' --include='*.hpp' || true)

while IFS= read -r hit; do
    echo "$hit: a logic folder links a window library"
    failures=$((failures + 1))
done < <(grep -rnE --include=CMakeLists.txt --include='*.cmake' \
             '^[^#]*(Qt6?::(Widgets|Charts|PrintSupport|OpenGLWidgets)|ventarel_gui)' "$src/core" || true)

while IFS= read -r hit; do
    [[ $hit == "$src/core/db/"* ]] && continue
    echo "$hit: the engine's C interface outside core/db"
    failures=$((failures + 1))
done < <(grep -rn 'sqlite3_' "$src" || true)

if (( failures > 0 )); then
    echo "$failures layering fault(s) in $src"
    exit 1
fi
echo "src/core: no window header included, no window library linked; sqlite3_ only in src/core/db"
