#!/usr/bin/env bash
# What the bash completion of tkx40ctl offers for each kind of argument, in a real bash with
# bash-completion loaded, in a folder of a plain and an encrypted file, a table, another file and
# a subfolder.
# Usage: completion-test.sh COMPLETION_SCRIPT
set -u
completion=$(realpath "$1")
bash_completion=/usr/share/bash-completion/bash_completion
[ -r "$bash_completion" ] || { echo "bash-completion is not installed"; exit 1; }
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkdir "$folder/sub"
touch "$folder/a.ini" "$folder/B.CRY" "$folder/c.txt" "$folder/t.csv"

offered=$(cd "$folder" && bash -c '
  source "$1"
  source "$2"
  # Outside a real completion compopt refuses to run: it records what the function asks of it.
  compopt() { [[ " $* " == *" nospace "* ]] && asked=" (no space after it)"; }
  offer() {
    asked=
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="${COMP_WORDS[*]}"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _tkx40ctl tkx40ctl "${COMP_WORDS[-1]}" "${COMP_WORDS[-2]}"
    printf "%s|" "$*"
    printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " "
    echo "$asked"
  }
  offer tkx40ctl d
  offer tkx40ctl help pr
  offer tkx40ctl dump ""
  offer tkx40ctl dump a.ini ""
  offer tkx40ctl dump a.ini --
  offer tkx40ctl diff a.ini ""
  offer tkx40ctl diff --key-a k a.ini ""
  offer tkx40ctl diff a.ini B.CRY ""
  offer tkx40ctl set a.ini Phone
  offer tkx40ctl set a.ini Phone[1]=1 --key k Serv
  offer tkx40ctl set a.ini Phone[1]=
  offer tkx40ctl set a.ini -o ""
  offer tkx40ctl provision t
  offer tkx40ctl provision t.csv --template ""
  offer tkx40ctl list ""
  offer tkx40ctl encrypt a.ini --key=
  offer tkx40ctl disks ""
' _ "$bash_completion" "$completion")

expected='tkx40ctl d|decrypt diff disks dump 
tkx40ctl help pr|print provision 
tkx40ctl dump |B.CRY a.ini sub 
tkx40ctl dump a.ini | 
tkx40ctl dump a.ini --|--help --key --key-file --validate --window 
tkx40ctl diff a.ini |B.CRY a.ini sub 
tkx40ctl diff --key-a k a.ini |B.CRY a.ini sub 
tkx40ctl diff a.ini B.CRY | 
tkx40ctl set a.ini Phone|Phone[1]= Phone[2]=  (no space after it)
tkx40ctl set a.ini Phone[1]=1 --key k Serv|Server[1]= Server[2]= Server[3]=  (no space after it)
tkx40ctl set a.ini Phone[1]=| 
tkx40ctl set a.ini -o |B.CRY a.ini c.txt sub t.csv 
tkx40ctl provision t|t.csv 
tkx40ctl provision t.csv --template |B.CRY a.ini sub 
tkx40ctl list |sub 
tkx40ctl encrypt a.ini --key=| 
tkx40ctl disks | '
if [ "$offered" != "$expected" ]; then
  echo "the completion offers:"
  echo "$offered"
  echo "instead of:"
  echo "$expected"
  exit 1
fi
