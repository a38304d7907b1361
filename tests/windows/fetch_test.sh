#!/usr/bin/env bash
# fetch.exe under Wine against the Linux tests' local server (tests/tools/fetch_server.py), with a
# collection sample file pinned as the collection lists it: stored over plain HTTP; a changed byte,
# a self-signed certificate, a folder or a device as the source refused, with nothing left, a
# password in the address never said; the bytes that came said while none come, and nothing left
# when it is ended outright. Run by scripts/test-windows, in Wine's prefix (WINEPREFIX) and a
# scratch folder.
# Usage: fetch_test.sh FETCH_EXE SHARED_FOLDER
set -uo pipefail
fetch=$1
shared=$2
here=$(dirname "$0")
path=tnt.wad/1.9-to-anthology.vcdiff
read -r size sha256 < <(awk -F'\t' -v path="$path" '$1 == path { print $2, $3 }' "$shared/collection-files.tsv")
# The proxies the system may name are not for the local server.
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY all_proxy ALL_PROXY
ports=$(mktemp)
python3 "$here/../tools/fetch_server.py" "$shared/collection-sample" > "$ports" &
server=$!
trap 'kill $server 2>/dev/null; rm -f "$ports"' EXIT
for _ in $(seq 100); do [[ -s "$ports" ]] && break; sleep 0.2; done
read -r http https < "$ports"
failures=0
# The sample folder as Wine's Z: drive names it; winepath would be one more start of Wine.
sample=$(realpath -ms "$shared/collection-sample")
sample="Z:${sample//\//\\}"
# SOURCE, the status expected, what it says (_ for a blank), and the file the folder then holds.
# Nothing else is left: no folder is made for a file that is not stored.
while read -r source status word held; do
  said=$(timeout -k 10 120 wine "$fetch" "$source" 'patches\tnt.wad\t.vcdiff' "$size" "$sha256" 2>&1 >/dev/null | tr -d '\r')
  got=$?
  files=$(find . -mindepth 1 | LC_ALL=C sort | tr '\n' ' ')
  word=${word#-}
  if [[ $got != "$status" || "${files% }" != "${held:+./patches ./patches/tnt.wad ./$held}" || "$said" != *"${word//_/ }"* || "$said" == *secret* ]] ||
     { ((status == 0)) && ! cmp -s "$shared/collection-sample/$path" patches/tnt.wad/t.vcdiff; }; then
    echo "FAILED: fetch.exe $source: status $got, holds '${files% }': $said"
    failures=$((failures + 1))
  else
    echo "ok: fetch.exe $source: status $got${said:+: $said}"
  fi
  rm -rf patches
done <<EOF_CASES
http://127.0.0.1:$http/good/$path 0 - patches/tnt.wad/t.vcdiff
http://127.0.0.1:$http/changed/$path 1 SHA-256
https://127.0.0.1:$https/good/$path 2 certificate
http://player:secret@127.0.0.1:$http/status/404/$path 1 for_http://127.0.0.1:$http/status/404/
$sample\tnt.wad 1 tnt.wad_is_not_a_file.
$sample\CON 1 CON_is_a_device,_not_a_file.
EOF_CASES

# While nothing comes, the bytes that came are said: the last line is the half the server sent.
# Then, ended outright (taskkill /F), it leaves nothing.
timeout -k 10 120 wine "$fetch" "http://127.0.0.1:$http/stall/$path" 'patches\tnt.wad\t.vcdiff' "$size" "$sha256" > progress 2>/dev/null &
fetching=$!
for _ in {1..200}; do grep -q "^10897 $size" progress && break; sleep 0.1; done
wine taskkill /F /IM fetch.exe >/dev/null 2>&1
wait $fetching
for _ in {1..200}; do [[ $(ls -A) == progress ]] && break; sleep 0.1; done  # Wine's own pace
left=$(ls -A | grep -vx progress | tr '\n' ' ')
if [[ $(tail -1 progress | tr -d '\r') != "10897 $size" || -n $left ]]; then
  echo "FAILED: fetch.exe on a stalled server: said '$(tr -d '\r' < progress | tr '\n' ' ')', left '$left'"
  failures=$((failures + 1))
else
  echo "ok: fetch.exe says the bytes that came while none come, and ended outright leaves nothing"
fi
rm -f progress
((failures == 0))
