#!/usr/bin/env bash
# The pair runner fails a run for each of its reasons: a partner that never comes (a wait past
# its limit), a device without its record, and a device whose script fails, which stops the
# other at once. The failing pairs are made from the demo pairs in a scratch folder.
set -uo pipefail
demo="$(cd "$(dirname "$0")" && pwd)"
runner="$demo/../../../scripts/playthrough"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export PLAYTHROUGH_DIR="$scratch"
failures=0

# expect NAME MESSAGE: the pair NAME fails with status 1 and MESSAGE on standard error.
expect() {
    local errors status
    errors="$("$runner" --pair "$1" 2>&1 >/dev/null)"
    status=$?
    if [[ $status -ne 1 ]] || ! grep -qF -- "$2" <<<"$errors"; then
        echo "FAIL $1: status $status, expected 1 with \"$2\"; it said:" >&2
        grep -v '\[info\]' <<<"$errors" >&2
        failures=$((failures + 1))
    else
        echo "ok $1: $2"
    fi
}

# The partner's app ends at once: device 1 waits for it 3 s.
sed 's/"Ben Ng" 30s.*/"Ben Ng" 3s/' "$demo/NS5A_perfect.p1.script" >"$scratch/NS5A_alone.p1.script"
echo "frames 1" >"$scratch/NS5A_alone.p2.script"
expect NS5A_alone "wait-text: UIRoot/Panel_Multiplayer/InRoom/Player2/name shows \"\", not \"Ben Ng\", after 3 s"

# Both play to their ends, but neither submits a record and neither says it has none.
for n in 1 2; do grep -vx '#@ no-record' "$demo/NS5B_dropout.p$n.script" >"$scratch/NS5B_unsaid.p$n.script"; done
expect NS5B_unsaid "playthrough: no accepted NS5B record of player 1"

# Device 2 fails on its first line: device 1, waiting for a partner, is stopped at once.
cp "$demo/NS5A_perfect.p1.script" "$scratch/NS5A_broken.p1.script"
echo "expect-var playerNum 7" >"$scratch/NS5A_broken.p2.script"
expect NS5A_broken "playthrough: p1 stopped, as its partner failed"

exit $((failures > 0))
