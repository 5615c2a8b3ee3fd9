#pragma once

// Makes a small demo salon, checks that the salon's rules hold on it, then
// damages copies of it one way at a time and checks that each damage is
// named: by the rules, or for a command's rows by its footprint. Prints
// each damage and what caught it; returns the process's exit code.
int faultDamages();
