# tools/art/soundlib.sh: the small instrument rack our *.sound recipes play with.
#
# A recipe is a bash snippet that tools/build-content runs with `set -euo pipefail` in
# a scratch folder, with this file loaded. It must write its finished mix to "$OUT"
# (any sample format sox reads); the pipeline then normalises it to -3 dBFS peak and
# encodes it to Ogg Vorbis, so recipes never worry about level or format.
#
# Everything goes through `sox -R` (fixed random seed): noise and dither come out the
# same on every machine and every build, so a sound only changes when its recipe does.
# Intermediate files are 32-bit WAV, which keeps quiet layers clean before the final
# normalisation.
#
# Times are whole milliseconds (bash has no floating point); notes are sox note names
# (C4, F#3, Bb5) or %N semitones from A4.

RATE=44100

# sx ARGS...: sox with the fixed seed, quiet unless something goes wrong.
sx() {
  sox -R -V1 "$@"
}

# secs MS: 1250 -> 1.250, for sox arguments.
secs() {
  printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000))
}

# samples MS: the exact sample count of MS milliseconds at RATE.
samples() {
  echo $(($1 * RATE / 1000))
}

# voice OUT TYPE NOTE_MS ATTACK_MS STEP_MS "TOKENS" [EFFECTS...]
#   Plays one line of notes, a token every STEP_MS: a note ("E4"), a chord ("C4+E4+G4")
#   or a rest ("-"). Every note is a sox synth TYPE tone NOTE_MS long with an ATTACK_MS
#   rise and a logarithmic decay over the rest, so notes ring into each other like a
#   real instrument instead of being cut at the next step. Each note gets its own
#   channel, shifted by `delay` and summed, which makes a whole phrase one sox call.
#   EFFECTS are extra sox effects applied to the finished mono line.
voice() {
  local out="$1" type="$2" note_ms="$3" attack_ms="$4" step_ms="$5" tokens="$6"
  shift 6
  local -a tones=() delays=()
  local t=0 tok n
  for tok in $tokens; do
    if [ "$tok" != "-" ]; then
      for n in ${tok//+/ }; do
        tones+=("$type" "$n")
        delays+=("$(secs "$t")")
      done
    fi
    t=$((t + step_ms))
  done
  if [ ${#delays[@]} -eq 0 ]; then
    echo "voice $out: no notes" >&2
    return 1
  fi
  # The pattern length is the line's true length; notes still ringing after the last
  # step are kept (the loop helper folds them back to the start).
  sx -n -r "$RATE" -b 32 "$out" synth "$(secs "$note_ms")" "${tones[@]}" \
    gain -14 fade l "$(secs "$attack_ms")" "$(secs "$note_ms")" "$(secs $((note_ms - attack_ms)))" \
    delay "${delays[@]}" remix -m "1-${#delays[@]}" "$@"
}

# Instruments: voices with a fixed character, so every track sounds like one band.
# pluck: harp-like arpeggio notes.
pluck() { voice "$1" pluck 1800 4 "$2" "$3" lowpass 4200 "${@:4}"; }
# bell: a soft sine chime for melodies, with a touch of second harmonic for shine.
bell() { voice "$1" sine 1600 6 "$2" "$3" overdrive 4 40 lowpass 5000 "${@:4}"; }
# keys: a rounder triangle tone for chords and counter-melodies.
keys() { voice "$1" triangle 1400 10 "$2" "$3" lowpass 2400 "${@:4}"; }
# bass: a short round sine under each bar (STEP is also how long the note holds).
bass() { voice "$1" sine "$(($2 + $2 / 4))" 30 "$2" "$3" lowpass 900 "${@:4}"; }

# pad OUT STEP_MS "TOKENS" [EFFECTS...]: slow-swelling chords, each ringing half a step
# past the next so one chord melts into the next; chorus gives the warm string feel
# (triangle-swept: the sine-swept chorus of this sox clicks).
pad() {
  local out="$1" step="$2" tokens="$3"
  shift 3
  voice "$out" triangle $((step * 3 / 2)) $((step / 3)) "$step" "$tokens" \
    lowpass 1600 chorus 0.6 0.9 55 0.4 0.25 2 -t "$@"
}

# hits OUT STEP_MS "TOKENS" [EFFECTS...]: soft noise taps (shaker, brush) on every
# "x" token, rests on "-". The noise is seeded by -R, so it is the same every build.
hits() {
  local out="$1" step_ms="$2" tokens="$3"
  shift 3
  local -a tones=() delays=()
  local t=0 tok
  for tok in $tokens; do
    if [ "$tok" = "x" ]; then
      tones+=(pinknoise)
      delays+=("$(secs "$t")")
    fi
    t=$((t + step_ms))
  done
  sx -n -r "$RATE" -b 32 "$out" synth 0.060 "${tones[@]}" gain -14 fade l 0.002 0.060 0.055 \
    delay "${delays[@]}" remix -m "1-${#delays[@]}" highpass 5000 lowpass 11000 "$@"
}

# mix OUT LAYER...: sums layers into one stereo file; shorter layers are padded with
# silence. LAYER is FILE:GAIN (centred) or FILE:LEFT:RIGHT (a mono layer placed in the
# stereo field by its two channel gains).
mix() {
  local out="$1" layer file rest i=0
  shift
  local -a args=()
  for layer in "$@"; do
    file="${layer%%:*}" rest="${layer#*:}"
    i=$((i + 1))
    if [ "${rest#*:}" != "$rest" ]; then
      sx "$file" -b 32 "mix.$i.wav" remix "1v${rest%%:*}" "1v${rest#*:}"
    elif [ "$(soxi -c "$file")" -eq 1 ]; then
      sx "$file" -b 32 "mix.$i.wav" remix "1v$rest" "1v$rest"
    else
      sx "$file" -b 32 "mix.$i.wav" remix "1v$rest" "2v$rest"
    fi
    args+=(-v 1 "mix.$i.wav")
  done
  if [ $i -eq 1 ]; then
    mv "mix.1.wav" "$out"
  else
    sx -m "${args[@]}" -b 32 "$out"
    rm -f mix.*.wav
  fi
}

# room IN OUT [REVERBERANCE [DAMPING [ROOM]]]: a stereo hall around the mix, with
# three seconds of room for the tail to ring out.
room() {
  sx "$1" -b 32 "$2" channels 2 pad 0 3 reverb "${3:-55}" "${4:-60}" "${5:-90}" 100 20 -2
}

# loop IN OUT LOOP_MS: cuts IN to exactly LOOP_MS and adds everything that rang past
# the cut (reverb tails, last notes) back onto the start, so the file loops without a
# click or a gap: the end flows into the beginning as if the piece went on.
loop() {
  local in="$1" out="$2" n
  n="$(samples "$3")"
  sx "$in" -b 32 body.wav trim 0 "${n}s"
  if sx "$in" -b 32 tail.wav trim "${n}s" "${n}s" 2>/dev/null && [ -s tail.wav ]; then
    sx -m -v 1 body.wav -v 1 tail.wav -b 32 "$out" trim 0 "${n}s"
  else
    mv body.wav "$out"
  fi
  rm -f body.wav tail.wav
}
