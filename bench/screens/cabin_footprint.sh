#!/usr/bin/env bash
# The code that each wake-up of the ready cabin runs, counted as the processor's caches count
# it: the distinct 64-byte lines and 4 KB pages of machine code it executes, in the program
# and in each library, beside the instructions. After 100 ms asleep on a machine shared with
# others those lines are no longer in the caches, and fetching them again costs more than
# running them: on a busy host the processor time of a wake-up follows these counts more than
# it follows the instructions. The counts are exact and the same from run to run, where the
# processor time is not. For x_floor (the bare X client of cabin_floor.sh) they are the floor.
# Usage:
#   bench/screens/cabin_footprint.sh [-s SECONDS] [-o LIST] KYREL [KYREL ...]
# With -o, LIST gets the functions of the first KYREL that the wake-ups ran, by their linker
# names, those run by the most wake-ups first: the build lays them out together in that order
# (front/shell/wake-order.txt).
# KYREL is the test build that a script steers (build/bin/kyrel-scripted, its demo CD beside
# it in cd/); x_floor is the one beside the first KYREL unless X_FLOOR names another. Needs
# valgrind (callgrind) and python3. Each wake-up is one turn of the program's wait, from the
# entry of one wait (EventWait::Turn) to the next.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../shell/xvfb.sh"
source "$here/cabin_probe.sh"
seconds=5
list=
OPTIND=1
while getopts s:o: opt; do
  case $opt in
  s) seconds=$OPTARG ;;
  o) list=$OPTARG ;;
  *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
