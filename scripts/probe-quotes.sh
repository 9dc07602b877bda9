#!/usr/bin/env bash
# Does the real quote service answer? Asks it for the Shanghai index as qvmain
# would (its Referer and user agent, the usual proxy variables), for a few
# seconds at most. Exit 0 when an answer carries the index's quote; otherwise
# exit 1. Either way one line on standard output says what happened.
#   scripts/probe-quotes.sh [WORKING_FOLDER]
# The service and Referer are those of WORKING_FOLDER/data/config.ini when it
# names them ("[QUOTE_SERVICE]", "[QUOTE_REFERER]"), else the defaults.
set -uo pipefail
config="${1:-.}/data/config.ini"
seconds=4

# The value line after a key line of config.ini; exit 1 when the key is absent.
setting() {
    [[ -f $config ]] || return 1
    awk -v key="$1" '{ sub(/\r$/, "") } found { print; found = 2; exit } $0 == key { found = 1 }
        END { exit found ? 0 : 1 }' "$config"
}

service=$(setting '[QUOTE_SERVICE]') || service=http://hq.sinajs.cn
referer=$(setting '[QUOTE_REFERER]') || referer=https://finance.sina.com.cn/
service=${service%/}
options=(--silent --show-error --max-time "$seconds" --user-agent myie --output -
    --write-out '\n%{http_code}')
[[ -n ${referer// /} ]] && options+=(--referer "$referer")
answer=$(curl "${options[@]}" "$service/list=sh000001" 2>&1)
status=$?
code=${answer##*$'\n'}
if ((status != 0)); then
    echo "The quote service $service does not answer (${answer%%$'\n'*})"
    exit 1
fi
if [[ $code != 200 ]]; then
    echo "The quote service $service answered HTTP $code"
    exit 1
fi
if [[ $answer != *'var hq_str_sh000001="'[!\"]* ]]; then
    echo "The quote service $service answered without quotes"
    exit 1
fi
echo "The quote service $service answers: live prices"
