// Shared helpers of the log writers.
#include "logs/log_output.h"

namespace {

const CreatureRecord no_creature{};

}  // namespace

const CreatureRecord& team_entry(const CreatureRecord (&team)[kTeamSize], int index) {
    return index >= 0 && index < kTeamSize ? team[index] : no_creature;
}