(($# > 0)) || { echo "usage: $0 [-s SECONDS] KYREL [KYREL ...]" >&2; exit 2; }
command -v callgrind_control >/dev/null || { echo "$0: needs valgrind" >&2; exit 2; }
floor=${X_FLOOR:-$(dirname "$1")/x_floor}
[[ -x $floor ]] || { echo "$0: no x_floor at $floor (set X_FLOOR)" >&2; exit 2; }
work=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$work"' EXIT

# Reads the profiles of one program's wake-ups (one file each) and prints, for the median
# wake-up and on average, its lines, pages and instructions, and the median one's lines by
# object.
summarise() { # NAME DIR [PROGRAM LIST]
  python3 - "$@" <<'PY'
import bisect, collections, glob, statistics, subprocess, sys
name, folder = sys.argv[1], sys.argv[2]
def wake(path):
    obj, after_call, code, instructions = None, False, set(), 0
    for line in open(path):
        if line.startswith('ob='):
            obj = line[3:].strip().rsplit('/', 1)[-1]
        elif line.startswith('calls='):
            after_call = True  # the next line is the call's inclusive cost
        elif line.startswith('0x'):
            fields = line.split()
            if not after_call and len(fields) > 2:
                instructions += int(fields[2])
            after_call = False
            code.add((obj, int(fields[0], 16)))
        elif not line.startswith(('cob=', 'cfn=', 'cfi=', 'cfl=')):
            after_call = False
    return code, instructions
# The last profile holds the turn in which the measuring stopped (the script's stats line).
paths = sorted(glob.glob(folder + '/w.out.*'), key=lambda p: int(p.rsplit('.', 1)[-1]))
wakes = [wake(p) for p in paths[:-1]]
wakes = [w for w in wakes if w[1] > 1000]  # a turn that woke for nothing of its own
if not wakes:
    sys.exit(name + ': no wake-ups measured')
lines = [len({(o, a >> 6) for o, a in c}) for c, _ in wakes]
pages = [len({(o, a >> 12) for o, a in c}) for c, _ in wakes]
instr = [i for _, i in wakes]
print('%-40s %6d %6d %8d %8.0f %6.0f %8.0f %6d' % (name, statistics.median(lines),
      statistics.median(pages), statistics.median(instr), statistics.mean(lines),
      statistics.mean(pages), statistics.mean(instr), len(wakes)))
median = sorted(wakes, key=lambda w: len({(o, a >> 6) for o, a in w[0]}))[len(wakes) // 2][0]
by_object = collections.Counter(o for o, _ in {(o, a >> 6) for o, a in median})
print('    median wake-up\'s lines by object: ' +
      ', '.join('%s %d' % (o, n) for o, n in by_object.most_common()))
if len(sys.argv) > 4:
    program, listed = sys.argv[3], sys.argv[4]
    own = program.rsplit('/', 1)[-1]
    symbols = []
    for line in subprocess.run(['nm', '--defined-only', program], capture_output=True,
                               text=True, check=True).stdout.splitlines():
        fields = line.split()
        if len(fields) == 3 and fields[1] in 'tTwW':
            symbols.append((int(fields[0], 16), fields[2]))
    symbols.sort()
    starts = [a for a, _ in symbols]
    runs = collections.Counter()
    for code, _ in wakes:
        functions = set()
        for o, a in code:
            if o != own:
                continue
            i = bisect.bisect_right(starts, a) - 1
            if i >= 0:
                functions.add(symbols[i][1])
        runs.update(functions)
    with open(listed, 'w') as out:
        out.write('# The functions that the ready cabin\'s wake-ups run, by their linker names, those\n'
                  '# that most of them run first, as bench/screens/cabin_footprint.sh -o wrote them.\n'
                  '# The program\'s link lays them out together in this order. A name no longer in the\n'
                  '# program is passed over; a function missing here is only laid out elsewhere.\n')
        for function, _ in sorted(runs.items(), key=lambda e: (-e[1], e[0])):
            out.write(function + '\n')
PY
}

# x_floor from its line "measuring" over SECONDS, a profile at each entry to poll.
measure_floor() {
  local out=$work/floor line
  mkdir -p "$out"
  start_xvfb
  exec 3< <(exec valgrind --tool=callgrind --instr-atstart=no --dump-instr=yes \
    --compress-pos=no --compress-strings=no --dump-before=poll \
    --callgrind-out-file="$out/w.out" "$floor" $((seconds + 30)) 2>/dev/null)
  local pid=$!
  while IFS= read -r line <&3; do [[ $line == measuring ]] && break; done
  callgrind_control -i on "$pid" >/dev/null 2>&1
  sleep "$seconds"
  callgrind_control -i off "$pid" >/dev/null 2>&1
  kill "$pid" 2>/dev/null || true
  exec 3<&-
  wait "$pid" 2>/dev/null || true
  stop_xvfb
  rm -f "$out/w.out" # the profile of the start, before the instrumentation went on
  summarise x_floor "$out"
}

# kyrel from a second after the cabin is ready over SECONDS, between two lines of its script's
# stats. The window sits at (192, 144) on the screen; the power switch's centre is at
# (103, 175) in it; the cabin is ready when the monitor's frame shows lit.
measure_kyrel() { # KYREL INDEX
  local kyrel=$1 out=$work/kyrel$2 x y dark lit line
  mkdir -p "$out"
  read -r x y dark lit <<<"$(probe "$(dirname "$kyrel")/cd")"
  printf '%s\n' 'click 295 319' "until $x $y $lit" 'wait 1000' stats "wait $((seconds * 1000))" \
    stats 'wait 200' quit >"$work/script"
  start_xvfb
  exec 3< <(KYREL_SCRIPT="$work/script" exec valgrind --tool=callgrind --instr-atstart=no \
    --dump-instr=yes --compress-pos=no --compress-strings=no \
    '--dump-before=EventWait::Turn*' --callgrind-out-file="$out/w.out" "$kyrel" 2>/dev/null)
  local pid=$!
  read -r line <&3
  callgrind_control -i on "$pid" >/dev/null 2>&1
  read -r line <&3
  callgrind_control -i off "$pid" >/dev/null 2>&1
  cat <&3 >/dev/null
  exec 3<&-
  wait "$pid" 2>/dev/null || true
  stop_xvfb
  rm -f "$out/w.out"
  if [[ -n $list && $2 == 1 ]]; then
    summarise "$kyrel" "$out" "$kyrel" "$list"
  else
    summarise "$kyrel" "$out"
  fi
}

echo "each ready wake-up: lines and pages of code run, instructions; median, then mean"
printf '%-40s %6s %6s %8s %8s %6s %8s %6s\n' program lines pages instr lines pages instr wakes
measure_floor
i=0
for kyrel in "$@"; do
  i=$((i + 1))
  measure_kyrel "$kyrel" "$i"
done
