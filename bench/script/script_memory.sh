#!/bin/sh
# Peak memory and time of large scripts, side by side with isql-fb. For each
# size: `sqlcalistir-cli validate` of the file beside `iconv -f UTF-8 -t
# CP1254` of it, then `sqlcalistir-cli script` run from the file and from
# standard input beside `isql-fb -q -ch WIN1254 -i`, each into a fresh
# database (page size 8192, WIN1254, forced writes off). Prints wall time,
# processor time (user + system) and the peak resident set of each process
# as `/usr/bin/time -v` reports them.
#
#   bench/script/script_memory.sh CLI [MB ...]
#
# CLI is the built program (build/cli/sqlcalistir-cli); the sizes default to
# 20 and 100. The scripts are made in a temporary folder ($TMPDIR, else
# /tmp): INSERTs of about 5 KB each, a block comment of Turkish words before
# each and a literal of Turkish words in it (two-byte UTF-8 letters in most
# words), as dump scripts with long comments and texts are.
set -eu
cli=${1:?usage: script_memory.sh CLI [MB ...]}
shift
[ $# -gt 0 ] || set -- 20 100
work=$(mktemp -d "${TMPDIR:-/tmp}/sqlc-script-memory-XXXXXX")
trap 'rm -rf "$work"' EXIT

make_script() {  # size in MB, file
    python3 - "$1" "$2" <<'EOF'
import random, sys
random.seed(11)
words = ["Şükrü", "Öztürk", "İğdır", "ılıcası", "Muğla", "Çorum", "açıklama", "kayıt",
         "değer", "güncel", "satış", "müşteri"]
def text(n):
    return " ".join(random.choice(words) for _ in range(n))
limit = int(sys.argv[1]) * 1024 * 1024
with open(sys.argv[2], "w", encoding="utf-8") as f:
    f.write("create table t (id integer, notlar varchar(4000));\ncommit;\n")
    size, i = 0, 0
    while size < limit:
        i += 1
        comment = "\n".join(text(12) for _ in range(25))
        line = "/* %d\n%s\n*/\nINSERT INTO T (ID, NOTLAR) VALUES (%d, '%s');\n" % (
            i, comment, i, text(random.randint(250, 300)))
        f.write(line)
        size += len(line.encode())
    f.write("commit;\n")
EOF
}

# One line per process: label, wall, processor, peak.
measure() {  # label, command...
    label=$1
    shift
    /usr/bin/time -v "$@" > /dev/null 2> "$work/time.txt" || {
        cat "$work/time.txt" >&2
        exit 1
    }
    awk -v label="$label" -F': ' '
        /User time/ { user = $2 }
        /System time/ { sys = $2 }
        /Elapsed \(wall clock\)/ { wall = $2 }
        /Maximum resident set size/ { peak = $2 }
        END { printf "  %-22s %8s wall, %5.2f s processor, %7.1f MB peak\n",
                     label, wall, user + sys, peak / 1024 }' "$work/time.txt"
}

fresh() {  # database file
    rm -f "$1"
    echo "create database '$1' page_size 8192 default character set WIN1254;" | isql-fb -q
    gfix -write async "$1"
}

rows() {  # database file
    echo "select count(*) from t;" | isql-fb -q "$1" | awk 'NF == 1 && $1 ~ /^[0-9]+$/ { print $1 }'
}

for mb in "$@"; do
    script="$work/s$mb.sql"
    make_script "$mb" "$script"
    cat "$script" > /dev/null  # into the page cache
    echo "$mb MB: $(stat -c %s "$script") bytes, $(grep -c '^INSERT' "$script") INSERTs"
    measure "validate (ours)" "$cli" validate "$script"
    measure "iconv to CP1254" iconv -f UTF-8 -t CP1254 "$script"
    fresh "$work/ours.fdb"
    measure "script (ours)" "$cli" script "$work/ours.fdb" "$script"
    fresh "$work/stdin.fdb"
    measure "script - < (ours)" sh -c "exec \"\$0\" script \"\$1\" - < \"\$2\"" \
        "$cli" "$work/stdin.fdb" "$script"
    fresh "$work/isql.fdb"
    measure "isql-fb -i" isql-fb -q -ch WIN1254 -i "$script" "$work/isql.fdb"
    echo "  rows: ours $(rows "$work/ours.fdb"), standard input $(rows "$work/stdin.fdb"), isql-fb $(rows "$work/isql.fdb")"
    rm -f "$script" "$work"/*.fdb
done
