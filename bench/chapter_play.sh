#!/usr/bin/env bash
# Playing a whole chapter: `storytool play` on the 10,000-row generated chapter (12
# languages, gzip) from start to end, as a whole process, beside the peer story runtime
# (inkjs in node, /work/shared/peers/story-peer) loading and playing the same story in
# the same run.
#
#   bench/chapter_play.sh [BUILD_DIR] [OUT_DIR] [RUNS]
#
# BUILD_DIR defaults to ./build, OUT_DIR (where the peer writes the chapter, its ink
# story and node_modules) to BUILD_DIR/bench/chapter_play, RUNS to 5. The chapter comes
# from the peer's generator (gen_chapter.py, fixed seed), so both play the same rows.
#
# Prints one line of medians in milliseconds, whole process each:
#   play_ms        storytool play, leaving out the frames nothing needs (the default)
#   every_frame_ms storytool play --every-frame, which steps every 1/60 s frame (the
#                  way play ran before it could leave frames out)
#   peer_ms        the peer's whole process (its own load_ms and run_ms follow)
# and each transcript's line count and hash. Ours is formed the way the peer forms its
# own: one entry per shown line ("Speaker: text", the text alone for the narrator) and
# "> option" for the first option of each choice group, joined by newlines, the first
# 16 hex digits of its SHA-256. The peer names the player by the row's speaker,
# "player": each run starts on a fresh data folder whose player is named so. Exits 1
# when a transcript differs from the peer's or the two ways of playing print or store
# differently.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
out="${2:-$build/bench/chapter_play}"
runs="${3:-5}"
tool="$build/app/storytool/storytool"
peer=/work/shared/peers/story-peer
[[ -x $tool ]] || { echo "chapter_play: no $tool (build first)" >&2; exit 2; }
mkdir -p "$out"

peer_line="$("$peer" "$out" 10000 "$runs")"
chapter="$out/chapter.json.gz"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One whole-process play on a fresh data folder: its transcript, its store, its time.
play() {  # NAME [extra args...]
    local name=$1
    shift
    rm -rf "$work/data"
    "$tool" prefs --data "$work/data" --set playerName_Book1 text player >/dev/null
    local start end
    start=$(date +%s%N)
    "$tool" play --script "$chapter" --data "$work/data" --book 1 --chapter 1 "$@" \
        >"$work/$name.out" 2>"$work/$name.err"
    end=$(date +%s%N)
    echo $(((end - start) / 1000)) >>"$work/$name.us"
    "$tool" prefs --data "$work/data" >"$work/$name.prefs"
}
for ((i = 0; i < runs; i++)); do
    play skip
    play every --every-frame
done

python3 - "$work" "$peer_line" <<'PY'
import hashlib, statistics, sys
work, peer_line = sys.argv[1], sys.argv[2]
peer = dict(kv.split("=", 1) for kv in peer_line.split())

def transcript(path):
    shown = []
    for line in open(path, encoding="utf-8"):
        f = line.rstrip("\n").split("\t")
        if len(f) >= 4 and f[1] in ("say", "ask", "cinematic", "tutor"):
            shown.append(f"{f[2]}: {f[3]}" if f[2] else f[3])
        elif len(f) >= 5 and f[1] == "choice" and f[2] == "1":
            shown.append("> " + f[4])
    return len(shown), hashlib.sha256("\n".join(shown).encode("utf-8")).hexdigest()[:16]

def median_ms(name):
    return statistics.median(int(x) for x in open(f"{work}/{name}.us")) / 1000

lines, sha = transcript(f"{work}/skip.out")
same_ways = all(open(f"{work}/skip.{k}").read() == open(f"{work}/every.{k}").read()
                for k in ("out", "prefs"))
same_peer = str(lines) == peer["lines"] and sha == peer["sha256"]
print("play_ms=%.1f every_frame_ms=%.1f peer_ms=%s load_ms=%s run_ms=%s lines=%d sha256=%s "
      "peer_lines=%s peer_sha256=%s transcript=%s ways=%s" % (
          median_ms("skip"), median_ms("every"), peer["peer_ms"], peer["load_ms"],
          peer["run_ms"], lines, sha, peer["lines"], peer["sha256"],
          "same" if same_peer else "DIFFERENT", "same" if same_ways else "DIFFERENT"))
sys.exit(0 if same_peer and same_ways else 1)
PY
