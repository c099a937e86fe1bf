# Shared by the comparison scripts (sourced, not run): the release probe
# (built when missing), finding the benchmark documents and timing commands.
# Expects `top` (the checkout); RUNS sets the runs per command (default 5);
# FOLVO_BUILD another build folder than build/release (one not built here).

probe="${FOLVO_BUILD:-$top/build/release}/tools/fvprobe/fvprobe"
runs=${RUNS:-5}
[ -x "$probe" ] || "$top/scripts/build.sh" release >/dev/null

# Sets the positional arguments to every benchmark document unless some
# were given: bench_files "$@"; set -- "${files[@]}"
bench_files() {
  files=("$@")
  [ ${#files[@]} -gt 0 ] && return
  # The shared folder stands beside the checkout or one of its parents.
  local dir=${FOLVO_BENCH_DIR:-} up=$top
  while [ -z "$dir" ] && [ "$up" != / ]; do
    up=$(dirname "$up")
    [ -d "$up/shared/bench" ] && dir=$up/shared/bench
  done
  [ -n "$dir" ] || { echo "no benchmark documents found (set FOLVO_BENCH_DIR)" >&2; exit 1; }
  files=("$dir"/*.pdf)
}

# Appends to `files` the vector-heavy documents of the test corpus (the
# shared corpus folder, or FOLVO_CORPUS), when it is found: a technical
# drawing of 38,000 paths, a paper with plots, pages of glyphs drawn as
# paths and a chart.
vector_files() {
  local dir=${FOLVO_CORPUS:-} up=$top name
  while [ -z "$dir" ] && [ "$up" != / ]; do
    up=$(dirname "$up")
    [ -d "$up/shared/corpus" ] && dir=$up/shared/corpus
  done
  [ -n "$dir" ] || return 0
  for name in issue12810 tracemonkey_with_annotations standard_fonts issue269_2 issue14297; do
    [ -f "$dir/pdfjs/$name.pdf" ] && files+=("$dir/pdfjs/$name.pdf")
  done
  return 0
}

# Best wall time in seconds and largest RSS in KB of `runs` runs of a command.
measure() {
  local best="" rss=0 seconds kb report
  report=$(mktemp)
  for _ in $(seq "$runs"); do
    /usr/bin/time -o "$report" -f "%e %M" "$@" >/dev/null 2>&1 || true
    read -r seconds kb < <(tail -1 "$report")
    if [ -z "$best" ] || awk "BEGIN{exit !($seconds < $best)}"; then best=$seconds; fi
    if [ "$kb" -gt "$rss" ]; then rss=$kb; fi
  done
  rm -f "$report"
  echo "$best $rss"
}

# Mean wall time in seconds through hyperfine, or the given fallback when
# hyperfine is not installed.
mean_time() {
  local fallback=$1 json
  shift
  command -v hyperfine >/dev/null || { echo "$fallback"; return; }
  json=$(mktemp)
  hyperfine --style none --runs "$runs" --export-json "$json" -i "$1" >/dev/null 2>&1
  python3 -c 'import json,sys; print("%.3f" % json.load(open(sys.argv[1]))["results"][0]["mean"])' "$json"
  rm -f "$json"
}

megabytes() { awk "BEGIN{printf \"%.1f\", $1/1024}"; }

# Pages a second, or "-" for a time of zero.
pages_per_second() { awk "BEGIN{ if ($2 > 0) printf \"%.0f\", $1 / $2; else print \"-\" }"; }

# Ends the script when one of the comparison programs is missing.
require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
  done
}

# A table comparing Folvo with pdftotext and mutool on each document: its
# header, then a row a document.
comparison_format="%-16s %5s %9s %11s %9s %9s %11s %9s %9s %11s %9s\n"

print_comparison_header() {
  printf "$comparison_format" file pages folvo_s pdftotext_s mutool_s \
    folvo_p/s pdftotext_p/s mutool_p/s folvo_MB pdftotext_MB mutool_MB
}

# Usage: print_comparison_row FILE FOLVO_COMMAND PDFTOTEXT_COMMAND MUTOOL_COMMAND
# (each command a line of shell, its paths quoted).
print_comparison_row() {
  local file=$1 pages command seconds kb times=() sizes=()
  shift
  pages=$("$probe" info "$file" | awk '/^pages:/{print $2}')
  for command in "$@"; do
    read -r seconds kb < <(eval "measure $command")
    times+=("$(mean_time "$seconds" "$command")")
    sizes+=("$(megabytes "$kb")")
  done
  printf "$comparison_format" "$(basename "$file")" "$pages" "${times[@]}" \
    "$(pages_per_second "$pages" "${times[0]}")" "$(pages_per_second "$pages" "${times[1]}")" \
    "$(pages_per_second "$pages" "${times[2]}")" "${sizes[@]}"
}
