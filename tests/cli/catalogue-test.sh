#!/usr/bin/env bash
# Every message tkx40ctl translates has its translation in each catalogue of po/: the messages
# marked with Tr() in the sources (found by xgettext) and the texts of the command table (the
# template tkx40doc writes), none of them missing, untranslated or fuzzy.
# Usage: catalogue-test.sh SOURCE_FOLDER TABLE_TEMPLATE
set -eu
source_folder=$1
table=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
xgettext --keyword=Tr --keyword=Untranslated --language=C++ --from-code=UTF-8 --omit-header -o "$work/sources.pot" \
  "$source_folder"/src/cli/*.cpp "$source_folder"/tools/ManPages.cpp
msgcat --use-first -o "$work/all.pot" "$work/sources.pot" "$table"
failed=0
for catalogue in "$source_folder"/po/*.po; do
  msgfmt --check -o /dev/null "$catalogue" || failed=1
  msgcmp "$catalogue" "$work/all.pot" || failed=1
done
exit $failed
