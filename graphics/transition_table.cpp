/*
 * Holds the tables in use in one global, which SetTransitionTables replaces whole.
 */
#include "graphics/transition_table.h"

namespace {

TransitionTables g_Tables;

}  // namespace

void SetTransitionTables(const TransitionTables& tables) { g_Tables = tables; }

const TransitionTables& GetTransitionTables() { return g_Tables; }
