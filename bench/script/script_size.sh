#!/bin/sh
# Large INSERT scripts side by side: `sqlcalistir-cli validate` against
# `iconv -f UTF-8 -t CP1254` of the same file (reading and converting it
# once), and `sqlcalistir-cli script` against `isql-fb -i` running it into a
# fresh database. Prints wall time, processor time (user + system) and peak
# memory (maximum resident set) of each process, as /usr/bin/time measures.
#
#   bench/script/script_size.sh CLI [VALIDATE_MB] [RUN_MB] [ROUNDS]
#
# CLI is the built program (build/cli/sqlcalistir-cli). The scripts are made
# in a temporary folder: single-row INSERTs with Turkish words (two-byte UTF-8
# letters in most words) and literals of 30 to 400 bytes.
set -eu
cli=${1:?usage: script_size.sh CLI [VALIDATE_MB] [RUN_MB] [ROUNDS]}
validate_mb=${2:-120}
run_mb=${3:-20}
rounds=${4:-3}
work=$(mktemp -d /tmp/sqlc-script-size-XXXXXX)
trap 'rm -rf "$work"' EXIT

make_script() {  # size in MB, file
    python3 - "$1" "$2" <<'EOF'
import random, sys
random.seed(7)
words = ["Şükrü", "Öztürk", "İğdır", "ılıcası", "Muğla", "Çorum", "açıklama", "kayıt",
         "değer", "güncel", "satış", "müşteri"]
limit = int(sys.argv[1]) * 1024 * 1024
with open(sys.argv[2], "w", encoding="utf-8") as f:
    f.write("create table t (id integer, ad varchar(60), notlar varchar(400));\ncommit;\n")
    size, i = 0, 0
    while size < limit:
        i += 1
        ad = " ".join(random.choice(words) for _ in range(3))
        note = " ".join(random.choice(words) for _ in range(random.randint(5, 40)))
        line = "INSERT INTO T (ID, AD, NOTLAR) VALUES (%d, '%s', '%s');\n" % (i, ad, note)
        f.write(line)
        size += len(line.encode())
    f.write("commit;\n")
EOF
}

measure() {  # label, command...
    label=$1
    shift
    /usr/bin/time -f "$label %e s wall, %U+%S s processor, %M KB peak" "$@" > /dev/null
}

make_script "$validate_mb" "$work/validate.sql"
make_script "$run_mb" "$work/run.sql"
echo "validate: $(stat -c %s "$work/validate.sql") bytes; run: $(stat -c %s "$work/run.sql") bytes"
cat "$work/validate.sql" "$work/run.sql" > /dev/null  # into the page cache
for round in $(seq "$rounds"); do
    echo "round $round"
    measure "  validate (ours)" "$cli" validate "$work/validate.sql"
    measure "  iconv to CP1254 " iconv -f UTF-8 -t CP1254 "$work/validate.sql"
    for side in ours isql; do
        rm -f "$work/$side.fdb"
        echo "create database '$work/$side.fdb' page_size 8192 default character set WIN1254;" |
            isql-fb -q
        gfix -write async "$work/$side.fdb"
    done
    measure "  run (ours)       " "$cli" script "$work/ours.fdb" "$work/run.sql"
    measure "  run (isql-fb)    " isql-fb -q -ch WIN1254 -i "$work/run.sql" "$work/isql.fdb"
done
