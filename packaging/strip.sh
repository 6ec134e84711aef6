#!/bin/sh
# strip as Debian strips the programs of its packages: the compiler's
# identification (.comment) and the .note section go too.
exec strip --remove-section=.comment --remove-section=.note "$@"
