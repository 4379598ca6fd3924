// tkx40ctl provision: one configuration file per row of a table, each made from a template as the
// window would make it by typing the row's values into its fields, checked as `check` checks it,
// named as the save command names it, and listed with its channel key in a manifest for the
// monitoring station.
#pragma once

#include "cli/Commands.h"
#include "cli/ProvisionRow.h"

namespace tkx::cli {

// The command with the system's cryptographic generator.
int Provision(const Arguments& args, Streams io);

// The same with another source of random bytes (tests stand in for the generator).
int Provision(const Arguments& args, Streams io, const RandomSource& random);

// The command's entry in the command table.
Command ProvisionCommand();

}  // namespace tkx::cli
