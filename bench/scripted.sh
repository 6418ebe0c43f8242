# The program a benchmark steers with a script: a build's test build of kyrel, which has the
# script runner that the shipped program leaves out (builds older than that split had it in
# kyrel itself). Usage: source it, then "$(scripted BUILD_DIR)".
scripted() {
  if [[ -x $1/bin/kyrel-scripted ]]; then echo "$1/bin/kyrel-scripted"; else echo "$1/bin/kyrel"; fi
}
