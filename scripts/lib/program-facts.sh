# shellcheck shell=bash
# The programs' facts (tests/support/program_facts.txt) for the scripts.
# Sourced, not run:
#
#   . "$root/scripts/lib/program-facts.sh"
#   title=$(program_fact window_title)
#
# Defines one function; sourcing it changes nothing by itself.

# The value of fact $1, with \n left as written; fails, saying so, for a
# fact the file does not have.
program_fact() {
    local file value
    file="$(dirname "${BASH_SOURCE[0]}")/../../tests/support/program_facts.txt"
    value=$(sed -n "s/^$1 = *//p" "$file")
    if [ -z "$value" ] && ! grep -q "^$1 =" "$file"; then
        echo "program-facts: no fact $1 in $file" >&2
        return 1
    fi
    printf '%s\n' "$value"
}
