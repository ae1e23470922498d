#!/bin/sh
# Runs the tests that the gtest filter names without the permission overrides that root has
# (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER), so that root may write over a read-only file,
# or search a folder that grants it no search, no more than its owner may. Any other user runs them
# as they are: they have no such override to drop.
set -u
binary=$1
filter=$2

if [ "$(id -u)" -ne 0 ]; then
    exec "$binary" --gtest_filter="$filter"
fi

exec setpriv --inh-caps=-dac_override,-dac_read_search,-fowner --bounding-set=-dac_override,-dac_read_search,-fowner -- "$binary" --gtest_filter="$filter"
