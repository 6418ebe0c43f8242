# Sourced by the benchmarks that run kyrel in a real X window.
#   start_xvfb: starts a 1024 x 768 Xvfb on a free display, with no window manager, and sets
#               DISPLAY and XVFB_PID; stop_xvfb ends it.
#   cpu_ms PID: the processor time (user and system) of a process so far, in milliseconds,
#               from /proc/PID/stat (kernel ticks).
#   run_ms PID: the same from /proc/PID/schedstat, to the nanosecond: the figure to use for
#               shares below a tick per second.
#   median NUMBERS..., quartiles NUMBERS...: the middle one, and the first and third quartile
#               ("Q1 Q3"), of the numbers that are not "-".
#   read_run_options OPTSTRING ARGS...: the benchmarks' options, -n RUNS into runs and -s SECONDS
#               into seconds, those of OPTSTRING ("n:" or "n:s:") only; the script sets the
#               defaults first and then shifts $((OPTIND - 1)).

XVFB_PID=

start_xvfb() {
  local ready
  ready=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$ready" 2>/dev/null &
  XVFB_PID=$!
  for _ in $(seq 200); do
    [[ -s $ready ]] && break
    sleep 0.05
  done
  DISPLAY=:$(head -n1 "$ready")
  rm -f "$ready"
  [[ $DISPLAY != : ]] || { echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY
}

stop_xvfb() {
  [[ -n $XVFB_PID ]] || return 0
  kill "$XVFB_PID" 2>/dev/null || true
  wait "$XVFB_PID" 2>/dev/null || true
  XVFB_PID=
}

cpu_ms() {
  local fields
  read -r -a fields <<<"$(sed 's/.*) //' "/proc/$1/stat")"
  # After the name: state is field 3, utime and stime are fields 14 and 15.
  echo $(((fields[11] + fields[12]) * 1000 / $(getconf CLK_TCK)))
}

run_ms() {
  local ns _
  read -r ns _ <"/proc/$1/schedstat"
  echo "$((ns / 1000))" | awk '{ printf "%.3f", $1 / 1000 }'
}

# shellcheck disable=SC2034 # runs and seconds are read by the script that sources this file
read_run_options() {
  local optstring=$1 opt
  shift
  OPTIND=1
  while getopts "$optstring" opt; do
    case $opt in
    n) runs=$OPTARG ;;
    s) seconds=$OPTARG ;;
    *) exit 2 ;;
    esac
  done
}

# The numbers given as arguments that are not "-", one a line, in order.
sorted_numbers() {
  printf '%s\n' "$@" | grep -v '^-$' | sort -g
}

# The median of the numbers given as arguments ("-" when there are none).
median() {
  sorted_numbers "$@" | awk '{ v[NR] = $1 } END { print NR ? v[int((NR + 1) / 2)] : "-" }'
}

# The first and third quartile of the numbers given as arguments ("- -" when there are none):
# the middle half of the runs lies between them.
quartiles() {
  sorted_numbers "$@" |
    awk '{ v[NR] = $1 } END { if (!NR) print "- -"; else print v[int((NR + 3) / 4)], v[int((3 * NR + 3) / 4)] }'
}
