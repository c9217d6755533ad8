// The engine's access plan of a statement and the page counts of the last
// SQL run, which the window shows on demand ("Plan").
#pragma once

#include <string>

#include "core/Session.h"
#include "core/StatusText.h"
#include "script/ScriptStats.h"

namespace sqlc::core {

struct StatementPlan {
    std::string plan;       // PLAN (T NATURAL)
    std::string explained;  // the indented tree of the same plan
};

// Prepares the text in the session's transaction, without running it, and
// reads its plan; both texts are empty for a statement without one (a data
// definition, say). The session's connection must be open; a statement the
// server refuses raises its error.
StatementPlan planOf(Session& session, const std::string& sqlText);

// The counts of a run: "3 okuma, 120 erişim" for the status line, and every
// count on lines of their own for the plan's box.
std::string pageCountsShort(const StatusText& texts, const script::ScriptStats& stats);
std::string pageCountsLong(const StatusText& texts, const script::ScriptStats& stats);

// The plan's box: the plan in both forms, then the counts of the last SQL
// run when there was one (lastRun not null).
std::string planReport(const StatementPlan& plan, const StatusText& texts,
                       const script::ScriptStats* lastRun);

}  // namespace sqlc::core
