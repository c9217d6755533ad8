#!/usr/bin/env bash
# The bash completion of sqlcalistir-cli against the program itself: every
# option a command's --help names is offered for that command and nothing
# else, --format's values, and file names of the kind each place takes.
#   completion_test.sh COMPLETION_FILE SQLCALISTIR_CLI
set -uo pipefail
completion=$1
cli=$2

source /usr/share/bash-completion/bash_completion || {
  echo "bash-completion is not installed"
  exit 1
}
source "$completion"

failures=0
check() {  # check NAME EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then
    printf 'FAIL %s\n  expected: %s\n  offered:  %s\n' "$1" "$2" "$3"
    failures=$((failures + 1))
  else
    printf 'ok   %s\n' "$1"
  fi
}

# What the completion offers for the words given, the last being the word
# being completed; sorted, on one line.
offered() {
  COMP_WORDS=(sqlcalistir-cli "$@")
  COMP_CWORD=$#
  COMP_LINE="${COMP_WORDS[*]}"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _sqlcalistir_cli sqlcalistir-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  [ ${#COMPREPLY[@]} -eq 0 ] || printf '%s\n' "${COMPREPLY[@]}" | sort -u | tr '\n' ' '
}

# The long options a help text names, sorted, on one line.
help_options() {
  "$cli" "$@" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u | tr '\n' ' '
}

check "commands" "$(printf '%s\n' --help --version query script validate | tr '\n' ' ')" \
  "$(offered '')"
# The program's own options; its help names the commands' options as well.
check "program options" "--help --version " "$(offered --)"
check "program options in its help" "--help --version " \
  "$(help_options | tr ' ' '\n' | grep -xE -- '--(help|version)' | tr '\n' ' ')"
for command in query script validate; do
  expected=$( (help_options "$command" | tr ' ' '\n'; echo --help) | grep . | sort -u | tr '\n' ' ')
  check "$command options" "$expected" "$(offered "$command" --)"
done
check "--format values" "csv table tsv " "$(offered query a.fdb --format '')"
check "--format= values" "csv " "$(offered query a.fdb --format=c)"

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder" && touch veri.fdb eski.gdb onarim.sql rapor.csv rapor.xls rapor.xlsx not.txt && mkdir klasor
check "query database" "eski.gdb klasor veri.fdb " "$(offered query '')"
check "query after the SQL" "" "$(offered query veri.fdb 'SELECT 1 FROM RDB$DATABASE' '')"
check "--export file" "klasor not.txt rapor.csv rapor.xls rapor.xlsx " \
  "$(offered query veri.fdb x --export '')"
check "script database or file" "eski.gdb klasor onarim.sql veri.fdb " "$(offered script '')"
check "script file" "klasor onarim.sql " "$(offered script veri.fdb '')"
check "validate file" "klasor onarim.sql " "$(offered validate --verbose '')"
check "after --" "klasor onarim.sql " "$(offered validate -- '')"

echo "$failures failed"
[ "$failures" -eq 0 ]
